/*
 * Wraps a message into lines, builds the box's picture and shape, and paints both into a bitmap
 * the owner supplies. The constructor does the wrapping with the glyph meter; OnInitDialog then
 * has to run before Paint, since it supplies the background, size and shape. The mouse handlers
 * change the button's state and clear m_painted when it needs redrawing, which lets an unforced
 * Paint through once 33 ms have passed. A handler's true result tells the owner to close the box;
 * nothing here closes it.
 */
#include "launcher/msg_box.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/engine/font.h"
#include "platform/engine/messages.h"
#include "platform/win32/clock.h"

void CGlyphMeter::Attach(WFont* font) {
    m_font = font;
    height = font ? font->GetHeight() : 0;
    int widest = 0;
    if (font)
        for (uint32_t c = 0x20; c < 0x7F; ++c) widest = std::max(widest, GlyphAdvance(*font, c));
    // Rounded up to a multiple of 4: a widest glyph of 9 gives a cell of 12.
    cellWidth = (widest + 3) / 4 * 4;
}

int CGlyphMeter::CharWidth(uint32_t code) const {
    if (!m_font) return 0;
    int width = GlyphAdvance(*m_font, code);
    return width < cellWidth ? width : cellWidth;
}

CSkinMsgBox::CSkinMsgBox(const char* text) { LayoutText(text); }

// Adds up the word from position to the next blank, comma, period, line feed or two-byte
// character. With 200 already on the line, a word of 25 still fits (225) and one of 26 does not.
bool CSkinMsgBox::WordOverflows(const char* text, size_t position, int lineWidth) const {
    int sum = 0;
    for (size_t i = position; text[i]; ++i) {
        unsigned char c = uint8_t(text[i]);
        if (c == ' ' || c == ',' || c == '.' || c == '\n' || c >= 0x80) break;
        sum += m_meter.CharWidth(c);
    }
    return lineWidth + sum > kWrapWidth;
}

void CSkinMsgBox::LayoutText(const char* text) {
    if (!text) return;
    m_meter.Attach(&LauncherFont());
    m_lineCount = 0;
    std::memset(m_lines, 0, sizeof m_lines);
    std::memset(m_title, 0, sizeof m_title);
    int line = 0, column = 0, width = 0;
    bool wordOpen = false;
    size_t pos = 0;
    // A full line (49 bytes) goes on in the next one, so long numbers and paths stay whole.
    auto room = [&](int bytes) {
        // The 50th byte stays zero from the memset and ends the string. A two-byte character at
        // column 48 would need 50 bytes, so it moves on whole instead of being split.
        if (column + bytes <= kLineBytes - 1) return true;
        ++line;
        column = 0;
        width = 0;
        return line < kMaxLines;
    };
    while (text[pos] && line < kMaxLines) {
        unsigned char c = uint8_t(text[pos]);
        int counted;
        if (c >= 0x80) {
            // A high byte at the very end of the text is taken alone, so pos cannot step past the
            // terminator.
            int bytes = text[pos + 1] ? 2 : 1;
            if (!room(bytes)) break;
            std::memcpy(&m_lines[line][column], text + pos, size_t(bytes));
            counted = 14;
            column += bytes;
            pos += size_t(bytes);
        } else {
            if (std::isalpha(c)) {
                if (!wordOpen) {
                    wordOpen = true;
                    // Asked only at a word's first letter, so the word moves to the next line
                    // whole.
                    if (WordOverflows(text, pos, width)) {
                        ++line;
                        column = 0;
                        width = 0;
                        if (line >= kMaxLines) break;
                    }
                }
            } else {
                wordOpen = false;
            }
            if (!room(1)) break;
            m_lines[line][column] = char(c);
            counted = m_meter.CharWidth(c);
            ++column;
            ++pos;
        }
        width += counted;
    }
    std::snprintf(m_title, sizeof m_title, "%s", "Notice");
    // When the text runs out of lines, line is 5 here and the count is held at 5; the rest of the
    // text is dropped. An empty text counts as one blank line.
    m_lineCount = line + 1 > kMaxLines ? kMaxLines : line + 1;
}

