/*
 * Feeds the prompt window binary records, then types, clicks and presses keys as a player would,
 * and checks the command line that results. A record passes through OnPromptMessage, which sets
 * the prompt, the template and the edit box; Ok then merges the typed text into the template and
 * sends it through g_sendCommandHook. The hook and the dialog services are replaced by lambdas
 * that capture nothing, so they report through file-level variables, most of which SetUp clears.
 */
#include "client/ui/answer_wnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "tests/client/ui_input/input_fixture.h"

namespace {

std::vector<std::string> g_sent;
std::vector<std::string> g_notices;
std::vector<std::string> g_sentTexts;
bool g_selectOpen = false;
int g_deleteAsks = 0;
std::string g_asked;

// Payload of record 63: sub-type, values, then raw bytes.
std::vector<uint8_t> Prompt(int sub, std::vector<int32_t> values, const std::string& rest) {
    std::vector<uint8_t> p{uint8_t(sub)};
    // Values go in low byte first: 500 becomes F4 01 00 00. No terminator is added after rest, so
    // a test that wants one appends '\0' itself.
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) p.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    p.insert(p.end(), rest.begin(), rest.end());
    return p;
}

class AnswerWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window is built with zero sizes below, so the position the tests expect, (300, 145),
        // rests on this 200 x 160 picture; it has to exist before the constructor runs.
        m_art.Picture("menu/answer/back.tcb", 200, 160, imgcodec::kDarkGrey);
        m_art.Anim("menu/share/newbutton.tca", 4, 64, 22);
        m_art.Anim("menu/share/close.tca", 4, 16, 16);
        g_languageText[20] = "Watch your words";
        g_sent.clear();
        g_notices.clear();
        g_sentTexts.clear();
        g_selectOpen = false;
        g_deleteAsks = 0;
        g_systemMode = 0;
        g_localAction = 1;
        g_sendCommandHook = [](char* line, int length) { g_sent.emplace_back(line, size_t(length)); };
        g_dialogServices = DialogServices{};
        g_dialogServices.showNotice = [](const char* text) { g_notices.emplace_back(text); };
        g_dialogServices.maskWords = [](char* text) {
            if (char* bad = std::strstr(text, "darn")) std::memset(bad, '*', 4);
        };
        g_dialogServices.advanceActionClock = [] { return int32_t(1234); };
        g_dialogServices.characterSelectOpen = [] { return g_selectOpen; };
        g_dialogServices.askDeleteCharacter = [](const char* answer) {
            ++g_deleteAsks;
            g_asked = answer;
        };
        m_wnd = new CAnswerWnd(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        delete m_wnd;
        g_dialogServices = DialogServices{};
        g_sendCommandHook = nullptr;
        g_languageText[20] = "";
        // A prompt points the global g_focusedInput at this window's edit box; clearing it keeps
        // the pointer from outliving the window's test.
        ClearInputFocus();
    }
    void Receive(const std::vector<uint8_t>& payload) {
        m_wnd->OnPromptMessage(CRecordReader(payload.data(), payload.size()));
    }
    void Type(const std::string& s) {
        for (unsigned char c : s) m_wnd->m_edit->OnChar(c, 0);
    }

    ArtFolder m_art;
    TestText m_text;
    CAnswerWnd* m_wnd = nullptr;
};

TEST_F(AnswerWndTest, CentredInTheUpperAreaAndClosedAtStart) {
    EXPECT_EQ(m_wnd->m_x, (800 - 200) / 2);
    EXPECT_EQ(m_wnd->m_y, (450 - 160) / 2);
    EXPECT_FALSE(m_wnd->IsOpen());
}

