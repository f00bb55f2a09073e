#pragma once
// What the menus, input lines and standard dialogs of this folder need of the main window and
// of the game screen that owns them. The main window's text drawers are reached directly; the
// game screen's parts (cursor, notice pop-up, hover box, word filter, action clock) and the
// character-select screen go through hooks that their owners install, so that this folder
// never names those classes. Each hook may be left null: the step it stands for is skipped.
#include <cstdint>

class CMainWindowText;

// The text drawers of the main window: the installed drawer when one is set (tools and tests),
// else the main window itself; null while neither exists.
CMainWindowText* MainWindowText();
void SetMainWindowText(CMainWindowText* drawer);

// The game screen's parts are reached through g_dialogServices (client/ui/dialog_services.h).
#include "client/ui/dialog_services.h"
