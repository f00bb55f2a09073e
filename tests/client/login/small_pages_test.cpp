// The licence agreement page, the quit window, the staff page and the connection-failed notice.
#include <string>

#include "client/dispatch/dispatch_internal.h"
#include "client/login/licence_wnd.h"
#include "client/login/quit_wnd.h"
#include "client/login/staff_wnd.h"
#include "client/net/net_client.h"
#include "tests/support/plain_window.h"
#include "client/social/others_wnd.h"
#include "client/ui/button.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "tests/client/login/login_fixture.h"

namespace {

class SmallPagesTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        dispatch::g_sleepMs = [](int) {};
        g_netStop = 0;
    }
    void TearDown() override {
        delete g_staffWnd;
        g_staffWnd = nullptr;
        g_exiting = 0;
        g_netStop = 0;
        LoginTest::TearDown();
    }
};

TEST_F(SmallPagesTest, FirstLoginShowsTheAgreementWhichUnlocksAtTheEnd) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "Line " + std::to_string(i) + " of the agreement.\r\n";
    Write("licence.txt", text);
    Write("kv.ini", "");
    g_loginWnd = new CLoginWnd(nullptr, 0, 0, 0, 0);
    g_loginWnd->Show(true);
    g_loginWnd->m_accountEdit.SetText("player");
    CLoginWnd::OnLoginButton();
    ASSERT_NE(g_licenceWnd, nullptr);
    EXPECT_TRUE(g_licenceWnd->IsOpen());
    EXPECT_FALSE(g_loginWnd->IsOpen());
    EXPECT_EQ(CursorMode(), 0);  // no connection yet

    CLicenceWnd* page = g_licenceWnd;
    // The text box holds the lines (none is wider than the box) and shows as many as fit.
    ASSERT_EQ(page->m_textBox->GetLineCount(), 60);
    EXPECT_EQ(page->m_textBox->GetViewLine(), 0);
    const int maximum = page->m_scrollBar->m_max;
    EXPECT_GT(page->m_textBox->m_visibleLines, 10);
    EXPECT_EQ(maximum, 60 - page->m_textBox->m_visibleLines);
    page->m_scrollBar->SetValue(maximum - 1);
    EXPECT_EQ(page->m_agreeButton->m_state, kButtonDisabled);
    page->m_scrollBar->SetValue(maximum);
    EXPECT_EQ(page->m_agreeButton->m_state, kButtonNormal);
    EXPECT_EQ(page->m_textBox->GetViewLine(), maximum);
    EXPECT_STREQ(page->m_textBox->LineText(page->m_textBox->m_view), ("Line " + std::to_string(maximum) + " of the agreement.").c_str());
    page->m_scrollBar->SetValue(0);  // scrolling back keeps it usable
    EXPECT_EQ(page->m_agreeButton->m_state, kButtonNormal);

    CLicenceWnd::OnAgree();
    EXPECT_NE(Read("kv.ini").find("FirstLogin=0"), std::string::npos);
    EXPECT_EQ(CursorMode(), 49);
}

