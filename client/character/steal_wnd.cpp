/*
 * Runs the window in which the player looks over a target and clicks an item to try to steal it.
 * Server records fill the slots, the words and the figure; drawing, hovering and clicking then
 * read that state. A record of sub-type 0 has to come first, because it sets the target id,
 * empties the slots and opens the window, while item and look records fill in the rest. Grid cells
 * count from 1 and slots from 0, so cell n stands for m_slots[n - 1]. A click sends a command and
 * leaves the slots as they are.
 */
#include "client/character/steal_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/character/look_wnd.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/modifier_keys.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr int kCloseTooltip = 19, kHelpTooltip = 329;
constexpr int kStealPreviewMode = 4;
constexpr int kNameWidth = 44;

// Looks the window up afresh on each call, so the button handlers and the static hover function
// need no pointer of their own. Null without a game object.
CStealWnd* Window() { return g_winGame ? g_winGame->m_stealWnd : nullptr; }

int32_t Colour(const CRecordReader& p, size_t at) { return static_cast<int32_t>(Rgb565ToRgb888(p.U16(at))); }

}  // namespace

CStealWnd::CStealWnd(void*, int, int, int, int) {
    {
        // The packs object lives until the end of this inner block, so loads that rely on it
        // belong inside.
        CWindowPacks packs("menu/steal.dat");
        LoadBackground("menu/steal/back.tcb");
        m_selectionBox.LoadTcb("menu/share/selbox.tcb");
        m_closeButton =
            AddButton(216, 8, "menu/steal/close.tca", nullptr, CloseClick<Window>, LanguageLine(kCloseTooltip));
        m_leftButton = AddButton(70, 40, "menu/steal/left.tca", nullptr, TurnLeftClick<Window>);
        m_rightButton = AddButton(85, 40, "menu/steal/right.tca", nullptr, TurnRightClick<Window>);
        // The help button has no action of its own.
        m_helpButton = AddButton(194, 8, "menu/steal/help.tca", nullptr, nullptr, LanguageLine(kHelpTooltip));
    }
    Reset(0);
}

void CStealWnd::Show(bool open) {
    m_open = open ? 1 : 0;
    if (g_dialogServices.updateWindowStack) g_dialogServices.updateWindowStack(this);
    m_dirty = 1;
}

// Closes by writing m_open directly, not through Show, so the window stack callback does not run
// here.
int CStealWnd::Reset(int) {
    m_open = 0;
    // Centres the window in an area of 800 by 550: a width of 250 gives x = (800 - 250) / 2 = 275.
    SetX((800 - m_width) / 2);
    SetY((550 - m_height) / 2);
    m_targetId = 0;
    m_selectedCell = 0;
    for (Slot& s : m_slots) s = Slot{};
    std::memset(m_words, 0, sizeof m_words);
    m_lookText[0] = 0;
    DressPlaceholder(*m_figure, kStealPreviewMode, 1);
    return 1;
}

// ---- server data ----------------------------------------------------------------------------

void CStealWnd::TakeItem(int slot, const CRecordReader& p) {
    Slot& s = m_slots[slot];
    // Starting from an empty slot keeps the tail of a longer earlier text from staying behind the
    // new one.
    s = Slot{};
    // Marks the slot as occupied whatever the item id is, and is the number the steal command
    // sends back.
    s.number = slot + 1;
    s.itemId = p.I32(1);
    s.count = p.I16(5);
    s.flag = p.U8(7);
    // The name field is the 12 bytes from 8 to 19, so the description begins at 20.
    p.CopyText(8, s.name, kRecordNameSize + 1);
    p.CopyText(20, s.description, sizeof s.description);
}

