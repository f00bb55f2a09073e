// The person window's status page: attribute points, the upgrade, the turning hero figure, the
// signature, the title list, the equipment cells and the values of the hero.
#include <cstdio>
#include <cstring>

#include "client/character/ark_wnd.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/character/person_wnd.h"
#include "client/game/win_game.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_wnd.h"
#include "client/shell/language_text.h"
#include "client/social/word_filter.h"
#include "client/ui/coloured_text.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/nine_slice.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

// Working copies of the attributes as full totals, not increments, indexed by attribute. Plus and
// minus move single points between them and g_freePointsEdit, so the sum stays the same until the
// copies are taken from the hero again.
int32_t g_attrEdit[5] = {};
int32_t g_freePointsEdit = 0;

// The three tables run in parallel: cell k holds bag slot m_equipSlots[k] and sits at X[k], Y[k]
// in the window. Cells are not in slot order; cell 0 is slot 100 at (136, 148).
const int32_t CPersonWnd::m_equipSlots[kEquipCells] = {100, 96, 97, 99, 98, 101, 102, 103, 104, 105, 106, 107};
const int32_t CPersonWnd::m_equipSlotX[kEquipCells] = {136, 79, 22, 22, 22, 79, 41, 117, 136, 117, 41, 136};
const int32_t CPersonWnd::m_equipSlotY[kEquipCells] = {148, 72, 110, 148, 186, 224, 224, 224, 110, 72, 72, 186};

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kGreen = 0x00FF00;
constexpr int kUseSpacingMs = 1000;
constexpr int kFlashStepMs = 30;
// Rows of the attribute block, top to bottom: the attribute, its label line and the y of the
// label and value texts.
constexpr int kRowAttribute[CPersonWnd::kAttributes] = {0, 1, 4, 2, 3};
constexpr int kRowLabel[CPersonWnd::kAttributes] = {834, 831, 579, 835, 836};
constexpr int kRowTextY[CPersonWnd::kAttributes] = {105, 129, 153, 177, 200};
// Hint lines of the empty equipment cells, by bag slot 96..107.
constexpr int kEmptyCellHint[CPersonWnd::kEquipCells] = {845, 350, 631, 632, 633, 349, 634, 634, 635, 630, 959, 960};

const char* Line(int n) { return LanguageLine(n); }

// Formats one command and sends it. Anything past 255 bytes is cut, which would also lose the
// closing line end, so a command has to stay below that.
void Send(const char* format, auto... args) {
    char line[256];
    // A line without arguments is sent as it is: a '%' in it is text, not a conversion.
    if constexpr (sizeof...(args) == 0)
        std::snprintf(line, sizeof line, "%s", format);
    else
        std::snprintf(line, sizeof line, format, args...);
    DialogSendCommand(line);
}

CPersonWnd* Window() { return g_winGame ? g_winGame->m_personWnd : nullptr; }
CItemBag* Bag() { return g_winGame ? g_winGame->m_itemBag : nullptr; }
CMouseCursor* Cursor() { return g_winGame ? g_winGame->m_cursor : nullptr; }

// The hero's five attributes in attribute order, and its free points.
int32_t HeroAttribute(int attribute) {
    if (!g_hero) return 0;
    // This order is the index order of g_attrEdit and the argument order of the "gift" command;
    // changing it means changing both.
    const int32_t values[5] = {g_hero->m_physique, g_hero->m_spirit, g_hero->m_strength, g_hero->m_endurance,
                               g_hero->m_speed};
    return attribute >= 0 && attribute < 5 ? values[attribute] : 0;
}
int32_t HeroFreePoints() { return g_hero ? g_hero->m_attributePoints : 0; }

void Notice(int line) {
    if (g_dialogServices.showNotice) g_dialogServices.showNotice(Line(line));
}

// Tries each byte position as the start of a tag, with the end of the text passed along as the
// limit.
bool HasColourTag(const char* text) {
    const char* end = text + std::strlen(text);
    for (const char* p = text; p < end; ++p)
        if (IsColorTag(p, end)) return true;
    return false;
}

