// The auto-reply window (its answer file, the switch the dispatcher's automatic answer reads) and
// the find pair window (its two modes and their limits), through the dispatcher and the windows'
// own operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/social/auto_wnd.h"
#include "client/social/find_pair_wnd.h"
#include "client/ui/edit_box.h"
#include "client/ui/list_box.h"
#include "client/ui/multi_line_edit.h"
#include "platform/win32/profile.h"
#include "tests/client/social/social_world.h"
#include "tests/support/payload_bytes.h"

namespace {

using test_support::PayloadBytes;
using Lines = std::vector<std::string>;

class AutoReply : public SocialWorld {
protected:
    void SetUp() override {
        SocialWorld::SetUp();
        g_hero->m_id = 4242;
        std::filesystem::remove_all("txt");
    }
    void TearDown() override {
        std::filesystem::remove_all("txt");
        SocialWorld::TearDown();
    }
    Lines Sent() {
        Lines out;
        out.swap(m_sent);
        return out;
    }
    CAutoWnd& Open() {
        if (!g_winGame->m_autoWnd) g_winGame->m_autoWnd = new CAutoWnd(nullptr, 0, 0, 0, 0);
        g_winGame->m_autoWnd->Show(true);
        return *g_winGame->m_autoWnd;
    }
    static std::string Key(int n) {
        char value[256] = {};
        GetPrivateProfileString("AUTO", ("ANSWER" + std::to_string(n)).c_str(), "<none>", value, sizeof value,
                                "txt/4242_re.txt");
        return value;
    }
    void Notice(int32_t sender, const std::string& text) { Record(77, PayloadBytes().U8(255).I32(sender).Text(text)); }
};

TEST_F(AutoReply, TheSwitchAnswersANoticeWithTheFirstAnswerBeforeAskingForMail) {
    CAutoWnd& w = Open();
    EXPECT_STREQ(w.m_answers[0], LanguageLine(33));
    // Off: only the request for mail.
    Notice(4321, "hello");
    EXPECT_EQ(Sent(), Lines{"mail\r\n"});
    w.m_checkButton->m_onClick();
    ASSERT_EQ(w.m_enabled, 1);
    std::snprintf(w.m_answers[0], sizeof w.m_answers[0], "back soon");
    Notice(4321, "hello");
    EXPECT_EQ(Sent(), (Lines{"mail 4321 \tback soon\r\n", "mail\r\n"}));
    w.m_answers[0][0] = 0;
    Notice(4321, "hello");
    EXPECT_EQ(Sent(), (Lines{"mail 4321 \t\r\n", "mail\r\n"}));
    // A line feed followed by a TAB: no answer.
    Notice(4321, "a\n\tb");
    EXPECT_EQ(Sent(), Lines{"mail\r\n"});
    // Closing keeps the switch on.
    w.Show(false);
    Notice(4321, "hi");
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(AutoReply, SavingWritesAllTenKeysOnlyIntoAnExistingFolder) {
    CAutoWnd& w = Open();
    // Typing into the box enables Save.
    EXPECT_EQ(w.m_saveButton->m_state, kButtonDisabled);
    w.OnLButtonDown(0, At(w, 40, 80));
    w.OnKeyDown('A', 0);
    EXPECT_EQ(w.m_saveButton->m_state, kButtonNormal);
    // Without the folder "txt" nothing is written and the answer stays in memory.
    w.m_input->SetText("gone fishing");
    w.SaveAnswers();
    EXPECT_FALSE(std::filesystem::exists("txt/4242_re.txt"));
    EXPECT_STREQ(w.m_answers[0], "gone fishing");
    EXPECT_EQ(w.m_saveButton->m_state, kButtonDisabled);
    std::filesystem::create_directory("txt");
    w.SaveAnswers();
    EXPECT_EQ(Key(1), "gone fishing");
    for (int n = 2; n <= 10; ++n) EXPECT_EQ(Key(n), LanguageLine(33)) << n;
    // Clearing and saving writes an empty first answer; the box shows line 35.
    w.ClearAnswer();
    EXPECT_STREQ(w.m_input->m_text, LanguageLine(35));
    EXPECT_STREQ(w.m_answers[0], "");
    EXPECT_EQ(w.m_saveButton->m_state, kButtonNormal);
    w.SaveAnswers();
    EXPECT_EQ(Key(1), "");
    // A new window reads the file at its first opening; a missing key gives an empty answer.
    WritePrivateProfileString("AUTO", "ANSWER3", nullptr, "txt/4242_re.txt");
    WritePrivateProfileString("AUTO", "ANSWER2", "later", "txt/4242_re.txt");
    delete g_winGame->m_autoWnd;
    g_winGame->m_autoWnd = nullptr;
    CAutoWnd& again = Open();
    EXPECT_STREQ(again.m_answers[1], "later");
    EXPECT_STREQ(again.m_answers[2], "");
    EXPECT_EQ(again.m_needLoad, 0);
}

TEST_F(AutoReply, TheNumberListFollowsTheMouseButNoClickChoosesAnAnswer) {
    CAutoWnd& w = Open();
    const CListBox& list = *w.m_numberList;
    ASSERT_EQ(list.GetRowCount(), CAutoWnd::kAnswers);
    EXPECT_STREQ(list.GetCellText(0, 0), "   1");
    EXPECT_STREQ(list.GetCellText(9, 0), "  10");
    // The mouse over the third row hovers it; a click there belongs to the answer box.
    const LPARAM third = At(w, 100, 51 + 2 * list.GetRowHeight() + 1);
    w.OnMouseMove(0, third);
    EXPECT_EQ(list.GetHovered(), 2);
    w.OnLButtonDown(0, third);
    EXPECT_EQ(list.GetSelected(), -1);
    EXPECT_EQ(w.m_selected, 0);
    // Closing the window closes the list.
    w.Show(false);
    EXPECT_EQ(list.m_shown, 0);
}

TEST_F(AutoReply, FindPairSendsByIdOrNameWithinTheModesLimits) {
    Record(70, PayloadBytes().U8(13).I32(0));
    CFindPairWnd& w = *g_winGame->m_findPairWnd;
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_mode, CFindPairWnd::kModeLuck);
    struct Case {
        int mode;
        std::string id, name;
        std::string sent;  // "" for nothing
        int notice;        // 0 for none
    } cases[] = {
        {0, "77", "Ann", "friend luck 77\r\n", 0},
        {0, "", "Ann", "friend luck Ann\r\n", 0},
        // Mode 0 sends at most 24 bytes of a name.
        {0, "", std::string(30, 'n'), "friend luck " + std::string(24, 'n') + "\r\n", 0},
        {0, "", "", "", 0},
        // A number beyond a player id asks for nobody (it wrapped round to id 123 before).
        {0, "4294967419", "", "", 0},
        {1, "4294967419", "", "", 0},
        {1, "12345678901", "", "", 846},
        {1, "1234567890", "", "friend marry 1234567890\r\n", 0},
        {1, "", std::string(25, 'n'), "", 847},
        {1, "", std::string(24, 'n'), "friend marry " + std::string(24, 'n') + "\r\n", 0},
    };
    for (const Case& c : cases) {
        w.m_mode = c.mode;
        w.m_idBox->SetText(c.id.c_str());
        w.m_nameBox->SetText(c.name.c_str());
        g_winGame->m_noticePopup->m_shown = 0;
        w.Confirm();
        EXPECT_EQ(Sent(), c.sent.empty() ? Lines{} : Lines{c.sent}) << c.mode << " " << c.id << " " << c.name;
        EXPECT_EQ(NoticeShown(), c.notice ? LanguageLine(c.notice) : "") << c.id << " " << c.name;
        EXPECT_TRUE(w.IsOpen());
    }
    // 169/35 with byte 3 = 1 switches the open window to mode 1 (another byte: nothing); 70/13
    // switches back.
    w.m_mode = 0;
    Record(169, PayloadBytes().U8(35).U8(0));
    EXPECT_EQ(w.m_mode, 0);
    Record(169, PayloadBytes().U8(35).U8(1));
    EXPECT_EQ(w.m_mode, 1);
    Record(70, PayloadBytes().U8(13).I32(0));
    EXPECT_EQ(w.m_mode, 0);
    // A click into the id box empties the name box; closing empties both.
    w.m_nameBox->SetText("Ann");
    w.OnLButtonDown(0, At(w, 30, 118));
    EXPECT_STREQ(w.m_nameBox->m_text, "");
    w.m_idBox->SetText("5");
    w.Show(false);
    EXPECT_STREQ(w.m_idBox->m_text, "");
}

}  // namespace
