// The HUD: what CreateHud builds and where, what its buttons do, the channel list, the wheel,
// the banned-word test, the character menus and the settings window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/dispatch/dispatch.h"
#include "client/map/dak_wnd.h"
#include "client/game/setting_wnd.h"
#include "client/game/win_game.h"
#include "client/ui/input_focus.h"
#include "client/login/quit_wnd.h"
#include "client/quest/quest_wnd.h"
#include "client/quest/sys_msn_wnd.h"
#include "client/shell/channel_names.h"
#include "client/shell/language_text.h"
#include "client/social/chat_receive.h"
#include "client/social/friend_wnd.h"
#include "client/social/team_roster.h"
#include "platform/engine/messages.h"
#include "platform/sound/sound_man.h"
#include "tests/client/game/folder_hero_world.h"
#include "tests/support/friend_lists.h"
#include "tests/support/suite_game_folder.h"
#include "client/map/world_map_wnd.h"

namespace {

// Each test works in one generated game folder of the suite, with the language text loaded and
// a game screen made there, so that the HUD has its art and its captions.
class HudTest : public FolderHeroWorldTest<HudTest> {
protected:
    void SetUp() override {
        OpenWorldInSuiteFolder([this] { m_kv = ReadFile("kv.ini"); });
    }
    void TearDown() override {
        std::ofstream("kv.ini", std::ios::binary) << m_kv;
        HeroWorldTest::TearDown();
    }
    static std::string ReadFile(const char* name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    // Presses the HUD at a point through the game screen's routing.
    void Press(int x, int y) { m_game->OnLButtonDown(0, At(x, y)); }
    std::vector<int> Codes(int menu) const {
        std::vector<int> codes;
        const CPopupMenu* m = m_game->m_popupMenus[menu];
        for (int i = 0; m && i < m->m_count; ++i) codes.push_back(m->m_args[i]);
        return codes;
    }
    std::string Kv() const { return ReadFile("kv.ini"); }

    std::string m_kv;
};

TEST_F(HudTest, TheMenuColumnStandsAtItsPlacesWithTheDictionaryAboveTheFirstRow) {
    ASSERT_EQ(m_game->m_menuColumnCount, CWinGame::kMenuButtons);
    const int ys[CWinGame::kMenuButtons] = {245, 275, 305, 335, 365, 395, 425, 455, 485, 515, 215};
    for (int row = 0; row < CWinGame::kMenuButtons; ++row) {
        ASSERT_NE(m_game->m_menuColumn[row], nullptr);
        EXPECT_EQ(m_game->m_menuColumn[row]->m_x, 759) << row;
        EXPECT_EQ(m_game->m_menuColumn[row]->m_y, ys[row]) << row;
        EXPECT_EQ(m_game->m_menuHomeX[row], 759);
        EXPECT_EQ(m_game->m_menuAttention[row], 0);
    }
    // The lower bar: hide column, channel, the page buttons, slide down, then the seven tabs.
    EXPECT_EQ(m_game->m_lowerBarCount, 12);
    EXPECT_EQ(m_game->m_lowerBar[0], m_game->m_lowerBarButtons[CWinGame::kHideColumnButton]);
    EXPECT_EQ(m_game->m_lowerBar[4], m_game->m_lowerBarButtons[CWinGame::kSlideDownButton]);
    EXPECT_EQ(m_game->m_lowerBar[5]->m_x, 55);
    EXPECT_EQ(m_game->m_lowerBar[11]->m_x, 295);
    EXPECT_EQ(m_game->m_lowerBarHomeY[2], 553);
    EXPECT_EQ(m_game->m_expTipLevel, -1);
    EXPECT_EQ(m_game->m_pointTipLevel, -1);
    EXPECT_EQ(m_game->m_hudImageButtons[CWinGame::kGmButton]->m_x, 770);
}

TEST_F(HudTest, AGeneratedFolderGivesEveryHudControlItsImage) {
    for (CMultiImageButton* b : m_game->m_menuButtons) EXPECT_EQ(b->m_imageMissing, 0);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(m_game->m_lowerBarButtons[i]->m_imageMissing, 0) << i;
    for (CImageButton* b : m_game->m_hudImageButtons) EXPECT_EQ(b->m_imageMissing, 0);
    EXPECT_EQ(m_game->m_teamStatusShowButtons[11]->m_imageMissing, 0);
    EXPECT_EQ(m_game->m_mailButton->m_imageMissing, 0);
    EXPECT_EQ(m_game->m_expTipButton->m_imageMissing, 0);
    EXPECT_NE(m_game->m_openBookIcon.anim->m_frameCount, 0);
    for (const CPicture& p : m_game->m_hudPictures) EXPECT_NE(p.m_data, nullptr);
    EXPECT_NE(m_game->m_channelPicture.m_data, nullptr);
    EXPECT_NE(m_game->m_hintAnims[2].m_frameCount, 0);
    // The chat tab captions and the dictionary's tooltip are the lines as written.
    EXPECT_STREQ(m_game->m_lowerBar[5]->m_caption, "All");
    // The rumour channel's tab reads its own line, 878 (the demo names it as the channel).
    const char* const tabLine = g_languageText[878];
    g_languageText[878] = "Rumours";
    CImageButton*& rumourTab = m_game->m_lowerBarButtons[CWinGame::kChatTabButton0 + 5];
    delete rumourTab;
    rumourTab = nullptr;
    m_game->CreateHud();
    g_languageText[878] = tabLine;
    EXPECT_STREQ(m_game->m_lowerBar[10]->m_caption, "Rumours");
    EXPECT_STREQ(m_game->m_menuButtons[CWinGame::kDictionaryRow]->m_tooltip, "Dictionary");
    EXPECT_STREQ(m_game->m_hudImageButtons[CWinGame::kWorldMapButton]->m_tooltip, "World map\n(M)");
}

TEST_F(HudTest, TheMenuButtonsSendTheirLinesAndToggleTheirWindows) {
    m_game->m_menuAttention[CWinGame::kQuestRow] = 1;
    Press(765, 375);   // quest
    EXPECT_EQ(m_sent, std::vector<std::string>{"quest list\r\n"});
    ASSERT_NE(m_game->m_questWnd, nullptr);
    EXPECT_TRUE(m_game->m_questWnd->IsOpen());
    EXPECT_EQ(m_game->m_menuAttention[CWinGame::kQuestRow], 0);
    Press(765, 375);   // closes, sends nothing
    EXPECT_FALSE(m_game->m_questWnd->IsOpen());
    EXPECT_EQ(m_sent.size(), 1u);
    m_sent.clear();
    Press(765, 495);   // shop
    Press(765, 225);   // dictionary
    Press(765, 225);   // closes the book
    EXPECT_EQ(m_sent, (std::vector<std::string>{"list_adv -2\r\n", "zgdict open\r\n"}));
}

TEST_F(HudTest, TheWorldMapAsksForTheRegionInfoAsAWholeLine) {
    m_game->m_worldMapWnd = new CWorldMapWnd();
    CWinGame::OnWorldMapButton();
    EXPECT_TRUE(m_sent.empty());
    m_game->m_worldMapWnd->m_shownRegion = 3;
    m_game->m_worldMapWnd->m_shownSubMap = 12;
    CWinGame::OnWorldMapButton();
    EXPECT_EQ(m_sent, std::vector<std::string>{"get_info luori\r\n"});
}

TEST_F(HudTest, TheMinimapButtonsStepThroughTheirCycle) {
    CImageButton* gm = m_game->m_hudImageButtons[CWinGame::kGmButton];
    CWinGame::OnMinimapUpButton();
    EXPECT_EQ(m_game->m_minimapShown, 1);
    EXPECT_EQ(m_game->m_minimapMode, 1);
    EXPECT_EQ(gm->m_y, 114);   // placed low by the first press
    CWinGame::OnMinimapUpButton();
    EXPECT_EQ(m_game->m_minimapShown, 0);
    EXPECT_EQ(gm->m_x, 745);   // lifted beside the hidden map
    EXPECT_EQ(gm->m_y, 21);
    CWinGame::OnMinimapDownButton();
    EXPECT_EQ(m_game->m_minimapShown, 1);
    EXPECT_EQ(m_game->m_minimapMode, 0);
    EXPECT_EQ(gm->m_y, 114);
}

// The minimap's size button shows, names and takes one and the same button in each state of
// the minimap: "-" with the up button's tooltip while the minimap shows (in either mode), "+"
// with the down button's while it is hidden; a press there presses that button.
TEST_F(HudTest, TheMinimapsSizeButtonShowsNamesAndTakesOneButton) {
    CImageButton* up = m_game->m_hudImageButtons[CWinGame::kMinimapUpButton];
    CImageButton* down = m_game->m_hudImageButtons[CWinGame::kMinimapDownButton];
    ASSERT_STRNE(up->m_tooltip, down->m_tooltip);
    // Light pixels of the caption's rows in [top, bottom) across the button's middle.
    const auto light = [this](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 665; x < 675; ++x) {
                const uint32_t p = Rgb565To888(m_canvas.GetPixel(x, y));
                n += (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
            }
        return n;
    };
    struct State {
        int shown, mode;
        bool minus;
    };
    for (const State s : {State{1, 0, true}, State{1, 1, true}, State{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "shown " << s.shown << ", mode " << s.mode);
        CImageButton* const b = s.minus ? up : down;
        m_game->m_minimapShown = s.shown;
        m_game->m_minimapMode = s.mode;
        m_game->OnMouseMove(0, At(400, 300));
        m_canvas.Clear();
        m_game->Draw(m_canvas);
        EXPECT_GT(light(27, 30), 3) << "no caption";
        EXPECT_EQ(light(23, 27) + light(30, 34) == 0, s.minus) << "the upright of a \"+\"";
        m_game->OnMouseMove(0, At(670, 29));
        m_game->Draw(m_canvas);
        EXPECT_STREQ(m_game->m_hoverBox->m_text, b->m_tooltip);
        Press(670, 29);
        EXPECT_EQ(b->m_state, kButtonPressed);
        EXPECT_NE((s.minus ? down : up)->m_state, kButtonPressed);
        m_game->OnLButtonUp(0, At(670, 29));
    }
}

TEST_F(HudTest, SlidesIgnoreAPressWhileOneRuns) {
    CWinGame::OnSlideBarButton();
    EXPECT_EQ(m_game->m_barSlideOut, 1);
    CWinGame::OnSlideBarButton();
    EXPECT_EQ(m_game->m_barSlideIn, 0);
    CWinGame::OnHideMenuColumnButton();
    EXPECT_EQ(m_game->m_lowerBar[0], m_game->m_lowerBarButtons[CWinGame::kShowColumnButton]);
    CWinGame::OnShowMenuColumnButton();   // still sliding out: nothing
    EXPECT_EQ(m_game->m_menuSlideIn, 0);
    m_game->m_menuSlideOut = 0;
    m_game->m_menuHidden = 1;
    CWinGame::OnShowMenuColumnButton();
    EXPECT_EQ(m_game->m_menuSlideIn, 1);
    EXPECT_EQ(m_game->m_lowerBar[0], m_game->m_lowerBarButtons[CWinGame::kHideColumnButton]);
}

// A HUD button's tooltip lasts while the button lies uncovered under the pointer, with the text
// of the button that stands there now: a window opened elsewhere leaves it, one opened over the
// point takes it, and so does the system menu that Esc opens (the move off the button brings no
// other); the bar's slide button shows what it does once its slide has ended.
TEST_F(HudTest, ATooltipLastsWhileItsButtonLiesUncoveredUnderThePointer) {
    struct Window : CWidget {
        using CWidget::CWidget;
        bool IsOpen() override { return open; }
        bool open = true;
    };
    auto shown = [&] {
        m_game->Draw(m_canvas);
        return std::string(m_game->m_hoverBox->m_text);
    };
    const CButtonBase* team = m_game->m_menuButtons[CWinGame::kTeamRow];
    const std::string tip = team->m_tooltip;
    ASSERT_FALSE(tip.empty());
    const int x = team->m_x + team->m_width / 2, y = team->m_y + team->m_height / 2;
    m_game->OnMouseMove(0, At(x, y));
    EXPECT_EQ(shown(), tip);
    Window elsewhere(100, 100, 50, 50), over(x - 5, y - 5, 20, 20);
    UpdateWindowStack(&elsewhere);
    EXPECT_EQ(shown(), tip);
    UpdateWindowStack(&over);
    EXPECT_EQ(shown(), "");
    for (Window* w : {&over, &elsewhere}) {
        w->open = false;
        UpdateWindowStack(w);
    }

    m_game->OnMouseMove(0, At(x, y));
    EXPECT_EQ(shown(), tip);
    m_game->OnKeyDown(VK_ESCAPE, 0);
    ASSERT_TRUE(m_game->m_quitWnd && m_game->m_quitWnd->IsOpen());
    EXPECT_EQ(shown(), "");
    m_game->OnMouseMove(0, At(600, 300));
    EXPECT_EQ(shown(), "");
    m_game->OnKeyDown(VK_ESCAPE, 0);
    ASSERT_FALSE(m_game->m_quitWnd->IsOpen());

    CImageButton* down = m_game->m_lowerBarButtons[CWinGame::kSlideDownButton];
    CImageButton* up = m_game->m_lowerBarButtons[CWinGame::kSlideUpButton];
    ASSERT_EQ(m_game->m_lowerBar[4], down);
    ASSERT_STRNE(down->m_tooltip, up->m_tooltip);
    m_game->OnMouseMove(0, At(down->m_x + down->m_width / 2, down->m_y + down->m_height / 2));
    EXPECT_EQ(shown(), down->m_tooltip);
    CWinGame::OnSlideBarButton();
    for (int frame = 0; frame < 40 && m_game->m_barSlideOut; ++frame) EXPECT_EQ(shown(), down->m_tooltip);
    ASSERT_EQ(m_game->m_lowerBar[4], up);
    EXPECT_EQ(shown(), up->m_tooltip);
}

TEST_F(HudTest, TheExpTipWaitsForLevelTen) {
    m_game->m_expTipShown = 1;
    g_hero->m_level = 9;
    CWinGame::OnExpTipButton();
    EXPECT_EQ(m_game->m_expTipShown, 1);
    EXPECT_EQ(m_game->m_personWnd, nullptr);
    g_hero->m_level = 10;
    CWinGame::OnExpTipButton();
    EXPECT_EQ(m_game->m_expTipShown, 0);
    EXPECT_EQ(m_game->m_expTipLevel, 10);
    ASSERT_NE(m_game->m_personWnd, nullptr);
    EXPECT_TRUE(m_game->m_personWnd->IsOpen());
}

TEST_F(HudTest, ChoosingFtMovesSayIntoTheListAndIsSavedAsItsPosition) {
    ASSERT_EQ(m_game->m_channelSetting, 0);
    const std::string say = m_game->m_channelCaptions[5], ft = m_game->m_channelCaptions[1];
    m_game->m_channelListOpen = 1;
    Press(60, 470 + 17 + 5);   // the list's row 1
    EXPECT_EQ(m_game->m_channelSetting, 1);
    EXPECT_EQ(m_game->m_channelListOpen, 0);
    EXPECT_EQ(m_game->m_channelCaptions[5], ft);
    EXPECT_EQ(m_game->m_channelCaptions[1], say);
    EXPECT_EQ(m_game->m_channelCallbacks[5], &CWinGame::SelectChannelFt);
    EXPECT_EQ(m_game->GetChannelSelectorIndex(), 1);
    // A screen made with that saved position starts on ft.
    std::ofstream("kv.ini", std::ios::app | std::ios::binary) << "[channelsetting]\r\nchannelsetting=1\r\n";
    test_support::ReleaseDispatchWorld();
    test_support::MakeDispatchWorld();
    m_game = g_winGame;
    EXPECT_EQ(m_game->m_channelCallbacks[5], &CWinGame::SelectChannelFt);
    EXPECT_EQ(m_game->m_channelCaptions[5], ft);
}

TEST_F(HudTest, OnlyWordsTheFilterMasksAreBanned) {
    EXPECT_FALSE(m_game->ContainsBannedWord(nullptr));
    EXPECT_FALSE(m_game->ContainsBannedWord("a ** star line *"));
    delete m_game->m_wordFilter;
    test_support::TempDir words;
    m_game->m_wordFilter = nullptr;
    std::string list = "badword*";
    for (char& c : list) c = char(~c);
    {
        std::ofstream out(words.Path() + "/banstr.dat", std::ios::binary);
        out << list;
    }
    m_game->m_wordFilter = new CWordFilter((words.Path() + "/banstr.dat").c_str());
    EXPECT_TRUE(m_game->ContainsBannedWord("** a badword **"));
    EXPECT_FALSE(m_game->ContainsBannedWord("** a good word **"));
    EXPECT_TRUE(m_game->ContainsBannedWord(std::string(5000, 'x').append("badword").c_str()));
}

// The wheel over the chat scrolls the page the player reads: up shows the browsed page a line
// higher each turn (the first turn only takes it at the newest lines) and keeps it while lines
// arrive; down back at the newest lines the live page shows and follows again; the middle button
// goes there at once. With tab 7 (out of range) nothing scrolls.
TEST_F(HudTest, TheWheelScrollsTheChatPageShownOfATabInRange) {
    CChatList* list = m_game->m_chatLists[0];
    for (int i = 0; i < 30; ++i) list->AddLine("line", 0);
    const int end = list->EndViewFor(list->m_visibleLines);
    for (int i = 0; i < 3; ++i) m_game->OnChatScroll(1);
    EXPECT_EQ(list->m_browsing, 1) << "the wheel moved a page not shown";
    EXPECT_EQ(list->m_browseView, list->Step(end, -2));
    list->AddLine("new", 0);
    EXPECT_EQ(list->m_browseView, list->Step(end, -2));
    for (int i = 0; i < 3; ++i) m_game->OnChatScroll(0);
    EXPECT_EQ(list->m_browsing, 0);
    list->AddLine("newer", 0);
    EXPECT_EQ(list->m_browseView, list->m_view);
    m_game->OnChatScroll(1);
    ASSERT_EQ(list->m_browsing, 1);
    m_game->OnChatScroll(2);
    EXPECT_EQ(list->m_browsing, 0);
    EXPECT_EQ(list->m_view, list->EndViewFor(list->m_visibleLines));
    EXPECT_EQ(list->m_follow, 1);

    const int browsed = list->m_browseView;
    m_game->m_chatTab = 7;
    EXPECT_EQ(m_game->OnChatScroll(1), 1);
    EXPECT_EQ(list->m_browseView, browsed);
    EXPECT_EQ(list->m_browsing, 0);
}

// ---- the character menus ----

TEST_F(HudTest, ThePlayerMenuLeavesOutWhatDoesNotApply) {
    m_hero->real_id = 77;
    g_hero->m_level = 1;
    m_game->BuildPlayerMenu(77);   // the hero's own portrait
    EXPECT_EQ(Codes(CWinGame::kPlayerMenu), (std::vector<int>{21, 26, 28}));
    test_contacts::AddFriend(*m_game->m_friendWnd, 500);
    test_contacts::AddBlacklisted(*m_game->m_friendWnd, 600);
    m_game->BuildPlayerMenu(500);
    const std::vector<int> forFriend = Codes(CWinGame::kPlayerMenu);
    EXPECT_EQ(std::count(forFriend.begin(), forFriend.end(), 25), 0);
    EXPECT_EQ(std::count(forFriend.begin(), forFriend.end(), 65), 1);
    m_game->BuildPlayerMenu(600);
    const std::vector<int> forBlocked = Codes(CWinGame::kPlayerMenu);
    EXPECT_EQ(std::count(forBlocked.begin(), forBlocked.end(), 65), 0);
    EXPECT_EQ(std::count(forBlocked.begin(), forBlocked.end(), 25), 1);
    // A party member is not offered the invitation.
    m_game->m_teamRoster->m_memberId[0] = 600;
    m_game->BuildPlayerMenu(600);
    const std::vector<int> member = Codes(CWinGame::kPlayerMenu);
    EXPECT_EQ(std::count(member.begin(), member.end(), 26), 0);
}

TEST_F(HudTest, TheMemberAndPortraitMenusFollowTheLeadership) {
    m_game->BuildMemberMenu(5);
    EXPECT_EQ(Codes(CWinGame::kMemberMenu), (std::vector<int>{50, 51, 52, 53, 54, 55, 13}));
    g_hero->m_teamLeader = 1;
    m_game->m_inTeam = 1;
    m_game->BuildMemberMenu(5);
    EXPECT_EQ(Codes(CWinGame::kMemberMenu), (std::vector<int>{10, 12, 50, 51, 52, 53, 54, 55, 13}));
    m_game->BuildPortraitMenu();
    EXPECT_EQ(Codes(CWinGame::kPortraitMenu), (std::vector<int>{60, 0, 1, 40, 2, 3}));
    g_hero->m_teamLeader = 0;
    m_game->BuildPortraitMenu();
    EXPECT_EQ(Codes(CWinGame::kPortraitMenu), (std::vector<int>{60, 4, 16, 14, 15}));
    m_game->m_inTeam = 0;
    m_game->BuildPortraitMenu();
    EXPECT_EQ(Codes(CWinGame::kPortraitMenu), (std::vector<int>{60, 18, 41}));
    test_contacts::AddFriend(*m_game->m_friendWnd, 9);
    m_game->BuildChatLinkMenu(9, "Nine");
    EXPECT_EQ(Codes(CWinGame::kChatLinkMenu), (std::vector<int>{30, 31, 33, 34}));
}

TEST_F(HudTest, EachMenuCodeSendsItsLineOnce) {
    m_hero->real_id = 77;
    m_game->BuildMemberMenu(0);
    m_game->m_menuTarget->m_id = 42;
    m_game->BuildChatLinkMenu(9, "Nine");
    m_game->m_petMenuId = 0x1a2b;
    g_hero->m_teamLeader = 1;
    const struct {
        int code;
        const char* line;
    } kCases[] = {{2, "team - 77\r\n"},          {6, "team gain mode 2\r\n"}, {17, "team gain type 2\r\n"},
                  {10, "team = 42\r\n"},         {12, "team - 42\r\n"},      {18, "team + 77\r\n"},
                  {31, "team + 9\r\n"},          {32, "friend + 9\r\n"},     {33, "desc char 9\r\n"},
                  {34, "black + 9 Nine\r\n"},    {35, "org invite 9\r\n"},   {51, "desc char 42\r\n"},
                  {53, "exchange 42\r\n"},       {55, "friend + 42\r\n"},    {56, "team + 42\r\n"},
                  {63, "set attack! 2\r\n"},     {66, "show_pet_hyperlink 1a2b#\r\n"}};
    for (const auto& c : kCases) {
        m_sent.clear();
        m_game->OnMenuCommand(c.code);
        EXPECT_EQ(m_sent, std::vector<std::string>{c.line}) << c.code;
    }
    EXPECT_EQ(m_game->m_petLinkPending, 1);
    // Nothing for the codes without a line, a non-leader's gain choice or a member id of 0.
    m_sent.clear();
    g_hero->m_teamLeader = 0;
    m_game->m_menuTarget->m_id = 0;
    for (int code : {0, 1, 3, 4, 13, 15, 16, 19, 20, 21, 28, 41, 52, 54, 99}) m_game->OnMenuCommand(code);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(g_hero->m_attackTarget, nullptr);
}

TEST_F(HudTest, TheTargetCodesActOnTheValidTarget) {
    auto* other = g_characters[0] = new CCharacter(2);
    other->id = 300;
    other->real_id = 301;
    other->is_player = 1;
    std::snprintf(other->charname, sizeof other->charname, "Other");
    g_targetCharacter = other;
    g_targetCharacterId = other->id;
    m_game->BuildPlayerMenu(other->real_id);
    for (int code : {21, 23, 25, 26, 27, 65}) m_game->OnMenuCommand(code);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"desc char 301\r\n", "exchange 301\r\n", "friend + 301\r\n",
                                                "team + 301\r\n", "org invite 301\r\n", "black + 301 Other\r\n"}));
    m_game->OnMenuCommand(22);
    EXPECT_EQ(g_hero->m_attackTarget, other);
    EXPECT_EQ(g_hero->m_pendingAction, 301);
    g_targetCharacter = nullptr;
    g_targetCharacterId = 0;
}

