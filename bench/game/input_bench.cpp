// The keyboard's and the hover's work per event. Tab's rebuild over 400 scene records in reach
// (the distance sort and the facing order of equal distances) beside std::stable_sort of the
// same candidates by distance; and CWinGame::OnMouseMove over a scene of 400 figures, the HUD
// missed and the scene picked, beside a plain loop that tests the same figures' boxes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bench/actor/bench_figures.h"
#include "bench/actor/bench_folder.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/input_state.h"
#include "client/game/win_game.h"
#include "client/net/send_command.h"
#include "client/shell/main_window.h"
#include "platform/engine/messages.h"

namespace {

constexpr int kHeroX = 203, kHeroY = 99;
constexpr int kFigures = 400;

struct Scene {
    BenchFolder folder{"tovarin_bench_input"};
    CWinGame* game = nullptr;
    Scene() {
        g_sendCommandHook = [](char*, int) {};
        g_mainWindow = new CMainWindow(nullptr, 0, 0, CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight);
        g_winGame = game = CWinGame::Create();
        game->m_map.Load("map/080");
        bench_figures::MakeHero(kHeroX, kHeroY);
        g_heroCharacter->end_x = kHeroX;
        g_heroCharacter->end_y = kHeroY;
        g_heroCharacter->cur_dir = 1;
        // 400 monsters within 8 cells of the hero, twenty a row, many at equal distances.
        for (int i = 0; i < kFigures; ++i) {
            CCharacter* c = g_characters[i] = new CCharacter();
            bench_figures::MakeFigure(c, 5000 + i, kHeroX - 8 + i % 17, kHeroY - 8 + (i / 17) % 17, i % 8);
            game->m_map.AddToCell(c->x, c->y, c, 1);
            game->m_map.MoveToTile(c->x, c->y, c);
        }
    }
};

Scene& TheScene() {
    static Scene* scene = new Scene();
    return *scene;
}

void BM_TabRebuild400(benchmark::State& state) {
    Scene& s = TheScene();
    int n = 0;
    for (auto _ : state) {
        n = BuildTabCandidates(*s.game, g_characters, kMaxCharacters, *g_heroCharacter);
        benchmark::DoNotOptimize(s.game->m_tabCandidates);
    }
    state.counters["candidates"] = n;
}
BENCHMARK(BM_TabRebuild400)->Unit(benchmark::kMicrosecond);

void BM_ReferenceStableSort400(benchmark::State& state) {
    Scene& s = TheScene();
    const int n = BuildTabCandidates(*s.game, g_characters, kMaxCharacters, *g_heroCharacter);
    std::vector<CWinGame::TabCandidate> unsorted;
    for (int i = 0; i < kMaxCharacters; ++i)
        if (CCharacter* c = g_characters[i]) {
            const int dx = c->x - kHeroX, dy = c->y - kHeroY;
            unsorted.push_back({c, dx * dx + dy * dy});
        }
    std::vector<CWinGame::TabCandidate> work;
    for (auto _ : state) {
        work = unsorted;
        std::stable_sort(work.begin(), work.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
        benchmark::DoNotOptimize(work.data());
    }
    state.counters["candidates"] = n;
}
BENCHMARK(BM_ReferenceStableSort400)->Unit(benchmark::kMicrosecond);

// Moves over the scene's figures in turn (the HUD passed, the scene hover picking one).
void BM_MouseMoveOverScene400(benchmark::State& state) {
    Scene& s = TheScene();
    int i = 0;
    for (auto _ : state) {
        const int x = 200 + (i * 37) % 400, y = 150 + (i * 53) % 300;
        benchmark::DoNotOptimize(s.game->OnMouseMove(0, MAKELPARAM(x, y)));
        ++i;
    }
}
BENCHMARK(BM_MouseMoveOverScene400)->Unit(benchmark::kMicrosecond);

// The floor: one rectangle test per figure at the same points.
void BM_ReferenceBoxLoop400(benchmark::State& state) {
    Scene& s = TheScene();
    (void)s;
    int i = 0;
    for (auto _ : state) {
        const int x = 200 + (i * 37) % 400, y = 150 + (i * 53) % 300;
        const CCharacter* hit = nullptr;
        for (int k = 0; k < kFigures; ++k) {
            const CCharacter* c = g_characters[k];
            const int ax = 430 + (c->x - kHeroX) * 48, ay = 302 + (kHeroY - c->y) * 32;
            if (x >= ax - 24 && x < ax + 24 && y >= ay - 80 && y < ay) hit = c;
        }
        benchmark::DoNotOptimize(hit);
        ++i;
    }
}
BENCHMARK(BM_ReferenceBoxLoop400)->Unit(benchmark::kMicrosecond);

}  // namespace
