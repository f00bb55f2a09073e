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
#include "client/ui/picture.h"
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

int GlyphWidth(const char* p, size_t avail) {
    const int bytes = GbkCharBytes(p, avail);
    return bytes == 2 ? 14 : 7;
}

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

bool MeasureWord(const char* text, int pos, int lineWidth, int* breakPos, int* room) {
    const int n = static_cast<int>(std::strlen(text));
    int sum = 0;
    for (int j = pos; j < n && IsWordChar(static_cast<unsigned char>(text[j])); ++j) {
        sum += GlyphWidth(text + j, size_t(n - j));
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

void CCharacter::LayoutSpeechBubble() {
    m_speech[sizeof m_speech - 1] = 0;
    std::memset(m_speechEmoteLines, 0, sizeof m_speechEmoteLines);
    char* t = m_speech;
    const int n = static_cast<int>(std::strlen(t));
    const char* end = t + n;
    // Chat channel tags are not emotes: "#88", "#89" and "#90"-"#99" show as digits.
    for (int i = 0; i + 2 < n; ++i) {
        if (t[i] != '#' || !IsDigit(t[i + 1]) || !IsDigit(t[i + 2])) continue;
        const int v = (t[i + 1] - '0') * 10 + (t[i + 2] - '0');
        if (v == 88 || v == 89 || v >= 90) {
            t[i] = '0';
            i += 2;
        }
    }
    m_speechLines = 1;
    m_speechWidth = 0;
    int widest = 0, cur = 0, line = 0, room = kBubbleWidth;
    bool prevWord = false;
    int i = 0;
    while (i < n && line < kBubbleLineIndices) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == '\n') {
            widest = std::max(widest, cur);
            cur = 0;
            room = kBubbleWidth;
            ++line;
            ++m_speechLines;
            ++i;
            prevWord = false;
            if (m_speechLines >= 5) break;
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
                if (!m_speechEmoteLines[line]) {
                    m_speechEmoteLines[line] = 1;
                    ++m_speechLines;
                }
                cur += kEmoteWidth;
                room = kBubbleWidth - cur;
            } else {
                widest = std::max(widest, cur);
                cur = kEmoteWidth;
                ++line;
                m_speechLines += 2;
                room = kBubbleWidth;
                if (line < kBubbleLineIndices) m_speechEmoteLines[line] = 1;
            }
            i += len;
            prevWord = false;
            if (m_speechLines > 4) break;
            continue;
        }
        if (IsColourTag(t + i, end)) {
            i += 7;
            prevWord = false;
            continue;
        }
        if (IsWordChar(c) && !prevWord) {
            int breakPos = 0;
            if (!MeasureWord(t, i, cur, &breakPos, &room)) {
                const bool inside = breakPos > i;
                const bool freshLine = cur == 0;
                if (!(freshLine && !inside)) {
                    // The part before the break stays on this line, the rest opens the next.
                    if (inside) cur += (breakPos - i) * GlyphWidth(t + i, size_t(n - i));
                    widest = std::max(widest, cur);
                    ++line;
                    ++m_speechLines;
                    cur = 0;
                    room = kBubbleWidth;
                    if (m_speechLines > 5) break;
                    if (inside) i = breakPos;
                    prevWord = false;
                    continue;
                }
            }
        }
        int bytes = GbkCharBytes(t + i, size_t(n - i));
        if (bytes == 0) bytes = 1;   // a lone lead byte at the end takes one glyph
        const int w = bytes == 2 ? 14 : 7;
        if (cur + w <= kBubbleWidth) {
            cur += w;
            room = kBubbleWidth - cur;
        } else {
            widest = std::max(widest, cur);
            cur = w;
            ++line;
            ++m_speechLines;
            room = kBubbleWidth;
            if (m_speechLines > 5) break;
        }
        prevWord = IsWordChar(c);
        i += bytes;
    }
    m_speechWidth = std::min(std::max(widest, cur), kBubbleWidth);
    // An emote or a broken word past the fourth line can count one line over; only five are
    // drawn, and the bubble is raised by its line count.
    m_speechLines = std::min(m_speechLines, 5);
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