TEST_F(HudTest, ARightClickOnTheHeroPortraitOpensItsMenuAndAnEntrySendsItsLine) {
    m_hero->real_id = 77;
    m_game->OnRButtonDown(0, At(40, 40));
    CPopupMenu* menu = m_game->m_popupMenus[CWinGame::kPortraitMenu];
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsOpen());
    // The second row is "start a team" for a hero outside a party.
    ASSERT_GT(menu->m_width, 20);
    const int x = menu->m_x + menu->m_width / 2, y = menu->m_y + menu->ItemHeight() + 3;
    m_game->OnMouseMove(0, At(x, y));
    m_game->OnLButtonDown(0, At(x, y));
    EXPECT_EQ(m_sent, std::vector<std::string>{"team + 77\r\n"});
    EXPECT_FALSE(menu->IsOpen());
}

// A right click on a portrait is the portrait's: the character the mouse last passed over in
// the scene does not become the target behind the menu, whose commands act on the target.
TEST_F(HudTest, ARightClickOnAPortraitKeepsTheTargetItsMenuActsOn) {
    auto* target = g_characters[0] = new CCharacter(2);
    target->id = 300;
    target->real_id = 301;
    target->is_player = 1;
    auto* passed = g_characters[1] = new CCharacter(2);
    passed->id = 400;
    passed->real_id = 401;
    passed->is_player = 1;
    struct Point { int x, y; };
    for (const Point at : {Point{40, 40}, Point{400, 10}}) {
        SCOPED_TRACE(at.x);
        m_game->m_targetLock = 0;
        g_selectedCharacter = g_targetCharacter = target;
        g_selectedCharacterId = g_targetCharacterId = target->id;
        g_hoverCharacter = passed;
        passed->is_trans = 1;
        m_game->OnRButtonDown(0, At(at.x, at.y));
        EXPECT_EQ(g_targetCharacter, target);
        EXPECT_EQ(m_game->m_targetLock, 0);
        for (CPopupMenu* menu : m_game->m_popupMenus)
            if (menu) menu->m_open = 0;
    }
    EXPECT_TRUE(m_game->m_popupMenus[CWinGame::kPlayerMenu] && m_game->m_popupMenus[CWinGame::kPlayerMenu]->m_count > 0);
    g_hoverCharacter = nullptr;
    g_selectedCharacter = g_targetCharacter = nullptr;
    g_selectedCharacterId = g_targetCharacterId = 0;
}

