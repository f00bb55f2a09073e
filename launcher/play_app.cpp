#include "launcher/play_app.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "launcher/common.h"
#include "launcher/msg_box.h"
#include "launcher/play_dlg.h"
#include "platform/crash/crash_message.h"
#include "platform/engine/frame_pacing.h"

namespace {
const WMessageEntry kEntries[] = {
    W_MESSAGE(WM_MOUSEMOVE, &CPlayApp::OnMouseMove),
    W_MESSAGE(WM_LBUTTONDOWN, &CPlayApp::OnLButtonDown),
    W_MESSAGE(WM_LBUTTONUP, &CPlayApp::OnLButtonUp),
    W_MESSAGE(WM_RBUTTONDOWN, &CPlayApp::OnRButtonDown),
    W_MESSAGE(WM_KEYDOWN, &CPlayApp::OnKeyDown),
    W_MESSAGE(WM_MOUSEWHEEL, &CPlayApp::OnMouseWheel),
    W_MESSAGE(WM_CLOSE, &CPlayApp::OnClose),
    W_MESSAGE(WM_PAINT, &CPlayApp::OnPaint),
    {0, nullptr},
};
int PointX(LPARAM l) { return int(int16_t(l & 0xFFFF)); }
int PointY(LPARAM l) { return int(int16_t((l >> 16) & 0xFFFF)); }
}  // namespace

const WMessageMap CPlayApp::messageEntries = {&WApplication::messageEntries, kEntries};

CPlayApp::CPlayApp() = default;
CPlayApp::~CPlayApp() { SetFrameDueSource(nullptr); }

bool CPlayApp::CreateMainWindow() {
    return m_window.Create("Vesk Auto-patching", WS_POPUP, WWindow::kAreaWidth, WWindow::kAreaHeight, 171, 74);
}

void CPlayApp::AfterCreate() {
    // Between what the dialog has due (a timer, a frame to draw) the loop rests; input and the
    // workers wake it. A request to end from outside is looked at each turn (a signal cannot end
    // the rest itself), so a turn comes at least every 200 ms.
    SetFrameDueSource([]() -> uint32_t {
        auto* app = static_cast<CPlayApp*>(WApplication::Current());
        return app && app->Dialog() ? std::min<uint32_t>(app->Dialog()->MillisecondsUntilDue(), 200) : 0;
    });
    // The window carries the program's icon, big and small alike.
    if (const CDib* icon = ResourceBitmap(kProgramIcon)) m_window.SetIcon(icon->Row(0), icon->Width(), icon->Height());
    m_dlg->OnInitDialog();
    Shape(m_window, m_dlg->m_region);
    // The window shows with its first frame; a box asked for before it existed (a second
    // launcher's refusal) opens after it, so that it shows in front.
    Present();
    if (CSkinMsgBox* box = m_dlg->OpenBox()) m_dlg->SetBoxWindowed(OpenBoxWindow(*box));
    m_dlg->PayOwedBeep();
}

void CPlayApp::Shape(WWindow& window, const std::vector<RegionRect>& region) {
    std::vector<WShapeRect> rects;
    rects.reserve(region.size());
    for (const RegionRect& r : region) rects.push_back({r.left, r.top, r.right, r.bottom});
    if (window.SetShape(rects) || m_shapeRefusedLogged) return;
    m_shapeRefusedLogged = true;
    WriteLauncherLog("This display cannot shape windows: the launcher's windows stay rectangles.\n");
}

