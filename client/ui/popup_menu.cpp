/*
 * Builds, draws and operates pop-up menus, and routes the mouse to them through a global registry.
 * AddItem grows the frame to fit its texts, OpenAt places the menu, moves record the pointer and
 * the hovered row, and a click runs that row's callback on the target widget. A click relies on
 * the position stored by the last move, so moves must be routed first. Registry order decides
 * priority: the menu registered last is asked first. Constructor and destructor keep the registry
 * in step with the living menus.
 */
#include "client/ui/popup_menu.h"

#include <cstdio>
#include <cstring>

#include "client/shell/language_text.h"
#include "client/ui/coloured_text.h"
#include "client/ui/game_area.h"
#include "client/ui/main_window_text.h"
#include "client/ui/picture.h"
#include "client/ui/ui_services.h"
#include "client/ui/widget.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/font.h"

namespace {

// Items whose text is one of these language lines stand out in style 1.
constexpr int kCyanItemLine = 213;
constexpr int kYellowItemLine = 291;

constexpr int kRegistryRoom = 50;
CPopupMenu* g_menus[kRegistryRoom] = {};
int g_menuCount = 0;

bool SameAsLine(const char* text, int line) {
    const char* l = LanguageLine(line);
    // An empty language line matches nothing, so items with empty text do not get a special
    // colour.
    return l[0] != 0 && std::strcmp(text, l) == 0;
}

}  // namespace

CPopupMenu::CPopupMenu(CWidget* target, int style) : m_style(style), m_target(target) {
    WFile::OpenDataFile("menu/share.dat");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            char path[64];
            std::snprintf(path, sizeof path, "menu/share/hole/%d/%d%d.tcb", style == 2 ? 2 : 1, r, c);
            // Pieces are stored row by row: 0 to 2 are the top, 3 to 5 the middle and 6 to 8 the
            // bottom. The size calculations in AddItem rely on these indices.
            m_pieces[r * 3 + c] = new CPicture;
            m_pieces[r * 3 + c]->LoadTcb(path, 0, 0);
        }
    m_arrow = new CPicture;
    m_arrow->LoadTcb("menu/share/arrowhead/arrhead.tcb", 0, 0);
    for (int i = 0; i < kMaxItems; ++i) m_args[i] = 1;
    // The index is -1 when the registry is full; such a menu gets no routed mouse input, and the
    // destructor skips the removal.
    m_registryIndex = RegisterPopupMenu(this);
}

CPopupMenu::~CPopupMenu() {
    for (CPicture*& p : m_pieces) {
        delete p;
        p = nullptr;
    }
    delete m_arrow;
    m_arrow = nullptr;
    if (m_registryIndex >= 0) UnregisterPopupMenu(m_registryIndex);
    m_bar.Destroy();
}

int CPopupMenu::PieceWidth(int index) const {
    const CPicture* p = m_pieces[index];
    return p && p->m_sprite.IsValid() ? p->m_sprite.GetW() : 0;
}

int CPopupMenu::PieceHeight(int index) const {
    const CPicture* p = m_pieces[index];
    return p && p->m_sprite.IsValid() ? p->m_sprite.GetH() : 0;
}

void* CPopupMenu::CallbackObject(int32_t offset) const {
    if (!m_target) return nullptr;
    // The cast to void* yields the start of the complete object, whatever its class, and the
    // callback's offset is counted from there. Adding the offset to the CWidget pointer could miss
    // when that base does not lie at the start.
    return static_cast<char*>(dynamic_cast<void*>(m_target)) + offset;
}

void CPopupMenu::AddItem(const char* text, uint8_t arrow) {
    if (m_count >= kMaxItems) return;
    if (!text) text = "";

    // Width of the text, each byte measured alone in the main window's font.
    int w = 0;
    CMainWindowText* drawer = MainWindowText();
    WFont* font = drawer ? drawer->m_fonts.arial14 : nullptr;
    if (font)
        for (const char* p = text; *p && p - text < kTextSize - 1; ++p) w += WChar(font, uint8_t(*p), 0).GetWidth();

    // The frame only widens. With a left piece of 8, a step of 10, a right piece of 8 and a text
    // of 35, the width goes 8, 18, 28, 38 and ends at 46, with 5 columns.
    if (w > m_widest) {
        m_widest = w;
        m_width = PieceWidth(0);
        m_columns = 1;
        const int step = PieceWidth(1);
        // A missing edge piece would never widen the frame: stop instead of looping.
        while (m_width < m_widest && step > 0) {
            m_width += step;
            ++m_columns;
        }
        m_width += PieceWidth(2);
        ++m_columns;
    }

    // Rows: enough to pass the items already listed, plus the bottom edge.
    int sum = 0, rows = 0;
    // m_count does not yet include the new item. If an item were 20 high, with one item listed, a
    // top piece of 10 and side pieces of 8, the sum goes 10, 18, 26 and stops after 3 rows; m_rows
    // becomes 5.
    while (sum <= m_count * ItemHeight()) {
        const int h = PieceHeight(rows == 0 ? 0 : 3);
        if (h <= 0) break;
        sum += h;
        ++rows;
    }
    m_height = sum + PieceHeight(7) + PieceHeight(6);
    m_rows = rows + 2;

    std::memset(m_texts[m_count], 0, kTextSize);
    CopyTextCut(m_texts[m_count], kTextSize, text);
    m_hasArrow[m_count] = arrow;
    ++m_count;

    // The highlight bar follows the width. While every text is empty the menu has no width
    // and no item can be hovered, so no bar is made.
    if (m_widest > 0) {
        m_bar.Destroy();
        // Three pixels are left free on each side, which matches the offset of 3 at which Draw
        // places the bar.
        if (m_width - 6 > 0 && m_bar.Create(m_width - 6, 14)) m_bar.Clear(RgbTo565(uint32_t(m_barColour)));
    }
}

