// The character drawing of a full scene beside the engine's plain composition of the same
// sprites at the same points: 400 figures with five part layers and two effects each, and the
// effect list's drawing of 100 ambient creatures beside drawing their frames in a plain loop.
// The drawing should cost little more than composing what it draws.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/effects.h"
#include "client/actor/hero.h"
#include "client/actor/perform_cache.h"
#include "client/actor/tcp_cache.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/ui/animation.h"
#include "client/ui/dir_animation.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "tests/support/dispatch_world.h"
#include "bench/actor/bench_figures.h"
#include "bench/actor/bench_folder.h"

namespace {

constexpr int kFigures = 400;
constexpr int kCreatures = 100;
using bench_figures::Compose;
using bench_figures::kLayers;
using bench_figures::PlainDraw;

struct Scene {
    BenchFolder folder{"tovarin_bench_draw"};
    Scene() {
        g_mainWindow = new CMainWindow(nullptr, 0, 0, CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight);
        g_winGame = CWinGame::Create();
        bench_figures::MakeHero(50, 50);
        const int fx[2] = {GetPerformAnimation(50105), GetPerformAnimation(9002)};
        for (int i = 0; i < kFigures; ++i) {
            CCharacter* c = g_characters[i] = new CCharacter();
            bench_figures::MakeFigure(c, 5000 + i, 42 + (i % 20), 40 + (i / 20), i % 8);
            for (int e = 0; e < 2; ++e) c->SetEffect(e, fx[e], 4, 2, e == 0 ? 2 : 0);
        }
        for (int i = 0; i < kCreatures; ++i) SpawnAmbientCreature(50 + i % 2);
        for (EffectNode* n = g_effectList; n; n = n->next)
            if (n->record) n->record->x = 50 + (n->record->x % 20) - 10;
    }
    ~Scene() {
        // The first five slots share one palette buffer: only the first is freed.
        for (CCharacter* c : g_characters)
            if (c) bench_figures::ForgetSharedPalettes(c);
        ClearEffectList();
        test_support::ReleaseDispatchWorld();
        delete g_mainWindow;
        g_mainWindow = nullptr;
        ReleaseTcpCache();
        WFile::CloseAllDataFiles();
    }
    WCanvas canvas{CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight};
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// What Draw composes for a figure, listed once: its layers and its two effects.
std::vector<PlainDraw> PlainFigures() {
    std::vector<PlainDraw> out;
    for (int i = 0; i < kFigures; ++i) bench_figures::AddFigureDraws(*g_characters[i], 2, out);
    return out;
}

void BM_CharacterDraw400(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        for (int i = 0; i < kFigures; ++i) g_characters[i]->Draw(scene.canvas, &g_winGame->m_map);
        scene.canvas.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kFigures);
}
BENCHMARK(BM_CharacterDraw400)->Unit(benchmark::kMillisecond);

void BM_PlainComposition400(benchmark::State& state) {
    Scene& scene = TheScene();
    const std::vector<PlainDraw> draws = PlainFigures();
    for (auto _ : state) {
        Compose(scene.canvas, draws);
        scene.canvas.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kFigures);
}
BENCHMARK(BM_PlainComposition400)->Unit(benchmark::kMillisecond);

void BM_DrawEffects100(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        g_mainWindow->DrawEffects(scene.canvas, &g_winGame->m_map, 1);
        scene.canvas.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kCreatures);
}
BENCHMARK(BM_DrawEffects100)->Unit(benchmark::kMicrosecond);

void BM_PlainEffectFrames100(benchmark::State& state) {
    Scene& scene = TheScene();
    std::vector<PlainDraw> draws;
    for (EffectNode* n = g_effectList; n; n = n->next) {
        if (!n->record) continue;
        int ax, ay;
        n->record->ScreenAnchor(&ax, &ay, true);
        if (CDirAnimation* a = n->record->PartAnimation(0))
            if (CPooledSprite* sprite = a->Frame(0, 0))
                draws.push_back({sprite, ax, ay, kDrawPalette, reinterpret_cast<intptr_t>(n->record->m_partPalettes[0])});
    }
    for (auto _ : state) {
        Compose(scene.canvas, draws);
        scene.canvas.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kCreatures);
}
BENCHMARK(BM_PlainEffectFrames100)->Unit(benchmark::kMicrosecond);

}  // namespace
