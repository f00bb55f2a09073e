/*
 * Keeps rows of text in up to kListColumns columns, tracks one selected and one hovered row, and
 * draws the part that is scrolled into view. The box owns its rows and the rows own copies of
 * their texts, whose pixel widths are measured when stored so that Draw can align cells without
 * measuring again. Mouse handlers meet in HitRow, which changes the state, asks for a redraw and
 * then notifies the listeners. The boxes share one font held in globals, and its height feeds row
 * heights and text widths, so it should be set before boxes are built and filled.
 */
#include "client/ui/list_box.h"

#include <algorithm>
#include <cstring>

#include "client/ui/coloured_text.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"

namespace {

// The height outlives the font object, so a font deleted and made again comes back at the same
// size.
int g_listFontHeight = 14;
HFONT g_listFontHandle = nullptr;
WFont* g_listFont = nullptr;

// Does nothing while a font exists, so it can be called wherever one is needed. A failure leaves
// both the font and the handle null, and the next call tries again.
void MakeListFont() {
    if (g_listFont) return;
    g_listFontHandle = CreateFontA(g_listFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    if (!g_listFontHandle) return;
    g_listFont = new WFont;
    if (g_listFont->Create(g_listFontHandle, 0, 1024) != 0) {
        delete g_listFont;
        g_listFont = nullptr;
        DeleteObject(g_listFontHandle);
        g_listFontHandle = nullptr;
    }
}

// Walks a cell text glyph by glyph; colour escapes change the colour and draw nothing.
struct CellWalker {
    const char* p;
    const char* end;
    int startColour;
    // A selected row starts in its selection colour while rowColour stays the row's own, so text
    // after a default escape returns to the row's colour even there.
    int rowColour;
    int colour;

    // The next glyph's code and bytes; 0 bytes at the end.
    int Next(int* code) {
        // Escapes are consumed inside the loop, so the caller sees glyphs only and each is drawn
        // in the colour set by the escapes before it.
        while (p < end) {
            if (static_cast<unsigned char>(*p) == kEsc) {
                const ColorEscape esc = MatchColorEscape(p, size_t(end - p), kMainWindowEscapes);
                if (esc.length == 0) {
                    ++p;  // an ESC that starts no form is dropped alone
                    continue;
                }
                if (esc.form == EscapeForm::Default)
                    colour = rowColour;
                else
                    ApplyColorEscape(esc, LetterTable::MainWindow, startColour, &colour);
                p += esc.length;
                continue;
            }
            // A length of 0 ends the walk, and whatever follows in the cell is not drawn. Two-byte
            // codes carry the lead byte high: 0xB0 then 0xA1 gives 0xB0A1.
            const int n = GbkCharBytes(p, size_t(end - p));
            if (n == 0) return 0;
            *code = n == 2 ? (static_cast<unsigned char>(p[0]) << 8 | static_cast<unsigned char>(p[1]))
                           : static_cast<unsigned char>(p[0]);
            p += n;
            return n;
        }
        return 0;
    }
};

// The font's spacing is prepared as for button captions and put back afterwards.
struct SpacingScope {
    WFont* font;
    explicit SpacingScope(WFont* f) : font(f) {
        if (font) font->m_drawCounter = font->m_spacing + 1;
    }
    ~SpacingScope() {
        if (font) font->m_drawCounter = 0;
    }
};

// Two-byte characters count as one font height wide without a glyph lookup. A missing font or
// glyph counts as 0.
int GlyphWidth(WFont* font, int code, int bytes) {
    if (!font) return 0;
    if (bytes == 2) return font->GetHeight();
    WGlyph* glyph = font->GetChar(uint32_t(code));
    return glyph ? glyph->advance : 0;
}

}  // namespace

// Makes the font on first use and may still return null. The pointer is good only until
// SetListFontHeight or DeleteListBoxFont runs, so fetch it again after either.
WFont* GetListFont() {
    MakeListFont();
    return g_listFont;
}

int GetListFontHeight() { return g_listFontHeight; }

// The font object goes before the GDI handle it was created from. Until a new font is made,
// MeasureText returns 0.
void DeleteListBoxFont() {
    delete g_listFont;
    g_listFont = nullptr;
    if (g_listFontHandle) DeleteObject(g_listFontHandle);
    g_listFontHandle = nullptr;
}

// A height of 0 or less keeps the old size but still rebuilds the font. Existing boxes keep the
// row heights and text widths they already worked out.
void SetListFontHeight(int height) {
    DeleteListBoxFont();
    if (height > 0) g_listFontHeight = height;
    MakeListFont();
}

CListRow::~CListRow() {
    for (char*& text : m_text) {
        delete[] text;
        text = nullptr;
    }
}

// ---- CListBox -------------------------------------------------------------------------------

CListBox::CListBox(CWidget* host, int x, int y, int width, int height, CUiElement* parent, uint32_t style)
    : CUiElement(host, x, y, width, height, style, parent) {
    MakeListFont();
    // Slots from m_rowCount up to the capacity are null; Grow, RemoveRow and Clear keep it that
    // way.
    m_rows = new CListRow*[size_t(m_capacity)]();
    // Two pixels are added to the font height, so a 14 pixel font gives rows of 16. Only whole
    // rows count as visible: 100 pixels with a margin of 2 leave 96, which is 6 rows.
    m_rowHeight = g_listFontHeight + 2;
    m_visibleRows = (m_rect.m_height - 2 * m_margin) / m_rowHeight;
    m_columnWidth[0] = m_rect.m_width;
    MakeBar(0, m_rect.m_width);
    MakeStrip(0);
}

CListBox::~CListBox() {
    // Clear deletes the row objects through the array, so it has to run before the array is freed.
    Clear();
    delete[] m_rows;
    for (int c = 0; c < kListColumns; ++c) {
        delete m_bars[c];
        delete m_strips[c];
    }
}

// Replaces the column's selection bar. A width of 0 or less leaves the column without one, which
// Draw skips.
void CListBox::MakeBar(int column, int width) {
    if (column < 0 || column >= kListColumns) return;
    delete m_bars[column];
    m_bars[column] = nullptr;
    if (width <= 0 || m_rowHeight <= 0) return;
    m_bars[column] = new WBitmap(width, m_rowHeight);
    m_bars[column]->Clear(RgbTo565(uint32_t(m_selectionColour)));
}

// The strip is one pixel wide because Draw repeats it sideways, so the hover band can follow the
// width of the text without a new bitmap.
void CListBox::MakeStrip(int column) {
    if (column < 0 || column >= kListColumns) return;
    delete m_strips[column];
    m_strips[column] = new WBitmap(1, m_rowHeight > 0 ? m_rowHeight : 1);
    m_strips[column]->Clear(RgbTo565(uint32_t(m_hoverColour)));
}

// Null stays null, which Draw takes as an empty cell. The result belongs to the caller and is
// freed with delete[].
char* CListBox::CopyText(const char* text) {
    if (!text) return nullptr;
    const size_t n = strlen(text);
    char* copy = new char[n + 1];
    memcpy(copy, text, n + 1);
    return copy;
}

int CListBox::MeasureText(const char* text) {
    if (!text) return 0;
    WFont* font = g_listFont;
    int width = 0;
    const char* p = text;
    const char* end = text + strlen(text);
    while (p < end) {
        const int n = GbkCharBytes(p, size_t(end - p));
        if (n == 0) break;
        const int code = n == 2 ? (static_cast<unsigned char>(p[0]) << 8 | static_cast<unsigned char>(p[1]))
                                : static_cast<unsigned char>(p[0]);
        width += GlyphWidth(font, code, n);
        p += n;
    }
    return width;
}

// Only the pointers move to the larger array, so the row objects keep their addresses.
bool CListBox::Grow() {
    const int capacity = m_capacity + kGrowth;
    CListRow** rows = new CListRow*[size_t(capacity)]();
    for (int i = 0; i < m_rowCount; ++i) rows[i] = m_rows[i];
    delete[] m_rows;
    m_rows = rows;
    m_capacity = capacity;
    return true;
}

// The row takes the text colour of this moment; a later change of m_textColour does not reach it.
CListRow* CListBox::CreateRow() {
    auto* row = new CListRow;
    for (int32_t& c : row->m_colour) c = m_textColour;
    return row;
}

int CListBox::AddRow(const char* text) {
    if (m_rowCount >= m_capacity) Grow();
    CListRow* row = CreateRow();
    row->m_text[0] = CopyText(text);
    row->m_textWidth[0] = MeasureText(text);
    m_rows[m_rowCount] = row;
    m_rect.m_redrawAll = 1;
    return m_rowCount++;
}

// An index outside the held rows, including one equal to the count, appends instead.
int CListBox::InsertRow(const char* text, int index) {
    if (index < 0 || index >= m_rowCount) return AddRow(text);
    if (m_rowCount >= m_capacity) Grow();
    CListRow* row = CreateRow();
    row->m_text[0] = CopyText(text);
    row->m_textWidth[0] = MeasureText(text);
    // Growing first guarantees the free slot this shift needs. Inserting at 2 among 5 rows moves
    // three pointers to slots 3 to 5.
    memmove(m_rows + index + 1, m_rows + index, sizeof(CListRow*) * size_t(m_rowCount - index));
    m_rows[index] = row;
    ++m_rowCount;
    // Selection and hover stay on the same row, not the same index: with row 2 selected, an insert
    // at 2 makes it 3. The -1 for none is below any valid index and stays.
    if (m_selected >= index) ++m_selected;
    if (m_hovered >= index) ++m_hovered;
    m_rect.m_redrawAll = 1;
    return index;
}

void CListBox::SetCell(const char* text, int row, int column) {
    CListRow* r = Row(row);
    if (!r || column < 0 || column >= kListColumns) return;
    // The old copy is freed before the new text is read, so the text passed in must not be the
    // pointer GetCellText returned for this cell.
    delete[] r->m_text[column];
    r->m_text[column] = CopyText(text);
    r->m_textWidth[column] = MeasureText(text);
    m_rect.m_redrawAll = 1;
}

bool CListBox::RemoveRow(int row) {
    if (!Row(row)) return false;
    delete m_rows[row];
    memmove(m_rows + row, m_rows + row + 1, sizeof(CListRow*) * size_t(m_rowCount - row - 1));
    m_rows[--m_rowCount] = nullptr;
    // Removing the selected row clears the selection, and removing one above it shifts the index:
    // selected 3 becomes 2 when row 1 goes. Hover follows the same rule.
    if (m_selected == row)
        m_selected = -1;
    else if (m_selected > row)
        --m_selected;
    if (m_selected > m_rowCount - 1) m_selected = m_rowCount - 1;
    if (m_hovered == row)
        m_hovered = -1;
    else if (m_hovered > row)
        --m_hovered;
    m_rect.m_redrawAll = 1;
    return true;
}

// Keeps the pointer array and its capacity, so the box can be refilled at once.
void CListBox::Clear() {
    for (int i = 0; i < m_rowCount; ++i) {
        delete m_rows[i];
        m_rows[i] = nullptr;
    }
    m_rowCount = 0;
    m_topRow = 0;
    m_selected = -1;
    m_hovered = -1;
    m_rect.m_redrawAll = 1;
}

// The text still belongs to the row and is valid until that cell is set again or the row is
// removed.
const char* CListBox::GetCellText(int row, int column) const {
    CListRow* r = Row(row);
    if (!r || column < 0 || column >= kListColumns) return nullptr;
    return r->m_text[column];
}

// Colour 0 serves the whole row, since Draw reads no other column's colour.
void CListBox::SetRowColor(int row, int colour) {
    if (CListRow* r = Row(row)) r->m_colour[0] = colour;
}

int CListBox::GetRowColor(int row) const {
    CListRow* r = Row(row);
    return r ? r->m_colour[0] : m_textColour;
}

// Measured from the first visible row, without margin or screen position. Rows scrolled off the
// top give negative values too: row 1 with top row 3 and height 16 gives -32.
int CListBox::GetRowY(int row) const { return Row(row) ? (row - m_topRow) * m_rowHeight : -1; }

// An estimate from byte counts in column 0, not a measurement: 10 bytes at font height 14 give 70.
int CListBox::GetMaxTextWidth() const {
    if (m_rowCount == 0) return -1;
    size_t longest = 0;
    for (int i = 0; i < m_rowCount; ++i)
        if (m_rows[i]->m_text[0]) longest = std::max(longest, strlen(m_rows[i]->m_text[0]));
    return int(longest) * (g_listFontHeight / 2);
}

// ---- layout ---------------------------------------------------------------------------------

void CListBox::SetWidth(int width) {
    if (width < 0) width = 0;
    const int last = m_columnCount - 1;
    // The last column absorbs the whole change, so a shrink that would use it up is refused. With
    // columns of 120 and 80 in a box of 200, width 150 leaves the last one 30, while 120 is
    // ignored.
    if (m_rect.m_width - width >= m_columnWidth[last]) return;
    m_rect.m_width = width;
    int others = 0;
    for (int c = 0; c < last; ++c) others += m_columnWidth[c];
    // m_rect.m_width must already hold the new value, because SetColumnWidth rejects a column
    // wider than the box.
    SetColumnWidth(last, width - others);
    MakeBar(last, m_columnWidth[last]);
}

void CListBox::SetHeight(int height) {
    if (height < 0) height = 0;
    m_rect.m_height = height;
    m_visibleRows = height / m_rowHeight;
}

void CListBox::SetHeightInRows(int rows) {
    if (rows >= 0) SetHeight(rows * m_rowHeight);
}

void CListBox::SetRowHeight(int height) {
    // The order of the limits matters: the box height wins over the font height, and the final
    // minimum of 1 protects the divisions by m_rowHeight. In a box 10 high with a 14 pixel font, a
    // request for 5 becomes 14, then 10.
    if (height < g_listFontHeight) height = g_listFontHeight;
    if (height > m_rect.m_height) height = m_rect.m_height;
    if (height <= 0) height = 1;
    m_rowHeight = height;
    m_visibleRows = m_rect.m_height / m_rowHeight;
}

void CListBox::SetVerticalMargin(int margin) {
    if (margin < 0 || margin > m_rect.m_height - 1) return;
    m_margin = margin;
    m_visibleRows = (m_rect.m_height - 2 * margin) / m_rowHeight;
    // The margin is taken off twice, so a large one can go below zero: height 100, margin 60 and
    // rows of 16 give -1, held at 0.
    if (m_visibleRows < 0) m_visibleRows = 0;
}

void CListBox::SetSelectionIndent(int indent) {
    if (indent < 0 || indent > m_rect.m_width - 1 || indent >= m_columnWidth[0]) return;
    m_indent = indent;
    // Draw starts the first bar at the indent, so it is made shorter by the same amount and still
    // ends one column width from the left edge.
    MakeBar(0, m_columnWidth[0] - indent);
}

// At least one column always remains, because SetWidth and Draw index the last one as count minus
// 1.
void CListBox::SetColumnCount(int count) {
    if (count <= 0) count = 1;
    if (count > kListColumns) count = kListColumns;
    m_columnCount = count;
}

void CListBox::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= kListColumns) return;
    if (width < 1 || width > m_rect.m_width) return;
    m_columnWidth[column] = width;
}

