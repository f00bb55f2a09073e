/*
 * Drives a tree control through clicks, expansion, deletion, lookups and drawing, and checks the
 * row number each node ends up with. Rows are counted from the top over the nodes on show, and -1
 * marks a node without a row. Clicks, scrolling and the highlight depend on that numbering, so a
 * test that changes the expansion by hand calls Relayout before it uses rows. Most tests share one
 * small tree with room for three rows, fewer than it has when opened.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "client/ui/scroll_bar.h"
#include "client/ui/tree_view.h"
#include "platform/engine/bitmap.h"
#include "tests/client/ui_controls/art_fixture.h"

namespace {

// Packs x into the low 16 bits and y into the high 16, as mouse messages do. A negative x would
// overwrite y.
LPARAM At(int x, int y) { return LPARAM(unsigned(x) | unsigned(y) << 16); }

// A tree of three visible 12-pixel rows at (20, 10) in a window at (100, 100):
//   A (A1, A2, A3), B
struct TreeBench {
    ArtFolder art;
    CWidget window{100, 100, 300, 300};
    CTreeView* tree = nullptr;
    CTreeNode *a, *a1, *a2, *a3, *b;
    TreeBench() {
        art.Anim("menu/share/scroll.tca", 3, 8, 4);
        art.Anim("menu/share/addsub.tca", 3, 8, 8);
        tree = new CTreeView(&window, 20, 10, 150, 36, "menu/share/scroll.tca", nullptr, 0);
        tree->SetIcons("menu/share/addsub.tca");
        a = new CTreeNode("A");
        a1 = new CTreeNode("A1");
        a2 = new CTreeNode("A2");
        a3 = new CTreeNode("Leaf");
        b = new CTreeNode("B");
        tree->AddNode(nullptr, a);
        tree->AddNode(a, a1);
        tree->AddNode(a, a2);
        tree->AddNode(a, a3);
        tree->AddNode(nullptr, b);
    }
    // The body runs before the members are destroyed, so the tree goes while its parent window and
    // the art still exist. The nodes are not deleted here.
    ~TreeBench() { delete tree; }
    // A point on a shown row, x pixels from the tree's left edge.
    LPARAM Row(int row, int x) { return At(120 + x, 110 + row * 12 + 4); }
};

TEST(TreeView, RootIsHiddenAndChildrenAreNumbered) {
    ArtFolder art;
    CWidget window(0, 0, 200, 200);
    CTreeView tree(&window, 0, 0, 100, 120, "none.tca", nullptr, 0);
    EXPECT_STREQ(tree.GetRoot()->GetName(), "Root");
    EXPECT_EQ(tree.GetRowCount(), 0);
    auto* one = new CTreeNode("one");
    auto* two = new CTreeNode("two");
    tree.AddNode(nullptr, one);
    tree.AddNode(nullptr, two);
    // The root takes no row but counts as a level: its children start at row 0 with depth 1.
    EXPECT_EQ(tree.GetRoot()->m_row, -1);
    EXPECT_EQ(one->m_row, 0);
    EXPECT_EQ(two->m_row, 1);
    EXPECT_EQ(tree.GetRowCount(), 2);
    EXPECT_EQ(two->m_depth, 1);
}

TEST(TreeView, ExpandingAndCollapsingRenumbersRowsAndScrollBar) {
    TreeBench t;
    EXPECT_EQ(t.tree->GetRowCount(), 2);
    EXPECT_EQ(t.b->m_row, 1);
    // A click on A's expand icon (x from indent - indent / 2 to that + indent) opens it.
    EXPECT_EQ(t.tree->OnLButtonDown(0, t.Row(0, 10)), 1);
    EXPECT_TRUE(t.a->IsExpanded());
    // Rows run parent first: A 0, A1 1, A2 2, Leaf 3, which pushes B from 1 to 4.
    EXPECT_EQ(t.a3->m_row, 3);
    EXPECT_EQ(t.b->m_row, 4);
    EXPECT_EQ(t.tree->GetRowCount(), 5);
    // Five rows with three on show leave three possible first rows, 0 to 2, so the 9 asked for
    // below becomes 2.
    EXPECT_EQ(t.tree->GetScrollBar()->GetCount(), 3);
    EXPECT_EQ(t.tree->GetSelected(), t.a);
    t.tree->SetFirstRow(9);
    EXPECT_EQ(t.tree->GetFirstRow(), 2);
    // Collapsing hides the children again and the view comes back to the top.
    t.a->SetExpanded(false);
    t.tree->Relayout();
    EXPECT_EQ(t.a1->m_row, -1);
    EXPECT_EQ(t.b->m_row, 1);
    EXPECT_EQ(t.tree->GetScrollBar()->GetCount(), 0);
    EXPECT_EQ(t.tree->GetFirstRow(), 0);
}

TEST(TreeView, ClickOnALeafOnlySelectsIt) {
    TreeBench t;
    // While A is closed, row 1 is B; A1 takes that row only after the layout.
    t.a->SetExpanded(true);
    t.tree->Relayout();
    EXPECT_EQ(t.tree->OnLButtonDown(0, t.Row(1, 40)), 1);  // A1's name
    EXPECT_EQ(t.tree->GetSelected(), t.a1);
    EXPECT_TRUE(t.a->IsExpanded());
    EXPECT_FALSE(t.a1->IsExpanded());
    // The highlight is half the font height wide per byte of the name.
    t.tree->SetSelected(t.a3);
    ASSERT_NE(t.tree->GetHighlight(), nullptr);
    EXPECT_EQ(t.tree->GetHighlight()->GetW(), 12 * 4 / 2);
    EXPECT_EQ(t.tree->OnLButtonDown(0, At(0, 0)), 0);  // outside
    t.tree->SetVisible(false);
    // A hidden tree still returns 1 but selects nothing, so the result alone does not prove a
    // selection.
    EXPECT_EQ(t.tree->OnLButtonDown(0, t.Row(0, 40)), 1);
    EXPECT_EQ(t.tree->GetSelected(), t.a3);
}

TEST(TreeView, DeletingAndCurrentNode) {
    TreeBench t;
    auto* only = new CTreeNode("only");
    t.tree->AddNode(t.b, only);
    t.b->SetExpanded(true);
    t.tree->SetSelected(only);
    t.tree->DeleteNode(only);  // the only child: B collapses, nothing dangles
    EXPECT_FALSE(t.b->IsExpanded());
    EXPECT_EQ(t.tree->GetSelected(), nullptr);
    EXPECT_EQ(t.tree->FindByName("only"), nullptr);

    // B is opened first so that its closing by SetCurrent can be seen.
    t.b->SetExpanded(true);
    // The current node takes the root's place: A itself loses its row, A1, A2 and Leaf get 0 to 2,
    // and B, outside the subtree, gets -1.
    t.tree->SetCurrent(t.a);
    EXPECT_FALSE(t.b->IsExpanded());
    EXPECT_TRUE(t.a->IsExpanded());
    EXPECT_EQ(t.a->m_row, -1);
    EXPECT_EQ(t.a1->m_row, 0);
    EXPECT_EQ(t.b->m_row, -1);
    EXPECT_EQ(t.tree->GetRowCount(), 3);

    t.tree->DeleteNode(t.a);  // the current node's subtree goes: back to the root
    EXPECT_EQ(t.tree->GetCurrent(), t.tree->GetRoot());
    EXPECT_EQ(t.b->m_row, 0);
    // Five nodes less A and its three children leave B; the root is not counted.
    EXPECT_EQ(t.tree->m_nodeCount, 1);
    t.tree->Clear();
    EXPECT_EQ(t.tree->GetRowCount(), 0);
    EXPECT_EQ(t.tree->m_nodeCount, 0);
}

bool NameStartsWithA(CTreeNode* node, void*) { return node->GetName()[0] == 'A'; }
bool IsLeaf(CTreeNode* node, void*) { return strcmp(node->GetName(), "Leaf") == 0; }

TEST(TreeView, Lookups) {
    TreeBench t;
    EXPECT_EQ(t.tree->FindByName("A2"), t.a2);
    EXPECT_EQ(t.tree->FindByName("Root"), nullptr);
    // The first argument is a depth, not a count of matches: A1 is at depth 2, and the next call
    // finds nothing because Leaf is not at depth 1.
    EXPECT_EQ(t.tree->FindNode(2, NameStartsWithA, nullptr), t.a1);
    EXPECT_EQ(t.tree->FindNode(1, IsLeaf, nullptr), nullptr);
    EXPECT_EQ(t.tree->FindChild(t.a, IsLeaf, nullptr), t.a3);
    EXPECT_EQ(t.tree->FindChild(nullptr, NameStartsWithA, nullptr), t.a);
    int visited = 0;
    EXPECT_TRUE(t.tree->VisitAll([](CTreeNode*, void* n, void*) { return ++*static_cast<int*>(n) > 0; }, &visited,
                                 nullptr));
    EXPECT_EQ(visited, 5);
    visited = 0;
    // Children of a closed node are passed over, so just A and B are counted, though neither is
    // open.
    t.tree->VisitAllExpanded([](CTreeNode*, void* n, void*) { return ++*static_cast<int*>(n) > 0; }, &visited, nullptr);
    EXPECT_EQ(visited, 2);
    EXPECT_EQ(t.a->GetChild(3), nullptr);
    EXPECT_EQ(t.a3->GetRoot(), t.tree->GetRoot());
}

TEST(TreeView, DrawsOnlyTheVisibleRows) {
    TreeBench t;
    t.a->SetExpanded(true);
    t.tree->Relayout();
    // The canvas is larger than the tree, so rows drawn too far would show: five rows would reach
    // y 170, while the limit below is 150.
    WCanvas canvas(400, 400);
    EXPECT_EQ(t.tree->Render(canvas), 1);
    const Covered box = CoveredBox(canvas);
    ASSERT_TRUE(box.any());
    EXPECT_GE(box.top, 110);
    EXPECT_LT(box.bottom, 110 + 36 + 4);
}

}  // namespace
