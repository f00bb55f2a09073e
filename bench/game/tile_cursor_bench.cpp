// The tile-placement cursor's preview, drawn once a frame on the game screen's view, beside
// drawing the same frame at the same point directly.
#include <benchmark/benchmark.h>

#include "client/game/win_game.h"
#include "client/map/tile_cursor.h"
#include "client/ui/animation.h"
#include "platform/engine/canvas.h"
#include "tools/imgcodec/encoder.h"

namespace {

// The cursor's preview points at this object's own picture, so a copied or moved Scene would leave
// that pointer aimed at the old one.
struct Scene {
    Scene() {
        g_winGame = CWinGame::Create();
        imgcodec::IndexedImage img(64, 48, imgcodec::kGreen);
        const imgcodec::Bytes tca = imgcodec::WriteTca(imgcodec::StandardPalette(), {imgcodec::EncodeFrame(img)});
        picture.LoadTcaBytes(tca.data(), tca.size());
        cursor.enabled = 1;
        cursor.objectWord = (5 << 4) | (3 << 10);
        cursor.preview = &picture;
        // The plain benchmark repeats this point, 112 and 64, as literals; change both together or
        // the two draws land in different places.
        cursor.screenX = 112;
        cursor.screenY = 64;
        canvas.Create(992, 728);
    }
    ~Scene() {
        delete g_winGame;
        g_winGame = nullptr;
    }
    CAnimation picture;
    CTileCursor cursor;
    WCanvas canvas;
};

Scene& TheScene() {
    // Built on the first call, which both benchmarks make before their timed loop, so encoding and
    // loading the picture are not measured.
    static Scene scene;
    return scene;
}

void BM_TileCursorPreview(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.cursor.Draw(s.canvas);
        // Clearing is timed here and in the plain benchmark alike, so it adds the same work to
        // both results.
        s.canvas.Clear(0);
    }
}
BENCHMARK(BM_TileCursorPreview);

void BM_PlainPreviewFrame(benchmark::State& state) {
    Scene& s = TheScene();
    // Must follow TheScene(), whose constructor creates g_winGame.
    const CMapGrid& map = g_winGame->m_map;
    for (auto _ : state) {
        // Relative to the map's screen offset this is (111, 79).
        s.canvas.SetPos(map.m_screenOffsetX + 112 - 1, map.m_screenOffsetY + 64 + 15).Draw(s.picture.m_frames[0], kDrawOpaque);
        s.canvas.Clear(0);
    }
}
BENCHMARK(BM_PlainPreviewFrame);

}  // namespace
