// The person window over a generated game folder: the frame's pages and tabs, and the status
// page filled by the person scenario's records (attributes 10, 12, 7, 8, 7 with 2 free points,
// level 10 with its experience reached, two titles, the signature, four equipped items).
#include <cstdio>
#include <utility>

#include "client/game/hover_rows.h"
#include "client/items/item_image_cache.h"
#include "tests/client/character/person_fixture.h"
#include "tests/client/ui_text/recording_target.h"

namespace {

using person_test::PersonWindow;
using person_test::g_notices;
using person_test::kScenario;

using Lines = std::vector<std::string>;

// ---- the frame -------------------------------------------------------------------------------

TEST_F(PersonWindow, TheKeysToggleTheirPageAndTheTabsChooseByX) {
    CPersonWnd& w = Open();
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_page, 0);
    EXPECT_EQ(g_winGame->m_openWindows[0], &w);
    g_winGame->TogglePersonWnd(0, false);   // W again closes
    EXPECT_FALSE(w.IsOpen());
    Open();
    g_winGame->TogglePersonWnd(1, false);   // R on the status page switches to the pets
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_page, 1);
    g_winGame->TogglePersonWnd(0, true);    // the HUD's button closes it on any page
    EXPECT_FALSE(w.IsOpen());

    Open();
    TakeSent();
    const struct { int x, y, page; bool sends; } tabs[] = {
        {31, 49, 0, false}, {76, 64, 0, false}, {77, 55, 1, false}, {118, 55, 1, false},
        {119, 55, 2, true},  {165, 49, 2, true},
    };
    for (const auto& t : tabs) {
        w.SelectPage(t.page == 0 ? 1 : 0);
        TakeSent();
        Click(w, t.x, t.y);
        EXPECT_EQ(w.m_page, t.page) << t.x << "," << t.y;
        EXPECT_EQ(TakeSent(), t.sends ? Lines{"org status\r\n"} : Lines{}) << t.x;
    }
    // Below the strip it is no tab; a page outside 0..2 is ignored.
    w.SelectPage(0);
    Click(w, 100, 66);
    EXPECT_EQ(w.m_page, 0);
    w.SelectPage(3);
    EXPECT_EQ(w.m_page, 0);
}

TEST_F(PersonWindow, ActiveButtonsFollowThePageAndTheTitles) {
    CPersonWnd& w = Open();
    EXPECT_EQ(w.m_activeButtonCount, 17);
    EXPECT_TRUE(Active(w, w.m_saveSignatureButton));
    EXPECT_FALSE(Active(w, w.m_titleButton));
    FeedScenario();   // two titles, a signature
    w.RefreshPage(0);
    EXPECT_EQ(w.m_activeButtonCount, 18);
    EXPECT_TRUE(Active(w, w.m_titleButton));
    EXPECT_TRUE(Active(w, w.m_clearSignatureButton));
    EXPECT_FALSE(Active(w, w.m_saveSignatureButton));
    w.SelectPage(1);   // no pet selected: only the close button
    EXPECT_EQ(w.m_activeButtonCount, 1);
    w.SelectPage(2);
    EXPECT_EQ(w.m_activeButtonCount, 3);
}

TEST_F(PersonWindow, ARightClickOnEmptySpaceClosesButNotOnAButton) {
    CPersonWnd& w = Open();
    RightClick(w, w.m_closeButton->m_x + 3, w.m_closeButton->m_y + 3);
    EXPECT_TRUE(w.IsOpen());
    RightClick(w, 250, 300);
    EXPECT_FALSE(w.IsOpen());
    for (int page : {1, 2}) {
        g_winGame->TogglePersonWnd(page, false);
        RightClick(w, 250, 300);
        EXPECT_FALSE(w.IsOpen()) << page;
    }
}

TEST_F(PersonWindow, TheTurnButtonsWrapAroundEightDirections) {
    CPersonWnd& w = Open();
    CCharacter& figure = *w.m_heroPreview;
    EXPECT_EQ(figure.cur_dir, 0);
    Press(w, w.m_turnHeroRight);
    EXPECT_EQ(figure.cur_dir, 7);
    Press(w, w.m_turnHeroLeft);
    Press(w, w.m_turnHeroLeft);
    EXPECT_EQ(figure.cur_dir, 1);
    figure.cur_dir = 7;
    Press(w, w.m_turnHeroLeft);
    EXPECT_EQ(figure.cur_dir, 0);
}

