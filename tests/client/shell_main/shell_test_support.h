#pragma once
// A scratch game folder that is the current folder for the length of a test, and helpers to
// build and tear down the screens the shell works with.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/call_log.h"
#include "client/ui/widget.h"

// The folder goes with the test; a failed test's folder is kept in the build folder first
// (tests/support/kept_folder.h).
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& Path() const { return m_path; }
    // Writes a file (folders made as needed) relative to the scratch folder.
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::string m_path;
    std::string m_previous;
    bool m_made = false;
};

// The time a road test has for all its waits together. ctest ends a road test listed alone after
// 300 s (cmake/test_suites.cmake), without a word of what it waited for and before its folder
// could be kept; a road whose wait gives up at the end of this time says what it waited for, and
// ScratchFolder keeps its folder. A machine that runs the road slowly only spends more of it.
class RoadTime {
public:
    // Milliseconds left for waiting, 0 once the time is up.
    int MsLeft() const;
    bool Up() const { return MsLeft() == 0; }

private:
    std::chrono::steady_clock::time_point m_end = std::chrono::steady_clock::now() + std::chrono::seconds(250);
};

// Makes the front-end screens, the game screen, the hero and its scene character (all closed),
// and deletes them again; resets the shell's switches to their start values.
class ShellWorld {
public:
    ShellWorld();
    ~ShellWorld();
};

// Waits for a child process to end, however slowly a busy machine runs it, as long as it works:
// true with its exit code once it ended; false when its processor time stood still for `stillMs`
// (a process hung on something that never comes).
bool WaitWhileWorking(int pid, int* exitCode, int stillMs = 60000);

// A LanguageData.dat of `count` lines "line <n>", with some lines replaced.
std::string LanguageFile(int count, const std::vector<std::pair<int, std::string>>& lines);

// A front-end page that records the input and drawing it is offered (as the stand-in windows
// do, "<name>::<operation>(wParam,lParam)") and answers input with m_inputResult, so tests of
// the routing can choose who takes an event.
template <class Page>
class RecordingPage : public Page {
public:
    explicit RecordingPage(const char* name) : Page(nullptr, 0, 0, 0, 0), m_name(name) {}
    void Draw(WCanvas&) override { ++m_drawCount; }
    int OnLButtonDown(WPARAM w, LPARAM l) override { return Input("OnLButtonDown", w, l); }
    int OnButtonUp(WPARAM w, LPARAM l) override { return Input("OnButtonUp", w, l); }
    int OnMouseMove(WPARAM w, LPARAM l) override { return Input("OnMouseMove", w, l); }
    int OnRButtonDown(WPARAM w, LPARAM l) override { return Input("OnRButtonDown", w, l); }
    int OnKeyDown(int key, LPARAM l) override { return Input("OnKeyDown", WPARAM(key), l); }
    int OnChar(int ch, LPARAM l) override { return Input("OnChar", WPARAM(ch), l); }
    int Input(const char* op, WPARAM w, LPARAM l) {
        call_log::Record(call_log::Join((std::string(m_name) + "::" + op).c_str(),
                                        {call_log::Int((long long)w), call_log::Int((long long)l)}));
        return m_inputResult;
    }
    const char* m_name;
    int m_inputResult = 0;
    int m_drawCount = 0;
};

// The open flag of start-up page i, counted from the front as the main window draws them and
// offers them input (CMainWindow::StartPage): licence, creation, login, server list, staff,
// select.
uint8_t& FrontEndOpenFlag(int i);
// The recording pages ShellWorld makes for the pages that are real classes.
template <class Page>
RecordingPage<Page>* Recording(Page* page) {
    return static_cast<RecordingPage<Page>*>(page);
}

// The records the frame hands the dispatcher, as ObserveDispatch (the server-message handler a
// test installs) keeps them: each record's bytes and the program's clock when it came.
struct DispatchedRecord {
    uint32_t clock;
    std::vector<uint8_t> bytes;
};
extern std::vector<DispatchedRecord> g_dispatched;
void ObserveDispatch(uint8_t* record, size_t size);