// Cursor modes the status page leaves alone when the mouse rests on an equipment cell.
bool KeepsCursorMode(int mode) {
    // Mode 43, which the page sets over a filled cell, is in this set, so further mouse moves over
    // the cell do not set it again.
    return (mode >= 2 && mode <= 5) || mode == 8 || mode == 14 || mode == 16 || mode == 17 ||
           (mode >= 19 && mode <= 23) || (mode >= 31 && mode <= 35) || mode == 43 || mode == 55 || mode == 57 ||
           mode == 67 || mode == 69 || mode == 72 || mode == 73;
}

// White is only the default: edited attributes pass green and the shadow of the item counts passes
// black.
void DrawWhite(int x, int y, const char* text, int colour = kWhite) {
    if (CMainWindowText* t = MainWindowText()) t->DrawTextWrapped(x, y, text, colour, 0, false, false, false, nullptr);
}

}  // namespace

// ---- attribute points -----------------------------------------------------------------------

void CPersonWnd::ResetAttributePoints() {
    for (int a = 0; a < kAttributes; ++a) g_attrEdit[a] = HeroAttribute(a);
    g_freePointsEdit = HeroFreePoints();
    // The copies are taken first because the button update compares them with the hero. Without a
    // window they are still refreshed.
    if (CPersonWnd* w = Window()) w->UpdateAttributeButtons();
}

// Derives the button states from the difference between the working copies and the hero. Buttons
// are indexed by row, copies by attribute, hence the table lookup.
void CPersonWnd::UpdateAttributeButtons() {
    bool pending = g_freePointsEdit != HeroFreePoints();
    for (int row = 0; row < kAttributes; ++row) {
        const int a = kRowAttribute[row];
        m_plusButtons[row]->SetEnabled(g_freePointsEdit >= 1);
        // Minus works only above the hero's own value: with 10 on the hero and 12 in the copy, two
        // points can be taken back, and at 10 the button goes off.
        m_minusButtons[row]->SetEnabled(g_attrEdit[a] > HeroAttribute(a));
        pending = pending || g_attrEdit[a] != HeroAttribute(a);
    }
    m_applyPointsButton->SetEnabled(pending);
    m_resetPointsButton->SetEnabled(pending);
    // DrawStatusPage reads this flag to decide whether the apply button flashes.
    if (g_winGame) g_winGame->m_pointsPending = pending ? 1 : 0;
}

void CPersonWnd::UpdateUpgradeButton() {
    // Reaching the needed experience exactly is enough. Without a hero the button stays off.
    const bool ready = g_hero && g_hero->m_experience >= g_hero->m_nextLevelExp;
    m_upgradeButton->SetEnabled(ready);
    m_dirty = 1;
}

// Takes an attribute index, not a row. The change is local to the working copies; OnApplyPoints is
// what sends them.
void CPersonWnd::OnAttributePlus(int attribute) {
    CPersonWnd* w = Window();
    if (!w || attribute < 0 || attribute >= kAttributes || g_freePointsEdit < 1) return;
    ++g_attrEdit[attribute];
    --g_freePointsEdit;
    w->UpdateAttributeButtons();
}

void CPersonWnd::OnAttributeMinus(int attribute) {
    CPersonWnd* w = Window();
    // The hero's own value is the floor, so points already held by the hero cannot be turned back
    // into free ones.
    if (!w || attribute < 0 || attribute >= kAttributes || g_attrEdit[attribute] <= HeroAttribute(attribute)) return;
    --g_attrEdit[attribute];
    ++g_freePointsEdit;
    w->UpdateAttributeButtons();
}

void CPersonWnd::OnApplyPoints() {
    CPersonWnd* w = Window();
    if (!w) return;
    // Sends the five new totals in attribute order, not the points added: two points on an
    // attribute of 10 go out as 12.
    Send("gift %d %d %d %d %d\r\n", g_attrEdit[0], g_attrEdit[1], g_attrEdit[2], g_attrEdit[3], g_attrEdit[4]);
    w->m_applyPointsButton->SetEnabled(false);
    w->m_resetPointsButton->SetEnabled(false);
    if (g_winGame) g_winGame->m_pointsPending = 0;
    w->UpdateAttributeButtons();
    for (CImageButton* b : w->m_minusButtons) b->SetEnabled(false);
}

