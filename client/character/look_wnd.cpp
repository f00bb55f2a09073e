/*
 * Turns the look records into a dressed figure, twelve item slots and a few texts, and draws them.
 * Data goes one way: OnServerData picks the layout by the payload's first byte and stores what it
 * reads, and Draw shows the stored values. Sub-type 0 starts a new player and opens the window;
 * the item, text and look records fill in the rest. On the mouse side, OnMouseMove writes a slot
 * number into the shared hover box, and DrawHoverRow turns it back into an item.
 */
#include "client/character/look_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/shell/language_text.h"
#include "client/ui/hover_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kBlack = 0x000000, kPaleGold = 0xFFEC8B;
constexpr int kThirdLinePrefix = 223, kLevelLabel = 174;
// The ellipsis in the game's code page.
constexpr const char* kEllipsis = "\xA1\xAD";
// The cursor's item-under-the-mouse animation, and the mode it keeps besides the sticky ones.
constexpr int kItemCursorMode = 43, kPickCursorMode = 31;
// The figure's placeholder: a plain body with the first hair.
constexpr int kPlaceholderBody = 11, kPlaceholderHair = 51;
constexpr int kLookPreviewMode = 3;

CLookWnd* Window() { return g_winGame ? g_winGame->m_lookWnd : nullptr; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int32_t Colour(const CRecordReader& p, size_t at) { return static_cast<int32_t>(Rgb565ToRgb888(p.U16(at))); }

// x of a text centred in the window by its byte count, 7 pixels a character pair's half.
int CentredX(int width, const char* text) { return width / 2 - 7 * (static_cast<int>(std::strlen(text)) / 2); }

}  // namespace

// ---- shared with the steal window -----------------------------------------------------------

void ReadWordFields(std::string_view text, std::initializer_list<WordField> fields) {
    size_t at = 0;
    for (const WordField& f : fields) {
        if (!f.text || f.size == 0) continue;
        // Clearing the whole buffer ends the word with a zero and empties a field that gets no
        // word. With buffers of 4 bytes, "abcdef gh" fills three fields as "abc", "def" and "gh".
        // A field skipped above uses up no word.
        std::memset(f.text, 0, f.size);
        while (at < text.size() && IsBlank(text[at])) ++at;
        size_t n = 0;
        while (at < text.size() && !IsBlank(text[at]) && n + 1 < f.size) f.text[n++] = text[at++];
    }
}

void CutAtBracket(char* text) {
    if (char* bracket = std::strchr(text, '(')) *bracket = 0;
}

void ApplyFigureLook(CCharacter& figure) {
    if (g_winGame) figure.if_blit = g_winGame->m_frameCount;
    figure.action = 1;
    figure.m_partsDirty = 1;
    figure.LoadAnimation();
}

void DressFromFullLook(CCharacter& f, const CRecordReader& p) {
    f.cloth = p.I32(1);
    f.hair = p.I16(7);
    // Indexed by look part from 1, so entry 0 is only a filler. The parts are two-byte values four
    // bytes apart: part 3 is at 19, with its colour at 21.
    static constexpr size_t kPartAt[8] = {0, 11, 15, 19, 23, 27, 31, 35};
    for (int look = 1; look <= 7; ++look) *LookMember(&f, look) = p.I16(kPartAt[look]);
    f.weapon = p.U8(39);
    f.weaponlevel = p.U8(40);
    f.weaponlight = 0;
    // Entries not set here, such as 2 and 8, keep their old values; the look window zeroes the
    // array when a new player starts.
    int32_t* part = f.m_partColours;
    part[1] = Colour(p, 41);
    part[3] = Colour(p, 43);
    part[4] = Colour(p, 17);
    part[5] = Colour(p, 9);
    part[6] = Colour(p, 5);
    part[7] = Colour(p, 13);
    part[9] = Colour(p, 21);
    part[10] = Colour(p, 33);
    part[11] = Colour(p, 37);
    // Headwear that is really a hair style: the hair takes it, the headwear goes.
    int32_t* headwear = LookMember(&f, 3);
    // Must follow the reads above, because it replaces both the hair and its colour: entry 5 first
    // holds the colour at 9, then takes the headwear's colour at 21.
    if (IsHeadwearLook(*headwear)) {
        f.hair = *headwear - kHeadwearShift;
        *headwear = 0;
        part[5] = Colour(p, 21);
    }
}

void DressPlaceholder(CCharacter& f, int mode, int direction) {
    // Reset comes first so that the placeholder's own values are the ones that stay.
    f.Reset();
    f.cloth = kPlaceholderBody;
    f.action = 1;
    f.hair = kPlaceholderHair;
    f.iFlag = CCharacter::kOwn;
    f.m_partsDirty = 1;
    f.LoadAnimation();
    f.cur_dir = direction;
    f.m_previewMode = mode;
}

