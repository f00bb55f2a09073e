/*
 * Shows a tree of named nodes as scrollable rows and handles clicks that select, expand or
 * collapse them. The root owns the nodes through the child arrays, while the view also keeps a
 * flat, non-owning list of the added nodes, which must lose a node before that node is freed.
 * Relayout links structure to screen: it numbers the rows reachable through expanded nodes below
 * the current node, and drawing and clicks then find nodes by that number. A change to the
 * structure, an expansion flag or the current node therefore needs a Relayout before the next
 * drawing or click. All views share one font, counted by the views alive.
 */
#include "client/ui/tree_view.h"

#include <cstring>

#include "client/ui/animation.h"
#include "client/ui/scroll_bar.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"

namespace {

constexpr int kTreeFontHeight = 12;
HFONT g_treeFontHandle = nullptr;
WFont* g_treeFont = nullptr;
int g_treeCount = 0;

// Only the first view tries to make the font. If that fails, g_treeFont stays null for later views
// too, until the count has dropped to zero, so users of the font test it and fall back to
// kTreeFontHeight.
void AcquireTreeFont() {
    if (g_treeCount++ > 0 || g_treeFont) return;
    g_treeFontHandle = CreateFontA(kTreeFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    if (!g_treeFontHandle) return;
    g_treeFont = new WFont;
    if (g_treeFont->Create(g_treeFontHandle, 0, 1024) != 0) {
        delete g_treeFont;
        g_treeFont = nullptr;
    }
}

// Balances one AcquireTreeFont. The last view out frees the WFont before the GDI handle it was
// created from.
void ReleaseTreeFont() {
    if (--g_treeCount > 0) return;
    g_treeCount = 0;
    delete g_treeFont;
    g_treeFont = nullptr;
    if (g_treeFontHandle) DeleteObject(g_treeFontHandle);
    g_treeFontHandle = nullptr;
}

// Copies the terminator as well (n + 1 bytes). The caller owns the result and frees it with
// delete[].
char* CopyName(const char* name) {
    const size_t n = strlen(name);
    char* copy = new char[n + 1];
    memcpy(copy, name, n + 1);
    return copy;
}

}  // namespace

// ---- CTreeNode ------------------------------------------------------------------------------

CTreeNode::CTreeNode(const char* name) {
    if (name) m_name = CopyName(name);
}

// The parent's array is not touched here, so a node still listed under a parent must go through
// RemoveChild first, or the parent would delete it a second time.
CTreeNode::~CTreeNode() {
    delete[] m_name;
    for (int i = 0; i < m_childCount; ++i) delete m_children[i];
    delete[] m_children;
}

void CTreeNode::SetName(const char* name) {
    if (!name) return;
    // The copy is made before the old name is freed, so passing the node's own GetName() works.
    char* copy = CopyName(name);
    delete[] m_name;
    m_name = copy;
}

// Depths are stored rather than computed, so a subtree hung under a new parent has to be
// renumbered all the way down.
void CTreeNode::SetDepth(int depth) {
    m_depth = depth;
    for (int i = 0; i < m_childCount; ++i) m_children[i]->SetDepth(depth + 1);
}

// Takes ownership of the child. It is not taken out of an earlier parent's array, so it must be
// detached before the call. The array grows by kGrowth slots when full: 0, 8, 16 and so on.
void CTreeNode::AddChild(CTreeNode* child) {
    if (!child) return;
    if (m_childCount >= m_capacity) {
        const int capacity = m_capacity + kGrowth;
        auto** children = new CTreeNode*[size_t(capacity)]();
        for (int i = 0; i < m_childCount; ++i) children[i] = m_children[i];
        delete[] m_children;
        m_children = children;
        m_capacity = capacity;
    }
    m_children[m_childCount++] = child;
    child->m_parent = this;
    child->SetDepth(m_depth + 1);
}

// Closes the gap so that the order of the siblings stays. Ownership passes to the caller; a node
// that is not a direct child changes nothing.
void CTreeNode::RemoveChild(CTreeNode* child) {
    for (int i = 0; i < m_childCount; ++i) {
        if (m_children[i] != child) continue;
        for (int j = i + 1; j < m_childCount; ++j) m_children[j - 1] = m_children[j];
        m_children[--m_childCount] = nullptr;
        child->m_parent = nullptr;
        if (m_childCount == 0) m_expanded = 0;
        return;
    }
}

int CTreeNode::CountVisible() const {
    int count = 1;
    if (m_expanded)
        for (int i = 0; i < m_childCount; ++i) count += m_children[i]->CountVisible();
    return count;
}

// A false from the visitor is handed up through every level, so it ends the whole walk and not
// just the current branch.
bool CTreeNode::Visit(TreeVisitor visitor, void* a, void* b) {
    if (!visitor(this, a, b)) return false;
    for (int i = 0; i < m_childCount; ++i)
        if (!m_children[i]->Visit(visitor, a, b)) return false;
    return true;
}

bool CTreeNode::VisitExpanded(TreeVisitor visitor, void* a, void* b) {
    if (!visitor(this, a, b)) return false;
    if (m_expanded)
        for (int i = 0; i < m_childCount; ++i)
            if (!m_children[i]->VisitExpanded(visitor, a, b)) return false;
    return true;
}

// Relies on the numbers from the last Relayout. Nodes that are not shown hold -1, so a row of 0 or
// more cannot match them.
CTreeNode* CTreeNode::FindByRow(int row) {
    if (m_row == row) return this;
    if (!m_expanded) return nullptr;
    for (int i = 0; i < m_childCount; ++i)
        if (CTreeNode* found = m_children[i]->FindByRow(row)) return found;
    return nullptr;
}

CTreeNode* CTreeNode::GetRoot() {
    CTreeNode* node = this;
    while (node->m_parent) node = node->m_parent;
    return node;
}

// ---- CTreeView ------------------------------------------------------------------------------

CTreeView::CTreeView(CWidget* host, int x, int y, int width, int height, const char* thumbPath, CUiElement* parent,
                     uint32_t style)
    : CUiElement(host, x, y, width, height, style, parent) {
    AcquireTreeFont();
    m_rowHeight = g_treeFont ? g_treeFont->GetHeight() : kTreeFontHeight;
    // The row height is a divisor here and in the click handling, so it must be positive.
    if (m_rowHeight <= 0) m_rowHeight = kTreeFontHeight;
    m_indent = m_rowHeight;
    // Counts whole rows only: a height of 100 with 12-pixel rows gives 8.
    m_visibleRows = m_rect.m_height / m_rowHeight;
    NewRoot();
    m_scrollBar =
        new CScrollBar(host, m_rect.m_width - kScrollBarWidth, 0, kScrollBarWidth, m_rect.m_height, thumbPath,
                       kScrollVertical, this);
    m_scrollBar->CParentCallback::Set(ElementMethod<CTreeView, &CTreeView::OnScroll>);
    Relayout();
}

CTreeView::~CTreeView() {
    delete m_icons;
    delete m_root;
    delete m_scrollBar;
    delete[] m_nodes;
    delete m_highlight;
    ReleaseTreeFont();
}

// Does not free the old root, which Clear does beforehand. The new root is not put in m_nodes, so
// loops over that list miss it and Relayout resets its row separately.
void CTreeView::NewRoot() {
    m_root = new CTreeNode("Root");
    m_root->m_expanded = 1;
    m_current = m_root;
    delete[] m_nodes;
    m_nodes = new CTreeNode*[kNodeRoom]();
    m_nodeCount = 0;
    m_nodeCapacity = kNodeRoom;
}

int CTreeView::OnScroll(int position, int) {
    // Only the low 16 bits of the position are used; SetFirstRow clamps the result to the rows
    // there are.
    SetFirstRow(position & 0xFFFF);
    return 1;
}

// Doubles the list when it is full, 80 to 160 for example. Only pointers move, so the nodes stay
// where they are.
void CTreeView::AppendNode(CTreeNode* node) {
    if (m_nodeCount >= m_nodeCapacity) {
        const int capacity = m_nodeCapacity * 2;
        auto** nodes = new CTreeNode*[size_t(capacity)]();
        for (int i = 0; i < m_nodeCount; ++i) nodes[i] = m_nodes[i];
        delete[] m_nodes;
        m_nodes = nodes;
        m_nodeCapacity = capacity;
    }
    m_nodes[m_nodeCount++] = node;
}

void CTreeView::AddNode(CTreeNode* parent, CTreeNode* node) {
    if (!node) return;
    if (!parent) parent = m_root;
    parent->AddChild(node);
    // A node brought with children of its own lists them too, so that lookups and
    // SetCurrent reach them.
    node->Visit([](CTreeNode* n, void* tree, void*) {
        static_cast<CTreeView*>(tree)->AppendNode(n);
        return true;
    }, this, nullptr);
    // Under a collapsed parent no shown row changes, so the numbering can stay.
    if (parent->m_expanded) Relayout();
}

// Decides membership by climbing the parent pointers from each listed node, so it must run while
// the subtree is still allocated. The kept nodes are packed towards the front in their old order.
// A selection inside the subtree is dropped and a current node inside it falls back to the root,
// so neither is left pointing at freed memory.
void CTreeView::ForgetSubtree(CTreeNode* node) {
    int kept = 0;
    for (int i = 0; i < m_nodeCount; ++i) {
        CTreeNode* n = m_nodes[i];
        bool inside = false;
        for (CTreeNode* p = n; p; p = p->m_parent)
            if (p == node) {
                inside = true;
                break;
            }
        if (inside) {
            if (n == m_selected) SetSelected(nullptr);
            if (n == m_current) m_current = m_root;
        } else {
            m_nodes[kept++] = n;
        }
    }
    for (int i = kept; i < m_nodeCount; ++i) m_nodes[i] = nullptr;
    m_nodeCount = kept;
}

void CTreeView::DeleteNode(CTreeNode* node) {
    if (!node || node == m_root) return;
    ForgetSubtree(node);
    if (node->m_parent) node->m_parent->RemoveChild(node);
    delete node;
    // RemoveChild collapses a node that loses its last child. The root is opened again so that
    // nodes added to it later are laid out and shown.
    m_root->m_expanded = 1;
    Relayout();
}

void CTreeView::Clear() {
    // Drops the selection before its node is freed; NewRoot then replaces the current node and the
    // list, which still point at old nodes until then.
    SetSelected(nullptr);
    delete m_root;
    NewRoot();
    m_firstRow = 0;
    Relayout();
}

void CTreeView::SetIcons(const char* path) {
    delete m_icons;
    m_icons = new CAnimation;
    // On failure m_icons becomes null, so DrawRow can take a non-null strip to have at least frame
    // 0.
    if (!path || m_icons->LoadTca(path, 0, 0) != 0 || !m_icons->m_frames || m_icons->m_frameCount <= 0) {
        delete m_icons;
        m_icons = nullptr;
    }
}

void CTreeView::SetCurrent(CTreeNode* node) {
    if (!node) return;
    // The root is not in this list and keeps its own expansion flag.
    for (int i = 0; i < m_nodeCount; ++i) m_nodes[i]->m_expanded = 0;
    m_current = node;
    if (node->m_childCount > 0) node->m_expanded = 1;
    Relayout();
}

void CTreeView::SetSelected(CTreeNode* node) {
    m_selected = node;
    delete m_highlight;
    m_highlight = nullptr;
    if (!node) return;
    const int height = g_treeFont ? g_treeFont->GetHeight() : kTreeFontHeight;
    // Estimates the text width as half the height per character: 10 characters at height 12 give
    // 60 pixels. The product is formed in 64 bits so that a long name cannot overflow it. An empty
    // name gives 0 and no bitmap.
    const int width = int(int64_t(height) * int64_t(strlen(node->GetName())) / 2);
    if (width <= 0 || height <= 0) return;
    m_highlight = new WBitmap(width, height);
    m_highlight->Clear(RgbTo565(uint32_t(m_highlightColour)));
    m_rect.m_redrawAll = 1;
}

void CTreeView::SetHighlightColor(int colour) {
    m_highlightColour = colour;
    if (m_highlight) m_highlight->Clear(RgbTo565(uint32_t(colour)));
}

void CTreeView::SetFirstRow(int row) {
    // The upper limit comes first because it can be negative: 3 rows with 8 visible give -5, which
    // the next line raises to 0.
    if (row > m_rowCount - m_visibleRows) row = m_rowCount - m_visibleRows;
    if (row < 0) row = 0;
    m_firstRow = row;
    m_rect.m_redrawAll = 1;
}

void CTreeView::Relayout() {
    for (int i = 0; i < m_nodeCount; ++i) m_nodes[i]->m_row = -1;
    m_root->m_row = -1;
    // Counting starts at -1 because the walk visits the current node first and it is not shown.
    // Its first child gets row 0, and the counter ends as the number of shown rows: with three
    // shown descendants it runs -1, 0, 1, 2 and stops at 3.
    int next = -1;
    m_current->VisitExpanded([](CTreeNode* n, void* counter, void*) {
        n->m_row = (*static_cast<int*>(counter))++;
        return true;
    }, &next, nullptr);
    m_rowCount = next;
    if (!m_scrollBar) return;
    // The bar counts possible first rows, not rows: 20 rows with 8 visible give 13 positions, 0 to
    // 12.
    m_scrollBar->SetCount(m_rowCount - m_visibleRows + 1);
    const int count = m_scrollBar->GetCount();
    if (m_scrollBar->SyncPosition() >= count) {
        // The thumb was at the end (or nothing scrolls): stay at the end.
        m_scrollBar->SetPosition(count - 1);
        SetFirstRow(m_rowCount - m_visibleRows);
    } else {
        // Clamps the unchanged first row against the new row count and asks for a redraw.
        SetFirstRow(m_firstRow);
    }
}

// ---- lookups --------------------------------------------------------------------------------

CTreeNode* CTreeView::FindByName(const char* name) {
    if (!name) return nullptr;
    // TreeVisitor is a plain function pointer, so the lambda cannot capture; the name and the
    // result travel through the visitor's first argument. The first match in pre-order wins, and
    // the root's own name is not compared.
    struct Search {
        const char* name;
        CTreeNode* found;
    } search{name, nullptr};
    for (int i = 0; i < m_root->m_childCount && !search.found; ++i)
        m_root->m_children[i]->Visit([](CTreeNode* n, void* s, void*) {
            auto* q = static_cast<Search*>(s);
            if (strcmp(n->GetName(), q->name) != 0) return true;
            q->found = n;
            return false;
        }, &search, nullptr);
    return search.found;
}

// Searches in the order of adding, not in tree order. Depth 1 means the root's children; the root
// is not in the list and is not found.
CTreeNode* CTreeView::FindNode(int depth, TreePredicate predicate, void* user) {
    if (!predicate) return nullptr;
    for (int i = 0; i < m_nodeCount; ++i)
        if (m_nodes[i]->m_depth == depth && predicate(m_nodes[i], user)) return m_nodes[i];
    return nullptr;
}

CTreeNode* CTreeView::FindChild(CTreeNode* parent, TreePredicate predicate, void* user) {
    if (!predicate) return nullptr;
    if (!parent) parent = m_root;
    for (int i = 0; i < parent->m_childCount; ++i)
        if (predicate(parent->m_children[i], user)) return parent->m_children[i];
    return nullptr;
}

bool CTreeView::VisitAll(TreeVisitor visitor, void* a, void* b) {
    for (int i = 0; i < m_root->m_childCount; ++i)
        if (!m_root->m_children[i]->Visit(visitor, a, b)) return false;
    return true;
}

// Starts from the root's children whether or not the root is expanded, and does not depend on the
// current node.
bool CTreeView::VisitAllExpanded(TreeVisitor visitor, void* a, void* b) {
    for (int i = 0; i < m_root->m_childCount; ++i)
        if (!m_root->m_children[i]->VisitExpanded(visitor, a, b)) return false;
    return true;
}

// ---- input ----------------------------------------------------------------------------------

bool CTreeView::Inside(LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    return x >= 0 && x <= m_rect.m_width && y >= 0 && y <= m_rect.m_height;
}

int CTreeView::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (!m_visible) return 1;
    if (!Inside(lParam)) return 0;
    // The scroll bar lies over the rows' right edge, so it gets the click first and a click it
    // takes selects nothing.
    if (m_scrollBar->OnLButtonDown(wParam, lParam)) return 1;
    // With 12-pixel rows and first row 5, a click at y = 30 gives 30 / 12 + 5 = row 7.
    const int row = LocalY(lParam) / m_rowHeight + m_firstRow;
    if (row >= m_rowCount) return 1;
    CTreeNode* node = m_current->FindByRow(row);
    if (!node || node == m_current) return 1;
    if (node->m_childCount > 0) {
        // The clickable square is centred one indent left of the text. With an indent of 12, one
        // level below the current node has its text at 24 and its square from 6 to 18; two levels
        // below, 48 and 30 to 42.
        const int iconX = m_indent * (2 * (node->m_depth - m_current->m_depth) - 1) - m_indent / 2;
        const int x = LocalX(lParam);
        if (x >= iconX && x <= iconX + m_indent) {
            node->m_expanded = node->m_expanded ? 0 : 1;
            Relayout();
        }
    }
    SetSelected(node);
    return 1;
}

