// The status panels and what they share: the round gauge, the team bars' and pet portrait's hit
// tests, the portrait caches, the map markers, the seasonal scene, the rank marks, the
// durability warnings, the blackout, the minimap's loading and its side text, the target
// panel's title.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/state_icons.h"
#include "client/game/hud_gauges.h"
#include "client/game/status_panels.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/social/team_roster.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/file.h"
#include "tests/client/game/folder_hero_world.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/suite_game_folder.h"
#include "tools/imgcodec/indexed_image.h"
#include "client/map/world_map_wnd.h"

namespace {

// Each test works in the suite's generated game folder with the language text loaded, a game
// screen made there and the view at its usual place.
class PanelTest : public FolderHeroWorldTest<PanelTest> {
protected:
    void SetUp() override {
        OpenWorldInSuiteFolder([] {
            WFile::OpenDataFile("menu/share.dat");
            WFile::OpenDataFile("menu/pic.dat");
        });
        m_game->m_map.SetSize(60, 60);
        m_hero->x = m_hero->end_x = m_hero->cur_x = 30;
        m_hero->y = m_hero->end_y = m_hero->cur_y = 30;
        g_mainWindow->MoveCanvasTo(96, 64);
        g_stateBlinkTick = g_targetPanelTick = g_heroPanelTick = g_heroDotTick = g_heroDotFrameShown = 0;
        g_minimapLoadCount = 0;
        std::remove("tile.txt");
    }
    void TearDown() override {
        g_walkMessage = 0;
        HeroWorldTest::TearDown();
    }
    // A marker record 84/50: seconds, icon, marker id, cell and map.
    static std::vector<uint8_t> Marker(int seconds, int icon, int32_t id, int x, int y, int map) {
        std::vector<uint8_t> r(32, 0);
        r[0] = 17;
        r[1] = 84;
        r[2] = 50;
        auto u16 = [&](size_t at, int v) { r[at] = uint8_t(v), r[at + 1] = uint8_t(v >> 8); };
        u16(3, seconds);
        u16(5, icon);
        std::memcpy(&r[7], &id, 4);
        u16(11, x);
        u16(13, y);
        u16(15, map);
        return r;
    }
    void SendMarker(int seconds, int icon, int32_t id, int x, int y, int map) {
        const std::vector<uint8_t> r = Marker(seconds, icon, id, x, y, map);
        m_game->UpdateMapMarker(CRecordReader(r.data(), r.size()), 0);
    }
    static std::string ReadFile(const char* name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int MainChatLines() const { return m_game->m_chatLists[0] ? m_game->m_chatLists[0]->GetLineCount() : 0; }

};

// A 40 x 40 red disc on a transparent square, as a ring gauge's source and shown copy.
struct Ring {
    WAlphaBitmap source, shown;
    Ring() {
        for (WAlphaBitmap* b : {&source, &shown}) {
            b->Create(40, 40);
            b->Clear(RgbTo565(0xFF0000));
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) b->ChannelLine(y)[x] = (x - 20) * (x - 20) + (y - 20) * (y - 20) < 19 * 19 ? 255 : 0;
        }
    }
    bool Grey(int x, int y) const { return shown.GetPixel(x, y) != RgbTo565(0xFF0000); }
};

TEST(ShadeRoundGauge, GreysTheSectorSweptClockwiseFromTwelve) {
    // Points around the centre at about 20, 80, 100, 170, 190, 260, 280 and 350 degrees.
    const int px[8] = {24, 34, 34, 22, 18, 6, 6, 18}, py[8] = {8, 18, 22, 33, 33, 22, 18, 7};
    const int angles[8] = {20, 80, 100, 170, 190, 260, 280, 350};
    for (int a : {-1, 0, 45, 90, 135, 180, 270, 359, 360, 450}) {
        Ring r;
        ShadeRoundGauge(&r.shown, &r.source, a);
        const int swept = a < 0 ? 359 : a > 360 ? a % 360 : a;
        for (int k = 0; k < 8; ++k) EXPECT_EQ(r.Grey(px[k], py[k]), angles[k] < swept) << a << " at " << angles[k];
        // The corners are transparent: never greyed.
        EXPECT_FALSE(r.Grey(0, 0));
        EXPECT_FALSE(r.Grey(39, 39));
    }
    // The grey of a colour is its smallest channel in every channel.
    Ring r;
    ShadeRoundGauge(&r.shown, &r.source, 360);
    EXPECT_EQ(r.shown.GetPixel(20, 20), 0);
    // Bitmaps of different sizes are left alone.
    WAlphaBitmap small;
    small.Create(10, 10);
    ShadeRoundGauge(&small, &r.source, 90);
    EXPECT_EQ(small.GetPixel(5, 5), 0);
}

TEST(ShadeRoundGauge, RingsStepUpByOneAndDownByFourToTheirTarget) {
    int32_t shown = 10;
    EXPECT_TRUE(StepRingAngle(&shown, 12));
    EXPECT_EQ(shown, 11);
    EXPECT_FALSE(StepRingAngle(&shown, 12));
    shown = 20;
    EXPECT_TRUE(StepRingAngle(&shown, 14));
    EXPECT_EQ(shown, 16);
    EXPECT_FALSE(StepRingAngle(&shown, 14));
    EXPECT_EQ(shown, 14);
    EXPECT_EQ(RingTargetAngle(0, 50), 360);
    EXPECT_EQ(RingTargetAngle(25, 50), 180);
    EXPECT_EQ(RingTargetAngle(50, 50), 0);
}

TEST_F(PanelTest, TeamBarsSkipTheHeroAndEndAtTheFirstEmptySlot) {
    CTeamRoster& r = *m_game->m_teamRoster;
    m_hero->real_id = 7002;
    const int32_t ids[5] = {7001, 7002, 7003, 0, 7005};
    for (int i = 0; i < 5; ++i) r.m_memberId[i] = ids[i];
    r.m_expanded[0] = 1;
    r.m_expanded[2] = 0;
    r.m_petId[0] = 55;
    EXPECT_EQ(m_game->TeamBarAt(10, 90), -1);   // not in a team yet
    m_game->m_inTeam = 1;
    EXPECT_EQ(m_game->TeamBarAt(10, 90), 0);
    EXPECT_EQ(m_game->TeamBarAt(100, 90), 0);   // status shown: 110 wide
    EXPECT_EQ(m_game->TeamBarAt(10, 152 + 37), 2);
    EXPECT_EQ(m_game->TeamBarAt(100, 160), -1); // status hidden: 38 wide
    EXPECT_EQ(m_game->TeamBarAt(10, 219), -1);  // slot 3 is empty: 7005 has no bar
    EXPECT_EQ(m_game->TeamPetBarAt(120, 100), 0);
    EXPECT_EQ(m_game->TeamPetBarAt(120, 160), -1);
    g_showTeamBars = 0;
    EXPECT_EQ(m_game->TeamBarAt(10, 90), -1);
    g_showTeamBars = 1;
}

TEST_F(PanelTest, ThePetPortraitAnswersOnlyForASummonedPet) {
    CHero& hero = *g_hero;
    hero.m_pets[0].values[HeroPetRecord::kId] = 301;
    hero.m_pets[0].values[HeroPetRecord::kKnown] = 1;
    hero.m_petCount = 1;
    EXPECT_EQ(PetPortraitAt(g_petPortraitX + 5, g_petPortraitY + 5), -1);   // none summoned
    hero.m_selectedPet = 0;
    EXPECT_EQ(PetPortraitAt(g_petPortraitX + 5, g_petPortraitY + 5), 301);
    EXPECT_EQ(PetPortraitAt(g_petPortraitX + 34, g_petPortraitY + 5), -1);
    hero.m_selectedPet = CHero::kAllPets;
    EXPECT_EQ(PetPortraitAt(g_petPortraitX + 5, g_petPortraitY + 5), -1);
}

TEST_F(PanelTest, PortraitCachesKeepTenAndAMissingNpcPortraitIsNotKept) {
    CPicture* first = m_game->GetBigPortrait(10001, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_width, 52);
    EXPECT_EQ(m_game->GetBigPortrait(10001, 7), first);   // a body's image number does not matter
    for (int body = 10002; body <= 10010; ++body) ASSERT_NE(m_game->GetBigPortrait(body, 0), nullptr);
    EXPECT_EQ(m_game->m_bigPortraits.size(), 10u);
    // The eleventh: the oldest goes.
    ASSERT_NE(m_game->GetBigPortrait(10011, 0), nullptr);
    EXPECT_EQ(m_game->m_bigPortraits.size(), 10u);
    EXPECT_EQ(m_game->m_bigPortraits.front().bodyId, 10002);
    // A body without a picture shows the default; an NPC image without one shows nothing.
    CPicture* unknown = m_game->GetSmallPortrait(4242, 0);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->m_width, 26);
    EXPECT_NE(m_game->GetSmallPortrait(99, 2), nullptr);
    EXPECT_EQ(m_game->GetSmallPortrait(99, 77), nullptr);
    EXPECT_EQ(m_game->m_smallPortraits.size(), 2u);
    EXPECT_NE(m_game->GetSmallPortrait(99, 2), m_game->GetSmallPortrait(99, 3));
}

