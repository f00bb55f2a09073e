/*
 * Shows a ring of text lines, draws the page that begins at m_view, and maps a point back to a
 * line and a link in it. Lines live from m_first up to m_write, and each scroll method moves
 * m_view between those two with Step. DrawTo drops expired lines, draws the page and then may push
 * m_view on by one line, unless m_scrolledBack holds it. The hit tests build on each other, from
 * Contains through LineAt and FindLinkAt to the link getters, and start from the same m_view.
 * SetCapacity has to come before lines can be shown.
 */
#include "client/ui/text_box.h"

#include <cstring>

#include "client/ui/animation.h"
#include "client/ui/coloured_text.h"
#include "client/ui/draw_guard.h"
#include "client/ui/emote_icons.h"
#include "client/ui/font_cache.h"
#include "client/ui/hyperlink.h"
#include "client/ui/text_target.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

namespace {
constexpr EscapeSyntax kBoxDrawEscapes{EscapeLetters::ColonTo7F, EscapeBrackets::StrictOrLetter};
constexpr int kBackingAlpha = 100;
}  // namespace

CTextBox::CTextBox(void* parent, int x, int y, int w, int h, CEmoteIcons* emotes, const CFontDesc* desc)
    : CLineRing(parent, x, y, w, h) {
    CFontDesc fallback;
    fallback.m_height = 15;
    fallback.m_width = 7;
    m_font = g_fontCache.GetFont(desc ? *desc : fallback);
    m_emotes = emotes;
    Recompute(4);
    m_backing.Create(6, 14);
    m_backing.Clear(0);
    m_redrawAll = 1;
}

// Takes a character to be half the font height wide: a 300-pixel box with a 15-pixel font gives
// 300 * 2 / 15 = 40 characters. A height of 190 with rowPitch 4 gives 190 / 19 = 10 lines. Both
// counts fall to 0 where the divisor would not be positive.
void CTextBox::Recompute(int rowPitch) {
    const int h = FontHeight();
    m_charsPerLine = h > 0 ? m_width * 2 / h : 0;
    m_visibleLines = h + rowPitch > 0 ? m_height / (h + rowPitch) : 0;
}

void CTextBox::SetFont(WFont* font, CTextTarget* measure) {
    m_font = font;
    if (measure) m_measure = measure;
    Recompute(4);
}

void CTextBox::SetCapacity(int lines, int bytes) {
    AllocateRing(lines, bytes);
    // Comes after the allocation because an old view index could lie beyond the end of a smaller
    // ring.
    Clear();
}

void CTextBox::Clear() {
    ClearRing();
    m_view = 0;
}

void CTextBox::DropOldest() {
    // A view resting on the oldest line moves on with it; otherwise it would point at a line no
    // longer in the ring's live range.
    if (m_view == m_first) m_view = Step(m_view, 1);
    CLineRing::DropOldest();
}

void CTextBox::AddText(const char* text) {
    m_redrawAll = 1;
    BreakText(text, 0, m_width);
}

int CTextBox::GetVisibleLineCount() const {
    const int n = GetLineCount();
    return n < m_visibleLines ? n : m_visibleLines;
}

int CTextBox::GetViewLine() const {
    if (IsEmpty() || m_ringSize <= 0) return -1;
    // The remainder of a negative number is negative in C++, hence the second wrap: view 2, first
    // 8 and ring size 10 give -6, then 4.
    return ((m_view - m_first) % m_ringSize + m_ringSize) % m_ringSize;
}

// ---- drawing ----------------------------------------------------------------------------------

int CTextBox::Draw(WCanvas* canvas) {
    CEngineTextTarget target(canvas);
    return DrawTo(target, canvas);
}

