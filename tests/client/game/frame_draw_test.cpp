// The game screen's frame: the order of what lies in front, the chores that run every frame
// whatever is shown (keep-alive, shake, darkening, announcement ages, hover refresh, walk
// trail), and the scene and ground at the back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/actor/character_draw.h"
#include "client/actor/effects.h"
#include "client/actor/perform_cache.h"
#include "client/actor/hero.h"
#include "client/dispatch/scene_internal.h"
#include "client/actor/player_data.h"
#include "client/game/win_game.h"
#include "client/net/send_command.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/ui/chat_list.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clock.h"
#include "tests/client/game/hero_world.h"
#include "tests/support/dispatch_world.h"
#include "tests/support/suite_game_folder.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/ground_art.h"
#include "client/map/world_map_wnd.h"
#include "client/items/progress_wnd.h"
#include "client/map/dak_wnd.h"
#include "tests/support/picture_files.h"

namespace {

constexpr int32_t kGrass = 2 | (2 << 5);      // tile 3, drawn from a texture of one colour
constexpr uint32_t kGrassColour = 0x406830;

// A window that paints its whole rectangle in one colour.
class PaintedWindow : public CWidget {
public:
    PaintedWindow(int x, int y, int w, int h, uint32_t rgb) : CWidget(x, y, w, h), m_rgb(rgb) {}
    bool IsOpen() override { return true; }
    void Draw(WCanvas& canvas) override {
        WBox box(m_width, m_height, RgbTo565(m_rgb));
        canvas.SetPos(m_x, m_y);
        canvas.Draw(box, 0);
    }
    uint32_t m_rgb;
};

class FrameTest : public HeroWorldTest {
protected:
    void SetUp() override {
        HeroWorldTest::SetUp();
        m_game->m_actionCommandTime = m_clock->Now();
        m_game->m_lastMouseMoveTime = m_clock->Now();
    }
    void TearDown() override {
        g_eventDimLevel = -1;
        g_eventDimAlpha = 0;
        g_mouseTrackPoints.clear();
        HeroWorldTest::TearDown();
    }
    // One frame as the frame loop runs it: the game screen draws, the canvas is finished.
    void Frame() {
        m_game->Draw(m_canvas);
        m_canvas.Clear(0);
        m_game->m_redrawAll = 0;
    }
    uint32_t PixelAt(int x, int y) const { return Rgb565To888(m_canvas.GetPixel(x, y)); }
    // The world around the hero's cell on a plain map, its ground rendered as on entry.
    void EnterMap() {
        m_dir.Write("surface/tile/03.bmp", TextureBytes());
        m_game->m_map.SetSize(100, 100);
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 100; ++y) m_game->m_map.SetTile(x, y, kGrass);
        m_game->m_map.UpdateView(50, 50);
        m_game->RenderGroundNow(m_game->m_map.m_viewTileX, m_game->m_map.m_viewTileY);
        g_mainWindow->MoveCanvasTo(96, 64);
    }

    static std::string TextureBytes() {
        const std::vector<uint8_t> bmp = mkgame::FlatBmp(192, 95, kGrassColour);
        return std::string(bmp.begin(), bmp.end());
    }
};

TEST_F(FrameTest, IdlenessSendsOneKeepAliveEvery150Seconds) {
    Frame();
    m_clock->Advance(150000);
    Frame();
    EXPECT_TRUE(m_sent.empty());
    // A walk or an attack resets the wait.
    m_game->m_actionCommandTime = m_clock->Now();
    m_clock->Advance(149000);
    Frame();
    EXPECT_TRUE(m_sent.empty());
    m_clock->Advance(1001);
    Frame();
    Frame();
    EXPECT_EQ(m_sent, std::vector<std::string>{"\r\n"});
    m_clock->Advance(150000);
    Frame();
    EXPECT_EQ(m_sent.size(), 1u);
    m_clock->Advance(1);
    Frame();
    EXPECT_EQ(m_sent, (std::vector<std::string>{"\r\n", "\r\n"}));
}

