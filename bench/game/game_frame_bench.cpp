// The ground layer with the real caches on the game folder's map/080: RenderGround in mode 0
// over the whole 1760 x 1112 canvas, in mode 1 after a one-tile scroll, and the time a
// background render takes to return once the request flag leaves 1. Beside them, in the same
// run, the floors they are measured against: a plain copy of a whole canvas (what mode 1's copy
// of the shown canvas costs at least) and a plain painter's blit of the same 76 x 43 lozenges
// back to front, with no coverage test (what the ground pass costs at least).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "bench/actor/bench_folder.h"
#include "client/game/win_game.h"
#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"
#include "tools/mkgame/ground_art.h"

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
// background render returns.
void BM_RenderGroundAbortLatency(benchmark::State& state) {
    Ground& g = TheGround();
    for (auto _ : state) {
        std::atomic<int> tiles{0};
        g.game->m_groundTiles.m_onGetTile = [&] { tiles.fetch_add(1); };
        g.game->m_groundRequest.store(1);
        std::chrono::steady_clock::time_point returned;
        std::thread worker([&] {
            g.game->RenderGround(g.vx - 11, g.vy, 1);
            returned = std::chrono::steady_clock::now();
        });
        while (tiles.load() < 200) std::this_thread::yield();
        const auto asked = std::chrono::steady_clock::now();
        g.game->m_groundRequest.store(2);
        worker.join();
        g.game->m_groundTiles.m_onGetTile = nullptr;
        g.game->m_groundRequest.store(0);
        state.SetIterationTime(std::chrono::duration<double>(returned - asked).count());
    }
}
BENCHMARK(BM_RenderGroundAbortLatency)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
        for (int r = rows + 2; r >= -3; --r)
            for (int c = columns + 2; c >= -3; --c) {
                const int x0 = (r % 2 + 2 * c) * 32 - 32, y0 = 16 * r;
                for (int row = 0; row < 32; ++row) {
                    const int y = y0 + row;
                    if (y < 0 || y >= h) continue;
                    const int d = row < 16 ? row : 31 - row;
                    int left = x0 + 30 - 2 * d, right = left + 4 * (d + 1);
                    const int skip = left < 0 ? -left : 0;
                    left += skip;
                    if (right > w) right = w;
                    if (left >= right) continue;
                    std::memcpy(to.Row(y) + left, &lozenge[size_t(row) * 64 + size_t(30 - 2 * d + skip)],
                                size_t(right - left) * sizeof(WPixel));
                }
            }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferencePainterLozenges)->Unit(benchmark::kMillisecond);

}  // namespace
