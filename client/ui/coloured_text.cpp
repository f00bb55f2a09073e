/*
 * Recognises, applies and measures the colour escapes, colour tags and emote codes embedded in
 * text bytes, and cuts or wraps such text to fixed sizes. Escapes take two steps: MatchColorEscape
 * classifies the bytes into a form, length and code under the caller's syntax, and
 * ApplyColorEscape turns that result into a colour through the tables. The measurers and
 * WrapTextLines use only the length from the first step. Nothing is kept between calls, so a
 * caller holds the current colour and position itself.
 */
#include "client/ui/coloured_text.h"

#include <climits>
#include <cstring>

// Walks from the start because a trail byte may also be 0x80 or more, so the last byte alone does
// not tell whether it is a lead byte or the end of a whole character.
void CutHalfCharacter(char* text) {
    if (!text) return;
    size_t i = 0;
    while (text[i] != 0) {
        if (IsLeadByte(static_cast<unsigned char>(text[i]))) {
            if (text[i + 1] == 0) {
                text[i] = 0;  // the lead byte lost its trail byte to the cut
                return;
            }
            i += 2;
        } else {
            ++i;
        }
    }
}

char* CopyTextCut(char* dst, size_t size, const char* src) {
    if (!dst || size == 0) return dst;
    size_t n = 0;
    if (src) {
        // n + 1 < size keeps one byte for the NUL: with size 4, "abcdef" gives "abc". A null src
        // or a size of 1 leaves an empty string.
        while (n + 1 < size && src[n] != 0) {
            dst[n] = src[n];
            ++n;
        }
    }
    dst[n] = 0;
    CutHalfCharacter(dst);
    return dst;
}

// ---- colour escapes -------------------------------------------------------------------------

static bool LetterAllowed(unsigned char c, EscapeLetters letters) {
    const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '[' || c == ']';
    switch (letters) {
    case EscapeLetters::Alpha: return alpha;
    case EscapeLetters::AlphaColon: return alpha || c == ':';
    case EscapeLetters::ColonTo7F: return c >= ':' && c <= 0x7F;
    case EscapeLetters::Any: return c != 0;
    }
    return false;
}

// Compares `pattern` against p, where '?' stands for any byte but NUL.
static bool MatchBytes(const char* p, size_t avail, const char* pattern) {
    const size_t n = std::strlen(pattern);
    if (avail < n) return false;
    for (size_t k = 0; k < n; ++k) {
        if (pattern[k] == '?') {
            if (p[k] == 0) return false;
        } else if (p[k] != pattern[k]) {
            return false;
        }
    }
    return true;
}

ColorEscape MatchColorEscape(const char* p, size_t avail, EscapeSyntax syntax) {
    ColorEscape esc;
    if (!p || avail == 0 || static_cast<unsigned char>(p[0]) != kEsc) return esc;
    // The bracket forms are tried before the letter rule, as '[' is itself an accepted letter in
    // the Alpha sets and would otherwise match as a two-byte escape. ESC [1;31m gives Bright,
    // length 7 and code '1' from p[5].
    if (syntax.brackets != EscapeBrackets::Loose) {
        if (MatchBytes(p, avail, "\x1b[1;3?m")) return {EscapeForm::Bright, 7, p[5]};
        if (MatchBytes(p, avail, "\x1b[2;37;0m")) return {EscapeForm::Default, 9, 0};
        if (MatchBytes(p, avail, "\x1b[3?m")) return {EscapeForm::Dark, 5, p[3]};
        // For the main-window drawers '[' and a form digit announce a bracket form: when it is
        // incomplete (cut at the end of the text, say) the ESC is dropped alone and the rest
        // drawn, rather than the '[' being taken as a letter.
        if (syntax.brackets == EscapeBrackets::Strict && avail >= 3 && p[1] == '[' && p[2] >= '1' && p[2] <= '3')
            return esc;
    } else if (avail >= 3 && p[1] == '[') {
        // Only the bracket, the form digit and the closing 'm' are looked at.
        if (p[2] == '1' && MatchBytes(p, avail, "\x1b[1???m")) return {EscapeForm::Bright, 7, p[5]};
        if (p[2] == '2' && MatchBytes(p, avail, "\x1b[2?????m")) return {EscapeForm::Default, 9, 0};
        if (p[2] == '3' && MatchBytes(p, avail, "\x1b[3?m")) return {EscapeForm::Dark, 5, p[3]};
    }
    if (avail >= 2 && LetterAllowed(static_cast<unsigned char>(p[1]), syntax.letters))
        return {EscapeForm::Letter, 2, p[1]};
    return esc;
}