TEST_F(PersonWindow, AnOrganisationClearForNoWindowMakesNone) {
    Feed(149, {0xFF});
    EXPECT_EQ(g_winGame->m_personWnd, nullptr);
}

// ---- attribute points -------------------------------------------------------------------------

TEST_F(PersonWindow, PointsAddedShowGreenFlashAndApplyAsAbsoluteValues) {
    FeedScenario();
    CPersonWnd& w = Open();
    EXPECT_EQ(g_freePointsEdit, 2);
    // Row y 176 holds the 3rd attribute: its plus twice.
    CImageButton* plus = w.m_plusButtons[3];
    CImageButton* minus = w.m_minusButtons[3];
    ASSERT_EQ(plus->m_y, 176);
    EXPECT_EQ(minus->m_state, kButtonDisabled);
    EXPECT_EQ(w.m_applyPointsButton->m_state, kButtonDisabled);
    EXPECT_EQ(g_winGame->m_pointsPending, 0);
    Press(w, plus);
    Press(w, plus);
    EXPECT_EQ(g_attrEdit[2], 9);
    EXPECT_EQ(g_freePointsEdit, 0);
    EXPECT_NE(minus->m_state, kButtonDisabled);
    EXPECT_EQ(w.m_plusButtons[0]->m_state, kButtonDisabled);
    EXPECT_NE(w.m_applyPointsButton->m_state, kButtonDisabled);
    EXPECT_EQ(g_winGame->m_pointsPending, 1);
    TakeSent();
    Press(w, w.m_applyPointsButton);
    EXPECT_EQ(TakeSent(), Lines{"gift 10 12 9 8 7\r\n"});
    for (CImageButton* b : w.m_minusButtons) EXPECT_EQ(b->m_state, kButtonDisabled);

    // Unapplied points are forgotten when the window opens again.
    Press(w, w.m_minusButtons[3]);   // disabled after applying: nothing
    EXPECT_EQ(g_attrEdit[2], 9);
    w.Show(false);
    w.Show(true);
    EXPECT_EQ(g_attrEdit[2], 7);
    EXPECT_EQ(g_freePointsEdit, 2);
    Press(w, w.m_plusButtons[0]);
    Press(w, w.m_resetPointsButton);
    EXPECT_EQ(g_attrEdit[0], 10);
    EXPECT_EQ(g_freePointsEdit, 2);
    EXPECT_EQ(g_winGame->m_pointsPending, 0);
    // Player data reloads them too.
    Press(w, w.m_plusButtons[1]);
    Feed(61, {0x2b, 0x03, 0x00});
    EXPECT_EQ(g_freePointsEdit, 3);
    EXPECT_EQ(g_attrEdit[1], 12);
}

TEST_F(PersonWindow, WithoutFreePointsNothingCanBeAddedOrApplied) {
    FeedScenario();
    Feed(61, {0x2b, 0x00, 0x00});
    CPersonWnd& w = Open();
    for (int row = 0; row < CPersonWnd::kAttributes; ++row) {
        EXPECT_EQ(w.m_plusButtons[row]->m_state, kButtonDisabled) << row;
        EXPECT_EQ(w.m_minusButtons[row]->m_state, kButtonDisabled) << row;
    }
    EXPECT_EQ(w.m_applyPointsButton->m_state, kButtonDisabled);
    EXPECT_EQ(w.m_resetPointsButton->m_state, kButtonDisabled);
    EXPECT_EQ(g_winGame->m_pointsPending, 0);
    TakeSent();
    Press(w, w.m_plusButtons[0]);
    Press(w, w.m_applyPointsButton);
    EXPECT_EQ(g_attrEdit[0], 10);
    EXPECT_EQ(TakeSent(), Lines{});
    // A reset of the window keeps it that way.
    w.Reset(0);
    EXPECT_EQ(w.m_plusButtons[0]->m_state, kButtonDisabled);
}