void CPersonWnd::OnResetPoints() {
    CPersonWnd* w = Window();
    if (!w) return;
    for (int a = 0; a < kAttributes; ++a) g_attrEdit[a] = HeroAttribute(a);
    g_freePointsEdit = HeroFreePoints();
    // The copies now equal the hero's values, so nothing is pending and no minus button has a
    // point to take back; these states follow without a comparison.
    w->m_applyPointsButton->SetEnabled(false);
    w->m_resetPointsButton->SetEnabled(false);
    for (CImageButton* b : w->m_minusButtons) b->SetEnabled(false);
    // The plus buttons only while there are points to spend.
    for (CImageButton* b : w->m_plusButtons) b->SetEnabled(g_freePointsEdit >= 1);
    if (g_winGame) g_winGame->m_pointsPending = 0;
}

// Only sends the request; the hero's values and the button are left as they are.
void CPersonWnd::OnUpgrade() { Send("gift upgrade\r\n"); }

void CPersonWnd::OnTurnHeroLeft() {
    if (CPersonWnd* w = Window(); w && w->m_heroPreview) w->m_heroPreview->cur_dir = (w->m_heroPreview->cur_dir + 1) % 8;
}

void CPersonWnd::OnTurnHeroRight() {
    // Adding 7 modulo 8 is one step back without going negative: direction 0 becomes 7.
    if (CPersonWnd* w = Window(); w && w->m_heroPreview) w->m_heroPreview->cur_dir = (w->m_heroPreview->cur_dir + 7) % 8;
}

// ---- signature ------------------------------------------------------------------------------

void CPersonWnd::OnSaveSignature() {
    CPersonWnd* w = Window();
    if (!w || !w->m_signatureEdit) return;
    const char* text = w->m_signatureEdit->m_text;
    const size_t n = std::strlen(text);
    // The checks run in order and the first one that fails shows its notice and leaves the edit
    // field as it is.
    if (n < 1) return Notice(625);
    // The length is counted in bytes and before line breaks are taken out, so they count towards
    // the limit.
    if (n > kSignatureMax) return Notice(626);
    if (g_winGame && g_winGame->ContainsBannedWord(text)) return Notice(627);
    if (g_hero && g_hero->m_colourChat == 0 && HasColourTag(text)) return Notice(628);
    // Zero-filled with one byte to spare, so the copy is terminated however many characters are
    // kept.
    char copy[kSignatureMax + 1] = {};
    size_t k = 0;
    // Commands end with a line break, so breaks within the signature are dropped to keep it on one
    // line.
    for (size_t i = 0; i < n && k < kSignatureMax; ++i)
        if (text[i] != '\r' && text[i] != '\n') copy[k++] = text[i];
    // The text pointer refers to the edit's own buffer; clearing it before the copy was made would
    // lose the signature.
    w->m_signatureEdit->Clear();
    Send("sign 1|||%d||| %s\r\n", g_heroCharacter ? g_heroCharacter->id : 0, copy);
}

void CPersonWnd::OnClearSignature() {
    CPersonWnd* w = Window();
    if (!w) return;
    // Cleared at once, without waiting for an answer. StatusLButtonDown gives the edit field focus
    // only while this is 0.
    w->m_signatureSet = 0;
    if (g_focusedInput == w->m_signatureEdit) ClearInputFocus();
    Send("sign 0|||%d\r\n", g_heroCharacter ? g_heroCharacter->id : 0);
}

void CPersonWnd::SetSignature(bool set, const char* text) {
    m_signatureSet = set ? 1 : 0;
    // Text is replaced only when a signature is set; unsetting leaves the field's contents alone.
    if (set && m_signatureEdit) m_signatureEdit->SetText(text ? text : "");
    if (m_page == 0) RefreshPage(0);
}

// ---- titles ---------------------------------------------------------------------------------

