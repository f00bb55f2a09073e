#pragma once
// The chat output of the game: a read-only list of coloured messages with links, emote icons
// and a sender tag per line. It shows either a live page that always ends with the newest
// line, or a browsed page the player scrolls. The game screen keeps one per chat tab.
//
// Every stored line begins with a marker byte (1 when its message began with '#', the channel
// icon of chat messages); the text follows from byte 1. A colour tag in a message is stored as
// ESC and its letter.
#include <cstdint>

#include "client/ui/line_ring.h"

class WCanvas;

class CChatList : public CLineRing {
public:
    static constexpr int kTextLeft = 7;  // the text area starts this far right of the corner
    static constexpr int kTextTop = 5;   // and this far below it

    // Font from the font cache (height 15, width 7); no buffers until SetCapacity.
    CChatList(void* parent, int x, int y, int w, int h, CEmoteIcons* emotes);
    ~CChatList() override = default;

    void SetCapacity(int lines, int bytes);
    // Empties the list; both pages back to line 0.
    void Clear();
    // Starts a new empty line and puts the live page on it (blanks the list).
    void NewLine();
    // Appends a message; tag is the sender's id (0 for none).
    void AddLine(const char* text, int tag);

    // Draws the live or browsed page; 1 when there are no buffers, else 0.
    int Draw(WCanvas* canvas);
    int DrawTo(CTextTarget& target);
    int DrawAt(WCanvas* canvas, int dx, int dy);
    int DrawAt(CTextTarget& target, int dx, int dy);

    // Browsed page, one line; 0 when the page wrapped round the ring, else 1.
    int ScrollUp();
    int ScrollDown();
    // The player's one-line scroll (the mouse wheel, Shift+Up/Down, the side panel's arrows):
    // ScrollUp/ScrollDown, and a page that moved is shown and no longer follows new lines; down
    // at the newest lines again the live page shows and follows them. Up stops once the page
    // shows the oldest line. True when the page moved.
    bool BrowseUp();
    bool BrowseDown();
    // Back to the newest lines: the live page shows and follows new lines again.
    void ShowLive();
    // Live page, a page at a time.
    void PageUp();
    void PageDown();
    void ScrollToTop();
    void ScrollToEnd();
    void UpdateAtEnd();
    // Rows shown (limited to what fits); the live page moves to the end. Returns its top line.
    int SetVisibleLines(int n);
    int GetHiddenLineCount() const;
    // Top line of a page of `rows` rows that ends with the newest line.
    int EndViewFor(int rows) const;

    // Pixel width of the line's header: up to the end of the underlined sender name.
    int GetHeaderWidth(int line) const;

    bool Contains(int x, int y) const;
    bool LineAt(int x, int y, int* line, int* upperRow) const;
    bool FindLinkAt(int x, int y, int* line, int* offset) const;
    bool GetPlayerLinkAt(int x, int y, int* id, char* name, unsigned size) const;
    bool GetItemLinkAt(int x, int y, int* value1, int* value2, int* value3) const;
    bool GetPetLinkAt(int x, int y, int* id) const;
    bool GetKind3LinkAt(int x, int y, int* value1, int* value2, int* value3) const;
    bool IsKind4LinkAt(int x, int y) const;
    bool GetKind4LinkTextAt(int x, int y, char* out) const;

    // Appends every held line and a line feed to the file; nothing when it cannot be opened.
    void AppendToFile(const char* path);

    void SetRect(int x, int y, int w, int h);
    void SetFont(WFont* font, CTextTarget* measure = nullptr);

    int32_t m_maxVisibleLines = 0;
    int32_t m_view = 0;
    int32_t m_browseView = 0;
    int32_t m_visibleLines = 0;
    int32_t m_shadow = 1;
    int32_t m_follow = 1;
    int32_t m_textWidth = 0;
    int32_t m_lineHeight = 0;
    int32_t m_changed = 1;
    void (*m_onAdd)() = nullptr;
    uint8_t m_browsing = 0;

protected:
    void DropOldest() override;

private:
    int Rows(int line) const { return m_lineTall[line] ? 2 : 1; }
    // Lines a page key moves the live page.
    int PageStep() const;
    // The rows left empty at the top of a page from `top` that ends with the newest line before
    // the page is full: a two-row line that did not fit stayed above it, and the newest line
    // keeps the bottom row.
    int FreeRowsAbove(int top) const;
    void Recompute();
    // The link of `kind` under the point, parsed; false when none starts there.
    bool LinkOfKindAt(int x, int y, bool (*isKind)(const char*), struct HyperlinkInfo* info) const;
};
