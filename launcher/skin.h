#pragma once
// The launcher's skin widgets: bitmap buttons, the segmented progress bar, and a scroll bar and
// paged text box that the main dialog builds but never shows. All treat pure black as
// transparent and are drawn by their owner into its frame.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/dib.h"

// Draws the source's top-left width x height at (x, y), leaving out the transparent colour.
void DrawTransparentBitmap(CDib& target, int x, int y, const CDib& source, int width, int height,
                           WPixel565 transparent);

enum SkinButtonState { kButtonNormal = 0, kButtonHover = 1, kButtonPressed = 2, kButtonDisabled = 3 };

class CSkinButton {
public:
    // Loads the normal, hover, pressed and disabled bitmaps from the program's resources.
    void LoadBitmaps(int normal, int hover, int pressed, int disabled);
    // Draws the bitmap of the current state; a bitmap that did not load draws nothing.
    void Draw(CDib& target) const;
    // Bounds included, as the owners' hit tests count them.
    bool Contains(int px, int py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }

    int x = 0, y = 0, width = 0, height = 0;
    // Set by the update check's thread too (Start lights up when it ends), drawn by the UI thread.
    std::atomic<int> state{kButtonNormal};
    WPixel565 transparent = 0;
    const CDib* bitmaps[4] = {};
    std::function<void()> action;
};

class CSkinProgress {
public:
    void Init(int first, int middle, int last);
    // Filled cells = p x cells / 100.
    void SetPercent(int percent);
    // The percentage the bar shows: filled cells x 100 / cells.
    int Percent() const { return cellCount > 0 ? filledCells * 100 / cellCount : 0; }
    void Draw(CDib& target) const;

    int x = 0, y = 0;
    // Set by the download threads, drawn by the UI thread.
    std::atomic<int> filledCells{0};
    int cellCount = 0;
    const CDib* cells[3] = {};
};

class CSkinScrollBar {
public:
    CSkinScrollBar(int x, int y, int width, int height, int thumbBitmap);
    void SetRange(int range);
    void OnLButtonDown(int px, int py);
    void OnMouseMove(int px, int py);
    void OnLButtonUp() { dragging = false; }
    void Draw(CDib& target) const;

    int trackX, trackY, trackWidth, trackHeight;
    int thumbX = 0, thumbY = 0, thumbWidth = 0, thumbHeight = 0;
    bool dragging = false;
    const CDib* thumb = nullptr;
    int position = 0, range = 0;
    std::function<void(int range, int position)> onChange;

private:
    void MoveThumb(int py);
};

class CSkinTextBox {
public:
    CSkinTextBox(int x, int y, int width, int height);
    // Cuts the text into lines of at most BytesPerLine bytes, at CR and LF (dropped), keeping
    // two-byte characters together.
    void AddText(const char* text);
    void Clear();
    void Draw(CDib& target) const;
    int LineCount() const { return int(m_lines.size()); }
    const std::string& Line(int i) const { return m_lines[size_t(i)]; }
    int BytesPerLine() const { return (m_width / 14) * 2; }
    int LinesPerPage() const { return m_height / 16; }
    int firstVisible = 0;

private:
    int m_x, m_y, m_width, m_height;
    std::vector<std::string> m_lines;
};