// A player link's menu acts on the link that was right-clicked, whatever the pointer passed
// over on its way to the entry (another link writes its name as the hover's) and whatever the
// reply key put into the reply target meanwhile.
TEST_F(HudTest, AChatLinkMenuActsOnTheLinkItWasOpenedFor) {
    CChatList* chat = m_game->m_chatLists[m_game->m_chatTab];
    ASSERT_NE(chat, nullptr);
    chat->AddLine("\t+16777215,Bob=43\t- yo", 0);
    chat->AddLine("\t+16777215,Ann=42\t- hi", 0);
    // The first point of each link as the list finds it.
    struct Point { int x = -1, y = -1; };
    auto linkAt = [&](int wanted) {
        for (int y = chat->m_y; y < chat->m_y + chat->m_height; ++y)
            for (int x = chat->m_x; x < chat->m_x + chat->m_width; ++x)
                if (int id = 0; chat->GetPlayerLinkAt(x, y, &id, nullptr, 0) && id == wanted) return Point{x + 3, y + 3};
        return Point{};
    };
    const Point ann = linkAt(42), bob = linkAt(43);
    ASSERT_GE(ann.x, 0);
    ASSERT_GE(bob.x, 0);
    ASSERT_LT(bob.y, ann.y);   // above Ann's row, where her menu does not reach
    g_hero->m_rumorSender = 44;
    m_game->OnRButtonDown(0, At(ann.x, ann.y));
    CPopupMenu* menu = m_game->m_popupMenus[CWinGame::kChatLinkMenu];
    ASSERT_TRUE(menu && menu->IsOpen());
    m_game->OnChar('u', 1);
    m_game->OnMouseMove(0, At(bob.x, bob.y));
    // Row 4 of Ann's menu (30 chat, 31 team, 32 friend, 33 describe, 34 black list).
    const int x = menu->m_x + menu->m_width / 2, y = menu->m_y + 4 * menu->ItemHeight() + 3;
    m_game->OnMouseMove(0, At(x, y));
    m_game->OnLButtonDown(0, At(x, y));
    EXPECT_EQ(m_sent, std::vector<std::string>{"black + 42 Ann\r\n"});
    g_hero->m_rumorSender = 0;
}

