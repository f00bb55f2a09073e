// The client's frame: sound tick, timing, the received records (or a replay), the hero's update,
// cursor and notice, the screens in their fixed order, and the presentation.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "client/actor/character.h"
#include "client/login/licence_wnd.h"
#include "client/login/login_wnd.h"
#include "client/login/new_login_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/login/server_wnd.h"
#include "client/login/staff_wnd.h"
#include "client/game/win_game.h"
#include "client/net/net_client.h"
#include "client/shell/log.h"
#include "client/shell/main_window.h"
#include "client/shell/record_file.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/shell/window_host.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/notice_popup.h"
#include "platform/engine/canvas.h"
#include "platform/engine/wstring.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"

namespace {
// The frame's record buffer; zeroed (as far as the last record reached) before each fetch.
std::vector<uint8_t>& RecordBuffer() {
    static std::vector<uint8_t> buffer(kRecordBufferSize, 0);
    return buffer;
}
// How far the buffer may still hold bytes of the record fetched last (0: it is all zero).
size_t& RecordBufferUsed() {
    static size_t used = 0;
    return used;
}

// The progress log's line before a start-up page draws, for the pages the log follows.
const char* DrawLogLine(const CWidget* page) {
    if (!page) return nullptr;
    if (page == g_loginWnd) return "menulogin draw";
    if (page == g_serverWnd) return "menuserver draw";
    if (page == g_selPersonWnd) return "menuserperson draw";
    return nullptr;
}

void DrawIfVisible(CWidget* w, WCanvas& canvas, const char* logLine) {
    if (!w || !w->IsOpen()) return;
    if (logLine) WriteProgressLog(logLine);
    w->Draw(canvas);
}
}  // namespace

uint32_t CMainWindow::MillisecondsUntilNextFrame() const {
    if (!m_presentedOnce) return 0;
    const uint32_t since = timeGetTime() - m_lastPresentTime;
    return since >= kFrameMs ? 0 : kFrameMs - since;
}

void CMainWindow::FrameRecords() {
    std::vector<uint8_t>& buffer = RecordBuffer();
    size_t& used = RecordBufferUsed();
    // Zero as far as a record reached: a frame without records zeroes nothing.
    auto fetch = [&] {
        std::memset(buffer.data(), 0, used);
        const int got = g_netClient ? g_netClient->Receive(buffer.data(), CNetClient::kMaxReceived) : 0;
        used = got > 0 ? std::min(size_t(got) + 1, buffer.size()) : 0;
        return got;
    };
    int n = fetch();
    FILE* record = nullptr;
    while (n > 0 && g_playMode == 0) {
        if (g_recordMessages == 1 && buffer[0] != 0) {
            if (!record) record = OpenResolvedFile(kRecordFile, "ab");
            if (record) {
                const std::string line = FormatReceivedLine(timeGetTime(), buffer.data(), size_t(n) + 1);
                std::fwrite(line.data(), 1, line.size(), record);
                std::fflush(record);
            }
        }
        if (!g_netStop && buffer[0] != 0) HandleReceivedRecord(buffer.data(), buffer.size());
        n = fetch();
    }
    if (record) std::fclose(record);
}

