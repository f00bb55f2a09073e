#pragma once
// The launcher's main dialog: the skin (back.bmp and its shape, five buttons, the progress bar,
// the status line), the page slide or the announcement page, the message boxes, and every flag,
// counter and text that the update check and the download threads share.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launcher/dib.h"
#include "launcher/html_ctrl.h"
#include "launcher/msg_box.h"
#include "launcher/skin.h"
#include "launcher/worker.h"

class NamedMutex;
class CBtEventSink;
class CFolderLock;

// Commands the BitTorrent sink posts to the dialog.
constexpr int kBtOpenedCommand = 50200;
constexpr int kBtStatusCommand = 50201;
constexpr int kBtProgressCommand = 50202;
// A worker's request to set the window title.
constexpr int kSetTitleCommand = 50300;

// Page timers.
constexpr int kPageSwitchTimer = 3333;
constexpr int kPageStepTimer = 3334;

// The twelve play.ini [URLLINK] addresses.
enum UrlLink { kLinkGuest, kLinkHelp, kLinkWeb, kLinkRegister, kLinkPay, kLinkForum, kLinkExp, kLinkWelcome,
               kLinkPatch, kLinkAnnounce, kLinkManMaps, kLinkProducts, kLinkCount };

// The progress record of a BitTorrent progress event; the dialog frees it.
struct BtProgressRecord {
    int64_t total;
    int64_t done;
};

class CPlayDlg;
// The one dialog, for the worker threads; set by the first paint.
extern std::atomic<CPlayDlg*> g_playDlg;

class CPlayDlg {
public:
    // Reads play.ini, takes the single-instance mutex (or asks to quit when another launcher
    // holds it), clears log.txt.
    CPlayDlg();
    ~CPlayDlg();
    CPlayDlg(const CPlayDlg&) = delete;
    CPlayDlg& operator=(const CPlayDlg&) = delete;

    bool SecondInstance() const { return m_secondInstance; }

    // ---- UI thread ----
    void OnInitDialog();
    // Composes a frame into Frame() unless fewer than 33 ms passed since the last; true when drawn.
    bool DrawFrame();
    // A paint request: the frame, and on the first one the start of the update check.
    bool OnPaint();
    void OnTimer(int id);
    // One turn of the host's loop: due timers, requests from other threads, painting.
    // Returns true when a new frame was drawn.
    bool Tick();
    void OnMouseMove(int x, int y);
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnRButtonDown(int x, int y);
    void OnMouseWheel(int x, int y, int delta);
    void OnKeyDown(int key);
    void OnOK() {}
    void OnCancel() { Quit(); }
    void OnCommand(int id, intptr_t lParam);
    void OnRestartUpdate();
    const CDib& Frame() const { return m_frame; }

    // ---- the message box in a window of its own ----
    // The open message box, null when none.
    CSkinMsgBox* OpenBox() { return m_box.get(); }
    // While the box stands in a window of its own (boxOpenedHook said so), the dialog leaves it
    // out of its frame and ignores its own mouse (the box is modal); the host hands the box the
    // mouse of the box's window, in the box's coordinates, through these.
    bool BoxWindowed() const { return m_box && m_boxWindowed; }
    // For a box opened before the host could show windows: whether it now stands in its own.
    void SetBoxWindowed(bool windowed) { m_boxWindowed = windowed && m_box; }
    void OnBoxMouseMove(int x, int y);
    void OnBoxLButtonDown(int x, int y);
    void OnBoxLButtonUp(int x, int y);
    // The window system closed the box's window: the box ends as with Esc.
    void OnBoxClose();

    // Button actions.
    void OpenWebPage();
    void OpenRegisterPage();
    void OpenPayPage();
    void OpenPatchPage();
    void StartClient();
    void Quit();
    // A request to end from outside (a signal): ends as Quit does, without asking anything. True
    // when a patch program runs and the launcher ends once its outcome is recorded; false when
    // the caller ends it now.
    bool EndRequested();

    // BitTorrent events, on the UI thread.
    void OnBtOpened(int error);
    void OnBtStatus(intptr_t) {}
    void OnBtProgress(BtProgressRecord* record);
    void DestroyBtDownloader();

    // ---- any thread ----
    // Requests the message box; blocks until it is closed (when called from a worker). With
    // `wait` also waits for the done flag. 0 for a null text, else 1.
    int ShowMessage(const char* text, bool wait = false);
    int ShowWarning(const char* text);
    // Ends the launcher: the UI thread's loop stops once pending message boxes are closed.
    void RequestQuit();
    void SetTitle();
    void SetStatus(const std::string& text);
    std::string Status();
    void Invalidate() { m_dirty = true; }
    // The BitTorrent sink's way in (WM_COMMAND from the library's threads).
    void PostCommand(int id, intptr_t lParam);
    bool OnUiThread() const { return std::this_thread::get_id() == m_uiThread; }
    const std::string& Link(UrlLink link) const { return m_links[link]; }
    void SetLink(UrlLink link, const std::string& address) { m_links[link] = address; }
    void SetStartEnabled(bool enabled);
    bool StartEnabled() const { return m_start.state != kButtonDisabled; }