// Closes and empties the menu for reuse. Texts and arrow flags stay in their arrays, because
// AddItem overwrites a slot before the count covers it; the target, style, hover callback and
// registration also remain.
void CPopupMenu::Clear() {
    for (int i = 0; i < kMaxItems; ++i) {
        m_callbacks[i] = PopupItemCallback{};
        m_args[i] = 1;
    }
    m_x = m_y = 0;
    m_rows = m_columns = 0;
    m_width = m_height = 0;
    m_mouseX = m_mouseY = 0;
    m_hovered = 0;
    m_openX = m_openY = 0;
    m_hot = 0;
    m_open = 0;
    m_count = 0;
    m_widest = 0;
    m_ran = 0;
}

int CPopupMenu::OpenAt(int x, int y) {
    // A menu filled to kMaxItems counts as unusable here and in the move, click and draw methods,
    // so at most kMaxItems - 1 items can be shown.
    if (m_count >= kMaxItems) return -1;
    m_x = m_openX = x;
    m_y = m_openY = y;
    m_open = 1;
    m_ran = 0;
    return 1;
}

int CPopupMenu::SetHoverArea(int x, int y, int w, int h) {
    m_hoverArea[0] = x;
    m_hoverArea[1] = y;
    m_hoverArea[2] = w;
    m_hoverArea[3] = h;
    return 1;
}

bool CPopupMenu::Inside(int x, int y) const {
    // The comparisons are strict, so the row division in the callers stays within 0 to m_count -
    // 1. The height tested is that of the items, not of the frame.
    return m_x < x && x < m_x + m_width && m_y < y && y < m_y + m_count * ItemHeight();
}

// Returns the hovered row + 1, 0 when the pointer is outside, or -3 when the menu is closed or
// full; the router treats just the positive values as handled. The position is stored even for a
// closed menu.
int CPopupMenu::OnMouseMove(void* window, int point) {
    m_mouseX = CWidget::MouseX(point);
    m_mouseY = CWidget::MouseY(point);
    if (g_dialogServices.cancelCursorMode) g_dialogServices.cancelCursorMode();
    if (m_count >= kMaxItems || !m_open) return -3;

    const bool inside = Inside(m_mouseX, m_mouseY);
    if (inside) {
        m_hot = 1;
        m_hovered = (m_mouseY - m_y) / ItemHeight();
        // The width and height of the hover area act as a switch: both must be non-zero. A
        // repeated event with the same window and point does not run the callback again.
        if (m_hoverArea[2] != 0 && m_hoverArea[3] != 0 && m_hoverCallback.method &&
            (window != m_lastWindow || point != m_lastPoint))
            if (void* object = CallbackObject(m_hoverCallback.offset)) m_hoverCallback.method(object, window, point);
    } else {
        m_hot = 0;
        m_hovered = -1;
    }
    m_lastWindow = window;
    m_lastPoint = point;
    return m_hovered + 1;
}

// Ignores its arguments and uses the position from the last OnMouseMove. Returns 1 only when an
// item's callback ran, so other clicks remain available to the next menu.
int CPopupMenu::Click(void*, int) {
    m_ran = 0;
    if (m_count >= kMaxItems || !m_open) return 0;
    // Closed before the callback runs, so a callback may open the menu again. A click outside the
    // items closes it too.
    m_open = 0;
    if (!Inside(m_mouseX, m_mouseY)) return 0;
    const int item = (m_mouseY - m_y) / ItemHeight();
    if (item < 0 || item >= m_count || !m_callbacks[item].method) return 0;
    void* object = CallbackObject(m_callbacks[item].offset);
    if (!object) return 0;
    m_callbacks[item].method(object, m_args[item]);
    // Written after the callback returns, so the callback must not destroy this menu.
    m_ran = 1;
    return 1;
}

