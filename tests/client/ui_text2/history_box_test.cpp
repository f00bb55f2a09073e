#include "client/ui/history_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/coloured_text.h"
#include "tests/client/ui_text/recording_target.h"

namespace {

using Rows = std::vector<std::string>;

// 7-pixel cells (font height 14) on rows 16 pixels apart.
struct History {
    FakeFont font;
    RecordingTarget rec;
    CHistoryBox box;
    History(int w = 140, int h = 80) : box(nullptr, 0, 0, w, h) { box.SetFont(AsFont(font), &rec); }
    void Add(std::initializer_list<std::string> lines) {
        for (const std::string& l : lines) box.AddLine(l.c_str());
    }
    // What the box shows: the text of each row drawn, top to bottom.
    Rows Page() {
        RecordingTarget r;
        box.DrawTo(r);
        Rows rows;
        for (const DrawOp& g : r.Glyphs()) {
            const size_t row = size_t(g.y / 16);
            if (rows.size() <= row) rows.resize(row + 1);
            rows[row] += char(g.code);
        }
        return rows;
    }
};

// Entries "e<first>" .. "e<last>", one row each.
Rows Entries(int first, int last) {
    Rows out;
    for (int i = first; i <= last; ++i) out.push_back("e" + std::to_string(i));
    return out;
}

TEST(HistoryBox, AnEntryShowsItsFirst295BytesAndThePageStopsAtItsLastRow) {
    History tall(140, 16 * 16);  // 20 cells, 16 rows: the whole entry fits
    tall.box.AddLine(std::string(400, 'a').c_str());
    Rows want(14, std::string(20, 'a'));
    want.push_back(std::string(15, 'a'));
    EXPECT_EQ(tall.Page(), want);

    History h;  // 5 rows: an entry of 15 rows shows its first five
    h.box.AddLine(std::string(400, 'a').c_str());
    h.box.ScrollToTop();
    EXPECT_EQ(h.Page(), Rows(5, std::string(20, 'a')));
    EXPECT_EQ(h.box.m_scrolledBack, 1);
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
    EXPECT_EQ(h.Page(), Rows(2, std::string(20, 'y')));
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

TEST(HistoryBox, APageOfTheRingAfterEachMove) {
    History h;  // 5 rows
    for (int i = 0; i < 100; ++i) h.box.AddLine(("e" + std::to_string(i)).c_str());
    // The following view: the newest four, one row staying free.
    EXPECT_EQ(h.Page(), Entries(96, 99));
    struct Step {
        const char* what;
        void (*move)(CHistoryBox&);
        Rows shown;
    } steps[] = {
        // The 100th entry dropped the oldest: the ring starts at e1.
        {"to the top", [](CHistoryBox& b) { b.ScrollToTop(); }, Entries(1, 5)},
        {"up at the top", [](CHistoryBox& b) { b.ScrollUp(); }, Entries(1, 5)},
        {"a page down", [](CHistoryBox& b) { b.PageDown(); }, Entries(6, 10)},
        {"one down", [](CHistoryBox& b) { b.ScrollDown(); }, Entries(7, 11)},
        {"one up", [](CHistoryBox& b) { b.ScrollUp(); }, Entries(6, 10)},
        {"a page up", [](CHistoryBox& b) { b.PageUp(); }, Entries(2, 6)},
        // Read back to a full page: a new entry leaves the page where it is.
        {"a page down", [](CHistoryBox& b) { b.PageDown(); }, Entries(7, 11)},
        {"a new entry", [](CHistoryBox& b) { b.AddLine("new"); }, Entries(7, 11)},
        {"to the end", [](CHistoryBox& b) { b.ScrollToEnd(); }, Rows{"e97", "e98", "e99", "new"}},
        {"pages down past the end", [](CHistoryBox& b) { for (int i = 0; i < 200; ++i) b.PageDown(); }, Rows{}},
        {"one up from past the end", [](CHistoryBox& b) { b.ScrollUp(); }, Rows{"new"}},
        {"a new line", [](CHistoryBox& b) { b.NewLine(); }, Rows{}},
    };
    for (const Step& s : steps) {
        s.move(h.box);
        EXPECT_EQ(h.Page(), s.shown) << s.what;
    }
}

}  // namespace