TEST_F(PersonWindow, TheUpgradeButtonWaitsForTheNextLevelsExperience) {
    Feed(61, {0x2c, 0x0a, 0x00, 0xe8, 0x03, 0x00, 0x00});                          // level 10, next 1000
    Feed(61, {0x28, 0x00, 0x00, 0, 0, 0, 0, 0xe7, 0x03, 0x00, 0x00});              // 999
    CPersonWnd& w = Open();
    EXPECT_EQ(w.m_upgradeButton->m_state, kButtonDisabled);
    Feed(61, {0x28, 0x00, 0x00, 0, 0, 0, 0, 0xe8, 0x03, 0x00, 0x00});              // 1000
    EXPECT_NE(w.m_upgradeButton->m_state, kButtonDisabled);
    TakeSent();
    Press(w, w.m_upgradeButton);
    EXPECT_EQ(TakeSent(), Lines{"gift upgrade\r\n"});
}

// ---- signature ----------------------------------------------------------------------------------

TEST_F(PersonWindow, TheSignatureIsCheckedBeforeItIsSent) {
    g_winGame->m_wordFilter->SetWords("badword");
    CPersonWnd& w = Open();
    const std::string max(28, 'a');
    const struct { std::string text; int notice; const char* sent; } cases[] = {
        {"", 625, nullptr},
        {max + "a", 626, nullptr},
        {"a badword here", 627, nullptr},
        {"x ^piv*Rred", 628, nullptr},
        {max, 0, "sign 1|||5||| aaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n"},
        {"two\r\nlines", 0, "sign 1|||5||| twolines\r\n"},
    };
    for (const auto& c : cases) {
        TakeSent();
        g_notices.clear();
        std::snprintf(w.m_signatureEdit->m_text, sizeof w.m_signatureEdit->m_text, "%s", c.text.c_str());
        Press(w, w.m_saveSignatureButton);
        if (c.notice) {
            EXPECT_EQ(g_notices, Lines{LanguageLine(c.notice)}) << c.text;
            EXPECT_EQ(TakeSent(), Lines{}) << c.text;
        } else {
            EXPECT_EQ(g_notices, Lines{}) << c.text;
            EXPECT_EQ(TakeSent(), Lines{c.sent}) << c.text;
            EXPECT_STREQ(w.m_signatureEdit->m_text, "");
        }
    }
    // With permission a colour tag may be used.
    g_hero->m_colourChat = 1;
    std::snprintf(w.m_signatureEdit->m_text, sizeof w.m_signatureEdit->m_text, "x ^piv*Rred");
    TakeSent();
    Press(w, w.m_saveSignatureButton);
    EXPECT_EQ(TakeSent(), Lines{"sign 1|||5||| x ^piv*Rred\r\n"});
}

TEST_F(PersonWindow, TheHerosSignatureRecordFillsTheEditorAndTheClearButtonClearsIt) {
    CPersonWnd& w = Open();
    FeedScenario();
    EXPECT_EQ(w.m_signatureSet, 1);
    EXPECT_STREQ(w.m_signatureEdit->m_text, "Ready.");
    ASSERT_TRUE(Active(w, w.m_clearSignatureButton));
    // While a signature is set a click in the editor does not edit it.
    Click(w, 200, 400);
    EXPECT_EQ(w.m_signatureEdit->m_focused, 0);
    TakeSent();
    Press(w, w.m_clearSignatureButton);
    EXPECT_EQ(TakeSent(), Lines{"sign 0|||5\r\n"});
    EXPECT_EQ(w.m_signatureSet, 0);
    // The server's clear swaps the buttons back; another character's record changes nothing.
    Feed(168, {0x00, 0x05, 0, 0, 0, 0x00});
    EXPECT_TRUE(Active(w, w.m_saveSignatureButton));
    Click(w, 200, 400);
    EXPECT_EQ(w.m_signatureEdit->m_focused, 1);
    EXPECT_EQ(g_focusedInput, w.m_signatureEdit);
}

// ---- titles ----------------------------------------------------------------------------------------

