#include "launcher/play_dlg.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/bt_download.h"
#include "launcher/common.h"
#include "launcher/folder_lock.h"
#include "launcher/patch_run.h"
#include "launcher/update_check.h"
#include "platform/engine/font.h"
#include "platform/engine/messages.h"
#include "platform/win32/clock.h"
#include "platform/win32/named_mutex.h"
#include "platform/win32/path.h"
#include "platform/win32/profile.h"

namespace {
const char* const kLinkKeys[kLinkCount] = {"Guest", "Help",   "Web",      "Register", "Pay",     "Forum",
                                           "Exp",   "Welcome", "Patch",   "Announce", "ManMaps", "Products"};
const char kDefaultWelcome[] = "http://www.vesk-online.example/welcome.txt";

// The page area.
constexpr int kPageX = 45, kPageY = 176, kPageW = 560, kPageH = 316;
// The status line stands left of the Quit button, in the status strip (which ends at y 574):
// a text wider than that room goes on below it, broken after a blank where it can be. The skin
// lays a light plate under the room (x 44 to 403, y 515 to 566) for its black letters.
constexpr int kStatusX = 46, kStatusY = 517, kStatusRight = 403, kStatusBottom = 574, kStatusLineHeight = 16;
constexpr int kStatusLines = (kStatusBottom - kStatusY) / kStatusLineHeight;
constexpr int kPlateX = kStatusX - 2, kPlateY = kStatusY - 2, kPlateW = kStatusRight + 1 - kPlateX,
              kPlateH = kStatusLines * kStatusLineHeight + 4;
// Where a text goes on beyond what is shown.
const char kCutSign[] = "...";

// The bytes of the one character at `text` (a GBK pair or a single byte).
size_t CharBytes(const char* text) { return uint8_t(text[0]) >= 0x80 && text[1] ? 2 : 1; }

int CharAdvance(WFont& font, const char* text) {
    const uint32_t code = CharBytes(text) == 2 ? uint32_t(uint8_t(text[0])) << 8 | uint8_t(text[1]) : uint8_t(text[0]);
    return GlyphAdvance(font, code);
}

// How many bytes of `text` fit in `room` pixels (at least one character), and the last blank
// among them (0 when none).
size_t FittingBytes(WFont& font, const char* text, int room, size_t* lastBlank) {
    size_t end = 0;
    int width = 0;
    *lastBlank = 0;
    while (text[end]) {
        const int advance = CharAdvance(font, text + end);
        if (end > 0 && width + advance > room) break;
        if (text[end] == ' ') *lastBlank = end;
        width += advance;
        end += CharBytes(text + end);
    }
    return end;
}

// Draws the status text within the room left of the lower buttons, line by line: a line breaks
// after its last blank unless the word that follows is wider than a whole line (an address, a
// long version), which goes on where the room ends. A text longer than the room's lines ends in
// the cut sign.
void DrawStatus(CDib& frame, const char* text) {
    WFont& font = LauncherFont();
    const int room = kStatusRight - kStatusX;
    for (int line = 0; *text && line < kStatusLines; ++line) {
        size_t lastBlank = 0;
        const size_t end = FittingBytes(font, text, room, &lastBlank);
        size_t cut = end;
        if (text[end] && lastBlank > 0) {
            size_t blank = 0;
            const char* word = text + lastBlank + 1;
            const size_t wordEnd = std::strcspn(word, " ");
            if (FittingBytes(font, word, room, &blank) >= wordEnd) cut = lastBlank;
        }
        std::string shown(text, cut);
        const char* rest = text + cut;
        while (*rest == ' ') ++rest;
        if (*rest && line + 1 == kStatusLines) {
            // The last line: what it holds, less what the sign needs.
            size_t blank = 0;
            shown.resize(FittingBytes(font, text, room - TextWidth(font, kCutSign), &blank));
            shown += kCutSign;
        }
        frame.DrawText(font, shown.c_str(), kStatusX, kStatusY + line * kStatusLineHeight, 0);
        text = rest;
    }
}
}  // namespace

