/*
 * Finds, parses and draws links embedded in a text line. The tests for opener and closer
 * characters are the base on which ParseHyperlink and both searches find a link's ends.
 * FindHyperlinkAt maps a byte position to the link around it and can pass that link on to
 * ParseHyperlink, while HyperlinkCharAt parses first and then turns a pixel offset into a
 * character. DrawHyperlink walks the bytes itself and tells the caller where the text goes on.
 * Nothing is kept between calls.
 */
#include "client/ui/hyperlink.h"

#include <cstring>

#include "client/ui/coloured_text.h"
#include "client/ui/text_target.h"

bool IsLinkOpener(char c) { return c == '+' || c == '*' || c == '#' || c == '<' || c == '('; }
bool IsLinkCloser(char c) { return c == '-' || c == '/' || c == '$' || c == 'H' || c == ')'; }

static bool StartsWith(const char* text, char opener) {
    return text && text[0] == kLinkTab && text[1] == opener;
}

bool IsHyperlinkStart(const char* text) {
    return text && text[0] == kLinkTab && text[1] != 0 && IsLinkOpener(text[1]);
}
bool IsPlayerLink(const char* text) { return StartsWith(text, '+'); }
bool IsItemLink(const char* text) { return StartsWith(text, '*'); }
bool IsKind3Link(const char* text) { return StartsWith(text, '#'); }
bool IsKind4Link(const char* text) { return StartsWith(text, '<'); }
bool IsPetLink(const char* text) { return StartsWith(text, '('); }

// Expects a character that IsLinkOpener accepts: '<' has no case of its own and gets its kind from
// the default.
static int KindOf(char opener) {
    switch (opener) {
    case '+': return kLinkPlayer;
    case '*': return kLinkItem;
    case '#': return kLinkKind3;
    case '(': return kLinkPet;
    default: return kLinkKind4;
    }
}

static void SetNotFound(HyperlinkInfo* info) {
    info->found = 0;
    info->kind = kLinkNone;
    info->end = info->textStart = info->textLength = -1;
    info->value1 = info->value2 = info->value3 = -1;
}

// One pass notes the first ',' and '=' and the next two commas, then settles everything at the
// first closer. For "\t+255,Ann=7,8\t-" c is 6, e is 9, p1 is 10 and p2 is 12, which gives
// textLength 3 and end 15.
bool ParseHyperlink(const char* text, HyperlinkInfo* info) {
    if (!text || !IsHyperlinkStart(text) || !info) return false;
    info->kind = KindOf(text[1]);
    const int len = static_cast<int>(std::strlen(text));
    int c = -1, e = -1, p1 = -1, p2 = -1, p3 = -1;
    for (int i = 0; i < len; ++i) {
        const char b = text[i];
        // A comma inside the display text changes nothing, because c is already set and e is not;
        // only commas after the '=' separate values.
        if (b == ',') {
            if (c < 0) c = i + 1;
            if (e >= 0) {
                if (p2 < 0)
                    p2 = i + 1;
                else if (p3 < 0)
                    p3 = i + 1;
            }
        } else if (b == '=') {
            if (e < 0) {
                e = i;
                if (i + 1 < len) p1 = i + 1;
            }
        } else if (b == kLinkTab && i + 1 < len && IsLinkCloser(text[i + 1])) {
            // A link whose '=' comes before its display text has no display text: malformed.
            if (c < 0 || e < 0 || p1 < 0 || e < c) break;
            const int end = i + 2;
            const char* linkEnd = text + i;
            info->found = 1;
            info->end = end;
            info->textStart = c;
            info->textLength = e - c;
            std::memset(info->text, 0, sizeof info->text);
            // The zeroed last byte ends the string. textLength keeps the full length and can
            // exceed what text holds.
            const int n = info->textLength < 199 ? info->textLength : 199;
            std::memcpy(info->text, text + c, static_cast<size_t>(n));
            CutHalfCharacter(info->text);
            // Values are read only from the link's own bytes.
            ReadDecimal(text + p1, linkEnd, &info->value1);
            if (p2 >= 0) ReadDecimal(text + p2, linkEnd, &info->value2);
            if (p3 >= 0) ReadDecimal(text + p3, linkEnd, &info->value3);
            return true;
        }
    }
    // Takes back the kind set above; info->text stays as the caller left it.
    SetNotFound(info);
    return true;
}

int FindLinkEnd(const char* text, int from) {
    if (!text || from < 0) return -1;
    const int len = static_cast<int>(std::strlen(text));
    for (int k = from; k + 1 < len; ++k)
        if (text[k] == kLinkTab && IsLinkCloser(text[k + 1])) return k + 2;
    return -1;
}

bool FindHyperlinkAt(const char* text, int pos, int* start, int* end, HyperlinkInfo* info) {
    if (!text || text[0] == 0) return false;
    const int len = static_cast<int>(std::strlen(text));
    if (pos < 0 || pos >= len) return false;
    // The nearest TAB at or before pos that opens or closes a link decides the case; a TAB before
    // another character is passed over.
    for (int j = pos; j >= 0; --j) {
        if (text[j] != kLinkTab || j + 1 >= len) continue;
        int linkStart = -1, linkEnd = -1;
        if (IsLinkOpener(text[j + 1])) {
            linkStart = j;
            linkEnd = FindLinkEnd(text, j);
            if (linkEnd < 0) return false;
        } else if (IsLinkCloser(text[j + 1])) {
            // With the closer's TAB at 7 and its character at 8, pos 7 and 8 still belong to the
            // link and pos 9 does not.
            if (j < pos - 1) return false;  // pos lies after this link, not inside it
            linkEnd = j + 2;
            for (int k = j - 1; k >= 0; --k) {
                if (text[k] == kLinkTab && IsLinkOpener(text[k + 1])) {
                    linkStart = k;
                    break;
                }
            }
            if (linkStart < 0) return false;
        } else {
            continue;
        }
        if (start) *start = linkStart;
        if (end) *end = linkEnd;
        // A true return only says where the link lies; info->found tells whether it is well
        // formed.
        if (info) ParseHyperlink(text + linkStart, info);
        return true;
    }
    return false;
}

