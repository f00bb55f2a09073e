// The gourd, vote and dice windows over the art and lines of a generated game folder: records
// reach them through the dispatcher as the server sends them, and their buttons are pressed
// where a player clicks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/quest/compete_wnd.h"
#include "client/quest/gourd_channel_wnd.h"
#include "client/quest/gourd_wnd.h"
#include "client/quest/throw_sice_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "tests/support/call_log.h"
#include "client/ui/chat_edit.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/list_box.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/popup_menu.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "tests/client/ui_text/recording_target.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/payload_bytes.h"
#include "tests/support/suite_game_folder.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int32_t kHeroId = 4242;

using Bytes = test_support::PayloadBytes;

using S = std::vector<std::string>;

class EventWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_dir.Make(); }
    static void TearDownTestSuite() { s_dir.Free(); }
    void SetUp() override {
        m_clock = std::make_unique<clock_facade::ManualClock>(1000, 1700000000);
        m_cd = std::make_unique<test_support::ScopedCurrentDir>(s_dir->Path());
        LoadLanguageText("LanguageData.dat");
        test_support::MakeDispatchWorld();
        g_heroCharacter->real_id = kHeroId;
        g_sendCommandHook = [this](char* line, int length) { m_sent.emplace_back(line, size_t(length)); };
    }
    void TearDown() override {
        g_sendCommandHook = nullptr;
        test_support::ReleaseDispatchWorld();
        FreeLanguageText();
        WFile::CloseAllDataFiles();
        m_cd.reset();
        m_clock.reset();
        call_log::Clear();
    }

    // A short record of `type`: the bytes after the type.
    static void Record(int type, const Bytes& payload) {
        std::vector<uint8_t> rec = {uint8_t(payload.Get().size() + 2), uint8_t(type)};
        rec.insert(rec.end(), payload.Get().begin(), payload.Get().end());
        std::vector<uint8_t> buffer = test_support::RecordBuffer(rec.data(), rec.size());
        HandleServerMessage(nullptr, buffer.data(), buffer.size());
    }
    static LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }
    static void Press(CWidget& w, const CImageButton* b) {
        w.OnLButtonDown(0, At(w, b->m_x + b->m_width / 2, b->m_y + b->m_height / 2));
    }
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (std::string line : m_sent) {
            if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.resize(line.size() - 2);
            out.push_back(line);
        }
        m_sent.clear();
        return out;
    }

    static test_support::SuiteGameFolder s_dir;
    std::unique_ptr<clock_facade::ManualClock> m_clock;
    std::unique_ptr<test_support::ScopedCurrentDir> m_cd;
    std::vector<std::string> m_sent;
};

test_support::SuiteGameFolder EventWindows::s_dir;

// ---- the dice window --------------------------------------------------------------------------

class Dice : public EventWindows {
protected:
    void Offer(int32_t item, int32_t icon, uint32_t seconds, const std::string& text) {
        Record(84, Bytes().U8(25).I32(item).I32(icon).I32(int32_t(seconds)).Text(text));
    }
    CThrowSiceWnd& Window() { return *g_winGame->m_throwSiceWnd; }
};

TEST_F(Dice, TheBarFillsOverTheCountdownAndTheWindowClosesItselfAtTheEnd) {
    Offer(0x51, 830, 10, "Ring");
    ASSERT_NE(g_winGame->m_throwSiceWnd, nullptr);
    EXPECT_TRUE(Window().IsOpen());
    EXPECT_NE(Window().m_icon.m_data, nullptr);
    m_clock->Advance(2000);
    Window().StepCountdown();
    EXPECT_EQ(Window().m_elapsed, 21);
    m_clock->Advance(7000);
    Window().StepCountdown();
    EXPECT_EQ(Window().m_elapsed, 94);  // 9 s: 94.5 steps
    EXPECT_TRUE(Window().IsOpen());
    // A second offer replaces the item and starts again.
    Offer(0x52, 500, 10, "Herb");
    EXPECT_EQ(Window().m_itemId, 0x52);
    Window().StepCountdown();
    EXPECT_EQ(Window().m_elapsed, 0);
    m_clock->Advance(10000);
    Window().StepCountdown();
    EXPECT_FALSE(Window().IsOpen());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Dice, ACountdownOfNoTimeClosesTheWindowAtOnce) {
    Offer(0x51, 830, 0, "Ring");
    EXPECT_FALSE(Window().IsOpen());
}

