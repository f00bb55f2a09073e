/*
 * Collects dropped items, or items taken straight from a bag slot, in five slots, works out from
 * them which of four kinds of work is meant, and sends the matching command. The first item
 * dropped sets m_mode (0 pieces, 1 five gems, 2 base item with gem, 5 base item with working
 * material), and later items can move it on from 1 or 2. m_mode, m_placedCount and the two item
 * ids then steer drops, the OK button, the chance shown and the line sent, so they have to change
 * together. Sending a command, clearing and closing go back through OnClearButton to the empty
 * state.
 */
#include "client/items/met_comp_wnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/actor/item_bag.h"
#include "client/items/item_carry.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/shell/language_text.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/application.h"

namespace {

constexpr int kOkLine = 148, kClearLine = 444, kTitleLine = 445, kRateLine = 152;
constexpr int kAdditivesFullLine = 918, kNoMoreAdditivesLine = 917, kNotAdditiveLine = 919;
constexpr int kWhite = 0xFFFFFF;
constexpr int kSlotHome[CMetCompWnd::kSlots][2] = {{54, 51}, {19, 87}, {54, 87}, {90, 87}, {54, 123}};
constexpr int kSlotWidth = 35, kSlotHeight = 34, kIconOffset = 15;

bool IsGem(int32_t t) { return t >= 151010 && t <= 151018; }
bool IsMaterialPiece(int32_t t) { return t >= 160010 && t <= 160050; }
bool IsBaseKind(int kind) { return kind >= 1 && kind <= 31; }

CMetCompWnd* Window() { return item_links::MaterialCompound(); }

// The bag slot 0..95 holding an item id, or -1.
int BagSlotOf(int32_t itemId) {
    const CItemBag* bag = item_links::Bag();
    // A slot number past the bag's own range counts as not found; KindOf then gives -1, which
    // IsBaseKind refuses.
    const int slot = bag ? bag->SlotOfItem(itemId) : -1;
    return slot < CItemBag::kBagSlots ? slot : -1;
}

int KindOf(int32_t itemId) {
    const CItemBag* bag = item_links::Bag();
    const int slot = BagSlotOf(itemId);
    return bag && slot >= 0 ? bag->GetKind(slot) : -1;
}

void Notice(const char* text) {
    if (!g_dialogServices.showNotice) return;
    char copy[256];
    CopyTextCut(copy, sizeof copy, text);
    g_dialogServices.showNotice(DisplayText(copy));
}

void NoticeLine(int line) { Notice(LanguageLine(line)); }

// The notice of a window whose slots are all taken, in the game's text encoding.
const char* SlotsFullText() {
    // Converted once, at the first call, and kept, so the returned pointer stays valid after the
    // call.
    static const std::string text = Utf8ToGbk("当前可放入的材料个数已满。");
    return text.c_str();
}

const char* Shown(int line) { return DisplayText(const_cast<char*>(LanguageLine(line))); }

}  // namespace

CMetCompWnd::CMetCompWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/metcomp.dat");
        LoadBackground("menu/metcomp/back.tcb");
        m_okButton = AddButton(139, 128, "menu/share/newbutton.tca", Shown(kOkLine),
                               [] { if (CMetCompWnd* w = Window()) w->OnOkButton(); });
        m_closeButton = AddButton(196, 16, "menu/share/cancel.tca", nullptr,
                                  [] { if (CMetCompWnd* w = Window()) w->OnCloseButton(); });
        m_clearButton = AddButton(189, 128, "menu/share/newbutton.tca", Shown(kClearLine),
                                  [] { if (CMetCompWnd* w = Window()) w->OnClearButton(); });
    }
    // The inner block ends first, so the menu pack object is gone before LoadLifeProducts opens
    // its own pack.
    m_products = LoadLifeProducts();
    // The buttons have to exist by now: Reset goes through OnClearButton, which uses m_okButton.
    Reset(0);
}

int CMetCompWnd::Reset(int) {
    m_open = 0;
    CentreInGameArea();
    OnClearButton();
    for (int s = 0; s < kSlots; ++s) {
        m_slots[s].x = kSlotHome[s][0];
        m_slots[s].y = kSlotHome[s][1];
    }
    return 1;
}

// A closed window holds nothing.
void CMetCompWnd::OnShow(bool open) {
    if (!open) Reset(0);
}

