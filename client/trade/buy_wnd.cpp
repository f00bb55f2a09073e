// The shop window's data: opening a shop from its header, storing goods, pet entries and
// descriptions, picking goods and the totals, showing and resetting the window.
#include "client/trade/buy_wnd.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "client/character/person_wnd.h"
#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/items/item_links.h"
#include "client/items/item_wnd.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/trade/trade_lines.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/mouse_cursor.h"

CBuyWnd* CBuyWnd::s_window = nullptr;

namespace {

constexpr int kUnitListOneLine = 63;
constexpr int kUnitLine = 64;
constexpr int kAdvancedUnitLine = 65;
constexpr int kOverflowLine = 66;
constexpr int kPetHighlight = 0xF2F200;
constexpr int kWhite = 0xFFFFFF;
constexpr int kLastPage = CBuyWnd::kPages - 1;

void ShowNotice(const char* text) {
    if (g_dialogServices.showNotice) g_dialogServices.showNotice(text);
}

// Copies up to `n` bytes (stopping at a NUL) and drops trailing blanks.
void CopyTrimmed(char* out, size_t size, const CRecordReader& header, size_t offset, size_t n) {
    size_t k = 0;
    for (; k < n && k + 1 < size; ++k) {
        const uint8_t b = header.U8(offset + k);
        if (b == 0) break;
        out[k] = static_cast<char>(b);
    }
    out[k] = '\0';
    while (k > 0 && out[k - 1] == ' ') out[--k] = '\0';
}

}  // namespace

void CBuyWnd::SetUnit() {
    const int line = m_listMode == 1 ? kUnitListOneLine : m_advanced ? kAdvancedUnitLine : kUnitLine;
    std::snprintf(m_unit, sizeof m_unit, "%s", LanguageLine(line));
}

void CBuyWnd::ClearShop() {
    for (auto& page : m_goods)
        for (ShopGoodsEntry& e : page) e = ShopGoodsEntry{};
    for (ShopPetEntry& p : m_pets) p = ShopPetEntry{};
    m_petCount = 0;
    // A pet chosen goes with the pets: a new shop's pet is bought only once it is clicked.
    m_selectedPet = -1;
    if (m_petList) m_petList->Clear();
}

void CBuyWnd::Open(const CRecordReader& header, int listMode) {
    if (listMode != 0 && listMode != 1) return;
    m_advanced = 0;
    m_shopKind = header.I8(0);
    m_shopId = header.I32(1);
    CopyTrimmed(m_headerName, sizeof m_headerName, header, 5, kHeaderNameSize);
    if (m_shopKind != 0) {
        // The owner's name, cut at its first blank.
        size_t k = 0;
        for (; k < kOwnerNameSize && k + 1 < sizeof m_shownName; ++k) {
            const uint8_t b = header.U8(17 + k);
            if (b == 0 || b == ' ') break;
            m_shownName[k] = static_cast<char>(b);
        }
        m_shownName[k] = '\0';
        m_listMode = 2;
    } else {
        std::memcpy(m_shownName, m_headerName, sizeof m_shownName);
        m_listMode = listMode;
    }
    SetUnit();
    ClearShop();
    // Another shop (or the same one afresh) in this window: a count asked for the last one's
    // goods, or for a stack sold to it, goes with it, and so do the goods on the pointer.
    CloseCountAsked(true, true);
    DropCarry();
    m_dragKind = m_dragShopId = m_dragIndex = m_dragPage = 0;
    m_dragHotSale = 0;
    // The hover box must not take a new shop's goods from the last shop's hot-sale column.
    m_hotSaleHover = 0;
    m_selected = -1;
    m_total = 0;
    m_page = 0;
    UpdateButtons();
}

void CBuyWnd::SetMode(int advanced) {
    m_advanced = advanced ? 1 : 0;
    const CPicture& back = m_advanced ? m_back2 : m_back;
    if (back.m_data) {
        m_width = back.m_width;
        m_height = back.m_height;
    }
    SetUnit();
}