void CMainWindow::Idle() {
    // Frames are held to 25 a second (see kFrameMs): walking counts drawn frames, and an idle
    // client must not keep a core busy.
    if (m_presentedOnce && timeGetTime() - m_lastPresentTime < kFrameMs) return;

    WriteProgressLog("in Idle");
    if (CSoundManager* sound = SoundManager()) sound->Tick();

    uint32_t now = timeGetTime();
    ++m_frameCount;
    if (m_frameStart != 0) {
        m_frameInterval = now - m_frameStart;
        m_frameTotal += m_frameInterval;
    }
    m_frameStart = now;

    WCanvas& canvas = *CurrentCanvas();
    canvas.m_redraw = 1;

    if (g_playMode > 0) {
        if (!g_recordReplay.Step(g_playMode, now)) return;
    } else if (g_playMode == 0) {
        FrameRecords();
    }

    m_markPump = timeGetTime();
    int cursorX = 0, cursorY = 0;
    WindowHost().GetCursorScreenPos(cursorX, cursorY);

    if (g_winGame) {
        now = timeGetTime();
        ++g_winGame->m_frameCount;
        if (g_heroCharacter && g_heroCharacter->id > 0) {
            if (g_winGame->m_prevFrameTime != 0) {
                const int interval = int(now - g_winGame->m_prevFrameTime);
                if (interval > g_winGame->m_longestFrame) g_winGame->m_longestFrame = interval;
                g_winGame->m_stepCount = 0;
                g_winGame->m_frameTimeTotal += interval;
            }
            g_heroCharacter->if_blit = g_winGame->m_frameCount;
            const int steps = g_winGame->m_stepCount;
            g_heroCharacter->Update(0, steps ? g_winGame->m_frameTimeTotal / steps : 0);
        }
        g_winGame->m_prevFrameTime = now;
    }

    if (g_gmMode) {
        // Frame rate over the last second or more.
        now = timeGetTime();
        if (m_fpsLast != 0) m_fpsSum += now - m_fpsLast;
        m_fpsLast = now;
        ++m_fpsFrames;
        if (m_fpsSum >= 1000) {
            const uint32_t average = m_fpsSum / uint32_t(m_fpsFrames);
            m_fps = average ? int(1000 / average) : 0;
            m_fpsFrames = 0;
            m_fpsSum = 0;
        }
        WString text;
        text.Format("fps : %d", m_fps);
        // At its place in the picture the player sees: in the game the view has moved the
        // canvas's presented part away from the canvas's corner.
        DrawLargeText(m_x + 400 + canvas.GetOriginX(), m_y + 20 + canvas.GetOriginY(), text, 0xFFFF00, 100, true);
    }

    // Settings that could not be saved before the notice existed are told as soon as it does.
    TellUnsavedSettings();
    if (g_winGame) {
        CMouseCursor* cursor = g_winGame->m_cursor;
        if (!m_windowed) {
            if (m_cursorShown) {
                WindowHost().ShowSystemCursor(false);
                m_cursorShown = 0;
            }
            if (cursor) cursor->Draw(canvas, cursorX, cursorY);
        } else if (!m_cursorShown && cursor) {
            cursor->Draw(canvas, cursorX - m_clientOffsetX, cursorY - m_clientOffsetY);
        }
        if (CNoticePopup* notice = g_winGame->m_noticePopup; notice && notice->m_shown) {
            // Over the game the notice stands in the picture the player sees, which the ground
            // view's slide moves on the canvas.
            if (g_winGame->IsOpen())
                notice->DrawAt(canvas, canvas.GetOriginX(), canvas.GetOriginY());
            else
                notice->Draw(canvas);
        }
    }
    m_markCursor = timeGetTime();

    // Front to back, in the order in which the start-up pages get input: the agreement page
    // lies over the server list, which stays open behind it; the game screen lies behind all.
    for (int i = 0; i < kStartPages; ++i) {
        CWidget* page = StartPage(i);
        DrawIfVisible(page, canvas, DrawLogLine(page));
        if (page && page == g_loginWnd) m_markLogin = timeGetTime();
        if (page && page == g_serverWnd) m_markServer = timeGetTime();
    }
    DrawIfVisible(g_winGame, canvas, "game draw");
    m_markGame = timeGetTime();

    m_markDrawn = timeGetTime();
    if (!canvas.m_keepRedraw) canvas.m_redraw = 0;
    canvas.Clear(0);

    const uint32_t presentStart = timeGetTime();
    if (m_windowed) {
        const int x = cursorX - m_clientOffsetX;
        const int y = cursorY - m_clientOffsetY;
        if (x < 1 || x > kScreenWidth - 1 || y < 1 || y > kScreenHeight - 1) {
            if (!m_cursorShown) {
                WindowHost().ShowSystemCursor(true);
                m_cursorShown = 1;
            }
            if (g_dragWindow) g_dragWindow = nullptr;
        } else if (m_cursorShown) {
            WindowHost().ShowSystemCursor(false);
            m_cursorShown = 0;
        }
        canvas.SetPos(0, 0);
    }
    const uint32_t blitStart = timeGetTime();
    WindowHost().Present(canvas);
    const uint32_t end = timeGetTime();
    m_lastBlit = end - blitStart;
    m_lastPresent = end - presentStart;
    if (m_lastPresent > m_longestPresent) m_longestPresent = m_lastPresent;
    m_lastPresentTime = end;
    m_presentedOnce = true;

    if (g_winGame) g_winGame->m_redrawAll = 0;
}