TEST_F(AnswerWndTest, PromptSubTypesSetUpTheEditBox) {
    struct Case {
        int sub;
        std::vector<int32_t> values;
        int numeric, max, limit, password;
        const char* text;
        int unit, historyOn;
        const char* prompt;
    };
    const Case cases[] = {
        {1, {500}, 1, 500, -1, 0, "", 0, 0, "How many?"},
        {2, {99, 25}, 1, 99, -1, 0, "1", 25, 0, "How many?"},
        {3, {99, 42}, 1, 99, -1, 0, "42", 0, 1, "How many?"},
        {16, {12}, 0, -1, 12, 0, "", 0, 0, "How many?"},
        {64, {8}, 0, -1, 8, 1, "", 0, 0, "How many?"},
    };
    // The window stays open between cases, so each record must also undo the last one's settings:
    // after 3 turns the history on, 16 has to turn it off again, and after 2 leaves a unit of 25,
    // 3 has to put it back to 0.
    for (const Case& c : cases) {
        Receive(Prompt(c.sub, c.values, std::string("How many?\x1bgive %s") + '\0'));
        SCOPED_TRACE(c.sub);
        EXPECT_TRUE(m_wnd->IsOpen());
        EXPECT_STREQ(m_wnd->m_prompt, c.prompt);
        EXPECT_STREQ(m_wnd->m_template, "give %s");
        EXPECT_EQ(m_wnd->m_edit->m_numeric, c.numeric);
        if (c.max >= 0) {
            EXPECT_EQ(m_wnd->m_edit->m_numericMax, c.max);
        }
        if (c.limit >= 0) {
            EXPECT_EQ(m_wnd->m_edit->m_limit, c.limit);
        }
        EXPECT_EQ(m_wnd->m_edit->m_password, c.password);
        EXPECT_STREQ(m_wnd->m_edit->m_text, c.text);
        EXPECT_EQ(m_wnd->m_unitValue, c.unit);
        EXPECT_EQ(m_wnd->m_historyOn, c.historyOn);
        EXPECT_EQ(g_focusedInput, m_wnd->m_edit);
    }
    // An unknown sub-type byte is part of the prompt.
    Receive(Prompt('Q', {}, std::string("uit?\x1bquit %s") + '\0'));
    EXPECT_STREQ(m_wnd->m_prompt, "Quit?");
}

TEST_F(AnswerWndTest, TemplateEndsWhereThePromptEnds) {
    Receive(Prompt(16, {20}, "Name?"));  // runs to the end of the record: no template
    EXPECT_STREQ(m_wnd->m_prompt, "Name?");
    EXPECT_STREQ(m_wnd->m_template, "");
    // Without 0x1b the prompt ends at its NUL, and the template is read from the bytes after it.
    Receive(Prompt(16, {20}, std::string("Name?") + '\0' + "name %s" + '\0'));
    EXPECT_STREQ(m_wnd->m_template, "name %s");
}

TEST_F(AnswerWndTest, OkSendsTheFilledTemplateAndCloses) {
    m_wnd->m_onSent = [](const char* text) { g_sentTexts.emplace_back(text); };
    Receive(Prompt(16, {20}, std::string("Name?\x1bname %s") + '\0'));
    // The record dropped the callback set before it, so the client sets one anew; the second half
    // of this test relies on that dropping.
    m_wnd->m_onSent = [](const char* text) { g_sentTexts.emplace_back(text); };
    m_wnd->Ok();  // nothing typed: nothing happens
    EXPECT_TRUE(g_sent.empty());
    EXPECT_TRUE(m_wnd->IsOpen());
    Type("Ann");
    m_wnd->m_edit->OnChar(13, 0);  // Enter in the edit box runs OK
    EXPECT_EQ(g_sent, std::vector<std::string>{"name Ann\r\n"});
    EXPECT_EQ(g_sentTexts, std::vector<std::string>{"Ann"});
    EXPECT_FALSE(m_wnd->IsOpen());
    EXPECT_EQ(m_wnd->m_onSent, nullptr);

    // A client question (the player-id prompt of a skill) and then the server's prompt over it:
    // the count typed answers the server and is not taken as the client's answer.
    g_sent.clear();
    g_sentTexts.clear();
    m_wnd->m_onSent = [](const char* text) { g_sentTexts.emplace_back(text); };
    m_wnd->Show(true);
    // The literal is split after \x1b because c is a hex digit and would be read as part of the
    // escape.
    Receive(Prompt(1, {99}, std::string("How many?\x1b" "count %s") + '\0'));
    Type("5");
    m_wnd->Ok();
    EXPECT_EQ(g_sent, std::vector<std::string>{"count 5\r\n"});
    EXPECT_TRUE(g_sentTexts.empty());
}

