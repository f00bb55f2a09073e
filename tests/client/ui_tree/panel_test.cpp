/*
 * Covers how panels pass input to their children, and how row lists keep items, rows, scrolling
 * and selection in step. A panel offers a key to its children in the order they were added until
 * one takes it. A row list shows a window of its items through a fixed set of row panels, so every
 * scroll, insertion or removal must also change what the rows hold. Refused calls return a
 * non-zero code and leave the state alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/ui/ui_panel.h"

namespace {

LPARAM At(int x, int y) { return LPARAM(unsigned(x) | unsigned(y) << 16); }

// A child that records the keys it is offered and takes the ones it is told to.
class Leaf : public CUiElement {
public:
    Leaf(CWidget* host, CUiElement* parent, int take) : CUiElement(host, 0, 0, 10, 10, 0, parent), m_take(take) {}
    // Records the key before deciding, so seen also shows keys that were offered and declined.
    int OnChar(WPARAM wParam, LPARAM) override {
        seen.push_back(int(wParam));
        return int(wParam) == m_take;
    }
    int Draw(WCanvas&, int, int) override {
        ++draws;
        return 0;
    }
    std::vector<int> seen;
    int draws = 0;
    int m_take;
};

class Panel : public CUiPanel {
public:
    using CUiPanel::CUiPanel;
    void Update(int value) override { updates.push_back(value); }
    std::vector<int> updates;
};

class Row : public CUiContentPanel {
public:
    using CUiContentPanel::CUiContentPanel;
    void Update(int) override {}
};

TEST(UiPanel, KeysReachChildrenOnlyWhileFocused) {
    CWidget window(0, 0, 100, 100);
    Panel panel(&window, 0, 0, 50, 50, nullptr, 0);
    Leaf first(&window, &panel, 'a'), second(&window, &panel, 'b');
    panel.AddChild(&first);
    panel.AddChild(&second);
    // Without focus the panel returns 0 and no child is asked.
    EXPECT_EQ(panel.OnChar('b', 0), 0);
    EXPECT_TRUE(first.seen.empty());
    panel.SetFocused(1);
    EXPECT_EQ(panel.OnChar('b', 0), 1);
    EXPECT_EQ(first.seen, std::vector<int>{'b'});
    EXPECT_EQ(second.seen, std::vector<int>{'b'});
    EXPECT_EQ(panel.OnChar('a', 0), 1);
    EXPECT_EQ(second.seen.size(), 1u);  // the first child took it
    // Mouse: no child takes it, so the panel's own hit test answers.
    EXPECT_EQ(panel.OnLButtonDown(0, At(40, 40)), 1);
    // The panel is 50 wide, so x = 60 misses it.
    EXPECT_EQ(panel.OnLButtonDown(0, At(60, 40)), 0);
    panel.SetVisible(false);
    EXPECT_EQ(panel.OnLButtonDown(0, At(40, 40)), 0);
}

TEST(UiPanel, ContentPanelShowsOneItem) {
    CWidget window(0, 0, 100, 100);
    Row row(&window, 0, 0, 50, 10, nullptr, 0);
    Leaf leaf(&window, &row, 0);
    row.AddChild(&leaf);
    CUiListItem item;
    EXPECT_EQ(row.SetContent(nullptr), 3);
    EXPECT_EQ(row.SetContent(&item), 0);
    EXPECT_EQ(item.GetOwner(), &row);
    // Null is refused and the old item stays; emptying the row takes ClearContent.
    EXPECT_EQ(row.SetContent(nullptr), 3);
    EXPECT_EQ(row.GetContent(), &item);
    row.ClearContent();
    // The item is a local still in use here, so clearing detaches it from the row without deleting
    // it.
    EXPECT_EQ(item.GetOwner(), nullptr);
    EXPECT_EQ(row.GetContent(), nullptr);
}

TEST(UiListItem, IdsComeFromTheCounterOnce) {
    // The counter is global, so a fixed start makes the expected ids independent of other tests.
    g_nextListItemId = 7;
    CUiListItem item;
    EXPECT_EQ(item.AssignId(), 0);
    EXPECT_EQ(item.GetId(), 7);
    EXPECT_EQ(item.AssignId(), 1);  // already has one: refused, the counter still moves
    EXPECT_EQ(item.GetId(), 7);
    EXPECT_EQ(g_nextListItemId, 9);
}

class Items : public CUiRowList {
public:
    Items(int rows) : CUiRowList(nullptr, 0, 0, 100, 100, nullptr, 0) {
        for (int i = 0; i < rows; ++i) AddRowPanel(new Row(nullptr, 0, i * 10, 100, 10, this, 0));
    }
    CUiListItem* CreateItem() override { return nullptr; }
    // Frees the item that held the slot before storing the new one. The index must be valid, and
    // the item must not be the one already there.
    int PutItem(CUiListItem* item, int index) override {
        delete m_items[index];
        m_items[index] = item;
        return 0;
    }
};

TEST(UiRowList, ScrollingSelectionAndRows) {
    Items list(4);
    for (int i = 0; i < 10; ++i) list.AddItem(new CUiListItem);
    EXPECT_EQ(list.m_itemCapacity, 30);
    EXPECT_EQ(list.GetRowContent(3), list.GetItem(3));
    EXPECT_EQ(list.Select(-1), 1);
    // The count itself is one past the last index, so 10 is refused like -1.
    EXPECT_EQ(list.Select(10), 1);
    EXPECT_EQ(list.GetSelected(), -1);
    // Scrolling returns the rows actually moved: of the 20 asked for, 9 bring the last item to the
    // top.
    EXPECT_EQ(list.ScrollDown(20), 9);
    EXPECT_EQ(list.GetTop(), 9);
    // One item is left for four rows.
    EXPECT_EQ(list.CountEmptyRows(), 3);
    list.SetTop(2);
    EXPECT_EQ(list.ScrollUp(3), 2);
    EXPECT_EQ(list.GetTop(), 0);
    // From top 0 the rows show items 0 to 3, so 6 is out of view.
    EXPECT_EQ(list.Select(6), 0);  // below the rows: it becomes the top
    EXPECT_EQ(list.GetTop(), 6);
    // The top goes from 6 to 1 and the rows show items 1 to 4, which pulls the selection from 6
    // back to 4.
    EXPECT_EQ(list.ScrollUp(5), 5);
    EXPECT_EQ(list.GetSelected(), 4);  // kept inside the rows
}

TEST(UiRowList, InsertAndRemoveKeepRowsInStep) {
    Items list(3);
    auto* a = new CUiListItem;
    auto* b = new CUiListItem;
    auto* c = new CUiListItem;
    EXPECT_EQ(list.InsertItem(a, 0), 0);  // on an empty list it appends
    // With one item, index 3 is out of range. The refused item stays with the caller and is
    // inserted again below.
    EXPECT_EQ(list.InsertItem(b, 3), 2);
    list.AddItem(c);
    // Inserting at the front shifts the others down, giving b, a, c.
    EXPECT_EQ(list.InsertItem(b, 0), 0);
    EXPECT_EQ(list.GetItem(0), b);
    EXPECT_EQ(list.GetItem(2), c);
    EXPECT_EQ(list.GetRowContent(0), b);
    EXPECT_EQ(list.RemoveItem(5), 2);
    EXPECT_EQ(list.RemoveItem(0), 0);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetRowContent(0), a);
    // Two items remain for three rows, so the last row is emptied.
    EXPECT_EQ(list.GetRowContent(2), nullptr);
    list.Clear();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.CountEmptyRows(), 3);
    // With nothing selected the id reads -1.
    EXPECT_EQ(list.GetSelectedId(), -1);
}

}  // namespace
