/*
 * Keeps text entries in a ring and draws a page of them on a character grid. m_first is the oldest
 * entry, m_write the slot filled next and m_view the entry at the top of the page; m_first equal
 * to m_write means empty, so at most 99 entries are held. Scrolling moves by whole entries and
 * measures pages with RowsOf, whose row counts must agree with the wrapping in DrawTo.
 * m_scrolledBack tells AddLine whether to follow; scrolling and drawing both update it.
 */
#include "client/ui/history_box.h"

#include <cstring>

#include "client/ui/coloured_text.h"
#include "client/ui/text_target.h"
#include "platform/engine/canvas.h"

namespace {
constexpr EscapeSyntax kHistoryEscapes{EscapeLetters::Any, EscapeBrackets::StrictOrLetter};
}  // namespace

CHistoryBox::CHistoryBox(void* parent, int x, int y, int w, int h) : CControl(parent, x, y, w, h) {
    Clear();
    m_hfont = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    if (m_hfont) m_font.Create(m_hfont, 0, 1024);
    Recompute();
}

CHistoryBox::~CHistoryBox() {
    m_font.Destroy();
    if (m_hfont) DeleteObject(m_hfont);
}

int CHistoryBox::FontHeight() const {
    if (!m_drawFont) return 0;
    return m_target ? m_target->FontHeight(m_drawFont) : m_drawFont->GetHeight();
}

void CHistoryBox::Recompute() {
    const int h = FontHeight();
    // A cell is half the font height wide and a row two pixels taller than the font: at height 12,
    // a 300 x 140 box has 50 cells and 10 rows. DrawTo works out the same cell and pitch.
    m_charsPerLine = h > 0 ? m_width * 2 / h : 0;
    m_visibleLines = h + 2 > 0 ? m_height / (h + 2) : 0;
}

void CHistoryBox::SetFont(WFont* font, CTextTarget* target) {
    m_drawFont = font ? font : &m_font;
    if (target) m_target = target;
    Recompute();
}

void CHistoryBox::SetRect(int x, int y, int w, int h) {
    m_x = x;
    m_y = y;
    m_width = w;
    m_height = h;
    m_redrawAll = 1;
    Recompute();
}

void CHistoryBox::Clear() {
    std::memset(m_entries, 0, sizeof m_entries);
    m_first = m_write = m_view = 0;
    m_scrolledBack = 0;
}

int CHistoryBox::RowsOf(int entry) const {
    // A box too narrow for one cell still gives every entry rows.
    const int cells = m_charsPerLine > 0 ? m_charsPerLine : 1;
    // With 50 cells, 120 visible bytes take 3 rows and exactly 50 take 2, because DrawTo opens the
    // next row as soon as the last cell is filled.
    return VisibleTextLength(m_entries[entry]) / cells + 1;
}

void CHistoryBox::AddLine(const char* text) {
    char* entry = m_entries[m_write];
    std::memset(entry, 0, kEntryBytes);
    if (text) {
        std::strncpy(entry, text, kTextBytes);
        entry[kTextBytes] = 0;
    }
    m_write = Next(m_write);
    // The ring is full: when m_write comes round from 99 to 0 and m_first is 0, entry 0 is
    // dropped, and a view resting on it moves on too.
    if (m_write == m_first) {
        if (m_view == m_first) m_view = Next(m_view);
        m_first = Next(m_first);
    }
    if (m_scrolledBack) return;
    // Follow: the view moves on entry by entry until the rows from it to the newest entry are
    // fewer than the page holds, one row staying free at the bottom.
    for (;;) {
        int sum = 0;
        for (int e = m_view; e != m_write && sum < m_visibleLines; e = Next(e)) sum += RowsOf(e);
        // With no visible rows the sum test cannot succeed, so reaching m_write ends the loop.
        if (sum < m_visibleLines || m_view == m_write) break;
        m_view = Next(m_view);
    }
}

void CHistoryBox::NewLine() {
    m_write = Next(m_write);
    if (m_write == m_first) m_first = Next(m_first);
    std::memset(m_entries[m_write], 0, kEntryBytes);
    m_view = m_write;
}

