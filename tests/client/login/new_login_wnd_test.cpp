// The character creation page: the name checks, the forbidden symbol pairs, the looks and the
// creation lines of the three login modes.
#include <string>

#include "client/login/login_conversation.h"
#include "client/actor/item_bag.h"
#include "client/login/new_login_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/startup.h"
#include "client/shell/title.h"
#include "tests/client/login/login_fixture.h"

namespace {

class CreatePageTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        std::snprintf(g_clientVersion, sizeof g_clientVersion, "1.0.0.1");
        std::snprintf(g_winGame->m_accountName, sizeof g_winGame->m_accountName, "acct");
        g_newLoginWnd = new CNewLoginWnd(nullptr, 0, 0, 0, 0);
        g_newLoginWnd->Show(true);
        g_newLoginWnd->m_slot = 2;
    }
};

TEST_F(CreatePageTest, NameChecksShowTheirNoticeAndKeepThePageIdle) {
    static const char* lines[] = {"", "name empty", "name long", "", "name symbol"};
    g_languageText[369] = lines[1];
    g_languageText[370] = lines[2];
    g_languageText[372] = lines[4];
    struct Case {
        std::string name;
        std::string notice;  // empty: accepted
    } cases[] = {
        {"", "name empty"},
        {std::string(12, 'a'), ""},
        {std::string(13, 'a'), "name long"},
        {"\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4\xB0\xA5\xB0\xA6", ""},  // six double-byte characters
        {"Hero ", "Invalid Character Name!"},
        {"He;ro", "Invalid Character Name!"},
        {"a\xA1\xA1", "name symbol"},
    };
    for (const Case& c : cases) {
        g_newLoginWnd->m_busy = 0;
        ClearNotice();
        g_newLoginWnd->m_nameEdit.SetText(c.name.c_str());
        CNewLoginWnd::OnCreateButton();
        EXPECT_EQ(Notice(), c.notice) << c.name;
        EXPECT_EQ(g_newLoginWnd->m_busy, c.notice.empty() ? 1 : 0) << c.name;
    }
    for (int n : {369, 370, 372}) g_languageText[n] = nullptr;
}

// Between Create and the server's answer the page is locked: a click into the name field does
// not give it the keys, a class area does not change the class, and the line sent carries the
// name that was checked.
TEST_F(CreatePageTest, ThePageIsLockedWhileACreationIsUnderWay) {
    CNewLoginWnd* page = g_newLoginWnd;
    page->m_nameEdit.SetText("Hero");
    page->ChooseClass(0);
    CNewLoginWnd::OnCreateButton();
    ASSERT_EQ(page->m_busy, 1);
    EXPECT_NE(g_focusedInput, static_cast<void*>(&page->m_nameEdit));
    EXPECT_EQ(page->OnLButtonDown(0, Point(330, 478)), 1);
    EXPECT_NE(g_focusedInput, static_cast<void*>(&page->m_nameEdit));
    page->OnLButtonDown(0, Point(60, 310));  // the second class's area
    EXPECT_EQ(page->m_classIndex, 0);
    page->SendCreate();
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_NE(m_sent[1].find(" Hero 2 1001 1001 32999 2 1\r\n"), std::string::npos) << m_sent[1];

    // Once the answer has cleared the flag, the page takes clicks again.
    page->m_busy = 0;
    page->OnLButtonDown(0, Point(330, 478));
    EXPECT_EQ(g_focusedInput, static_cast<void*>(&page->m_nameEdit));
    page->OnLButtonDown(0, Point(60, 310));
    EXPECT_EQ(page->m_classIndex, 1);
}

TEST_F(CreatePageTest, ForbiddenSymbolPairs) {
    struct Case {
        const char* text;
        bool forbidden;
    } cases[] = {
        {"\xA1\xA1", true},  {"\xA1\xA2", false}, {"\xA4\xF3", false}, {"\xA4\xF4", true},
        {"ab\xA9\xA2", true}, {"ab\xA6", false},   // a lone lead byte at the end passes
        {"\xB0\xA1\xA8\xC1", true}, {"\xA8\xC5", false},
    };
    for (const Case& c : cases) {
        char text[16];
        std::snprintf(text, sizeof text, "%s", c.text);
        EXPECT_EQ(CheckNameSymbols(text, true), c.forbidden) << c.text;
    }
    char text[] = "x\xA4\xF5y";
    CheckNameSymbols(text, true);
    EXPECT_STREQ(text, "x--y");
}

TEST_F(CreatePageTest, LooksAndTheCreationLines) {
    CNewLoginWnd* page = g_newLoginWnd;
    page->ChooseSex(2);
    page->ChooseClass(3);
    EXPECT_EQ(page->m_sex, 2);  // a class keeps the sex
    EXPECT_EQ(page->m_previews[0].cloth, 10028);
    EXPECT_EQ(page->m_previews[1].cloth, 11028);
    for (int i = 0; i < 2; ++i) CNewLoginWnd::OnTurnRight();  // head index 2: head 3
    CNewLoginWnd::OnHairStyle();                              // hair index 1: hair 2
    for (int i = 0; i < 5; ++i) CNewLoginWnd::OnHairColour();  // five presses come back
    EXPECT_EQ(page->m_colourIndex, 0);
    CNewLoginWnd::OnHairColour();
    // The chosen figure shows what the line will carry: its hair style, the hair colour on its
    // hair part, and the facing the rotate buttons gave it (left raises it, 7 wraps to 0).
    const CCharacter& female = page->m_previews[1];
    EXPECT_EQ(female.hair, 1002);
    EXPECT_EQ(female.m_partColours[5], int32_t(Rgb565ToRgb888(14823)));
    struct Turn {
        void (*press)();
        int facing;
    } turns[] = {{&CNewLoginWnd::OnRotateRight, 7}, {&CNewLoginWnd::OnRotateLeft, 0}, {&CNewLoginWnd::OnRotateLeft, 1}};
    for (const Turn& t : turns) {
        t.press();
        EXPECT_EQ(female.cur_dir, t.facing);
    }
    EXPECT_EQ(page->m_previews[0].cur_dir, 0);  // the other figure stays as it was
    page->m_nameEdit.SetText("Hero");
    page->SendCreate();
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[0], "version 0\r\n");
    const std::string& line = m_sent[1];
    ASSERT_EQ(line.rfind("LOGIN 1.0.0.1 acct ", 0), 0u);
    EXPECT_EQ(line.substr(line.find(" Hero ")), " Hero 2 1003 1002 14823 2 4\r\n");

    m_sent.clear();
    g_mainWindow->m_loginMode = 2;
    std::snprintf(g_launcherToken, sizeof g_launcherToken, "tok");
    page->SendCreate();
    EXPECT_EQ(m_sent, (std::vector<std::string>{"version 1\r\n", "LOGIN2 1.0.0.1 tok Hero 2 1003 1002 2\r\n"}));
    EXPECT_EQ(Rgb565ToRgb888(0xFFFF), 0xF8FCF8u);

    // Shown again, the figures wear the first hair style in the first colour.
    page->Show(false);
    page->Show(true);
    EXPECT_EQ(female.hair, 1001);
    EXPECT_EQ(page->m_previews[0].hair, 1);
    EXPECT_EQ(female.m_partColours[5], int32_t(Rgb565ToRgb888(32999)));
}

}  // namespace