TEST_F(FrameTest, TheShakeMovesTheViewEachFrameAndFreesTheHeroAtItsEnd) {
    ASSERT_TRUE(m_game->m_screenShake.Start(8));
    g_heroCharacter->iBusy = 1;
    std::vector<int> xs;
    for (int i = 0; i < 8; ++i) {
        const int expected = g_mainWindow->base_canvas_x + m_game->m_screenShake.GetOffsetX();
        m_game->Draw(m_canvas);
        EXPECT_EQ(g_mainWindow->base_canvas_x, expected);
        EXPECT_EQ(g_mainWindow->m_viewX, expected);
        EXPECT_EQ(m_game->m_redrawAll, 1);
        EXPECT_EQ(g_heroCharacter->iBusy, m_game->m_screenShake.m_framesLeft <= 1 ? 0 : 1) << i;
        xs.push_back(expected);
        m_canvas.Clear(0);
        m_game->m_redrawAll = 0;
    }
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_EQ(std::abs(xs[i] - xs[i - 1]), 8) << i;
    EXPECT_FALSE(m_game->m_screenShake.Running());
    EXPECT_EQ(g_mainWindow->base_canvas_x, 96);   // every four frames sum to nothing
}

TEST_F(FrameTest, AScreenEventDarkensTheWorldOver77FramesAndItsEndBringsItBack) {
    EnterMap();
    Frame();
    const uint32_t lit = PixelAt(96 + 400, 64 + 300);
    ASSERT_NE(lit, 0u);
    g_eventDimLevel = 419150;
    for (int i = 0; i < 76; ++i) Frame();
    EXPECT_EQ(g_eventDimAlpha, 152);
    Frame();
    EXPECT_EQ(g_eventDimAlpha, 154);
    Frame();
    EXPECT_EQ(g_eventDimAlpha, 154);
    const uint32_t dark = PixelAt(96 + 400, 64 + 300);
    EXPECT_LT((dark >> 8 & 255), (lit >> 8 & 255) / 2);
    g_eventDimLevel = -1;
    Frame();
    EXPECT_EQ(g_eventDimAlpha, 0);
    EXPECT_EQ(PixelAt(96 + 400, 64 + 300), lit);
}

TEST_F(FrameTest, TheGroundLiesBehindEverythingAndFillsTheGameArea) {
    EnterMap();
    auto* front = new PaintedWindow(100, 100, 200, 100, 0xFF0000);
    auto* behind = new PaintedWindow(150, 150, 200, 100, 0x0000FF);
    m_game->m_openWindows[0] = front;
    m_game->m_openWindows[1] = behind;
    m_game->m_openWindowCount = 2;
    Frame();
    EXPECT_EQ(PixelAt(96 + 160, 64 + 160), 0xFF0000u);   // where they overlap, index 0 is in front
    EXPECT_EQ(PixelAt(96 + 320, 64 + 220), 0x0000FFu);
    const uint32_t grass = Rgb565To888(RgbTo565(kGrassColour));
    for (int y : {0, 300, 599})
        for (int x : {0, 400, 799}) EXPECT_EQ(PixelAt(96 + x, 64 + y), grass) << x << "," << y;
    m_game->m_openWindowCount = 0;
    delete front;
    delete behind;
}

// With no player data to say otherwise, a session starts with the chat lists and the panel
// behind them shown: the first, once the start-up has shown the chat side panel, and the next,
// after Change server took the screen back to the server list.
TEST_F(FrameTest, EverySessionStartsWithTheChatBackPanelShown) {
    EnterMap();
    const uint32_t grass = Rgb565To888(RgbTo565(kGrassColour));
    const auto backPanelDrawn = [&] {
        m_game->m_redrawAll = 1;
        m_game->Draw(m_canvas);
        const CChatList& main = *m_game->m_chatLists[0];
        const uint32_t pixel = PixelAt(96 + main.m_x + 8, 64 + main.m_y + 24);
        m_canvas.Clear(0);
        m_game->m_redrawAll = 0;
        return pixel != grass;
    };
    m_game->ShowChatSidePanel();   // as the start-up shows it
    EXPECT_TRUE(backPanelDrawn()) << "first session";
    m_game->Show(false);
    m_game->ResetScreen();
    m_game->Show(true);
    EXPECT_TRUE(backPanelDrawn()) << "second session";
}

