// The engine's frame composition beside SDL's own software blitter, each frame composed both
// ways in the same run:
//   "sprites": 499 overlapping 64 x 64 sprites - opaque, colour-keyed, blended and run-length -
//              over a full-screen background picture, at 800 x 600;
//   "game":    a frame like the game's - a ground of 64 x 32 lozenge tiles, 100 characters as
//              run-length sprites with soft edges and shadows, a HUD of blended panels, a map
//              and keyed icons - at 800 x 600 and at 1,024 x 768.
// The engine composes front to back on its canvas and ends with Clear; SDL_BlitSurface draws
// the same pictures on 5-6-5 surfaces back to front, as a painter's blitter must. After the
// runs the program prints, for each frame, the engine's speed as a multiple of SDL's (from CPU
// time per frame, steadier than wall time on a shared machine) and the share of the engine's
// frame spent in Clear.
//
//   bench_engine_frame [--compare-seconds=S] [benchmark flags]
// (TOVARIN_SPANS=plain|sse2|avx2 picks the engine's row kernels; the default is the widest.)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"
#include "platform/engine/spans.h"
#include "platform/engine/sprite.h"

namespace {

// ---- Shared helpers ----

SDL_Surface* NewSurface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565); }
WPixel* SurfacePixel(SDL_Surface* s, int x, int y) { return static_cast<WPixel*>(s->pixels) + y * (s->pitch / 2) + x; }

// A run-length frame built row by row.
class FrameWriter {
public:
    FrameWriter(int w, int h, int offX, int offY) : m_bytes(16 + 4 * size_t(h), 0) {
        Put(0, offX);
        Put(4, offY);
        Put(8, w);
        Put(12, h);
    }
    void StartRow(int y) { Put(16 + 4 * size_t(y), int32_t(m_bytes.size())); }
    void Skip(int n) {
        for (; n > 0; n -= 63) m_bytes.push_back(uint8_t(0xC0 | std::min(n, 63)));
    }
    void Literal(const uint8_t* idx, int n) {
        for (; n > 0; n -= 63, idx += 63) {
            int k = std::min(n, 63);
            m_bytes.push_back(uint8_t(0x40 | k));
            m_bytes.insert(m_bytes.end(), idx, idx + k);
        }
    }
    void Repeat(uint8_t index, int n) {
        for (; n > 0; n -= 63) m_bytes.insert(m_bytes.end(), {uint8_t(0x80 | std::min(n, 63)), index});
    }
    void Soft(uint8_t index, unsigned alpha5) { m_bytes.insert(m_bytes.end(), {uint8_t(0x20 | alpha5), index}); }
    void Shade(uint8_t index, uint8_t alpha, int n) {
        for (; n > 0; n -= 31) m_bytes.insert(m_bytes.end(), {uint8_t(std::min(n, 31)), index, alpha});
    }
    void EndRow() { m_bytes.push_back(0); }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    void Put(size_t at, int32_t v) { std::memcpy(&m_bytes[at], &v, 4); }
    std::vector<uint8_t> m_bytes;
};

// ---- "sprites": 499 overlapping sprites over a background ----

constexpr int kSpriteW = 800, kSpriteH = 600, kSide = 64;

struct Placed {
    int kind;  // 0 opaque, 1 colour-keyed, 2 blended at 128, 3 run-length sprite (palette, holes)
    int x, y;
};

// A scene with about three layers of overdraw: a grid of sprites of each kind, offset so that
// they overlap, plus a full-screen background picture behind everything.
std::vector<Placed> SpriteScene() {
    std::vector<Placed> out;
    int kind = 0;
    for (int layer = 0; layer < 3; ++layer)
        for (int y = -kSide / 2 + layer * 16; y < kSpriteH; y += kSide - 8)
            for (int x = -kSide / 2 + layer * 24; x < kSpriteW; x += kSide - 8) out.push_back({kind++ % 4, x, y});
    return out;
}

