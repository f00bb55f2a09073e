#include "client/login/server_wnd.h"

#include <climits>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <map>
#include <mutex>
#include <vector>

#include "client/login/login_common.h"
#include "client/login/login_conversation.h"
#include "client/login/server_load_states.h"
#include "client/login/text_file.h"
#include "client/ui/button.h"
#include "client/ui/picture.h"
#include "platform/engine/bitmap.h"
#include "client/shell/damaged_files.h"
#include "client/shell/connection_settings.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/shell/startup.h"
#include "client/shell/title.h"
#include "client/login/login_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/game/win_game.h"
#include "client/ui/emote_icons.h"
#include "client/ui/input_focus.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "platform/win32/profile.h"

CServerWnd* g_serverWnd = nullptr;

struct CServerWnd::Art {
    WAlphaBitmap background;
    bool hasBackground = false;
    CPicture listBack;
    CPicture bars[3];  // group, server and recent thumbs
    CPicture selGroup;
    CPicture selServer;
    CPicture selRecent;
    CPicture loadPics[4];
};

int CServerWnd::ThumbHeight(int list) const { return list >= 0 && list < 3 ? m_art->bars[list].m_height : 0; }
ServerProbeTarget g_serverProbeTargets[kMaxServerGroups];
CPingProbe g_serverProbes[kServerProbeCount];
std::atomic<uint32_t> g_serverPingRoundTime{0};

// What a page and its two threads share. The threads co-own it, so nothing they touch goes with
// the page: they read the two flags and leave their results here, and the page takes them in its
// frame (CServerWnd::TakeThreadResults).
struct ServerListMailbox {
    std::atomic<uint8_t> stop{0};  // ends both threads
    std::atomic<uint8_t> open{0};  // the page is shown: the load thread reloads only then
    std::mutex lock;
    // Under the lock: the load states of the last zo.xml walked, one row per group, and when its
    // load began (waiting until the page takes them); the latest latency of every probe slot
    // measured since the page last looked.
    std::vector<std::array<int32_t, kMaxGroupServers>> loadStates;
    bool loadStatesWaiting = false;
    uint32_t loadTime = 0;
    std::map<int, int32_t> latencies;
};

namespace {

constexpr int kTrackTop = 171;
constexpr int kTrackBottom = 458;
constexpr int kRecentTrackTop = 527;
constexpr int kRecentTrackBottom = 592;
constexpr int kRowColour = 0xFFD012;
constexpr int kChosenColour = 0xFFFFFF;
constexpr int kVersionColour = 0xFFD012;
constexpr int kButtonSound = 2024;

struct LoadStateText {
    const char* text;
    int colour;
};
constexpr LoadStateText kLoadStates[4] = {
    {"Free", 0x00FE00}, {"Good", 0xFFFF00}, {"Busy", 0xFF8040}, {"Full", 0xFF0000}};

void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y) {
    if (!picture.m_data) return;
    canvas.SetPos(x, y).Draw(picture.m_sprite, kDrawOpaque);
}

void PlainText(int x, int y, const char* text, int colour) {
    if (g_mainWindow) g_mainWindow->DrawPlainText(x, y, text, colour);
}

// The longest start of `text`, in whole characters (a GBK pair counts as one), that the plain
// text font draws within `room` pixels: a name as long as server.lst allows stays in its column
// and off the texts and pictures beside it.
std::string Fitting(const char* text, int room) {
    std::string shown = text ? text : "";
    if (!g_mainWindow) return shown;
    while (!shown.empty() && g_mainWindow->PlainTextWidth(shown.c_str()) > room) {
        size_t last = 0;
        for (size_t i = 0; i < shown.size(); i += uint8_t(shown[i]) >= 0x80 && i + 1 < shown.size() ? 2 : 1) last = i;
        shown.resize(last);
    }
    return shown;
}

void WrappedText(int x, int y, const char* text, int colour) {
    if (!g_mainWindow) return;
    g_mainWindow->DrawTextWrapped(x + g_mainWindow->m_viewX, y + g_mainWindow->m_viewY, WString(text), colour, 0,
                                  false, true, false, nullptr);
}

int PointX(LPARAM lParam) { return CWidget::MouseX(lParam); }
int PointY(LPARAM lParam) { return CWidget::MouseY(lParam); }

// The text between the first and the last character of a header line, at most 19 characters.
void HeaderName(const char* line, char (&name)[kServerTextSize]) {
    const size_t length = std::strlen(line);
    const size_t inner = length >= 2 ? length - 2 : 0;
    const size_t n = std::min(inner, sizeof name - 1);
    std::memcpy(name, line + 1, n);
    name[n] = 0;
}