TEST_F(AnswerWndTest, LongLinesAreCutBeforeTheLineEnd) {
    // 200 x, a space and 120 y make 321 bytes. The text is cut to 246 so that the line end still
    // fits, which gives 248 in all.
    Receive(Prompt(16, {250}, "Say?\x1b" + std::string(200, 'x') + " %s"));
    Type(std::string(120, 'y'));
    m_wnd->Ok();
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].size(), 248u);
    EXPECT_EQ(g_sent[0].substr(246), "\r\n");
}

TEST_F(AnswerWndTest, ActionClockFillsThePf6Form) {
    // With two conversions, %d takes the value of advanceActionClock, 1234 here, and %s the typed
    // text.
    Receive(Prompt(1, {100}, std::string("Number?\x1bpf6 %d 4091.%s") + '\0'));
    Type("77");
    m_wnd->Ok();
    EXPECT_EQ(g_sent, std::vector<std::string>{"pf6 1234 4091.77\r\n"});
}

TEST_F(AnswerWndTest, TemplatesWhoseConversionsDoNotFitAreNotSent) {
    // The template works like a format string, so its conversions must match the arguments at
    // hand: the first has no place for the typed text, the second wants a string too many and the
    // third would write through a pointer.
    for (const char* bad : {"give %d", "give %s %s", "give %n%s"}) {
        Receive(Prompt(16, {20}, std::string("Name?\x1b") + bad));
        Type("Ann");
        m_wnd->Ok();
        EXPECT_TRUE(g_sent.empty()) << bad;
    }
}

TEST_F(AnswerWndTest, FilteredWordsStopTheLineAndKeepTheWindowOpen) {
    Receive(Prompt(16, {20}, "Name?\x1bname %s"));
    Type("darnit");
    m_wnd->Ok();
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(g_notices, std::vector<std::string>{"Watch your words"});
    EXPECT_TRUE(m_wnd->IsOpen());
    EXPECT_STREQ(m_wnd->m_edit->m_text, "****it");

    // System mode skips the filter.
    g_systemMode = 1;
    m_wnd->m_edit->SetText("darn");
    m_wnd->Ok();
    EXPECT_EQ(g_sent, std::vector<std::string>{"name darn\r\n"});
}

TEST_F(AnswerWndTest, CharacterSelectScreenTakesTheAnswerInstead) {
    g_selectOpen = true;
    Receive(Prompt(16, {20}, "Name?\x1bname %s"));
    Type("Ann");
    // The record has a usable template, yet with the select screen open Ok passes the bare answer
    // to askDeleteCharacter and sends no line.
    m_wnd->Ok();
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(g_deleteAsks, 1);
    EXPECT_EQ(g_asked, "Ann");
}

TEST_F(AnswerWndTest, NumberHistoryBrowsesWithTheArrowKeys) {
    Receive(Prompt(3, {999, 0}, "N?\x1bn %s"));
    EXPECT_EQ(m_wnd->m_historyOn, 1);
    EXPECT_EQ(m_wnd->m_historyWrite, 0);  // 0 is not stored
    m_wnd->OnKeyDown(38, 0);
    EXPECT_STREQ(m_wnd->m_edit->m_text, "0");  // empty history: stops at the write position

    // The first 5 goes to slot 0 and 7 to slot 1; the second 5 clears slot 0 and goes to slot 2. A
    // number is thus held once, at its latest place.
    for (int v : {5, 7, 5}) Receive(Prompt(3, {999, v}, "N?\x1bn %s"));
    EXPECT_EQ(m_wnd->m_history[0], 0);  // the earlier 5 was cleared
    EXPECT_EQ(m_wnd->m_history[1], 7);
    EXPECT_EQ(m_wnd->m_history[2], 5);
    // Up steps from slot 2 to slot 1. OnKeyDown returns 0 for an arrow it used and 1 for a key it
    // leaves alone.
    EXPECT_EQ(m_wnd->OnKeyDown(38, 0), 0);
    EXPECT_STREQ(m_wnd->m_edit->m_text, "7");
    m_wnd->OnKeyDown(40, 0);
    EXPECT_STREQ(m_wnd->m_edit->m_text, "5");
    EXPECT_EQ(m_wnd->OnKeyDown(65, 0), 1);

    Receive(Prompt(1, {999}, "N?\x1bn %s"));
    EXPECT_EQ(m_wnd->OnKeyDown(38, 0), 1);  // browsing is only for the history prompt
}

