#include "client/ui/history_box.h"

#include <gtest/gtest.h>

#include <string>

#include "client/ui/coloured_text.h"
#include "tests/client/ui_text/recording_target.h"

namespace {

// 7-pixel cells (font height 14) on rows 16 pixels apart.
struct History {
    FakeFont font;
    RecordingTarget rec;
    CHistoryBox box;
    History(int w = 140, int h = 80) : box(nullptr, 0, 0, w, h) { box.SetFont(AsFont(font), &rec); }
};

TEST(HistoryBox, KeepsTheFirst295BytesOfAnEntry) {
    History h;
    h.box.AddLine(std::string(400, 'a').c_str());
    EXPECT_EQ(std::string(h.box.m_entries[0]), std::string(295, 'a'));
}

TEST(HistoryBox, EntriesWrapOnAFixedGridAndCountTheirRows) {
    History h;  // 20 cells per row, 5 rows
    ASSERT_EQ(h.box.m_charsPerLine, 20);
    ASSERT_EQ(h.box.m_visibleLines, 5);
    h.box.AddLine(std::string(45, 'x').c_str());
    EXPECT_EQ(h.box.RowsOf(0), 3);
    h.box.AddLine(std::string(40, 'y').c_str());
    EXPECT_EQ(h.box.RowsOf(1), 3);  // two full rows and an empty one
    // Six rows do not fit in five: the following view moved on to the second entry.
    EXPECT_EQ(h.box.m_view, 1);
    h.box.ScrollToTop();
    RecordingTarget r;
    h.box.DrawTo(r);
    std::vector<DrawOp> g = r.Glyphs();
    ASSERT_EQ(g.size(), 85u);
    EXPECT_EQ(g[19].y, 0);
    EXPECT_EQ(g[19].x, 19 * 7);
    EXPECT_EQ(g[20].y, 16);
    EXPECT_EQ(g[20].x, 0);
    EXPECT_EQ(g[44].y, 32);
    EXPECT_EQ(g[45].y, 48);  // the second entry starts on a row of its own
    EXPECT_EQ(g[84].y, 64);
    EXPECT_EQ(h.box.m_scrolledBack, 1);
}

TEST(HistoryBox, ColourEscapesTakeNoCells) {
    History h;
    h.box.AddLine("a\x1b" "Rb\x1b[2;37;0mc\x1b");
    RecordingTarget r;
    h.box.DrawTo(r);
    std::vector<DrawOp> g = r.Glyphs();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[1].x, 7);
    EXPECT_EQ(g[1].pixel, Rgb888ToRgb565(0xFF0000));
    EXPECT_EQ(g[2].pixel, Rgb888ToRgb565(0xFFFFFF));
}

TEST(HistoryBox, RingHoldsNinetyNineEntriesAndTheViewStaysInside) {
    History h;
    for (int i = 0; i < 100; ++i) h.box.AddLine(("e" + std::to_string(i)).c_str());
    EXPECT_EQ(h.box.EntryCount(), 99);
    EXPECT_STREQ(h.box.m_entries[h.box.m_first], "e1");
    // The following view keeps the rows of its entries below the page, one row free.
    int rows = 0;
    for (int e = h.box.m_view; e != h.box.m_write; e = (e + 1) % 100) rows += h.box.RowsOf(e);
    EXPECT_LT(rows, h.box.m_visibleLines);
    h.box.ScrollToTop();
    EXPECT_EQ(h.box.m_view, h.box.m_first);
    for (int i = 0; i < 200; ++i) h.box.PageDown();
    EXPECT_EQ(h.box.m_view, h.box.m_write);
    h.box.ScrollUp();
    EXPECT_EQ(h.box.m_scrolledBack, 1);
}

}  // namespace
