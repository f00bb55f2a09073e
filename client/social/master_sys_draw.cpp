/*
 * Puts language lines, pictures, text and popup menus on screen for several windows, and keeps no
 * state of its own. Text goes to the main window's text object and notices to a service callback;
 * both are skipped while their target is absent. A row menu is filled line by line with
 * AddMenuLine, then opened with OpenMenuOver.
 */
#include "client/social/master_sys_draw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/shell/language_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/main_window_text.h"
#include "client/ui/picture.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "client/ui/widget.h"
#include "platform/engine/canvas.h"

namespace master_sys {

const char* Shown(int line) { return DisplayText(const_cast<char*>(LanguageLine(line))); }

void Notice(int line) {
    if (g_dialogServices.showNotice) g_dialogServices.showNotice(LanguageLine(line));
}

void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y) {
    if (!picture.m_data) return;
    picture.m_sprite.SetUserData(255);
    canvas.SetPos(x, y).Draw(picture.m_sprite, kDrawOpaque);
}

void DrawRow(WCanvas& canvas, CPicture& picture, int x, int y, int count, int step) {
    if (step == 0) step = picture.m_width;
    for (int k = 0; k < count; ++k) DrawPicture(canvas, picture, x + k * step, y);
}

void Text(int x, int y, const char* text, int colour, int width) {
    if (CMainWindowText* t = MainWindowText()) t->DrawText(x, y, text, colour, width, false);
}

// A 4-byte text in a band of 100 from 10 starts at 10 + (100 - 28) / 2 = 46.
int CentredX(int left, int band, const char* text) { return left + (band - 7 * int(std::strlen(text))) / 2; }

// 3725 seconds give 1 hour and 125 / 60 = 2 minutes.
void HoursMinutes(char* out, size_t size, int seconds) {
    char hours[64], minutes[64];
    std::snprintf(hours, sizeof hours, "%s", Shown(kHoursLine));
    std::snprintf(minutes, sizeof minutes, "%s", Shown(kMinutesLine));
    std::snprintf(out, size, "%d%s%d%s", seconds / 3600, hours, seconds % 3600 / 60, minutes);
}

void AddMenuLine(CPopupMenu& menu, int line, PopupItemCallback callback) {
    menu.m_callbacks[menu.m_count] = callback;
    menu.m_args[menu.m_count] = 0;
    menu.AddItem(Shown(line), 0);
}

void OpenMenuInGameArea(CPopupMenu& menu, int x, int y) {
    // The outer max wins, so a menu larger than the area starts at 0.
    menu.OpenAt(std::max(0, std::min(x, kGameAreaWidth - menu.m_width)),
                std::max(0, std::min(y, kGameAreaHeight - menu.m_height)));
}

void OpenMenuOver(CPopupMenu& menu, const CWidget& window, int x, int y) {
    menu.SetHoverArea(window.m_x, window.m_y, window.m_width, window.m_height);
    OpenMenuInGameArea(menu, x, y);
    // The point is packed as in a mouse message: x in the low word, y in the high.
    menu.OnMouseMove(const_cast<CWidget*>(&window), x | (y << 16));
}

}  // namespace master_sys
