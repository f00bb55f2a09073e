// The hair change window over a generated game folder, opened by record 162 sub-type 11: the
// choices taken from the hero, the arrows and their wrap-around, save with and without a
// change, the right button, a map change that leaves it alone and the session's end that
// closes it.
#include "client/character/hair_change_wnd.h"
#include "client/game/win_game.h"
#include "platform/engine/canvas.h"
#include "tests/client/character/person_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class HairChangeWindow : public person_test::PersonWindow {
protected:
    // A hero of the second set of looks: body 10020, hair 1003, head 1002.
    void SetUp() override {
        PersonWindow::SetUp();
        g_hero->m_sex = 2;
        g_heroCharacter->cloth = 10020;
        g_heroCharacter->hair = 1003;
        Feed(162, {12, 0xEA, 0x03, 0, 0});   // the head value 1002
    }
    static CHairChangeWnd& Open() {
        Feed(162, {11});
        return *g_winGame->m_hairChangeWnd;
    }
    static void Press(CHairChangeWnd& w, const CImageButton* b) { Click(w, b->m_x + 3, b->m_y + 3); }
};

TEST_F(HairChangeWindow, OpensWithTheHerosLooksAndSavesTheNewHair) {
    CHairChangeWnd& w = Open();
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_x, (800 - w.m_width) / 2);
    EXPECT_EQ(w.m_y, (600 - w.m_height) / 2);
    EXPECT_EQ(w.m_sex, 2);
    EXPECT_EQ(w.m_hairIndex, 2);
    EXPECT_EQ(w.m_headIndex, 1);
    EXPECT_EQ(w.m_figure->cloth, 10020);
    EXPECT_EQ(w.m_figure->m_previewMode, 1);
    Press(w, w.m_hairRightButton);
    EXPECT_EQ(w.m_figure->hair, 1004);
    TakeSent();
    Press(w, w.m_saveButton);
    EXPECT_EQ(TakeSent(), Lines{"sculpt 1 1002 1004\r\n"});
    EXPECT_FALSE(w.IsOpen());
    // The first set of looks counts from 1.
    g_hero->m_sex = 1;
    g_heroCharacter->hair = 4;
    Open();
    Press(w, w.m_headLeftButton);
    Press(w, w.m_saveButton);
    EXPECT_EQ(TakeSent(), Lines{"sculpt 1 1 4\r\n"});
}

TEST_F(HairChangeWindow, SaveWithoutAChangeOrInAnotherFormShowsANoticeAndSendsNothing) {
    CHairChangeWnd& w = Open();
    TakeSent();
    Press(w, w.m_hairRightButton);
    Press(w, w.m_hairLeftButton);
    EXPECT_EQ(w.m_figure->hair, 1003);
    Press(w, w.m_saveButton);
    EXPECT_EQ(TakeSent(), Lines{});
    EXPECT_EQ(person_test::g_notices, Lines{LanguageLine(86)});
    EXPECT_TRUE(w.IsOpen());
    // A body below 10,000 (a transformed hero) cannot change, changed or not.
    w.Show(false);
    g_heroCharacter->cloth = 9999;
    Open();
    Press(w, w.m_hairRightButton);
    person_test::g_notices.clear();
    Press(w, w.m_saveButton);
    EXPECT_EQ(TakeSent(), Lines{});
    EXPECT_EQ(person_test::g_notices, Lines{LanguageLine(85)});
    EXPECT_TRUE(w.IsOpen());
}

TEST_F(HairChangeWindow, TheArrowsWrapAroundAndBringAnIndexOutsideTheRangeIntoIt) {
    CHairChangeWnd& w = Open();
    struct Case {
        int start;
        int step;
        int head;   // expected after a head arrow
        int hair;   // expected after a hair arrow
    } cases[] = {
        {0, -1, 4, 7}, {4, 1, 0, 5}, {7, 1, 3, 0}, {-1, 1, 0, 0}, {-1, -1, 3, 6}, {2, -1, 1, 1},
    };
    for (const Case& c : cases) {
        w.m_headIndex = c.start;
        w.m_hairIndex = c.start;
        w.StepHead(c.step);
        w.StepHair(c.step);
        EXPECT_EQ(w.m_headIndex, c.head) << c.start << " " << c.step;
        EXPECT_EQ(w.m_hairIndex, c.hair) << c.start << " " << c.step;
        EXPECT_EQ(w.m_figure->hair, 1001 + c.hair);
    }
    // No choices: the arrows do nothing.
    w.m_hairCount = 0;
    w.m_headCount = 0;
    w.StepHair(1);
    w.StepHead(1);
    EXPECT_EQ(w.m_hairIndex, 1);
    EXPECT_EQ(w.m_headIndex, 1);
    // The figure turns: left from 7 gives 0, right from 0 gives 7.
    w.m_figure->cur_dir = 7;
    Press(w, w.m_turnLeftButton);
    EXPECT_EQ(w.m_figure->cur_dir, 0);
    Press(w, w.m_turnRightButton);
    EXPECT_EQ(w.m_figure->cur_dir, 7);
}

TEST_F(HairChangeWindow, ChoicesSurviveASecondOpeningRecordAndAMapChangeButNotTheSession) {
    CHairChangeWnd& w = Open();
    Press(w, w.m_hairRightButton);
    Press(w, w.m_headRightButton);
    Open();
    EXPECT_EQ(w.m_hairIndex, 3);
    EXPECT_EQ(w.m_headIndex, 2);
    // A map change keeps the window with its choices.
    Feed(60, {80, 0, 30, 0, 31, 0, 'M', 'a', 'p', 0});
    ASSERT_EQ(g_hero->m_mapId, 80);
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_hairIndex, 3);
    // The session's end closes it: its save belonged to this server.
    g_winGame->ResetScreen();
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(g_winGame->m_openWindowCount, 1);
    EXPECT_EQ(g_winGame->m_openWindows[0], g_winGame->m_othersWnd);
    // A head value outside the five pictures: no head until an arrow brings it in.
    Feed(162, {12, 0xF0, 0x03, 0, 0});   // 1008
    Open();
    EXPECT_EQ(w.m_headIndex, 7);
    WCanvas canvas(1000, 800);
    w.Draw(canvas);   // no head picture for index 7
    Press(w, w.m_headRightButton);
    EXPECT_EQ(w.m_headIndex, 3);
    // A right click on a button closes the window and presses nothing.
    TakeSent();
    EXPECT_EQ(w.OnRButtonDown(0, At(w, w.m_saveButton->m_x + 3, w.m_saveButton->m_y + 3)), 1);
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(TakeSent(), Lines{});
    // Keys go nowhere else while it is the window in front.
    EXPECT_EQ(w.OnKeyDown(65, 0), 1);
}

}  // namespace
