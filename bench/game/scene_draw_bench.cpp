// The scene layer of the game screen on the game folder's map/080: one DrawScene frame (every
// listed character's step, the labels and gauges, then the front-to-back pass over the view's
// tiles that draws the characters listed on them and the standing objects) with 400 figures listed
// around the hero, beside a plain loop that draws the same figures' sprites in list order. Then
// one DrawLozenges frame (the plain-lozenge ground of kv.ini [LOGIN] NoDraw: surface animations,
// then every still tile looked up and drawn), beside a plain painter's blit of the same grid of
// lozenges. Each pair in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/actor/bench_figures.h"
#include "bench/actor/bench_folder.h"
#include "bench/game/plain_lozenges.h"
#include "client/actor/character.h"
#include "client/actor/character_draw.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/net/send_command.h"
#include "client/shell/main_window.h"
#include "platform/engine/canvas.h"

namespace {

constexpr int kStartX = 203, kStartY = 99;
constexpr int kFigures = 400;   // a 20 x 20 block of cells around the hero

struct Scene {
    BenchFolder folder{"tovarin_bench_scene"};
    CWinGame* game = nullptr;
    WCanvas canvas{CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight};
    std::vector<bench_figures::PlainDraw> draws;

    Scene() {
        g_sendCommandHook = [](char*, int) {};
        g_winGame = game = CWinGame::Create();
        game->m_map.Load("map/080");
        game->m_map.ComputeView(kStartX, kStartY);
        game->RenderGroundNow(game->m_map.m_viewTileX, game->m_map.m_viewTileY);
        g_mainWindow = new CMainWindow(nullptr, 0, 0, CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight);
        bench_figures::MakeHero(kStartX, kStartY);
        for (int i = 0; i < kFigures; ++i) {
            CCharacter* c = g_characters[i] = new CCharacter();
            bench_figures::MakeFigure(c, 5000 + i, kStartX - 10 + i % 20, kStartY - 10 + i / 20, i % 8);
            game->m_map.AddToCell(c->x, c->y, c, 1);
            game->m_map.MoveToTile(c->x, c->y, c);
        }
        for (int i = 0; i < kFigures; ++i) bench_figures::AddFigureDraws(*g_characters[i], 0, draws);
    }
};

Scene& TheScene() {
    static Scene* scene = new Scene();
    return *scene;
}

void BM_DrawScene400Figures(benchmark::State& state) {
    Scene& s = TheScene();
    double drawn = 0;
    for (auto _ : state) {
        g_drawnCharacterCount = 0;
        s.game->DrawScene(s.canvas);
        drawn += g_drawnCharacterCount;
        s.canvas.Clear();
        ++s.game->m_frameCount;
    }
    // The figures the pass really drew per frame: 400 when every listed figure is in view.
    state.counters["figures"] = drawn / double(state.iterations());
}
BENCHMARK(BM_DrawScene400Figures)->Unit(benchmark::kMillisecond);

void BM_ReferencePlainFigureLoop(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        bench_figures::Compose(s.canvas, s.draws);
        s.canvas.Clear();
    }
    state.counters["sprites"] = double(s.draws.size());
}
BENCHMARK(BM_ReferencePlainFigureLoop)->Unit(benchmark::kMillisecond);

void BM_DrawLozenges(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.game->DrawLozenges(s.canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawLozenges)->Unit(benchmark::kMillisecond);

// The same grid DrawLozenges lays out (the ground canvas's rows and columns, placed where the
// prepared ground canvas would be shown), painted from one ready lozenge.
void BM_ReferencePlainLozengeBlit(benchmark::State& state) {
    Scene& s = TheScene();
    std::vector<WPixel> lozenge(64 * 32);
    for (size_t i = 0; i < lozenge.size(); ++i) lozenge[i] = WPixel(0x4208 + i);
    const CMapGrid& map = s.game->m_map;
    const int columns = CWinGame::kGroundCanvasWidth / 48 + 1, rows = CWinGame::kGroundCanvasHeight / 16 + 1;
    for (auto _ : state) {
        plain_lozenges::Paint(s.canvas, lozenge.data(), map.m_screenOffsetX - 272, map.m_screenOffsetY - 128, columns, rows);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferencePlainLozengeBlit)->Unit(benchmark::kMillisecond);

}  // namespace
