// The server list page: reading server.lst, the kv.ini choice, the recent servers, choosing
// with the mouse and entering a server in the normal and the launcher login modes.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/login/login_conversation.h"
#include "client/shell/main_window.h"
#include "client/shell/program_hooks.h"
#include "client/shell/startup.h"
#include "client/shell/title.h"
#include "client/ui/button.h"
#include "platform/engine/canvas.h"
#include "tests/client/login/login_fixture.h"
#include "tests/client/login/loopback_listener.h"
#include "tests/client/login/tiny_http_server.h"

namespace {

std::string Servers(const std::string& prefix, int count, int firstPort = 7000) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += prefix + std::to_string(i) + " 127.0.0.1 " + std::to_string(100 + i) + " " + std::to_string(firstPort + i) +
             " " + std::to_string(firstPort + i + 1) + " 0 0\r\n";
    return s;
}

class ServerListTest : public LoginTest {
protected:
    CServerWnd* Make(const std::string& list) {
        Write("server.lst", list);
        g_serverWnd = new CServerWnd(nullptr, 0, 0, 0, 0);
        return g_serverWnd;
    }
    const std::string kTwoGroups = "[Alpha]\r\n127.0.0.1 7\r\n" + Servers("a", 3) + "\r\n\r\n[Beta]\r\n127.0.0.1 8\r\n" +
                                   Servers("b", 2, 8000) + "[END]\r\n";
};

TEST_F(ServerListTest, ReadsGroupsProbesAndServers) {
    CServerWnd* page = Make(kTwoGroups);
    ASSERT_EQ(page->m_groupCount, 2);
    const ServerGroupEntry& a = page->m_groups[0];
    EXPECT_STREQ(a.name, "Alpha");
    EXPECT_STREQ(a.probeHost, "127.0.0.1");
    EXPECT_EQ(a.id, 7);
    EXPECT_EQ(a.serverCount, 3);  // the blank lines after the servers vanish
    EXPECT_STREQ(a.serverNames[2], "a2");
    EXPECT_EQ(a.serverIds[2], 102);
    EXPECT_EQ(a.ports[2][0], 7002);
    EXPECT_EQ(a.ports[2][1], 7003);
    EXPECT_EQ(a.ports[2][4], 0);
    EXPECT_EQ(a.loadStates[0], kLoadFull);
    EXPECT_EQ(page->m_groups[1].serverCount, 2);
    EXPECT_EQ(g_serverProbeTargets[1].groupIndex, 1);
    EXPECT_EQ(g_serverProbeTargets[1].pingCount, 1);
    EXPECT_EQ(g_serverProbeTargets[2].pingCount, 0);
}

TEST_F(ServerListTest, OddFilesAreReadWithoutOverrun) {
    struct Case {
        const char* what;
        std::string list;
        int groups;
        int lastCount;
    } cases[] = {
        {"31 servers keep 30", "[G]\r\nh 1\r\n" + Servers("s", 31) + "[END]\r\n", 1, 30},
        {"no [END]: the last group shows no server", "[G]\r\nh 1\r\n" + Servers("s", 2) + "[H]\r\nh 2\r\n" + Servers("t", 2), 2, 0},
        {"header as the last line", "[G]\r\nh 1\r\n" + Servers("s", 1) + "[H]", 2, 0},
        {"[END] before any header", "[END]\r\n[G]\r\nh 1\r\n", 0, -1},
        {"servers before the first header are skipped", Servers("x", 2) + "[G]\r\nh 1\r\n" + Servers("s", 1) + "[END]", 1, 1},
        {"[END] right after a header is its probe line", "[G]\r\n[END]\r\n" + Servers("s", 2) + "[END]\r\n", 1, 2},
    };
    for (const Case& c : cases) {
        CServerWnd* page = Make(c.list);
        EXPECT_EQ(page->m_groupCount, c.groups) << c.what;
        if (c.lastCount >= 0 && c.groups > 0) {
            EXPECT_EQ(page->m_groups[c.groups - 1].serverCount, c.lastCount) << c.what;
        }
        delete page;
        g_serverWnd = nullptr;
    }
    // The header as the very last line leaves an empty probe host and id 0.
    CServerWnd* page = Make("[G]\r\nh 1\r\n[Last]");
    EXPECT_STREQ(page->m_groups[1].probeHost, "");
    EXPECT_EQ(page->m_groups[1].id, 0);
}

