#pragma once
// Container elements of the element tree:
//   CUiPanel         forwards input to its child elements and draws them;
//   CUiContentPanel  a panel that shows one list item;
//   CUiListItem      the item such a panel shows, with an id from a process-wide counter;
//   CUiRowList       a scrolling list of items shown through a fixed set of row panels.
// Subclasses supply the children, the row panels and the items.
#include <cstdint>

#include "client/ui/ui_element.h"

class CUiListItem;

class CUiPanel : public CUiElement {
public:
    CUiPanel(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style);
    // Frees the child array; the children belong to the subclass.
    ~CUiPanel() override;

    // Mouse: offered to the children in order (first nonzero result wins), else the panel's
    // own hit test; 0 while hidden or disabled.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Keys: only while focused, visible and enabled; offered to the children.
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    // Draws every child with the same arguments while visible; 0.
    int Draw(WCanvas& canvas, int param, int alpha) override;
    virtual void SetFocused(uint8_t focused) { m_focused = focused; }
    // A subclass's reaction to a change of what it shows.
    virtual void Update(int value) = 0;
    virtual int QueryHook(int) { return 1; }
    virtual void PanelHook() {}

    bool IsFocused() const { return m_focused != 0; }
    void AddChild(CUiElement* child);

    uint8_t m_focused = 0;
    CUiElement** m_children = nullptr;
    int32_t m_childCount = 0;

private:
    using MouseSlot = int (CUiElement::*)(WPARAM, LPARAM);
    int OfferMouse(MouseSlot slot, WPARAM wParam, LPARAM lParam);
    int OfferKey(MouseSlot slot, WPARAM wParam, LPARAM lParam);
    int32_t m_childRoom = 0;
};

class CUiContentPanel : public CUiPanel {
public:
    using CUiPanel::CUiPanel;

    int Draw(WCanvas& canvas, int param, int alpha) override;
    // 3 for a null item; otherwise shows it, becomes its owner and calls Update(0).
    virtual int SetContent(CUiListItem* item);
    virtual void ClearContent();
    CUiListItem* GetContent() const { return m_content; }
    void SetContentFlag(uint8_t flag) { m_contentFlag = flag; }
    uint8_t GetContentFlag() const { return m_contentFlag; }

    CUiListItem* m_content = nullptr;  // not owned
    uint8_t m_contentFlag = 0;
};

// The next id handed out by CUiListItem::AssignId.
extern int32_t g_nextListItemId;

class CUiListItem {
public:
    CUiListItem() = default;
    virtual ~CUiListItem() = default;
    CUiListItem(const CUiListItem&) = delete;
    CUiListItem& operator=(const CUiListItem&) = delete;

    // SetId with the next id; the counter advances even when refused.
    virtual int AssignId();
    // 1 (nothing changed) when the item already has an id; else 0.
    virtual int SetId(int id);

    CUiContentPanel* GetOwner() const { return m_owner; }
    void SetOwner(CUiContentPanel* owner) { m_owner = owner; }
    int GetId() const { return m_id; }

    CUiContentPanel* m_owner = nullptr;
    int32_t m_id = -1;
};

// Results of the row list's operations.
enum RowListResult : int { kRowListDone = 0, kRowListRefused = 1, kRowListRange = 2, kRowListEmpty = 3, kRowListNoMemory = 4 };

class CUiRowList : public CUiElement {
public:
    static constexpr int kGrowth = 30;

    CUiRowList(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style);
    // Clear, then deletes every row panel.
    ~CUiRowList() override;

    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    int Render(WCanvas& canvas) override { return Draw(canvas, m_drawParam, m_alpha); }
    // Draws the row panels.
    int Draw(WCanvas& canvas, int param, int alpha) override;

    virtual void SetFocused(uint8_t focused) { m_focused = focused; }
    virtual void SetTop(int index);
    virtual int Select(int index);
    virtual int ScrollUp(int n);
    virtual int ScrollDown(int n);
    virtual void NotifyRows() {}
    virtual int AddItem(CUiListItem* item);
    virtual int InsertItem(CUiListItem* item, int index);
    // The item that fills a new array place (null leaves the place empty).
    virtual CUiListItem* CreateItem() = 0;
    virtual void Clear();
    virtual int RemoveItem(int index);
    virtual int AfterInput(int, int) { return 1; }
    virtual void RefreshRows();
    virtual int Reserve(int n);
    // Stores an item at an index, replacing what the place holds.
    virtual int PutItem(CUiListItem* item, int index) = 0;

    // Takes a row panel (owned).
    void AddRowPanel(CUiContentPanel* row);
    bool IsFocused() const { return m_focused != 0; }
    int GetTop() const { return m_top; }
    int GetHoverRow() const { return m_hoverRow; }
    void SetHoverRow(int row) { m_hoverRow = row; }
    int GetRowCount() const { return m_rowCount; }
    int GetItemCount() const { return m_itemCount; }
    int GetSelected() const { return m_selected; }
    CUiListItem* GetItem(int index) const {
        return index >= 0 && index < m_itemCount ? m_items[index] : nullptr;
    }
    CUiContentPanel* GetRow(int index) const { return index >= 0 && index < m_rowCount ? m_rows[index] : nullptr; }
    CUiListItem* GetRowContent(int row) const;
    // The selected item's id; -1 while nothing is selected.
    int GetSelectedId() const;
    int CountEmptyRows() const;

    uint8_t m_focused = 0;
    int32_t m_top = 0;
    int32_t m_rowCount = 0;
    int32_t m_itemCount = 0;
    int32_t m_itemCapacity = 0;
    int32_t m_selected = -1;
    int32_t m_hoverRow = -1;
    CUiListItem** m_items = nullptr;     // owned items (every place of the array)
    CUiContentPanel** m_rows = nullptr;  // owned row panels

private:
    using Slot = int (CUiElement::*)(WPARAM, LPARAM);
    int OfferRows(Slot slot, WPARAM wParam, LPARAM lParam);
};