// Picture with a pattern, a magenta hole in its middle, for the keyed kind.
void FillPicture(WPixel* px, int pitch, int kind) {
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            WPixel p = WPixel((x * 31 / kSide) << 11 | (y * 63 / kSide) << 5 | (kind * 8));
            bool hole = x > 16 && x < 48 && y > 16 && y < 48;
            px[y * pitch + x] = (kind == 1 && hole) ? kColourKey : p;
        }
}

// A run-length frame: each row a literal run of 24, a transparent gap of 16 and a run of 24.
std::vector<uint8_t> SpriteFrame() {
    FrameWriter f(kSide, kSide, 0, 0);
    for (int y = 0; y < kSide; ++y) {
        f.StartRow(y);
        uint8_t idx[24];
        for (int i = 0; i < 24; ++i) idx[i] = uint8_t(i + y);
        f.Literal(idx, 24);
        f.Skip(16);
        f.Repeat(200, 24);
        f.EndRow();
    }
    return f.Bytes();
}

class EngineSprites {
public:
    EngineSprites() : m_scene(SpriteScene()), m_back(kSpriteW, kSpriteH), m_frame(SpriteFrame()), m_canvas(kSpriteW, kSpriteH) {
        for (int k = 0; k < 3; ++k) {
            m_pics[k].Create(kSide, kSide);
            FillPicture(m_pics[k].Pixels(), kSide, k);
        }
        m_pics[2].SetUserData(128);
        for (int y = 0; y < kSpriteH; ++y)
            for (int x = 0; x < kSpriteW; ++x) m_back.Row(y)[x] = WPixel((x ^ y) & 0xFFFF);
        for (int i = 0; i < 256; ++i) m_palette[i] = WPixel(i * 257);
        m_sprite.Create(m_palette, m_frame.data(), m_frame.size());
    }
    // One frame; returns the seconds spent in Clear.
    double Frame() {
        static const int modes[3] = {kDrawOpaque, kDrawColourKey, kDrawBlend};
        // Front to back: the scene list's first entries are in front.
        for (const Placed& p : m_scene) {
            m_canvas.SetPos(p.x, p.y);
            if (p.kind == 3) m_canvas.Draw(m_sprite, kDrawOpaque);
            else m_canvas.Draw(m_pics[p.kind], modes[p.kind]);
        }
        m_canvas.SetPos(0, 0).Draw(m_back, kDrawOpaque);
        auto before = std::chrono::steady_clock::now();
        m_canvas.Clear(0);
        benchmark::DoNotOptimize(m_canvas.Pixels());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    }

private:
    std::vector<Placed> m_scene;
    WBitmap m_pics[3];
    WBitmap m_back;
    WPixel m_palette[256];
    std::vector<uint8_t> m_frame;
    WSprite m_sprite;
    WCanvas m_canvas;
};

