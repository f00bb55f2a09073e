#pragma once
// What the main window needs of the system: the window itself, presenting a canvas, the system
// cursor, message boxes and the message loop. The engine's application layer provides it; the
// headless host below runs the client without any window (tests, machines without a display).
#include <cstdint>
#include <deque>

#include "platform/engine/messages.h"

class WCanvas;
class CMainWindow;

class CWindowHost {
public:
    virtual ~CWindowHost() = default;
    // Creates the window with a client area of width × height; false when it cannot be made.
    virtual bool CreateWindow(const char* title, int width, int height) = 0;
    virtual void SetTitle(const char* title) = 0;
    // Shows the canvas (from its origin) in the window's client area.
    virtual void Present(const WCanvas& canvas) = 0;
    // Switches between a window (false) and the full screen at 800 × 600 (true).
    virtual bool SetFullScreen(bool on) = 0;
    virtual void ShowSystemCursor(bool show) = 0;
    virtual void Minimise() = 0;
    // The cursor's position on the screen, and the client area's origin on the screen.
    virtual void GetCursorScreenPos(int& x, int& y) = 0;
    virtual void GetClientOrigin(int& x, int& y) = 0;
    // Asks the message loop to end after the current turn.
    virtual void PostQuit() = 0;
    // Shows the player a message (GBK texts) in a modal box and returns once it is closed; the
    // message also goes to standard error and, with progress logging on, to log.txt.
    virtual void ShowMessageBox(const char* text, const char* caption) = 0;
    // Runs the message loop on the created window: AfterCreate, then messages and one Idle per
    // turn, until the quit request; returns the loop's exit code.
    virtual int Run(CMainWindow& app) = 0;
};

// Runs without a window: messages come from a queue that tests and scripts fill; the cursor
// stays where it was put; presenting only counts frames. Run ends at the quit request, or after
// a given number of frames when a limit is set.
class CHeadlessHost : public CWindowHost {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    bool CreateWindow(const char* title, int width, int height) override;
    void SetTitle(const char* title) override;
    void Present(const WCanvas& canvas) override { ++m_presented; }
    bool SetFullScreen(bool on) override {
        m_fullScreen = on;
        return true;
    }
    void ShowSystemCursor(bool show) override { m_systemCursorShown = show; }
    void Minimise() override { ++m_minimised; }
    void GetCursorScreenPos(int& x, int& y) override {
        x = m_cursorX;
        y = m_cursorY;
    }
    void GetClientOrigin(int& x, int& y) override {
        x = m_originX;
        y = m_originY;
    }
    void PostQuit() override { m_quit = true; }
    void ShowMessageBox(const char* text, const char* caption) override;
    int Run(CMainWindow& app) override;

    void Post(UINT message, WPARAM wParam, LPARAM lParam) { m_queue.push_back({message, wParam, lParam}); }

    bool m_created = false;
    char m_title[256] = {};
    int m_width = 0;
    int m_height = 0;
    int m_presented = 0;
    bool m_fullScreen = false;
    bool m_systemCursorShown = true;
    int m_minimised = 0;
    int m_cursorX = 0;
    int m_cursorY = 0;
    int m_originX = 0;
    int m_originY = 0;
    bool m_quit = false;
    int m_messageBoxes = 0;
    int m_frameLimit = 0;  // 0: no limit
    std::deque<Message> m_queue;
};

// The host every part of the client uses: the engine's window of the main window, unless a tool
// or test installs another (the headless host above).
CWindowHost& WindowHost();
void SetWindowHost(CWindowHost* host);  // nullptr goes back to the built-in headless host