TEST_F(FrameTest, TheWorldMapHidesTheRestWhileTheChoresGoOn) {
    EnterMap();
    m_game->m_worldMapWnd = new CWorldMapWnd();
    m_game->m_worldMapWnd->m_open = 1;
    m_game->m_announceLine = WString("news");
    Frame();
    m_clock->Advance(150001);
    Frame();
    EXPECT_EQ(PixelAt(96 + 400, 64 + 300), 0u);
    EXPECT_TRUE(m_game->m_worldMapWnd->IsOpen());
    EXPECT_EQ(m_game->m_announceLineAge, 2);
    EXPECT_EQ(m_sent, std::vector<std::string>{"\r\n"});
}

// A result animation shows each of its frames for the same number of frames of the game screen
// whether or not the travel map is open, which draws the progress window over it.
TEST_F(FrameTest, AResultAnimationStepsOncePerFrameOverTheTravelMap) {
    ASSERT_TRUE(test_support::WriteStrip("succeed.tca", 140, 20, 3));
    if (!m_game->m_progressWnd) m_game->m_progressWnd = new CProgressWnd(nullptr, 0, 0, 0, 0);
    CProgressWnd& bar = *m_game->m_progressWnd;
    ASSERT_EQ(bar.m_succeed.LoadTca("succeed.tca"), 0);
    if (!m_game->m_dakWnd) m_game->m_dakWnd = new CDakWnd(nullptr, 0, 0, 0, 0);
    for (bool travelMap : {false, true}) {
        m_game->m_dakWnd->SetActive(travelMap);
        CProgressWnd::s_succeedCounter = 0;
        bar.m_open = 1;
        bar.m_state = CProgressWnd::kSucceeded;
        for (int frame = 1; frame < CProgressWnd::kDrawsPerFrame * 3; ++frame) {
            Frame();
            ASSERT_EQ(CProgressWnd::s_succeedCounter, frame) << travelMap;
        }
        Frame();
        EXPECT_FALSE(bar.IsOpen()) << travelMap;
    }
    m_game->m_dakWnd->SetActive(false);
}

TEST_F(FrameTest, AnAnnouncementFadesInHoldsAndFadesOutOver192Frames) {
    struct Step {
        int age, alpha;
    } steps[] = {{0, 0}, {1, 7}, {31, 247}, {32, 255}, {159, 255}, {160, 255}, {176, 127}, {191, 7}};
    for (const Step& s : steps) EXPECT_EQ(CWinGame::AnnouncementAlpha(s.age), s.alpha) << s.age;

    m_game->m_announceTitle = WString("title");
    m_game->m_announceText = WString("\x1bRtext");
    for (int i = 0; i < 191; ++i) Frame();
    EXPECT_FALSE(m_game->m_announceText.IsEmpty());
    EXPECT_EQ(m_game->m_announcePairAge, 191);
    Frame();
    EXPECT_TRUE(m_game->m_announceTitle.IsEmpty());
    EXPECT_TRUE(m_game->m_announceText.IsEmpty());
    EXPECT_EQ(m_game->m_announcePairAge, 0);
}

