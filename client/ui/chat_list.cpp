/*
 * Keeps a chat log in a ring of line buffers and draws one page of it, bottom-aligned, with
 * colours, links and emote icons. AddLine breaks text into the ring and moves the live page m_view
 * to the end; the separate page m_browseView follows only while m_follow is set, so a reader's
 * place holds as messages arrive. Lines run from m_first up to, but not including, the buffer at
 * m_write. Drawing and hit tests start from the same page top and count rows alike, because a line
 * may take two rows; a change to one walk must be made in the other.
 */
#include "client/ui/chat_list.h"

#include <cstdio>
#include <cstring>

#include "client/ui/animation.h"
#include "client/ui/coloured_text.h"
#include "client/ui/emote_icons.h"
#include "client/ui/font_cache.h"
#include "client/ui/hyperlink.h"
#include "client/ui/text_target.h"

namespace {
constexpr EscapeSyntax kChatDrawEscapes{EscapeLetters::AlphaColon, EscapeBrackets::StrictOrLetter};
constexpr EscapeSyntax kHeaderEscapes{EscapeLetters::Alpha, EscapeBrackets::Loose};
}  // namespace

// The font has to be set before Recompute, which derives the layout from its height. Recompute
// only ever lowers m_visibleLines, so the full page is assigned afterwards.
CChatList::CChatList(void* parent, int x, int y, int w, int h, CEmoteIcons* emotes)
    : CLineRing(parent, x, y, w, h) {
    m_chatRules = true;
    m_emotes = emotes;
    CFontDesc desc;
    desc.m_height = 15;
    desc.m_width = 7;
    m_font = g_fontCache.GetFont(desc);
    Recompute();
    m_visibleLines = m_maxVisibleLines;
}

// Derives the layout from the font height and the rectangle. A font height of 15 gives lines of 19
// pixels, so a height of 140 holds 7 rows. A page that shrinks cuts m_visibleLines, but one that
// grows leaves it alone until SetVisibleLines raises it. Lines already in the ring are not broken
// again for the new width.
void CChatList::Recompute() {
    const int h = FontHeight();
    m_charsPerLine = h > 0 ? m_width * 2 / h : 0;
    m_lineHeight = h + 4;
    m_maxVisibleLines = m_lineHeight > 0 ? m_height / m_lineHeight : 0;
    if (m_maxVisibleLines < 0) m_maxVisibleLines = 0;
    if (m_visibleLines > m_maxVisibleLines) m_visibleLines = m_maxVisibleLines;
    m_textWidth = m_width - kTextLeft;
}

// A null measure keeps the current one, so the font can be changed alone.
void CChatList::SetFont(WFont* font, CTextTarget* measure) {
    m_font = font;
    if (measure) m_measure = measure;
    Recompute();
}

void CChatList::SetRect(int x, int y, int w, int h) {
    m_x = x;
    m_y = y;
    m_width = w;
    m_height = h;
    m_redrawAll = 1;
    Recompute();
}

// Clear must follow the allocation: both page tops are ring indexes and could lie outside a
// smaller ring.
void CChatList::SetCapacity(int lines, int bytes) {
    AllocateRing(lines, bytes);
    Clear();
}

void CChatList::Clear() {
    ClearRing();
    m_view = m_browseView = 0;
}

// Page tops resting on the oldest line move on before the base class drops it, while m_first still
// names that line. Afterwards the comparison would miss them and a page would start on a buffer
// about to be reused.
void CChatList::DropOldest() {
    if (m_view == m_first) m_view = Step(m_view, 1);
    if (m_browseView == m_first) m_browseView = Step(m_browseView, 1);
    CLineRing::DropOldest();
}

// Advances to the next buffer and drops the oldest line when the ring is full. m_write and m_first
// must not meet here, since equal indexes mean a ring without lines to the walks below.
void CChatList::NewLine() {
    if (!m_lines || m_ringSize <= 0) return;
    m_write = Step(m_write, 1);
    if (m_write == m_first) DropOldest();
    // The whole buffer is emptied: a reused buffer would otherwise show its old text.
    std::memset(m_lines[m_write], 0, static_cast<size_t>(m_lineBytes) + 1);
    // Provisional: AddLine sets the proper page top once the whole text has been broken.
    m_view = m_write;
    m_redrawAll = 1;
}