class SdlSprites {
public:
    SdlSprites() : m_scene(SpriteScene()) {
        for (int k = 0; k < 3; ++k) {
            m_pics[k] = NewSurface(kSide, kSide);
            FillPicture(static_cast<WPixel*>(m_pics[k]->pixels), m_pics[k]->pitch / 2, k);
        }
        SDL_SetColorKey(m_pics[1], SDL_TRUE, kColourKey);
        SDL_SetSurfaceBlendMode(m_pics[2], SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(m_pics[2], 128);
        // The run-length sprite as SDL would hold it: a keyed surface with the same holes.
        m_sprite = NewSurface(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                *SurfacePixel(m_sprite, x, y) = (x >= 24 && x < 40) || x >= 64 ? kColourKey : WPixel((x + y) * 257);
        SDL_SetColorKey(m_sprite, SDL_TRUE, kColourKey);
        SDL_SetSurfaceRLE(m_sprite, 1);
        SDL_SetSurfaceRLE(m_pics[1], 1);
        m_back = NewSurface(kSpriteW, kSpriteH);
        for (int y = 0; y < kSpriteH; ++y)
            for (int x = 0; x < kSpriteW; ++x) *SurfacePixel(m_back, x, y) = WPixel((x ^ y) & 0xFFFF);
        m_screen = NewSurface(kSpriteW, kSpriteH);
    }
    ~SdlSprites() {
        for (SDL_Surface* s : m_pics) SDL_FreeSurface(s);
        for (SDL_Surface* s : {m_sprite, m_back, m_screen}) SDL_FreeSurface(s);
    }
    double Frame() {
        // Back to front: background first, then the scene from its last entry to its first.
        SDL_BlitSurface(m_back, nullptr, m_screen, nullptr);
        for (auto it = m_scene.rbegin(); it != m_scene.rend(); ++it) {
            SDL_Rect r{it->x, it->y, kSide, kSide};
            SDL_BlitSurface(it->kind == 3 ? m_sprite : m_pics[it->kind], nullptr, m_screen, &r);
        }
        benchmark::DoNotOptimize(m_screen->pixels);
        return 0;
    }

private:
    std::vector<Placed> m_scene;
    SDL_Surface* m_pics[3];
    SDL_Surface* m_sprite;
    SDL_Surface* m_back;
    SDL_Surface* m_screen;
};

// ---- "game": ground tiles, characters, HUD ----

constexpr int kTileHalf = 16, kTileW = 64, kTileH = 32, kTextures = 4;
constexpr int kCharW = 48, kCharBody = 80, kCharH = 92, kCharAnchorY = 86, kCharacters = 100;
constexpr uint8_t kShadowAlpha = 96;
constexpr int kBarH = 96, kIcons = 10, kIconSide = 32, kMapW = 160, kMapH = 120, kChatW = 360, kChatH = 140;
constexpr WPixel kChatColour = RgbTo565(0x203040);
constexpr int kBarAlpha = 192, kChatAlpha = 96;

WPixel TexturePixel(int t, int x, int y) {
    return WPixel(((x + t * 7) & 31) << 11 | ((y * 2 + t * 13) & 63) << 5 | ((x ^ y) & 31));
}

// Half-width of the character's body in row y (0 outside it): a head, then a tapering body.
int BodyHalf(int y) {
    if (y < 16) return int(std::sqrt(64.0 - (y - 8) * (y - 8) + 0.5));
    if (y < kCharBody) return 16 - (y - 16) / 8;
    return 0;
}
// Half-width of the shadow ellipse in row y (0 outside it).
int ShadowHalf(int y) {
    if (y < kCharBody || y >= kCharH) return 0;
    double t = (y - kCharAnchorY) / 6.5;
    return t * t >= 1 ? 0 : int(20 * std::sqrt(1 - t * t));
}
uint8_t BodyIndex(int x, int y) { return uint8_t(1 + ((x * 5 + y * 3) % 250)); }

struct Character {
    int x, y;  // anchor (feet)
};

std::vector<Character> Characters(int w, int h) {
    std::mt19937 rng(12345);
    std::vector<Character> out;
    for (int i = 0; i < kCharacters; ++i)
        out.push_back({int(rng() % unsigned(w - kCharW)) + kCharW / 2, 100 + int(rng() % unsigned(h - 100))});
    // Nearest (lowest on the screen) first.
    std::sort(out.begin(), out.end(), [](const Character& a, const Character& b) { return a.y > b.y; });
    return out;
}

// Tile positions covering a w x h screen: staggered rows of lozenges every half tile height.
template <class F>
void ForEachTile(int w, int h, F&& f) {
    int n = 0;
    for (int row = 0; row * kTileHalf - kTileHalf < h; ++row)
        for (int x = (row % 2) * (kTileW / 2) - kTileW / 2; x < w; x += kTileW)
            f(x, row * kTileHalf - kTileHalf, n++ % kTextures);
}

WPixel MapPixel(int x, int y) { return WPixel(((x / 8 + y / 8) % 2) ? RgbTo565(0x306030) : RgbTo565(0x404080)); }
WPixel BarPixel(int x, int y) { return WPixel(RgbTo565(0x302010) + ((x / 4 + y) & 7)); }
WPixel IconPixel(int i, int x, int y) {
    int dx = x - kIconSide / 2, dy = y - kIconSide / 2;
    return dx * dx + dy * dy > 15 * 15 ? kColourKey : WPixel(0x1F * (i + 1) + (x << 11) + (y << 5));
}

class EngineGame {
public:
    EngineGame(int w, int h) : m_w(w), m_h(h), m_people(Characters(w, h)), m_bar(w, kBarH), m_map(kMapW, kMapH),
                               m_chat(kChatW, kChatH, kChatColour), m_canvas(w, h) {
        // Ground: lozenges cut from four textures.
        for (int t = 0; t < kTextures; ++t) {
            WBitmap tex(kTileW, kTileH);
            for (int y = 0; y < kTileH; ++y)
                for (int x = 0; x < kTileW; ++x) tex.Row(y)[x] = TexturePixel(t, x, y);
            m_tiles[t].Create(tex, 0, 0, kTileHalf);
        }
        // Characters: one run-length frame with soft edges and a shadow.
        for (int i = 0; i < 256; ++i) m_palette[i] = WPixel(i * 251 + 3);
        m_palette[0] = 0;
        FrameWriter fw(kCharW, kCharH, kCharW / 2, kCharAnchorY);
        for (int y = 0; y < kCharH; ++y) {
            fw.StartRow(y);
            if (int hw = BodyHalf(y)) {
                fw.Skip(kCharW / 2 - hw - 1);
                fw.Soft(BodyIndex(0, y), 16);
                uint8_t idx[kCharW];
                for (int i = 0; i < 2 * hw; ++i) idx[i] = BodyIndex(i, y);
                fw.Literal(idx, 2 * hw);
                fw.Soft(BodyIndex(2 * hw, y), 16);
            } else if (int sw = ShadowHalf(y)) {
                fw.Skip(kCharW / 2 - sw);
                fw.Shade(0, kShadowAlpha, 2 * sw);
            }
            fw.EndRow();
        }
        m_frame = fw.Bytes();
        m_character.Create(m_palette, m_frame.data(), m_frame.size());
        // HUD: keyed icons on a blended bar, an opaque map, a blended chat panel.
        for (int i = 0; i < kIcons; ++i) {
            m_icons[i].Create(kIconSide, kIconSide);
            for (int y = 0; y < kIconSide; ++y)
                for (int x = 0; x < kIconSide; ++x) m_icons[i].Row(y)[x] = IconPixel(i, x, y);
        }
        for (int y = 0; y < kBarH; ++y)
            for (int x = 0; x < w; ++x) m_bar.Row(y)[x] = BarPixel(x, y);
        for (int y = 0; y < kMapH; ++y)
            for (int x = 0; x < kMapW; ++x) m_map.Row(y)[x] = MapPixel(x, y);
        m_bar.SetUserData(kBarAlpha);
        m_chat.SetUserData(kChatAlpha);
    }
    double Frame() {
        // Front to back: HUD, characters nearest first, ground.
        for (int i = 0; i < kIcons; ++i) m_canvas.SetPos(20 + i * 40, m_h - kBarH + 16).Draw(m_icons[i], kDrawColourKey);
        m_canvas.SetPos(m_w - kMapW - 10, 10).Draw(m_map, kDrawOpaque);
        m_canvas.SetPos(0, m_h - kBarH).Draw(m_bar, kDrawBlend);
        m_canvas.SetPos(10, m_h - kBarH - kChatH - 10).Draw(m_chat, kDrawBlend);
        for (const Character& c : m_people) m_canvas.SetPos(c.x, c.y).Draw(m_character, kDrawOpaque);
        ForEachTile(m_w, m_h, [&](int x, int y, int t) { m_canvas.SetPos(x, y).Draw(m_tiles[t], kDrawOpaque); });
        auto before = std::chrono::steady_clock::now();
        m_canvas.Clear(0);
        benchmark::DoNotOptimize(m_canvas.Pixels());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    }

private:
    int m_w, m_h;
    WLozenge m_tiles[kTextures];
    WPixel m_palette[256];
    std::vector<uint8_t> m_frame;
    WSprite m_character;
    std::vector<Character> m_people;
    WBitmap m_icons[kIcons];
    WBitmap m_bar, m_map;
    WBox m_chat;
    WCanvas m_canvas;
};

class SdlGame {
public:
    SdlGame(int w, int h) : m_w(w), m_h(h), m_people(Characters(w, h)) {
        WLozenge shape(WPixel(0), kTileHalf);
        for (int t = 0; t < kTextures; ++t) {
            m_tiles[t] = NewSurface(kTileW, kTileH);
            for (int y = 0; y < kTileH; ++y) {
                int left, width;
                shape.RowSpan(y, left, width);
                for (int x = 0; x < kTileW; ++x)
                    *SurfacePixel(m_tiles[t], x, y) = x >= left && x < left + width ? TexturePixel(t, x, y) : kColourKey;
            }
            SDL_SetColorKey(m_tiles[t], SDL_TRUE, kColourKey);
            SDL_SetSurfaceRLE(m_tiles[t], 1);
        }
        // The character as two keyed surfaces: the body (soft edges drawn solid) and the shadow,
        // blended by the surface's alpha.
        m_body = NewSurface(kCharW, kCharH);
        m_shadow = NewSurface(kCharW, kCharH);
        for (int y = 0; y < kCharH; ++y)
            for (int x = 0; x < kCharW; ++x) {
                int hw = BodyHalf(y), sw = ShadowHalf(y), dx = x - kCharW / 2;
                bool inBody = hw && dx >= -hw - 1 && dx <= hw;
                *SurfacePixel(m_body, x, y) = inBody ? WPixel(x * 251 + 3) : kColourKey;
                *SurfacePixel(m_shadow, x, y) = sw && dx >= -sw && dx < sw ? WPixel(0) : kColourKey;
            }
        SDL_SetColorKey(m_body, SDL_TRUE, kColourKey);
        SDL_SetSurfaceRLE(m_body, 1);
        SDL_SetColorKey(m_shadow, SDL_TRUE, kColourKey);
        SDL_SetSurfaceBlendMode(m_shadow, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(m_shadow, kShadowAlpha);
        for (int i = 0; i < kIcons; ++i) {
            m_icons[i] = NewSurface(kIconSide, kIconSide);
            for (int y = 0; y < kIconSide; ++y)
                for (int x = 0; x < kIconSide; ++x) *SurfacePixel(m_icons[i], x, y) = IconPixel(i, x, y);
            SDL_SetColorKey(m_icons[i], SDL_TRUE, kColourKey);
            SDL_SetSurfaceRLE(m_icons[i], 1);
        }
        m_bar = NewSurface(w, kBarH);
        m_map = NewSurface(kMapW, kMapH);
        m_chat = NewSurface(kChatW, kChatH);
        for (int y = 0; y < kBarH; ++y)
            for (int x = 0; x < w; ++x) *SurfacePixel(m_bar, x, y) = BarPixel(x, y);
        for (int y = 0; y < kMapH; ++y)
            for (int x = 0; x < kMapW; ++x) *SurfacePixel(m_map, x, y) = MapPixel(x, y);
        SDL_FillRect(m_chat, nullptr, kChatColour);
        SDL_SetSurfaceBlendMode(m_bar, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(m_bar, kBarAlpha);
        SDL_SetSurfaceBlendMode(m_chat, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(m_chat, kChatAlpha);
        m_screen = NewSurface(w, h);
    }
    ~SdlGame() {
        for (SDL_Surface* s : m_tiles) SDL_FreeSurface(s);
        for (SDL_Surface* s : m_icons) SDL_FreeSurface(s);
        for (SDL_Surface* s : {m_body, m_shadow, m_bar, m_map, m_chat, m_screen}) SDL_FreeSurface(s);
    }
    double Frame() {
        // Back to front. The ground covers the screen, so no clear is needed.
        ForEachTile(m_w, m_h, [&](int x, int y, int t) { Blit(m_tiles[t], x, y); });
        for (auto it = m_people.rbegin(); it != m_people.rend(); ++it) {
            Blit(m_shadow, it->x - kCharW / 2, it->y - kCharAnchorY);
            Blit(m_body, it->x - kCharW / 2, it->y - kCharAnchorY);
        }
        Blit(m_chat, 10, m_h - kBarH - kChatH - 10);
        Blit(m_bar, 0, m_h - kBarH);
        Blit(m_map, m_w - kMapW - 10, 10);
        for (int i = kIcons - 1; i >= 0; --i) Blit(m_icons[i], 20 + i * 40, m_h - kBarH + 16);
        benchmark::DoNotOptimize(m_screen->pixels);
        return 0;
    }

private:
    void Blit(SDL_Surface* s, int x, int y) {
        SDL_Rect r{x, y, s->w, s->h};
        SDL_BlitSurface(s, nullptr, m_screen, &r);
    }
    int m_w, m_h;
    std::vector<Character> m_people;
    SDL_Surface* m_tiles[kTextures];
    SDL_Surface* m_icons[kIcons];
    SDL_Surface *m_body, *m_shadow, *m_bar, *m_map, *m_chat, *m_screen;
};

// ---- Running ----

// Each frame on its own, for Google Benchmark's own table.
template <class Scene, class... Args>
void Run(benchmark::State& state, Args... args) {
    Scene scene(args...);
    for (auto _ : state) scene.Frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The engine and SDL compose the same frame in turns - a few frames each, many times over - so
// that both meet the same load on a shared machine; the medians of the turns give the ratio.
template <class Engine, class Sdl>
void Compare(const char* label, double seconds, Engine& engine, Sdl& sdl) {
    constexpr int kFramesPerTurn = 8;
    std::vector<double> engineTurns, sdlTurns;
    double clear = 0, engineTotal = 0;
    engine.Frame();
    sdl.Frame();
    double until = ThreadSeconds() + seconds;
    while (ThreadSeconds() < until || engineTurns.size() < 5) {
        double t0 = ThreadSeconds(), c = 0;
        for (int i = 0; i < kFramesPerTurn; ++i) c += engine.Frame();
        double t1 = ThreadSeconds();
        for (int i = 0; i < kFramesPerTurn; ++i) sdl.Frame();
        double t2 = ThreadSeconds();
        engineTurns.push_back((t1 - t0) / kFramesPerTurn);
        sdlTurns.push_back((t2 - t1) / kFramesPerTurn);
        clear += c;
        engineTotal += t1 - t0;
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    double e = median(engineTurns), s = median(sdlTurns);
    std::printf("%-24s engine %.3f ms, SDL %.3f ms a frame: engine at %.2f times SDL_BlitSurface; Clear %.1f%% of the engine's frame\n",
                label, e * 1e3, s * 1e3, s / e, 100 * clear / engineTotal);
}

}  // namespace

int main(int argc, char** argv) {
    double compareSeconds = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--compare-seconds=", 18) != 0) continue;
        compareSeconds = std::atof(argv[i] + 18);
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        --i;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("engine/sprites", Run<EngineSprites>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sdl/sprites", Run<SdlSprites>)->Unit(benchmark::kMillisecond);
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        std::string size = "/" + std::to_string(w) + "x" + std::to_string(h);
        benchmark::RegisterBenchmark(("engine/game" + size).c_str(), Run<EngineGame, int, int>, w, h)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("sdl/game" + size).c_str(), Run<SdlGame, int, int>, w, h)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (compareSeconds <= 0) return 0;
    std::printf("\nSame frames in turns (row kernels: %s), medians of CPU time:\n",
                engine_detail::SpanLevelName(engine_detail::CurrentSpanLevel()));
    {
        EngineSprites engine;
        SdlSprites sdl;
        Compare("499 sprites, 800 x 600", compareSeconds, engine, sdl);
    }
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        EngineGame engine(w, h);
        SdlGame sdl(w, h);
        Compare(w == 800 ? "game frame, 800 x 600" : "game frame, 1024 x 768", compareSeconds, engine, sdl);
    }
    return 0;
}
