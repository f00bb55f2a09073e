#pragma once
// The text list of the client: rows of up to five columns of coloured text in a shared 14-pixel
// Arial font, a selected row drawn over a selection bar, a hovered row over a highlight band,
// per-column width and alignment, an optional back picture, and a notification to the owner on
// click (code 0), right click (code 1) and hover (code 4).
//
// The owner window calls ClickRow, RightClickRow and HoverRow from its own mouse handlers with
// the message's (wParam, packed point); the list tells the owner through its member callback
// (called on host window + offset) and its parent callback (called on the parent element), both
// with (code, row).
//
// Variants: CIconListBox (rows carry an icon from an image list) and CGridList (each row split
// into equal cells, hit-tested cell by cell; reports column + cells per row × row).
#include <cstdint>

#include "client/ui/image_list.h"
#include "client/ui/picture.h"
#include "client/ui/ui_button.h"

class WBitmap;
class WFont;

constexpr int kListColumns = 5;
// List event codes.
enum ListEvent : int { kListClick = 0, kListRightClick = 1, kListHover = 4 };
// Column alignments.
enum ListAlign : int { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

// The shared list font (made by the first list); deleted at shutdown by DeleteListBoxFont.
WFont* GetListFont();
int GetListFontHeight();
void DeleteListBoxFont();
// Destroys and recreates the list font at another height.
void SetListFontHeight(int height);

class CListRow {
public:
    CListRow() = default;
    virtual ~CListRow();
    CListRow(const CListRow&) = delete;
    CListRow& operator=(const CListRow&) = delete;

    int32_t m_colour[kListColumns] = {};
    char* m_text[kListColumns] = {};  // owned copies; null = empty
    int32_t m_textWidth[kListColumns] = {};
};

class CIconListRow : public CListRow {
public:
    int32_t m_icon = -1;
};

class CListBox : public CUiElement, public CMemberCallback, public CParentCallback {
public:
    static constexpr int kGrowth = 32;

    CListBox(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style);
    ~CListBox() override;

    int OnMouseMove(WPARAM wParam, LPARAM lParam) override { return HoverRow(wParam, lParam); }
    int OnLButtonUp(WPARAM, LPARAM) override {
        m_pressed = 1;
        return 0;
    }
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override {
        m_pressed = 0;
        return ClickRow(wParam, lParam);
    }
    int OnChar(WPARAM, LPARAM) override { return 0; }
    int OnKeyDown(WPARAM, LPARAM) override { return 0; }
    int Render(WCanvas& canvas) override { return Draw(canvas, 0, 255); }
    int Draw(WCanvas& canvas, int mode, int alpha) override;

    virtual CListRow* CreateRow();
    // Appends a row whose first cell is the text; returns its index.
    virtual int AddRow(const char* text);
    // Inserts before index; an index outside the rows appends. Returns the new row's index.
    virtual int InsertRow(const char* text, int index);
    virtual int ClickRow(WPARAM wParam, LPARAM lParam);
    virtual int RightClickRow(WPARAM wParam, LPARAM lParam);
    virtual int HoverRow(WPARAM wParam, LPARAM lParam);