// The probe line: host before the first blank, group id after it.
void ProbeLine(const char* line, ServerGroupEntry& group) {
    const char* blank = std::strchr(line, ' ');
    const size_t hostLength = blank ? size_t(blank - line) : std::strlen(line);
    const size_t n = std::min(hostLength, sizeof group.probeHost - 1);
    std::memcpy(group.probeHost, line, n);
    group.probeHost[n] = 0;
    group.id = blank ? std::atoi(blank + 1) : 0;
}

// A server line "name address id port1 port2 port3 port4"; fields that do not scan stay empty.
void ServerLine(const char* line, ServerGroupEntry& group, int index) {
    char name[100] = {};
    char address[100] = {};
    int id = 0;
    int ports[4] = {};
    std::sscanf(line, "%99s %99s %d %d %d %d %d", name, address, &id, &ports[0], &ports[1], &ports[2], &ports[3]);
    CopyLoginText(group.serverNames[index], name);
    CopyLoginText(group.addresses[index], address);
    group.serverIds[index] = id;
    for (int p = 0; p < 4; ++p) group.ports[index][p] = ports[p];
    group.ports[index][4] = 0;
    group.loadStates[index] = kLoadFull;
}

// Sleeps in short steps so that a stop request ends the wait soon.
void PauseUnlessStopped(const ServerListMailbox& mailbox, int ms) {
    for (int waited = 0; waited < ms && !mailbox.stop; waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Downloads and walks zo.xml over the thread's own copy of the group table; a walked file's
// states go to the mailbox. Returns when the load began.
uint32_t LoadStatesOnce(ServerListMailbox& mailbox, CServerLoadStates& walker,
                        const std::vector<ServerGroupEntry>& groups) {
    const uint32_t began = timeGetTime();
    if (walker.DownloadLoadStates() != 1) return began;
    std::lock_guard<std::mutex> lock(mailbox.lock);
    mailbox.loadStates.resize(groups.size());
    for (size_t g = 0; g < groups.size(); ++g)
        std::copy(std::begin(groups[g].loadStates), std::end(groups[g].loadStates), mailbox.loadStates[g].begin());
    mailbox.loadStatesWaiting = true;
    mailbox.loadTime = began;
    return began;
}

// At once, then every 20 s while the page is shown. `groups` is the page's table as it was when
// the thread started (empty without server.lst: files are still fetched, nothing is walked).
void LoadStateThread(std::shared_ptr<ServerListMailbox> mailbox, std::vector<ServerGroupEntry> groups) {
    CServerLoadStates walker;
    walker.SetGroups(groups.empty() ? nullptr : groups.data(), groups.empty() ? -1 : int32_t(groups.size()));
    walker.SetStopFlag(&mailbox->stop);
    uint32_t lastLoad = LoadStatesOnce(*mailbox, walker, groups);
    while (!mailbox->stop) {
        if (timeGetTime() - lastLoad > kServerRefreshMs && mailbox->open)
            lastLoad = LoadStatesOnce(*mailbox, walker, groups);
        PauseUnlessStopped(*mailbox, 500);
    }
}

// Rounds over the probe targets the page had when the thread started; each group's latency
// goes to the mailbox as soon as its probe ends.
void PingThread(std::shared_ptr<ServerListMailbox> mailbox, std::array<ServerProbeTarget, kMaxServerGroups> targets) {
    while (!mailbox->stop) {
        const uint32_t last = g_serverPingRoundTime;
        if (last != 0 && timeGetTime() - last < kServerRefreshMs) {
            PauseUnlessStopped(*mailbox, 100);
            continue;
        }
        g_serverPingRoundTime = std::max<uint32_t>(timeGetTime(), 1);
        for (const ServerProbeTarget& target : targets) {
            if (mailbox->stop) break;
            if (target.pingCount == 0) continue;
            const int slot = target.groupIndex * kMaxGroupServers + target.serverIndex;
            if (slot < 0 || slot >= kServerProbeCount) continue;
            // One probe at a time, on a thread of its own that is waited for.
            CPingProbe probe;
            std::thread prober([&probe, &target] { probe.Ping(unsigned(target.pingCount), target.host); });
            prober.join();
            std::lock_guard<std::mutex> lock(mailbox->lock);
            mailbox->latencies[slot] = probe.Result();
        }
    }
}

}  // namespace

CServerWnd::CServerWnd(void*, int, int, int, int) : CWidget(0, 0, kGameAreaWidth, kGameAreaHeight) {
    m_homeX = 0;
    m_homeY = 0;
    g_serverPortIndex = 0;
    m_art = new Art;

    WFile::OpenDataFile("menu/server.dat");
    WFile::OpenDataFile("menu/share.dat");
    {
        WFile file;
        if (file.Load("menu/server/back.tga") == 0)
            m_art->hasBackground = m_art->background.LoadTGA(file.GetData(), size_t(file.GetSize()));
        if (file.IsOpen() && !m_art->hasBackground) ReportDamagedFile("menu/server/back.tga", "not a TGA picture");
    }
    m_art->listBack.LoadTcb("menu/server/listback.tcb");
    for (CPicture& bar : m_art->bars) bar.LoadTcb("menu/server/bar.tcb");
    m_art->selGroup.LoadTcb("menu/server/sel.tcb");
    m_art->selServer.LoadTcb("menu/server/sel1.tcb");
    m_art->selRecent.LoadTcb("menu/server/sel2.tcb");
    for (int i = 0; i < 4; ++i) {
        char path[40];
        std::snprintf(path, sizeof path, "menu/server/load%d.tcb", i);
        m_art->loadPics[i].LoadTcb(path);
    }

    auto makeButton = [this](int x, int y, const char* image, ButtonCallback callback) {
        auto* button = new CImageButton(this, x, y, 0, 0, nullptr, "Arial", 700, 13, 6, 0, 0);
        button->SetImage(image);
        button->m_onClick = callback;
        return button;
    };
    m_enterButton = makeButton(705, 457, "menu/server/enter.tca", &CServerWnd::OnEnter);
    m_exitButton = makeButton(705, 506, "menu/server/exit.tca", &CServerWnd::QuitClient);
    m_downButton = makeButton(565, 490, "menu/server/down.tca", &CServerWnd::ToggleRecentList);
    m_buttons[0] = m_enterButton;
    m_buttons[1] = m_exitButton;
    m_buttons[2] = m_downButton;

    m_mailbox = std::make_shared<ServerListMailbox>();
    std::memset(g_serverProbeTargets, 0, sizeof g_serverProbeTargets);
    m_recentCount = 0;
    std::memset(m_recent, 0, sizeof m_recent);
    WFile::CloseDataFile("menu/server.dat");

    if (ReadServerList(kServerListFile)) {
        if (m_groupCount > 0) StartPingThread();
        m_selServer = -1;
        m_groupTop = 0;
        m_groupBottom = std::min(kGroupRows, m_groupCount);
        m_serverTop = 0;
        m_selRecent = -1;
        LoadRecentServers();
        if (m_recentCount > 0) m_selRecent = m_recentTop = m_recentCount - 1;
        ChooseFromSettings();
    }
    m_dirty = 1;
}

CServerWnd::~CServerWnd() {
    StopThreads();
    for (CImageButton*& button : m_buttons) {
        if (g_hoveredImageButton == button) g_hoveredImageButton = nullptr;
        delete button;
        button = nullptr;
    }
    m_enterButton = m_exitButton = m_downButton = nullptr;
    delete[] m_groups;
    m_groups = nullptr;
    delete m_art;
    m_art = nullptr;
    g_hoveredTextButton = nullptr;
    ClearInputFocus();
    if (g_wheelReceiver == this) SetWheelReceiver(nullptr, nullptr, 0, 0, 0, 0);
    if (g_serverWnd == this) g_serverWnd = nullptr;
}

void CServerWnd::StopThreads() {
    m_mailbox->stop = 1;
    if (m_loadThread.joinable()) m_loadThread.join();
    if (m_pingThread.joinable()) m_pingThread.join();
}

void CServerWnd::TakeThreadResults() {
    std::lock_guard<std::mutex> lock(m_mailbox->lock);
    if (m_mailbox->loadStatesWaiting) {
        m_mailbox->loadStatesWaiting = false;
        m_lastLoadTime = m_mailbox->loadTime;
        // The table the thread walked is the one the page read; it has as many groups.
        const int groups = m_groups ? std::min(m_groupCount, int(m_mailbox->loadStates.size())) : 0;
        for (int g = 0; g < groups; ++g)
            std::copy(m_mailbox->loadStates[size_t(g)].begin(), m_mailbox->loadStates[size_t(g)].end(),
                      m_groups[g].loadStates);
    }
    for (const auto& [slot, result] : m_mailbox->latencies) g_serverProbes[slot].SetResult(result);
    m_mailbox->latencies.clear();
}

void CServerWnd::StartPingThread() {
    for (int g = 0; g < m_groupCount; ++g) {
        ServerProbeTarget& target = g_serverProbeTargets[g];
        target.serverIndex = 0;
        target.groupIndex = g;
        target.pingCount = 1;
        CopyLoginText(target.host, m_groups[g].probeHost);
    }
    std::array<ServerProbeTarget, kMaxServerGroups> targets;
    std::copy(std::begin(g_serverProbeTargets), std::end(g_serverProbeTargets), targets.begin());
    m_pingThread = std::thread(PingThread, m_mailbox, targets);
}

bool CServerWnd::ReadServerList(const char* path) {
    CTextFile file;
    if (!file.Open(path, "rb")) return false;
    delete[] m_groups;
    m_groups = new ServerGroupEntry[kMaxServerGroups];
    std::memset(m_groups, 0, sizeof(ServerGroupEntry) * kMaxServerGroups);
    m_groupCount = 0;
    char line[100];
    int current = -1;     // group being read
    int servers = 0;      // its server lines so far
    bool probeNext = false;
    while (file.ReadLine(line, sizeof line) > 0) {
        // The line after a header is its probe line, whatever it holds (even "[END]").
        if (probeNext) {
            probeNext = false;
            if (current >= 0) ProbeLine(line, m_groups[current]);
            continue;
        }
        if (std::strncmp(line, "[END]", 5) == 0) {
            if (current >= 0) m_groups[current].serverCount = servers;
            current = -1;
            break;
        }
        if (line[0] == '[') {
            if (current >= 0) m_groups[current].serverCount = servers;
            servers = 0;
            if (m_groupCount >= kMaxServerGroups) {
                // No room for more groups: the rest of the file is left unread.
                current = -1;
                break;
            }
            current = m_groupCount++;
            HeaderName(line, m_groups[current].name);
            probeNext = true;
            continue;
        }
        // Server lines before the first header belong to no group and are skipped; a group
        // keeps its first 30.
        if (current < 0 || servers >= kMaxGroupServers) continue;
        ServerLine(line, m_groups[current], servers++);
    }
    // A file without "[END]": the last group's servers are not counted (they stay hidden).
    file.Close();
    return true;
}

void CServerWnd::ChooseFromSettings() {
    // Numbers count from 1; one past the list is handled below, as the list may have shrunk, and 0
    // or below chooses nothing. Only a value that is no number at all is refused.
    m_selGroup = ReadSettingValue("LOGIN", "ServerGroup", 1, INT_MIN + 1, INT_MAX) - 1;
    if (m_selGroup >= m_groupCount) m_selGroup = std::min(1, m_groupCount - 1);
    if (m_selGroup < 0) {
        // No group chosen: there is no server to check against.
        m_selGroup = -1;
        m_selServer = -1;
        return;
    }
    m_selServer = ReadSettingValue("LOGIN", "SelServer", 1, INT_MIN + 1, INT_MAX) - 1;
    const int count = m_groups[m_selGroup].serverCount;
    if (m_selServer >= count) m_selServer = std::min(1, count - 1);
    if (m_selServer < 0) m_selServer = -1;
}

int CServerWnd::SelectedGroupServerCount() const {
    if (!m_groups || m_selGroup < 0 || m_selGroup >= m_groupCount) return 0;
    return m_groups[m_selGroup].serverCount;
}

void CServerWnd::Show(bool open) {
    m_dirty = 1;
    m_open = open ? 1 : 0;
    m_mailbox->open = m_open;
    if (g_mainWindow && (g_mainWindow->m_loginMode == 1 || g_mainWindow->m_loginMode == 2) && m_enterButton)
        m_enterButton->m_state = kButtonNormal;
    g_loginTimer = 0;
    if (open && !m_loadThread.joinable() && !m_mailbox->stop) {
        std::vector<ServerGroupEntry> groups;
        if (m_groups && m_groupCount > 0) groups.assign(m_groups, m_groups + m_groupCount);
        m_loadThread = std::thread(LoadStateThread, m_mailbox, std::move(groups));
    }
}

// ---- drawing ------------------------------------------------------------------------------

void CServerWnd::DrawLists(WCanvas& canvas) {
    char text[64];
    const int serverCount = SelectedGroupServerCount();
    if (m_selGroup >= 0 && m_selGroup < m_groupCount) {
        const ServerGroupEntry& group = m_groups[m_selGroup];
        const int top = std::max(0, m_serverTop);
        const int end = std::min(top + kServerRows, serverCount);
        for (int i = top; i < end; ++i) {
            const int y = 175 + (i - top) * 22;
            // The name ends before the state icon at x 513.
            const std::string name = Fitting(group.serverNames[i], 513 - 2 - 357);
            if (i == m_selServer) {
                PlainText(357, y, name.c_str(), kChosenColour);
            } else {
                PlainText(357, y, name.c_str(), kRowColour);
                PlainText(358, y + 1, name.c_str(), 0);
            }
            const int state = group.loadStates[i];
            if (state >= 0 && state <= 3) {
                PlainText(602, y, kLoadStates[state].text, kLoadStates[state].colour);
                CPicture& icon = m_art->loadPics[state];
                if (icon.m_data) {
                    icon.m_sprite.SetUserData(255);
                    DrawPicture(canvas, icon, 513, y + 4);
                }
            }
        }
        if (m_selServer >= top && m_selServer < end) DrawPicture(canvas, m_art->selServer, 353, 175 + (m_selServer - top) * 22 - 3);
    }
    DrawPicture(canvas, m_art->bars[1], m_serverThumbX, m_serverThumbY + 1);
    if (m_selRecent >= 0 && m_selRecent < m_recentCount) {
        std::snprintf(text, sizeof text, "%s-%s", m_recent[m_selRecent].groupName, m_recent[m_selRecent].serverName);
        PlainText(352, 497, Fitting(text, 530 - 352).c_str(), kChosenColour);
    }
    const int groupTop = std::max(0, m_groupTop);
    for (int i = groupTop; i < m_groupCount && i < groupTop + kGroupRows; ++i) {
        const ServerGroupEntry& group = m_groups[i];
        if (group.name[0] == 0) break;
        const int y = 170 + (i - groupTop) * 24;
        const int result = g_serverProbes[i * kMaxGroupServers].Result();
        if (result >= 0)
            std::snprintf(text, sizeof text, "%d ms", result);
        else
            std::snprintf(text, sizeof text, "N/A");
        WrappedText(249, y + 12, text, i == m_selGroup ? kChosenColour : kRowColour);
        // Centred on x 184 as 7 pixels a character, within the column's left edge (x 131) and the
        // latency text (x 249).
        const int width = int(std::strlen(group.name)) * 7;
        const int x = std::max(131, 184 - width / 2);
        PlainText(x, y + 8, Fitting(group.name, 249 - 2 - x).c_str(), i == m_selGroup ? kChosenColour : kRowColour);
        if (i == m_selGroup) DrawPicture(canvas, m_art->selGroup, 134, y + 4);
    }
    DrawPicture(canvas, m_art->bars[0], m_groupThumbX + 1, m_groupThumbY + 1);
}

void CServerWnd::Draw(WCanvas& canvas) {
    TakeThreadResults();
    if (IsLoginTimedOut()) ReportLoginTimeout();
    CheckCharacterListWait();
    const int savedChange = canvas.GetChange();
    canvas.SetChange(1);
    if (m_groups) DrawLists(canvas);
    for (CImageButton* button : m_buttons)
        if (button) button->Draw(canvas, m_x, m_y, 140);
    if (m_recentOpen) {
        char text[64];
        const int top = m_recentTop;
        for (int i = top, k = 0; i >= 0 && i >= top - (kRecentRows - 1) && i < m_recentCount; --i, ++k) {
            std::snprintf(text, sizeof text, "%s-%s", m_recent[i].groupName, m_recent[i].serverName);
            // Within the rows' click width (x 352 to 530), left of the list's scroll track.
            PlainText(357, 527 + 18 * k, Fitting(text, 530 - 357).c_str(), i == m_selRecent ? kChosenColour : kRowColour);
            if (i == m_selRecent) DrawPicture(canvas, m_art->selRecent, 351, 527 + 18 * k - 5);
        }
        DrawPicture(canvas, m_art->bars[2], m_recentThumbX, m_recentThumbY);
        DrawPicture(canvas, m_art->listBack, 349, 522);
    }
    char version[140];
    std::snprintf(version, sizeof version, "Local Version: %s", g_clientVersion);
    WrappedText(347, 526, version, kVersionColour);
    std::snprintf(version, sizeof version, "Latest Version: %s", g_latestVersion);
    WrappedText(523, 526, version, kVersionColour);
    canvas.SetChange(m_dirty ? 1 : canvas.IsAllChanged() ? 1 : 0);
    if (m_art->hasBackground) canvas.SetPos(0, 0).Draw(m_art->background, kDrawOpaque);
    canvas.SetChange(savedChange);
    m_dirty = 0;
}

// ---- input --------------------------------------------------------------------------------

bool CServerWnd::WheelTravel(int list, int* travel) const {
    const int heights[3] = {m_art->bars[0].m_height, m_art->bars[1].m_height, m_art->bars[2].m_height};
    *travel = (list == 2 ? 64 : 286) - heights[list];
    // A thumb as tall as its track leaves nothing to scroll (and no step to divide by).
    return *travel > 0;
}

void CServerWnd::RegisterWheel(int list) {
    int travel = 0;
    if (!WheelTravel(list, &travel)) return;
    switch (list) {
        case 0:
            SetWheelReceiver(this, &CServerWnd::GroupThumbMoved, kTrackTop, m_groupThumbY, travel,
                             m_groupCount * 197 / travel);
            break;
        case 1:
            SetWheelReceiver(this, &CServerWnd::ServerThumbMoved, kTrackTop, m_serverThumbY, travel,
                             SelectedGroupServerCount() * 197 / travel);
            break;
        default:
            SetWheelReceiver(this, &CServerWnd::RecentThumbMoved, kRecentTrackTop, m_recentThumbY, travel,
                             m_recentCount * 197 / travel);
            break;
    }
}

int CServerWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (!m_groups) return 1;
    const int x = PointX(lParam) - m_x;
    const int y = PointY(lParam) - m_y;
    for (CImageButton* button : m_buttons) {
        if (!button || !button->Contains(x, y)) continue;
        PlaySoundEffect(kButtonSound);
        ClearInputFocus();
        if (button->m_onClick) button->OnPress(wParam, lParam);
        return 1;
    }
    auto inThumb = [](const CPicture& bar, int tx, int ty, int px, int py) {
        return px >= tx && px <= tx + bar.m_width && py >= ty && py <= ty + bar.m_height;
    };
    if (inThumb(m_art->bars[0], m_groupThumbX, m_groupThumbY, x, y)) {
        m_dragGroup = 1;
        m_dragOffset = m_groupThumbY - y;
        RegisterWheel(0);
        return 1;
    }
    if (x >= 310 && x <= 310 + m_art->bars[0].m_width && y >= kTrackTop && y <= kTrackBottom) {
        SetGroupThumb(y);
        RegisterWheel(0);
        return 1;
    }
    const bool groupChosen = m_selGroup >= 0 && m_selGroup < m_groupCount;
    if (groupChosen && inThumb(m_art->bars[1], m_serverThumbX, m_serverThumbY, x, y)) {
        m_dragServer = 1;
        m_dragOffset = m_serverThumbY - y;
        RegisterWheel(1);
        return 1;
    }
    if (groupChosen && x >= 651 && x <= 651 + m_art->bars[1].m_width && y >= kTrackTop && y <= kTrackBottom) {
        SetServerThumb(y);
        RegisterWheel(1);
        return 1;
    }
    if (m_recentOpen) {
        if (inThumb(m_art->bars[2], m_recentThumbX, m_recentThumbY, x, y)) {
            m_dragRecent = 1;
            m_dragOffset = m_recentThumbY - y;
            RegisterWheel(2);
            return 1;
        }
        if (x >= 536 && x <= 536 + m_art->bars[2].m_width && y >= kRecentTrackTop && y <= kRecentTrackBottom) {
            SetRecentThumb(y);
            RegisterWheel(2);
            return 1;
        }
        if (x >= 352 && x <= 530 && y >= 522) {
            const int row = m_recentTop - (y - 522) / 18;
            if (row >= 0 && row < m_recentCount) {
                m_selRecent = row;
                m_recentOpen = 0;
                m_selServer = -1;
                m_dirty = 1;
            }
            return 1;
        }
    }
    int travel = 0;
    if (x >= 131 && x <= 292 && y >= 170 && y <= 460) {
        if (!WheelTravel(0, &travel)) return 1;
        RegisterWheel(0);
        const int row = std::max(0, m_groupTop) + (y - 170) / 24;
        if (row >= 0 && row < m_groupCount) {
            m_selGroup = row;
            KeepServerRowsInView();
            m_dirty = 1;
        }
        return 1;
    }
    if (x > 357 && x < 590 && y >= 175) {
        if (!groupChosen) return 1;
        if (!WheelTravel(1, &travel)) return 1;
        RegisterWheel(1);
        const int row = std::max(0, m_serverTop) + (y - 175) / 22;
        if (row >= SelectedGroupServerCount()) return 0;
        if (g_doubleClick) {
            EnterRow(row);
        } else {
            m_selServer = row;
            m_selRecent = -1;
            m_dirty = 1;
        }
        return 1;
    }
    return 0;
}

int CServerWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    m_dragGroup = m_dragServer = m_dragRecent = 0;
    const int x = PointX(lParam) - m_x;
    const int y = PointY(lParam) - m_y;
    for (CImageButton* button : m_buttons) {
        if (button && button->Contains(x, y)) {
            button->OnRelease(wParam, lParam);
            return 1;
        }
    }
    return 0;
}

int CServerWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = PointX(lParam) - m_x;
    const int y = PointY(lParam) - m_y;
    for (CImageButton* button : m_buttons) {
        if (button && button->Contains(x, y)) {
            button->OnMouseOver(wParam, lParam);
            g_hoveredImageButton = button;
            return 1;
        }
    }
    if (m_dragGroup) {
        SetGroupThumb(y + m_dragOffset);
        return 1;
    }
    if (m_dragServer) {
        SetServerThumb(y + m_dragOffset);
        return 1;
    }
    if (m_dragRecent) {
        SetRecentThumb(y + m_dragOffset);
        return 1;
    }
    return 0;
}

int CServerWnd::OnChar(int character, LPARAM) {
    if (character == 13) {
        PlaySoundEffect(kButtonSound);
        OnEnter();
        m_dirty = 1;
    }
    return 1;
}

// ---- thumbs -------------------------------------------------------------------------------

