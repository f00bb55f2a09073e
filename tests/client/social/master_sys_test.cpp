// The master system's list, information, sign-up and promotion windows, fed record 169 through
// the dispatcher: the orders the lists keep, their scroll range, the selection and the lines the
// buttons send, the sign-up checks and the promotion's top rank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/social/master_sys_wnds.h"
#include "client/ui/edit_box.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/scroll_bar.h"
#include "tests/client/social/social_world.h"
#include "tests/support/payload_bytes.h"

namespace {

using test_support::PayloadBytes;

// Feeds sub-records of record 169 to the master system's windows and compares what they hold and
// send with what is expected. The first payload byte picks the window and the operation; the
// helpers build the entry sub-records, while the tests write out the opening and closing ones,
// whose second byte is the flag. The windows are read through `g_winGame`, and the lines their
// buttons send collect in `m_sent`, which `Sent` drains.
class MasterSys : public SocialWorld {
protected:
    // Swapping leaves `m_sent` empty, so each call returns the lines since the call before. A bare
    // `Sent()` therefore drops earlier traffic.
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        out.swap(m_sent);
        return out;
    }
    // Sub-record 1. The order and widths of the fields are the record's layout; the casts keep the
    // low 8 bits of `online` and `stars` and the low 16 of `score`.
    void AddMaster(int32_t id, int online, int stars, int score, const std::string& name) {
        Record(169, PayloadBytes().U8(1).I32(id).U8(uint8_t(online)).U8(uint8_t(stars)).U16(uint16_t(score)).Field(name, 20)
                        .Field("teaches", 29));
    }
    // Sub-record 3: a level, a type and a class byte follow the online flag, with no score.
    void AddRookie(int32_t id, int online, int level, int type, int classByte, const std::string& name) {
        Record(169, PayloadBytes().U8(3).I32(id).U8(uint8_t(online)).U8(uint8_t(level)).U8(uint8_t(type))
                        .U8(uint8_t(classByte)).Field(name, 20));
    }
    static std::vector<std::string> Names(const CMasterSysListWnd& w) {
        std::vector<std::string> out;
        for (const CMasterSysListWnd::Entry& e : w.m_entries) out.emplace_back(e.name);
        return out;
    }
};

// On arrival a master goes before the first entry whose score is not higher, so with equal scores
// (5 and 5) Late lands ahead of Early. Opening re-sorts by stars and keeps that order between the
// two.
TEST_F(MasterSys, MastersArriveByScoreAndOpenByStarsWithOfflineOnesLast) {
    AddMaster(1, 1, 2, 5, "Early");
    AddMaster(2, 1, 1, 9, "Nine");
    AddMaster(3, 1, 2, 5, "Late");
    CMasterSysWnd& w = *g_winGame->m_masterSysWnd;
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(Names(w), (std::vector<std::string>{"Nine", "Late", "Early"}));
    // Away has the most stars, 5, yet must end up last: being offline outweighs stars.
    AddMaster(4, 0, 5, 1, "Away");
    Record(169, PayloadBytes().U8(0).U8(1));
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(Names(w), (std::vector<std::string>{"Late", "Early", "Nine", "Away"}));
    // A master who arrives while the list is shown is placed by his score: the selection stays
    // with the one chosen (Early), and Seek asks him.
    w.OnLButtonDown(0, At(w, 100, 76 + 16 + 4));
    // The click fell 4 pixels into the second row (rows are 16 high from y 76), which is Early at
    // index 1. New, with 7, goes in before Late's 5 at the top, although Nine's 9 stands further
    // down, and so the selection moves from 1 to 2.
    AddMaster(5, 1, 1, 7, "New");
    EXPECT_EQ(Names(w), (std::vector<std::string>{"New", "Late", "Early", "Nine", "Away"}));
    EXPECT_EQ(w.m_selected, 2);
    Sent();
    w.m_buttons[3]->m_onClick();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"teacher baishi 1\r\n"}));
    // Flag 0 closes and empties.
    Record(169, PayloadBytes().U8(0).U8(0));
    EXPECT_FALSE(w.IsOpen());
    EXPECT_TRUE(w.m_entries.empty());
}

TEST_F(MasterSys, FourteenEntriesKeepTheScrollRangeAndTheFifteenthSetsIt) {
    for (int i = 1; i <= 14; ++i) AddMaster(i, 1, 1, i, "M" + std::to_string(i));
    CMasterSysWnd& w = *g_winGame->m_masterSysWnd;
    // Up to fourteen entries fit, so the bar's count stays at its initial 0; with fifteen it
    // becomes 15 - 14 + 1 = 2.
    EXPECT_EQ(w.m_bar->GetCount(), 0);
    AddMaster(15, 1, 1, 15, "M15");
    // One row further down: positions 0 and 1. Clicks under the long thumb reach the last.
    EXPECT_EQ(w.m_bar->GetCount(), 2);
    Record(169, PayloadBytes().U8(0).U8(1));
    // More clicks than there are steps: the top row must stop at 1 rather than run past the end.
    for (int click = 0; click < 4; ++click) {
        w.OnLButtonDown(MK_LBUTTON, At(w, 418, 297));
        w.OnButtonUp(0, At(w, 418, 297));
    }
    EXPECT_EQ(w.m_topRow, 1);
}

