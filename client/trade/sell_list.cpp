/*
 * Shows sale entries as rows and writes prices typed by the player back into them. The list owns
 * the fonts' pointers and hands them to its rows; a row finds its entry through its content
 * pointer. Data goes both ways through Refresh: SetEntry fills an entry and has its row redraw
 * with direction 0, while Enter in the price box commits with direction 1. The undo button goes
 * the other way, from row to list, telling the owner before the entry is removed.
 */
#include "client/trade/sell_list.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kStyleLeftTop = 69;
constexpr uint32_t kStyleRightBottom = 74;
constexpr uint32_t kStyleLeftBottom = 73;
constexpr int kPriceColour = 0xEEF1FC;

// The text and its shadow are drawn with separate font settings, so both must change together or
// the shadow keeps the old face.
void SetShadowFont(CShadowLabel* label, WFont* font) {
    label->ShadowPainter().SetFont(font);
    label->ShadowPainter().SetShadowFont(font);
}

}  // namespace

// ---- row ------------------------------------------------------------------------------------

CSellListRow::CSellListRow(CWidget* host, int x, int y, CUiElement* parent)
    : CUiContentPanel(host, x, y, kWidth, kHeight, parent, 0) {
    m_count = new CTextLabel(host, nullptr, 1, 1, 30, 30, this, kStyleLeftTop);
    m_count->Painter().SetColor(0x2600B7);
    m_count->m_textColor = kDefaultColor;
    m_name = new CShadowLabel(host, nullptr, nullptr, 30, 0, 138, 40, this, kStyleLeftTop);
    m_name->Painter().SetColor(0xEFEFCD);
    m_name->m_textColor = kDefaultColor;
    m_name->ShadowPainter().SetShadowOffset(2);
    m_name->ShadowPainter().SetDepthY(2);
    m_price = new CUiNumberEdit(host, 81, 14, 78, 30, 1, this, kStyleRightBottom);
    m_price->Edit().SetNumeric(1);
    // Typed prices are capped here at 100000000, which still fits an int32 entry price.
    m_price->Edit().SetNumericMax(kLargestPrice);
    m_price->Painter().SetColor(kPriceColour);
    m_price->m_textColor = kDefaultColor;
    m_price->ShadowPainter().SetShadowOffset(3);
    m_price->ShadowPainter().SetDepthY(3);
    m_icon = new CImageLabel(host, 3, 2, 36, 36, nullptr, 0, this);
    // The price is right-aligned and ends at x = 81 + 78 = 159; the sign starts at 158 and is
    // left-aligned, so it follows the last digit directly.
    m_currency = new CShadowLabel(host, nullptr, nullptr, 158, 14, 30, 30, this, kStyleLeftBottom);
    m_currency->SetText(CurrencySign());
    m_currency->Painter().SetColor(kPriceColour);
    m_currency->m_textColor = kDefaultColor;
    m_currency->ShadowPainter().SetShadowOffset(3);
    m_currency->ShadowPainter().SetDepthY(3);
    m_undo = new CUiFileImageButton(host, 40, 24, 0, 0, "menu/sell/undo.tca", this, 0);
    // The undo button stays hidden and disabled until Refresh has an entry to show, so an unfilled
    // row offers nothing to undo.
    m_undo->SetVisible(false);
    m_undo->SetEnabled(false);
    m_undo->CParentCallback::Set(ElementMethod<CSellListRow, &CSellListRow::OnUndo>);
    for (CUiElement* child : {static_cast<CUiElement*>(m_count), static_cast<CUiElement*>(m_name),
                              static_cast<CUiElement*>(m_price), static_cast<CUiElement*>(m_icon),
                              static_cast<CUiElement*>(m_currency), static_cast<CUiElement*>(m_undo)})
        AddChild(child);
}

// The row deletes its six controls itself; a control added to the constructor needs a matching
// delete here.
CSellListRow::~CSellListRow() {
    delete m_count;
    delete m_name;
    delete m_price;
    delete m_icon;
    delete m_currency;
    delete m_undo;
}

void CSellListRow::ApplyFonts(WFont* countFont, WFont* nameFont, WFont* priceFont) {
    m_count->Painter().SetFont(countFont);
    SetShadowFont(m_name, nameFont);
    SetShadowFont(m_price, priceFont);
    SetShadowFont(m_currency, priceFont);
}

