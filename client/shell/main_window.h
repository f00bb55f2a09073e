#pragma once
// The client's application object: it owns the two drawing canvases and the display mode,
// routes every input message to the screen the player sees (the front-most open start-up page,
// else the game screen), keeps the game screen's stack of open windows, saves screenshots and
// runs the per-frame work (Idle). One instance exists, made at start-up and reachable as
// g_mainWindow.
#include <cstdint>

#include "client/ui/main_window_text.h"
#include "client/ui/widget.h"
#include "platform/engine/application.h"
#include "platform/engine/messages.h"

class CPooledCanvas;
class WCanvas;
class CCharacter;
class CWindowHost;
class CMapGrid;
struct GroundEffectNode;

class CMainWindow : public WApplication, public CWidget, public CMainWindowText {
public:
    static constexpr int kCanvasWidth = 992;
    static constexpr int kCanvasHeight = 728;
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;
    static constexpr UINT kAppMessage = 0x7E9;
    // Two left presses closer than this, at the same point, make a double click.
    static constexpr uint32_t kDoubleClickMs = 300;

    CMainWindow(void* instance, int x, int y, int width, int height);
    ~CMainWindow() override;
    CMainWindow(const CMainWindow&) = delete;
    CMainWindow& operator=(const CMainWindow&) = delete;

    // The application's operations, called by the message loop. Messages go through the table
    // (WApplication::Dispatch); a handler's 0 lets the default handling run.
    const WMessageMap* GetMessageEntries() const override;
    bool CreateMainWindow() override;
    void AfterCreate() override;
    void BeforeExit() override {}
    void Idle() override;
    // A signal asked the client to end: it keeps what the quit window keeps and leaves the loop,
    // whatever page or window is open (the quit window answers the window's close, not this).
    void OnEndRequest(int signal) override;

