/*
 * Passes input and drawing from containers to their children, and shows part of a long item list
 * through a small set of reused row panels. Row j shows item m_top + j; once scrolling or an edit
 * has changed the indices, RefreshRows binds items to rows again. The item array can have more
 * places than items, and the spare ones may hold fillers from CreateItem, which the list owns too.
 * Row and item point at each other, so a row must let go of an item before it is deleted.
 */
#include "client/ui/ui_panel.h"

#include <cstddef>
#include <new>

int32_t g_nextListItemId = 0;

// ---- CUiPanel -------------------------------------------------------------------------------

CUiPanel::CUiPanel(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style)
    : CUiElement(host, x, y, width, height, style, parent) {}

CUiPanel::~CUiPanel() { delete[] m_children; }

// Room grows by 4, so the fifth child moves the array to 8 places. Children are drawn and offered
// input in the order they were added. The child's own parent pointer is not set here.
void CUiPanel::AddChild(CUiElement* child) {
    if (!child) return;
    if (m_childCount >= m_childRoom) {
        const int room = m_childRoom + 4;
        auto** children = new CUiElement*[size_t(room)]();
        for (int i = 0; i < m_childCount; ++i) children[i] = m_children[i];
        delete[] m_children;
        m_children = children;
        m_childRoom = room;
    }
    m_children[m_childCount++] = child;
}

int CUiPanel::OfferMouse(MouseSlot slot, WPARAM wParam, LPARAM lParam) {
    if (!m_visible || !m_enabled) return 0;
    for (int i = 0; i < m_childCount; ++i)
        if (m_children[i])
            if (int r = (m_children[i]->*slot)(wParam, lParam)) return r;
    return HitTestLocal(LocalX(lParam), LocalY(lParam));
}

int CUiPanel::OfferKey(MouseSlot slot, WPARAM wParam, LPARAM lParam) {
    if (!m_focused || !m_visible || !m_enabled) return 0;
    for (int i = 0; i < m_childCount; ++i)
        if (m_children[i])
            if (int r = (m_children[i]->*slot)(wParam, lParam)) return r;
    return 0;
}

int CUiPanel::OnMouseMove(WPARAM w, LPARAM l) { return OfferMouse(&CUiElement::OnMouseMove, w, l); }
int CUiPanel::OnLButtonUp(WPARAM w, LPARAM l) { return OfferMouse(&CUiElement::OnLButtonUp, w, l); }
int CUiPanel::OnLButtonDown(WPARAM w, LPARAM l) { return OfferMouse(&CUiElement::OnLButtonDown, w, l); }
int CUiPanel::OnChar(WPARAM w, LPARAM l) { return OfferKey(&CUiElement::OnChar, w, l); }
int CUiPanel::OnKeyDown(WPARAM w, LPARAM l) { return OfferKey(&CUiElement::OnKeyDown, w, l); }

int CUiPanel::Draw(WCanvas& canvas, int param, int alpha) {
    if (!m_visible) return 0;
    for (int i = 0; i < m_childCount; ++i)
        if (m_children[i]) m_children[i]->Draw(canvas, param, alpha);
    return 0;
}

// ---- CUiContentPanel ------------------------------------------------------------------------

int CUiContentPanel::Draw(WCanvas& canvas, int param, int alpha) {
    return m_content ? CUiPanel::Draw(canvas, param, alpha) : 0;
}

int CUiContentPanel::SetContent(CUiListItem* item) {
    if (!item) return kRowListEmpty;
    m_content = item;
    item->SetOwner(this);
    Update(0);
    return kRowListDone;
}

void CUiContentPanel::ClearContent() {
    // The item may have been given to another row since, and that row's claim must survive, so the
    // owner is reset only while it is still this panel.
    if (m_content && m_content->GetOwner() == this) m_content->SetOwner(nullptr);
    m_content = nullptr;
}

// ---- CUiListItem ----------------------------------------------------------------------------

int CUiListItem::AssignId() {
    const int result = SetId(g_nextListItemId);
    ++g_nextListItemId;
    return result;
}

int CUiListItem::SetId(int id) {
    if (m_id >= 0) return kRowListRefused;
    m_id = id;
    return kRowListDone;
}

// ---- CUiRowList -----------------------------------------------------------------------------