void CPersonWnd::OnTitleButton() {
    CPersonWnd* w = Window();
    if (!w) return;
    // A second press closes the list again without sending anything.
    if (w->m_titleListOpen) {
        w->m_titleListOpen = 0;
        return;
    }
    CListBox* list = w->m_titleList;
    list->Clear();
    // Row 0 is the fixed entry that hides the title, so title i stands in row i + 1.
    list->AddRow(Line(629));
    const int count = g_hero ? g_hero->m_namedEntryCount : 0;
    w->m_titleKeyCount = 0;
    for (int i = 0; i < count && i < CHero::kNamedEntries && i < kTitleRows; ++i) {
        list->AddRow(g_hero->m_namedEntries[i].name);
        // Keys are copied when the list opens, so a click sends the key belonging to the row shown
        // even if the hero's entries have changed since.
        std::snprintf(w->m_titleKeys[i], sizeof w->m_titleKeys[i], "%s", g_hero->m_namedEntries[i].key);
        w->m_titleKeyCount = i + 1;
    }
    // Measured from the rows, so it must follow the last AddRow.
    list->SetWidth(list->GetMaxTextWidth() + 8);
    list->SetHeightInRows(list->GetRowCount());
    w->m_titleListOpen = 1;
}

// Copies a title that fits unchanged, otherwise as many whole characters as fit, followed by three
// dots. The buffer needs room for the dots and the terminator, or snprintf cuts them.
void CPersonWnd::ShortTitle(const char* title, char* out, size_t size) {
    if (!out || size == 0) return;
    out[0] = 0;
    if (!title) return;
    const size_t n = std::strlen(title);
    if (n <= kTitleShown) {
        std::snprintf(out, size, "%s", title);
        return;
    }
    // Whole characters that end before byte 11: a byte of 0x80 or more starts a two-byte one.
    size_t end = 0;
    // Steps by character, not byte. When the limit falls inside a two-byte character, that
    // character is left out whole, so half of one never reaches the drawing.
    while (end < n) {
        const size_t step = static_cast<uint8_t>(title[end]) >= 0x80 ? 2 : 1;
        if (end + step > kTitleShown) break;
        end += step;
    }
    std::snprintf(out, size, "%.*s...", static_cast<int>(end), title);
}

// ---- equipment ------------------------------------------------------------------------------

int CPersonWnd::EquipCellAt(int x, int y) {
    // Edges are inclusive on all sides. The result is the cell's index, which m_equipSlots turns
    // into a bag slot; -1 means no cell.
    for (int k = 0; k < kEquipCells; ++k)
        if (x >= m_equipSlotX[k] && x <= m_equipSlotX[k] + kCellSize && y >= m_equipSlotY[k] &&
            y <= m_equipSlotY[k] + kCellSize)
            return k;
    return -1;
}

// Turns an item dropped on the page into a "use" command. Each refusal returns before EndCarry, so
// the item stays in hand.
int CPersonWnd::DropItem() {
    if (g_heroCharacter && g_heroCharacter->shopflag) return 0;   // the hero's stall is open
    const uint32_t now = timeGetTime();
    // Zero means no use so far. The unsigned difference holds across the clock's wrap: after a use
    // at 5000, a drop at 5999 is ignored and one at 6000 passes.
    if (s_lastUse != 0 && now - s_lastUse < kUseSpacingMs) return 1;
    // Stamped before the remaining checks, so a drop they refuse also starts the one-second wait.
    s_lastUse = now;
    CarriedItem carried;
    if (!PeekCarriedItem(&carried)) return 1;
    CItemWnd* bagWindow = g_winGame ? g_winGame->m_itemWnd : nullptr;
    if (bagWindow && bagWindow->m_petMode && m_selectedPet >= 0) return 1;
    CItemBag* bag = Bag();
    // Without a bag the kind is -1, which matches none of the refused kinds.
    const int kind = bag ? bag->GetKind(carried.sourceSlot) : -1;
    if (kind == 3 || kind == 24 || kind == 25) return 1;
    if (bag && CArkWnd::BlocksItemUse(bag->GetName(carried.sourceSlot))) return 1;
    // The item was copied into a local, so its id is still at hand after the carry ends. It is
    // sent in hexadecimal: 255 goes out as "use ff#".
    EndCarry();
    Send("use %x#\r\n", static_cast<unsigned>(carried.itemId));
    return 1;
}

