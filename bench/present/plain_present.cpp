// A plain SDL program that presents one unchanged 800 x 600 frame 25 times a second, the least
// an SDL program showing the game's picture can cost:
//   software: the window's surface (SDL's software path, no OpenGL), the whole surface sent to
//             the window each frame;
//   opengl:   SDL's OpenGL renderer, a streaming RGB565 texture uploaded, copied and presented
//             each frame (on a machine without a graphics processor Mesa rasterises it).
// With --fullscreen the window covers the display and the frame is scaled into it.
//
//   bench_plain_present [--path software|opengl] [--fullscreen] [--seconds N]
//
// Says "presenting through PATH" once the window shows, and runs until killed (or N seconds).
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr int kW = 800, kH = 600;
constexpr Uint32 kFrameMs = 40;  // 25 frames a second, the client's rate
}  // namespace

int main(int argc, char** argv) {
    bool software = true, full = false;
    int seconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--path") && i + 1 < argc) {
            software = std::strcmp(argv[++i], "opengl") != 0;
        } else if (!std::strcmp(argv[i], "--fullscreen")) {
            full = true;
        } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench_plain_present [--path software|opengl] [--fullscreen] [--seconds N]\n");
            return 2;
        }
    }
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* w = SDL_CreateWindow("plain present", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kW, kH,
                                     software ? 0 : SDL_WINDOW_OPENGL);
    if (!w) return 1;
    if (full) {
        SDL_Rect b;
        SDL_GetDisplayBounds(0, &b);
        SDL_SetWindowBordered(w, SDL_FALSE);
        SDL_SetWindowPosition(w, b.x, b.y);
        SDL_SetWindowSize(w, b.w, b.h);
    }
    // A picture with every colour band: the frame the game would show standing still.
    std::vector<uint16_t> pixels(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) pixels[size_t(y) * kW + x] = uint16_t((x * 83 + y * 1021) & 0xFFFF);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kW, kH, 16, kW * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Renderer* r = nullptr;
    SDL_Texture* t = nullptr;
    if (!software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
        if (!r) return 1;
        SDL_RenderSetLogicalSize(r, kW, kH);
        t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, kW, kH);
        if (!t) return 1;
    }
    SDL_ShowWindow(w);
    std::printf("presenting through %s%s\n", software ? "software" : "opengl", full ? ", full screen" : "");
    std::fflush(stdout);
    const Uint32 start = SDL_GetTicks();
    Uint32 due = start;
    for (bool quit = false; !quit;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        if (seconds > 0 && SDL_GetTicks() - start >= Uint32(seconds) * 1000) break;
        if (software) {
            SDL_Surface* s = SDL_GetWindowSurface(w);
            if (s) {
                SDL_Rect dst{0, 0, s->w, s->h};
                if (s->w != kW || s->h != kH) SDL_FillRect(s, nullptr, 0);
                SDL_BlitScaled(frame, nullptr, s, &dst);
                SDL_UpdateWindowSurface(w);
            }
        } else {
            SDL_UpdateTexture(t, nullptr, pixels.data(), kW * 2);
            SDL_RenderClear(r);
            SDL_RenderCopy(r, t, nullptr, nullptr);
            SDL_RenderPresent(r);
        }
        due += kFrameMs;
        const Uint32 now = SDL_GetTicks();
        if (int32_t(due - now) > 0) SDL_WaitEventTimeout(nullptr, int(due - now));
        else due = now;
    }
    if (t) SDL_DestroyTexture(t);
    if (r) SDL_DestroyRenderer(r);
    SDL_FreeSurface(frame);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