int CTextBox::DrawTo(CTextTarget& t, WCanvas* canvas) {
    CDrawGuard guard(canvas, &m_drawDepth, &m_redrawAll);
    t.SetChange(m_redrawAll);
    if (m_font) t.AdvanceDrawCounter(m_font);
    if (!m_lines || m_ringSize <= 0 || !m_font) return 1;

    const int64_t now = WallTime();
    // Stops at the first line young enough, so it relies on lines being in order of arrival. A
    // line exactly 8 seconds old stays.
    if (m_expire)
        while (!IsEmpty() && now - m_lineTime[m_first] > kExpireSeconds) DropOldest();

    int x = m_x, y = m_y, rows = 0;
    int line = m_view;
    for (;;) {
        // A tall line gets an extra row above its text, the space where icons numbered below 89
        // are drawn.
        if (m_lineTall[line] == 1) y += kRowHeight;
        const bool expired = m_expire && now - m_lineTime[line] > kExpireSeconds;
        bool drewTall = false;
        // Each line starts again in the box colour; a colour set within one line does not carry
        // over to the next here.
        int colour = m_colour;
        const char* p = m_lines[line];
        const int len = static_cast<int>(std::strlen(p));
        const char* end = p + len;
        auto backing = [&](int bx, int by) {
            m_backing.SetUserData(kBackingAlpha);
            t.DrawObject(m_backing, bx, by, kDrawBlend);
        };
        for (int k = 0; k < len;) {
            const unsigned char c = static_cast<unsigned char>(p[k]);
            if (c == kEsc) {
                const ColorEscape esc = MatchColorEscape(p + k, static_cast<size_t>(len - k), kBoxDrawEscapes);
                if (esc.length == 0) {
                    // Only the escape byte is skipped, so the bytes after an unmatched escape are
                    // handled as ordinary text.
                    ++k;
                    continue;
                }
                ApplyColorEscape(esc, LetterTable::TextBox, m_colour, &colour);
                k += esc.length;
                continue;
            }
            if (c == kLinkTab && IsHyperlinkStart(p + k)) {
                int next = -1;
                DrawHyperlink(p + k, m_font, t, &x, &y, &next, true, (len - k) - m_charsPerLine);
                // Without a positive length k would not advance and the loop would never end, so
                // the rest of the line is given up.
                if (next <= 0) break;
                k += next;
                continue;
            }
            int n = -1;
            const int code = ParseEmoteCode(p + k, end, &n);
            if (code > 0) {
                // The cell's width is added before the icon is looked up, which is why the drawing
                // below subtracts kEmoteCell again.
                x += kEmoteCell;
                if (HasIcon(n)) {
                    CAnimation* icon = m_emotes->Icon(n);
                    if (!expired) {
                        int frame = m_emotes->Frame(n);
                        if (frame < 0 || frame >= icon->m_frameCount) frame = 0;
                        // Centres by the width of frame 0, not of the current frame, so the icon
                        // keeps its place while it animates. An icon 10 pixels narrower than the
                        // cell starts 5 pixels in.
                        const int ix = x - kEmoteCell + (kEmoteCell - icon->m_frames[0].GetW()) / 2;
                        const int iy = n < 89 ? y - kRowHeight : y;
                        CDrawGuard iconGuard(canvas);
                        // The icon is drawn with the change flag forced on; the flag then returns
                        // to m_redrawAll for the text that follows.
                        t.SetChange(1);
                        icon->m_frames[frame].SetUserData(255);
                        t.DrawObject(icon->m_frames[frame], ix, iy, kDrawBlend);
                        t.SetChange(m_redrawAll);
                    }
                    if (m_expire) {
                        // Eight tiles 6 pixels apart cover 48 pixels, and a tall line gets a
                        // second strip one row higher.
                        for (int b = 0; b < 8; ++b) {
                            backing(x - kEmoteCell + 6 * b, y);
                            if (m_lineTall[line]) backing(x - kEmoteCell + 6 * b, y - kRowHeight);
                        }
                    }
                    if (n < 89) drewTall = true;
                    k += code;
                    continue;
                }
                // No icon: the '#' is drawn after the gap and the digits follow as text.
            } else if (IsColorTag(p + k, end)) {
                k += ParseColorTag(p + k, end, &colour);
                continue;
            }
            const int bytes = GbkCharBytes(p + k, static_cast<size_t>(len - k));
            // A length of 0 ends the line, since k could not move past this byte.
            if (bytes == 0) break;
            // The first byte of a pair is the high one: 0xB0 followed by 0xA1 becomes glyph
            // 0xB0A1.
            const unsigned glyph = bytes == 2 ? c * 256u + static_cast<unsigned char>(p[k + 1]) : c;
            int advance;
            if (!expired) {
                advance = t.DrawGlyph(m_font, glyph, Rgb888ToRgb565(colour), x, y, kDrawGlyph);
                if (m_expire) {
                    backing(x, y);
                    if (bytes == 2) backing(x + 6, y);
                }
            } else {
                // Expired text is measured but not drawn, so x still moves as if it were there.
                advance = t.GlyphAdvance(m_font, glyph);
            }
            x += advance;
            k += bytes;
        }
        // Tested before and after the step. The first test lets a view resting on m_write draw
        // that line alone; the second keeps the line being written off a page that began above it.
        // A row with a tall icon uses up two of the m_visibleLines.
        if (line == m_write || rows >= m_visibleLines) break;
        rows += drewTall ? 2 : 1;
        line = Step(line, 1);
        x = m_x;
        y += kRowHeight;
        if (line == m_write || rows >= m_visibleLines) break;
    }
    // A view that follows the newest lines moves down a line per frame until they show.
    if (rows >= m_visibleLines && !m_scrolledBack && m_view != m_write) m_view = Step(m_view, 1);
    return 0;
}

