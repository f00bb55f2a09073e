#pragma once
// Drawing and notice helpers shared by the master system's windows and the windows of its family
// (bonus exchange, contribution, dissolving a relation).
#include <cstddef>

#include "client/net/record_reader.h"
#include "client/ui/coloured_text.h"
#include "client/ui/popup_menu.h"

class CPicture;
class CWidget;
class WCanvas;

namespace master_sys {

// A language line as the window shows it (display conversion in the text ring).
const char* Shown(int line);
// A language line in the notice popup.
void Notice(int line);
// A picture drawn opaque at a screen point; nothing without its art.
void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y);
// `count` copies of a picture from a screen point, `step` pixels apart (its width when 0).
void DrawRow(WCanvas& canvas, CPicture& picture, int x, int y, int count, int step = 0);
// A text in the main window's font at a screen point, cut to `width` pixels when above 0.
void Text(int x, int y, const char* text, int colour, int width = 0);
// x of a text centred in a band of `band` pixels from `left` (7 pixels a byte).
int CentredX(int left, int band, const char* text);
// The language lines of the hours and minutes units, as every other window that shows a time
// uses them.
constexpr int kHoursLine = 139, kMinutesLine = 600;
// "<hours><hours unit><minutes><minutes unit>" of a number of seconds (the seconds dropped).
void HoursMinutes(char* out, size_t size, int seconds);

// A player's row menu: an item of a language line with its callback (an empty one for the line
// that only closes the menu), and the menu opened at a screen point over its window.
void AddMenuLine(CPopupMenu& menu, int line, PopupItemCallback callback);
void OpenMenuOver(CPopupMenu& menu, const CWidget& window, int x, int y);
// Opens a menu at a point, moved left and up as far as it needs to lie whole in the game area:
// a menu opened beside the screen's edge would run off it with its items' texts.
void OpenMenuInGameArea(CPopupMenu& menu, int x, int y);

// A text field of `count` bytes at `offset`, up to its NUL, cut to the destination at a
// character boundary.
template <size_t N>
void CopyField(const CRecordReader& data, size_t offset, size_t count, char (&dst)[N]) {
    char field[512] = {};
    data.CopyText(offset, field, count + 1 < sizeof field ? count + 1 : sizeof field);
    CopyTextCut(dst, N, field);
}

}  // namespace master_sys