TEST_F(Dice, BetSendsOnceAndARightClickOutsideTheButtonsClosesWithoutBetting) {
    Offer(0x5a1, 830, 10, "Ring");
    Press(Window(), Window().m_betButton);
    EXPECT_EQ(Sent(), (S{"team bet 5a1#"}));
    EXPECT_FALSE(Window().IsOpen());
    Offer(0x5a2, 830, 10, "Ring");
    Window().OnRButtonDown(0, At(Window(), 60, 70));
    EXPECT_FALSE(Window().IsOpen());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Dice, TheIconAsksForTheDescriptionOnceInTenSecondsAndTheHoverBoxShowsIt) {
    Offer(0xabc, 830, 60, "Ring");
    CHoverBox& box = *g_winGame->m_hoverBox;
    FakeFont font;  // 7-pixel glyphs
    box.SetFont(AsFont(font));
    // The mouse rests at a point of the window: the game screen routes the move (which starts the
    // box afresh), the frame's window hover names the window the box's owner once the mouse
    // rested, and the box draws. What it shows, and where.
    struct Shown {
        std::string text;
        int left = 0, right = 0, top = 0;
    };
    auto rest = [&](int x, int y) {
        g_winGame->OnMouseMove(0, At(Window(), x, y));
        m_clock->Advance(201);
        box.m_owner = &Window();
        RecordingTarget target;
        box.DrawTo(target);
        Shown shown;
        for (const DrawOp& g : target.Glyphs()) {
            if (g.pixel == 0) continue;  // the black copy under each glyph
            if (shown.text.empty()) shown.left = g.x - box.OriginX(), shown.top = g.y - box.OriginY();
            shown.text += char(g.code);
            shown.right = g.x - box.OriginX() + g.length;
        }
        return shown;
    };
    // Asked for on the first rest on the icon; the box shows nothing while it is on its way.
    EXPECT_EQ(rest(20, 20).text, "");
    EXPECT_EQ(Sent(), (S{"desc ? abc#"}));
    Window().OnMouseMove(0, At(Window(), 21, 20));
    EXPECT_TRUE(Sent().empty());
    m_clock->Advance(10000 - 201);
    Window().OnMouseMove(0, At(Window(), 20, 20));
    EXPECT_TRUE(Sent().empty());
    m_clock->Advance(1000);
    Window().OnMouseMove(0, At(Window(), 20, 20));
    EXPECT_EQ(Sent(), (S{"desc ? abc#"}));
    Record(49, Bytes().I32(0xabc).Text("A ring."));
    // Arrived: the box shows it on one line under the icon, centred on the icon's middle, at both
    // corners of the icon's area.
    for (const auto& at : {std::pair{9, 7}, std::pair{42, 42}}) {
        const Shown s = rest(at.first, at.second);
        EXPECT_EQ(s.text, "A ring.") << at.first;
        EXPECT_EQ(s.top, Window().m_y + 35) << at.first;
        EXPECT_NEAR((s.left + s.right) / 2.0, Window().m_x + 27, 1.0) << at.first;
    }
    EXPECT_TRUE(Sent().empty());
    // Off the icon, and off it by one pixel, the box no longer shows it.
    for (const auto& at : {std::pair{100, 30}, std::pair{43, 20}, std::pair{20, 6}})
        EXPECT_EQ(rest(at.first, at.second).text, "") << at.first << "," << at.second;
}

TEST_F(Dice, TheTextShowsTwoLinesOfFourteenBytesAndEndsInDots) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {std::string(10, 'a'), std::string(10, 'a')},
        {std::string(30, 'a'), std::string(14, 'a') + "\n" + std::string(13, 'a') + "..."},
        // A double-byte character across byte 14 moves whole to the second line.
        {std::string(13, 'a') + "\xB0\xA1" + "bb", std::string(13, 'a') + "\n\xB0\xA1" "bb"},
        // Across byte 28: the two bytes before it give way to the dots.
        {std::string(27, 'a') + "\xB0\xA1" + "c", std::string(14, 'a') + "\n" + std::string(11, 'a') + "..."},
        // A line break of the text counts as a line.
        {"ab\ncd\nef", "ab\ncd..."},
        // A double-byte character before the forced break is removed whole, never halved.
        {std::string(26, 'a') + "\xB0\xA1" + "cc", std::string(14, 'a') + "\n" + std::string(12, 'a') + "..."},
    };
    for (const Case& c : cases) {
        char out[CThrowSiceWnd::kTextBytes];
        CThrowSiceWnd::LayoutText(c.text.c_str(), out, sizeof out);
        EXPECT_EQ(std::string(out), c.shown) << c.text;
    }
}