void CServerWnd::SetGroupThumb(int y) {
    m_groupThumbY = std::max(kTrackTop, std::min(y, 457 - m_art->bars[0].m_height));
    m_groupTop = std::max(0, m_groupCount * (m_groupThumbY - kTrackTop) / 287);
    m_groupBottom = std::min(m_groupTop + kGroupRows, m_groupCount);
    if (m_selGroup >= m_groupTop + 5) {
        m_selGroup = m_groupTop + 4;
        KeepServerRowsInView();
    }
    m_dirty = 1;
}

void CServerWnd::KeepServerRowsInView() {
    // The server thumb stays where it is when another group is chosen; when its first row lies
    // past this group's servers (a longer group was scrolled down), the row it stands for in
    // this group becomes the first, so that the group's servers show.
    if (m_serverTop >= SelectedGroupServerCount()) SetServerThumb(m_serverThumbY);
}

void CServerWnd::SetServerThumb(int y) {
    m_serverThumbY = std::max(kTrackTop, std::min(y, 457 - m_art->bars[1].m_height));
    m_serverTop = (m_serverThumbY - kTrackTop) * SelectedGroupServerCount() / 287;
    m_dirty = 1;
}

void CServerWnd::SetRecentThumb(int y) {
    m_recentThumbY = std::max(kRecentTrackTop, std::min(y, 591 - m_art->bars[2].m_height));
    const int n = m_recentCount;
    m_recentTop = std::min(n - 1, n - 1 - n * (m_recentThumbY - kRecentTrackTop) / 65);
    m_dirty = 1;
}

