// The screen effects of record 162, the seasonal particles and the crossing, drawn on a canvas
// from the generated packs with the manual clock. Without a main window the view origin is
// (0, 0), so a screen point is the canvas point.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/deer_car_overlay.h"
#include "client/actor/effect_texts.h"
#include "client/actor/particle_emitter.h"
#include "client/actor/screen_effect_list.h"
#include "client/game/win_game.h"
#include "client/ui/animation.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/png_dump.h"
#include "platform/win32/clock.h"
#include "tools/imgcodec/indexed_image.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/perform_art.h"

namespace fs = std::filesystem;

namespace {

WPixel PaletteColour(int32_t index) { return imgcodec::StandardPalette()[size_t(index)]; }

class ScreenEffects : public ::testing::Test {
protected:
    static fs::path Folder() { return fs::temp_directory_path() / ("tovarin-screen-effects-" + std::to_string(::getpid())); }
    static void SetUpTestSuite() {
        mkgame::PackSet packs;
        mkgame::AddScreenEffectArt(packs);
        std::string error;
        ASSERT_TRUE(mkgame::WritePacks(packs, Folder().string(), &error)) << error;
        std::ofstream(Folder() / "big.dat") << std::string(kMaxEffectTextSize + 1, '7');
        std::ofstream(Folder() / "nul.dat", std::ios::binary) << std::string("12\0junk", 7);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    }
    void SetUp() override {
        m_old = fs::current_path();
        fs::current_path(Folder());
        m_canvas.Create(992, 728);
        g_heroCharacter = new CCharacter(1);
        g_heroCharacter->x = 50;
        g_heroCharacter->y = 60;
        g_eventDimLevel = -1;
        RandSeed(1);
    }
    void TearDown() override {
        delete g_heroCharacter;
        g_heroCharacter = nullptr;
        g_eventDimLevel = -1;
        WFile::CloseAllDataFiles();
        fs::current_path(m_old);
    }
    // One frame of the list; the canvas is finished afterwards so that it can be read.
    void DrawFrame(CScreenEffectList& list) {
        m_canvas.Clear(0);
        list.Draw(m_canvas);
        m_canvas.Clear(0);
    }
    // The colour of a 60 x 60 effect frame centred at (x, y), read in its upper left corner.
    WPixel EffectAt(int x, int y) const { return m_canvas.GetPixel(x - 25, y - 25); }
    void Shot(const std::string& name) const {
        WriteCanvasPng(m_canvas, (std::string(TOVARIN_BUILD_DIR) + "/screen_effect_" + name + ".png").c_str(), 0, 0, 800, 600);
    }