int CTextBox::DrawAt(WCanvas* canvas, int dx, int dy) {
    CEngineTextTarget target(canvas);
    return DrawAt(target, canvas, dx, dy);
}

// Shifts the box for one draw and then shifts it back, so the hit tests keep using the unshifted
// position. m_redrawAll is set again at the end, so the next draw is a full one too. The result of
// DrawTo is not passed on.
int CTextBox::DrawAt(CTextTarget& target, WCanvas* canvas, int dx, int dy) {
    m_redrawAll = 1;
    m_x += dx;
    m_y += dy;
    if (canvas && (dx != m_lastDrawX || dy != m_lastDrawY)) {
        canvas->SetChange(1);
        m_redrawAll = 1;
        m_lastDrawX = dx;
        m_lastDrawY = dy;
    }
    DrawTo(target, canvas);
    m_x -= dx;
    m_y -= dy;
    m_redrawAll = 1;
    return 1;
}

// ---- scrolling --------------------------------------------------------------------------------

void CTextBox::UpdateAtEnd() {
    int count = 0;
    for (int v = m_view; v != m_write && count < m_visibleLines; v = Step(v, 1)) ++count;
    m_scrolledBack = count >= m_visibleLines ? 1 : 0;
}

void CTextBox::ScrollUp() {
    m_redrawAll = 1;
    if (m_ringSize <= 0 || m_view == m_first) return;
    m_view = Step(m_view, -1);
    // Stops DrawTo from stepping the view down again on the next frame.
    m_scrolledBack = 1;
}

void CTextBox::ScrollDown() {
    m_redrawAll = 1;
    // The view never steps onto m_write from here, so the last finished line stays on the page.
    if (m_ringSize <= 0 || m_view == m_write || Step(m_view, 1) == m_write) return;
    m_view = Step(m_view, 1);
    UpdateAtEnd();
}

void CTextBox::PageUp() {
    m_redrawAll = 1;
    if (m_ringSize <= 0) return;
    for (int k = 0; k < m_visibleLines && m_view != m_first; ++k) m_view = Step(m_view, -1);
    m_scrolledBack = 1;
}

void CTextBox::PageDown() {
    m_redrawAll = 1;
    // A view that already follows the newest lines has no page to move down to.
    if (m_ringSize <= 0 || !m_scrolledBack) return;
    for (int k = 0; k < m_visibleLines && m_view != m_write && Step(m_view, 1) != m_write; ++k)
        m_view = Step(m_view, 1);
    UpdateAtEnd();
}

void CTextBox::ScrollToTop() {
    m_redrawAll = 1;
    m_view = m_first;
    UpdateAtEnd();
    // Set even when less than a page lies below the top, so DrawTo does not step the view away as
    // more lines arrive.
    m_scrolledBack = 1;
}

void CTextBox::ScrollToEnd() {
    m_redrawAll = 1;
    if (m_ringSize <= 0) return;
    int v = m_write;
    bool metFirst = v == m_first;
    // Goes back one line less than a page, which UpdateAtEnd counts as following: with 5 visible
    // lines the view ends 4 before m_write. Meeting m_first ends the walk early, so a short ring
    // does not wrap past its oldest line.
    for (int k = 0; k < m_visibleLines - 1 && !metFirst; ++k) {
        v = Step(v, -1);
        metFirst = v == m_first;
    }
    m_view = metFirst ? m_first : v;
    UpdateAtEnd();
}