TEST_F(SmallPagesTest, MissingAgreementLeavesAnEmptyLockedPage) {
    g_licenceWnd = new CLicenceWnd(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(g_licenceWnd->m_textBox->GetLineCount(), 0);
    EXPECT_EQ(g_licenceWnd->m_scrollBar->m_max, 0);
    EXPECT_EQ(g_licenceWnd->m_agreeButton->m_state, kButtonDisabled);
    // Nothing to scroll: a press on the scroll bar's track still reaches the end, and agree
    // becomes usable.
    g_licenceWnd->OnLButtonDown(0, Point(641, 300));
    EXPECT_EQ(g_licenceWnd->m_agreeButton->m_state, kButtonNormal);
}

TEST_F(SmallPagesTest, QuitWindowClosesOtherWindowsAndRightClickOutsideClosesIt) {
    g_winGame->m_visible = 1;
    auto* quit = g_winGame->m_quitWnd = new CQuitWnd(nullptr, 0, 0, 0, 0);
    CWidget* keep = g_winGame->m_othersWnd;
    auto* other = new test_support::PlainWindow(0, 0, 10, 10);
    for (CWidget* w : {keep, static_cast<CWidget*>(other)}) {
        w->Show(true);
        UpdateWindowStack(w);
    }
    quit->Show(true);
    EXPECT_TRUE(quit->IsOpen());
    EXPECT_FALSE(other->IsOpen());
    EXPECT_TRUE(keep->IsOpen());
    // A right click on a button does nothing; one away from the buttons closes it. Closing
    // gives the exit, back and change-server buttons their normal look; settings keeps its own.
    for (CImageButton* b : quit->m_buttons) b->m_state = kButtonPressed;
    CImageButton* exit = quit->m_buttons[0];
    exit->m_width = 106;  // the size its picture gives it
    exit->m_height = 20;
    EXPECT_EQ(quit->OnRButtonDown(0, Point(quit->m_x + exit->m_x + 1, quit->m_y + exit->m_y + 1)), 1);
    EXPECT_TRUE(quit->IsOpen());
    EXPECT_EQ(quit->OnRButtonDown(0, Point(quit->m_x + 1, quit->m_y + 1)), 0);
    EXPECT_FALSE(quit->IsOpen());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(quit->m_buttons[i]->m_state, i < 3 ? kButtonNormal : kButtonPressed) << i;
    delete other;
}

TEST_F(SmallPagesTest, ChangeServerGoesBackToTheServerListWithTheRecentServers) {
    Write("kv.ini", "[DEFAULT SERVER]\r\n1=G a 127.0.0.1 7000 1\r\n2=G b 127.0.0.1 7001 1\r\n");
    Write("server.lst", "[G]\r\n127.0.0.1 1\r\na 127.0.0.1 1 7000 0 0 0\r\n[END]\r\n");
    g_winGame->m_visible = 1;
    auto* quit = g_winGame->m_quitWnd = new CQuitWnd(nullptr, 0, 0, 0, 0);
    quit->Show(true);
    CQuitWnd::ChangeServer();
    EXPECT_EQ(m_sent, std::vector<std::string>{"quit\r\n"});
    EXPECT_FALSE(g_winGame->IsOpen());
    ASSERT_NE(g_serverWnd, nullptr);
    EXPECT_TRUE(g_serverWnd->IsOpen());
    EXPECT_EQ(g_serverWnd->m_recentCount, 2);
    EXPECT_EQ(g_serverWnd->m_selRecent, 1);  // the newest on top
    EXPECT_EQ(g_netStop.load(), 1);
    EXPECT_EQ(g_winGame->m_errorNoticeWnd, nullptr);
}

TEST_F(SmallPagesTest, ConnectionFailedNoticeOpensOnceAndOkReturnsToTheServerList) {
    auto* notice = g_winGame->m_errorNoticeWnd = new CErrorNoticeWnd(nullptr, 0, 0, 0, 0);
    g_winGame->m_visible = 1;
    notice->Show(true);
    notice->Show(true);
    int listed = 0;
    for (CWidget* w : g_winGame->m_openWindows)
        if (w == notice) ++listed;
    EXPECT_EQ(listed, 1);

    // A walk step sent after the loss found no socket, and its status stopped the connection:
    // OK still leads back, and the connection stays stopped.
    g_netStop = 1;
    CErrorNoticeWnd::OnOk();
    EXPECT_EQ(g_netStop.load(), 1);
    EXPECT_FALSE(notice->IsOpen());
    EXPECT_FALSE(g_winGame->IsOpen());
    ASSERT_NE(g_serverWnd, nullptr);
    EXPECT_TRUE(g_serverWnd->IsOpen());
}

TEST_F(SmallPagesTest, StaffPageLeadsToTheLoginPage) {
    g_staffWnd = new CStaffWnd(nullptr, 0, 0, 0, 0);
    g_loginWnd = new CLoginWnd(nullptr, 0, 0, 0, 0);
    g_staffWnd->Show(true);
    CStaffWnd::OnNext();
    EXPECT_FALSE(g_staffWnd->IsOpen());
    EXPECT_TRUE(g_loginWnd->IsOpen());
}

}  // namespace
