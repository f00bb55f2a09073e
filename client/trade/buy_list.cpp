/*
 * Keeps per-row purchase counts in step with a money budget, and in the stock variant with the
 * goods in stock. SetEntry fills an entry and shows it through its row; a spinner change or Enter
 * runs Refresh(1), which writes the count into the entry. In a plain buy list that commit also
 * calls back into Recalculate, which totals the entries and sets new maxima before the row is
 * drawn again. Entries hold the lasting values, while rows only show the entry attached to them,
 * so a row without one must be tolerated.
 */
#include "client/trade/buy_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/items/item_image_cache.h"
#include "platform/engine/application.h"

namespace {

// Label styles: left-aligned at the top, right-aligned at the bottom, left-aligned at the bottom.
constexpr uint32_t kStyleLeftTop = 69;
constexpr uint32_t kStyleRightBottom = 74;
constexpr uint32_t kStyleLeftBottom = 73;
constexpr int kNameColour = 0xEFEFCD;
constexpr int kPriceColour = 0xEEF1FC;
constexpr int kShadowColour = 0x404040;

// Sums and limits are worked out in 64 bits and end at the int32_t bounds here instead of
// wrapping: 3000000000 becomes 2147483647.
int32_t ClampToInt32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A negative shadowColour leaves the label's shadow colour as it is; the name label uses this.
void SetShadow(CShadowLabel* label, int colour, int offset, int shadowColour) {
    label->Painter().SetColor(colour);
    label->m_textColor = kDefaultColor;
    label->ShadowPainter().SetShadowOffset(offset);
    label->ShadowPainter().SetDepthY(offset);
    if (shadowColour >= 0) label->ShadowPainter().SetShadowColor(shadowColour);
}

void SetLabelFont(CShadowLabel* label, WFont* font) {
    label->ShadowPainter().SetFont(font);
    label->ShadowPainter().SetShadowFont(font);
}

}  // namespace

const char* CurrencySign() {
    // Converted once and kept for the whole run, so the returned pointer stays valid for callers
    // that hold on to it.
    static const std::string sign = Utf8ToGbk("\xE9\x87\x91");  // "gold"
    return sign.c_str();
}

void CopyListName(char (&dst)[64], const char* src) {
    if (!src) {
        dst[0] = 0;
        return;
    }
    // The bounded length means a source without a NUL is read for 63 bytes at most, which leaves
    // dst[63] free for the terminator.
    size_t n = strnlen(src, sizeof dst - 1);
    std::memcpy(dst, src, n);
    dst[n] = 0;
}

int ListNameColour(int colourKind) {
    switch (colourKind) {
        case 1: return 0x00FFFF;
        case 2: return 0xFFFF00;
        case 3: return 0xC0C0C0;
        default: return 0xFFFFFF;
    }
}

CPicture* ListIconPicture(int iconId) { return GetItemBagImage(iconId); }

int OfferPressToRows(CUiRowList& list, WPARAM wParam, LPARAM lParam) {
    for (int i = 0; i < list.GetRowCount(); ++i) {
        const int result = list.GetRow(i)->OnLButtonDown(wParam, lParam);
        if (result == 0) continue;
        for (int j = 0; j < list.GetRowCount(); ++j) {
            // The row that took the press is skipped, so it keeps the focus it has just gained.
            if (j == i) continue;
            CUiContentPanel* other = list.GetRow(j);
            other->SetFocused(0);
            other->Update(1);
        }
        return result;
    }
    return 0;
}

// ---- entries --------------------------------------------------------------------------------

int CShopListEntry::AssignId() {
    const int r = CUiListItem::AssignId();
    // The fields are written directly because SetCount and SetPrice ignore an entry whose count is
    // negative, and a reset has to clear that state too.
    m_count = 0;
    m_price = 0;
    m_name[0] = 0;
    m_iconId = 0;
    m_id = 0;
    m_colourKind = 0;
    return r;
}

void CShopListEntry::SetNameField(const char (&field)[kNameSize]) {
    char name[kNameSize];
    // The field is const and may fill all 64 bytes, so the terminator goes into a local copy; a
    // full field loses its last byte.
    std::memcpy(name, field, sizeof name);
    name[sizeof name - 1] = 0;
    SetName(name);
}

int CBuyListItem::AssignId() {
    const int r = CShopListEntry::AssignId();
    m_max = kDefaultMax;
    m_min = 0;
    return r;
}

int CStockBuyListItem::AssignId() {
    const int r = CBuyListItem::AssignId();
    m_stock = 0;
    return r;
}

