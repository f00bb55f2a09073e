#include "client/shell/window_host.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "client/shell/main_window.h"

namespace {
CHeadlessHost& BuiltInHost() {
    static CHeadlessHost host;
    return host;
}
CWindowHost* g_host = nullptr;
}  // namespace

CWindowHost& WindowHost() { return g_host ? *g_host : BuiltInHost(); }
void SetWindowHost(CWindowHost* host) { g_host = host; }

bool CHeadlessHost::CreateWindow(const char* title, int width, int height) {
    m_created = true;
    m_width = width;
    m_height = height;
    SetTitle(title);
    return true;
}

void CHeadlessHost::SetTitle(const char* title) { std::snprintf(m_title, sizeof m_title, "%s", title ? title : ""); }

void CHeadlessHost::ShowMessageBox(const char* text, const char* caption) {
    ++m_messageBoxes;
    std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
}

int CHeadlessHost::Run(CMainWindow& app) {
    app.AfterCreate();
    int frames = 0;
    while (!m_quit) {
        while (!m_queue.empty() && !m_quit) {
            const Message m = m_queue.front();
            m_queue.pop_front();
            bool handled = false;
            const int result = app.Dispatch(m.message, m.wParam, m.lParam, &handled);
            // Closing the window is the default handling of WM_CLOSE.
            if (m.message == WM_CLOSE && result == 0) m_quit = true;
        }
        if (m_quit) break;
        const int before = m_presented;
        app.Idle();
        if (m_presented != before && m_frameLimit > 0 && ++frames >= m_frameLimit) break;
        const uint32_t wait = app.MillisecondsUntilNextFrame();
        if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    app.BeforeExit();
    return 0;
}