TEST_F(FrameTest, TheDiagnosticLineIsCutAtItsBuffer) {
    m_game->m_stepCount = 3;
    m_game->m_longestFrame = 2000000000;
    m_game->m_frameTimeTotal = 2000000000;
    m_game->m_carriedFrameTime = -2000000000;
    g_heroCharacter->x = -2000000000;
    char text[CWinGame::kDiagnosticSize + 8];
    std::memset(text, 'Z', sizeof text);
    m_game->FormatDiagnostics(text, CWinGame::kDiagnosticSize);
    EXPECT_EQ(std::strlen(text), CWinGame::kDiagnosticSize - 1);
    EXPECT_EQ(text[CWinGame::kDiagnosticSize], 'Z');
    EXPECT_EQ(std::string(text, 26), "play=0 max =2000000000, av");
    m_game->m_stepCount = 0;
    m_game->FormatDiagnostics(text, CWinGame::kDiagnosticSize);
    EXPECT_EQ(std::string(text).substr(0, 5), "play=");
    EXPECT_EQ(std::string(text).find('\n'), std::string::npos);
}

TEST_F(FrameTest, TheHoverBoxIsRefreshedEveryFifthFrameOrWhenAllIsRedrawn) {
    CHoverBox& box = *m_game->m_hoverBox;
    box.m_frameCounter = 0;
    m_game->m_redrawAll = 0;
    std::vector<int> counters;
    for (int i = 0; i < 6; ++i) {
        Frame();
        counters.push_back(box.m_frameCounter);
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 0, 1}));
    m_game->m_redrawAll = 1;
    m_game->Draw(m_canvas);
    EXPECT_EQ(box.m_frameCounter, 0);
}

TEST_F(FrameTest, AHeldButtonWalksAfterHalfASecondAndLeavesATrail) {
    g_leftButtonHeld = 1;
    g_leftButtonDownTime = m_clock->Now();
    m_clock->Advance(500);
    Frame();
    EXPECT_EQ(g_hero->m_heldButtonWalk, 0);
    m_clock->Advance(1);
    Frame();
    EXPECT_EQ(g_hero->m_heldButtonWalk, 1);
    // The right button walks instead when the player chose it.
    g_hero->m_heldButtonWalk = 0;
    g_rightButtonWalks = 1;
    Frame();
    EXPECT_EQ(g_hero->m_heldButtonWalk, 0);
    g_rightButtonWalks = 0;
    g_leftButtonHeld = 0;

    // The trail: one point per frame while walking, each gone after the track's frame count.
    g_mouseTrackFrames = 3;
    g_mouseTrackPoints.clear();
    g_hero->m_heldButtonWalk = 1;
    m_game->m_mouseX = 500;
    m_game->m_mouseY = 250;
    g_heroCharacter->x = 10;
    g_heroCharacter->y = 20;
    m_game->Draw(m_canvas);
    ASSERT_EQ(g_mouseTrackPoints.size(), 1u);
    EXPECT_EQ(g_mouseTrackPoints[0].x, 10 * 48 + 500 - 406);
    EXPECT_EQ(g_mouseTrackPoints[0].y, 20 * 32 - 250 + 318);
    EXPECT_EQ(g_mouseTrackPoints[0].age, 1);
    g_hero->m_heldButtonWalk = 0;
    m_game->Draw(m_canvas);
    m_game->Draw(m_canvas);
    EXPECT_TRUE(g_mouseTrackPoints.empty());
}

TEST_F(FrameTest, StaleHoverAndSelectionAreForgotten) {
    CCharacter* c = g_characters[0] = new CCharacter();
    c->id = 7;
    g_hoverCharacter = c;
    g_selectedCharacter = c;
    g_selectedCharacterId = 7;
    Frame();
    EXPECT_EQ(g_selectedCharacter, c);
    c->if_die = 1;
    Frame();
    EXPECT_EQ(g_selectedCharacter, nullptr);
    EXPECT_EQ(g_selectedCharacterId, 0);
    EXPECT_EQ(g_hoverCharacter, c);
    c->id = 0;
    Frame();
    EXPECT_EQ(g_hoverCharacter, nullptr);
}

