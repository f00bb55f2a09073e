#include "client/ui/hover_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/coloured_text.h"
#include "client/ui/game_area.h"
#include "client/ui/picture.h"
#include "client/ui/widget.h"
#include "client/ui/dialog_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "tests/client/ui_controls/art_fixture.h"
#include "tests/client/ui_text/recording_target.h"

namespace {

std::vector<std::string> g_sent;

// A box drawing with 7-pixel glyphs of height 14 (lines 16 apart), gem holes 20 pixels wide.
class Hover : public ::testing::Test {
protected:
    void SetUp() override {
        g_sent.clear();
        g_dialogServices = {};
        g_dialogServices.sendCommand = [](const char* line) { g_sent.emplace_back(line); };
        m_art.Picture("menu/equip_upgrade/hole.tcb", 20, 12);
        m_art.Picture("menu/equip_upgrade/beset.tcb", 20, 12);
        m_box = std::make_unique<CHoverBox>(nullptr, 0, 0, 0, 0);
        m_box->SetFont(AsFont(m_font));
    }
    void TearDown() override {
        m_box.reset();
        g_dialogServices = {};
    }
    // Glyph positions in game-area coordinates.
    static int X(const DrawOp& op) { return op.x - kGameAreaOriginX; }
    static int Y(const DrawOp& op) { return op.y - kGameAreaOriginY; }