void CServerWnd::GroupThumbMoved(int y) {
    if (g_serverWnd) g_serverWnd->SetGroupThumb(y);
}
void CServerWnd::ServerThumbMoved(int y) {
    if (g_serverWnd) g_serverWnd->SetServerThumb(y);
}
void CServerWnd::RecentThumbMoved(int y) {
    if (g_serverWnd) g_serverWnd->SetRecentThumb(y);
}

// ---- entering -----------------------------------------------------------------------------

void CServerWnd::CopySelectedPorts() {
    if (!m_groups || m_selGroup < 0 || m_selServer < 0 || m_selGroup >= m_groupCount ||
        m_selServer >= kMaxGroupServers)
        return;
    for (int p = 0; p < kServerPortCount; ++p) g_serverPorts[p] = m_groups[m_selGroup].ports[m_selServer][p];
}

namespace {

// What happens once the connection settings hold the chosen server.
void ContinueToServer(CServerWnd* page) {
    const int mode = g_mainWindow ? g_mainWindow->m_loginMode : 0;
    if (mode == 0) {
        if (!g_loginWnd) g_loginWnd = new CLoginWnd(g_hInstance, 0, 0, 0, 0);
        g_loginWnd->Show(true);
        return;
    }
    ResetSelectPagePreviews();
    SetLoginCursorMode(kWaitCursorMode);
    if (page->m_enterButton) page->m_enterButton->m_state = kButtonPressed;
    ConnectToChosenServer(true);
}

}  // namespace

