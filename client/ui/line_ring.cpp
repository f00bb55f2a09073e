#include "client/ui/line_ring.h"

#include <cstdio>
#include <cstring>

#include "client/ui/animation.h"
#include "client/ui/coloured_text.h"
#include "client/ui/emote_icons.h"
#include "client/ui/hyperlink.h"
#include "client/ui/text_target.h"
#include "client/ui/wrap_blanks.h"
#include "platform/win32/clock.h"

namespace {
// Escapes as the line breakers see them: the bracket forms by their '[', digit and 'm', and ESC
// with a letter, '[', ']' or ':'.
constexpr EscapeSyntax kBreakEscapes{EscapeLetters::AlphaColon, EscapeBrackets::Loose};
constexpr int kMaxEscape = 9;

bool IsWordByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '\'' || c == '"';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

CLineRing::CLineRing(void* parent, int x, int y, int w, int h) : CControl(parent, x, y, w, h) {}

CLineRing::~CLineRing() { FreeRing(); }

CTextTarget& CLineRing::Measure() const {
    static CEngineTextTarget engine;
    return m_measure ? *m_measure : engine;
}

int CLineRing::FontHeight() const { return m_font ? Measure().FontHeight(m_font) : 0; }

void CLineRing::FreeRing() {
    if (m_lines) {
        for (int i = 0; i < m_ringSize; ++i) delete[] m_lines[i];
        delete[] m_lines;
    }
    m_lines = nullptr;
    m_ringSize = 0;
}

void CLineRing::AllocateRing(int lines, int bytes) {
    if (lines < 0 || lines > 299) lines = kMaxLines;
    if (bytes < 0 || bytes > 299) bytes = kMaxLines;
    // A ring needs one line more than it holds; an empty ring could hold nothing at all.
    if (lines < 1) lines = 1;
    FreeRing();
    m_lines = new char*[static_cast<size_t>(lines)];
    // One spare zero byte more than the text needs: a marker byte in front of an empty text still
    // leaves a terminated text behind it.
    for (int i = 0; i < lines; ++i) m_lines[i] = new char[static_cast<size_t>(bytes) + 2]();
    m_ringSize = lines;
    m_lineBytes = bytes;
    std::memset(m_lineTall, 0, sizeof m_lineTall);
}

void CLineRing::ClearRing() {
    for (int i = 0; m_lines && i < m_ringSize; ++i) std::memset(m_lines[i], 0, static_cast<size_t>(m_lineBytes) + 1);
    std::memset(m_lineTall, 0, sizeof m_lineTall);
    std::memset(m_lineTag, 0, sizeof m_lineTag);
    m_first = m_write = 0;
    m_scrolledBack = 0;
    m_redrawAll = 1;
}

int CLineRing::GetLineCount() const {
    if (m_ringSize <= 0) return 0;
    return ((m_write - m_first) % m_ringSize + m_ringSize) % m_ringSize;
}

const char* CLineRing::LineText(int line) const {
    if (!m_lines || line < 0 || line >= m_ringSize) return "";
    return m_lines[line] + TextStart();
}

int CLineRing::Step(int line, int steps) const {
    if (m_ringSize <= 0) return 0;
    return ((line + steps) % m_ringSize + m_ringSize) % m_ringSize;
}

void CLineRing::DropOldest() { m_first = Step(m_first, 1); }

bool CLineRing::HasIcon(int n) const {
    if (!m_emotes || n < 0 || n > 99) return false;
    const CAnimation* icon = m_emotes->Icon(n);
    return icon && icon->m_frames && icon->m_frameCount > 0;
}

// ---- breaking ---------------------------------------------------------------------------------

struct CLineRing::Breaker {
    CLineRing& r;
    const char* text;
    const char* end;
    int width;
    int tag;
    int64_t now;
    char* line = nullptr;
    int start;         // first text byte of a line
    int o = 0;         // bytes in the current line buffer
    int x = 0;         // pixels used on the current line
    char lastEsc[kMaxEscape + 1] = {};
    int lastEscLen = 0;
    int word = -1;     // start of the word being laid out; -1 when clear
    bool tall = false;
    bool pending = false;  // bytes taken since the last line ended
    bool wrapped = false;  // the current line began where the one before ran out of width
    uint8_t marker = 0;