void DrawCellItem(WCanvas& canvas, int32_t itemId, int32_t count, int x, int y, int iconY) {
    // Count and icon are independent: without the text drawer the icon is still drawn, and a
    // missing picture leaves the count.
    if (CMainWindowText* t = MainWindowText(); t && count > 1) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(count));
        t->DrawText(x, y + 26, text, kWhite, 0, false);
        t->DrawText(x + 1, y + 27, text, kBlack, 0, false);
    }
    if (CPicture* icon = GetItemBagImage(itemId); IsPictureValid(icon)) {
        icon->m_sprite.SetUserData(255);
        canvas.SetPos(x + 16, iconY).Draw(icon->m_sprite, kDrawOpaque);
    }
}

// ---- the window -----------------------------------------------------------------------------

CLookWnd::CLookWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/look.dat");
        LoadBackground("menu/look/back.tcb");
        m_closeButton = AddButton(209, 20, "menu/share/close.tca", nullptr, CloseClick<Window>);
        m_leftButton = AddButton(86, 170, "menu/look/left.tca", nullptr, TurnLeftClick<Window>);
        m_rightButton = AddButton(168, 170, "menu/look/right.tca", nullptr, TurnRightClick<Window>);
    }
    Reset(0);
}

int CLookWnd::Reset(int) {
    m_open = 0;
    SetX(0);
    // Centres in a height of 550, so a window 300 high would start at y 125.
    SetY((550 - m_height) / 2);
    DressPlaceholder(*m_figure, kLookPreviewMode, 0);
    m_level = 0;
    m_levelText[0] = m_title[0] = m_thirdLine[0] = 0;
    for (Slot& s : m_slots) s = Slot{};
    std::memset(m_words, 0, sizeof m_words);
    m_lookText[0] = 0;
    return 1;
}

// ---- server data ----------------------------------------------------------------------------

void CLookWnd::OnServerData(const CRecordReader& p) {
    // Read as a signed byte, so that the negative sub-types match the cases below. The letters 'e'
    // to 'p' are twelve values in a row and give slots 0 to 11, just the size of m_slots.
    const int sub = p.I8(0);
    if (sub >= 'e' && sub <= 'p') {
        Slot& s = m_slots[sub - 'e'];
        s.itemId = p.I32(1);
        s.count = p.I16(5);
        s.flag = p.U8(7);
        std::memset(s.name, 0, sizeof s.name);
        // The name takes bytes 8 to 27 of the payload, as the description starts at 28; the extra
        // 1 is for the ending zero.
        p.CopyText(8, s.name, kRecordNameSize + 1);
        p.CopyText(28, s.description, sizeof s.description);
        ConvertTextInPlace(s.name);
        ConvertTextInPlace(s.description);
        return;
    }
    switch (sub) {
        case 0:
            ReadWordFields(p.Text(1), {{m_words[0], 200}, {m_words[1], 20}, {m_words[2], 40}, {m_words[3], 40},
                                       {m_words[4], 200}});
            CutAtBracket(m_words[0]);
            // Drops the previous player's items and part colours. The level, title and body stay
            // until their own records replace them.
            for (Slot& s : m_slots) s = Slot{};
            std::memset(m_figure->m_partColours, 0, sizeof m_figure->m_partColours);
            Show(true);
            break;
        case -6:
            // The level is a byte of its own; the three texts after it are single words, so a
            // blank would end the title and start the third line.
            m_level = p.U8(1);
            ReadWordFields(p.Text(2), {{m_levelText, sizeof m_levelText}, {m_title, sizeof m_title},
                                       {m_thirdLine, sizeof m_thirdLine}});
            break;
        case -1:
            // The short form leaves the hair and look parts 1 to 7 as they were.
            m_figure->cloth = p.I32(1);
            m_figure->m_partColours[1] = Colour(p, 5);
            m_figure->weapon = p.U8(7);
            m_figure->weaponlevel = p.U8(8);
            m_figure->weaponlight = 0;
            p.CopyText(9, m_lookText, sizeof m_lookText);
            ApplyFigureLook(*m_figure);
            break;
        case -2:
            DressFromFullLook(*m_figure, p);
            p.CopyText(45, m_lookText, sizeof m_lookText);
            ApplyFigureLook(*m_figure);
            break;
        default: break;
    }
}

void CLookWnd::ShortThirdLine(const char* text, char* out, size_t size) {
    // Counts bytes: 10 are shown whole, while 11 become the first 10 plus the two-byte ellipsis.
    if (std::strlen(text) > kThirdLineShown)
        std::snprintf(out, size, "%.*s%s", kThirdLineShown, text, kEllipsis);
    else
        std::snprintf(out, size, "%s", text);
}

