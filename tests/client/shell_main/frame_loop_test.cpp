// The frame: received records drained into the dispatcher and written to record.txt, drawing
// order, frame pacing, and the timed replay of record.txt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/actor/character.h"
#include "tests/support/call_log.h"
#include "tests/support/chat_lines.h"
#include "client/actor/hero.h"
#include "client/login/login_wnd.h"
#include "client/login/server_wnd.h"
#include "client/game/win_game.h"
#include "client/net/net_client.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/record_file.h"
#include "client/shell/settings.h"
#include "client/shell/window_host.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/notice_popup.h"
#include "platform/win32/clock.h"
#include "tests/client/shell_main/shell_test_support.h"

namespace {

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_dispatched.clear();
        SetServerMessageHandler(&ObserveDispatch);
        SetWindowHost(&m_host);
        m_window = new CMainWindow(nullptr, 0, 0, 992, 728);
        g_mainWindow = m_window;
        m_folder.Write("LanguageData.dat", LanguageFile(400, {{377, "replay over"}}));
        LoadLanguageText();
    }
    void TearDown() override {
        delete m_window;
        g_mainWindow = nullptr;
        delete g_netClient;
        g_netClient = nullptr;
        g_netStop = 1;
        SetWindowHost(nullptr);
        SetServerMessageHandler(nullptr);
        FreeLanguageText();
        g_recordReplay.Close();
    }
    // One frame, with the clock moved on far enough for the frame to be drawn.
    void Frame(uint32_t advance = CMainWindow::kFrameMs) {
        m_clock.Advance(advance);
        m_window->Idle();
    }

    clock_facade::ManualClock m_clock{100000};
    ScratchFolder m_folder;
    ShellWorld m_world;
    CHeadlessHost m_host;
    CMainWindow* m_window = nullptr;
};

TEST_F(FrameTest, ReceivedRecordsAreDrainedAndRecorded) {
    g_netClient = new CNetClient();
    g_netStop = 0;
    const std::vector<uint8_t> a = {0x03, 0xFF, 0x0F, 0x00};
    std::vector<uint8_t> login(42, 0);  // record 73 sub-type 1 with its key
    login[0] = 41;
    login[1] = 73;
    login[2] = 1;
    for (int i = 5; i <= 36; ++i) login[size_t(i)] = uint8_t(0xA0 + i);
    const std::vector<uint8_t> empty = {0x00};
    g_netClient->PushReceived(a.data(), a.size());
    g_netClient->PushReceived(empty.data(), empty.size());
    g_netClient->PushReceived(login.data(), login.size());
    Frame();

    // Both real records in one frame, the empty one neither dispatched nor recorded.
    ASSERT_EQ(g_dispatched.size(), 2u);
    EXPECT_EQ(g_dispatched[0].bytes, a);
    EXPECT_EQ(g_dispatched[1].bytes[5], 0xA5);  // the dispatcher gets the key
    const std::string record = m_folder.Read("record.txt");
    char head[16];
    std::snprintf(head, sizeof head, "%x ", m_clock.Now());
    std::string expected = std::string(head) + "03_ff_0f_00_\n" + head + "29_49_01_00_00_";
    for (int i = 5; i <= 36; ++i) expected += "00_";  // the key never reaches the file
    for (int i = 37; i <= 41; ++i) expected += "00_";
    expected += "\n";
    EXPECT_EQ(record, expected);
    EXPECT_EQ(m_host.m_presented, 1);

    // Recording 2: records are dispatched but not written; with the stop flag none is dispatched.
    g_recordMessages = 2;
    g_netClient->PushReceived(a.data(), a.size());
    Frame();
    EXPECT_EQ(g_dispatched.size(), 3u);
    g_recordMessages = 1;
    g_netStop = 1;
    g_netClient->PushReceived(a.data(), a.size());
    Frame();
    EXPECT_EQ(g_dispatched.size(), 3u);
    EXPECT_EQ(m_folder.Read("record.txt").size(), expected.size() + std::string(head).size() + 13);
}