// ---- the vote window --------------------------------------------------------------------------

class Vote : public EventWindows {
protected:
    static constexpr int32_t kNpc = 0x7b;
    void Candidate(int32_t id, uint16_t first, uint16_t second, const std::string& name) {
        Record(160, Bytes().U8(1).I32(id).I32(kNpc).U16(first).U16(second).Text(name));
    }
    CCompeteWnd& Window() { return *g_winGame->m_competeWnd; }
    S Rows() {
        S out;
        CListBox* list = Window().m_list;
        for (int r = 0; r < list->GetRowCount(); ++r)
            out.push_back(std::string(list->GetCellText(r, 0)) + " " + list->GetCellText(r, 1) + " " +
                          list->GetCellText(r, 2));
        return out;
    }
    void ClickRow(int row) {
        CListBox* list = Window().m_list;
        Window().OnLButtonDown(0, At(Window(), 40, 54 + list->GetRowHeight() * row + 2));
    }
};

TEST_F(Vote, CandidatesAreRankedByTheSecondNumberAndAnUpdateKeepsTheName) {
    Candidate(11, 5, 30, "Ann");
    Candidate(12, 6, 90, "Bo");
    Candidate(13, 7, 60, "Cy");
    ASSERT_NE(g_winGame->m_competeWnd, nullptr);
    EXPECT_TRUE(Window().IsOpen());
    EXPECT_EQ(Rows(), (S{"Bo 6 90", "Cy 7 60", "Ann 5 30"}));
    Candidate(11, 8, 99, "Renamed");
    EXPECT_EQ(Rows(), (S{"Ann 8 99", "Bo 6 90", "Cy 7 60"}));
    for (int id = 14; id <= 31; ++id) Candidate(id, 0, 1, "X");
    EXPECT_EQ(Window().m_count, 20);
    Candidate(32, 0, 500, "Late");  // a 21st new candidate
    EXPECT_EQ(Window().m_count, 20);
    EXPECT_EQ(Rows()[0], "Ann 8 99");
}

TEST_F(Vote, ARowAsksForItsTextAndOnlyTheSelectedCandidatesTextIsShown) {
    Candidate(11, 5, 30, "Ann");
    Candidate(12, 6, 90, "Bo");
    Press(Window(), Window().m_voteButton);  // nothing selected
    EXPECT_TRUE(Sent().empty());
    ClickRow(1);
    EXPECT_EQ(Sent(), (S{"talk 7b# info.1.11"}));
    Record(160, Bytes().U8(2).I32(12).I32(0).Text("Vote Bo"));
    EXPECT_STREQ(Window().m_textBox->m_text, "");
    Record(160, Bytes().U8(2).I32(11).I32(0).Text("Vote Ann"));
    EXPECT_STREQ(Window().m_textBox->m_text, "Vote Ann");
    Press(Window(), Window().m_voteButton);
    EXPECT_EQ(Sent(), (S{"talk 7b# vote.11"}));
}

// An update that moves the chosen candidate to another row keeps it chosen there: the text
// shown, the vote and a later text record stay with that candidate.
TEST_F(Vote, AnUpdateKeepsTheChosenCandidateWithItsText) {
    Candidate(11, 5, 30, "Ann");
    Candidate(12, 6, 90, "Bo");
    ClickRow(1);
    Record(160, Bytes().U8(2).I32(11).I32(0).Text("Vote Ann"));
    Candidate(11, 5, 120, "Ann");  // Ann moves up to the first row
    ASSERT_EQ(Rows(), (S{"Ann 5 120", "Bo 6 90"}));
    EXPECT_EQ(Window().m_list->GetSelected(), 0);
    EXPECT_STREQ(Window().m_textBox->m_text, "Vote Ann");
    Sent();
    Press(Window(), Window().m_voteButton);
    EXPECT_EQ(Sent(), (S{"talk 7b# vote.11"}));
    Record(160, Bytes().U8(2).I32(12).I32(0).Text("Vote Bo"));
    EXPECT_STREQ(Window().m_textBox->m_text, "Vote Ann");
}