void CServerWnd::OnEnter() {
    CServerWnd* page = g_serverWnd;
    if (!page) return;
    EnsureEmoteIcons();
    // The chosen server index outlives a change of group: in a group without that many servers
    // it names no server (whose empty address would only fail to connect).
    const bool serverChosen = page->m_selServer >= 0 && page->m_selServer < page->SelectedGroupServerCount();
    if (serverChosen) {
        const ServerGroupEntry& group = page->m_groups[page->m_selGroup];
        CopyLoginText(g_serverHost, group.addresses[page->m_selServer]);
        g_serverPortIndex = 0;
        page->CopySelectedPorts();
        CopyLoginText(g_serverGroupName, group.name);
        CopyLoginText(g_serverName, group.serverNames[page->m_selServer]);
    } else if (page->m_selRecent >= 0 && page->m_selRecent < page->m_recentCount) {
        const RecentServerEntry& entry = page->m_recent[page->m_selRecent];
        CopyLoginText(g_serverHost, entry.address);
        g_serverPorts[0] = entry.port;
        for (int p = 1; p < kServerPortCount; ++p) g_serverPorts[p] = 0;
        g_serverPortIndex = 0;
        CopyLoginText(g_serverGroupName, entry.groupName);
        CopyLoginText(g_serverName, entry.serverName);
    } else {
        return;
    }
    ContinueToServer(page);
}