TEST_F(PanelTest, AMarkerCountsDownItsSecondsAndTheSameIdRefreshesIt) {
    SendMarker(5, 2, 900, 10, 12, 80);
    CHero& hero = *g_hero;
    ASSERT_EQ(hero.m_mapMarkerCount, 1);
    HeroMapMarker& m = hero.m_mapMarkers[0];
    EXPECT_EQ(m.secondsLeft, 5);
    ASSERT_NE(m.icon, nullptr);
    EXPECT_NE(m.icon->m_data, nullptr);
    // One frame every 100 ms: the marker is gone after about five seconds, not before.
    int frames = 0;
    while (m.secondsLeft > 0 && frames < 100) {
        m_clock->Advance(100);
        m_game->TickMapMarkers();
        ++frames;
    }
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 56);
    SendMarker(5, 3, 900, 20, 22, 80);
    EXPECT_EQ(hero.m_mapMarkerCount, 1);
    EXPECT_EQ(m.secondsLeft, 5);
    EXPECT_EQ(m.cellX, 20);
    EXPECT_EQ(m.iconId, 2);   // the refresh keeps its picture
    // An icon without a picture takes the default one.
    SendMarker(5, 999, 901, 1, 1, 80);
    ASSERT_NE(hero.m_mapMarkers[1].icon, nullptr);
    EXPECT_NE(hero.m_mapMarkers[1].icon->m_data, nullptr);
}

