// The game screen object: what exists right after construction, the settings it reads, its
// visibility, its reset, its fallbacks for a folder without HUD images, and the toolkit hooks it
// installs and removes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <typeinfo>
#include <string>

#include "client/actor/skill_cost.h"
#include "client/character/ark_wnd.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/quest/ernie_wnd.h"
#include "client/quest/mystery_chest_wnd.h"
#include "client/trade/buy_wnd.h"
#include "client/ui/hover_box.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/random_table.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/input_focus.h"
#include "client/ui/text_ring.h"
#include "client/ui/text_target.h"
#include "client/ui/ui_button.h"
#include "client/ui/ui_compound.h"
#include "platform/engine/file.h"
#include "tests/client/ui_text/recording_target.h"
#include "tests/support/call_log.h"
#include "tests/support/plain_window.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_art.h"
#include "tools/mkgame/game_folder.h"

namespace {

// Runs each test inside a folder of its own (the game screen reads kv.ini and the packs of the
// current folder) and deletes the game screen it made.
class GameScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.Path());
    }
    void TearDown() override {
        delete g_winGame;
        g_winGame = nullptr;
        WFile::CloseAllDataFiles();
        FreeLanguageText();
        std::filesystem::current_path(m_previous);
        call_log::Clear();
    }
    CWinGame* Make() {
        g_winGame = CWinGame::Create();
        return g_winGame;
    }
    void Settings(const std::string& text) { m_dir.Write("kv.ini", text); }

    test_support::TempDir m_dir;
    std::filesystem::path m_previous;
};

TEST_F(GameScreenTest, StartsHiddenWithOnlyTheWindowsOfItsConstruction) {
    CWinGame* game = Make();
    EXPECT_FALSE(game->IsOpen());
    // The windows made with the screen.
    EXPECT_NE(game->m_itemBag, nullptr);
    EXPECT_NE(game->m_buyWnd, nullptr);
    EXPECT_NE(game->m_friendWnd, nullptr);
    EXPECT_NE(game->m_settingWnd, nullptr);
    EXPECT_NE(game->m_teamRoster, nullptr);
    EXPECT_NE(game->m_cursor, nullptr);
    EXPECT_NE(game->m_othersWnd, nullptr);
    EXPECT_NE(game->m_wordFilter, nullptr);
    EXPECT_NE(game->m_hoverBox, nullptr);
    EXPECT_NE(game->m_noticePopup, nullptr);
    EXPECT_NE(game->m_chatEdit, nullptr);
    EXPECT_NE(game->m_textBox, nullptr);
    EXPECT_NE(game->m_privateTargetEdit, nullptr);
    for (CChatList* list : game->m_chatLists) EXPECT_NE(list, nullptr);
    // Every other slot of the window table is empty.
    int made = 0, empty = 0;
#define COUNT_SLOT(type, member, reset) (game->member ? made : empty) += 1;
    WIN_GAME_WINDOWS(COUNT_SLOT)
#undef COUNT_SLOT
    EXPECT_EQ(made, 8);
    EXPECT_EQ(made + empty, 99);   // with the four extension bags and the emitters: 104
    for (CItemExtBagWnd* bag : game->m_itemExtBagWnds) EXPECT_EQ(bag, nullptr);
    EXPECT_EQ(game->m_particleEmitters, nullptr);
    EXPECT_EQ(game->m_pathFinder, nullptr);

    // Start values.
    EXPECT_EQ(game->m_frameCount, 4);
    EXPECT_EQ(game->m_chatVisibleLines, 8);
    EXPECT_EQ(game->m_recentTellEnd, 1);
    EXPECT_EQ(game->m_lowerBarCount, 12);
    EXPECT_EQ(game->m_autoSkillSlot, -1);
    EXPECT_EQ(game->m_chatEdit->m_focused, 0);
    EXPECT_EQ(game->m_groundCanvas.load(), game->m_groundCanvases[0]);
    EXPECT_EQ(game->m_groundCanvases[0]->GetW(), 1760);
    EXPECT_EQ(game->m_groundCanvases[1]->GetH(), 1112);
    ASSERT_NE(g_randomTable, nullptr);
    EXPECT_EQ(g_randomTable->Minimum(), -32768);
    EXPECT_EQ(g_randomTable->Maximum(), 32767);
}

