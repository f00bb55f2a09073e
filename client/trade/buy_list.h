#pragma once
// Lists of goods to buy, one row per entry: CBuyList shows a count spinner per row and keeps
// every row's maximum within a money budget; CStockBuyList adds a stock figure that bounds the
// maximum too. Six rows of 183 x 44 pixels show the entries from the list's top. No window of
// the client owns one yet: they are ready for a shop that wants per-row counts.
#include <cstdint>

#include "client/ui/text_painter.h"
#include "client/ui/ui_button.h"
#include "client/ui/ui_compound.h"
#include "client/ui/ui_panel.h"

class WFont;

// Copies at most 63 bytes of a name into a 64-byte field, cut silently.
void CopyListName(char (&dst)[64], const char* src);
// The name's colour by colour kind: 1 cyan, 2 yellow, 3 grey, anything else white.
int ListNameColour(int colourKind);
// The currency sign after a price ("gold"), in the game's code page.
const char* CurrencySign();
// The row's icon picture of an icon id (the item's bag icon), or null.
CPicture* ListIconPicture(int iconId);

// Offers a press to a list's rows in order; the first row that takes it ends the search, and
// every other row loses its focus and commits. The result of the taking row, else 0.
int OfferPressToRows(CUiRowList& list, WPARAM wParam, LPARAM lParam);

// What an owner gives the buy list for one entry.
struct BuyEntryRecord {
    int32_t price = 0;
    int32_t iconId = 0;
    char name[64] = {};
    int32_t id = 0;
    int32_t colourKind = 0;
    int32_t cap = 0;
};
struct StockBuyEntryRecord {
    BuyEntryRecord buy;
    int32_t stock = 0;
};

// What the buy and sell lists' entries share: count, price, name, icon, colour kind and id.
class CShopListEntry : public CUiListItem {
public:
    static constexpr int kNameSize = 64;

    // A fresh entry number, then the fields cleared.
    int AssignId() override;
    // Count and price change only while the count is not negative.
    void SetCount(int count) {
        if (m_count >= 0) m_count = count;
    }
    void SetPrice(int price) {
        if (m_count >= 0) m_price = price;
    }
    void SetName(const char* name) { CopyListName(m_name, name); }
    // The name of a 64-byte record field, which need not end in a NUL.
    void SetNameField(const char (&field)[kNameSize]);

    int32_t m_count = 0;
    int32_t m_price = 0;
    char m_name[kNameSize] = {};
    int32_t m_iconId = 0;
    int32_t m_id = 0;
    int32_t m_colourKind = 0;
};

class CBuyListItem : public CShopListEntry {
public:
    static constexpr int kDefaultMax = 10000;

    // The shared fields cleared and the limits back to 0..10000 (the cap keeps its value).
    int AssignId() override;

    int32_t m_max = kDefaultMax;
    int32_t m_min = 0;
    int32_t m_cap = kDefaultMax;  // bounds the maximum; set from the entry record
};

class CStockBuyListItem : public CBuyListItem {
public:
    int AssignId() override;

    int32_t m_stock = 0;
};

class CBuyListRow : public CUiContentPanel {
public:
    static constexpr int kWidth = 183;
    static constexpr int kHeight = 44;

    CBuyListRow(CWidget* host, int x, int y, CUiElement* parent);
    ~CBuyListRow() override;

    // Direction 1 takes the spinner's value into the entry and tells the list; both directions
    // then show the entry. Other directions, or no entry, do nothing.
    virtual void Refresh(int direction);
    void Update(int direction) override { Refresh(direction); }
    void UpdateUndo();
    void SetFocused(uint8_t focused) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    void SetCurrencyText(const char* text) { m_currency->SetText(text); }
    // The list's fonts: the spinner's number, the name, the price and currency labels.
    void ApplyFonts(WFont* spinnerFont, WFont* nameFont, WFont* priceFont);
    // Called with the parent list after a commit (the buy list's Recalculate).
    void SetChangeNotify(UiAction notify) { m_changeNotify = notify; }
    CBuyListItem* Entry() const { return static_cast<CBuyListItem*>(m_content); }

    int OnSpinnerChange(int, int);
    int OnUndo(int, int);

    CUiFileImageButton* m_undo;
    CShadowLabel* m_name;
    CShadowLabel* m_price;
    CImageLabel* m_icon;
    CShadowLabel* m_currency;
    CUiSpinner* m_spinner;
    UiAction m_changeNotify = nullptr;

protected:
    void ShowEntry();
};

class CStockBuyListRow : public CBuyListRow {
public:
    CStockBuyListRow(CWidget* host, int x, int y, CUiElement* parent);
    ~CStockBuyListRow() override;