TEST_F(PanelTest, TheHundredAndFirstMarkerReplacesTheFirst) {
    for (int i = 0; i < 101; ++i) SendMarker(5, 1, 1000 + i, i, i, 80);
    CHero& hero = *g_hero;
    EXPECT_EQ(hero.m_mapMarkerCount, 100);
    EXPECT_EQ(hero.m_mapMarkers[0].markerId, 1100);
    EXPECT_EQ(hero.m_mapMarkerNext, 1);
    m_game->FreeMapMarkerIcons();
    EXPECT_EQ(hero.m_mapMarkers[0].icon, nullptr);
}

TEST_F(PanelTest, TheSeasonalSceneComesOnlyOnMap104FromTheTwentyFourthOfDecember) {
    struct Case { int64_t wall; int map; bool made; };
    // 23, 24 and 31 December 2026 and 1 January 2027, noon UTC.
    const Case cases[] = {{1798027200, 104, false}, {1798113600, 80, false}, {1798113600, 104, true},
                          {1798718400, 104, true},  {1798804800, 104, false}};
    for (const Case& c : cases) {
        test_support::ReleaseDispatchWorld();
        test_support::MakeDispatchWorld();
        clock_facade::SetWallSource([&] { return c.wall; });
        g_hero->m_mapId = c.map;
        g_winGame->StartSeasonalEffect();
        EXPECT_EQ(g_winGame->m_deerCarOverlay != nullptr, c.made) << c.wall;
        EXPECT_EQ(g_winGame->m_particleEmitters != nullptr, c.made) << c.wall;
        if (c.made) { EXPECT_EQ(g_winGame->m_particleEmitterCount, 6); }
    }
    clock_facade::SetWallSource({});
    m_game = g_winGame;
    m_hero = g_heroCharacter;
}