    fs::path m_old;
    WCanvas m_canvas;
    clock_facade::ManualClock m_clock{1000};
};

// At a screen point: the speed track gives frame 1 600 ms and frame 3 50 ms beside the 200 ms of
// the others (its marks for frames 9 and -1 are ignored); two passes, then the entry goes.
TEST_F(ScreenEffects, AScreenPointEffectPlaysByItsSpeedTrackAndEndsAfterItsPasses) {
    CScreenEffectList list;
    list.AddEffect(mkgame::kScreenEffectId, 400, 300, 2, 1, 200, 0, 0);
    ASSERT_EQ(list.m_effectEntries.size(), 1u);
    EXPECT_EQ(list.m_effectEntries[0].frameDelays, (std::vector<int32_t>{200, 600, 200, 50}));
    auto frameShown = [&](int frame) { return EffectAt(400, 300) == PaletteColour(mkgame::ScreenEffectFrameColour(mkgame::kScreenEffectId, frame)); };
    // (advance ms, frame shown after the draw)
    const std::vector<std::pair<uint32_t, int>> steps = {{0, 0},   {199, 0}, {1, 1},  {599, 1}, {1, 2},
                                                         {200, 3}, {49, 3},  {1, 0},  {200, 1}};
    for (size_t i = 0; i < steps.size(); ++i) {
        m_clock.Advance(steps[i].first);
        DrawFrame(list);
        EXPECT_TRUE(frameShown(steps[i].second)) << i;
        if (i == 1) Shot("point");
    }
    EXPECT_EQ(list.m_effectEntries[0].repeatsLeft, 1);
    for (uint32_t ms : {600u, 200u, 50u}) {
        m_clock.Advance(ms);
        DrawFrame(list);
    }
    EXPECT_TRUE(list.m_effectEntries.empty());
    EXPECT_EQ(m_canvas.GetPixel(375, 275), 0);
}

// On a map cell, placed from the hero's cell (50, 60); the same id again restarts it at 100 ms a
// frame with its new passes, or with repeats 0 removes it (and makes nothing once it is gone);
// repeats -1 plays on.
TEST_F(ScreenEffects, ACellEffectFollowsTheHeroCellRestartsAndIsRemovedByRepeatsZero) {
    CScreenEffectList list;
    const int id = mkgame::kPlainScreenEffectId;
    list.AddEffect(id, 52, 59, -1, 0, 100, 0, 0);
    const int x = 2 * 48 + 430, y = 32 + 314;
    for (int pass = 0; pass < 5; ++pass)
        for (int frame = 0; frame < mkgame::kPlainScreenEffectFrames; ++frame) {
            DrawFrame(list);
            ASSERT_EQ(EffectAt(x, y), PaletteColour(mkgame::ScreenEffectFrameColour(id, frame))) << pass << " " << frame;
            m_clock.Advance(100);
        }
    Shot("cell");
    ASSERT_EQ(list.m_effectEntries.size(), 1u);
    EXPECT_EQ(list.m_effectEntries[0].repeatsLeft, -1);
    list.m_effectEntries[0].frameDelays.assign(3, 999);
    list.AddEffect(id, 400, 300, 3, 1, 200, 0, 0);
    ASSERT_EQ(list.m_effectEntries.size(), 1u);
    const ScreenEffectEntry& e = list.m_effectEntries[0];
    EXPECT_EQ(e.frameDelays, (std::vector<int32_t>{100, 100, 100}));
    EXPECT_EQ(e.repeatsLeft, 3);
    EXPECT_EQ(e.lastFrameTime, m_clock.Now());
    EXPECT_EQ(e.screenFlag, 1);
    EXPECT_EQ(e.defaultDelay, 200);
    list.AddEffect(id, 0, 0, 0, 1, 200, 0, 0);
    EXPECT_TRUE(list.m_effectEntries.empty());
    // A stop that comes after the effect ended starts nothing (with no passes it would play on).
    list.AddEffect(id, 0, 0, 0, 1, 200, 0, 0);
    EXPECT_TRUE(list.m_effectEntries.empty());
    list.AddEffect(0, 400, 300, 1, 1, 200, 0, 0);
    EXPECT_TRUE(list.m_effectEntries.empty());
}

// A record's cell near int's limits (found by the soak: the drawing's cell-to-pixel step
// overflowed) is refused where it is taken, an existing entry keeps its place, and a repeat count
// of 0 still removes it; the cells a scene record can give, to their 16-bit ends, are drawn, off
// screen, with the hero at either end as well.
TEST_F(ScreenEffects, ACellNoMapHasIsRefusedAndTheEdgesOfTheCellRangeDraw) {
    CScreenEffectList list;
    const int id = mkgame::kPlainScreenEffectId;
    for (const int cell : {-2147418153, INT_MIN, INT_MAX, 32768, -32769}) {
        list.AddEffect(id, cell, 59, -1, 0, 100, 0, 0);
        list.AddEffect(id, 52, cell, -1, 0, 100, 0, 0);
        EXPECT_TRUE(list.m_effectEntries.empty()) << cell;
    }
    list.AddEffect(mkgame::kScreenEffectId, INT_MIN, 300, 2, 1, 200, 0, 0);  // a screen point alike
    EXPECT_TRUE(list.m_effectEntries.empty());
    list.AddEffect(id, 52, 59, -1, 0, 100, 0, 0);
    list.AddEffect(id, -2147418153, 59, 3, 0, 100, 0, 0);
    ASSERT_EQ(list.m_effectEntries.size(), 1u);
    EXPECT_EQ(list.m_effectEntries[0].x, 52);
    list.AddEffect(id, -2147418153, 59, 0, 0, 100, 0, 0);
    EXPECT_TRUE(list.m_effectEntries.empty());
    for (const int hero : {-32768, 32767}) {
        g_heroCharacter->x = g_heroCharacter->y = hero;
        for (const int cell : {-32768, 32767}) {
            list.AddEffect(id, cell, cell, -1, 0, 100, 0, 0);
            ASSERT_EQ(list.m_effectEntries.size(), 1u);
            DrawFrame(list);
            list.AddEffect(id, 0, 0, 0, 0, 100, 0, 0);
        }
    }
}

// A missing animation leaves an entry without frames or delays: it is skipped, undrawn, until a
// record with repeats 0 removes it.
TEST_F(ScreenEffects, AnEffectWithoutItsFileWaitsUndrawnUntilRemoved) {
    CScreenEffectList list;
    list.AddEffect(9999, 400, 300, 1, 1, 200, 0, 0);
    ASSERT_EQ(list.m_effectEntries.size(), 1u);
    EXPECT_TRUE(list.m_effectEntries[0].frameDelays.empty());
    for (int i = 0; i < 5; ++i) {
        m_clock.Advance(1000);
        DrawFrame(list);
    }
    EXPECT_EQ(list.m_effectEntries.size(), 1u);
    EXPECT_EQ(EffectAt(400, 300), 0);
    list.AddEffect(9999, 0, 0, 0, 1, 200, 0, 0);
    EXPECT_TRUE(list.m_effectEntries.empty());
}

// The special event as record 162 sub-type 21 starts it: the list turns to mode 2, the event
// animation falls a pixel a frame from (400, 0), other entries are timed but not drawn, the trail
// spreads at the end, and its removal ends the darkening.
TEST_F(ScreenEffects, TheEventAnimationFallsLeavesATrailAndItsEndLiftsTheDarkening) {
    CScreenEffectList list;
    list.AddEffect(mkgame::kScreenEffectId, 400, 500, -1, 1, 200, 0, 0);
    list.m_effectMode = CScreenEffectList::kSpecialMode;
    list.AddEffect(kEventEffectId, 400, 0, 12, 1, 100, 1, 5);
    list.UpdateEffect(kEventEffectId, 1, 0, 4, 255);
    list.AddEffect(kEventEffectId, 0, 0, 1, 1, 100, 1, 5);   // already there: ignored
    g_eventDimLevel = kEventEffectId;
    ASSERT_EQ(list.m_effectEntries.size(), 2u);
    const WPixel colour = PaletteColour(mkgame::EventEffectColour());
    int draws = 0, trailSeen = 0;
    bool falling = true;
    while (list.Find(kEventEffectId) && draws < 2000) {
        const int y = list.Find(kEventEffectId)->y;
        m_clock.Advance(100);
        DrawFrame(list);
        ++draws;
        const ScreenEffectEntry* e = list.Find(kEventEffectId);
        if (!e) break;
        // (read in the frame's lower left corner: the first frames stand partly above the canvas)
        if (e->repeatsLeft > 1) falling = falling && e->y == y + 1 && m_canvas.GetPixel(400 - 25, e->y + 25) == colour;
        if (e->trailCount > 4) trailSeen += m_canvas.GetPixel(400 - 20 * 3 - 25, e->y - 25) != 0;
        if (draws == 20) Shot("event");
        EXPECT_EQ(EffectAt(400, 500), 0);
    }
    EXPECT_TRUE(falling);
    EXPECT_GT(trailSeen, 0);
    EXPECT_LT(draws, 2000);
    EXPECT_EQ(g_eventDimLevel, -1);
    EXPECT_EQ(list.m_effectEntries.size(), 1u);
}

TEST(EffectTexts, SpeedTrackMarksOutsideTheAnimationOrUnreadableAreIgnored) {
    struct Case {
        const char* text;
        int applied;
        std::vector<int32_t> delays;
    };
    const Case cases[] = {
        {"@F(1):600,F(3):50", 2, {9, 600, 9, 50}},
        {"xF(1):5 F(2):5 @F(4):5 @F(-1):5", 0, {9, 9, 9, 9}},
        {"@F(2147483648):5 @F(-2147483649):5 @F(99999999999999999999):5", 0, {9, 9, 9, 9}},
        {"@F(1):99999999999 @F(2):-2147483648", 1, {9, 9, INT32_MIN, 9}},
        {"@F( 2): 7,F(0):", 1, {9, 9, 7, 9}},
        {"@F(0)", 0, {9, 9, 9, 9}},
        {"@", 0, {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> delays(4, 9);
        EXPECT_EQ(ApplySpeedTrack(c.text, delays.data(), 4), c.applied) << c.text;
        EXPECT_EQ(delays, c.delays) << c.text;
    }
    EXPECT_EQ(ApplySpeedTrack("@F(0):1", nullptr, 4), 0);
    for (auto [text, count] : std::vector<std::pair<const char*, int32_t>>{
             {"3\r\n", 3}, {"  -2 images", -2}, {"none", 0}, {"", 0}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}})
        EXPECT_EQ(ParseImageCount(text), count) << text;
}

TEST_F(ScreenEffects, EffectTextsAreSizeCheckedAndEndAtTheirFirstNul) {
    std::string text = "x";
    EXPECT_FALSE(ReadEffectText("big.dat", &text));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(ReadEffectText("nul.dat", &text));
    EXPECT_EQ(text, "12");
    EXPECT_FALSE(ReadEffectText("missing.dat", &text));
}

TEST_F(ScreenEffects, AnEmitterHasThreeHundredSixtyOverItsStepParticles) {
    for (auto [step, count] : std::vector<std::pair<int, int>>{{0, 36}, {400, 36}, {-5, 36}, {360, 1}, {30, 12}, {18, 20}, {1, 360}}) {
        CParticleEmitter e;
        e.Init(step, CParticleEmitter::kFallingPattern);
        EXPECT_EQ(e.m_particleCount, count) << step;
    }
}

// Emitter 2 of the seasonal scene: two images from number 0 of the three the counter file names.
TEST_F(ScreenEffects, ParticlesFallAndComeBackWhenTheyLeaveTheArea) {
    CParticleEmitter e;
    e.Init(30, CParticleEmitter::kFallingPattern);
    e.LoadImageCount();
    EXPECT_EQ(e.m_imageCountAvailable, 3);
    e.LoadImages(2, 0);
    e.Start();
    e.Scatter();
    ASSERT_EQ(e.m_particles.size(), 12u);
    for (const Particle& p : e.m_particles) {
        ASSERT_NE(p.image, nullptr);
        EXPECT_GT(p.life, 0);
        EXPECT_EQ(p.swayLimit, p.sway);
        EXPECT_GE(p.x, -29);
        EXPECT_LT(p.x, 800);
    }
    // One found below the area is drawn once more and comes back in the same frame; one at
    // x -30 is still inside.
    Particle& low = e.m_particles[0];
    low.x = 300;
    low.y = 651;
    low.drift = 0;
    low.lastTick = m_clock.Now();
    Particle& left = e.m_particles[1];
    left.x = -30;
    left.y = 100;
    left.drift = 0;
    left.lastTick = m_clock.Now();
    const int leftLife = left.life;
    m_canvas.Clear(0);
    e.Draw(m_canvas);
    m_canvas.Clear(0);
    EXPECT_EQ(m_canvas.GetPixel(300, 653), PaletteColour(mkgame::ParticleColour()));
    EXPECT_GT(low.life, 0);
    EXPECT_LT(low.y, 600);
    EXPECT_EQ(left.life, leftLife);
    EXPECT_EQ(left.x, -30);
    EXPECT_EQ(left.y, 102);
    // A minute on: every particle keeps falling and coming back inside the area.
    for (int frame = 0; frame < 1500; ++frame) {
        m_clock.Advance(40);
        e.Draw(m_canvas);
        m_canvas.Clear(0);
    }
    for (const Particle& p : e.m_particles) {
        EXPECT_GT(p.life, 0);
        EXPECT_LE(p.y, 650 + 2 + 5);
        EXPECT_GE(p.x, -30 - 1);
    }
}

TEST_F(ScreenEffects, ParticleLifetimesStayInsideThirtyTwoBits) {
    CParticleEmitter e;
    e.Init(360, CParticleEmitter::kFallingPattern);
    e.LoadImageCount();
    e.LoadImages(1, 2);   // three frames
    ASSERT_EQ(e.m_particles.size(), 1u);
    Particle& p = e.m_particles[0];
    ASSERT_EQ(p.frameCount, 3);
    e.SetLifetime(p, INT32_MAX);
    EXPECT_EQ(p.life, INT32_MAX);
    EXPECT_GT(p.frameStep, 0);
    e.SetLifetime(p, 4);
    EXPECT_EQ(p.life, 6);
    EXPECT_EQ(p.frameStep, 3);
    // A still image lives rand() + 1 ticks.
    p.frameCount = 1;
    for (int i = 0; i < 50; ++i) {
        e.SetLifetime(p, 0);
        EXPECT_GE(p.life, 1);
        EXPECT_LE(p.life, kRandMax + 1);
        EXPECT_EQ(p.nextMark, p.life);
    }
    // Too few images for the request: no images, nothing drawn.
    CParticleEmitter few;
    few.Init(36, CParticleEmitter::kFallingPattern);
    few.LoadImageCount();
    few.LoadImages(2, 2);
    few.Start();
    few.Scatter();
    EXPECT_EQ(few.m_particles.size(), 10u);
    EXPECT_EQ(few.m_images, nullptr);
    m_canvas.Clear(0);
    few.Draw(m_canvas);
    m_canvas.Clear(0);
    int lit = 0;
    for (int y = 0; y < 728; ++y)
        for (int x = 0; x < 992; ++x) lit += m_canvas.GetPixel(x, y) != 0;
    EXPECT_EQ(lit, 0);
}

// The first crossing starts 180 s after construction; from (800, 300) it ends after 251 draws
// (y -202), from (400, 600) after 201 (x -203); then the next wait begins.
TEST_F(ScreenEffects, TheCrossingStartsEveryThreeMinutesAndEndsPastTheEdge) {
    CDeerCarOverlay overlay;
    EXPECT_NE(overlay.m_animations[3].m_frames, nullptr);   // the fallback to animation 0
    m_clock.Advance(CDeerCarOverlay::kWaitMs - 1);
    overlay.Update();
    EXPECT_FALSE(overlay.IsCrossing());
    for (auto [x, y, draws, endX, endY] : std::vector<std::tuple<int, int, int, int, int>>{{800, 300, 251, 47, -202}, {400, 600, 201, -203, 198}}) {
        m_clock.Advance(CDeerCarOverlay::kWaitMs);
        overlay.Update();
        ASSERT_TRUE(overlay.IsCrossing());
        overlay.m_x = x;
        overlay.m_y = y;
        int n = 0;
        for (; overlay.IsCrossing() && n < 1000; ++n) {
            m_canvas.Clear(0);
            overlay.Draw(m_canvas);
            if (n == 30) {
                m_canvas.Clear(0);
                EXPECT_EQ(m_canvas.GetPixel(x - 93 + 2, y - 62 + 2), PaletteColour(mkgame::CrossingColour()));
            }
            overlay.Update();
        }
        EXPECT_EQ(n, draws);
        EXPECT_EQ(overlay.m_x, endX);
        EXPECT_EQ(overlay.m_y, endY);
        m_clock.Advance(CDeerCarOverlay::kWaitMs - 1);
        overlay.Update();
        EXPECT_FALSE(overlay.IsCrossing());
    }
}

}  // namespace