// Offers the press in turn to the signature field, the open title list, the equipment cells and
// the drop area. The order matters where they overlap; -1 means none of them took it.
int CPersonWnd::StatusLButtonDown(WPARAM wParam, LPARAM lParam, int x, int y) {
    CMultiLineEdit* edit = m_signatureEdit;
    if (!m_signatureSet && edit && x >= edit->m_x && x <= edit->m_x + edit->m_width && y >= edit->m_y &&
        y <= edit->m_y + edit->m_height) {
        ClearInputFocus();
        SetInputFocus(edit, 1);
        edit->m_focused = 1;
        edit->m_redrawAll = 1;
        edit->OnLButtonDown(x, y);
        return 1;
    }
    if (m_titleListOpen) {
        // Forgets the earlier choice, so that the row read after the click belongs to this click.
        m_titleList->m_selected = -1;
        if (m_titleList->ClickRow(wParam, lParam)) {
            m_titleListOpen = 0;
            const int row = m_titleList->GetSelected();
            // Row 0 hides the title and row n uses key n - 1, so row 3 sends m_titleKeys[2]. A row
            // beyond the copied keys sends nothing.
            if (row == 0) {
                Send("title hide\r\n");
            } else if (row > 0 && row - 1 < m_titleKeyCount) {
                Send("title show %.5s\r\n", m_titleKeys[row - 1]);
            }
            return 1;
        }
    }
    CMouseCursor* cursor = Cursor();
    const int mode = cursor ? cursor->m_mode : 0;
    const int cell = EquipCellAt(x, y);
    // While an item is carried, a press on a cell falls through to the drop test below, so a cell
    // counts as part of the drop area.
    if (cell >= 0 && mode != kCarryItemMode) {
        StartItemCarry(m_equipSlots[cell]);
        return 0;
    }
    if (x >= 0 && x <= m_width && y >= 45 && y <= m_height && mode == kCarryItemMode) return DropItem();
    return -1;
}

int CPersonWnd::StatusMouseMove(WPARAM wParam, LPARAM lParam, int x, int y) {
    if (m_titleListOpen && m_titleList->HoverRow(wParam, lParam)) return 1;
    // While this is set, DrawHeroFigure draws the figure straight onto the canvas instead of
    // through the preview bitmap.
    m_mouseOnPreview = x > 60 && x < 130 && y > 108 && y <= 212 ? 1 : 0;
    // Cleared first and set again only over a cell, so the highlight goes away when the mouse
    // moves off the cells.
    m_hoveredEquipSlot = 0;
    CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr;
    const int cell = EquipCellAt(x, y);
    if (cell >= 0) {
        const int slot = m_equipSlots[cell];
        const int cx = m_x + m_equipSlotX[cell], cy = m_y + m_equipSlotY[cell];
        m_hoveredEquipSlot = slot;
        if (box) {
            box->m_owner = this;
            // One more than the slot; DrawHoverRow subtracts it again.
            box->m_index = slot + 1;
            box->SetAnchor(cy + 41, cy, cx + 20, 1);
        }
        CItemBag* bag = Bag();
        CMouseCursor* cursor = Cursor();
        if (bag && bag->HasItem(slot)) {
            char command[32];
            // The server counts equipment places from 1, so slots 96..107 become 1..12.
            std::snprintf(command, sizeof command, "desc %d\r\n", slot - 95);
            // The bag's own description buffer receives the text, and DrawHoverRow later reads the
            // same buffer to see whether it is still pending.
            RequestDescription(bag->GetDescription(slot), CItemBag::kDescriptionSize, command);
            if (cursor && !KeepsCursorMode(cursor->m_mode)) cursor->SetMode(43, nullptr);
        } else {
            if (box) {
                std::snprintf(box->m_text, sizeof box->m_text, "%s", Line(kEmptyCellHint[slot - 96]));
                ConvertTextInPlace(box->m_text);
            }
            // Only modes 31 and 43 are replaced; any other mode survives passing over an empty
            // cell.
            if (cursor && (cursor->m_mode == 31 || cursor->m_mode == 43)) cursor->SetMode(44, nullptr);
        }
        return 1;
    }
    for (int i = 0; i < m_attrHintCount; ++i) {
        const int lx = m_attrLabelX[i], ly = m_attrLabelY[i];
        // Each label answers in a box of 61 by 14 pixels from its corner, both edges included.
        if (x >= lx && x <= lx + 60 && y >= ly && y <= ly + 13) {
            if (box) {
                box->SetAnchor(m_y + ly + 20, m_y + ly, m_x + lx, 1);
                std::snprintf(box->m_text, sizeof box->m_text, "%s", m_attrHints[i]);
            }
            return 1;
        }
    }
    return -1;
}

