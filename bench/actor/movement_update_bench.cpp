// One frame update of 400 walking figures, beside a plain copy of the same 400 records' moving
// state: every figure is updated every drawn frame, so the update should cost little more than
// touching the state it moves. The figures' sets come from a generated game folder.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "tests/support/dispatch_world.h"
#include "bench/actor/bench_folder.h"

namespace {

constexpr int kFigures = 400;

// The moving part of a record: what one update reads and writes for a walking figure.
struct MovingState {
    int32_t x, y, deltax, deltay, CountChar, RunCountChar, CountDir, LastDir, cur_dir, cur_frame, begin, end;
};

struct Scene {
    BenchFolder folder{"tovarin_bench_update"};
    Scene() {
        g_winGame = CWinGame::Create();
        g_winGame->m_map.m_width = 700;
        g_hero = new CHero();
        for (int i = 0; i < kFigures; ++i) {
            CCharacter* c = g_characters[i] = new CCharacter();
            c->id = 5000 + i;
            c->iFlag = CCharacter::kPerson;
            c->is_player = 1;
            c->cloth = i % 2 ? 10010 : 10020;
            c->weapon = 60;
            c->weaponlevel = 1;
            c->x = c->end_x = 20 + (i % 20) * 5;
            c->y = c->end_y = 20 + (i / 20) * 5;
            c->LoadAnimation();
        }
    }
    ~Scene() {
        test_support::ReleaseDispatchWorld();
    }
    // Every figure walks back and forth over four cells, for ever.
    static void KeepWalking(CCharacter* c) {
        if (c->QueuedSteps() < 2) c->QueueSteps(c->x % 2 ? "1155" : "5511", 0);
    }
};

void BM_UpdateWalkingFigures(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        for (int i = 0; i < kFigures; ++i) {
            CCharacter* c = g_characters[i];
            Scene::KeepWalking(c);
            c->Update(nullptr, 33);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFigures);
}
BENCHMARK(BM_UpdateWalkingFigures);

void BM_CopyMovingState(benchmark::State& state) {
    Scene scene;
    std::vector<MovingState> from(kFigures), to(kFigures);
    for (int i = 0; i < kFigures; ++i) {
        const CCharacter* c = g_characters[i];
        from[i] = {c->x, c->y, c->deltax, c->deltay, c->CountChar, c->RunCountChar, c->CountDir, c->LastDir,
                   c->cur_dir, c->cur_frame, c->begin, c->end};
    }
    for (auto _ : state) {
        for (int i = 0; i < kFigures; ++i) {
            to[i] = from[i];
            ++to[i].CountChar;
        }
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFigures);
}
BENCHMARK(BM_CopyMovingState);

}  // namespace