// Choosing whom to tell (a click on the player's link, the link menu's chat row, the reply key)
// leaves the line the player was typing in the chat line: Enter then tells it to that player.
TEST_F(HudTest, AddressingAPlayerKeepsTheLineBeingTyped) {
    CChatList* chat = m_game->m_chatLists[m_game->m_chatTab];
    ASSERT_NE(chat, nullptr);
    chat->AddLine("\t+16777215,Ann=42\t- hi", 0);
    int linkX = -1, linkY = -1;
    for (int y = chat->m_y; y < chat->m_y + chat->m_height && linkX < 0; ++y)
        for (int x = chat->m_x; x < chat->m_x + chat->m_width && linkX < 0; ++x)
            if (int id = 0; chat->GetPlayerLinkAt(x, y, &id, nullptr, 0) && id == 42) linkX = x + 3, linkY = y + 3;
    ASSERT_GE(linkX, 0);
    g_hero->m_rumorSender = 44;
    const struct {
        const char* way;
        std::function<void()> address;
        const char* told;
    } ways[] = {
        {"the link", [&] { m_game->OnLButtonDown(0, At(linkX, linkY)); }, "tell 42 half\r\n"},
        {"the link menu's chat row",
         [&] {
             m_game->OnRButtonDown(0, At(linkX, linkY));
             CPopupMenu* menu = m_game->m_popupMenus[CWinGame::kChatLinkMenu];
             ASSERT_TRUE(menu && menu->IsOpen());
             const int x = menu->m_x + menu->m_width / 2, y = menu->m_y + 3;
             m_game->OnMouseMove(0, At(x, y));
             m_game->OnLButtonDown(0, At(x, y));
             m_game->OnLButtonUp(0, At(x, y));
         },
         "tell 42 half\r\n"},
        {"the reply key", [&] { m_game->OnChar('U', 1); }, "tell 44 half\r\n"},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        m_game->m_chatEdit->SetText("half");
        m_game->m_chatEdit->m_focused = 0;
        m_sent.clear();
        w.address();
        EXPECT_STREQ(m_game->m_chatEdit->m_text, "half");
        EXPECT_TRUE(m_game->m_chatEdit->m_focused);
        m_game->OnChar('\r', 1);
        EXPECT_EQ(m_sent, std::vector<std::string>{w.told});
    }
    g_hero->m_rumorSender = 0;
    // A click in the target box puts the caret in the id it holds, to be edited: it stays.
    m_game->m_privateTargetEdit->SetText("42");
    m_game->OnLButtonDown(0, At(50, 578));
    EXPECT_EQ(g_focusedInput, m_game->m_privateTargetEdit);
    EXPECT_STREQ(m_game->m_privateTargetEdit->m_text, "42");
    ClearInputFocus();
}

