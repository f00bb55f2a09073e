// The buy, stock and sell lists: entries set from records, the budget, cap and stock limits,
// commits from the rows, the undo buttons and the press routing between rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/trade/buy_list.h"
#include "client/trade/sell_list.h"
#include "client/ui/widget.h"

namespace {

BuyEntryRecord Buy(int price, int cap, const char* name = "Herb", int colourKind = 0) {
    BuyEntryRecord r;
    r.price = price;
    r.cap = cap;
    r.iconId = 0;
    std::strncpy(r.name, name, sizeof r.name);
    r.colourKind = colourKind;
    r.id = 77;
    return r;
}

SellEntryRecord Sell(int count, int price, const char* name = "Ore", int colourKind = 0) {
    SellEntryRecord r;
    r.count = count;
    r.price = price;
    std::strncpy(r.name, name, sizeof r.name);
    r.colourKind = colourKind;
    r.id = 9;
    return r;
}

// A press at a point inside the list's host (no origin shift: the host sits at 0, 0).
LPARAM At(int x, int y) { return LPARAM(x | (y << 16)); }

class ShopListTest : public ::testing::Test {
protected:
    CWidget host{0, 0, 400, 400};
};

// Fills a buy list with one entry per record; the rows show them from the top.
template <class List, class Record>
void Fill(List& list, const std::vector<Record>& records) {
    for (size_t i = 0; i < records.size(); ++i) {
        ASSERT_EQ(list.AddItem(nullptr), kRowListDone);
        ASSERT_EQ(list.SetEntry(records[i], int(i)), kRowListDone);
    }
}

TEST_F(ShopListTest, BudgetBoundsEachPricedRowAndACapBoundsTheMaximum) {
    CBuyList list(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, 0);
    Fill(list, std::vector<BuyEntryRecord>{Buy(10, 10000), Buy(0, 10000), Buy(3, 4)});
    list.SetBudget(100);
    EXPECT_EQ(list.Entry(0)->m_max, 10);
    EXPECT_EQ(list.Entry(1)->m_max, CBuyListItem::kDefaultMax);  // price 0 keeps its maximum
    EXPECT_EQ(list.Entry(2)->m_max, 4);                          // the cap, whatever the budget
    EXPECT_EQ(list.Row(0)->m_spinner->GetMax(), 10);

    // Three of the first bought through its spinner: the list recomputes the others' room.
    list.Row(0)->m_spinner->SetValue(3);
    list.Row(0)->Refresh(1);
    EXPECT_EQ(list.m_total, 30);
    EXPECT_EQ(list.Entry(0)->m_max, 10);
    EXPECT_EQ(list.Entry(2)->m_max, 4);
    EXPECT_TRUE(list.Row(0)->m_undo->IsVisible());

    // A budget below the total: the maximum falls below the count, and the count stays.
    list.SetBudget(10);
    EXPECT_EQ(list.Entry(0)->m_max, 1);  // 3 + (10 - 30) / 10
    EXPECT_EQ(list.Entry(0)->m_count, 3);
    EXPECT_EQ(list.Row(0)->m_spinner->GetValue(), 3);
    EXPECT_EQ(list.Entry(2)->m_max, -6);  // 0 + (-20) / 3, truncated toward zero
}

TEST_F(ShopListTest, HugeTotalsSaturateInsteadOfOverflowing) {
    CBuyList buy(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, 0);
    Fill(buy, std::vector<BuyEntryRecord>{Buy(2000000000, 10000), Buy(2000000000, 10000)});
    buy.Entry(0)->m_count = 3;
    buy.Entry(1)->m_count = 3;
    EXPECT_EQ(buy.ComputeTotal(), INT32_MAX);
    buy.SetBudget(INT32_MAX);
    EXPECT_EQ(buy.Entry(0)->m_max, 3);  // no room left, and no wrap into a huge maximum
    CSellList sell(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, 0);
    Fill(sell, std::vector<SellEntryRecord>{Sell(-5, 2000000000), Sell(-5, 2000000000)});
    EXPECT_EQ(sell.ComputeTotal(), INT32_MIN);
}

TEST_F(ShopListTest, UndoClearsTheCountWithoutRecomputingTheOtherRows) {
    CBuyList list(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, 0);
    Fill(list, std::vector<BuyEntryRecord>{Buy(10, 10000), Buy(5, 10000)});
    list.SetBudget(100);
    list.Row(0)->m_spinner->SetValue(6);
    list.Row(0)->Refresh(1);
    EXPECT_EQ(list.Entry(1)->m_max, 8);  // (100 - 60) / 5
    list.Row(0)->OnUndo(0, 0);
    EXPECT_EQ(list.Entry(0)->m_count, 0);
    EXPECT_FALSE(list.Row(0)->m_undo->IsVisible());
    EXPECT_EQ(list.Entry(1)->m_max, 8);  // not yet
    list.Row(1)->Refresh(1);             // the next commit does
    EXPECT_EQ(list.Entry(1)->m_max, 20);
}

TEST_F(ShopListTest, ANegativeCountSurvivesSetEntryAndCommitsButNotUndo) {
    CBuyList buy(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, 0);
    Fill(buy, std::vector<BuyEntryRecord>{Buy(10, 10000)});
    buy.Entry(0)->m_count = -2;
    buy.SetEntry(Buy(99, 10000), 0);
    EXPECT_EQ(buy.Entry(0)->m_count, -2);
    EXPECT_EQ(buy.Entry(0)->m_price, 10);
    buy.Row(0)->m_spinner->SetValue(5);
    buy.Row(0)->Refresh(1);
    EXPECT_EQ(buy.Entry(0)->m_count, -2);
    buy.Row(0)->OnUndo(0, 0);
    EXPECT_EQ(buy.Entry(0)->m_count, 0);

    CSellList sell(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, 0);
    Fill(sell, std::vector<SellEntryRecord>{Sell(-1, 40)});
    sell.SetEntry(Sell(5, 70), 0);
    EXPECT_EQ(sell.Entry(0)->m_count, -1);
    EXPECT_EQ(sell.Entry(0)->m_price, 40);
    sell.Row(0)->m_price->SetTextRaw("15");
    sell.Row(0)->Refresh(1);
    EXPECT_EQ(sell.Entry(0)->m_price, 40);
}

TEST_F(ShopListTest, StockBoundsTheMaximumAndHidesItsLabelAtZeroOrBelow) {
    CStockBuyList list(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    auto stock = [](int price, int cap, int s) {
        StockBuyEntryRecord r;
        r.buy = Buy(price, cap);
        r.stock = s;
        return r;
    };
    Fill(list, std::vector<StockBuyEntryRecord>{stock(10, 10000, 4), stock(10, 10000, 0), stock(10, 10000, -1),
                                                stock(10, 2, 50)});
    EXPECT_STREQ(list.StockRow(0)->m_stock->GetText(), "4");
    EXPECT_EQ(list.StockRow(0)->m_children[0], list.StockRow(0)->m_stock);  // the stock label leads
    EXPECT_EQ(list.StockRow(0)->m_children[6], list.StockRow(0)->m_undo);
    list.SetBudget(1000);
    EXPECT_EQ(list.Entry(0)->m_max, 4);
    EXPECT_EQ(list.StockRow(0)->m_spinner->GetMax(), 4);
    EXPECT_EQ(list.StockRow(0)->m_stock->m_rect.m_width, 30);
    EXPECT_EQ(list.Entry(1)->m_max, 0);
    EXPECT_EQ(list.StockRow(1)->m_stock->m_rect.m_width, 0);
    EXPECT_EQ(list.StockRow(1)->m_spinner->GetMax(), 100);  // until the row's next refresh
    EXPECT_EQ(list.Entry(2)->m_max, 100);                   // no stock limit
    EXPECT_EQ(list.StockRow(2)->m_stock->m_rect.m_width, 0);
    EXPECT_EQ(list.Entry(3)->m_max, 2);  // the cap
    // The stock rows tell the list nothing: a commit leaves the limits until the budget moves.
    list.StockRow(3)->m_spinner->SetValue(2);
    list.StockRow(3)->Refresh(1);
    EXPECT_EQ(list.Entry(0)->m_max, 4);
    EXPECT_EQ(list.ComputeTotal(), 20);
}

TEST_F(ShopListTest, NamesAreCutAndColouredByKindInEveryRowKind) {
    const std::string longName(70, 'n');
    for (int kind : {0, 1, 2, 3, 7}) {
        const int expected[] = {0xFFFFFF, 0x00FFFF, 0xFFFF00, 0xC0C0C0};
        const int colour = kind < 4 ? expected[kind] : 0xFFFFFF;
        CBuyList buy(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, 0);
        BuyEntryRecord b = Buy(1, 10);
        std::memset(b.name, 'n', sizeof b.name);  // 64 bytes with no terminator
        b.colourKind = kind;
        Fill(buy, std::vector<BuyEntryRecord>{b});
        EXPECT_EQ(buy.Row(0)->m_name->m_textColor, colour) << kind;
        EXPECT_EQ(std::string(buy.Entry(0)->m_name), longName.substr(0, 63));
        CStockBuyList stock(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        StockBuyEntryRecord s;
        s.buy = b;
        Fill(stock, std::vector<StockBuyEntryRecord>{s});
        EXPECT_EQ(stock.Row(0)->m_name->m_textColor, colour) << kind;
        CSellList sell(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, 0);
        Fill(sell, std::vector<SellEntryRecord>{Sell(1, 1, "x", kind)});
        EXPECT_EQ(sell.Row(0)->m_name->m_textColor, colour) << kind;
    }
    CSellListItem item;
    item.SetName(longName.c_str());
    EXPECT_EQ(std::strlen(item.m_name), 63u);
}

TEST_F(ShopListTest, SellRowsCommitTypedPricesAndUndoRemovesTheEntry) {
    CSellList list(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, 0);
    Fill(list, std::vector<SellEntryRecord>{Sell(2, 40, "Ore"), Sell(1, 7, "Salt")});
    EXPECT_STREQ(list.Row(0)->m_count->GetText(), "2");
    EXPECT_STREQ(list.Row(0)->m_price->GetInput(), "40");
    EXPECT_TRUE(list.Row(0)->m_undo->IsVisible());
    EXPECT_EQ(list.ComputeTotal(), 87);

    list.Row(1)->m_price->Edit().m_text[0] = 0;  // an empty price is no number
    list.Row(1)->Refresh(1);
    EXPECT_EQ(list.Entry(1)->m_price, 0);

    // Typing into a focused row and Enter commit the price.
    list.Row(0)->SetFocused(1);
    list.Row(0)->m_price->SetTextRaw("125");
    EXPECT_EQ(list.Row(0)->OnKeyDown(13, 0), 1);
    EXPECT_EQ(list.Entry(0)->m_price, 125);
    EXPECT_FALSE(list.Row(0)->IsFocused());

    static std::vector<int> removed;
    removed.clear();
    list.m_removalNotify = [](CSellListItem*, int id) { removed.push_back(id); };
    list.Row(0)->OnUndo(0, 0);
    EXPECT_EQ(removed, std::vector<int>{9});
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_STREQ(list.Entry(0)->m_name, "Salt");
    EXPECT_EQ(list.Row(0)->GetContent(), list.Entry(0));
}

TEST_F(ShopListTest, APressOnOneRowCommitsAndUnfocusesTheOthers) {
    CBuyList list(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, 0);
    Fill(list, std::vector<BuyEntryRecord>{Buy(10, 10000), Buy(10, 10000)});
    list.SetBudget(1000);
    list.Row(0)->SetFocused(1);
    list.Row(0)->m_spinner->SetValue(4);  // typed but not yet committed
    // A press on the second row's spinner number.
    const int x = list.Row(1)->m_spinner->GetScreenX() + 30, y = list.Row(1)->m_spinner->GetScreenY() + 12;
    EXPECT_NE(list.OnLButtonDown(0, At(x, y)), 0);
    EXPECT_TRUE(list.Row(1)->IsFocused());
    EXPECT_FALSE(list.Row(0)->IsFocused());
    EXPECT_EQ(list.Entry(0)->m_count, 4);
    EXPECT_EQ(list.OnLButtonDown(0, At(390, 390)), 0);  // outside every row
}

TEST_F(ShopListTest, EntriesAreMadeOnlyInsideTheArrayAndFoundUnderTheHoveredIcon) {
    CBuyList list(&host, 0, 0, 183, 264, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(list.CreateEntry(0), kRowListEmpty);
    Fill(list, std::vector<BuyEntryRecord>{Buy(1, 5), Buy(2, 5)});
    EXPECT_EQ(list.CreateEntry(-1), kRowListRange);
    EXPECT_EQ(list.CreateEntry(list.m_itemCapacity), kRowListRange);
    EXPECT_EQ(list.CreateEntry(3), kRowListDone);
    EXPECT_EQ(list.SetEntry(Buy(1, 1), list.m_itemCapacity), kRowListRange);

    const int iconX = 3 + 10, iconY = CBuyListRow::kHeight + 2 + 10;  // the second row's icon
    EXPECT_EQ(list.EntryAtPoint(iconX, iconY), nullptr);               // no row hovered yet
    list.OnMouseMove(0, At(iconX, iconY));
    EXPECT_EQ(list.GetHoverRow(), 1);
    EXPECT_EQ(list.EntryAtPoint(iconX, iconY), list.Entry(1));
    EXPECT_EQ(list.EntryAtPoint(150, iconY), nullptr);  // the row, not its icon
    list.SetVisible(false);
    EXPECT_EQ(list.EntryAtPoint(iconX, iconY), nullptr);
}

}  // namespace
