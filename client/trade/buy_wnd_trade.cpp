// The shop window's trading: the count arrows and boxes, buying the picked goods, selling a bag
// item dropped on the shop, the count window of goods dragged onto the bag, and the pets tab's
// pick, buy and stable query.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/items/item_links.h"
#include "client/shell/language_text.h"
#include "client/trade/buy_wnd.h"
#include "client/trade/trade_lines.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/popup_menu.h"

namespace {

// Passed to LanguageLine for the notice OnBuy shows when an ordinary shop's total is more than the
// hero's money.
constexpr int kNoMoneyLine = 62;
constexpr int kBuySound = 2029;
// Ceiling of the up arrow in a shop of kind 0; kind 1 uses the entry's stock instead.
constexpr int kMaxOrdinaryCount = 99;
constexpr int kDragBuyMaximum = 30;
constexpr int kPetMenuX = 30;

}  // namespace

// Both halves are needed: the global focus decides who gets the keys, while the box's own flag is
// what the arrows, OnBuy and the drawing code test. A null box still clears the global focus.
void CBuyWnd::DropCountFocus(CEditBox* box) {
    ClearInputFocus();
    if (box) box->m_focused = 0;
}

// Enter means the box is final, so text that holds no number sets the count to 0.
// TakeOverTypedCount differs there: it keeps the old count.
void CBuyWnd::OnCountEntered() {
    CEditBox* box = CountBoxInUse();
    if (!box) return;
    if (ShopGoodsEntry* e = PickedEntry()) e->count = TypedCountOrZero(box->m_text);
    RecalcTotal();
    DropCountFocus(box);
}

void CBuyWnd::TakeOverTypedCount() {
    CEditBox* box = CountBoxInUse();
    if (!box) return;
    int32_t count = 0;
    ShopGoodsEntry* e = PickedEntry();
    // The count changes only when the text parses, so leaving an emptied box does not wipe a count
    // set earlier by a pick or an arrow.
    if (e && ParseTypedCount(box->m_text, &count)) e->count = count;
    RecalcTotal();
    DropCountFocus(box);
}

// Works on the page entry only, and PageEntry gives null for m_selected -1, so nothing happens
// with no pick. While the ordinary box has the keyboard the arrow is ignored, as the typed text
// will replace the count. A count of 1 goes to 0 and stays there.
void CBuyWnd::OnCountDown() {
    if (m_shopId == kSignShopId || (m_countBox && m_countBox->m_focused)) return;
    if (ShopGoodsEntry* e = PageEntry(m_selected)) e->count = e->count > 1 ? e->count - 1 : 0;
    RecalcTotal();
}

void CBuyWnd::OnCountUp() {
    if (m_shopId == kSignShopId || (m_countBox && m_countBox->m_focused)) return;
    if (ShopGoodsEntry* e = PageEntry(m_selected)) {
        if (m_advanced) {
            ++e->count;
        } else {
            // A kind other than 0 and 1 gets limit 0, so its count cannot be raised with the
            // arrow.
            const int limit = m_shopKind == 1 ? e->stock : m_shopKind == 0 ? kMaxOrdinaryCount : 0;
            // The money test in 64 bits: a total near the top of the range must not wrap.
            const bool paid = int64_t(m_total) + e->price <= int64_t(item_links::HeroMoney());
            // m_total already covers the present count, so one more price is added to it. With
            // total 60, price 30 and 90 money the step passes (90 <= 90); at total 90 the next
            // needs 120 and is refused.
            if (e->count < limit && paid) ++e->count;
        }
    }
    RecalcTotal();
}

void CBuyWnd::OnBuy() {
    ShopGoodsEntry* e = PickedEntry();
    if (!e) return;
    const int n = e->slot;
    const unsigned id = static_cast<unsigned>(m_shopId);
    if (m_advanced) {
        CEditBox* box = m_advCountBox;
        if (!box || box->Length() == 0) return;
        // The advanced shop takes its box's text whether or not the box still has the keyboard.
        e->count = TypedCountOrZero(box->m_text);
        RecalcTotal();
        DropCountFocus(box);
        // A total of 0 stops the purchase as well, so an entry priced 0 sends no line.
        if (e->count <= 0 || m_total <= 0) return;
        if (m_shopId == kSignShopId)
            SendTradeLine("sign buy %d\r\n", n);
        else if (m_shopId == kSpecialShopId)
            SendTradeLine("buy_adv -2 %d %d\r\n", n, e->count);
        else
            SendTradeLine("buy_adv %x# %d %d\r\n", id, n, e->count);
    } else {
        CEditBox* box = m_countBox;
        if (!box || box->Length() == 0) return;
        // The box is read only if it has, or had at the press, the keyboard; otherwise the count
        // set by a pick or the arrows stands. This test must come before DropCountFocus, which
        // clears the flag.
        if (box->m_focused || m_countFocusAtPress) e->count = TypedCountOrZero(box->m_text);
        RecalcTotal();
        DropCountFocus(box);
        if (e->count <= 0 || m_total <= 0) return;
        // The sign shop skips the money test. On refusal the count and total are already stored,
        // so the player still sees what was too dear.
        if (m_shopId != kSignShopId && item_links::HeroMoney() < m_total) {
            if (g_dialogServices.showNotice) g_dialogServices.showNotice(LanguageLine(kNoMoneyLine));
            return;
        }
        if (m_shopId == kSignShopId)
            SendTradeLine("sign buy|||%d\r\n", n);
        else if (m_shopKind == 1)
            SendTradeLine("buy %d %d %d\r\n", static_cast<int>(m_shopId), n, e->count);
        else
            SendTradeLine("buy %x# %d %d\r\n", id, n, e->count);
    }
    // A shop of non-zero kind sends its goods again.
    if (m_shopKind != 0) ClearGoodsPages();
    // The entry behind `e` may just have been emptied, which is why the line is sent before the
    // clearing and the total is taken again after it.
    RecalcTotal();
    DialogPlaySound(kBuySound);
}