TEST_F(GameScreenTest, ChatListsFollowMaxcharAndTheTextBoxDoesNot) {
    struct Case { const char* maxchar; int width; };
    for (const Case c : {Case{"5", 140}, Case{"23", 322}, Case{"40", 560}, Case{"abc", 322}}) {
        Settings(std::string("[LOGIN]\r\nmaxchar=") + c.maxchar + "\r\n");
        CWinGame* game = Make();
        for (CChatList* list : game->m_chatLists) EXPECT_EQ(list->m_width, c.width) << c.maxchar;
        EXPECT_EQ(game->m_textBox->m_width, 98) << c.maxchar;
        delete g_winGame;
        g_winGame = nullptr;
    }
}

TEST_F(GameScreenTest, ReadsItsSettingsAndLeavesTheTutorialGuideAlone) {
    Settings("[LOGIN]\r\nNoDraw=1\r\ncmd=2\r\nuseuimaker=1\r\nUseChatFirst=x\r\n"
             "[channelsetting]\r\nchannelsetting=3\r\n[TUTORIAL]\r\nShow=1\r\nFirstLock=1\r\n");
    CWinGame* game = Make();
    EXPECT_EQ(game->m_noDraw, 1);
    EXPECT_EQ(game->m_cmd, 2);
    EXPECT_EQ(game->m_useUiMaker, 1);
    EXPECT_EQ(game->m_useChatFirst, 0);   // not a number: stays 0
    EXPECT_EQ(game->m_channelSetting, 3);
    EXPECT_EQ(game->m_tutorialShow, 1);
    EXPECT_EQ(game->m_tutorialFirstLock, 1);
    EXPECT_EQ(game->m_tutorialGuide, nullptr);
    game->ResetScreen();
    EXPECT_EQ(game->m_tutorialGuide, nullptr);
}

TEST_F(GameScreenTest, HidingClearsTheMenuSlideAndPutsTheLowerBarHome) {
    CWinGame* game = Make();
    CImageButton button(nullptr, 10, 500, 0, 0, nullptr, nullptr, 700, 13, 6, 0, 0);
    game->m_lowerBar[3] = &button;
    game->m_lowerBarHomeY[3] = 560;
    auto slide = [&] {
        game->m_menuSlideOffset = 7;
        game->m_menuSlideOut = 1;
        button.m_y = 500;
        button.m_redrawAll = 0;
    };
    slide();
    game->Show(true);
    EXPECT_TRUE(game->IsOpen());
    EXPECT_EQ(game->m_menuSlideOffset, 7);
    EXPECT_EQ(button.m_y, 500);
    // Hiding, even a screen hidden already, resets both.
    for (int i = 0; i < 2; ++i) {
        slide();
        game->Show(false);
        EXPECT_FALSE(game->IsOpen());
        EXPECT_EQ(game->m_menuSlideOffset, 0);
        EXPECT_EQ(game->m_menuSlideOut, 0);
        EXPECT_EQ(button.m_y, 560);
        EXPECT_EQ(button.m_redrawAll, 1);
    }
    game->m_lowerBar[3] = nullptr;
}

TEST_F(GameScreenTest, ShowingTakesTheChatFocusUnlessTheLineKeepsIt) {
    CWinGame* game = Make();
    game->m_chatEdit->m_focused = 1;
    game->Show(true);
    EXPECT_EQ(game->m_chatEdit->m_focused, 0);
    game->m_chatKeepsFocus = 1;
    game->m_chatEdit->m_focused = 1;
    game->Show(true);
    EXPECT_EQ(game->m_chatEdit->m_focused, 1);
    game->Show(false);   // hiding always takes it
    EXPECT_EQ(game->m_chatEdit->m_focused, 0);
}

