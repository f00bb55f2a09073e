#pragma once
// The common part of the text box and the chat list: a ring of fixed-size line buffers into
// which coloured text is broken by pixel width, with the per-line facts both keep (tall lines
// with big emotes, logged state, arrival time, sender tag).
//
// A stored line is the added text's bytes with the markup kept (escapes, links, emote codes);
// when a text is broken, the next line starts with the last colour escape seen, so colours
// carry over. The chat list keeps a marker byte in front of every line.
#include <cstdint>

#include "client/ui/control.h"

class CEmoteIcons;
class CTextTarget;
class WFont;

class CLineRing : public CControl {
public:
    static constexpr int kMaxLines = 300;
    static constexpr int kEmoteCell = 48;  // pixels an emote icon takes in a line

    CLineRing(void* parent, int x, int y, int w, int h);
    virtual ~CLineRing();
    CLineRing(const CLineRing&) = delete;
    CLineRing& operator=(const CLineRing&) = delete;

    // Lines held: from the oldest up to, not including, the line being written.
    int GetLineCount() const;
    // The text of a held line (from its first text byte); "" for an index outside the ring.
    const char* LineText(int line) const;
    // Ring index `steps` lines after (positive) or before (negative) `line`.
    int Step(int line, int steps) const;

    // Measuring and drawing go through `target` (the engine when null); tests pass a recorder
    // and a token font.
    void SetMeasureTarget(CTextTarget* target) { m_measure = target; }
    CTextTarget& Measure() const;
    int FontHeight() const;

    // Appends to `path` every line not yet logged, with the channel marks written out and the
    // colour escapes left out, and marks them logged.
    void AppendLog(const char* path);

    char** m_lines = nullptr;
    uint8_t m_expire = 0;  // text box: lines vanish 8 seconds after they arrived
    int32_t m_noLog = 0;
    CEmoteIcons* m_emotes = nullptr;
    uint8_t m_lineTall[kMaxLines] = {};
    uint8_t m_lineLogged[kMaxLines] = {};
    int32_t m_lineTime[kMaxLines] = {};
    int32_t m_lineTag[kMaxLines] = {};
    int32_t m_charsPerLine = 0;
    int32_t m_first = 0;
    int32_t m_write = 0;
    uint8_t m_scrolledBack = 0;
    int32_t m_colour = 0xFFFFFF;
    WFont* m_font = nullptr;
    int32_t m_ringSize = 0;
    int32_t m_lineBytes = 0;

protected:
    // Frees the old buffers and makes `lines` buffers of `bytes` + 1 (each outside 0-299
    // becomes 300; 0 lines makes one).
    void AllocateRing(int lines, int bytes);
    void FreeRing();
    // Empties every buffer and the per-line facts; indices back to 0.
    void ClearRing();

    // Breaks `text` into lines at `width` pixels (see the text box and chat list for the two
    // rule sets, chosen by m_chatRules). Returns false when nothing could be stored.
    void BreakText(const char* text, int tag, int width);

    // Moves the oldest line on; the views that stood on it move with it.
    virtual void DropOldest();
    // Index of the first text byte of a line (0, or 1 behind the chat list's marker).
    int TextStart() const { return m_chatRules ? 1 : 0; }
    bool HasIcon(int n) const;
    bool IsEmpty() const { return m_first == m_write; }

    bool m_chatRules = false;
    CTextTarget* m_measure = nullptr;

private:
    struct Breaker;
    friend struct Breaker;
};

// Hit test shared by both views: walks a stored line from `x0` counting every byte as half the
// font height (escapes nothing, a link its display bytes, an emote code `emoteWidth` when
// non-zero); the offset of the link (its TAB) or byte under `px`, or -1.
int FindOffsetAt(const char* line, int x0, int px, int fontHeight, int emoteWidth);
