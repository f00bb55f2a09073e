/*
 * Picks the text drawer afresh on each call, so installing null brings back the main window.
 */
#include "client/ui/ui_services.h"

#include "client/shell/main_window.h"


namespace {
CMainWindowText* g_installedText = nullptr;
}

CMainWindowText* MainWindowText() {
    if (g_installedText) return g_installedText;
    return g_mainWindow;
}

void SetMainWindowText(CMainWindowText* drawer) { g_installedText = drawer; }
