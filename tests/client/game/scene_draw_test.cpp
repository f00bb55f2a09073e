// The scene layer: the name colour tables, the developer overlays that stay dark while off, the
// standing objects and their animation, the averaged frame time, and the NoDraw ground.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/scene_draw.h"
#include "client/game/win_game.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "platform/engine/canvas.h"
#include "tests/client/game/hero_world.h"
#include "tools/imgcodec/encoder.h"
#include "tools/mkgame/ground_art.h"

namespace {

constexpr int32_t kGrass = 2 | (2 << 5);   // tile 3
constexpr int32_t kSand = 3 | (3 << 5);    // tile 4
constexpr uint32_t kGrassColour = 0x406830, kSandColour = 0xC0A060;
constexpr int kGroup = 5, kImage = 3;
constexpr int32_t kObject = (kGroup << 4) | (kImage << 10);
constexpr uint32_t kSentinel = 0x123456;

class SceneDrawTest : public HeroWorldTest {
protected:
    void TearDown() override {
        g_checkMap = 0;
        HeroWorldTest::TearDown();
    }
    static std::string Texture(uint32_t colour) {
        const std::vector<uint8_t> bmp = mkgame::FlatBmp(192, 95, colour);
        return std::string(bmp.begin(), bmp.end());
    }
    // A 100 x 100 grass map around the hero, its ground rendered as on entry.
    void EnterMap() {
        m_dir.Write("surface/tile/03.bmp", Texture(kGrassColour));
        m_dir.Write("surface/tile/04.bmp", Texture(kSandColour));
        CMapGrid& map = m_game->m_map;
        map.SetSize(100, 100);
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 100; ++y) map.SetTile(x, y, kGrass);
        map.UpdateView(50, 50);
        m_game->RenderGroundNow(map.m_viewTileX, map.m_viewTileY);
        g_mainWindow->MoveCanvasTo(96, 64);
    }
    // The pixels one DrawScene covers on an empty canvas.
    int SceneCoverage() {
        WCanvas canvas(992, 728);
        m_game->DrawScene(canvas);
        canvas.Clear(RgbTo565(kSentinel));
        int covered = 0;
        for (int y = 0; y < 728; ++y)
            for (int x = 0; x < 992; ++x) covered += Rgb565To888(canvas.GetPixel(x, y)) != Rgb565To888(RgbTo565(kSentinel));
        return covered;
    }
    // How many pixels of the rectangle (x, y, w, h) one DrawScene covers with `hovered` under
    // the pointer (the rest of the canvas is cleared to the sentinel).
    int DrawnWhileHovered(CCharacter* hovered, int x, int y, int w, int h) {
        g_hoverCharacter = hovered;
        WCanvas canvas(992, 728);
        m_game->DrawScene(canvas);
        canvas.Clear(RgbTo565(kSentinel));
        g_hoverCharacter = nullptr;
        int n = 0;
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px)
                n += Rgb565To888(canvas.GetPixel(px, py)) != Rgb565To888(RgbTo565(kSentinel));
        return n;
    }
    // The sizes of (group 5, images 3 and 4) and, unless `frames` is empty, image 3's picture.
    void ObjectImage(const std::vector<int>& frames) {
        std::vector<uint8_t> sizes(256 * 64 * 16, 0);
        const int32_t v[4] = {0, 0, 40, 30};
        for (int image : {kImage, kImage + 1})
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 4; ++i)
                    sizes[size_t(((kGroup - 1) * 64 + image - 1) * 16 + 4 * k + i)] = uint8_t(uint32_t(v[k]) >> (8 * i));
        m_game->m_objectImages.TakeSizeFile(sizes.data(), sizes.size());
        if (frames.empty()) return;
        std::vector<imgcodec::Bytes> encoded;
        for (int colour : frames) encoded.push_back(imgcodec::EncodeFrame(imgcodec::IndexedImage(40, 30, colour)));
        const imgcodec::Bytes tca = imgcodec::WriteTca(imgcodec::StandardPalette(), encoded);
        m_dir.Write("object/05/03.tca", std::string(tca.begin(), tca.end()));
    }
};

TEST(SceneLabels, NamesTakeTheMarkerColoursAndGroundItemsTheirOwn) {
    CCharacter c(0);
    const std::vector<std::pair<int, int>> markers = {{0, 0x96FFFF},   {128, 0x96FFFF}, {1, 0x00FF00},
                                                      {2, 0x0000FF},   {4, 0xFF0000},   {21, 0xFF0000},
                                                      {129, 0xFFC800}, {164, 0x2E3192}, {77, 0x000000}};
    for (auto [marker, colour] : markers) {
        c.cType = uint8_t(marker);
        EXPECT_EQ(SceneNameColour(c, false), colour) << marker;
    }
    c.cType = 132;
    EXPECT_EQ(SceneNameColour(c, false), 0xFFFFFF);
    EXPECT_EQ(SceneNameColour(c, true), 0x000000);
    c.m_nameColourSet = 1;
    c.m_nameColour = 0x123456;
    EXPECT_EQ(SceneNameColour(c, false), 0x123456);

    CCharacter item(0);
    item.iFlag = CCharacter::kGroundItem;
    const std::vector<std::pair<int, int>> items = {{0, 0xFFFFFF}, {1, 0x00FFFF}, {2, 0xFFFF00}, {3, 0xF076FC}, {4, 0x00FF00}};
    for (auto [marker, colour] : items) {
        item.cType = uint8_t(marker);
        EXPECT_EQ(SceneGroundItemColour(item, 0), colour) << marker;
    }
    // Grey while its five protected seconds run.
    item.m_createdTime = 1000;
    item.m_markSeconds = 5;
    EXPECT_EQ(SceneGroundItemColour(item, 5999), 0xB2B2B2);
    EXPECT_EQ(SceneGroundItemColour(item, 6000), 0x00FF00);
}

