#pragma once
// The launcher's application object: one window that shows the main dialog, its message loop,
// and the translation of the loop's messages into the dialog's handlers.
#include <memory>
#include <string>
#include <vector>

#include "launcher/dib.h"
#include "platform/engine/application.h"
#include "platform/engine/canvas.h"

class CPlayDlg;
class CSkinMsgBox;

class CPlayApp : public WApplication {
public:
    CPlayApp();
    ~CPlayApp() override;
    // Builds the dialog and runs it; returns the program's exit code.
    int Run(const std::vector<std::string>& args);

    const WMessageMap* GetMessageEntries() const override { return &messageEntries; }
    bool CreateMainWindow() override;
    void AfterCreate() override;
    void Idle() override;
    // A signal asked the launcher to end: it ends as its Quit button ends it, without a box.
    // While a patch program runs it ends once the program has ended and its outcome is stored;
    // otherwise at once, whatever box is open (a worker waiting for its box stays waiting and
    // ends with the process).
    void OnEndRequest(int signal) override;

    CPlayDlg* Dialog() { return m_dlg.get(); }
    static const WMessageMap messageEntries;

    int OnMouseMove(WPARAM wParam, LPARAM lParam);
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    int OnLButtonUp(WPARAM wParam, LPARAM lParam);
    int OnRButtonDown(WPARAM wParam, LPARAM lParam);
    int OnKeyDown(WPARAM wParam, LPARAM lParam);
    int OnMouseWheel(WPARAM wParam, LPARAM lParam);
    int OnClose(WPARAM wParam, LPARAM lParam);
    int OnPaint(WPARAM wParam, LPARAM lParam);
private:
    void Present();
    // The window takes the skin's shape; where the display cannot shape windows the launcher
    // says so once in its log and the plain rectangle stays.
    void Shape(WWindow& window, const std::vector<RegionRect>& region);
    // The open message box in a window of its own: made when a box opens, shown while it is
    // open, gone when it closes. False when no window could be made (the box is then drawn
    // over the dialog).
    bool OpenBoxWindow(CSkinMsgBox& box);
    void CloseBoxWindow();
    void PresentBox(bool force);
    bool FromBox() { return m_boxWindow.IsCreated() && MessageWindow() == &m_boxWindow; }
    // A press at (x, y) of `window` that may start a drag: where the window and the pointer
    // stood (the window stands still until the drag moves it, so the press's own place holds).
    void NotePress(WWindow& window, int x, int y);
    // Moves the dragged window by the pointer's way since the press, as the window system tells
    // it now: a burst of moves handled in one turn carries positions taken before the window
    // followed the first of them, and summing those would run the window ahead of the pointer.
    // Where the window system does not tell, by the event's offset (dx, dy).
    void FollowPointer(WWindow& window, int dx, int dy);

    std::unique_ptr<CPlayDlg> m_dlg;
    WCanvas m_canvas;
    WWindow m_boxWindow;
    CDib m_boxFrame;
    WCanvas m_boxCanvas;
    bool m_shapeRefusedLogged = false;
    bool m_pressKnown = false;
    int m_pressWindowX = 0, m_pressWindowY = 0, m_pressPointerX = 0, m_pressPointerY = 0;
};

// The dialog's frame: its client area stands this far inside the window, whose shape (and the
// skin bitmap) is in window coordinates.
constexpr int kDialogFrame = 3;
// Where a message box's window opens on the screen.
constexpr int kMsgBoxScreenX = 351;
constexpr int kMsgBoxScreenY = 288;
