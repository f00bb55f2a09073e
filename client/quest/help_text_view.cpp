#include "client/quest/help_text_view.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "client/ui/text_target.h"
#include "client/ui/wrap_blanks.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"

namespace {

// Where the parts of a link "<#RRGGBB,[TARGET]LABEL#>" starting at `pos` lie. A link whose ",",
// "]" or "#" is missing ends at the end of the text.
struct LinkSpan {
    uint32_t colour = 0;
    size_t targetBegin = 0, targetEnd = 0;
    size_t labelBegin = 0, labelEnd = 0;
    size_t after = 0;
};

bool IsLinkStart(const char* text, size_t length, size_t pos) {
    return pos + 1 < length && text[pos] == '<' && text[pos + 1] == '#';
}

size_t Find(const char* text, size_t length, size_t from, char c) {
    if (from >= length) return length;
    const void* hit = std::memchr(text + from, c, length - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text) : length;
}

LinkSpan ParseLink(const char* text, size_t length, size_t pos) {
    LinkSpan s;
    size_t p = pos + 2;
    while (p < length && (text[p] == ' ' || text[p] == '\t')) ++p;
    if (p + 1 < length && text[p] == '0' && (text[p + 1] == 'x' || text[p + 1] == 'X')) p += 2;
    for (; p < length && std::isxdigit(static_cast<unsigned char>(text[p])); ++p) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[p])));
        s.colour = s.colour * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    const size_t comma = Find(text, length, p, ',');
    // The comma and the character after it ("[") are passed over.
    s.targetBegin = comma + 2 < length ? comma + 2 : length;
    s.targetEnd = Find(text, length, s.targetBegin, ']');
    s.labelBegin = s.targetEnd + 1 < length ? s.targetEnd + 1 : length;
    s.labelEnd = Find(text, length, s.labelBegin, '#');
    s.after = s.labelEnd + 2 < length ? s.labelEnd + 2 : length;
    return s;
}

void CopyCut(char* out, size_t max, const char* from, size_t n) {
    if (n > max) n = max;
    std::memcpy(out, from, n);
    out[n] = 0;
}

// One character: a byte below 0x80, or a GBK pair (lead x 256 + trail).
unsigned CodeAt(const char* text, size_t length, size_t pos, size_t* size) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x80 && pos + 1 < length) {
        *size = 2;
        return c * 256u + static_cast<unsigned char>(text[pos + 1]);
    }
    *size = 1;
    return c;
}

CEngineTextTarget& Measurer() {
    static CEngineTextTarget measurer(nullptr);
    return measurer;
}

}  // namespace

WLine& HelpUnderline() {
    static WLine line(12, 0, 0xFFFF);
    return line;
}

CHelpTextView::CHelpTextView(int x, int y, int width, int height) : m_x(x), m_y(y), m_height(height), m_width(width) {}

int CHelpTextView::LineHeight(WFont* font) const { return Measurer().FontHeight(font) + 2; }

bool CHelpTextView::WordReachesEdge(const char* text, size_t length, WFont* font, size_t start, int lineWidth,
                                    bool inLabel) const {
    int run = 0;
    for (size_t p = start; p < length; ++p) {
        const unsigned char c = static_cast<unsigned char>(text[p]);
        if (c == ' ' || c == '\n' || c >= 0x80 || IsLinkStart(text, length, p) || (inLabel && c == '#')) break;
        run += Measurer().GlyphAdvance(font, c);
    }
    return lineWidth + run >= m_width;
}

int CHelpTextView::Layout(const char* text, WFont* font, CHelpLink* links, int count) {
    m_lines[0] = Line{};
    m_lastLine = 0;
    m_textEnd = 0;
    m_firstLine = 0;
    if (!text || !links || count < 1) return 0;
    const size_t length = std::strlen(text);
    m_textEnd = static_cast<int32_t>(length);
    int next = 0;  // the record the next link (or wrapped label line) takes
    auto take = [&] {
        const int r = next;
        if (next < count - 1) ++next;
        return r;
    };
    int width = 0;
    bool word = false;
    // Begins a line at `at`; false once the table is full (the text after is not laid out).
    auto newLine = [&](size_t at, bool continues) {
        if (m_lastLine + 1 >= kLines) {
            m_textEnd = static_cast<int32_t>(at);
            return false;
        }
        m_lines[++m_lastLine] = Line{static_cast<int32_t>(at), next, continues ? 1 : 0};
        width = 0;
        word = false;
        return true;
    };
    // Measures the character at pos; inside a label, a line that begins there continues the link
    // in a fresh record. False when layout must end.
    auto measure = [&](size_t pos, size_t end, size_t* size, int* record) {
        const unsigned code = CodeAt(text, end, pos, size);
        bool wrapped = false;
        if (code < 0x80) {
            if (!std::isalnum(static_cast<int>(code))) {
                word = false;
            } else if (!word) {
                word = true;
                if (width > 0 && WordReachesEdge(text, end, font, pos, width, record != nullptr)) {
                    if (!newLine(pos, record != nullptr)) return false;
                    word = true;
                    wrapped = true;
                }
            }
        } else {
            word = false;
        }
        const int w = code == '\n' ? 0 : Measurer().GlyphAdvance(font, code);
        // The character that makes the line reach the width begins the next one; so does LF.
        if (code == '\n' || (width > 0 && width + w >= m_width)) {
            // A word broken at the width goes on in the new line: its rest is not a new word
            // (which would be moved whole to a line of its own, one character at a time).
            const bool inWord = word;
            // A blank that reaches the width ends the line: the next begins after it, with the
            // word that follows, not with a space.
            const bool blank = DroppedAtWrap(code, true, false) && !record;
            if (!newLine(blank ? pos + *size : pos, record != nullptr)) return false;
            word = inWord && code != '\n';
            wrapped = true;
            if (blank) return true;
        }
        if (wrapped && record) {
            const int previous = *record;
            *record = take();
            if (*record != previous) links[*record] = links[previous];
        }
        width += w;
        return true;
    };
    size_t pos = 0;
    while (pos < length) {
        size_t size = 1;
        if (IsLinkStart(text, length, pos)) {
            const LinkSpan s = ParseLink(text, length, pos);
            int record = take();
            CHelpLink& link = links[record];
            link = CHelpLink{};
            link.colour = s.colour;
            CopyCut(link.target, CHelpLink::kTextMax, text + s.targetBegin, s.targetEnd - s.targetBegin);
            CopyCut(link.label, CHelpLink::kTextMax, text + s.labelBegin, s.labelEnd - s.labelBegin);
            for (size_t p = s.labelBegin; p < s.labelEnd; p += size)
                if (!measure(p, s.labelEnd, &size, &record)) return m_lastLine;
            pos = s.after;
            continue;
        }
        if (!measure(pos, length, &size, nullptr)) return m_lastLine;
        pos += size;
    }
    return m_lastLine;
}