// ---- input ----------------------------------------------------------------------------------

int CLookWnd::CellAt(int dx, int dy) const {
    // Both edges count, so neighbouring cells overlap and the lower index wins: at dx 30, dy 132
    // both cell 0 (93 to 133) and cell 1 (132 to 172) match, and cell 0 is returned.
    for (int c = 0; c < kCells; ++c)
        if (dx >= kCellX[c] && dx <= kCellX[c] + kCellSize && dy >= kCellY[c] && dy <= kCellY[c] + kCellSize) return c;
    return -1;
}

int CLookWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int dx = LocalX(lParam), dy = LocalY(lParam);
    if (CImageButton* b = ButtonAt(dx, dy)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (dx > 166 && dx < 330 && dy > 45 && dy <= 208) return 1;  // the figure's place
    BeginDrag();
    return 0;
}

int CLookWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) { return ReleaseButtonUnderMouse(wParam, lParam) ? 1 : 0; }

int CLookWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    // A right click on a button leaves the window open.
    if (!ButtonAt(LocalX(lParam), LocalY(lParam))) Show(false);
    return 0;
}

int CLookWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int dx = LocalX(lParam), dy = LocalY(lParam);
    if (CImageButton* b = ButtonAt(dx, dy)) {
        HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr;
    // Reset before the cell's anchor, owner and index are written, so that it cannot undo them.
    if (box) box->ResetAt(this, static_cast<int>(lParam));
    const int c = CellAt(dx, dy);
    if (c < 0) {
        CancelCursorModeUnlessKept();
        return 0;
    }
    const int slot = kCellSlot[c];
    if (box) {
        box->SetAnchor(m_y + kCellY[c] + 60, m_y + kCellY[c] + 60, m_x + kCellX[c] + 20, 1);
        box->m_owner = this;
        // Slots are passed counted from 1: cell 3 shows slot 6 and stores 7, and DrawHoverRow
        // takes the 1 off again. An empty slot is stored too and turned away there by its name.
        box->m_index = slot + 1;
    }
    CMouseCursor* cursor = g_winGame ? g_winGame->m_cursor : nullptr;
    if (cursor && m_slots[slot].name[0]) {
        const int mode = cursor->m_mode;
        // Each mouse move over the cell comes through here, so the mode is set only when it is not
        // already on.
        if (mode != kItemCursorMode && mode != kPickCursorMode && !CMouseCursor::IsStickyMode(mode))
            cursor->SetMode(kItemCursorMode, nullptr);
    }
    return 1;
}

bool CLookWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CLookWnd* w = Window();
    // The hover box is shared, so a box owned by another window is refused with false.
    if (!w || box.m_owner != w) return false;
    if (box.m_index < 1 || box.m_index > kCells) return false;
    const Slot& s = w->m_slots[box.m_index - 1];
    if (!s.name[0]) return false;
    box.DrawItemBox(target, GetItemBigImage(s.itemId), s.description, 2);
    return true;
}

// ---- drawing --------------------------------------------------------------------------------

void CLookWnd::Draw(WCanvas& canvas) {
    CMainWindowText* t = MainWindowText();
    char text[128];
    if (t) {
        // CentredX allows 7 pixels a byte and rounds odd lengths down: in a width of 280, 12 or 13
        // bytes both start at 140 - 42 = 98.
        t->DrawPlainText(m_x + CentredX(m_width, m_title), m_y + 15, m_title, kWhite);
        if (m_thirdLine[0]) {
            char shown[32];
            ShortThirdLine(m_thirdLine, shown, sizeof shown);
            std::snprintf(text, sizeof text, "%s%s", LanguageLine(kThirdLinePrefix), shown);
            t->DrawTextWrapped(m_x + CentredX(m_width, text), m_y + 193, text, kPaleGold, 0, false, false, false,
                               nullptr);
        }
        std::snprintf(text, sizeof text, "%s  %s:%d", m_levelText, LanguageLine(kLevelLabel), m_level);
        t->DrawPlainText(m_x + CentredX(m_width, text), m_y + 55, text, kWhite);
    }
    for (int c = 0; c < kCells; ++c) {
        // Cells are screen places and slots are the record's order: cell 1 shows slot 3, which the
        // 'h' record fills.
        const Slot& s = m_slots[kCellSlot[c]];
        if (!s.name[0]) continue;
        const int x = m_x + kCellX[c], y = m_y + kCellY[c];
        DrawCellItem(canvas, s.itemId, s.count, x, y, y + 17);
    }
    if (m_figure) m_figure->DrawAt(canvas, m_x + 133, m_y + 178, nullptr);
    DrawButtons(canvas);
    DrawBackground(canvas);
}
