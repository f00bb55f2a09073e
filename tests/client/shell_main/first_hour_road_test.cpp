// More of a newcomer's first hour in the real program: the select page's slot plates beside the
// figures, the clock beside the target's panel, the quest log and the other HUD windows of the
// demo world, the creation page while its request is under way, and (in a real window under X)
// a HUD button that the pointer leaves by leaving the window.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/client/shell_main/player_road.h"
#include "tests/client/shell_main/x_screen.h"

namespace {

// A picture of the road, kept beside the test's log for a person to look at.
std::string Picture(const std::string& name) { return TOVARIN_BUILD_DIR "/first_hour_" + name; }

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The demo world's server: the hero's values, its NPC and its quest log answer.
class FirstHourRoad : public PlayerRoad {
protected:
    std::vector<std::string> WorldArgs() const {
        return {"--timeout", kServerSeconds, "--world", std::filesystem::absolute("first_hour_account.txt").string()};
    }
    void SetUp() override {
        PlayerRoad::SetUp();
        std::filesystem::remove("first_hour_account.txt");
    }
};

// In the demo world: a click on Mira makes her the target, whose panel ends left of the clock;
// the quest button opens the quest log with the world's quests; every window of the HUD
// column opens and closes, and nothing the client asked for goes unanswered.
TEST_F(FirstHourRoad, TheHudWindowsOfTheDemoWorldAnswer) {
    const auto road = [](const std::string& serverLog) {
        std::string script = EnterTheGame(serverLog) +
            "p61 move 526 270\n+200 click left 526 270\n"
            "+0 until " + serverLog + " demo: talk of Mira\n"
            "p31 shot " + Picture("target.png") + "\n"
            "+300 key ESCAPE\n"
            "+300 move 779 379\n+200 click left 779 379\n"
            "+0 until " + serverLog + " demo: the quest list\n"
            "p31 move 600 560\n"
            "p9 shot " + Picture("quests.png") + "\n"
            "+300 move 779 379\n+200 click left 779 379\n";
        // The column from the top: dictionary, attributes, bag, skills, pets, friends, tribe and
        // help, each window closed with Esc (some cover the column); the team button only changes
        // the pointer. Then the shop, whose mall closes with Esc too.
        for (int y : {229, 259, 289, 319, 349, 409, 469, 529}) {
            const std::string at = "779 " + std::to_string(y);
            script += "+300 move " + at + "\n+200 click left " + at + "\n+800 key ESCAPE\n";
        }
        return script +
            "+300 move 779 499\n+200 click left 779 499\n"
            "+0 until " + serverLog + " demo: the mall\n"
            "+800 key ESCAPE\n"
            "p15 shot " + Picture("end.png") + "\n"
            "+300 quit\n";
    };
    const std::string log = PlayRoad(m_scenario, road, {}, WorldArgs());
    EXPECT_EQ(log.find("demo: not answered"), std::string::npos) << log;
    EXPECT_NE(log.find("demo: the introduction of Talk to Mira"), std::string::npos) << log;

    const Shot target(Picture("target.png")), quests(Picture("quests.png"));
    ASSERT_TRUE(target.Valid());
    ASSERT_TRUE(quests.Valid());
    // Mira's panel (mkgame's colour 53) at (357, 0) ends before the clock's x
    // 468; the clock's digits show.
    EXPECT_GT(target.CountColours({53}, 357, 0, 468, 30), 1000);
    EXPECT_EQ(target.CountColours({53}, 468, 0, 520, 30), 0);
    // The log's second tab: the quest and its step in the list, the step's introduction
    // beside it.
    auto bright = [](const Shot& shot, int left, int top, int right, int bottom) { return shot.Light(left, top, right, bottom); };
    EXPECT_GT(bright(quests, 224, 108, 334, 142), 100);
    EXPECT_GT(bright(quests, 356, 105, 566, 140), 100);
    EXPECT_GT(bright(target, 468, 0, 620, 14), 60);
}

// Six characters on the select page: each slot's plate shows whole, in its own colours, with
// no part of a figure drawn over it, and each figure's trunk shows only its own colours, with no
// neighbour's part strip or label across it.
TEST_F(PlayerRoad, TheSelectPagesSlotPlatesStayClearOfTheFigures) {
    PlayRoad(SixCharactersScenario(), [](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p61 move 5 5\n"
            "p9 shot " + Picture("select.png") + "\n"
            "+300 quit\n";
    });
    const Shot page(Picture("select.png"));
    ASSERT_TRUE(page.Valid());
    // The plates (60 x 16) inside the slot areas; the first slot is selected (lit).
    const int plates[6][2] = {{279, 347}, {493, 427}, {705, 239}, {503, 168}, {445, 192}, {220, 239}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i + 1));
        const int x = plates[i][0], y = plates[i][1];
        const std::vector<int32_t> own = i == 0 ? std::vector<int32_t>{32, imgcodec::kYellow, imgcodec::kWhite}
                                                : std::vector<int32_t>{24, imgcodec::kWhite};
        EXPECT_EQ(page.CountColours(own, x, y, x + 60, y + 16), 60 * 16);
        // The fill shows round the name.
        EXPECT_GT(page.CountColours({own[0]}, x, y, x + 60, y + 16), 400);
    }
    // The trunks (24 x 44, 86 pixels over the preview points): a whole white outline round the
    // body's blue, above and below the facing digit. A neighbour's part strip (of the same blue,
    // or another part's colour) or label would cut the outline or lie on the blue.
    const int32_t blue = 16 + 36 * 1 + 6 * 2 + 3;
    const int previews[6][2] = {{405, 419}, {619, 419}, {691, 310}, {625, 213}, {429, 212}, {335, 309}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("figure " + std::to_string(i + 1));
        const int x = previews[i][0], y = previews[i][1];
        const int left = x - 12, top = y - 86, right = x + 12, bottom = y - 42;
        EXPECT_EQ(page.CountColours({imgcodec::kWhite}, left, top, right, top + 1), 24);
        EXPECT_EQ(page.CountColours({imgcodec::kWhite}, left, bottom - 1, right, bottom), 24);
        EXPECT_EQ(page.CountColours({imgcodec::kWhite}, left, top, left + 1, bottom), 44);
        EXPECT_EQ(page.CountColours({imgcodec::kWhite}, right - 1, top, right, bottom), 44);
        EXPECT_EQ(page.CountColours({blue}, left + 1, top + 1, right - 1, y - 71), 22 * 14);
        EXPECT_EQ(page.CountColours({blue}, left + 1, y - 62, right - 1, y - 46), 22 * 16);
    }
}

