#include "client/ui/hover_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/coloured_text.h"
#include "client/ui/game_area.h"
#include "client/ui/picture.h"
#include "client/ui/widget.h"
#include "client/ui/dialog_services.h"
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

}  // namespace