TEST_F(FrameTest, ScreensDrawInOrderAndFramesArePaced) {
    g_loginWnd->m_open = 1;
    g_serverWnd->m_open = 1;
    g_winGame->m_visible = 1;
    g_heroCharacter->id = 7;
    g_heroCharacter->m_speechAge = 1;   // counts the hero figure's updates
    call_log::Clear();
    Frame();
    EXPECT_EQ(Recording(g_loginWnd)->m_drawCount, 1);
    EXPECT_EQ(Recording(g_serverWnd)->m_drawCount, 1);
    EXPECT_EQ(g_winGame->m_drawCount, 1);
    // The frame counter starts at 4 with the game screen.
    EXPECT_EQ(g_heroCharacter->if_blit, 5);
    EXPECT_EQ(g_heroCharacter->m_speechAge, 2);

    // A turn of the loop that comes too early draws and presents nothing.
    Frame(10);
    EXPECT_EQ(m_host.m_presented, 1);
    EXPECT_EQ(m_window->MillisecondsUntilNextFrame(), CMainWindow::kFrameMs - 10);
    Frame(CMainWindow::kFrameMs - 10);
    EXPECT_EQ(m_host.m_presented, 2);
    EXPECT_EQ(g_winGame->m_frameCount, 6);
    EXPECT_EQ(g_winGame->m_frameTimeTotal, int(CMainWindow::kFrameMs));
}

TEST_F(FrameTest, TheGameCursorAndTheNoticeAreDrawnEveryFrame) {
    CMouseCursor* cursor = g_winGame->m_cursor;
    CNoticePopup* notice = g_winGame->m_noticePopup;
    m_host.m_cursorX = 130;
    m_host.m_cursorY = 90;
    m_window->m_clientOffsetX = 30;
    m_window->m_clientOffsetY = 40;
    // Windowed with the system cursor shown: the game cursor is not drawn.
    m_window->m_cursorShown = 1;
    Frame();
    EXPECT_EQ(cursor->m_mouseX, 0);
    // Inside the area the system cursor is hidden; from the next frame on the game cursor is
    // drawn at the point in the client area.
    EXPECT_EQ(m_window->m_cursorShown, 0);
    notice->Show("hello");
    Frame();
    EXPECT_EQ(cursor->m_mouseX, 100);
    EXPECT_EQ(cursor->m_mouseY, 50);
    EXPECT_EQ(notice->m_countdown, CNoticePopup::kShowTime - 10);
    // Full screen: drawn at the screen point.
    m_window->m_windowed = 0;
    Frame();
    EXPECT_EQ(cursor->m_mouseX, 130);
    EXPECT_EQ(cursor->m_mouseY, 90);
}

// Counts the yellow of the frame-rate line in the part of the canvas a frame presents.
class FrameRateHost : public CHeadlessHost {
public:
    void Present(const WCanvas& canvas) override {
        CHeadlessHost::Present(canvas);
        m_yellow = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 380; x < 520; ++x)
                m_yellow += canvas.GetPixel(canvas.GetOriginX() + x, canvas.GetOriginY() + y) == Rgb888ToRgb565(0xFFFF00);
    }
    int m_yellow = 0;
};

// In developer mode the frame rate stands at the same place of the picture on the start pages
// and in the game, whose view has moved the canvas's presented part.
TEST_F(FrameTest, DeveloperModeShowsTheFrameRateWhereverTheViewLies) {
    FrameRateHost host;
    SetWindowHost(&host);
    g_gmMode = 1;
    for (const int origin : {0, 96}) {
        m_window->MoveCanvasTo(origin, origin * 2 / 3);
        Frame();
        EXPECT_GT(host.m_yellow, 20) << "view at " << origin;
    }
    g_gmMode = 0;
    Frame();
    EXPECT_EQ(host.m_yellow, 0);
    SetWindowHost(&m_host);
}

class ReplayTest : public FrameTest {
protected:
    void Record(const std::string& text) { m_folder.Write("record.txt", text); }
};

TEST_F(ReplayTest, TimedReplayAtThirtyThirtySecondsWithGapsSkipped) {
    // 1,000 ms apart, then a 3,000 ms gap, then a walk, a connect line and a sent command.
    Record("1000 03_01_aa_00_\n"
           "1400 G1357\n"
           "0 go2 1 2 3 45\r\n"
           "1800 03_02_bb_00_\n"
           "4800 03_03_cc_00_\n"
           "4900 G127.0.0.1:8888\n"
           "4a00 03_04_dd_00_\n");
    g_playMode = 1;
    g_heroCharacter->end_x = 12;
    const uint32_t start = m_clock.Now() + 10;  // the first frame anchors the replay
    for (int i = 0; i < 400 && g_playMode > 0; ++i) Frame(10);
    std::vector<uint32_t> at;
    for (const DispatchedRecord& d : g_dispatched) at.push_back(d.clock - start);
    ASSERT_EQ(g_dispatched.size(), 4u);
    EXPECT_EQ(g_dispatched[0].bytes, (std::vector<uint8_t>{0x03, 0x01, 0xAA, 0x00}));
    EXPECT_LE(at[0], 40u);  // the first pending record goes out on the next frame
    // 0x800 = 2048 recorded ms later, at 30/32 speed: 2,184 ms.
    EXPECT_GE(at[1], 2184u);
    EXPECT_LT(at[1], 2184u + 40u);
    // The 3,000 ms gap is skipped: the next record comes at once.
    EXPECT_LT(at[2] - at[1], 40u);
    // The walk reached the hero; the connect line did not.
    EXPECT_EQ(g_hero->m_walkEndX, 12);
    EXPECT_EQ(g_hero->m_walkOutstanding, 1);
    // The end of the file after a record: line 377, and PlayMode -10.
    EXPECT_EQ(g_playMode, -10);
    EXPECT_EQ(ChatLines(g_winGame->m_chatLists[0]), std::vector<std::string>{"replay over"});
    EXPECT_EQ(g_heroCharacter->id, -1);
}