// While the creation's request waits for the server (its login key comes late: once the script
// has tried the page), the page is locked: a click into the name field and typing, a click on
// another class and a second press of Create change nothing, and the one creation line carries
// the name and class that were checked.
TEST_F(PlayerRoad, TheCreationPageIsLockedUntilTheServerAnswers) {
    std::string scenario = m_scenario;
    scenario.insert(scenario.find("\ndemo ") + 1, "keywhen key_now\n");
    const std::string log = PlayRoad(scenario, [](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p46 click left 740 536\n"
            "p31 text Nova\n"
            "+300 click left 740 488\n"
            "+0 until " + serverLog + " demo: a login key waits\n"
            "+100 click left 393 480\n"
            "+200 text X\n"
            "+200 click left 89 335\n"
            "+200 click left 740 488\n"
            "p6 shot " + Picture("creation_waiting.png") + "\n"
            "p1 title key_now\n"
            "+0 until " + serverLog + " demo: created\n"
            "p31 quit\n";
    });
    std::vector<std::string> creations;
    for (const std::string& line : SentLines(log, "LOGIN "))
        if (Words(line).size() == 11) creations.push_back(line);
    ASSERT_EQ(creations.size(), 1u) << log;
    const std::vector<std::string> words = Words(creations[0]);
    EXPECT_EQ(words[4], "Nova") << creations[0];
    EXPECT_EQ(words[10], "1") << creations[0];  // the first class, as checked
    EXPECT_NE(log.find("demo: created Nova in slot 3"), std::string::npos) << log;
}

