#pragma once
// The help book's model and topic tree: the topic outline of help/help.txt, the folder
// descriptions of help/desc.dat and the page text of the selected topic (help/NNNN.dat), with
// the tree drawn as an indented list of folders and pages. The help window owns one and lends
// it its icon strip and highlight picture.
//
// Every help file is stored with each byte complemented and is outside input: titles, names and
// texts are cut to their buffers, pages to 10,239 bytes, and the outline's nesting is bounded so
// that no file can exhaust the stack.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/quest/help_text_view.h"

class CAnimation;
class CPicture;
class WCanvas;

// The entries of a help list file (descriptions, hyperlinks): every "#" starts one, its name
// the rest of that line and its value the whole next line (CR LF endings, the CR dropped);
// scanning goes on after the value line. A "#" on the last line gets an empty value.
struct HelpEntry {
    std::string name;
    std::string value;
};
std::vector<HelpEntry> ParseHelpEntries(const std::string& text);

// One line of the topic outline: a folder (with children) or a page topic.
class CHelpTopic {
public:
    static constexpr size_t kTitleMax = 99;
    int32_t m_number = -1;  // page number, -1 none
    uint8_t m_expanded = 0;
    std::string m_title;
    std::vector<std::unique_ptr<CHelpTopic>> m_children;
};

struct CHelpDescription {
    static constexpr size_t kNameMax = 99;
    static constexpr size_t kTextMax = 499;
    std::string name;
    std::string text;
};

class CHelpData {
public:
    static constexpr int kRowHeight = 17;
    static constexpr int kIndent = 7;
    static constexpr int kPageSize = 10240;  // the page text with its terminator
    static constexpr int kTitleSize = 256;
    static constexpr int kLinkRecords = 100;
    static constexpr int kMaxDepth = 32;  // deeper outline lines are read at this depth
    static constexpr uint32_t kHoverColour = 0xFFFF64;
    static constexpr uint32_t kRowColour = 0xFFFFFF;

    // ("help", 21, 56, 106, 329, ...) from the help window. With a null name nothing is read.
    CHelpData(const char* name, int x, int y, int width, int height, CAnimation* icons, CPicture* highlight);
    virtual ~CHelpData();
    CHelpData(const CHelpData&) = delete;
    CHelpData& operator=(const CHelpData&) = delete;

    // Reads the outline: its first line titles the root, the rest is parsed under it.
    void LoadTopicTree(const char* path);
    // Reads the folder descriptions ("#name" lines, each followed by its text line).
    void LoadDescriptions(const char* path);
    // Parses outline lines of more than `depth` TABs from `pos` under `parent`; returns where the
    // first line of `depth` TABs or fewer (or the end) starts.
    size_t ParseTopicLevel(const std::string& text, size_t pos, int depth, CHelpTopic* parent);

    void ResetSelection();
    // The tree scroll bar's position: the first row shown.
    void SetTopRow(int row);
    void Draw(WCanvas& canvas);
    // Selects the row under the point and loads its page; 1 inside the tree area, else 0.
    int ClickAt(int x, int y);
    // Marks the row under the point; 1 inside the tree area, else 0 (no row then).
    int HoverAt(int x, int y);
    // 17 x the rows the tree shows with its open folders; stored as the content height.
    int ContentHeight();
    // Reads a page into the page text (emptied first); false when it does not open.
    bool LoadPage(const char* path);
    // The label a topic's row shows (before the display conversion).
    std::string RowLabel(const CHelpTopic& topic) const;
    // The description named exactly `name`, or null.
    const CHelpDescription* FindDescription(const std::string& name) const;

    int32_t m_x = 0, m_y = 0;
    int32_t m_width = 0, m_height = 0;
    int32_t m_drawX = 0, m_drawY = 0;
    int32_t m_contentHeight = kRowHeight;
    int32_t m_clickCountdown = 0;
    int32_t m_topRow = 0;
    int32_t m_skip = 0;
    int32_t m_pathLength = 0;
    int32_t m_selectedRow = 0;
    int32_t m_selectedCountdown = 0;
    int32_t m_hoveredRow = 0;
    int32_t m_hoveredCountdown = 0;
    int32_t m_topicNumber = -1;
    uint8_t m_rowDrawn = 0;
    uint8_t m_titlePending = 0;
    CHelpTopic m_root;
    CAnimation* m_icons = nullptr;
    CPicture* m_highlight = nullptr;
    char m_scratch[256] = {};
    char m_pageText[kPageSize] = {};
    char m_pageTitle[kTitleSize] = {};
    std::vector<CHelpDescription> m_descriptions;
    CHelpLink m_links[kLinkRecords] = {};

private:
    // Walks the rows in display order, counting m_clickCountdown down; true once it reached 0.
    bool SelectRow(CHelpTopic& topic);
    void DrawTopic(WCanvas& canvas, const CHelpTopic& topic);
    static int CountRows(const CHelpTopic& topic);
    bool InTree(int x, int y) const;
};