// The live page always jumps to the end, even after PageUp moved it. The callback comes last, so
// it sees the finished ring and page tops. Null text or an unallocated ring still marks the list
// as changed but adds nothing and calls nobody.
void CChatList::AddLine(const char* text, int tag) {
    m_changed = 1;
    m_redrawAll = 1;
    if (!text || !m_lines || m_ringSize <= 0) return;
    BreakText(text, tag, m_textWidth);
    m_view = EndViewFor(m_visibleLines);
    if (m_follow) m_browseView = m_view;
    if (m_onAdd) m_onAdd();
}

// ---- drawing ----------------------------------------------------------------------------------

int CChatList::Draw(WCanvas* canvas) {
    CEngineTextTarget target(canvas);
    return DrawTo(target);
}

int CChatList::DrawAt(WCanvas* canvas, int dx, int dy) {
    CEngineTextTarget target(canvas);
    return DrawAt(target, dx, dy);
}

// The position is shifted only for the duration of the draw, and the result is 1 whatever DrawTo
// returns.
int CChatList::DrawAt(CTextTarget& target, int dx, int dy) {
    m_x += dx;
    m_y += dy;
    DrawTo(target);
    m_x -= dx;
    m_y -= dy;
    return 1;
}

int CChatList::DrawTo(CTextTarget& t) {
    if (m_font) t.AdvanceDrawCounter(m_font);
    if (!m_lines || m_ringSize <= 0 || !m_font) return 1;
    int line = m_browsing ? m_browseView : m_view;
    int x = m_x + kTextLeft, y = m_y + kTextTop, rows = 0;
    // A short page sits at the bottom: with 7 visible rows and 3 held, drawing starts 4 rows down.
    rows = FreeRowsAbove(line);
    y += rows * m_lineHeight;
    bool underline = false;
    const bool shadow = (m_shadow & 1) != 0;
    // Plain glyphs go to the target in runs; anything else drawn ends the run first.
    CGlyphRun run(t, m_font, shadow);
    // The guard ends the walk after one turn of the ring, even if it never meets m_write.
    for (int guard = 0; rows < m_visibleLines && guard < m_ringSize; ++guard) {
        // The rows a line takes are the ones its layout counted (the page's walk counts the
        // same): an icon of the upper row is raised only on a line that has that row.
        const bool tall = m_lineTall[line] != 0;
        if (tall) {
            // A two-row line is drawn whole or not at all; with one row left the page ends here.
            // Otherwise y moves to the lower row, where the text goes.
            if (rows + 2 > m_visibleLines) break;
            y += m_lineHeight;
        }
        // Each line starts again in the list's colour, whereas underline is declared outside the
        // loop and carries over to the next line until its closing escape.
        int colour = m_colour;
        const char* p = m_lines[line];
        // The text starts at index 1, after a leading byte, and len is the index of the
        // terminator: "abc" gives 4, so k runs from 1 to 3.
        const int len = static_cast<int>(std::strlen(p + 1)) + 1;
        const char* end = p + len;
        for (int k = 1; k < len;) {
            const unsigned char c = static_cast<unsigned char>(p[k]);
            if (c == kEsc) {
                const ColorEscape esc = MatchColorEscape(p + k, static_cast<size_t>(len - k), kChatDrawEscapes);
                // An escape byte that begins no known sequence is skipped without drawing
                // anything.
                if (esc.length == 0) {
                    ++k;
                    continue;
                }
                if (esc.form == EscapeForm::Letter && esc.code == '[')
                    underline = true;
                else if (esc.form == EscapeForm::Letter && esc.code == ']')
                    underline = false;
                else
                    ApplyColorEscape(esc, LetterTable::ChatList, m_colour, &colour);
                k += esc.length;
                continue;
            }
            if (c == kLinkTab && IsHyperlinkStart(p + k)) {
                int next = -1;
                run.Flush();
                DrawHyperlink(p + k, m_font, t, &x, &y, &next, true, 0);
                // Without a positive length k could not advance and the loop would not end, so the
                // rest of the line is given up.
                if (next <= 0) break;
                k += next;
                continue;
            }
            int n = -1;
            const int code = ParseEmoteCode(p + k, end, &n);
            if (code > 0) {
                x += kEmoteCell;
                if (HasIcon(n)) {
                    CAnimation* icon = m_emotes->Icon(n);
                    int frame = m_emotes->Frame(n);
                    // A frame number outside the animation falls back to the first frame, which
                    // keeps the array access below in range.
                    if (frame < 0 || frame >= icon->m_frameCount) frame = 0;
                    run.Flush();
                    const int saved = t.GetChange();
                    t.SetChange(1);
                    icon->m_frames[frame].SetUserData(255);
                    // The icon is centred in its cell; x has already passed the cell, hence the
                    // subtraction. On a tall line icons numbered below 89 go to the upper row, the
                    // others stay level with the text.
                    t.DrawObject(icon->m_frames[frame], x - kEmoteCell + (kEmoteCell - icon->m_width) / 2,
                                 n < 89 && tall ? y - m_lineHeight : y, kDrawBlend);
                    t.SetChange(saved);
                    k += code;
                    continue;
                }
            } else if (IsColorTag(p + k, end)) {
                // Colour tags are tried only where no emote code matched, so an emote code takes
                // precedence.
                k += ParseColorTag(p + k, end, &colour);
                continue;
            }
            const int bytes = GbkCharBytes(p + k, static_cast<size_t>(len - k));
            if (bytes == 0) break;
            // A double-byte character is passed as lead byte times 256 plus trail byte: 0xC4 0xE3
            // becomes 0xC4E3.
            const unsigned glyph = bytes == 2 ? c * 256u + static_cast<unsigned char>(p[k + 1]) : c;
            const WPixel pixel = Rgb888ToRgb565(colour);
            if (!underline) {
                x += run.Draw(glyph, pixel, x, y);
                k += bytes;
                continue;
            }
            // Underlined glyphs bypass the run and are drawn one by one, each with its own piece
            // of line, 16 pixels for a double-byte character and 8 otherwise.
            run.Flush();
            const int advance = t.DrawGlyph(m_font, glyph, pixel, x, y, kDrawGlyph);
            if (shadow) t.DrawGlyph(m_font, glyph, 0x0000, x + 1, y + 1, kDrawGlyph);
            const int length = bytes == 2 ? 16 : 8;
            t.DrawUnderline(x, y + 14, length, pixel, kDrawOpaque);
            if (shadow) t.DrawUnderline(x + 1, y + 15, length, 0x0000, kDrawOpaque);
            x += advance;
            k += bytes;
        }
        // This test is for a walk that began on m_write itself; the one after the step stops a
        // normal walk at the newest line, before the write buffer.
        if (line == m_write) break;
        rows += Rows(line);
        line = Step(line, 1);
        x = m_x + kTextLeft;
        y += m_lineHeight;
        if (line == m_write) break;
    }
    // Glyphs still collected in the run would not appear without this.
    run.Flush();
    return 0;
}

