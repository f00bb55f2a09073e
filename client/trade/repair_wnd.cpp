/*
 * Turns clicks on equipment places and bag cells into repair or appraise command lines, and draws
 * the window around them. A click runs from the mouse handlers through ChooseAt, which stores the
 * selection, to RequestSelected, which checks the item and sends the line. A cost comes back
 * through SetCost, which copies what was asked into m_priced, and RepairSelected sends from that
 * copy. m_appraise steers the layout, the hit tests, the button list and the command, so
 * SetAppraise changes it together with the window size and the buttons. m_selected counts cells
 * within one page while the bag counts across pages; SelectedBagSlot converts.
 */
#include "client/trade/repair_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero_preview.h"
#include "client/actor/item_bag.h"
#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/trade/trade_lines.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/message_wnd.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/text_helpers.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

// The rows are not in bag slot order: row 0, which is selection 24, stands for bag slot 100, and
// slot 96 is row 1. Code holding a row index has to go through bagSlot before it asks the bag or
// looks up kEmptyPlaceLine.
const CRepairWnd::EquipPlace CRepairWnd::kEquipPlaces[kEquipSlots] = {
    {137, 131, 100}, {78, 53, 96},   {20, 92, 97},   {20, 131, 99},  {20, 170, 98},   {78, 209, 101},
    {39, 209, 102},  {117, 209, 103}, {137, 92, 104}, {117, 53, 105}, {39, 53, 106}, {137, 170, 107},
};

namespace {

constexpr const char* kPack = "menu/repair.dat";
constexpr int kWhite = 0xFFFFFF;
constexpr int kUnitColour = 0xE8E682;
constexpr int kRepairKind = 1;          // the only item kind the window takes
constexpr int kRepairSound = 2028;
constexpr int kEquipCell = 36;
constexpr int kTabWidth = 50, kTabsWidth = 200, kTabHeight = 18;
constexpr int kRepairAllTip = 715, kAppraiseTitle = 716, kRepairTitle = 717, kCloseTip = 19;
constexpr int kGoldLine = 59, kSilverLine = 65, kCashLine = 64;
// The names of the empty equipment places, by bag slot 96..107.
constexpr int kEmptyPlaceLine[CRepairWnd::kEquipSlots] = {845, 350, 631, 632, 633, 349, 634, 634, 635, 630, 959, 960};

// The button callbacks are plain functions that get no window pointer, so they find the window
// through the game object. Null while there is no game object, which the callers test.
CRepairWnd* Self() { return g_winGame ? g_winGame->m_repairWnd : nullptr; }

// "repair > NPC# ITEM#" (kind 1) or "repair >> ...", of one item or of all.
void SendRepair(int32_t kind, int32_t npcId, int32_t itemId, bool all) {
    // The ids go out in hex as unsigned values: NPC 26 and item 43 with kind 1 give "repair > 1a#
    // 2b#", and a negative id prints as its 32-bit two's complement.
    const unsigned npc = static_cast<unsigned>(npcId), item = static_cast<unsigned>(itemId);
    const char* sign = kind == 1 ? ">" : ">>";
    if (all)
        SendTradeLine("repair %s %x# all\r\n", sign, npc);
    else
        SendTradeLine("repair %s %x# %x#\r\n", sign, npc, item);
}

void OnRepairAll() {
    CRepairWnd* w = Self();
    if (!w) return;
    // SetCost reads this flag when the cost arrives, so it has to be set with the request;
    // otherwise the OK would repeat a single item's line. The item id 0 passed below is not
    // printed, as the "all" form has no item.
    w->m_askedAll = 1;
    SendRepair(w->m_repairKind, w->m_npcId, 0, true);
}

void OnClose() {
    if (CRepairWnd* w = Self()) w->Show(false);
}

// The shared test for asking about an item, drawing it in the bag grid and showing its
// description. GetKind is asked only for a slot that holds an item.
bool HoldsRepairable(const CItemBag* bag, int slot) {
    return bag && bag->HasItem(slot) && bag->GetKind(slot) == kRepairKind;
}

// Counts 7 pixels for each byte of text: "12345" in a 184 wide field at 23 starts at 23 + (184 -
// 35) / 2 = 97. Text wider than the field gives a negative half and starts left of it.
int CentredX(int x, int width, const char* text) { return x + (width - 7 * int(std::strlen(text))) / 2; }

}  // namespace

