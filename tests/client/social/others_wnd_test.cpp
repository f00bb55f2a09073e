// The chat side panel: its buttons as a player clicks them, the chat lists it scrolls, grows,
// shrinks and toggles, and the emote table it reads.
#include <algorithm>
#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/quest/sys_msn_wnd.h"
#include "client/social/others_wnd.h"
#include "client/ui/button.h"
#include "client/ui/chat_list.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/scroll_bar.h"
#include "tests/client/social/social_world.h"

namespace {

class OthersWndTest : public SocialWorld {
protected:
    void SetUp() override {
        SocialWorld::SetUp();
        m_panel = g_winGame->m_othersWnd;
        ASSERT_NE(m_panel, nullptr);
        m_panel->CreateButtons(0);
        g_winGame->m_chatTab = 0;
    }
    void TearDown() override {
        g_chatPanelLayout = 0;
        SocialWorld::TearDown();
    }
    // A press and release on the button of a slot, as the mouse gives them.
    void Click(int slot) {
        const CImageButton* b = m_panel->m_buttonList[slot];
        ASSERT_NE(b, nullptr);
        const LPARAM at = At(*m_panel, b->m_x + 5, b->m_y + 5);
        EXPECT_EQ(m_panel->OnLButtonDown(0, at), 1) << slot;
        m_panel->OnButtonUp(0, at);
    }
    CChatList& Main() { return *g_winGame->m_chatLists[0]; }
    void AddLines(int n) {
        for (int i = 0; i < n; ++i) Main().AddLine(("line " + std::to_string(i)).c_str(), 0);
    }

