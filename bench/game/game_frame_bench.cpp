// The ground layer with the real caches on the game folder's map/080: RenderGround in mode 0
// over the whole 1760 x 1112 canvas, in mode 1 after a one-tile scroll, and the time a
// background render takes to return once the request flag leaves 1. Beside them, in the same
// run, the floors they are measured against: a plain copy of a whole canvas (what mode 1's copy
// of the shown canvas costs at least) and a plain painter's blit of the same 76 x 43 lozenges
// back to front, with no coverage test (what the ground pass costs at least).
//
// Then one busy frame of the game screen, CWinGame::Draw as the frame loop runs it, on the same
// ground: 100 figures of five part layers with an effect each listed on the tiles around the
// hero, a full main chat list, two open windows and the HUD as far as it draws (the hero panel
// with its spirit ring, a target, three team bars with their rings, state icons, the pet panel,
// the minimap with markers, team and pet dots and a route). The frames run on a clock of their
// own, 33 ms a frame as the frame loop paces them, and each repetition draws the same sequence
// of 300 frames, so repetitions measure the same work. Beside it, in the same run, two plain
// compositions by the engine alone: every picture the frame drew (its ground, figures, effects
// and the HUD's pictures, noted as the frame drew them; its glyphs left out) in the frame's own
// order and places, and the figures' sprites alone over one plain blit of the ground canvas.
// BM_BusyFrameOverReference draws a frame and composes both references after it, in turn, in one
// loop: its ratios are the ones the machine's load moves least. Each of these runs five
// repetitions: the spread (cv) is printed with the median.
//
// Last, the round gauge: ShadeRoundGauge of the spirit ring at each of a ring's 361 angles,
// beside a plain copy of the same gauge's rows (the part of its work that is only a copy).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "bench/actor/bench_figures.h"
#include "bench/actor/bench_folder.h"
#include "bench/game/frame_pictures.h"
#include "bench/game/plain_lozenges.h"
#include "client/actor/character.h"
#include "client/actor/character_draw.h"
#include "client/actor/hero.h"
#include "client/actor/perform_cache.h"
#include "client/game/hud_gauges.h"
#include "client/game/win_game.h"
#include "client/items/skill_wnd.h"
#include "client/social/team_roster.h"
#include "client/net/send_command.h"
#include "client/shell/main_window.h"
#include "client/ui/animation.h"
#include "client/ui/dir_animation.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"
#include "platform/win32/clock.h"
#include "tools/mkgame/ground_art.h"
#include "client/map/world_map_wnd.h"

// Every WCanvas::Draw of the game code passes here first (the program is linked with the engine's
// draw wrapped): the busy frame's pictures are noted as it draws them.
extern "C" void __real__ZN7WCanvas4DrawER7WObjecti(WCanvas* canvas, WObject& object, int mode);
extern "C" void __wrap__ZN7WCanvas4DrawER7WObjecti(WCanvas* canvas, WObject& object, int mode) {
    frame_pictures::OnDraw(*canvas, object, mode);
    __real__ZN7WCanvas4DrawER7WObjecti(canvas, object, mode);
}

