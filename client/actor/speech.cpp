// Texts over a scene character: the speech bubble's layout, the title, the signature with its
// box, and the stall sign.
#include "client/actor/speech.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "client/game/setting_wnd.h"
#include "client/ui/animation.h"
#include "client/ui/coloured_text.h"
#include "client/ui/main_window_text.h"
#include "client/ui/picture.h"
#include "client/ui/ui_services.h"
#include "client/ui/wrap_blanks.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"

namespace {


constexpr int kBubbleWidth = 140;
constexpr int kEmoteWidth = 70;
constexpr int kBubbleLineIndices = 20;
constexpr int kSignLineWidth = 392;
constexpr int kSignCharWidth = 7;
constexpr int kSignatureCutBytes = 16;
constexpr int kSignatureShortChars = 8;

bool IsWordChar(unsigned char c) { return (c < 0x80 && std::isalnum(c)) || c == '\'' || c == '"'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- shared scanning ----

bool IsColourTag(const char* p, const char* end) {
    return p && end - p >= 7 && std::memcmp(p, " ^piv*", 6) == 0 && std::isalpha(static_cast<unsigned char>(p[6]));
}

int ParseColourTag(const char* p, const char* end, int* colour) {
    if (!IsColourTag(p, end)) return 0;
    int c = -1;
    switch (p[6]) {
    case 'B': c = 0x0000FF; break;
    case 'C': c = 0x00FFFF; break;
    case 'G': c = 0x00FF00; break;
    case 'M': c = 0xFF00FF; break;
    case 'R': c = 0xFF0000; break;
    case 'W': c = 0xFFFFFF; break;
    case 'Y': c = 0xFFFF00; break;
    default: break;
    }
    if (c >= 0 && colour) *colour = c;
    return 7;
}

int EscapeLength(const char* p, const char* end) {
    const ptrdiff_t left = end - p;
    if (left <= 0 || *p != kEsc) return 0;
    if (left >= 7 && std::memcmp(p + 1, "[1;3", 4) == 0 && IsDigit(p[5]) && p[6] == 'm') return 7;
    if (left >= 9 && std::memcmp(p + 1, "[2;37;0m", 8) == 0) return 9;
    if (left >= 5 && std::memcmp(p + 1, "[3", 2) == 0 && IsDigit(p[3]) && p[4] == 'm') return 5;
    if (left >= 2 && (std::isalpha(static_cast<unsigned char>(p[1])) || p[1] == '[' || p[1] == ']')) return 2;
    return 1;
}

// ---- the speech bubble ----

WFont* SpeechBubbleFont() {
    CMainWindowText* text = MainWindowText();
    return text ? text->m_fonts.arial14 : nullptr;
}

int BubbleGlyphWidth(WFont* font, const char* p, size_t avail) {
    const int bytes = GbkCharBytes(p, avail);
    if (!font) return bytes == 2 ? 14 : 7;
    const unsigned char c = static_cast<unsigned char>(*p);
    const unsigned code = bytes == 2 ? c * 256u + static_cast<unsigned char>(p[1]) : c;
    WChar glyph;
    return glyph.Create(font, static_cast<int>(code), 0) ? glyph.GetWidth() : 0;
}

bool MeasureWord(const char* text, int pos, int lineWidth, int* breakPos, int* room, WFont* font) {
    const int n = static_cast<int>(std::strlen(text));
    int sum = 0;
    for (int j = pos; j < n && IsWordChar(static_cast<unsigned char>(text[j])); ++j) {
        sum += BubbleGlyphWidth(font, text + j, size_t(n - j));
        if (sum > *room) {
            if (*room > kBubbleWidth - 1) {
                if (*breakPos == 0) *breakPos = j;
                return false;
            }
            *room = kBubbleWidth;
            *breakPos = j;
        }
    }
    if (sum + lineWidth < kBubbleWidth) return true;
    *breakPos = 0;
    return false;
}

namespace {

// The walk of the bubble's layout: lines of at most 140 pixels, each a run of the text. Rows
// count 16 pixels: an emote line takes two. At most five rows are drawn; once the fifth is
// opened the walk fills it and ends where the next line would begin.
struct BubbleWalk {
    static constexpr int kRows = 5;
    SpeechBubblePlan& plan;
    const char* t;
    int n;
    WFont* font;
    int cur = 0;           // pixels on the current line
    int room = kBubbleWidth;
    bool wrapped = false;  // the current line began where the one before ran out of width
    bool done = false;

    SpeechBubblePlan::Line& Current() { return plan.lines[plan.count - 1]; }

    // Ends the current line at `at` and opens the next at `next` (`rows` rows: 1, or 2 for a
    // line that begins with an emote); false when the bubble has no room for it, which ends the
    // walk with the rest of the text left out.
    bool Open(int at, int next, int rows, bool byWidth) {
        Current().end = at;
        Current().width = cur;
        plan.widest = std::max(plan.widest, cur);
        if (plan.rows + rows > kRows || plan.count >= SpeechBubblePlan::kMaxLines) {
            plan.cut = at;
            done = true;
            return false;
        }
        plan.rows += rows;
        plan.lines[plan.count++] = SpeechBubblePlan::Line{next, next, 0, rows == 2, byWidth};
        cur = 0;
        room = kBubbleWidth;
        wrapped = byWidth;
        return true;
    }

    void Run() {
        const char* end = t + n;
        plan.lines[0] = SpeechBubblePlan::Line{};
        plan.count = 1;
        plan.rows = 1;
        bool prevWord = false;
        int i = 0;
        while (i < n && !done) {
            const unsigned char c = static_cast<unsigned char>(t[i]);
            if (c == '\n') {
                if (!Open(i, i + 1, 1, false)) break;
                ++i;
                prevWord = false;
                continue;
            }
            if (c == kEsc) {
                i += EscapeLength(t + i, end);
                prevWord = false;
                continue;
            }
            if (c == '#' && i + 1 < n && IsDigit(t[i + 1])) {
                const int len = i + 2 < n && IsDigit(t[i + 2]) ? 3 : 2;
                if (cur + kEmoteWidth <= kBubbleWidth) {
                    if (!Current().emote) {
                        // The line's first emote makes it two rows high.
                        if (plan.rows + 1 > kRows) {
                            Current().end = plan.cut = i;
                            done = true;
                            break;
                        }
                        Current().emote = true;
                        ++plan.rows;
                    }
                    cur += kEmoteWidth;
                    room = kBubbleWidth - cur;
                } else {
                    if (!Open(i, i, 2, true)) break;
                    cur = kEmoteWidth;
                }
                i += len;
                prevWord = false;
                continue;
            }
            if (IsColourTag(t + i, end)) {
                i += 7;
                prevWord = false;
                continue;
            }
            if (IsWordChar(c) && !prevWord) {
                int breakPos = 0;
                if (!MeasureWord(t, i, cur, &breakPos, &room, font)) {
                    const bool inside = breakPos > i;
                    if (!(cur == 0 && !inside)) {
                        // The part before the break stays on this line, the rest opens the next
                        // as a word of its own; a word that fits a line of its own opens it.
                        if (inside)
                            for (int k = i; k < breakPos; ++k) cur += BubbleGlyphWidth(font, t + k, size_t(n - k));
                        const int next = inside ? breakPos : i;
                        if (!Open(next, next, 1, true)) break;
                        i = next;
                        prevWord = false;
                        continue;
                    }
                }
            }
            int bytes = GbkCharBytes(t + i, size_t(n - i));
            if (bytes == 0) bytes = 1;   // a lone lead byte at the end takes one glyph
            const int w = BubbleGlyphWidth(font, t + i, size_t(n - i));
            if (cur + w > kBubbleWidth && !DroppedAtWrap(c, wrapped, cur > 0) && !Open(i, i, 1, true)) break;
            // A blank that a line begun at the width meets first only parts two words: it takes
            // no room, and the drawing leaves it out by the same rule.
            if (DroppedAtWrap(c, wrapped, cur > 0)) {
                ++i;
                prevWord = false;
                continue;
            }
            cur += w;
            room = kBubbleWidth - cur;
            prevWord = IsWordChar(c);
            i += bytes;
        }
        if (!done) {
            Current().end = n;
            Current().width = cur;
            plan.widest = std::max(plan.widest, cur);
            plan.cut = n;
        }
        plan.widest = std::min(plan.widest, kBubbleWidth);
    }
};

}  // namespace

SpeechBubblePlan PlanSpeechBubble(const char* text, WFont* font) {
    SpeechBubblePlan plan;
    if (!text) return plan;
    BubbleWalk walk{plan, text, static_cast<int>(std::strlen(text)), font};
    walk.Run();
    return plan;
}

void CCharacter::LayoutSpeechBubble() {
    m_speech[sizeof m_speech - 1] = 0;
    std::memset(m_speechEmoteLines, 0, sizeof m_speechEmoteLines);
    char* t = m_speech;
    const int n = static_cast<int>(std::strlen(t));
    // Chat channel tags are not emotes: "#88", "#89" and "#90"-"#99" show as digits.
    for (int i = 0; i + 2 < n; ++i) {
        if (t[i] != '#' || !IsDigit(t[i + 1]) || !IsDigit(t[i + 2])) continue;
        const int v = (t[i + 1] - '0') * 10 + (t[i + 2] - '0');
        if (v == 88 || v == 89 || v >= 90) {
            t[i] = '0';
            i += 2;
        }
    }
    // The drawing follows the same plan in the same font (DrawBubble).
    const SpeechBubblePlan plan = PlanSpeechBubble(t, SpeechBubbleFont());
    m_speechLines = plan.rows;
    m_speechWidth = plan.widest;
    for (int k = 0; k < plan.count && k < int(sizeof m_speechEmoteLines); ++k) m_speechEmoteLines[k] = plan.lines[k].emote ? 1 : 0;
}

// ---- titles and signatures ----

const char* CCharacter::GetTitle() const { return m_title[0] ? m_title : nullptr; }

int CCharacter::GetTitleLength() const {
    const int n = static_cast<int>(strnlen(m_title, sizeof m_title));
    int len = n;
    for (int i = 0; i + 1 < n; ++i)
        if (m_title[i] == kEsc &&
            (std::isalpha(static_cast<unsigned char>(m_title[i + 1])) || m_title[i + 1] == '[' || m_title[i + 1] == ']'))
            len -= 2;
    return std::max(len, 0);
}

void CCharacter::FormatSignature(int expanded) {
    m_signature[sizeof m_signature - 1] = 0;
    if (!m_signature[0]) return;
    std::memset(m_signatureShown, 0, sizeof m_signatureShown);
    const size_t n = std::strlen(m_signature);
    if (!expanded && n >= size_t(kSignatureCutBytes)) {
        size_t at = 0;
        for (int chars = 0; chars < kSignatureShortChars && at < n; ++chars) {
            const int bytes = GbkCharBytes(m_signature + at, n - at);
            if (bytes == 0) break;   // a lone lead byte is dropped
            at += size_t(bytes);
        }
        std::memcpy(m_signatureShown, m_signature, at);
        std::memcpy(m_signatureShown + at, "...", 4);
    } else {
        CopyTextCut(m_signatureShown, sizeof m_signatureShown, m_signature);
    }
    LayoutSignature();
}

void CCharacter::LayoutSignature() {
    m_signatureShown[sizeof m_signatureShown - 1] = 0;
    const char* t = m_signatureShown;
    const int n = static_cast<int>(std::strlen(t));
    const char* end = t + n;
    m_signLines = 1;
    m_signChars = 0;
    int count = 0, line = 0;
    int i = 0;
    while (i < n && line < kBubbleLineIndices) {
        if (t[i] == '\n') {
            m_signChars = std::max(m_signChars, count);
            count = 0;
            ++line;
            ++i;
            if (++m_signLines > 4) break;
            continue;
        }
        if (t[i] == kEsc) {
            i += EscapeLength(t + i, end);
            continue;
        }
        if (IsColourTag(t + i, end)) {
            i += 7;
            continue;
        }
        int bytes = GbkCharBytes(t + i, size_t(n - i));
        if (bytes == 0) bytes = 1;
        if ((count + bytes) * kSignCharWidth > kSignLineWidth) {
            m_signChars = std::max(m_signChars, count);
            count = bytes;
            ++line;
            i += bytes;
            if (++m_signLines > 4) break;
            continue;
        }
        count += bytes;
        i += bytes;
    }
    m_signChars = std::max(m_signChars, count);
}

bool CCharacter::HitTestSignature(int px, int py) {
    if (!m_signature[0]) return false;
    const bool inside = px >= m_signRect[0] && px <= m_signRect[0] + m_signRect[2] && py >= m_signRect[1] &&
                        py <= m_signRect[1] + m_signRect[3];
    FormatSignature(inside ? 1 : 0);
    return inside;
}