TEST_F(Vote, TheOwnRowEditsAndConfirmsTheTextWithLineBreaksAsBlanks) {
    Candidate(kHeroId, 1, 50, "Nova");
    Candidate(12, 6, 90, "Bo");
    ClickRow(1);
    EXPECT_EQ(Window().m_buttonsInUse, CCompeteWnd::kAllButtons);
    Sent();
    Press(Window(), Window().m_editButton);
    EXPECT_EQ(Window().m_textBox->m_readOnly, 0);
    Window().m_textBox->SetText("Hi\nall");
    Press(Window(), Window().m_confirmButton);
    EXPECT_EQ(Sent(), (S{"talk 7b# info.2.4242.Hi all"}));
    EXPECT_EQ(Window().m_textBox->m_readOnly, 1);
    ClickRow(0);
    EXPECT_EQ(Window().m_buttonsInUse, CCompeteWnd::kCommonButtons);
    // The hidden buttons take no click.
    Sent();
    Press(Window(), Window().m_confirmButton);
    EXPECT_TRUE(Sent().empty());
}

// ---- the gourd windows ------------------------------------------------------------------------

class Gourd : public EventWindows {
protected:
    void Channel(int32_t id, int32_t capacity, int32_t occupancy, const std::string& name) {
        Record(164, Bytes().U8(2).I32(id).I32(capacity).I32(occupancy).Field(name, 19));
    }
    CGourdChannelWnd& Channels() { return *g_winGame->m_gourdChannelWnd; }
    CGourdWnd& MakeGourd() {
        Record(164, Bytes().U8(1).I32(500).I32(900).I32(0).I32(1).I32(77).Field("Ann\nX", 12));
        return *g_winGame->m_gourdWnd;
    }
    void ClickChannelRow(int row) { Channels().OnLButtonDown(0, At(Channels(), 40, 47 + 25 * row + 5)); }
};

TEST_F(Gourd, ChannelsAreListedUpdatedInPlaceAndDrawnFrom) {
    Channel(1, 10, 3, "North");
    ASSERT_NE(g_winGame->m_gourdChannelWnd, nullptr);
    EXPECT_TRUE(Channels().IsOpen());
    Channel(2, 10, 4, "South");
    Channel(1, 12, 5, "North2");
    Channel(256, 10, 4, "Ignored");  // low byte 0
    ASSERT_EQ(Channels().m_channels.size(), 2u);
    EXPECT_EQ(Channels().m_channels[0].capacity, 12);
    EXPECT_STREQ(Channels().m_channels[0].name, "North2");
    // No selection, then a row past the list: nothing.
    Press(Channels(), Channels().m_drawButton);
    ClickChannelRow(3);
    Press(Channels(), Channels().m_drawButton);
    EXPECT_TRUE(Sent().empty());
    ClickChannelRow(1);
    Press(Channels(), Channels().m_drawButton);
    EXPECT_EQ(Sent(), (S{"hulu 4 2", "hulu 8"}));
    EXPECT_TRUE(Channels().m_channels.empty());
    // The list that answers "hulu 8" has nothing chosen: Draw sends nothing for its second row.
    Channel(3, 10, 1, "East");
    Channel(4, 10, 2, "West");
    EXPECT_EQ(Channels().SelectedChannel(), nullptr);
    Press(Channels(), Channels().m_drawButton);
    EXPECT_TRUE(Sent().empty());
    // After Change server the next server's channels are listed alone.
    g_winGame->ResetScreen();
    Channel(7, 10, 1, "Far");
    ASSERT_EQ(Channels().m_channels.size(), 1u);
    EXPECT_STREQ(Channels().m_channels[0].name, "Far");
}