    ArtFolder m_art;
    FakeFont m_font;
    RecordingTarget m_rec;
    std::unique_ptr<CHoverBox> m_box;
};

TEST_F(Hover, WideLinesAreMeasuredAtTheWrapWidth) {
    const std::string wide(43, 'x');  // 301 pixels without a break
    int w = 0, n = 0;
    m_box->MeasureText(m_rec, wide.c_str(), &w, &n);
    EXPECT_EQ(w, 245);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(m_box->LineWidth(m_rec, wide.c_str()), 245);
    m_box->MeasureText(m_rec, "ab\ncd\n", &w, &n);
    EXPECT_EQ(n, 2);  // a final line feed adds no line
    // The centred box wraps the same line at 210.
    m_box->SetAnchor(100, 80, 400, 1);
    m_box->DrawCentredBox(m_rec, wide.c_str());
    std::vector<DrawOp> g = m_rec.Glyphs();
    ASSERT_EQ(g.size(), 86u);  // each glyph with its black copy
    EXPECT_EQ(Y(g[60]), 100 + 16);  // the 31st glyph starts the second line
}

TEST_F(Hover, WordsThatDoNotFitStartTheNextLine) {
    int w = 0, n = 0;
    const std::string text = std::string(30, 'a') + " " + std::string(10, 'b');  // 217 + 70 pixels
    m_box->MeasureText(m_rec, text.c_str(), &w, &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(w, 31 * 7);
    EXPECT_TRUE(m_box->WordOverflows(m_rec, text.c_str(), 31, 31 * 7, 245));
    EXPECT_FALSE(m_box->WordOverflows(m_rec, text.c_str(), 31, 0, 245));
}

// A line broken at the blanks between two words starts with the second word, in the colour an
// escape among the blanks set (an item text read "wakes / " and " the spirit."); a blank after a
// line feed is the player's own and stays.
TEST_F(Hover, AWrappedLineStartsWithItsWordNotTheBlanksBeforeIt) {
    m_box->SetAnchor(100, 0, 300, 1);
    const std::string text = std::string(30, 'a') + " \x1bG bb\n c";  // 30 glyphs fill the 210 pixels
    m_box->DrawPlainBox(m_rec, text.c_str());
    EXPECT_EQ(m_rec.GlyphText(), std::string(30, 'a') + "bb c");
    const std::vector<DrawOp> g = m_rec.Glyphs();
    ASSERT_EQ(g.size(), 34u);
    EXPECT_EQ(X(g[30]), 300);
    EXPECT_EQ(Y(g[30]), 116);
    EXPECT_EQ(g[30].pixel, Rgb888ToRgb565(0x00FF00));
    EXPECT_EQ(X(g[33]), 307);
    EXPECT_EQ(Y(g[33]), 132);
}

TEST_F(Hover, CentredBoxStaysInsideTheGameArea) {
    m_box->SetAnchor(100, 80, 5, 1);
    m_box->DrawCentredBox(m_rec, "abc");
    EXPECT_EQ(X(m_rec.Glyphs()[0]), 9);
    m_rec.ops.clear();
    m_box->SetAnchor(100, 80, 795, 1);
    m_box->DrawCentredBox(m_rec, "abc");
    EXPECT_EQ(X(m_rec.Glyphs()[0]) + 21, 791);
    // Near the bottom the box goes above the anchor.
    m_rec.ops.clear();
    m_box->SetAnchor(590, 560, 400, 1);
    m_box->DrawCentredBox(m_rec, "abc");
    EXPECT_EQ(Y(m_rec.Glyphs()[0]), 560 - 16);
}

TEST_F(Hover, PlainBoxOfSeveralLinesStartsAtTheAnchor) {
    m_box->SetAnchor(100, 0, 300, 1);
    m_box->DrawPlainBox(m_rec, "ab\ncd");
    std::vector<DrawOp> g = m_rec.Glyphs();
    ASSERT_EQ(g.size(), 4u);  // drawn once, without copies
    EXPECT_EQ(X(g[0]), 300);
    EXPECT_EQ(Y(g[2]), 116);
    // A double-byte character that would end past the box's 210 pixels starts the next line.
    m_rec.ops.clear();
    m_box->DrawPlainBox(m_rec, (std::string(29, 'x') + "\xb0\xa1y").c_str());
    g = m_rec.Glyphs();
    ASSERT_EQ(g.size(), 31u);
    for (const DrawOp& op : g) EXPECT_LE(X(op) + op.length, 300 + 210) << op.code;
    EXPECT_EQ(X(g[29]), 300);
    EXPECT_EQ(Y(g[29]), 116);
}

TEST_F(Hover, GemRowsTakeALineOfTheirOwn) {
    int w = 0, n = 0;
    const char* text = "ab\x1b[4:H3:U1xcd";
    m_box->MeasureText(m_rec, text, &w, &n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(w, 7 * (3 * 16 / 7 + 2));  // (H/2) x (n x (hole width - 4) / (H/2) + 2)
    const CHoverBox::Rect r = m_box->DrawBoxAt(m_rec, 100, 100, text, 0, 0, false);
    EXPECT_EQ(r.bottom - r.top, 48);
    std::vector<DrawOp> objects;
    for (const DrawOp& op : m_rec.ops)
        if (op.kind == DrawOp::Object) objects.push_back(op);
    ASSERT_EQ(objects.size(), 3u);  // one filled hole and two empty ones (no frame pictures)
    auto name = [](const WObject& o) { return std::to_string(reinterpret_cast<uintptr_t>(&o)); };
    EXPECT_EQ(objects[0].text, name(m_box->m_besetPicture->m_sprite));
    EXPECT_EQ(objects[1].text, name(m_box->m_holePicture->m_sprite));
    EXPECT_EQ(X(objects[1]), 100 + 16);
    EXPECT_EQ(Y(objects[0]), 100 + 16 - 2);
    EXPECT_EQ(m_rec.GlyphText(), "abcd");
    // An item without holes: its row of none still takes its line, and its bytes show nothing.
    m_rec.ops.clear();
    const CHoverBox::Rect none = m_box->DrawBoxAt(m_rec, 100, 100, "ab\x1b[4:H0:U0xcd", 0, 0, false);
    EXPECT_EQ(none.bottom - none.top, 48);
    EXPECT_EQ(m_rec.GlyphText(), "abcd");
    // Outside the item and corner boxes the gem escape is an unknown escape: its ESC is dropped.
    m_rec.ops.clear();
    m_box->SetAnchor(100, 0, 300, 1);
    m_box->DrawPlainBox(m_rec, "\x1b[4:H3:U1x");
    EXPECT_EQ(m_rec.GlyphText(), "[4:H3:U1x");
}

TEST_F(Hover, UnknownEscapeIsDroppedAloneAndColoursApply) {
    m_box->SetAnchor(100, 0, 300, 1);
    m_box->DrawPlainBox(m_rec, "\x1b[9xa\x1b[1;31mb\x1bGc\nd");
    std::vector<DrawOp> g = m_rec.Glyphs();
    EXPECT_EQ(m_rec.GlyphText(), "[9xabcd");
    EXPECT_EQ(g[4].pixel, Rgb888ToRgb565(0xFF0000));
    EXPECT_EQ(g[5].pixel, Rgb888ToRgb565(0x00FF00));
    EXPECT_EQ(g[6].pixel, Rgb888ToRgb565(0xFFFFFF));  // every line starts white
}

TEST_F(Hover, CurrentEquipIsAskedForOnceEveryTenSeconds) {
    clock_facade::ManualClock clock(0, 5000);
    char desc[500] = {};
    m_box->DrawComparison(m_rec, 3, desc, sizeof desc);
    EXPECT_EQ(g_sent, std::vector<std::string>{"desc 3\r\n"});
    EXPECT_STREQ(desc, "X5000");
    clock.Advance(10000);
    m_box->DrawComparison(m_rec, 3, desc, sizeof desc);
    EXPECT_EQ(g_sent.size(), 1u);
    clock.Advance(1000);
    m_box->DrawComparison(m_rec, 3, desc, sizeof desc);
    EXPECT_EQ(g_sent.size(), 2u);
    EXPECT_STREQ(desc, "X5011");
    EXPECT_TRUE(m_rec.Glyphs().empty());
}

TEST_F(Hover, KnownCurrentEquipPassingTheRightEdgeGoesLeftOfTheItemBox) {
    char desc[500] = "hello";
    m_box->m_lastBoxX = 700;
    m_box->m_lastBoxY = 100;
    m_box->m_lastBoxW = 90;
    m_box->DrawComparison(m_rec, 3, desc, sizeof desc);
    EXPECT_TRUE(g_sent.empty());
    std::vector<DrawOp> g = m_rec.Glyphs();
    ASSERT_FALSE(g.empty());
    // "Current Equip: " (105 pixels) over "hello" centred, the box starting at 700 - 35.
    EXPECT_EQ(X(g[0]), 665);
    EXPECT_EQ(Y(g[0]), 100 - 16);
    EXPECT_EQ(X(g[15]), 665 + 35);
}

TEST_F(Hover, FreeTextFollowsTheMouseUnlessAnOwnerRowDrewInstead) {
    g_dialogServices.mousePoint = [](int* x, int* y) {
        *x = 300;
        *y = 200;
    };
    std::strcpy(m_box->m_text, "hi");
    m_box->DrawTo(m_rec);
    std::vector<DrawOp> g = m_rec.Glyphs();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(Y(g[0]), 184);
    EXPECT_EQ(X(g[0]), 300 - 14 - 8);
    // An owner whose row draws ends the search; one whose rows do not lets the free text show.
    static bool rowDraws = true;
    g_dialogServices.hoverRows = [](CHoverBox&, CTextTarget&) { return rowDraws; };
    CWidget owner(0, 0, 10, 10);
    m_box->m_owner = &owner;
    m_rec.ops.clear();
    m_box->DrawTo(m_rec);
    EXPECT_TRUE(m_rec.Glyphs().empty());
    rowDraws = false;
    m_box->DrawTo(m_rec);
    EXPECT_EQ(m_rec.GlyphText(), "hi");
    // ResetAt forgets everything and follows the given point.
    m_box->ResetAt(nullptr, 40 | 50 << 16);
    EXPECT_EQ(m_box->m_owner, nullptr);
    EXPECT_EQ(m_box->m_text[0], 0);
    EXPECT_EQ(m_box->m_posB, 50);
}

// The box with its nine frame pictures: 6-pixel corners and edges round a 16 x 16 fill.
class FramedHover : public Hover {
protected:
    void SetUp() override {
        Hover::SetUp();
        static const char* const kNames[kFramePieces] = {"fill", "tl", "tr", "br", "bl", "top", "bottom", "left", "right"};
        const int w[kFramePieces] = {16, 6, 6, 6, 6, 16, 16, 6, 6};
        const int h[kFramePieces] = {16, 6, 6, 6, 6, 6, 6, 16, 16};
        for (int i = 0; i < kFramePieces; ++i) {
            const std::string path = std::string("frame/") + kNames[i] + ".tcb";
            m_art.Picture(path, w[i], h[i]);
            m_pieces[i].LoadTcb(path.c_str());
            ASSERT_TRUE(m_pieces[i].m_sprite.IsValid()) << path;
            m_box->m_frame[i] = &m_pieces[i];
        }
    }
    // The rectangle every glyph and frame piece of the last drawing covers, in game-area pixels.
    struct Extent {
        int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
        int fills = 0;
    };
    Extent Drawn() const {
        Extent e;
        auto grow = [&](int x, int y, int w, int h) {
            e.left = std::min(e.left, x);
            e.top = std::min(e.top, y);
            e.right = std::max(e.right, x + w);
            e.bottom = std::max(e.bottom, y + h);
        };
        for (const DrawOp& op : m_rec.ops) {
            if (op.kind == DrawOp::Glyph) grow(X(op), Y(op), op.length, 14);
            if (op.kind != DrawOp::Object) continue;
            for (int i = 0; i < kFramePieces; ++i)
                if (op.text == std::to_string(reinterpret_cast<uintptr_t>(&m_pieces[i].m_sprite))) {
                    grow(X(op), Y(op), m_pieces[i].m_sprite.GetW(), m_pieces[i].m_sprite.GetH());
                    e.fills += i == kFrameFill;
                }
        }
        return e;
    }
    CPicture m_pieces[kFramePieces];
};

// Each layout, anchored or following the mouse, at the edges and corners of the game area: the
// text keeps its place by the placement rules where they leave room, and the whole box, frame
// included, lies inside the 800 x 600 area behind a fill drawn after the text.
TEST_F(FramedHover, EveryLayoutKeepsItsFrameInsideTheGameArea) {
    struct Case {
        const char* name;
        int yBelow, yAbove, centreX, anchored;
        int mouseX, mouseY;
    };
    const Case cases[] = {
        {"right edge", 300, 300, 795, 1, 0, 0},       {"left edge", 300, 300, 2, 1, 0, 0},
        {"foot", 596, 596, 400, 1, 0, 0},             {"top", 0, 0, 400, 1, 0, 0},
        {"mouse top left", 0, 0, 0, 0, 3, 4},         {"mouse foot", 0, 0, 0, 0, 400, 598},
        {"mouse right edge", 0, 0, 0, 0, 797, 300},
    };
    const std::string oneLine = "BackPack (E)", lines = "World map\n(M)", wide(40, 'w');
    for (const Case& c : cases)
        for (int layout = 0; layout < 5; ++layout)
            for (const std::string* text : {&oneLine, &lines, &wide}) {
                SCOPED_TRACE(std::string(c.name) + ", layout " + std::to_string(layout) + ": " + *text);
                if (layout == 3 && !c.anchored) continue;  // the item box does not follow the mouse
                if (layout == 2 && text == &wide) continue;  // the column box does not wrap
                m_rec.ops.clear();
                m_box->m_posA = c.mouseX;
                m_box->m_posB = c.mouseY - 16;
                if (c.anchored) m_box->SetAnchor(c.yBelow, c.yAbove, c.centreX, 1);
                else m_box->m_anchored = 0;
                switch (layout) {
                case 0: m_box->DrawPlainBox(m_rec, text->c_str()); break;
                case 1: m_box->DrawCentredBox(m_rec, text->c_str()); break;
                case 2: m_box->DrawColumnBox(m_rec, text->c_str(), 25); break;
                case 3: m_box->DrawItemBox(m_rec, &m_pieces[kFrameLeft], text->c_str(), 2); break;
                default: m_box->DrawBoxAt(m_rec, c.centreX, c.yBelow, text->c_str(), 0, 1, false); break;
                }
                const Extent e = Drawn();
                EXPECT_GE(e.left, 0);
                EXPECT_GE(e.top, 0);
                EXPECT_LE(e.right, 800);
                EXPECT_LE(e.bottom, 600);
                EXPECT_GT(e.fills, 0);
                // The text comes first, so that it lies in front of its frame and fill.
                ASSERT_FALSE(m_rec.ops.empty());
                EXPECT_EQ(m_rec.ops.front().kind, DrawOp::Glyph);
            }
}

// Where the placement rules leave room the frame changes nothing: one line of the plain box
// anchored left of a button at x 719 is centred on the anchor, its frame round it; the last
// column of fill and edges ends where the text does.
TEST_F(FramedHover, AFrameWithRoomLeavesThePlacementAlone) {
    m_box->SetAnchor(280, 280, 719, 1);
    m_box->DrawPlainBox(m_rec, "BackPack (E)");  // 12 glyphs, 84 pixels
    const std::vector<DrawOp> g = m_rec.Glyphs();
    ASSERT_EQ(g.size(), 12u);
    EXPECT_EQ(X(g[0]), 719 - 42);
    EXPECT_EQ(Y(g[0]), 280);
    const Extent e = Drawn();
    EXPECT_EQ(e.left, 719 - 42 - 6);
    EXPECT_EQ(e.right, 719 + 42 + 6);
    EXPECT_EQ(e.top, 280 - 6);
    EXPECT_EQ(e.bottom, 280 + 16 + 6);
    int lastFill = 0;
    for (const DrawOp& op : m_rec.ops)
        if (op.kind == DrawOp::Object && op.text == std::to_string(reinterpret_cast<uintptr_t>(&m_pieces[kFrameFill].m_sprite)))
            lastFill = std::max(lastFill, X(op) + 16);
    EXPECT_EQ(lastFill, 719 + 42);
}

// A tooltip left of the lower bar's slide button (777, 575, 20 x 22): clear of its own button
// always, and of the hot-key page buttons beside it (752, 553 and 752, 569, 16 x 14) where the
// area has room; where the cluster leaves no room at all, clear of its own button alone. Drawn on
// a canvas whose picture starts elsewhere (the ground view slid), the box goes with it.
TEST_F(FramedHover, ATooltipKeepsClearOfItsButtonAndWhereThereIsRoomOfItsCluster) {
    struct Box {
        int left, top, right, bottom;
    };
    auto over = [](const Extent& e, const Box& b) {
        return e.left <= b.right && b.left < e.right && e.top <= b.bottom && b.top < e.bottom;
    };
    const Box own{777, 575, 796, 596}, pageUp{752, 553, 767, 566}, pageDown{752, 569, 767, 582};
    auto draw = [&](bool crowd) {
        m_rec.ops.clear();
        m_box->Clear();
        m_box->SetAnchor(575, 575, 777 - 20 - 10, 1);
        m_box->SetAvoid(own.left, own.top, own.right, own.bottom);
        for (const Box& b : {pageUp, pageDown}) m_box->AddNeighbour(b.left, b.top, b.right, b.bottom);
        // A neighbour over the whole area but a strip round the own button: no room for the
        // cluster.
        if (crowd) m_box->AddNeighbour(0, 0, 799, 500);
        m_box->DrawPlainBox(m_rec, "Hide the bar");
        return Drawn();
    };
    const Extent spaced = draw(false);
    EXPECT_FALSE(over(spaced, own));
    EXPECT_FALSE(over(spaced, pageUp));
    EXPECT_FALSE(over(spaced, pageDown));
    EXPECT_GE(spaced.left, 0);
    EXPECT_LE(spaced.right, 800);
    EXPECT_LE(spaced.bottom, 600);
    const Extent crowded = draw(true);
    EXPECT_FALSE(over(crowded, own));
    EXPECT_LE(crowded.bottom, 600);

    WCanvas canvas(992, 728);
    canvas.MoveTo(kGameAreaOriginX + 48, kGameAreaOriginY - 32);
    m_box->FollowCanvas(canvas);
    const Extent slid = draw(false);
    EXPECT_EQ(slid.left, spaced.left + 48);
    EXPECT_EQ(slid.top, spaced.top - 32);
}

}  // namespace