// In a real window under X: the pointer on BAG lights it and shows its tooltip; when the
// pointer then leaves the window, BAG shows its normal picture again and the tooltip goes.
TEST_F(PlayerRoad, AHudButtonGoesBackWhenThePointerLeavesTheWindow) {
    if (!XToolsInstalled()) GTEST_SKIP() << "needs xvfb-run, xdotool, ImageMagick's import and xwininfo";
    XScreen screen(std::filesystem::absolute("x-leave").string(), false);
    ASSERT_FALSE(screen.name.empty());
    ScriptedServer server(RunningTestName(), m_scenario, {"--timeout", kServerSeconds});
    ASSERT_GT(server.Port(), 0);
    const std::string dir = Picture("leave");
    std::filesystem::create_directories(dir);
    for (const char* f : {"/before.png", "/hovered.png", "/left.png"}) std::filesystem::remove(dir + f);
    const std::string x = "DISPLAY=" + screen.name + " ";
    auto run = [&](const std::string& command) { return std::system((x + command + " >/dev/null 2>&1").c_str()); };
    int windowX = -1, windowY = -1;
    const int code = PlayInX(screen.name, dir, EnterTheGame(server.LogPath()), [&](const std::string& script) { return RunClient(server, script); }, [&] {
        // After a move, frames drawn by the client (a turn is a third of a frame or so): the
        // hover shows, or goes, in them.
        const std::string heartbeat = m_game.Path() + "/heartbeat.txt";
        auto moveTo = [&](int sx, int sy) {
            run("xdotool mousemove " + std::to_string(sx) + " " + std::to_string(sy));
            WaitTurns(heartbeat, 75);
        };
        moveTo(windowX + 600, windowY + 120);
        run("import -window root " + dir + "/before.png");
        moveTo(windowX + 779, windowY + 289);
        run("import -window root " + dir + "/hovered.png");
        // Out of the window, beside it or below it, wherever the screen has room.
        if (windowX + 900 < 1024)
            moveTo(windowX + 900, windowY + 289);
        else if (windowY + 680 < 768)
            moveTo(windowX + 779, windowY + 680);
        else
            moveTo(windowX > 100 ? windowX - 50 : 0, windowY > 100 ? windowY - 50 : 0);
        run("import -window root " + dir + "/left.png");
    }, &windowX, &windowY);
    EXPECT_EQ(code, 0);
    ASSERT_GE(windowX, 0) << "no 800 x 600 window found";
    const ScreenShot before(dir + "/before.png"), hovered(dir + "/hovered.png"), left(dir + "/left.png");
    ASSERT_EQ(before.picture.GetW(), 1024);
    ASSERT_EQ(hovered.picture.GetW(), 1024);
    ASSERT_EQ(left.picture.GetW(), 1024);
    auto differ = [&](const ScreenShot& a, const ScreenShot& b, int l, int t, int r, int bottom) {
        int n = 0;
        for (int y = t; y < bottom; ++y)
            for (int px = l; px < r; ++px) n += a.At(windowX + px, windowY + y) != b.At(windowX + px, windowY + y);
        return n;
    };
    // BAG at (759, 275), 40 x 28: its upper left part, clear of the pointer drawn at the point;
    // the tooltip to its left.
    EXPECT_GT(differ(before, hovered, 759, 275, 777, 287), 50);
    EXPECT_GT(differ(before, hovered, 600, 260, 757, 320), 50);
    EXPECT_EQ(differ(before, left, 759, 275, 777, 287), 0);
    EXPECT_EQ(differ(before, left, 600, 260, 757, 320), 0);
}

}  // namespace
