#pragma once
// A console-like text view: a fixed ring of 100 entries drawn on a grid of character cells with
// its own font (Arial 12). An entry wraps onto as many rows as its cells need; the view follows
// new entries unless the reader scrolled back.
#include <cstdint>

#include "client/ui/control.h"
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"

class CTextTarget;
class WCanvas;

class CHistoryBox : public CControl {
public:
    static constexpr int kEntries = 100;
    static constexpr int kEntryBytes = 300;
    static constexpr int kTextBytes = 295;  // bytes kept of an added text

    CHistoryBox(void* parent, int x, int y, int w, int h);
    ~CHistoryBox();
    CHistoryBox(const CHistoryBox&) = delete;
    CHistoryBox& operator=(const CHistoryBox&) = delete;

    void Clear();
    void SetRect(int x, int y, int w, int h);
    // Draws with the caller's font from then on (kept, not copied: it must outlive its use
    // here); the grid follows its height. Measuring and drawing go through `target` when given.
    void SetFont(WFont* font, CTextTarget* target = nullptr);
    void AddLine(const char* text);
    void NewLine();
    int UpdateAtEnd();
    int ScrollUp();
    void ScrollDown();
    void PageUp();
    int PageDown();
    int ScrollToTop();
    int ScrollToEnd();
    int Draw(WCanvas* canvas);
    int DrawTo(CTextTarget& target);

    // Rows the entry takes: its visible bytes / cells per row + 1.
    int RowsOf(int entry) const;
    int EntryCount() const { return (m_write - m_first + kEntries) % kEntries; }

    char m_entries[kEntries][kEntryBytes] = {};
    int32_t m_charsPerLine = 0;
    int32_t m_visibleLines = 0;
    int32_t m_first = 0;
    int32_t m_write = 0;
    int32_t m_view = 0;
    uint8_t m_scrolledBack = 0;
    int32_t m_colour = 0xFFFFFF;
    WFont m_font;
    HFONT m_hfont = nullptr;

private:
    static int Next(int i) { return (i + 1) % kEntries; }
    static int Prev(int i) { return (i + kEntries - 1) % kEntries; }
    int FontHeight() const;
    void Recompute();
    WFont* m_drawFont = &m_font;
    CTextTarget* m_target = nullptr;
};