// ---- scrolling --------------------------------------------------------------------------------

int CChatList::FreeRowsAbove(int top) const {
    int held = 0;
    for (int l = top, guard = 0; l != m_write && held < m_visibleLines && guard < m_ringSize; l = Step(l, 1), ++guard)
        held += Rows(l);
    return held < m_visibleLines ? m_visibleLines - held : 0;
}

int CChatList::EndViewFor(int rows) const {
    if (m_ringSize <= 0) return 0;
    // The page ends with the newest line, on the bottom row even while the list holds fewer rows
    // than the page (the rows above are then empty buffers). A two-row line that no longer fits
    // at the top stays above the page: taking it would push the newest line off the bottom,
    // since drawing stops once the page's rows are used.
    int top = m_write, count = 0;
    for (int guard = 0; count < rows && guard < m_ringSize; ++guard) {
        const int above = Step(top, -1);
        // With 7 rows wanted and 6 taken, a two-row line above would make 8, so the page stays at
        // 6 rows. The count > 0 test still lets the newest line in when it alone is taller than
        // the page.
        if (count > 0 && count + Rows(above) > rows) break;
        top = above;
        count += Rows(top);
    }
    return top;
}

// Counts lines, not rows, from the live page's top, going at most one past a full page. For a page
// of 7, a count of 7 or more sets the flag and 6 clears it.
void CChatList::UpdateAtEnd() {
    int count = 0;
    for (int v = m_view; v != m_write && count < m_maxVisibleLines + 1; v = Step(v, 1)) ++count;
    m_scrolledBack = count >= m_maxVisibleLines ? 1 : 0;
}

