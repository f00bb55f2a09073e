// Stand-in: the scene effects that the main window launches for the scene records. The
// effects code replaces these.
#include "client/shell/main_window.h"
#include "client/stubs/stub_log.h"

// Logs all eleven arguments in parameter order and changes no member, so tx and ty stand before sx
// and sy in the entry and a swapped pair shows up there.
void CMainWindow::LaunchFlyingEffect(int32_t effect, int tx, int ty, int sx, int sy, int32_t value, int a, int b, int c,
                                     int one, int flag) {
    STUB_CALL("CMainWindow::LaunchFlyingEffect", stub_log::Int(effect), stub_log::Int(tx), stub_log::Int(ty),
              stub_log::Int(sx), stub_log::Int(sy), stub_log::Int(value), stub_log::Int(a), stub_log::Int(b),
              stub_log::Int(c), stub_log::Int(one), stub_log::Int(flag));
}

// The nine arguments are logged in parameter order, which puts value sixth, between d and e.
void CMainWindow::CreateAreaEffect(int32_t id, int a, int b, int c, int d, int32_t value, int e, int f, int one) {
    STUB_CALL("CMainWindow::CreateAreaEffect", stub_log::Int(id), stub_log::Int(a), stub_log::Int(b),
              stub_log::Int(c), stub_log::Int(d), stub_log::Int(value), stub_log::Int(e), stub_log::Int(f),
              stub_log::Int(one));
}

// The id is logged third here, after x and y, while the two functions above log their effect or id
// first.
void CMainWindow::SetGroundEffect(int x, int y, int32_t id, int mode, int a, int b) {
    STUB_CALL("CMainWindow::SetGroundEffect", stub_log::Int(x), stub_log::Int(y), stub_log::Int(id),
              stub_log::Int(mode), stub_log::Int(a), stub_log::Int(b));
}