int CPersonWnd::StatusRButtonDown(int x, int y) {
    const int cell = EquipCellAt(x, y);
    if (cell < 0) return -1;
    CItemBag* bag = Bag();
    // An empty cell sends nothing but still counts as handled.
    if (bag && bag->HasItem(m_equipSlots[cell])) Send("remove %d\r\n", m_equipSlots[cell] - 95);
    return 0;
}

bool CPersonWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CPersonWnd* w = Window();
    if (!w || box.m_owner != w) return false;
    const int slot = box.m_index - 1;
    CItemBag* bag = Bag();
    // Accepts only equipment slots that hold an item. An index of 0 gives slot -1 and is turned
    // away here too.
    if (!bag || slot < CItemBag::kBagSlots || slot >= CItemBag::kSlots || !bag->HasItem(slot)) return false;
    const char* desc = bag->GetDescription(slot);
    // An equipped item shows its picture even without a description; while the description is
    // asked for, the row passes and the box's own text decides.
    if (DescriptionStateOf(desc) == DescriptionState::Pending) return false;
    box.DrawItemBox(target, GetItemBigImage(bag->GetTemplateId(slot)), desc, 2);
    return true;
}

// ---- drawing --------------------------------------------------------------------------------

void CPersonWnd::DrawApplyFlash(WCanvas& canvas, const CImageButton* apply, int32_t& frame) {
    // Uses g_winGame without a test, so a caller must have checked it, as DrawStatusPage does.
    CAnimation& flash = g_winGame->m_specialButtonAnim;
    if (!flash.m_frames || flash.m_frameCount <= 0) return;
    // One clock for both apply buttons: only one page shows at a time.
    static uint32_t lastStep = timeGetTime();
    const uint32_t now = timeGetTime();
    // At most one frame per draw: after a long pause the animation goes on where it stopped
    // instead of skipping ahead.
    if (now - lastStep > kFlashStepMs) {
        frame = (frame + 1) % flash.m_frameCount;
        lastStep = now;
    }
    // Centres the flash on the button: a flash 60 wide over a button 40 wide starts 10 pixels to
    // its left.
    canvas.SetPos(m_x + apply->m_x - (flash.m_width - apply->m_width) / 2,
                  m_y + apply->m_y - (flash.m_height - apply->m_height) / 2)
        .Draw(flash.m_frames[frame % flash.m_frameCount], kDrawBlend);
}

void CPersonWnd::DrawHeroFigure(WCanvas& canvas) {
    CCharacter* figure = m_heroPreview;
    if (!figure) return;
    // A figure frame lasts three game frames, since the division only moves on every third count.
    figure->cur_frame = g_winGame ? g_winGame->m_frameCount / 3 : 0;
    if (m_mouseOnPreview || !m_previewBitmap.IsValid() || !m_frameBitmap.IsValid()) {
        figure->DrawAt(canvas, m_x + 98, m_y + 200, nullptr);
        return;
    }
    // The patch of the back picture behind the figure, then the figure in front of it.
    for (int row = 0; row < kPreviewHeight; ++row) {
        const int sy = 109 + row;
        if (sy >= m_frameBitmap.GetH()) break;
        // The copy starts at column 61, so only the width minus 61 is left to read: a picture 100
        // wide gives at most 39 columns.
        const int w = m_frameBitmap.GetW() - 61 < kPreviewWidth ? m_frameBitmap.GetW() - 61 : kPreviewWidth;
        // A picture narrower than 62 columns leaves nothing to copy, and a negative width would
        // turn into a huge byte count.
        if (w > 0) std::memcpy(m_previewBitmap.Row(row), m_frameBitmap.Row(sy) + 61, size_t(w) * sizeof(WPixel));
    }
    figure->DrawAt(canvas, m_x + 95, m_y + 212, &m_previewBitmap);
}