int CTextBox::ScrollToLine(int n) {
    m_redrawAll = 1;
    if (n < 0 || m_ringSize <= 0) return -1;
    if (n >= GetLineCount()) return -1;
    m_scrolledBack = 1;
    // Here n counts from the oldest line and is not a ring index, the reverse of GetViewLine:
    // first 8, n 4 and ring size 10 give index 2.
    m_view = Step(m_first, n);
    return n;
}

void CTextBox::SetRect(int x, int y, int w, int h) {
    m_x = x;
    m_y = y;
    m_width = w;
    m_height = h;
    m_redrawAll = 1;
    // Uses a tighter pitch than the constructor and SetFont, so a 190-pixel box with a 15-pixel
    // font gets 190 / 17 = 11 lines. It overwrites m_visibleLines, so FillHeight has to be called
    // after SetRect, not before.
    Recompute(2);
}

void CTextBox::NewLine() {
    if (m_ringSize <= 0) return;
    m_write = Step(m_write, 1);
    // When the ring is full, the next slot is the oldest line's. That line has to be dropped
    // before its buffer is wiped below.
    if (m_write == m_first) DropOldest();
    std::memset(m_lines[m_write], 0, static_cast<size_t>(m_lineBytes) + 1);
    m_view = m_write;
    m_redrawAll = 1;
}

// ---- hit tests --------------------------------------------------------------------------------

bool CTextBox::Contains(int x, int y) const {
    // Both edges count as inside: a box at x 10 with width 100 accepts 10 to 110.
    return x >= m_x && x <= m_x + m_width && y >= m_y && y <= m_y + m_height;
}

bool CTextBox::LineAt(int x, int y, int* line, int* column) const {
    if (!Contains(x, y) || m_ringSize <= 0) return false;
    // Rows run from the view round the ring; a row at or past the line being written shows
    // nothing, although the ring may still hold an old line at that index.
    const int rows = (y - m_y) / kRowHeight;
    // View 8, write 1 and ring size 10 give -7, wrapped to 3, so rows 0 to 2 can be hit.
    const int shown = ((m_write - m_view) % m_ringSize + m_ringSize) % m_ringSize;
    if (rows >= shown) return false;
    const int l = Step(m_view, rows);
    if (line) *line = l;
    // No column is worked out here; FindLinkAt resolves x within the line.
    if (column) *column = 0;
    return true;
}

bool CTextBox::FindLinkAt(int x, int y, int* line, int* offset) const {
    int l = 0;
    if (!LineAt(x, y, &l, nullptr) || !m_lines) return false;
    // The offset is a byte position in the line's buffer, which the link getters add to m_lines[l]
    // to reach the link.
    const int off = FindOffsetAt(m_lines[l], m_x, x, FontHeight(), 0);
    if (off < 0) return false;
    if (line) *line = l;
    if (offset) *offset = off;
    return true;
}

bool CTextBox::IsKind4LinkAt(int x, int y) const {
    int l = 0, off = 0;
    return FindLinkAt(x, y, &l, &off) && IsKind4Link(m_lines[l] + off);
}

bool CTextBox::GetKind4LinkTextAt(int x, int y, char* out) const {
    int l = 0, off = 0;
    if (!out || !FindLinkAt(x, y, &l, &off) || !IsKind4Link(m_lines[l] + off)) return false;
    HyperlinkInfo info{};
    if (!ParseHyperlink(m_lines[l] + off, &info) || !info.found) return false;
    const int n = info.textLength < int(sizeof info.text) - 1 ? info.textLength : int(sizeof info.text) - 1;
    std::memcpy(out, info.text, static_cast<size_t>(n));
    return true;
}

bool CTextBox::GetKind3LinkAt(int x, int y, int* value1, int* value2, int* value3) const {
    int l = 0, off = 0;
    if (!FindLinkAt(x, y, &l, &off) || !IsKind3Link(m_lines[l] + off)) return false;
    HyperlinkInfo info{};
    // A value the parser does not fill in is handed out as 0.
    info.value1 = info.value2 = info.value3 = 0;
    if (!ParseHyperlink(m_lines[l] + off, &info) || !info.found) return false;
    if (value1) *value1 = info.value1;
    if (value2) *value2 = info.value2;
    if (value3) *value3 = info.value3;
    return true;
}