CRepairWnd::CRepairWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs(kPack);
        m_repairBack.LoadTcb("menu/repair/back.tcb");
        m_appraiseBack.LoadTcb("menu/repair/judgeback.tcb");
        m_selBox.LoadTcb("menu/share/selbox.tcb");
        m_repairAll = AddButton(204, 59, "menu/repair/repairall.tca", nullptr, &OnRepairAll, LanguageLine(kRepairAllTip));
        m_close = AddButton(212, 16, "menu/share/close.tca", nullptr, &OnClose, LanguageLine(kCloseTip));
    }
    m_preview = new CCharacter();
    // Comes after both buttons exist, because it lays them out, and before Reset, which centres
    // the window with the height taken here from the back picture.
    SetAppraise(false);
    Reset(0);
}

// In appraise mode the list holds the close button alone, so without refilling it the repair-all
// button would not be deleted.
CRepairWnd::~CRepairWnd() {
    // The base deletes the buttons it holds: hand it both.
    m_buttons = {m_repairAll, m_close};
    delete m_preview;
}

int CRepairWnd::Reset(int) {
    m_open = 0;
    m_page = 0;
    m_selected = -1;
    SetX(20);
    // Centres in a height of 550: a back 450 high is placed at y 50.
    SetY((550 - m_height) / 2);
    m_repairKind = m_npcId = m_itemId = 0;
    m_askedAll = 0;
    m_priced = PricedRepair{};
    m_appraise = 0;
    DressPreview();
    // The bag keeps the last bag sizes the server sent; a window made later takes them too.
    const CItemBag* bag = item_links::Bag();
    SetBagPages(bag ? bag->m_packedBagSizes : 0);
    LayOutButtons();
    return 0;
}

void CRepairWnd::DressPreview() { DressAsHero(m_preview, false); }

void CRepairWnd::LayOutButtons() {
    if (m_appraise)
        m_buttons = {m_close};
    else
        m_buttons = {m_repairAll, m_close};
    // A button still marked as hovered may have just left the list, so it returns to its normal
    // look and the global pointer is cleared.
    if (g_hoveredImageButton == m_repairAll || g_hoveredImageButton == m_close) {
        g_hoveredImageButton->m_state = kButtonNormal;
        g_hoveredImageButton = nullptr;
    }
    m_dirty = 1;
}

void CRepairWnd::Show(bool open) {
    m_cost = m_value2 = 0;
    m_selected = -1;
    // A cost asked here is not confirmed once the keeper's window is gone.
    if (!open) ClosePriceQuestion();
    if (open) {
        LayOutButtons();
        DressPreview();
    }
    CGameWindow::Show(open);
}

void CRepairWnd::SetNpc(const CRecordReader& record) {
    // Both values are read into locals first, since the comparison below needs the old keeper and
    // kind before they are overwritten.
    const int32_t kind = record.U8(2), npc = record.I32(3);
    // Another keeper (or the other repair kind): a cost the last one named is not its own.
    if (kind != m_repairKind || npc != m_npcId) ClosePriceQuestion();
    m_repairKind = kind;
    m_npcId = npc;
}

void CRepairWnd::ClosePriceQuestion() {
    CMessageWnd* confirm = g_winGame ? g_winGame->m_messageWnd : nullptr;
    // The message window is shared with other askers; the target check keeps a question that
    // belongs to someone else open.
    if (confirm && confirm->IsOpen() && confirm->m_okTarget == this) confirm->Show(false);
}

void CRepairWnd::SetAppraise(bool appraise) {
    m_appraise = appraise ? 1 : 0;
    const CPicture& back = m_appraise ? m_appraiseBack : m_repairBack;
    // When the back picture did not load, the window keeps its former size.
    if (back.m_data) {
        m_width = back.m_width;
        m_height = back.m_height;
    }
    LayOutButtons();
}

void CRepairWnd::SetBagPages(int32_t packedSizes) {
    // Digit i of the value in base 100; a negative value gives no bag at all.
    int64_t rest = packedSizes < 0 ? 0 : packedSizes;
    // The lowest two decimal digits belong to page 0: 2412 gives 12 for page 0, 24 for page 1 and
    // 0 for the other two, which cannot be chosen then.
    for (int32_t& available : m_pageAvailable) {
        available = static_cast<int32_t>(rest % 100);
        rest /= 100;
    }
}