void CPopupMenu::Draw(WCanvas& canvas) {
    if (m_count >= kMaxItems || !m_open) return;
    // Drawn where the game area lies on the canvas, which the ground view's slide moves.
    const int ox = m_x + canvas.GetOriginX(), oy = m_y + canvas.GetOriginY();

    // Arrows of submenu items.
    const int arrowW = m_arrow && m_arrow->m_sprite.IsValid() ? m_arrow->m_sprite.GetW() : 0;
    // What is drawn first lies on top, so arrows and texts come before the highlight bar, and the
    // frame comes last.
    for (int i = 0; i < m_count; ++i)
        if (m_hasArrow[i] && arrowW > 0)
            canvas.SetPos(ox + m_width - arrowW - 7, oy + i * ItemHeight() + 5).Draw(m_arrow->m_sprite);

    // Texts: the hovered one first in its own colour, so that it lies on top.
    if (CMainWindowText* text = MainWindowText()) {
        auto drawItem = [&](int i, int colour) {
            const int tx = ox + 5, ty = oy + i * ItemHeight() + 5;
            if (m_style == 2) {
                text->DrawTextWrapped(tx, ty, m_texts[i], colour, 0, false, true, false, nullptr);
            } else {
                text->DrawText(tx, ty, m_texts[i], colour, 0, false);
            }
        };
        // The hovered item is drawn again by the loop below, in its ordinary colour and underneath
        // this one.
        if (m_hot == 1 && m_hovered >= 0 && m_hovered < m_count) drawItem(m_hovered, m_hoverTextColour);
        for (int i = 0; i < m_count; ++i) {
            int colour = m_textColour;
            if (m_style != 2) {
                if (SameAsLine(m_texts[i], kCyanItemLine)) colour = 0x00FFFF;
                else if (SameAsLine(m_texts[i], kYellowItemLine)) colour = 0xFFFF00;
            }
            drawItem(i, colour);
        }
    }

    if (m_hot == 1 && m_bar.IsValid()) canvas.SetPos(ox + 3, oy + m_hovered * ItemHeight() + 5).Draw(m_bar);

    // The frame, row by row.
    const int rows = m_rows < 2 ? 2 : m_rows;
    const int columns = m_columns < 2 ? 2 : m_columns;
    int py = oy;
    for (int r = 0; r < rows; ++r) {
        // The first row uses the top pieces, the last the bottom pieces, and the rows between
        // repeat the middle: 5 rows give 0, 1, 1, 1, 2. Columns follow the same scheme.
        const int pieceRow = r == 0 ? 0 : (r == rows - 1 ? 2 : 1);
        int px = ox, lastHeight = 0;
        for (int c = 0; c < columns; ++c) {
            const int pieceColumn = c == 0 ? 0 : (c == columns - 1 ? 2 : 1);
            CPicture* piece = m_pieces[pieceRow * 3 + pieceColumn];
            // A missing piece takes no space, so the pieces after it move left.
            if (!piece || !piece->m_sprite.IsValid()) continue;
            canvas.SetPos(px, py).Draw(piece->m_sprite);
            px += piece->m_sprite.GetW();
            lastHeight = piece->m_sprite.GetH();
        }
        py += lastHeight;
    }
}

// ---- registry -------------------------------------------------------------------------------

int RegisterPopupMenu(CPopupMenu* menu) {
    if (g_menuCount >= CPopupMenu::kMaxRegistered) return -1;
    g_menus[g_menuCount] = menu;
    return g_menuCount++;
}

void UnregisterPopupMenu(int index) {
    if (index < 0 || index >= g_menuCount) return;
    for (int i = index; i + 1 < g_menuCount; ++i) {
        g_menus[i] = g_menus[i + 1];
        // Menus behind the gap move down one place, and their stored index must follow, because
        // their destructors pass it back here. Removing index 1 of 4 turns 2 and 3 into 1 and 2.
        if (g_menus[i]) g_menus[i]->m_registryIndex -= 1;
    }
    g_menus[--g_menuCount] = nullptr;
}

int PopupMenuCount() { return g_menuCount; }

CPopupMenu* PopupMenuAt(int index) { return index >= 0 && index < g_menuCount ? g_menus[index] : nullptr; }

namespace {
// An open menu is out of reach while its target widget is closed; one without a target depends on
// its own state alone.
bool Reachable(CPopupMenu* menu) { return menu && menu->IsOpen() && (!menu->Target() || menu->Target()->IsOpen()); }
}  // namespace

int RoutePopupMenuMove(void* window, int point) {
    for (int i = g_menuCount - 1; i >= 0; --i) {
        CPopupMenu* menu = g_menus[i];
        if (Reachable(menu) && menu->OnMouseMove(window, point) > 0) return 1;
    }
    return 0;
}

CPopupMenu* PopupMenuUnder(int x, int y) {
    for (int i = g_menuCount - 1; i >= 0; --i) {
        CPopupMenu* menu = g_menus[i];
        // Inside does not test for a full menu, so the limit is checked here as in the mouse
        // methods.
        if (Reachable(menu) && menu->m_count < CPopupMenu::kMaxItems && menu->Inside(x, y)) return menu;
    }
    return nullptr;
}

int RoutePopupMenuClick(void* window, int point) {
    for (int i = g_menuCount - 1; i >= 0; --i) {
        CPopupMenu* menu = g_menus[i];
        // Click closes a menu even when it runs nothing, so a click outside them all closes the
        // reachable menus one after another. Once an item has run the loop ends, and it does not
        // touch the registry again after a callback that may have changed it.
        if (Reachable(menu) && menu->Click(window, point) > 0) return 1;
    }
    return 0;
}