// The clock in the top bar shows the wall time of the frame it is drawn in: a frame an hour
// later draws other digits, and a frame back at the first time the first ones again.
TEST_F(PanelTest, TheClockShowsTheWallTimeOfEachFrame) {
    // The panels' texts go to the main window's current canvas.
    WCanvas* text = g_mainWindow->m_canvas[g_mainWindow->m_canvasIndex & 1];
    ASSERT_NE(text, nullptr);
    auto clockPixels = [&](int64_t wall) {
        clock_facade::SetWallSource([wall] { return wall; });
        text->Clear(0);
        m_game->DrawStatusPanels(*text);
        std::vector<WPixel> pixels;
        for (int y = 64; y < 64 + 16; ++y)
            for (int x = 96 + 468; x < 96 + 468 + 140; ++x) pixels.push_back(text->GetCover(x, y) ? text->GetPixel(x, y) : 0);
        return pixels;
    };
    const std::vector<WPixel> first = clockPixels(1798113600);
    EXPECT_NE(std::count(first.begin(), first.end(), WPixel(0)), std::ptrdiff_t(first.size()));
    EXPECT_EQ(clockPixels(1798113600), first);
    EXPECT_NE(clockPixels(1798113600 + 3600), first);
    EXPECT_EQ(clockPixels(1798113600), first);
    clock_facade::SetWallSource({});
}

// The hero's name is centred over the panel's 71 pixels with the halving rounding down: past
// ten bytes the start goes left of the panel's edge, half a glyph (3 or 4 pixels) a byte.
TEST_F(PanelTest, TheHeroNameCentresWithItsHalvingRoundingDown) {
    WCanvas* text = g_mainWindow->m_canvas[g_mainWindow->m_canvasIndex & 1];
    ASSERT_NE(text, nullptr);
    WCanvas pictures(992, 728);
    auto firstInk = [&](int bytes) {
        std::memset(g_hero->m_name, 0, sizeof g_hero->m_name);
        std::memset(g_hero->m_name, 'W', size_t(bytes));
        text->Clear(0);
        pictures.Clear(0);
        m_game->DrawHeroPanel(pictures);
        for (int x = 0; x < 96 + 200; ++x)
            for (int y = 64 + 8; y < 64 + 8 + 14; ++y)
                if (text->GetCover(x, y) && text->GetPixel(x, y) == RgbTo565(0xFFFFFF)) return x - 96;
        return -1000;
    };
    const int ten = firstInk(10);
    ASSERT_GT(ten, -1000);
    // 59 + (71 - 7 * len) / 2 rounded down: 59, 56, 52, 49.
    const struct { int bytes, shift; } cases[] = {{11, -3}, {12, -7}, {13, -10}};
    for (const auto& c : cases) EXPECT_EQ(firstInk(c.bytes) - ten, c.shift) << c.bytes << " bytes";
}

TEST_F(PanelTest, RankMarksDecomposeIntoWeightsAndStandFifteenApart) {
    CCharacter c(1);
    int width = -1;
    EXPECT_EQ(CWinGame::GetRankMarksWidth(&c, &width), 0);
    EXPECT_EQ(width, -1);
    c.m_rankMarks = 13;
    EXPECT_EQ(CWinGame::GetRankMarksWidth(&c, &width), 13);
    EXPECT_EQ(width, 45);
    c.m_rankMarks = 40;
    CWinGame::GetRankMarksWidth(&c, &width);
    EXPECT_EQ(width, 60);
    c.m_rankMarks = 13;
    m_canvas.Clear(0);
    m_game->m_rankMarksChanged = 1;
    m_game->DrawRankMarks(m_canvas, &c, 100, 100);
    EXPECT_EQ(m_game->m_rankMarksChanged, 0);
    // 9, 3, 1 at x, x + 15, x + 30; nothing at x + 45.
    for (int k = 0; k < 3; ++k) EXPECT_NE(m_canvas.GetCover(96 + 100 + 15 * k + 8, 64 + 108), 0) << k;
    EXPECT_EQ(m_canvas.GetCover(96 + 100 + 45 + 8, 64 + 108), 0);
}

