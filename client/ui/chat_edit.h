#pragma once
// The one-line chat entry at the bottom of the game screen. It keeps a ring of the last 128
// submitted lines that the arrow keys recall (also by the typed prefix), edits player, item
// and pet links as single units, copies and pastes through the clipboard with links reduced to
// their display text, and hands each submitted line to a callback. No virtual operations: the
// game screen passes mouse, key and character input to it and draws it.
//
// Positions are canvas pixels; the owner adds any origin through DrawAt. Apart from links the
// line interprets no markup.
#include <cstdint>

#include "client/ui/control.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/messages.h"

class WCanvas;
class WFont;

// The submitted line and pasted text on their way, shared with the multi-line edit's paste;
// valid until the next submit or paste.
extern char g_editLineBuffer[1280];

class CChatEdit : public CControl {
public:
    static constexpr int kTextSize = 256;
    static constexpr int kHistorySize = 128;
    static constexpr int kMaxLimit = 251;
    using SubmitCallback = void (*)(const char* line);

    CChatEdit(void* parent, int x, int y, int width, int height);
    ~CChatEdit();
    CChatEdit(const CChatEdit&) = delete;
    CChatEdit& operator=(const CChatEdit&) = delete;

    // Clears the text, the whole history, the caret, the view and the blink counter.
    void ClearAll();
    // Replaces the text (cut to 255 bytes); caret at the end, view at the start.
    void SetText(const char* text);
    // Negative: no limit; at most 251.
    void SetMaxLength(int n);
    // Inserts at the caret, byte by byte; a text that begins with a link goes in only whole.
    void InsertText(const char* text);

    void Submit();
    void Copy();
    void Paste();
    // Esc: empties the text; the history stays and browsing restarts at the newest line.
    void Clear();
    void Home();
    void End();
    void Left();
    void Right();
    void Backspace();
    void Delete();
    void HistoryOlder();
    void HistoryNewer();
    void InsertChar(uint8_t byte);

    // 0 lead byte of a double-byte character, -1 its trail byte, 1 otherwise (also past the end).
    int CharKind(int pos) const;
    // Start of the player, item or pet link covering pos, else pos.
    int LinkStartAt(int pos) const;
    int Length() const;

    // Scrolling measures, in pixels of the usable width (width - 10).
    void ScrollToCaret(int pos);
    int FirstVisibleFor(int pos) const;
    int CharsFitting(int start, int pixels) const;

    // Keys and characters only while focused. All return 0.
    int OnKeyDown(int virtualKey, LPARAM keyData);
    int OnChar(int character, LPARAM keyData);
    int OnLButtonDown(WPARAM wParam, LPARAM point);

    // Draws at the control's own position; returns 0.
    int Draw(WCanvas& canvas);
    // Draws displaced by (dx, dy); returns 1.
    int DrawAt(WCanvas& canvas, int dx, int dy);

    int GlyphHeight() const { return m_glyphHeight; }
    int FirstVisible() const { return m_firstVisible < 0 ? 0 : m_firstVisible; }

    char m_text[kTextSize] = {};
    char m_history[kHistorySize][kTextSize] = {};
    int32_t m_lineWidth = 0;
    int32_t m_blockCount = 0;
    int32_t m_caret = 0;
    int32_t m_firstVisible = 0;  // -1 stands for 0
    int32_t m_newest = 0;
    int32_t m_browse = 0;
    int32_t m_prefixSearch = -1;
    int32_t m_blink = 0;
    uint8_t m_focused = 0;
    int32_t m_textColour = 0xFFFFFF;
    WFont* m_font = nullptr;  // owned by the font cache
    WBitmap m_highlight;
    uint8_t m_selectAll = 0;
    int32_t m_limit = 0;
    SubmitCallback m_onSubmit = nullptr;

private:
    // One step of the measures: a character, or a whole link shown as its display text.
    struct Unit {
        int start;
        int bytes;
        int width;
        bool link;
    };
    Unit UnitAt(int pos, int length) const;
    // The unit that ends at pos (pos > 0).
    Unit UnitBefore(int pos, int length) const;
    // The earliest first visible character (not before floor) from which the unit at pos (at
    // the end: the last one) is still drawn; -1 when everything from floor on fits.
    int FirstShown(int pos, int floor) const;
    int CharWidth(int pos, int length) const;
    int UsableWidth() const { return m_lineWidth - 10; }
    void RemoveBytes(int pos, int count);
    void RestartBrowsing();
    void Edited() {
        m_redrawAll = 1;
        m_selectAll = 0;
    }

    int32_t m_glyphHeight = 12;
};

// Copies text to out (outSize bytes, always terminated) with every player, item and pet link
// reduced to its display text.
void ReduceLinks(const char* text, char* out, int outSize);