// New channel ids without end: the list keeps the newest, and the selection its channel.
TEST_F(Gourd, TheChannelListIsCappedDroppingTheOldest) {
    const int cap = CGourdChannelWnd::kMaxChannels;
    auto id = [](int k) { return (k << 8) | 1; };   // a low byte of 0 would be ignored
    for (int k = 1; k <= cap; ++k) Channel(id(k), 10, 1, "C" + std::to_string(k));
    ASSERT_EQ(Channels().m_channels.size(), size_t(cap));
    ClickChannelRow(1);   // the second channel
    ASSERT_EQ(Channels().SelectedChannel()->id, id(2));
    Channel(id(cap + 1), 10, 1, "Newest");
    ASSERT_EQ(Channels().m_channels.size(), size_t(cap));
    EXPECT_EQ(Channels().m_channels.front().id, id(2));
    EXPECT_EQ(Channels().m_channels.back().id, id(cap + 1));
    EXPECT_EQ(Channels().SelectedChannel()->id, id(2));
    Channel(id(cap + 2), 10, 1, "Next");
    EXPECT_EQ(Channels().SelectedChannel(), nullptr);
    // An update of a listed channel drops nothing.
    Channel(id(cap + 2), 20, 1, "Next");
    EXPECT_EQ(Channels().m_channels.size(), size_t(cap));
    EXPECT_EQ(Channels().m_channels.front().id, id(3));
}

TEST_F(Gourd, TheRecordFillsTheClosedGourdWindowAndItsButtonsFollowTheMode) {
    CGourdWnd& w = MakeGourd();
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(w.m_stored, 500);
    EXPECT_EQ(w.m_capacity, 900);
    EXPECT_NE(w.m_giveOutButton->m_state, kButtonDisabled);
    EXPECT_NE(w.m_takeButton->m_state, kButtonDisabled);
    EXPECT_EQ(w.m_callBackButton->m_state, kButtonDisabled);
    Record(164, Bytes().U8(1).I32(0).I32(0).I32(1).I32(0).I32(0).Field("", 12));
    EXPECT_EQ(w.m_giveOutButton->m_state, kButtonDisabled);
    EXPECT_NE(w.m_callBackButton->m_state, kButtonDisabled);
}

TEST_F(Gourd, TheGourdsButtonsSendTheirLinesAndToggleTheChannels) {
    CGourdWnd& w = MakeGourd();
    w.Show(true);
    Press(w, w.m_expandButton);
    Press(w, w.m_takeButton);
    EXPECT_EQ(Sent(), (S{"hulu 5", "hulu 6"}));
    Record(164, Bytes().U8(1).I32(0).I32(0).I32(1).I32(0).I32(0).Field("", 12));
    Press(w, w.m_callBackButton);
    EXPECT_EQ(Sent(), (S{"hulu 3"}));
    Press(w, w.m_drawTableButton);
    ASSERT_NE(g_winGame->m_gourdChannelWnd, nullptr);
    EXPECT_TRUE(Channels().IsOpen());
    EXPECT_EQ(Sent(), (S{"hulu 8"}));
    Press(w, w.m_drawTableButton);
    EXPECT_FALSE(Channels().IsOpen());
    EXPECT_TRUE(Sent().empty());
    // The quest window: each button sends its line and closes it.
    w.OpenQuests();
    CGourdQuestWnd& q = *g_winGame->m_gourdQuestWnd;
    EXPECT_TRUE(q.IsOpen());
    Press(q, q.m_highLevelButton);
    EXPECT_FALSE(q.IsOpen());
    w.OpenQuests();
    Press(q, q.m_equalLevelButton);
    EXPECT_EQ(Sent(), (S{"hulu 2", "hulu 1"}));
}

TEST_F(Gourd, ThePlayerMenuActsOnTheNamedPlayerAndNeverOnIdZero) {
    CGourdWnd& w = MakeGourd();
    w.Show(true);
    for (int item = 1; item <= 6; ++item) w.OnPlayerMenu(item);
    EXPECT_STREQ(g_winGame->m_chatEdit->m_text, "/tell 77 ");
    EXPECT_EQ(Sent(), (S{"team + 77", "friend + 77", "desc char 77", "black + 77 Ann X"}));
    // A right click on the name opens the menu.
    w.OnRButtonDown(0, At(w, 30, 85));
    EXPECT_TRUE(w.m_playerMenu->IsOpen());
    w.m_playerId = 0;
    for (int item = 1; item <= 6; ++item) w.OnPlayerMenu(item);
    EXPECT_TRUE(Sent().empty());
    // With no player shown the same click closes the window.
    w.m_playerShown = 0;
    w.OnRButtonDown(0, At(w, 30, 85));
    EXPECT_FALSE(w.IsOpen());
}

}  // namespace
