#include "client/ui/message_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/button.h"
#include "client/ui/text_box.h"
#include "platform/engine/canvas.h"
#include "client/ui/dialog_services.h"
#include "tests/client/ui_controls/art_fixture.h"

namespace {

std::vector<std::string> g_sent;
std::vector<int> g_sounds;

// A dialog with its pictures (200 x 160 plate, 60 x 20 buttons) and recorders for what it sends
// and plays.
class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        g_sent.clear();
        g_sounds.clear();
        g_dialogServices = {};
        g_dialogServices.sendCommand = [](const char* line) { g_sent.emplace_back(line); };
        g_dialogServices.playSound = [](int id) { g_sounds.push_back(id); };
        m_art.Picture("menu/messagewnd/back.tcb", 200, 160);
        m_art.Anim("menu/share/newbutton.tca", 4, 60, 20);
        m_wnd = std::make_unique<CMessageWnd>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        m_wnd.reset();
        g_dialogServices = {};
    }
    // Record 89's payload: a byte that is not read, then the text.
    void Confirm(const std::string& text) {
        std::vector<uint8_t> payload{0};
        payload.insert(payload.end(), text.begin(), text.end());
        payload.push_back(0);
        m_wnd->OnConfirmMessage(CRecordReader(payload.data(), payload.size()));
    }
    std::string Question() { return m_wnd->m_textView->LineText(m_wnd->m_textView->m_first); }
    static LPARAM At(int x, int y) { return LPARAM(x | y << 16); }

    ArtFolder m_art;
    std::unique_ptr<CMessageWnd> m_wnd;
};

TEST_F(Dialog, CentresItselfOnItsPlate) {
    EXPECT_EQ(m_wnd->m_width, 200);
    EXPECT_EQ(m_wnd->m_x, 300);
    EXPECT_EQ(m_wnd->m_y, 220);
    EXPECT_FALSE(m_wnd->IsOpen());
}

TEST_F(Dialog, QuestionAloneShowsWithAnswersThatSendNothing) {
    Confirm("sure?");
    EXPECT_TRUE(m_wnd->IsOpen());
    EXPECT_EQ(Question(), "sure?");
    EXPECT_EQ(g_sounds, std::vector<int>{2036});
    m_wnd->OnKeyDown(13, 0);
    EXPECT_FALSE(m_wnd->IsOpen());
    Confirm("again?");
    m_wnd->OnKeyDown(27, 0);
    EXPECT_TRUE(g_sent.empty());
}

TEST_F(Dialog, RecordSegmentsBecomeTheCommandLines) {
    Confirm("Join?\n\x1b\x01xxjoin 5\n\x1b\x02yyleave 5");
    EXPECT_EQ(Question(), "Join?");
    EXPECT_STREQ(m_wnd->m_okCommand, "join 5\r\n");
    EXPECT_STREQ(m_wnd->m_cancelCommand, "leave 5\r\n");
    // A command already ending in a line feed keeps its ending. (The open question this one
    // replaces is refused.)
    Confirm("Go?\n\x1b\x01..go\n\n\x1b\x02..");
    EXPECT_EQ(g_sent, std::vector<std::string>{"leave 5\r\n"});
    g_sent.clear();
    EXPECT_STREQ(m_wnd->m_okCommand, "go\n");
    EXPECT_STREQ(m_wnd->m_cancelCommand, "");
    // The same question sent again without an OK segment keeps the OK command; another one
    // without an OK segment has none.
    Confirm("Go?");
    EXPECT_STREQ(m_wnd->m_okCommand, "go\n");
    Confirm("Still?");
    EXPECT_STREQ(m_wnd->m_okCommand, "");
    m_wnd->OnKeyDown(13, 0);
    EXPECT_TRUE(g_sent.empty());
    // An empty question closes the window.
    Confirm("Q?");
    Confirm("");
    EXPECT_FALSE(m_wnd->IsOpen());
}