void CStealWnd::OnServerData(const CRecordReader& p) {
    const int sub = p.I8(0);
    // Both ranges fill the slots from 0 up: sub-types 1 and 77 each write slot 0. The first ends
    // at slot 22, the second at 108 - 77 = 31, the last slot there is, so a wider second range
    // would write past the array.
    if (sub >= 1 && sub <= 23) return TakeItem(sub - 1, p);
    if (sub >= 77 && sub <= 108) return TakeItem(sub - 77, p);
    CCharacter& f = *m_figure;
    switch (sub) {
        case 0:
            m_targetId = p.I32(1);
            ReadWordFields(p.Text(5), {{m_words[0], 200}, {m_words[1], 20}, {m_words[2], 40}, {m_words[3], 40},
                                       {m_words[4], 200}});
            CutAtBracket(m_words[0]);
            // Item records replace just their own slot, so without this the previous target's
            // items would remain among the new ones.
            for (Slot& s : m_slots) s = Slot{};
            for (int k = 0; k < 4; ++k) f.m_partColours[k] = 0;
            Show(true);
            break;
        case -1:
            f.cloth = p.I8(1);
            f.hair = p.I8(10);
            f.weapon = p.I8(15);
            f.weaponlevel = p.I8(16);
            f.weaponlight = 0;
            // Part indices do not follow the record's order: byte 11 goes to part 6 and byte 13 to
            // part 3.
            f.m_partColours[1] = Colour(p, 2);
            f.m_partColours[2] = Colour(p, 4);
            f.m_partColours[3] = Colour(p, 13);
            f.m_partColours[4] = Colour(p, 6);
            f.m_partColours[5] = Colour(p, 8);
            f.m_partColours[6] = Colour(p, 11);
            p.CopyText(17, m_lookText, sizeof m_lookText);
            // Comes after the fields are set, so that the look is applied from the new values.
            ApplyFigureLook(f);
            break;
        case -2:
            DressFromFullLook(f, p);
            p.CopyText(45, m_lookText, sizeof m_lookText);
            ApplyFigureLook(f);
            break;
        default: break;  // 24..76, 109 and above, −3 and below
    }
}

// ---- input ----------------------------------------------------------------------------------

int CStealWnd::GridCellAt(int dx, int dy) {
    // These limits keep the division below within 6 columns and 4 rows: (233 - 18) / 36 = 5 and
    // (375 - 224) / 38 = 3, so the highest cell is 5 + 18 + 1 = 24.
    if (dx < kGridX || dx > 233 || dy < kGridY || dy > 375) return 0;
    // The point (100, 270) lies in column 82 / 36 = 2 and row 46 / 38 = 1, which gives cell 2 + 6
    // + 1 = 9.
    return (dx - kGridX) / kGridStepX + kGridColumns * ((dy - kGridY) / kGridStepY) + 1;
}

// Buttons are tried first, then the grid. A press anywhere else, side cells included, starts a
// drag and returns 0.
int CStealWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int dx = LocalX(lParam), dy = LocalY(lParam);
    if (CImageButton* b = ButtonAt(dx, dy)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    const int cell = GridCellAt(dx, dy);
    if (cell == 0) {
        BeginDrag();
        return 0;
    }
    m_selectedCell = cell;
    const Slot& s = m_slots[cell - 1];
    // An empty cell can be selected but sends nothing. Cell 9 with target 500 sends "pf 3632 500
    // 9"; even two 11-character numbers make 33 characters, so the line fits and n is its true
    // length.
    if (s.number > 0) {
        char line[64];
        const int n = std::snprintf(line, sizeof line, "pf %d %d %d\r\n", kStealSkill, static_cast<int>(m_targetId),
                                    static_cast<int>(s.number));
        SendCommand(line, n);
    }
    return 1;
}

int CStealWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) { return ReleaseButtonUnderMouse(wParam, lParam) ? 1 : 0; }

// A right click closes the window unless it falls on a button or the grid, where it is swallowed.
int CStealWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int dx = LocalX(lParam), dy = LocalY(lParam);
    if (ButtonAt(dx, dy) || (dx > 17 && dx < 234 && dy >= 224 && dy < 376)) return 1;
    Show(false);
    return 0;
}

int CStealWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int dx = LocalX(lParam), dy = LocalY(lParam);
    if (CImageButton* b = ButtonAt(dx, dy)) {
        HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr;
    // The box is reset before the cell tests, so the anchor, owner and index set below have the
    // last word.
    if (box) box->ResetAt(this, static_cast<int>(lParam));
    if (dx > 17 && dx < 234 && dy >= 224 && dy < 376) {
        const int c = (dx - kGridX) / kGridStepX, r = (dy - kGridY) / kGridStepY;
        // Gives the same number as GridCellAt. Leaving the grid does not clear it, so the last
        // cell stays marked.
        m_selectedCell = c + kGridColumns * r + 1;
        if (box) {
            box->SetAnchor(m_y + 277 + 44 * r, m_y + 233 + 44 * r, m_x + 45 + 44 * c, 1);
            box->m_owner = this;
            box->m_index = m_selectedCell;
        }
        return 1;
    }
    for (int k = 0; k < kSideCells; ++k) {
        const int x = kSideX[k], y = kSideY[k];
        // Side cells stand 36 apart but are tested 40 high, so neighbours overlap: y = 75 fits
        // both the first (37 to 77) and the second (73 to 113), and the earlier in the table wins.
        if (dx >= x && dx <= x + kCellSize && dy >= y && dy <= y + kCellSize) {
            if (box) {
                box->SetAnchor(m_y + y + 44, m_y + y, m_x + x + 20, 1);
                box->m_owner = this;
                // The index counts from 1, as in the grid: slot 24 becomes 25, and DrawHoverRow
                // subtracts the 1 again.
                box->m_index = kSideSlot[k] + 1;
            }
            return 1;
        }
    }
    CancelCursorModeUnlessKept();
    return 0;
}

// False means the row is not this window's or the index is out of range. An empty slot still
// returns true, with nothing drawn.
bool CStealWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CStealWnd* w = Window();
    if (!w || box.m_owner != w) return false;
    if (box.m_index < 1 || box.m_index > kSlots - 1) return false;
    const Slot& s = w->m_slots[box.m_index - 1];
    if (s.number > 0) box.DrawCentredBox(target, s.description);
    return true;
}

// ---- drawing --------------------------------------------------------------------------------

void CStealWnd::DrawItem(WCanvas& canvas, const Slot& s, int x, int y, bool withName) {
    CMainWindowText* t = MainWindowText();
    if (t && withName) {
        t->DrawTextWrapped(x, y, s.name, kWhite, kNameWidth, false, false, false, nullptr);
        t->DrawTextWrapped(x + 1, y + 1, s.name, kBlack, kNameWidth, false, false, false, nullptr);
    }
    DrawCellItem(canvas, s.itemId, s.count, x, y, y + 16);
}

void CStealWnd::Draw(WCanvas& canvas) {
    if (CMainWindowText* t = MainWindowText()) {
        t->DrawText(m_x + 100, m_y + 11, m_words[0], kWhite, 0, false);
        t->DrawText(m_x + 40, m_y + 11, m_words[2], kWhite, 0, false);
    }
    for (int k = 0; k < kSideCells; ++k) {
        // Slots 16 to 22 also lie within the 24 grid slots and so appear in both places; slot 24
        // is drawn only here.
        const Slot& s = m_slots[kSideSlot[k]];
        if (s.name[0]) DrawItem(canvas, s, m_x + kSideX[k], m_y + kSideY[k], false);
    }
    const bool altHeld = g_modifierKeys && g_modifierKeys->m_alt;
    for (int i = 0; i < kGridCells; ++i) {
        // Slot 8 falls in column 2, row 1, so it is drawn 18 + 72 = 90 right of and 224 + 38 = 262
        // below the window's corner.
        const int x = m_x + kGridX + kGridStepX * (i % kGridColumns), y = m_y + kGridY + kGridStepY * (i / kGridColumns);
        if (m_slots[i].number > 0) DrawItem(canvas, m_slots[i], x, y, altHeld);
        // The selection box marks the cell under the mouse or last clicked, empty or not.
        if (i + 1 == m_selectedCell && m_selectionBox.m_data) {
            m_selectionBox.m_sprite.SetUserData(255);
            canvas.SetPos(x, y).Draw(m_selectionBox.m_sprite, kDrawOpaque);
        }
    }
    if (m_figure) m_figure->DrawAt(canvas, m_x + 122, m_y + 158, nullptr);
    DrawButtons(canvas);
    DrawBackground(canvas);
}
