#include "client/shell/window_host.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "client/shell/log.h"
#include "client/shell/main_window.h"
#include "platform/engine/application.h"
#include "platform/engine/message_box.h"

namespace {
// A message for the player also goes to standard error (in the terminal's UTF-8) and, when
// progress logging is on, to log.txt as "[caption] text", so that it is not lost where no box
// can be shown.
void EchoMessage(const char* text, const char* caption) {
    const std::string shownCaption = GbkToUtf8(caption ? caption : "");
    const std::string shownText = GbkToUtf8(text ? text : "");
    std::fprintf(stderr, "[%s] %s\n", shownCaption.c_str(), shownText.c_str());
    // Built by appending: a text put in front of another (operator+ of a literal and a string)
    // makes gcc 12 at -O3 warn of an overlapping copy that cannot happen.
    std::string line = "[";
    line += caption ? caption : "";
    line += "] ";
    line += text ? text : "";
    WriteProgressLog(line.c_str());
}

// The engine's window of the main window (the application object).
class CEngineHost : public CWindowHost {
public:
    bool CreateWindow(const char* title, int width, int height) override {
        WWindow* w = Window();
        return w && w->Create(title, kStyle, width, height);
    }
    void SetTitle(const char* title) override {
        if (WWindow* w = Window()) w->SetTitle(title);
    }
    void Present(const WCanvas& canvas) override {
        if (WWindow* w = Window()) w->Present(canvas, 0, 0, 0, 0, WWindow::kAreaWidth, WWindow::kAreaHeight);
    }
    bool SetFullScreen(bool on) override {
        WWindow* w = Window();
        if (!w) return false;
        w->SetFullScreen(on);
        return w->IsFullScreen() == on;
    }
    void ShowSystemCursor(bool show) override {
        if (WWindow* w = Window()) w->ShowCursor(show);
    }
    void Minimise() override {
        if (WWindow* w = Window()) w->Minimize();
    }
    // The engine reports the mouse in game-area pixels: the client area's origin is (0, 0).
    void GetCursorScreenPos(int& x, int& y) override {
        x = y = 0;
        if (WWindow* w = Window()) w->GetCursorPos(&x, &y);
    }
    void GetClientOrigin(int& x, int& y) override { x = y = 0; }
    void PostQuit() override {
        if (g_mainWindow) g_mainWindow->PostQuitMessage(0);
    }
    // A modal box over the window (or alone, before the window exists); without a display
    // the echo is all there is.
    void ShowMessageBox(const char* text, const char* caption) override {
        EchoMessage(text, caption);
        WWindow* w = Window();
        WMessageBox(caption, text, w && w->IsCreated() ? w : nullptr);
    }
    int Run(CMainWindow& app) override { return app.Excute(); }

private:
    // WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX
    static constexpr DWORD kStyle = 0x00C00000 | 0x00080000 | 0x00020000;
    static WWindow* Window() { return g_mainWindow ? g_mainWindow->GetWindow() : nullptr; }
};

CEngineHost& BuiltInHost() {
    static CEngineHost host;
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
    EchoMessage(text, caption);
}

int CHeadlessHost::Run(CMainWindow& app) {
    app.AfterCreate();
    int frames = 0;
    while (!m_quit) {
        while (!m_queue.empty() && !m_quit) {
            const Message m = m_queue.front();
            m_queue.pop_front();
            app.Dispatch(m.message, m.wParam, m.lParam);
            if (app.IsQuitting()) m_quit = true;
        }
        if (m_quit) break;
        const int before = m_presented;
        app.Idle();
        if (app.IsQuitting()) break;
        if (m_presented != before && m_frameLimit > 0 && ++frames >= m_frameLimit) break;
        const uint32_t wait = app.MillisecondsUntilNextFrame();
        if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    app.BeforeExit();
    return 0;
}