TEST_F(ReplayTest, PlayModeFastForwardsAndEndLinesAreSilent) {
    Record("100 03_01_00_00_\n"
           "200 G12\n"
           "300 03_02_00_00_\n"
           "400 03_03_00_00_\n"
           "5000 03_04_00_00_\n"
           "5100 E\n"
           "5200 03_05_00_00_\n");
    g_playMode = 4;  // the first three counted lines at once
    Frame();
    ASSERT_EQ(g_dispatched.size(), 2u);  // the walk line counts but is skipped
    EXPECT_EQ(g_dispatched[1].bytes[1], 2);
    for (int i = 0; i < 400 && g_playMode > 0; ++i) Frame(10);
    ASSERT_EQ(g_dispatched.size(), 4u);
    EXPECT_EQ(g_playMode, -1);
    EXPECT_TRUE(ChatLines(g_winGame->m_chatLists[0]).empty());
    // After the end no records are dispatched any more, received or replayed.
    g_netClient = new CNetClient();
    g_netStop = 0;
    const uint8_t r[] = {3, 9, 9, 0};
    g_netClient->PushReceived(r, sizeof r);
    Frame();
    EXPECT_EQ(g_dispatched.size(), 4u);
}

TEST_F(ReplayTest, MissingFileOrEndInsideAWalkLine) {
    g_playMode = 1;
    Frame();
    EXPECT_EQ(g_playMode, -1);
    EXPECT_TRUE(ChatLines(g_winGame->m_chatLists[0]).empty());

    Record("10 03_01_00_00_\n0 go2 1 2");
    g_playMode = 1;
    for (int i = 0; i < 10 && g_playMode > 0; ++i) Frame();
    EXPECT_EQ(g_playMode, -1);
    EXPECT_EQ(ChatLines(g_winGame->m_chatLists[0]), std::vector<std::string>{"replay over"});
}

TEST(RecordWords, DecodeAndFormat) {
    uint8_t out[16];
    struct Case {
        const char* word;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"03_ff_0f_00_", {0x03, 0xFF, 0x0F, 0x00}},
        {"3_ff_f_0", {0x03, 0xFF, 0x0F, 0x00}},
        {"1ff_02_", {0x01, 0xFF, 0x02}},  // a first value above 256 gives two bytes
        {"100_7", {0x00, 0x07}},
        {"zz", {}},
        {"05_x", {0x05}},
    };
    for (const Case& c : cases) {
        const size_t n = DecodeRecordWord(c.word, out, sizeof out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + n), c.bytes) << c.word;
        EXPECT_EQ(out[n], 0) << c.word;
    }
    // Bounded output, however long the word.
    const std::string longWord = std::string(1000, '1') + "_" + std::string(100, 'f');
    EXPECT_LE(DecodeRecordWord(longWord.c_str(), out, 4), 3u);

    const uint8_t longForm[] = {0xFF, 0xFF, 0x03, 0x00, 0x05, 0x00, 0x00, 0x99};
    EXPECT_EQ(FormatReceivedLine(0x1a, longForm, sizeof longForm), "1a ff_ff_03_00_05_\n");
    EXPECT_EQ(MaskLoginSecrets("LOGIN v1 me 0A1B2C 3\r\n"), "LOGIN v1 me ****** 3\r\n");
    EXPECT_EQ(MaskLoginSecrets("LOGIN2 v1 secret-token 3\r\n"), "LOGIN2 v1 ************ 3\r\n");
    EXPECT_EQ(MaskLoginSecrets("go2 1 2 3\r\n"), "go2 1 2 3\r\n");
}

}  // namespace
