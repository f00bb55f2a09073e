// One frame of the screen effect list with 20 playing entries, and one frame of the six seasonal
// emitters; each beside a plain loop that draws the same frames at the same points on the same
// canvas, which is what the drawing itself costs. The packs come from the game-folder generator.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/actor/particle_emitter.h"
#include "client/actor/screen_effect_list.h"
#include "client/ui/animation.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/perform_art.h"

namespace {

// Times the screen effect list and the particle emitters against plain loops over the very same
// objects. One scene holds the canvas, the list and the emitters, and the four benchmarks share
// it, so whatever state one leaves in the list or emitters is what the next one starts from. Each
// timed iteration draws once and then clears the canvas, so the cost of Clear falls on both sides
// of a comparison.
struct Scene {
    Scene() {
        // Saved before the switch to the generated folder, because the destructor has to go back
        // there; the relative pack and animation paths below resolve against the new folder.
        old = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() / "tovarin_bench_screen_effects";
        mkgame::PackSet packs;
        mkgame::AddScreenEffectArt(packs);
        std::string error;
        mkgame::WritePacks(packs, dir.string(), &error);
        std::filesystem::current_path(dir);
        canvas.Create(992, 728);
        list.AddEffect(mkgame::kPlainScreenEffectId, 0, 300, -1, 1, 100, 0, 0);
        list.AddEffect(mkgame::kScreenEffectId, 40, 300, -1, 1, 100, 0, 0);
        // Twenty entries need twenty ids: the rest show the same two files under numbers of their own.
        WFile::OpenDataFile("perform.dat");
        // Starts at 2 because AddEffect has already made two entries; i = 2 to 19 adds eighteen
        // more, with ids 102 to 119 and x from 80 to 760.
        for (int i = 2; i < 20; ++i) {
            list.m_effectEntries.push_back(ScreenEffectEntry());
            ScreenEffectEntry& e = list.m_effectEntries.back();
            e.id = 100 + i;
            e.x = 40 * i;
            e.y = 300;
            e.repeatsLeft = -1;
            e.screenFlag = 1;
            e.animation = std::make_unique<CAnimation>();
            e.animation->LoadTca(i % 2 ? "perform/007001.tca" : "perform/007002.tca");
            // Has to follow LoadTca, since the list gets one zero delay for each loaded frame.
            e.frameDelays.assign(size_t(e.animation->m_frameCount), 0);
        }
        // Parallel tables indexed by emitter: emitter 1, for example, gets Init(30, ...) and
        // LoadImages(2, 0).
        static const int kSteps[6] = {360, 30, 160, 60, 18, 36};
        static const int kCounts[6] = {1, 2, 1, 1, 1, 1};
        static const int kFirst[6] = {2, 0, 2, 2, 2, 2};
        for (int i = 0; i < 6; ++i) {
            emitters[i].Init(kSteps[i], CParticleEmitter::kFallingPattern);
            emitters[i].LoadImageCount();
            emitters[i].LoadImages(kCounts[i], kFirst[i]);
            emitters[i].Start();
            emitters[i].Scatter();
        }
    }
    // The folder is removed last, after its data files are closed and it is no longer the current
    // directory, as either can block deletion on Windows. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    ~Scene() {
        WFile::CloseAllDataFiles();
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path old, dir;
    WCanvas canvas;
    CScreenEffectList list;
    CParticleEmitter emitters[6];
};

// Built on the first call and destroyed at program exit, so the process stays in the temporary
// folder between benchmarks.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_ScreenEffectListDraw(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.list.Draw(s.canvas);
        s.canvas.Clear(0);
    }
}
BENCHMARK(BM_ScreenEffectListDraw);

void BM_PlainEffectFrames(benchmark::State& state) {
    Scene& s = TheScene();
    int frame = 0;
    for (auto _ : state) {
        for (const ScreenEffectEntry& e : s.list.m_effectEntries) {
            const CAnimation& a = *e.animation;
            // One counter serves entries of different lengths: at frame 7 a three-frame animation
            // shows frame 1. The count test also prevents a modulo by zero.
            if (a.m_frameCount > 0) s.canvas.SetPos(e.x, e.y).Draw(a.m_frames[frame % a.m_frameCount], kDrawOpaque);
        }
        ++frame;
        s.canvas.Clear(0);
    }
}
BENCHMARK(BM_PlainEffectFrames);

void BM_SixEmittersDraw(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        for (CParticleEmitter& e : s.emitters) e.Draw(s.canvas);
        s.canvas.Clear(0);
    }
}
BENCHMARK(BM_SixEmittersDraw);

void BM_PlainParticleFrames(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        // Only reads the particles, so every iteration repeats the same draws at positions cut to
        // whole pixels.
        for (CParticleEmitter& e : s.emitters)
            for (const Particle& p : e.m_particles)
                if (p.image && p.image->m_frames)
                    s.canvas.SetPos(int(p.x), int(p.y)).Draw(p.image->m_frames[p.frameIndex], kDrawOpaque);
        s.canvas.Clear(0);
    }
}
BENCHMARK(BM_PlainParticleFrames);

}  // namespace
