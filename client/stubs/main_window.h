#pragma once
// Stand-in: the parts of the main window that the record dispatcher uses.
#include <cstdint>

#include "client/stubs/stub_log.h"

class CMainWindow {
public:
    void UpdateTitle() { STUB_CALL("CMainWindow::UpdateTitle"); }
    // Moves the current canvas (the engine's WCanvas::MoveTo).
    void MoveCanvasTo(int x, int y) { STUB_CALL("CMainWindow::MoveCanvasTo", stub_log::Int(x), stub_log::Int(y)); }
    void LaunchFlyingEffect(int32_t effect, int tx, int ty, int sx, int sy, int32_t value, int a, int b, int c, int one,
                            int flag) {
        STUB_CALL("CMainWindow::LaunchFlyingEffect", stub_log::Int(effect), stub_log::Int(tx), stub_log::Int(ty),
                  stub_log::Int(sx), stub_log::Int(sy), stub_log::Int(value), stub_log::Int(a), stub_log::Int(b),
                  stub_log::Int(c), stub_log::Int(one), stub_log::Int(flag));
    }
    void CreateAreaEffect(int32_t id, int a, int b, int c, int d, int32_t value, int e, int f, int one) {
        STUB_CALL("CMainWindow::CreateAreaEffect", stub_log::Int(id), stub_log::Int(a), stub_log::Int(b),
                  stub_log::Int(c), stub_log::Int(d), stub_log::Int(value), stub_log::Int(e), stub_log::Int(f),
                  stub_log::Int(one));
    }
    int m_viewX = 0;   // world-view offsets
    int m_viewY = 0;
};

extern CMainWindow* g_mainWindow;
extern void* g_hInstance;   // first argument of every window constructor
extern int g_exiting;       // 1 once the player quit or the engine loop returned
extern int g_debugEcho;     // hexadecimal echo of every short record into the chat