    // Message handlers. The widget's own key handler (an int key) is not hidden by the message one.
    using CWidget::OnKeyDown;
    int OnPaint(WPARAM wParam, LPARAM lParam);
    int OnSysKeyUp(WPARAM wParam, LPARAM lParam);
    int OnSysKeyDown(WPARAM wParam, LPARAM lParam);
    int OnSysChar(WPARAM wParam, LPARAM lParam);
    int OnKeyUp(WPARAM wParam, LPARAM lParam);
    int OnKeyDown(WPARAM wParam, LPARAM lParam);
    int OnChar(WPARAM wParam, LPARAM lParam);
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam);
    int OnRButtonUp(WPARAM wParam, LPARAM lParam);
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseWheel(WPARAM wParam, LPARAM lParam);
    int OnMButtonUp(WPARAM wParam, LPARAM lParam);
    int OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
    int OnSetFocus(WPARAM wParam, LPARAM lParam);
    int OnKillFocus(WPARAM wParam, LPARAM lParam);
    // The pointer left the window: what it hovered goes back to normal.
    int OnMouseLeave(WPARAM wParam, LPARAM lParam);
    int OnAppMessage(WPARAM wParam, LPARAM lParam);
    int OnClose(WPARAM wParam, LPARAM lParam);

    // The start-up pages from front to back, i from 0 to kStartPages - 1 (null for a page not
    // made): the agreement, the creation page, the login page, the server list, the staff page
    // and the select page. The frame draws them in this order, what is drawn first staying in
    // front, and each covers the whole game area: the player sees the front-most open one only,
    // and only it gets keys and clicks. The game screen lies behind them all.
    static constexpr int kStartPages = 6;
    static CWidget* StartPage(int i);
    // The front-most open start-up page; null while none is open.
    static CWidget* FrontStartPage();
    // Whether the player sees `window`: it is open and nothing covers it (a start-up page is
    // seen while it is the front one; the game screen and its windows while no start-up page is
    // open and the game screen shows).
    static bool SeenByPlayer(CWidget* window);

    // Applies m_windowed after it was toggled.
    void SwitchDisplayMode();
    // Writes the current canvas as an 800 × 600, 24-bit BMP file; 1 on success, 0 when the file
    // cannot be created.
    int SaveScreenshot(const char* fileName);
    // Saves "bmp\YYMMDDhhmmssNN.bmp" (NN counts screenshots within one second).
    void TakeScreenshot();
    void UpdateTitle();
    // Moves the current canvas's presented part (the world view follows the hero).
    void MoveCanvasTo(int x, int y);
    // Effects of the scene records and of the movement code (client/actor/effects.cpp).
    // A flight from one cell to another: the perform id's animation (or one of the twelve
    // preloaded directional effects), with the trail effect that lands at the target; `arc`
    // lifts the flight into a curve.
    void LaunchFlyingEffect(int32_t ownerId, int fromX, int fromY, int toX, int toY, int32_t performId, int trailSlot,
                            int trailLayer, int trailTicks, int trailFlag, int arc);
    // One of the preloaded effects standing on a cell, facing by the direction digit 1-8; the owner
    // turns the same way.
    void CreateAreaEffect(int32_t ownerId, int x, int y, int directionDigit, int32_t performId, int trailSlot,
                          int trailLayer, int trailTicks, int trailFlag);
    // A ground effect node at cell (x, y) (value: repeat mode, extra: frames per image, second:
    // layer), or, for value 0, the end of the nodes there that play the id's animation. Returns the
    // node made, null when ending or when the id has no animation.
    GroundEffectNode* SetGroundEffect(int x, int y, int32_t performId, int value, int extra, int second);
    // Drops effect-list nodes whose record is free or 30 cells or more from the hero.
    void FreeDistantEffects();
    // Draws the effect list's records of a layer (1: status 1, 0: status 8), pruning as above.
    void DrawEffects(WCanvas& canvas, CMapGrid* grid, int layer);
    // The overhead texts of a figure: floating numbers, speech bubble, stall sign, name, title and
    // head bars.
    void DrawCharacterTexts(WCanvas& canvas, CMapGrid* grid, CCharacter& character);
    // The clock value at which the server's tick count was 0.
    uint32_t m_serverTickBase = 0;

    // record.txt: a sent walk or connect line ("<clock> G<text>"), and a line with a stamp
    // (0 and above: "<stamp> <text>"; -1: the text alone).
    void RecordSentLine(const char* text);
    void RecordLine(int stamp, const char* text);

    // Actor sounds of a scene character: mode 1 once, 2 looped, other modes stop the loop.
    void PlayActorSound(CCharacter* character, int mode, int id);

    // The canvas every drawer draws on this frame.
    WCanvas* CurrentCanvas() override;
    CPooledCanvas* m_canvas[2] = {};
    int m_canvasIndex = 0;

    void* m_hwnd = nullptr;
    uint8_t m_windowed = 1;
    uint8_t m_swallowChar = 0;
    int m_clientOffsetX = 0;
    int m_clientOffsetY = 0;
    uint8_t m_cursorShown = 1;
    uint8_t m_active = 1;
    uint8_t m_buttonDown = 0;
    int m_focusMin = 0;
    int m_loginMode = 0;
    int m_actorFlag = 1;  // read by the actor code, changed by other windows
    int m_viewX = 0;      // world-view offsets: where the ground canvas is shown this frame
    int m_viewY = 0;
    // The committed scroll of the ground canvas: the view origin without the hero's running step.
    int base_canvas_x = 96;
    int base_canvas_y = 64;
    int m_animSpeed = 1;  // animation speed factor of every figure
    uint32_t m_testColour = 0;  // the chat line's developer "color" (nothing draws by it)

    // Frame timing (milliseconds).
    uint32_t m_frameStart = 0;
    int m_frameCount = 0;
    uint32_t m_frameInterval = 0;
    uint32_t m_frameTotal = 0;
    uint32_t m_markPump = 0;
    uint32_t m_markCursor = 0;
    uint32_t m_markLogin = 0;
    uint32_t m_markServer = 0;
    uint32_t m_markGame = 0;
    uint32_t m_markDrawn = 0;
    uint32_t m_longestPresent = 0;
    uint32_t m_lastPresent = 0;
    uint32_t m_lastBlit = 0;
    // Developer frame-rate display.
    int m_fpsFrames = 0;
    uint32_t m_fpsSum = 0;
    uint32_t m_fpsLast = 0;
    int m_fps = 0;

    // A frame is drawn once at least kFrameMs have passed since the last one. The engine's loop
    // turns every 10 ms (and rests in whole turns), so each frame lands on the fourth turn after
    // the one before: frames come 40 ms apart, 25 a second. The time of the last presented
    // frame, and how long the loop should wait before the next turn.
    static constexpr uint32_t kFrameMs = 33;
    uint32_t m_lastPresentTime = 0;
    bool m_presentedOnce = false;
    uint32_t MillisecondsUntilNextFrame() const;

    // Same-second screenshot counter.
    int m_shotCounter = 0;
    int m_shotTime[6] = {-1, -1, -1, -1, -1, -1};

private:
    void FrameRecords();
};

extern CMainWindow* g_mainWindow;
extern void* g_hInstance;   // first argument of every window constructor
extern int g_exiting;       // 1 once the engine loop has returned
extern int g_debugEcho;     // hexadecimal echo of every short record into the chat

// Input state kept by the handlers.
extern uint8_t g_doubleClick;
extern uint32_t g_lastLeftPressTime;
extern int g_lastLeftPressX;
extern int g_lastLeftPressY;
extern CWidget* g_dragWindow;

// Keeps the game screen's stack of open windows after `window` changed its open state: an open
// window comes to the front (or is inserted while fewer than 50 are listed), a closed one leaves.
void UpdateWindowStack(CWidget* window);

// Parts of other screens that the main window calls through these until they exist. Each may be
// left null.
struct MainWindowHooks {
    // The buttons that were last hovered: told when the point left them.
    void (*hoverLeave)(int x, int y) = nullptr;
    // The focused text input (an edit box or an input box), when the chat line has no focus.
    int (*focusedInputKeyDown)(int key, LPARAM keyData) = nullptr;
    int (*focusedInputChar)(int character, LPARAM keyData) = nullptr;
    // The registered wheel receiver, or null when none is registered.
    struct WheelReceiver {
        CWidget* window;
        int minimum;
        int range;
        int step;
        void (*callback)(int position);
    };
    const WheelReceiver* (*wheelReceiver)() = nullptr;
};
extern MainWindowHooks g_mainWindowHooks;
