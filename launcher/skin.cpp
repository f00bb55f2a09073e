/*
 * Draws the launcher's controls into a frame the caller passes in and turns mouse positions into
 * scroll values. Loading stores bitmap pointers that may be null, and the draw methods skip a null
 * one. Drawing only reads the current state, so a change shows once the owner draws again. The
 * text box and the scroll bar don't know each other: an owner links them through onChange and
 * firstVisible.
 */
#include "launcher/skin.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/font.h"

void DrawTransparentBitmap(CDib& target, int x, int y, const CDib& source, int width, int height,
                           WPixel565 transparent) {
    target.BlitTransparent(source, x, y, width, height, transparent);
}

void CSkinButton::LoadBitmaps(int normal, int hover, int pressed, int disabled) {
    bitmaps[0] = ResourceBitmap(normal);
    bitmaps[1] = ResourceBitmap(hover);
    bitmaps[2] = ResourceBitmap(pressed);
    bitmaps[3] = ResourceBitmap(disabled);
}

void CSkinButton::Draw(CDib& target) const {
    if (state < 0 || state > 3 || !bitmaps[state]) return;
    DrawTransparentBitmap(target, x, y, *bitmaps[state], width, height, transparent);
}

void CSkinProgress::Init(int first, int middle, int last) {
    cells[0] = ResourceBitmap(first);
    cells[1] = ResourceBitmap(middle);
    cells[2] = ResourceBitmap(last);
}

// The division rounds down: with 15 cells, 50 percent fills 7, which Percent() reports as 46.
// cellCount must be set first, since at 0 nothing fills.
void CSkinProgress::SetPercent(int percent) { filledCells = percent * cellCount / 100; }

void CSkinProgress::Draw(CDib& target) const {
    // Read once, so the loop keeps one bound while a download thread changes the count.
    const int filled = filledCells;
    for (int i = 0; i < filled; ++i) {
        // The end cap appears only when the bar is full.
        const CDib* cell = i == 0 ? cells[0] : (i + 1 == cellCount ? cells[2] : cells[1]);
        if (cell) DrawTransparentBitmap(target, x + 11 * i, y, *cell, 11, 12, 0);
    }
}

CSkinScrollBar::CSkinScrollBar(int x, int y, int width, int height, int thumbBitmap)
    : trackX(x), trackY(y), trackWidth(width), trackHeight(height) {
    thumb = ResourceBitmap(thumbBitmap);
    if (thumb) {
        thumbWidth = thumb->Width();
        thumbHeight = thumb->Height();
        thumbX = trackX + trackWidth / 2 - thumbWidth / 2;
        thumbY = trackY;
    }
}

void CSkinScrollBar::SetRange(int newRange) {
    range = std::max(newRange, 0);
    // Neither moves the thumb nor calls onChange.
    if (position > range) position = range;
}

void CSkinScrollBar::MoveThumb(int py) {
    int travel = trackHeight - thumbHeight;
    thumbY = std::clamp(py, trackY, trackY + std::max(travel, 0));
    int offset = thumbY - trackY;
    // With a travel of 300 and a range of 40, offset 150 gives position 20. A thumb as tall as the
    // track leaves no travel, and the first test then avoids dividing by zero.
    position = (travel <= 0 || offset >= travel) ? range : offset * range / travel;
    if (onChange) onChange(range, position);
}

void CSkinScrollBar::OnLButtonDown(int px, int py) {
    // The thumb lies over the track, so it is tested first; a press elsewhere on the track jumps
    // there without starting a drag.
    if (px >= thumbX && px < thumbX + thumbWidth && py >= thumbY && py < thumbY + thumbHeight) {
        dragging = true;
    } else if (px >= trackX && px < trackX + trackWidth && py >= trackY && py < trackY + trackHeight) {
        MoveThumb(py);
    }
}

void CSkinScrollBar::OnMouseMove(int px, int py) {
    if (dragging) MoveThumb(py);
}

void CSkinScrollBar::Draw(CDib& target) const {
    if (thumb) DrawTransparentBitmap(target, thumbX, thumbY, *thumb, thumbWidth, thumbHeight, 0);
}

CSkinTextBox::CSkinTextBox(int x, int y, int width, int height) : m_x(x), m_y(y), m_width(width), m_height(height) {}

void CSkinTextBox::AddText(const char* text) {
    if (!text) return;
    // At least 2, so a two-byte character fits even in a very narrow box.
    const size_t limit = size_t(std::max(BytesPerLine(), 2));
    std::string line;
    for (const char* p = text; *p;) {
        if (*p == '\r' || *p == '\n') {
            m_lines.push_back(line);
            line.clear();
            ++p;
            continue;
        }
        // A high byte just before the terminator counts as one, so the copy never runs past the
        // end.
        size_t width = (uint8_t(*p) >= 0x80 && p[1]) ? 2 : 1;
        if (line.size() + width > limit) {
            m_lines.push_back(line);
            line.clear();
        }
        line.append(p, width);
        p += width;
    }
    if (!line.empty()) m_lines.push_back(line);
}

void CSkinTextBox::Clear() {
    m_lines.clear();
    // Otherwise Draw would skip the first lines of the next text.
    firstVisible = 0;
}

void CSkinTextBox::Draw(CDib& target) const {
    for (int i = 0; i < LinesPerPage() && firstVisible + i < LineCount(); ++i)
        target.DrawText(LauncherFont(), m_lines[size_t(firstVisible + i)].c_str(), m_x, m_y + 16 * i, 0);
}
