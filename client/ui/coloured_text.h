#pragma once
// Coloured text: NUL-terminated GBK bytes with colour escapes, colour tags, hyperlinks and
// emote codes embedded. There is no parsed form: every drawer and line breaker walks the bytes
// itself with the small routines here, so that they all agree on the grammar.
//
// Every walker here is bounded twice: by the length it is given and by the terminating NUL.
// A lead byte whose trail byte would be that NUL is one invalid character that ends the walk.
#include <cstddef>
#include <cstdint>

constexpr unsigned char kEsc = 27;

// 0xRRGGBB to the engine's 16-bit 5-6-5 pixel.
inline uint16_t Rgb888ToRgb565(int c) {
    return static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}

inline bool IsLeadByte(unsigned char b) { return b >= 0x80; }

// Bytes of the character at p with `avail` bytes left before the end (NUL not counted):
// 1 for a single byte, 2 for a lead byte and its trail byte, 0 when the walk must end (no byte
// left, a NUL, or a lead byte without its trail byte).
inline int GbkCharBytes(const char* p, size_t avail) {
    if (avail == 0 || p[0] == 0) return 0;
    if (!IsLeadByte(static_cast<unsigned char>(p[0]))) return 1;
    if (avail < 2 || p[1] == 0) return 0;
    return 2;
}

// Removes a lone lead byte at the end of a text cut to a fixed size.
void CutHalfCharacter(char* text);

// Bounded copy of a text into a fixed buffer of `size` bytes (at most size - 1 bytes and the
// NUL), cut silently; a character halved by the cut is removed. Returns dst.
char* CopyTextCut(char* dst, size_t size, const char* src);

// ---- colour escapes -------------------------------------------------------------------------

// Which bytes may follow ESC as its letter; each consumer of coloured text has its own set.
enum class EscapeLetters {
    Alpha,       // 'A'-'Z', 'a'-'z', '[' and ']' (main-window drawers, ParseColorEscape, WrapTextLines)
    AlphaColon,  // the same and ':' (text box and chat list breakers and measurers, chat list drawer)
    ColonTo7F,   // any byte from ':' to 0x7F (text box drawer)
    Any,         // any byte (history box drawer, VisibleTextLength)
};

// How the three bracket forms are recognised: Strict checks every byte of the form, and an
// ESC '[' with a form digit that completes no form is no escape at all (the main-window
// drawers); StrictOrLetter checks every byte too, but there such an ESC '[' is the letter '['
// (the text box, chat list and history box drawers, where ESC '[' turns underlining on); Loose
// looks only at the '[', the form digit and the closing 'm' (line breakers and measurers of the
// text box, chat list and history box, and VisibleTextLength).
enum class EscapeBrackets { Strict, StrictOrLetter, Loose };

struct EscapeSyntax {
    EscapeLetters letters;
    EscapeBrackets brackets;
};
constexpr EscapeSyntax kMainWindowEscapes{EscapeLetters::Alpha, EscapeBrackets::Strict};

enum class EscapeForm { None, Bright, Default, Dark, Letter };

struct ColorEscape {
    EscapeForm form = EscapeForm::None;
    int length = 0;   // bytes including the ESC; 0 when no form starts here
    char code = 0;    // the digit of a bright or dark form, the letter of a letter form
};

// Recognises the escape at p (p[0] must be ESC for a match) with `avail` bytes before the end.
// A form counts only when all its bytes lie before the end.
ColorEscape MatchColorEscape(const char* p, size_t avail, EscapeSyntax syntax);

// The four letter tables, by consumer.
enum class LetterTable { MainWindow, TextBox, ChatList, HistoryBox };

// Looks a letter up in a table; false (colour untouched) when the table has no entry.
// 'N' is not in any table: callers handle it first as the default colour.
bool LookupLetterColour(LetterTable table, unsigned char letter, int* colour);

// The main window's letter table; 'N' gives FFFFFF here. Other bytes leave *colour untouched.
void ColorFromLetter(char letter, int* colour);

// Applies a recognised escape to the current colour: the bright and dark digits, the default
// form and 'N' give their colours; a letter looks in `table`; anything else changes nothing.
void ApplyColorEscape(const ColorEscape& esc, LetterTable table, int defaultColour, int* colour);

// Sets *colour to defaultColour; when text starts an escape (main-window rules) sets the colour
// it names and returns the bytes after the ESC (6, 8, 4 or 1); else 0.
int ParseColorEscape(const char* text, int defaultColour, int* colour);

// ---- colour tags ----------------------------------------------------------------------------

// A tag is " ^piv*" and a letter, all seven bytes before `end`.
bool IsColorTag(const char* text, const char* end);
// 7 when text starts a tag (the letters B C G M R W Y set *colour), else 0.
int ParseColorTag(const char* text, const char* end, int* colour);

// ---- emote codes ----------------------------------------------------------------------------

// '#' and one or two decimal digits before `end`: returns the bytes of the code (2 or 3) and
// the number in *number, else 0. Whether the icon exists is the drawer's question.
int ParseEmoteCode(const char* text, const char* end, int* number);

// ---- measuring and breaking -----------------------------------------------------------------

// Bytes of the text that are not part of an escape (loose rule, any letter).
int VisibleTextLength(const char* text);

// Bytes of the first line (up to the first LF) that are not part of an escape; the hover box's
// measure, also used to centre faded text.
int VisibleLineLength(const char* text);

// Copies text into dst (dstSize bytes, always NUL-terminated) broken into lines of about
// lineBytes bytes (escapes not counted). Returns where copying stopped because maxLines
// (when > 0) was reached, with "..." marking the cut; null when all of the text was copied or
// dst was full.
const char* WrapTextLines(char* dst, int dstSize, const char* text, int lineBytes, int maxLines);

// Reads a decimal integer the way "%d" does (leading white space, sign, digits), never past
// `end`; saturates instead of overflowing. False when no digit follows.
bool ReadDecimal(const char* p, const char* end, int* value);