TEST_F(FrameTest, ACharacterThatLeavesTheViewLeavesItsTilesListAndTheNextFrame) {
    EnterMap();
    CCharacter* c = g_characters[0] = new CCharacter();
    c->id = 7;
    c->x = c->end_x = 52;
    c->y = c->end_y = 51;
    m_game->m_map.AddToCell(c->x, c->y, c, 1);
    m_game->m_map.MoveToTile(c->x, c->y, c);
    const MapSlot& tile = m_game->m_map.TileSlot(c->cur_x2, c->cur_y2);
    ASSERT_TRUE(tile.occupants || tile.main);
    // The count starts again in every frame (with the chat area, before the scene).
    Frame();
    const int drawnWithIt = g_drawnCharacterCount;
    EXPECT_GE(drawnWithIt, 1);
    // Its cell moved on since it was listed: the tile it is listed on is the one it leaves.
    c->x = c->end_x = 53;
    scene::LeaveScene(m_game->m_map, c);
    EXPECT_FALSE(tile.occupants || tile.main);
    Frame();
    EXPECT_EQ(g_drawnCharacterCount, drawnWithIt - 1);
}

// The area marker between the hero's cell (50, 50) and the corner (52, 48): a green outline of
// 3 x 3 cells placed from the committed view, and the marks of the attackable characters inside.
TEST_F(FrameTest, TheAreaMarkerOutlinesItsCellsAndMarksTheAttackableInside) {
    CAreaTarget& area = m_game->m_areaTarget;
    area.m_centreX = 50, area.m_centreY = 50;
    area.m_cornerX = 52, area.m_cornerY = 48;
    area.SetActive(1);
    struct Figure {
        int x, y, cType;
        bool selected;
        uint8_t marked;   // after DrawOutline
    } figures[] = {
        {51, 49, 0, false, 1},     // a monster inside
        {53, 49, 0, false, 0},     // beside the rectangle
        {50, 48, 128, false, 0},   // an NPC is never attackable
        {52, 50, 0, true, 7},      // the selected character keeps its mark as it was
    };
    std::vector<CCharacter*> made;
    for (const Figure& f : figures) {
        CCharacter* c = new CCharacter();
        c->id = 7000 + int(made.size());
        c->x = f.x, c->y = f.y, c->cType = f.cType, c->is_player = 0;
        c->m_inAreaTarget = 7;
        if (f.selected) g_selectedCharacter = c;
        g_characters[200 + made.size()] = c;
        made.push_back(c);
    }
    area.DrawOutline(m_canvas);
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->m_inAreaTarget, figures[i].marked) << i;
    // left = (50 - 50) * 48 + 96 + 406, bottom = (50 - 48 + 10) * 32 + 64.
    const uint32_t green = Rgb565To888(0x7E54);
    const int left = 502, bottom = 448;
    EXPECT_EQ(PixelAt(left + 70, bottom), green);            // the lower edge
    EXPECT_EQ(PixelAt(left + 70, bottom - 96), green);       // the upper edge, three rows up
    EXPECT_EQ(PixelAt(left, bottom - 50), green);            // the left edge
    EXPECT_EQ(PixelAt(left + 144, bottom - 50), green);      // the right edge, three columns on
    EXPECT_NE(PixelAt(left + 70, bottom - 50), green);

    area.SetActive(0);
    EXPECT_EQ(area.m_active, 0);
    EXPECT_EQ(made[0]->m_inAreaTarget, 0);
    EXPECT_EQ(made[3]->m_inAreaTarget, 7);
    g_selectedCharacter = nullptr;
    for (size_t i = 0; i < made.size(); ++i) {
        g_characters[200 + i] = nullptr;
        delete made[i];
    }
}