namespace {

constexpr int kStartX = 203, kStartY = 99;

struct Ground {
    BenchFolder folder{"tovarin_bench_ground"};
    CWinGame* game = nullptr;
    int vx = 0, vy = 0;
    Ground() {
        g_winGame = game = CWinGame::Create();
        game->m_map.Load("map/080");
        game->m_map.ComputeView(kStartX, kStartY);
        vx = game->m_map.m_viewTileX;
        vy = game->m_map.m_viewTileY;
        game->RenderGroundNow(vx, vy);   // textures and objects loaded once
    }
    ~Ground() {
        delete game;
        g_winGame = nullptr;
    }
};

Ground& TheGround() {
    static Ground* ground = new Ground();
    return *ground;
}

void BM_RenderGroundMode0(benchmark::State& state) {
    Ground& g = TheGround();
    for (auto _ : state) g.game->RenderGroundNow(g.vx, g.vy);
}
BENCHMARK(BM_RenderGroundMode0)->Unit(benchmark::kMillisecond);

// A background render one tile from the last one (left and right in turn), then its hand-over.
void BM_RenderGroundMode1OneTileScroll(benchmark::State& state) {
    Ground& g = TheGround();
    int step = 0;
    for (auto _ : state) {
        const int a = g.vx - 10 + (step++ & 1);
        g.game->m_groundRequest.store(1);
        g.game->RenderGround(a, g.vy, 1);
        g.game->PublishGroundRender(a, g.vy);
    }
}
BENCHMARK(BM_RenderGroundMode1OneTileScroll)->Unit(benchmark::kMillisecond);

// From the moment the flag leaves 1 (the render well under way, in its ground tiles) until the
// background render returns. Each render is one tile from the last one, left and right in turn,
// as the worker's renders are. A render that returns before it has fetched the tiles waited for
// is not interrupted at all: it counts as no wait (and in "finished"). The time counted is only
// the wait, a few microseconds of an iteration that does a millisecond and more of real work, so
// the iterations are fixed: left to the library, it would run hundreds of thousands of them to
// fill its minimum time with waits alone.
void BM_RenderGroundAbortLatency(benchmark::State& state) {
    constexpr int kTilesBeforeAbort = 200;
    Ground& g = TheGround();
    int step = 0, finished = 0;
    for (auto _ : state) {
        const int a = g.vx - 10 + (step++ & 1);
        std::atomic<int> tiles{0};
        std::atomic<bool> done{false};
        g.game->m_groundTiles.m_onGetTile = [&] { tiles.fetch_add(1); };
        g.game->m_groundRequest.store(1);
        std::chrono::steady_clock::time_point returned;
        std::thread worker([&] {
            g.game->RenderGround(a, g.vy, 1);
            returned = std::chrono::steady_clock::now();
            done.store(true, std::memory_order_release);
        });
        while (tiles.load() < kTilesBeforeAbort && !done.load(std::memory_order_acquire)) std::this_thread::yield();
        const bool early = done.load(std::memory_order_acquire);
        const auto asked = std::chrono::steady_clock::now();
        g.game->m_groundRequest.store(2);
        worker.join();
        g.game->m_groundTiles.m_onGetTile = nullptr;
        g.game->m_groundRequest.store(0);
        finished += early;
        state.SetIterationTime(early ? 0.0 : std::chrono::duration<double>(returned - asked).count());
    }
    state.counters["finished"] = finished;
}
BENCHMARK(BM_RenderGroundAbortLatency)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_ReferencePlainCanvasCopy(benchmark::State& state) {
    Ground& g = TheGround();
    WCanvas& from = *g.game->m_groundCanvases[0];
    WCanvas& to = *g.game->m_groundCanvases[1];
    const size_t bytes = size_t(from.GetW()) * from.GetH() * sizeof(WPixel);
    for (auto _ : state) {
        std::memcpy(to.Pixels(), from.Pixels(), bytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferencePlainCanvasCopy)->Unit(benchmark::kMillisecond);

// The 76 rows x 43 columns of 64 x 32 lozenges that the ground pass lays out, drawn back to front
// by copying each row's span of a ready lozenge: later lozenges simply overwrite earlier ones.
void BM_ReferencePainterLozenges(benchmark::State& state) {
    Ground& g = TheGround();
    WCanvas& to = *g.game->m_groundCanvases[1];
    const int w = to.GetW(), h = to.GetH();
    const int columns = w / 48 + 1, rows = h / 16 + 1;
    std::vector<WPixel> lozenge(64 * 32);
    for (size_t i = 0; i < lozenge.size(); ++i) lozenge[i] = WPixel(0x4208 + i);
    for (auto _ : state) {
        plain_lozenges::Paint(to, lozenge.data(), 0, 0, columns, rows);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferencePainterLozenges)->Unit(benchmark::kMillisecond);

constexpr int kFigures = 100;
using bench_figures::PlainDraw;

// The ground scene with the main window, the hero and the figures added. Kept for the whole
// run, as the ground is.
struct BusyFrame {
    CWinGame* game = nullptr;
    uint32_t clockMs = timeGetTime();   // the frames' own clock from here on: 33 ms a frame
    BusyFrame() {
        clock_facade::SetMillisecondSource([this] { return clockMs; });
        g_sendCommandHook = [](char*, int) {};
        Ground& g = TheGround();   // first: the main window opens the game folder's packs
        g_mainWindow = new CMainWindow(nullptr, 0, 0, CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight);
        game = g.game;
        bench_figures::MakeHero(kStartX, kStartY);
        game->RenderGroundNow(g.vx, g.vy);   // the view the ground benchmarks left

        const int effect = GetPerformAnimation(50105);
        for (int i = 0; i < kFigures; ++i) {
            CCharacter* c = g_characters[i] = new CCharacter();
            bench_figures::MakeFigure(c, 5000 + i, kStartX - 5 + i % 10, kStartY - 5 + i / 10, i % 8);
            c->SetEffect(0, effect, 4, 2, 2);
            game->m_map.AddToCell(c->x, c->y, c, 1);
            game->m_map.MoveToTile(c->x, c->y, c);
        }

        for (int i = 0; game->m_chatLists[0] && i < 40; ++i) {
            char line[80];
            std::snprintf(line, sizeof line, "\x1b[1;32mtrader%d\x1b[2;37;0m: selling a sword of the north, line %d", i, i);
            game->m_chatLists[0]->AddLine(line, 0);
        }
        if (game->m_helpWnd) game->m_helpWnd->Show(true);
        if (game->m_sysMsnWnd) game->m_sysMsnWnd->Show(true);
        FillPanels();
        FillChatAndRow();
    }
    // The chat area with its channel list open, the hot-key row with items and skills cooling
    // down, and a banner text with emotes.
    void FillChatAndRow() {
        game->m_channelListOpen = 1;
        game->m_channelHover = 2;
        if (!game->m_skillWnd) game->m_skillWnd = new CSkillWnd(nullptr, 0, 0, 0, 0);
        CSkillWnd& skills = *game->m_skillWnd;
        for (int k = 0; k < 5; ++k) {
            SkillEntry& e = skills.m_skillGroups[0].skills[k];
            e.id = 510010 + 10 * k;
            e.baseDelay = 2;
            skills.m_hotKeys[k].skillId = e.id;
            skills.m_hotKeys[k].position = k + 1;
            HotKeyPageEntry& item = skills.m_hotKeys[5 + k];
            item.templateId = 2001;
            item.total = 3 + k;
            item.position = k;
        }
        QueueBanner();
    }
    void QueueBanner() {
        if (game->m_bannerQueue.empty())
            game->QueueBannerText("#05 Double experience #12 at the fountain \x1bRtonight\x1bN, all welcome #30");
    }
    // The status panels at their busiest: every ring moving, so every frame shades its gauges.
    void FillPanels() {
        CHero& hero = *g_hero;
        std::snprintf(hero.m_name, sizeof hero.m_name, "Benchmarker");
        hero.m_level = 42;
        hero.m_ringMax = 100;
        game->m_ringSwitch = 1;
        hero.m_mapId = 80;
        g_heroCharacter->m_rankMarks = 40;
        g_heroCharacter->real_id = 9000;
        g_targetCharacter = g_characters[0];
        g_targetCharacterId = g_characters[0]->id;
        std::snprintf(g_characters[0]->charname, sizeof g_characters[0]->charname, "A rather long name");
        game->m_inTeam = 1;
        CTeamRoster& team = *game->m_teamRoster;
        for (int i = 0; i < 3; ++i) {
            team.m_memberId[i] = 9001 + i;
            team.m_bodyId[i] = 10001 + i;
            team.m_hpMax[i] = 100;
            team.m_class[i] = 1 + i;
            team.m_mapId[i] = 80;
            team.m_posX[i] = kStartX + 3 * i;
            team.m_posY[i] = kStartY + 2;
            std::snprintf(team.m_name[i], sizeof team.m_name[i], "Member%d", i);
        }
        team.m_expanded[1] = 1;
        for (int i = 0; i < 20; ++i) {
            uint8_t marker[17] = {17, 84, 50, 0xff, 0x7f, 1, 0, uint8_t(i), 0, 0, 0};
            marker[11] = uint8_t(kStartX - 10 + i);
            marker[13] = uint8_t(kStartY);
            marker[15] = 80;
            game->UpdateMapMarker(CRecordReader(marker, sizeof marker), 0);
        }
        hero.m_pets[0].values[HeroPetRecord::kId] = 77;
        hero.m_pets[0].values[HeroPetRecord::kMapId] = 80;
        hero.m_pets[0].values[HeroPetRecord::kCellX] = kStartX + 1;
        hero.m_pets[0].values[HeroPetRecord::kCellY] = kStartY + 1;
        hero.m_petCount = 1;
        hero.m_selectedPet = 0;
        game->m_worldMapWnd = new CWorldMapWnd();
        std::snprintf(game->m_worldMapWnd->m_coarseRoute, sizeof game->m_worldMapWnd->m_coarseRoute, "1111");
        game->m_worldMapWnd->m_coarseStep = 1;
        for (int k = 0; k < 4; ++k) {
            game->m_worldMapWnd->m_waypointX[k] = kStartX + 5 * (k + 1);
            game->m_worldMapWnd->m_waypointY[k] = kStartY - 3 * k;
        }
    }
    // Before each frame: the values move, so the rings have somewhere to go.
    void MovePanels(int frame) {
        // A figure that finishes its action loads its body again, which knows only the body's
        // own layers: the bench's five shared layers are put back, so every frame draws the
        // same pictures as the reference composes.
        for (int i = 0; i < kFigures; ++i) bench_figures::ShareBodyLayers(g_characters[i]);
        g_hero->m_ringValue = frame % 100;
        CTeamRoster& team = *game->m_teamRoster;
        for (int i = 0; i < 3; ++i) team.m_hp[i] = (frame * (i + 1)) % 100;
        g_characters[0]->m_lifeBar = frame % 50;
        // Every 300 frames the skills start a cooldown again; the banner never runs dry.
        if (frame % 300 == 0 && game->m_skillWnd)
            for (int k = 0; k < 5; ++k) {
                SkillEntry& e = game->m_skillWnd->m_skillGroups[0].skills[k];
                e.cooldownLength = 5000;
                e.cooldownDeadline = timeGetTime() + 5000;
            }
        QueueBanner();
    }
    // Where the frame puts the ground canvas.
    void BlitGround() {
        CPooledCanvas* ground = game->m_groundCanvas.load();
        const int a = game->m_groundRenderTile[0].load(), b = game->m_groundRenderTile[1].load();
        const int t0 = game->m_map.m_viewTileX, t1 = game->m_map.m_viewTileY;
        canvas.SetPos(32 * (a + b - t0 - t1) + game->m_map.m_screenOffsetX + 48,
                      16 * (a - b - t0 + t1 + 2) + game->m_map.m_screenOffsetY);
        canvas.Draw(*ground, 0);
    }
    WCanvas canvas{CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight};
};

BusyFrame& TheFrame() {
    static BusyFrame* frame = new BusyFrame();
    return *frame;
}

constexpr int kSequenceFrames = 300;
constexpr int kRepetitions = 5;

// One frame of the sequence: the panels' values for frame `frame`, the clock a frame on.
void DrawBusyFrame(BusyFrame& f, int frame) {
    f.MovePanels(frame);
    f.game->Draw(f.canvas);
    f.canvas.Clear();
    f.game->m_redrawAll = 0;
    f.clockMs += 33;
}

void BM_GameScreenDrawBusyFrame(benchmark::State& state) {
    BusyFrame& f = TheFrame();
    int frame = 0;
    double drawn = 0;
    for (auto _ : state) {
        DrawBusyFrame(f, frame++);
        drawn += g_drawnCharacterCount;   // the frame counts its figures afresh
    }
    // The figures the scene really drew per frame: 100 when the frame is as busy as meant.
    state.counters["figures"] = drawn / double(state.iterations());
}
BENCHMARK(BM_GameScreenDrawBusyFrame)
    ->Iterations(kSequenceFrames)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond);

// The figures' effect and part sprites at their anchors, front to back, then the ground. The
// shared layers are put back first, as before every busy frame: a frame already drawn may have
// left a figure with its body's own layers only, and the reference composes what a frame draws.
std::vector<PlainDraw> ReferenceDraws() {
    std::vector<PlainDraw> draws;
    for (int i = 0; i < kFigures; ++i) {
        bench_figures::ShareBodyLayers(g_characters[i]);
        bench_figures::AddFigureDraws(*g_characters[i], 1, draws);
    }
    return draws;
}

void ComposeReference(BusyFrame& f, const std::vector<PlainDraw>& draws) {
    bench_figures::Compose(f.canvas, draws);
    f.BlitGround();
    f.canvas.Clear();
}

void BM_ReferenceEngineComposition(benchmark::State& state) {
    BusyFrame& f = TheFrame();
    const std::vector<PlainDraw> draws = ReferenceDraws();
    for (auto _ : state) ComposeReference(f, draws);
}
BENCHMARK(BM_ReferenceEngineComposition)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

// One busy frame with its pictures noted as it draws them; the time of the frame, noting included.
double DrawRecordedBusyFrame(BusyFrame& f, int frame) {
    using Clock = std::chrono::steady_clock;
    frame_pictures::Recording& recording = frame_pictures::TheRecording();
    const Clock::time_point t0 = Clock::now();
    recording.Start(f.canvas);
    DrawBusyFrame(f, frame);
    recording.Stop();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The busy frame and the reference compositions in turn, each timed on its own. "ratio" is the
// median busy frame over the median composition of every picture that same frame drew (ground,
// figures, effects, the HUD's panels, buttons, icons, gauges and minimap; no glyphs), composed
// right after it in the frame's own order and places; "ratio_figures" is the busy frame over the
// figures' sprites and the ground alone (BM_ReferenceEngineComposition). A machine busy with
// other work slows all of them alike, so the ratios hold where the separate figures move.
// "beyond_ms" is the median of each frame's time less its own pictures' composition.
void BM_BusyFrameOverReference(benchmark::State& state) {
    BusyFrame& f = TheFrame();
    const std::vector<PlainDraw> draws = ReferenceDraws();
    const frame_pictures::Recording& recording = frame_pictures::TheRecording();
    std::vector<double> busy, pictures, figures, beyond;
    int frame = 0, stackPictures = 0;
    double noted = 0, glyphs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        busy.push_back(DrawRecordedBusyFrame(f, frame++));
        stackPictures += recording.stackPictures;
        noted += double(recording.pictures.size());
        glyphs += recording.glyphs;
        const Clock::time_point t0 = Clock::now();
        ComposeReference(f, draws);
        const Clock::time_point t1 = Clock::now();
        frame_pictures::Compose(f.canvas, recording.pictures);
        const Clock::time_point t2 = Clock::now();
        figures.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        pictures.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        beyond.push_back(busy.back() - pictures.back());
    }
    if (stackPictures) state.SkipWithError("a picture was drawn from the stack");
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double b = median(busy), p = median(pictures), r = median(figures);
    state.counters["busy_ms"] = b;
    state.counters["pictures_ms"] = p;
    state.counters["ratio"] = p > 0 ? b / p : 0;
    state.counters["figures_ms"] = r;
    state.counters["ratio_figures"] = r > 0 ? b / r : 0;
    // What the frame spends beyond composing its pictures: text, look-ups, bookkeeping.
    state.counters["beyond_ms"] = median(beyond);
    // Pictures and glyphs the frames drew through the engine's draw, per frame.
    state.counters["pictures"] = noted / double(state.iterations());
    state.counters["glyphs"] = glyphs / double(state.iterations());
}
BENCHMARK(BM_BusyFrameOverReference)
    ->Iterations(kSequenceFrames)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond);

void BM_ReferenceGroundBlit(benchmark::State& state) {
    BusyFrame& f = TheFrame();
    for (auto _ : state) {
        f.BlitGround();
        f.canvas.Clear();
    }
}
BENCHMARK(BM_ReferenceGroundBlit)->Unit(benchmark::kMillisecond);

// The spirit ring's gauge, shaded at every angle of a turn.
void BM_ShadeRoundGaugeRing(benchmark::State& state) {
    BusyFrame& f = TheFrame();
    WAlphaBitmap& source = f.game->m_spiritBack[0];
    WAlphaBitmap& shown = f.game->m_spiritBack[1];
    for (auto _ : state)
        for (int angle = 0; angle <= 360; ++angle) ShadeRoundGauge(&shown, &source, angle);
    state.counters["pixels"] = double(source.GetW()) * source.GetH();
}
BENCHMARK(BM_ShadeRoundGaugeRing)->Unit(benchmark::kMicrosecond);

// The same 361 passes of only the row copy.
void BM_ReferenceGaugeRowCopy(benchmark::State& state) {
    BusyFrame& f = TheFrame();
    WAlphaBitmap& source = f.game->m_spiritBack[0];
    WAlphaBitmap& shown = f.game->m_spiritBack[1];
    for (auto _ : state)
        for (int angle = 0; angle <= 360; ++angle) {
            for (int y = 0; y < source.GetH(); ++y)
                std::memcpy(shown.Row(y), source.Row(y), size_t(source.GetW()) * sizeof(WPixel));
            benchmark::DoNotOptimize(shown.Row(0));
        }
}
BENCHMARK(BM_ReferenceGaugeRowCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