TEST_F(GameScreenTest, ResetWithNoWindowOpenedTouchesOnlyTheWindowsOfConstruction) {
    CWinGame* game = Make();
    game->m_chatLists[2]->AddLine("hello", 0);
    game->m_textBox->AddText("floating");
    game->m_recentTells[3].id = 77;
    game->m_blinded = 1;
    game->m_autoSkillSlot = 4;
    game->m_lowerBarCount = 13;
    game->m_teamRoster->m_memberId[0] = 5;
    game->m_pinnedTipShown = 1;   // the player pinned an item link's description
    game->m_pinnedTipItemId = 4242;
    std::snprintf(game->m_pinnedTipText, sizeof game->m_pinnedTipText, "Old Sword");
    call_log::Clear();
    game->ResetScreen();
    // Showing the chat side panel again flips the chat lists; they end shown all the same.
    EXPECT_EQ(game->m_chatPanelShown, 1);
    EXPECT_EQ(game->m_pinnedTipShown, 0);
    EXPECT_EQ(game->m_pinnedTipItemId, 0);
    EXPECT_EQ(game->m_pinnedTipText[0], 0);
    // The chat side panel, shown again, is the one open window.
    EXPECT_EQ(game->m_openWindowCount, 1);
    EXPECT_EQ(game->m_openWindows[0], game->m_othersWnd);
    EXPECT_TRUE(game->m_othersWnd->IsOpen());
    EXPECT_EQ(game->m_chatLists[2]->GetLineCount(), 0);
    EXPECT_EQ(game->m_textBox->GetLineCount(), 0);
    EXPECT_EQ(game->m_recentTells[3].id, 0);
    EXPECT_EQ(game->m_recentTellEnd, 0);
    EXPECT_EQ(game->m_blinded, 0);
    EXPECT_EQ(game->m_autoSkillSlot, -1);
    EXPECT_EQ(game->m_lowerBarCount, 12);
    EXPECT_EQ(game->m_teamRoster->m_memberId[0], 0);
    // Only windows of the construction were reset; no slot was filled.
    for (const std::string& call : call_log::Calls()) {
        const std::string cls = call.substr(0, call.find("::"));
        EXPECT_TRUE(cls == "CBuyWnd" || cls == "CFriendWnd" || cls == "CSettingWnd" || cls == "COthersWnd") << call;
    }
    int made = 0;
#define COUNT_SLOT(type, member, reset) made += game->member ? 1 : 0;
    WIN_GAME_WINDOWS(COUNT_SLOT)
#undef COUNT_SLOT
    EXPECT_EQ(made, 8);
}

TEST_F(GameScreenTest, ResetClosesTheOpenWindowsAndLeavesTheLaterOnesBuilt) {
    CWinGame* game = Make();
    game->m_lookWnd = new CLookWnd(nullptr, 0, 0, 0, 0);
    game->m_uiMakerWnd = nullptr;
    game->m_lookWnd->Show(true);
    game->m_buyWnd->Show(true);
    game->m_openWindows[0] = game->m_lookWnd;
    game->m_openWindows[1] = game->m_buyWnd;
    game->m_openWindowCount = 2;
    game->ResetScreen();
    EXPECT_FALSE(game->m_lookWnd->IsOpen());
    EXPECT_FALSE(game->m_buyWnd->IsOpen());
    EXPECT_EQ(game->m_openWindows[0], game->m_othersWnd);
    EXPECT_EQ(game->m_openWindows[1], nullptr);
    EXPECT_EQ(game->m_openWindowCount, 1);
    EXPECT_NE(game->m_lookWnd, nullptr);   // closed, never freed
}

// However many windows are open over the chat side panel, the reset closes every one (each close
// moves the ones behind it up the stack); the panel opens again alone, and the main chat list,
// scrolled back by the player, follows the next session's newest line.
TEST_F(GameScreenTest, ResetClosesEveryOpenWindow) {
    CWinGame* game = Make();
    game->ShowChatSidePanel();
    CChatList* main = game->m_chatLists[0];
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        test_support::StackedWindow windows[4];
        for (int k = 0; k < 20; ++k) main->AddLine("older", 0);
        game->m_othersWnd->ScrollUpOne();
        game->m_othersWnd->ScrollUpOne();
        ASSERT_EQ(main->m_follow, 0);
        for (int i = 0; i < n; ++i) windows[i].Show(true);
        ASSERT_EQ(game->m_openWindowCount, n + 1);
        game->ResetScreen();
        for (int i = 0; i < n; ++i) EXPECT_FALSE(windows[i].IsOpen()) << i;
        EXPECT_EQ(game->m_openWindowCount, 1);
        EXPECT_EQ(game->m_openWindows[0], game->m_othersWnd);
        EXPECT_TRUE(game->m_othersWnd->IsOpen());
        for (int k = 0; k < 20; ++k) main->AddLine(k == 19 ? "newest" : "newer", 0);
        EXPECT_EQ(main->m_follow, 1);
        EXPECT_EQ(main->m_view, main->EndViewFor(main->m_visibleLines));
    }
}