TEST_F(FrameTest, TheFrameDrawsTheActiveAreaMarkerAndItsMarksUnderTheFigures) {
    CAreaTarget& marker = m_game->m_areaTarget;
    marker.m_centreX = 50;
    marker.m_centreY = 50;
    marker.m_cornerX = 52;   // the corner may lie on either side of the centre
    marker.m_cornerY = 48;
    marker.m_width = marker.m_height = 5;
    marker.SetActive(1);

    struct Figure {
        int x, y;
        uint8_t cType;
        bool selected;
        int marked;
    } figures[] = {
        {51, 49, 0, false, 1},     // inside
        {52, 48, 0, false, 1},     // the far corner is inside
        {50, 50, 0, false, 1},     // so is the near one
        {53, 49, 0, false, 0},     // one column beyond
        {51, 47, 0, false, 0},     // one row beyond
        {51, 49, 128, false, 0},   // a figure that cannot be attacked
        {70, 70, 0, true, 1},      // the selected figure keeps the mark it has
    };
    int i = 0;
    for (const Figure& f : figures) {
        CCharacter* c = g_characters[i] = new CCharacter();
        c->id = 100 + i++;
        c->x = f.x;
        c->y = f.y;
        c->cType = f.cType;
        c->m_inAreaTarget = 1;
        if (f.selected) {
            g_selectedCharacter = c;
            g_selectedCharacterId = c->id;
        }
    }
    m_game->Draw(m_canvas);
    for (i = 0; i < int(std::size(figures)); ++i) EXPECT_EQ(g_characters[i]->m_inAreaTarget, figures[i].marked) << i;

    // Three columns by three rows: the bottom-left corner sits below the hero's column.
    const int left = 96 + 406, bottom = 64 + (50 - 48 + 10) * 32;
    for (auto [x, y] : {std::pair{left + 10, bottom}, {left + 10, bottom - 96}, {left, bottom - 40}, {left + 144, bottom - 40}})
        EXPECT_EQ(m_canvas.GetPixel(x, y), 0x7E54) << x << "," << y;
    m_canvas.Clear(0);

    marker.SetActive(0);
    for (i = 0; i < int(std::size(figures)); ++i)
        EXPECT_EQ(g_characters[i]->m_inAreaTarget, figures[i].selected ? 1 : 0) << i;
    Frame();
    EXPECT_NE(m_canvas.GetPixel(left + 10, bottom), 0x7E54);
    EXPECT_EQ(g_characters[0]->m_inAreaTarget, 0);
}

// Ground effects need the perform animations of a game folder: one for the suite, only read.
class GroundEffectFrameTest : public FrameTest {
protected:
    static void SetUpTestSuite() { s_folder.Make(); }
    static void TearDownTestSuite() { s_folder.Free(); }
    void SetUp() override {
        m_worldDir = s_folder->Path();
        FrameTest::SetUp();   // the main window opens the folder's packs
    }
    void TearDown() override {
        ClearGroundEffects();
        ClearEffectList();
        ClearPerformCache();
        g_ambientCreatureCount = 0;
        g_ambientSpawnTick = 0;
        FrameTest::TearDown();
    }
    static inline test_support::SuiteGameFolder s_folder;
    // The map lists one ambient creature kind (50); the spawns' draws start from seed 1.
    void UseAmbientCreatures() {
        m_game->m_map.m_ambientKindCount = 1;
        m_game->m_map.m_ambientKinds[0] = 50;
        g_ambientSpawnTick = 0;
        RandSeed(1);
    }
    // The ambient creatures in the effect list.
    static int Creatures() {
        int n = 0;
        for (EffectNode* e = g_effectList; e; e = e->next) n += e->record && e->record->hair == 50;
        return n;
    }
    static GroundEffectNode* At(int x) {
        for (GroundEffectNode* n = g_groundEffects; n; n = n->next)
            if (!n->character && n->x == x) return n;
        return nullptr;
    }
};

