#pragma once
// The server list page: the first page the player sees. It shows the server groups of
// server.lst, the servers of the chosen group with their load state (zo.xml, refreshed by a
// load thread), the measured latency of each group (a ping thread that probes one group at a
// time) and a drop-down of the ten servers used last (kv.ini [DEFAULT SERVER]). Confirming a
// server copies its address, ports and names into the connection settings and opens the login
// page, or, in the launcher login modes, connects at once.
//
// The two threads never hold the page: each works on copies made when it started and leaves
// what it found (load states, latencies) in a mailbox it co-owns with the page; the page takes
// them in its frame. The page's destruction stops both threads and waits for them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "client/login/ping_probe.h"
#include "client/login/server_group.h"
#include "client/ui/widget.h"

class CImageButton;
class WCanvas;

// One entry of the recently used servers (oldest first, newest last).
struct RecentServerEntry {
    char groupName[kServerTextSize];
    char serverName[kServerTextSize];
    char address[kServerTextSize];
    int32_t port;
    int32_t weight;  // 1 for an entry the client adds; carried along unchanged otherwise
};

// What the ping thread measures: one record per group read from server.lst.
struct ServerProbeTarget {
    int32_t serverIndex;  // always 0: only the group's first slot is measured
    int32_t groupIndex;
    int32_t pingCount;    // 1 for a group of the file, 0 for an unused record
    char host[kServerTextSize];
};

constexpr int kServerProbeCount = kMaxServerGroups * kMaxGroupServers;
extern ServerProbeTarget g_serverProbeTargets[kMaxServerGroups];
// Latency results as the page shows them, one per group and server slot (group * 30 +
// server); only slot group * 30 is measured. Written by the page when it takes a probe's result.
extern CPingProbe g_serverProbes[kServerProbeCount];
extern std::atomic<uint32_t> g_serverPingRoundTime;  // start of the last probe round, 0 at start

// What a page shares with its threads (defined with them).
struct ServerListMailbox;

// The page's file names and timing.
constexpr const char* kServerListFile = "server.lst";
constexpr uint32_t kServerRefreshMs = 20000;
constexpr int kRecentServerCount = 10;

class CServerWnd : public CWidget {
public:
    static constexpr int kGroupRows = 10;
    static constexpr int kServerRows = 12;
    static constexpr int kRecentRows = 4;

    CServerWnd(void* instance, int x, int y, int width, int height);
    ~CServerWnd() override;
    CServerWnd(const CServerWnd&) = delete;
    CServerWnd& operator=(const CServerWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // Typed characters while the page is open: Enter confirms. Takes every character.
    virtual int OnChar(int character, LPARAM keyData = 0);

    // The enter button, the Enter key and a double click.
    static void OnEnter();
    static void QuitClient();
    static void ToggleRecentList();
    // The launcher-mode login line, on the server's login key.
    void SendLauncherLogin();
    // After a successful login, with the server in use.
    void AddRecentServer(const char* groupName, const char* serverName, const char* address, int port);
    void SaveServerSettings();
    void LoadRecentServers();
    void CopySelectedPorts();

    // Thumbs of the three lists (page y of the thumb's top).
    void SetGroupThumb(int y);
    void SetServerThumb(int y);
    void SetRecentThumb(int y);
    static void GroupThumbMoved(int y);
    static void ServerThumbMoved(int y);
    static void RecentThumbMoved(int y);

    // Reads server.lst into the group table; false when the file cannot be opened. Exposed for
    // the tests and used by the constructor.
    bool ReadServerList(const char* path);

    // The chosen group's server count (0 without a choice).
    int SelectedGroupServerCount() const;

    // Takes what the threads found since the last frame: the load states of the last zo.xml
    // into the group table, the probes' latencies into g_serverProbes. Each Draw starts with it.
    void TakeThreadResults();

    ServerGroupEntry* m_groups = nullptr;  // kMaxServerGroups records, null without server.lst
    int32_t m_groupCount = -1;
    int32_t m_groupTop = -1;
    int32_t m_groupBottom = -1;
    int32_t m_serverTop = -1;
    int32_t m_recentTop = -1;
    int32_t m_selGroup = -1;
    int32_t m_selServer = -1;
    uint8_t m_open = 0;
    uint8_t m_recentOpen = 0;

    // The page's pictures (background, drop-down back, thumbs, highlights, state icons).
    struct Art;
    Art* m_art = nullptr;
    // Thumb sizes (group, server, recent), as loaded.
    int ThumbHeight(int list) const;

    int32_t m_groupThumbX = 310, m_groupThumbY = 171;
    int32_t m_serverThumbX = 651, m_serverThumbY = 171;
    int32_t m_recentThumbX = 536, m_recentThumbY = 527;
    uint8_t m_dragGroup = 0, m_dragServer = 0, m_dragRecent = 0;
    int32_t m_dragOffset = 0;

    CImageButton* m_enterButton = nullptr;
    CImageButton* m_exitButton = nullptr;
    CImageButton* m_downButton = nullptr;
    CImageButton* m_buttons[3] = {};
    int32_t m_buttonCount = 3;

    RecentServerEntry m_recent[kRecentServerCount] = {};
    int32_t m_recentCount = 0;
    int32_t m_selRecent = -1;
    uint32_t m_lastLoadTime = 0;  // when the load whose states the page shows began

private:
    void ChooseFromSettings();
    void EnterRow(int row);  // a double click on a server row
    void KeepServerRowsInView();  // after the chosen group changed
    void RegisterWheel(int list);  // 0 groups, 1 servers, 2 recent; false travel skips it
    bool WheelTravel(int list, int* travel) const;
    void StartPingThread();
    void StopThreads();
    void DrawLists(WCanvas& canvas);

    std::shared_ptr<ServerListMailbox> m_mailbox;
    std::thread m_loadThread;
    std::thread m_pingThread;
};

extern CServerWnd* g_serverWnd;