// Direction 1 first stores the typed price, then falls through to the same display code as
// direction 0. Text is always rebuilt from the entry, so the box ends up showing what the entry
// holds, not what was typed.
void CSellListRow::Refresh(int direction) {
    CSellListItem* e = Entry();
    if (!e || (direction != 0 && direction != 1)) return;
    if (direction == 1) {
        int price = 0;
        // sscanf takes leading digits, so "12x" gives 12; an empty box gives no conversion and the
        // price becomes 0.
        if (std::sscanf(m_price->GetInput(), "%d", &price) != 1) price = 0;
        e->SetPrice(price);
    }
    // Sixteen bytes hold the longest int, "-2147483648", with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", e->m_count);
    m_count->SetText(text);
    m_count->m_textColor = 0x000000;
    std::snprintf(text, sizeof text, "%d", e->m_price);
    m_price->SetTextRaw(text);
    m_name->SetText(e->m_name);
    m_name->m_textColor = ListNameColour(e->m_colourKind);
    m_icon->m_picture = ListIconPicture(e->m_iconId);
    m_undo->SetVisible(true);
    m_undo->SetEnabled(true);
}

void CSellListRow::SetFocused(uint8_t focused) {
    m_focused = focused;
    m_price->SetActive(focused != 0);
}

// The price box is asked first, and a click it accepts gives the whole row focus, which OnKeyDown
// and OnChar require.
int CSellListRow::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (m_price->OnLButtonDown(wParam, lParam)) {
        SetFocused(1);
        return 1;
    }
    return CUiContentPanel::OnLButtonDown(wParam, lParam);
}

int CSellListRow::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    if (!m_focused) return 0;
    // Enter ends the edit: focus is dropped, then Refresh(1) commits the price. Other keys go to
    // the price box.
    if (wParam == 13 && m_price->IsActive()) {
        m_price->SetActive(false);
        m_focused = 0;
        Refresh(1);
        return 1;
    }
    return m_price->OnKeyDown(wParam, lParam);
}

int CSellListRow::OnChar(WPARAM wParam, LPARAM lParam) { return m_focused ? m_price->OnChar(wParam, lParam) : 0; }

int CSellListRow::OnUndo(int, int) {
    auto* list = static_cast<CSellList*>(m_parentElement);
    CSellListItem* e = Entry();
    // Without a list, an entry or a valid index the click is still consumed, but nothing is
    // removed.
    const int index = list && e ? list->IndexOf(e) : -1;
    if (index < 0) return 1;
    // The owner is told while the entry is still in the list, so it can read it; e is not used
    // after RemoveItem.
    if (list->m_removalNotify) list->m_removalNotify(e, e->m_id);
    list->RemoveItem(index);
    return 1;
}

// ---- list -----------------------------------------------------------------------------------

CSellList::CSellList(CWidget* host, int x, int y, int width, int height, WFont* countFont, WFont* nameFont,
                     WFont* priceFont, CUiElement* parent, uint32_t style)
    : CShopRowList(host, x, y, width, height, parent, style),
      m_countFont(countFont),
      m_nameFont(nameFont),
      m_priceFont(priceFont) {
    // Rows are stacked by their height: row 0 at y = 0, row 1 at 44, row 2 at 88.
    for (int i = 0; i < kRows; ++i) AddRowPanel(new CSellListRow(host, 0, CSellListRow::kHeight * i, this));
    ApplyFontsToRows();
}

int CSellList::SetEntry(const SellEntryRecord& r, int index) {
    CSellListItem* e = EntryAt(index);
    if (!e) return kRowListRange;
    e->SetNameField(r.name);
    e->m_iconId = r.iconId;
    e->SetPrice(r.price);
    e->SetCount(r.count);
    e->m_id = r.id;
    e->m_colourKind = r.colourKind;
    // Direction 0 is needed here: 1 would overwrite the price just set with the old text of the
    // box. An entry without a row panel is filled but not drawn.
    if (CUiContentPanel* row = e->GetOwner()) row->Update(0);
    return kRowListDone;
}

int CSellList::ComputeTotal() const {
    // The sum is kept in 64 bits and clamped on return: 30 items at 100000000 make 3000000000,
    // which is returned as 2147483647 instead of wrapping negative.
    int64_t total = 0;
    for (int i = 0; i < m_itemCount; ++i)
        if (const CSellListItem* e = Entry(i)) total += int64_t(e->m_count) * e->m_price;
    return total > INT32_MAX ? INT32_MAX : total < INT32_MIN ? INT32_MIN : int(total);
}

void CSellList::ApplyFontsToRows() {
    for (int i = 0; i < m_rowCount; ++i) Row(i)->ApplyFonts(m_countFont, m_nameFont, m_priceFont);
}

void CSellList::SetCountFont(WFont* font) {
    m_countFont = font;
    ApplyFontsToRows();
}
void CSellList::SetNameFont(WFont* font) {
    m_nameFont = font;
    ApplyFontsToRows();
}
void CSellList::SetPriceFont(WFont* font) {
    m_priceFont = font;
    ApplyFontsToRows();
}
