#pragma once
// The game's window and its full-screen surface. The window shows its area (the 800 x 600 game
// area unless made with another size), scaled to whatever size the window has; headless runs
// (SDL's dummy driver) get a window that is never seen, and everything else works the same.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/messages.h"

// Window styles the engine acts on; others are kept for callers.
constexpr DWORD WS_POPUP = 0x80000000;  // no caption and no frame of the window manager's

// One rectangle of a window's shape, in the window's pixels (right and bottom exclusive).
struct WShapeRect {
    int left, top, right, bottom;
};

class WWindow {
public:
    WWindow() = default;
    WWindow(const WWindow&) = delete;
    WWindow& operator=(const WWindow&) = delete;
    ~WWindow();

    // Opens the window with an area of width x height pixels (the game area's size when either
    // is 0 or less); the title is GBK text. WS_POPUP makes a window without the window
    // manager's caption and frame; x, y of -1 mean "anywhere". Returns true on success.
    bool Create(const char* title, DWORD style, int width, int height, int x = -1, int y = -1);
    void Destroy();
    bool IsCreated() const { return m_window != nullptr; }
    int AreaWidth() const { return m_areaW; }
    int AreaHeight() const { return m_areaH; }

    // Gives the window the shape of the union of the rectangles (in area pixels, the window
    // being as large as its area): what lies outside is neither drawn nor takes the mouse. An
    // empty list makes it a plain rectangle again. False, leaving the window as it was, where
    // the display cannot shape windows (not an X display, or one without the SHAPE extension).
    bool SetShape(const std::vector<WShapeRect>& rects);
    // Keeps the window above `owner` as its modal dialog (where the window system knows it).
    void SetOwner(WWindow* owner);
    void Raise();
    // Sounds the display's bell (the simple beep that comes with a message box). False where the
    // display has none (no window, SDL's dummy driver).
    bool Beep();
    // Shows the window now, with what it last presented (black before its first frame); a
    // window otherwise shows at its first presented frame.
    void Show();
    // Starts the video system on the display the environment names and keeps it started for
    // the program's windows. False when no display can be opened: none is reachable (SDL would
    // fall back to its offscreen driver, where a window "opens" that nobody ever sees), unless
    // SDL_VIDEODRIVER asks for the dummy or offscreen driver on purpose; `problem` then gets
    // the line that says so ("cannot open the display :1 (...)").
    static bool OpenDisplay(std::string* problem);
    // The engine's window of a system window id (the id events carry); null for none.
    static WWindow* FromSystemId(uint32_t id);
    uint32_t SystemId() const;

    // The device context that Blit2DC draws into (this window).
    HDC GetDC() { return reinterpret_cast<HDC>(this); }
    HWND GetHandle() { return m_window ? reinterpret_cast<HWND>(this) : nullptr; }
    static WWindow* FromHandle(void* handle) { return static_cast<WWindow*>(handle); }

    void SetTitle(const char* gbkTitle);
    // Gives the window the icon the window system shows for it (its task bar button, the
    // window list): width x height RGB565 pixels, row by row.
    void SetIcon(const uint16_t* pixels, int width, int height);
    const std::string& GetTitleUtf8() const { return m_titleUtf8; }
    void Move(int x, int y, int width, int height);
    void GetPosition(int* x, int* y) const;
    void Minimize();
    // Shows or hides the system cursor over the window.
    void ShowCursor(bool show);
    // The mouse position in game-area pixels (the last one the window saw).
    void GetCursorPos(int* x, int* y) const;
    // Where the pointer stands on the screen now (asked of the window system, not taken from an
    // event, whose position is that of the window when the event was made). False when the
    // window system does not tell.
    static bool GetScreenCursorPos(int* x, int* y);

    // Presents `width` x `height` pixels of the canvas, from its origin plus (sx, sy), at the
    // area's (dx, dy).
    void Present(const WCanvas& canvas, int dx, int dy, int sx, int sy, int width, int height);
    // Full screen as a borderless window covering the display (true) or windowed (false).
    void SetFullScreen(bool on);
    bool IsFullScreen() const { return m_fullScreen; }
    // The area as last presented, for tests and screenshots.
    WPixel GetPresentedPixel(int x, int y) const {
        if (m_frame.empty() || x < 0 || y < 0 || x >= m_areaW || y >= m_areaH) return 0;
        return m_frame[size_t(y) * m_areaW + size_t(x)];
    }
    // A row of it (AreaWidth pixels); null before the first present or outside the area.
    const WPixel* GetPresentedRow(int y) const {
        return m_frame.empty() || y < 0 || y >= m_areaH ? nullptr : &m_frame[size_t(y) * m_areaW];
    }

    // The size of the game area (800 x 600), every window's area unless made with another.
    static constexpr int kAreaWidth = 800;
    static constexpr int kAreaHeight = 600;

    // Last known mouse position, updated by the message loop.
    int m_mouseX = 0;
    int m_mouseY = 0;

private:
    bool EnsureRenderer();
    // Maps the window (made hidden) once its first frame is drawn, and draws that frame into it.
    void ShowDrawn();
    // Copies the area's texture to the window and shows it (the accelerated renderer).
    void DrawTexture();
    // Shows the area through the window's own surface (SDL's software path): the rectangles
    // that changed, or the whole area when `whole`; scaled whole into a window of another size.
    void DrawSurface(bool whole);

    void* m_window = nullptr;    // SDL_Window
    void* m_renderer = nullptr;  // SDL_Renderer
    void* m_texture = nullptr;   // SDL_Texture of the area, RGB565 (the accelerated renderer's only)
    int m_areaW = kAreaWidth;
    int m_areaH = kAreaHeight;
    std::string m_titleUtf8;
    bool m_fullScreen = false;
    bool m_shown = false;  // mapped: its first frame was presented
    bool m_managedFullScreen = false;  // the window manager keeps the full screen (see SetFullScreen)
    int m_windowedX = 0, m_windowedY = 0, m_windowedW = kAreaWidth, m_windowedH = kAreaHeight;
    std::vector<WPixel> m_frame;
    std::vector<WPixel> m_row;  // one composed row of the area
    std::vector<int> m_told;    // the canvas rectangles its frame changed (left, top, right, bottom)
    std::vector<WShapeRect> m_changed;  // what the last presented frame changed (area pixels)
};

// The full-screen display: the window switched to full screen, showing a canvas.
class WSurface {
public:
    // Binds the window and the canvas shown. True on success.
    bool Create(WWindow* window, WCanvas* canvas);
    bool Create(HWND window, WCanvas* canvas) { return Create(WWindow::FromHandle(window), canvas); }
    // Switches the window to full screen at this game-area size.
    bool SetDisplay(int width, int height);
    // Shows the canvas at (x, y) of the screen.
    void Blit2Screen(int x = 0, int y = 0);
    void SetCanvas(WCanvas* canvas) { m_canvas = canvas; }
    // Back to the windowed desktop.
    void RestoreDesktop();
    void Release();
    bool IsCreated() const { return m_window != nullptr; }

private:
    WWindow* m_window = nullptr;
    WCanvas* m_canvas = nullptr;
};