int CHistoryBox::UpdateAtEnd() {
    int count = 0;
    for (int e = m_view; e != m_write && count < m_visibleLines; e = Next(e)) count += RowsOf(e);
    m_scrolledBack = count > m_visibleLines ? 1 : 0;
    return m_write;
}

int CHistoryBox::ScrollUp() {
    if (m_view != m_first) {
        m_view = Prev(m_view);
        m_scrolledBack = 1;
    }
    return m_view;
}

void CHistoryBox::ScrollDown() {
    if (m_view != m_write) m_view = Next(m_view);
    UpdateAtEnd();
}

void CHistoryBox::PageUp() {
    int sum = 0;
    while (m_view != m_first) {
        const int e = Prev(m_view);
        sum += RowsOf(e);
        if (sum >= m_visibleLines) break;  // that entry would not fit: the page starts after it
        m_view = e;
    }
    m_scrolledBack = 1;
}

int CHistoryBox::PageDown() {
    int sum = 0;
    while (m_view != m_write) {
        // The entry that completes the page is passed as well, so the new page starts behind it.
        sum += RowsOf(m_view);
        m_view = Next(m_view);
        if (sum >= m_visibleLines) break;
    }
    return UpdateAtEnd();
}

int CHistoryBox::ScrollToTop() {
    m_view = m_first;
    return UpdateAtEnd();
}

int CHistoryBox::ScrollToEnd() {
    // Walks back from the end while the rows stay below the page size, leaving the same free row
    // as AddLine.
    m_view = m_write;
    int sum = 0;
    while (m_view != m_first) {
        const int e = Prev(m_view);
        sum += RowsOf(e);
        if (sum >= m_visibleLines) break;
        m_view = e;
    }
    return UpdateAtEnd();
}

int CHistoryBox::Draw(WCanvas* canvas) {
    CEngineTextTarget target(canvas);
    return DrawTo(target);
}

int CHistoryBox::DrawTo(CTextTarget& t) {
    WFont* font = m_drawFont;
    if (!font) return 0;
    t.AdvanceDrawCounter(font);
    const int h = t.FontHeight(font);
    const int cell = h / 2;
    const int pitch = h + 2;
    int row = 0, cells = 0;
    int penX = m_x, y = m_y;
    auto newRow = [&] {
        ++row;
        cells = 0;
        penX = m_x;
        y = m_y + row * pitch;
    };
    for (int e = m_view; e != m_write && row < m_visibleLines; e = Next(e)) {
        if (e != m_view) newRow();
        // newRow may just have left the page.
        if (row >= m_visibleLines) break;
        // Each entry starts in the box's colour, so an escape cannot tint the next one.
        int colour = m_colour;
        const char* p = m_entries[e];
        const int len = static_cast<int>(strnlen(p, kEntryBytes));
        for (int k = 0; k < len && row < m_visibleLines;) {
            const unsigned char c = static_cast<unsigned char>(p[k]);
            if (c == kEsc) {
                const ColorEscape esc = MatchColorEscape(p + k, static_cast<size_t>(len - k), kHistoryEscapes);
                if (esc.length == 0) {
                    ++k;  // a lone ESC at the end
                    continue;
                }
                ApplyColorEscape(esc, LetterTable::HistoryBox, m_colour, &colour);
                k += esc.length;
                continue;
            }
            // A lead byte without a partner counts as a single byte; a pair such as B0 A1 becomes
            // code B0A1 and fills two cells.
            const int bytes = IsLeadByte(c) && k + 1 < len ? 2 : 1;
            const unsigned code = bytes == 2 ? c * 256u + static_cast<unsigned char>(p[k + 1]) : c;
            t.DrawGlyph(font, code, Rgb888ToRgb565(colour), penX, y, kDrawGlyph);
            k += bytes;
            cells += bytes;
            penX = m_x + cells * cell;
            if (penX > m_x + (m_charsPerLine - 1) * cell) newRow();
        }
    }
    // The row after the last one used.
    const int rowAfter = cells > 0 ? row + 1 : row;
    // On a ten-row page nine short entries give 9 and AddLine goes on following; a tenth gives 10
    // and stops it.
    m_scrolledBack = rowAfter >= m_visibleLines ? 1 : 0;
    return 0;
}
