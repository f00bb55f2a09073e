/*
 * Runs a three-slot crafting window against the player's bag and the server. The recipe is filled
 * in by setters first; showing the window then asks for the success rate, and so does a change to
 * the slots by mouse or by the loss of an item while open. Server answers come in through
 * OnMessage and land in the fields that Draw and the tooltips read. Slots keep an item id plus
 * copies of its texts, not the item itself, so ForgetItem must be called when the bag loses one.
 * Button callbacks are static and find the window again through Self.
 */
#include "client/items/make_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/item_bag.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/text_ring.h"
#include "platform/win32/clock.h"

namespace {

constexpr int kCloseTipLine = 19, kHelpTipLine = 329, kMakeLine = 403;
constexpr int kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr int kHomeX = 20, kAreaAboveBar = 550;
constexpr int kRateSubtype = 9, kDescriptionSubtype = 11;

// Callers pass 32-bit values; the longest line, that of Make, takes at most 61 characters and so
// fits the buffer.
void Send(const char* format, auto... args) {
    char line[96];
    std::snprintf(line, sizeof line, format, args...);
    DialogSendCommand(line);
}

// Copies a text into a field, cut to the field and always terminated.
template <size_t N>
void CopyInto(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text ? text : "");
}

CMakeWnd* Self() { return item_links::MakeWindow(false); }

}  // namespace

CMakeWnd::CMakeWnd(void*, int, int, int, int) {
    CWindowPacks packs("menu/make.dat");
    LoadBackground("menu/make/back.tcb");
    // In this order they are hit-tested; the help button is not drawn and does nothing but click.
    m_helpButton = AddButton(17, 7, "menu/make/help.tca", nullptr, nullptr, LanguageLine(kHelpTipLine));
    m_makeButton = AddButton(107, 430, "menu/share/newbutton.tca", LanguageLine(kMakeLine), &CMakeWnd::OnMakeButton);
    m_closeButton = AddButton(203, 10, "menu/share/close.tca", nullptr, &CMakeWnd::OnCloseButton, LanguageLine(kCloseTipLine));
    Reset(0);
}

int CMakeWnd::Reset(int) {
    m_open = 0;
    SetX(kHomeX);
    SetY((kAreaAboveBar - m_height) / 2);
    ClearAll();
    return 1;
}

// Clear leaves the flag, the second item id and the extra rate byte alone; Reset wants those gone
// as well.
void CMakeWnd::ClearAll() {
    Clear();
    m_flag = 0;
    m_secondItemId = 0;
    m_rateExtra = 0;
}

// Call this before SetRecipe, SetMaterial and SetTitle: afterwards it would wipe what they stored.
void CMakeWnd::Clear() {
    m_title[0] = 0;
    m_recipeId = 0;
    m_materialCount = 0;
    for (Material& m : m_materials) m = Material{};
    for (int i = 0; i < kSlots; ++i) EmptySlot(i);
    m_rate = 0;
}

void CMakeWnd::OnShow(bool open) {
    if (open) {
        // The query carries the recipe id and slot ids as they are now, so the recipe has to be
        // set before the window is shown.
        QueryRate();
        return;
    }
    // Title, rate, flag and second item id are left as they are here; Clear, the setters or a
    // server answer replace them.
    m_recipeId = 0;
    m_materialCount = 0;
    for (Material& m : m_materials) m = Material{};
    for (int i = 0; i < kSlots; ++i) EmptySlot(i);
}

void CMakeWnd::SetMaterial(int index, int32_t id, const char* name, int32_t need, int32_t imageId, const char* description) {
    if (index < 0 || index >= kMaterials) return;
    Material& m = m_materials[index];
    m.id = id;
    CopyInto(m.name, name);
    CopyInto(m.description, description);
    m.need = need;
    m.imageId = imageId;
    // The count follows the highest index set, not the number of calls: setting index 2 first
    // gives 3, with blank entries at 0 and 1.
    if (index >= m_materialCount) m_materialCount = index + 1;
}

void CMakeWnd::SetRecipe(int32_t recipeId, int32_t secondItemId, int32_t flag) {
    m_recipeId = recipeId;
    m_secondItemId = secondItemId;
    m_flag = flag;
}

void CMakeWnd::SetTitle(const char* title) { CopyInto(m_title, title); }

void CMakeWnd::EmptySlot(int slot) {
    if (slot >= 0 && slot < kSlots) m_slots[slot] = Slot{};
}

// ---- the server ------------------------------------------------------------------------------