// The number a history prompt offers stands selected: Enter takes it as it is shown, a digit
// typed over it replaces it, and a key that types nothing leaves it.
TEST_F(AnswerWndTest, TheOfferedNumberIsWhatEnterSends) {
    Receive(Prompt(3, {999, 25}, "N?\x1bn %s"));
    ASSERT_EQ(g_focusedInput, m_wnd->m_edit);
    auto typed = [&](const std::string& keys) {
        for (unsigned char c : keys) static_cast<CEditBox*>(g_focusedInput)->OnChar(c, 0);
    };
    typed("\t");
    EXPECT_STREQ(m_wnd->m_edit->m_text, "25");
    typed("\r");
    EXPECT_EQ(g_sent, std::vector<std::string>{"n 25\r\n"});
    EXPECT_FALSE(m_wnd->IsOpen());
    g_sent.clear();
    Receive(Prompt(3, {999, 25}, "N?\x1bn %s"));
    // A maximum of 999 would allow 257, so the 7 on the line shows that the selected 25 was
    // replaced, not added to.
    typed("7\r");
    EXPECT_EQ(g_sent, std::vector<std::string>{"n 7\r\n"});
}

TEST_F(AnswerWndTest, UnitPromptShowsTheProduct) {
    Receive(Prompt(2, {99, 25}, "Buy"));
    m_wnd->m_edit->SetText("4");
    EXPECT_EQ(m_wnd->PromptLine(), "Buy 25 \xA1\xC1 4 \xA3\xBD 100");
    // An empty box counts as 0, so the product is shown as 0 instead of being left out.
    m_wnd->m_edit->ClearText();
    EXPECT_EQ(m_wnd->PromptLine(), "Buy 25 \xA1\xC1 0 \xA3\xBD 0");
}

TEST_F(AnswerWndTest, RightClickOnTheBackgroundCloses) {
    Receive(Prompt(16, {20}, "Name?\x1bname %s"));
    const int x = m_wnd->m_x, y = m_wnd->m_y;
    EXPECT_EQ(m_wnd->OnRButtonDown(0, Packed(x + 42 + 10, y + 128 + 5)), 1);  // the OK button
    EXPECT_TRUE(m_wnd->IsOpen());
    // This closes the window and still returns 0, while the click on the button returns 1 and
    // closes nothing.
    EXPECT_EQ(m_wnd->OnRButtonDown(0, Packed(x + 5, y + 60)), 0);
    EXPECT_FALSE(m_wnd->IsOpen());
}

TEST_F(AnswerWndTest, CancelButtonClosesWithoutSending) {
    Receive(Prompt(16, {20}, "Name?\x1bname %s"));
    Type("Ann");
    EXPECT_EQ(m_wnd->OnLButtonDown(0, Packed(m_wnd->m_x + 126 + 10, m_wnd->m_y + 128 + 5)), 1);
    EXPECT_FALSE(m_wnd->IsOpen());
    EXPECT_TRUE(g_sent.empty());
}

TEST_F(AnswerWndTest, DrawsThePromptInWhiteInsideTheWindow) {
    Receive(Prompt(16, {20}, "Name?\x1bname %s"));
    WCanvas& canvas = m_text.m_canvas;
    m_wnd->Draw(canvas);
    // Light glyph pixels over the dark back picture where the prompt starts, none below it.
    auto light = [&](int top) {
        int n = 0;
        for (int y = top; y < top + 14; ++y)
            for (int x = m_wnd->m_x + 20; x < m_wnd->m_x + 80; ++x) {
                const WPixel p = canvas.GetPixel(x, y);
                // Pixels are 5-6-5 bits: this asks for red of at least 24 out of 31 and green of
                // at least 48 out of 63, which white passes and the dark grey back does not.
                n += (p >> 11) >= 24 && ((p >> 5) & 0x3F) >= 48;
            }
        return n;
    };
    EXPECT_GT(light(m_wnd->m_y + 28), 10);
    EXPECT_EQ(light(m_wnd->m_y + 60), 0);
}

}  // namespace
