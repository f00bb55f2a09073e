#pragma once
// The page view of the help book: breaks a help page into lines that fit its width (ASCII words
// wrap whole, two-byte GBK characters anywhere), draws the lines from the first visible one and
// draws the page's links in their colours, underlined, recording where each was drawn so that the
// window can follow a click on it.
//
// Page markup: LF ends a line, CR is not drawn, and a link is written
//   <#RRGGBB,[TARGET]LABEL#>
// where TARGET is a help page name or a map position "(map, x, y)"; a link with an empty target
// is drawn in its colour, not underlined, and takes no clicks.
//
// Link records are numbered in order of appearance: every link, and every further line of a
// label that wraps, takes the next record (the last record is reused once they run out).
#include <cstddef>
#include <cstdint>

#include "platform/engine/shapes.h"

class CTextTarget;
class WCanvas;
class WFont;

struct CHelpLink {
    static constexpr size_t kTextMax = 259;
    int32_t x = 0, y = 0;           // relative to the view's top-left
    int32_t width = 0, height = 0;  // 0 x 0 when not drawn this frame, or without target
    uint32_t colour = 0;            // 0xRRGGBB
    char label[kTextMax + 1] = {};
    char target[kTextMax + 1] = {};

    bool Contains(int px, int py) const {
        return width > 0 && height > 0 && target[0] && px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

// The line that underlines help links, shared by every page view: made on first use (length 12,
// white), resized and recoloured before each use, and freed when the program ends.
WLine& HelpUnderline();

class CHelpTextView {
public:
    static constexpr int kLines = 300;

    struct Line {
        int32_t start = 0;      // byte offset in the page text
        int32_t link = 0;       // the first link record the line draws
        int32_t continues = 0;  // the line begins inside a link's label
    };

    CHelpTextView(int x, int y, int width, int height);
    virtual ~CHelpTextView() = default;

    // Fills the line table and the links' colours, labels and targets; returns the index of the
    // last line (0 for a one-line page or no text).
    int Layout(const char* text, WFont* font, CHelpLink* links, int count);
    // Draws from the first visible line with the pen at (x, y); plain text in `colour`
    // (0xRRGGBB). Every record's rectangle is emptied first and filled for the links drawn.
    void Draw(WCanvas& canvas, const char* text, CHelpLink* links, int count, int x, int y, WFont* font,
              uint32_t colour);
    void Draw(CTextTarget& target, const char* text, CHelpLink* links, int count, int x, int y, WFont* font,
              uint32_t colour);
    // True when lineWidth plus the ASCII run from `start` (up to a blank, LF, a two-byte
    // character, a link start, or the end of a label) reaches the view's width.
    bool WordReachesEdge(const char* text, size_t length, WFont* font, size_t start, int lineWidth, bool inLabel) const;

    int LineCount() const { return m_lastLine + 1; }
    const Line& LineAt(int i) const { return m_lines[i]; }
    void SetFirstLine(int line) { m_firstLine = line; }
    int FirstLine() const { return m_firstLine; }
    int LineHeight(WFont* font) const;

    int32_t m_x, m_y, m_height, m_width;

private:
    Line m_lines[kLines];
    int32_t m_lastLine = 0;
    int32_t m_textEnd = 0;  // where layout stopped (the text after it is not drawn)
    int32_t m_firstLine = 0;
};