TEST_F(PersonWindow, TheTitleListHidesOrShowsATitleByItsKey) {
    FeedScenario();
    CPersonWnd& w = Open();
    Press(w, w.m_titleButton);
    ASSERT_EQ(w.m_titleListOpen, 1);
    ASSERT_EQ(w.m_titleList->GetRowCount(), 3);
    auto chooseRow = [&](int row) {
        const int y = w.m_titleList->m_rect.m_y + row * w.m_titleList->GetRowHeight() + 2;
        Click(w, w.m_titleList->m_rect.m_x + 5, y);
    };
    TakeSent();
    chooseRow(0);
    EXPECT_EQ(TakeSent(), Lines{"title hide\r\n"});
    EXPECT_EQ(w.m_titleListOpen, 0);
    Press(w, w.m_titleButton);
    chooseRow(2);
    EXPECT_EQ(TakeSent(), Lines{"title show T02\r\n"});
    // The hero's titles change while the list is open (the first one goes, a third comes): the
    // row chosen still names the title it showed.
    Press(w, w.m_titleButton);
    const uint8_t first[4] = {'T', '0', '1', 0}, third[4] = {'T', '0', '3', 0};
    g_hero->RemoveNamedEntry(first);
    g_hero->SetNamedEntry(third, "Third");
    chooseRow(2);
    EXPECT_EQ(TakeSent(), Lines{"title show T02\r\n"}) << "a title the player did not choose";
    // The button closes an open list.
    Press(w, w.m_titleButton);
    Press(w, w.m_titleButton);
    EXPECT_EQ(w.m_titleListOpen, 0);
}

TEST(PersonTitle, ALongTitleShowsItsFirstWholeCharactersAndDots) {
    const struct { const char* title; const char* shown; } cases[] = {
        {"abcdefghijklmnopqrst", "abcdefghijk..."},
        {"abcdefghijk", "abcdefghijk"},
        {"abcdefghij\xb0\xa1xyz", "abcdefghij..."},          // the two-byte character straddles byte 11
        {"abcdefghi\xb0\xa1xyz", "abcdefghi\xb0\xa1..."},     // it ends at byte 11
        {"", ""},
    };
    for (const auto& c : cases) {
        char out[64];
        CPersonWnd::ShortTitle(c.title, out, sizeof out);
        EXPECT_STREQ(out, c.shown) << c.title;
    }
}

// ---- equipment ---------------------------------------------------------------------------------------