    void SetCell(const char* text, int row, int column);
    bool RemoveRow(int row);
    virtual void Clear();
    const char* GetCellText(int row, int column) const;
    void SetRowColor(int row, int colour);
    int GetRowColor(int row) const;
    int GetRowY(int row) const;
    int GetMaxTextWidth() const;
    int GetRowCount() const { return m_rowCount; }
    int GetSelected() const { return m_selected; }
    int GetHovered() const { return m_hovered; }
    int GetTopRow() const { return m_topRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetRowHeight() const { return m_rowHeight; }

    void SetWidth(int width);
    void SetHeight(int height);
    void SetHeightInRows(int rows);
    void SetRowHeight(int height);
    void SetVerticalMargin(int margin);
    void SetSelectionIndent(int indent);
    void SetColumnCount(int count);
    void SetColumnWidth(int column, int width);
    void SetColumnAlign(int alignment, int column);
    void SetColumnAlignment(int alignment, int column) { SetColumnAlign(alignment, column); }
    void SetSelectionColor(int colour, int column);
    void SetSelectionWidth(int width, int column);
    void SetHoverColor(int colour, int column);
    void SetBackPicture(const char* path);

    void SetTopRow(int row);
    void ScrollUp() { SetTopRow(m_topRow - 1); }
    void ScrollDown() { SetTopRow(m_topRow + 1); }
    void PageUp() { SetTopRow(m_topRow - m_visibleRows); }
    void PageDown() { SetTopRow(m_topRow + m_visibleRows); }

    CListRow** m_rows = nullptr;  // owned rows
    int32_t m_capacity = kGrowth;
    int32_t m_rowCount = 0;
    int32_t m_topRow = 0;
    int32_t m_visibleRows = 0;
    int32_t m_selected = -1;
    int32_t m_hovered = -1;
    int32_t m_rowHeight;
    int32_t m_textColour = 0xFFFFFF;
    int32_t m_selectionColour = 0x0000F0;
    WBitmap* m_bars[kListColumns] = {};  // owned
    int32_t m_selectedTextColour = 0xFFFFFF;
    int32_t m_hoverColour = 0xD0D000;
    WBitmap* m_strips[kListColumns] = {};  // owned
    int32_t m_columnCount = 1;
    int32_t m_columnWidth[kListColumns] = {};
    int32_t m_columnAlign[kListColumns] = {};
    uint8_t m_shown = 1;
    CPicture m_backPicture;
    int32_t m_indent = 0;
    int32_t m_margin = 0;
    uint8_t m_inverseSelection = 1;

protected:
    // Where the point lies: false when the list is hidden or the point outside it.
    bool PointInside(LPARAM lParam);
    void Notify(int code, int row);
    // Measures a cell text with the list font (a double-byte character counts the font height).
    static int MeasureText(const char* text);
    static char* CopyText(const char* text);
    CListRow* Row(int row) const { return row >= 0 && row < m_rowCount ? m_rows[row] : nullptr; }
    bool Grow();
    void MakeBar(int column, int width);
    void MakeStrip(int column);
    // Draws one cell's glyphs from x; returns the summed glyph width drawn.
    int DrawCell(WCanvas& canvas, const char* text, int x, int y, int columnStart, int columnWidth, bool cut,
                 int startColour, int rowColour);

private:
    int HitRow(int code, WPARAM wParam, LPARAM lParam);
};

class CIconListBox : public CListBox {
public:
    CIconListBox(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style)
        : CListBox(host, x, y, width, height, parent, style) {}

    CListRow* CreateRow() override;
    int Draw(WCanvas& canvas, int mode, int alpha) override;
    // Only an icon the image list holds is taken.
    void SetRowIcon(int row, int icon);
    int GetRowIcon(int row) const;
    void ClearRowIcon(int row);

    CImageList m_images;
};

class CGridList : public CListBox {
public:
    CGridList(CWidget* host, int x, int y, int width, int height, int cellsPerRow, int cellGap, int rowGap);

    // The text goes into the first empty cell of the last row, or a new row.
    int AddRow(const char* text) override;
    int ClickRow(WPARAM wParam, LPARAM lParam) override;
    int RightClickRow(WPARAM wParam, LPARAM lParam) override;
    int HoverRow(WPARAM wParam, LPARAM lParam) override;
    int Draw(WCanvas& canvas, int mode, int alpha) override;

    // Every cell and row deleted; selection and hovered cell -1.
    void Clear() override;
    void SetCellColor(int row, int column, int colour);
    int GetCellColor(int row, int column) const;
    // Empties one cell.
    void RemoveCell(int row, int column);

    int32_t m_cellsPerRow;
    int32_t m_selectedCell = -1;
    int32_t m_hoveredCell = -1;
    int32_t m_cellGap;
    int32_t m_rowGap;

private:
    int HitCell(int code, LPARAM lParam);
    int CellX(int column) { return GetScreenX() + m_indent + column * (m_columnWidth[0] + m_cellGap); }
    int CellY(int row) { return GetScreenY() + m_margin + row * (m_rowHeight + m_rowGap); }
};