// ---- rows -----------------------------------------------------------------------------------

CBuyListRow::CBuyListRow(CWidget* host, int x, int y, CUiElement* parent)
    : CUiContentPanel(host, x, y, kWidth, kHeight, parent, 0) {
    m_undo = new CUiFileImageButton(host, 40, 24, 0, 0, "menu/buy/undo.tca", this, 0);
    m_undo->SetVisible(false);
    m_undo->SetEnabled(false);
    m_undo->CParentCallback::Set(ElementMethod<CBuyListRow, &CBuyListRow::OnUndo>);
    m_name = new CShadowLabel(host, nullptr, nullptr, 37, 1, 138, 40, this, kStyleLeftTop);
    SetShadow(m_name, kNameColour, 2, -1);
    m_price = new CShadowLabel(host, nullptr, nullptr, 78, 14, 81, 28, this, kStyleRightBottom);
    SetShadow(m_price, kPriceColour, 3, kShadowColour);
    m_icon = new CImageLabel(host, 3, 2, 36, 36, nullptr, 0, this);
    m_currency = new CShadowLabel(host, nullptr, nullptr, 158, 14, 30, 28, this, kStyleLeftBottom);
    m_currency->SetText(CurrencySign());
    SetShadow(m_currency, kPriceColour, 3, kShadowColour);
    m_spinner = new CUiSpinner(host, 115, 3, 62, 25, this, 1, 0, CBuyListItem::kDefaultMax, "menu/buy/ADD.TCA",
                               "menu/buy/sub.tca", nullptr);
    m_spinner->GetNumberEdit()->Painter().SetColor(0xEEEEEE);
    m_spinner->GetNumberEdit()->m_textColor = kDefaultColor;
    m_spinner->CParentCallback::Set(ElementMethod<CBuyListRow, &CBuyListRow::OnSpinnerChange>);
    // The undo button has to be added first: the stock row's constructor later swaps child 0 with
    // the last child.
    for (CUiElement* child : {static_cast<CUiElement*>(m_undo), static_cast<CUiElement*>(m_name),
                              static_cast<CUiElement*>(m_price), static_cast<CUiElement*>(m_icon),
                              static_cast<CUiElement*>(m_currency), static_cast<CUiElement*>(m_spinner)})
        AddChild(child);
}

CBuyListRow::~CBuyListRow() {
    delete m_undo;
    delete m_name;
    delete m_price;
    delete m_icon;
    delete m_currency;
    delete m_spinner;
}

void CBuyListRow::ApplyFonts(WFont* spinnerFont, WFont* nameFont, WFont* priceFont) {
    m_spinner->ApplyToEdit(spinnerFont);
    SetLabelFont(m_name, nameFont);
    SetLabelFont(m_price, priceFont);
    SetLabelFont(m_currency, priceFont);
}

// Needs an attached entry, as Entry() is used without a check; Refresh tests for it before
// calling.
void CBuyListRow::ShowEntry() {
    CBuyListItem* e = Entry();
    m_spinner->SetValue(e->m_count);
    m_spinner->CommitText(false);
    char text[16];
    std::snprintf(text, sizeof text, "%d", e->m_price);
    m_price->SetText(text);
    m_name->SetText(e->m_name);
    m_name->m_textColor = ListNameColour(e->m_colourKind);
    m_icon->m_picture = ListIconPicture(e->m_iconId);
    m_spinner->SetMax(e->m_max);
    m_spinner->SetMin(e->m_min);
    m_spinner->UpdateButtons();
    UpdateUndo();
}

void CBuyListRow::Refresh(int direction) {
    CBuyListItem* e = Entry();
    if (!e || (direction != 0 && direction != 1)) return;
    if (direction == 1) {
        e->SetCount(m_spinner->GetValue());
        // The count is stored before the list is told, so the new total includes it, and ShowEntry
        // runs last so that the row shows the maximum just worked out. Stock rows have no callback
        // set and go straight on to ShowEntry.
        if (m_changeNotify && m_parentElement) m_changeNotify(m_parentElement, 0, 0);
    }
    ShowEntry();
}

void CBuyListRow::UpdateUndo() {
    CBuyListItem* e = Entry();
    // With the usual minimum of 0 the button appears from a count of 1; a negative count does not
    // show it.
    const bool on = e && e->m_count > e->m_min;
    m_undo->SetVisible(on);
    m_undo->SetEnabled(on);
}

void CBuyListRow::SetFocused(uint8_t focused) {
    m_focused = focused;
    m_spinner->SetFocused(focused);
}