CPlayDlg::CPlayDlg() : m_state(CLauncherState::Create()) {
    m_progress.Init(193, 192, 194);
    const std::string ini = LauncherPath("play.ini");
    for (int i = 0; i < kLinkCount; ++i) {
        char value[512];
        GetPrivateProfileString("URLLINK", kLinkKeys[i], i == kLinkWelcome ? kDefaultWelcome : "http://", value,
                                sizeof value, ini.c_str());
        m_links[i] = value;
    }
    // One launcher works in a game folder at a time, whoever started it: its lock lies in the
    // folder. A second launcher of the folder only says that one runs; launchers of other
    // folders go their own ways.
    m_folderLock = std::make_unique<CFolderLock>(LauncherPath("play.lock"));
    std::string lockError;
    const CFolderLock::Result lock = m_folderLock->TryTake(&lockError);
    if (lock == CFolderLock::kHeld) {
        m_secondInstance = true;
        OwnLauncherLog(false);
        ShowMessage(TranslateText("Please don't run two update program at the same time."));
        RequestQuit();
        return;
    }
    // The runtime folder's mutex still tells the user's other programs that a launcher runs.
    OwnLauncherLog(true);
    m_mutex = NamedMutex::Create("kvplay.exe", true);
    m_state->m_cycle = 0;
    // A patch run an earlier launcher recorded and that is not settled yet (its program still
    // runs and writes into that launcher's log, or it ended while no launcher watched it, or
    // its version waits to be stored): the log stays, so that what the program said and what
    // that launcher saw can be read until this launcher has settled the run.
    const PatchOutcome earlier = RecordedPatchRun(LauncherFolder());
    if (earlier.kind == PatchOutcome::kNoRecord) {
        DeleteResolvedFile(LauncherPath("log.txt").c_str());
    } else if (earlier.kind == PatchOutcome::kUnknown && RecordedProgramAlive(earlier)) {
        WriteLauncherLogF("log.txt kept: the patch program %s of an earlier launcher still writes into it\n",
                          earlier.program.c_str());
    } else {
        WriteLauncherLogF("log.txt kept: the run of the patch program %s of an earlier launcher is not settled yet\n",
                          earlier.program.c_str());
    }
    WriteLauncherLog("Auto-patch is being processed.\n");
    if (lock == CFolderLock::kUnavailable)
        WriteLauncherLogF("The game folder cannot be locked (%s): another launcher would not be kept out\n",
                          lockError.c_str());
}

CPlayDlg::~CPlayDlg() {
    // From here on no worker reaches the dialog: a worker that waits for a box wakes, and what
    // the workers still post is dropped. They keep the state they co-own.
    m_state->Close();
    m_page.Destroy();
}

void CPlayDlg::OnInitDialog() {
    m_buttonCount = 0;
    m_mouseDown = 0;
    if (!m_back.LoadFile(LauncherFolder() + "/back.bmp")) {
        // Without back.bmp the launcher still works: a plain panel of the usual size.
        // The corner stays black, the key colour of the shape.
        m_back.Create(650, 578);
        m_back.Fill(3, 3, 644, 572, Rgb565(60, 80, 120));
        m_back.Frame(3, 3, 644, 572, Rgb565(200, 200, 220));
        m_back.Fill(3 + kPageX, 3 + kPageY, kPageW, kPageH, Rgb565(40, 55, 90));
        // The black status letters lie on a light plate, as on the game's own skin.
        m_back.Fill(3 + kPlateX, 3 + kPlateY, kPlateW, kPlateH, Rgb565(215, 215, 255));
    }
    m_region = RegionFromBitmap(m_back);
    m_shape = RegionMask(m_region, m_back.Width(), m_back.Height());
    m_status[0] = 0;
    // A second launcher only says that one runs already: it fetches no announcement either.
    if (m_links[kLinkAnnounce].size() > 7 && !m_secondInstance) {
        m_showPage = 1;
        m_page.ReplaceStatic(kPageX, kPageY, kPageW, kPageH);
        m_page.SetChangeHook([state = m_state] { state->Invalidate(); });
        m_page.Navigate(m_links[kLinkAnnounce]);
    } else {
        m_pages[0].LoadFile(LauncherFolder() + "/page.bmp");
        m_pages[1].LoadFile(LauncherFolder() + "/page2.bmp");
        uint32_t now = timeGetTime();
        m_timerOn[0] = m_timerOn[1] = true;
        m_timerBase[0] = m_timerBase[1] = now;
        m_nextPage = 1;
        m_shownPage = 0;
        m_sliding = 1;
        m_slideX = 0;
        Invalidate();
    }
    m_state->m_btActive = 0;
    m_state->m_btFinished = 0;
    m_restartCount = 0;
    CreateSkinButtons();
    LayoutButtons();
    m_framed = false;
    m_lastFrame = 0;
}