void CPersonWnd::DrawValues(WCanvas&) {
    CHero* hero = g_hero;
    if (!hero) return;
    char text[160];
    // Attribute rows and the free points.
    for (int row = 0; row < kAttributes; ++row) {
        const int a = kRowAttribute[row];
        // Green marks an attribute whose working copy differs from the hero's value.
        const int colour = g_attrEdit[a] == HeroAttribute(a) ? kWhite : kGreen;
        DrawWhite(m_x + 192, m_y + kRowTextY[row], Line(kRowLabel[row]), colour);
        std::snprintf(text, sizeof text, "%d", g_attrEdit[a]);
        DrawWhite(m_x + 230, m_y + kRowTextY[row], text, colour);
    }
    std::snprintf(text, sizeof text, "%s  %d", Line(582), g_freePointsEdit);
    DrawWhite(m_x + 194, m_y + 227, text);
    // Combat values.
    struct Pair { int y, label; const char* format; int32_t a, b; };
    // Width 5 right-aligns each number so the column stays steady: 120 and 950 print as "  120 /
    // 950".
    const Pair pairs[] = {
        {276, 583, "% 5d /% 5d", hero->m_hp, hero->m_maxHp},
        {295, 584, "% 5d /% 5d", hero->m_mp, hero->m_maxMp},
        {314, 585, "% 5d -% 5d", hero->m_attackMin, hero->m_attackMax},
        {333, 586, "% 5d -% 5d", hero->m_defenceMin, hero->m_defenceMax},
        {352, 587, "% 5d -% 5d", hero->m_magicAttackMin, hero->m_magicAttackMax},
        {371, 588, "% 5d -% 5d", hero->m_magicDefenceMin, hero->m_magicDefenceMax},
    };
    for (const Pair& p : pairs) {
        DrawWhite(m_x + 20, m_y + p.y, Line(p.label));
        std::snprintf(text, sizeof text, p.format, p.a, p.b);
        DrawWhite(m_x + 78, m_y + p.y, text);
    }
    // Centres the value in a 70-pixel band starting at x 80, at seven pixels a byte: "1234" starts
    // at 80 + (70 - 28) / 2 = 101.
    auto centred = [&](int y, int label, const char* value) {
        DrawWhite(m_x + 20, m_y + y, Line(label));
        DrawWhite(m_x + 80 + (70 - 7 * static_cast<int>(std::strlen(value))) / 2, m_y + y, value);
    };
    std::snprintf(text, sizeof text, "%d", hero->m_stat247);
    centred(390, 589, text);
    std::snprintf(text, sizeof text, "%d", hero->m_stat246);
    centred(409, 590, text);
    // The value is kept in hundredths: 1234 prints as "12.34 %".
    std::snprintf(text, sizeof text, "%2.2f %%", hero->m_percentValue * 0.01);
    centred(428, 832, text);
    // The level block.
    auto labelled = [&](int x, int y, const char* format, int line, auto... values) {
        // The label is passed as the first argument, so each format must begin with %s, followed
        // by one conversion for each value.
        char label[128];
        std::snprintf(label, sizeof label, "%s", Line(line));
        std::snprintf(text, sizeof text, format, label, values...);
        ConvertTextInPlace(text);
        DrawWhite(m_x + x, m_y + y, text);
    };
    const int level = hero->m_level;
    labelled(166, 270, "%s: %d", 174, level);
    // The maximum grows by 20 with every full ten levels, because the division drops the
    // remainder: level 9 gives 10, level 10 gives 30, level 25 gives 50.
    labelled(166, 293, "%s: % 3d/% 3d", 840, hero->m_stamina, (level ? level : 1) / 10 * 20 + 10);
    labelled(166, 316, "%s: %d", 681, hero->m_stat42);
    labelled(166, 339, "%s: %d", 593, hero->m_unsetValue);
    labelled(166, 363, "%s: %d", 594, hero->m_stat162);
    labelled(19, 453, "%s: %10u/%10u", 595, hero->m_experience, hero->m_nextLevelExp);
    // The hero's title.
    if (g_heroCharacter && g_heroCharacter->m_title[0]) {
        // Larger than the title itself, to leave room for the dots ShortTitle may add.
        char shown[sizeof g_heroCharacter->m_title + 4];
        ShortTitle(g_heroCharacter->m_title, shown, sizeof shown);
        DrawWhite(m_x + 192, m_y + 75, shown);
    }
}

