/*
 * Builds, draws and hit-tests a collapsible outline of text lines. The constructor reads the
 * file's text and Load turns it into nested nodes through the recursive ParseLevel, with entry
 * lines going to ReadEntry. Draw, RowAt and UpdateContentHeight each flatten the unfolded nodes
 * through CollectRows, so a row number means the same node in all three as long as no fold changes
 * in between. A click in RowAt changes a fold but not m_contentHeight, which ScrollCount and
 * RowAt's lower bound read; UpdateContentHeight must run after it.
 */
#include "client/quest/find_tree.h"

#include <cstdio>
#include <cstring>

#include "client/ui/animation.h"
#include "client/ui/complemented_file.h"
#include "client/ui/main_window_text.h"
#include "client/ui/picture.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

// Keeps each stored text within kTextMax bytes, the size Draw's label buffer is built for.
void Cut(std::string* s) {
    if (s->size() > CFindTree::kTextMax) s->resize(CFindTree::kTextMax);
}

}  // namespace

CFindTree::CFindTree(const char* path, CAnimation* icons, CPicture* selection) : m_icons(icons), m_selection(selection) {
    std::string text;
    if (path && ReadComplementedFile(path, &text)) Load(text);
}

void CFindTree::Load(const std::string& text) {
    m_root.children.clear();
    m_root.text.clear();
    m_root.expanded = 0;
    // The first line up to its LF, without the character before the LF, titles the root.
    const size_t lf = text.find('\n');
    size_t pos = text.size();
    if (lf == std::string::npos) {
        m_root.text = text;
    } else {
        // An LF at index 0 has no character before it, and lf - 1 would wrap round to the largest
        // size_t. For "Town\r\n" lf is 5, the title is "Town" and parsing starts at 6.
        m_root.text = text.substr(0, lf > 0 ? lf - 1 : 0);
        pos = lf + 1;
    }
    Cut(&m_root.text);
    // The returned position is not used: a later line without a TAB ends the outline, and what
    // follows it is not read.
    ParseLevel(text, pos, 0, &m_root);
    // The root is folded after a load, so the height here is one row, 17.
    UpdateContentHeight();
}

void CFindTree::ReadEntry(std::string text, CFindNode* node) {
    node->map = -1;
    // The length test comes before the subtraction in substr, which would wrap for a shorter text.
    if (!text.empty() && text.back() == ')' && text.size() >= kPositionLength) {
        const std::string tail = text.substr(text.size() - kPositionLength);
        int map = 0, x = 0, y = 0;
        char close = 0;
        // The fourth conversion proves that the third number ends right at the bracket.
        // "Smith(001,100,200)" gives map 1, x 100, y 200 and leaves "Smith".
        if (std::sscanf(tail.c_str(), "(%d,%d,%d%c", &map, &x, &y, &close) == 4 && close == ')') {
            node->map = map;
            node->x = x;
            node->y = y;
        }
        // The 13 characters go even when the scan fails; map then stays -1 and the node has no
        // position.
        text.resize(text.size() - kPositionLength);
    }
    Cut(&text);
    node->text = std::move(text);
}

// Recursion follows the TAB count, not a step of one. After a group with 1 TAB, a line with 3
// becomes its child; a following line with 2 ends that child's level but is still deeper than 1,
// so it becomes the child's sibling. As depths stop at kMaxDepth, a group at that depth finds
// nothing deeper and the recursion ends.
size_t CFindTree::ParseLevel(const std::string& text, size_t pos, int depth, CFindNode* parent) {
    while (pos < text.size()) {
        const size_t start = pos;
        const int tabs = OutlineDepth(text, &pos, kMaxDepth);
        // Gives back the start of the line, before its TABs, so that the caller counts them again
        // against its own depth.
        if (tabs <= depth) return start;
        size_t next = pos;
        std::string line = OutlineLine(text, pos, &next);
        auto node = std::make_unique<CFindNode>();
        if (!line.empty() && line[0] == '#') {
            ReadEntry(line.substr(1), node.get());
            // An entry takes no children: deeper lines right after it become its siblings in this
            // level.
            pos = next;
        } else {
            Cut(&line);
            node->text = std::move(line);
            pos = ParseLevel(text, next, tabs, node.get());
        }
        parent->children.push_back(std::move(node));
    }
    return pos;
}