    // ---- hooks of the host (and of tests) ----
    std::function<void(const std::string& text)> messageHook;  // shows a box in place of the skin's
    std::function<void()> quitHook;                            // ends the host's loop
    std::function<void(const std::string& url)> openUrlHook;   // opens a web page
    std::function<void(int dx, int dy)> moveWindowHook;        // drags the window
    std::function<void(const char* title)> titleHook;
    std::function<void(const std::string& text)> standardBoxHook;  // the plain system box
    // A box opened: true when the host shows it in a window of its own; closed (or replaced).
    std::function<bool(CSkinMsgBox& box)> boxOpenedHook;
    std::function<void()> boxClosedHook;
    std::function<void(int dx, int dy)> moveBoxHook;  // drags the box's own window
    std::atomic<int> quitRequests{0};
    std::vector<std::string> launcherArgs;  // the launcher's own arguments (after its name)

    // ---- shared state ----
    std::atomic<uint8_t> m_checkStarted{0};
    std::atomic<uint8_t> m_patchRunning{0};
    std::atomic<uint8_t> m_checkRunning{0};
    std::atomic<uint8_t> m_btActive{0};
    std::atomic<uint8_t> m_btFinished{0};
    WorkerHandle m_btThread;
    std::atomic<int64_t> m_btStartTime{0};
    std::atomic<int64_t> m_slotPos{0};
    char m_btFileName[100] = {};
    char m_btVersion[100] = {};
    std::atomic<int> m_btCycle{0};
    std::string m_slotArgs;  // guarded by m_shared; an address may be long
    std::string m_btArgs;    // guarded by m_shared
    char m_slotUrl[100] = {};
    char m_slotDigest[80] = {};  // SHA-256 of the patch program when the version page gives it
    std::atomic<int> m_reconnects{0};
    // Every version installed at the start of a check cycle of this run (guarded by m_shared): a
    // version page that offers one of them again would patch in a circle.
    std::vector<std::string> m_seenVersions;
    // A patch program runs (guarded by m_patchLock, which Quit takes too, so that no program
    // starts once the launcher is on its way out); a quit asked for meanwhile waits for its end.
    std::mutex m_patchLock;
    bool m_patchProgramRunning = false;
    std::atomic<uint8_t> m_quitAfterPatch{0};
    // A request to end came from outside: no box is shown any more (nobody would answer it).
    std::atomic<uint8_t> m_endRequested{0};
    char m_msgText[256] = {};
    WorkerHandle m_slotThread;
    WorkerHandle m_watchdogThread;
    std::atomic<int> m_cycle{0};
    int m_restartCount = 0;
    WorkerHandle m_checkThread;
    std::atomic<uint8_t> m_msgDone{0};
    CDib m_back;
    CDib m_pages[2];
    int m_nextPage = 0, m_shownPage = 0;
    int m_sliding = 0;
    int m_slideX = 0;
    CSkinButton m_register, m_pay, m_web, m_start, m_quit;
    CSkinButton* m_buttonOrder[5] = {};
    int m_buttonCount = 0;
    CSkinProgress m_progress;
    CSkinScrollBar m_scrollBar{559, 16, 22, 323, 264};
    uint8_t m_mouseDown = 0;
    CSkinTextBox m_textBox{140, 104, 300, 240};
    CHtmlCtrl m_page;
    CBtEventSink* m_btSink = nullptr;
    int m_showPage = 0;
    std::vector<RegionRect> m_region;
    std::mutex m_shared;  // guards the texts written by several threads

private:
    struct Request {
        enum Kind { Message, Quit, Command } kind;
        std::string text;
        int id = 0;
        intptr_t lParam = 0;
        std::shared_ptr<struct MessageWait> wait;
    };
    void Post(Request request);
    void DrainRequests();
    void OpenNextMessage();
    void CloseMessage();
    void CreateSkinButtons();
    void LayoutButtons();
    void OpenLink(UrlLink link);
    void DoQuit();
    // Raises the stop flag unless a patch program runs; true when one runs (the launcher then
    // ends after it).
    bool QuitAfterRunningPatch();

    std::string m_links[kLinkCount];
    std::unique_ptr<NamedMutex> m_mutex;
    std::unique_ptr<CFolderLock> m_folderLock;  // this game folder's launcher lock
    bool m_secondInstance = false;
    std::thread::id m_uiThread;
    char m_status[100] = {};
    CDib m_frame;
    std::vector<uint8_t> m_shape;
    uint32_t m_lastFrame = 0;
    bool m_framed = false;
    std::atomic<bool> m_dirty{true};
    uint32_t m_timerBase[2] = {};
    bool m_timerOn[2] = {};

    std::mutex m_queueLock;
    std::deque<Request> m_queue;
    std::deque<Request> m_messages;  // boxes waiting to be shown; the front one is open
    std::unique_ptr<CSkinMsgBox> m_box;
    bool m_boxWindowed = false;
    bool m_quitAfterMessages = false;
    bool m_dragging = false;
    int m_boxX = 180, m_boxY = 214;
    int m_dragX = 0, m_dragY = 0;
};

// Where the message box stands in the dialog's client area.
constexpr int kMsgBoxX = 180;
constexpr int kMsgBoxY = 214;
