#pragma once
// The launcher's own message box: a small modal box painted from MB.bmp with the title
// "Notice", up to five word-wrapped lines of text and one OK button. The main dialog shows it
// over itself and hands it the mouse and keys while it is open.
#include <cstdint>
#include <vector>

#include "launcher/dib.h"
#include "launcher/skin.h"

class WFont;

// Measures single characters of a font.
class CGlyphMeter {
public:
    void Attach(WFont* font);
    // The width of the one character (a byte, or lead * 256 + trail), at most the cell width.
    int CharWidth(uint32_t code) const;
    int cellWidth = 0;
    int height = 0;

private:
    WFont* m_font = nullptr;
};

// "Nothing due" for the launcher loop's rest: a day, in milliseconds.
constexpr uint32_t kNothingDueMs = 86400000;

class CSkinMsgBox {
public:
    static constexpr int kMaxLines = 5;
    static constexpr int kLineBytes = 50;
    static constexpr int kWrapWidth = 225;

    // Lays the text out (a null text leaves the box empty).
    explicit CSkinMsgBox(const char* text);
    // Loads MB.bmp from the folder and the OK button's bitmaps; takes the box's shape.
    void OnInitDialog(const std::string& folder);
    // Paints the box into the target with its top-left at (x, y); skipped (returning false)
    // when nothing of the box changed since its last frame or fewer than 33 ms passed since
    // then, unless `force` is set, as it is when the owner has just composed a frame of its own
    // underneath or the box's window must be shown again.
    bool Paint(CDib& target, int x, int y, bool force = false);
    // How long until an unforced Paint would draw: 0 when it would now, a day when nothing of
    // the box waits to be drawn.
    uint32_t MillisecondsUntilPaint() const;

    // Mouse in box coordinates. Each returns true when the box closed (OK).
    bool OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    bool OnLButtonUp(int x, int y);
    // Enter and Esc close the box.
    bool OnKeyDown(int key);
    // True while a press outside the button drags the box.
    bool Dragging() const { return m_dragging; }

    int LineCount() const { return m_lineCount; }
    const char* Line(int i) const { return m_lines[i]; }
    const char* Title() const { return m_title; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint8_t>& Shape() const { return m_shape; }
    const CDib& Background() const { return m_background; }
    CSkinButton& OkButton() { return m_ok; }

private:
    void LayoutText(const char* text);
    bool WordOverflows(const char* text, size_t position, int lineWidth) const;

    int m_lineCount = 0;
    CDib m_background;
    int m_width = 326;
    int m_height = 200;
    CSkinButton m_ok;
    char m_title[50] = {};
    char m_lines[kMaxLines][kLineBytes] = {};
    CGlyphMeter m_meter;
    std::vector<uint8_t> m_shape;
    uint32_t m_lastFrame = 0;
    bool m_painted = false;
    bool m_dragging = false;
};
