// The ground tile cache: which lozenge of which texture a ground word draws, textures that are
// missing, the transition table's limit, and the surface animations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/map/ground_tiles.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/ground_art.h"
#include "tools/mkgame/pack_writer.h"

namespace {

using test_support::ScopedCurrentDir;
using test_support::TempDir;

int32_t Word(int a, int b, int set) { return int32_t(set << 10 | b << 5 | a); }

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

class GroundTilesTest : public ::testing::Test {
protected:
    GroundTilesTest() : m_cd(m_dir.Path()) {}
    ~GroundTilesTest() override { WFile::CloseAllDataFiles(); }

    // The colour at the probe point of the lozenge drawn for `word` (0 when nothing is drawn).
    uint32_t Drawn(int32_t word) {
        WCanvas canvas(64, 32);
        WLozenge tile = m_tiles->GetTile(word);
        canvas.SetPos(0, 0).Draw(tile, 0);
        return Rgb565To888(canvas.GetPixel(mkgame::kLozengeProbeX, mkgame::kLozengeProbeY));
    }
    static uint32_t Exact(uint32_t rgb) { return Rgb565To888(RgbTo565(rgb)); }

    TempDir m_dir;
    ScopedCurrentDir m_cd;
    std::unique_ptr<CGroundTiles> m_tiles = std::make_unique<CGroundTiles>();
};

TEST_F(GroundTilesTest, AWordPicksItsTextureAndLozenge) {
    m_dir.Write("surface/tile/05.bmp", Bytes(mkgame::PlainTexture(5)));
    m_dir.Write("surface/tile/0505.bmp", Bytes(mkgame::VariantTexture(5)));
    m_dir.Write("surface/tile/0308.bmp", Bytes(mkgame::TransitionTexture(3, 8)));
    struct Case {
        int32_t word;
        uint32_t colour;
        int cornerX, cornerY;   // where the lozenge lies in its texture
    } cases[] = {
        {Word(4, 4, 5), mkgame::PlainColour(5, 5), 0, 32},
        {Word(4, 4, 20), mkgame::VariantColour(5, 6), 32, 16},
        {Word(2, 7, 0), mkgame::TransitionColour(3, 8, 0), 0, 16},
        {Word(4, 4, 13), mkgame::PlainColour(5, 0), 0, 0},       // sets 13 and up: variant 0
        {Word(4, 4, 12), mkgame::PlainColour(5, 12), 128, 64},
        {Word(4, 4, 63), mkgame::VariantColour(5, 49), 320, 128},
        {Word(2, 7, 59), mkgame::TransitionColour(3, 8, 59), 96, 160},
        {Word(2, 7, 60), mkgame::TransitionColour(3, 8, 0), 0, 16},   // past the table: variant 0
    };
    for (const Case& c : cases) EXPECT_EQ(Drawn(c.word), Exact(c.colour)) << std::hex << c.word;
    int x = 0, y = 0;
    CGroundTiles::PlainCorner(5, &x, &y);
    EXPECT_EQ(x * 1000 + y, 0 * 1000 + 32);
    CGroundTiles::PlainCorner(3, &x, &y);
    EXPECT_EQ(x * 1000 + y, 32 * 1000 + 16);
    CGroundTiles::VariantCorner(6, &x, &y);
    EXPECT_EQ(x * 1000 + y, 32 * 1000 + 16);
    CGroundTiles::VariantCorner(49, &x, &y);
    EXPECT_EQ(x * 1000 + y, 320 * 1000 + 128);
}

TEST_F(GroundTilesTest, AMissingTextureDrawsNothingAndIsNotLookedForAgain) {
    m_dir.Write("surface/tile/0102.bmp", Bytes(mkgame::TransitionTexture(1, 2)));
    EXPECT_EQ(Drawn(Word(0, 1, 3)), Exact(mkgame::TransitionColour(1, 2, 3)));
    EXPECT_EQ(Drawn(Word(2, 7, 0)), 0u);   // 0308 is missing: slot 0, which is empty
    EXPECT_EQ(Drawn(Word(4, 4, 1)), 0u);   // 05 is missing
    // Written now, they are still not read: a missing texture is asked for once.
    m_dir.Write("surface/tile/0308.bmp", Bytes(mkgame::TransitionTexture(3, 8)));
    m_dir.Write("surface/tile/05.bmp", Bytes(mkgame::PlainTexture(5)));
    EXPECT_EQ(Drawn(Word(2, 7, 0)), 0u);
    EXPECT_EQ(Drawn(Word(4, 4, 1)), 0u);
    // A file that is not a picture counts as missing.
    m_dir.Write("surface/tile/07.bmp", "not a picture");
    EXPECT_EQ(Drawn(Word(6, 6, 1)), 0u);
}

TEST_F(GroundTilesTest, TransitionTexturesBeyondTheTableShareTheEmptySlot) {
    // A small texture for 201 pairs: the first 200 take slots 1-200, the 201st finds none.
    const uint32_t colour = 0x305070;
    const std::vector<uint8_t> tiny = mkgame::FlatBmp(64, 48, colour);
    std::vector<std::pair<int, int>> pairs;
    for (int a = 1; a <= 32 && pairs.size() < 201; ++a)
        for (int b = 1; b <= 32 && pairs.size() < 201; ++b)
            if (a != b) pairs.emplace_back(a, b);
    char name[64];
    for (auto [a, b] : pairs) {
        std::snprintf(name, sizeof name, "surface/tile/%02d%02d.bmp", a, b);
        m_dir.Write(name, Bytes(tiny));
    }
    for (size_t k = 0; k < pairs.size(); ++k) {
        const uint32_t drawn = Drawn(Word(pairs[k].first - 1, pairs[k].second - 1, 0));
        EXPECT_EQ(drawn, k < 200 ? Exact(colour) : 0u) << k;
    }
}

TEST_F(GroundTilesTest, SurfaceAnimationsComeFromTheirPackOrTheFallback) {
    // Pack 03 holds sets 20 and 21 of tile 3; set 21's file has no frames. Pack 00 holds the
    // fallback. (The first frame drawn is frame 1: every call advances first.)
    mkgame::PackSet packs;
    mkgame::AddGroundPacks(packs);   // surface/00.dat (fallback, 2 frames) and surface/02.dat
    const auto& water = packs["surface/02.dat"].Files().begin()->second;
    packs["surface/03.dat"].Add("surface/03/21.tca", water);
    packs["surface/03.dat"].Add("surface/03/22.tca", {'n', 'o'});
    std::string error;
    ASSERT_TRUE(mkgame::WritePacks(packs, m_dir.Path(), &error)) << error;
    m_tiles->LoadSurfaceIndex();

    EXPECT_TRUE(m_tiles->HasAnim(Word(2, 2, 20)));
    EXPECT_TRUE(m_tiles->HasAnim(Word(2, 2, 21)));
    EXPECT_FALSE(m_tiles->HasAnim(Word(2, 2, 19)));
    // B > A: no animation even though entry [B][set] has a file; B < A looks in row 32 + B.
    EXPECT_FALSE(m_tiles->HasAnim(Word(0, 2, 20)));
    EXPECT_FALSE(m_tiles->HasAnim(Word(5, 2, 20)));

    auto colourOf = [](WObject* frame) {
        WCanvas canvas(64, 32);
        canvas.SetPos(31, 15).Draw(frame, 0);
        return Rgb565To888(canvas.GetPixel(mkgame::kLozengeProbeX, mkgame::kLozengeProbeY));
    };
    for (int k = 1; k <= mkgame::kWaterFrames + 1; ++k)
        EXPECT_EQ(colourOf(m_tiles->GetAnimFrame(Word(2, 2, 20))),
                  Exact(mkgame::WaterFrameColour(k % mkgame::kWaterFrames)))
            << k;
    // No frames in its file: the fallback's two frames.
    WObject* first = m_tiles->GetAnimFrame(Word(2, 2, 21));
    WObject* second = m_tiles->GetAnimFrame(Word(2, 2, 21));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(m_tiles->GetAnimFrame(Word(2, 2, 21)), first);
}

TEST_F(GroundTilesTest, AnAnimationWithoutFramesAnywhereGivesNoFrame) {
    m_tiles->LoadSurfaceIndex();
    // Neither the file nor the fallback exists: no frame, and no division by a zero count.
    EXPECT_EQ(m_tiles->GetAnimFrame(Word(2, 2, 20)), nullptr);
    EXPECT_EQ(m_tiles->GetAnimFrame(Word(2, 2, 20)), nullptr);
}

}  // namespace