int CBuyListRow::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // The spinner gets the press first, and the row takes the focus only when the spinner accepts
    // it. Otherwise the panel's own handling decides the result.
    if (m_spinner->OnLButtonDown(wParam, lParam)) {
        SetFocused(1);
        return 1;
    }
    return CUiContentPanel::OnLButtonDown(wParam, lParam);
}

int CBuyListRow::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    const int result = m_focused ? CUiContentPanel::OnKeyDown(wParam, lParam) : 0;
    // Enter commits the spinner's value even in a row without focus, although the key itself
    // reaches the panel only in a focused one.
    if (wParam == 13) Refresh(1);
    return result;
}

int CBuyListRow::OnSpinnerChange(int, int) {
    Refresh(1);
    // Refresh returns early when the row has no entry, so this call is what hides the undo button
    // in that case.
    UpdateUndo();
    return 1;
}

int CBuyListRow::OnUndo(int, int) {
    if (CBuyListItem* e = Entry()) {
        e->m_count = 0;  // also from a negative count
        // Direction 0 pushes the zero out to the spinner; direction 1 would first read the
        // spinner's old count back into the entry.
        Refresh(0);
    }
    UpdateUndo();
    return 1;
}

CStockBuyListRow::CStockBuyListRow(CWidget* host, int x, int y, CUiElement* parent)
    : CBuyListRow(host, x, y, parent) {
    m_stock = new CTextLabel(host, nullptr, 1, 1, 30, 30, this, kStyleLeftTop);
    m_stock->m_textColor = 0x000000;
    // The stock label leads the children and the undo button closes them.
    AddChild(m_stock);
    // The stock label was added last and the undo button first, so swapping the two ends gives
    // this order and leaves the children between them in place.
    std::swap(m_children[0], m_children[m_childCount - 1]);
}

CStockBuyListRow::~CStockBuyListRow() { delete m_stock; }

void CStockBuyListRow::Refresh(int direction) {
    CStockBuyListItem* e = StockEntry();
    if (!e || (direction != 0 && direction != 1)) return;
    // The stock figure is written only when the entry is shown afresh, since committing a count
    // does not change it.
    if (direction == 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", e->m_stock);
        m_stock->SetText(text);
    }
    CBuyListRow::Refresh(direction);
}

// ---- lists ----------------------------------------------------------------------------------

CBuyList::CBuyList(CWidget* host, int x, int y, int width, int height, WFont* spinnerFont, WFont* nameFont,
                   WFont* priceFont, CUiElement* parent, uint32_t style, NoRows)
    : CShopRowList(host, x, y, width, height, parent, style),
      m_spinnerFont(spinnerFont),
      m_nameFont(nameFont),
      m_priceFont(priceFont) {}

CBuyList::CBuyList(CWidget* host, int x, int y, int width, int height, WFont* spinnerFont, WFont* nameFont,
                   WFont* priceFont, CUiElement* parent, uint32_t style)
    : CBuyList(host, x, y, width, height, spinnerFont, nameFont, priceFont, parent, style, NoRows{}) {
    // Rows are stacked 44 pixels apart, at y = 0, 44 and so on to 220. Each one reports its
    // commits to this list, which it reaches as its parent element.
    for (int i = 0; i < kRows; ++i) {
        auto* row = new CBuyListRow(host, 0, CBuyListRow::kHeight * i, this);
        row->SetChangeNotify(ElementMethod<CBuyList, &CBuyList::RecalculateAction>);
        AddRowPanel(row);
    }
    ApplyFontsToRows();
}

int CBuyList::SetEntry(const BuyEntryRecord& r, int index) {
    CBuyListItem* e = EntryAt(index);
    // The entry must already exist, for example through CreateEntry; this method fills entries and
    // never makes them.
    if (!e) return kRowListRange;
    e->SetNameField(r.name);
    e->m_iconId = r.iconId;
    // On an entry with a negative count, this call and SetCount change nothing, while the name,
    // icon, id, colour and cap are still replaced.
    e->SetPrice(r.price);
    e->SetCount(0);
    e->m_id = r.id;
    e->m_colourKind = r.colourKind;
    e->m_cap = r.cap;
    if (CUiContentPanel* row = e->GetOwner()) row->Update(0);
    return kRowListDone;
}

void CBuyList::SetBudget(int amount) {
    m_budget = amount;
    // The call is virtual, so in a stock list a new budget also applies the stock limits.
    Recalculate();
}