void CBuyWnd::AddGoods(const CRecordReader& entry) {
    const int n = entry.U8(0);
    if (n == 0) return;
    if (!m_advanced && n >= kPetSlotStart) {
        for (int i = 0; i < m_petCount; ++i)
            if (m_pets[i].index == n - 1) return;
        if (m_petCount >= kPets) return;
        ShopPetEntry& pet = m_pets[m_petCount];
        pet = ShopPetEntry{};
        pet.index = n - 1;
        pet.price = entry.I32(1);
        pet.highlight = entry.U8(11);
        entry.CopyText(13, pet.name);
        if (m_petList) {
            const int row = m_petList->AddRow(pet.name);
            m_petList->SetCellColor(row, m_petCount % 2, pet.highlight == 1 ? kPetHighlight : kWhite);
        }
        ++m_petCount;
        return;
    }
    const int page = (n - 1) / kCells;
    if (page >= kPages) return;
    ShopGoodsEntry& e = m_goods[page][(n - 1) % kCells];
    const int32_t price = entry.I32(1), templateId = entry.I32(5);
    // Other goods (or another price) in a cell the player picked: the count chosen and the
    // goods on the pointer, or the count window asked for them, were for what stood there.
    const bool replaced = e.slot != 0 && (e.templateId != templateId || e.price != price);
    if (replaced && &e == DraggedEntry()) {
        CloseCountAsked(true, false);
        DropCarry();
    }
    e.slot = n;
    e.price = price;
    e.templateId = templateId;
    e.icon = GetItemBagImage(e.templateId);
    e.flag = entry.U8(11);
    e.quality = entry.U8(12);
    // The name and its two trailing fields: 63 bytes into a 64-byte area, always terminated.
    std::memset(e.name, 0, sizeof e.name);
    entry.CopyBytes(13, e.name, sizeof e.name - 1);
    if (m_shopKind != 0) {
        const int16_t stock = entry.I16(9);
        e.stock = stock == 0 ? 1 : stock;
    }
    e.desc[0] = '\0';
    if (replaced && e.count != 0) {
        e.count = 0;
        RecalcTotal();
    }
}

void CBuyWnd::StoreDescription(int slot, const char* text) {
    ShopGoodsEntry* target = nullptr;
    if (slot > 240)
        for (ShopGoodsEntry& e : m_goods[kLastPage])
            if (&e - m_goods[kLastPage] < kHotSale && e.slot == slot) {
                target = &e;
                break;
            }
    if (!target && m_page >= 0 && m_page < kPages)
        for (ShopGoodsEntry& e : m_goods[m_page])
            if (e.slot == slot) {
                target = &e;
                break;
            }
    if (target) std::snprintf(target->desc, sizeof target->desc, "%s", text ? text : "");
}

ShopGoodsEntry* CBuyWnd::PageEntry(int index) {
    if (index < 0 || index >= kCells || m_page < 0 || m_page >= kPages) return nullptr;
    return &m_goods[m_page][index];
}

ShopGoodsEntry* CBuyWnd::HotSaleEntry(int index) {
    return index >= 0 && index < kHotSale ? &m_goods[kHotSalePage][index] : nullptr;
}

ShopGoodsEntry* CBuyWnd::PickedEntry() {
    if (m_selected < 0) return nullptr;
    return m_hotSalePicked && m_advanced ? HotSaleEntry(m_selected) : PageEntry(m_selected);
}

ShopGoodsEntry* CBuyWnd::DraggedEntry() {
    if (m_dragHotSale) return HotSaleEntry(m_dragIndex);
    if (m_dragIndex < 0 || m_dragIndex >= kCells || m_dragPage < 0 || m_dragPage >= kPages) return nullptr;
    return &m_goods[m_dragPage][m_dragIndex];
}

void CBuyWnd::CloseCountAsked(bool buys, bool sells) {
    CInputCountWnd* dialog = g_winGame ? g_winGame->m_inputCountWnd : nullptr;
    if (!dialog || !dialog->IsOpen()) return;
    if ((buys && dialog->m_onResult == &CItemWnd::OnBuyCount) || (sells && dialog->m_onResult == &CBuyWnd::OnSellCount))
        dialog->Show(false);
}

void CBuyWnd::PickCell(int index, bool hotSale) {
    ShopGoodsEntry* entry = hotSale ? HotSaleEntry(index) : PageEntry(index);
    if (!entry) return;
    // New goods picked: a count still asked for the goods picked before them is not theirs.
    CloseCountAsked(true, false);
    if (CMouseCursor* cursor = item_links::Cursor()) {
        cursor->m_mode = kCarryMode;
        cursor->m_dragValue = entry->templateId;
    }
    m_dragShopId = m_shopId;
    m_dragKind = m_shopKind;
    m_dragIndex = index;
    m_dragPage = m_page;
    m_dragHotSale = hotSale ? 1 : 0;
    m_selected = index;
    if (CEditBox* box = CountBoxInUse()) box->SetText("1");
    ShopGoodsEntry* group = hotSale ? m_goods[kHotSalePage] : PageEntry(0);
    const int size = hotSale ? kHotSale : kCells;
    for (int i = 0; i < size && group; ++i)
        if (group[i].count > 0) group[i].count = 0;
    entry->count = 1;
    if (m_advanced) m_hotSalePicked = hotSale ? 1 : 0;
    RecalcTotal();
}