void CListBox::SetColumnAlign(int alignment, int column) {
    if (column >= 0 && column < kListColumns) m_columnAlign[column] = alignment;
}

// The colour is stored for the whole box, but only the given column's bar is repainted now; other
// bars take it when they are next made. Draw also derives the inverse text colour from it.
void CListBox::SetSelectionColor(int colour, int column) {
    m_selectionColour = colour;
    if (column >= 0 && column < kListColumns && m_bars[column])
        m_bars[column]->Clear(RgbTo565(uint32_t(colour)));
}

void CListBox::SetSelectionWidth(int width, int column) {
    if (column < 0 || column >= kListColumns) return;
    const int limit = m_columnWidth[column];
    if (width < 1) width = 1;
    if (width > limit) width = limit;
    // Reached when the column itself has no width: the limit of 0 overrides the minimum of 1, and
    // the present bar stays.
    if (width < 1) return;
    MakeBar(column, width);
}

void CListBox::SetHoverColor(int colour, int column) {
    m_hoverColour = colour;
    if (column >= 0 && column < kListColumns) MakeStrip(column);
}

void CListBox::SetBackPicture(const char* path) {
    // Freeing first means a null path simply removes the picture. A failed load also leaves none,
    // and the box keeps its size.
    m_backPicture.Free();
    if (!path || m_backPicture.LoadTcb(path, 0, 0) != 0) return;
    SetWidth(m_backPicture.m_width);
    SetHeight(m_backPicture.m_height);
}