TEST_F(PanelTest, DurabilityGroupsShowTheirHighestLevelAndTheLinesFitWhole) {
    struct Case { int slot; int current; int level; int groupX; const char* colour; };
    const Case cases[] = {{2, 1, 3, 660, "\x1bR\x1b[b1m"}, {3, 5, 2, 686, "\x1bR\x1b[b0m"}, {1, 10, 1, 727, "\x1bY\x1b[b0m"}};
    for (const Case& c : cases) {
        m_hero->m_slotCurrent[c.slot] = c.current;
        m_hero->m_slotMaximum[c.slot] = 100;
        m_game->m_warningLevel[c.slot] = uint8_t(c.level);
    }
    m_game->m_durabilityChanged = 1;
    m_canvas.Clear(0);
    m_game->DrawDurabilityWarnings(m_canvas, 660, 167);
    EXPECT_EQ(m_game->m_durabilityGroupLevel[0], 3);
    EXPECT_EQ(m_game->m_durabilityGroupLevel[1], 2);
    EXPECT_EQ(m_game->m_durabilityGroupLevel[2], 1);
    EXPECT_EQ(m_game->m_durabilityGroupLevel[3], 0);
    for (const Case& c : cases) EXPECT_NE(m_canvas.GetCover(96 + c.groupX + 12, 64 + 167 + 16), 0) << c.slot;
    EXPECT_EQ(m_canvas.GetCover(96 + 758 + 12, 64 + 167 + 16), 0);
    // The red level-3 picture, the yellow one below.
    auto colour = [](int index) { return Rgb565To888(RgbTo565(imgcodec::StandardRgb(index))); };
    EXPECT_EQ(Rgb565To888(m_canvas.GetPixel(96 + 660 + 3, 64 + 167 + 28)), colour(imgcodec::kRed));
    EXPECT_EQ(Rgb565To888(m_canvas.GetPixel(96 + 727 + 3, 64 + 167 + 28)), colour(imgcodec::kYellow));

    char tip[100] = "";
    for (const Case& c : cases) {
        m_game->AppendDurabilityLine(tip, sizeof tip, c.slot);
        EXPECT_NE(std::strstr(tip, c.colour), nullptr) << c.slot;
    }
    m_game->AppendDurabilityLine(tip, sizeof tip, 0);   // level 0: nothing
    // Lines that would pass the tooltip's 99 bytes are left out whole.
    const size_t before = std::strlen(tip);
    for (int i = 0; i < 10; ++i) m_game->AppendDurabilityLine(tip, sizeof tip, 2);
    EXPECT_LT(std::strlen(tip), sizeof tip);
    EXPECT_GT(std::strlen(tip), before);
    EXPECT_EQ(tip[std::strlen(tip) - 1], '\n');
}

TEST_F(PanelTest, TheBlackoutCoversTheCellsAroundTheHeroInsideTheMap) {
    m_hero->x = 5;
    m_hero->y = 30;
    m_canvas.Clear(0);
    m_game->DrawBlackout(m_canvas);
    // The cell two columns right of the hero is covered; the cells left of x = 0 are not.
    EXPECT_NE(m_canvas.GetCover(96 + 406 + 96 + 10, 64 + 288 + 10), 0);
    EXPECT_EQ(m_canvas.GetCover(96 + 406 - 48 * 7 + 10, 64 + 288 + 10), 0);
}

TEST_F(PanelTest, TheMinimapLoadsItsPictureItsBitmapOnceOrAFallbackWithOneLine) {
    g_walkMessage = 1;
    // Map 12: the .tcb picture; its pack is closed again.
    g_hero->m_mapId = 12;
    m_game->ReleaseMinimap();
    m_game->LoadMinimap();
    EXPECT_EQ(m_game->m_mapPicture.m_width, 300);
    EXPECT_FALSE(WFile::IsDataFileOpen("map/0012.dat"));
    EXPECT_EQ(m_game->MinimapWidth(), 300);
    // Map 80: only a .bmp, logged once in tile.txt.
    g_hero->m_mapId = 80;
    m_game->ReleaseMinimap();
    m_game->LoadMinimap();
    m_game->LoadMinimap();
    EXPECT_EQ(m_game->m_workBitmap160.GetW(), 260);
    EXPECT_EQ(m_game->MinimapWidth(), 260);
    const std::string log = ReadFile("tile.txt");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(log.rfind("0 ", 0), 0u) << log;
    EXPECT_NE(log.find("map/0080/0080.bmp\n"), std::string::npos) << log;
    // Map 13: only a .jpg.
    g_hero->m_mapId = 13;
    m_game->ReleaseMinimap();
    m_game->LoadMinimap();
    EXPECT_EQ(m_game->m_workBitmap160.GetW(), 240);
    // Map 14: nothing; the plain fallback and one chat line, however often it is drawn.
    g_hero->m_mapId = 14;
    m_game->ReleaseMinimap();
    const int lines = MainChatLines();
    m_game->LoadMinimap();
    m_game->LoadMinimap();
    EXPECT_EQ(m_game->m_workBitmap160.GetW(), 160);
    EXPECT_EQ(Rgb565To888(m_game->m_workBitmap160.GetPixel(80, 80)), Rgb565To888(RgbTo565(0x84D7AD)));
    EXPECT_EQ(MainChatLines(), lines + 1);
    EXPECT_EQ(m_game->MinimapWidth(), 160);
    m_game->m_minimapShown = 0;
    EXPECT_EQ(m_game->MinimapWidth(), 160);
}