void CBuyWnd::SellCarriedItem() {
    CItemBag* bag = item_links::Bag();
    const int slot = bag ? bag->m_windowSlot1 : -1;
    if (!bag || slot >= CItemBag::kBagSlots || !bag->HasItem(slot) || !TakesSales()) return;
    if (bag->GetCount(slot) > 1) {
        // The cell and the item id are kept for OnSellCount, because the carry has ended by the
        // time the player confirms.
        bag->m_windowSlot2 = slot;
        m_sellItemId = bag->GetItemId(slot);
        if (CInputCountWnd* dialog = item_links::CountDialog()) {
            // The whole stack is both the maximum and the starting value: a stack of 5 opens on 5.
            dialog->SetMax(bag->GetCount(slot));
            dialog->SetValue(bag->GetCount(slot));
            dialog->m_onResult = &CBuyWnd::OnSellCount;
            dialog->m_onClose = nullptr;
            dialog->Show(true);
        }
        return;
    }
    SellOne(static_cast<unsigned>(bag->GetItemId(slot)));
}

// Item ids go out in hex with a trailing #: item 4660 in shop 12 of kind 1 gives "sell 12 1234#
// 1", while any other kind writes the shop as "c#".
void CBuyWnd::SellOne(unsigned item) const {
    if (!TakesSales()) return;
    if (m_shopKind == 1)
        SendTradeLine("sell %d %x# 1\r\n", static_cast<int>(m_shopId), item);
    else
        SendTradeLine("sell %x# %x# 1\r\n", static_cast<unsigned>(m_shopId), item);
}

// A static function, so it finds the shop through s_window. The shop may have closed or changed
// while the count window was open, hence the conditions of SellCarriedItem are tested again.
void CBuyWnd::OnSellCount(int count) {
    CBuyWnd* shop = s_window;
    CItemBag* bag = item_links::Bag();
    // The sign shop and the mall buy nothing, whatever shop the count was asked in.
    if (!shop || !shop->IsOpen() || !bag || count <= 0 || !shop->TakesSales()) return;
    // The item asked about, still in its cell: a record that put another one there sells nothing.
    const int slot = bag->m_windowSlot2;
    if (!bag->HasItem(slot) || bag->GetItemId(slot) != shop->m_sellItemId) return;
    const unsigned item = static_cast<unsigned>(shop->m_sellItemId);
    if (shop->m_shopKind == 1)
        SendTradeLine("sell %d %x# %d\r\n", static_cast<int>(shop->m_shopId), item, count);
    else
        SendTradeLine("sell %x# %x# %d\r\n", static_cast<unsigned>(shop->m_shopId), item, count);
}

int CBuyWnd::DragBuyMaximum() const {
    if (m_shopId == kSignShopId) return 1;
    if (m_shopKind == 1 && GoodsTabShown() && m_selected >= 0 && m_selected < kCells && m_page >= 0 && m_page < kPages) {
        // With a hot-sale drag m_selected counts in the five-entry list, so 5 and above name no
        // entry and the result falls back to 1. Stock 7 gives 7, stock 0 gives 1.
        const ShopGoodsEntry* carried = !m_dragHotSale        ? &m_goods[m_page][m_selected]
                                        : m_selected < kHotSale ? &m_goods[kHotSalePage][m_selected]
                                                                : nullptr;
        const int stock = carried ? carried->stock : 0;
        return stock > 0 ? stock : 1;
    }
    return kDragBuyMaximum;
}

// ---- the pets tab ----------------------------------------------------------------------------

int CBuyWnd::OnPetCell(int code, int cell) {
    if (cell < 0 || (code != kListClick && code != kListRightClick)) return 1;
    // The cell is not compared with m_petCount here; OnPetBuy, OnStoreQuery and DrawPetsTab each
    // do that before using it.
    m_selectedPet = cell;
    m_lastPetCell = cell;
    ShowPetQuality(cell);
    if (code == kListRightClick && m_petMenu && m_petList) {
        // Beside the clicked row (the list is two pets to a row).
        const int rowY = m_petList->GetRowY(cell / m_petList->m_cellsPerRow);
        m_petMenu->OpenAt(m_petList->GetScreenX() + kPetMenuX, m_petList->GetScreenY() + (rowY > 0 ? rowY : 0));
    }
    m_dirty = 1;
    return 1;
}

void CBuyWnd::OnPetBuy() {
    if (m_selectedPet < 0 || m_selectedPet >= m_petCount) return;
    // The list counts from 0 and the server from 1: the first pet of shop 12 is "buy 12 1 1". Pets
    // are bought one at a time.
    SendTradeLine("buy %d %d 1\r\n", static_cast<int>(m_shopId), m_selectedPet + 1);
    DialogPlaySound(kBuySound);
}

void CBuyWnd::OnStoreQuery(int) {
    const CCharacter* target = g_selectedCharacter;
    // The pointer must still agree with the selected id and the character must be alive, otherwise
    // no query goes out.
    if (!target || target->id <= 0 || target->id != g_selectedCharacterId || target->if_die != 0) return;
    if (m_selectedPet < 0 || m_selectedPet >= m_petCount) return;
    SendTradeLine("store ? %d %d\r\n", static_cast<int>(target->real_id), m_selectedPet + 1);
}
