#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/list_box.h"
#include "platform/engine/canvas.h"

namespace {

LPARAM At(int x, int y) { return LPARAM(unsigned(x) | unsigned(y) << 16); }

class Host : public CWidget {
public:
    Host() : CWidget(100, 50, 400, 400) {}
    int OnList(int code, int row) {
        events.emplace_back(code, row);
        return 1;
    }
    std::vector<std::pair<int, int>> events;
};

// A list at (10, 20) in the host: rows 16 pixels high (14-pixel font + 2).
struct ListBench {
    Host host;
    CListBox list{&host, 10, 20, 120, 160, nullptr, 0};
    ListBench() { list.CMemberCallback::Set(HostMethod<Host, &Host::OnList>, 0); }
    LPARAM Row(int row) { return At(100 + 10 + 5, 50 + 20 + row * 16 + 3); }
    void Fill(int n) {
        for (int i = 0; i < n; ++i) list.AddRow(("row " + std::to_string(i)).c_str());
    }
};

TEST(ListBox, VisibleRowsFollowHeightAndMargin) {
    ListBench b;
    EXPECT_EQ(b.list.GetRowHeight(), 16);
    EXPECT_EQ(b.list.GetVisibleRows(), 10);
    b.list.SetVerticalMargin(5);
    EXPECT_EQ(b.list.GetVisibleRows(), 9);
    b.list.SetVerticalMargin(160);  // refused: beyond the height
    EXPECT_EQ(b.list.m_margin, 5);
    b.list.SetHeightInRows(4);
    EXPECT_EQ(b.list.m_rect.m_height, 64);
    EXPECT_EQ(b.list.GetVisibleRows(), 4);
}

TEST(ListBox, RowsGrowInBlocksAndKeepOrder) {
    ListBench b;
    b.Fill(32);
    EXPECT_EQ(b.list.m_capacity, 32);
    b.Fill(1);
    EXPECT_EQ(b.list.m_capacity, 64);
    EXPECT_EQ(b.list.GetRowCount(), 33);
    EXPECT_STREQ(b.list.GetCellText(0, 0), "row 0");
    EXPECT_STREQ(b.list.GetCellText(31, 0), "row 31");
    EXPECT_STREQ(b.list.GetCellText(32, 0), "row 0");
    EXPECT_EQ(b.list.GetCellText(33, 0), nullptr);
    EXPECT_EQ(b.list.GetCellText(0, 5), nullptr);
    EXPECT_EQ(b.list.GetRowColor(40), 0xFFFFFF);
    EXPECT_EQ(b.list.GetRowY(33), -1);
    EXPECT_EQ(b.list.GetMaxTextWidth(), 6 * 7);
}

TEST(ListBox, SelectionFollowsInsertAndRemove) {
    ListBench b;
    b.Fill(5);
    b.list.ClickRow(0, b.Row(3));
    EXPECT_EQ(b.list.GetSelected(), 3);
    b.list.InsertRow("new", 1);  // before the selection: it moves down
    EXPECT_EQ(b.list.GetSelected(), 4);
    EXPECT_STREQ(b.list.GetCellText(1, 0), "new");
    EXPECT_EQ(b.list.InsertRow("tail", 99), 6);
    EXPECT_TRUE(b.list.RemoveRow(0));  // above: it moves up
    EXPECT_EQ(b.list.GetSelected(), 3);
    EXPECT_TRUE(b.list.RemoveRow(3));  // the selected row itself
    EXPECT_EQ(b.list.GetSelected(), -1);
    EXPECT_FALSE(b.list.RemoveRow(17));
    b.list.Clear();
    EXPECT_EQ(b.list.GetRowCount(), 0);
    EXPECT_EQ(b.list.GetMaxTextWidth(), -1);
}

TEST(ListBox, HitTestsNotifyTheOwner) {
    ListBench b;
    b.Fill(3);
    EXPECT_EQ(b.list.ClickRow(0, b.Row(1)), 1);
    // A click below the last row keeps the selection and still tells the owner.
    EXPECT_EQ(b.list.ClickRow(0, b.Row(6)), 1);
    EXPECT_EQ(b.list.GetSelected(), 1);
    EXPECT_EQ(b.list.RightClickRow(0, b.Row(2)), 1);
    EXPECT_EQ(b.list.HoverRow(0, b.Row(0)), 1);
    EXPECT_EQ(b.list.HoverRow(0, b.Row(8)), 1);
    EXPECT_EQ(b.list.GetHovered(), -1);
    EXPECT_EQ(b.list.ClickRow(0, At(0, 0)), 0);  // outside: nothing
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {0, 1}, {1, 2}, {4, 0}, {4, -1}};
    EXPECT_EQ(b.host.events, expected);
    b.list.m_shown = 0;
    EXPECT_EQ(b.list.ClickRow(0, b.Row(0)), 0);
    EXPECT_EQ(b.list.GetSelected(), 2);
}

TEST(ListBox, ScrollingClampsTheTopRow) {
    ListBench b;
    b.Fill(14);
    const int cases[][2] = {{-3, 0}, {2, 2}, {9, 4}};
    for (auto& c : cases) {
        b.list.SetTopRow(c[0]);
        EXPECT_EQ(b.list.GetTopRow(), c[1]) << c[0];
    }
    b.list.PageUp();
    EXPECT_EQ(b.list.GetTopRow(), 0);
    b.list.SetTopRow(2);
    b.list.ClickRow(0, b.Row(0));
    EXPECT_EQ(b.list.GetSelected(), 2);  // rows count from the top row
}