TEST_F(PersonWindow, EquipmentCellsTakeOffDescribeAndTakeDrops) {
    FeedScenario();
    CPersonWnd& w = Open();
    // Cell 1 shows slot 96 (the helmet), cell 0 slot 100 (empty).
    TakeSent();
    RightClick(w, CPersonWnd::m_equipSlotX[1] + 20, CPersonWnd::m_equipSlotY[1] + 20);
    EXPECT_EQ(TakeSent(), Lines{"remove 1\r\n"});
    EXPECT_TRUE(w.IsOpen());
    RightClick(w, CPersonWnd::m_equipSlotX[0] + 20, CPersonWnd::m_equipSlotY[0] + 20);
    EXPECT_EQ(TakeSent(), Lines{});
    EXPECT_TRUE(w.IsOpen());

    // Resting on the helmet asks for its description once, and again only after 10 seconds.
    const LPARAM helmet = At(w, CPersonWnd::m_equipSlotX[1] + 20, CPersonWnd::m_equipSlotY[1] + 20);
    w.OnMouseMove(0, helmet);
    EXPECT_EQ(TakeSent(), Lines{"desc 1\r\n"});
    EXPECT_EQ(w.m_hoveredEquipSlot, 96);
    EXPECT_EQ(g_winGame->m_hoverBox->m_index, 97);
    m_clock->Advance(10000);
    w.OnMouseMove(0, helmet);
    EXPECT_EQ(TakeSent(), Lines{});
    m_clock->Advance(1000);
    w.OnMouseMove(0, helmet);
    EXPECT_EQ(TakeSent(), Lines{"desc 1\r\n"});
    {
        // Over the helmet the box shows the item box with its big picture, also while the
        // description is still empty; while it is asked for, the row passes to the box's own text.
        CHoverBox& box = *g_winGame->m_hoverBox;
        CItemBag& bag = *g_winGame->m_itemBag;
        const int32_t helmetTemplate = std::exchange(bag.m_templateIds[96], 810);
        ASSERT_NE(GetItemBigImage(810), nullptr);
        FakeFont font;
        box.SetFont(AsFont(font));
        auto objects = [&](const char* desc, bool* applied) {
            std::snprintf(bag.GetDescription(96), CItemBag::kDescriptionSize, "%s", desc);
            RecordingTarget target;
            *applied = DrawHoverOwnerRows(box, target);
            int n = 0;
            for (const DrawOp& op : target.ops) n += op.kind == DrawOp::Object;
            return n;
        };
        bool applied = false;
        EXPECT_GT(objects("", &applied), 0);
        EXPECT_TRUE(applied);
        EXPECT_EQ(objects("X123", &applied), 0);
        EXPECT_FALSE(applied);
        EXPECT_GT(objects("Steel cap", &applied), 0);
        EXPECT_TRUE(applied);
        bag.GetDescription(96)[0] = 0;
        bag.m_templateIds[96] = helmetTemplate;
        box.SetFont(nullptr);
    }
    // The twelve cells around the figure, each 40 x 40 at its place with the bag slot it shows:
    // the hover box takes the slot + 1, 41 below the cell's top and centred on it; a filled cell
    // asks for its item's description ("desc" with slot - 95), an empty one shows its hint.
    struct Cell { int x, y, slot, hint; };
    const Cell cells[12] = {{136, 148, 100, 633}, {79, 72, 96, 845},   {22, 110, 97, 350},  {22, 148, 99, 632},
                            {22, 186, 98, 631},   {79, 224, 101, 349}, {41, 224, 102, 634}, {117, 224, 103, 634},
                            {136, 110, 104, 635}, {117, 72, 105, 630}, {41, 72, 106, 959},  {136, 186, 107, 960}};
    CHoverBox& box = *g_winGame->m_hoverBox;
    m_clock->Advance(11000);
    for (const Cell& c : cells) {
        box.m_text[0] = 0;
        w.OnMouseMove(0, At(w, c.x + 20, c.y + 20));
        EXPECT_EQ(w.m_hoveredEquipSlot, c.slot) << c.x << "," << c.y;
        EXPECT_EQ(box.m_index, c.slot + 1);
        EXPECT_EQ(box.m_posA, w.m_y + c.y + 41);
        EXPECT_EQ(box.m_posB, w.m_y + c.y);
        EXPECT_EQ(box.m_centreX, w.m_x + c.x + 20);
        if (g_winGame->m_itemBag->HasItem(c.slot)) {
            EXPECT_EQ(TakeSent(), Lines{"desc " + std::to_string(c.slot - 95) + "\r\n"}) << c.slot;
        } else {
            EXPECT_STREQ(box.m_text, LanguageLine(c.hint)) << c.slot;
            EXPECT_EQ(TakeSent(), Lines{}) << c.slot;
        }
    }
    // Taken off, every cell shows its own hint.
    int32_t kept[12];
    for (int k = 0; k < 12; ++k) kept[k] = std::exchange(g_winGame->m_itemBag->m_ids[cells[k].slot], 0);
    for (const Cell& c : cells) {
        w.OnMouseMove(0, At(w, c.x + 20, c.y + 20));
        ASSERT_NE(LanguageLine(c.hint)[0], 0) << c.hint;
        EXPECT_STREQ(box.m_text, LanguageLine(c.hint)) << c.slot;
    }
    EXPECT_EQ(TakeSent(), Lines{});
    for (int k = 0; k < 12; ++k) g_winGame->m_itemBag->m_ids[cells[k].slot] = kept[k];

    // A bag item carried onto the window is used once for two drops within a second.
    Feed(43, {0x99, 0x00, 0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x00, 0x01, 0x00, 0x01, 0x02, 0x01, 0x00, 'S', 0});
    ASSERT_TRUE(StartItemCarry(0));
    Click(w, 200, 300);
    EXPECT_EQ(TakeSent(), Lines{"use 99#\r\n"});
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 0);
    ASSERT_TRUE(StartItemCarry(0));
    m_clock->Advance(999);
    Click(w, 200, 300);
    EXPECT_EQ(TakeSent(), Lines{});
    m_clock->Advance(2);
    Click(w, 200, 300);
    EXPECT_EQ(TakeSent(), Lines{"use 99#\r\n"});
    // A click on a filled cell picks its item up.
    Click(w, CPersonWnd::m_equipSlotX[1] + 20, CPersonWnd::m_equipSlotY[1] + 20);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, kCarryItemMode);
    EXPECT_EQ(g_winGame->m_itemBag->m_windowSlot1, 96);
}

}  // namespace