TEST_F(ServerListTest, LongTextsAndTooManyGroupsAreCut) {
    std::string list = "[" + std::string(40, 'G') + "]\r\n" + std::string(60, 'h') + " 3\r\n" + std::string(50, 'n') + " " +
                       std::string(50, 'a') + " 1 2 3 4 5\r\n";
    for (int i = 0; i < 120; ++i) list += "[g" + std::to_string(i) + "]\r\nh 1\r\n";
    list += "[END]\r\n";
    CServerWnd* page = Make(list);
    EXPECT_EQ(page->m_groupCount, kMaxServerGroups);
    EXPECT_EQ(std::string(page->m_groups[0].name), std::string(19, 'G'));
    EXPECT_EQ(std::string(page->m_groups[0].probeHost), std::string(19, 'h'));
    EXPECT_EQ(std::string(page->m_groups[0].serverNames[0]), std::string(19, 'n'));
    EXPECT_EQ(std::string(page->m_groups[0].addresses[0]), std::string(19, 'a'));
}

// A group or server name as long as server.lst allows (19 characters) stays in its column, as
// the page draws it: off the group's latency text (x 249) and the server's state icon (x 513).
// The pictures of a long name and of a short one agree right of those edges.
TEST_F(ServerListTest, ALongNameStaysOffTheLatencyAndTheStateIcon) {
    auto drawn = [&](const std::string& group, const std::string& server) {
        delete g_serverWnd;
        g_serverWnd = nullptr;
        CServerWnd* page = Make("[" + group + "]\r\n127.0.0.1 7\r\n" + server + " 127.0.0.1 101 7001 0 0 0\r\n[END]\r\n");
        // The page's texts go to the main window's canvas, as in the running program.
        delete g_mainWindow;
        g_mainWindow = new CMainWindow(nullptr, 0, 0, 992, 728);
        WCanvas& canvas = *g_mainWindow->CurrentCanvas();
        page->Draw(canvas);
        auto copy = std::make_unique<std::vector<WPixel>>();
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) copy->push_back(canvas.GetPixel(x, y));
        return copy;
    };
    const std::string longest(19, 'W');
    const auto shown = drawn(longest, longest), plain = drawn("W", "W");
    auto differing = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (*shown)[size_t(y) * 800 + x] != (*plain)[size_t(y) * 800 + x];
        return n;
    };
    EXPECT_GT(differing(131, 174, 247, 196), 0);  // the long group name is there
    EXPECT_EQ(differing(247, 170, 320, 196), 0);  // the latency text and the scroll bar as they were
    EXPECT_GT(differing(357, 175, 511, 193), 0);  // the long server name is there
    EXPECT_EQ(differing(511, 175, 660, 193), 0);  // the state icon and text as they were
}