CUiRowList::CUiRowList(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style)
    : CUiElement(host, x, y, width, height, style, parent) {}

CUiRowList::~CUiRowList() {
    // Clear calls into the row panels, so it must run before they are deleted.
    CUiRowList::Clear();
    for (int i = 0; i < m_rowCount; ++i) delete m_rows[i];
    delete[] m_rows;
}

void CUiRowList::AddRowPanel(CUiContentPanel* row) {
    // The loops over the rows call each panel without a null check, so null must not get into the
    // array.
    if (!row) return;
    auto** rows = new CUiContentPanel*[size_t(m_rowCount + 1)];
    for (int i = 0; i < m_rowCount; ++i) rows[i] = m_rows[i];
    rows[m_rowCount] = row;
    delete[] m_rows;
    m_rows = rows;
    ++m_rowCount;
}

int CUiRowList::OfferRows(Slot slot, WPARAM wParam, LPARAM lParam) {
    int result = 0;
    for (int i = 0; i < m_rowCount; ++i)
        if ((result = (m_rows[i]->*slot)(wParam, lParam)) != 0) break;
    // Runs whether or not a row handled the message.
    AfterInput(0, 0);
    return result;
}

int CUiRowList::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    for (int i = 0; i < m_rowCount; ++i)
        if (int r = m_rows[i]->OnMouseMove(wParam, lParam)) {
            m_hoverRow = i;
            return r;
        }
    return 0;
}

int CUiRowList::OnLButtonUp(WPARAM w, LPARAM l) { return OfferRows(&CUiElement::OnLButtonUp, w, l); }
int CUiRowList::OnLButtonDown(WPARAM w, LPARAM l) { return OfferRows(&CUiElement::OnLButtonDown, w, l); }
int CUiRowList::OnChar(WPARAM w, LPARAM l) { return OfferRows(&CUiElement::OnChar, w, l); }
int CUiRowList::OnKeyDown(WPARAM w, LPARAM l) { return OfferRows(&CUiElement::OnKeyDown, w, l); }

int CUiRowList::Draw(WCanvas& canvas, int param, int alpha) {
    if (!m_visible) return 0;
    for (int i = 0; i < m_rowCount; ++i) m_rows[i]->Draw(canvas, param, alpha);
    return 0;
}

void CUiRowList::RefreshRows() {
    // All rows let go first, so an item that has left the visible part ends with no owner. With
    // m_top 3, 4 rows and 5 items, rows 0 and 1 then get items 3 and 4, and the other two stay
    // empty.
    for (int j = 0; j < m_rowCount; ++j) m_rows[j]->ClearContent();
    for (int j = 0; j < m_rowCount && m_top + j < m_itemCount; ++j) m_rows[j]->SetContent(m_items[m_top + j]);
}

// The index must not be negative, since RefreshRows checks only the upper end. At or past the item
// count, every row is left empty.
void CUiRowList::SetTop(int index) {
    m_top = index;
    RefreshRows();
}

int CUiRowList::Select(int index) {
    if (index < 0 || index >= m_itemCount) return kRowListRefused;
    m_selected = index;
    // An item outside the visible rows becomes the top one: with m_top 0 and 5 rows, index 4
    // scrolls nothing, while index 7 makes m_top 7.
    if (index < m_top || index >= m_top + m_rowCount) {
        m_top = index;
        RefreshRows();
    }
    return kRowListDone;
}

int CUiRowList::ScrollUp(int n) {
    const int old = m_top;
    m_top -= n;
    if (m_top < 0) m_top = 0;
    // The selection is pulled back to the last visible row: m_top 10, 5 rows, selection 12 and n 4
    // give m_top 6 and selection 10.
    if (m_selected >= m_top + m_rowCount) {
        m_selected = m_top + m_rowCount - 1;
        if (m_selected < 0) m_selected = 0;
    }
    RefreshRows();
    return old - m_top;
}

int CUiRowList::ScrollDown(int n) {
    const int old = m_top;
    m_top += n;
    // The last item may become the top one: 10 items, m_top 0 and n 12 give m_top 9, and the
    // result is 9, the distance really moved.
    if (m_itemCount > 0 && m_top >= m_itemCount) m_top = m_itemCount - 1;
    if (m_top < 0) m_top = 0;
    if (m_selected >= 0 && m_selected < m_top) m_selected = m_top;
    RefreshRows();
    return m_top - old;
}