void CHelpTextView::Draw(WCanvas& canvas, const char* text, CHelpLink* links, int count, int x, int y, WFont* font,
                         uint32_t colour) {
    CEngineTextTarget target(&canvas);
    Draw(target, text, links, count, x, y, font, colour);
}

void CHelpTextView::Draw(CTextTarget& target, const char* text, CHelpLink* links, int count, int x, int y,
                         WFont* font, uint32_t colour) {
    // Only the links drawn in this frame take clicks.
    for (int i = 0; i < count; ++i) links[i].x = links[i].y = links[i].width = links[i].height = 0;
    if (!text || !links || count < 1) return;
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(m_textEnd));
    const int lineHeight = LineHeight(font);
    const int fontHeight = target.FontHeight(font);
    const WPixel plain = RgbTo565(colour);
    const int first = m_firstLine < 0 ? 0 : m_firstLine > m_lastLine ? m_lastLine : m_firstLine;
    size_t pos = static_cast<size_t>(m_lines[first].start);
    int record = m_lines[first].link;
    int penX = x, penY = y - lineHeight;
    int next = first;
    auto atLineStart = [&](size_t p) { return next <= m_lastLine && p == static_cast<size_t>(m_lines[next].start); };
    // Moves the pen to the next line of the table; false below the view.
    auto advanceLine = [&] {
        penY += lineHeight;
        penX = x;
        ++next;
        return penY - y < m_height;
    };
    auto advanceRecord = [&] {
        if (record < count - 1) ++record;
    };
    auto close = [&](CHelpLink& link) {
        if (!link.target[0]) return;
        link.width = penX - x - link.x;
        link.height = lineHeight;
    };
    // Draws label characters from `p` to `end` as link characters, moving to the next record and
    // line where the label wraps. False when the view's bottom was reached.
    auto drawLabel = [&](size_t p, size_t end, bool wrapAtFirst) {
        CHelpLink* link = &links[record];
        auto open = [&] {
            if (!link->target[0]) return;
            link->x = penX - x;
            link->y = penY - y;
        };
        open();
        for (size_t size = 1; p < end; p += size) {
            if (wrapAtFirst && atLineStart(p)) {
                close(*link);
                if (!advanceLine()) return false;
                advanceRecord();
                link = &links[record];
                open();
            }
            wrapAtFirst = true;
            const unsigned code = CodeAt(text, end, p, &size);
            if (code == '\r' || code == '\n') continue;
            const WPixel pixel = RgbTo565(link->colour);
            const int w = target.DrawGlyph(font, code, pixel, penX, penY, kDrawGlyph);
            if (link->target[0]) {
                WLine& line = HelpUnderline();
                line.Size(w, 0);
                line.Color(pixel);
                target.DrawObject(line, penX, penY + fontHeight, kDrawOpaque);
            }
            penX += w;
        }
        close(*link);
        return true;
    };
    while (pos < length) {
        if (atLineStart(pos)) {
            if (!advanceLine()) break;
            const Line& line = m_lines[next - 1];
            record = line.link;
            if (line.continues) {
                const size_t end = Find(text, length, pos, '#');
                if (!drawLabel(pos, end, false)) break;
                advanceRecord();
                pos = end + 2 < length ? end + 2 : length;
                continue;
            }
        }
        if (text[pos] == '\r' || text[pos] == '\n') {
            ++pos;
            continue;
        }
        if (IsLinkStart(text, length, pos)) {
            const LinkSpan s = ParseLink(text, length, pos);
            if (!drawLabel(s.labelBegin, s.labelEnd, true)) break;
            advanceRecord();
            pos = s.after;
            continue;
        }
        size_t size = 1;
        const unsigned code = CodeAt(text, length, pos, &size);
        penX += target.DrawGlyph(font, code, plain, penX, penY, kDrawGlyph);
        pos += size;
    }
}