void CBuyWnd::RecalcTotal() {
    const bool hotSale = m_hotSalePicked && m_advanced;
    ShopGoodsEntry* group = hotSale ? m_goods[kHotSalePage] : PageEntry(0);
    const int size = hotSale ? kHotSale : kCells;
    int64_t sum = 0;
    for (int i = 0; i < size && group; ++i)
        if (group[i].slot != 0) sum += int64_t(group[i].price) * group[i].count;
    // A total past the 32-bit range is refused with a notice.
    if (sum < 0 || sum > INT32_MAX) {
        m_total = 0;
        ShowNotice(LanguageLine(kOverflowLine));
        return;
    }
    m_total = static_cast<int32_t>(sum);
}

void CBuyWnd::ClearGoodsPages() {
    for (auto& page : m_goods)
        for (ShopGoodsEntry& e : page) e = ShopGoodsEntry{};
}

void CBuyWnd::DescriptionCommand(const ShopGoodsEntry& entry, bool hotSale, char* out, size_t size) const {
    const int n = entry.slot;
    const unsigned id = static_cast<unsigned>(m_shopId);
    const bool advancedForm = hotSale || (m_advanced && m_shopId != kSignShopId);
    if (!hotSale && m_shopId == kSignShopId)
        std::snprintf(out, size, "sign desc|||%d\r\n", n);
    else if (advancedForm && m_shopId == kSpecialShopId)
        std::snprintf(out, size, "desc adv -2 %d\r\n", n);
    else if (advancedForm)
        std::snprintf(out, size, "desc adv %x# %d\r\n", id, n);
    else if (m_shopKind == 1)
        std::snprintf(out, size, "desc %d %d\r\n", m_shopId, n);
    else
        std::snprintf(out, size, "desc %x# %d\r\n", id, n);
}

void CBuyWnd::AskDescription(ShopGoodsEntry& entry, bool hotSale) {
    char line[64];
    DescriptionCommand(entry, hotSale, line, sizeof line);
    RequestDescription(entry.desc, sizeof entry.desc, line);
}

// ---- showing and resetting --------------------------------------------------------------------

void CBuyWnd::Show(bool open) {
    if (open && !m_open) {
        if (CItemWnd* bag = item_links::ItemWindow(true)) bag->Show(true);
        m_selected = -1;
        m_dragIndex = -1;
        m_dragHotSale = 0;
        m_total = 0;
        if (m_back.m_data) {
            m_width = m_back.m_width;
            m_height = m_back.m_height;
        }
    }
    if (open) {
        m_selected = -1;
        m_hotSalePicked = 0;
    } else {
        m_advanced = 0;
        // Goods picked here do not outlive the shop on the pointer, nor a count asked for a buy
        // from it or a sell to it: Enter in a count left behind would trade with a closed shop.
        DropCarry();
        CloseCountAsked(true, true);
        if (CItemWnd* bag = item_links::ItemWindow(false)) bag->Show(false);
        ClearInputFocus();
        DialogSendCommand("buy close\r\n");
    }
    m_petTab = 0;
    CGameWindow::Show(open);
}

void CBuyWnd::OnShow(bool) { UpdateButtons(); }

bool CBuyWnd::DropCarry() {
    CMouseCursor* cursor = item_links::Cursor();
    if (!cursor || cursor->m_mode != kCarryMode) return false;
    cursor->m_dragValue = 0;
    m_dragKind = m_dragShopId = m_dragIndex = m_dragPage = 0;
    m_dragHotSale = 0;
    cursor->m_mode = 0;
    return true;
}

int CBuyWnd::Reset(int) {
    m_open = 0;
    m_advanced = 0;
    SetX(30);
    SetY((620 - m_height) / 2);
    m_dragKind = m_dragShopId = m_dragIndex = m_dragPage = 0;
    m_dragHotSale = 0;
    m_shopId = m_shopKind = m_listMode = m_page = 0;
    m_headerName[0] = '\0';
    m_unit[0] = '\0';
    m_total = 0;
    ClearShop();
    m_selected = -1;
    m_petTab = 0;
    m_petView = 0;
    m_hotSaleHover = 0;
    m_lastPetCell = -1;
    return 0;
}

void CBuyWnd::ShowPetQuality(int index) {
    if (index < kPets) ShowKeptPetQuality(CPersonWnd::kShopBank, index, m_petCount);
}