TEST_F(MasterSys, TheMasterListsButtonsSendForTheSelectedRowOnly) {
    AddMaster(7, 1, 3, 5, "Sage");
    Record(169, PayloadBytes().U8(0).U8(1));
    CMasterSysWnd& w = *g_winGame->m_masterSysWnd;
    // The presses below index buttons up to 4, so a shorter list has to end the test here.
    ASSERT_GE(w.m_buttons.size(), 5u);
    auto press = [&](size_t b) { w.m_buttons[b]->m_onClick(); };
    // A click below the last entry selects nothing.
    w.OnLButtonDown(0, At(w, 100, 76 + 16 + 4));
    EXPECT_EQ(w.m_selected, -1);
    for (size_t b = 1; b <= 3; ++b) press(b);
    EXPECT_TRUE(Sent().empty());
    w.OnLButtonDown(0, At(w, 100, 80));
    EXPECT_EQ(w.m_selected, 0);
    // Pressed in index order, so the expected lines also tell which button sends which.
    for (size_t b = 1; b <= 3; ++b) press(b);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"desc char 7\r\n", "teacher show_player_info 7\r\n", "teacher baishi 7\r\n"}));
    // The hero himself: only the notice.
    g_heroCharacter->real_id = 7;
    // The selected master's id now equals the hero's own, which button 4 must answer with a
    // notice.
    press(4);
    EXPECT_EQ(NoticeShown(), LanguageLine(423));
}

// Slow has the highest level, 40, but is offline and comes last; the online ones follow by falling
// level, 30 before 20.
TEST_F(MasterSys, CandidatesOpenByLevelWithOfflineOnesLastAndTakeAnApprentice) {
    AddRookie(11, 0, 40, 1, 2, "Slow");
    AddRookie(12, 1, 20, 2, 9, "Low");
    AddRookie(13, 1, 30, 3, 1, "Mid");
    Record(169, PayloadBytes().U8(2).U8(1));
    CMasterSysRookieWnd& w = *g_winGame->m_masterSysRookieWnd;
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(Names(w), (std::vector<std::string>{"Mid", "Low", "Slow"}));
    // A class byte of 9 counts as 0; type 3 has no text.
    EXPECT_STREQ(w.m_entries[1].text, LanguageLine(789));
    EXPECT_STREQ(master_sys::TypeText(3), "");
    EXPECT_STREQ(master_sys::TypeText(2), LanguageLine(504));
    w.OnLButtonDown(0, At(w, 100, 80));
    w.m_buttons[2]->m_onClick();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"teacher shoutu 13\r\n"}));
}

TEST_F(MasterSys, TheInformationWindowKeepsTheCandidate) {
    Record(169, PayloadBytes().U8(5).I32(21).U8(33).U8(2).U8(3).U8(4).Field("Ivo", 20).Field("first", 30).Text("second"));
    CMasterSysInfoWnd& w = *g_winGame->m_masterSysInfoWnd;
    // Sub-record 5 fills the window without opening it; sub-record 4 opens it later and must leave
    // the stored id, 21, in place for the button.
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(w.m_level, 33);
    EXPECT_STREQ(w.m_class, LanguageLine(168));
    EXPECT_STREQ(w.m_name, "Ivo");
    EXPECT_STREQ(w.m_firstText, "first");
    EXPECT_STREQ(w.m_secondText, "second");
    Record(169, PayloadBytes().U8(4).U8(1));
    EXPECT_TRUE(w.IsOpen());
    w.m_buttons[1]->m_onClick();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"teacher baishi 21\r\n"}));
}

