#include "platform/engine/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdlib>
#include <cstring>

#include "platform/engine/application.h"
#include "platform/engine/display_lost.h"
#include "platform/engine/frame_record.h"
#include "platform/engine/window_shape.h"
#include "platform/win32/display_env.h"

namespace {
SDL_Window* Win(void* p) { return static_cast<SDL_Window*>(p); }
SDL_Renderer* Ren(void* p) { return static_cast<SDL_Renderer*>(p); }
SDL_Texture* Tex(void* p) { return static_cast<SDL_Texture*>(p); }

// How the program's windows present their frames, chosen at the first window's renderer and
// kept for every window after it (message boxes, the launcher's box).
enum class PresentPath { Unknown, Accelerated, Software };
PresentPath g_presentPath = PresentPath::Unknown;

// OpenGL renderers that draw with the processor (Mesa's): through them every frame costs more
// than SDL's own software path, and their libraries tens of megabytes.
bool IsSoftwareRasteriser(const char* glRenderer) {
    if (!glRenderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(glRenderer, name)) return true;
    return false;
}

// The OpenGL renderer's name of the context current now (the one an OpenGL renderer just made).
std::string CurrentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = get && SDL_GL_GetCurrentContext() ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Chooses the path for the first window: SDL's software path (the window's own surface) where
// the player asked for SDL's software renderer, where nothing can reach a graphics processor
// (SDL's dummy driver, an X display without direct rendering) or where the accelerated renderer
// turns out to draw with the processor; the accelerated renderer otherwise, which is then
// handed back in `accelerated`. Says which accelerated renderer it took and why; for the
// software path it hands back why in `softWhy`, said once the window's surface is made (SayPath).
PresentPath ChoosePresentPath(SDL_Window* w, SDL_Renderer** accelerated, std::string* softWhy) {
    std::string why;
    PresentPath path = PresentPath::Software;
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (asked && *asked) {
        if (SDL_strcasecmp(asked, "software") == 0) why = "SDL_RENDER_DRIVER asks for it";
        else path = PresentPath::Accelerated, why = std::string("SDL_RENDER_DRIVER asks for ") + asked;
    } else if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        why = std::string("the ") + driver + " video driver shows nothing to accelerate";
    } else if (soft && *soft && std::strcmp(soft, "0") != 0) {
        why = "LIBGL_ALWAYS_SOFTWARE makes OpenGL draw with the processor";
    } else if (!DisplayMayAccelerate(w)) {
        why = "the X display offers no direct rendering, so OpenGL would draw with the processor";
    } else {
        path = PresentPath::Accelerated;
    }
    if (path == PresentPath::Accelerated) {
        SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
        SDL_RendererInfo info{};
        if (!r || SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) {
            if (r) SDL_DestroyRenderer(r);
            r = nullptr;
            path = PresentPath::Software;
            if (why.empty()) why = "no accelerated renderer could be made";
        } else if (std::strncmp(info.name, "opengl", 6) == 0) {
            const std::string gl = CurrentGlRenderer();
            if (why.empty() && IsSoftwareRasteriser(gl.c_str())) {
                SDL_DestroyRenderer(r);
                r = nullptr;
                path = PresentPath::Software;
                why = "OpenGL here is " + gl + ", which draws with the processor";
            } else if (why.empty()) {
                why = "OpenGL here is " + gl;
            }
        }
        if (r) {
            *accelerated = r;
            SDL_Log("window: presenting through SDL's %s renderer (%s)", info.name, why.c_str());
            return path;
        }
    }
    *softWhy = why;
    return path;
}

// Says what presents on the software path, once the window's surface is made: SDL's window
// surface sent to the display as it is, or (where the player's SDL_FRAMEBUFFER_ACCELERATION asks
// SDL to) that surface drawn by a renderer of SDL's own, through OpenGL: then it is OpenGL that
// presents every frame, with what it costs.
void SayPath(SDL_Window* w, const std::string& why) {
    // SDL keeps that renderer and its texture as the window's data of this name.
    if (!SDL_GetWindowData(w, "_SDL_WindowTextureData")) {
        SDL_Log("window: presenting through SDL's software path (%s)", why.c_str());
        return;
    }
    const char* asked = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    const std::string gl = CurrentGlRenderer();
    SDL_Log("window: presenting through SDL's window surface, which SDL draws through %s, as SDL_FRAMEBUFFER_ACCELERATION=%s "
            "asks (else SDL's software path: %s)",
            gl.empty() ? "a renderer of its own" : ("OpenGL (" + gl + ")").c_str(), asked ? asked : "", why.c_str());
}