int CUiRowList::Reserve(int n) {
    if (m_itemCapacity >= n) return kRowListDone;
    auto** items = new (std::nothrow) CUiListItem*[size_t(n)]();
    if (!items) return kRowListNoMemory;
    // Copies the whole capacity and not just m_itemCount places, because the fillers past the last
    // item are owned too.
    for (int i = 0; i < m_itemCapacity; ++i) items[i] = m_items[i];
    const int old = m_itemCapacity;
    delete[] m_items;
    m_items = items;
    m_itemCapacity = n;
    int result = kRowListDone;
    for (int i = old; i < n; ++i) {
        m_items[i] = CreateItem();
        // A missing filler is reported, but the array has grown all the same, which is why AddItem
        // and InsertItem give up only on kRowListNoMemory.
        if (!m_items[i]) result = kRowListEmpty;
    }
    return result;
}

int CUiRowList::AddItem(CUiListItem* item) {
    if (m_itemCapacity < m_itemCount + 1) {
        const int r = Reserve(m_itemCapacity + kGrowth);
        if (r == kRowListNoMemory) return r;
    }
    PutItem(item, m_itemCount);
    ++m_itemCount;
    RefreshRows();
    return kRowListDone;
}

int CUiRowList::InsertItem(CUiListItem* item, int index) {
    // An index equal to the count is out of range except in an empty list; AddItem is the way to
    // append.
    if (m_itemCount == 0 && index == 0) return AddItem(item);
    if (index < 0 || index >= m_itemCount) return kRowListRange;
    if (m_itemCapacity < m_itemCount + 1) {
        const int r = Reserve(m_itemCapacity + kGrowth);
        if (r == kRowListNoMemory) return r;
    }
    // The place past the last item may hold a filler; the shift reuses that place.
    delete m_items[m_itemCount];
    for (int i = m_itemCount; i > index; --i) m_items[i] = m_items[i - 1];
    // The old item now sits one place further on. Without the null, PutItem would find it here too
    // and take it for the item to replace.
    m_items[index] = nullptr;
    PutItem(item, index);
    ++m_itemCount;
    if (m_selected >= index) ++m_selected;
    RefreshRows();
    return kRowListDone;
}

int CUiRowList::RemoveItem(int index) {
    if (index < 0 || index >= m_itemCount) return kRowListRange;
    CUiListItem* item = m_items[index];
    if (item && item->GetOwner()) item->GetOwner()->ClearContent();
    delete item;
    for (int i = index + 1; i < m_itemCapacity; ++i) m_items[i - 1] = m_items[i];
    // Fillers have shifted along with the items. The last pointer would otherwise stay in two
    // places, and Clear would delete it twice.
    m_items[m_itemCapacity - 1] = nullptr;
    --m_itemCount;
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    // With 3 items and m_top 2, a removal leaves 2 items and moves m_top to 1, so the first row
    // still has an item to show.
    if (m_top > 0 && m_top >= m_itemCount) m_top = m_itemCount > 0 ? m_itemCount - 1 : 0;
    RefreshRows();
    return kRowListDone;
}

void CUiRowList::Clear() {
    m_itemCount = 0;
    m_top = 0;
    m_selected = -1;  // nothing selected: no item is left
    // ClearContent reads the item's owner, so this must come before the items are deleted.
    for (int j = 0; j < m_rowCount; ++j) m_rows[j]->ClearContent();
    for (int i = 0; i < m_itemCapacity; ++i) delete m_items[i];
    delete[] m_items;
    m_items = nullptr;
    m_itemCapacity = 0;
}

CUiListItem* CUiRowList::GetRowContent(int row) const {
    CUiContentPanel* panel = GetRow(row);
    return panel ? panel->GetContent() : nullptr;
}

// A selected item that has not been given an id also yields -1.
int CUiRowList::GetSelectedId() const {
    CUiListItem* item = GetItem(m_selected);
    return item ? item->GetId() : -1;
}

int CUiRowList::CountEmptyRows() const {
    int empty = 0;
    for (int i = 0; i < m_rowCount; ++i)
        if (!m_rows[i]->GetContent()) ++empty;
    return empty;
}