TEST_F(MasterSys, TheSignUpChecksItsTitleAndText) {
    Record(169, PayloadBytes().U8(6).U8(1));
    CMasterSysSignWnd& w = *g_winGame->m_masterSysSignWnd;
    ASSERT_TRUE(w.IsOpen());
    // Each refused case breaks a single rule, so its notice can come from that check alone. The
    // limits are tested on both sides: a title of 30 passes and 31 fails, a text of 299 passes and
    // 300 fails.
    struct Case {
        std::string title, text;
        int notice;  // 0: sent
    } cases[] = {{"", "x", 428},
                 {std::string(31, 't'), "x", 429},
                 {"Sage", "", 430},
                 {"Sage", std::string(300, 'x'), 431},
                 {std::string(30, 't'), std::string(299, 'x'), 0}};
    for (const Case& c : cases) {
        w.m_titleBox->SetText(c.title.c_str());
        // Written straight into the edit's buffer, which must have room for 300 characters and the
        // terminator; otherwise the overlong case would be cut to a legal length.
        std::snprintf(w.m_textEdit->m_text, sizeof w.m_textEdit->m_text, "%s", c.text.c_str());
        // Clears the mark of the previous case's notice, so that it is not taken for this one's.
        g_winGame->m_noticePopup->m_shown = 0;
        w.Send();
        if (c.notice) {
            EXPECT_EQ(NoticeShown(), LanguageLine(c.notice)) << c.notice;
            EXPECT_TRUE(Sent().empty());
        } else {
            EXPECT_EQ(Sent(), (std::vector<std::string>{"teacher sign " + c.title + "||" + c.text + "\r\n"}));
        }
    }
    // Line breaks of the text travel as blanks.
    w.m_titleBox->SetText("Sage");
    std::snprintf(w.m_textEdit->m_text, sizeof w.m_textEdit->m_text, "a\nb");
    w.Send();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"teacher sign Sage||a b\r\n"}));
}

TEST_F(MasterSys, ThePromotionAtSevenStarsOnlyTellsAndBelowAsksAndCloses) {
    Record(169, PayloadBytes().U8(8).I32(5).U8(9).U8(40).I32(100).U16(50).I32(3).U16(60).I32(4));
    CMasterSysPromoteWnd& w = *g_winGame->m_masterSysPromoteWnd;
    EXPECT_TRUE(w.IsOpen());
    // The record says 9 stars, which is capped at 7, and the next rank is capped there as well.
    EXPECT_EQ(w.m_stars, 7);
    EXPECT_EQ(w.m_nextStars, 7);
    w.Promote();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(NoticeShown(), LanguageLine(440));
    Record(169, PayloadBytes().U8(8).I32(5).U8(3).U8(40).I32(100).U16(50).I32(3).U16(60).I32(4));
    // Below the top the next rank is one more: 3 gives 4.
    EXPECT_EQ(w.m_nextStars, 4);
    w.Promote();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"teacher upgrade\r\n"}));
    EXPECT_FALSE(w.IsOpen());
    // Flag 0 for a window that is already closed must leave it closed.
    Record(169, PayloadBytes().U8(7).U8(0));
    EXPECT_FALSE(w.IsOpen());
}

TEST_F(MasterSys, ARightClickOutsideTheButtonsClosesEveryWindowOfTheFamily) {
    Record(169, PayloadBytes().U8(0).U8(1));
    Record(169, PayloadBytes().U8(2).U8(1));
    Record(169, PayloadBytes().U8(4).U8(1));
    Record(169, PayloadBytes().U8(6).U8(1));
    Record(169, PayloadBytes().U8(7).U8(1));
    CGameWindow* windows[] = {g_winGame->m_masterSysWnd, g_winGame->m_masterSysRookieWnd, g_winGame->m_masterSysInfoWnd,
                              g_winGame->m_masterSysSignWnd, g_winGame->m_masterSysPromoteWnd};
    // All five are open at the start, and each is checked again on its turn, so a right click that
    // closed a later window too would fail here.
    for (CGameWindow* w : windows) {
        ASSERT_TRUE(w->IsOpen());
        // On a button nothing happens.
        const CImageButton* b = w->m_buttons[0];
        w->OnRButtonDown(0, At(*w, b->m_x + 2, b->m_y + 2));
        EXPECT_TRUE(w->IsOpen());
        // Top middle of the window, 3 pixels down, where no button takes the click.
        w->OnRButtonDown(0, At(*w, w->m_width / 2, 3));
        EXPECT_FALSE(w->IsOpen());
        EXPECT_EQ(w->m_dirty, 0);
    }
}

TEST_F(MasterSys, ChatWithABlackListedMasterOnlyTells) {
    // Record 32 puts id 77 on the black list before the master with the same id and name arrives.
    Record(32, PayloadBytes().U8(1).I32(77).Text("Eve"));
    AddMaster(77, 1, 1, 1, "Eve");
    Record(169, PayloadBytes().U8(0).U8(1));
    CMasterSysWnd& w = *g_winGame->m_masterSysWnd;
    w.OnLButtonDown(0, At(w, 100, 80));
    w.m_buttons[4]->m_onClick();
    EXPECT_EQ(NoticeShown(), LanguageLine(958));
    // The notice must replace the chat: no private chat window may have been created.
    EXPECT_TRUE(g_winGame->m_privateChats.empty());
}

}  // namespace
