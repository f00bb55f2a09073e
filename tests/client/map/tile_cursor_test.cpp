// The tile-placement cursor on one game screen for the suite: snapping a point of the game area
// to its ground tile, the preview made ready and drawn at its offset, and a placement.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "client/game/win_game.h"
#include "client/map/tile_cursor.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "tests/support/temp_dir.h"
#include "tools/imgcodec/encoder.h"

namespace {

using test_support::ScopedCurrentDir;
using test_support::TempDir;

constexpr int kGroup = 5, kImage = 3;
constexpr int32_t kWord = (kGroup << 4) | (kImage << 10);

class TileCursorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir();
        s_cd = new ScopedCurrentDir(s_dir->Path());
        // A 40 x 30 red picture for the object, with its size in the game screen's library.
        imgcodec::IndexedImage img(40, 30, imgcodec::kRed);
        const imgcodec::Bytes tca = imgcodec::WriteTca(imgcodec::StandardPalette(), {imgcodec::EncodeFrame(img)});
        s_dir->Write("object/05/03.tca", std::string(tca.begin(), tca.end()));
        g_winGame = CWinGame::Create();
        std::vector<uint8_t> sizes(256 * 64 * 16, 0);
        const int32_t v[4] = {0, 0, 40, 30};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 4; ++i) sizes[size_t(((kGroup - 1) * 64 + kImage - 1) * 16 + 4 * k + i)] = uint8_t(uint32_t(v[k]) >> (8 * i));
        g_winGame->m_objectImages.TakeSizeFile(sizes.data(), sizes.size());
        g_winGame->m_map.SetSize(100, 100);
    }
    static void TearDownTestSuite() {
        delete g_winGame;
        g_winGame = nullptr;
        WFile::CloseAllDataFiles();
        delete s_cd;
        delete s_dir;
    }
    void SetUp() override {
        CMapGrid& map = g_winGame->m_map;
        map.m_viewTileX = 10;
        map.m_viewTileY = 50;
        map.m_screenOffsetX = 100;
        map.m_screenOffsetY = 40;
        m_cursor.enabled = 1;
        m_cursor.objectWord = kWord;
    }
    static LPARAM Point(int x, int y) { return LPARAM(x | y << 16); }

    static TempDir* s_dir;
    static ScopedCurrentDir* s_cd;
    CTileCursor m_cursor;
};
TempDir* TileCursorTest::s_dir = nullptr;
ScopedCurrentDir* TileCursorTest::s_cd = nullptr;

TEST_F(TileCursorTest, PointsSnapToTheDiamondUnderThemAndDiagonalsDoNot) {
    // (x, y) -> snapped, diamond column c and row d.
    const std::vector<std::tuple<int, int, bool, int, int>> cases = {
        {0, 0, true, 0, 0},     // a whole diamond
        {16, 0, true, 0, 0},    // half-diamond, a < b, a + b < 32: one column back
        {40, 10, true, 1, 1},   // a whole diamond
        {46, 0, true, 2, 0},    // a > b, a + b > 32: one column on
        {26, 7, true, 1, 1},    // a < b, a + b > 32: one row on
        {0, 8, true, 0, 0},     // a > b, a + b < 32: one row back
        {40, 4, false, 0, 0},   // a = b: on a diagonal
        {24, 4, false, 0, 0},   // a + b = 32: on the other diagonal
    };
    for (auto [x, y, snapped, c, d] : cases) {
        int gotC = -99, gotD = -99;
        EXPECT_EQ(CTileCursor::SnapPoint(x, y, &gotC, &gotD), snapped) << x << "," << y;
        if (snapped) { EXPECT_EQ(std::make_pair(gotC, gotD), std::make_pair(c, d)) << x << "," << y; }
    }
    // A point on a diagonal leaves the tile where it was.
    m_cursor.tileX = 7;
    m_cursor.tileY = 8;
    m_cursor.OnMouseMove(0, Point(40, 4));
    EXPECT_EQ(m_cursor.tileX, 7);
    EXPECT_EQ(m_cursor.tileY, 8);
}

// The tile under (0, 0) is two columns on from the view tile; the renderer's order finds it in
// row 2, column 1 (screen offset 112, 64); the preview is its first frame one pixel left and 15
// down of that.
TEST_F(TileCursorTest, TheTileIsFoundThroughTheRenderOrderAndThePreviewDrawsAtItsOffset) {
    m_cursor.OnMouseMove(0, Point(0, 0));
    EXPECT_EQ(m_cursor.tileX, 12);
    EXPECT_EQ(m_cursor.tileY, 50);
    EXPECT_EQ(m_cursor.screenX, 112);
    EXPECT_EQ(m_cursor.screenY, 64);
    ASSERT_NE(m_cursor.preview, nullptr);
    WCanvas canvas(992, 728);
    canvas.Clear(0);
    m_cursor.Draw(canvas);
    canvas.Clear(0);
    const WPixel red = imgcodec::StandardPalette()[imgcodec::kRed];
    EXPECT_EQ(canvas.GetPixel(100 + 112 - 1, 40 + 64 + 15), red);
    EXPECT_EQ(canvas.GetPixel(100 + 112 - 1 + 39, 40 + 64 + 15 + 29), red);
    EXPECT_EQ(canvas.GetPixel(100 + 112 - 2, 40 + 64 + 15), 0);
    // Disabled, or carrying a word without an image, it draws nothing and does not move.
    for (auto [enabled, word] : {std::pair{0, kWord}, {1, kWord & ~(63 << 10)}, {1, kImage << 10}}) {
        CTileCursor other;
        other.enabled = enabled;
        other.objectWord = word;
        other.preview = m_cursor.preview;
        other.OnMouseMove(0, Point(40, 10));
        EXPECT_EQ(other.tileX, 0);
        canvas.Clear(0);
        other.Draw(canvas);
        canvas.Clear(0);
        EXPECT_EQ(canvas.GetPixel(100 + 112 - 1, 40 + 64 + 15), 0);
        EXPECT_EQ(other.OnLButtonDown(0, 0), 0);
    }
}

TEST_F(TileCursorTest, APlacementWritesTheObjectAndKeepsItsSevenFields) {
    g_winGame->m_cursor->m_mode = 54;
    m_cursor.OnMouseMove(0, Point(40, 10));
    m_cursor.kept[0] = 1;
    m_cursor.kept[3] = 4;
    const int x = m_cursor.tileX, y = m_cursor.tileY;
    EXPECT_EQ(m_cursor.OnLButtonDown(0, 0), 1);
    EXPECT_EQ(g_winGame->m_map.GetObject(x, y), kWord);
    EXPECT_EQ(g_winGame->m_cursor->m_mode, 0);
    ASSERT_EQ(m_cursor.placements.size(), 1u);
    const CTileCursor::Placement& p = *m_cursor.placements[0];
    EXPECT_EQ(std::make_tuple(p.tileX, p.tileY, p.kept[0], p.kept[1], p.kept[2], p.kept[3], p.objectWord),
              std::make_tuple(x, y, 1, 0, 0, 4, kWord));
    EXPECT_EQ(std::make_tuple(m_cursor.tileX, m_cursor.tileY, m_cursor.kept[0], m_cursor.kept[3], m_cursor.objectWord),
              std::make_tuple(0, 0, 0, 0, 0));
    EXPECT_EQ(m_cursor.preview, nullptr);
    // Nothing more to place until it is given another object.
    EXPECT_EQ(m_cursor.OnLButtonDown(0, 0), 0);
    g_winGame->m_map.SetObject(x, y, 0);
}

}  // namespace