// A window whose renderer must get the next frame even if its pixels did not change: set when
// the renderer is made and on every window event that may lose or rescale what the window shows
// (exposed, shown, resized, restored, full screen and back); kept as the SDL window's own data.
constexpr const char* kScreenStale = "tovarin-screen-stale";
void MarkScreenStale(SDL_Window* w, bool stale) {
    static char marker;
    SDL_SetWindowData(w, kScreenStale, stale ? &marker : nullptr);
}
bool ScreenStale(SDL_Window* w) { return SDL_GetWindowData(w, kScreenStale) != nullptr; }

// The engine's window object of an SDL window, kept as the SDL window's own data.
constexpr const char* kEngineWindow = "tovarin-engine-window";

int WatchWindowEvents(void*, SDL_Event* e) {
    if (e->type != SDL_WINDOWEVENT) return 1;
    switch (e->window.event) {
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_TAKE_FOCUS:
    case SDL_WINDOWEVENT_CLOSE:
        break;
    default:
        if (SDL_Window* w = SDL_GetWindowFromID(e->window.windowID)) MarkScreenStale(w, true);
        break;
    }
    return 1;
}

// What every start of the video system does once it succeeded.
void AfterVideoStarted() {
    // A press on a window that has just taken the focus is a click like any other, as on the
    // desktops the programs were made for. Without this SDL's X11 side drops a press it handles
    // within 10 ms of a focus gain (and the release with it): a window that takes the focus as
    // it shows and is read a moment later finds both waiting together, and loses that click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A display that goes away ends the program before SDL_Quit below could touch it again.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0) WatchForLostDisplay();
    // SDL_Quit at exit also shuts down what SDL started inside system libraries.
    static bool quitRegistered = false;
    if (!quitRegistered) {
        quitRegistered = true;
        std::atexit(SDL_Quit);
    }
}
}  // namespace

WWindow::~WWindow() { Destroy(); }