    void Refresh(int direction) override;
    void ApplyStockFont(WFont* font) { m_stock->Painter().SetFont(font); }
    CStockBuyListItem* StockEntry() const { return static_cast<CStockBuyListItem*>(m_content); }

    CTextLabel* m_stock;
};

// What the buy and sell lists share: six rows of one kind over entries of one kind, the entries
// made on demand, a press offered to the rows in turn, the entry under a hovered row's icon.
template <class TEntry, class TRow>
class CShopRowList : public CUiRowList {
public:
    static constexpr int kRows = 6;

    using CUiRowList::CUiRowList;

    CUiListItem* CreateItem() override { return NewEntry(); }
    int PutItem(CUiListItem* item, int index) override {
        if (index < 0 || index >= m_itemCapacity) return kRowListRange;
        if (m_items[index] != item) {
            if (m_items[index] && m_items[index]->GetOwner()) m_items[index]->GetOwner()->ClearContent();
            delete m_items[index];
            m_items[index] = item ? item : NewEntry();
        }
        return kRowListDone;
    }
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override { return OfferPressToRows(*this, wParam, lParam); }

    // 3 without an entry array, 2 for an index outside it, else 0 (an empty entry made there
    // when the place holds none).
    int CreateEntry(int index) {
        if (!m_items) return kRowListEmpty;
        if (index < 0 || index >= m_itemCapacity) return kRowListRange;
        if (!m_items[index]) m_items[index] = NewEntry();
        return kRowListDone;
    }
    // The entry whose icon the point is over, in the hovered row; null otherwise.
    TEntry* EntryAtPoint(int x, int y) {
        if (!m_visible || !m_enabled || m_hoverRow >= kRows) return nullptr;
        TRow* row = Row(m_hoverRow);
        if (!row) return nullptr;
        CImageLabel* icon = row->m_icon;
        if (!icon->HitTestLocal(x - icon->GetScreenX(), y - icon->GetScreenY())) return nullptr;
        return row->Entry();
    }
    // The index of an entry among the list's entries, or -1.
    int IndexOf(const CUiListItem* entry) const {
        for (int i = 0; i < m_itemCount; ++i)
            if (m_items[i] == entry) return i;
        return -1;
    }
    TRow* Row(int i) const { return static_cast<TRow*>(GetRow(i)); }
    TEntry* Entry(int index) const { return static_cast<TEntry*>(GetItem(index)); }
    // The existing entry at an index of the array, or null.
    TEntry* EntryAt(int index) const {
        return index >= 0 && index < m_itemCapacity ? static_cast<TEntry*>(m_items[index]) : nullptr;
    }

protected:
    virtual TEntry* NewEntry() {
        auto* e = new TEntry;
        e->AssignId();
        return e;
    }
};

class CBuyList : public CShopRowList<CBuyListItem, CBuyListRow> {
public:
    CBuyList(CWidget* host, int x, int y, int width, int height, WFont* spinnerFont, WFont* nameFont,
             WFont* priceFont, CUiElement* parent, uint32_t style);

    // Sets an existing entry (count 0); 2 when there is none at the index.
    int SetEntry(const BuyEntryRecord& record, int index);
    void SetBudget(int amount);
    int GetBudget() const { return m_budget; }
    // Sum of count x price over the entries, kept and returned.
    int ComputeTotal();
    // Bounds each shown priced entry's maximum by what the budget still allows; 1.
    virtual int Recalculate();
    void SetSpinnerFont(WFont* font);
    void SetNameFont(WFont* font);
    void SetPriceFont(WFont* font);
    WFont* m_spinnerFont;
    WFont* m_nameFont;
    WFont* m_priceFont;
    int32_t m_budget = 0;
    int32_t m_total = 0;

protected:
    // The stock list builds its own rows.
    struct NoRows {};
    CBuyList(CWidget* host, int x, int y, int width, int height, WFont* spinnerFont, WFont* nameFont,
             WFont* priceFont, CUiElement* parent, uint32_t style, NoRows);
    void ApplyFontsToRows();

private:
    int RecalculateAction(int, int) { return Recalculate(); }
};

class CStockBuyList : public CBuyList {
public:
    CStockBuyList(CWidget* host, int x, int y, int width, int height, WFont* spinnerFont, WFont* nameFont,
                  WFont* priceFont, WFont* stockFont, CUiElement* parent, uint32_t style);

    int SetEntry(const StockBuyEntryRecord& record, int index);
    int Recalculate() override;
    void SetStockFont(WFont* font);
    CStockBuyListRow* StockRow(int i) const { return static_cast<CStockBuyListRow*>(GetRow(i)); }

    WFont* m_stockFont;

protected:
    CBuyListItem* NewEntry() override {
        auto* e = new CStockBuyListItem;
        e->AssignId();
        return e;
    }
};