// The player menu opened on the target's portrait acts on that player: Tab, which targets the
// next character while the menu stays open, hands it nobody else.
TEST_F(HudTest, APlayerMenuActsOnThePlayerItWasOpenedFor) {
    auto* chosen = g_characters[0] = new CCharacter(2);
    chosen->id = 300;
    chosen->real_id = 301;
    chosen->is_player = 1;
    auto* next = g_characters[1] = new CCharacter(2);
    next->id = 500;
    next->real_id = 501;
    next->is_player = 1;
    for (CCharacter* c : {chosen, next}) {
        c->x = m_hero->x + 1;
        c->y = m_hero->y;
    }
    g_hero->m_attackMode = 3;   // every player may be targeted
    g_selectedCharacter = g_targetCharacter = chosen;
    g_selectedCharacterId = g_targetCharacterId = chosen->id;
    m_game->OnRButtonDown(0, At(400, 10));
    CPopupMenu* menu = m_game->m_popupMenus[CWinGame::kPlayerMenu];
    ASSERT_TRUE(menu && menu->IsOpen());
    const std::vector<int> codes = Codes(CWinGame::kPlayerMenu);
    const int row = int(std::find(codes.begin(), codes.end(), 25) - codes.begin());   // befriend
    ASSERT_LT(row, int(codes.size()));
    m_game->OnKeyDown(VK_TAB, 1);
    ASSERT_EQ(g_targetCharacter, next);
    const int x = menu->m_x + menu->m_width / 2, y = menu->m_y + row * menu->ItemHeight() + 3;
    m_game->OnMouseMove(0, At(x, y));
    m_game->OnLButtonDown(0, At(x, y));
    EXPECT_EQ(m_sent, std::vector<std::string>{});
    g_hero->m_attackMode = 0;
    g_selectedCharacter = g_targetCharacter = nullptr;
    g_selectedCharacterId = g_targetCharacterId = 0;
}