TEST_F(PanelTest, TheMinimapShowsTheMarkersTheDotAndTheRouteAndAMarkerGoesWithItsSeconds) {
    g_hero->m_mapId = 12;
    m_game->m_map.SetSize(100, 100);
    m_hero->cur_x = m_hero->x = 50;
    m_hero->cur_y = m_hero->y = 50;
    SendMarker(2, 1, 77, 56, 50, 12);
    auto frame = [&] {
        m_canvas.Clear(0);
        m_game->m_redrawAll = 1;
        m_game->DrawMinimap(m_canvas);
    };
    frame();
    // The round view is drawn and holds the rose marker's colour beside the dot.
    const int left = 96 + 807 - m_game->m_hudPictures[CWinGame::kHudMapCircle].m_width, top = 64 + 14;
    auto hasColour = [&](uint32_t rgb) {
        for (int y = top; y < top + 120; ++y)
            for (int x = left; x < left + 120; ++x)
                if (Rgb565To888(m_canvas.GetPixel(x, y)) == Rgb565To888(RgbTo565(rgb))) return true;
        return false;
    };
    const uint32_t rose = Rgb565To888(RgbTo565(imgcodec::StandardRgb(imgcodec::kOrange)));
    EXPECT_TRUE(hasColour(rose));
    m_clock->Advance(1100);
    m_game->TickMapMarkers();
    m_clock->Advance(1100);
    m_game->TickMapMarkers();
    frame();
    EXPECT_FALSE(hasColour(rose));
    // A route of three waypoints with the step at the first: red lines.
    m_game->m_worldMapWnd = new CWorldMapWnd();
    std::strcpy(m_game->m_worldMapWnd->m_coarseRoute, "111");
    m_game->m_worldMapWnd->m_coarseStep = 1;
    for (int k = 0; k < 3; ++k) m_game->m_worldMapWnd->m_waypointX[k] = 55 + 5 * k, m_game->m_worldMapWnd->m_waypointY[k] = 50;
    frame();
    EXPECT_TRUE(hasColour(0xFF0000));
    m_game->m_worldMapWnd->m_coarseStep = 0;
    frame();
    EXPECT_FALSE(hasColour(0xFF0000));
}

// A marker on the round view answers the pointer where it is drawn: its name shows with the
// pointer on its middle, and nothing 9 pixels right of it (where no other marker lies).
TEST_F(PanelTest, AMinimapMarkerAnswersWhereItIsDrawn) {
    g_hero->m_mapId = 12;
    m_game->m_map.SetSize(100, 100);
    m_hero->cur_x = m_hero->x = 50;
    m_hero->cur_y = m_hero->y = 50;
    MapPosition& npc = m_game->m_map.m_positions[0];
    npc.id = 1;
    npc.x = 58;
    npc.y = 54;
    std::strcpy(npc.name, "Mira");
    m_game->m_map.m_positionCount = 1;
    m_canvas.Clear(0);
    m_game->m_redrawAll = 1;
    m_game->DrawMinimap(m_canvas);
    // The marker's disc (the first NPC mark's colour) on the canvas, and its middle.
    const uint32_t mark = Rgb565To888(RgbTo565(imgcodec::StandardRgb(16 + 36 * 1 + 6 * 4 + 1)));
    int l = INT_MAX, r = INT_MIN, t = INT_MAX, b = INT_MIN;
    for (int y = 64; y < 64 + 160; ++y)
        for (int x = 96 + 640; x < 96 + 800; ++x)
            if (Rgb565To888(m_canvas.GetPixel(x, y)) == mark)
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    ASSERT_LE(l, r) << "no marker drawn";
    const int cx = (l + r) / 2 - 96, cy = (t + b) / 2 - 64;
    auto tip = [&](int x, int y) {
        m_game->m_hoverBox->Clear();
        EXPECT_EQ(m_game->MinimapHover(x, y), 1) << x << "," << y;
        return std::string(m_game->m_hoverBox->m_text);
    };
    EXPECT_EQ(tip(cx, cy), "Mira");
    EXPECT_EQ(tip(cx + 9, cy), "");
}