namespace {

// Ageing: an animation not drawn for more than a hundred passes is freed, and the next drawing
// loads it again from its first frame; drawing keeps it young.
TEST_F(GroundTilesTest, AnimationsLeftUndrawnForOverAHundredPassesAreFreedAndLoadAgain) {
    mkgame::PackSet packs;
    mkgame::AddGroundPacks(packs);
    std::string error;
    ASSERT_TRUE(mkgame::WritePacks(packs, m_dir.Path(), &error)) << error;
    m_tiles->LoadSurfaceIndex();
    auto colourOf = [](WObject* frame) {
        WCanvas canvas(64, 32);
        canvas.SetPos(31, 15).Draw(frame, 0);
        return Rgb565To888(canvas.GetPixel(mkgame::kLozengeProbeX, mkgame::kLozengeProbeY));
    };
    const int32_t water = Word(1, 1, mkgame::kAnimatedWaterSet);   // tile 2: "surface/02/21.tca"
    EXPECT_EQ(m_tiles->FreeAgedAnimations(), 0);   // nothing loaded yet
    EXPECT_EQ(colourOf(m_tiles->GetAnimFrame(water)), Exact(mkgame::WaterFrameColour(1 % mkgame::kWaterFrames)));
    m_tiles->GetAnimFrame(water);
    for (int i = 0; i < CGroundTiles::kMaxAnimAge; ++i) m_tiles->AgeAnimations();
    EXPECT_EQ(m_tiles->FreeAgedAnimations(), 0);   // a hundred is not older than a hundred
    m_tiles->AgeAnimations();
    EXPECT_EQ(m_tiles->FreeAgedAnimations(), 1);
    EXPECT_EQ(m_tiles->FreeAgedAnimations(), 0);
    EXPECT_EQ(colourOf(m_tiles->GetAnimFrame(water)), Exact(mkgame::WaterFrameColour(1 % mkgame::kWaterFrames)));
    for (int i = 0; i < 300; ++i) {
        m_tiles->AgeAnimations();
        m_tiles->GetAnimFrame(water);
    }
    EXPECT_EQ(m_tiles->FreeAgedAnimations(), 0);
}

}  // namespace
