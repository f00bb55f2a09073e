#pragma once
// The read-only multi-line text view of the toolkit: coloured text with links and animated
// emotes, broken into lines by pixel width and kept in a ring that drops its oldest line when
// full. The owner scrolls it and asks it which link lies under a click. In expire mode (the
// game screen's floating message box) a line vanishes 8 seconds after it arrived and every
// glyph gets a dark translucent backing.
#include <cstdint>

#include "client/ui/line_ring.h"
#include "platform/engine/bitmap.h"

class CFontDesc;
class WCanvas;

class CTextBox : public CLineRing {
public:
    static constexpr int kRowHeight = 16;  // rows are 16 pixels whatever the font
    static constexpr int kExpireSeconds = 8;

    // Font from the font cache by desc (height 15, width 7 when null). No buffers until
    // SetCapacity.
    CTextBox(void* parent, int x, int y, int w, int h, CEmoteIcons* emotes, const CFontDesc* desc);
    ~CTextBox() override = default;

    // `lines` line buffers of `bytes` bytes; each value outside 0-299 becomes 300.
    void SetCapacity(int lines, int bytes);
    void Clear();
    // Appends the text as one or more lines.
    void AddText(const char* text);

    // Draws the page; 1 when there are no buffers, else 0.
    int Draw(WCanvas* canvas);
    int DrawTo(CTextTarget& target, WCanvas* canvas);
    // Draws moved by (dx, dy); returns 1.
    int DrawAt(WCanvas* canvas, int dx, int dy);
    int DrawAt(CTextTarget& target, WCanvas* canvas, int dx, int dy);

    int GetVisibleLineCount() const;
    // Lines between the oldest and the view; -1 when empty.
    int GetViewLine() const;

    void ScrollUp();
    void ScrollDown();
    void PageUp();
    void PageDown();
    void ScrollToTop();
    void ScrollToEnd();
    // Puts the view n lines below the oldest; -1 (view unchanged) when there is no such line.
    int ScrollToLine(int n);
    void UpdateAtEnd();

    void SetRect(int x, int y, int w, int h);
    // Shows as many rows as the box's height holds (rows are kRowHeight tall, whatever the
    // font), so that no row is left empty below the last one shown.
    void FillHeight() { m_visibleLines = m_height / kRowHeight; }
    // Starts a new empty line and puts the view on it.
    void NewLine();
    // Uses another font (and measuring target) from now on; the metrics follow its height.
    void SetFont(WFont* font, CTextTarget* measure = nullptr);

    bool Contains(int x, int y) const;
    bool LineAt(int x, int y, int* line, int* column) const;
    bool FindLinkAt(int x, int y, int* line, int* offset) const;
    bool IsKind4LinkAt(int x, int y) const;
    // Copies the link's display text into out (at most 199 bytes, no NUL: the caller clears it).
    bool GetKind4LinkTextAt(int x, int y, char* out) const;
    bool GetKind3LinkAt(int x, int y, int* value1, int* value2, int* value3) const;

    // m_width (of the control) is the line width in pixels.
    int32_t m_visibleLines = 0;
    int32_t m_view = 0;
    WBitmap m_backing;  // 6 x 14 black tile behind expire-mode glyphs

protected:
    void DropOldest() override;

private:
    void Recompute(int rowPitch);
};
