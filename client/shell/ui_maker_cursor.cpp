// The layout tool's view of the game screen's mouse cursor, kept apart from the tool so that
// the tool's own edit box and the screens' headers do not meet.
#include "client/stubs/mouse_cursor.h"
#include "client/stubs/win_game.h"

namespace ui_maker {

// The cursor's action mode; -1 while there is no game screen or cursor.
int CursorMode() {
    CMouseCursor* cursor = g_winGame ? g_winGame->m_mouseCursor : nullptr;
    return cursor ? cursor->m_actionMode : -1;
}

void CancelCursorMode() {
    if (CMouseCursor* cursor = g_winGame ? g_winGame->m_mouseCursor : nullptr) cursor->CancelMode();
}

}  // namespace ui_maker