// The round view shows the minimap image around the dot, and the image ends at the work
// image's edges: past them (left of a dot near the map's corner, or past a work image smaller
// than the map) the view stays black, as it does past the map itself.
TEST_F(PanelTest, TheRoundViewIsCutAtTheWorkImagesEdges) {
    g_hero->m_mapId = 14;   // the plain 160 x 160 fallback
    m_game->ReleaseMinimap();
    m_game->m_map.SetCellGridSize(100, 100);
    const WAlphaBitmap& view = m_game->m_roundMask;
    ASSERT_EQ(view.GetW(), 120);
    ASSERT_EQ(view.GetH(), 120);
    const uint32_t plain = Rgb565To888(RgbTo565(0x84D7AD));
    // The view's pixel (x, y) with the hero on cell (cx, cy); a cell is 0.6 image pixels, and
    // the dot at 50 + 0.6 * cx, 110 - 0.6 * cy lies at the view's centre (60, 60).
    auto shown = [&](int cx, int cy, int x, int y) {
        m_hero->cur_x = m_hero->x = cx;
        m_hero->cur_y = m_hero->y = cy;
        m_canvas.Clear(0);
        m_game->m_redrawAll = 1;
        m_game->DrawMinimap(m_canvas);
        return Rgb565To888(view.GetPixel(x, y));
    };
    // Cell (0, 0): the view starts 10 pixels left of the image.
    EXPECT_EQ(shown(0, 0, 5, 10), 0u);
    EXPECT_EQ(shown(0, 0, 15, 10), plain);
    // Cell (100, 50): the view from image column 50 on; the map ends at 160.
    EXPECT_EQ(shown(100, 50, 105, 10), plain);
    EXPECT_EQ(shown(100, 50, 115, 10), 0u);
    // A work image of 100 x 90 cuts the map there: cell (50, 50) shows the image from (20, 20).
    m_game->m_workBitmap500.Create(100, 90);
    EXPECT_EQ(shown(50, 50, 75, 10), plain);
    EXPECT_EQ(shown(50, 50, 85, 10), 0u);
    EXPECT_EQ(shown(50, 50, 10, 65), plain);
    EXPECT_EQ(shown(50, 50, 10, 75), 0u);
}

TEST(SideText, LinesAreCutAt199BytesWithoutALoneLeadByte) {
    char out[200];
    std::string text = std::string(198, 'a') + "\xb4\xf2" + "bc\nsecond\n\nlast";
    const char* next = SideTextLine(text.c_str(), out, sizeof out);
    EXPECT_EQ(std::strlen(out), 198u);
    ASSERT_NE(next, nullptr);
    next = SideTextLine(next, out, sizeof out);
    EXPECT_STREQ(out, "second");
    next = SideTextLine(next, out, sizeof out);
    EXPECT_STREQ(out, "");
    next = SideTextLine(next, out, sizeof out);
    EXPECT_STREQ(out, "last");
    EXPECT_EQ(next, nullptr);
    text = std::string(197, 'a') + "\xb4\xf2" + "bc";
    SideTextLine(text.c_str(), out, sizeof out);
    EXPECT_EQ(std::strlen(out), 199u);
}

TEST(TargetTitle, LongNamesAreCutAndAnNpcNameEndsBeforeItsLastBracket) {
    CCharacter t(1);
    char out[64];
    std::strcpy(t.charname, "ABCDEFGHIJKLMNOPQRST");   // 20 bytes
    TargetPanelTitle(t, out, sizeof out);
    EXPECT_STREQ(out, "ABCDEFGHIJKLMN...");
    t.iFlag = 2;
    t.is_player = 0;
    t.cType = 130;
    std::strcpy(t.charname, "Guard(x)(Lv 3)");
    TargetPanelTitle(t, out, sizeof out);
    EXPECT_STREQ(out, "Guard(x)");
    // Without a '(' after its first byte the name is shown whole.
    std::strcpy(t.charname, "(Warden");
    TargetPanelTitle(t, out, sizeof out);
    EXPECT_STREQ(out, "(Warden");
    t.charname[0] = 0;
    TargetPanelTitle(t, out, sizeof out);
    EXPECT_STREQ(out, "\xa1\xaa\xa1\xaa");
}

}  // namespace