// The travel map the server opened goes with the session: a player who left the game with it
// open (the connection lost, Change server) finds the next session's screen without it, and a
// click where Qi lay sends the last session's travel command nowhere.
TEST_F(HudTest, TheTravelMapClosesWhenThePlayerLeavesTheGame) {
    const std::string prefix = "moveto ";
    std::vector<uint8_t> record = {0, 165, 4};
    record.insert(record.end(), prefix.begin(), prefix.end());
    record.push_back(0);
    record[0] = uint8_t(record.size() - 1);
    DispatchServerMessage(record.data(), record.size());
    ASSERT_TRUE(m_game->m_dakWnd && m_game->m_dakWnd->IsOpen());
    m_game->OnLButtonDown(0, At(600, 220));   // Qi
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].rfind(prefix, 0), 0u) << m_sent[0];
    m_game->ResetScreen();
    m_game->Show(true);
    EXPECT_FALSE(m_game->m_dakWnd->IsOpen());
    m_sent.clear();
    m_game->OnLButtonDown(0, At(600, 220));
    for (const std::string& line : m_sent) EXPECT_NE(line.rfind(prefix, 0), 0u) << line;
}

// The pet panel keeps the place the player dragged it to into the next session, and its two
// hot-key slots stand on it there: a press on a slot's place on the panel is the slot's, not a
// walk on the scene.
TEST_F(HudTest, ThePetPanelsSlotsStayOnItAfterTheGameIsLeft) {
    const int homeX = g_petPanelX, homeY = g_petPanelY;
    // The panel's place is the program's, not the test's: it goes home however the test ends.
    struct Home {
        int x, y;
        ~Home() {
            g_petPanelX = x;
            g_petPanelY = y;
        }
    } home{homeX, homeY};
    m_game->OnLButtonDown(0, At(homeX + 70, homeY + 3));
    m_game->OnMouseMove(0, At(homeX + 70 + 100, homeY + 3 + 300));
    m_game->OnLButtonUp(0, At(homeX + 70 + 100, homeY + 3 + 300));
    const int px = g_petPanelX, py = g_petPanelY;   // clear of the hero's figure
    ASSERT_EQ(px, homeX + 100);
    m_game->ResetScreen();
    m_game->Show(true);
    m_game->OnShowPetPanelButton();   // the panel comes back closed in a new session
    // The next session's hero on a map where a press on the scene walks.
    m_game->m_map.SetSize(60, 60);
    m_hero->x = m_hero->end_x = m_hero->cur_x = 30;
    m_hero->y = m_hero->end_y = m_hero->cur_y = 30;
    m_hero->id = 7;
    g_hero->m_petCount = 1;   // a pet, which the panel shows
    g_hero->m_selectedPet = 0;
    g_hero->m_pets[0].values[HeroPetRecord::kId] = 3001;
    m_clock->Advance(5000);
    m_sent.clear();
    m_game->OnLButtonDown(0, At(px + 60, py + 45));   // on slot F3
    m_game->OnLButtonUp(0, At(px + 60, py + 45));
    EXPECT_EQ(m_sent, std::vector<std::string>{});
    g_hero->m_petCount = 0;
    g_hero->m_selectedPet = CHero::kNoPet;
    g_hero->m_pets[0] = HeroPetRecord{};
}