void CRepairWnd::SetCost(int32_t cost, int32_t value2) {
    m_cost = cost;
    m_value2 = value2;
    // The cost answers the repair asked for last; its OK repairs that, though another item or
    // repair-all is chosen before the player answers.
    m_priced = PricedRepair{m_npcId, m_repairKind, m_itemId, m_askedAll};
}

void CRepairWnd::RepairSelected() {
    // An OK that arrives after the window has closed sends nothing. The sound further down goes
    // with the sent line and does not wait for the server's answer.
    if (!IsOpen()) return;
    // The price confirmed is that of what was asked: everything after repair-all.
    SendRepair(m_priced.kind, m_priced.npcId, m_priced.itemId, m_priced.all != 0);
    DialogPlaySound(kRepairSound);
}

// Selection 5 on page 2 gives slot 5 + 24 * 2 = 53; selection 24 gives the first equipment place,
// slot 100, whatever the page.
int CRepairWnd::SelectedBagSlot() const {
    if (m_selected >= kFirstEquipSelection && m_selected < kFirstEquipSelection + kEquipSlots)
        return kEquipPlaces[m_selected - kFirstEquipSelection].bagSlot;
    if (m_selected >= 0 && m_selected < kCells) return m_selected + kCells * m_page;
    return -1;
}

void CRepairWnd::RequestSelected() {
    if (m_selected < 0) return;
    // The clock is 32 bits and wraps: the difference of two readings holds across the wrap.
    const uint32_t now = timeGetTime();
    // Each mode has its own time and flag, so a repair does not hold back an appraisal that
    // follows at once.
    uint32_t& last = m_appraise ? m_lastAppraiseTime : m_lastRepairTime;
    uint8_t& requested = m_appraise ? m_requestedAppraise : m_requestedRepair;
    // With last at 0xFFFFFF00 and now at 0x64 the unsigned difference is 356, so the request is
    // dropped. The flag lets the first request through even when the clock itself reads less than
    // 500.
    if (requested && now - last < kRequestSpacingMs) return;
    const CItemBag* bag = item_links::Bag();
    const int slot = SelectedBagSlot();
    if (!HoldsRepairable(bag, slot)) return;
    // The id is stored before the line goes out because SetCost takes it from here. The time is
    // stamped only past the item check, so a click on an empty cell does not use up the interval.
    m_itemId = bag->GetItemId(slot);
    last = now;
    requested = 1;
    if (m_appraise) {
        SendTradeLine("repair < %x# %x#\r\n", static_cast<unsigned>(m_npcId), static_cast<unsigned>(m_itemId));
    } else {
        m_askedAll = 0;
        SendRepair(m_repairKind, m_npcId, m_itemId, false);
    }
}

// Returns true for a hit even when nothing was requested, as on an empty cell or a page without a
// bag. The callers rely on that: such a click neither starts a drag nor, with the right button,
// closes the window.
bool CRepairWnd::ChooseAt(int x, int y) {
    const int tabX = m_appraise ? 33 : 38, tabY = m_appraise ? 240 : 409;
    if (x >= tabX && x < tabX + kTabsWidth && y >= tabY && y < tabY + kTabHeight) {
        // The range check above keeps x within 200 pixels of the first tab, so the result stays
        // 0..3. In repair mode x 158 gives (158 - 38) / 50 = 2.
        const int page = (x - tabX) / kTabWidth;
        if (m_pageAvailable[page] != 0) {
            m_page = page;
            // A selection is relative to its page; kept across the change, it would mark the same
            // cell of the new page.
            m_selected = -1;
            m_dirty = 1;
        }
        return true;
    }
    if (!m_appraise)
        for (int k = 0; k < kEquipSlots; ++k) {
            const EquipPlace& p = kEquipPlaces[k];
            if (x >= p.x && x <= p.x + kEquipCell - 1 && y >= p.y && y <= p.y + kEquipCell - 1) {
                m_selected = kFirstEquipSelection + k;
                RequestSelected();
                return true;
            }
        }
    const int gx = GridX(), gy = GridY();
    const int right = m_appraise ? 240 : 250, bottom = m_appraise ? 223 : 405;
    if (x >= gx && x <= right && y >= gy && y <= bottom) {
        // In repair mode the point (100, 300) gives column 77 / 38 = 2 and row 46 / 38 = 1, so
        // cell 2 + 6 * 1 = 8. The far corner (250, 405) gives 5 + 6 * 3 = 23, the last cell.
        const int cell = (x - gx) / kCell + kColumns * ((y - gy) / kCell);
        if (cell >= kCells) return true;
        m_selected = cell;
        RequestSelected();
        return true;
    }
    return false;
}

int CRepairWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        g_hoveredImageButton = nullptr;
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (ChooseAt(x, y)) return 1;
    BeginDrag();
    return 0;
}

int CRepairWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        b->OnRelease(wParam, lParam);
        return 1;
    }
    return 0;
}

int CRepairWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (ButtonAt(x, y)) return 1;
    // A right click on a tab, a place or a cell does the same as a left click; elsewhere off the
    // buttons it closes the window.
    if (!ChooseAt(x, y)) Show(false);
    return 1;
}

void CRepairWnd::HoverSlot(int slot, int yBelow, int yAbove, int centreX) {
    if (CHoverBox* box = item_links::HoverBox()) {
        box->m_owner = this;
        // Stored one higher than the slot, and DrawHoverRow takes the one off again. Owner and
        // index are set for an empty slot as well, so the box can show its own text there.
        box->m_index = slot + 1;
        box->SetAnchor(yBelow, yAbove, centreX, 1);
    }
    CItemBag* bag = item_links::Bag();
    if (!bag || !bag->HasItem(slot)) return;
    char command[40];
    // Equipment is asked for by place number in decimal, slot 96 as 1 and slot 107 as 12; a bag
    // item is asked for by its id in hex with "#".
    if (slot >= CItemBag::kBagSlots)
        std::snprintf(command, sizeof command, "desc %d\r\n", slot - 95);
    else
        std::snprintf(command, sizeof command, "desc %x#\r\n", static_cast<unsigned>(bag->GetItemId(slot)));
    RequestDescription(bag->GetDescription(slot), CItemBag::kDescriptionSize, command);
    EnterItemCursor();
}

int CRepairWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    const CItemBag* bag = item_links::Bag();
    if (!m_appraise)
        for (int k = 0; k < kEquipSlots; ++k) {
            const EquipPlace& p = kEquipPlaces[k];
            if (x < p.x || x > p.x + kEquipCell - 1 || y < p.y || y > p.y + kEquipCell - 1) continue;
            const int top = m_y + p.y + 40;
            // Runs before the empty check on purpose: it hands the box to this window, and the
            // place's name is then written into it. The name is looked up by bag slot, so row 0
            // uses entry 4.
            HoverSlot(p.bagSlot, top, top, m_x + p.x + 20);
            if (!bag || !bag->HasItem(p.bagSlot)) {
                if (CHoverBox* box = item_links::HoverBox()) {
                    std::snprintf(box->m_text, sizeof box->m_text, "%s", LanguageLine(kEmptyPlaceLine[p.bagSlot - CItemBag::kBagSlots]));
                    ConvertTextInPlace(box->m_text);
                }
                LeaveItemCursor();
            }
            return 1;
        }
    const int gx = GridX(), gy = GridY();
    if (x < gx || x >= gx + kColumns * kCell || y < gy || y >= gy + kRows * kCell) {
        CancelCursorModeUnlessKept();
        if (CImageButton* b = ButtonAt(x, y)) {
            HoverButton(b, m_x, m_y, wParam, lParam);
            return 1;
        }
        return 0;
    }
    const int column = (x - gx) / kCell, row = (y - gy) / kCell;
    // On page 1, column 2 of row 1 is slot 2 + 6 * 1 + 24 * 1 = 32.
    const int slot = column + kColumns * row + kCells * m_page;
    if (bag && bag->HasItem(slot))
        HoverSlot(slot, m_y + gy + kCell * row + 44, m_y + gy + kCell * row + 6, m_x + gx + kCell * column + 20);
    else
        LeaveItemCursor();
    return 1;
}

bool CRepairWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CRepairWnd* w = Self();
    if (!w || box.m_owner != w) return false;
    CItemBag* bag = item_links::Bag();
    const int slot = box.m_index - 1;
    // False leaves the box to its own text, such as the name of an empty place. True means the row
    // is dealt with, even while the description is not known yet and nothing is drawn.
    if (!HoldsRepairable(bag, slot)) return false;
    const char* desc = bag->GetDescription(slot);
    if (DescriptionStateOf(desc) == DescriptionState::Known)
        box.DrawItemBox(target, GetItemBigImage(bag->GetTemplateId(slot)), desc, 2);
    return true;
}