// The result tells only whether the index wrapped round the ring (0) or not (1), and 1 also comes
// back when the page is already at the oldest line. Callers that need to know about movement
// compare m_browseView, as BrowseUp does.
int CChatList::ScrollUp() {
    m_redrawAll = 1;
    if (m_ringSize <= 0) return 1;
    if (m_scrolledBack) {
        if (m_browseView == m_first) return 1;
        if (--m_browseView < 0) {
            m_browseView = m_ringSize - 1;
            return 0;
        }
        return 1;
    }
    m_scrolledBack = 1;
    // The first scroll places the page a full page of lines before m_write instead of moving by
    // one. With m_write at 3, 7 visible lines and a ring of 100, this gives -4 and the page starts
    // at 96.
    m_browseView = m_write - m_visibleLines;
    if (m_browseView < 0) {
        // Round the ring to the line that many lines before the newest.
        m_browseView = Step(m_write, -m_visibleLines);
        return 0;
    }
    return 1;
}

int CChatList::ScrollDown() {
    m_redrawAll = 1;
    if (m_ringSize <= 0) return 1;
    if (!m_scrolledBack) m_scrolledBack = 1;
    // The end page is the lower limit, so scrolling down never leaves a page with fewer lines than
    // it could show.
    if (m_browseView == EndViewFor(m_visibleLines)) return 1;
    if (++m_browseView >= m_ringSize) {
        m_browseView = 0;
        return 0;
    }
    return 1;
}

bool CChatList::BrowseUp() {
    if (m_ringSize <= 0) return false;
    // As many lines from the page's top to the newest as are held: the oldest is on top already,
    // and above it lie only empty buffers.
    const int fromTop = (m_write - m_browseView + m_ringSize) % m_ringSize;
    if (m_scrolledBack && fromTop >= GetLineCount()) return false;
    const int before = m_browseView;
    ScrollUp();
    if (m_browseView == before) return false;
    m_browsing = 1;
    // With following off, AddLine leaves the browsed page where it is; only the loss of its top
    // line from the ring moves it.
    m_follow = 0;
    m_changed = 1;
    return true;
}

bool CChatList::BrowseDown() {
    if (m_ringSize <= 0) return false;
    const int before = m_browseView;
    ScrollDown();
    const bool moved = m_browseView != before;
    if (moved) {
        m_browsing = 1;
        m_follow = 0;
        m_changed = 1;
    }
    // Reaching the end page returns to live mode, so new messages scroll in again. The movement
    // was recorded earlier because ShowLive resets m_browseView.
    if (m_browsing && m_browseView == EndViewFor(m_visibleLines)) ShowLive();
    return moved;
}

void CChatList::ShowLive() {
    ScrollToEnd();
    m_browsing = 0;
    m_follow = 1;
    m_changed = 1;
}

int CChatList::PageStep() const {
    // A long list pages by a page less eleven lines; a page of eleven rows or fewer (the game
    // screen's lists show seven) still moves a line at a time rather than not at all.
    const int k = m_maxVisibleLines - (m_ringSize >= 200 ? 11 : 0);
    // A page of 20 rows moves 9 lines in a ring of 200 and 20 in a smaller one; a page of 7 in the
    // large ring would give -4 and so moves 1.
    return k > 0 ? k : 1;
}

// Moves the live page, not the browsed one, and stops at the oldest line. The next AddLine takes
// it back to the end.
void CChatList::PageUp() {
    m_redrawAll = 1;
    if (m_ringSize <= 0) return;
    const int k = PageStep();
    for (int s = 0; s < k && m_view != m_first; ++s) m_view = Step(m_view, -1);
    m_scrolledBack = 1;
}