    Breaker(CLineRing& ring, const char* t, int w, int tg)
        : r(ring), text(t), end(t + std::strlen(t)), width(w), tag(tg), now(WallTime()), start(ring.TextStart()) {}

    int Advance(unsigned code) { return r.Measure().GlyphAdvance(r.m_font, code); }
    int Height() { return r.FontHeight(); }

    // Appends a byte; never writes past the buffer, whatever the rules above allowed.
    void Put(char c) {
        if (o < r.m_lineBytes) line[o++] = c;
        pending = true;
        wrapped = false;
    }
    void PutBytes(const char* p, int n) {
        for (int k = 0; k < n; ++k) Put(p[k]);
    }

    void BeginLine() {
        line = r.m_lines[r.m_write];
        std::memset(line, 0, static_cast<size_t>(r.m_lineBytes) + 1);
        o = start;
        if (start > 0) line[0] = static_cast<char>(marker);
    }

    // Ends the current line; the next starts with the last escape when `carry` and it fits.
    void Finish(bool carry) {
        const int w = r.m_write;
        r.m_lineTall[w] = tall ? 1 : 0;
        r.m_lineLogged[w] = r.m_noLog != 0 ? 1 : 0;
        r.m_lineTime[w] = static_cast<int32_t>(now);
        r.m_lineTag[w] = tag;
        r.m_write = r.Step(w, 1);
        if (r.m_write == r.m_first) r.DropOldest();
        BeginLine();
        if (carry && lastEscLen > 0 && start + lastEscLen < r.m_lineBytes / 2) {
            std::memcpy(line + o, lastEsc, static_cast<size_t>(lastEscLen));
            o += lastEscLen;
        }
        if (!carry) lastEscLen = 0;
        x = 0;
        tall = false;
        word = -1;
        pending = false;  // a carried escape alone is no content
        wrapped = carry;
    }

    bool StopsWord(const char* p) const {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == 0 || c == '\n' || c == kEsc || c == ' ' || c == '.' || c >= 0x80) return true;
        if (IsHyperlinkStart(p)) return true;
        if (c == '#' && IsDigit(p[1])) return true;
        if (r.m_chatRules && (c == ',' || IsColorTag(p, end))) return true;
        return false;
    }

    // Whether the word from i must leave the current line; *breakAt gets the byte at which a
    // word wider than a whole line reaches the width.
    bool MeasureFrom(int i, int* breakAt) {
        int sum = 0, oo = o;
        for (int k = i; text[k] != 0 && !StopsWord(text + k); ++k) {
            sum += Advance(static_cast<unsigned char>(text[k]));
            if (sum >= width) {
                *breakAt = k;
                return true;
            }
            if (sum + x >= width) return true;
            if (++oo >= r.m_lineBytes - 1) return true;
        }
        return !(x + sum < width && oo < r.m_lineBytes - 1);
    }