TEST(ListBox, WidthShrinkKeepsTheLastColumn) {
    ListBench b;
    b.list.SetColumnCount(2);
    b.list.SetColumnWidth(0, 80);
    b.list.SetColumnWidth(1, 40);
    b.list.SetWidth(80);  // would leave the last column without width: refused
    EXPECT_EQ(b.list.m_rect.m_width, 120);
    b.list.SetWidth(100);
    EXPECT_EQ(b.list.m_rect.m_width, 100);
    EXPECT_EQ(b.list.m_columnWidth[1], 20);
    b.list.SetColumnCount(9);
    EXPECT_EQ(b.list.m_columnCount, 5);
}

// The rightmost covered column of a rectangle of the canvas, or -1.
int RightEdge(const WCanvas& c, int left, int top, int right, int bottom) {
    int edge = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (c.GetCover(x, y) && x > edge) edge = x;
    return edge;
}

TEST(ListBox, LongCellIsCutWithADotUnlessHovered) {
    ListBench b;
    b.list.SetColumnCount(2);
    b.list.SetColumnWidth(0, 40);
    b.list.SetColumnWidth(1, 80);
    b.list.AddRow("WWWWWWWWWWWWWWWW");
    WCanvas cut(400, 300);
    b.list.Draw(cut, 0, 255);
    const int y = 70;  // the host's 50 + the list's 20
    const int cutEdge = RightEdge(cut, 110, y, 400, y + 16);
    EXPECT_GT(cutEdge, 110);
    EXPECT_LT(cutEdge, 110 + 40 - 7);

    b.list.HoverRow(0, b.Row(0));
    WCanvas whole(400, 300);
    b.list.Draw(whole, 0, 255);
    // Hovered: drawn in full over the highlight band, which reaches past the text.
    EXPECT_GT(RightEdge(whole, 110, y, 400, y + 16), 110 + 100);
}

// The first and last column of the hover band's colour in a row of the canvas, or -1.
std::pair<int, int> BandSpan(const WCanvas& c, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < c.GetW(); ++x)
        if (c.GetPixel(x, y) == RgbTo565(0xD0D000)) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

// The hover band is the hovered row's glyph width plus half the font height, at least the last
// column's width, laid from the start of each column that has a hover strip (the first one
// only, unless an owner gives the others a colour): a short text in one column gives a band as
// wide as the list, from the indent on.
TEST(ListBox, HoverBandSpansTheRowsTextOrTheLastColumn) {
    struct Case {
        int columns, indent;
        const char* text;
    } cases[] = {{1, 0, "ab"}, {1, 10, "ab"}, {2, 0, "WWWWWWWWWWWWWWWW"}};
    for (const Case& c : cases) {
        ListBench b;
        b.list.SetColumnCount(c.columns);
        if (c.columns == 2) {
            b.list.SetColumnWidth(0, 40);
            b.list.SetColumnWidth(1, 80);
        }
        if (c.indent) b.list.SetSelectionIndent(c.indent);
        b.list.AddRow(c.text);
        b.list.AddRow("other");
        b.list.HoverRow(0, b.Row(0));
        WCanvas canvas(400, 300);
        b.list.Draw(canvas, 0, 255);
        const int lastColumn = b.list.m_columnWidth[c.columns - 1];
        const int band = std::max(b.list.m_rows[0]->m_textWidth[0] + 7, lastColumn);
        EXPECT_EQ(BandSpan(canvas, 70 + 8), std::make_pair(110 + c.indent, 110 + c.indent + band - 1)) << c.text;
        EXPECT_EQ(BandSpan(canvas, 70 + 16 + 8), std::make_pair(-1, -1)) << c.text;  // the row not hovered
    }
}

TEST(ListBox, SelectedRowTextIsTheComplementOfTheSelectionColour) {
    ListBench b;
    b.list.AddRow("MMMM");
    b.list.ClickRow(0, b.Row(0));
    WCanvas canvas(400, 300);
    b.list.Draw(canvas, 0, 255);
    const WPixel complement = WPixel(~RgbTo565(0x0000F0));
    int text = 0, white = 0, bar = 0;
    for (int y = 70; y < 86; ++y)
        for (int x = 110; x < 230; ++x) {
            if (canvas.GetPixel(x, y) == complement) ++text;
            if (canvas.GetPixel(x, y) == RgbTo565(0xFFFFFF)) ++white;
            if (canvas.GetPixel(x, y) == RgbTo565(0x0000F0)) ++bar;
        }
    EXPECT_GT(text, 0);
    EXPECT_EQ(white, 0);  // not the row colour
    EXPECT_GT(bar, 100);  // the bar lies behind the text
}

TEST(GridList, CellsReportColumnPlusRowTimesCells) {
    Host host;
    CGridList grid(&host, 0, 0, 200, 100, 4, 4, 2);
    grid.CMemberCallback::Set(HostMethod<Host, &Host::OnList>, 0);
    for (int i = 0; i < 10; ++i) grid.AddRow(("c" + std::to_string(i)).c_str());
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_STREQ(grid.GetCellText(2, 1), "c9");
    const int cell = 200 / 4 - 2;  // 48, cells 52 apart, rows 18 apart
    EXPECT_EQ(grid.m_columnWidth[3], cell);
    EXPECT_EQ(grid.ClickRow(0, At(100 + 52 + 10, 50 + 2 * 18 + 5)), 1);
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0], std::make_pair(0, 9));
    EXPECT_EQ(grid.HoverRow(0, At(100 + 49 + 1, 50 + 5)), 0);  // in the gap between cells
    EXPECT_EQ(grid.m_hoveredCell, -1);
    EXPECT_EQ(host.events.size(), 1u);
    grid.Clear();
    EXPECT_EQ(grid.m_selectedCell, -1);
}

}  // namespace
