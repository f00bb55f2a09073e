/*
 * Runs a timed crossing. Construction loads the animations and starts the wait, Update switches
 * the crossing on and off, and Draw moves it by a fixed step per call, so its speed follows the
 * draw rate. Update and Draw share the position and the crossing flag.
 */
#include "client/actor/deer_car_overlay.h"

#include <cstdio>

#include "client/actor/pack_scope.h"
#include "client/shell/main_window.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

namespace {
constexpr int kGone = -200;   // a crossing ends once it is this far past the top or left edge
}  // namespace

CDeerCarOverlay::CDeerCarOverlay() {
    {
        PackScope pack("menu/particle.dat");
        for (int i = 0; i < kAnimations; ++i) {
            char path[48];
            std::snprintf(path, sizeof path, "menu/particle/deercar/%d.tca", i);
            m_animations[i].LoadTca(path);
            if (!m_animations[i].m_frames) m_animations[i].LoadTca("menu/particle/deercar/0.tca");
        }
    }
    m_waitStart = timeGetTime();
}

CDeerCarOverlay::~CDeerCarOverlay() = default;

void CDeerCarOverlay::Update() {
    const uint32_t now = timeGetTime();
    // The unsigned difference stays right when the millisecond clock wraps to 0.
    if (!m_crossing && now - m_waitStart >= kWaitMs) {
        m_crossing = 1;
        m_frameCounter = 0;
        m_animationIndex = 0;
        if (RandNext() % 2 == 0) {
            m_x = 800;
            m_y = 300;
        } else {
            m_x = 400;
            m_y = 600;
        }
    }
    // From (800, 300) y ends the crossing after 251 draws, at -202; from (400, 600) x does after
    // 201, at -203.
    if (m_crossing && (m_x < kGone || m_y < kGone)) {
        m_crossing = 0;
        m_waitStart = now;
    }
}

void CDeerCarOverlay::Draw(WCanvas& canvas) {
    if (!m_crossing) return;
    m_x -= 3;
    m_y -= 2;
    const CMainWindow* mw = g_mainWindow;
    const int x = (mw ? mw->m_viewX : 0) + m_x, y = (mw ? mw->m_viewY : 0) + m_y;
    const CAnimation& a = m_animations[0];
    const int frames = a.m_frames ? a.m_frameCount : 0;
    // Wraps after four draws per frame; with no frames it stays 0.
    if (++m_frameCounter >= kDrawsPerFrame * frames) m_frameCounter = 0;
    if (frames <= 0) return;
    canvas.SetPos(x, y).Draw(a.m_frames[m_frameCounter / kDrawsPerFrame], kDrawOpaque);
}
