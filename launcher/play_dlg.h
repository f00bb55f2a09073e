#pragma once
// The launcher's main dialog: the skin (back.bmp and its shape, five buttons, the progress bar,
// the status line), the page slide or the announcement page and the message boxes. It lives on
// the UI thread alone; what the update check and the download threads share with it lies in its
// CLauncherState, through which they reach it.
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
#include "launcher/launcher_state.h"
#include "launcher/msg_box.h"
#include "launcher/skin.h"
#include "launcher/worker.h"

class NamedMutex;
class CFolderLock;

// Page timers.
constexpr int kPageSwitchTimer = 3333;
constexpr int kPageStepTimer = 3334;

// The twelve play.ini [URLLINK] addresses.
enum UrlLink { kLinkGuest, kLinkHelp, kLinkWeb, kLinkRegister, kLinkPay, kLinkForum, kLinkExp, kLinkWelcome,
               kLinkPatch, kLinkAnnounce, kLinkManMaps, kLinkProducts, kLinkCount };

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
    // Composes a frame into Frame() unless fewer than 33 ms passed since the last (or `now`);
    // true when drawn.
    bool DrawFrame(bool now = false);
    // A paint request: the frame, and on the first one the start of the update check.
    bool OnPaint();
    void OnTimer(int id);
    // One turn of the host's loop: due timers, requests from other threads, painting.
    // Returns true when a new frame was drawn.
    bool Tick();
    // How long the host's loop may rest before the next Tick has anything to do: a timer due, a
    // change to draw once the frame limit allows. Workers end the rest themselves (their
    // requests and changes wake the loop).
    uint32_t MillisecondsUntilDue() const;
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

    // ---- the UI thread's own requests ----
    // Opens the message box (or queues it behind the open one); the caller goes on. 0 for a null
    // text, else 1.
    int ShowMessage(const char* text, bool wait = false);
    int ShowWarning(const char* text);
    // Ends the launcher: the loop stops once pending message boxes are closed.
    void RequestQuit();
    void SetTitle();
    void SetStatus(const std::string& text);
    std::string Status() const { return m_status; }
    void Invalidate() { m_state->Invalidate(); }
    const std::string& Link(UrlLink link) const { return m_links[link]; }
    void SetLink(UrlLink link, const std::string& address) { m_links[link] = address; }
    void SetStartEnabled(bool enabled);
    bool StartEnabled() const { return m_start.state != kButtonDisabled; }
    // What the dialog shares with its workers.
    CLauncherState& State() { return *m_state; }

    // ---- hooks of the host (and of tests) ----
    std::function<void()> quitHook;                            // ends the host's loop
    std::function<void(const std::string& url)> openUrlHook;   // opens a web page
    std::function<void(int dx, int dy)> moveWindowHook;        // drags the window
    std::function<void(const char* title)> titleHook;
    std::function<void(const std::string& text)> standardBoxHook;  // the plain system box
    // A box opened: true when the host shows it in a window of its own; closed (or replaced).
    std::function<bool(CSkinMsgBox& box)> boxOpenedHook;
    std::function<void()> boxClosedHook;
    std::function<void(int dx, int dy)> moveBoxHook;  // drags the box's own window
    // The simple beep that comes with every box as it opens; false while the host has no window
    // to beep with yet: a box opened before (a second launcher's refusal) beeps once it has
    // (PayOwedBeep).
    std::function<bool()> beepHook;
    void PayOwedBeep();
    std::atomic<int> quitRequests{0};
    std::vector<std::string> launcherArgs;  // the launcher's own arguments (after its name)

    // ---- the UI thread's state ----
    uint8_t m_checkStarted = 0;
    char m_msgText[256] = {};
    int m_restartCount = 0;
    uint8_t m_msgDone = 0;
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
    int m_showPage = 0;
    std::vector<RegionRect> m_region;

private:
    using Request = CLauncherState::Request;
    void DrainRequests();
    void OpenNextMessage();
    void CloseMessage();
    void CreateSkinButtons();
    void LayoutButtons();
    void OpenLink(UrlLink link);
    void DoQuit();
    // Writes what a box tells the player into the log.
    void NoteMessage(const char* text);
    // Starts a check cycle's worker and logs the line with its number.
    void StartUpdateCheck(const char* logLine);
    // Raises the stop flag unless a patch program runs; true when one runs (the launcher then
    // ends after it).
    bool QuitAfterRunningPatch();

    std::string m_links[kLinkCount];
    std::unique_ptr<NamedMutex> m_mutex;
    std::unique_ptr<CFolderLock> m_folderLock;  // this game folder's launcher lock
    bool m_secondInstance = false;
    LauncherState m_state;
    char m_status[100] = {};
    CDib m_frame;
    std::vector<uint8_t> m_shape;
    uint32_t m_lastFrame = 0;
    bool m_framed = false;
    uint32_t m_timerBase[2] = {};
    bool m_timerOn[2] = {};

    std::deque<Request> m_messages;  // boxes waiting to be shown; the front one is open
    std::unique_ptr<CSkinMsgBox> m_box;
    bool m_boxWindowed = false;
    bool m_beepOwed = false;
    bool m_quitAfterMessages = false;
    bool m_dragging = false;
    int m_boxX = 180, m_boxY = 214;
    int m_dragX = 0, m_dragY = 0;
};

// Where the message box stands in the dialog's client area.
constexpr int kMsgBoxX = 180;
constexpr int kMsgBoxY = 214;
