// The icon list box and the grid list.
#include <cstring>

#include "client/ui/animation.h"
#include "client/ui/list_box.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"

// ---- CIconListBox ---------------------------------------------------------------------------

CListRow* CIconListBox::CreateRow() {
    // The casts to CIconListRow in this class are unchecked, so they hold only while m_rows
    // contains rows of the type made here.
    auto* row = new CIconListRow;
    for (int32_t& c : row->m_colour) c = m_textColour;
    return row;
}

void CIconListBox::SetRowIcon(int row, int icon) {
    // The icon is checked against the image list only at this moment. Draw checks it again, so a
    // row whose icon number is no longer in the list simply shows no icon.
    if (row < 0 || row >= m_rowCount || icon < 0 || icon >= m_images.m_count) return;
    static_cast<CIconListRow*>(m_rows[row])->m_icon = icon;
    m_rect.m_redrawAll = 1;
}

int CIconListBox::GetRowIcon(int row) const {
    if (row < 0 || row >= m_rowCount) return -1;
    return static_cast<CIconListRow*>(m_rows[row])->m_icon;
}

void CIconListBox::ClearRowIcon(int row) {
    if (row < 0 || row >= m_rowCount) return;
    static_cast<CIconListRow*>(m_rows[row])->m_icon = -1;
    m_rect.m_redrawAll = 1;
}

int CIconListBox::Draw(WCanvas& canvas, int mode, int alpha) {
    if (!m_shown) return 0;
    const int sx = GetScreenX(), sy = GetScreenY();
    for (int r = m_topRow; r < m_rowCount && r < m_topRow + m_visibleRows; ++r) {
        const int icon = static_cast<CIconListRow*>(m_rows[r])->m_icon;
        if (icon < 0 || icon >= m_images.m_count) continue;
        CImageListEntry* entry = m_images.m_items[icon];
        CAnimation* anim = entry->m_animation;
        if (!anim || !anim->m_frames || anim->m_frameCount <= 0) continue;
        // An image stays on one frame for m_ticksPerFrame draws, and zero or less counts as 1.
        // With 4 ticks per frame, tick 9 shows frame 2.
        const int divisor = entry->m_ticksPerFrame > 0 ? entry->m_ticksPerFrame : 1;
        int frame = entry->m_tick / divisor;
        // A tick too large for the present animation falls back to the first frame, keeping the
        // array index in range.
        if (frame < 0 || frame >= anim->m_frameCount) frame = 0;
        canvas.SetPos(sx, sy + (r - m_topRow) * m_rowHeight).Draw(anim->m_frames[frame], kDrawOpaque);
    }
    // Ticks advance once per image for each Draw, not once per row, so rows sharing an icon stay
    // in step. Three frames of 4 ticks wrap from 11 to 0. A hidden list returns earlier, which
    // halts its animations.
    for (int i = 0; i < m_images.m_count; ++i) {
        CImageListEntry* entry = m_images.m_items[i];
        const int divisor = entry->m_ticksPerFrame > 0 ? entry->m_ticksPerFrame : 1;
        const int frames = entry->m_animation ? entry->m_animation->m_frameCount : 0;
        if (++entry->m_tick >= frames * divisor) entry->m_tick = 0;
    }
    return CListBox::Draw(canvas, mode, alpha);
}

// ---- CGridList ------------------------------------------------------------------------------

CGridList::CGridList(CWidget* host, int x, int y, int width, int height, int cellsPerRow, int cellGap, int rowGap)
    : CListBox(host, x, y, width, height, nullptr, 0),
      m_cellsPerRow(cellsPerRow < 1 ? 1 : cellsPerRow > kListColumns ? kListColumns : cellsPerRow),
      m_cellGap(cellGap < 0 ? 0 : cellGap),
      m_rowGap(rowGap < 0 ? 0 : rowGap) {
    m_columnCount = m_cellsPerRow;
    int cell = (m_rect.m_width - 2 * m_indent) / m_cellsPerRow - m_cellGap / 2;
    if (cell < 1) cell = 1;
    for (int c = 0; c < kListColumns; ++c) m_columnWidth[c] = c < m_cellsPerRow ? cell : 0;
    // Rows are counted by the same pitch CellY uses, height plus gap: 100 pixels with 14-pixel
    // rows and a gap of 6 give 5 rows.
    m_visibleRows = (m_rect.m_height - 2 * m_margin) / (m_rowHeight + m_rowGap);
    // All cells have one width, so a single bar and a single strip, both at index 0, serve every
    // column in Draw.
    MakeBar(0, cell);
    MakeStrip(0);
}

int CGridList::AddRow(const char* text) {
    // Only the last row is searched, so a cell emptied in an earlier row is not refilled. The
    // result is a row index, shared by all texts that land in that row.
    if (m_rowCount > 0) {
        CListRow* last = m_rows[m_rowCount - 1];
        for (int c = 0; c < m_cellsPerRow; ++c)
            if (!last->m_text[c]) {
                SetCell(text, m_rowCount - 1, c);
                return m_rowCount - 1;
            }
    }
    return CListBox::AddRow(text);
}