void CPersonWnd::DrawEquipment(WCanvas& canvas) {
    CItemBag* bag = Bag();
    if (!bag) return;
    for (int k = 0; k < kEquipCells; ++k) {
        const int slot = m_equipSlots[k];
        if (!bag->HasItem(slot)) continue;
        const int cx = m_x + m_equipSlotX[k], cy = m_y + m_equipSlotY[k];
        const int count = bag->GetCount(slot);
        // A single item shows no number. The digits come before their black copy and the icon
        // because earlier drawing stays on top.
        if (count > 1) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", count);
            DrawWhite(cx, cy, digits);
            DrawWhite(cx + 1, cy + 1, digits, 0x000000);
        }
        CPicture* icon = GetItemBagImage(bag->GetTemplateId(slot));
        if (IsPictureValid(icon)) {
            icon->m_sprite.SetUserData(255);
            canvas.SetPos(cx + 16, cy + 16).Draw(icon->m_sprite, kDrawOpaque);
        }
        // Drawn after the icon and so beneath it. The hovered slot is 0 when no cell is under the
        // mouse, which matches no equipment slot.
        if (slot == m_hoveredEquipSlot && g_winGame && g_winGame->m_selectImages[0].m_data) {
            CPicture& highlight = g_winGame->m_selectImages[0];
            highlight.m_sprite.SetUserData(255);
            canvas.SetPos(cx, cy).Draw(highlight.m_sprite, kDrawOpaque);
        }
    }
}

// Paints front to back: the open title list comes first so that it covers the buttons, the figure
// and the values drawn after it.
void CPersonWnd::DrawStatusPage(WCanvas& canvas) {
    if (m_titleListOpen) {
        m_titleList->Draw(canvas, 0, 255);
        if (m_frame[0]) {
            // The frame is 8 wider and 12 higher than the list and starts 4 left and 6 above the
            // list's place, so the margin is even on opposite sides.
            int w = m_titleList->m_rect.m_width + 8, h = m_titleList->m_rect.m_height + 12;
            // Corners, edges and fill, as the game screen keeps them: fill, four corners
            // (top-left, top-right, bottom-right, bottom-left), then top, bottom, left, right.
            DrawNineSlice(&canvas, m_x + 196 - 4, m_y + 100 - 6, &w, &h, *m_frame[1], *m_frame[5], *m_frame[2],
                          *m_frame[7], *m_frame[0], *m_frame[8], *m_frame[4], *m_frame[6], *m_frame[3]);
        }
    }
    // Drawn ahead of the buttons so that the flash lies over the apply button. The test of
    // g_winGame also covers DrawApplyFlash, which relies on it.
    if (g_winGame && g_winGame->m_pointsPending) DrawApplyFlash(canvas, m_applyPointsButton, g_winGame->m_pointsAnimFrame);
    for (int i = 0; i < m_activeButtonCount; ++i) m_activeButtons[i]->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    DrawHeroFigure(canvas);
    if (m_signatureEdit) m_signatureEdit->DrawAt(canvas, m_x, m_y);
    DrawValues(canvas);
    DrawEquipment(canvas);
}