bool WWindow::OpenDisplay(std::string* problem) {
    NameRefusedXRequests();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (problem) *problem = CannotOpenDisplayText(SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool shows = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    if (!shows && !HeadlessDriverRequested()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (problem) *problem = CannotOpenDisplayText("no X or Wayland display could be reached");
        return false;
    }
    AfterVideoStarted();
    return true;
}

bool WWindow::Create(const char* title, DWORD style, int width, int height, int x, int y) {
    if (m_window) return true;
    NameRefusedXRequests();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_Log("window: no video: %s", SDL_GetError());
        return false;
    }
    AfterVideoStarted();
    m_areaW = width > 0 && height > 0 ? width : kAreaWidth;
    m_areaH = width > 0 && height > 0 ? height : kAreaHeight;
    m_windowedW = m_areaW;
    m_windowedH = m_areaH;
    m_titleUtf8 = GbkToUtf8(title ? title : "");
    // The window's inside is the area; the frame the caller allowed for is the window
    // manager's business here.
    int px = x < 0 ? int(SDL_WINDOWPOS_UNDEFINED) : x;
    int py = y < 0 ? int(SDL_WINDOWPOS_UNDEFINED) : y;
    // The window shows at its first presented frame (Present): mapped before it is drawn it
    // would be found on the screen, and clicked, while it shows nothing and reads no input.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
    SDL_Window* w = SDL_CreateWindow(m_titleUtf8.c_str(), px, py, m_areaW, m_areaH, flags);
    if (!w) {
        SDL_Log("window: cannot create: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    m_window = w;
    SDL_SetWindowData(w, kEngineWindow, this);
    m_frame.assign(size_t(m_areaW) * m_areaH, 0);
    SDL_StartTextInput();
    // Without a display (the dummy video driver) nobody sees the window: the presented frame
    // is kept for pictures and tests, but drawing it into a renderer would be wasted work.
    // The dummy driver's own frame saving still gets a renderer.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && std::strcmp(driver, "dummy") == 0 && !SDL_GetHintBoolean("SDL_VIDEO_DUMMY_SAVE_FRAMES", SDL_FALSE);
    if (!invisible) EnsureRenderer();
    return true;
}

WWindow* WWindow::FromSystemId(uint32_t id) {
    SDL_Window* w = id ? SDL_GetWindowFromID(id) : nullptr;
    return w ? static_cast<WWindow*>(SDL_GetWindowData(w, kEngineWindow)) : nullptr;
}

uint32_t WWindow::SystemId() const { return m_window ? SDL_GetWindowID(Win(m_window)) : 0; }

void WWindow::SetOwner(WWindow* owner) {
    if (m_window && owner && owner->m_window) SDL_SetWindowModalFor(Win(m_window), Win(owner->m_window));
}

void WWindow::Raise() {
    if (m_window) SDL_RaiseWindow(Win(m_window));
}

bool WWindow::SetShape(const std::vector<WShapeRect>& rects) {
    return m_window && ShapeSystemWindow(m_window, rects);
}

bool WWindow::Beep() { return m_window && RingSystemBell(m_window); }

bool WWindow::EnsureRenderer() {
    if (m_renderer) return true;
    if (!m_window) return false;
    SDL_Renderer* r = nullptr;
    std::string softWhy;
    const bool first = g_presentPath == PresentPath::Unknown;
    if (first) g_presentPath = ChoosePresentPath(Win(m_window), &r, &softWhy);
    if (g_presentPath == PresentPath::Software) {
        // The window's surface must not be built through OpenGL either (SDL would by default);
        // a player's own SDL_FRAMEBUFFER_ACCELERATION still wins.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The frames go straight into the window's surface (Present); this renderer only maps
        // the pointer from a scaled window (full screen) back to area pixels, and never draws.
        // Making it makes the window's surface.
        r = SDL_CreateRenderer(Win(m_window), -1, SDL_RENDERER_SOFTWARE);
        if (!r) return false;
        if (first) SayPath(Win(m_window), softWhy);
        SDL_RenderSetLogicalSize(r, m_areaW, m_areaH);
        m_renderer = r;
    } else {
        if (!r) r = SDL_CreateRenderer(Win(m_window), -1, 0);
        if (!r) r = SDL_CreateRenderer(Win(m_window), -1, SDL_RENDERER_SOFTWARE);
        if (!r) return false;
        SDL_RenderSetLogicalSize(r, m_areaW, m_areaH);
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, m_areaW, m_areaH);
        if (!t) {
            SDL_DestroyRenderer(r);
            return false;
        }
        m_renderer = r;
        m_texture = t;
    }
    MarkScreenStale(Win(m_window), true);
    static bool watching = false;
    if (!watching) {
        watching = true;
        SDL_AddEventWatch(&WatchWindowEvents, nullptr);
    }
    return true;
}

void WWindow::Show() {
    if (!m_window || m_shown) return;
    // Before its first frame the texture holds nothing yet: it shows the frame kept (black).
    if (m_texture && !m_frame.empty()) SDL_UpdateTexture(Tex(m_texture), nullptr, m_frame.data(), m_areaW * 2);
    ShowDrawn();
}

void WWindow::ShowDrawn() {
    m_shown = true;
    // SDL_ShowWindow returns once the window is mapped; the frame is drawn into it then, since
    // what is drawn into a window before it is mapped is not kept.
    SDL_ShowWindow(Win(m_window));
    // Being shown marked the window's picture lost; it is drawn right here.
    MarkScreenStale(Win(m_window), false);
    if (m_texture) DrawTexture();
    else if (m_renderer) DrawSurface(true);
}

void WWindow::DrawSurface(bool whole) {
    SDL_Window* w = Win(m_window);
    SDL_Surface* s = SDL_GetWindowSurface(w);
    if (!s || m_frame.empty()) return;
    const int pitch = m_areaW * int(sizeof(WPixel));
    if (s->w == m_areaW && s->h == m_areaH) {
        // The window shows the area pixel for pixel: only the rectangles that changed are
        // converted into its surface and sent to the display.
        if (whole) m_changed.assign(1, {0, 0, m_areaW, m_areaH});
        for (const WShapeRect& c : m_changed) {
            SDL_ConvertPixels(c.right - c.left, c.bottom - c.top, SDL_PIXELFORMAT_RGB565,
                              &m_frame[size_t(c.top) * m_areaW + c.left], pitch, s->format->format,
                              static_cast<uint8_t*>(s->pixels) + size_t(c.top) * s->pitch + size_t(c.left) * s->format->BytesPerPixel,
                              s->pitch);
        }
        std::vector<SDL_Rect> rects;
        rects.reserve(m_changed.size());
        for (const WShapeRect& c : m_changed) rects.push_back({c.left, c.top, c.right - c.left, c.bottom - c.top});
        if (!rects.empty()) SDL_UpdateWindowSurfaceRects(w, rects.data(), int(rects.size()));
        return;
    }
    // A window of another size (full screen): the area scaled into it with its aspect kept,
    // where the renderer's logical size maps the pointer, black around it.
    SDL_Rect to{0, 0, s->w, s->h};
    const float want = float(m_areaW) / float(m_areaH), real = float(s->w) / float(s->h);
    if (std::fabs(want - real) >= 0.0001f) {
        if (want > real) {
            to.h = int(std::floor(float(m_areaH) * (float(s->w) / float(m_areaW))));
            to.y = (s->h - to.h) / 2;
        } else {
            to.w = int(std::floor(float(m_areaW) * (float(s->h) / float(m_areaH))));
            to.x = (s->w - to.w) / 2;
        }
    }
    if (to.w <= 0 || to.h <= 0 || s->format->BytesPerPixel != 4) {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        if (SDL_Surface* area = SDL_CreateRGBSurfaceWithFormatFrom(m_frame.data(), m_areaW, m_areaH, 16, pitch,
                                                                   SDL_PIXELFORMAT_RGB565)) {
            SDL_BlitScaled(area, nullptr, s, &to);
            SDL_FreeSurface(area);
        }
        SDL_UpdateWindowSurface(w);
        return;
    }
    // Nearest pixels sampled at each pixel's centre, as an OpenGL renderer samples its texture:
    // both paths show the same picture. A window pixel d of `out` pixels shows area pixel
    // (2d + 1) * in / (2 * out); the first window pixel that shows area pixel a or a later one:
    auto firstShowing = [](int a, int out, int in) {
        const int64_t num = 2 * int64_t(a) * out - in, den = 2 * int64_t(in);
        return num <= 0 ? 0 : int(std::min<int64_t>(out, (num + den - 1) / den));
    };
    if (whole) {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        m_changed.assign(1, {0, 0, m_areaW, m_areaH});
    }
    // Only the window pixels that show what changed are drawn again and sent; each area row
    // is converted once.
    std::vector<uint32_t> source(static_cast<size_t>(m_areaW));
    std::vector<SDL_Rect> rects;
    for (const WShapeRect& c : m_changed) {
        const int x0 = firstShowing(c.left, to.w, m_areaW), x1 = firstShowing(c.right, to.w, m_areaW);
        const int y0 = firstShowing(c.top, to.h, m_areaH), y1 = firstShowing(c.bottom, to.h, m_areaH);
        if (x0 >= x1 || y0 >= y1) continue;
        int converted = -1;
        for (int y = y0; y < y1; ++y) {
            const int sy = int((2 * int64_t(y) + 1) * m_areaH / (2 * int64_t(to.h)));
            if (sy != converted) {
                SDL_ConvertPixels(c.right - c.left, 1, SDL_PIXELFORMAT_RGB565, &m_frame[size_t(sy) * m_areaW + c.left],
                                  pitch, s->format->format, source.data() + c.left, m_areaW * 4);
                converted = sy;
            }
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(to.y + y) * s->pitch) + to.x;
            for (int x = x0; x < x1; ++x) out[x] = source[size_t((2 * int64_t(x) + 1) * m_areaW / (2 * int64_t(to.w)))];
        }
        rects.push_back({to.x + x0, to.y + y0, x1 - x0, y1 - y0});
    }
    if (whole) SDL_UpdateWindowSurface(w);
    else if (!rects.empty()) SDL_UpdateWindowSurfaceRects(w, rects.data(), int(rects.size()));
}

