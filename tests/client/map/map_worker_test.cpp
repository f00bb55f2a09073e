// The view around the hero and the map worker: when a background render is asked for, the
// hand-over of a finished render, renders that are overtaken, and Stop and map loads waiting
// for a render in flight. Renders are held through the worker's injectable render.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "platform/engine/file.h"
#include "tests/support/temp_dir.h"
#include "tools/mkgame/map_pack.h"
#include "tools/mkgame/pack_writer.h"

namespace {

using test_support::ScopedCurrentDir;
using test_support::TempDir;

// Waits (at most a minute) until `done` holds.
template <class Done>
bool Eventually(Done done) {
    for (int i = 0; i < 60000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// A render the test lets go of: it records its origin, says it has begun, waits to be
// released, then (with `real`) renders and hands over as the worker does.
class HeldRender {
public:
    explicit HeldRender(bool real) : m_real(real) {}
    void operator()(CWinGame& game, int ox, int oy) {
        {
            std::unique_lock<std::mutex> l(m_lock);
            m_origins.emplace_back(ox, oy);
            ++m_begun;
            m_changed.notify_all();
            m_changed.wait(l, [&] { return m_released > 0; });
            --m_released;
        }
        if (m_real) CMapGrid::RenderGroundInBackground(game, ox, oy);
        ++m_finished;
    }
    bool WaitBegun(int n) {
        std::unique_lock<std::mutex> l(m_lock);
        return m_changed.wait_for(l, std::chrono::seconds(60), [&] { return m_begun >= n; });
    }
    void Release() {
        std::lock_guard<std::mutex> l(m_lock);
        ++m_released;
        m_changed.notify_all();
    }
    std::vector<std::pair<int, int>> Origins() {
        std::lock_guard<std::mutex> l(m_lock);
        return m_origins;
    }
    std::atomic<int> m_finished{0};

private:
    bool m_real;
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_begun = 0, m_released = 0;
    std::vector<std::pair<int, int>> m_origins;
};

class MapWorker : public ::testing::Test {
protected:
    MapWorker() : m_cd(m_dir.Path()) {
        g_winGame = m_game = CWinGame::Create();
        m_grid = &m_game->m_map;
        m_grid->SetSize(100, 100);
    }
    ~MapWorker() override {
        delete m_game;
        g_winGame = nullptr;
        WFile::CloseAllDataFiles();
        FreeLanguageText();
    }
    // Routes the worker's renders through `held` (which must outlive the game screen's worker).
    void Hold(const std::shared_ptr<HeldRender>& held) {
        m_grid->SetWorkerRender([held](CWinGame& game, int ox, int oy) { (*held)(game, ox, oy); });
    }
    // The ground rendered on the main thread for hero cell (x, y): the prepared origin.
    void Prepare(int x, int y) {
        m_grid->ComputeView(x, y);
        m_game->RenderGroundNow(m_grid->m_viewTileX, m_grid->m_viewTileY);
    }
    int Request() const { return m_game->m_groundRequest.load(); }

    TempDir m_dir;
    ScopedCurrentDir m_cd;
    CWinGame* m_game = nullptr;
    CMapGrid* m_grid = nullptr;
};

TEST_F(MapWorker, TheViewFollowsTheHeroCell) {
    // Cell (11, 0) of a 100-tile map: px = 42, py = 320.
    m_grid->UpdateView(11, 0);
    EXPECT_EQ(m_grid->m_viewTileX.load(), 40);
    EXPECT_EQ(m_grid->m_viewTileY.load(), -40);
    EXPECT_EQ(m_grid->m_viewCellX, 0);
    EXPECT_EQ(m_grid->m_viewCellY, 10);
    EXPECT_EQ(m_grid->m_screenOffsetX.load(), 32 * 0 - 42);
    EXPECT_EQ(m_grid->m_screenOffsetY.load(), 16 * (-80 + 100) - 320);
    // An odd width moves the ground 16 pixels down.
    m_grid->SetSize(101, 100);
    m_grid->UpdateView(11, 0);
    EXPECT_EQ(m_grid->m_viewTileX.load(), 41);
    EXPECT_EQ(m_grid->m_viewTileY.load(), -40);
    EXPECT_EQ(m_grid->m_screenOffsetY.load(), 16 * (-81 + 101) - 320 + 16);
    // A canvas rendered for the view just computed covers it with room in every direction.
    EXPECT_TRUE(m_grid->GroundCovers(m_grid->m_viewTileX - 10, m_grid->m_viewTileY));
    EXPECT_TRUE(m_grid->GroundCovers(m_grid->m_viewTileX - 15, m_grid->m_viewTileY + 4));
    EXPECT_FALSE(m_grid->GroundCovers(m_grid->m_viewTileX - 20, m_grid->m_viewTileY));   // 640 to the left
    EXPECT_FALSE(m_grid->GroundCovers(m_grid->m_viewTileX - 10, m_grid->m_viewTileY + 6));   // 128 below
}

TEST_F(MapWorker, AViewOutsideThePreparedCanvasAsksTheWorkerOnce) {
    auto held = std::make_shared<HeldRender>(false);
    Hold(held);
    Prepare(50, 50);
    // Still inside the inner window: nothing asked.
    m_grid->UpdateView(52, 51);
    EXPECT_EQ(Request(), 0);
    EXPECT_EQ(m_grid->WorkerSignals(), 0u);

    // Far away: one request, one wake-up, and the worker renders around the view as it is then.
    m_grid->UpdateView(70, 60);
    EXPECT_EQ(Request(), 1);
    EXPECT_EQ(m_grid->WorkerSignals(), 1u);
    ASSERT_TRUE(held->WaitBegun(1));
    EXPECT_EQ(held->Origins()[0], std::make_pair(m_grid->m_viewTileX - 10, m_grid->m_viewTileY.load()));
    // While the request stands, further moves ask nothing more.
    m_grid->UpdateView(80, 70);
    EXPECT_EQ(m_grid->WorkerSignals(), 1u);
    held->Release();
    ASSERT_TRUE(Eventually([&] { return held->m_finished == 1; }));
    EXPECT_EQ(Request(), 1);   // this render handed nothing over
}

TEST_F(MapWorker, NoDrawOrAnUnpreparedCanvasAsksForNothing) {
    auto held = std::make_shared<HeldRender>(false);
    Hold(held);
    // Never rendered yet: the prepared origin is -1000.
    m_grid->UpdateView(70, 60);
    EXPECT_EQ(Request(), 0);
    Prepare(50, 50);
    m_game->m_noDraw = 1;
    m_grid->UpdateView(11, 0);
    EXPECT_EQ(m_grid->m_viewTileX.load(), 40);   // the view still follows
    EXPECT_EQ(Request(), 0);
    EXPECT_EQ(m_grid->WorkerSignals(), 0u);
    m_game->m_noDraw = 0;
}

TEST_F(MapWorker, AFinishedRenderIsHandedOverAndTheRequestCleared) {
    Prepare(50, 50);
    CPooledCanvas* before = m_game->m_groundCanvas.load();
    const int flip = m_game->m_groundFlip.load();
    m_grid->UpdateView(56, 50);
    EXPECT_EQ(Request(), 1);
    ASSERT_TRUE(Eventually([&] { return Request() == 0; }));
    EXPECT_EQ(m_grid->WorkerRenders(), 1u);
    EXPECT_EQ(m_game->m_groundFlip.load(), 1 - flip);
    EXPECT_EQ(m_game->m_groundCanvas.load(), m_game->m_groundCanvases[1 - flip]);
    EXPECT_NE(m_game->m_groundCanvas.load(), before);
    EXPECT_EQ(m_game->m_groundRenderTile[0].load(), m_grid->m_viewTileX - 10);
    EXPECT_EQ(m_game->m_groundRenderTile[1].load(), m_grid->m_viewTileY.load());
    // The new canvas covers the view: walking on a little asks nothing.
    m_grid->UpdateView(57, 50);
    EXPECT_EQ(Request(), 0);
}

TEST_F(MapWorker, ASynchronousRenderOvertakesAHeldWorkerRenderWhichIsNeverShown) {
    auto held = std::make_shared<HeldRender>(true);
    Hold(held);
    Prepare(50, 50);
    CPooledCanvas* shown = m_game->m_groundCanvas.load();
    const int flip = m_game->m_groundFlip.load();
    m_grid->UpdateView(70, 50);
    ASSERT_TRUE(held->WaitBegun(1));
    // The hero jumps meanwhile: the main thread renders at once (request 2, then 0).
    Prepare(90, 50);
    EXPECT_EQ(Request(), 0);
    held->Release();
    ASSERT_TRUE(Eventually([&] { return held->m_finished == 1; }));
    m_grid->WaitForRenderIdle();
    EXPECT_EQ(m_game->m_groundFlip.load(), flip);
    EXPECT_EQ(m_game->m_groundCanvas.load(), shown);
    EXPECT_EQ(m_game->m_groundRenderTile[0].load(), m_grid->m_viewTileX - 10);
    EXPECT_EQ(Request(), 0);
}

TEST_F(MapWorker, AWakeUpWhileRenderingIsKeptForTheNextWait) {
    auto held = std::make_shared<HeldRender>(false);
    Hold(held);
    Prepare(50, 50);
    m_grid->UpdateView(70, 50);
    ASSERT_TRUE(held->WaitBegun(1));
    m_grid->SignalWorker();   // the request still stands (this render hands nothing over)
    held->Release();
    ASSERT_TRUE(held->WaitBegun(2));
    held->Release();
    ASSERT_TRUE(Eventually([&] { return held->m_finished == 2; }));
    EXPECT_EQ(m_grid->WorkerRenders(), 2u);
}

TEST_F(MapWorker, StopWaitsForTheRenderInFlight) {
    auto held = std::make_shared<HeldRender>(false);
    Hold(held);
    Prepare(50, 50);
    m_grid->UpdateView(70, 50);
    ASSERT_TRUE(held->WaitBegun(1));
    std::atomic<bool> stopped{false};
    int finishedWhenStopped = -1;
    std::thread stopper([&] {
        m_grid->Stop();
        finishedWhenStopped = held->m_finished;
        stopped = true;
    });
    ASSERT_TRUE(Eventually([&] { return m_grid->m_quit.load() == 1; }));
    EXPECT_FALSE(stopped.load());
    held->Release();
    stopper.join();
    EXPECT_EQ(finishedWhenStopped, 1);
    // Stopped for good: a request wakes nobody.
    m_game->m_groundRequest.store(0);
    m_grid->SignalWorker();
    EXPECT_EQ(m_grid->WorkerRenders(), 1u);
}

TEST_F(MapWorker, AMapLoadWaitsForTheRenderInFlight) {
    mkgame::MapPackSpec spec;
    spec.width = 60;
    spec.height = 70;
    mkgame::PackWriter pack;
    for (auto& [file, bytes] : mkgame::MapFiles("map/0033", spec)) pack.Add(file, bytes);
    std::string error;
    std::filesystem::create_directories(m_dir / "map");
    ASSERT_TRUE(pack.Write(m_dir / "map/0033.dat", &error)) << error;

    auto held = std::make_shared<HeldRender>(false);
    int widthSeenByTheRender = 0;
    m_grid->SetWorkerRender([held, &widthSeenByTheRender, this](CWinGame& game, int ox, int oy) {
        (*held)(game, ox, oy);
        widthSeenByTheRender = m_grid->m_width;
    });
    Prepare(50, 50);
    m_grid->UpdateView(70, 50);
    ASSERT_TRUE(held->WaitBegun(1));
    std::atomic<bool> loaded{false};
    std::thread loader([&] { loaded = m_grid->Load("map/0033"); });
    ASSERT_TRUE(Eventually([&] { return m_grid->m_paused.load() == 1; }));
    EXPECT_FALSE(loaded.load());
    held->Release();
    loader.join();
    EXPECT_TRUE(loaded.load());
    EXPECT_EQ(widthSeenByTheRender, 100);   // the render ran wholly before the load
    EXPECT_EQ(m_grid->m_width, 60);
    EXPECT_EQ(m_grid->m_paused.load(), 0);   // the pause is lifted
}

}  // namespace