    COthersWnd* m_panel = nullptr;
};

TEST_F(OthersWndTest, PageButtonsGrowAndShrinkTheChatArea) {
    // Down to no lines, then up four times: 2, 5, 8 and 8 lines.
    for (int i = 0; i < 3; ++i) Click(COthersWnd::kPageDown);
    EXPECT_EQ(g_winGame->m_chatVisibleLines, 0);
    Click(COthersWnd::kPageDown);
    EXPECT_EQ(g_winGame->m_chatVisibleLines, 0);
    const int lines[] = {2, 5, 8, 8}, tops[] = {510, 462, 414, 414};
    for (int k = 0; k < 4; ++k) {
        Click(COthersWnd::kPageUp);
        EXPECT_EQ(g_winGame->m_chatVisibleLines, lines[k]) << k;
        EXPECT_EQ(g_winGame->m_chatHomeY[1], tops[k]) << k;
        for (CChatList* list : g_winGame->m_chatLists) {
            EXPECT_EQ(list->m_y, tops[k]) << k;
            EXPECT_EQ(list->m_visibleLines, std::min(lines[k], list->m_maxVisibleLines)) << k;
        }
    }
    for (int expected : {5, 2, 0}) {
        Click(COthersWnd::kPageDown);
        EXPECT_EQ(g_winGame->m_chatVisibleLines, expected);
    }
}

TEST_F(OthersWndTest, ALineBelowAScrolledUpListBlinksBottomUntilItIsPressed) {
    if (!g_winGame->m_chatPanelShown) m_panel->ToggleChatLists();
    AddLines(20);
    EXPECT_EQ(m_panel->m_newLinesBelow, 0);
    CScrollBar* bar = m_panel->m_scrollBars[0];
    EXPECT_EQ(bar->GetCount(), Main().GetHiddenLineCount() + 1);
    EXPECT_EQ(bar->GetPosition(), bar->GetCount() - 1);
    Click(COthersWnd::kUp);
    Click(COthersWnd::kUp);
    EXPECT_EQ(Main().m_browsing, 1);
    const int browsed = Main().m_browseView;
    AddLines(1);
    EXPECT_EQ(m_panel->m_newLinesBelow, 1);
    EXPECT_EQ(Main().m_browseView, browsed);   // the page the player reads stays
    Click(COthersWnd::kBottom);
    EXPECT_EQ(m_panel->m_newLinesBelow, 0);
    EXPECT_EQ(Main().m_browsing, 0);
    EXPECT_EQ(Main().m_view, Main().EndViewFor(Main().m_visibleLines));
    EXPECT_EQ(bar->GetPosition(), bar->GetCount() - 1);
    // At the end again, new lines keep it there.
    AddLines(1);
    EXPECT_EQ(m_panel->m_newLinesBelow, 0);
    // Hidden lists never blink.
    m_panel->ToggleChatLists();
    ASSERT_EQ(g_winGame->m_chatPanelShown, 0);
    Main().m_browsing = 1;
    AddLines(1);
    EXPECT_EQ(m_panel->m_newLinesBelow, 0);
}

// The arrows move the page and its bar together a line a click, also where the page crosses
// the end of a full list's ring (where the list answers 0), and nothing moves once the oldest
// line is on top.
TEST_F(OthersWndTest, TheArrowsMoveThePageAndItsBarRoundTheRing) {
    if (!g_winGame->m_chatPanelShown) m_panel->ToggleChatLists();
    AddLines(310);
    CChatList& list = Main();
    CScrollBar* bar = m_panel->m_scrollBars[0];
    // Up to the ring's first buffer, then one more click crosses to its last.
    for (int i = 0; i < 40 && list.m_browseView != 0; ++i) Click(COthersWnd::kUp);
    ASSERT_EQ(list.m_browseView, 0);
    int position = bar->GetPosition();
    list.m_changed = 0;
    Click(COthersWnd::kUp);
    EXPECT_EQ(list.m_browseView, list.m_ringSize - 1);
    EXPECT_LT(bar->GetPosition(), position) << "the bar stayed where the page crossed the ring";
    EXPECT_EQ(list.m_changed, 1);
    EXPECT_EQ(list.m_browsing, 1);
    list.m_changed = 0;
    Click(COthersWnd::kDown);
    EXPECT_EQ(list.m_browseView, 0);
    EXPECT_EQ(list.m_changed, 1) << "the panel took the crossing for no move";
    // At the oldest line nothing moves, the bar neither.
    for (int i = 0; i < 400 && list.m_browseView != list.m_first; ++i) Click(COthersWnd::kUp);
    ASSERT_EQ(list.m_browseView, list.m_first);
    bar->SetPosition(5);
    Click(COthersWnd::kUp);
    EXPECT_EQ(list.m_browseView, list.m_first);
    EXPECT_EQ(bar->GetPosition(), 5);
    // Down at the newest lines the live page shows and follows new lines again.
    const int end = list.EndViewFor(list.m_visibleLines);
    for (int i = 0; i < 400 && list.m_browseView != end; ++i) Click(COthersWnd::kDown);
    EXPECT_EQ(list.m_browsing, 0);
    AddLines(1);
    EXPECT_EQ(list.m_browseView, list.Step(end, 1));
}

TEST_F(OthersWndTest, ShowTogglesTheChatListsEveryTime) {
    const uint8_t before = g_winGame->m_chatPanelShown;
    m_panel->Show(true);
    EXPECT_NE(g_winGame->m_chatPanelShown, before);
    m_panel->Show(true);
    EXPECT_EQ(g_winGame->m_chatPanelShown, before);
    // The blacklist button does the same.
    Click(COthersWnd::kBlacklist);
    EXPECT_NE(g_winGame->m_chatPanelShown, before);
    Click(COthersWnd::kBlacklist);
    EXPECT_EQ(g_winGame->m_chatPanelShown, before);
}

TEST_F(OthersWndTest, TheSmallButtonsDoWhatTheirLabelsSay) {
    // "emote2" does nothing.
    const uint8_t shown = g_winGame->m_chatPanelShown;
    Click(COthersWnd::kEmote2);
    EXPECT_EQ(m_panel->m_pickerState, COthersWnd::kPickerClosed);
    EXPECT_EQ(g_winGame->m_chatPanelShown, shown);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 0);
    // "emote" switches the icon picker.
    Click(COthersWnd::kEmote);
    EXPECT_EQ(m_panel->m_pickerState, COthersWnd::kIconPicker);
    Click(COthersWnd::kEmote);
    EXPECT_EQ(m_panel->m_pickerState, COthersWnd::kPickerClosed);
    // "add" starts the add-friend cursor.
    Click(COthersWnd::kAdd);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 55);
    EXPECT_STREQ(g_winGame->m_cursor->m_label, "friend +");
    // "end" opens the system messages on their newest page while one is new, and closes them.
    g_winGame->m_noticeFlag = 1;
    Click(COthersWnd::kEnd);
    ASSERT_NE(g_winGame->m_sysMsnWnd, nullptr);
    EXPECT_TRUE(g_winGame->m_sysMsnWnd->IsOpen());
    EXPECT_EQ(g_winGame->m_noticeFlag, 0);
    Click(COthersWnd::kEnd);
    EXPECT_FALSE(g_winGame->m_sysMsnWnd->IsOpen());
    // "hide" collapses the chat bar and puts "show" in its place, which expands it again.
    Click(COthersWnd::kHideShow);
    EXPECT_EQ(g_chatPanelLayout, 1);
    EXPECT_EQ(m_panel->m_buttonList[COthersWnd::kHideShow], m_panel->m_buttons[COthersWnd::kButtons - 1]);
    Click(COthersWnd::kHideShow);
    EXPECT_EQ(g_chatPanelLayout, 0);
    EXPECT_EQ(m_panel->m_buttonList[COthersWnd::kHideShow], m_panel->m_buttons[COthersWnd::kHideShow]);
    // A press on no button is not taken.
    EXPECT_EQ(m_panel->OnLButtonDown(0, At(*m_panel, 5, 173)), 0);
}