void CServerWnd::EnterRow(int row) {
    EnsureEmoteIcons();
    if (m_selGroup < 0 || m_selGroup >= m_groupCount || row < 0 || row >= kMaxGroupServers) return;
    const ServerGroupEntry& group = m_groups[m_selGroup];
    CopyLoginText(g_serverHost, group.addresses[row]);
    g_serverPortIndex = 0;
    CopySelectedPorts();
    CopyLoginText(g_serverGroupName, group.name);
    CopyLoginText(g_serverName, group.serverNames[row]);
    ContinueToServer(this);
}

void CServerWnd::QuitClient() { QuitFromLoginPage(); }

void CServerWnd::ToggleRecentList() {
    if (!g_serverWnd) return;
    g_serverWnd->m_recentOpen = g_serverWnd->m_recentOpen ? 0 : 1;
    g_serverWnd->m_dirty = 1;
}

void CServerWnd::SendLauncherLogin() {
    std::memset(g_launcherValue, 0, sizeof g_launcherValue);
    const int mode = g_mainWindow ? g_mainWindow->m_loginMode : 0;
    char line[kLauncherTokenSize + 200];
    int n = 0;
    if (mode == 1) {
        if (g_winGame) std::memset(g_winGame->m_accountName, 0, sizeof g_winGame->m_accountName);
        ParseLauncherToken(g_launcherToken, g_winGame ? g_winGame->m_accountName : nullptr,
                           g_winGame ? kAccountChars + 1 : 0, g_launcherValue, sizeof g_launcherValue);
        n = std::snprintf(line, sizeof line, "LOGIN3 %s %s %s\r\n", g_clientVersion,
                          g_winGame ? g_winGame->m_accountName : "", g_launcherValue);
    } else if (mode == 2) {
        n = std::snprintf(line, sizeof line, "LOGIN2 %s %s\r\n", g_clientVersion, g_launcherToken);
    }
    if (n > 0 && size_t(n) < sizeof line) SendCommand(line, n);
    std::memset(line, 0, sizeof line);
    if (m_enterButton) m_enterButton->m_state = kButtonPressed;
}