// ---- the settings window ----

TEST_F(HudTest, DefaultsThenApplySendsOnlyTheSwitchesThatChange) {
    CSettingWnd* w = m_game->m_settingWnd;
    for (int row : {4, 5, 6, 8, 10}) w->SetOptionValue(row, 1);
    w->SetOptionValue(14, 0);   // fig off
    w->SetDefaults();
    w->Apply();
    EXPECT_EQ(m_sent, (std::vector<std::string>{"set fly 0\r\n", "set give 0\r\n", "set trade 0\r\n",
                                                "set team 0\r\n", "set friend 0\r\n", "set fig 1\r\n"}));
    // The server's switches wait for its answer.
    EXPECT_EQ(w->OptionValue(4), 1);
    EXPECT_EQ(w->OptionValue(14), 0);
}

TEST_F(HudTest, ApplyWritesThePlayersOwnRowsAndSwitchesTheSoundOff) {
    CSettingWnd* w = m_game->m_settingWnd;
    for (int row : {2, 7, 9, 22, 23}) w->ToggleOption(row);
    w->Apply();
    const std::string kv = Kv();
    for (const char* line : {"personsign=0", "chat_with_stranger=1", "chat_with_friend=1", "music=0", "sound=0"})
        EXPECT_NE(kv.find(line), std::string::npos) << line << "\n" << kv;
    EXPECT_EQ(w->OptionValue(CSettingWnd::kOptionSound), 0);
    EXPECT_FALSE(GetSoundMan()->IsEnabled());
    GetSoundMan()->SetEnabled(true);
    EXPECT_TRUE(m_sent.empty());
    // A new window reads them back.
    CSettingWnd again(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(again.OptionValue(CSettingWnd::kOptionMusic), 0);
    EXPECT_EQ(again.OptionValue(CSettingWnd::kOptionFriendChat), 1);
}

// Every place that names a chat channel calls it by one name, and no name stands for two
// channels. Each place is tied to the chat codes whose lines it is about by the client's own
// routing: a settings switch to the codes it silences, a channel menu entry to the code of the
// word it sends by (the switch that "set"s that word), a chat tab to the codes whose lines its
// list collects, a system messages page to the codes it files, and the log to its code.
TEST_F(HudTest, EachChatCodeHasOneNameWhereverItIsShown) {
    CSettingWnd* settings = m_game->m_settingWnd;
    std::map<int, std::set<std::string>> names;  // by chat code
    std::map<std::string, int> wordCode;
    for (int row = CSettingWnd::kFirstChannel; row <= CSettingWnd::kLastChannel; ++row) {
        for (int r = CSettingWnd::kFirstChannel; r <= CSettingWnd::kLastChannel; ++r) settings->SetOptionValue(r, 1);
        settings->SetOptionValue(row, 0);
        std::vector<int> silenced;
        for (int code = -1; code <= 17; ++code)
            if (settings->IsChannelBlocked(code)) silenced.push_back(code);
        ASSERT_EQ(silenced.size(), 1u) << "row " << row;
        names[silenced[0]].insert(settings->m_options[row].label);
        m_sent.clear();
        settings->ToggleOption(row);
        settings->Apply();
        ASSERT_EQ(m_sent.size(), 1u);
        char word[16] = {};
        ASSERT_EQ(std::sscanf(m_sent[0].c_str(), "set %15s 1", word), 1) << m_sent[0];
        wordCode[word] = silenced[0];
    }
    std::set<int> menuCodes;
    for (int i = 0; i < CWinGame::kChannels; ++i) {
        m_game->m_channelCallbacks[i]();
        const std::string word = m_game->m_chatVerbs[m_game->m_channelSetting];
        ASSERT_TRUE(wordCode.count(word)) << word;
        names[wordCode[word]].insert(m_game->m_channelCaptions[i]);
        menuCodes.insert(wordCode[word]);
    }
    // A tab whose list collects one code's lines is named for it; the World and the Sys tab
    // also collect the lines of codes 2 and 8, which have their own names elsewhere.
    std::map<int, std::vector<int>> tabCodes;
    for (int code = -1; code <= 17; ++code)
        if (chat_receive::ExtraListOfChannel(code) > 0) tabCodes[chat_receive::ExtraListOfChannel(code)].push_back(code);
    const std::map<int, int> kSharedTabs = {{1, 1}, {6, 10}};  // tab: the code it is named for
    for (const auto& [tab, codes] : tabCodes) {
        const int code = kSharedTabs.count(tab) ? kSharedTabs.at(tab) : codes.front();
        EXPECT_TRUE(codes.size() == 1 || kSharedTabs.count(tab)) << "tab " << tab;
        names[code].insert(m_game->m_lowerBar[5 + tab]->m_caption);
    }
    for (int code = -1; code <= 17; ++code)
        if (CSysMsnWnd::PageOfType(code) >= 0) names[code].insert(CSysMsnWnd::TabCaption(CSysMsnWnd::PageOfType(code)));
    for (int code = 1; code <= 10; ++code) names[code].insert(chat_receive::LogChannelName(code));

    // The demo's name of each code, the same in every place.
    const std::map<int, std::string> kDemo = {{10, "Sys"},  {-1, "Fight"}, {0, "G M"},   {1, "World"}, {2, "Info"},
                                              {3, "Trade"}, {4, "Tribe"},  {5, "Class"}, {6, "Local"}, {7, "Team"},
                                              {8, "Deal"},  {9, "VIP"},    {11, "Buzz"}};
    std::map<int, std::string> shown;
    std::map<std::string, std::set<int>> codesOfName;
    for (const auto& [code, set] : names) {
        EXPECT_EQ(set.size(), 1u) << "code " << code << " is called " << ::testing::PrintToString(set);
        shown[code] = *set.begin();
        for (const std::string& name : set) codesOfName[name].insert(code);
    }
    for (const auto& [name, codes] : codesOfName)
        EXPECT_EQ(codes.size(), 1u) << "\"" << name << "\" names codes " << ::testing::PrintToString(codes);
    EXPECT_EQ(shown, kDemo);
    EXPECT_EQ(menuCodes, (std::set<int>{1, 4, 5, 6, 7, 11}));
    // A channel of the menu shows its lines under the tab of its name (Local's only under All).
    for (int code : menuCodes) {
        const int tab = chat_receive::ExtraListOfChannel(code);
        if (tab > 0) {
            EXPECT_EQ(m_game->m_lowerBar[5 + tab]->m_caption, shown[code]) << "code " << code;
        }
    }
    // Another name for the rumour channel changes none of the places that name code 2.
    const char* const before = g_languageText[ChatChannelLine(ChatChannel::Rumour)];
    g_languageText[ChatChannelLine(ChatChannel::Rumour)] = "Gossip";
    CSettingWnd renamed(nullptr, 0, 0, 0, 0);
    EXPECT_STREQ(renamed.m_options[CSettingWnd::kLastChannel].label, "Gossip");
    EXPECT_STREQ(CSysMsnWnd::TabCaption(CSysMsnWnd::PageOfType(2)), "Info");
    EXPECT_STREQ(chat_receive::LogChannelName(2), "Info");
    g_languageText[ChatChannelLine(ChatChannel::Rumour)] = before;
}

TEST_F(HudTest, HeadingsAndUnknownChannelsStayOutOfTheSwitches) {
    CSettingWnd* w = m_game->m_settingWnd;
    for (int row : {0, 1, 3, 12, 21, -1, 24}) {
        w->SetOptionValue(row, 0);
        w->ToggleOption(row);
    }
    EXPECT_EQ(w->m_options[0].current, 1);
    EXPECT_EQ(w->m_options[0].saved, 1);
    for (int row = 13; row <= 20; ++row) w->SetOptionValue(row, 0);
    EXPECT_TRUE(w->AllChannelsOff());
    EXPECT_TRUE(w->IsChannelBlocked(-1));
    EXPECT_FALSE(w->IsChannelBlocked(2));
    EXPECT_FALSE(w->IsChannelBlocked(17));
    w->SetOptionValue(20, 1);
    EXPECT_FALSE(w->AllChannelsOff());
    // Row 11 on while windowed asks for full screen; the window mode option has no lock.
    w->SetWindowModeOption(0);
    w->ToggleOption(CSettingWnd::kOptionWindowMode);
    w->Apply();
    EXPECT_EQ(m_sent, std::vector<std::string>{"set mode 1\r\n"});
}

TEST_F(HudTest, AClickOnALabelTogglesItsRowAndOpeningDropsTheChange) {
    CSettingWnd* w = m_game->m_settingWnd;
    w->Show(true);
    const CSettingWnd::Option& fly = w->m_options[CSettingWnd::kOptionFly];
    const int before = fly.current;
    w->OnLButtonDown(0, At(w->m_x + fly.x + 2, w->m_y + fly.y + 4));
    EXPECT_NE(fly.current, before);
    EXPECT_EQ(w->m_modified, 1);
    w->OnLButtonDown(0, At(w->m_x + w->m_options[3].x + 2, w->m_y + w->m_options[3].y + 4));   // heading
    EXPECT_EQ(w->m_options[3].current, 1);
    w->Show(false);
    w->Show(true);
    EXPECT_EQ(fly.current, before);
    EXPECT_EQ(w->m_modified, 0);
}

}  // namespace