void CMetCompWnd::OnClearButton() {
    m_materialName[0] = 0;
    m_materialImageId = m_placedCount = m_mode = m_additiveItemId = m_additiveCount = m_baseLevel = m_gemLevel = 0;
    // Ids use -1 for not chosen yet, while a templateId of 0 marks a free slot; the tests
    // elsewhere rely on both values.
    m_baseItemId = m_secondItemId = -1;
    for (Slot& s : m_slots) {
        s.templateId = 0;
        s.itemId = -1;
    }
    m_okButton->SetEnabled(false);
    m_dirty = 1;
}

void CMetCompWnd::OnCloseButton() {
    Show(false);
    m_gemLevel = 0;
}

bool CMetCompWnd::HoldsItem(int32_t itemId) const {
    // Pieces and additives lie in slots with item id -1; refusing ids of 0 or less keeps those,
    // and empty slots, from matching.
    if (itemId <= 0) return false;
    for (const Slot& s : m_slots)
        if (s.itemId == itemId) return true;
    return false;
}

int32_t CMetCompWnd::FindProductId(const char* name) const {
    const int i = FindLifeProductByName(m_products, name);
    return i < 0 ? -1 : m_products[size_t(i)].id;
}

int32_t CMetCompWnd::FindProductImage(const char* name) const {
    const int i = FindLifeProductByName(m_products, name);
    return i < 0 ? -1 : m_products[size_t(i)].imageId;
}

int CMetCompWnd::SlotAt(int x, int y) const {
    for (int s = 0; s < kSlots; ++s) {
        const Slot& slot = m_slots[s];
        // The borders are excluded: slot 1 at (19, 87) takes x 20 to 53 and y 88 to 120.
        if (x > slot.x && x < slot.x + kSlotWidth && y > slot.y && y < slot.y + kSlotHeight) return s;
    }
    return -1;
}

int CMetCompWnd::FirstEmptySlot() const {
    // Judged by templateId, as pieces and additives are placed with item id -1 just like a free
    // slot.
    for (int s = 0; s < kSlots; ++s)
        if (m_slots[s].templateId == 0) return s;
    return -1;
}

void CMetCompWnd::Place(int slot, int32_t templateId, int32_t itemId) {
    // The caller keeps m_placedCount; additives are placed without being counted.
    m_slots[slot].templateId = templateId;
    m_slots[slot].itemId = itemId;
}

void CMetCompWnd::SendPair(const char* format, int32_t a, int32_t b) {
    char line[80];
    std::snprintf(line, sizeof line, format, static_cast<unsigned>(a), static_cast<unsigned>(b));
    DialogSendCommand(line);
}