TEST_F(OthersWndTest, TheScrollBarMovesTheListOnlyWhileDragged) {
    if (!g_winGame->m_chatPanelShown) m_panel->ToggleChatLists();
    AddLines(30);
    m_panel->OnScrollBarMoved(0, 3);
    EXPECT_EQ(Main().m_browsing, 0);
    m_panel->m_scrollDrag = 1;
    m_panel->OnScrollBarMoved(0, 3);
    EXPECT_EQ(Main().m_browsing, 1);
    EXPECT_EQ(Main().m_browseView, Main().Step(Main().m_first, 3));
    // Out of range: the index is checked, the position kept within the held lines.
    m_panel->OnScrollBarMoved(7, 3);
    m_panel->OnScrollBarMoved(0, 100000);
    EXPECT_EQ(Main().m_browseView, Main().Step(Main().m_first, Main().GetHiddenLineCount()));
}

TEST_F(OthersWndTest, TheEmoteTableReadsWholeLinesUpToABlankStart) {
    // The game folder's emote.txt: four entries, a line beginning with a blank ends it.
    EXPECT_EQ(m_panel->m_emoteCount, 4);
    EXPECT_STREQ(m_panel->EmoteCommand(1), "bow");
    EXPECT_STREQ(m_panel->EmoteLabel(1), "Bow");   // its CR is not part of the label
    EXPECT_STREQ(m_panel->EmoteLabel(4), "");

    struct Case {
        std::string file;
        int count;
        std::string lastCommand, lastLabel;
    };
    const Case cases[] = {
        {"a A\nb B", 1, "a", "A"},                                       // no line feed at the end
        {"a A\nb\nc C\n", 1, "a", "A"},                                  // no label ends it
        {"a A\nb \n", 1, "a", "A"},                                      // an empty label too
        {"12345678901234567890 L\n", 1, "123456789012345", "L"},         // 20 bytes keep 15
        {"x 12345678901234\xb0\xa1\n", 1, "x", "12345678901234"},        // never half a character
        {"x a b c\r\n", 1, "x", "a b c"},
        {"", 0, "", ""},
    };
    for (const Case& c : cases) {
        m_panel->ReadEmotes(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size());
        EXPECT_EQ(m_panel->m_emoteCount, c.count) << c.file;
        if (c.count == 0) continue;
        EXPECT_EQ(m_panel->EmoteCommand(c.count - 1), c.lastCommand) << c.file;
        EXPECT_EQ(m_panel->EmoteLabel(c.count - 1), c.lastLabel) << c.file;
    }
    // At most 200 entries.
    std::string many;
    for (int i = 0; i < 250; ++i) many += "c" + std::to_string(i) + " l\n";
    m_panel->ReadEmotes(reinterpret_cast<const uint8_t*>(many.data()), many.size());
    EXPECT_EQ(m_panel->m_emoteCount, 200);
    EXPECT_STREQ(m_panel->EmoteCommand(199), "c199");
}

}  // namespace

namespace {

// The text-emote picker (state 2), which no control opens: a click on an entry puts "*" and its
// command into the chat line and focuses it; with the hero's colour right a colour cell chooses
// the chat line's colour letter.
TEST_F(OthersWndTest, TheTextEmotePickerInsertsCommandsAndChoosesColours) {
    CWinGame* game = g_winGame;
    if (!m_panel->IsOpen()) m_panel->Show(true);
    auto press = [&](int x, int y) { return game->OnLButtonDown(0, LPARAM(x | y << 16)); };
    m_panel->m_pickerState = COthersWnd::kTextPicker;
    EXPECT_EQ(press(30 + 70 + 5, 50 + 5), 1);   // entry 1: "bow"
    EXPECT_STREQ(game->m_chatEdit->m_text, "*bow");
    EXPECT_EQ(game->m_chatEdit->m_focused, 1);
    EXPECT_EQ(m_panel->m_pickerState, COthersWnd::kPickerClosed);

    const char letters[] = "RGYBMCW";
    for (int k = 0; k < 7; ++k) {
        g_hero->m_colourChat = 1;
        m_panel->m_pickerState = COthersWnd::kTextPicker;
        EXPECT_EQ(press(489 + 23 * k + 5, 395), 1) << k;
        EXPECT_EQ(game->m_chatColour, letters[k]) << k;
        EXPECT_EQ(m_panel->m_pickerState, COthersWnd::kPickerClosed) << k;
    }
    // Without the right the colour cells are empty entries: nothing is chosen.
    g_hero->m_colourChat = 0;
    game->m_chatColour = 0;
    m_panel->m_pickerState = COthersWnd::kTextPicker;
    press(489 + 5, 395);
    EXPECT_EQ(game->m_chatColour, 0);
}

}  // namespace