    void Run() {
        marker = (r.m_chatRules && text[0] == '#') ? 1 : 0;
        BeginLine();
        int i = 0;
        while (text[i] != 0) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const size_t avail = static_cast<size_t>(end - (text + i));
            if (c == '\n') {
                Finish(false);
                ++i;
                continue;
            }
            if (c == kEsc) {
                word = -1;
                const ColorEscape esc = MatchColorEscape(text + i, avail, kBreakEscapes);
                if (esc.length == 0) {
                    ++i;  // an ESC that starts no escape is dropped
                    continue;
                }
                if (o + esc.length > r.m_lineBytes) Finish(true);
                PutBytes(text + i, esc.length);
                std::memcpy(lastEsc, text + i, static_cast<size_t>(esc.length));
                lastEscLen = esc.length;
                i += esc.length;
                continue;
            }
            if (r.m_chatRules && IsColorTag(text + i, end)) {
                // Stored as ESC and its letter, which the chat list's drawer looks up.
                word = -1;
                if (o + 2 > r.m_lineBytes) Finish(true);
                lastEsc[0] = static_cast<char>(kEsc);
                lastEsc[1] = text[i + 6];
                lastEscLen = 2;
                PutBytes(lastEsc, 2);
                i += 7;
                continue;
            }
            HyperlinkInfo info{};
            if (c == kLinkTab && ParseHyperlink(text + i, &info)) {
                word = -1;
                if (!info.found) break;  // a malformed link ends the text
                int linkWidth = 0;
                for (int k = 0; k < info.textLength && info.text[k];) {
                    const unsigned char b = static_cast<unsigned char>(info.text[k]);
                    if (IsLeadByte(b) && k + 1 < info.textLength) {
                        linkWidth += Height();
                        k += 2;
                    } else {
                        linkWidth += Advance(b);
                        ++k;
                    }
                }
                const bool lineEmpty = x == 0;
                x += linkWidth;
                const bool tooLong = x >= width || o + info.textLength >= r.m_lineBytes;
                if ((tooLong && !lineEmpty) || o + info.end > r.m_lineBytes) {
                    Finish(r.m_chatRules);
                    x = linkWidth;
                }
                if (o + info.end > r.m_lineBytes) {
                    // Longer than a whole line buffer: it cannot be kept whole, so it is left out.
                    x -= linkWidth;
                    i += info.end;
                    continue;
                }
                PutBytes(text + i, info.end);
                i += info.end;
                continue;
            }
            if (c == '#' && IsDigit(text[i + 1])) {
                word = -1;
                int n = -1;
                const int len = ParseEmoteCode(text + i, end, &n);
                if (r.HasIcon(n)) {
                    x += kEmoteCell;
                    if (x >= width - kEmoteCell || o + len > r.m_lineBytes - 1) {
                        Finish(true);
                        x = kEmoteCell;
                    }
                    PutBytes(text + i, len);
                    if (n < 89 && (!r.m_chatRules || marker)) tall = true;
                    i += len;
                } else {
                    if (o >= r.m_lineBytes - 1) Finish(true);
                    Put('#');
                    ++i;
                }
                AfterByte();
                continue;
            }
            if (IsLeadByte(c)) {
                if (text[i + 1] == 0) break;  // a lead byte without its trail byte ends the text
                // A two-byte character is one font height wide and never split between lines.
                if (!r.m_chatRules) word = -1;
                const int w = Height();
                if ((x > 0 && x + w >= width) || o + 1 >= r.m_lineBytes - 1) Finish(true);
                x += w;
                Put(text[i]);
                Put(text[i + 1]);
                i += 2;
                AfterByte();
                continue;
            }
            if (IsWordByte(c)) {
                if (word < 0) {
                    word = i;
                    int breakAt = 0;
                    if (MeasureFrom(i, &breakAt)) {
                        if (x > 0) {
                            // The word does not fit in the rest of the line: it starts the next.
                            Finish(true);
                            continue;
                        }
                        if (breakAt > i) {
                            // Wider than a whole line: cut where it reaches the width.
                            PutBytes(text + i, breakAt - i);
                            i = breakAt;
                            Finish(true);
                            continue;
                        }
                    }
                }
            } else {
                word = -1;
            }
            const int w = Advance(c);
            if ((x > 0 && x + w >= width) || o >= r.m_lineBytes - 1) Finish(true);
            // The blanks between two words that a line break parts would start the next line
            // with spaces: the break takes their place.
            if (DroppedAtWrap(c, wrapped, x != 0)) {
                ++i;
                continue;
            }
            x += w;
            Put(static_cast<char>(c));
            ++i;
            AfterByte();
        }
        if (pending) Finish(false);
        // The buffer being written stays empty between texts.
    }

    void AfterByte() {
        if (x >= width || o >= r.m_lineBytes - 1) Finish(true);
    }
};