bool HyperlinkCharAt(const char* link, int charWidth, int px, short* code) {
    HyperlinkInfo info{};
    if (!ParseHyperlink(link, &info) || !info.found) return false;
    const int half = charWidth / 2;
    // A charWidth of 0 or 1 halves to 0 and must stop here, before the division by half.
    if (half <= 0 || px < 0) return false;
    if (info.textLength * half < px) return false;
    if (code) {
        // With charWidth 12 and px 13, half is 6 and n is 2, the third byte. The bytes come from
        // link because info.text stops at 199.
        const int n = px / half;
        const char* t = link + info.textStart;
        for (int k = 0; k < info.textLength;) {
            const unsigned char b = static_cast<unsigned char>(t[k]);
            if (IsLeadByte(b) && k + 1 < info.textLength) {
                // Both halves of a two-byte character give the same code.
                if (n == k || n == k + 1) {
                    *code = static_cast<short>(b * 256 + static_cast<unsigned char>(t[k + 1]));
                    break;
                }
                k += 2;
            } else {
                if (n == k) {
                    *code = static_cast<short>(b);
                    break;
                }
                ++k;
            }
        }
    }
    return true;
}

// ---- drawing ----------------------------------------------------------------------------------

void DrawHyperlink(const char* link, WFont* font, CTextTarget& t, int* x, int* y, int* next, bool shadow,
                   int cut) {
    if (next) *next = -1;
    if (!IsHyperlinkStart(link) || !font || !x || !y) return;

    // While the link is drawn a marking canvas marks; the caller's state comes back after.
    const int savedChange = t.GetChange();
    // From here on a return must pass the SetChange at the end, or the caller's state is lost.
    if (savedChange != 0) t.SetChange(1);

    const int total = static_cast<int>(std::strlen(link));
    const int closerEnd = FindLinkEnd(link, 0);
    const int linkLength = closerEnd > 0 ? closerEnd : total;
    const char* comma = static_cast<const char*>(std::memchr(link, ',', static_cast<size_t>(linkLength)));
    int colour = 0xFFFFFF;
    ReadDecimal(link + 2, link + linkLength, &colour);
    // Without a comma the start lies at the link's end, so the drawing loop never runs.
    const int textStart = comma ? static_cast<int>(comma - link) + 1 : linkLength;
    // For "\t+16777215,Ann=1234\t-" linkLength is 21 and textStart 11, so a cut of 10 gives 21 + 5
    // - 10 = 16. Bytes from 13 on become dots, and "An." is drawn before the '=' at 14 ends the
    // text.
    const int limit = cut > 0 ? linkLength + textStart / 2 - cut : linkLength;
    const bool player = link[1] == '+';
    const int fontHeight = t.FontHeight(font);
    const WPixel pixel = Rgb888ToRgb565(colour);
    // The display text never runs past the closer's TAB.
    const int textEnd = closerEnd > 0 ? closerEnd - 2 : total;

    auto drawOne = [&](unsigned code) {
        const int advance = t.DrawGlyph(font, code, pixel, *x, *y, kDrawGlyph);
        t.DrawUnderline(*x, *y + fontHeight + 2, advance, 0xFFFF, kDrawOpaque);
        if (shadow) {
            t.DrawGlyph(font, code, 0x0000, *x + 1, *y + 1, kDrawGlyph);
            t.DrawUnderline(*x + 1, *y + fontHeight + 3, advance, 0x0000, kDrawOpaque);
        }
        *x += advance;
    };

    int i = textStart;
    bool ended = false;
    while (i < textEnd) {
        const char b = link[i];
        if (b == '=') {
            // A player's name may hold '=': there the text runs to the last '=' of the link.
            bool ends = true;
            // In "\t+1,A=B=7\t-" another '=' follows the first, so a player link draws "A=B";
            // other kinds stop at the first.
            if (player) {
                for (int k = i + 1; k < textEnd; ++k)
                    if (link[k] == '=') {
                        ends = false;
                        break;
                    }
            }
            if (ends) {
                ended = true;
                break;
            }
        }
        // Bytes past the limit are stepped over undrawn, since the loop must still reach the '='
        // for *next to be set.
        if (i >= limit) {
            ++i;
            continue;
        }
        if (cut > 0 && i >= limit - 3) {
            drawOne('.');
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(b);
        // A lead byte right before '=' is drawn alone; pairing them would swallow the '=' that
        // ends the text.
        if (IsLeadByte(c) && i + 1 < textEnd && link[i + 1] != '=') {
            drawOne(c * 256u + static_cast<unsigned char>(link[i + 1]));
            i += 2;
        } else {
            drawOne(c);
            ++i;
        }
    }
    if (ended && next) *next = FindLinkEnd(link, i);
    t.SetChange(savedChange);
}

void DrawHyperlink(const char* link, WFont* font, WCanvas* canvas, int* x, int* y, int* next, bool shadow,
                   int cut) {
    CEngineTextTarget target(canvas);
    DrawHyperlink(link, font, target, x, y, next, shadow, cut);
}