void CListBox::SetTopRow(int row) {
    if (row > m_rowCount - m_visibleRows) row = m_rowCount - m_visibleRows;
    // This check comes second because fewer rows than fit make the upper limit negative: 3 rows
    // with 10 visible give -7, which becomes 0.
    if (row < 0) row = 0;
    m_topRow = row;
    m_rect.m_redrawAll = 1;
}

// ---- input ----------------------------------------------------------------------------------

bool CListBox::PointInside(LPARAM lParam) {
    if (!m_shown) return false;
    const int x = CWidget::MouseX(lParam), y = CWidget::MouseY(lParam);
    const int sx = GetScreenX(), sy = GetScreenY();
    return x >= sx && x <= sx + m_rect.m_width && y >= sy && y <= sy + m_rect.m_height;
}

// Both listeners are optional and independent; the parent's function runs before the host's
// method.
void CListBox::Notify(int code, int row) {
    if (m_parentElement && CParentCallback::m_function) CParentCallback::m_function(m_parentElement, code, row);
    if (GetHost() && CMemberCallback::m_method)
        CMemberCallback::m_method(HostObject(GetHost(), CMemberCallback::m_thisOffset), code, row);
}

int CListBox::HitRow(int code, WPARAM, LPARAM lParam) {
    // The result says whether the point hit the box, not whether it hit a row: inside the box it
    // is 1 even over empty space.
    if (!PointInside(lParam)) return 0;
    const int offset = CWidget::MouseY(lParam) - GetScreenY() - m_margin;
    // A point in the top margin is no row (it would otherwise count as a negative row).
    const int row = offset < 0 ? -1 : offset / m_rowHeight + m_topRow;
    const bool isRow = row >= 0 && row < m_rowCount;
    // Hovering over empty space clears the hover, but clicking there keeps the selection, and
    // listeners then get the row that was already selected, or -1.
    if (code == kListHover) {
        m_hovered = isRow ? row : -1;
    } else if (isRow) {
        m_selected = row;
    }
    m_rect.m_redrawAll = 1;
    // Comes last so that a listener that queries the box sees the new selection or hover.
    Notify(code, code == kListHover ? m_hovered : m_selected);
    return 1;
}

