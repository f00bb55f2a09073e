#pragma once
// Hyperlinks inside coloured text: TAB and an opener, the colour in decimal, ',', the display
// text, '=' and up to three values separated by ',', then TAB and a closer.
//   "\t+16777215,Ann=1234\t-"  player 1234 shown as "Ann" in white
// Any closer ends any link; the opener decides the kind.

class CTextTarget;
class WCanvas;
class WFont;

constexpr char kLinkTab = '\t';

enum HyperlinkKind {
    kLinkNone = 0,
    kLinkPlayer = 1,  // '+' ... '-'
    kLinkItem = 2,    // '*' ... '/'
    kLinkKind3 = 3,   // '#' ... '$'
    kLinkKind4 = 4,   // '<' ... 'H'
    kLinkPet = 5,     // '(' ... ')'
};

struct HyperlinkInfo {
    unsigned char found;  // 1 when a complete link was parsed
    int kind;             // 1-5; 0 when not found
    int end;              // index just past the closer, from the link's start; -1 when not found
    int textStart;        // index of the display text; -1 when not found
    int textLength;       // bytes of display text up to the first '='; -1 when not found
    char text[200];       // the display text, at most 199 bytes
    int value1;           // the values after '='; -1 when not found. value2 and value3 are
    int value2;           // written only when present, so callers clear the record first.
    int value3;
};

bool IsLinkOpener(char c);
bool IsLinkCloser(char c);

bool IsHyperlinkStart(const char* text);
bool IsPlayerLink(const char* text);
bool IsItemLink(const char* text);
bool IsKind3Link(const char* text);
bool IsKind4Link(const char* text);
bool IsPetLink(const char* text);

// text points at a link's TAB. False when it starts no link; otherwise fills info and returns
// true, also for a malformed link (then info->found is 0).
bool ParseHyperlink(const char* text, HyperlinkInfo* info);

// True when byte pos of text lies inside a link (its TAB through its closer); gives the start
// (index of the TAB) and end (just past the closer) and parses it, each only when asked.
bool FindHyperlinkAt(const char* text, int pos, int* start, int* end, HyperlinkInfo* info);

// Whether pixel offset px falls inside the link's display text when every byte is taken as
// charWidth / 2 pixels wide; *code gets the character there (lead * 256 + trail for two bytes).
bool HyperlinkCharAt(const char* link, int charWidth, int px, short* code);

// Index just past the first TAB + closer at or after `from` in text (bounded by its NUL), or -1.
int FindLinkEnd(const char* text, int from);

// Draws the display text of the link at `link` underlined in white (the glyphs in the link's
// colour), from (*x, *y), advancing *x; *next gets the index just past the closer, or -1.
// With shadow, a black copy lies one pixel right and down. With cut > 0 the text is cut to fit
// what the caller has left of the line, ending in dots.
void DrawHyperlink(const char* link, WFont* font, WCanvas* canvas, int* x, int* y, int* next, bool shadow,
                   int cut);
void DrawHyperlink(const char* link, WFont* font, CTextTarget& target, int* x, int* y, int* next, bool shadow,
                   int cut);