TEST_F(ServerListTest, MissingFileLeavesThePageEmptyAndDeaf) {
    g_serverWnd = new CServerWnd(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(g_serverWnd->m_groups, nullptr);
    EXPECT_EQ(g_serverWnd->m_groupCount, -1);
    EXPECT_EQ(g_serverWnd->OnLButtonDown(0, Point(200, 200)), 1);
    // Not even its buttons react: the down button (given a size, as its picture would) opens
    // no drop-down.
    g_serverWnd->m_downButton->m_width = g_serverWnd->m_downButton->m_height = 16;
    EXPECT_EQ(g_serverWnd->OnLButtonDown(0, Point(572, 498)), 1);
    EXPECT_EQ(g_serverWnd->m_recentOpen, 0);
    CServerWnd::OnEnter();  // nothing chosen: nothing happens
    EXPECT_EQ(g_loginWnd, nullptr);
}

TEST_F(ServerListTest, SettingsChooseGroupAndServer) {
    struct Case {
        const char* group;
        const char* server;
        int selGroup;
        int selServer;
    } cases[] = {
        {"2", "2", 1, 1},
        {"9", "1", 1, 0},     // a group past the list: the second group
        {"1", "9", 0, 1},     // a server past the group: the second server
        {"0", "1", -1, -1},   // no group: no server either
    };
    for (const Case& c : cases) {
        Write("kv.ini", std::string("[LOGIN]\r\nServerGroup=") + c.group + "\r\nSelServer=" + c.server + "\r\n");
        CServerWnd* page = Make(kTwoGroups);
        EXPECT_EQ(page->m_selGroup, c.selGroup) << c.group << "/" << c.server;
        EXPECT_EQ(page->m_selServer, c.selServer) << c.group << "/" << c.server;
        delete page;
        g_serverWnd = nullptr;
    }
}

TEST_F(ServerListTest, RecentServersMoveToTheEndAndDropTheOldest) {
    CServerWnd* page = Make(kTwoGroups);
    for (int i = 0; i < 3; ++i) page->AddRecentServer("G", ("s" + std::to_string(i)).c_str(), "127.0.0.1", 7000 + i);
    page->m_recent[0].weight = 5;
    page->AddRecentServer("G", "s2", "10.0.0.9", 1);  // already the newest: unchanged
    EXPECT_STREQ(page->m_recent[2].address, "127.0.0.1");
    page->AddRecentServer("G", "s0", "127.0.0.2", 9000);  // an older one moves to the end
    ASSERT_EQ(page->m_recentCount, 3);
    EXPECT_STREQ(page->m_recent[0].serverName, "s1");
    EXPECT_STREQ(page->m_recent[2].serverName, "s0");
    EXPECT_STREQ(page->m_recent[2].address, "127.0.0.2");
    EXPECT_EQ(page->m_recent[2].weight, 5);
    for (int i = 3; i < 11; ++i) page->AddRecentServer("G", ("s" + std::to_string(i)).c_str(), "h", i);
    ASSERT_EQ(page->m_recentCount, 10);
    EXPECT_STREQ(page->m_recent[0].serverName, "s2");  // s1 dropped out
    EXPECT_STREQ(page->m_recent[9].serverName, "s10");

    // Saved and read back in the same order, with the choice.
    page->m_selGroup = 1;
    page->m_selServer = 0;
    page->SaveServerSettings();
    const std::string ini = Read("kv.ini");
    EXPECT_NE(ini.find("1=G s2 127.0.0.1 7002 1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("ServerGroup=2"), std::string::npos);
    EXPECT_NE(ini.find("SelServer=1"), std::string::npos);
    delete page;
    page = Make(kTwoGroups);
    EXPECT_EQ(page->m_recentCount, 10);
    EXPECT_STREQ(page->m_recent[9].serverName, "s10");
    EXPECT_EQ(page->m_selRecent, 9);
    EXPECT_EQ(page->m_recentTop, 9);
}

TEST_F(ServerListTest, ChoosingARecentEntryAndAServerExcludeEachOther) {
    Write("kv.ini", "[DEFAULT SERVER]\r\n1=Alpha a1 127.0.0.1 7001 1\r\n2=Beta b0 127.0.0.1 8000 1\r\n");
    CServerWnd* page = Make(kTwoGroups);
    page->m_selGroup = 0;
    EXPECT_EQ(page->m_selRecent, 1);
    // A server row: server 2 of the chosen group.
    EXPECT_EQ(page->OnLButtonDown(0, Point(400, 175 + 2 * 22 + 5)), 1);
    EXPECT_EQ(page->m_selServer, 2);
    EXPECT_EQ(page->m_selRecent, -1);
    // A row past the group's servers is not taken.
    EXPECT_EQ(page->OnLButtonDown(0, Point(400, 175 + 5 * 22 + 5)), 0);
    // Another group keeps the chosen server's index, but it has no third server: Enter takes
    // nothing. Back in the first group the server is chosen still.
    EXPECT_EQ(page->OnLButtonDown(0, Point(200, 170 + 24 + 3)), 1);
    ASSERT_EQ(page->m_selGroup, 1);
    CServerWnd::OnEnter();
    EXPECT_EQ(g_loginWnd, nullptr);
    EXPECT_STREQ(g_serverHost, "");
    EXPECT_EQ(page->OnLButtonDown(0, Point(200, 170 + 3)), 1);
    EXPECT_EQ(page->m_selServer, 2);
    // The drop-down: its top row is the newest entry.
    CServerWnd::ToggleRecentList();
    EXPECT_EQ(page->OnLButtonDown(0, Point(400, 522 + 18 + 3)), 1);
    EXPECT_EQ(page->m_selRecent, 0);
    EXPECT_EQ(page->m_selServer, -1);
    EXPECT_EQ(page->m_recentOpen, 0);
    // A group row.
    EXPECT_EQ(page->OnLButtonDown(0, Point(200, 170 + 24 + 3)), 1);
    EXPECT_EQ(page->m_selGroup, 1);

    // Enter with only the recent entry chosen: its address and one port.
    CServerWnd::OnEnter();
    EXPECT_STREQ(g_serverHost, "127.0.0.1");
    EXPECT_EQ(g_serverPorts[0], 7001);
    EXPECT_EQ(g_serverPorts[1], 0);
    EXPECT_STREQ(g_serverName, "a1");
    ASSERT_NE(g_loginWnd, nullptr);
    EXPECT_TRUE(g_loginWnd->IsOpen());
}

TEST_F(ServerListTest, DoubleClickEntersTheRowInBothModes) {
    Write("kv.ini", "[LOGIN]\r\nServerGroup=2\r\nSelServer=1\r\n");
    CServerWnd* page = Make(kTwoGroups);
    g_doubleClick = 1;
    page->m_selServer = 1;  // the first click of the pair chose the row
    EXPECT_EQ(page->OnLButtonDown(0, Point(400, 175 + 22 + 5)), 1);
    EXPECT_STREQ(g_serverHost, "127.0.0.1");
    EXPECT_STREQ(g_serverGroupName, "Beta");
    EXPECT_STREQ(g_serverName, "b1");
    EXPECT_EQ(g_serverPorts[0], 8001);
    ASSERT_NE(g_loginWnd, nullptr);
    EXPECT_TRUE(g_loginWnd->IsOpen());

    // Launcher mode: no login page, the wait cursor and the pressed enter button instead.
    delete g_loginWnd;
    g_loginWnd = nullptr;
    g_mainWindow->m_loginMode = 2;
    EXPECT_EQ(page->OnLButtonDown(0, Point(400, 175 + 5)), 1);
    EXPECT_EQ(g_loginWnd, nullptr);
    EXPECT_EQ(CursorMode(), 49);
    EXPECT_EQ(page->m_enterButton->m_state, kButtonPressed);
    EXPECT_STREQ(g_serverName, "b0");
    page->Show(true);  // showing the page again makes the button normal
    EXPECT_EQ(page->m_enterButton->m_state, kButtonNormal);
}

TEST_F(ServerListTest, LauncherLoginLines) {
    CServerWnd* page = Make(kTwoGroups);
    std::snprintf(g_clientVersion, sizeof g_clientVersion, "1.0.0.1");
    std::snprintf(g_launcherToken, sizeof g_launcherToken, "x/N:Someone y/V:token123 z");
    g_mainWindow->m_loginMode = 1;
    page->SendLauncherLogin();
    g_mainWindow->m_loginMode = 2;
    page->SendLauncherLogin();
    g_mainWindow->m_loginMode = 0;
    page->SendLauncherLogin();
    EXPECT_EQ(m_sent, (std::vector<std::string>{"LOGIN3 1.0.0.1 Someone token123\r\n",
                                                "LOGIN2 1.0.0.1 x/N:Someone y/V:token123 z\r\n"}));
    EXPECT_STREQ(g_winGame->m_accountName, "Someone");

    // Words longer than their buffers are cut, not overrun.
    char account[21] = {};
    char value[8] = {};
    const std::string token = "/N:" + std::string(40, 'a') + " /V:" + std::string(40, 'v');
    ParseLauncherToken(token.c_str(), account, sizeof account, value, sizeof value);
    EXPECT_EQ(std::string(account), std::string(20, 'a'));
    EXPECT_EQ(std::string(value), std::string(7, 'v'));
}

TEST_F(ServerListTest, ThumbsScrollTheListsWithinTheirTracks) {
    std::string list = "[G]\r\nh 1\r\n" + Servers("s", 30) + "[END]\r\n";
    for (int i = 0; i < 40; ++i) list.insert(list.size() - 7, "[g" + std::to_string(i) + "]\r\nh 1\r\n");
    CServerWnd* page = Make(list);
    page->m_selGroup = 0;
    page->SetGroupThumb(1000);
    EXPECT_EQ(page->m_groupThumbY, 457 - page->ThumbHeight(0));
    EXPECT_EQ(page->m_groupBottom, std::min(page->m_groupTop + 10, page->m_groupCount));
    page->SetGroupThumb(0);
    EXPECT_EQ(page->m_groupThumbY, 171);
    EXPECT_EQ(page->m_groupTop, 0);
    page->SetServerThumb(171 + 287 / 2);
    EXPECT_EQ(page->m_serverTop, 14);  // 143 * 30 / 287, truncated
    delete page;

    // The server list scrolled to the end of a long group, then a group of three: the thumb
    // stays where it is and the list shows the small group's servers from the row it stands for.
    page = Make("[Big]\r\nh 1\r\n" + Servers("s", 30) + "[Small]\r\nh 2\r\n" + Servers("t", 3) + "[END]\r\n");
    page->m_selGroup = 0;
    page->SetServerThumb(1000);
    const int thumbY = page->m_serverThumbY;
    ASSERT_GE(page->m_serverTop, 3);
    EXPECT_EQ(page->OnLButtonDown(0, Point(200, 170 + 24 + 3)), 1);
    ASSERT_EQ(page->m_selGroup, 1);
    EXPECT_EQ(page->m_serverThumbY, thumbY);
    EXPECT_EQ(page->m_serverTop, (thumbY - 171) * 3 / 287);
    // Its top row can be chosen.
    EXPECT_EQ(page->OnLButtonDown(0, Point(400, 175 + 5)), 1);
    EXPECT_EQ(page->m_selServer, page->m_serverTop);
    delete page;

    // The same when the group list's thumb moves the choice up to a group of three.
    std::string five;
    for (int i = 0; i < 5; ++i) five += "[g" + std::to_string(i) + "]\r\nh 1\r\n" + Servers("t", 3);
    page = Make(five + "[Big]\r\nh 1\r\n" + Servers("s", 30) + "[END]\r\n");
    page->m_selGroup = 5;
    page->SetServerThumb(1000);
    ASSERT_GE(page->m_serverTop, 3);
    page->SetGroupThumb(171);
    ASSERT_EQ(page->m_selGroup, 4);
    EXPECT_EQ(page->m_serverTop, (page->m_serverThumbY - 171) * 3 / 287);
}

// The wheel handler keeps one position for every list: the first notch over the server list
// after the group list was scrolled starts from where the group list was left.
TEST_F(ServerListTest, TheWheelKeepsOnePositionForEveryList) {
    std::string list = "[G]\r\nh 1\r\n" + Servers("s", 30);
    for (int i = 0; i < 40; ++i) list += "[g" + std::to_string(i) + "]\r\nh 1\r\n";
    CServerWnd* page = Make(list + "[END]\r\n");
    page->m_selGroup = 0;
    page->Show(true);
    InstallProgramHooks();
    auto wheel = [](int notch) { g_mainWindow->Dispatch(WM_MOUSEWHEEL, WPARAM(uint32_t(notch * 120) << 16), Point(400, 300)); };
    EXPECT_EQ(page->OnLButtonDown(0, Point(200, 175)), 1);  // the group list
    for (int i = 0; i < 40; ++i) wheel(-1);                  // to the top, wherever the wheel stood
    EXPECT_EQ(page->m_groupThumbY, 171);
    for (int i = 0; i < 3; ++i) wheel(1);
    const int groupStep = page->m_groupCount * 197 / (286 - page->ThumbHeight(0));
    EXPECT_EQ(page->m_groupThumbY, 171 + 3 * groupStep);
    EXPECT_EQ(page->OnLButtonDown(0, Point(400, 180)), 1);  // the server list
    EXPECT_EQ(page->m_serverThumbY, 171);
    wheel(1);
    const int serverStep = 30 * 197 / (286 - page->ThumbHeight(1));
    EXPECT_EQ(page->m_serverThumbY, 171 + 3 * groupStep + serverStep);
    RemoveProgramHooks();
}

// The page with its real threads: the load thread fetches zo.xml from a web server on
// 127.0.0.1, the ping thread probes 127.0.0.1, and the page takes what they found in its frames.
class ServerListThreadsTest : public ServerListTest {
protected:
    void SetUp() override {
        ServerListTest::SetUp();
        CPingProbe::SetMethod(CPingProbe::Method::TcpConnect);
        // A port nobody listens on: the refusal answers each probe at once.
        uint16_t port = 0;
        close(Listen(1, &port));
        m_refusingPort = port;
        CPingProbe::SetTcpPort(m_refusingPort);
        LoadFrom(m_web.Url());
        for (CPingProbe& probe : g_serverProbes) probe.SetResult(CPingProbe::kNotMeasured);
    }
    void TearDown() override {
        ServerListTest::TearDown();
        CPingProbe::SetMethod(CPingProbe::Method::Auto);
        CPingProbe::SetTcpPort(80);
    }
    void LoadFrom(const std::string& url) { Write("play.ini", "[URLLINK]\r\nServerLoadAddr=" + url + "\r\n"); }
    // A page of two groups (ids 7 and 8) whose threads start at once: a probe round is due.
    CServerWnd* MakeShown() {
        g_serverPingRoundTime = 0;
        CServerWnd* page = Make(kTwoGroups);
        page->Show(true);
        return page;
    }
    // Runs the client's frames (the page draws while it is open) until `done` holds; false when
    // it does not within a minute. `between` runs after each frame.
    template <class Done, class Between>
    bool FramesUntil(Done done, Between between) {
        WCanvas canvas(800, 600);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (g_serverWnd->IsOpen()) g_serverWnd->Draw(canvas);
            if (done()) return true;
            between();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    template <class Done>
    bool FramesUntil(Done done) {
        return FramesUntil(done, [] {});
    }
    static int State(int group, int server) { return g_serverWnd->m_groups[group].loadStates[server]; }
    static int Latency(int group) { return g_serverProbes[group * kMaxGroupServers].Result(); }

    static std::string Zone(int alphaState, int betaState) {
        return "<Zone><Area id=\"7\"><Server id=\"101\" state=\"" + std::to_string(alphaState) +
               "\"/></Area><Area id=\"8\"><Server id=\"100\" state=\"" + std::to_string(betaState) +
               "\"/></Area></Zone>";
    }

    TinyHttpServer m_web;
    uint16_t m_refusingPort = 0;
};

TEST_F(ServerListThreadsTest, LoadStatesAndLatenciesReachThePageInItsFrames) {
    m_web.Serve(200, Zone(1, 2));
    MakeShown();
    EXPECT_TRUE(FramesUntil([] { return State(0, 1) == kLoadFree && State(1, 0) == 1 && Latency(0) >= 0 && Latency(1) >= 0; }))
        << State(0, 1) << " " << State(1, 0) << " " << Latency(0) << " " << Latency(1);
    EXPECT_EQ(State(0, 0), kLoadFull);  // not named in the file

    // Twenty seconds on, an open page loads again; the player hides and shows it meanwhile.
    m_web.Serve(200, Zone(3, 4));
    clock_facade::AdvanceMilliseconds(kServerRefreshMs + 1);
    int frame = 0;
    EXPECT_TRUE(FramesUntil([] { return State(0, 1) == 2 && State(1, 0) == kLoadFull; },
                            [&] { g_serverWnd->Show(++frame % 3 != 0); }));
    g_serverWnd->Show(true);
}

TEST_F(ServerListThreadsTest, DestroyingThePageWhileItsThreadsWaitEndsThemAndANewPageWorks) {
    // A zo.xml address that takes the connection and never answers, and a probe host that
    // never answers: both threads are in the middle of their work.
    MuteListener mute;
    SilentListener silent;
    ASSERT_TRUE(mute.Ok() && silent.Ok());
    LoadFrom("http://127.0.0.1:" + std::to_string(mute.Port()) + "/zo.xml");
    CPingProbe::SetTcpPort(silent.Port());
    MakeShown();
    ASSERT_TRUE(mute.HasCaller(30000));
    delete g_serverWnd;
    g_serverWnd = nullptr;

    // The next page (as after leaving the game for the server list) gets threads of its own.
    LoadFrom(m_web.Url());
    m_web.Serve(200, Zone(2, 1));
    CPingProbe::SetTcpPort(m_refusingPort);
    MakeShown();
    EXPECT_TRUE(FramesUntil([] { return State(0, 1) == 1 && State(1, 0) == kLoadFree && Latency(0) >= 0; }));
    // Destroyed as the game's start destroys it, right after a frame.
    clock_facade::AdvanceMilliseconds(kServerRefreshMs + 1);
    g_serverPingRoundTime = 0;
    WCanvas canvas(800, 600);
    g_serverWnd->Draw(canvas);
}

}  // namespace