// Both buttons move the selection; only the code given to the listeners differs.
int CListBox::ClickRow(WPARAM wParam, LPARAM lParam) { return HitRow(kListClick, wParam, lParam); }
int CListBox::RightClickRow(WPARAM wParam, LPARAM lParam) { return HitRow(kListRightClick, wParam, lParam); }
int CListBox::HoverRow(WPARAM wParam, LPARAM lParam) { return HitRow(kListHover, wParam, lParam); }

// ---- drawing --------------------------------------------------------------------------------

int CListBox::DrawCell(WCanvas& canvas, const char* text, int x, int y, int columnStart, int columnWidth, bool cut,
                       int startColour, int rowColour) {
    // Needs a font and a text, which Draw checks before the call. The result counts only glyphs
    // really drawn, not those skipped on the left nor the closing dot.
    WFont* font = g_listFont;
    CellWalker walk{text, text + strlen(text), startColour, rowColour, startColour};
    const int halfHeight = font->GetHeight() / 2;
    int drawn = 0;
    int code = 0;
    for (int n = walk.Next(&code); n; n = walk.Next(&code)) {
        WChar glyph(font, n == 2 ? code : static_cast<signed char>(code), RgbTo565(uint32_t(walk.colour)));
        const int w = glyph.GetWidth();
        if (x < columnStart) {  // a right or centred text wider than its column
            x += w;
            continue;
        }
        // Stops half a font height before the column's right edge to leave room for the dot. In a
        // column 80 wide with a half height of 7 the limit is 73, so a glyph 7 wide at 70 is
        // replaced by a dot.
        if (cut && x + w - columnStart > columnWidth - halfHeight) {
            WChar dot(font, '.', RgbTo565(uint32_t(walk.colour)));
            canvas.SetPos(x, y).Draw(dot, kDrawGlyph);
            break;
        }
        canvas.SetPos(x, y).Draw(glyph, kDrawGlyph);
        x += w;
        drawn += w;
    }
    return drawn;
}