// The quick-slot bar slid away when the client goes back to the server list: the next session
// finds it in view, its page buttons home and the slide button the one that slides it away.
TEST_F(GameScreenTest, ResetBringsASlidAwayQuickSlotBarBackInView) {
    CWinGame* game = Make();
    CImageButton* pageUp = game->m_lowerBar[2];
    ASSERT_NE(pageUp, nullptr);
    const int home = game->m_lowerBarHomeY[2];
    game->OnSlideBarButton();
    for (int frame = 0; frame < 20; ++frame) game->StepHudSlides();
    ASSERT_EQ(game->m_barShown, 0);
    ASSERT_EQ(game->m_lowerBar[4], game->m_lowerBarButtons[CWinGame::kSlideUpButton]);
    ASSERT_EQ(pageUp->m_y, home + 60);
    game->ResetScreen();
    EXPECT_EQ(game->m_lowerBar[4], game->m_lowerBarButtons[CWinGame::kSlideDownButton]);
    EXPECT_EQ(game->m_barShown, 1);
    EXPECT_EQ(game->m_barOffset, 0);
    EXPECT_EQ(pageUp->m_y, home);
    // Its button slides it away again, as in a first session.
    game->OnSlideBarButton();
    EXPECT_EQ(game->m_barSlideOut, 1);
}

// A folder without any HUD image: construction completes and the item pictures are the filled
// fallbacks.
TEST_F(GameScreenTest, MissingItemPicturesGetTheirFilledFallbacks) {
    CWinGame* game = Make();
    struct Case { const WAlphaBitmap& bitmap; int width; int rgb; };
    for (const Case& c : {Case{game->m_blockImage, 48, 0x7F0000}, Case{game->m_blockImage2, 48, 0xFF0000},
                          Case{game->m_itemImage, 64, 0xFF0000}}) {
        EXPECT_EQ(c.bitmap.GetW(), c.width);
        EXPECT_EQ(c.bitmap.GetH(), 32);
        EXPECT_EQ(c.bitmap.GetPixel(0, 0), Rgb888ToRgb565(c.rgb));
        EXPECT_EQ(c.bitmap.GetPixel(c.width - 1, 31), Rgb888ToRgb565(c.rgb));
    }
    EXPECT_EQ(game->m_heroHpSource.GetW(), 0);
    EXPECT_EQ(game->m_selectImages[2].m_data, nullptr);
}

// A folder with the select picture but no shadow picture: the shadow is the select picture.
TEST_F(GameScreenTest, AMissingShadowPictureIsTheSelectPicture) {
    const std::vector<uint8_t> select = mkgame::BuildSamples().at("plain.tcb");
    m_dir.Write("menu/share/select2.tcb", std::string(select.begin(), select.end()));
    CWinGame* game = Make();
    ASSERT_NE(game->m_selectImages[0].m_data, nullptr);
    EXPECT_NE(game->m_selectImages[2].m_data, nullptr);
    EXPECT_EQ(game->m_selectImages[2].m_width, game->m_selectImages[0].m_width);
    EXPECT_EQ(game->m_selectImages[2].m_height, game->m_selectImages[0].m_height);
}

// A generated game folder: the skill cost table comes from menu/main.dat and the HUD pictures,
// odd names included, load.
TEST_F(GameScreenTest, AGeneratedFolderFillsTheSkillCostTableAndTheHudPictures) {
    mkgame::GameFolderOptions options;
    options.samples = false;
    std::string error;
    ASSERT_TRUE(mkgame::MakeGameFolder(m_dir.Path(), options, &error)) << error;
    for (SkillCostEntry& e : g_skillCostTable) e = SkillCostEntry{};
    LoadLanguageText();
    CWinGame* game = Make();
    EXPECT_NE(g_skillCostTable[0].silver, 0);
    EXPECT_NE(g_skillCostTable[150].experience, 0);
    EXPECT_GT(game->m_heroHpSource.GetW(), 0);
    EXPECT_GT(game->m_ownPetMpShown.GetW(), 0);      // "my_pet__r_mp.TGA"
    EXPECT_GT(game->m_teamMemberHp[11].GetW(), 0);   // "team_r_hp.TGA"
    EXPECT_NE(game->m_blindMask.m_data, nullptr);    // "tcbLMapBlind.tcb"
    EXPECT_GT(game->m_roundAnims[0].m_frameCount, 0);   // "goldround.tca.tca"
    EXPECT_NE(game->m_durabilityIcons[7].m_data, nullptr);
    for (const CSkinPictures& skin : game->m_skins) EXPECT_NE(skin.m_oth2.m_data, nullptr);
    EXPECT_NE(game->m_selectImages[2].m_data, nullptr);
    EXPECT_GT(game->m_blockImage.GetW(), 0);
    EXPECT_NE(game->m_blockImage.GetPixel(20, 16), Rgb888ToRgb565(0x7F0000));   // the folder's, not the fallback
    EXPECT_NE(g_mouseTrackFrames, 0);
    EXPECT_STREQ(game->m_channelNames[0], "System");
    // The saved channel (the first, "say") is the current entry; the last took its place.
    EXPECT_STREQ(game->m_channelCaptions[5], "Local");
    EXPECT_STREQ(game->m_channelCaptions[0], "Team");
    EXPECT_STREQ(g_popupTexts[3], "Free fight");
}