// Works through the modes from top to bottom; a mode set by an early step is picked up by a later
// one in the same call. Placed lets OnLButtonDown end the carry and start a window drag; for Ended
// and NotTaken it does neither, so whatever the cursor needs is done here, and it returns 1 or 0.
CMetCompWnd::Drop CMetCompWnd::DropOnSlot(int slot, int32_t t, int32_t id, const char* name) {
    // The first item decides the work.
    if (m_placedCount == 0) {
        if (IsBaseKind(KindOf(id))) {
            m_mode = 2;
            m_baseItemId = id;
        }
        if (IsGem(t)) {
            m_mode = 1;
            m_secondItemId = id;
            CopyTextCut(m_materialName, sizeof m_materialName, name);
        } else if (IsMaterialPiece(t)) {
            m_mode = 0;
        } else if (t == kWorkingMaterial) {
            m_mode = 5;
        }
    }
    // A base item onto one gem: the gem's level is asked.
    if (m_placedCount == 1 && m_mode == 1 && IsBaseKind(KindOf(id))) {
        // Setting mode 2 here lets the next block handle this same drop: with the gem in
        // m_secondItemId and m_baseItemId still -1, the item becomes the base and the count goes
        // from 1 to 2.
        m_mode = 2;
        SendPair("mix3 level %x#\r\n", m_secondItemId, 0);
    }

    if (m_mode == 2) {
        if (m_placedCount == 1 && m_baseItemId > 0 && m_secondItemId == -1) {
            if (IsGem(t)) {
                m_secondItemId = id;
                CopyTextCut(m_materialName, sizeof m_materialName, name);
                SendPair("mix3 level %x#\r\n", id, 0);
            } else if (t == kWorkingMaterial) {
                m_secondItemId = id;
                // The mode changes but the block goes on, so the working material is still placed
                // and counted below; later drops go to the mode 5 branch.
                m_mode = 5;
                SendPair("mk1 mk2 %x# %x#\r\n", m_baseItemId, id);
            } else if (t == kAdditive) {
                // The additive stays on the cursor, so more of it can follow.
                m_additiveItemId = id;
                // An additive takes up a slot but not a place in m_placedCount, which here stands
                // for base item plus working material; OK therefore waits for those two.
                Place(slot, kAdditive, -1);
                ++m_additiveCount;
                m_mode = 5;
                BeginDrag();
                return Drop::Ended;
            } else {
                EndCarry();
                return Drop::Ended;
            }
        } else if (m_secondItemId > 0 && m_baseItemId == -1) {
            m_baseItemId = id;
        }
        if (m_placedCount < 2 && (m_baseItemId > 0 || m_secondItemId > 0)) {
            Place(slot, t, id);
            ++m_placedCount;
        }
        if (m_placedCount == 2) m_okButton->SetEnabled(true);
        return Drop::Placed;
    }

    if (m_mode == 1 && IsGem(t)) {
        EndCarry();
        if (name[0] != m_materialName[0]) return Drop::Ended;
        // The command lists five item ids, so one item may not fill two slots.
        if (HoldsItem(id)) return Drop::NotTaken;
        Place(slot, t, id);
        // Counted afresh from the slots; OK needs the full five, matching the test in OnOkButton.
        m_placedCount = 0;
        for (const Slot& s : m_slots) m_placedCount += s.templateId > 0 ? 1 : 0;
        m_okButton->SetEnabled(m_placedCount == kSlots);
        return Drop::Placed;
    }

    if (m_mode == 0 && IsMaterialPiece(t)) {
        const CItemBag* bag = item_links::Bag();
        // Placed pieces are not tracked by item, so the bag's total is the limit: with 3 in the
        // bag and 3 placed, a fourth drop is refused.
        const int total = bag ? bag->GetTotalCountByName(name) : 0;
        // A different material, or more pieces than the bag holds: the piece stays on the cursor.
        if ((m_materialImageId > 0 && std::strcmp(name, m_materialName) != 0) || m_placedCount >= total)
            return Drop::Ended;
        if (m_materialImageId <= 0) {
            CopyTextCut(m_materialName, sizeof m_materialName, name);
            // A name the table lacks gives -1: Draw then shows no icon for the pieces, and
            // OnOkButton sends nothing.
            m_materialImageId = FindProductImage(m_materialName);
        }
        Place(slot, kPieceMarker, -1);
        m_placedCount = 0;
        for (const Slot& s : m_slots) m_placedCount += s.templateId == kPieceMarker ? 1 : 0;
        // Three pieces are the least that can be sent; SuccessText shows 50%, 75% and 100% for
        // three, four and five.
        m_okButton->SetEnabled(m_placedCount >= 3);
        return Drop::Placed;
    }

    if (m_mode == 5) {
        if (IsBaseKind(KindOf(id)) && m_baseItemId < 0) {
            m_baseItemId = id;
            Place(slot, t, id);
            ++m_placedCount;
        } else if (t == kWorkingMaterial && m_secondItemId < 0) {
            m_secondItemId = id;
            Place(slot, kWorkingMaterial, id);
            ++m_placedCount;
        } else if (t == kAdditive) {
            const CItemBag* bag = item_links::Bag();
            const int bagSlot = BagSlotOf(id);
            const int total = bag && bagSlot >= 0 ? bag->GetTotalCount(bagSlot) : 0;
            if (m_additiveCount >= kMaxAdditives || m_additiveCount >= total) {
                NoticeLine(m_additiveCount >= kMaxAdditives ? kAdditivesFullLine : kNoMoreAdditivesLine);
                EndCarry();
                return Drop::Ended;
            }
            m_additiveItemId = id;
            Place(slot, kAdditive, -1);
            if (++m_additiveCount >= kMaxAdditives) EndCarry();
            if (m_placedCount == 2) m_okButton->SetEnabled(true);
            BeginDrag();
            return Drop::Ended;
        } else {
            EndCarry();
            return Drop::Ended;
        }
        // The two guards above demand an unset id, so this goes out when the second of the pair
        // arrives, whichever that is.
        if (m_baseItemId > 0 && m_secondItemId > 0) SendPair("mk1 mk2 %x# %x#\r\n", m_baseItemId, m_secondItemId);
        if (m_placedCount == 2) m_okButton->SetEnabled(true);
        return Drop::Placed;
    }

    // Nothing this window's work can use.
    EndCarry();
    return Drop::Ended;
}

int CMetCompWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    m_dirty = 1;
    const CMouseCursor* cursor = item_links::Cursor();
    const int slot = SlotAt(x, y);
    if (!cursor || cursor->m_mode != kCarryItemMode || slot < 0 || m_slots[slot].templateId != 0) {
        BeginDrag();
        return 1;
    }
    // The label is "<template> <item> <name>".
    int t = 0, id = 0;
    if (std::sscanf(cursor->m_label, "%d %d", &t, &id) != 2) {
        BeginDrag();
        return 1;
    }
    // One zero byte more than the label, so the searches below stop even when the label fills its
    // field. Just the first two spaces split it: "151012 900 Red Gem" gives the name Red Gem.
    char label[sizeof cursor->m_label + 1] = {};
    std::memcpy(label, cursor->m_label, sizeof cursor->m_label);
    const char* first = std::strchr(label, ' ');
    const char* second = first ? std::strchr(first + 1, ' ') : nullptr;
    const char* name = second ? second + 1 : "";
    switch (DropOnSlot(slot, t, id, name)) {
        case Drop::Ended: return 1;
        case Drop::NotTaken: return 0;
        case Drop::Placed: break;
    }
    EndCarry();
    BeginDrag();
    return 1;
}

int CMetCompWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    m_dirty = 1;
    return CGameWindow::OnMouseMove(wParam, lParam);
}

int CMetCompWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

// Shared opening of the two Take methods. On false the caller returns *taken: false for an empty
// bag slot, true when the window is full, as the notice has already answered the request.
bool CMetCompWnd::BeginTake(int bagSlot, int32_t* id, int32_t* templateId, int* empty, bool* taken) {
    m_dirty = 1;
    const CItemBag* bag = item_links::Bag();
    *id = bag ? bag->GetItemId(bagSlot) : -1;
    *templateId = bag ? bag->GetTemplateId(bagSlot) : -1;
    *taken = false;
    if (*id <= 0) return false;
    *empty = FirstEmptySlot();
    if (*empty < 0) {
        Notice(SlotsFullText());
        *taken = true;
        return false;
    }
    return true;
}

bool CMetCompWnd::TakeAdditive(int bagSlot) {
    int32_t id = 0, t = 0;
    int empty = -1;
    bool taken = false;
    if (!BeginTake(bagSlot, &id, &t, &empty, &taken)) return taken;
    if (m_mode != 2 && m_mode != 5) return false;
    if (t != kAdditive) {
        NoticeLine(kNotAdditiveLine);
        return true;
    }
    // Bag() needs no test below: BeginTake succeeds only with an item id read from the bag.
    if (m_additiveCount >= kMaxAdditives) {
        NoticeLine(kAdditivesFullLine);
    } else if (m_additiveCount >= item_links::Bag()->GetTotalCount(bagSlot)) {
        NoticeLine(kNoMoreAdditivesLine);
    } else {
        m_additiveItemId = id;
        // itemId keeps the -1 from OnClearButton, the same state Place(slot, kAdditive, -1)
        // leaves.
        m_slots[empty].templateId = kAdditive;
        m_mode = 5;
        ++m_additiveCount;
    }
    return true;
}

bool CMetCompWnd::TakeMaterial(int bagSlot) {
    int32_t id = 0, t = 0;
    int empty = -1;
    bool taken = false;
    if (!BeginTake(bagSlot, &id, &t, &empty, &taken)) return taken;
    // One id is kept for the working material, so a second is turned down with false.
    if (t != kWorkingMaterial || m_secondItemId >= 0) return false;
    m_mode = 5;
    m_secondItemId = id;
    Place(empty, kWorkingMaterial, id);
    ++m_placedCount;
    if (m_baseItemId > 0 && m_secondItemId > 0) SendPair("mk1 mk2 %x# %x#\r\n", m_baseItemId, m_secondItemId);
    if (m_placedCount == 2) m_okButton->SetEnabled(true);
    return true;
}