int CTreeView::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (!m_visible || !Inside(lParam)) return 0;
    m_scrollBar->OnLButtonUp(wParam, lParam);
    return 1;
}

int CTreeView::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!m_visible || !Inside(lParam)) return 0;
    m_scrollBar->OnMouseMove(wParam, lParam);
    return 1;
}

// ---- drawing --------------------------------------------------------------------------------

int CTreeView::DrawRow(WCanvas& canvas, CTreeNode* node, int& remaining) {
    const int x = GetScreenX() + (node->m_depth - m_current->m_depth) * 2 * m_indent;
    const int y = GetScreenY() + m_rowHeight * (node->m_row - m_firstRow);
    bool opened = false;
    if (node->m_expanded && node->m_childCount > 0) {
        opened = true;
    }
    if (m_icons) {
        const int frame = node->m_childCount == 0 ? 2 : node->m_expanded ? 1 : 0;
        // A strip with too few frames falls back to frame 0.
        const int index = frame < m_icons->m_frameCount ? frame : 0;
        WSprite& icon = m_icons->m_frames[index];
        canvas.SetPos(x + 5 * m_openBranches - icon.GetW() / 2 - m_indent, y).Draw(icon, kDrawOpaque);
    }
    // Raised only after the node's own icon is drawn, so each open ancestor drawn in this pass
    // moves the icons below it 5 pixels right; it is lowered again once the branch is done.
    if (opened) ++m_openBranches;
    if (g_treeFont) {
        const bool selected = node == m_selected;
        const int colour = selected ? m_highlightTextColour : node->m_colour;
        canvas.SetPos(x, y);
        g_treeFont->Draw(canvas, node->GetName(), RgbTo565(uint32_t(colour)));
        if (selected && m_highlight) canvas.SetPos(x, y).Draw(*m_highlight, kDrawOpaque);
    }
    int used = 1;
    --remaining;
    if (opened) {
        for (int i = 0; i < node->m_childCount && remaining > 0; ++i)
            used += DrawRow(canvas, node->m_children[i], remaining);
        --m_openBranches;
    }
    return used;
}

int CTreeView::Render(WCanvas& canvas) {
    if (!m_visible) return 0;
    m_scrollBar->Render(canvas);
    int remaining = m_visibleRows;
    // Each step draws a whole branch and skips the rows it used. With A open over A1 and A2,
    // followed by B, starting at row 0 uses 3 rows and goes on at B. Starting at row 1, inside the
    // branch, draws A1, A2 and B as separate steps.
    for (int r = m_firstRow; r < m_firstRow + m_visibleRows && remaining > 0;) {
        CTreeNode* node = m_current->FindByRow(r);
        if (!node || node == m_current) break;
        m_openBranches = 0;
        r += DrawRow(canvas, node, remaining);
    }
    return 1;
}