void CPlayDlg::CreateSkinButtons() {
    m_web.LoadBitmaps(146, 189, 190, 191);
    m_register.LoadBitmaps(134, 185, 186, 187);
    m_pay.LoadBitmaps(147, 181, 182, 183);
    m_quit.LoadBitmaps(154, 162, 161, 163);
    m_start.LoadBitmaps(153, 157, 158, 159);
    m_web.action = [this] { OpenWebPage(); };
    m_register.action = [this] { OpenRegisterPage(); };
    m_pay.action = [this] { OpenPayPage(); };
    m_quit.action = [this] { Quit(); };
    m_start.action = [this] { StartClient(); };
}

void CPlayDlg::LayoutButtons() {
    struct Place {
        CSkinButton* button;
        int x, y, w, h, state;
    } places[] = {{&m_web, 134, 142, 73, 24, kButtonNormal},   {&m_register, 213, 142, 73, 24, kButtonNormal},
                  {&m_pay, 292, 142, 73, 24, kButtonNormal},   {&m_quit, 407, 517, 80, 41, kButtonNormal},
                  {&m_start, 512, 517, 80, 41, kButtonDisabled}};
    for (int i = 0; i < 5; ++i) {
        Place& p = places[i];
        p.button->x = p.x;
        p.button->y = p.y;
        p.button->width = p.w;
        p.button->height = p.h;
        p.button->state = p.state;
        m_buttonOrder[i] = p.button;
    }
    m_progress.x = 46;
    m_progress.y = 499;
    m_progress.cellCount = 50;
    m_buttonCount = 5;
}

void CPlayDlg::SetStartEnabled(bool enabled) {
    m_start.state = enabled ? kButtonNormal : kButtonDisabled;
    Invalidate();
}

bool CPlayDlg::DrawFrame(bool at) {
    uint32_t now = timeGetTime();
    if (!at && m_framed && now - m_lastFrame < 33) return false;
    const int width = m_back.Width() > 3 ? m_back.Width() - 3 : 1;
    const int height = m_back.Height() > 3 ? m_back.Height() - 3 : 1;
    if (m_frame.Width() != width || m_frame.Height() != height) m_frame.Create(width, height);
    m_frame.Blit(m_back, 3, 3, 0, 0, width, height);
    for (int i = 0; i < m_buttonCount; ++i) m_buttonOrder[i]->Draw(m_frame);
    m_progress.SetPercent(m_state->Progress());
    m_progress.Draw(m_frame);
    if (!m_showPage) {
        if (m_pages[m_shownPage].Valid()) m_frame.Blit(m_pages[m_shownPage], 0, 0, kPageX, kPageY, kPageW, kPageH);
        if (m_sliding) {
            if (m_slideX >= kPageW) {
                m_sliding = 0;
                m_slideX = 0;
            } else {
                m_slideX += 3;
                if (m_slideX >= 554) m_shownPage = m_nextPage;
                Invalidate();
            }
            if (m_pages[m_nextPage].Valid()) m_frame.Blit(m_pages[m_nextPage], 0, 0, kPageX, kPageY, m_slideX, kPageH);
        }
    } else {
        m_page.Draw(m_frame);
    }
    DrawStatus(m_frame, m_status);
    // Outside the window's shape nothing of the dialog shows.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t i = size_t(y + 3) * m_back.Width() + size_t(x + 3);
            if (i < m_shape.size() && !m_shape[i]) m_frame.Row(y)[x] = 0;
        }
    if (m_box && !m_boxWindowed) m_box->Paint(m_frame, m_boxX, m_boxY, true);
    m_lastFrame = now;
    m_framed = true;
    return true;
}