void CMetCompWnd::OnOkButton() {
    m_gemLevel = 0;
    char line[160];
    // Modes whose ids are not both set leave the line empty; without this, an unset buffer would
    // be passed on below.
    line[0] = 0;
    switch (m_mode) {
        case 2:
            if (m_baseItemId > 0 && m_secondItemId > 0)
                std::snprintf(line, sizeof line, "vita %x# %x#\r\n", unsigned(m_baseItemId), unsigned(m_secondItemId));
            break;
        case 1:
            if (m_placedCount == kSlots)
                std::snprintf(line, sizeof line, "vita %x# %x# %x# %x# %x# %s\r\n", unsigned(m_slots[0].itemId),
                              unsigned(m_slots[1].itemId), unsigned(m_slots[2].itemId), unsigned(m_slots[3].itemId),
                              unsigned(m_slots[4].itemId), "baoshi");
            break;
        case 0: {
            const int32_t product = FindProductId(m_materialName);
            // A material the table does not know: nothing to make, the pieces stay.
            if (product == -1) return;
            // Pieces go as plain decimal numbers, image, product and count: image 120, product 7
            // and four pieces give "vita 120 7 4".
            std::snprintf(line, sizeof line, "vita %d %d %d\r\n", int(m_materialImageId), int(product), int(m_placedCount));
            break;
        }
        case 5:
            // Without additives the last two fields are 0, as OnClearButton left them.
            if (m_baseItemId > 0 && m_secondItemId > 0)
                std::snprintf(line, sizeof line, "mk1 mk1 %x# %x# %x# %x#\r\n", unsigned(m_baseItemId),
                              unsigned(m_secondItemId), unsigned(m_additiveItemId), unsigned(m_additiveCount));
            break;
        default: break;
    }
    DialogSendCommand(line);
    OnClearButton();
}

void CMetCompWnd::SuccessText(char* out, size_t size) const {
    static constexpr int kBaseChance[7] = {0, 24, 20, 16, 12, 6, 3};
    static constexpr int kAdditiveBonus[4] = {0, 4, 6, 8};
    const char* text = "0%";
    switch (m_mode) {
        case 0:
            text = m_placedCount == 3 ? "50%" : m_placedCount == 4 ? "75%" : m_placedCount == 5 ? "100%" : "0%";
            break;
        case 1: text = m_placedCount == kSlots ? "100%" : "0%"; break;
        case 2:
            if (m_placedCount == 2 && !m_materialName[0])
                text = "";
            else if (m_placedCount == 2)
                text = m_gemLevel == 1   ? "40%"
                       : m_gemLevel == 2 ? "60%"
                       : m_gemLevel == 3 ? "75%"
                       : m_gemLevel == 4 ? "90%"
                       : m_gemLevel >= 5 && m_gemLevel <= 10 ? "100%"
                                                             : "0%";
            break;
        case 5: {
            // Level 3 with two additives gives 16 + 6 = 22%. Level 0 gives 0% whatever the
            // additives, and a level outside 0 to 6 gives the bonus alone.
            const int bonus = m_additiveCount >= 1 && m_additiveCount <= 3 ? kAdditiveBonus[m_additiveCount] : 0;
            const int chance = m_baseLevel == 0                      ? 0
                               : m_baseLevel >= 1 && m_baseLevel <= 6 ? kBaseChance[m_baseLevel] + bonus
                                                                      : bonus;
            std::snprintf(out, size, "%d%%", chance);
            return;
        }
        default: break;
    }
    std::snprintf(out, size, "%s", text);
}

void CMetCompWnd::Draw(WCanvas& canvas) {
    if (CMainWindowText* text = MainWindowText()) {
        text->DrawPlainText(m_x + 95, m_y + 14, LanguageLine(kTitleLine), kWhite);
        char chance[32];
        SuccessText(chance, sizeof chance);
        if (chance[0]) text->DrawPlainText(m_x + 160, m_y + 80, chance, kWhite);
        text->DrawPlainText(m_x + 140, m_y + 60, LanguageLine(kRateLine), kWhite);
    }
    DrawButtons(canvas);
    for (const Slot& s : m_slots) {
        if (s.templateId <= 0) continue;
        const int cx = m_x + s.x + kIconOffset, cy = m_y + s.y + kIconOffset;
        // In mode 0 the templateId is the marker, not an item, so the product image is drawn
        // instead, rounded down to a multiple of ten: 127 becomes 120. The unrounded number is
        // what OnOkButton sends.
        if (m_mode != 0) DrawItemBagIcon(canvas, s.templateId, cx, cy);
        if (m_materialImageId > 0) DrawItemBagIcon(canvas, m_materialImageId / 10 * 10, cx, cy);
    }
    DrawBackground(canvas);
}