namespace {
// The position in colour is the numeric value of LetterTable, so the columns must stay in the
// order of that enum. Letter 'e' differs by column: A956CE in the main window, FAD67E in the text
// box and chat list, no entry in the history box.
struct LetterRow {
    char letter;
    int colour[4];  // main window, text box, chat list, history box; -1 = no entry
};
constexpr int kNone = -1;
constexpr LetterRow kLetterRows[] = {
    {'A', {0xFF59FF, 0xFF59FF, kNone, kNone}},
    {'B', {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},
    {'C', {0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FFFF}},
    {'D', {0xEFD522, 0xEFD522, kNone, kNone}},
    {'E', {0xFC6805, 0xFC6805, kNone, kNone}},
    {'G', {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00}},
    {'H', {0xE8240F, 0xE8240F, kNone, kNone}},
    {'K', {0x7F7F7F, 0x7F7F7F, 0x7F7F7F, 0x7F7F7F}},
    {'M', {0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF}},
    {'R', {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}},
    {'W', {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {'Y', {0xFFFF00, 0xFFFF00, 0xFFFF00, 0xFFFF00}},
    {'a', {0x27F52C, 0x27F52C, kNone, kNone}},
    {'b', {0x00007F, 0x00007F, 0x00007F, 0x00007F}},
    {'c', {0x007F7F, 0x007F7F, 0x007F7F, 0x007F7F}},
    {'d', {0xF2B13C, 0xF2B13C, kNone, kNone}},
    {'e', {0xA956CE, 0xFAD67E, 0xFAD67E, kNone}},
    {'f', {0x14BFF4, 0x14BFF4, kNone, kNone}},
    {'g', {0x007F00, 0x007F00, 0x007F00, 0x007F00}},
    {'h', {0x9B170A, 0x9B170A, kNone, kNone}},
    {'k', {0x000000, 0x000000, 0x000000, 0x000000}},
    {'m', {0x7F007F, 0x7F007F, 0x7F007F, 0x7F007F}},
    {'p', {0xF076FC, 0xF076FC, kNone, kNone}},
    {'r', {0x7F0000, 0x7F0000, 0x7F0000, 0x7F0000}},
    {'w', {0xBFBFBF, 0xBFBFBF, 0xBFBFBF, 0xBFBFBF}},
    {'y', {0x7F7F00, 0x7F7F00, 0x7F7F00, 0x7F7F00}},
    {':', {0xEAEAEA, 0xEAEAEA, 0xEAEAEA, kNone}},
};
// Digits '0'..'7' of the dark form, '1'..'7' of the bright form.
constexpr int kDarkColours[8] = {0x000000, 0x7F0000, 0x007F00, 0x7F7F00,
                                 0x00007F, 0x7F007F, 0x007F7F, 0xBFBFBF};
// Entry 0 only keeps the digit usable as the index; ApplyColorEscape rejects digit 0 before
// reading it.
constexpr int kBrightColours[8] = {kNone, 0xFF0000, 0x00FF00, 0xFFFF00,
                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
}  // namespace

bool LookupLetterColour(LetterTable table, unsigned char letter, int* colour) {
    const int column = static_cast<int>(table);
    for (const LetterRow& row : kLetterRows) {
        if (static_cast<unsigned char>(row.letter) != letter) continue;
        if (row.colour[column] == kNone) return false;
        if (colour) *colour = row.colour[column];
        return true;
    }
    return false;
}

void ColorFromLetter(char letter, int* colour) {
    if (!colour) return;
    if (letter == 'N') {
        *colour = 0xFFFFFF;
        return;
    }
    LookupLetterColour(LetterTable::MainWindow, static_cast<unsigned char>(letter), colour);
}

// colour must not be null here; ParseColorEscape substitutes a local variable for a null one. The
// digits are range-checked because the patterns accept any byte but NUL in their place: ESC [3xm
// matches as a dark form, yet d is 72 and the colour stays.
void ApplyColorEscape(const ColorEscape& esc, LetterTable table, int defaultColour, int* colour) {
    const int d = esc.code - '0';
    switch (esc.form) {
    case EscapeForm::Bright:
        if (d >= 1 && d <= 7) *colour = kBrightColours[d];
        break;
    case EscapeForm::Default:
        *colour = defaultColour;
        break;
    case EscapeForm::Dark:
        if (d >= 0 && d <= 7) *colour = kDarkColours[d];
        break;
    case EscapeForm::Letter:
        if (esc.code == 'N')
            *colour = defaultColour;
        else
            LookupLetterColour(table, static_cast<unsigned char>(esc.code), colour);
        break;
    case EscapeForm::None:
        break;
    }
}

int ParseColorEscape(const char* text, int defaultColour, int* colour) {
    int local = defaultColour;
    if (!colour) colour = &local;
    *colour = defaultColour;
    if (!text) return 0;
    // Nine bytes, the length of the longest form, are enough to look at, so a long text is not
    // measured to its end for one escape.
    const ColorEscape esc = MatchColorEscape(text, strnlen(text, 9), kMainWindowEscapes);
    if (esc.form == EscapeForm::None) return 0;
    ApplyColorEscape(esc, LetterTable::MainWindow, defaultColour, colour);
    // The ESC itself is not counted: ESC [1;32m sets 00FF00 and returns 6.
    return esc.length - 1;
}

// ---- colour tags ----------------------------------------------------------------------------

bool IsColorTag(const char* text, const char* end) {
    if (!text || !end || end - text < 7) return false;
    if (std::memcmp(text, " ^piv*", 6) != 0) return false;
    const unsigned char c = static_cast<unsigned char>(text[6]);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int ParseColorTag(const char* text, const char* end, int* colour) {
    if (!IsColorTag(text, end)) return 0;
    // Stays -1 for a letter without a colour, such as 'A' or lowercase 'r'; the tag still counts
    // as 7 bytes while *colour keeps its value.
    int value = -1;
    switch (text[6]) {
    case 'B': value = 0x0000FF; break;
    case 'C': value = 0x00FFFF; break;
    case 'G': value = 0x00FF00; break;
    case 'M': value = 0xFF00FF; break;
    case 'R': value = 0xFF0000; break;
    case 'W': value = 0xFFFFFF; break;
    case 'Y': value = 0xFFFF00; break;
    default: break;
    }
    if (value >= 0 && colour) *colour = value;
    return 7;
}

// ---- emote codes ----------------------------------------------------------------------------

int ParseEmoteCode(const char* text, const char* end, int* number) {
    if (!text || !end || end - text < 2 || text[0] != '#') return 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(text[1])) return 0;
    int value = text[1] - '0';
    int length = 2;
    // At most two digits belong to the code, so "#123" gives 12 with length 3 and leaves the "3"
    // as text, while "#7a" gives 7 with length 2.
    if (end - text >= 3 && digit(text[2])) {
        value = value * 10 + (text[2] - '0');
        length = 3;
    }
    if (number) *number = value;
    return length;
}

// ---- measuring and breaking -----------------------------------------------------------------

static constexpr EscapeSyntax kLooseAnyEscapes{EscapeLetters::Any, EscapeBrackets::Loose};

// Bytes an escape at text[i] covers by the loose rule: the bracket forms, else ESC and its
// byte, or the ESC alone at the end.
static size_t LooseEscapeLength(const char* text, size_t i, size_t len) {
    const ColorEscape esc = MatchColorEscape(text + i, len - i, kLooseAnyEscapes);
    // The 1 covers an ESC that is the last byte; a length of 0 would keep the measuring loops
    // below on the same byte for good.
    return esc.length > 0 ? static_cast<size_t>(esc.length) : 1;
}

int VisibleTextLength(const char* text) {
    if (!text) return 0;
    const size_t len = std::strlen(text);
    int count = 0;
    for (size_t i = 0; i < len;) {
        if (static_cast<unsigned char>(text[i]) == kEsc) {
            i += LooseEscapeLength(text, i, len);
        } else {
            ++count;
            ++i;
        }
    }
    return count;
}

int VisibleLineLength(const char* text) {
    if (!text) return 0;
    const char* lf = std::strchr(text, '\n');
    // The length ends at the LF before the walk starts, so an escape pattern cannot reach over it
    // into the next line.
    const size_t len = lf ? static_cast<size_t>(lf - text) : std::strlen(text);
    int count = 0;
    for (size_t i = 0; i < len;) {
        if (static_cast<unsigned char>(text[i]) == kEsc) {
            i += LooseEscapeLength(text, i, len);
        } else {
            ++count;
            ++i;
        }
    }
    return count;
}

const char* WrapTextLines(char* dst, int dstSize, const char* text, int lineBytes, int maxLines) {
    if (!dst || dstSize <= 0) return nullptr;
    // Zeroing the whole buffer is what terminates the text: none of the exits below writes a NUL
    // of its own.
    std::memset(dst, 0, static_cast<size_t>(dstSize));
    if (!text || text[0] == 0) return nullptr;
    const int len = static_cast<int>(strnlen(text, INT_MAX / 2));
    // The last byte of dst is never written: the copy always ends in NUL.
    const int room = dstSize - 1;
    // limit is a position in text, not in dst: an inserted break moves it on by lineBytes and an
    // escape by its length. With lineBytes 4, "abcdefghij" breaks at i = 5 (limit 4) and i = 9
    // (limit 8), giving "abcde", "fghi" and "j".
    long limit = lineBytes;
    int i = 0, o = 0, lines = 0;
    while (i < len && o < room) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(c)) {
            // A two-byte character already breaks when it starts at the limit, where a single byte
            // still fits: with lineBytes 4, two such characters fill a line and the third, at i =
            // 4, starts the next.
            if (i >= limit) {
                dst[o++] = '\n';
                limit += lineBytes;
                ++lines;
                if (maxLines > 0 && lines >= maxLines) {
                    // The dots overwrite the last three bytes written, the new LF among them; k is
                    // tested because fewer than three may have been written.
                    for (int k = o - 3; k < o; ++k)
                        if (k >= 0) dst[k] = '.';
                    return text + i;
                }
                continue;
            }
            // A lead byte without its trail byte ends the walk; a character is copied only whole.
            if (GbkCharBytes(text + i, static_cast<size_t>(len - i)) != 2) return nullptr;
            if (o + 2 > room) return nullptr;
            dst[o++] = text[i];
            dst[o++] = text[i + 1];
            i += 2;
            continue;
        }
        if (c == kEsc) {
            // Escapes widen the line by their own length so they do not count towards it.
            const ColorEscape esc = MatchColorEscape(text + i, static_cast<size_t>(len - i),
                                                     kMainWindowEscapes);
            limit += esc.length;
        }
        if (i > limit) {
            const int lf = o;
            dst[o++] = '\n';
            limit += lineBytes;
            ++lines;
            if (maxLines > 0 && lines >= maxLines) {
                dst[lf] = '.';
                if (lf >= 1) dst[lf - 1] = '.';
                if (lf + 1 < room) dst[lf + 1] = '.';
                return text + i;
            }
            // i has not moved, so the same byte is looked at again under the raised limit.
            continue;
        }
        if (c == '\n') {
            ++lines;
            if (maxLines > 0 && lines >= maxLines) {
                dst[o] = '.';
                if (o + 2 < room) dst[o + 1] = dst[o + 2] = '.';
                // The LF that ended the last line is skipped, so the returned rest begins with the
                // next line.
                return text + i + 1;
            }
        }
        dst[o++] = static_cast<char>(c);
        ++i;
    }
    return nullptr;
}

bool ReadDecimal(const char* p, const char* end, int* value) {
    if (!p || !end) return false;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // The digit must follow the sign directly: "- 5" and a lone "+" fail here, with *value
    // untouched.
    if (p >= end || *p < '0' || *p > '9') return false;
    long long v = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        // Digits stop being added once v reaches 2^40, far above INT_MAX but small enough that the
        // last step cannot overflow a long long. The clamps below then saturate: "99999999999"
        // gives INT_MAX.
        if (v < 1LL << 40) v = v * 10 + (*p - '0');
        ++p;
    }
    // Negating before the clamps lets "-2147483648" come out exactly as INT_MIN.
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    if (value) *value = static_cast<int>(v);
    return true;
}
