#pragma once
// The program's own modal message box: a small window titled with the caption that shows the
// text and an OK button, drawn with the engine's fonts, so that GBK text of any script shows as
// it does in the game (the system's box draws with the display's fonts, which seldom have it).
// Enter, Space, Esc, a click on OK or closing the window end it.
#include <string>
#include <vector>

class WCanvas;
class WWindow;

// Where the box's parts stand: its size, the text cut into lines (GBK), and the OK button.
struct WMessageBoxLayout {
    int width = 0;
    int height = 0;
    std::vector<std::string> lines;
    int textX = 0;
    int textY = 0;
    int lineHeight = 0;
    int buttonX = 0;
    int buttonY = 0;
    int buttonW = 0;
    int buttonH = 0;
};

// Lays the GBK text out: lines break at line feeds and, where a line would pass the box's
// width, before a word or between two-byte characters; a word wider than a line is cut.
WMessageBoxLayout LayoutMessageBox(const char* gbkText);
// Paints the box's picture at its layout's size into the canvas (made anew as needed), the OK
// button drawn held down or not.
void PaintMessageBox(WCanvas& canvas, const WMessageBoxLayout& layout, bool pressed);

// Shows the box, centred on the display (kept above `owner` when given), and returns once the
// player closed it: true. False, showing nothing, where there is no display to show it on.
bool WMessageBox(const char* gbkCaption, const char* gbkText, WWindow* owner = nullptr);