void CSkinMsgBox::OnInitDialog(const std::string& folder) {
    m_ok.LoadBitmaps(288, 289, 290, 291);
    m_ok.x = 177;
    m_ok.y = 176;
    m_ok.width = 63;
    m_ok.height = 20;
    if (!m_background.LoadFile(folder + "/MB.bmp")) {
        // Without MB.bmp the box still shows: a plain framed panel of the usual size, with a sign
        // left of the text column (x 95 to 320) that the title and the OK button stand over.
        m_background.Create(326, 200);
        m_background.Fill(0, 0, 326, 200, Rgb565(1, 1, 1));
        m_background.Fill(2, 2, 322, 196, Rgb565(50, 70, 110));
        m_background.Frame(2, 2, 322, 196, Rgb565(200, 200, 220));
        m_background.Fill(26, 78, 48, 44, Rgb565(210, 160, 40));
        m_background.DrawText(LauncherFont(), "!", 48, 92, Rgb565(50, 70, 110));
    }
    m_width = m_background.Width();
    m_height = m_background.Height();
    m_shape = RegionMask(RegionFromBitmap(m_background), m_width, m_height);
}

bool CSkinMsgBox::Paint(CDib& target, int x, int y, bool force) {
    uint32_t now = timeGetTime();
    // Unforced, the box is drawn only when something of it changed (its button), at most every
    // 33 ms: a box that waits for the player costs nothing.
    if (!force && (m_painted || now - m_lastFrame < 33)) return false;
    CDib frame(m_width, m_height);
    if (m_background.Valid()) frame.Blit(m_background, 0, 0, 0, 0, m_width, m_height);
    m_ok.Draw(frame);
    WFont& font = LauncherFont();
    const WPixel565 white = Rgb565(255, 255, 255);
    frame.DrawText(font, m_title, 195, 43, white);
    for (int k = 0; k < m_lineCount; ++k) frame.DrawText(font, m_lines[k], 95, 74 + 20 * k, white);
    // Pixels outside the shape are left alone, so what the target held there stays visible. An
    // empty mask copies the whole rectangle.
    for (int j = 0; j < m_height; ++j)
        for (int i = 0; i < m_width; ++i)
            if (m_shape.empty() || m_shape[size_t(j) * m_width + i]) target.SetPixel(x + i, y + j, frame.Pixel(i, j));
    m_lastFrame = now;
    m_painted = true;
    return true;
}

uint32_t CSkinMsgBox::MillisecondsUntilPaint() const {
    if (m_painted) return kNothingDueMs;
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms,
    // leaving 1 to wait.
    const uint32_t since = timeGetTime() - m_lastFrame;
    return since >= 33 ? 0 : 33 - since;
}

bool CSkinMsgBox::OnLButtonDown(int x, int y) {
    if (m_ok.state != kButtonDisabled && m_ok.Contains(x, y)) {
        m_ok.state = kButtonPressed;
        m_painted = false;
    } else {
        m_dragging = true;
    }
    return false;
}

void CSkinMsgBox::OnMouseMove(int x, int y) {
    if (m_ok.state == kButtonDisabled) return;
    // The state is reset and then tested again, so only a net change asks for a redraw; moving
    // about within a hovered button asks for none.
    const int before = m_ok.state;
    if (m_ok.state == kButtonHover || m_ok.state == kButtonPressed) m_ok.state = kButtonNormal;
    if (m_ok.Contains(x, y)) m_ok.state = kButtonHover;
    if (m_ok.state != before) m_painted = false;
}

bool CSkinMsgBox::OnLButtonUp(int x, int y) {
    // Cleared before the button is tested, so a drag ends wherever the release falls.
    m_dragging = false;
    if (m_ok.state == kButtonDisabled || !m_ok.Contains(x, y)) return false;
    m_ok.state = kButtonHover;
    return true;
}

bool CSkinMsgBox::OnKeyDown(int key) { return key == VK_RETURN || key == VK_ESCAPE; }