void CChatList::PageDown() {
    m_redrawAll = 1;
    if (m_ringSize <= 0) return;
    const int k = PageStep();
    // Stops on the newest line itself rather than on the end page, so the last step can leave a
    // single line at the bottom.
    for (int s = 0; s < k && m_view != m_write && Step(m_view, 1) != m_write; ++s) m_view = Step(m_view, 1);
}

void CChatList::ScrollToTop() {
    m_redrawAll = 1;
    m_view = m_first;
    UpdateAtEnd();
}

void CChatList::ScrollToEnd() {
    m_redrawAll = 1;
    m_view = m_browseView = EndViewFor(m_visibleLines);
}

// Clamps n to what the rectangle holds and returns the new top of the live page as a ring index.
// The browsed page keeps its top.
int CChatList::SetVisibleLines(int n) {
    if (n < 0) n = 0;
    if (n > m_maxVisibleLines) n = m_maxVisibleLines;
    m_visibleLines = n;
    m_redrawAll = 1;
    m_view = EndViewFor(m_visibleLines);
    return m_view;
}

// Works in lines, so a two-row line counts as one.
int CChatList::GetHiddenLineCount() const {
    const int n = GetLineCount() - m_visibleLines;
    return n > 0 ? n : 0;
}

// Estimates the width of the text before the closing link escape at 7 pixels a byte, capped at 19
// bytes or 133 pixels. Colour escapes add nothing, an emote code counts as 8 bytes (56 pixels),
// and a double-byte character as two.
int CChatList::GetHeaderWidth(int line) const {
    if (!m_lines || line < 0 || line >= m_ringSize) return 0;
    const char* p = m_lines[line] + 1;
    const size_t len = std::strlen(p);
    if (len == 0) return 0;
    int count = 0;
    for (size_t k = 0; k < len;) {
        if (static_cast<unsigned char>(p[k]) == kEsc) {
            if (k + 1 < len && p[k + 1] == ']') break;
            const ColorEscape esc = MatchColorEscape(p + k, len - k, kHeaderEscapes);
            k += esc.length > 0 ? static_cast<size_t>(esc.length) : 1;
            continue;
        }
        int n = 0;
        const int code = ParseEmoteCode(p + k, p + len, &n);
        if (code > 0) {
            count += 8;
            k += static_cast<size_t>(code);
            continue;
        }
        ++count;
        ++k;
    }
    return count > 19 ? 133 : 7 * count;
}

// ---- hit tests --------------------------------------------------------------------------------

bool CChatList::Contains(int x, int y) const {
    if (x < m_x + kTextLeft || x > m_x + m_width + kTextLeft) return false;
    if (y > m_y + m_height + kTextTop) return false;
    // The strip above the first text row belongs to the list only while it is not scrolled back.
    return y >= (m_scrolledBack ? m_y + kTextTop : m_y);
}

bool CChatList::LineAt(int x, int y, int* line, int* upperRow) const {
    (void)x;
    if (!m_lines || m_ringSize <= 0 || m_lineHeight <= 0 || y < m_y + kTextTop) return false;
    int row = (y - m_y - kTextTop) / m_lineHeight;
    if (!m_scrolledBack && row >= m_maxVisibleLines) return false;
    // The walk starts where drawing starts: a page moved but not shown (the browsed page while
    // the live one shows, or the live page paged while browsing) holds other lines.
    int l = m_browsing ? m_browseView : m_view;
    // Rows above a short page hold no line: with 4 free rows, row 5 becomes row 1, the second line
    // if both take one row, and row 2 is rejected.
    row -= FreeRowsAbove(l);
    if (row < 0) return false;
    for (int count = 0, guard = 0; guard < m_ringSize; ++guard) {
        if (l == m_write) return false;
        const int r = Rows(l);
        if (row < count + r) {
            if (line) *line = l;
            if (upperRow) *upperRow = (r == 2 && row == count) ? 1 : 0;
            return true;
        }
        count += r;
        l = Step(l, 1);
    }
    return false;
}