bool CPlayApp::OpenBoxWindow(CSkinMsgBox& box) {
    // A box bitmap larger than the dialog's area is drawn, cut, over the dialog instead.
    if (!m_window.IsCreated() || box.Width() > WWindow::kAreaWidth || box.Height() > WWindow::kAreaHeight) return false;
    if (m_boxWindow.IsCreated() &&
        (m_boxWindow.AreaWidth() != box.Width() || m_boxWindow.AreaHeight() != box.Height()))
        m_boxWindow.Destroy();
    if (!m_boxWindow.IsCreated() &&
        !m_boxWindow.Create(box.Title(), WS_POPUP, box.Width(), box.Height(), kMsgBoxScreenX, kMsgBoxScreenY))
        return false;
    m_boxWindow.Move(kMsgBoxScreenX, kMsgBoxScreenY, box.Width(), box.Height());
    m_boxWindow.SetOwner(&m_window);
    Shape(m_boxWindow, RegionFromBitmap(box.Background()));
    m_boxWindow.Raise();
    m_boxFrame.Create(box.Width(), box.Height());
    m_boxCanvas.Create(box.Width(), box.Height());
    PresentBox(true);
    return true;
}

void CPlayApp::CloseBoxWindow() { m_boxWindow.Destroy(); }

void CPlayApp::PresentBox(bool force) {
    CSkinMsgBox* box = m_dlg->OpenBox();
    if (!box || !m_boxWindow.IsCreated() || !box->Paint(m_boxFrame, 0, 0, force)) return;
    const int w = std::min(m_boxFrame.Width(), m_boxCanvas.GetW()), h = std::min(m_boxFrame.Height(), m_boxCanvas.GetH());
    for (int y = 0; y < h; ++y) std::copy(m_boxFrame.Row(y), m_boxFrame.Row(y) + w, m_boxCanvas.Row(y));
    m_boxWindow.Present(m_boxCanvas, 0, 0, 0, 0, w, h);
}

int CPlayApp::Run(const std::vector<std::string>& args) {
    m_dlg = std::make_unique<CPlayDlg>();
    m_dlg->launcherArgs = args;
    m_dlg->quitHook = [this] { PostQuitMessage(0); };
    m_dlg->titleHook = [this](const char* title) { m_window.SetTitle(title); };
    m_dlg->standardBoxHook = [this](const std::string& text) {
        // What the dialog drew last (its status saying why) stays in the window behind the box.
        if (m_window.IsCreated()) Present();
        ShowCrashMessage("play", text.c_str());
    };
    m_dlg->moveWindowHook = [this](int dx, int dy) { FollowPointer(m_window, dx, dy); };
    m_dlg->boxOpenedHook = [this](CSkinMsgBox& box) { return OpenBoxWindow(box); };
    m_dlg->boxClosedHook = [this] { CloseBoxWindow(); };
    m_dlg->beepHook = [this] {
        if (!m_window.IsCreated()) return false;
        m_window.Beep();
        return true;
    };
    m_dlg->moveBoxHook = [this](int dx, int dy) { FollowPointer(m_boxWindow, dx, dy); };
    m_canvas.Create(WWindow::kAreaWidth, WWindow::kAreaHeight);
    return Excute();
}

void CPlayApp::OnEndRequest(int signal) {
    WriteLauncherLogF("Ending on signal %d\n", signal);
    // As the Quit button: a patch program that runs is waited for and its outcome stored (a patch
    // applied twice may break the installation), then the launcher ends by itself.
    if (m_dlg->EndRequested()) return;
    // Otherwise the download loops stop at their next look at the flag, as after the Quit button;
    // an open box is closed unanswered, so no worker goes on from it (a patch page opened, a
    // download begun) while the launcher ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PostQuitMessage(0);
}

void CPlayApp::Idle() {
    if (m_dlg->Tick()) Present();
    if (m_dlg->BoxWindowed()) PresentBox(false);
}