bool CPlayDlg::OnPaint() {
    bool drawn = DrawFrame();
    // A second launcher checks nothing: the first one patches this folder, and this one only
    // shows its refusal and quits.
    if (!m_checkStarted && !m_secondInstance) {
        m_checkStarted = 1;
        StartUpdateCheck("Creat Executive Command Thread");
    }
    return drawn;
}

void CPlayDlg::OnTimer(int id) {
    if (id == kPageSwitchTimer) {
        m_sliding = 1;
        m_nextPage = m_nextPage ? 0 : 1;
        Invalidate();
    } else if (id == kPageStepTimer) {
        // The step timer drives a slide; between slides the page stands still and costs nothing.
        if (m_sliding) Invalidate();
    }
}

uint32_t CPlayDlg::MillisecondsUntilDue() const {
    const uint32_t now = timeGetTime();
    auto until = [now](uint32_t from, uint32_t period) {
        const uint32_t since = now - from;
        return since >= period ? 0u : period - since;
    };
    uint32_t due = kNothingDueMs;
    if (m_timerOn[0]) due = std::min(due, until(m_timerBase[0], 25000));
    // The step timer only matters during a slide.
    if (m_timerOn[1] && m_sliding) due = std::min(due, until(m_timerBase[1], 10));
    if (m_state->Dirty() || !(m_checkStarted || m_secondInstance)) due = std::min(due, m_framed ? until(m_lastFrame, 33) : 0u);
    if (BoxWindowed()) due = std::min(due, m_box->MillisecondsUntilPaint());
    return due;
}

bool CPlayDlg::Tick() {
    uint32_t now = timeGetTime();
    const int ids[2] = {kPageSwitchTimer, kPageStepTimer};
    const uint32_t periods[2] = {25000, 10};
    for (int i = 0; i < 2; ++i)
        if (m_timerOn[i] && now - m_timerBase[i] >= periods[i]) {
            m_timerBase[i] = now;
            OnTimer(ids[i]);
        }
    DrainRequests();
    m_progress.SetPercent(m_state->Progress());
    // Only what changed is drawn again: an open box that waits for the player, like the idle
    // dialog, costs nothing until the mouse, a worker or a timer changes something.
    if (!m_state->TakeDirty() && (m_checkStarted || m_secondInstance)) return false;
    if (OnPaint()) return true;
    // Too soon after the last frame: drawn in a later turn.
    Invalidate();
    return false;
}

void CPlayDlg::OnMouseMove(int x, int y) {
    if (m_box) {
        if (m_boxWindowed) return;
        if (m_box->Dragging()) {
            // The box follows the pointer while it is dragged by its body.
            m_boxX += x - m_dragX;
            m_boxY += y - m_dragY;
            m_dragX = x;
            m_dragY = y;
        } else {
            m_box->OnMouseMove(x - m_boxX, y - m_boxY);
        }
        Invalidate();
        return;
    }
    if (m_dragging && (m_mouseDown)) {
        if (moveWindowHook) moveWindowHook(x - m_dragX, y - m_dragY);
        return;
    }
    for (int i = 0; i < m_buttonCount; ++i) {
        CSkinButton* b = m_buttonOrder[i];
        if (b->state == kButtonHover || b->state == kButtonPressed) b->state = kButtonNormal;
    }
    for (int i = 0; i < m_buttonCount; ++i) {
        CSkinButton* b = m_buttonOrder[i];
        if (b->state != kButtonDisabled && b->Contains(x, y)) {
            b->state = kButtonHover;
            break;
        }
    }
    Invalidate();
}