void CFindTree::CollectRows(CFindNode& node, int depth, std::vector<std::pair<CFindNode*, int>>* rows) {
    rows->emplace_back(&node, depth);
    if (!node.expanded) return;
    for (auto& child : node.children) CollectRows(*child, depth + 1, rows);
}

int CFindTree::UpdateContentHeight() {
    std::vector<std::pair<CFindNode*, int>> rows;
    CollectRows(m_root, 0, &rows);
    m_contentHeight = int(rows.size()) * kRowHeight;
    return m_contentHeight;
}

// With 20 rows the content is 340 pixels high: (340 - 290) / 17 + 1 = 3, the rows beyond the 17
// that fit. Short content gives a negative count, raised to 0.
int CFindTree::ScrollCount() const {
    const int count = (m_contentHeight - kHeight) / kRowHeight + 1;
    return count > 0 ? count : 0;
}

std::string CFindTree::ShownText(const CFindNode& node) {
    const std::string& t = node.text;
    // Only the dot and the "t" are checked, the last two characters may be anything: "Smith.txt"
    // shows as "Smith". A node with children keeps its full text.
    if (node.children.empty() && t.size() >= 4 && t[t.size() - 4] == '.' && t[t.size() - 3] == 't')
        return t.substr(0, t.size() - 4);
    return t;
}

void CFindTree::Draw(WCanvas& canvas) {
    std::vector<std::pair<CFindNode*, int>> rows;
    CollectRows(m_root, 0, &rows);
    CMainWindowText* text = MainWindowText();
    const int right = m_x + kWidth;
    for (size_t r = m_scrollRow > 0 ? size_t(m_scrollRow) : 0; r < rows.size(); ++r) {
        const int y = m_y + (int(r) - m_scrollRow) * kRowHeight;
        // Only whole rows are drawn: the 17th ends at 289, an 18th would end at 306, past 290.
        if (y - m_y + kRowHeight > kHeight) break;
        const CFindNode& node = *rows[r].first;
        const int x = m_x + rows[r].second * kIndent;
        // Frame 2 marks a node without children, 1 an unfolded one, 0 a folded one.
        const int frame = node.children.empty() ? 2 : node.expanded ? 1 : 0;
        int iconW = 0;
        if (m_icons && m_icons->m_frames && frame < m_icons->m_frameCount) {
            iconW = m_icons->m_frames[frame].GetW();
            canvas.SetPos(x, y).Draw(m_icons->m_frames[frame], kDrawBlend);
        }
        char label[kTextMax + 1];
        std::snprintf(label, sizeof label, "%s", ShownText(node).c_str());
        const char* shown = DisplayText(label);
        const int textX = x + iconW + 2;
        if (int(r) + 1 == m_selectedRow) {
            int drawn = 0;
            if (text) text->DrawTextWrapped(textX, y, shown, int(kSelectedColour), right - textX, false, false, false, &drawn);
            // The selection picture is repeated at each pixel column across the width the text
            // call reported, stopping at the tree's right edge. Without a text service that width
            // stays 0 and nothing is marked.
            if (m_selection && m_selection->m_data)
                for (int hx = textX + 2; hx <= textX + drawn && hx < right; ++hx)
                    canvas.SetPos(hx, y).Draw(m_selection->m_sprite, kDrawBlend);
        } else if (text) {
            text->DrawTextWrapped(textX, y, shown, int(kRowColour), right - textX, false, false, false, nullptr);
        }
    }
}

bool CFindTree::RowAt(int px, int py, bool click, CFindNode** node) {
    *node = nullptr;
    if (px < m_x || px > m_x + kWidth || py < m_y || py > m_y + m_contentHeight) return false;
    // Rows count from 1 at the root and include those scrolled away: 40 pixels below the top with
    // m_scrollRow 3 gives 40 / 17 + 3 + 1 = 6.
    const int row = (py - m_y) / kRowHeight + m_scrollRow + 1;
    m_selectedRow = row;
    std::vector<std::pair<CFindNode*, int>> rows;
    CollectRows(m_root, 0, &rows);
    // Past the last row the selection has already moved, but the node is null and the m_found
    // fields keep the previous hit.
    if (row < 1 || row > int(rows.size())) return true;
    CFindNode* hit = rows[size_t(row - 1)].first;
    if (click) hit->expanded = hit->expanded ? 0 : 1;
    m_foundMap = hit->map;
    m_foundX = hit->x;
    m_foundY = hit->y;
    *node = hit;
    return true;
}
