#pragma once
// A tree of named nodes shown as indented rows with expand and collapse icons, a highlighted
// selected node and a vertical scroll bar at its right edge. The owner builds the tree, sets
// the node whose descendants are shown (the current node, itself not shown), finds nodes by
// name, depth or predicate and reads the selected node.
#include <cstdint>

#include "client/ui/ui_button.h"

class CAnimation;
class CScrollBar;
class CTreeView;
class WBitmap;
class WFont;

class CTreeNode;
// A node visit: false stops the walk.
using TreeVisitor = bool (*)(CTreeNode* node, void* a, void* b);
using TreePredicate = bool (*)(CTreeNode* node, void* user);

class CTreeNode {
public:
    static constexpr int kGrowth = 8;

    explicit CTreeNode(const char* name = nullptr);
    // Frees the name and deletes every child: deleting a node deletes its subtree.
    virtual ~CTreeNode();
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;

    // A null name is ignored.
    void SetName(const char* name);
    const char* GetName() const { return m_name ? m_name : ""; }
    int GetColor() const { return m_colour; }
    void SetColor(int colour) { m_colour = colour; }
    CTreeNode* GetChild(int index) const { return index >= 0 && index < m_childCount ? m_children[index] : nullptr; }
    int GetChildCount() const { return m_childCount; }
    // Appends; the child (and its subtree) takes this node's depth + 1.
    void AddChild(CTreeNode* child);
    // Removes without deleting; the node collapses when its last child goes.
    void RemoveChild(CTreeNode* child);
    // 1, plus the visible descendants when expanded.
    int CountVisible() const;
    // Pre-order over the node and all descendants.
    bool Visit(TreeVisitor visitor, void* a, void* b);
    // The same, entering only expanded nodes.
    bool VisitExpanded(TreeVisitor visitor, void* a, void* b);
    // The node shown at a row, searching expanded nodes.
    CTreeNode* FindByRow(int row);
    CTreeNode* GetRoot();
    bool IsExpanded() const { return m_expanded != 0; }
    void SetExpanded(bool expanded) { m_expanded = expanded ? 1 : 0; }

    char* m_name = nullptr;  // owned
    int32_t m_colour = 0;
    CTreeNode* m_parent = nullptr;
    CTreeNode** m_children = nullptr;  // owned nodes
    int32_t m_childCount = 0;
    int32_t m_capacity = 0;
    uint8_t m_expanded = 0;
    int32_t m_depth = 0;
    int32_t m_row = -1;
    void* m_user = nullptr;

private:
    void SetDepth(int depth);
};

class CTreeView : public CUiElement, public CMemberCallback, public CParentCallback {
public:
    static constexpr int kNodeRoom = 80;
    static constexpr int kScrollBarWidth = 10;

    // Usual call: (window, x, y, w, h, "menu/share/scroll.tca", null, 0), then
    // SetIcons("menu/share/addsub.tca").
    CTreeView(CWidget* host, int x, int y, int width, int height, const char* thumbPath, CUiElement* parent,
              uint32_t style);
    ~CTreeView() override;

    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnChar(WPARAM, LPARAM) override { return 0; }
    int OnKeyDown(WPARAM, LPARAM) override { return 0; }
    int Render(WCanvas& canvas) override;
    int Draw(WCanvas& canvas, int, int) override { return Render(canvas); }

    // Adds under a parent (null: the root); lays the rows out again when the parent is expanded.
    void AddNode(CTreeNode* parent, CTreeNode* node);
    // Removes and deletes a node with its subtree; the root is marked expanded.
    void DeleteNode(CTreeNode* node);
    // Deletes every node and starts again with an expanded "Root" as the current node.
    void Clear();
    // Icons: frame 0 collapsed, 1 expanded, 2 leaf. A strip without frames means no icons.
    void SetIcons(const char* path);
    // Collapses every node, shows the descendants of this one (expanded when it has children).
    void SetCurrent(CTreeNode* node);
    void ResetCurrent() { SetCurrent(m_root); }
    void SetSelected(CTreeNode* node);
    void SetHighlightColor(int colour);
    // Clamped to 0..row count - visible rows.
    void SetFirstRow(int row);
    void ScrollDown() { SetFirstRow(m_firstRow + 1); }
    void ScrollUp() { SetFirstRow(m_firstRow - 1); }
    // Numbers the shown rows and updates the scroll bar.
    void Relayout();

    CTreeNode* FindByName(const char* name);
    CTreeNode* FindNode(int depth, TreePredicate predicate, void* user);
    CTreeNode* FindChild(CTreeNode* parent, TreePredicate predicate, void* user);
    bool VisitAll(TreeVisitor visitor, void* a, void* b);
    bool VisitAllExpanded(TreeVisitor visitor, void* a, void* b);

    CTreeNode* GetRoot() const { return m_root; }
    CTreeNode* GetCurrent() const { return m_current; }
    CTreeNode* GetSelected() const { return m_selected; }
    int GetRowCount() const { return m_rowCount; }
    int GetFirstRow() const { return m_firstRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    CScrollBar* GetScrollBar() const { return m_scrollBar; }
    WBitmap* GetHighlight() const { return m_highlight; }

    CTreeNode* m_root = nullptr;  // owns every node through the children arrays
    CTreeNode* m_current = nullptr;
    CTreeNode** m_nodes = nullptr;  // every node added, in insertion order (not owned)
    int32_t m_nodeCount = 0;
    int32_t m_nodeCapacity = 0;
    int32_t m_rowHeight;
    int32_t m_firstRow = 0;
    int32_t m_visibleRows;
    int32_t m_rowCount = 0;
    int32_t m_indent;
    int32_t m_openBranches = 0;
    CTreeNode* m_selected = nullptr;
    int32_t m_highlightTextColour = 0xFFFFFF;
    int32_t m_highlightColour = 0x0000C0;
    WBitmap* m_highlight = nullptr;  // owned
    CAnimation* m_icons = nullptr;   // owned
    CScrollBar* m_scrollBar = nullptr;  // owned

private:
    int OnScroll(int position, int offset);
    void NewRoot();
    void AppendNode(CTreeNode* node);
    // Removes a node and its subtree from the node list.
    void ForgetSubtree(CTreeNode* node);
    // Draws a node and its expanded subtree while rows are left; returns the rows used.
    int DrawRow(WCanvas& canvas, CTreeNode* node, int& remaining);
    bool Inside(LPARAM lParam);
};