void WWindow::DrawTexture() {
    // Borders around the scaled area (a window of another shape) are cleared to black; a
    // window of the area's own size is covered whole by the copy.
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(Ren(m_renderer), &outW, &outH) != 0 || outW != m_areaW || outH != m_areaH) {
        SDL_SetRenderDrawColor(Ren(m_renderer), 0, 0, 0, 255);
        SDL_RenderClear(Ren(m_renderer));
    }
    SDL_RenderCopy(Ren(m_renderer), Tex(m_texture), nullptr, nullptr);
    SDL_RenderPresent(Ren(m_renderer));
}

void WWindow::Destroy() {
    if (m_texture) SDL_DestroyTexture(Tex(m_texture));
    if (m_renderer) SDL_DestroyRenderer(Ren(m_renderer));
    if (m_window) {
        SDL_SetWindowData(Win(m_window), kEngineWindow, nullptr);
        SDL_DestroyWindow(Win(m_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    m_texture = m_renderer = m_window = nullptr;
    m_shown = false;
}

void WWindow::SetTitle(const char* gbkTitle) {
    m_titleUtf8 = GbkToUtf8(gbkTitle ? gbkTitle : "");
    if (m_window) SDL_SetWindowTitle(Win(m_window), m_titleUtf8.c_str());
}

void WWindow::Move(int x, int y, int width, int height) {
    if (!m_window || m_fullScreen) return;
    SDL_SetWindowPosition(Win(m_window), x, y);
}

void WWindow::SetIcon(const uint16_t* pixels, int width, int height) {
    if (!m_window || !pixels || width <= 0 || height <= 0) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(pixels), width, height, 16,
                                                           width * 2, SDL_PIXELFORMAT_RGB565);
    if (!icon) return;
    SDL_SetWindowIcon(Win(m_window), icon);
    SDL_FreeSurface(icon);
}

void WWindow::GetPosition(int* x, int* y) const {
    int px = 0, py = 0;
    if (m_window) SDL_GetWindowPosition(Win(m_window), &px, &py);
    if (x) *x = px;
    if (y) *y = py;
}

void WWindow::Minimize() {
    if (m_window) SDL_MinimizeWindow(Win(m_window));
}

void WWindow::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

bool WWindow::GetScreenCursorPos(int* x, int* y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The dummy and offscreen drivers have no screen: what they answer is no pointer's place.
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return false;
    int px = 0, py = 0;
    SDL_GetGlobalMouseState(&px, &py);
    if (x) *x = px;
    if (y) *y = py;
    return true;
}

void WWindow::GetCursorPos(int* x, int* y) const {
    if (x) *x = m_mouseX;
    if (y) *y = m_mouseY;
}

void WWindow::Present(const WCanvas& canvas, int dx, int dy, int sx, int sy, int width, int height) {
    const int areaW = m_areaW, areaH = m_areaH;
    if (m_frame.empty()) m_frame.assign(size_t(areaW) * areaH, 0);
    // The area shows the canvas part from (ox, oy) at (dx, dy), black elsewhere.
    const int ox = canvas.GetOriginX() + sx, oy = canvas.GetOriginY() + sy;
    // The canvas puts down what its frame changed; where it can say which rectangles those were
    // (the same part presented here as before), only they are compared with the frame before.
    std::vector<int>& told = m_told;
    told.clear();
    const bool partial = canvas.TakePresentChanges(this, ox, oy, ox + width, oy + height, &told);
    // The application's own window records its frames where the debug switch asks.
    if (engine_detail::FrameTiles* tiles = canvas.Tiles()) {
        WApplication* app = WApplication::Current();
        if (!tiles->Recorder() && app && app->GetWindow() == this)
            tiles->SetRecorder(engine_detail::FrameRecorder::ForApplication());
        if (engine_detail::FrameRecorder* recorder = tiles->Recorder()) recorder->Present(ox, oy, dx, dy, width, height, areaW, areaH);
    }
    // Compares a row's columns [from, to) with the frame before and keeps what differs; gives the
    // columns that changed, [left, right) (left == right: none).
    auto compare = [&](int row, const WPixel* composed, int from, int to, int* changedLeft, int* changedRight) {
        WPixel* line = &m_frame[size_t(row) * areaW];
        *changedLeft = *changedRight = from;
        if (std::memcmp(line + from, composed + from, size_t(to - from) * sizeof(WPixel)) == 0) return;
        int left = from, right = to;
        while (line[left] == composed[left]) ++left;
        while (line[right - 1] == composed[right - 1]) --right;
        std::memcpy(line + left, composed + left, size_t(right - left) * sizeof(WPixel));
        *changedLeft = left, *changedRight = right;
    };
    m_changed.clear();
    if (partial) {
        // What changed within each rectangle the canvas composed.
        for (size_t r = 0; r + 3 < told.size(); r += 4) {
            // The rectangle in area pixels, within the part presented.
            const int from = std::max(dx, told[r] - ox + dx), to = std::min({areaW, dx + width, told[r + 2] - ox + dx});
            const int top = std::max({0, dy, told[r + 1] - oy + dy});
            const int bottom = std::min({areaH, dy + height, told[r + 3] - oy + dy});
            if (from >= to) continue;
            WShapeRect box{areaW, areaH, 0, 0};
            for (int row = top; row < bottom; ++row) {
                int left, right;
                compare(row, canvas.Row(oy + row - dy) + (ox - dx), from, to, &left, &right);
                if (left == right) continue;
                box = {std::min(box.left, left), std::min(box.top, row), std::max(box.right, right), row + 1};
            }
            if (box.left < box.right) m_changed.push_back(box);
        }
    } else {
        // Each row is compared with the frame before (straight from the canvas where the canvas
        // fills the row, else composed apart) and kept only where it differs; each run of
        // changed rows makes a rectangle with the columns that changed in it.
        m_row.resize(size_t(areaW));
        const size_t rowBytes = size_t(areaW) * sizeof(WPixel);
        for (int row = 0; row < areaH; ++row) {
            const int cy = oy + row - dy;
            // Columns of the area that show canvas pixels: [from, to).
            const int from = std::max({0, dx, dx - ox});
            const int to = std::min({areaW, dx + width, dx - ox + canvas.GetW()});
            const WPixel* composed = m_row.data();
            if (row < dy || row - dy >= height || cy < 0 || cy >= canvas.GetH() || from >= to) {
                std::memset(m_row.data(), 0, rowBytes);
            } else if (from == 0 && to == areaW) {
                composed = canvas.Row(cy) + (ox - dx);
            } else {
                WPixel* out = m_row.data();
                if (from > 0) std::memset(out, 0, size_t(from) * sizeof(WPixel));
                std::memcpy(out + from, canvas.Row(cy) + (ox + from - dx), size_t(to - from) * sizeof(WPixel));
                if (to < areaW) std::memset(out + to, 0, size_t(areaW - to) * sizeof(WPixel));
            }
            int left, right;
            compare(row, composed, 0, areaW, &left, &right);
            if (left == right) continue;
            if (!m_changed.empty() && m_changed.back().bottom == row) {
                WShapeRect& band = m_changed.back();
                band = {std::min(band.left, left), band.top, std::max(band.right, right), row + 1};
            } else {
                m_changed.push_back({left, row, right, row + 1});
            }
        }
    }
    // Rectangles that overlap, or lie so close that their union costs little more, go as one;
    // where many are left, their bounding rectangle goes (each costs the display a request).
    constexpr int kSlack = 1024;
    constexpr size_t kMostRects = 32;
    auto area = [](const WShapeRect& r) { return int64_t(r.right - r.left) * (r.bottom - r.top); };
    // Pass after pass until none joins: a rectangle grown by a join is set beside the rest again
    // in the same pass (the order of the rectangles does not matter).
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < m_changed.size(); ++i)
            for (size_t j = i + 1; j < m_changed.size();) {
                const WShapeRect &a = m_changed[i], &b = m_changed[j];
                const WShapeRect u{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                                   std::max(a.bottom, b.bottom)};
                if (area(u) > area(a) + area(b) + kSlack) {
                    ++j;
                    continue;
                }
                m_changed[i] = u;
                m_changed[j] = m_changed.back();
                m_changed.pop_back();
                merged = true;
            }
    }
    if (m_changed.size() > kMostRects) {
        WShapeRect all = m_changed.front();
        for (const WShapeRect& c : m_changed)
            all = {std::min(all.left, c.left), std::min(all.top, c.top), std::max(all.right, c.right), std::max(all.bottom, c.bottom)};
        m_changed.assign(1, all);
    }
    int firstChanged = areaH, lastChanged = -1;
    for (const WShapeRect& c : m_changed) firstChanged = std::min(firstChanged, c.top), lastChanged = std::max(lastChanged, c.bottom - 1);
    // The upload and the renderer's copy cost far more than the composition: a frame the
    // window already shows is not sent again, and of a changed frame only what changed is sent
    // (the rows that changed to an accelerated renderer, which presents its whole picture; the
    // rectangles that changed to the window's surface).
    const bool stale = m_renderer && ScreenStale(Win(m_window));
    if (m_renderer && (lastChanged >= 0 || stale)) {
        MarkScreenStale(Win(m_window), false);
        if (stale) firstChanged = 0, lastChanged = areaH - 1;
        if (m_texture) {
            const SDL_Rect rows{0, firstChanged, areaW, lastChanged - firstChanged + 1};
            SDL_UpdateTexture(Tex(m_texture), &rows, &m_frame[size_t(firstChanged) * areaW], areaW * 2);
            if (m_shown) DrawTexture();
        } else if (m_shown) {
            DrawSurface(stale);
        }
    }
    if (!m_shown && m_window) ShowDrawn();
    // Only the application's own window counts its frames (a message box's do not).
    if (WApplication* app = WApplication::Current(); app && app->GetWindow() == this) app->NotifyPresented(canvas);
}