void CMakeWnd::OnMessage(const CRecordReader& record) {
    switch (record.U8(2)) {
        case kRateSubtype:
            m_rate = record.U8(7);
            m_rateExtra = record.U8(8);
            break;
        case kDescriptionSubtype: {
            // The list may have changed since the request; an answer for an id that is no longer
            // listed is dropped.
            const int32_t id = record.U16(3);
            for (int k = 0; k < m_materialCount; ++k) {
                if (m_materials[k].id != id) continue;
                char text[kTextSize] = {};
                record.CopyText(5, text, sizeof text);
                ConvertInPlace(text);
                CopyInto(m_materials[k].description, text);
                break;
            }
            break;
        }
        default: break;
    }
}

void CMakeWnd::QueryRate() {
    // Ids go out in hexadecimal, the recipe in decimal, and an empty slot as 0: recipe 7 with item
    // 255 in the first slot gives "pf4 ? 7 ff# 0# 0#".
    Send("pf4 ? %d %x# %x# %x#\r\n", static_cast<int>(m_recipeId), static_cast<unsigned>(m_slots[0].itemId),
         static_cast<unsigned>(m_slots[1].itemId), static_cast<unsigned>(m_slots[2].itemId));
}

void CMakeWnd::Make() {
    Send("pf4 %d 1 %d %x# %x# %x#\r\n", static_cast<int>(m_recipeId), static_cast<int>(m_flag),
         static_cast<unsigned>(m_slots[0].itemId), static_cast<unsigned>(m_slots[1].itemId),
         static_cast<unsigned>(m_slots[2].itemId));
}

void CMakeWnd::ForgetItem(int32_t itemId) {
    // 0 marks an empty slot, so without this test the empty slots would match.
    if (itemId == 0) return;
    for (int i = 0; i < kSlots; ++i)
        if (m_slots[i].itemId == itemId) EmptySlot(i);
    if (IsOpen()) QueryRate();
}

bool CMakeWnd::MaterialsReady() const {
    const CItemBag* bag = item_links::Bag();
    for (int k = 0; k < m_materialCount; ++k) {
        // Without a bag the count is 0, so a material that needs 1 or more is short; an empty list
        // counts as ready.
        const int have = bag ? bag->GetTotalCountByName(m_materials[k].name) : 0;
        if (have < m_materials[k].need) return false;
    }
    return true;
}

void CMakeWnd::OnMakeButton() {
    if (CMakeWnd* w = Self()) w->Make();
}

void CMakeWnd::OnCloseButton() {
    if (CMakeWnd* w = Self()) w->Show(false);
}

// ---- the mouse -------------------------------------------------------------------------------

int CMakeWnd::SlotAt(int x, int y) {
    // Both edges count, so slot 1 covers x 102 to 136 and y 289 to 323; the gaps between slots
    // give -1.
    if (y < kSlotTop || y > kSlotTop + kSquare) return -1;
    for (int i = 0; i < kSlots; ++i)
        if (x >= kSlotLeft + kSlotStep * i && x <= kSlotLeft + kSlotStep * i + kSquare) return i;
    return -1;
}

int CMakeWnd::MaterialAt(int x, int y) {
    for (int k = 0; k < kMaterials; ++k) {
        // Two rows of three: material 4 has column 1 and row 1, which puts its square at x 102, y
        // 206.
        const int left = kSlotLeft + kSlotStep * (k % 3), top = kMaterialTop + kMaterialRow * (k / 3);
        if (x >= left && x <= left + kSquare && y >= top && y <= top + kSquare) return k;
    }
    return -1;
}

int CMakeWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    const int slot = SlotAt(x, y);
    CarriedItem carried;
    if (slot >= 0 && PeekCarriedItem(&carried)) {
        CItemBag* bag = item_links::Bag();
        const int from = carried.sourceSlot;
        // Only a material (kind 15) from a bag slot that holds it is taken; anything else stays
        // on the cursor.
        if (!bag || from < 0 || from >= CItemBag::kBagSlots || !bag->HasItem(from) || bag->GetKind(from) != kMaterialKind)
            return 1;
        Slot& s = m_slots[slot];
        // The id and texts are taken from the bag slot rather than from the carried item;
        // templateId is what Draw uses for the icon.
        s.itemId = bag->GetItemId(from);
        s.templateId = bag->GetTemplateId(from);
        CopyInto(s.name, bag->GetName(from));
        CopyInto(s.description, bag->GetDescription(from));
        // A single piece cannot lie in two slots.
        if (bag->GetCount(from) < 2)
            for (int i = 0; i < kSlots; ++i)
                if (i != slot && m_slots[i].itemId == s.itemId) EmptySlot(i);
        EndCarry();
        QueryRate();
        return 1;
    }
    BeginDrag();
    return 1;
}

int CMakeWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (ButtonAt(x, y)) return 1;
    if (const int slot = SlotAt(x, y); slot >= 0) {
        EmptySlot(slot);
        QueryRate();
        return 1;
    }
    Show(false);
    return 1;
}

void CMakeWnd::HoverSlot(int slot) {
    Slot& s = m_slots[slot];
    if (s.itemId == 0) return;
    if (!s.description[0]) {
        CItemBag* bag = item_links::Bag();
        for (int i = 0; bag && i < CItemBag::kBagSlots; ++i) {
            if (bag->GetItemId(i) != s.itemId) continue;
            const char* known = bag->GetDescription(i);
            // A description that is empty or begins with 'X' counts as not known. It is requested,
            // and a later hover looks in the bag again; once copied into the slot, the text is no
            // longer looked up.
            if (known && known[0] && known[0] != 'X') {
                CopyInto(s.description, known);
            } else if (timeGetTime() - m_lastRequest > uint32_t(kSlotDescDelay)) {
                // The unsigned difference stays right when the millisecond clock wraps: from
                // 0xFFFFFF00 to 0x400 is 1280 ms. Slots and materials share this time, so a
                // request for one also holds back the other.
                m_lastRequest = timeGetTime();
                Send("desc %x#\r\n", static_cast<unsigned>(s.itemId));
            }
            break;
        }
    }
    if (s.description[0] && g_dialogServices.showTooltip)
        g_dialogServices.showTooltip(s.description, m_y + kSlotTop + kSquare, m_y + kSlotTop + kSquare,
                                     m_x + kSlotLeft + kSlotStep * slot);
}

int CMakeWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (HoverButtonUnderMouse(wParam, lParam)) return 1;
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (const int k = MaterialAt(x, y); k >= 0 && k < m_materialCount) {
        Material& m = m_materials[k];
        const int left = kSlotLeft + kSlotStep * (k % 3), bottom = kMaterialTop + kMaterialRow * (k / 3) + kSquare;
        if (!m.description[0]) {
            if (timeGetTime() - m_lastRequest > uint32_t(kMaterialDescDelay)) {
                m_lastRequest = timeGetTime();
                // OnMessage sub-type 11 fills the description; until then the request is repeated
                // on mouse movement after more than 2000 ms.
                Send("desc product %d\r\n", static_cast<int>(m.id));
            }
        } else if (g_dialogServices.showTooltip) {
            g_dialogServices.showTooltip(m.description, m_y + bottom, m_y + bottom, m_x + left);
        }
        return 1;
    }
    if (const int slot = SlotAt(x, y); slot >= 0) HoverSlot(slot);
    return 1;
}

// ---- drawing ---------------------------------------------------------------------------------

void CMakeWnd::Draw(WCanvas& canvas) {
    // The make button is live only while every material is in the bag (set before it draws).
    m_makeButton->SetEnabled(MaterialsReady());
    m_makeButton->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    m_closeButton->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    // Centred about x 100 at three pixels of shift per byte: a 10-byte title starts at x 70.
    DrawItemText(m_x + 100 - 3 * static_cast<int>(std::strlen(m_title)), m_y + 11, m_title, kWhite);
    const CItemBag* bag = item_links::Bag();
    for (int k = 0; k < m_materialCount; ++k) {
        const Material& m = m_materials[k];
        char line[64];
        std::snprintf(line, sizeof line, "%s (%d/%d)", m.name, bag ? bag->GetTotalCountByName(m.name) : 0,
                      static_cast<int>(m.need));
        DrawItemText(m_x + 20, m_y + 35 + 14 * k, line, kBlack);
        // The offsets are square centres: 20 + 17 and 165 + 17; the slot icons below use 289 + 17
        // = 306.
        DrawItemBagIcon(canvas, m.imageId, m_x + 37 + kSlotStep * (k % 3), m_y + 182 + kMaterialRow * (k / 3));
    }
    for (int i = 0; i < kSlots; ++i)
        if (m_slots[i].itemId != 0) DrawItemBagIcon(canvas, m_slots[i].templateId, m_x + 37 + kSlotStep * i, m_y + 306);
    char rate[24];
    std::snprintf(rate, sizeof rate, "%d %%", static_cast<int>(m_rate));
    DrawItemText(m_x + 55, m_y + 332, rate, kWhite);
    DrawBackground(canvas);
}