TEST_F(GroundEffectFrameTest, EffectsLoopOrPlayTheirFollowUpOnceAndThenEnd) {
    // Perform animation 120 has six images; an id with no file shows the four-image fallback.
    ASSERT_NE(g_mainWindow->SetGroundEffect(50, 50, 120, 2, 2, 0), nullptr);   // loops, two frames per image
    ASSERT_NE(g_mainWindow->SetGroundEffect(51, 50, 120, 1, 1, 3), nullptr);
    ASSERT_NE(g_mainWindow->SetGroundEffect(52, 50, 120, 1, 1, 0), nullptr);
    ASSERT_NE(g_mainWindow->SetGroundEffect(53, 50, 120, 1, 1, 2), nullptr);   // a plain one-shot
    At(51)->followUp = 777777;
    At(52)->followUp = 42;   // an id with no animation at all
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_NE(At(51), nullptr);
    EXPECT_EQ(At(51)->animation->m_frameCount, 6);
    Frame();
    EXPECT_EQ(At(53), nullptr);
    EXPECT_EQ(At(52), nullptr);
    ASSERT_NE(At(51), nullptr);
    EXPECT_EQ(At(51)->animation->m_frameCount, 4);
    EXPECT_EQ(At(51)->followUp, -1);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_NE(At(51), nullptr);
    Frame();
    EXPECT_EQ(At(51), nullptr);
    // The looping one is still there after three rounds, back at its first image.
    for (int i = 0; i < 26; ++i) Frame();
    ASSERT_NE(At(50), nullptr);
    EXPECT_EQ(At(50)->counter, 0);
    // Ended from outside, it goes at its next frame.
    g_mainWindow->SetGroundEffect(50, 50, 120, 0, 0, 0);
    Frame();
    EXPECT_EQ(At(50), nullptr);
    EXPECT_EQ(g_groundEffects->animation, nullptr);
    EXPECT_EQ(g_groundEffects->next, nullptr);
}

TEST_F(GroundEffectFrameTest, NoMoreThanFourAmbientCreaturesLiveAtOnce) {
    UseAmbientCreatures();
    // Four alive: none is added however long it waits.
    g_ambientCreatureCount = 4;
    for (int i = 0; i < 33 * 25; ++i) Frame();
    EXPECT_EQ(Creatures(), 0);
    EXPECT_EQ(g_ambientCreatureCount, 4);

    g_ambientCreatureCount = 0;
    int most = 0;
    for (int i = 0; i < 33 * 40; ++i) {
        Frame();
        most = std::max(most, g_ambientCreatureCount);
        ASSERT_EQ(Creatures(), g_ambientCreatureCount) << i;
    }
    EXPECT_EQ(most, 4);
}

// A map that also lists a kind that makes no creature (below 50) still gets its four: only a
// creature that is there takes a place.
TEST_F(GroundEffectFrameTest, AKindThatMakesNoCreatureTakesNoPlace) {
    UseAmbientCreatures();
    m_game->m_map.m_ambientKindCount = 2;
    m_game->m_map.m_ambientKinds[1] = 20;
    for (int i = 0; i < 33 * 80 && Creatures() < 4; ++i) {
        Frame();
        ASSERT_EQ(Creatures(), g_ambientCreatureCount) << i;
    }
    EXPECT_EQ(Creatures(), 4);
}

// The server placing the hero again (a map change, the next session's entry) empties the scene of
// its four creatures: the new scene's come as they came to the first.
TEST_F(GroundEffectFrameTest, AmbientCreaturesComeBackWhenTheHeroIsPlacedAgain) {
    UseAmbientCreatures();
    for (int i = 0; i < 33 * 40 && Creatures() < 4; ++i) Frame();
    ASSERT_EQ(Creatures(), 4);
    std::vector<uint8_t> placed = test_support::PersonArrives(test_support::kHeroCharacterId, 50, 50, 0);
    DispatchServerMessage(placed.data(), placed.size());
    ASSERT_EQ(Creatures(), 0);
    for (int i = 0; i < 33 * 40 && Creatures() == 0; ++i) {
        Frame();
        ASSERT_EQ(Creatures(), g_ambientCreatureCount) << i;
    }
    EXPECT_GT(Creatures(), 0) << "no creature came back";
}

}  // namespace
