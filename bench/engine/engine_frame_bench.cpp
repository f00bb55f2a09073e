// Composes a full 800 x 600 frame of sprites - opaque, colour-keyed and blended - with the
// engine's front-to-back canvas, and the same frame with SDL_BlitSurface on 5-6-5 surfaces
// (drawn back to front, as a painter's blitter must). Each reports frames per second.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/sprite.h"

namespace {

constexpr int kW = 800, kH = 600, kSide = 64;

struct Placed {
    int kind;  // 0 opaque, 1 colour-keyed, 2 blended at 128, 3 run-length sprite (palette, holes)
    int x, y;
};

// A scene with about three layers of overdraw: a grid of sprites of each kind, offset so that
// they overlap, plus a full-screen background picture behind everything.
std::vector<Placed> Scene() {
    std::vector<Placed> out;
    int kind = 0;
    for (int layer = 0; layer < 3; ++layer)
        for (int y = -kSide / 2 + layer * 16; y < kH; y += kSide - 8)
            for (int x = -kSide / 2 + layer * 24; x < kW; x += kSide - 8) out.push_back({kind++ % 4, x, y});
    return out;
}

// Picture with a pattern, a magenta hole in its middle, for the keyed kind.
void Fill(WPixel* px, int pitch, int kind) {
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            WPixel p = WPixel((x * 31 / kSide) << 11 | (y * 63 / kSide) << 5 | (kind * 8));
            bool hole = x > 16 && x < 48 && y > 16 && y < 48;
            px[y * pitch + x] = (kind == 1 && hole) ? kColourKey : p;
        }
}

// A run-length frame: each row a literal run of 24, a transparent gap of 16 and a run of 24.
std::vector<uint8_t> MakeFrame() {
    std::vector<uint8_t> f(16 + 4 * kSide, 0);
    auto put = [&](size_t at, int32_t v) { std::memcpy(&f[at], &v, 4); };
    put(8, kSide);
    put(12, kSide);
    for (int y = 0; y < kSide; ++y) {
        put(16 + 4 * size_t(y), int32_t(f.size()));
        f.push_back(uint8_t(0x40 | 24));
        for (int i = 0; i < 24; ++i) f.push_back(uint8_t(i + y));
        f.push_back(uint8_t(0xC0 | 16));
        f.push_back(uint8_t(0x80 | 24));
        f.push_back(uint8_t(200));
        f.push_back(0);
    }
    return f;
}

void BM_EngineFrame(benchmark::State& state) {
    std::vector<Placed> scene = Scene();
    WBitmap pics[3];
    for (int k = 0; k < 3; ++k) {
        pics[k].Create(kSide, kSide);
        Fill(pics[k].Pixels(), kSide, k);
    }
    pics[2].SetUserData(128);
    WBitmap back(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) back.Row(y)[x] = WPixel((x ^ y) & 0xFFFF);
    WPixel palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = WPixel(i * 257);
    std::vector<uint8_t> frame = MakeFrame();
    WSprite sprite;
    sprite.Create(palette, frame.data(), frame.size());
    WCanvas canvas(kW, kH);
    const int modes[3] = {kDrawOpaque, kDrawColourKey, kDrawBlend};
    for (auto _ : state) {
        // Front to back: the scene list's first entries are in front.
        for (const Placed& p : scene) {
            canvas.SetPos(p.x, p.y);
            if (p.kind == 3) canvas.Draw(sprite, kDrawOpaque);
            else canvas.Draw(pics[p.kind], modes[p.kind]);
        }
        canvas.SetPos(0, 0).Draw(back, kDrawOpaque);
        canvas.Clear(0);
        benchmark::DoNotOptimize(canvas.Pixels());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sprites"] = double(scene.size());
}

void BM_SdlBlitFrame(benchmark::State& state) {
    std::vector<Placed> scene = Scene();
    SDL_Surface* pics[3];
    for (int k = 0; k < 3; ++k) {
        pics[k] = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 16, SDL_PIXELFORMAT_RGB565);
        Fill(static_cast<WPixel*>(pics[k]->pixels), pics[k]->pitch / 2, k);
    }
    SDL_SetColorKey(pics[1], SDL_TRUE, kColourKey);
    SDL_SetSurfaceBlendMode(pics[2], SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(pics[2], 128);
    // The run-length sprite as SDL would hold it: a keyed surface with the same holes.
    SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 16, SDL_PIXELFORMAT_RGB565);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            WPixel* px = static_cast<WPixel*>(sprite->pixels) + y * (sprite->pitch / 2) + x;
            *px = (x >= 24 && x < 40) || x >= 64 ? kColourKey : WPixel((x + y) * 257);
        }
    SDL_SetColorKey(sprite, SDL_TRUE, kColourKey);
    SDL_SetSurfaceRLE(sprite, 1);
    SDL_SetSurfaceRLE(pics[1], 1);
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) static_cast<WPixel*>(back->pixels)[y * (back->pitch / 2) + x] = WPixel((x ^ y) & 0xFFFF);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
    for (auto _ : state) {
        // Back to front: background first, then the scene from its last entry to its first.
        SDL_BlitSurface(back, nullptr, screen, nullptr);
        for (auto it = scene.rbegin(); it != scene.rend(); ++it) {
            SDL_Rect r{it->x, it->y, kSide, kSide};
            SDL_BlitSurface(it->kind == 3 ? sprite : pics[it->kind], nullptr, screen, &r);
        }
        benchmark::DoNotOptimize(screen->pixels);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sprites"] = double(scene.size());
    for (SDL_Surface* s : pics) SDL_FreeSurface(s);
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(back);
    SDL_FreeSurface(screen);
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlBlitFrame)->Unit(benchmark::kMillisecond);

}  // namespace