bool CChatList::FindLinkAt(int x, int y, int* line, int* offset) const {
    int l = 0;
    if (!LineAt(x, y, &l, nullptr)) return false;
    const char* p = m_lines[l];
    const int off = FindOffsetAt(p + 1, m_x + kTextLeft, x, FontHeight(), p[0] == 1 ? kEmoteCell : 0);
    if (off < 0) return false;
    if (line) *line = l;
    // The search began after the leading byte; adding 1 makes the offset an index into the whole
    // buffer, as the callers use it.
    if (offset) *offset = off + 1;
    return true;
}

// The kind is tested before anything is parsed, so info is left untouched when the point holds no
// link or one of another kind.
bool CChatList::LinkOfKindAt(int x, int y, bool (*isKind)(const char*), HyperlinkInfo* info) const {
    int l = 0, off = 0;
    if (!FindLinkAt(x, y, &l, &off) || !isKind(m_lines[l] + off)) return false;
    *info = HyperlinkInfo{};
    info->value1 = info->value2 = info->value3 = 0;
    return ParseHyperlink(m_lines[l] + off, info) && info->found;
}

bool CChatList::GetPlayerLinkAt(int x, int y, int* id, char* name, unsigned size) const {
    HyperlinkInfo info;
    if (!LinkOfKindAt(x, y, IsPlayerLink, &info)) return false;
    if (id) *id = info.value1;
    if (name && size > 0) {
        std::memset(name, 0, size);
        size_t n = static_cast<size_t>(info.textLength > 0 ? info.textLength : 0);
        // The copy is limited by both buffers and leaves room for the terminator the memset
        // provided. With a size of 16 and a 20-byte name, 15 bytes are copied, and the cut may
        // split a double-byte character, whose stray half is then removed.
        if (n > size - 1) n = size - 1;
        if (n > sizeof info.text - 1) n = sizeof info.text - 1;
        std::memcpy(name, info.text, n);
        CutHalfCharacter(name);
    }
    return true;
}

bool CChatList::GetItemLinkAt(int x, int y, int* value1, int* value2, int* value3) const {
    HyperlinkInfo info;
    if (!LinkOfKindAt(x, y, IsItemLink, &info)) return false;
    if (value1) *value1 = info.value1;
    if (value2) *value2 = info.value2;
    if (value3) *value3 = info.value3;
    return true;
}

bool CChatList::GetPetLinkAt(int x, int y, int* id) const {
    HyperlinkInfo info;
    if (!LinkOfKindAt(x, y, IsPetLink, &info)) return false;
    if (id) *id = info.value1;
    return true;
}

bool CChatList::GetKind3LinkAt(int x, int y, int* value1, int* value2, int* value3) const {
    HyperlinkInfo info;
    if (!LinkOfKindAt(x, y, IsKind3Link, &info)) return false;
    if (value1) *value1 = info.value1;
    if (value2) *value2 = info.value2;
    if (value3) *value3 = info.value3;
    return true;
}

bool CChatList::IsKind4LinkAt(int x, int y) const {
    int l = 0, off = 0;
    return FindLinkAt(x, y, &l, &off) && IsKind4Link(m_lines[l] + off);
}

bool CChatList::GetKind4LinkTextAt(int x, int y, char* out) const {
    HyperlinkInfo info;
    if (!out || !LinkOfKindAt(x, y, IsKind4Link, &info)) return false;
    const int n = info.textLength < int(sizeof info.text) - 1 ? info.textLength : int(sizeof info.text) - 1;
    if (n > 0) std::memcpy(out, info.text, static_cast<size_t>(n));
    return true;
}

// Appends the held lines, oldest first, to what the file already contains. The leading byte is
// left out, but escapes, link codes and emote codes are written as stored.
void CChatList::AppendToFile(const char* path) {
    if (!path || !m_lines) return;
    FILE* f = std::fopen(path, "a+");
    if (!f) return;
    for (int l = m_first; l != m_write; l = Step(l, 1)) std::fprintf(f, "%s\n", m_lines[l] + 1);
    std::fclose(f);
}
