#include "launcher/play_app.h"

#include "launcher/common.h"
#include "launcher/play_dlg.h"
#include "platform/crash/crash_message.h"

namespace {
const WMessageEntry kEntries[] = {
    W_MESSAGE(WM_MOUSEMOVE, &CPlayApp::OnMouseMove),
    W_MESSAGE(WM_LBUTTONDOWN, &CPlayApp::OnLButtonDown),
    W_MESSAGE(WM_LBUTTONUP, &CPlayApp::OnLButtonUp),
    W_MESSAGE(WM_RBUTTONDOWN, &CPlayApp::OnRButtonDown),
    W_MESSAGE(WM_KEYDOWN, &CPlayApp::OnKeyDown),
    W_MESSAGE(WM_MOUSEWHEEL, &CPlayApp::OnMouseWheel),
    W_MESSAGE(WM_CLOSE, &CPlayApp::OnClose),
    {0, nullptr},
};
int PointX(LPARAM l) { return int(int16_t(l & 0xFFFF)); }
int PointY(LPARAM l) { return int(int16_t((l >> 16) & 0xFFFF)); }
}  // namespace

const WMessageMap CPlayApp::messageEntries = {&WApplication::messageEntries, kEntries};

CPlayApp::CPlayApp() = default;
CPlayApp::~CPlayApp() = default;

bool CPlayApp::CreateMainWindow() { return m_window.Create("Vesk Auto-patching", 0, 800, 600, 171, 74); }

void CPlayApp::AfterCreate() {
    m_dlg->OnInitDialog();
    Present();
}

int CPlayApp::Run(const std::vector<std::string>& args) {
    m_dlg = std::make_unique<CPlayDlg>();
    m_dlg->launcherArgs = args;
    m_dlg->quitHook = [this] { PostQuitMessage(0); };
    m_dlg->titleHook = [this](const char* title) { m_window.SetTitle(title); };
    m_dlg->standardBoxHook = [](const std::string& text) { ShowCrashMessage("play", text.c_str()); };
    m_dlg->moveWindowHook = [this](int dx, int dy) {
        int x = 0, y = 0;
        m_window.GetPosition(&x, &y);
        m_window.Move(x + dx, y + dy, WWindow::kAreaWidth, WWindow::kAreaHeight);
    };
    m_canvas.Create(WWindow::kAreaWidth, WWindow::kAreaHeight);
    return Excute();
}

void CPlayApp::Idle() {
    if (m_dlg->Tick()) Present();
}

void CPlayApp::Present() {
    const CDib& frame = m_dlg->Frame();
    for (int y = 0; y < WWindow::kAreaHeight; ++y) {
        WPixel* row = m_canvas.Row(y);
        for (int x = 0; x < WWindow::kAreaWidth; ++x)
            row[x] = (y < frame.Height() && x < frame.Width()) ? frame.Row(y)[x] : 0;
    }
    m_window.Present(m_canvas, 0, 0, 0, 0, WWindow::kAreaWidth, WWindow::kAreaHeight);
}

int CPlayApp::OnMouseMove(WPARAM, LPARAM l) {
    m_dlg->OnMouseMove(PointX(l), PointY(l));
    return 1;
}
int CPlayApp::OnLButtonDown(WPARAM, LPARAM l) {
    m_dlg->OnLButtonDown(PointX(l), PointY(l));
    return 1;
}
int CPlayApp::OnLButtonUp(WPARAM, LPARAM l) {
    m_dlg->OnLButtonUp(PointX(l), PointY(l));
    return 1;
}
int CPlayApp::OnRButtonDown(WPARAM, LPARAM l) {
    m_dlg->OnRButtonDown(PointX(l), PointY(l));
    return 1;
}
int CPlayApp::OnKeyDown(WPARAM w, LPARAM) {
    m_dlg->OnKeyDown(int(w));
    return 1;
}
int CPlayApp::OnMouseWheel(WPARAM w, LPARAM l) {
    // The wheel's steps are in the high word of wParam, the pointer in lParam.
    m_dlg->OnMouseWheel(PointX(l), PointY(l), int(int16_t((w >> 16) & 0xFFFF)));
    return 1;
}

int CPlayApp::OnClose(WPARAM, LPARAM) {
    m_dlg->OnCancel();
    return 1;
}