TEST_F(SceneDrawTest, DeveloperOverlaysDrawNothingWhileTheirModesAreOff) {
    EnterMap();
    CMapGrid& map = m_game->m_map;
    map.SetBlock(51, 50, 1);
    map.SetBlock(49, 51, 2);
    map.SetObject(map.m_viewTileX + 12, map.m_viewTileY - 4, kObject);   // no picture: only its numbers
    g_checkMap = 1;
    const int dark = SceneCoverage();
    struct Mode {
        const char* name;
        uint8_t grid;
        int blocks, tiles, checkMap;
        bool shows;
    };
    const Mode modes[] = {
        {"grid lines", 1, 0, 0, 1, true},          {"blocked cells row by row", 0, 1, 0, 1, true},
        {"blocked cells at once", 0, 2, 0, 1, true}, {"tile numbers", 0, 0, 1, 1, true},
        {"tile numbers off the test map", 0, 0, 1, 0, false},
    };
    for (const Mode& m : modes) {
        m_game->m_testMapSwitch3 = m.grid;
        m_game->m_blockEditMode = m.blocks;
        m_game->m_testMapSwitch2 = m.tiles;
        g_checkMap = m.checkMap;
        if (m.shows)
            EXPECT_GT(SceneCoverage(), dark) << m.name;
        else
            EXPECT_EQ(SceneCoverage(), dark) << m.name;
    }
    m_game->m_testMapSwitch3 = 0;
    m_game->m_blockEditMode = m_game->m_testMapSwitch2 = 0;
    g_checkMap = 1;
    EXPECT_EQ(SceneCoverage(), dark);
}

// A standing object's picture is drawn on its tile's point once the ground has loaded it, one
// frame per three screen frames; an object whose picture is missing is gone after the ground's
// render reaches it.
TEST_F(SceneDrawTest, StandingObjectsShowTheirFramesInTurnAndMissingOnesLeaveTheMap) {
    ObjectImage({imgcodec::kRed, imgcodec::kBlue});
    EnterMap();
    CMapGrid& map = m_game->m_map;
    // Row 20, column 5 of the pass: x = offset + 64 * 5 + 47, y = offset + 16 * 20 + 47.
    const int a = map.m_viewTileX + 10 + 5, b = map.m_viewTileY - 10 + 5;
    map.SetObject(a, b, kObject);
    m_game->RenderGroundNow(map.m_viewTileX, map.m_viewTileY);
    ASSERT_NE(m_game->m_objectImages.Loaded(kGroup, kImage), nullptr);
    const int x = map.m_screenOffsetX + 64 * 5 + 47 + 20, y = map.m_screenOffsetY + 16 * 20 + 47 + 15;
    const uint32_t red = Rgb565To888(imgcodec::StandardPalette()[imgcodec::kRed]);
    const uint32_t blue = Rgb565To888(imgcodec::StandardPalette()[imgcodec::kBlue]);
    std::vector<uint32_t> seen;
    for (int frame = 0; frame < 7; ++frame) {
        WCanvas canvas(992, 728);
        m_game->DrawScene(canvas);
        canvas.Clear(0);
        seen.push_back(Rgb565To888(canvas.GetPixel(x, y)));
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{red, red, red, blue, blue, blue, red}));

    // Another object whose picture file is missing.
    map.SetObject(a + 1, b, kObject + (1 << 10));
    m_game->RenderGroundNow(map.m_viewTileX, map.m_viewTileY);
    EXPECT_EQ(map.GetObject(a + 1, b) & 0xFFFF, 0);
    EXPECT_EQ(map.GetObject(a, b), kObject);
}