int CGridList::HitCell(int code, LPARAM lParam) {
    if (!PointInside(lParam)) {
        // Dropping the cell alone removes the highlight, because Draw needs both row and cell to
        // match; m_hovered keeps its last row.
        if (code == kListHover) m_hoveredCell = -1;
        return 0;
    }
    const int x = CWidget::MouseX(lParam), y = CWidget::MouseY(lParam);
    // Rows are placed from row 0 without regard to m_topRow, here as in Draw; the two must agree
    // or clicks would land on the wrong cell.
    for (int r = 0; r < m_rowCount; ++r) {
        const int top = CellY(r);
        if (y < top || y >= top + m_rowHeight) continue;
        for (int c = 0; c < m_cellsPerRow; ++c) {
            const int left = CellX(c);
            // The right edge counts as inside. With no gap, a point on the shared edge goes to the
            // left cell, which is tested first.
            if (x < left || x > left + m_columnWidth[c]) continue;
            if (code == kListHover) {
                m_hovered = r;
                m_hoveredCell = c;
            } else {
                m_selected = r;
                m_selectedCell = c;
            }
            m_rect.m_redrawAll = 1;
            // The new state is stored before the owner is told, so a callback that reads the
            // selection sees this cell. With 4 cells per row, row 2 column 1 is reported as 9.
            Notify(code, c + m_cellsPerRow * r);
            return 1;
        }
    }
    if (code == kListHover) {
        m_hovered = -1;
        m_hoveredCell = -1;
    }
    return 0;
}

int CGridList::ClickRow(WPARAM, LPARAM lParam) { return HitCell(kListClick, lParam); }
int CGridList::RightClickRow(WPARAM, LPARAM lParam) { return HitCell(kListRightClick, lParam); }
int CGridList::HoverRow(WPARAM, LPARAM lParam) { return HitCell(kListHover, lParam); }

void CGridList::Clear() {
    CListBox::Clear();
    m_selectedCell = -1;
    m_hoveredCell = -1;
}

void CGridList::SetCellColor(int row, int column, int colour) {
    // The limit is kListColumns, not m_cellsPerRow: each row has storage for five colours, though
    // Draw uses only the first m_cellsPerRow.
    if (row < 0 || row >= m_rowCount || column < 0 || column >= kListColumns) return;
    m_rows[row]->m_colour[column] = colour;
    m_rect.m_redrawAll = 1;
}

int CGridList::GetCellColor(int row, int column) const {
    if (row < 0 || row >= m_rowCount || column < 0 || column >= kListColumns) return m_textColour;
    return m_rows[row]->m_colour[column];
}

// The cells to the right keep their places, and AddRow can fill the hole only if it is in the last
// row.
void CGridList::RemoveCell(int row, int column) { SetCell(nullptr, row, column); }

int CGridList::Draw(WCanvas& canvas, int, int) {
    if (!m_shown) return 0;
    WFont* font = GetListFont();
    const int half = GetListFontHeight() / 2;
    for (int r = 0; r < m_rowCount && r < m_visibleRows; ++r) {
        CListRow* row = m_rows[r];
        const int y = CellY(r);
        for (int c = 0; c < m_cellsPerRow; ++c) {
            const int x = CellX(c);
            const bool selected = r == m_selected && c == m_selectedCell;
            const bool hovered = r == m_hovered && c == m_hoveredCell;
            int drawn = 0;
            if (row->m_text[c] && font) {
                int colour = row->m_colour[c];
                // The inverse is taken on the 16-bit pixel, so 0x001E becomes 0xFFE1. The cast
                // back to WPixel drops the high bits that ~ sets when it widens its operand to
                // int.
                if (selected)
                    colour = m_inverseSelection
                                 ? int(Rgb565To888(WPixel(~RgbTo565(uint32_t(m_selectionColour)))))
                                 : m_selectedTextColour;
                drawn = DrawCell(canvas, row->m_text[c], x, y, x, m_columnWidth[c], false, colour, row->m_colour[c]);
            }
            // Hover wins over selection: a cell that is both gets the strip and no bar. Empty
            // cells can show either.
            if (selected && !hovered && m_bars[0]) canvas.SetPos(x - 2, y).Draw(*m_bars[0], kDrawOpaque);
            if (hovered && m_strips[0]) {
                // The band covers at least the cell and grows with long text. With a 14-pixel font
                // and a 60-pixel cell, text 70 wide gives 77, while text 40 wide gives 47, raised
                // to 60.
                int band = drawn + half;
                if (band < m_columnWidth[c]) band = m_columnWidth[c];
                for (int i = 0; i < band; ++i) canvas.SetPos(x + i, y).Draw(*m_strips[0], kDrawOpaque);
            }
        }
    }
    if (m_backPicture.m_sprite.IsValid())
        canvas.SetPos(GetScreenX(), GetScreenY()).Draw(m_backPicture.m_sprite, kDrawOpaque);
    return 1;
}
