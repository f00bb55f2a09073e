#pragma once
// A list of items to sell, one row per entry with a typed price: six rows of 183 x 44 pixels
// show the entries from the list's top; a row's undo button takes its entry off the list and
// tells the owner through the removal notification. No window of the client owns one yet.
#include <cstdint>

#include "client/trade/buy_list.h"

// What an owner gives the sell list for one entry.
struct SellEntryRecord {
    int32_t count = 0;
    int32_t price = 0;
    int32_t iconId = 0;
    char name[64] = {};
    int32_t colourKind = 0;
    int32_t id = 0;
};

class CSellListItem : public CShopListEntry {};

class CSellListRow : public CUiContentPanel {
public:
    static constexpr int kWidth = 183;
    static constexpr int kHeight = 44;
    static constexpr int kLargestPrice = 100000000;

    CSellListRow(CWidget* host, int x, int y, CUiElement* parent);
    ~CSellListRow() override;

    // Direction 1 takes the typed price into the entry (0 when it is no number); both directions
    // then show the entry. Other directions, or no entry, do nothing.
    void Refresh(int direction);
    void Update(int direction) override { Refresh(direction); }
    void SetFocused(uint8_t focused) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    void SetCurrencyText(const char* text) { m_currency->SetText(text); }
    void ApplyFonts(WFont* countFont, WFont* nameFont, WFont* priceFont);
    CSellListItem* Entry() const { return static_cast<CSellListItem*>(m_content); }

    int OnUndo(int, int);

    CTextLabel* m_count;
    CShadowLabel* m_name;
    CUiNumberEdit* m_price;
    CImageLabel* m_icon;
    CShadowLabel* m_currency;
    CUiFileImageButton* m_undo;
};

class CSellList : public CShopRowList<CSellListItem, CSellListRow> {
public:
    // Told (entry, its id) before an entry leaves the list by its undo button.
    using RemovalNotify = void (*)(CSellListItem* entry, int id);

    CSellList(CWidget* host, int x, int y, int width, int height, WFont* countFont, WFont* nameFont,
              WFont* priceFont, CUiElement* parent, uint32_t style);

    // Sets an existing entry; 2 when there is none at the index.
    int SetEntry(const SellEntryRecord& record, int index);
    // Sum of count x price over the entries (not kept).
    int ComputeTotal() const;

    void SetCountFont(WFont* font);
    void SetNameFont(WFont* font);
    void SetPriceFont(WFont* font);

    WFont* m_countFont;
    WFont* m_nameFont;
    WFont* m_priceFont;
    RemovalNotify m_removalNotify = nullptr;

private:
    void ApplyFontsToRows();
};
