#pragma once
// The application object and its message loop. SDL events become the Windows messages the
// game handles (mouse points packed x | y << 16 in game-area pixels, wheel steps of 120,
// virtual-key codes, one WM_CHAR per GBK byte), dispatched through the message tables of the
// derived class. Each turn of the loop runs `Idle`, the game's frame.
//
// Debug switches, from the command line (ParseEngineArgs) or the environment:
//   --input-script FILE   TOVARIN_INPUT_SCRIPT   feed timed input from a text file
//   --trace-messages      TOVARIN_TRACE_MESSAGES print every message dispatched
//   --dump-png FILE       TOVARIN_DUMP_PNG       write the presented canvas at a frame ...
//   --dump-frame N        TOVARIN_DUMP_FRAME     ... this presentation (default 1)
//   --frames N            TOVARIN_MAX_FRAMES     leave the loop after N turns
//                         TOVARIN_RECORD_FRAMES  write every frame the window presents, draw by
//                                                draw, to this file (frame_record.h)
#include <cstdint>
#include <deque>
#include <string>

#include "platform/engine/messages.h"
#include "platform/engine/window.h"

class WApplication;

typedef int (WApplication::*WMessageHandler)(WPARAM wParam, LPARAM lParam);

struct WMessageEntry {
    UINT message;
    WMessageHandler handler;
};

// A message table: entries ending with {0, nullptr}, and the base table it chains to.
struct WMessageMap {
    const WMessageMap* base;
    const WMessageEntry* entries;
};

// Turns a derived class's handler into a table entry.
#define W_MESSAGE(msg, member) \
    WMessageEntry { (msg), static_cast<WMessageHandler>(member) }

struct WEngineOptions {
    std::string inputScript;
    std::string dumpPng;
    int dumpFrame = 1;
    int maxFrames = 0;  // 0 = no limit
    bool traceMessages = false;
    int frameCapMs = -1;  // -1: 10 ms in a real window, none headless
};

class WApplication {
public:
    explicit WApplication(HINSTANCE instance = nullptr);
    WApplication(const WApplication&) = delete;
    WApplication& operator=(const WApplication&) = delete;
    virtual ~WApplication();

    virtual const WMessageMap* GetMessageEntries() const { return &messageEntries; }
    // Called once the window exists, before the first Idle.
    virtual void AfterCreate() {}
    // Called when the loop ends.
    virtual void BeforeExit() {}
    // The frame: called every turn of the loop.
    virtual void Idle() {}
    // Makes the window (through m_window); called by Excute when no window exists yet.
    virtual bool CreateMainWindow() { return false; }
    // A request to end came from outside (SIGTERM, SIGINT or SIGHUP, see quit_signals.h): the
    // loop, which looks for one every turn, calls this once. The program keeps what its own
    // quit keeps and ends the loop; by default the loop just ends, as with PostQuitMessage.
    virtual void OnEndRequest(int /*signal*/) { PostQuitMessage(0); }

    // Runs the message loop until the window closes or a quit is posted; returns the exit code.
    int Excute();

    // Queues a message for the next turn / handles one at once (result of its handler).
    void PostMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int SendMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void PostQuitMessage(int exitCode = 0);
    bool IsQuitting() const { return m_quit; }

    WWindow* GetWindow() { return &m_window; }
    // The window the message being handled came from: the application's own window, or
    // another window the program made (a message box of its own); posted and scripted
    // messages come from the application's window.
    WWindow* MessageWindow() { return m_messageWindow ? m_messageWindow : &m_window; }
    void SetMessageWindow(WWindow* window) { m_messageWindow = window; }
    HINSTANCE GetInstance() const { return m_instance; }
    int GetFrameCount() const { return m_turns; }
    static WApplication* Current() { return s_current; }

    static const WMessageMap messageEntries;
    static WEngineOptions& Options();

    // Called by the window after each presentation: counts frames and writes the PNG dump.
    void NotifyPresented(const WCanvas& canvas);
    // Handles one message through the tables and the default handling (also used by the
    // input translator).
    int Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    WWindow m_window;

private:
    void PumpEvents();

    HINSTANCE m_instance;
    std::deque<UINT> m_postedMsg;
    std::deque<WPARAM> m_postedW;
    std::deque<LPARAM> m_postedL;
    bool m_quit = false;
    bool m_endRequested = false;  // OnEndRequest was called
    int m_exitCode = 0;
    int m_turns = 0;
    int m_presented = 0;
    void* m_input = nullptr;  // the input translator and script player
    WWindow* m_messageWindow = nullptr;
    static WApplication* s_current;
};

// Removes the engine's debug switches from a command line (argc and argv are rewritten) and
// stores them in WApplication::Options(). Environment switches are read by Excute.
void ParseEngineArgs(int* argc, char** argv);

// GBK text to UTF-8 and back (for window titles, the clipboard and typed text). Invalid
// sequences become '?'.
std::string GbkToUtf8(const std::string& gbk);
std::string Utf8ToGbk(const std::string& utf8);
