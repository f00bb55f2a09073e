/*
 * Animates a timed bar and then a success or failure animation, driven by server records.
 * OnMessage starts the bar and later sets its result; Draw shows whichever state it finds and
 * closes the window itself once the result animation has played out. The bar's fill comes from the
 * clock and so does not depend on how often Draw runs, while the result animations advance by one
 * count per draw. A full bar stays open until a result or a close record arrives.
 */
#include "client/items/progress_wnd.h"

#include <cstring>

#include "client/items/item_links.h"
#include "client/net/record_reader.h"
#include "client/ui/game_window.h"
#include "client/ui/main_window_text.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

int32_t CProgressWnd::s_succeedCounter = 0;
int32_t CProgressWnd::s_failCounter = 0;

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kTop = 480;

void DrawFrame(WCanvas& canvas, CAnimation& anim, int frame, int x, int y) {
    if (!anim.m_frames || frame < 0 || frame >= anim.m_frameCount) return;
    canvas.SetPos(x, y).Draw(anim.m_frames[frame], kDrawOpaque);
}

}  // namespace

CProgressWnd::CProgressWnd(void*, int, int, int, int) : CWidget(0, 0, 0, 0) {
    CWindowPacks packs("menu/progress.dat");
    m_back.LoadTcb("menu/progress/back.tcb");
    m_bar.LoadTcb("menu/progress/bar.tcb");
    m_ball.LoadTca("menu/progress/ball.tca");
    m_succeed.LoadTca("menu/progress/succeed.tca");
    m_fail.LoadTca("menu/progress/fail.tca");
    m_width = m_back.m_width;
    m_height = m_back.m_height;
    SetX((kGameAreaWidth - m_width) / 2);
    SetY(kTop);
}

void CProgressWnd::Show(bool open) {
    m_open = open ? 1 : 0;
    m_dirty = 1;
    if (!open) {
        m_state = kIdle;
        m_startTime = 0;
        m_duration = 0;
        std::memset(m_caption, 0, sizeof m_caption);
    }
}

void CProgressWnd::OnMessage(const CRecordReader& record) {
    switch (record.U8(2)) {
        case 0: {
            // Closing first wipes the state, times and caption of an earlier bar, so the new
            // values have to be set after this call.
            Show(false);
            m_state = kRunning;
            m_startTime = timeGetTime();
            const uint32_t seconds = record.U16(3);
            // Zero seconds counts as one, which keeps the duration of a started bar above zero.
            m_duration = seconds ? seconds * 1000u : 1000u;
            record.CopyText(5, m_caption, sizeof m_caption);
            ConvertInPlace(m_caption);
            m_caption[kCaptionSize - 1] = 0;
            Show(true);
            if (item_links::FollowingLeader()) item_links::ClearFollowTarget();
            break;
        }
        case 1: {
            const int result = record.U8(3);
            if (result == 1) m_state = kSucceeded;
            else if (result == 0) m_state = kFailed;
            break;
        }
        case 255: Show(false); break;
        default: break;
    }
}

uint32_t CProgressWnd::FillNow() const {
    if (m_duration == 0) return kBarLength;
    // The unsigned subtraction stays right when the clock wraps, and 64 bits hold the product:
    // 65535 s x 1000 x 108 is over 7 billion. In a 10 s bar, 2500 ms gives 2500 x 108 / 10000 =
    // 27.
    const uint64_t fill = uint64_t(timeGetTime() - m_startTime) * kBarLength / m_duration;
    return fill < kBarLength ? uint32_t(fill) : kBarLength;
}

void CProgressWnd::Draw(WCanvas& canvas) {
    if (m_state == kIdle) return;
    CMainWindowText* text = MainWindowText();
    // Centres the caption by moving 3 pixels left per byte, which takes a character as 6 wide.
    const int captionX = m_x + m_width / 2 - 3 * int(std::strlen(m_caption));
    if (m_state == kRunning) {
        const int fill = int(FillNow());
        DrawFrame(canvas, m_ball, 0, m_x + kBarX + fill - 5, m_y + kBarY);
        if (text) text->DrawTextWrapped(captionX, m_y + kBarY, m_caption, kWhite, 0, false, false, false, nullptr);
        if (m_bar.m_data)
            for (int i = 0; i < fill; ++i) canvas.SetPos(m_x + kBarX + i, m_y + kBarY).Draw(m_bar.m_sprite, kDrawOpaque);
        if (m_back.m_data) canvas.SetPos(m_x, m_y).Draw(m_back.m_sprite, kDrawOpaque);
        return;
    }
    DrawFrame(canvas, m_ball, 0, m_x + 110, m_y + kBarY);
    if (text) text->DrawTextWrapped(captionX, m_y + kBarY, m_caption, kWhite, 0, false, false, false, nullptr);
    CAnimation& anim = m_state == kSucceeded ? m_succeed : m_fail;
    int32_t& counter = m_state == kSucceeded ? s_succeedCounter : s_failCounter;
    // With 5 frames the counter runs from 0 to 39: at 17 it shows frame 2, and the draw at 39
    // closes the window.
    DrawFrame(canvas, anim, counter / kDrawsPerFrame, m_x, m_y);
    // A result with no frames ends at once rather than never.
    if (++counter >= kDrawsPerFrame * anim.m_frameCount) {
        counter = 0;
        Show(false);
    }
}