void CPlayDlg::OnLButtonDown(int x, int y) {
    if (m_box) {
        if (m_boxWindowed) return;
        m_box->OnLButtonDown(x - m_boxX, y - m_boxY);
        m_dragX = x;
        m_dragY = y;
        Invalidate();
        return;
    }
    m_mouseDown = 1;
    bool hit = false;
    for (int i = 0; i < m_buttonCount; ++i) {
        CSkinButton* b = m_buttonOrder[i];
        if (b->state == kButtonDisabled) continue;
        b->state = kButtonNormal;
        if (!hit && b->Contains(x, y)) {
            b->state = kButtonPressed;
            hit = true;
        }
    }
    if (!hit && m_showPage && m_page.OnLButtonDown(x, y)) hit = true;
    if (!hit) {
        // A press anywhere else drags the window.
        m_dragging = true;
        m_dragX = x;
        m_dragY = y;
    }
    Invalidate();
}

void CPlayDlg::OnLButtonUp(int x, int y) {
    if (m_box) {
        if (m_boxWindowed) return;
        if (m_box->OnLButtonUp(x - m_boxX, y - m_boxY)) CloseMessage();
        Invalidate();
        return;
    }
    m_mouseDown = 0;
    m_dragging = false;
    CSkinButton* clicked = nullptr;
    for (int i = 0; i < m_buttonCount; ++i) {
        CSkinButton* b = m_buttonOrder[i];
        if (b->state == kButtonDisabled) continue;
        b->state = kButtonNormal;
        if (!clicked && b->Contains(x, y)) {
            b->state = kButtonHover;
            clicked = b;
        }
    }
    Invalidate();
    if (clicked && clicked->action) clicked->action();
}

void CPlayDlg::OnBoxMouseMove(int x, int y) {
    if (!BoxWindowed()) return;
    // A box dragged by its body moves its window, which keeps the pointer where it was pressed.
    if (m_box->Dragging()) {
        if (moveBoxHook) moveBoxHook(x - m_dragX, y - m_dragY);
        return;
    }
    m_box->OnMouseMove(x, y);
}

void CPlayDlg::OnBoxLButtonDown(int x, int y) {
    if (!BoxWindowed()) return;
    m_box->OnLButtonDown(x, y);
    m_dragX = x;
    m_dragY = y;
}

void CPlayDlg::OnBoxLButtonUp(int x, int y) {
    if (BoxWindowed() && m_box->OnLButtonUp(x, y)) CloseMessage();
}

void CPlayDlg::OnBoxClose() {
    if (m_box) CloseMessage();
}

void CPlayDlg::OnRButtonDown(int x, int y) {
    if (m_showPage) m_page.OnRButtonDown(x, y);
}

void CPlayDlg::OnMouseWheel(int x, int y, int delta) {
    if (!m_box && m_showPage && m_page.OnMouseWheel(x, y, delta)) Invalidate();
}

void CPlayDlg::OnKeyDown(int key) {
    if (m_box) {
        if (m_box->OnKeyDown(key)) CloseMessage();
        return;
    }
    if (key == VK_ESCAPE) OnCancel();
    else if (key == VK_RETURN) OnOK();
}

// ---- requests ----

int CPlayDlg::ShowMessage(const char* text, bool) {
    m_msgDone = 0;
    if (!text) return 0;
    if (m_state->m_endRequested) {
        // The launcher ends on a request from outside: a box would keep it waiting for an answer
        // that never comes. The text goes to the log.
        WriteLauncherLogF("Not shown while ending: %s\n", text);
        m_msgDone = 1;
        return 1;
    }
    NoteMessage(text);
    // The box opens over the dialog and the caller goes on; a quit asked for meanwhile waits
    // until the box is closed.
    m_messages.push_back(Request{Request::Message, text, 0, 0, nullptr, nullptr});
    if (!m_box) OpenNextMessage();
    return 1;
}

int CPlayDlg::ShowWarning(const char* text) { return ShowMessage(TranslateText(text)); }

void CPlayDlg::RequestQuit() {
    ++quitRequests;
    if (m_box || !m_messages.empty()) m_quitAfterMessages = true;
    else DoQuit();
}

void CPlayDlg::NoteMessage(const char* text) {
    // The log keeps what the player is told: a launcher that ends on a refusal leaves its reason
    // as the last line. (A second launcher of the folder leaves the first one's log alone.)
    if (!m_secondInstance) WriteLauncherLogF("Notice: %s\n", text);
}