// The window shows the skin bitmap in window coordinates: the dialog's frame inside its 3-pixel
// border, the bitmap's own pixels in that border.
void CPlayApp::Present() {
    const CDib& frame = m_dlg->Frame();
    const CDib& back = m_dlg->m_back;
    const WPixel565 key = back.Pixel(0, 0);
    for (int y = 0; y < WWindow::kAreaHeight; ++y) {
        WPixel* row = m_canvas.Row(y);
        for (int x = 0; x < WWindow::kAreaWidth; ++x) {
            const int fx = x - kDialogFrame, fy = y - kDialogFrame;
            if (fx >= 0 && fy >= 0 && fx < frame.Width() && fy < frame.Height()) {
                row[x] = frame.Row(fy)[fx];
            } else {
                // Outside the shape (the key colour) nothing of the window shows.
                const WPixel565 p = back.Pixel(x, y);
                row[x] = p == key ? 0 : p;
            }
        }
    }
    m_window.Present(m_canvas, 0, 0, 0, 0, WWindow::kAreaWidth, WWindow::kAreaHeight);
}

int CPlayApp::OnMouseMove(WPARAM, LPARAM l) {
    if (FromBox()) m_dlg->OnBoxMouseMove(PointX(l), PointY(l));
    else m_dlg->OnMouseMove(PointX(l) - kDialogFrame, PointY(l) - kDialogFrame);
    return 1;
}
int CPlayApp::OnLButtonDown(WPARAM, LPARAM l) {
    NotePress(FromBox() ? m_boxWindow : m_window, PointX(l), PointY(l));
    if (FromBox()) m_dlg->OnBoxLButtonDown(PointX(l), PointY(l));
    else m_dlg->OnLButtonDown(PointX(l) - kDialogFrame, PointY(l) - kDialogFrame);
    return 1;
}

void CPlayApp::NotePress(WWindow& window, int x, int y) {
    window.GetPosition(&m_pressWindowX, &m_pressWindowY);
    m_pressPointerX = m_pressWindowX + x;
    m_pressPointerY = m_pressWindowY + y;
    m_pressKnown = WWindow::GetScreenCursorPos(nullptr, nullptr);
}

void CPlayApp::FollowPointer(WWindow& window, int dx, int dy) {
    int x = 0, y = 0;
    if (m_pressKnown && WWindow::GetScreenCursorPos(&x, &y)) {
        window.Move(m_pressWindowX + x - m_pressPointerX, m_pressWindowY + y - m_pressPointerY, window.AreaWidth(),
                    window.AreaHeight());
        return;
    }
    window.GetPosition(&x, &y);
    window.Move(x + dx, y + dy, window.AreaWidth(), window.AreaHeight());
}
int CPlayApp::OnLButtonUp(WPARAM, LPARAM l) {
    if (FromBox()) m_dlg->OnBoxLButtonUp(PointX(l), PointY(l));
    else m_dlg->OnLButtonUp(PointX(l) - kDialogFrame, PointY(l) - kDialogFrame);
    return 1;
}
int CPlayApp::OnRButtonDown(WPARAM, LPARAM l) {
    if (!FromBox()) m_dlg->OnRButtonDown(PointX(l) - kDialogFrame, PointY(l) - kDialogFrame);
    return 1;
}
int CPlayApp::OnKeyDown(WPARAM w, LPARAM) {
    m_dlg->OnKeyDown(int(w));
    return 1;
}
int CPlayApp::OnMouseWheel(WPARAM w, LPARAM l) {
    // The wheel's steps are in the high word of wParam, the pointer in lParam.
    if (!FromBox())
        m_dlg->OnMouseWheel(PointX(l) - kDialogFrame, PointY(l) - kDialogFrame, int(int16_t((w >> 16) & 0xFFFF)));
    return 1;
}

int CPlayApp::OnPaint(WPARAM, LPARAM) {
    // A window that was covered or hidden is drawn again; otherwise only what changed is.
    if (FromBox()) PresentBox(true);
    else m_dlg->Invalidate();
    return 1;
}

int CPlayApp::OnClose(WPARAM, LPARAM) {
    // Closing the box's window ends the box; closing the dialog's quits.
    if (FromBox()) m_dlg->OnBoxClose();
    else m_dlg->OnCancel();
    return 1;
}
