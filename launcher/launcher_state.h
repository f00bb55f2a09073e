#pragma once
// What the launcher's dialog and its worker threads share, and the one road from a worker to the
// UI thread. The dialog and every worker co-own it, so a worker that wakes after the dialog has
// gone still finds it whole and only learns that nobody listens any more. A worker never touches
// the dialog: it reads what it was handed when it started and what lies here, and hands every
// result (a status line, a box to show, a page to open, a quit, a finished patch) to the UI
// thread as a request that the dialog takes in its loop's turn.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launcher/worker.h"

class CPlayDlg;
class CBtEventSink;

// Commands the BitTorrent sink posts to the dialog.
constexpr int kBtOpenedCommand = 50200;
constexpr int kBtStatusCommand = 50201;
constexpr int kBtProgressCommand = 50202;

// The progress record of a BitTorrent progress event; the dialog frees it.
struct BtProgressRecord {
    int64_t total;
    int64_t done;
};

class CLauncherState;
using LauncherState = std::shared_ptr<CLauncherState>;

class CLauncherState : public std::enable_shared_from_this<CLauncherState> {
public:
    // Made by the dialog on the UI thread.
    static LauncherState Create();
    CLauncherState(const CLauncherState&) = delete;
    CLauncherState& operator=(const CLauncherState&) = delete;
    ~CLauncherState();

    // ---- the road to the UI thread (any thread) ----
    using UiCall = std::function<void(CPlayDlg&)>;
    // Runs `call` on the UI thread in its next turn; dropped once the dialog has gone.
    void Post(UiCall call);
    // The BitTorrent library's events (WM_COMMAND of the library's threads).
    void PostCommand(int id, intptr_t lParam);
    // Asks for the message box. On a worker it waits until the player has closed the box (or the
    // dialog has gone); on the UI thread the box opens in the loop's next turn and the caller goes
    // on. 0 for a null text, else 1.
    int ShowMessage(const char* text, bool wait = false);
    int ShowWarning(const char* text);
    // Ends the launcher: the UI loop stops once the boxes asked for before are closed.
    void RequestQuit();
    void SetStatus(const std::string& text);
    void SetTitle();
    void SetStartEnabled(bool enabled);
    void OpenPatchPage();
    // Something the dialog draws changed. From a worker this also ends the UI loop's rest; the UI
    // thread's own changes are drawn when its next frame is due (see CPlayDlg::MillisecondsUntilDue).
    void Invalidate();
    // The progress bar's percentage as the bar shows it (in whole cells); any thread sets it and
    // the dialog draws it in its next frame.
    void SetProgress(int percent);
    int Progress() const { return m_progress; }
    // Starts a worker that co-owns this state. None once the dialog has gone (null).
    WorkerHandle Start(std::function<int(const LauncherState&)> body, std::function<void(int)> announce = {});
    bool Closed() const { return m_closed; }
    bool OnUiThread() const { return std::this_thread::get_id() == m_uiThread; }

    // ---- the UI thread ----
    struct MessageWait {
        bool answered = false;
    };
    struct Request {
        enum Kind { Message, Quit, Command, Call } kind;
        std::string text;
        int id = 0;
        intptr_t lParam = 0;
        std::shared_ptr<MessageWait> wait;
        UiCall call;
    };
    // The requests posted since the last turn, in order.
    std::deque<Request> TakeRequests();
    // True once when something changed since the last look.
    bool TakeDirty() { return m_dirty.exchange(false); }
    // True while something changed that the dialog has not drawn yet.
    bool Dirty() const { return m_dirty; }
    // The player closed the box a worker waits for: the worker goes on.
    void Answer(const std::shared_ptr<MessageWait>& wait);
    // The dialog goes: every waiting worker wakes, requests not taken are dropped, the BitTorrent
    // downloader is released, and nothing more reaches the UI thread.
    void Close();

    // ---- shared by the workers and the dialog ----
    std::atomic<uint8_t> m_patchRunning{0};
    std::atomic<uint8_t> m_checkRunning{0};
    std::atomic<uint8_t> m_btActive{0};
    std::atomic<uint8_t> m_btFinished{0};
    std::atomic<int64_t> m_btStartTime{0};
    std::atomic<int64_t> m_slotPos{0};
    std::atomic<int> m_btCycle{0};
    std::atomic<int> m_cycle{0};
    std::atomic<int> m_reconnects{0};
    // A patch program runs (guarded by m_patchLock, which quitting takes too, so that no program
    // starts once the launcher is on its way out); a quit asked for meanwhile waits for its end.
    std::mutex m_patchLock;
    bool m_patchProgramRunning = false;
    std::atomic<uint8_t> m_quitAfterPatch{0};
    // A request to end came from outside: no box is shown any more (nobody would answer it).
    std::atomic<uint8_t> m_endRequested{0};

    // Guards what follows: texts and handles that several threads write.
    std::mutex m_shared;
    WorkerHandle m_btThread;
    WorkerHandle m_slotThread;
    WorkerHandle m_watchdogThread;
    WorkerHandle m_checkThread;
    char m_btFileName[100] = {};
    char m_btVersion[100] = {};
    std::string m_slotArgs;  // an address may be long
    std::string m_btArgs;
    char m_slotUrl[100] = {};
    char m_slotDigest[80] = {};  // SHA-256 of the patch program when the version page gives it
    // Every version installed at the start of a check cycle of this run: a version page that
    // offers one of them again would patch in a circle.
    std::vector<std::string> m_seenVersions;
    // The version whose last run nobody saw end, so that its outcome is not known: its next run
    // says so in the status line while it lasts.
    std::string m_rerunVersion;
    // The current BitTorrent downloader's sink; the one who takes it out releases it.
    CBtEventSink* m_btSink = nullptr;

private:
    CLauncherState() = default;
    void Push(Request request);

    std::thread::id m_uiThread;
    std::atomic<int> m_progress{0};
    std::atomic<bool> m_dirty{true};
    std::atomic<bool> m_closed{false};
    // Guards the queue, the waits' answers and the closing.
    std::mutex m_lock;
    std::condition_variable m_answered;
    std::deque<Request> m_queue;
};

// Takes the BitTorrent sink out of the state (under its lock); null when none. The taker releases it.
CBtEventSink* TakeBtSink(CLauncherState& state);