void CPlayDlg::DoQuit() {
    if (quitHook) quitHook();
}

void CPlayDlg::DrainRequests() {
    for (Request& r : m_state->TakeRequests()) {
        switch (r.kind) {
        case Request::Message:
            if (m_state->m_endRequested) {
                WriteLauncherLogF("Not shown while ending: %s\n", r.text.c_str());
                m_state->Answer(r.wait);
                break;
            }
            NoteMessage(r.text.c_str());
            m_messages.push_back(std::move(r));
            if (!m_box) OpenNextMessage();
            break;
        case Request::Quit:
            RequestQuit();
            break;
        case Request::Command:
            OnCommand(r.id, r.lParam);
            break;
        case Request::Call:
            if (r.call) r.call(*this);
            break;
        }
    }
}

void CPlayDlg::OpenNextMessage() {
    if (m_messages.empty()) return;
    // The box shows at most 255 bytes of its text.
    CopyText(m_msgText, sizeof m_msgText, m_messages.front().text);
    m_box = std::make_unique<CSkinMsgBox>(m_msgText);
    m_boxX = kMsgBoxX;
    m_boxY = kMsgBoxY;
    m_box->OnInitDialog(LauncherFolder());
    m_boxWindowed = boxOpenedHook && boxOpenedHook(*m_box);
    // Every box opens with the system's simple beep.
    m_beepOwed = !beepHook || !beepHook();
    Invalidate();
}

void CPlayDlg::PayOwedBeep() {
    if (m_beepOwed && beepHook && beepHook()) m_beepOwed = false;
}

void CPlayDlg::CloseMessage() {
    if (m_messages.empty()) return;
    std::shared_ptr<CLauncherState::MessageWait> wait = m_messages.front().wait;
    m_messages.pop_front();
    if (boxClosedHook) boxClosedHook();
    m_box.reset();
    m_boxWindowed = false;
    m_msgDone = 1;
    m_state->Answer(wait);
    if (!m_messages.empty()) OpenNextMessage();
    else if (m_quitAfterMessages) DoQuit();
    Invalidate();
}

void CPlayDlg::StartUpdateCheck(const char* logLine) {
    // The line that names the check's thread is written before the thread does anything, so the
    // log reads in the order things happened: the thread made, then what it found.
    WorkerHandle check = m_state->Start([](const LauncherState& state) { return UpdateCheckThread(*state); },
                                        [logLine](int id) { WriteLauncherLogF("%s%d\n", logLine, id); });
    if (!check) return;
    std::lock_guard<std::mutex> lock(m_state->m_shared);
    m_state->m_checkThread = check;
}

void CPlayDlg::OnCommand(int id, intptr_t lParam) {
    switch (id) {
    case kBtOpenedCommand: OnBtOpened(int(lParam)); break;
    case kBtStatusCommand: OnBtStatus(lParam); break;
    case kBtProgressCommand: OnBtProgress(reinterpret_cast<BtProgressRecord*>(lParam)); break;
    default: break;
    }
}

void CPlayDlg::OnRestartUpdate() {
    if (m_restartCount >= 10 || m_secondInstance) return;
    m_checkStarted = 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    m_state->m_cycle = 0;
    StartUpdateCheck("Download server.lst failed，reconnect and create thread");
    ++m_restartCount;
}

void CPlayDlg::SetTitle() {
    char title[256];
    std::snprintf(title, sizeof title, "%s", "Vesk Auto-patching");
    if (titleHook) titleHook(title);
}

void CPlayDlg::SetStatus(const std::string& text) {
    if (text.size() < sizeof m_status) {
        CopyText(m_status, sizeof m_status, text);
    } else {
        // A text longer than the line holds ends in the cut sign, never cut off silently (and
        // never inside a two-byte character).
        const size_t room = sizeof m_status - sizeof kCutSign;
        size_t kept = 0;
        while (kept < room && kept + CharBytes(text.c_str() + kept) <= room) kept += CharBytes(text.c_str() + kept);
        CopyText(m_status, sizeof m_status, text.substr(0, kept) + kCutSign);
    }
    Invalidate();
}