// Takes a bag slot and a window-relative position, and draws nothing for an empty slot or an
// invalid picture. It does not look at the item's kind; callers that want only repairable items
// test that first.
void CRepairWnd::DrawIcon(WCanvas& canvas, int slot, int x, int y) {
    const CItemBag* bag = item_links::Bag();
    if (!bag || !bag->HasItem(slot)) return;
    CPicture* icon = GetItemBagImage(bag->GetTemplateId(slot));
    if (!IsPictureValid(icon)) return;
    icon->m_sprite.SetUserData(255);
    canvas.SetPos(m_x + x, m_y + y).Draw(icon->m_sprite, kDrawOpaque);
}

void CRepairWnd::Draw(WCanvas& canvas) {
    const CItemBag* bag = item_links::Bag();
    // The selection frame.
    if (m_selBox.m_data) {
        // A negative sx means no frame. An equipment selection is skipped in appraise mode, which
        // does not show those places.
        int sx = -1, sy = -1;
        if (m_selected >= kFirstEquipSelection && m_selected < kFirstEquipSelection + kEquipSlots && !m_appraise) {
            sx = kEquipPlaces[m_selected - kFirstEquipSelection].x;
            sy = kEquipPlaces[m_selected - kFirstEquipSelection].y;
        } else if (m_selected >= 0 && m_selected < kCells) {
            sx = GridX() + kCell * (m_selected % kColumns);
            sy = GridY() + kCell * (m_selected / kColumns);
        }
        if (sx >= 0) {
            m_selBox.m_sprite.SetUserData(255);
            canvas.SetPos(m_x + sx, m_y + sy).Draw(m_selBox.m_sprite, kDrawOpaque);
        }
    }
    if (!m_appraise) {
        // Worn items appear whatever their kind, unlike the bag grid below; a click on one of
        // another kind is turned down in RequestSelected.
        for (const EquipPlace& p : kEquipPlaces) DrawIcon(canvas, p.bagSlot, p.x + 16, p.y + 16);
        if (m_preview) {
            // The figure advances one frame for three game frames.
            m_preview->cur_frame = g_winGame ? g_winGame->m_frameCount / 3 : 0;
            m_preview->DrawAt(canvas, m_x + 92, m_y + 200, nullptr);
        }
        m_repairAll->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    }
    for (int cell = 0; cell < kCells; ++cell) {
        const int slot = cell + kCells * m_page;
        if (!HoldsRepairable(bag, slot)) continue;
        DrawIcon(canvas, slot, GridX() + kCell * (cell % kColumns) + 16, GridY() + kCell * (cell / kColumns) + 16);
    }
    m_close->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    const int32_t money = item_links::HeroMoney();
    if (CMainWindowText* text = MainWindowText()) {
        const char* title = LanguageLine(m_appraise ? kAppraiseTitle : kRepairTitle);
        text->DrawPlainText(m_x + CentredX(71, 108, title), m_y + 18, title, kWhite);
        char digits[32];
        // The amount is grouped in thousands in appraise mode and printed as plain digits in
        // repair mode; CentredX then works from the finished text, separators included.
        if (m_appraise)
            FormatThousands(money, digits, sizeof digits, 3, ',');
        else
            std::snprintf(digits, sizeof digits, "%d", money);
        const int moneyY = m_appraise ? 318 : 454;
        text->DrawText(m_x + CentredX(23, 184, digits), m_y + moneyY, digits, kWhite, 0, false);
        const int labelY = m_appraise ? 295 : 431;
        text->DrawText(m_x + (m_appraise ? 125 : 90), m_y + labelY, LanguageLine(kGoldLine), kWhite, 0, false);
        text->DrawText(m_x + (m_appraise ? 200 : 212), m_y + labelY, LanguageLine(kSilverLine), kUnitColour, 0, false);
        text->DrawText(m_x + (m_appraise ? 190 : 202), m_y + moneyY, LanguageLine(kCashLine), kWhite, 0, false);
    }
    DrawBackground(canvas, m_appraise ? m_appraiseBack : m_repairBack);
}
