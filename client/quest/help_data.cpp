/*
 * Loads an outline of help topics and their descriptions, draws the outline as an expandable tree
 * and fetches the page behind a clicked row. The constructor parses both files; ClickAt walks the
 * tree to select a row and fills m_pageText, and the next Draw fills m_pageTitle. Rows count from
 * 1 at the root, and only expanded topics add their children; CountRows, SelectRow and DrawTopic
 * must agree on that. After a topic opens or closes, ContentHeight has to be called, because
 * InTree tests the mouse against the height it stores.
 */
#include "client/quest/help_data.h"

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

constexpr const char* kRootLabel = "Help System";

std::string Cut(std::string s, size_t max) {
    if (s.size() > max) s.resize(max);
    return s;
}

// size must be at least 1: for 0, size - 1 would wrap to a huge number. Longer text is cut to
// leave room for the closing zero.
void CopyText(char* out, size_t size, const std::string& text) {
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

}  // namespace

std::vector<HelpEntry> ParseHelpEntries(const std::string& text) {
    std::vector<HelpEntry> entries;
    size_t pos = 0;
    while ((pos = text.find('#', pos)) != std::string::npos) {
        HelpEntry e;
        size_t next = 0;
        e.name = OutlineLine(text, pos + 1, &next);
        // Stays at the end when no line follows the name, so the search stops there. Otherwise the
        // line after the name is the value, even if it begins with '#'.
        pos = text.size();
        if (next < text.size()) e.value = OutlineLine(text, next, &pos);
        entries.push_back(std::move(e));
    }
    return entries;
}

CHelpData::CHelpData(const char* name, int x, int y, int width, int height, CAnimation* icons, CPicture* highlight)
    : m_icons(icons), m_highlight(highlight) {
    if (!name) return;
    LoadTopicTree("help/help.txt");
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_contentHeight = kRowHeight;
    LoadDescriptions("help/desc.dat");
}

CHelpData::~CHelpData() = default;

void CHelpData::LoadTopicTree(const char* path) {
    m_root.m_children.clear();
    m_root.m_title.clear();
    std::string text;
    if (!ReadComplementedFile(path, &text)) return;
    size_t pos = 0;
    m_root.m_title = Cut(OutlineLine(text, 0, &pos), CHelpTopic::kTitleMax);
    ParseTopicLevel(text, pos, 0, &m_root);
}

// Reads the lines indented deeper than depth into parent and returns where the caller goes on. A
// line that is not deeper is handed back unread through start, so the outer level can judge it
// again. After a folder at one tab with pages at two, the next one-tab line ends the inner level
// (1 <= 1) and becomes a sibling folder in the outer one (1 > 0). In the outermost call a line
// without tabs ends the parse.
size_t CHelpData::ParseTopicLevel(const std::string& text, size_t pos, int depth, CHelpTopic* parent) {
    int32_t number = -1;  // the level's current page number
    while (pos < text.size()) {
        const size_t start = pos;
        const int tabs = OutlineDepth(text, &pos, kMaxDepth);
        if (tabs <= depth) return start;
        size_t next = pos;
        if (text[pos] == '#') {
            std::string title = OutlineLine(text, pos + 1, &next);
            // A page number "(NNNN)" closes the title of a numbered page.
            if (title.size() >= 6 && title.back() == ')') {
                int value = 0;
                // "Moving(0012)" gives the number 12 and the title "Moving". The number stays for
                // later pages and folders of this level that carry none; a nested level begins at
                // -1 again.
                if (std::sscanf(title.c_str() + title.size() - 6, "(%d)", &value) == 1) number = value;
                title.resize(title.size() - 6);
            }
            title = Cut(std::move(title), CHelpTopic::kTitleMax);
            auto topic = std::make_unique<CHelpTopic>();
            topic->m_number = number;
            topic->m_title = std::move(title);
            parent->m_children.push_back(std::move(topic));
            pos = next;
            continue;
        }
        auto folder = std::make_unique<CHelpTopic>();
        folder->m_title = Cut(OutlineLine(text, pos, &next), CHelpTopic::kTitleMax);
        folder->m_number = number;
        pos = ParseTopicLevel(text, next, tabs, folder.get());
        parent->m_children.push_back(std::move(folder));
    }
    return pos;
}

void CHelpData::LoadDescriptions(const char* path) {
    m_descriptions.clear();
    std::string text;
    if (!ReadComplementedFile(path, &text)) return;
    for (HelpEntry& e : ParseHelpEntries(text))
        m_descriptions.push_back({Cut(std::move(e.name), CHelpDescription::kNameMax), Cut(std::move(e.value), CHelpDescription::kTextMax)});
}

const CHelpDescription* CHelpData::FindDescription(const std::string& name) const {
    for (const CHelpDescription& d : m_descriptions)
        if (d.name == name) return &d;
    return nullptr;
}

void CHelpData::ResetSelection() {
    m_pathLength = 0;
    m_clickCountdown = 0;
}

void CHelpData::SetTopRow(int row) {
    m_topRow = row;
    m_skip = row;
}

bool CHelpData::InTree(int x, int y) const {
    return x >= m_x && x <= m_x + m_width && y >= m_y && y <= m_y + m_contentHeight;
}

bool CHelpData::LoadPage(const char* path) {
    // Emptied first, so a page that cannot be read comes out blank instead of showing the previous
    // one.
    m_pageText[0] = 0;
    std::string text;
    if (!ReadComplementedFile(path, &text, kPageSize - 1)) return false;
    CopyText(m_pageText, sizeof m_pageText, text);
    return true;
}