TEST_F(Dialog, CommandSlotsAreBounded) {
    m_wnd->SetOkCommand(std::string(246, 'a').c_str());
    EXPECT_EQ(std::string(m_wnd->m_okCommand), std::string(246, 'a') + "\r\n");
    m_wnd->SetOkCommand(std::string(247, 'a').c_str());
    EXPECT_EQ(std::string(m_wnd->m_okCommand), std::string(247, 'a'));
    m_wnd->SetCancelCommand(std::string(400, 'b').c_str());
    EXPECT_EQ(std::string(m_wnd->m_cancelCommand), std::string(249, 'b'));
    m_wnd->SetCancelCommand("");
    EXPECT_STREQ(m_wnd->m_cancelCommand, "");
}

struct Counter {
    int pad = 0;
    int runs = 0;
};

TEST_F(Dialog, ButtonsAndKeysAnswer) {
    Counter counter;
    m_wnd->SetText("Repair?");
    m_wnd->SetOkCommand("repair 1");
    m_wnd->SetCancelCommand("norepair");
    m_wnd->m_okTarget = &counter;
    m_wnd->m_okOffset = offsetof(Counter, runs);
    m_wnd->m_okMethod = [](void* runs) { ++*static_cast<int*>(runs); };
    m_wnd->Show(true);
    // The OK button lies at (36, 128) in the window; a click acts on the press.
    EXPECT_EQ(m_wnd->OnLButtonDown(0, At(300 + 40, 220 + 130)), 1);
    EXPECT_EQ(counter.runs, 1);
    EXPECT_EQ(g_sent, std::vector<std::string>{"repair 1\r\n"});
    EXPECT_FALSE(m_wnd->IsOpen());
    EXPECT_EQ(g_sounds.back(), 2024);
    // Closing forgot the OK function and command but kept the cancel command.
    EXPECT_EQ(m_wnd->m_okMethod, nullptr);
    m_wnd->Show(true);
    m_wnd->OnLButtonDown(0, At(300 + 130, 220 + 130));
    EXPECT_EQ(g_sent.back(), "norepair\r\n");
}

// The OK button takes the click where it is drawn: the pixels that change when the button is
// left out of the drawing are its picture, and a click at their centre answers OK.
TEST_F(Dialog, AClickOnTheDrawnOkButtonAnswersOk) {
    m_wnd->SetText("Repair?");
    m_wnd->SetOkCommand("repair 1");
    m_wnd->SetCancelCommand("norepair");
    m_wnd->Show(true);
    WCanvas with(992, 728), without(992, 728);
    m_wnd->Draw(with);
    CImageButton* ok = m_wnd->m_buttons[0];
    ASSERT_NE(ok, nullptr);
    m_wnd->m_buttons[0] = nullptr;
    m_wnd->m_dirty = 1;
    m_wnd->Draw(without);
    m_wnd->m_buttons[0] = ok;
    int left = 10000, right = -1, top = 10000, bottom = -1;
    for (int y = 0; y < 728; ++y)
        for (int x = 0; x < 992; ++x)
            if (with.GetPixel(x, y) != without.GetPixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    EXPECT_EQ(m_wnd->OnLButtonDown(0, At((left + right) / 2, (top + bottom) / 2)), 1);
    EXPECT_EQ(g_sent, std::vector<std::string>{"repair 1\r\n"});
}

TEST_F(Dialog, RightClickOnTheBackgroundCancels) {
    Confirm("Q?\n\x1b\x02..no");
    EXPECT_EQ(m_wnd->OnRButtonDown(0, At(310, 230)), 1);
    EXPECT_FALSE(m_wnd->IsOpen());
    EXPECT_EQ(g_sent, std::vector<std::string>{"no\r\n"});
    // On a button it does nothing.
    Confirm("Q?");
    m_wnd->OnRButtonDown(0, At(300 + 40, 220 + 130));
    EXPECT_TRUE(m_wnd->IsOpen());
}

}  // namespace
