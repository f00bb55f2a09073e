// The part order of 400 figures in mixed facings, actions and mounts, once in layered mode and
// once in whole-body mode, beside copying 400 order lists of the same lengths that were worked
// out beforehand: the order code runs for every figure drawn, so it should cost little more
// than the copy. The tables are read from a generated game folder.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/actor/char_order_table.h"
#include "client/actor/character.h"
#include "client/game/win_game.h"
#include "tools/mkgame/game_folder.h"

namespace {

constexpr int kFigures = 400;

// A game screen whose order tables come from a generated folder, and 400 figures.
struct Scene {
    explicit Scene(bool layered) {
        const std::filesystem::path old = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() / ("tovarin_bench_order_" + std::to_string(layered));
        mkgame::GameFolderOptions options;
        options.samples = false;
        options.layered = layered;
        std::string error;
        mkgame::MakeGameFolder(folder.string(), options, &error);
        std::filesystem::current_path(folder);
        g_winGame = CWinGame::Create();
        std::filesystem::current_path(old);
        for (int i = 0; i < kFigures; ++i) {
            auto c = std::make_unique<CCharacter>();
            c->cloth = layered ? 10001 + (i % 3) * 100 : (i % 2 ? 10000 : 10100);
            c->m_bodySet = layered ? 1 + (i % 2) * 1000 : 0;
            c->weapon = 60 + i % 4;
            c->m_weaponSet = (i % 4) * 100;
            c->action = 1 + i % 9;
            c->cur_dir = i % 8;
            c->cur_frame = i % 6;
            c->m_mountId = i % 5 == 0 ? 1 + i % 7 : 0;
            c->m_equipId = 1 + i % 28;
            c->m_mPartId = i % 3 == 0 ? 1 + i % 8 : 0;
            c->m_tPartId = i % 4 == 0 ? 1 + i % 8 : 0;
            figures.push_back(std::move(c));
        }
    }
    ~Scene() {
        delete g_winGame;
        g_winGame = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::vector<std::unique_ptr<CCharacter>> figures;
};

void Compute(benchmark::State& state, bool layered) {
    Scene scene(layered);
    for (auto _ : state) {
        for (auto& c : scene.figures) c->ComputePartOrder();
        benchmark::DoNotOptimize(scene.figures.front()->order);
    }
    state.SetItemsProcessed(state.iterations() * kFigures);
    g_layeredCharacters = 0;
}

void BM_LayeredPartOrder(benchmark::State& state) { Compute(state, true); }
void BM_WholeBodyPartOrder(benchmark::State& state) { Compute(state, false); }

// The same 400 lists, already worked out, copied into the figures.
void BM_CopyOrderLists(benchmark::State& state) {
    Scene scene(true);
    std::vector<std::array<int32_t, CCharacter::kParts>> ready(kFigures);
    for (int i = 0; i < kFigures; ++i) {
        scene.figures[size_t(i)]->ComputePartOrder();
        std::memcpy(ready[size_t(i)].data(), scene.figures[size_t(i)]->order, sizeof ready[0]);
    }
    for (auto _ : state) {
        for (int i = 0; i < kFigures; ++i)
            std::memcpy(scene.figures[size_t(i)]->order, ready[size_t(i)].data(), sizeof ready[0]);
        benchmark::DoNotOptimize(scene.figures.front()->order);
    }
    state.SetItemsProcessed(state.iterations() * kFigures);
    g_layeredCharacters = 0;
}

}  // namespace

BENCHMARK(BM_LayeredPartOrder);
BENCHMARK(BM_WholeBodyPartOrder);
BENCHMARK(BM_CopyOrderLists);