// ---- recent servers -----------------------------------------------------------------------

void CServerWnd::AddRecentServer(const char* groupName, const char* serverName, const char* address, int port) {
    RecentServerEntry entry = {};
    CopyLoginText(entry.groupName, groupName);
    CopyLoginText(entry.serverName, serverName);
    CopyLoginText(entry.address, address);
    entry.port = port;
    entry.weight = 1;
    for (int i = 0; i < m_recentCount; ++i) {
        if (std::strcmp(m_recent[i].groupName, entry.groupName) != 0 ||
            std::strcmp(m_recent[i].serverName, entry.serverName) != 0)
            continue;
        if (i == m_recentCount - 1) return;
        entry.weight = m_recent[i].weight;
        for (int k = i; k + 1 < m_recentCount; ++k) m_recent[k] = m_recent[k + 1];
        m_recent[m_recentCount - 1] = entry;
        return;
    }
    if (m_recentCount >= kRecentServerCount) {
        for (int k = 0; k + 1 < kRecentServerCount; ++k) m_recent[k] = m_recent[k + 1];
        m_recent[kRecentServerCount - 1] = entry;
        return;
    }
    m_recent[m_recentCount++] = entry;
}

void CServerWnd::SaveServerSettings() {
    char key[12];
    char value[128];
    for (int i = 0; i < m_recentCount; ++i) {
        std::snprintf(key, sizeof key, "%d", i + 1);
        std::snprintf(value, sizeof value, "%s %s %s %d %d", m_recent[i].groupName, m_recent[i].serverName,
                      m_recent[i].address, m_recent[i].port, m_recent[i].weight);
        SaveSetting("DEFAULT SERVER", key, value);
    }
    if (m_selGroup >= 0) {
        std::snprintf(value, sizeof value, "%d", m_selGroup + 1);
        SaveSetting("LOGIN", "ServerGroup", value);
    }
    if (m_selServer >= 0) {
        std::snprintf(value, sizeof value, "%d", m_selServer + 1);
        SaveSetting("LOGIN", "SelServer", value);
    }
}

void CServerWnd::LoadRecentServers() {
    m_recentCount = 0;
    std::memset(m_recent, 0, sizeof m_recent);
    char key[12];
    char value[101];
    for (int i = 0; i < kRecentServerCount; ++i) {
        std::snprintf(key, sizeof key, "%d", i + 1);
        GetPrivateProfileString("DEFAULT SERVER", key, "", value, sizeof value, kSettingsFile);
        char group[100] = {}, server[100] = {}, address[100] = {};
        int port = 0, weight = 0;
        if (std::sscanf(value, "%99s %99s %99s %d %d", group, server, address, &port, &weight) != 5) break;
        RecentServerEntry& entry = m_recent[m_recentCount++];
        CopyLoginText(entry.groupName, group);
        CopyLoginText(entry.serverName, server);
        CopyLoginText(entry.address, address);
        entry.port = port;
        entry.weight = weight;
    }
}