int CListBox::Draw(WCanvas& canvas, int, int) {
    if (!m_shown) return 0;
    WFont* font = g_listFont;
    const int sx = GetScreenX(), sy = GetScreenY();
    int hoveredWidth = 0;
    if (font) {
        // Covers the text pass only; the font's counter is back at 0 before the bars and strips
        // are drawn.
        SpacingScope spacing(font);
        for (int r = m_topRow; r < m_rowCount && r < m_topRow + m_visibleRows; ++r) {
            CListRow* row = m_rows[r];
            const int y = sy + m_margin + (r - m_topRow) * m_rowHeight;
            const int rowColour = row->m_colour[0];
            int startColour = rowColour;
            // Only the starting colour changes for the selected row. The inverse is taken on the
            // 16-bit colour, so 0xFFFF turns into 0.
            if (r == m_selected)
                startColour = m_inverseSelection
                                  ? int(Rgb565To888(WPixel(~RgbTo565(uint32_t(m_selectionColour)))))
                                  : m_selectedTextColour;
            int columnStart = sx + m_indent;
            for (int c = 0; c < m_columnCount; ++c) {
                const int width = m_columnWidth[c];
                if (const char* text = row->m_text[c]) {
                    // Negative when the text is wider than its column: 100 in a column of 80 gives
                    // -20, so a right-aligned text starts 20 pixels early and DrawCell drops
                    // glyphs until the column starts.
                    const int slack = width - row->m_textWidth[c];
                    const int offset = m_columnAlign[c] == kAlignRight ? slack
                                       : m_columnAlign[c] == kAlignCentre ? slack / 2
                                                                          : 0;
                    // The hovered row is shown in full, running past its column if need be.
                    // Right-aligned text has already lost its beginning instead of its end.
                    const bool cut = r != m_hovered && m_columnAlign[c] != kAlignRight;
                    const int drawn =
                        DrawCell(canvas, text, columnStart + offset, y, columnStart, width, cut, startColour, rowColour);
                    if (r == m_hovered) hoveredWidth += drawn;
                }
                columnStart += width;
            }
        }
    }
    const int half = g_listFontHeight / 2;
    auto visible = [&](int r) { return r >= m_topRow && r < m_rowCount && r < m_topRow + m_visibleRows; };
    // A row both selected and hovered gets the hover band only, and a selected row scrolled out of
    // view gets nothing.
    if (m_selected >= 0 && visible(m_selected) && m_selected != m_hovered) {
        const int y = sy + m_margin + (m_selected - m_topRow) * m_rowHeight;
        int columnStart = sx + m_indent;
        for (int c = 0; c < m_columnCount; ++c) {
            if (m_bars[c]) canvas.SetPos(columnStart, y).Draw(*m_bars[c], kDrawOpaque);
            columnStart += m_columnWidth[c];
        }
    }
    if (m_hovered >= 0 && visible(m_hovered)) {
        const int y = sy + m_margin + (m_hovered - m_topRow) * m_rowHeight;
        // The band covers the hovered text plus half a font height, but never less than the last
        // column: with a half height of 7 and a last column of 80, 100 pixels of text give 107 and
        // 40 give 80.
        int band = hoveredWidth + half;
        if (band < m_columnWidth[m_columnCount - 1]) band = m_columnWidth[m_columnCount - 1];
        int columnStart = sx + m_indent;
        for (int c = 0; c < m_columnCount; ++c) {
            if (m_strips[c])
                for (int i = 0; i < band; ++i) canvas.SetPos(columnStart + i, y).Draw(*m_strips[c], kDrawOpaque);
            columnStart += m_columnWidth[c];
        }
    }
    if (m_backPicture.m_sprite.IsValid()) canvas.SetPos(sx, sy).Draw(m_backPicture.m_sprite, kDrawOpaque);
    return 1;
}