// The action target's gauge shows while some cell near the hero lists the target: its own
// cell, or any other near one (a figure can stay listed where a step started); a target
// listed only on cells out of reach shows none.
TEST_F(SceneDrawTest, TheTargetsGaugeShowsWhileACellNearTheHeroListsIt) {
    EnterMap();
    const imgcodec::Bytes bar =
        imgcodec::WriteTcb(imgcodec::StandardPalette(), imgcodec::EncodeFrame(imgcodec::IndexedImage(40, 4, imgcodec::kRed)));
    ASSERT_EQ(m_game->m_bloodImages[0].LoadTcbBytes(bar.data(), bar.size()), 0);
    CCharacter target(0);
    target.id = 77;
    target.iFlag = CCharacter::kPerson;
    target.x = target.end_x = target.cur_x = 53;
    target.y = target.end_y = target.cur_y = 52;
    const int none = SceneCoverage();
    g_targetCharacter = &target;
    g_targetCharacterId = target.id;
    struct Case {
        const char* name;
        int listedX, listedY;
        bool shows;
    };
    const Case cases[] = {
        {"on its own cell", 53, 52, true},
        {"on another near cell only", 51, 49, true},
        {"on the far corner of the near cells", 60, 65, true},
        {"only beyond the near cells", 50, 66, false},
    };
    CMapGrid& map = m_game->m_map;
    for (const Case& k : cases) {
        map.AddToCell(k.listedX, k.listedY, &target, 1);
        if (k.shows)
            EXPECT_GT(SceneCoverage(), none) << k.name;
        else
            EXPECT_EQ(SceneCoverage(), none) << k.name;
        map.RemoveFromCell(k.listedX, k.listedY, &target);
    }
    g_targetCharacter = nullptr;
    g_targetCharacterId = 0;
}

// A hovered ground item's name lies on a dimmed strip, one 8-pixel block under each letter,
// from the name's left end (3.5 pixels a letter left of the item) down 16 rows.
TEST_F(SceneDrawTest, AHoveredGroundItemsNameLiesOnADimmedStrip) {
    EnterMap();
    CCharacter* gem = Place(90, 52, 50, CCharacter::kGroundItem, true);
    std::snprintf(gem->charname, sizeof gem->charname, "Gem");
    // The item's label point: 48 a cell right of the hero's 430, at the view's 302.
    const int x = 48 * 2 + g_mainWindow->base_canvas_x + 430, y = g_mainWindow->base_canvas_y + 302;
    const int left = x - 3 * 7 / 2;
    // The strip's pixels that one DrawScene covers.
    auto covered = [&](CCharacter* hovered) { return DrawnWhileHovered(hovered, left, y, 3 * 8, 16); };
    EXPECT_LT(covered(nullptr), 3 * 8 * 16);
    EXPECT_EQ(covered(gem), 3 * 8 * 16);
}

// The hovered label shows a marker-132 name whole (in black); only the Alt names are cut
// before their last "(".
TEST_F(SceneDrawTest, AHoveredMarkedNameIsShownWhole) {
    EnterMap();
    CCharacter* marked = Place(91, 52, 50);
    std::snprintf(marked->charname, sizeof marked->charname, "Ab(cd)");
    marked->cType = 132;
    marked->is_player = 1;
    // The label point: 48 a cell right of the hero's 430, at the hovered name's row 310. Cut,
    // "Ab" would end 7 pixels right of it; whole, "(cd)" runs on to 21 pixels right of it.
    const int x = 48 * 2 + g_mainWindow->base_canvas_x + 430, y = g_mainWindow->base_canvas_y + 310;
    auto covered = [&](CCharacter* hovered) { return DrawnWhileHovered(hovered, x + 10, y, 11, 14); };
    // More than the outline of the "b" that a cut name would reach there.
    EXPECT_GT(covered(marked), covered(nullptr) + 20);
}

TEST_F(SceneDrawTest, TheAveragedFrameTimeIsTrimmedOnceItsCountReachesTwenty) {
    struct Case {
        int count, total, countAfter, totalAfter;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{19, 380, 19, 380}, Case{20, 400, 19, 380}, Case{25, 1000, 24, 960}}) {
        m_game->m_stepCount = c.count;
        m_game->m_frameTimeTotal = c.total;
        m_game->DrawScene(m_canvas);
        EXPECT_EQ(std::make_pair(m_game->m_stepCount, m_game->m_frameTimeTotal), std::make_pair(c.countAfter, c.totalAfter))
            << c.count;
    }
}

// With NoDraw the ground is drawn tile by tile every frame from the map's words: a tile changed
// after the last render shows at once, where the prepared ground would still show the old one.
TEST_F(SceneDrawTest, WithNoDrawTheGroundComesFromTheLozengesEveryFrame) {
    EnterMap();
    CMapGrid& map = m_game->m_map;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y) map.SetTile(x, y, kSand);
    const uint32_t grass = Rgb565To888(RgbTo565(kGrassColour)), sand = Rgb565To888(RgbTo565(kSandColour));
    auto groundAt = [&](int x, int y) {
        m_game->Draw(m_canvas);
        m_canvas.Clear(0);
        return Rgb565To888(m_canvas.GetPixel(x, y));
    };
    EXPECT_EQ(groundAt(96 + 400, 64 + 300), grass);
    m_game->m_noDraw = 1;
    const uint32_t renders = map.WorkerRenders();
    EXPECT_EQ(groundAt(96 + 400, 64 + 300), sand);
    EXPECT_EQ(groundAt(96 + 100, 64 + 380), sand);   // left, above the chat area
    EXPECT_EQ(map.WorkerRenders(), renders);
    m_game->m_noDraw = 0;
}

}  // namespace