// Visits the visible rows from the top, lowering m_clickCountdown until it hits 0. With the root
// open over two closed topics and a countdown of 3, the root leaves 2, the first topic 1 and the
// second 0, so the second is chosen. m_topicNumber is overwritten at each visit and ends as the
// chosen topic's number.
bool CHelpData::SelectRow(CHelpTopic& topic) {
    m_topicNumber = topic.m_number;
    if (--m_clickCountdown == 0) {
        topic.m_expanded = topic.m_expanded ? 0 : 1;
        if (!topic.m_children.empty())
            if (const CHelpDescription* d = FindDescription(topic.m_title)) CopyText(m_pageText, sizeof m_pageText, d->text);
        return true;
    }
    if (topic.m_expanded)
        for (auto& child : topic.m_children)
            if (SelectRow(*child)) return true;
    return false;
}

int CHelpData::ClickAt(int x, int y) {
    if (!InTree(x, y)) return 0;
    m_pathLength = 0;
    m_clickCountdown = m_selectedRow = m_topRow + (y - m_y) / kRowHeight + 1;
    SelectRow(m_root);
    // Number 12 reads help/0012.dat. This comes after SelectRow, so a numbered page replaces a
    // description copied there; at -1 the text stays as SelectRow left it.
    if (m_topicNumber != -1) {
        std::snprintf(m_scratch, sizeof m_scratch, "help/%04d.dat", m_topicNumber);
        LoadPage(m_scratch);
    }
    m_titlePending = 1;
    return 1;
}

int CHelpData::HoverAt(int x, int y) {
    if (!InTree(x, y)) {
        m_hoveredRow = 0;
        return 0;
    }
    m_hoveredRow = (y - m_y) / kRowHeight + m_topRow + 1;
    return 1;
}

int CHelpData::CountRows(const CHelpTopic& topic) {
    int rows = 1;
    if (topic.m_expanded)
        for (const auto& child : topic.m_children) rows += CountRows(*child);
    return rows;
}

int CHelpData::ContentHeight() {
    m_contentHeight = kRowHeight * CountRows(m_root);
    return m_contentHeight;
}

std::string CHelpData::RowLabel(const CHelpTopic& topic) const {
    if (&topic == &m_root) return kRootLabel;
    const std::string& t = topic.m_title;
    if (topic.m_children.empty() && t.size() >= 4 && t[t.size() - 4] == '.' && t[t.size() - 3] == 't')
        return t.substr(0, t.size() - 4);
    return t;
}

void CHelpData::Draw(WCanvas& canvas) {
    m_skip = m_topRow;
    // Row 3 starts at 2 and matches at 0 on the third topic visited. Row 0, meaning none, starts
    // at -1, which only sinks further and never matches.
    m_selectedCountdown = m_selectedRow - 1;
    m_hoveredCountdown = m_hoveredRow - 1;
    m_rowDrawn = 0;
    m_drawX = m_x;
    m_drawY = m_y;
    DrawTopic(canvas, m_root);
}

void CHelpData::DrawTopic(WCanvas& canvas, const CHelpTopic& topic) {
    char label[CHelpTopic::kTitleMax + 16];
    CopyText(label, sizeof label, RowLabel(topic));
    const char* shown = DisplayText(label);
    auto countDown = [](int32_t& countdown) {
        if (countdown == 0) {
            countdown = -1;
            return true;
        }
        --countdown;
        return false;
    };
    const bool selected = countDown(m_selectedCountdown);
    const bool hovered = countDown(m_hoveredCountdown);
    if (m_skip > 0) {
        --m_skip;
    } else {
        const int frame = !topic.m_children.empty() ? (topic.m_expanded ? 1 : 0) : 2;
        int iconW = 0;
        if (m_icons && m_icons->m_frames && frame < m_icons->m_frameCount) {
            iconW = m_icons->m_frames[frame].GetW();
            canvas.SetPos(m_drawX, m_drawY).Draw(m_icons->m_frames[frame], kDrawBlend);
        }
        const int textX = m_drawX + iconW + 2;
        const int right = m_x + m_width;
        CMainWindowText* text = MainWindowText();
        auto highlight = [&](int from, int to) {
            if (!m_highlight || !m_highlight->m_data) return;
            for (int hx = from; hx <= to; ++hx) canvas.SetPos(hx, m_drawY).Draw(m_highlight->m_sprite, kDrawBlend);
        };
        // Hover goes before selection. Its highlight is only as wide as the text, which
        // DrawTextWrapped reports through drawn; a selected row's highlight runs to the right
        // edge.
        if (hovered) {
            int drawn = 0;
            if (text) text->DrawTextWrapped(textX, m_drawY, shown, int(kHoverColour), 0, false, false, false, &drawn);
            highlight(textX, m_drawX + iconW + drawn - 1);
        } else if (selected) {
            if (text) text->DrawTextWrapped(textX, m_drawY, shown, int(kHoverColour), right - (m_drawX + iconW), false, false, false, nullptr);
            highlight(textX, right);
        } else if (text) {
            text->DrawTextWrapped(textX, m_drawY, shown, int(kRowColour), right - (m_drawX + iconW), false, false, false, nullptr);
        }
        m_rowDrawn = 1;
    }
    if (selected && m_titlePending) {
        CopyText(m_pageTitle, sizeof m_pageTitle, RowLabel(topic));
        m_titlePending = 0;
    }
    if (!topic.m_expanded) return;
    for (const auto& child : topic.m_children) {
        // Stops when no further row fits. m_drawY keeps its value, so the outer levels stop at the
        // same test.
        if (m_drawY - m_y + kRowHeight >= m_height) return;
        m_drawX += kIndent;
        // Rows scrolled off above do not move m_drawY, so the first row shown stands at m_y and
        // the advance begins only after it.
        if (m_rowDrawn) m_drawY += kRowHeight;
        DrawTopic(canvas, *child);
        m_drawX -= kIndent;
    }
}