int CBuyList::ComputeTotal() {
    int64_t total = 0;
    // Every entry counts towards the total, including those beyond the rows on show.
    for (int i = 0; i < m_itemCount; ++i)
        if (const CBuyListItem* e = Entry(i)) total += int64_t(e->m_count) * e->m_price;
    m_total = ClampToInt32(total);
    return m_total;
}

int CBuyList::Recalculate() {
    const int64_t headroom = int64_t(m_budget) - ComputeTotal();
    for (int i = 0; i < kRows && i < m_rowCount; ++i) {
        CBuyListRow* row = Row(i);
        CBuyListItem* e = row->Entry();
        // A free entry costs no budget and would divide by zero below, so its maximum stays as it
        // was.
        if (!e || e->m_price == 0) continue;
        // The maximum is the count already chosen plus what the remaining money still buys, held
        // to the cap. With a budget of 1000, 2 pieces at 100 and 1 at 300, the headroom is 500:
        // the first may rise to 2 + 5 = 7, the second to 1 + 1 = 2. If the budget drops to 400 the
        // headroom is -100 and the first maximum becomes 1, below its count.
        e->m_max = ClampToInt32(std::min<int64_t>(e->m_cap, e->m_count + headroom / e->m_price));
        row->m_spinner->SetMax(e->m_max);
    }
    return 1;
}

void CBuyList::ApplyFontsToRows() {
    for (int i = 0; i < m_rowCount; ++i) Row(i)->ApplyFonts(m_spinnerFont, m_nameFont, m_priceFont);
}

void CBuyList::SetSpinnerFont(WFont* font) {
    m_spinnerFont = font;
    ApplyFontsToRows();
}
void CBuyList::SetNameFont(WFont* font) {
    m_nameFont = font;
    ApplyFontsToRows();
}
void CBuyList::SetPriceFont(WFont* font) {
    m_priceFont = font;
    ApplyFontsToRows();
}

CStockBuyList::CStockBuyList(CWidget* host, int x, int y, int width, int height, WFont* spinnerFont,
                             WFont* nameFont, WFont* priceFont, WFont* stockFont, CUiElement* parent, uint32_t style)
    : CBuyList(host, x, y, width, height, spinnerFont, nameFont, priceFont, parent, style, NoRows{}),
      m_stockFont(stockFont) {
    // No change notification: the stock list's limits follow the budget only.
    for (int i = 0; i < kRows; ++i) AddRowPanel(new CStockBuyListRow(host, 0, CBuyListRow::kHeight * i, this));
    ApplyFontsToRows();
    SetStockFont(stockFont);
}

int CStockBuyList::SetEntry(const StockBuyEntryRecord& record, int index) {
    // The base call also proves that the entry exists, so the array access below needs no check of
    // its own.
    const int r = CBuyList::SetEntry(record.buy, index);
    if (r != kRowListDone) return r;
    // The cast relies on NewEntry making stock items here; an item handed to PutItem must be of
    // that kind too.
    auto* e = static_cast<CStockBuyListItem*>(m_items[index]);
    e->m_stock = record.stock;
    // The base has already refreshed the row, but before the new stock was stored, so it is shown
    // once more.
    if (CUiContentPanel* row = e->GetOwner()) row->Update(0);
    return kRowListDone;
}

int CStockBuyList::Recalculate() {
    // Must run first: it sets the money limits that the stock then narrows.
    CBuyList::Recalculate();
    for (int i = 0; i < kRows && i < m_rowCount; ++i) {
        CStockBuyListRow* row = StockRow(i);
        CStockBuyListItem* e = row->StockEntry();
        if (!e) continue;
        if (e->m_stock > 0) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", e->m_stock);
            row->m_stock->SetText(text);
            row->m_stock->m_rect.m_width = 30;
            // The smallest of cap, money limit and stock wins: a cap of 10000, money for 7 and a
            // stock of 3 give 3.
            e->m_max = std::min(e->m_cap, std::min(e->m_max, e->m_stock));
            row->m_spinner->SetMax(e->m_max);
        } else if (e->m_stock == 0) {
            e->m_max = std::min(e->m_cap, 0);
            row->m_stock->m_rect.m_width = 0;  // the spinner takes the new maximum at the next refresh
        } else {
            // A negative stock sets no limit of its own: the maximum from the budget stands, and
            // the zero width hides the figure.
            row->m_stock->m_rect.m_width = 0;
        }
    }
    return 1;
}

void CStockBuyList::SetStockFont(WFont* font) {
    m_stockFont = font;
    for (int i = 0; i < m_rowCount; ++i) StockRow(i)->ApplyStockFont(font);
}