void CLineRing::BreakText(const char* text, int tag, int width) {
    if (!text || !m_lines || m_ringSize <= 0) return;
    Breaker b(*this, text, width, tag);
    b.Run();
    // Leave the write buffer empty (with its marker cleared) for the next text.
    std::memset(m_lines[m_write], 0, static_cast<size_t>(m_lineBytes) + 1);
}

// ---- logging ----------------------------------------------------------------------------------

namespace {
const char* ChannelName(int n) {
    switch (n) {
    case 89: return "\xa1\xbe\xcf\xd0\xc1\xc4\xa1\xbf";  // idle chat
    case 90: return "\xa1\xbe\xd2\xa5\xd1\xd4\xa1\xbf";  // rumour
    case 91: return "\xa1\xbe\xb3\xc7\xca\xd0\xa1\xbf";  // city
    case 92: return "\xa1\xbe\xb5\xb1\xc7\xb0\xa1\xbf";  // current
    case 93: return "\xa1\xbe\xb6\xd3\xce\xe9\xa1\xbf";  // team
    case 98: return "\xa1\xbe\xcf\xb5\xcd\xb3\xa1\xbf";  // system
    default: return "";
    }
}
}  // namespace

void CLineRing::AppendLog(const char* path) {
    if (!path || !m_lines) return;
    FILE* f = std::fopen(path, "a+");
    if (!f) return;
    constexpr EscapeSyntax kLogEscapes{EscapeLetters::Alpha, EscapeBrackets::Loose};
    for (int line = m_first; line != m_write; line = Step(line, 1)) {
        if (m_lineLogged[line] == 1) continue;
        const char* src = LineText(line);
        char buf[308] = {};
        int o = 0;
        const size_t len = std::strlen(src);
        for (size_t k = 0; k < len && o < int(sizeof buf) - 1;) {
            int n = 0;
            if (src[k] == '[' && k + 4 < len && ReadDecimal(src + k + 2, src + k + 4, &n) && n >= 89 && n <= 98) {
                for (const char* name = ChannelName(n); *name && o < int(sizeof buf) - 1; ++name) buf[o++] = *name;
                k += 5;
                continue;
            }
            buf[o++] = src[k++];
        }
        CutHalfCharacter(buf);
        const size_t blen = std::strlen(buf);
        for (size_t k = 0; k < blen;) {
            if (static_cast<unsigned char>(buf[k]) == kEsc) {
                const ColorEscape esc = MatchColorEscape(buf + k, blen - k, kLogEscapes);
                k += esc.length > 0 ? static_cast<size_t>(esc.length) : 1;
                continue;
            }
            std::fputc(buf[k++], f);
        }
        std::fputc('\n', f);
        m_lineLogged[line] = 1;
    }
    std::fclose(f);
}

// ---- hit tests --------------------------------------------------------------------------------

int FindOffsetAt(const char* line, int x0, int px, int fontHeight, int emoteWidth) {
    if (!line) return -1;
    const int half = fontHeight / 2;
    const char* end = line + std::strlen(line);
    int w = x0;
    for (const char* p = line; *p;) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == kEsc) {
            const ColorEscape esc = MatchColorEscape(p, static_cast<size_t>(end - p), kBreakEscapes);
            p += esc.length > 0 ? esc.length : 1;
            continue;
        }
        HyperlinkInfo info{};
        if (c == kLinkTab && ParseHyperlink(p, &info) && info.found) {
            w += info.textLength * half;
            if (px < w) return static_cast<int>(p - line);
            p += info.end;
            continue;
        }
        int n = 0;
        const int code = emoteWidth > 0 ? ParseEmoteCode(p, end, &n) : 0;
        if (code > 0) {
            w += emoteWidth;
            if (w >= px) return static_cast<int>(p - line);
            p += code;
            continue;
        }
        w += half;
        if (w >= px) return static_cast<int>(p - line);
        ++p;
    }
    return -1;
}
