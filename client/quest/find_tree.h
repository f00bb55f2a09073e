#pragma once
// One outline of the NPC finder: a collapsible tree of text lines read from a file stored with
// every byte complemented (Find/npc.dat, Find/map.dat). The first line titles the root; every
// further line starts with TABs, its depth. A line starting with "#" is an entry, whose text
// may end in a 13-character position "(map,x,y)"; any other line is a group holding the deeper
// lines after it. The tree draws its shown rows with fold icons and finds the row under a point.
//
// The files are outside input: texts are cut to 99 characters, a text too short for a position
// has none, and nesting deeper than 32 levels is read at level 32, so that no file can exhaust
// the stack.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAnimation;
class CPicture;
class WCanvas;

struct CFindNode {
    int32_t map = -1;   // walk-to position; -1: none
    int32_t x = 0;
    int32_t y = 0;
    uint8_t expanded = 0;
    std::string text;
    std::vector<std::unique_ptr<CFindNode>> children;

    bool HasPosition() const { return map != -1; }
};

class CFindTree {
public:
    static constexpr int kWidth = 158;
    static constexpr int kHeight = 290;
    static constexpr int kIndent = 7;
    static constexpr int kRowHeight = 17;    // the standard text font's 15 pixels + 2
    static constexpr size_t kTextMax = 99;
    static constexpr size_t kPositionLength = 13;
    static constexpr int kMaxDepth = 32;
    static constexpr uint32_t kSelectedColour = 0xFFFF64;
    static constexpr uint32_t kRowColour = 0xFFFFFF;

    // Reads the outline `path` (through the open packs, then the game folder); a missing file
    // leaves only an empty root. The icons and the selection picture belong to the window.
    CFindTree(const char* path, CAnimation* icons, CPicture* selection);
    CFindTree(const CFindTree&) = delete;
    CFindTree& operator=(const CFindTree&) = delete;

    // Builds the tree from the outline's plain (complemented back) text.
    void Load(const std::string& text);
    // Reads an entry line's text (after its "#"): the position it ends with, removed.
    static void ReadEntry(std::string text, CFindNode* node);
    // The tree's place in the game area.
    void Place(int x, int y) {
        m_x = x;
        m_y = y;
    }
    // Rows shown x row height (the root and the children of every unfolded node).
    int UpdateContentHeight();
    // What a bar of the tree counts: (content height - 290) / row height + 1, at least 0.
    int ScrollCount() const;
    void Draw(WCanvas& canvas);
    // The row under a game-area point becomes the selected row; a click also folds or unfolds
    // its node. The node of that row (null for a row past the last); false when the point is
    // outside the tree.
    bool RowAt(int px, int py, bool click, CFindNode** node);
    // The text a row shows: an entry's ".t??" extension dropped.
    static std::string ShownText(const CFindNode& node);

    CFindNode m_root;
    int32_t m_x = 0, m_y = 0;
    int32_t m_scrollRow = 0;
    int32_t m_selectedRow = 0;        // 1-based over every shown row from the root; 0 none
    int32_t m_foundMap = -1, m_foundX = 0, m_foundY = 0;   // the node of the last row search
    int32_t m_contentHeight = kRowHeight;
    CAnimation* m_icons = nullptr;
    CPicture* m_selection = nullptr;

private:
    // Parses lines of more than `depth` TABs from `pos` under `parent`; returns where the first
    // line of `depth` TABs or fewer (or the end) starts.
    size_t ParseLevel(const std::string& text, size_t pos, int depth, CFindNode* parent);
    // The shown rows in drawing order, with their depth.
    void CollectRows(CFindNode& node, int depth, std::vector<std::pair<CFindNode*, int>>* rows);
};