// A window whose entries the hover box describes lets the box's own text (a button's tooltip)
// be drawn while the pointer lies on none of its entries (index 0): the shop, the treasure box,
// the lottery wheel, the mystery chest, the pet quality window and the pet command bar.
TEST_F(GameScreenTest, OffItsEntriesAWindowLeavesTheHoverBoxItsOwnText) {
    CWinGame* game = Make();
    game->m_arkWnd = new CArkWnd(0, 0, 0, 0);
    game->m_ernieWnd = new CErnieWnd(nullptr, 0, 0, 0, 0);
    game->m_mysteryChestWnd = new CMysteryChestWnd(nullptr, 0, 0, 0, 0);
    game->m_petQualityWnd = new CPetQualityWnd(0, 0, 0, 0);
    if (!game->m_petCmdWnd) game->m_petCmdWnd = new CPetCmdWnd(nullptr, 0, 0, 0, 0);
    CHoverBox& box = *game->m_hoverBox;
    FakeFont font;
    box.SetFont(AsFont(font));
    for (CWidget* owner : std::initializer_list<CWidget*>{game->m_buyWnd, game->m_arkWnd, game->m_ernieWnd,
                                                         game->m_mysteryChestWnd, game->m_petQualityWnd,
                                                         game->m_petCmdWnd}) {
        ASSERT_NE(owner, nullptr);
        box.ResetAt(nullptr, 300 | 200 << 16);
        g_dialogServices.showTooltip("Tip", 240, 240, 300);
        box.m_owner = owner;
        RecordingTarget target;
        box.DrawTo(target);
        EXPECT_EQ(target.GlyphText(), "Tip") << typeid(*owner).name();
    }
    box.SetFont(nullptr);
}

TEST_F(GameScreenTest, TheToolkitHooksReachTheHoverBoxAndGoWithTheScreen) {
    CWinGame* game = Make();
    CHoverBox* box = game->m_hoverBox;
    // An element button's tooltip: 25 pixels below the point, centred on x.
    ASSERT_EQ(g_tooltipCallback, &ShowHoverTooltip);
    g_tooltipCallback("button tip", 120u | 200u << 16);
    EXPECT_STREQ(box->m_text, "button tip");
    EXPECT_EQ(box->m_posA, 225);
    EXPECT_EQ(box->m_posB, 225);
    EXPECT_EQ(box->m_centreX, 120);
    EXPECT_EQ(box->m_anchored, 1);
    // A dialog's tooltip: under its button.
    ASSERT_NE(g_dialogServices.showTooltip, nullptr);
    g_dialogServices.showTooltip("dialog tip", 300, 320, 50);
    EXPECT_STREQ(box->m_text, "dialog tip");
    EXPECT_EQ(box->m_posA, 320);
    EXPECT_EQ(box->m_posB, 300);
    EXPECT_EQ(box->m_centreX, 50);
    // A confirmation's text goes through the display conversion; no owner row applies yet.
    EXPECT_EQ(g_dialogServices.convertForDisplay, &ConvertTextInPlace);
    ASSERT_NE(g_dialogServices.hoverRows, nullptr);
    CEngineTextTarget measuring;   // measures, draws nothing
    EXPECT_FALSE(g_dialogServices.hoverRows(*box, measuring));
    EXPECT_EQ(g_elementFont, game->m_textBox->m_font);

    delete g_winGame;
    g_winGame = nullptr;
    EXPECT_EQ(g_tooltipCallback, nullptr);
    EXPECT_EQ(g_dialogServices.showTooltip, nullptr);
    EXPECT_EQ(g_inputFocusHooks.chatLineFocus, nullptr);
    EXPECT_EQ(g_elementFont, nullptr);
}

TEST_F(GameScreenTest, DroppingTheFocusLeavesTheChatLineFocusedOnlyWhenItKeepsIt) {
    CWinGame* game = Make();
    for (int keeps : {0, 1}) {
        game->m_chatKeepsFocus = uint8_t(keeps);
        CEditBox field(nullptr, 0, 0, 100, 16, 0);
        SetInputFocus(&field, 0);
        EXPECT_EQ(game->m_chatEdit->m_focused, 0);
        ClearInputFocus();
        EXPECT_EQ(g_focusedInput, nullptr);
        EXPECT_EQ(game->m_chatEdit->m_focused, keeps) << keeps;
    }
}

}  // namespace