void WWindow::SetFullScreen(bool on) {
    if (!m_window || on == m_fullScreen) return;
    // Full screen is a borderless window over the whole display; the renderer's logical size
    // scales the game area into it with its aspect kept and maps the mouse back to game-area
    // pixels. A window manager that frames the window (it reports the frame's extents) also
    // takes SDL's full-screen request and undoes it. Without one nobody acts on that request,
    // while SDL would believe the window display-sized from then on (the picture drawn larger
    // than the window and cut off, even after switching back): there the window itself is made
    // borderless and laid over the display, and put back where and as large as it was.
    SDL_Window* w = Win(m_window);
    if (on) {
        SDL_GetWindowPosition(w, &m_windowedX, &m_windowedY);
        SDL_GetWindowSize(w, &m_windowedW, &m_windowedH);
        int top = 0, left = 0, bottom = 0, right = 0;
        m_managedFullScreen = SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) == 0 && (top | left | bottom | right) != 0;
        if (m_managedFullScreen) {
            if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
        } else {
            const int display = SDL_GetWindowDisplayIndex(w);
            SDL_Rect bounds;
            if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
            SDL_SetWindowBordered(w, SDL_FALSE);
            SDL_SetWindowPosition(w, bounds.x, bounds.y);
            SDL_SetWindowSize(w, bounds.w, bounds.h);
            SDL_RaiseWindow(w);
        }
    } else if (m_managedFullScreen) {
        if (SDL_SetWindowFullscreen(w, 0) != 0) return;
    } else {
        SDL_SetWindowSize(w, m_windowedW, m_windowedH);
        SDL_SetWindowPosition(w, m_windowedX, m_windowedY);
        SDL_SetWindowBordered(w, SDL_TRUE);
    }
    m_fullScreen = on;
}

void WCanvas::Blit2DC(HDC dc) const {
    WWindow* window = WWindow::FromHandle(dc);
    if (!window) return;
    window->Present(*this, 0, 0, m_posX, m_posY, window->AreaWidth(), window->AreaHeight());
}

bool WSurface::Create(WWindow* window, WCanvas* canvas) {
    if (!window) return false;
    m_window = window;
    m_canvas = canvas;
    return true;
}

bool WSurface::SetDisplay(int width, int height) {
    if (!m_window) return false;
    m_window->SetFullScreen(true);
    return m_window->IsFullScreen();
}

void WSurface::Blit2Screen(int x, int y) {
    if (!m_window || !m_canvas) return;
    m_window->Present(*m_canvas, x, y, 0, 0, m_window->AreaWidth(), m_window->AreaHeight());
}

void WSurface::RestoreDesktop() {
    if (m_window) m_window->SetFullScreen(false);
}

void WSurface::Release() {
    m_window = nullptr;
    m_canvas = nullptr;
}
