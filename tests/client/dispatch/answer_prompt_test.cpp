// Record 63 reaches the real answer window: the prompt opens it, and its OK sends the line built
// from the record's template with the game screen's action clock.
#include "client/ui/answer_wnd.h"
#include "client/ui/edit_box.h"
#include "platform/win32/clock.h"
#include "tests/client/dispatch/dispatch_fixture.h"

namespace {

using AnswerPrompt = DispatchTest;

void Type(CAnswerWnd* w, const char* text) {
    for (const char* p = text; *p; ++p) w->m_edit->OnChar(uint8_t(*p), 0);
}

TEST_F(AnswerPrompt, PromptOpensTheWindowAndOkSendsTheFilledTemplate) {
    Feed(ShortRecord(63, Bytes().U8(16).I32(20).Raw("Name of the pet?\x1b").Str("petname %s")));
    CAnswerWnd* w = g_winGame->m_answerWnd;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsOpen());
    EXPECT_STREQ(w->m_prompt, "Name of the pet?");
    Type(w, "Rex");
    w->Ok();
    EXPECT_EQ(m_sent, std::vector<std::string>{"petname Rex\r\n"});
    EXPECT_FALSE(w->IsOpen());

    // A second prompt reuses the window; the stamped form takes the game screen's action clock.
    clock_facade::ManualClock clock(5000);
    g_localAction = 1;
    g_winGame->m_actionClock = 70;
    g_winGame->m_actionClockTime = 5000;
    clock.Advance(1250);  // twelve whole tenths
    Feed(ShortRecord(63, Bytes().U8(1).I32(100).Raw("How many?\x1b").Str("pf6 %d 4091.%s")));
    EXPECT_EQ(g_winGame->m_answerWnd, w);
    Type(w, "3");
    w->Ok();
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[1], "pf6 82 4091.3\r\n");
}

}  // namespace
