// The whole road as a player takes it, in the real program: a fresh game folder with the
// default settings, the demo game server, and keyboard and mouse input through the engine's
// input script (the same path as a keyboard and a mouse). The server's log shows what the
// client sent.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/bitmap.h"
#include "platform/win32/process.h"
#include "platform/win32/profile.h"
#include "tests/client/shell_main/player_road.h"
#include "tests/client/shell_main/shell_test_support.h"
#include "client/map/world_map_wnd.h"
#include "tests/support/md5_text.h"
#include "tests/support/frame_replay.h"
#include "tests/support/scripted_server.h"
#include "tools/mkgame/game_art.h"
#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/ground_art.h"
#include "tools/mkgame/map_pack.h"
#include "tools/mkgame/road_in.h"
#include "tools/mkgame/perform_art.h"
#include "tools/imgcodec/indexed_image.h"

namespace {

// In the game the road goes on: a walk, a chat line and an announcement arriving, the bag window
// dragged and closed while the announcement fades in and out, full screen and back. Its frames
// are recorded draw by draw and composed again both ways, by the tiles whose draws changed, as
// the window's canvas does, and every draw anew: every frame shows the same pixels either way.
TEST_F(PlayerRoad, TypesTheLoginCreatesACharacterAndEntersTheGame) {
    // Every walk line is answered with the cell it ends on; once the road asks, a team chat line
    // ("Ann-:channel 7 team") and an announcement ("Meadow|Walk it well": a title and its text).
    const std::string news = m_game.Path() + "/news_now";
    m_scenario.insert(m_scenario.find("\ndemo ") + 1,
                      "walkanswers\ningamewhen " + news + "\ningame 67 0709000000416e6e2d3a6368616e6e656c2037207465616d00\n"
                      "ingame 165 01 4d6561646f777c57616c6b2069742077656c6c00\n");
    const std::string frames = m_game.Path() + "/frames.rec";
    ::setenv("TOVARIN_RECORD_FRAMES", frames.c_str(), 1);
    // The server's log lies in the test's folder; the client runs in the game folder. Back on
    // the select page after the creation, the new character (slot 3, after the account's two)
    // is the one chosen: Enter alone enters with it.
    const std::string seen = PlayRoad(m_scenario, [&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p45 click left 740 536\n"
            "p30 text Nova\n"
            "p10 click left 740 488\n"
            "+0 until " + serverLog + " demo: created Nova\n"
            "p55 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "p46 shot " + m_game.Path() + "/game.png\n"
            "p5 move 574 302\np5 click left 574 302\n"
            "+0 until " + serverLog + " demo: walk ends at\n"
            "p20 title " + news + "\n"
            // The bag window (at (450, 130)) dragged by its top and closed, full screen and back,
            // while the announcement fades (192 frames).
            "p10 key E\n"
            "p20 move 520 140\np5 down left 520 140\np5 move 400 150\np5 move 300 170\np5 up left 300 170\n"
            "p20 key E\n"
            "p20 keydown ALT\np2 key ENTER\np2 keyup ALT\n"
            "p40 keydown ALT\np2 key ENTER\np2 keyup ALT\n"
            "p100 quit\n";
    });
    ::unsetenv("TOVARIN_RECORD_FRAMES");
    const std::string digits = PasswordDigits(m_keyHex, "Pass123");
    // The login line: the version, the lower-cased account and the password's digits.
    EXPECT_NE(seen.find("line: LOGIN 1.0.0.1 tester " + digits + "\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("line: LOGIN 1.0.0.1 tester " + digits + " Nova "), std::string::npos) << seen;
    EXPECT_NE(seen.find("demo: created Nova in slot 3"), std::string::npos) << seen;
    EXPECT_NE(seen.find("line: LOGIN 1.0.0.1 tester " + digits + " 3\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("demo: entered the game as Nova on map 80"), std::string::npos) << seen;
    // The map change after a creation gives the new character its two starting hot keys.
    EXPECT_NE(seen.find("line: key 1 \\xd0\\xd0\\xbe\\xfc\\xc9\\xa2"), std::string::npos) << seen;
    EXPECT_NE(seen.find("line: key 2 \\xbb\\xd8\\xb3\\xc7\\xb7\\xfb"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("Pass123"), std::string::npos) << "the password travels only encrypted";
    EXPECT_TRUE(m_game.Exists("game.png"));
    // Every hook the program calls was installed.
    EXPECT_EQ(m_game.Exists("kverror.txt") ? m_game.Read("kverror.txt").find("is not installed") : std::string::npos,
              std::string::npos);
    // Map 80 of the game folder loaded without a complaint.
    EXPECT_EQ(m_game.Exists("kverror.txt") ? m_game.Read("kverror.txt").find("map/0080") : std::string::npos,
              std::string::npos);

    // The recorded frames, composed both ways.
    const test_support::FrameReplayResult replay = test_support::ComposeRecordingBothWays(frames);
    ASSERT_EQ(replay.error, "");
    EXPECT_EQ(replay.differingPresents, 0) << replay.firstDifference;
    EXPECT_GT(replay.presents, 400);
    EXPECT_GT(replay.sourceChanges, 0);
    // By tiles, far less than every frame's whole canvas was composed.
    EXPECT_LT(replay.composedTiles, replay.tiles / 2) << replay.composedTiles << " of " << replay.tiles;
    std::filesystem::remove(frames);
}

// On the server list a player scrolls the groups with the wheel (after picking the list), and a
// hovered button returns to normal when the pointer leaves it. Before, the first group's list
// (two servers) was scrolled to its end by its bar and its second server chosen; then the second
// group (one server) shows its server, and Enter takes nothing and the page stays. PrintScreen
// takes the pictures.
TEST_F(PlayerRoad, TheWheelScrollsTheGroupsAndAHoveredButtonReturnsToNormal) {
    std::string script =
        "500 move 400 300\n"
        "+300 click left 400 202\n"
        "+300 click left 656 440\n"
        "+300 click left 200 200\n"
        "+700 key PRINTSCREEN\n";
    for (int i = 0; i < 8; ++i) script += "+100 wheel 1 200 300\n";
    script +=
        "+700 key PRINTSCREEN\n"
        "+200 move 745 477\n"
        "+700 key PRINTSCREEN\n"
        "+200 move 500 100\n"
        "+700 key PRINTSCREEN\n"
        "p6 key ENTER\n"
        "p9 key PRINTSCREEN\n"
        "+300 quit\n";
    EXPECT_EQ(RunClient(9, script), 0);
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 5u);
    Screenshot before{ReadText(names[0])}, scrolled{ReadText(names[1])}, hovered{ReadText(names[2])}, left{ReadText(names[3])},
        entered{ReadText(names[4])};
    for (const Screenshot* s : {&before, &scrolled, &hovered, &left, &entered}) ASSERT_TRUE(s->Valid());
    // The second group's server stands in the list's first row.
    EXPECT_GT(before.BrightIn(357, 177, 450, 193), 20);
    // Enter left the server list as it was: the group names and the server names (no login page).
    EXPECT_FALSE(left.DiffersIn(entered, 135, 175, 245, 450));
    EXPECT_FALSE(left.DiffersIn(entered, 355, 175, 505, 450));
    // The group names (left of the pointer and of the latency column) moved.
    EXPECT_TRUE(before.DiffersIn(scrolled, 135, 175, 195, 450));
    // The Enter button's left part (the pointer is drawn right of and below its point) is lit
    // while hovered and back to normal after.
    EXPECT_TRUE(hovered.DiffersIn(left, 708, 460, 740, 474));
    EXPECT_FALSE(scrolled.DiffersIn(left, 708, 460, 740, 474));
}

// The quiz of the quiz scenario reaches the real quiz window once the hero is in the game. The
// window reads its question from the game folder's question database: when that file holds
// random bytes, the client goes on running (it quits only when the script says so), notes the
// failure in kverror.txt, and leaves the file as it was.
TEST_F(PlayerRoad, TheQuizSurvivesADamagedQuestionDatabase) {
    const std::string scenario = Scenario("quiz.scenario");
    ScriptedServer server("quiz", scenario, {"--timeout", kServerSeconds});
    ASSERT_GT(server.Port(), 0);
    const std::string serverLog = server.LogPath();
    const std::string database = "menu/IntelligenceQuestion/quest_info";
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
    std::filesystem::file_time_type stamp;
    // The question is read once, on entry: its failure line ends the road.
    const std::string script = EnterTheGame(serverLog) + "+0 until " + m_game.Path() +
                               "/kverror.txt quiz question 5 could not be read\n+300 quit\n";
    const int code = RunClient(server, script, [&](const std::string& game) {
        std::ofstream(game + "/" + database, std::ios::binary | std::ios::trunc) << bytes;
        stamp = std::filesystem::last_write_time(game + "/" + database);
    });
    EXPECT_EQ(code, 0) << server.Log();
    EXPECT_NE(server.Log().find("demo: entered the game as Nova"), std::string::npos) << server.Log();
    EXPECT_EQ(m_game.Read(database), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(m_game.Path() + "/" + database), stamp);
    ASSERT_TRUE(m_game.Exists("kverror.txt"));
    EXPECT_NE(m_game.Read("kverror.txt").find("quiz question 5 could not be read"), std::string::npos)
        << m_game.Read("kverror.txt");
}

// The server goes away while the player is in the game, right after the world map refused a
// route with a notice: the connection-failed box shows whole (no notice over its OK), a press on
// its background drags it 100 pixels up and left, its OK there leads back to the server list,
// and the player logs in and enters the game again, where the main chat list follows the newest
// line typed once it is full; later the player changes server from the quit window (Y, the
// settings' Quit) and enters once more. Quitting then tears the game screen down (under the
// sanitizers with no report and no leak, or the program's exit code would say so). The server
// drops the connection once the first session has been played (the script writes the file it
// waits for).
//
// Each session is played on the act scene before it ends: the chat scrolled back, Ann's stored
// message opened in its chat (Ctrl+Z), the bag open with its Herb stack's "How many?", Mira
// looked at (selected, her talk and its question "Ready?" open), a walk under way and Meteor
// aimed (its marker under the pointer). The next session entered begins as the first did: its
// picture is the first entry's (but for what changes there with time alone, and the minimap's
// corner buttons, which the reset puts two pixels lower), and the same actions send the same
// first lines. The pictures are kept in the build folder's session_end/.
TEST_F(PlayerRoad, ALostConnectionShowsTheNoticeAndOkLeadsBackIntoTheGame) {
    constexpr int kEntryShots = 5;
    auto hex = [](const std::string& text) {
        static const char kDigits[] = "0123456789abcdef";
        std::string out;
        for (unsigned char c : text) out += std::string{kDigits[c >> 4], kDigits[c & 15]};
        return out;
    };
    // The act scene with Meteor as a skill that always waits for its place (kind 6), the Wolf's
    // life bar (a monster the server speaks of does not wander), twelve chat lines from Cid and
    // Ann's stored message on every entry, and Mira's talk asking "Ready?" at each of three
    // looks (each group answers once).
    std::string scenario = Scenario("act.scenario");
    const std::string meteor = "ingame 80 76c80700 04000000";
    ASSERT_NE(scenario.find(meteor), std::string::npos);
    scenario.replace(scenario.find(meteor), meteor.size(), "ingame 80 76c80700 06000000");
    std::string extra = "dropwhen drop_now\ningame 42 2b1a0000 32\n";
    for (int i = 1; i <= 12; ++i)
        extra += "ingame 67 06 2b000000 " + hex("\t+65535,Cid=43\t-:line " + std::to_string(i)) + "00\n";
    extra += "ingame 77 0067120000323032362d31322d31342031393a3035202020416e6e20202020202020202068656c6c6f2066726f6d20416e6e00\n";
    const std::string question = "reply 89 00 " + hex("Ready?\n\x1b\x01..ready yes\n\x1b\x02..ready no") + "00\n";
    const std::string talk = "on look 2f3#\nreply 58 03 0c00 476f6f64206461792e00\n";
    const size_t own = scenario.find(talk);
    ASSERT_NE(own, std::string::npos);
    scenario.insert(own + talk.size(), question);
    // The server answers the chat line "old" with ten chat lines on the "say" channel (record
    // 67), "row" with ten more, and "zq9newest" with that one; the road waits for the records.
    const auto said = [&](const std::string& text) { return "67 06 01000000 " + hex(text) + "00"; };
    const auto Echoed = [&](const std::string& text) { return UntilReceived(said(text)); };
    const auto type = [](const std::string& text) { return "p3 key ENTER\np3 text " + text + "\np3 key ENTER\n"; };
    for (const std::string word : {"old", "row"}) {
        extra += "on say " + word + "\n";
        for (int i = 0; i < 10; ++i) extra += "reply " + said(word + std::to_string(i)) + "\n";
    }
    extra += "on say zq9newest\nreply " + said("zq9newest") + "\n";
    scenario.insert(scenario.find("\ndemo "), "\n" + extra + talk + question + talk + question);
    // The reply groups that answer the three looks, numbered as the server's log numbers them.
    std::vector<int> looks;
    {
        std::istringstream lines(scenario);
        int group = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("on ", 0) == 0 || line.rfind("arrive ", 0) == 0) ++group;
            if (line == "on look 2f3#") looks.push_back(group);
        }
    }
    ASSERT_EQ(looks.size(), 3u);
    // The world map's far corner of map 12, where no route leads.
    int cellWidth = 0, cellHeight = 0, px = 0, py = 0;
    mkgame::CellGridSize(100, 100, &cellWidth, &cellHeight);
    world_map::CellToPoint(cellWidth, cellHeight, cellWidth - 5, 5, &px, &py);
    const std::string farCorner = std::to_string(px) + " " + std::to_string(py);

    const std::string shots = m_game.Path() + "/";
    // The entry of session n: the pointer away, pictures five frames apart and one later
    // (what changes between them changes with time: the figures' frames, the mail button's
    // blink, ...).
    auto entered = [&](int n) {
        std::string steps = "p10 move 5 5\np20 shot " + shots + "entry" + std::to_string(n) + "-0.png\n";
        for (int k = 1; k < kEntryShots; ++k)
            steps += (k < kEntryShots - 1 ? "p5" : "p20") + (" shot " + shots + "entry") + std::to_string(n) + "-" +
                     std::to_string(k) + ".png\n";
        return steps;
    };
    // A session played (the look answered by the scenario's reply group `group`); the last
    // session only looks and walks (`whole` false). Before the aim, `beforeAim` (the world map's
    // refusal in the first session).
    auto play = [&](const std::string& serverLog, int group, bool whole, const std::string& beforeAim = {}) {
        const std::string look = "p5 move 238 386\np3 click left 238 386\n"
                                 "+0 until " + serverLog + " demo: answered look 2f3# (group " + std::to_string(group) + ")\n"
                                 // The first click on the ground closes Mira's talk, the second walks.
                                 "p5 move 200 100\np3 click left 200 100\np5 click left 200 100\n";
        if (!whole) return look;
        // The chat scrolled back by the wheel (the first session's by the side panel already).
        const std::string wheel = beforeAim.empty() ? "p5 wheel 1 150 480\np3 wheel 1 150 480\np3 wheel 1 150 480\n" : "";
        return wheel +
               "p5 keydown CTRL\np3 key Z\np3 keyup CTRL\n"
               "p5 key E\n"
               "p10 move 557 220\np3 click left 557 220\np3 move 200 150\np3 click left 200 150\n" + look + beforeAim +
               "p3 move 490 560\np3 click left 490 560\np5 move 380 300\n"
               "p10 shot " + shots + "played" + std::to_string(group) + ".png\n";
    };
    auto enter = [&](const std::string& serverLog, int n) {
        return "+300 click left 745 477\n"
               "p31 text Pass123\n"
               "+200 key ENTER\n"
               "+0 until " + serverLog + " (login " + std::to_string(n) + ")\n"
               "p46 click left 330 362\n"
               "+300 key ENTER\n"
               "+0 until " + serverLog + " (entry " + std::to_string(n) + ")\n" + entered(n);
    };
    // The world map's route to its far corner is refused with a notice, which still shows when
    // the connection drops.
    const std::string refused = "p10 move 780 30\np10 click left 780 30\np20 move " + farCorner + "\np10 click left " +
                                farCorner + "\np10 move 780 20\np10 click left 780 20\n";
    const std::string seen = PlayRoad(scenario, [&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            // The select page: Nova is made in slot 3; then Ardent in slot 1, and into the game.
            "p45 click left 740 536\n"
            "p30 text Nova\n"
            "p10 click left 740 488\n"
            "+0 until " + serverLog + " demo: created Nova\n"
            "p46 click left 330 362\n"
            "+300 key ENTER\n"
            "+0 until " + serverLog + " (entry 1)\n" + entered(1) +
            "+500 key PRINTSCREEN\n" +
            // Ten chat lines, and the side panel's up button twice: the main list shows older lines.
            type("old") + Echoed("old9") + "+300 click left 10 420\n+200 click left 10 420\n" +
            play(serverLog, looks[0], true, refused) +
            // The server drops the connection: the connection-failed box.
            "p2 title drop_now\n"
            "+0 until " + serverLog + " demo: dropped the connection\n"
            "p31 key PRINTSCREEN\n"
            "+200 move 300 260\n"
            "+100 down left 300 260\n"
            "+100 move 250 210\n"
            "+100 move 200 160\n"
            "+100 up left 200 160\n"
            "+200 move 5 5\n"
            "p9 key PRINTSCREEN\n"
            // Its OK: the server list, where the login starts again (the account is remembered).
            "+200 click left 300 266\n"
            "+300 move 5 5\n"
            "p31 key PRINTSCREEN\n" + enter(serverLog, 2) +
            "+300 key PRINTSCREEN\n" +
            // Ten chat lines fill the main list; the one after them shows at its foot.
            type("row") + Echoed("row9") + "p5 key PRINTSCREEN\n" +
            type("zq9newest") + Echoed("zq9newest") +
            "p5 key PRINTSCREEN\n" + play(serverLog, looks[1], true) +
            // The settings (Y) over the windows, brought to the front by a click on its left edge:
            // its Quit opens the quit window, whose Change server (at 400, 282) leads to the
            // server list.
            "+300 key Y\n+300 click left 262 300\n+300 click left 315 435\n"
            "p10 click left 400 282\n"
            "p31 move 5 5\n" + enter(serverLog, 3) + play(serverLog, looks[2], false) +
            "+500 quit\n";
    }, RecordReceived);
    EXPECT_NE(seen.find("demo: entered the game as Ardent on map 12 (entry 1)"), std::string::npos) << seen;
    EXPECT_NE(seen.find("demo: logged in tester (login 2)"), std::string::npos) << seen;
    EXPECT_NE(seen.find("demo: entered the game as Ardent on map 12 (entry 2)"), std::string::npos) << seen;
    EXPECT_NE(seen.find("demo: entered the game as Ardent on map 12 (entry 3)"), std::string::npos) << seen;
    // The starting hot keys are Nova's: Ardent, entered after Nova was made, keeps its own.
    EXPECT_TRUE(SentLines(seen, "key ").empty()) << seen;
    for (const auto& e : std::filesystem::recursive_directory_iterator(shots))
        if (e.path().extension() == ".png" || e.path().extension() == ".bmp")
            std::filesystem::copy_file(e.path(), KeptPicture("session_end", e.path().filename().string()),
                                       std::filesystem::copy_options::overwrite_existing);

    // Each session's first lines, from its entry to its first walk: the same actions send the
    // same lines (the walk's clock left out; descriptions, asked again after ten seconds of the
    // wall clock, and the chat typed, too).
    auto firstLines = [&](int n) {
        std::vector<std::string> lines;
        size_t at = seen.find("(entry " + std::to_string(n) + ")");
        for (std::istringstream in(at == std::string::npos ? "" : seen.substr(at)); lines.empty() || lines.back().rfind("go2 ", 0) != 0;) {
            std::string l;
            if (!std::getline(in, l)) break;
            if (l.rfind("line: ", 0) != 0 || l.size() == 6 || l.rfind("line: desc ", 0) == 0 || l.rfind("line: say ", 0) == 0)
                continue;
            l = l.substr(6);
            if (l.rfind("go2 ", 0) == 0) l = l.substr(0, l.rfind(' '));
            lines.push_back(l);
        }
        return lines;
    };
    ASSERT_EQ(firstLines(1), (std::vector<std::string>{"look 2f3#", "go2 50,50 76"})) << seen;
    EXPECT_EQ(firstLines(2), firstLines(1)) << "after the lost connection\n" << seen;
    EXPECT_EQ(firstLines(3), firstLines(1)) << "after Change server\n" << seen;

    // The entry pictures: what differs from the first entry, outside what changed there with time
    // alone, the clock and the minimap's corner buttons (the reset places them at their lower
    // places, two pixels below where the HUD made them).
    std::vector<std::unique_ptr<Shot>> first;
    for (int k = 0; k < kEntryShots; ++k) first.push_back(std::make_unique<Shot>(shots + "entry1-" + std::to_string(k) + ".png"));
    for (const auto& s : first) ASSERT_TRUE(s->Valid());
    std::vector<bool> timed(800 * 600, false);
    int timedCount = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            bool changes = (y < 18 && x >= 460 && x < 600) || (y >= 105 && y < 155 && x >= 655 && x < 800);
            for (int k = 1; k < kEntryShots && !changes; ++k) changes = first[size_t(k)]->Pixel(x, y) != first[0]->Pixel(x, y);
            timed[size_t(y * 800 + x)] = changes;
            timedCount += changes;
        }
    EXPECT_LT(timedCount, 800 * 600 / 10) << "the first entry's picture changes in too many places";
    for (const int n : {2, 3}) {
        const Shot again(shots + "entry" + std::to_string(n) + "-0.png");
        ASSERT_TRUE(again.Valid()) << n;
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, differs = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (!timed[size_t(y * 800 + x)] && again.Pixel(x, y) != first[0]->Pixel(x, y)) {
                    ++differs;
                    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
                }
        EXPECT_EQ(differs, 0) << (n == 2 ? "after the lost connection" : "after Change server") << ": " << differs
                              << " pixels differ from the first entry within (" << left << ", " << top << ") to ("
                              << right << ", " << bottom << ")";
    }

    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 7u);
    Screenshot inGame{ReadText(names[0])}, notice{ReadText(names[1])}, dragged{ReadText(names[2])},
        serverList{ReadText(names[3])}, again{ReadText(names[4])}, chatFull{ReadText(names[5])},
        chatNewest{ReadText(names[6])};
    for (const Screenshot* s : {&inGame, &notice, &dragged, &serverList, &again, &chatFull, &chatNewest})
        ASSERT_TRUE(s->Valid());
    // The main chat list of the second session follows its newest line although the first
    // session left it scrolled back: the line typed after the list was full moves the texts of
    // its rows (from x 90; the channel icons left of them blink).
    EXPECT_TRUE(chatFull.DiffersIn(chatNewest, 88, 414, 330, 545)) << "the chat list shows no new line";
    // Dragged, the box stands at (100, 105): it left its lower right part's place and covers
    // the game at its new top left.
    EXPECT_TRUE(notice.DiffersIn(dragged, 520, 310, 600, 395));
    EXPECT_TRUE(notice.DiffersIn(dragged, 100, 105, 190, 190));
    // The box (400 x 190, centred) appears over the game, and is gone on the server list and
    // in the game entered again.
    EXPECT_TRUE(inGame.DiffersIn(notice, 200, 205, 600, 395));
    EXPECT_TRUE(notice.DiffersIn(serverList, 200, 205, 600, 395));
    EXPECT_TRUE(notice.DiffersIn(again, 200, 205, 600, 395));
    // The box says "Connection Failed!" (at 340 to 470, 295 to 310) and nothing more: no other
    // notice lies over it, and its OK button (370, 355, 60 x 22) shows whole, as it does once
    // the box was dragged away from the screen's middle.
    EXPECT_GT(notice.BrightIn(330, 290, 480, 314), 50);
    EXPECT_EQ(notice.BrightIn(205, 316, 595, 353), 0) << "a notice over the box";
    int okDiffers = 0;
    for (int y = 355; y < 377; ++y)
        for (int x = 370; x < 430; ++x) okDiffers += notice.Pixel(x, y) != dragged.Pixel(x - 100, y - 100);
    EXPECT_EQ(okDiffers, 0) << "the OK button is not whole";
    // The walk under way ended with the connection (its deferred steps no longer go out on no
    // socket, which named the loss a refusal over the box), and the hero stands still under the
    // box: the ground right of the windows and the minimap's cell stay.
    EXPECT_FALSE(notice.DiffersIn(dragged, 560, 475, 750, 530)) << "the hero moved";
    EXPECT_FALSE(notice.DiffersIn(dragged, 690, 55, 780, 75)) << "the hero's cell changed";
}

// The lines the client sent, in the server log's order (defined further down).
std::vector<std::string> ReceivedLines(const std::string& log);

// The chat of the chat scenario reaches the screen once the hero is in the game: every channel,
// a filtered line, a typed icon code removed, "#9" shown as "09", an item link and a hanging
// full-width colon; a waiting private message is asked for with "mail". Then lines typed into
// the chat line reach the server as their channel, shortcut, mail and private lines; the
// developer character test ("chartest") draws the hero bare. The reply key keeps a line begun;
// a click past the text puts the caret at its end; Enter sends a line selected with Ctrl+A and
// the count a server's question offers selected.
TEST_F(PlayerRoad, TheChatTheServerSendsShowsInTheChatList) {
    // Then lines typed into the chat line (Enter, the text, Enter), one into the private-target
    // box first; "/exit" leaves the game.
    auto type = [](const std::string& text) { return "+300 key ENTER\n+150 text " + text + "\n+150 key ENTER\n"; };
    // The chat area with the side panel stays beside the server's log for a person to look at.
    const std::string panelShot = std::filesystem::absolute("chat_panel.png").string();
    std::filesystem::remove(panelShot);
    const std::string log = PlayRoad(Scenario("chat_receive.scenario"), [&](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
            "+0 until " + serverLog + " line: mail\n"
            "p46 shot " + m_game.Path() + "/chat.png\n"
            "+300 key PRINTSCREEN\n"
            // The side panel: two lines up, then "/help" adds a line below: "bottom" blinks.
            "+300 click left 10 420\n+200 click left 10 420\n" + type("/help") +
            "p31 shot " + panelShot + "\n+300 key PRINTSCREEN\n"
            // "bottom", then "pagedown" twice (two lines left) and "pageup" twice (eight again).
            "+300 click left 10 453\n+300 click left 10 549\n+300 click left 10 549\n+800 key PRINTSCREEN\n"
            "+300 click left 10 533\n+300 click left 10 533\n+800 key PRINTSCREEN\n" +
            // The developer character test: the hero bare with all its parts, then its body alone.
            type("chartest 5") + "+600 key PRINTSCREEN\n" + type("chartest 1") + "+600 key PRINTSCREEN\n" +
            type("chartest 0") + type("savefile") + type("/s hello") + type("/shello") + type("/123 hi") + type("!hi") + type("!!hi") + type("a #88 b") +
            type("#9x") + type("badword001 here") + type("follow 0") + type("showanimarea") +
            "+300 click left 50 578\n+200 text 77\n+150 key ENTER\n" + type("hello friend") + type("/s done") +
            "+0 until " + serverLog + " line: say done\n" +
            // A line begun, the focus taken by the target box and dropped outside it, then the
            // reply key: the begun line stays and Enter tells it to Ann, the rumour's sender.
            "+300 key ENTER\n+150 text see you\n+300 click left 50 578\n+300 click left 600 250\n"
            "+300 key U\n+150 key ENTER\n"
            // A click past the text puts the caret at its end: what is typed next follows it.
            "+300 key ENTER\n+150 text /s left\n+150 key HOME\n+200 click left 320 578\n+150 text  right\n+150 key ENTER\n"
            // Ctrl+A selects a typed line and Enter sends it; Enter takes the count the server's
            // question offers selected.
            "+300 key ENTER\n+150 text all of it\n+100 keydown CTRL\n+50 key A\n+50 keyup CTRL\n+150 key ENTER\n" +
            type("how many") + "+0 until " + serverLog + " demo: answered say how many (group 1)\n+400 key ENTER\n" +
            type("/exit") + "+5000 quit\n";
    });
    EXPECT_NE(log.find("demo: entered the game as Nova"), std::string::npos) << log;
    // The typed lines as the server received them, in order; the dropped ones and the
    // commands never arrive. The banned word arrives starred.
    const std::vector<std::string> lines = ReceivedLines(log);
    const std::vector<std::string> typed = {"say hello", "shello", "mail 123 hi", "say hi", "say a  b", "say  9x",
                                            "say ********** here", "tell 77 hello friend", "say done",
                                            "tell 123 see you", "say left right", "say all of it", "say how many",
                                            "count 25", "quit"};
    auto at = lines.begin();
    for (const std::string& line : typed) {
        at = std::find(at, lines.end(), line);
        ASSERT_NE(at, lines.end()) << line << "\n" << log;
    }
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("!hi"), std::string::npos) << line;
        EXPECT_EQ(line.find("follow"), std::string::npos) << line;
        EXPECT_EQ(line.find("showanimarea"), std::string::npos) << line;
        EXPECT_EQ(line.find("chartest"), std::string::npos) << line;
    }
    EXPECT_TRUE(m_game.Exists("chat.png"));
    // The main list as "savefile" wrote it: the colon line lost its typed code 98 and ends
    // right after its "_".
    EXPECT_NE(ReadText(m_game.Path() + "/test.txt").find("ends in a colon\xA3\xBA_\n"), std::string::npos)
        << ReadText(m_game.Path() + "/test.txt");
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 6u);
    const Screenshot shot{ReadText(names[0])}, blinking{ReadText(names[1])}, small{ReadText(names[2])},
        large{ReadText(names[3])}, bare{ReadText(names[4])}, body{ReadText(names[5])};
    for (const Screenshot* s : {&shot, &blinking, &small, &large, &bare, &body}) ASSERT_TRUE(s->Valid());
    EXPECT_TRUE(std::filesystem::exists(panelShot));
    // The side panel's buttons at the left edge of the chat area, also while "bottom" (y 446)
    // blinks through its frames (its resting frame among them, so no one picture must differ).
    EXPECT_GT(shot.BrightIn(0, 414, 22, 570), 50);
    EXPECT_GT(blinking.BrightIn(0, 414, 22, 570), 50);
    // Two lines shown: the upper rows of the chat area are empty; eight again fill them.
    EXPECT_GT(large.BrightIn(40, 420, 300, 500), 20);
    EXPECT_EQ(small.BrightIn(40, 420, 300, 500), 0);
    // The main list's last rows, 19 pixels each from y 420, icons at x 57..75 and text from x 90:
    // the two-row filtered line of channel -1 (its icon on the upper row), "09x", the removed
    // code, the link and, newest at the bottom, the colon line. Below them the chat tabs with
    // their captions; the notice box of the mail notice from x 380.
    for (int row : {0, 2, 3, 4, 5}) EXPECT_GT(shot.BrightIn(57, 420 + 19 * row, 76, 439 + 19 * row), 20) << "icon of row " << row;
    for (int row = 1; row < 6; ++row) EXPECT_GT(shot.BrightIn(90, 420 + 19 * row, 300, 439 + 19 * row), 20) << "text of row " << row;
    EXPECT_GT(shot.BrightIn(57, 545, 335, 562), 20);
    EXPECT_GT(shot.BrightIn(380, 484, 760, 540), 20);
    // "chartest": the hero's weapon part (its red strip 157 pixels over the feet) shows in
    // mode 5 and not in mode 1; its shadow round the feet in mode 1 only; its name under the
    // feet and its health bar over the head in neither.
    const auto red = [](int r, int g, int b) { return r > 130 && g < 80 && b < 80; };
    const auto dark = [](int r, int g, int b) { return r + g + b < 60; };
    const auto weapon = [&](const Screenshot& s) { return s.CountIn(358, 145, 502, 157, red); };
    const auto shadow = [&](const Screenshot& s) { return s.CountIn(420, 293, 442, 312, dark); };
    const auto bar = [&](const Screenshot& s) { return s.CountIn(405, 190, 458, 202, red); };
    EXPECT_GT(weapon(large), 500);
    EXPECT_GT(weapon(bare), 500);
    EXPECT_EQ(weapon(body), 0);
    EXPECT_GT(shadow(large), 100);
    EXPECT_EQ(shadow(bare), 0);
    EXPECT_GT(shadow(body), 100);
    EXPECT_GT(large.BrightIn(400, 306, 460, 328), 20);
    EXPECT_GT(bar(large), 50);
    for (const Screenshot* s : {&bare, &body}) {
        EXPECT_EQ(s->BrightIn(400, 306, 460, 328), 0);
        EXPECT_EQ(bar(*s), 0);
    }
}

// Private messages in the real program (tools/testserver/scenarios/friends_and_mail.scenario):
// a stranger's stored message waits, Ctrl+Z opens her chat, two typed lines go out as one
// "mail" line, the history shows under the window, the minimised bar blinks when she answers
// and a double click restores it. Only the notice of a friend is answered with "mail"; the
// notice of a friend moved to the black list is not.
TEST_F(PlayerRoad, APrivateChatTakesTypedLinesAndBlinksWhenMinimised) {
    // The two pictures stay beside the server's log for a person to look at.
    const std::string fullShot = std::filesystem::absolute("chat_full.png").string();
    const std::string minimisedShot = std::filesystem::absolute("chat_minimised.png").string();
    std::filesystem::remove(fullShot);
    std::filesystem::remove(minimisedShot);
    const std::string seen = PlayRoad(Scenario("friends_and_mail.scenario"), [&](const std::string& serverLog) {
        // The chat window is centred: 245 x 340 at (277, 130).
        return EnterTheGame(serverLog) +
            "+0 until " + serverLog + " line: mail\n"
            "p46 move 5 5\n"
            "+300 key PRINTSCREEN\n"
            // Ctrl+Z: the waiting message's chat.
            "+300 keydown CTRL\n"
            "+100 key Z\n"
            "+100 keyup CTRL\n"
            // Two lines into the input box, then Send.
            "+800 click left 313 378\n"
            "+300 text hi Ann\n"
            "+200 key ENTER\n"
            "+200 text see #95 you\n"
            "+300 click left 494 454\n"
            "+0 until " + serverLog + " line: mail 4711\n"
            // The history under the window: grown to 510 px the window moves up to y 90 to stay
            // whole on the screen, so what follows lies 40 px higher.
            "+300 click left 334 454\n"
            "+300 move 5 5\n"
            "p24 shot " + fullShot + "\n"
            "+300 key PRINTSCREEN\n"
            // Minimised; Ann answers and the bar blinks.
            "+300 click left 475 116\n"
            "+300 move 5 5\n"
            "p2 title mail_answer\n"
            "+0 until " + serverLog + " demo: answered mail_4711\n"
            "p31 shot " + minimisedShot + "\n"
            "+300 key PRINTSCREEN\n"
            // A double click on the bar restores the window (a click's press and release come in one
            // turn, so both clicks follow at once).
            "+300 move 317 101\n"
            "+0 click left 317 101\n"
            "+0 click left 317 101\n"
            "+300 move 5 5\n"
            "+800 key PRINTSCREEN\n"
            "+500 quit\n";
    });
    EXPECT_NE(seen.find("demo: entered the game as Nova"), std::string::npos) << seen;
    // The two lines as one mail line, the break as '\' 'n', the typed code as typed.
    EXPECT_NE(seen.find("line: mail 4711 hi Ann\\x5cnsee #95 you\n"), std::string::npos) << seen;
    // Ben's notice was answered with "mail"; Ann's message said no more waits, so Ctrl+Z (the
    // mail button) only opened her chat and fetched nothing again; Dee's notice, after she went
    // onto the black list, was not answered.
    size_t requests = 0;
    for (size_t at = seen.find("line: mail\n"); at != std::string::npos; at = seen.find("line: mail\n", at + 1)) ++requests;
    EXPECT_EQ(requests, 1u) << seen;
    EXPECT_TRUE(std::filesystem::exists(fullShot));
    EXPECT_TRUE(std::filesystem::exists(minimisedShot));

    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 4u);
    Screenshot before{ReadText(names[0])}, full{ReadText(names[1])}, minimised{ReadText(names[2])},
        restored{ReadText(names[3])};
    for (const Screenshot* s : {&before, &full, &minimised, &restored}) ASSERT_TRUE(s->Valid());
    // The window with its message view, its input and, below, the history.
    EXPECT_TRUE(before.DiffersIn(full, 277, 90, 522, 430));
    EXPECT_TRUE(before.DiffersIn(full, 279, 430, 520, 599));
    EXPECT_GT(full.BrightIn(293, 152, 503, 277), 20) << "message view";
    EXPECT_GT(full.BrightIn(293, 446, 503, 558), 20) << "history view";
    // The message bar (x 503..512 from y 163) lies over its track (x 500..505): its grey thumb
    // shows in the columns the two share.
    const auto thumbGrey = [](int r, int g, int b) { return r > 100 && r < 160 && g > 100 && g < 160 && b > 100 && b < 160; };
    EXPECT_GT(full.CountIn(503, 163, 505, 289, thumbGrey), 50) << "message bar over its track";
    // Minimised: the bar (150 x 22) and nothing of the window below it.
    EXPECT_TRUE(before.DiffersIn(minimised, 277, 90, 427, 112));
    EXPECT_FALSE(before.DiffersIn(minimised, 277, 200, 522, 420));
    // Restored: the whole window again.
    EXPECT_TRUE(minimised.DiffersIn(restored, 277, 200, 522, 420));
}

// The player's data of the player scenario reaches the running client: after the identity the
// window title names the hero and its id, every record of the scenario is taken without a fault
// line, and after the hero's death (the last record) the client asks for its description.
TEST_F(PlayerRoad, ThePlayersDataArrivesAndTheTitleNamesTheHero) {
    const std::string log = PlayRoad(Scenario("player.scenario"), [&](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
            "+0 until " + serverLog + " line: desc me\n"
            "+300 title " + m_game.Path() + "/title.txt\n"
            "+300 quit\n";
    });
    EXPECT_NE(log.find("demo: entered the game as Nova"), std::string::npos) << log;
    EXPECT_NE(log.find("line: desc me"), std::string::npos) << log;
    const std::string title = ReadText(m_game.Path() + "/title.txt");
    EXPECT_NE(title.find(" Nova(101)--version:"), std::string::npos) << title;
}

// A server that sends the status records only the client's network layer makes (a failed
// connect, a lost link, a wrong protocol) does not cut the player off: the client stays
// connected and in the game, and its log says what it ignored.
TEST_F(PlayerRoad, ForgedConnectionStatusRecordsLeaveThePlayerInTheGame) {
    const std::string log = PlayRoad(Scenario("forged_status.scenario"), [&](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
            "+0 until " + serverLog + " line: desc me\n"
            "+300 quit\n";
    });
    EXPECT_NE(log.find("line: desc me"), std::string::npos) << log;
    // No new connection after the entry: the client never went looking for another server.
    EXPECT_EQ(log.find("accepted", log.find("demo: entered the game")), std::string::npos) << log;
    const std::string errors = ReadText(m_game.Path() + "/kverror.txt");
    for (const char* code : {"code 2 ", "code 9 ", "code 8 ", "code 20 "})
        EXPECT_NE(errors.find(std::string("client's own status ") + code), std::string::npos) << errors;
}

// An NPC's talks and tasks (talk.scenario): every click that sends a line makes the server
// answer with the next record, so the lines in its log show what each click sent and that the
// clicks in between sent nothing. The talk window is at its home (180, 230) and its answers 18
// pixels apart from y 398; the take-task window and the task log are centred.
TEST_F(PlayerRoad, AnNpcTalksOffersTasksAndTheTaskLogListsThem) {
    const std::string shot = "p9 shot " + m_game.Path() + "/";
    const std::string seen = PlayRoad(Scenario("talk.scenario"), [&](const std::string& log) {
        return EnterTheGame(log) +
            // Portrait 7, "Hello", "1.Accept" and "2.Leave": a click on the panel's bottom piece,
            // below the answers, is the window's (it neither closes it nor reaches the scene);
            // Accept then sends its line and closes.
            "p46 key PRINTSCREEN\n" + shot + "talk.png\n"
            "+300 click left 230 443\n"
            "+300 click left 230 407\n"
            "+0 until " + log + " line: quest accept 7\n"
            // Sub-type 4: "1.Think it over" (NONE) does nothing; "3.Tell me more" sends and stays.
            "p31 click left 230 407\n"
            "+300 click left 230 443\n"
            "+0 until " + log + " line: quest more\n"
            // Sixteen answers in two columns under portrait 9; the map link in the body's second
            // line walks; the wheel scrolls the body; "10.Way 10" heads the second column.
            "p31 key PRINTSCREEN\n" + shot + "talk-answers.png\n"
            "+300 click left 265 301\n"
            "+300 wheel -1 400 300\n" + shot + "talk-scrolled.png\n"
            "+300 click left 445 407\n"
            "+0 until " + log + " line: pick 10\n"
            // Sub-type 5 with one answer and a portrait the folder lacks: a right click chooses the
            // answer and the window stays.
            "p31 click right 195 380\n"
            "+0 until " + log + " line: quest onward\n"
            // A talk without answers (a click on it closes it) and a task with the take button.
            "p31 key PRINTSCREEN\n" + shot + "take-task.png\n"
            "+300 click left 195 380\n"
            "+300 click left 400 451\n"
            "+0 until " + log + " line: task take 12\n"
            // A mode-2 task keeps the take button.
            "p31 click left 400 451\n"
            "+0 until " + log + " line: task take 13\n"
            // Fourteen tasks, sorted by kind as the log opens; a press on the first row's place,
            // which has no map, neither walks nor drags the window; the second row's place walks;
            // the level header sorts up, then down.
            "p31 key PRINTSCREEN\n" + shot + "task-log.png\n"
            "+300 down left 445 221\n+100 move 445 260\n+100 move 445 300\n+100 up left 445 300\n"
            "+300 click left 445 237\n"
            "+300 click left 345 200\n"
            "+300 click left 345 200\n"
            "+300 key PRINTSCREEN\n" + shot + "task-log-by-level.png\n"
            "+700 quit\n";
    });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    // The task log's place walks the hero there: its walk lines aside, these lines in this order.
    std::vector<std::string> lines, walks;
    for (const std::string& line : LinesAfterEntering(seen)) (line.rfind("go", 0) == 0 ? walks : lines).push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"quest accept 7", "quest more", "pick 10", "quest onward", "task take 12",
                                               "task take 13"}))
        << seen;
    EXPECT_FALSE(walks.empty()) << seen;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 5u);
    const Screenshot first{ReadText(names[0])}, answers{ReadText(names[1])}, tasks{ReadText(names[2])},
        log1{ReadText(names[3])}, log2{ReadText(names[4])};
    ASSERT_TRUE(first.Valid() && answers.Valid() && tasks.Valid() && log1.Valid() && log2.Valid());
    // The portrait rises above the window (left edge at x 220); answer 1 is written at y 398.
    EXPECT_GT(first.BrightIn(222, 170, 298, 228), 1000);
    EXPECT_GT(first.BrightIn(212, 399, 300, 415), 20);
    EXPECT_EQ(first.BrightIn(430, 399, 600, 415), 0);
    // Sixteen answers: the second column starts at x 430.
    EXPECT_GT(answers.BrightIn(432, 399, 520, 415), 20);
    // The missing portrait 99 shows nothing above the window; the take-task window is light.
    EXPECT_EQ(tasks.BrightIn(222, 170, 298, 228), 0);
    EXPECT_GT(tasks.BrightIn(310, 130, 490, 170), 5000);
    // The task log's rows, and the sort by level changed them; its title stayed where it was.
    EXPECT_GT(log1.BrightIn(170, 213, 640, 421), 200);
    EXPECT_TRUE(log1.DiffersIn(log2, 170, 213, 640, 421));
    EXPECT_FALSE(log1.DiffersIn(log2, 300, 140, 500, 170));
}

}  // namespace

namespace {

// The player on the person window's status page, in the real client: W opens it, two points go
// to the 3rd attribute and are applied, the upgrade, a title chosen by its row, an item taken
// off by a right click, and W closes it again. The server sees the lines; the screenshots show
// the window and then its absence.
TEST_F(PlayerRoad, TheStatusPageSpendsPointsChoosesATitleAndTakesOffAnItem) {
    std::string scenario = Scenario("person.scenario");
    const std::string include = "include demo.txt";
    const size_t at = scenario.find(include);
    ASSERT_NE(at, std::string::npos);
    scenario.replace(at, include.size(), "include " TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/demo.txt");
    const std::string seen = PlayRoad(scenario, [&](const std::string& serverLog) {
        // The window stands at the right edge: x 490, y 48 (800 - 310, (600 - 480) / 2 - 12).
        return LogInFirstTime(serverLog) +
            "p46 click left 330 362\n"
            "+300 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game as Ardent\n"
            "p46 text W\n"
            "+800 key PRINTSCREEN\n"
            "+300 click left 765 232\n"    // the plus of the row at y 176, twice
            "+300 click left 765 232\n"
            "+300 click left 713 306\n"    // apply
            "+300 click left 758 490\n"    // upgrade
            "+300 click left 779 131\n"    // the title list, then its third row
            "+500 click left 700 186\n"
            "+300 click right 589 140\n"   // the helmet's cell
            "+0 until " + serverLog + " line: remove 1\n"
            "+300 text W\n"
            "+800 key PRINTSCREEN\n"
            "+700 quit\n";
    });
    for (const char* line : {"line: gift 10 12 9 8 7\n", "line: gift upgrade\n", "line: title show T02\n",
                             "line: remove 1\n"})
        EXPECT_NE(seen.find(line), std::string::npos) << line << seen;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 2u);
    const Screenshot open{ReadText(names[0])}, closed{ReadText(names[1])};
    ASSERT_TRUE(open.Valid() && closed.Valid());
    EXPECT_GT(open.BrightIn(500, 60, 790, 520), 1000);
    EXPECT_TRUE(open.DiffersIn(closed, 490, 48, 800, 528));
}

// The shop of the shop scenario, used as a player uses it: resting the mouse on goods asks for
// their description, a right press closes a shop (and the server opens the next one), the pets
// tab, the advanced shop's hot-sale column and its pay button (the browser is a recorder on the
// PATH), the sign shop, and a shop the server closes itself. The shop stands at (30, 135).
TEST_F(PlayerRoad, TheShopAsksForDescriptionsAndClosesOnTheRightButton) {
    BrowserRecorder browser;
    const std::string& opened = browser.opened;
    const std::string seen = PlayRoad(Scenario("shop.scenario"), [&](const std::string& serverLog) {
        auto group = [&](int n) { return "+0 until " + serverLog + " (group " + std::to_string(n) + ")\n"; };
        auto until = [&](const std::string& line) { return "+0 until " + serverLog + " line: " + line + "\n"; };
        // The advanced shop (at (30, 135)): an entry picked, its count box, its Buy.
        auto advancedBuy = [&](int x, int y, const std::string& line) {
            return "+300 click left " + std::to_string(x) + " " + std::to_string(y) +
                   "\n+300 click left 180 401\n+300 text 2\n+300 click left 162 472\n" + until(line);
        };
        // Goods cell at x dragged onto the bag window (at (450, 130)); the count window (centred at
        // (309, 245)) at its maximum, OK.
        auto dragBuy = [&](int x, const std::string& line) {
            return "+300 down left " + std::to_string(x) +
                   " 219\n+200 move 300 220\n+200 move 520 300\n+200 up left 520 300\n"
                   "+500 click left 468 292\n+300 click left 360 336\n" + until(line);
        };
        // The same, with the skill window (its HUD button) opened over the count and Enter pressed
        // there: the count is not in front, so Enter buys nothing; the window closed, Max and OK.
        auto dragBuyUnderAWindow = [&](int x, const std::string& line) {
            return "+300 down left " + std::to_string(x) +
                   " 219\n+200 move 300 220\n+200 move 520 300\n+200 up left 520 300\n"
                   "+500 click left 778 318\n+300 key ENTER\n+300 click left 778 318\n"
                   "+500 click left 468 292\n+300 click left 360 336\n" + until(line);
        };
        const std::string closeShop = "+500 click right 150 415\n";
        return EnterTheGame(serverLog) +
            // The ordinary shop: rest on the rope (cell 1), its description comes; a picture.
            "p46 move 91 219\n"
            "+0 until " + serverLog + " line: desc 1a2b# 2\n"
            "+700 move 92 220\n"
            "+700 key PRINTSCREEN\n" + closeShop + group(2) +
            // The kind-1 shop of number 7: its rope-place asks in decimal; the pets tab; a picture.
            "p31 move 91 219\n"
            "+0 until " + serverLog + " line: desc 7 2\n"
            // The herb carried from bag cell 0 and dropped on the shop sells it in decimal form.
            "+300 click left 482 220\n+300 click left 260 465\n" + until("sell 7 3003# 1") +
            // Its charm (stock 3) dragged onto the bag window: the count window's Max is the stock.
            dragBuyUnderAWindow(91, "buy 7 2 3") +
            // Picked: 9 typed is refused by the box, 2 entered; the up arrow stops at the stock; Buy
            // empties the grid. The pick's own release left nothing on the pointer, so the shop
            // stays open for its pets tab.
            "+300 click left 91 219\n"
            "+300 click left 130 393\n"
            "+300 text 9\n+200 text 2\n+200 key ENTER\n"
            "+300 click left 178 395\n+200 click left 178 395\n+200 click left 178 395\n"
            "+300 click left 72 458\n" + until("buy 7 2 3") +
            "+300 move 200 500\n"
            "+300 key PRINTSCREEN\n"
            // The pets tab: the first pet picked (no quality window: nothing shows) and bought; the
            // server's answer opens the quality window (at (100, 100)) and the card (at (350,
            // 100)) beside it; a click on the first pet shows it again; a picture. Both closed, the
            // hero selected by its portrait, the pet menu's stable query.
            "+300 click left 233 190\n"
            "+300 click left 100 227\n"
            "+300 click left 94 461\n" + until("buy 7 1 1") +
            "p31 click left 100 227\n"
            "+300 move 200 500\n"
            "+700 key PRINTSCREEN\n"
            "+300 click left 300 120\n"     // the quality window's close
            "+300 click left 527 122\n"     // the card's close
            "+300 click left 40 40\n"
            "+300 click right 100 227\n"
            "+300 click left 110 228\n" + until("store ? 101 1") + closeShop + group(4) +
            closeShop + group(5) +
            // The advanced shop: the hot-sale gem, a page cell picked, the pay button; a picture.
            "p31 move 390 355\n"
            "+0 until " + serverLog + " line: desc adv 1a2b# 243\n"
            "+300 click left 176 203\n"
            "+300 click left 321 381\n"
            "+700 move 390 356\n"
            "+700 key PRINTSCREEN\n"
            // The hot-sale gem picked, 2 typed in the advanced count box, Buy; the category tab of
            // page 5 (at (45, 275)) shows goods 100 in its cell 3, bought likewise.
            + advancedBuy(390, 355, "buy_adv 1a2b# 243 2") +
            "+300 click left 77 285\n" + advancedBuy(260, 210, "buy_adv 1a2b# 100 2") +
            // Nothing picked rides on the pointer after Buy: the first right press closes.
            "+300 click right 180 375\n" + group(7) +
            "p31 move 390 355\n"
            "+0 until " + serverLog + " line: desc adv -2 243\n" + advancedBuy(390, 355, "buy_adv -2 243 2") + closeShop + group(8) +
            // The sign shop: the herb dropped on it is not sold, the carry ends; its charm dragged
            // onto the bag (the count window's maximum is 1), then
            // picked, the count box takes no keyboard, Buy; then a shop the server closes itself.
            "p31 move 129 219\n"
            "+0 until " + serverLog + " line: sign desc|||3\n"
            "+700 key PRINTSCREEN\n"
            "+300 click left 482 220\n+300 click left 260 465\n" +  // the herb: the sign shop buys nothing
            dragBuy(129, "sign buy|||3") +
            "+300 click left 129 219\n"
            "+300 click left 130 393\n"
            "+300 click left 72 458\n" + until("sign buy|||3") + closeShop + group(10) +
            "p31 move 5 5\n"
            "+700 key PRINTSCREEN\n"
            "+300 quit\n";
    });
    // Each request once: resting longer asks again only after ten seconds.
    for (const char* line : {"line: desc 1a2b# 2\n", "line: desc 7 2\n", "line: desc adv 1a2b# 243\n",
                             "line: desc adv -2 243\n", "line: sign desc|||3\n"}) {
        const size_t at = seen.find(line);
        EXPECT_NE(at, std::string::npos) << line << seen;
        EXPECT_EQ(seen.find(line, at + 1), std::string::npos) << line;
    }
    // Six closes by the right button, and the last shop closed by the server's record.
    size_t closes = 0;
    for (size_t at = seen.find("line: buy close\n"); at != std::string::npos; at = seen.find("line: buy close\n", at + 1))
        ++closes;
    EXPECT_EQ(closes, 7u) << seen;
    EXPECT_NE(seen.find("(group 10)"), std::string::npos) << seen;
    // The pay button handed play.ini's address to the browser.
    std::ifstream in(opened);
    std::string url;
    std::getline(in, url);
    EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(mkgame::GameFolderOptions().webPort) + "/pay.html");

    // The buys: once each, and the kind-1 and sign shops' once more by the drag onto the bag.
    const std::vector<std::string> lines = ReceivedLines(seen);
    auto times = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    for (const char* line : {"buy 7 1 1", "store ? 101 1", "buy_adv 1a2b# 243 2", "buy_adv 1a2b# 100 2", "buy_adv -2 243 2"})
        EXPECT_EQ(times(line), 1) << line << "\n" << seen;
    EXPECT_EQ(times("buy 7 2 3"), 2) << seen;
    // Enter under the skill window bought nothing: the charm was bought only as the two counts said.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("buy 7 2 ", 0) == 0; }), 2)
        << seen;
    EXPECT_EQ(times("sign buy|||3"), 2) << seen;
    // The herb was sold once, to the kind-1 shop.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("sell ", 0) == 0; }), 1);
    EXPECT_EQ(times("sell 7 3003# 1"), 1) << seen;

    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 6u);
    Screenshot ordinary{ReadText(names[0])}, bought{ReadText(names[1])}, pets{ReadText(names[2])}, advanced{ReadText(names[3])},
        sign{ReadText(names[4])}, closed{ReadText(names[5])};
    for (const Screenshot* s : {&ordinary, &pets, &advanced, &sign, &closed}) ASSERT_TRUE(s->Valid());
    // The shop and the bag show, and are gone once the server closed them.
    EXPECT_GT(ordinary.BrightIn(30, 135, 276, 485), 200);
    EXPECT_GT(ordinary.BrightIn(450, 100, 700, 500), 200);
    // (Down to the chat area, whose back panel's corners are drawn from y 410 on.)
    EXPECT_EQ(closed.BrightIn(30, 135, 276, 405), 0);
    EXPECT_EQ(closed.BrightIn(480, 150, 650, 500), 0);   // right of the hero, left of the minimap
    // The pets tab and the advanced shop (with its keeper above) look different.
    EXPECT_TRUE(ordinary.DiffersIn(pets, 30, 200, 276, 350));
    // The kind-1 shop's grid is empty after the buy (the ordinary shop's holds its goods).
    auto filled = [](int r, int g, int b) { return r > 0x70 || g > 0x70 || b > 0x70; };
    EXPECT_GT(ordinary.CountIn(45, 211, 77, 243, filled), 100);
    EXPECT_EQ(bought.CountIn(45, 211, 77, 243, filled), 0);
    EXPECT_EQ(bought.CountIn(83, 211, 115, 243, filled), 0);
    // The pets tab: the gold frames of the quality window (left edge at x 100) and of the card
    // beside it (top edge at y 100, over the bag window).
    auto gold = [](int r, int g, int b) { return r > 0xC0 && g > 0x90 && b < 0x60; };
    EXPECT_GT(pets.CountIn(100, 150, 102, 400, gold), 400);
    EXPECT_LT(bought.CountIn(100, 150, 102, 400, gold), 10);
    EXPECT_GT(pets.CountIn(360, 100, 560, 102, gold), 300);
    EXPECT_EQ(bought.CountIn(360, 100, 560, 102, gold), 0);
    EXPECT_TRUE(pets.DiffersIn(bought, 360, 150, 560, 420));
    EXPECT_GT(advanced.BrightIn(260, 15, 380, 133), 100);
    EXPECT_EQ(ordinary.BrightIn(260, 15, 380, 100), 0);
    EXPECT_TRUE(sign.DiffersIn(ordinary, 90, 140, 220, 170));
}

}  // namespace

namespace {

// Buying, selling and repairing as a player does. The shop stands at (30, 135): goods cell k
// takes presses at x 43 + 37 k (y 209..245), its count box at (119, 388), the arrows at (101,
// 387) and (170, 387), Buy at (62, 450). The bag window stands at (450, 130) with bag cell k at
// (463 + 38 k, 202). The count window (182 x 110) is centred at (309, 245): Max at (437, 282),
// OK at (333, 326), the slider from (323, 315), 154 wide. The repair window stands at (20, 35): bag cell k at (43 + 38 k, 289), page
// tab k at (58 + 50 k, 444), ALL at (224, 94); the appraise window's cell k at (33 + 38 k, 107)
// and page tab k at (53 + 50 k, 275). The confirmation window (200 x 160) is centred: OK at
// (336, 348).
//  - The rope picked, 5 typed and entered, Buy; the up arrow stops at 99, and for the tonic at
//    what the money pays for (3); 5 tonics typed are refused with the no-money notice, 2 gems
//    with the too-much notice; neither is sent.
//  - The rope dragged onto the bag window opens the count window at 1 of 30: Max, OK buys 30.
//  - The stack dropped on the shop opens the count window at 20: 7 on its slider sells 7. The single
//    item dropped on the shop sells at once, and the server opens the repair window.
//  - Repair: a click on the repairable item asks once however soon the click comes again; the
//    server's cost question; page 2's item clicked before the answer asks for its own cost;
//    OK repairs the item the cost was asked for. Page 3 (no bag)
//    refused; repair-all, the server's cost question, OK asks for all again, and the server
//    opens the appraise window: page 1 chosen again, the
//    first item appraised; the server opens the repair window of the second kind: repair-all
//    and a right click on the item ask with ">>", a right click on empty space closes.
TEST_F(PlayerRoad, TheShopBuysTheTypedCountSellsADroppedItemAndTheSmithRepairsAndAppraises) {
    const std::string seen = PlayRoad(Scenario("buy.scenario"), [&](const std::string& serverLog) {
        auto until = [&](const std::string& line) { return "+0 until " + serverLog + " line: " + line + "\n"; };
        std::string upArrow;
        for (int i = 0; i < 100; ++i) upArrow += "+40 click left 178 395\n";
        return EnterTheGame(serverLog) +
            "p45 click left 91 219\n"       // the rope (cell 1)
            "+300 click left 130 393\n"      // the count box
            "+300 text 5\n"
            "+200 key ENTER\n"
            "+300 move 200 500\n"
            "+300 key PRINTSCREEN\n"         // 0: the rope picked, 5 of it, its total
            "+300 click left 72 458\n"       // Buy
            + until("buy 1a2b# 2 5") + upArrow +
            "+300 click left 72 458\n"
            + until("buy 1a2b# 2 99") +
            "+300 click left 130 219\n"      // the tonic (cell 2)
            "+200 click left 178 395\n+200 click left 178 395\n+200 click left 178 395\n+200 click left 178 395\n"
            "+300 click left 72 458\n"
            + until("buy 1a2b# 3 3") +
            "+300 click left 130 393\n"
            "+300 text 5\n"
            "+300 click left 72 458\n"       // too little money
            "+300 key PRINTSCREEN\n"         // 1: the no-money notice
            "+300 click left 167 219\n"      // the gem (cell 3)
            "+300 click left 130 393\n"
            "+300 text 2\n"
            "+200 key ENTER\n"
            "+300 click left 72 458\n"
            "+300 key PRINTSCREEN\n"         // 2: the too-much notice
            "+300 down left 91 219\n"        // the rope dragged onto the bag window
            "+200 move 300 220\n"
            "+200 move 520 300\n"
            "+200 up left 520 300\n"
            "+500 key PRINTSCREEN\n"         // 3: the count window at 1
            "+300 click left 468 292\n"      // Max
            "+300 click left 360 336\n"      // OK
            + until("buy 1a2b# 2 30") +
            "+300 click left 482 220\n"      // the stack in bag cell 0
            "+300 click left 260 465\n"      // dropped on the shop
            "+500 key PRINTSCREEN\n"         // 4: the count window at 20
            "+300 click left 378 319\n"      // 7 on its slider
            "+300 click left 360 336\n"      // OK
            + until("sell 1a2b# 3003# 7") +
            "+300 click left 520 220\n"      // the single item in bag cell 1
            "+300 click left 260 465\n"      // dropped on the shop
            + until("sell 1a2b# 3004# 1") +
            "p31 move 200 560\n"
            "+300 key PRINTSCREEN\n"         // 5: the repair window
            "+300 click left 137 307\n"      // the repairable item in the repair grid's cell 2
            "+0 click left 137 307\n"        // again at once (in the same turn)
            + until("repair > 50# 3005#") +
            "p31 key PRINTSCREEN\n"        // 6: the cost question
            "+300 click left 133 453\n"      // page 2, with the question open
            "+600 click left 61 307\n"       // its item in cell 0 (the server names no cost)
            + until("repair > 50# 3006#") +
            "+300 click left 368 359\n"      // OK: the item the cost was asked for
            "+300 click left 183 453\n"      // page 3: no bag
            "+600 click left 61 307\n"       // still page 2's item
            "+300 move 200 560\n"
            "+300 key PRINTSCREEN\n"         // 7: page 2
            "+300 click left 250 104\n"      // ALL
            + until("repair > 50# all") +
            "+0 until " + serverLog + " demo: answered repair > 50# all (group 3)\n"
            "p31 click left 368 359\n"      // OK to its cost: all again, not page 2's item
            "+0 until " + serverLog + " demo: answered repair > 50# all (group 4)\n"
            "p31 click left 78 284\n"      // page 1 in the appraise window
            "+300 move 200 560\n"
            "+300 key PRINTSCREEN\n"         // 8: the appraise window
            "+300 click left 127 125\n"      // the first item
            + until("repair < 50# 3005#") +
            "p31 click left 250 104\n"     // ALL of the second repair kind
            + until("repair >> 50# all") +
            "+300 click right 137 307\n"     // a right click on the item
            + until("repair >> 50# 3005#") +
            "+300 click right 150 470\n"     // a right click on empty space closes
            "+500 key PRINTSCREEN\n"         // 9: closed
            "+300 quit\n";
    });
    const std::vector<std::string> lines = ReceivedLines(seen);
    auto times = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    for (const char* line : {"buy 1a2b# 2 5", "buy 1a2b# 2 99", "buy 1a2b# 3 3", "buy 1a2b# 2 30", "sell 1a2b# 3003# 7",
                             "sell 1a2b# 3004# 1", "repair < 50# 3005#", "repair >> 50# all",
                             "repair >> 50# 3005#"})
        EXPECT_EQ(times(line), 1) << line << "\n" << seen;
    // The repeated click sent nothing; OK sent the priced item's line again, not that of page 2's
    // item chosen before it; page 3 kept page 2.
    EXPECT_EQ(times("repair > 50# 3005#"), 2) << seen;
    EXPECT_EQ(times("repair > 50# 3006#"), 2) << seen;
    EXPECT_EQ(times("repair > 50# all"), 2) << "repair-all, and OK to its cost\n" << seen;
    // Nothing else was bought: neither 5 tonics nor the gems.
    EXPECT_EQ(seen.find("line: buy 1a2b# 3 5"), std::string::npos);
    EXPECT_EQ(seen.find("line: buy 1a2b# 4"), std::string::npos);
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 10u);
    std::vector<Screenshot> shots;
    for (const std::string& name : names) shots.push_back(Screenshot{ReadText(name)});
    for (const Screenshot& s : shots) ASSERT_TRUE(s.Valid());
    auto white = [](int r, int g, int b) { return r > 0xE0 && g > 0xE0 && b > 0xE0; };
    auto yellow = [](int r, int g, int b) { return r > 0xC0 && g > 0xC0 && b < 0x60; };
    auto filled = [](int r, int g, int b) { return r > 0x70 || g > 0x70 || b > 0x70; };
    // Pixels of a drawn item in repair bag cell k (the empty cell's back is dark).
    auto repairCell = [&](const Screenshot& s, int k) { return s.CountIn(45 + 38 * k, 291, 77 + 38 * k, 323, filled); };
    auto total = [&](const Screenshot& s) { return s.CountIn(110, 425, 240, 445, white); };
    // 0: the picked rope (cell 1) in the yellow selection box, the herb (cell 0) not; its total 250.
    EXPECT_GT(shots[0].CountIn(80, 207, 118, 247, yellow), 100);
    EXPECT_EQ(shots[0].CountIn(42, 207, 79, 247, yellow), 0);
    EXPECT_GT(total(shots[0]), 10);
    // 1: the tonic picked at 5, its total 1,500,000 longer than 250; the no-money notice over the
    // ground between the shop and the bag, where shot 0 has no white.
    EXPECT_GT(shots[1].CountIn(118, 207, 156, 247, yellow), 100);
    EXPECT_GT(total(shots[1]), total(shots[0]));
    EXPECT_EQ(shots[0].CountIn(280, 320, 440, 350, white), 0);
    EXPECT_GT(shots[1].CountIn(280, 320, 440, 350, white), 100);
    // 2: the too-much notice, another text; the total is 0.
    EXPECT_TRUE(shots[2].DiffersIn(shots[1], 215, 320, 585, 350));
    EXPECT_LT(total(shots[2]), total(shots[0]));
    // 3, 4: the count window's number, 1 and then 20.
    EXPECT_TRUE(shots[3].DiffersIn(shots[2], 320, 250, 480, 270));
    EXPECT_TRUE(shots[4].DiffersIn(shots[3], 363, 284, 418, 302));
    // 5: the repair window shows only the item of kind 1 (cell 2), not the stack (kind 3) nor
    // the single item (kind 2); ALL in white.
    EXPECT_GT(repairCell(shots[5], 2), 500);
    EXPECT_EQ(repairCell(shots[5], 0), 0);
    EXPECT_EQ(repairCell(shots[5], 1), 0);
    EXPECT_GT(shots[5].CountIn(224, 94, 276, 114, white), 100);
    // 6: the cost question over the ground left of the bag.
    EXPECT_TRUE(shots[6].DiffersIn(shots[5], 310, 235, 400, 275));
    EXPECT_GT(shots[6].CountIn(310, 235, 400, 275, white), shots[5].CountIn(310, 235, 400, 275, white) + 50);
    // 7: page 2 shows its item in cell 0, and not page 1's.
    EXPECT_GT(repairCell(shots[7], 0), 500);
    EXPECT_EQ(repairCell(shots[7], 2), 0);
    // 8: the appraise window: page 1's item in its cell 2 (at (109, 107)), no ALL.
    EXPECT_GT(shots[8].CountIn(111, 109, 143, 141, filled), 500);
    EXPECT_EQ(shots[8].CountIn(224, 94, 276, 114, white), 0);
    // 9: closed: neither the window's gold frame nor its cells.
    auto gold = [](int r, int g, int b) { return r > 0xC0 && g > 0x90 && b < 0x60; };
    EXPECT_GT(shots[7].CountIn(20, 100, 23, 400, gold), 300);
    EXPECT_EQ(shots[9].CountIn(20, 100, 23, 400, gold), 0);
}

// The organisation window of the organisation scenario: its pages arrive in seven batches, each
// once the one before is photographed (PNG in the build folder, build/<preset>/org_window_<N>.png,
// for a person to look at, and the program's own screenshot for the checks). The window
// (270 x 360) stands in the middle of the 800 x 550 area at (265, 95). A click selects the
// second member and, on the research page, the first item, whose costs then show.
TEST_F(PlayerRoad, TheOrganisationWindowShowsItsPages) {
    const int wx = 265, wy = 95;
    auto picture = [](int shot) { return std::string(TOVARIN_BUILD_DIR) + "/org_window_" + std::to_string(shot) + ".png"; };
    auto click = [&](int x, int y) { return "+200 click left " + std::to_string(wx + x) + " " + std::to_string(wy + y) + "\n+200 move 5 5\n"; };
    const std::string log = PlayRoad(Scenario("org_window.scenario"), [&](const std::string& serverLog) {
        std::string script = LogInFirstTime(serverLog) +
            "p46 click left 330 362\n"
            "+300 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game as Ardent\n"
            "+300 move 5 5\n"
            "p37 shot " + picture(0) + "\n"
            "+300 key PRINTSCREEN\n";
        // Each page goes out once the pictures of the one before are taken.
        for (int batch = 2; batch <= 7; ++batch) {
            script += "p2 title org_page_" + std::to_string(batch) + "\n+0 until " + serverLog + " demo: in-game batch " +
                      std::to_string(batch) + " sent\np10 move 5 5\n";
            if (batch == 2) script += click(60, 140);   // the second member's row
            if (batch == 5) script += click(60, 105);   // the first research item
            script += "p9 shot " + picture(batch - 1) + "\n+100 key PRINTSCREEN\n";
            if (batch == 3) {
                // Jory chosen, then a rest on Kell (which asks for his details) and a right click
                // there: Accept takes Kell.
                const std::string kell = std::to_string(wx + 60) + " " + std::to_string(wy + 118);
                script += click(60, 100) + "+100 move " + kell + "\n+0 until " + serverLog +
                          " line: talk 7b# apply.42\n+100 click right " + kell + "\n+300 click left " +
                          std::to_string(wx + 80) + " " + std::to_string(wy + 126) + "\n+200 move 5 5\n";
            }
        }
        script += "+500 quit\n";
        return script;
    });
    // The applicant right-clicked is the one accepted, and nobody else.
    std::vector<std::string> accepted;
    for (const std::string& line : ReceivedLines(log))
        if (line.find(" accept.") != std::string::npos) accepted.push_back(line);
    EXPECT_EQ(accepted, std::vector<std::string>{"talk 7b# accept.42"}) << log;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 7u) << log;
    std::vector<Screenshot> shots;
    for (const std::string& name : names) shots.push_back(Screenshot{ReadText(name)});
    for (const Screenshot& s : shots) ASSERT_TRUE(s.Valid());

    // Pixels of the rectangle (window coordinates) whose colour passes the test.
    auto count = [&](const Screenshot& s, int left, int top, int right, int bottom, auto test) {
        return s.CountIn(wx + left, wy + top, wx + right, wy + bottom, test);
    };
    auto bright = [](int, int g, int) { return g > 0xE0; };
    auto any = [](int r, int g, int b) { return r > 0x60 || g > 0x60 || b > 0x80; };
    auto red = [](int r, int g, int b) { return r > 0xD0 && g < 0x50 && b < 0x50; };
    auto cyan = [](int r, int g, int b) { return r < 0x40 && g > 0xE0 && b > 0xE0; };
    auto green = [](int r, int g, int b) { return g > 0x80 && r < 0x60 && b < 0x60; };
    auto darkGreen = [](int r, int g, int b) { return g > 0x50 && r < 0x50 && b < 0x40; };
    // The current page's tab is light (0xFFFF8E), the others orange (green 0xB6).
    const int pageOf[7] = {0, 0, 0, 1, 2, 3, 4};
    for (int shot = 0; shot < 7; ++shot)
        for (int tab = 0; tab < 5; ++tab) {
            const int x = 29 + 46 * tab;
            EXPECT_EQ(count(shots[size_t(shot)], x, 52, x + 40, 68, bright) > 0, tab == pageOf[shot]) << "shot " << shot << " tab " << tab;
        }

    // An empty roll: neither rows nor column heads.
    EXPECT_EQ(count(shots[0], 20, 96, 240, 310, any), 0);
    // Nine members by post rank, then online, then join time; online names white, offline ones
    // grey, the selected (online) one red; no tenth row; the column heads above them.
    const bool online[9] = {true, true, false, true, false, true, true, true, false};
    for (int row = 0; row < 11; ++row) {
        const int y = 120 + 18 * row;
        const int inked = count(shots[1], 42, y, 120, y + 16, any);
        if (row >= 9) {
            EXPECT_EQ(inked, 0) << "row " << row;
            continue;
        }
        EXPECT_GT(inked, 10) << "row " << row;
        EXPECT_EQ(count(shots[1], 42, y, 120, y + 16, bright) > 0, online[row] && row != 1) << "row " << row;
        EXPECT_EQ(count(shots[1], 42, y, 120, y + 16, red) > 0, row == 1) << "row " << row;
    }
    EXPECT_GT(count(shots[1], 42, 100, 120, 116, darkGreen), 5);
    // The applicants: three green rows from y 102.
    for (int row = 0; row < 4; ++row) EXPECT_EQ(count(shots[2], 22, 102 + 18 * row, 120, 118 + 18 * row, green) > 0, row < 3) << row;

    // The savings: eight ranking lines in green; the cash label in white below.
    for (int line = 0; line < 8; ++line) EXPECT_GT(count(shots[3], 28, 100 + 16 * line, 200, 116 + 16 * line, green), 5) << "line " << line;
    EXPECT_EQ(count(shots[3], 28, 100 + 16 * 8, 200, 116 + 16 * 8, green), 0);
    EXPECT_GT(count(shots[3], 22, 273, 110, 289, bright), 5);

    // The research: the level texts in cyan on the rows with a level (Fortitude, row 2, has
    // none; the selected row 0 in white); the current research's bar (green) over Vigour, the
    // plain bar (cyan) under Wisdom; Vigour's description and the costs the hero cannot pay
    // (red) below.
    for (int row = 1; row < 4; ++row)
        EXPECT_EQ(count(shots[4], 160, 99 + 18 * row, 240, 115 + 18 * row, cyan) > 0, row != 2) << "row " << row;
    EXPECT_GT(count(shots[4], 160, 99, 240, 115, bright), 5);
    EXPECT_GT(count(shots[4], 80, 102, 90, 109, [](int r, int g, int b) { return g > 0x90 && r < 0x40 && b < 0x40; }), 20);
    EXPECT_GT(count(shots[4], 80, 120, 90, 127, cyan), 20);
    EXPECT_GT(count(shots[4], 20, 185, 240, 200, bright), 5);
    EXPECT_GT(count(shots[4], 20, 265, 240, 280, red), 5);

    // The notes: three lines, nothing on a fourth.
    for (int line = 0; line < 3; ++line) EXPECT_GT(count(shots[5], 27, 103 + 16 * line, 227, 117 + 16 * line, bright), 5) << line;
    EXPECT_EQ(count(shots[5], 27, 157, 227, 200, bright), 0);

    // The wars: two rows (the name sent twice listed once) and the notice in white.
    EXPECT_GT(count(shots[6], 27, 100, 110, 116, darkGreen), 5);
    EXPECT_GT(count(shots[6], 27, 118, 110, 134, darkGreen), 5);
    EXPECT_EQ(count(shots[6], 27, 136, 110, 152, darkGreen), 0);
    EXPECT_GT(count(shots[6], 35, 307, 224, 323, bright), 5);
}

// The world after entering the game, a screen event and an idle player, in the real program
// (tools/testserver/scenarios/screen_event.scenario). The ground of map 80 fills the game area
// behind the hero. The ride event (record 162 sub-type 21, switch 1) shakes the world: between
// two frames the ground moves by 8 pixels on both axes, while the view's texts stay; and it
// darkens the world to alpha 154; its end (switch 0) brings the light back. Before the ride the
// effect at the screen point is stopped twice, the second time when it no longer plays: it stays
// gone; and a map change ends the effect on a cell. Then the script moves the program's clock: after 150 s without a walk, an attack or a
// skill the server gets one line of CR LF alone, and 145 s later still nothing more, the next
// one only after 150 s.
TEST_F(PlayerRoad, TheWorldShakesDarkensAndAnIdlePlayerKeepsTheConnectionAlive) {
    const std::string g = m_game.Path();
    const std::string log = PlayRoad(Scenario("screen_event.scenario"), [&](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
            "p46 shot " + g + "/entered.png\n"
            // 7001 stopped twice: the second stop comes when it no longer plays.
            "p1 title stop_now\n"
            "+0 until " + serverLog + " demo: in-game batch 2 sent\n"
            "p15 shot " + g + "/stopped.png\n"
            // The map changes to the same map and cell: 7002 ends with the map it was on.
            "p1 title map_now\n"
            "+0 until " + serverLog + " demo: in-game batch 3 sent\n"
            "p15 shot " + g + "/changed.png\n"
            // The ride once the world is pictured without it, its end once it is pictured dark.
            "p1 title ride_now\n"
            "+0 until " + serverLog + " demo: in-game batch 4 sent\n"
            "p15 shot " + g + "/shake.png 3\n"
            "+8000 shot " + g + "/dark.png\n"
            "p1 title light_now\n"
            "+0 until " + serverLog + " demo: in-game batch 5 sent\n"
            "p91 shot " + g + "/lit.png\n"
            "+12000 clock 150001\n"
            "+0 until " + serverLog + " demo: keep-alive\n"
            "+500 clock 145000\n"
            "p46 clock 6000\n"
            "p61 quit\n";
    });
    EXPECT_NE(log.find("demo: entered the game as Nova"), std::string::npos) << log;

    const Shot entered(g + "/entered.png"), dark(g + "/dark.png"), lit(g + "/lit.png");
    ASSERT_TRUE(entered.Valid());
    ASSERT_TRUE(dark.Valid());
    ASSERT_TRUE(lit.Valid());
    // The ground covers the map's part of the game area (beyond the map's last row, to the upper
    // right, it is black): no black left of the hero.
    int black = 0;
    for (int y = 0; y < 600; y += 4)
        for (int x = 0; x < 350; x += 4) black += entered.Pixel(x, y) == 0;
    EXPECT_EQ(black, 0);
    // Darkened to alpha 154 (about 40 % of the light), then back.
    // The world left of the hero, above the chat area (the HUD is not darkened).
    const double before = entered.Green(50, 300, 350, 400);
    EXPECT_GT(before, 20);
    EXPECT_LT(dark.Green(50, 300, 350, 400), before * 0.5);
    EXPECT_NEAR(lit.Green(50, 300, 350, 400), before, 2);

    // Between consecutive frames of the shake the ground moves by 8 on both axes.
    std::vector<std::unique_ptr<Shot>> shake;
    for (int k = 0; k < 3; ++k) shake.push_back(std::make_unique<Shot>(g + "/shake-" + std::to_string(k) + ".png"));
    for (int k = 0; k + 1 < 3; ++k) {
        ASSERT_TRUE(shake[size_t(k)]->Valid());
        int dx = 0, dy = 0;
        EXPECT_GT(shake[size_t(k) + 1]->ShiftFrom(*shake[size_t(k)], 50, 50, 350, 250, &dx, &dy), 0.98) << k;
        EXPECT_EQ(std::abs(dx), 8) << k;
        EXPECT_EQ(std::abs(dy), 8) << k;
    }

    // The performance effects of record 162 sub-type 19 play for ever: 7001 at the screen point
    // (400, 300), 7002 on the cell three to the right of the hero's. Once the ride has begun the
    // list draws only the event animation, which falls from the top of the screen at x 400.
    auto colours = [](int32_t id, int frames) {
        std::vector<int32_t> out;
        for (int k = 0; k < frames; ++k) out.push_back(mkgame::ScreenEffectFrameColour(id, k));
        return out;
    };
    const std::vector<int32_t> first = colours(mkgame::kScreenEffectId, mkgame::kScreenEffectFrames),
                               second = colours(mkgame::kPlainScreenEffectId, mkgame::kPlainScreenEffectFrames),
                               event = {mkgame::EventEffectColour()};
    EXPECT_GT(entered.CountColours(first, 370, 270, 430, 330), 1500);
    EXPECT_GT(entered.CountColours(second, 544, 284, 604, 344), 1500);
    EXPECT_EQ(entered.CountColours(event, 0, 0, 800, 600), 0);
    // Stopped, 7001 is gone and stays gone after the second stop; 7002 plays on.
    const Shot stopped(g + "/stopped.png");
    ASSERT_TRUE(stopped.Valid());
    EXPECT_EQ(stopped.CountColours(first, 370, 270, 430, 330), 0);
    EXPECT_GT(stopped.CountColours(second, 544, 284, 604, 344), 1500);
    // After the map change (the same map, the hero on the same cell) 7002 has ended with the map
    // it was started on; the hero stands where it stood.
    const Shot changed(g + "/changed.png");
    ASSERT_TRUE(changed.Valid());
    EXPECT_EQ(changed.CountColours(second, 544, 284, 604, 344), 0);
    EXPECT_EQ(changed.CountColours(first, 370, 270, 430, 330), 0);
    EXPECT_GT(shake[0]->CountColours(event, 370, 0, 430, 100), 300);
    EXPECT_GT(dark.CountColours(event, 370, 0, 430, 600), 1500);
    EXPECT_EQ(dark.CountColours(first, 370, 270, 430, 330), 0);

    // Exactly two keep-alive lines: after 150 s, and not again 145 s later.
    size_t keepAlives = 0;
    for (size_t at = log.find("demo: keep-alive"); at != std::string::npos; at = log.find("demo: keep-alive", at + 1)) ++keepAlives;
    EXPECT_EQ(keepAlives, 2u) << log;
}

}  // namespace

namespace {

// The social panel of the friend-panel scenario, opened by the friend key (F) on its friends page:
// the friend-row and empty-area menus, the find-player window in both of its adding modes, the
// black-list page's buttons, the find-friend window and the master page with its lists. The panel
// (200 x 410) stands at the right edge at (600, 157); its friend rows are 16 pixels from y 244.
// PNGs of the pages and of both find windows stay in the build folder (social_<name>.png).
TEST_F(PlayerRoad, TheSocialPanelShowsFriendsMasterAndFindWindows) {
    auto picture = [](const std::string& name) { return std::string(TOVARIN_BUILD_DIR) + "/social_" + name + ".png"; };
    auto shot = [&](const std::string& name) { return "p18 shot " + picture(name) + "\n+100 key PRINTSCREEN\n"; };
    const std::string seen = PlayRoad(Scenario("friend_panel.scenario"), [&](const std::string& serverLog) {
        auto until = [&](const std::string& line) { return "+0 until " + serverLog + " line: " + line + "\n"; };
        auto left = [](int x, int y) { return "+300 click left " + std::to_string(x) + " " + std::to_string(y) + "\n"; };
        auto right = [](int x, int y) { return "+300 click right " + std::to_string(x) + " " + std::to_string(y) + "\n"; };
        const int rowX = 640, ava = 252, ben = 268, cal = 284;
        std::string script = LogInFirstTime(serverLog) +
            "p46 click left 330 362\n"
            "+300 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game as Ardent\n"
            "p46 move 5 5\n"
            "+300 text f\n"
            // The profile of Ava, the hovered row.
            "+500 move " + std::to_string(rowX) + " " + std::to_string(ava) + "\n" + shot("friends") +
            // Ava's menu: Details, then Team; Ben's: Delete; Cal's, opened at the right end of his
            // row beside the screen's edge, moves left to lie whole on the screen: Block.
            right(rowX, ava) + left(650, ava + 2 * 17 + 8) + right(rowX, ava) + left(650, ava + 17 + 8) +
            right(rowX, ben) + left(650, ben + 4 * 17 + 8) + right(765, cal) + left(740, cal + 3 * 17 + 8) +
            // Ben (offline) selected: Team sends nothing.
            left(rowX, ben) + left(763, 523) +
            // Below the rows: the empty-area menu's Find opens the find-player window (300, 142).
            // An id beyond any player's number asks for nobody (it once wrapped round to 123).
            right(rowX, 380) + left(650, 388) + left(350, 262) + "+200 text 4294967419\n" + left(367, 285) +
            left(350, 216) + "+200 text abc\n" + left(350, 262) + "+200 text 123\n" + left(367, 285) +
            until("friend ? 123") + "+800 move 5 5\n" + shot("find") +
            // A click into the name box to type another player gives the result up: Add sends
            // nothing. Searched again, the result comes back and Add takes it.
            left(350, 216) + "+200 text x\n" + left(455, 285) + left(350, 262) + "+200 text 123\n" + left(367, 285) +
            "+0 until " + serverLog + " demo: answered friend ? 123 (group 2)\n" + "p9 move 5 5\n" + left(455, 285) +
            // The black-list page: Eve selected, Befriend is disabled, Look asks; Find 2 adds to the
            // black list.
            left(731, 211) + left(rowX, ava) + left(747, 528) + left(747, 503) + "+300 move 5 5\n" + shot("blacklist") +
            left(669, 528) + left(350, 262) + "+200 text 123\n" + left(367, 285) + "p46 move 5 5\n" + left(455, 285) +
            // Opened again Add stays disabled; then closed.
            left(669, 528) + left(455, 285) + left(481, 163) +
            // The find-friend window (300, 135): level 30.
            left(686, 211) + left(713, 545) + left(390, 252) + "+200 text 30\n" + left(402, 445) + "+300 move 5 5\n" +
            shot("findfriend") + right(360, 285) + "+300 move 5 5\n" + shot("findfriend_kept") + left(449, 161) +
            // The master page: the fellows arrive; no master yet.
            left(641, 211) + until("teacher mytongmen") + "p37 move 5 5\n" + shot("master") + left(772, 500) +
            // The apprentices and the master; Uma's menu blocks her; the master can be left.
            left(652, 500) + until("teacher mytudi") + "p31 move 5 5\n" + right(rowX, 312) + left(650, 312 + 3 * 17 + 8) +
            left(772, 500) + left(712, 500) +
            // Page 0 again from page 1 asks again.
            left(686, 211) + left(641, 211) + "p31 move 5 5\n" +
            // On the friends page a right click beside the list closes the panel.
            left(686, 211) + right(700, 230) + "+300 move 5 5\n" + "+500 key PRINTSCREEN\n" + "+500 quit\n";
        // The PrintScreen steps above take pictures 0-6; the one after the right click on the
        // results is picture 4.
        return script;
    });
    auto count = [&](const std::string& line) {
        size_t n = 0;
        for (size_t at = seen.find("line: " + line + "\n"); at != std::string::npos; at = seen.find("line: " + line + "\n", at + 1))
            ++n;
        return n;
    };
    for (const char* line : {"friend info 201", "team + 201", "friend - 202", "black + 203 Cal", "friend + 123",
                             "desc char 77", "black + 123 abc", "teacher mytudi", "teacher dissolve_shifu 601",
                             "black + 401 Uma"})
        EXPECT_EQ(count(line), 1u) << line << "\n" << seen;
    // Three searches for 123, none for the id that would wrap round to it.
    EXPECT_EQ(count("friend ? 123"), 3u) << seen;
    EXPECT_EQ(count("teacher mytongmen"), 3u) << seen;
    // Nothing for the offline friend's team, the disabled Befriend or the empty find name.
    EXPECT_EQ(seen.find("line: team + 202"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("line: friend + 77"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("line: friend ? abc"), std::string::npos) << seen;

    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 7u) << seen;
    std::vector<Screenshot> shots;
    for (const std::string& name : names) shots.push_back(Screenshot{ReadText(name)});
    for (const Screenshot& s : shots) ASSERT_TRUE(s.Valid());
    for (const char* name : {"friends", "find", "blacklist", "findfriend", "master"})
        EXPECT_TRUE(std::filesystem::exists(picture(name))) << name;
    auto pixels = [](const Screenshot& s, int left, int top, int right, int bottom, auto test) {
        return s.CountIn(left, top, right, bottom, test);
    };
    auto white = [](int r, int g, int b) { return r > 0xE0 && g > 0xE0 && b > 0xE0; };
    auto grey = [](int r, int g, int b) { return r > 0x90 && r < 0xB0 && g > 0x90 && g < 0xB0 && b > 0x90 && b < 0xB0; };
    auto green = [](int r, int g, int b) { return g > 0x80 && r < 0x60 && b < 0x60; };
    const Screenshot &friends = shots[0], &find = shots[1], &blacklist = shots[2], &results = shots[3],
                     &resultsKept = shots[4], &master = shots[5];
    // The friends page: Ava online (white) above three offline rows (grey), nothing below; the
    // profile box left of the panel.
    EXPECT_GT(pixels(friends, 628, 244, 770, 260, white), 5);
    for (int row = 1; row < 4; ++row) EXPECT_GT(pixels(friends, 628, 244 + 16 * row, 770, 260 + 16 * row, grey), 5) << row;
    EXPECT_EQ(pixels(friends, 628, 310, 770, 470, white), 0);
    EXPECT_GT(pixels(friends, 448, 230, 600, 400, white), 20);
    EXPECT_EQ(pixels(blacklist, 448, 230, 600, 400, white), 0);   // right of the hero
    // The find window with the found name and id in its boxes.
    EXPECT_GT(pixels(find, 314, 207, 485, 225, white), 5);
    EXPECT_GT(pixels(find, 314, 253, 485, 271, white), 5);
    // The black list: Eve's row, and the friend rows gone.
    EXPECT_TRUE(friends.DiffersIn(blacklist, 628, 244, 770, 310));
    EXPECT_EQ(pixels(blacklist, 628, 262, 770, 310, white) + pixels(blacklist, 628, 262, 770, 310, grey), 0);
    // Level 30 finds Ava (the best placed friend, listed first), Cal and Dee: three green rows,
    // no fourth; the right click kept the window.
    EXPECT_GT(pixels(results, 328, 276, 470, 292, green), 5);
    EXPECT_GT(pixels(results, 328, 292, 470, 308, green), 5);
    EXPECT_GT(pixels(results, 328, 308, 470, 324, green), 5);
    EXPECT_EQ(pixels(results, 328, 324, 470, 400, green), 0);
    // (The right click selected Ava's row, no longer green; Cal's stays green.)
    EXPECT_EQ(pixels(resultsKept, 328, 276, 470, 292, green), 0);
    EXPECT_GT(pixels(resultsKept, 328, 292, 470, 308, green), 5);
    // The master page: eleven of twelve fellows, the ten online ones in white, then Hal in grey.
    for (int row = 0; row < 11; ++row) {
        const int y = 157 + 147 + 16 * row;
        EXPECT_EQ(pixels(master, 622, y, 760, y + 14, white) > 3, row < 10) << row;
    }
    EXPECT_GT(pixels(master, 622, 157 + 147 + 160, 760, 157 + 147 + 174, grey), 3);
    // Closed by the right click: nothing of the panel is left, only the subdued ground (no
    // channel above 0x80), up to the level tips and the menu column (from x 700) and down to the
    // hot-key row's frame (from y 535).
    EXPECT_EQ(shots[6].CountIn(600, 157, 700, 530, [](int r, int g, int b) { return r > 0x80 || g > 0x80 || b > 0x80; }), 0);
}

// The pet page of the pet scenario, used as a player uses it. R opens the person window on its
// pet page at (490, 48): the rows list Fern, Ash and Moss; Ash gets two points on its 1st
// attribute and applies them, is shown (the server answers with its shown byte) and hidden,
// freed through the question, renamed, and fed the Meat of bag slot 0 carried onto its figure
// (a right click on the Rope beside it, no pet item, uses nothing there) (the Shift click on Fern's row puts her link into the chat line, which is not drawn or sent
// yet); the quality window (at (100, 100)) asks for
// Bite's description once. First a Net is thrown at a Wolf through the capture window.
// Pictures: build/<preset>/pets_<N>.png.
TEST_F(PlayerRoad, ThePetPageSpendsPointsRenamesFreesAndFeedsAPet) {
    std::string scenario = Scenario("pets.scenario");
    const std::string include = "include demo.txt";
    const size_t at = scenario.find(include);
    ASSERT_NE(at, std::string::npos);
    scenario.replace(at, include.size(), "include " TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/demo.txt");
    // The organisation page's answers (the demo steps are already there), before the linked
    // pet's group, which this road never asks for (the groups answer in their order).
    std::string org = Scenario("org.scenario");
    const size_t orgInclude = org.find(include);
    ASSERT_NE(orgInclude, std::string::npos);
    org.erase(orgInclude, include.size());
    const size_t linked = scenario.find("on show_pet_hyperlink");
    ASSERT_NE(linked, std::string::npos);
    scenario.insert(linked, org + "\n");
    // Bite's description comes with a new pet, Bud (3005, sort key 1), listed before them all
    // while the quality window shows Ash; F5's "act 1" is answered with Moss leaving.
    const std::string bite = "reply 161 15 01300000 11270000";
    const size_t biteAt = scenario.find(bite);
    ASSERT_NE(biteAt, std::string::npos);
    scenario.insert(biteAt,
                    "reply 161 01 05300000 01000000 01000000 78000000 96000000 50000000 5a000000 0a000000 14000000 "
                    "0b000000 15000000 0c000000 16000000 0d000000 17000000 21000000 64000000 01000000 01000000 "
                    "01000000 01000000 01000000 00000000 07000000 00000000 0a000000 e9030000 00 42756400\n");
    scenario.insert(scenario.find("on show_pet_hyperlink"), "on act 1\nreply 161 0a 03300000\n");
    auto picture = [](int shot) { return std::string(TOVARIN_BUILD_DIR) + "/pets_" + std::to_string(shot) + ".png"; };
    const std::string seen = PlayRoad(scenario, [&](const std::string& serverLog) {
        auto line = [&](const std::string& text) { return "+0 until " + serverLog + " line: " + text + "\n"; };
        // Window points of the person window on the screen.
        auto at_ = [](int x, int y) { return std::to_string(490 + x) + " " + std::to_string(48 + y); };
        const std::string row1 = "530 185", row0 = "530 169";
        return LogInFirstTime(serverLog) +
            "p46 click left 330 362\n"
            "+300 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game as Ardent\n"
            // Tab picks the Wolf two cells left of the hero; the Net, used on it from the bag (450,
            // 130) by a right click, opens the capture window in the middle (300, 220), which throws
            // by itself after two rounds of its bar, shows the server's answer and goes three
            // seconds after it. Esc closes the bag, a second Esc drops the Wolf.
            "p46 move 300 400\n"
            "+200 key TAB\n"
            "+300 click left 778 289\n"
            "+500 click right 559 220\n"
            "+300 move 400 580\n" + line("use 79# for 7a2b#") + UntilAnswered(serverLog, "use 79# for 7a2b#", 1) +
            "p15 shot " + picture(8) + "\n"
            "+3500 move 401 580\n"
            "p15 shot " + picture(9) + "\n"
            "+300 key ESCAPE\n"
            // The pet command bar (x 404, y 502 above the raised HUD): F2 follows, a right click on follow only sends the
            // code, Roar's slot uses it at once and a right click asks for its automatic use.
            "p46 key F2\n" + line("pet 3001# 12 5") +
            "+300 click right 457 519\n" + line("pet 3001# 12") +
            "+300 click left 522 519\n" + line("pf5 580016") +
            "+300 click right 522 519\n" + line("pet 3001# ski 580016") +
            // Resting on Roar asks for its description; the box then hangs 20 above the bar's
            // top, at the same place whether the mouse is high or low in the cell.
            "+300 move 522 506\n" + line("desc pf 580016") +
            "+300 move 523 507\n"
            "+800 shot " + picture(6) + "\n"
            "+300 move 523 531\n"
            "+800 shot " + picture(7) + "\n"
            "+300 move 400 300\n"
            "p9 shot " + picture(5) + "\n"
            // Hide (the toggle 4 right of the bar and 10 above it, at 408, 492): the bar slides
            // down three pixels a frame, 45 in 15 frames, and the show button stands where it
            // went (408, 537); a click there brings the bar back and walks nobody.
            "+300 click left 416 497\n"
            "+0 move 400 300\n"
            "p2 shot " + picture(11) + "\n"
            "p4 shot " + picture(12) + "\n"
            "p14 shot " + picture(13) + "\n"
            "+300 click left 416 542\n"
            "+0 move 400 300\n"
            "p20 shot " + picture(14) + "\n"
            // The pet panel's hide button (122, 28 from the panel's corner) lights under the mouse.
            "+300 move 261 41\n"
            "p9 shot " + picture(10) + "\n"
            "+200 key PRINTSCREEN\n"
            "+300 text R\n"
            "+500 click left " + row1 + "\n"
            "+300 click left " + at_(267, 291) + "\n"   // the 1st attribute's plus, twice
            "+300 click left " + at_(267, 291) + "\n"
            "+300 move 5 5\n"
            "p15 shot " + picture(0) + "\n"
            "+200 key PRINTSCREEN\n"
            "+300 click left " + at_(217, 441) + "\n" + line("pet 3001# gift 2 0 0 0 0") +
            "+300 click left " + at_(269, 139) + "\n" + line("pet 3001# show") +
            "+800 click left " + at_(269, 158) + "\n" + line("pet 3001# hide") +
            "+300 click left " + at_(269, 198) + "\n"   // free: the question, then OK
            "+500 click left 368 359\n" + line("pet 3001# free") +
            "+300 click left " + at_(130, 85) + "\n"     // the name box: Ash becomes "  Bob  "
            "+200 key END\n"
            "+100 key BACK\n+100 key BACK\n+100 key BACK\n"
            "+200 text   Bob  \n"
            "+300 click left " + at_(189, 89) + "\n" + line("pet 3001# rename Bob") +
            "+300 keydown SHIFT\n"
            "+100 click left " + row0 + "\n"              // Fern's link into the chat line
            "+100 keyup SHIFT\n"
            "+300 click left " + row1 + "\n"
            "+300 click left " + at_(269, 218) + "\n"   // the quality window
            "+500 move 131 368\n" + line("desc pf 10001") +
            "p31 move 132 369\n"
            "p15 shot " + picture(1) + "\n"
            "+200 key PRINTSCREEN\n"
            "+300 click left " + at_(269, 178) + "\n"   // the pet's bag, then Meat onto the figure
            "+500 click right 520 220\n"                 // the Rope: no pet item, not used
            "+500 click left 481 220\n"
            "+300 click left " + at_(290, 472) + "\n"
            "+300 click left " + at_(165, 170) + "\n" + line("use 77# pet 3001#") +
            // The organisation page: B asks for the state; the members arrive.
            "+300 text B\n" + line("org status") +
            "+800 move 5 5\n"
            "p9 shot " + picture(2) + "\n"
            "+200 key PRINTSCREEN\n"
            // Hale (row 1) right-clicked twice: one question; the member menu, its first item opens
            // the appointments beside it, the second appointment asks, OK sends it.
            "+300 click right " + at_(60, 349) + "\n"
            "+300 click right " + at_(60, 349) + "\n" + line("org info 2007") +
            "+300 move " + at_(70, 359) + "\n"
            "+300 move " + at_(220, 374) + "\n"
            "+300 click left " + at_(220, 374) + "\n"
            "+500 click left 368 359\n" + line("org appoint 2007.2") +
            "+300 click right " + at_(60, 349) + "\n"      // banish: the second item, OK
            "+300 move " + at_(70, 379) + "\n"
            "+300 click left " + at_(70, 379) + "\n"
            "+500 click left 368 359\n" + line("org banish 2007") +
            // Just below the six rows shown (Gale's, the seventh, is not one of them): Hale stays
            // chosen, and add-friend asks for him.
            "+300 click left " + at_(60, 439) + "\n"
            "+300 click left " + at_(60, 460) + "\n" + line("friend + 2007") +
            "+300 click left " + at_(100, 300) + "\n" + line("org joinlist") +
            "+800 move 5 5\n"
            "p9 shot " + picture(3) + "\n"
            "+200 key PRINTSCREEN\n"
            "+300 click left " + at_(170, 300) + "\n" + line("org note") +
            "+800 move 5 5\n"
            "p9 shot " + picture(4) + "\n"
            "+200 key PRINTSCREEN\n"
            "+300 click left " + at_(240, 461) + "\n" + line("leave_tribe") +
            "+300 click left " + at_(40, 300) + "\n" + line("org stutus") +
            // The status page (W), and Moss leaves (F5's answer): the page keeps its own
            // buttons, and a click where the pet page's Free stands asks nothing.
            "+300 key W\n"
            "+300 key F5\n" + UntilReceived("161 0a 03300000") +
            "p5 move 5 5\n"
            "p9 shot " + picture(15) + "\n"
            "+300 click left " + at_(269, 198) + "\n"
            "+300 move 5 5\n"
            "p9 shot " + picture(16) + "\n"
            "+500 quit\n";
    }, RecordReceived);
    for (const char* sent : {"line: pet 3001# gift 2 0 0 0 0\n", "line: pet 3001# show\n", "line: pet 3001# hide\n",
                             "line: pet 3001# free\n", "line: pet 3001# rename Bob\n", "line: desc pf 10001\n",
                             "line: use 77# pet 3001#\n", "line: org status\n", "line: org info 2007\n",
                             "line: org appoint 2007.2\n", "line: org banish 2007\n", "line: friend + 2007\n",
                             "line: org joinlist\n", "line: org note\n", "line: leave_tribe\n", "line: org stutus\n",
                             "line: pet 3001# 12 5\n", "line: pet 3001# 12\n", "line: pf5 580016\n",
                             "line: pet 3001# ski 580016\n", "line: desc pf 580016\n", "line: use 79# for 7a2b#\n"}) {
        const size_t found = seen.find(sent);
        EXPECT_NE(found, std::string::npos) << sent << seen;
        EXPECT_EQ(seen.find(sent, found + 1), std::string::npos) << sent;
    }
    EXPECT_EQ(seen.find("line: use 78#"), std::string::npos) << seen;
    // Moss gone on the status page: no question over the game area where its OK would stand
    // (368, 359), between the quality window, the hero's name and the person window.
    const Shot statusPage(picture(15)), clicked(picture(16));
    ASSERT_TRUE(statusPage.Valid() && clicked.Valid());
    EXPECT_EQ(clicked.Changed(statusPage, 360, 330, 485, 390), 0) << "a question opened on the status page";
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 6u) << seen;
    const Screenshot page{ReadText(names[1])}, quality{ReadText(names[2])};
    ASSERT_TRUE(page.Valid() && quality.Valid());
    // The page: the three names in the list and Ash's values beside them.
    EXPECT_GT(page.BrightIn(490 + 20, 48 + 116, 490 + 90, 48 + 164), 30);
    EXPECT_GT(page.BrightIn(490 + 78, 48 + 270, 490 + 150, 48 + 440), 100);
    // The quality window: its values, and the red seconds of Howl's running timer in cell 1.
    EXPECT_GT(quality.BrightIn(100 + 15, 100 + 58, 100 + 240, 100 + 130), 50);
    int red = 0;
    for (int y = 358; y < 392; ++y)
        for (int x = 165; x < 199; ++x) {
            const uint32_t p = quality.Pixel(x, y);
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            red += r > 100 && r > 2 * g && r > 2 * b;   // small glyphs blend with what lies behind
        }
    EXPECT_GT(red, 3);
    // Roar's description over the bar (at 404, 502): the box's top 20 above the bar, its text
    // light there, and the same picture above the bar for a mouse high or low in the cell.
    const Shot high(picture(6)), low(picture(7));
    ASSERT_TRUE(high.Valid() && low.Valid());
    EXPECT_GT(high.Light(404, 482, 728, 502), 10);
    EXPECT_EQ(high.Changed(low, 380, 400, 760, 502), 0);

    // The capture window after the throw: the success animation at (34, 65) over the fourth
    // back, whose bar shows no lit square and whose capture area is outlined in grey, not yellow;
    // three seconds after the answer the window is gone.
    const Shot thrown(picture(8)), gone(picture(9));
    ASSERT_TRUE(thrown.Valid() && gone.Valid());
    auto count = [](const Shot& s, int l, int t, int r, int b, auto test) {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) {
                const uint32_t p = s.Pixel(x, y);
                n += test(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF), p);
            }
        return n;
    };
    auto success = [](int r, int g, int b, uint32_t) { return r < 0x40 && g > 0xA0 && b < 0x40; };
    auto lit = [](int r, int g, int b, uint32_t) { return r > 0xD0 && g > 0xD0 && b < 0x40; };
    const uint32_t ground = thrown.Pixel(305, 240);
    auto back = [ground](int, int, int, uint32_t p) { return p == ground; };
    EXPECT_GT(count(thrown, 334, 285, 394, 325, success), 1000);
    EXPECT_EQ(count(thrown, 410, 290, 494, 310, lit), 0);
    EXPECT_EQ(count(thrown, 319, 269, 399, 270, lit), 0);
    EXPECT_GT(count(thrown, 300, 220, 450, 380, back), 5000);
    EXPECT_EQ(count(gone, 300, 220, 450, 380, success), 0);
    EXPECT_LT(count(gone, 300, 220, 450, 380, back), 100);

    // The bar's slide, through the game screen's frames: how far down the bar stands in a
    // picture (its rows as the picture before Hide shows them from y 502, as far as they are
    // still seen above the hot-key panel at 534), -1 where it is nowhere. The skill cells,
    // whose cooldowns change from frame to frame, are left out.
    const Shot before(picture(5));
    auto barDrop = [&](const Shot& s) {
        int best = -1, fewest = INT_MAX;
        for (int d = 0; d <= 28; ++d) {
            const int bottom = 534 - d;
            const int n = before.Changed(s, 404, 502, 512, bottom, 0, d) + before.Changed(s, 620, 502, 728, bottom, 0, d);
            const int share = 1000 * n / (216 * (bottom - 502));
            if (share < fewest) fewest = share, best = d;
        }
        return fewest < 100 ? best : -1;
    };
    const Shot early(picture(11)), later(picture(12)), hidden(picture(13)), shownAgain(picture(14));
    ASSERT_TRUE(early.Valid() && later.Valid() && hidden.Valid() && shownAgain.Valid());
    const int dropEarly = barDrop(early), dropLater = barDrop(later);
    EXPECT_GT(dropEarly, 0) << "2 frames after Hide";
    EXPECT_GT(dropLater, dropEarly) << "6 frames after Hide";
    EXPECT_LT(dropLater, 45);
    EXPECT_EQ(barDrop(hidden), -1) << "20 frames after Hide the bar is still shown";
    // Hidden, the show button alone stands 45 lower than the hide button did: beside it the
    // bar's foot row is as before, the button's own place is not, and the hide button's place
    // shows what lies behind it.
    EXPECT_GT(hidden.Changed(before, 408, 537, 424, 547), 40);
    EXPECT_EQ(hidden.Changed(before, 430, 538, 728, 547), 0);
    EXPECT_GT(hidden.Changed(before, 408, 492, 424, 502), 40);
    EXPECT_EQ(barDrop(shownAgain), 0) << "the show button's click did not bring the bar back";
    EXPECT_TRUE(SentLines(seen, "go").empty()) << seen;

    // The pet's bar slots F3 and F4 under the pet panel (130, 5): their green labels stand 21
    // into the cells at (180, 25) and (215, 25).
    const Shot panel(picture(5));
    ASSERT_TRUE(panel.Valid());
    auto green = [](int r, int g, int b, uint32_t) { return g > 0xA0 && r < 0x60 && b < 0x60; };
    EXPECT_GT(count(panel, 200, 45, 216, 60, green), 5);
    EXPECT_GT(count(panel, 235, 45, 251, 60, green), 5);
    // F3 holds the craft Cooking, which the server's key named: its pink icon fills the cell.
    auto pink = [](int r, int g, int b, uint32_t) { return r > 0xD0 && g > 0x80 && g < 0xC0 && b > 0xA0 && b < 0xE0; };
    EXPECT_GT(count(panel, 181, 26, 215, 60, pink), 300);
    // Its hide button at (252, 33): yellow, the look of a button under the mouse, only once the
    // mouse rests on it.
    const Shot hideLit(picture(10));
    ASSERT_TRUE(hideLit.Valid());
    auto yellowish = [](int r, int g, int b, uint32_t) { return r > 0x90 && g > 0x90 && b < 0x60; };
    EXPECT_EQ(count(panel, 252, 33, 270, 49, yellowish), 0);
    EXPECT_GT(count(hideLit, 252, 33, 270, 49, yellowish), 10);

    // The organisation page's sub-pages (window points).
    const Screenshot members{ReadText(names[3])}, joins{ReadText(names[4])}, note{ReadText(names[5])};
    ASSERT_TRUE(members.Valid() && joins.Valid() && note.Valid());
    auto in = [](const Screenshot& s, int l, int t, int r, int b, auto test) { return s.CountIn(490 + l, 48 + t, 490 + r, 48 + b, test); };
    auto bar = [](int r, int g, int b) { return r > 0xD0 && g > 0x70 && g < 0xA0 && b < 0x60; };
    auto grey = [](int r, int g, int b) { return r > 0x80 && r < 0xC0 && std::abs(r - g) < 0x10 && std::abs(g - b) < 0x10; };
    auto white = [](int r, int g, int b) { return r > 0xE0 && g > 0xE0 && b > 0xE0; };
    auto blue = [](int r, int g, int b) { return b > 0xC0 && r < 0x60 && g < 0x60; };
    // Members: Bryn selected over the bar, Hale in white, Cato (offline) in grey.
    EXPECT_GT(in(members, 20, 328, 273, 344, bar), 500);
    EXPECT_GT(in(members, 22, 348, 80, 364, white), 5);
    EXPECT_GT(in(members, 22, 402, 80, 418, grey), 5);
    EXPECT_EQ(in(members, 22, 402, 80, 418, white), 0);
    // Join requests: Ivo selected (blue on the bar), Jun in white, no third row.
    EXPECT_GT(in(joins, 22, 330, 80, 344, blue), 3);
    EXPECT_GT(in(joins, 22, 348, 80, 364, white), 5);
    EXPECT_EQ(in(joins, 22, 366, 276, 382, white), 0);
    // The note: three lines.
    for (int k = 0; k < 3; ++k) EXPECT_GT(in(note, 20, 312 + 14 * k, 276, 326 + 14 * k, white), 5) << k;

    // The pet command bar: the follow state's yellow marker, Roar's orange icon in the first
    // skill slot and the white lettering of the attack button.
    const Screenshot petBar{ReadText(names[0])};
    ASSERT_TRUE(petBar.Valid());
    auto yellow = [](int r, int g, int b) { return r > 0xD0 && g > 0xD0 && b < 0x40; };
    auto orange = [](int r, int g, int b) { return r > 0xD0 && g > 0x60 && g < 0xB0 && b < 0x40; };
    EXPECT_GT(petBar.CountIn(441, 503, 474, 536, yellow), 20);
    EXPECT_GT(petBar.CountIn(513, 503, 546, 536, orange), 200);
    auto light = [](int r, int g, int b) { return r > 0xB0 && g > 0xB0 && b > 0xB0; };   // drawn at alpha 200
    EXPECT_GT(petBar.CountIn(405, 503, 438, 536, light), 10);
}

}  // namespace

namespace {

// The message windows of the messages scenario, in the real client on 21 February 2008 (the
// wall clock of the run starts there, in UTC): the system message in the notice box at the
// lower right, the tip in the banner, the person window's first opening and the first monster
// written to kv.ini, the player's long message cut to three lines, the online message in its New
// Year look whose link goes to the browser (a recorder on the PATH), Enter and a right click
// closing it, and the system messages opening on the waiting system message's page. The PNGs
// (build/<preset>/messages_<N>.png) are for a person to look at.
TEST_F(PlayerRoad, MessagesShowInTheNoticeBoxTheBannerAndTheOnlineMessageWindow) {
    BrowserRecorder browser;
    const std::string& opened = browser.opened;
    auto shot = [](int n) {
        return "p3 shot " + std::string(TOVARIN_BUILD_DIR) + "/messages_" + std::to_string(n) + ".png\n+100 key PRINTSCREEN\n";
    };
    ::setenv("TZ", "UTC", 1);
    const std::string seen = PlayRoad(Scenario("messages.scenario"), [&](const std::string& log) {
        return "0 date 1203589805\n" +   // 2008-02-21 10:30:05
            EnterTheGame(log) +
            "p37 move 5 5\n" + shot(0) +
            // The person window opens and closes again.
            "+300 text W\n"
            "+500 text W\n"
            // Each batch goes out once the pictures of the one before are taken; the last no
            // sooner than nine seconds after the one before it.
            "p2 title messages_2\n"
            "+0 until " + log + " demo: in-game batch 2 sent\n"
            "p31 move 5 6\n" + shot(1) +
            "p2 title messages_3\n"
            "+0 until " + log + " demo: in-game batch 3 sent\n"
            "p31 move 5 5\n" + shot(2) +
            // The online message's link (its first line), then Enter.
            "+300 click left 300 173\n"
            "+300 key ENTER\n"
            "+300 move 5 6\n" + shot(3) +
            "+7500 title messages_4\n"
            "+0 until " + log + " demo: in-game batch 4 sent\n"
            "p31 move 5 5\n" + shot(4) +
            "+300 click right 400 300\n"
            "+300 move 5 6\n" + shot(5) +
            // The banner of record 163 and the three hint panels; a right press on the hint panels'
            // close mark hides one a press.
            "+300 move 5 5\n" + shot(6) +
            "+200 click right 732 488\n+200 click right 732 488\n+200 click right 732 488\n"
            "+300 move 5 6\n" + shot(7) +
            // The system messages (the chat column's SY) open on the waiting system message's
            // page, though the team line came after it.
            "+300 click left 11 563\n"
            "+300 move 600 510\n" + shot(8) +
            "+500 quit\n";
    });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    // The link handed exactly its address to the browser.
    EXPECT_EQ(ReadText(opened), "http://127.0.0.1:8000/news.html\n");
    // The first opening of the person window and the first monster are noted, nothing else.
    const std::string settings = m_game.Read("kv.ini");
    EXPECT_NE(settings.find("PersonWindow=1"), std::string::npos) << settings;
    EXPECT_NE(settings.find("FirstSeeBugbear=1"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("FirstMove"), std::string::npos) << settings;

    // The life skill that left hot key 1 is taken off the row once.
    const std::vector<std::string> lines = ReceivedLines(seen);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "key 1 0"), 1) << seen;

    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 9u) << seen;
    std::vector<Screenshot> shots;
    for (const std::string& name : names) shots.push_back(Screenshot{ReadText(name)});
    for (const Screenshot& s : shots) ASSERT_TRUE(s.Valid());
    // The banner (at 405, 438) and the notice box under it (at 380, 484) show their texts; the
    // player's message in the notice box differs from the system message.
    EXPECT_GT(shots[0].BrightIn(405, 438, 800, 482), 100);
    EXPECT_GT(shots[0].BrightIn(380, 484, 760, 540), 100);
    // The system message's three lines end "to level 3..": cut after the third line feed, the
    // "3" (x 455 to 462 of the third line) stays before the dots.
    EXPECT_GT(shots[0].BrightIn(455, 528, 463, 534), 4);
    EXPECT_GT(shots[1].BrightIn(380, 484, 760, 560), 100);
    EXPECT_TRUE(shots[1].DiffersIn(shots[0], 380, 484, 760, 560));
    // The New Year look (570 x 360 at 115, 120) with the message's lines; gone after Enter.
    EXPECT_GT(shots[2].BrightIn(297, 168, 642, 436), 300);
    // (Beside the hero and its shadow in the middle, left of the monster at the right.)
    // (Down to the chat area: its back panel's top corners stand from y 410.)
    EXPECT_EQ(shots[3].BrightIn(297, 168, 360, 405) + shots[3].BrightIn(460, 168, 540, 405), 0);
    // The second message opens it again; a right click closes it.
    EXPECT_GT(shots[4].BrightIn(297, 168, 642, 436), 50);
    EXPECT_EQ(shots[5].BrightIn(297, 168, 360, 405) + shots[5].BrightIn(460, 168, 540, 405), 0);
    // The banner's white text and its emote (a yellow or a gold frame) scroll in at the top
    // (180..600, 26..54).
    auto yellow = [](int r, int g, int b) { return r > 0xC0 && g > 0x90 && b < 0x60; };
    EXPECT_GT(shots[6].BrightIn(180, 26, 600, 54), shots[3].BrightIn(180, 26, 600, 54) + 30);
    EXPECT_GT(shots[6].CountIn(180, 26, 600, 54, yellow), 20);
    // The hint panels (589..749 x 475..535) stand above the lower bar, then are gone.
    EXPECT_TRUE(shots[7].DiffersIn(shots[6], 589, 475, 749, 535));
    EXPECT_TRUE(shots[6].DiffersIn(shots[3], 589, 475, 749, 535));
    // The system messages at (180, 102): the current tab's caption (light yellow, the others
    // orange) is page 1's ("G M", at 218 + 37), not the team page's (page 6).
    auto lightYellow = [](int r, int g, int b) { return r > 0xD8 && g > 0xD8 && b < 0xC8; };
    EXPECT_GT(shots[8].CountIn(218 + 37, 150, 218 + 37 + 31, 170, lightYellow), 10);
    EXPECT_EQ(shots[8].CountIn(218 + 37 * 6, 150, 218 + 37 * 6 + 31, 170, lightYellow), 0);
}

}  // namespace

namespace {

// The select page shows the six characters of record 73 (sub-type 9 for the first, 11 with
// coloured looks for the others) as figures at their preview points, and the creation page
// shows the chosen sex's figure. PrintScreen takes both pages; the PNG shots are kept in the
// build folder (select_page.png, creation_page.png) to look at.
TEST_F(PlayerRoad, TheSelectAndCreationPagesShowTheirFigures) {
    const std::string scenario = SixCharactersScenario();
    ScriptedServer server("select_figures", scenario, {"--timeout", kServerSeconds});
    ASSERT_GT(server.Port(), 0);
    const std::string serverLog = server.LogPath();
    const std::string script = LogInFirstTime(serverLog) +
        "p61 move 5 5\n"
        "p9 shot " TOVARIN_BUILD_DIR "/select_page.png\n"
        "+200 key PRINTSCREEN\n"
        "+500 quit\n";
    EXPECT_EQ(RunClient(server, script), 0);
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 1u) << server.Log();
    const Screenshot shot{ReadText(names[0])};
    ASSERT_TRUE(shot.Valid());
    // Each figure stands over its preview point: its frame's white outlines and labels.
    const int points[6][2] = {{405, 419}, {619, 419}, {691, 310}, {625, 213}, {429, 212}, {335, 309}};
    auto white = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, 600); ++y)
            for (int x = std::max(left, 0); x < std::min(right, 800); ++x) {
                const uint32_t p = shot.Pixel(x, y);
                n += (p >> 16 & 0xFF) > 0xF0 && (p >> 8 & 0xFF) > 0xF0 && (p & 0xFF) > 0xF0;
            }
        return n;
    };
    for (const auto& p : points) EXPECT_GT(white(p[0] - 60, p[1] - 150, p[0] + 60, p[1]), 40) << p[0] << "," << p[1];

    // With a free slot, the create button opens the creation page with its figure at (400, 255).
    ScriptedServer second("demo", m_scenario, {"--timeout", kServerSeconds});
    ASSERT_GT(second.Port(), 0);
    const std::string secondLog = second.LogPath();
    const std::string create = LogInFirstTime(secondLog) +
        "p46 click left 740 536\n"
        "p46 move 5 5\n"
        "p9 shot " TOVARIN_BUILD_DIR "/creation_page.png\n"
        "+200 key PRINTSCREEN\n"
        "+500 quit\n";
    std::filesystem::remove_all(m_game.Path() + "/bmp");
    EXPECT_EQ(RunClient(second, create), 0);
    const std::vector<std::string> created = Screenshots(m_game.Path());
    ASSERT_EQ(created.size(), 1u) << second.Log();
    const Screenshot page{ReadText(created[0])};
    ASSERT_TRUE(page.Valid());
    int n = 0;
    for (int y = 255 - 150; y < 255; ++y)
        for (int x = 400 - 60; x < 400 + 60; ++x) {
            const uint32_t p = page.Pixel(x, y);
            n += (p >> 16 & 0xFF) > 0xF0 && (p >> 8 & 0xFF) > 0xF0 && (p & 0xFF) > 0xF0;
        }
    EXPECT_GT(n, 40);
}

// The test map without a server (kv.ini CheckMap 1): the client starts on map/080 with the
// hero on cell (203, 99) and the ground rendered around it from the game folder's textures.
// Inside every lozenge of the picture the probe shows the colour its texture gives the tile's
// word; beyond the map's last row the ground is black.
class CheckMapStart : public PlayerRoad {
protected:
    static constexpr int kHeroX = 203, kHeroY = 99;
    // Where the screen shows the centre of tile (tx, ty) while the view is on the hero's cell:
    // the view's pixel origin is (px, py) = (48x - 486, 32(y + 10)), its tile (vx, vy), and the
    // canvas is shown from the committed view (96, 64), as in the game.
    static void TileCentre(int tx, int ty, int* sx, int* sy) {
        const int w = mkgame::kCheckMapWidth;
        const int px = 48 * kHeroX - 486, py = 32 * (kHeroY + 10);
        const int vx = FloorDiv(px + 2 * (16 * w - py), 64), vy = FloorDiv(px + 2 * (py - 16 * w), 64);
        *sx = 32 * (tx + ty) - px + 48 - 96;
        *sy = 16 * (tx - ty + w) + 32 * (vy - vx) - py + 48 - 64 + (w % 2 ? 16 : 0);
    }
    static int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
    // The tile under the hero's cell.
    static void HeroTile(const mkgame::MapPackSpec& map, int* tx, int* ty) {
        *tx = FloorDiv(48 * kHeroX + 32 * map.width - 64 * kHeroY, 64);
        *ty = FloorDiv(48 * kHeroX + 64 * kHeroY - 32 * map.width, 64);
    }
    // Where the start picture shows the probe point of tile (tx, ty): inside the lozenge, clear
    // of the number written in it.
    static void ProbeAt(int tx, int ty, int* sx, int* sy) {
        TileCentre(tx, ty, sx, sy);
        *sx += mkgame::kLozengeProbeX - 32;
        *sy += mkgame::kLozengeProbeY - 16;
    }
    // The colour the game folder's textures give a ground word (0 for a word no texture has).
    static uint32_t WordColour(int32_t word) {
        const int a = (word & 31) + 1, b = (word >> 5 & 31) + 1, set = word >> 10 & 63;
        const uint32_t c = a != b ? mkgame::TransitionColour(a, b, set < 60 ? set : 0)
                           : set >= 14 ? mkgame::VariantColour(a, set - 14)
                                       : mkgame::PlainColour(a, set <= 12 ? set : 0);
        return Rgb565To888(RgbTo565(c));
    }
    // The hero's figure with its bar, shadow and name: it stands in the middle of the screen
    // whatever the view.
    static bool OnHeroFigure(int x, int y) { return x >= 350 && x < 510 && y >= 140 && y < 330; }
    // The status panels over the world: the hero panel, state icons, target panel and clock along
    // the top, the minimap with its frame and side text at the top right, the durability
    // warnings under it, and the experience bar at the bottom.
    static bool OnStatusPanels(int x, int y) {
        return y < 75 || (x >= 500 && y < 160) || (x >= 650 && y >= 160 && y < 205) || (x < 220 && y >= 585) ||
               OnHud(x, y);
    }
    // The HUD over the world: the chat area with its back panel at the lower left, the hot-key
    // row, chat line and lower bar along the bottom, the menu column at the right edge.
    static bool OnHud(int x, int y) { return (x < 365 && y >= 405) || y >= 530 || (x >= 755 && y >= 210); }
    // The start picture's boxes of the standing objects' pictures round the hero: the scene draws
    // them over the ground, at their hot spot one pixel up and left of their tile's centre.
    // (Group 1 holds mkgame's flat objects, which lie in the ground.)
    struct Box {
        int left, top, right, bottom;
    };
    static std::vector<Box> StandingObjects(const mkgame::MapPackSpec& map) {
        const std::vector<uint8_t> sizes = mkgame::ObjectSizeFile();
        const auto field = [&](size_t record, int k) {
            uint32_t v = 0;
            for (int i = 0; i < 4; ++i) v |= uint32_t(sizes[record * 16 + size_t(4 * k + i)]) << (8 * i);
            return int(int32_t(v));
        };
        int heroTx = 0, heroTy = 0;
        HeroTile(map, &heroTx, &heroTy);
        std::vector<Box> boxes;
        for (int tx = std::max(heroTx - 50, 0); tx <= std::min(heroTx + 50, map.width - 1); ++tx)
            for (int ty = std::max(heroTy - 50, 0); ty <= std::min(heroTy + 50, map.height - 1); ++ty) {
                const int32_t word = map.objects[size_t(ty * map.width + tx)];
                const int group = (word >> 4 & 63) | (word >> 3 & 1) << 6 | (word >> 2 & 1) << 7, image = word >> 10 & 63;
                if (group <= 1 || image == 0) continue;
                const size_t record = size_t((group - 1) * 64 + image - 1);
                int cx = 0, cy = 0;
                TileCentre(tx, ty, &cx, &cy);
                const int left = cx - 1 - field(record, 0), top = cy - 1 - field(record, 1);
                boxes.push_back({left - 1, top - 1, left + field(record, 2) + 1, top + field(record, 3) + 1});
            }
        return boxes;
    }
    static bool OnBox(const std::vector<Box>& boxes, int x, int y) {
        for (const Box& b : boxes)
            if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return true;
        return false;
    }
    static std::string CheckMapSettings(const std::string& game) {
        std::string kv = ReadText(game + "/kv.ini");
        kv.insert(kv.find("[LOGIN]\r\n") + 9, "CheckMap=1\r\n");
        return kv;
    }
};

TEST_F(CheckMapStart, TheHeroStandsOnTheTestMapWithItsGroundAround) {
    const std::string g = m_game.Path();
    // Then the developer's grid lines (F3) and the world map (M): the lines lie over the map too.
    const std::string script = "p75 shot " + g + "/start.png\np10 key F3\np10 key M\np25 shot " + g +
                               "/grid.png\n+300 quit\n";
    EXPECT_EQ(RunClient(0, script, nullptr, [&](const std::string& game) {
                  const std::string kv = CheckMapSettings(game);
                  std::ofstream(game + "/kv.ini", std::ios::binary) << kv;
              }),
              0);
    const Shot start(g + "/start.png");
    ASSERT_TRUE(start.Valid());
    std::filesystem::copy_file(g + "/start.png", TOVARIN_BUILD_DIR "/check_map_start.png",
                               std::filesystem::copy_options::overwrite_existing);

    const mkgame::MapPackSpec map = mkgame::CheckMap();
    int heroTx = 0, heroTy = 0;
    HeroTile(map, &heroTx, &heroTy);
    const std::vector<Box> standing = StandingObjects(map);
    int probed = 0, black = 0;
    for (int tx = heroTx - 25; tx <= heroTx + 25; ++tx)
        for (int ty = heroTy - 25; ty <= heroTy + 25; ++ty) {
            int sx = 0, sy = 0;
            ProbeAt(tx, ty, &sx, &sy);
            if (sx < 0 || sy < 0 || sx >= 800 || sy >= 600) continue;
            if (OnHeroFigure(sx, sy) || OnStatusPanels(sx, sy) || OnBox(standing, sx, sy)) continue;
            if (tx < 0 || ty < 0 || tx >= map.width || ty >= map.height) {
                EXPECT_EQ(start.Pixel(sx, sy), 0u) << tx << "," << ty;
                ++black;
                continue;
            }
            if (map.objects[size_t(ty * map.width + tx)] != 0) continue;
            EXPECT_EQ(start.Pixel(sx, sy), WordColour(map.tiles[size_t(ty * map.width + tx)]))
                << "tile " << tx << "," << ty << " at " << sx << "," << sy;
            ++probed;
        }
    // The status panels and the HUD cover a part of the world: fewer cells show there.
    EXPECT_GT(probed, 150);
    EXPECT_GT(black, 20);
    // The world map's picture hides the scene; the green lines every 48 x 32 pixels cross it.
    const Shot grid(g + "/grid.png");
    ASSERT_TRUE(grid.Valid());
    std::filesystem::copy_file(g + "/grid.png", TOVARIN_BUILD_DIR "/check_map_world_map_grid.png",
                               std::filesystem::copy_options::overwrite_existing);
    const int32_t lineGreen = 16 + 6 * 5;   // 0x00FF00
    EXPECT_GT(grid.CountColours({lineGreen}, 0, 110, 740, 490), 5000);
    EXPECT_EQ(start.CountColours({lineGreen}, 0, 110, 740, 490), 0);
}

// The hero walked across the test map by the player's clicks (CheckMap 1: the walk needs no
// server): two legs of seven cells to the left, then two back, every frame of each leg kept. The
// view leaves the prepared canvas's inner window again and again, so the map worker renders the
// ground in the background and flips it in; 14 cells from where the start rendered, the ground
// on screen can only come from those renders. In every frame the whole ground is the map's,
// placed by one offset: each lozenge shows the colour of its tile's texture (a seam would show
// tiles out of place, or black). And every pixel that a frame shares with the start picture, a
// synchronous render of the view, is the same, but for the hero's figure, the mouse pointer and
// what moves by itself (found from a second still picture).
TEST_F(CheckMapStart, WalkingAcrossTheMapShowsTheBackgroundRenderedGroundWithoutSeams) {
    const std::string g = m_game.Path();
    constexpr int kLegs = 4, kFrames = 30, kLegCells = 7;
    // A leg of seven steps takes its frames (eight a step, and the route's planning before them),
    // however slowly they come on a loaded machine; a click before the hero has arrived would
    // start the next leg from elsewhere. The 30 pictured frames and the rest give it 123 frames,
    // twice the 56 of its steps.
    constexpr int kRestFrames = 90;
    std::string script = "p75 move 96 302\np10 shot " + g + "/start.png\np15 shot " + g + "/still.png\n";
    for (int leg = 0; leg < kLegs; ++leg) {
        // The way back is clicked left of the cell's middle: the HUD's menu column (x 759 on) shows
        // its tooltip over the ground while the mouse rests on it.
        const int x = leg < 2 ? 432 - 48 * kLegCells + 18 : 432 + 48 * kLegCells - 18;
        const std::string stem = g + "/leg" + std::to_string(leg);
        script += "p10 move " + std::to_string(x) + " 302\np3 click left " + std::to_string(x) + " 302\np3 shot " + stem +
                  ".png " + std::to_string(kFrames) + "\np" + std::to_string(kRestFrames) + " shot " + stem + "-rest.png\n";
    }
    script += "+300 quit\n";
    EXPECT_EQ(RunClient(0, script, nullptr, [&](const std::string& game) {
                  const std::string kv = CheckMapSettings(game);
                  std::ofstream(game + "/kv.ini", std::ios::binary) << kv;
              }),
              0);
    const Shot start(g + "/start.png"), still(g + "/still.png");
    ASSERT_TRUE(start.Valid());
    ASSERT_TRUE(still.Valid());

    const mkgame::MapPackSpec map = mkgame::CheckMap();
    int heroTx = 0, heroTy = 0;
    HeroTile(map, &heroTx, &heroTy);
    // On the screen: the hero's figure stands still while the world moves under it, and the
    // pointer is where the script put it.
    const int pointers[] = {96, 432 - 48 * kLegCells + 18, 432 + 48 * kLegCells - 18};
    const auto screenMasked = [&](int x, int y) {
        if (OnHeroFigure(x, y) || OnStatusPanels(x, y)) return true;
        for (int px : pointers)
            if (x >= px - 4 && x < px + 28 && y >= 298 && y < 330) return true;
        return false;
    };
    // In the world: what changed between the two still pictures, and a little round it.
    std::vector<uint8_t> moving(800 * 600, 0);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (start.Pixel(x, y) != still.Pixel(x, y))
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (x + dx >= 0 && x + dx < 800 && y + dy >= 0 && y + dy < 600) moving[size_t((y + dy) * 800 + x + dx)] = 1;

    // The probe of every tile the walk can bring into view: where the start picture shows it,
    // and the colour it must have (black beyond the map). Object tiles, and the ground under the
    // standing objects' pictures, are left out.
    const std::vector<Box> standing = StandingObjects(map);
    // The masks as tables over the screen, looked up for every pixel of every frame below: on the
    // screen, what moves with it; in the start picture, what moves with it or by itself and the
    // standing objects' pictures.
    std::vector<uint8_t> onScreen(800 * 600, 0), inStart(800 * 600, 0);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const size_t i = size_t(y * 800 + x);
            onScreen[i] = screenMasked(x, y);
            inStart[i] = onScreen[i] || moving[i] || OnBox(standing, x, y);
        }
    struct Probe {
        int x, y;
        WPixel colour;
    };
    std::vector<Probe> probes;
    for (int tx = heroTx - 40; tx <= heroTx + 40; ++tx)
        for (int ty = heroTy - 40; ty <= heroTy + 40; ++ty) {
            int sx = 0, sy = 0;
            ProbeAt(tx, ty, &sx, &sy);
            if (sx < -750 || sx >= 1300 || sy < -100 || sy >= 700) continue;
            const bool inside = tx >= 0 && ty >= 0 && tx < map.width && ty < map.height;
            if ((inside && map.objects[size_t(ty * map.width + tx)] != 0) || OnBox(standing, sx, sy)) continue;
            // The pictures' own pixels are compared: the colour as the screen's 5-6-5 pixel holds it.
            const uint32_t colour = inside ? WordColour(map.tiles[size_t(ty * map.width + tx)]) : 0u;
            const WPixel pixel = RgbTo565(colour);
            ASSERT_EQ(Rgb565To888(pixel), colour);
            probes.push_back({sx, sy, pixel});
        }
    // The lookups below run for every pixel of every frame, many times over: they read the
    // pictures' pixels and the masks directly.
    const uint8_t* const screenMask = onScreen.data();
    const uint8_t* const startMask = inStart.data();
    const WPixel* const startPixels = start.picture.Pixels();
    // The probes a picture shows at offset (ox, oy) from the start picture; false at the first
    // that does not match.
    const auto groundAt = [&](const Shot& shot, int ox, int oy, int* seen) {
        *seen = 0;
        const WPixel* const pixels = shot.picture.Pixels();
        for (const Probe& p : probes) {
            const int x = p.x + ox, y = p.y + oy;
            if (x < 0 || y < 0 || x >= 800 || y >= 600) continue;
            const int i = y * 800 + x;
            if (screenMask[i]) continue;
            if (pixels[i] != p.colour) return false;
            ++*seen;
        }
        return true;
    };

    // How many of the pixels that a frame at offset (ox, oy) shares with the start picture differ
    // (counting stops at `limit`), and where the first one is.
    const auto DiffersFromStart = [&](const Shot& frame, int ox, int oy, int limit, std::string* first) {
        int n = 0;
        const WPixel* const pixels = frame.picture.Pixels();
        const int top = std::max(0, oy), bottom = std::min(600, 600 + oy);
        const int left = std::max(0, ox), right = std::min(800, 800 + ox);
        for (int y = top; y < bottom && n < limit; ++y)
            for (int x = left; x < right && n < limit; ++x) {
                const int i = y * 800 + x, j = (y - oy) * 800 + x - ox;
                if (screenMask[i] || startMask[j] || pixels[i] == startPixels[j]) continue;
                if (n++ == 0) *first = std::to_string(x) + "," + std::to_string(y);
            }
        return n;
    };
    // Every frame of each leg, then the picture once it is walked.
    std::vector<std::string> names;
    for (int leg = 0; leg < kLegs; ++leg) {
        for (int f = 0; f < kFrames; ++f) names.push_back("leg" + std::to_string(leg) + "-" + std::to_string(f) + ".png");
        names.push_back("leg" + std::to_string(leg) + "-rest.png");
    }
    int ox = 0, oy = 0, farthest = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Shot frame(g + "/" + name);
        ASSERT_TRUE(frame.Valid());
        // Follow the world from the frame before, nearest first. The walk is level, so the
        // world only moves sideways (a few pixels up or down are allowed for). The probes sit
        // inside their lozenges, so a few pixels either way show them too, and the map's pattern
        // repeats: the offset is the nearest one at which the probes show the map and every pixel
        // the frame shares with the start picture is the same.
        int seen = 0, probed = 0, nearestX = 0, nearestY = 0, nearestDiffers = 0;
        std::string first;
        bool found = false;
        for (int r = 0; r <= 480 && !found; ++r)
            for (const int dx : {r, -r})
                for (int dy = -8; dy <= 8 && !found; ++dy) {
                    if (!groundAt(frame, ox + dx, dy, &seen) || seen <= 150) continue;
                    std::string at;
                    const int differs = DiffersFromStart(frame, ox + dx, dy, probed ? 1 : 800 * 600, &at);
                    if (!probed++) {
                        nearestX = ox + dx;
                        nearestY = dy;
                        nearestDiffers = differs;
                        first = at;
                    }
                    if (differs == 0) {
                        ox += dx;
                        oy = dy;
                        found = true;
                    }
                }
        if (!found)
            std::filesystem::copy_file(g + "/" + name, TOVARIN_BUILD_DIR "/check_map_walk_" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        ASSERT_GT(probed, 0) << "no offset shows the map's ground whole (a seam?) near " << ox;
        ASSERT_TRUE(found) << nearestDiffers << " pixels unlike the start picture's at offset " << nearestX << ","
                           << nearestY << ", the first at " << first;
        farthest = std::max(farthest, std::abs(ox));
    }
    // The walk went 14 cells out, and came back to where it began.
    EXPECT_EQ(farthest, 48 * 2 * kLegCells);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
}

}  // namespace

namespace {

// The event windows in the real program (events.scenario). The gourd's channel window (395 x 215
// at 202, 192) lists the two channels; Draw sends nothing without a selection or past the list,
// and draws from the second channel; in the list that comes back nothing is chosen, and Draw
// sends nothing. The vote window (at 0, 0) ranks its three candidates, asks
// for the clicked one's text and votes. The dice window (200 x 80 at 300, 260) fills its bar
// with the program's clock, asks for the item's description once, shows it in the hover box
// under the icon once it is in, bets and closes; the second
// offer closes itself when its ten seconds are over. The PNG shots are kept in the build folder
// (events_*.png) to look at.
TEST_F(PlayerRoad, TheGourdChannelsTheVoteAndTheDiceWindowsTakeThePlayersClicks) {
    auto shot = [](const char* name, int after = 100) {
        return "+" + std::to_string(after) + " shot " + std::string(TOVARIN_BUILD_DIR) + "/events_" + name +
               ".png\n+100 key PRINTSCREEN\n";
    };
    const std::string seen = PlayRoad(Scenario("events.scenario"), [&](const std::string& log) {
        auto answered = [&](const char* line, int group) { return UntilAnswered(log, line, group); };
        return EnterTheGame(log) +
            "p46 move 700 100\n" + shot("channels") +
            // Draw with no selection, then with a row past the list, then with South.
            "+300 click left 430 320\n"
            "+300 click left 262 326\n"
            "+300 click left 430 320\n"
            "+300 click left 262 276\n"
            "+300 click left 430 320\n" + answered("hulu 8", 1) +
            // The channels come back: the row chosen in the old list is not chosen in the new
            // one, so Draw sends nothing.
            UntilReceived("164 02 04000000 0a000000 02000000 57657374000000000000000000000000000000") +
            "+300 click left 430 320\n"
            // A right click beside the draw button closes the channels; Bo heads the vote.
            "+500 click right 500 380\n"
            "+300 click left 60 62\n" + answered("talk 7b# info.1.12", 2) +
            "+800 move 700 100\n" + shot("vote") +
            "+300 click left 117 322\n" + answered("talk 7b# vote.12", 3) +
            // The dice window counts its ten seconds on the program's clock from its record: the
            // steps until the bet follow each other by frames, so that the time a busy machine
            // takes over them leaves the offer open.
            "p3 move 700 100\np1 shot " TOVARIN_BUILD_DIR "/events_dice.png\np1 key PRINTSCREEN\n"
            "p1 clock 5000\n"
            "p1 move 700 101\np1 shot " TOVARIN_BUILD_DIR "/events_dice_half.png\np1 key PRINTSCREEN\n"
            "p1 move 320 280\n" + answered("desc ? 5a1#", 4) +
            // Once the description is in and the mouse rested a quarter of a second on the icon,
            // the hover box shows it under the icon.
            UntilReceived("49 a1050000 412072696e6720666f7220746865206c6f6e67206e696768742e00") +
            "p2 move 321 280\n"
            "+0 clock 250\n"
            "p3 shot " TOVARIN_BUILD_DIR "/events_dice_desc.png\np1 key PRINTSCREEN\n"
            "p2 click left 458 319\n" + answered("team bet 5a1#", 5) +
            "+800 clock 11000\n"
            "+500 move 700 100\n" + shot("dice_over") +
            "+300 quit\n";
    }, [](const std::string& game) { RecordReceived(game); });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    EXPECT_EQ(LinesAfterEntering(seen), (std::vector<std::string>{"hulu 4 2", "hulu 8", "talk 7b# info.1.12",
                                                                  "talk 7b# vote.12", "desc ? 5a1#", "team bet 5a1#"}))
        << seen;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 6u) << seen;
    std::vector<Screenshot> shots;
    for (const std::string& name : names) shots.push_back(Screenshot{ReadText(name)});
    for (const Screenshot& s : shots) ASSERT_TRUE(s.Valid());
    auto dark = [](int r, int g, int b) { return r < 60 && g < 60 && b < 60; };
    auto green = [](int r, int g, int b) { return g > 120 && r < 100 && b < 100; };
    // Two channel names in black on the light list; none in the third row.
    EXPECT_GT(shots[0].CountIn(222, 243, 376, 259, dark), 10);
    EXPECT_GT(shots[0].CountIn(222, 268, 376, 284, dark), 10);
    EXPECT_EQ(shots[0].CountIn(222, 293, 376, 309, dark), 0);
    // Three candidates in white, Bo's text in green under them.
    EXPECT_GT(shots[1].BrightIn(16, 54, 206, 70), 10);
    EXPECT_GT(shots[1].BrightIn(16, 86, 206, 102), 10);
    EXPECT_EQ(shots[1].BrightIn(16, 102, 206, 118), 0);
    EXPECT_GT(shots[1].CountIn(20, 224, 210, 300, green), 10);
    // The bar: a second's worth at the first shot, five more seconds' worth (52 steps) later.
    EXPECT_LT(shots[2].CountIn(316, 316, 430, 320, green), 100);
    EXPECT_GT(shots[3].CountIn(316, 316, 430, 320, green), shots[2].CountIn(316, 316, 430, 320, green) + 150);
    // The description in white on the hover box's line under the icon, centred on the icon's
    // middle (x 327): its left part lies over the ground left of the window.
    EXPECT_GT(shots[4].BrightIn(256, 294, 298, 312), shots[3].BrightIn(256, 294, 298, 312) + 40);
    // The second offer ran out: the window (its gold bottom edge at y 338) is gone.
    EXPECT_GT(shots[2].BrightIn(300, 338, 500, 340), 100);
    EXPECT_EQ(shots[5].BrightIn(300, 338, 500, 340), 0);
}

}  // namespace

namespace {

// Click-to-walk in the real program (tools/testserver/scenarios/walk.scenario): the hero stands
// on map 12 at (50, 50); a click three cells to its right sends the first two steps, the hero
// starts walking at once, and once it has walked them and 500 ms have passed the auto-pilot sends
// the last step. The view follows the hero: the ground moves left by the three cells' 144
// pixels. The hero walks a step in the frames its step time takes (a busy machine's walk takes
// longer): the pictures are taken by frames drawn, not by time.
//  - With local_action=0: "go ... <server time in seconds>"; each picture shows the ground a
//    little further on.
//  - Stamped locally (local_action=1, the default): "go2 ... <action clock>", the clock counting
//    tenths of a second. The server answers the first piece, while the hero still walks it (a
//    few frames into the walk the script writes the file the server waits for), with a turn
//    (record 95): the hero is put back on the cell the walk began from and walks the two steps
//    again, so the ground moves back before it moves on.
TEST_F(PlayerRoad, AClickWalksTheHeroThreeCellsAndTheAutoPilotSendsTheRest) {
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "local_action=1" : "local_action=0");
        const std::string name = local ? "walk" : "walk_seconds";
        const std::string scenario = Scenario("walk.scenario");
        std::filesystem::remove(m_game.Path() + "/walk_turn");
        ScriptedServer server(name, scenario, {"--timeout", kServerSeconds});
        ASSERT_GT(server.Port(), 0);
        const std::string serverLog = server.LogPath();
        // The pictures stay in the build folder (walk_<k>.png, walk_seconds_<k>.png).
        const std::string g = std::string(TOVARIN_BUILD_DIR) + "/" + name;
        const std::string go = local ? "go2" : "go";
        // Pictures while the hero walks (it starts once the route is planned, with the first walk
        // line): every eighth frame (a step's frames); with the turn every frame, the server let
        // send it once the first of them is taken, so that the moment it puts the hero back is
        // among them.
        const int kShots = local ? 30 : 5;
        std::string script = EnterTheGame(serverLog) +
            "p45 move 574 302\n"
            "p15 shot " + g + "_0.png\n"
            "p6 click left 574 302\n"
            "+0 until " + serverLog + " line: " + go + " 50,50 11 \n";
        if (local)
            script += "p4 shot " + g + "_s.png " + std::to_string(kShots - 1) + "\np1 title walk_turn\n";
        else
            for (int k = 1; k < kShots; ++k) script += "p8 shot " + g + "_" + std::to_string(k) + ".png\n";
        // The last step: once it is sent, a step's frames and more.
        script += "+0 until " + serverLog + " line: " + go + " 52,50 1 \n"
                  "p30 shot " + g + "_" + std::to_string(kShots) + ".png\n"
                  "+500 quit\n";
        EXPECT_EQ(RunClient(server, script, [&](const std::string& game) {
                      if (!local) WritePrivateProfileString("LOGIN", "local_action", "0", (game + "/kv.ini").c_str());
                  }), 0);
        const std::string log = server.Log();
        // Exactly these two walk lines, the first before the second.
        const std::vector<std::string> walks = SentLines(log, "go");
        ASSERT_EQ(walks.size(), 2u) << log;
        const std::string first = go + " 50,50 11 ", second = go + " 52,50 1 ";
        ASSERT_EQ(walks[0].rfind(first, 0), 0u) << walks[0];
        ASSERT_EQ(walks[1].rfind(second, 0), 0u) << walks[1];
        const std::string firstStamp = walks[0].substr(first.size()), secondStamp = walks[1].substr(second.size());
        ASSERT_EQ(firstStamp.find_first_not_of("0123456789"), std::string::npos) << walks[0];
        ASSERT_EQ(secondStamp.find_first_not_of("0123456789"), std::string::npos) << walks[1];
        if (local) {
            // The action clock counts tenths of a second: the second walk comes at least 0.5 s later.
            EXPECT_GE(std::stol(secondStamp) - std::stol(firstStamp), 5) << log;
        } else {
            // The server's time in seconds (the login record gives it): a second or so apart, a
            // few on a busy machine whose frames come slowly (tenths would be ten or more).
            EXPECT_GE(std::stoll(secondStamp) - std::stoll(firstStamp), 0) << log;
            EXPECT_LE(std::stoll(secondStamp) - std::stoll(firstStamp), 8) << log;
        }
        std::vector<std::unique_ptr<Shot>> shots;
        for (int k = 0; k <= kShots; ++k) {
            const std::string file = local && k > 0 && k < kShots ? g + "_s-" + std::to_string(k - 1) + ".png"
                                                                  : g + "_" + std::to_string(k) + ".png";
            shots.push_back(std::make_unique<Shot>(file));
            ASSERT_TRUE(shots.back()->Valid()) << k;
        }
        int last = 0, furthest = 0, back = 0;
        std::string seen;   // the shifts, for the messages
        for (int k = 1; k <= kShots; ++k) {
            const int shift = GroundShiftX(*shots[0], *shots[size_t(k)]);
            seen += " " + std::to_string(shift);
            if (!local) { EXPECT_LE(shift, last) << k << ":" << seen; }
            back = std::max(back, shift - furthest);
            furthest = std::min(furthest, shift);
            last = shift;
        }
        EXPECT_EQ(last, -144) << seen;
        if (local)
            EXPECT_GE(back, 16) << "the turn did not put the hero back:" << seen;
        else
            EXPECT_EQ(back, 0) << seen;
    }
}

// A hero shut in on every side (tools/testserver/scenarios/walk_boxed.scenario: map 12, the box
// round (40, 40)) in the real program: a click sends no walk at all; a held button walks by
// direction after 200 ms, and as the way is shut the hero turns toward the mouse instead
// ("go >d"), at most every 100 ms and only while it does not face that way yet. The button is
// held 1.2 s toward the left (direction 5), then 1.2 s toward the right (direction 1).
TEST_F(PlayerRoad, AShutInHeroSendsNoWalkAndAHeldButtonTurnsIt) {
    const std::string log = PlayRoad(Scenario("walk_boxed.scenario"), [&](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
            "p45 move 574 302\n"
            "+300 click left 574 302\n"
            "p31 move 290 302\n"
            "+100 down left 290 302\n"
            "+1200 move 574 302\n"
            "+1200 up left 574 302\n"
            "+800 quit\n";
    });
    // No walk line in either form: every "go" line is a turn.
    for (const std::string& line : SentLines(log, "go")) EXPECT_EQ(line.rfind("go >", 0), 0u) << line;
    const std::vector<std::string> turns = SentLines(log, "go >");
    std::vector<std::string> kinds;
    for (const std::string& t : turns) {
        ASSERT_TRUE(t == "go >5" || t == "go >1") << t;
        if (kinds.empty() || kinds.back() != t) kinds.push_back(t);
    }
    // First toward the left, then toward the right; within each 1.2 s hold at least two turns
    // and no more than one every 100 ms.
    EXPECT_EQ(kinds, (std::vector<std::string>{"go >5", "go >1"})) << log;
    for (const std::string& kind : kinds) {
        const auto n = std::count(turns.begin(), turns.end(), kind);
        EXPECT_GE(n, 2) << kind;
        EXPECT_LE(n, 12) << kind;
    }
}

}  // namespace

namespace {

// What the organisation road tests click (org_commands.scenario), entered as Ardent (id 5),
// leader of "Iron Wolves" at NPC 7b. The window (270 x 360) stands at (265, 95); member row r
// takes clicks at y 122 + 18 r, and a right click opens the member menu (items 20 pixels high) at
// the mouse, its appoint submenu (items 17 high) beside it while its first item is hovered.
// Questions come in the confirmation window (200 x 160, centred: OK at 368, Cancel at 454, y
// 359). The lines that the server answers move the scene on; its log holds every line the
// client sent. The PNG shots are kept in the build folder (org_commands_*.png).
struct OrgClicks {
    static constexpr int wx = 265, wy = 95;
    // The menus' widths: the leader's member menu (its widest item "Hand over lead"), the reduced
    // menus of ranks 8 and 7 ("Appoint") and the research menu ("Research").
    static constexpr int leaderMenuW = 108, reducedMenuW = 60, researchMenuW = 76;
    std::string log;

    static std::string Pt(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    // Window points (click, rclick) and screen points (At, Move).
    static std::string Click(int x, int y) { return At(wx + x, wy + y); }
    static std::string At(int x, int y) { return "+150 click left " + Pt(x, y) + "\n"; }
    static std::string RClick(int x, int y) { return "+150 click right " + Pt(wx + x, wy + y) + "\n"; }
    static std::string Move(int x, int y) { return "+100 move " + Pt(x, y) + "\n"; }
    // A press at window point (x, from), the mouse moved to (x, to) and let go there.
    static std::string Drag(int x, int from, int to) {
        return "+150 down left " + Pt(wx + x, wy + from) + "\n+100 move " + Pt(wx + x, wy + to) + "\n+100 up left " +
               Pt(wx + x, wy + to) + "\n";
    }
    // A chat line typed and sent.
    static std::string Say(const std::string& text) { return "+300 key ENTER\n+150 text /s " + text + "\n+150 key ENTER\n"; }
    static std::string Ok() { return At(368, 359); }
    static std::string Cancel() { return At(454, 359); }
    static int RowY(int row) { return 122 + 18 * row; }
    std::string Sent(const std::string& line) const { return "+0 until " + log + " line: " + line + "\n"; }
    std::string Answered(const std::string& line) const {
        return "+0 until " + log + " demo: answered " + line + "\n+600 move 5 5\n";
    }
    static std::string Shot(const std::string& name) {
        return "p6 shot " + std::string(TOVARIN_BUILD_DIR) + "/org_commands_" + name + ".png\n+100 key PRINTSCREEN\n";
    }
    // A right click on member row `row`, then item `item` of its appoint submenu: along the first
    // item into the submenu, then down to the item.
    static std::string Appoint(int row, int menuW, int item) {
        const int mx = wx + 60, my = wy + RowY(row), sx = mx + menuW + 20;
        return RClick(60, RowY(row)) + Move(mx + 20, my + 10) + Move(sx, my + 8) + Move(sx, my + 17 * item + 8) +
               At(sx, my + 17 * item + 8);
    }
    // A right click on member row `row`, then item `item` of the member menu.
    static std::string MemberItem(int row, int item) {
        const int mx = wx + 60, my = wy + RowY(row);
        return RClick(60, RowY(row)) + Move(mx + 20, my + 20 * item + 10) + At(mx + 20, my + 20 * item + 10);
    }
    // A right click on the first research item, then item `item` of the research submenu.
    static std::string Research(int item) {
        const int mx = wx + 60, my = wy + 100, sx = mx + researchMenuW + 20;
        return RClick(60, 100) + Move(mx + 20, my + 9) + Move(sx, my + 8) + Move(sx, my + 17 * item + 8) +
               At(sx, my + 17 * item + 8);
    }
    // Entered as Ardent, the roll shown.
    std::string Enter() const {
        return mkgame::LogInFirstTimeScript(log) + "p46 click left 330 362\n+300 key ENTER\n+0 until " + log +
               " demo: entered the game as Ardent\np46 move 5 5\n";
    }
};

// The leader's roll: the tabs ask once each, the member menu with its appoint submenu and the
// questions (a cancelled one sends nothing), the player himself without a menu, the
// contribution sort both ways, notes (one refused for a banned word), an empty donation, the
// applicants' menu and their list scrolled to its end and back, and the research page's menus
// and Learn in and out of learn mode.
TEST_F(PlayerRoad, TheOrganisationWindowsMenusAndButtonsSendTheirLines) {
    const std::string seen = PlayRoad(Scenario("org_commands.scenario"), [&](const std::string& serverLog) {
        const OrgClicks o{serverLog};
        using C = OrgClicks;
        const int cato = C::RowY(1), sx = C::wx + 60 + C::leaderMenuW + 20, sy = C::wy + cato;
        const std::string closeMenu = C::Click(100, 30);
        return o.Enter() + C::Shot("roll") +
            // The tabs, each twice: one request each; the gap between the third and the fourth takes
            // nothing.
            C::Click(90, 55) + C::Click(90, 55) + C::Click(180, 55) + C::Click(180, 55) + C::Click(220, 55) +
            C::Click(220, 55) +
            // A click where the war page keeps its undrawn entry box leaves the keys to the chat.
            C::Click(262, 205) + C::Say("war") + o.Sent("say war") + C::Click(40, 55) + C::Click(40, 55) +
            C::Click(120, 55) + o.Sent("talk 7b# info") +
            // Cato (row 1), twice: one request. His menu with the appoint submenu; Elder, cancelled.
            C::RClick(60, cato) + C::RClick(60, cato) + C::Move(C::wx + 80, sy + 10) + C::Shot("member_menu") +
            C::Move(sx, sy + 8) + C::Move(sx, sy + 59) + C::At(sx, sy + 59) + C::Shot("question") + C::Cancel() +
            // Elder, then the captain dismissed, both confirmed.
            C::Appoint(1, C::leaderMenuW, 3) + C::Ok() + o.Sent("org appoint 22.4") +
            C::Appoint(1, C::leaderMenuW, 4) + C::Ok() + o.Sent("talk 7b# appoint.22.5") +
            // Bryn (row 2) banished, Dara (row 3) made leader; Ardent himself gets no menu.
            C::MemberItem(2, 1) + C::Ok() + o.Sent("talk 7b# banish.21") +
            C::MemberItem(3, 2) + C::Ok() + o.Sent("talk 7b# demise.23") +
            C::RClick(60, C::RowY(0)) + o.Sent("talk 7b# info.5") + C::Shot("no_menu_for_self") +
            // The contribution head: ascending (Cato first), then descending (Bryn first).
            C::Click(190, 100) + C::RClick(60, C::RowY(0)) + o.Sent("talk 7b# info.22") + closeMenu +
            C::Click(190, 100) + C::RClick(60, C::RowY(0)) + o.Sent("talk 7b# info.21") + closeMenu + C::Shot("sorted") +
            // A note of two lines; then one with a banned word.
            C::Click(180, 55) + C::Click(202, 329) + "+300 text Meet at dusk\n+200 key ENTER\n+200 text Bring tea\n" +
            C::Click(249, 329) + o.Sent("talk 7b# note.1.Meet at dusk^NBring tea") +
            C::Click(202, 329) + "+300 text  uglyword\n" + C::Click(249, 329) + C::Shot("sensitive") +
            // Editing again, then the funds tab: the keys go to the chat, not to the hidden notes.
            C::Click(202, 329) + C::Click(90, 55) + C::Say("funds") + o.Sent("say funds") +
            // An empty donation.
            C::Click(244, 326) + o.Sent("talk 7b# savings.") + C::Click(40, 55) +
            // The applicants: Jory accepted, then refused (which opens the research page).
            C::Click(117, 81) + o.Answered("talk 7b# apply") +
            C::RClick(60, 100) + C::Move(C::wx + 80, C::wy + 110) + C::At(C::wx + 80, C::wy + 110) +
            o.Sent("talk 7b# accept.41") +
            // Nine applicants, seven shown: the bar dragged to its end shows Rhea (49) on the last
            // row, accepted; dragged back, the first row is Jory again.
            C::Drag(252, 150, 300) + C::RClick(60, 208) + C::Move(C::wx + 80, C::wy + 218) +
            C::At(C::wx + 80, C::wy + 218) + o.Sent("talk 7b# accept.49") + C::Drag(252, 250, 95) +
            C::RClick(60, 100) + C::Move(C::wx + 80, C::wy + 127) + C::At(C::wx + 80, C::wy + 127) +
            o.Answered("talk 7b# refuse.41") +
            // Research: levels 1, 2, 3 and 0, then abandon (confirmed); Learn outside learn mode,
            // then in learn mode on list 2 (a click on its first item's right half, under the
            // member list's column heads, takes the item and asks for its description).
            C::Research(0) + o.Sent("talk 7b# research.560010.1") + C::Research(1) + o.Sent("talk 7b# research.560010.2") +
            C::Research(2) + o.Sent("talk 7b# research.560010.3") + C::Research(3) + o.Sent("talk 7b# research.560010.0") +
            C::RClick(60, 100) + C::Move(C::wx + 80, C::wy + 127) + C::At(C::wx + 80, C::wy + 127) + C::Ok() +
            o.Sent("talk 7b# abandon.560010") +
            C::Click(230, 324) + o.Answered("learn 7b# !") +
            C::Click(180, 105) + C::Click(230, 324) + o.Sent("learn3 2 55# 561010") + "+500 quit\n";
    });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    const std::vector<std::string> expected = {
        "talk 7b# savings", "talk 7b# note", "talk 7b# war", "say war", "talk 7b# info", "talk 7b# info.22", "org appoint 22.4",
        "talk 7b# appoint.22.5", "talk 7b# info.21", "talk 7b# banish.21", "talk 7b# info.23", "talk 7b# demise.23",
        "talk 7b# info.5", "talk 7b# info.22", "talk 7b# info.21", "talk 7b# note.1.Meet at dusk^NBring tea",
        "say funds", "talk 7b# savings.", "talk 7b# apply", "talk 7b# apply.41", "talk 7b# accept.41", "talk 7b# apply.49",
        "talk 7b# accept.49", "talk 7b# apply.41", "talk 7b# refuse.41",
        "talk 7b# research.560010.1", "talk 7b# research.560010.2", "talk 7b# research.560010.3",
        "talk 7b# research.560010.0", "talk 7b# abandon.560010", "learn 7b# ! 560010", "desc skl 561010",
        "learn3 2 55# 561010"};
    EXPECT_EQ(LinesAfterEntering(seen), expected) << seen;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 6u) << seen;
    const Screenshot menu{ReadText(names[1])}, self{ReadText(names[3])}, sensitive{ReadText(names[5])};
    ASSERT_TRUE(menu.Valid() && self.Valid() && sensitive.Valid());
    // The member menu (x 325..433) and its submenu (x 433..540) in their navy frames; no menu
    // for the player himself.
    auto navy = [](int r, int g, int b) { return r < 0x10 && g < 0x10 && b > 0x50 && b < 0x70; };
    EXPECT_GT(menu.CountIn(326, 236, 430, 320, navy), 2000);
    EXPECT_GT(menu.CountIn(436, 236, 538, 340, navy), 2000);
    EXPECT_EQ(self.CountIn(326, 218, 540, 340, navy), 0);
    // The notice of the refused note over the window's empty middle.
    EXPECT_GT(sensitive.BrightIn(340, 330, 460, 352), 50);
    EXPECT_EQ(self.BrightIn(340, 330, 460, 352), 0);
}

// Lower ranks and the side windows: Exit, then the reduced menus of own ranks 8 and 7 (no menu
// for the player, a leader or a deputy), the organisation info and list windows (sorting,
// joining, travelling) and the state window.
TEST_F(PlayerRoad, TheOrganisationRanksRollAndStateWindowsTakeThePlayersClicks) {
    const std::string seen = PlayRoad(Scenario("org_commands.scenario"), [&](const std::string& serverLog) {
        const OrgClicks o{serverLog};
        using C = OrgClicks;
        return o.Enter() +
            C::Click(64, 329) + o.Answered("talk 7b# exit") +
            // Own rank 8: Ardent (row 2) and the leader Eli (row 0) get no menu; Cato (row 1) becomes
            // a protector.
            C::RClick(60, C::RowY(2)) + C::RClick(60, C::RowY(0)) + C::RClick(60, C::RowY(1)) +
            C::Move(C::wx + 80, C::wy + C::RowY(1) + 10) + C::Shot("rank8_menu") +
            C::Appoint(1, C::reducedMenuW, 0) + C::Ok() + o.Answered("org appoint 22.2") +
            // Own rank 7: the deputy Fenn (row 0) gets no menu; the elder Dara (row 2) is dismissed.
            C::RClick(60, C::RowY(0)) + C::Appoint(2, C::reducedMenuW, 1) + C::Ok() +
            o.Answered("talk 7b# appoint.23.5") + C::Shot("info") +
            // The info window at (300, 100): Action without a choice; Sort A (ascending: Owls on the
            // second row), Owls chosen, Sort A again (descending: Owls first, still chosen); joined.
            C::At(615, 421) + C::At(576, 176) + C::Shot("info_ascending") + C::At(400, 214) + C::At(576, 176) +
            C::Shot("info_descending") + C::At(615, 421) + o.Answered("talk 7c# join.Owls") + C::Shot("list") +
            // The list window at (250, 120): Action without a choice; Sort A twice leaves Clan98 (the
            // highest value A of the 100 rows kept) first; travel there.
            C::At(582, 441) + C::At(526, 196) + C::At(526, 196) + C::At(310, 215) + C::Shot("list_sorted") +
            C::At(582, 441) + o.Answered("talk 7c# travel.Clan98") + C::Shot("state") +
            // The state window at (485, 120): Upgrade, then a right click closes it; a right click
            // outside the organisation window's lists closes that too.
            C::At(730, 581) + o.Sent("talk 7d# upgrade") + "+150 click right 600 300\n" + C::RClick(240, 330) +
            "+500 move 5 5\n" + C::Shot("closed") + "+500 quit\n";
    });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    const std::vector<std::string> expected = {
        "talk 7b# exit", "talk 7b# info.5", "talk 7b# info.24", "talk 7b# info.22", "org appoint 22.2",
        "talk 7b# info.25", "talk 7b# info.23", "talk 7b# appoint.23.5", "talk 7c# join.Owls", "talk 7c# travel.Clan98",
        "talk 7d# upgrade"};
    EXPECT_EQ(LinesAfterEntering(seen), expected) << seen;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 8u) << seen;
    const Screenshot info{ReadText(names[1])}, state{ReadText(names[6])}, closed{ReadText(names[7])};
    ASSERT_TRUE(info.Valid() && state.Valid() && closed.Valid());
    // The info window (at 300, 100) shows Foxes once: two cyan rows from y 190, no third.
    auto cyan = [](int r, int g, int b) { return r < 0x40 && g > 0xE0 && b > 0xE0; };
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(info.CountIn(330, 190 + 16 * row, 600, 206 + 16 * row, cyan) > 10, row < 2) << row;
    // The state window (at 485, 120) shows the figures of 149/71 in white beside their labels.
    EXPECT_GT(state.BrightIn(555, 256, 600, 330), 20);
    // At the end neither the state window nor the organisation window (purple) is left.
    auto purple = [](int r, int g, int b) { return r == 0x31 && g == 0 && b == 0x31; };
    EXPECT_EQ(closed.CountIn(270, 100, 530, 450, purple), 0);
}

}  // namespace

namespace {

// The look, steal and hair change windows in the real program (look.scenario). The look window
// (260 x 260 at 0, 145) shows Ann from the short form; resting on cell 1 (slot 3, the blade)
// opens the hover box with the item's big picture. The steal window (252 x 390 at 274, 80)
// shows target 4660: a click on the empty cell 3 sends nothing, one on cell 1 the attempt, which
// the server answers with Ann in the long form; the attempt on cell 17 brings the hair window
// (350 x 300 at 225, 150), where the right hair arrow and save send the new hair, and a second
// opening shows that going back and saving sends nothing. The PNG shots are kept in the build
// folder (look_*.png) to look at.
TEST_F(PlayerRoad, TheLookStealAndHairWindowsShowTheServersPlayersAndSendThePlayersChoices) {
    // The frames are taken as PNG files: a PrintScreen would not be a screenshot while Alt is held.
    auto path = [](const char* name) { return std::string(TOVARIN_BUILD_DIR) + "/look_" + name + ".png"; };
    auto shot = [&](const char* name, int after = 100) {
        std::filesystem::remove(path(name));
        return "+" + std::to_string(after) + " shot " + path(name) + "\n+100 move 700 101\n";
    };
    const std::string seen = PlayRoad(Scenario("look.scenario"), [&](const std::string& log) {
        auto answered = [&](const char* line, int group) { return UntilAnswered(log, line, group); };
        return EnterTheGame(log) +
            "p46 move 700 100\n" + shot("short") +
            // Resting on cell 1 of the look window, then its close button.
            "+300 move 40 297\n"
            "+100 move 41 297\n" + shot("hover", 800) +
            "+300 click left 217 173\n"
            // Then the steal window's target.
            "p2 title look_steal\n"
            "+0 until " + log + " demo: in-game batch 2 sent\n"
            "p31 move 700 100\n" + shot("steal") +
            "+300 keydown ALT\n" + shot("steal_alt", 300) +
            "+300 keyup ALT\n"
            // An empty cell, then the first one: the answer is Ann in the long form.
            "+300 click left 374 314\n"
            "+300 click left 302 314\n" + answered("pf 3632 4660 1", 1) +
            "p31 move 700 100\n" + shot("long") +
            "+300 click left 217 173\n"
            // Slot 17 (sub-type 17): the answer opens the hair window; the steal window closes.
            "+300 click left 446 390\n" + answered("pf 3632 4660 17", 2) +
            "+800 click left 498 96\n"
            "+300 click left 348 334\n"
            "+300 move 700 100\n" + shot("hair") +
            "+300 click left 335 424\n" + answered("sculpt 1 1002 1004", 3) +
            // Opened again from the hero's own looks: right, left, save shows the notice only.
            "+800 click left 348 334\n"
            "+300 click left 251 334\n"
            "+300 click left 335 424\n"
            "+300 move 700 100\n" + shot("unchanged") +
            // A right click on the save button closes the window without saving.
            "+300 click right 335 424\n"
            "+500 move 700 101\n" + shot("closed") +
            "+300 quit\n";
    });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    EXPECT_EQ(LinesAfterEntering(seen),
              (std::vector<std::string>{"pf 3632 4660 1", "pf 3632 4660 17", "sculpt 1 1002 1004"}))
        << seen;
    const Shot look(path("short")), hover(path("hover")), steal(path("steal")), alt(path("steal_alt")),
        longForm(path("long")), hair(path("hair")), closed(path("closed"));
    for (const Shot* s : {&look, &hover, &steal, &alt, &longForm, &hair, &closed}) ASSERT_TRUE(s->Valid());
    auto count = [](const Shot& s, int left, int top, int right, int bottom, auto test) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = s.Pixel(x, y);
                n += test(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)) ? 1 : 0;
            }
        return n;
    };
    auto differs = [](const Shot& a, const Shot& b, int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y)) return true;
        return false;
    };
    auto bright = [](int r, int g, int) { return r > 0x80 && g > 0x80; };
    auto gold = [](int r, int g, int b) { return r > 200 && g > 150 && b < 80; };
    // Twelve cells with their icons' white labels.
    const int cellX[12] = {20, 20, 20, 58, 98, 138, 218, 218, 218, 178, 20, 218};
    const int cellY[12] = {93, 132, 171, 209, 209, 209, 93, 132, 171, 209, 209, 209};
    for (int c = 0; c < 12; ++c)
        EXPECT_GT(count(look, cellX[c] + 2, 145 + cellY[c] + 3, cellX[c] + 38, 145 + cellY[c] + 33, bright), 5)
            << "cell " << c;
    // The hover box (the big picture below the cell) appears only while the mouse rests on it.
    EXPECT_TRUE(differs(hover, look, 0, 340, 120, 420));
    // The long form gives the same cells.
    EXPECT_FALSE(differs(longForm, look, 0, 230, 66, 400));
    // Alt shows the names over the grid's icons, not over the side cells.
    EXPECT_TRUE(differs(alt, steal, 292, 304, 328, 316));
    EXPECT_FALSE(differs(alt, steal, 274 + 18, 80 + 73, 274 + 58, 80 + 113));
    // The hair window is open with its head picture; at the end its gold frame is gone.
    EXPECT_GT(count(hair, 225 + 46, 150 + 55, 225 + 86, 150 + 95, bright), 5);
    EXPECT_GT(count(hair, 225, 449, 575, 450, gold), 300);
    EXPECT_LT(count(closed, 225, 449, 575, 450, gold), 50);
}

}  // namespace

namespace {

// The crafting windows in the real program (compound.scenario). P opens the skill window (169,
// 100); its assistant tab lists Smithing, whose click opens the compound window (240 x 340 at
// 480, 130) on it. The tree shows Blades; its icon opens it and the second row is the Short
// sword, whose rope is short (1 of 2). Resting on the sword asks for its description once;
// resting on the rope makes the server take the recipe away and open the spar window (0, 0)
// with the bag (450, 130) over the compound window, whose right edge a right click closes.
// Two bag items dropped on the spar window show 100 % and compound sends "mix2" (the Herb carried
// there trades cells with the Rope on the way, and stays the item carried); the server starts a
// progress bar (330, 480) and, once the spar window is
// closed, opens the proficiency window (0, 0); two items there ask for the rate, transfer sends
// "mix3"; the bar ends and the decompose window (600, 208) opens. A bag item dropped on its
// part beside the bag and OK sends "pf4"; another dropped and cancelled sends nothing. The PNG
// shots are kept in the build folder (craft_*.png) to look at.
TEST_F(PlayerRoad, TheCraftingWindowsTakeTheRecipesTheBagAndTheDrops) {
    auto shot = [](const char* name, int after = 100) {
        return "+" + std::to_string(after) + " shot " + std::string(TOVARIN_BUILD_DIR) + "/craft_" + name +
               ".png\n+100 key PRINTSCREEN\n";
    };
    const std::string seen = PlayRoad(Scenario("compound.scenario"), [&](const std::string& log) {
        auto answered = [&](const char* line) { return "+0 until " + log + " demo: answered " + line; };
        // Bag cells 0, 1, 2 (herb, rope, blade), 6 and 7 (gem, pelt): their centres.
        auto cell = [](int c) {
            return std::to_string(450 + 13 + 38 * (c % 6) + 19) + " " + std::to_string(130 + 72 + 38 * (c / 6) + 19);
        };
        return EnterTheGame(log) +
            "p46 text P\n"
            "+300 click left 264 157\n"
            "+300 click left 202 185\n"
            // Blades' icon, then the second row: the Short sword.
            "+500 click left 512 165\n"
            "+300 click left 560 178\n"
            "+300 move 510 295\n" + answered("desc product 1001") + " (group 1)\n"
            "+300 move 700 500\n"
            "+300 move 511 296\n" + shot("compound", 800) +
            "+300 text P\n"
            // The rope: the server takes the recipe and opens the spar window and the bag.
            "+300 move 604 340\n" + answered("desc product 2002") + " (group 2)\n"
            "+800 click right 712 400\n"
            // The Herb carried: the server swaps it with the Rope (cells 0 and 1) before the drop,
            // and the spar window takes the Herb, not the Rope now in its first cell.
            "+300 click left " + cell(0) + "\n"
            "p2 title herb_carried\n"
            "+0 until " + log + " demo: answered desc_product_2002\n"
            "p30 move 28 60\n"
            "+300 click left 28 60\n"
            "+300 click left " + cell(6) + "\n"
            "+300 click left 88 60\n"
            "+300 move 700 560\n" + shot("spar", 500) +
            "+300 click left 68 112\n" + answered("mix2 XX#") + " (group 3)\n"
            "+800 move 700 560\n" + shot("progress", 500) +
            "+300 click right 140 20\n"
            // The proficiency window once the spar window is closed.
            "p2 title spar_closed\n"
            "+0 until " + log + " demo: answered mix2_XX#\n"
            // The client handles the answer before the next cells go in: thirty frames drawn after
            // it, however slowly a loaded machine runs the client.
            "p30 move 700 560\n"
            "+800 click left " + cell(0) + "\n"
            "+300 click left 28 60\n"
            "+300 click left " + cell(7) + "\n"
            "+300 click left 88 60\n" + answered("mix3 ? XX#") + " (group 4)\n"
            "+800 move 700 560\n" + shot("proficiency", 500) +
            "+300 click left 93 147\n" + answered("mix3 XX#") + " (group 5)\n"
            "+800 click left " + cell(2) + "\n"
            "+300 click left 750 300\n"
            "+300 move 700 560\n" + shot("decompose", 500) +
            "+300 click left 667 344\n"
            "+300 click left " + cell(0) + "\n"
            "+300 click left 750 300\n"
            "+300 click left 754 344\n"
            "+300 click left 667 344\n"
            "p31 quit\n";
    });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    EXPECT_EQ(LinesAfterEntering(seen),
              (std::vector<std::string>{"desc product 1001", "desc product 2002", "mix2 XX# 2a01# 2a04#",
                                        "mix3 ? XX# 2a02# 2a05#", "mix3 XX# 2a02# 2a05#", "pf4 7b# 6502 2a03#"}))
        << seen;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 5u) << seen;
    const Screenshot compound{ReadText(names[0])}, spar{ReadText(names[1])}, progress{ReadText(names[2])},
        proficiency{ReadText(names[3])}, decompose{ReadText(names[4])};
    for (const Screenshot* s : {&compound, &spar, &progress, &proficiency, &decompose}) ASSERT_TRUE(s->Valid());
    auto red = [](int r, int g, int b) { return r > 0xC0 && g < 0x40 && b < 0x40; };
    // The rope's name and count in red (column 1 of the first material row), the herb's not.
    EXPECT_GT(compound.CountIn(634, 330, 700, 356, red), 10);
    EXPECT_EQ(compound.CountIn(534, 330, 600, 356, red), 0);
    // The product's name and the description beside it.
    EXPECT_GT(compound.BrightIn(543, 279, 620, 292), 5);
    // The progress bar's yellow marker stands at its end.
    auto yellow = [](int r, int g, int b) { return r > 0xC0 && g > 0xC0 && b < 0x40; };
    EXPECT_GT(progress.CountIn(330 + 15 + 90, 480, 330 + 140, 492, yellow), 10);
    // It stays full until the result, and the success animation ends it.
    EXPECT_GT(proficiency.CountIn(330 + 15 + 90, 480, 330 + 140, 492, yellow), 10);
    EXPECT_EQ(decompose.CountIn(330, 480, 470, 492, yellow), 0);
    // The decompose window's item icon at (685, 226).
    EXPECT_TRUE(decompose.DiffersIn(proficiency, 685, 226, 717, 258));
}

}  // namespace

namespace {

// The lines the server logged as received, in order.
std::vector<std::string> ReceivedLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("line: ", 0) == 0) lines.push_back(line.substr(6));
    return lines;
}

}  // namespace

// The "act" scene: a Shift-click on bare ground turns the standing hero (and it does not walk);
// the server answers the turn with a question and then another in its place: the first is
// refused with its cancel line as it goes, and a right click on the question window's background
// refuses the second. A click on the NPC looks at it, the Slash hot key sends its signed perform (its plain one
// without local actions) and the Herb hot key uses the smaller of the two stacks. The Blade
// carried from the person window's weapon place onto Mira ends the carry and looks at her: her
// talk opens. The area skill Meteor, used at her cell, places its marker, which follows the
// pointer three cells left and two up of the hero: its outline and fill reach there (pictures in
// the build folder's act_road/). With nobody chosen, Meteor clicked six cells right of the hero
// lands four cells out, where its marker stops. Meteor aimed again and called off by a right
// click, Blaze aimed from the skill window is the skill the ground click casts. Without local
// actions the melee skill Strike, pressed on the Boar four cells off (locked by a right click),
// goes out at once and walks the hero toward it; the walk that ends beside the Boar uses Strike
// again before the attack. Strike pressed again there goes out at once with the attack, and a
// click on the Wolf then walks the hero to it for an attack alone: no Strike on arriving.
TEST_F(PlayerRoad, ClicksOnTheSceneAndOnTheHotKeysSendTheirCommands) {
    const std::string name = "act";
    const std::string scenario = Scenario("act.scenario");
    const auto actPicture = [](const std::string& shot) { return KeptPicture("act_road", shot + ".png"); };
    {
        ScriptedServer server(name, scenario, {"--timeout", kServerSeconds});
        ASSERT_GT(server.Port(), 0);
        const std::string serverLog = server.LogPath();
        const std::string script = EnterTheGame(serverLog) +
            "p61 move 574 302\n"
            "+200 keydown SHIFT\n"
            "+100 click left 574 302\n"
            "+100 keyup SHIFT\n"
            "+0 until " + serverLog + " line: act 11\n"
            // The turn is answered with two questions, the second in place of the first; a right
            // click on the question window's background (the window at 300, 220) closes the second.
            "+0 until " + serverLog + " demo: answered act 11\n"
            "p20 move 310 230\n+200 click right 310 230\n"
            // The first act key is answered with a question, then "Ready?" (no OK line) in its
            // place: Enter answers "Ready?" with nothing.
            "+300 key F5\n" + UntilReceived("89 00 52656164793f00") +
            "+300 key ENTER\n"
            "+600 move 526 290\n"
            "+200 click left 526 290\n"
            "+0 until " + serverLog + " line: look 2f1#\n"
            "+600 move 380 560\n"
            "+200 click left 380 560\n"
            "+0 until " + serverLog + " line: pf6 \n"
            "+600 move 454 560\n"
            "+200 click left 454 560\n"
            "+0 until " + serverLog + " line: use \n"
            // The person window (at 490, 48): the Blade from its weapon place onto Mira.
            "+300 key W\n"
            "+300 move 646 216\n+200 click left 646 216\n"
            "+300 move 238 386\n+200 click left 238 386\n"
            "+0 until " + serverLog + " demo: answered look 2f3# (group 3)\n"
            "p20 shot " + actPicture("talk") + "\n"
            // A click on bare ground closes her talk; the pointer rests where the marker will
            // lead, then Meteor's hot key (entry 4) and back.
            "+300 move 300 460\n+200 click left 300 460\n"
            "+300 move 270 250\n"
            "p20 shot " + actPicture("no_marker") + "\n"
            "+200 move 490 560\n+200 click left 490 560\n"
            "+300 move 380 300\n+100 move 270 250\n"
            "p20 shot " + actPicture("marker") + "\n"
            // With the pointer resting on Mira, the bag (E) over the person window: Esc closes
            // the bag, Esc the person window and Esc again lets Mira go; Meteor's hot key with
            // nobody chosen waits for a place: the pointer six cells right of the hero holds its
            // marker four out, and the click there casts it ("pf6 <clock> 510070 <x>,50").
            "+300 move 238 386\n+300 key E\n"
            "p30 shot " + actPicture("bag") + "\n"
            "+300 key ESCAPE\n"
            "p30 shot " + actPicture("bag_closed") + "\n"
            "+300 key ESCAPE\n+300 key ESCAPE\n"
            "+300 move 490 560\n+200 click left 490 560\n"
            "+300 move 700 302\n+100 move 718 302\n"
            "p20 shot " + actPicture("marker_far") + "\n"
            "+200 click left 718 302\n"
            "+0 until " + serverLog + " 510070 5\n"
            "p20 shot " + actPicture("cast_far") + "\n"
            // Meteor's hot key again, called off by a right click on the ground; then the skill
            // window (P, at 169, 100), its group Fists (the second row) and a right click on Blaze
            // (its third cell) aim Blaze, and the click three cells right of the hero casts it.
            "+300 move 490 560\n+200 click left 490 560\n"
            "+300 move 300 420\n+200 click right 300 420\n"
            "+300 key P\n"
            "+500 move 217 205\n+200 click left 217 205\n"
            "+300 move 285 504\n+200 click right 285 504\n"
            "+300 move 574 302\n+200 click left 574 302\n"
            "+0 until " + serverLog + " 0 53,50\n"
            // Meteor's hot key aims once more; F6's "act 2" is answered with Strike taken off
            // the page, which moves Meteor and Blaze up one entry: the click one cell right of
            // the hero and one down (clear of the skill window) still casts Meteor, where its
            // marker stands.
            "+300 move 490 560\n+200 click left 490 560\n"
            "+150 key F6\n" + UntilReceived("80 ffffffff 44c80700") +
            "p5 move 478 334\np5 click left 478 334\n"
            "+0 until " + serverLog + " 0 51,49\n"
            // Esc closes the skill window (the pointer off the figures); Tab picks the Wolf, and
            // Bolt (hot key 5) pressed on it waits for the hero to be in its reach; the attack on
            // the Boar (four cells right and four down) ends that wait: the Boar is attacked, and
            // Bolt goes at nobody.
            "p5 move 700 80\np5 key ESCAPE\n"
            "p5 key TAB\n"
            "p5 move 535 560\np5 click left 535 560\n"
            "p5 move 622 380\np5 click left 622 380\n"
            "+0 until " + serverLog + " 1a2c#\n"
            "+100 quit\n";
        EXPECT_EQ(RunClient(server, script, RecordReceived), 0);
        std::vector<std::string> lines = ReceivedLines(server.Log());
        // The act key's line, and after it nothing: neither question sent a line, "Ready?"'s OK
        // none of "Sure?".
        const auto key = std::find(lines.begin(), lines.end(), "act 1");
        ASSERT_NE(key, lines.end()) << server.Log();
        ASSERT_NE(key + 1, lines.end()) << server.Log();
        EXPECT_EQ(*(key + 1), "look 2f1#") << server.Log();
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "team accept 9"), lines.end()) << server.Log();
        lines.erase(key);
        std::vector<std::string> acts;
        for (const std::string& l : lines)
            if (l.rfind("go", 0) == 0 || l.rfind("act", 0) == 0 || l.rfind("look", 0) == 0 || l.rfind("pf", 0) == 0 ||
                l.rfind("use", 0) == 0)
                acts.push_back(l);
        ASSERT_GE(acts.size(), 11u) << server.Log();
        EXPECT_EQ(acts[0], "go >1");
        EXPECT_EQ(acts[1], "act 11");
        EXPECT_EQ(acts[2], "look 2f1#");
        // "pf6 <digest> <clock> 2101", the digest over "pf6<clock> 2101" and the sign text.
        std::istringstream words(acts[3]);
        std::string verb, digest, clock, skill;
        words >> verb >> digest >> clock >> skill;
        EXPECT_EQ(verb, "pf6");
        EXPECT_EQ(skill, "2101");
        ASSERT_FALSE(clock.empty());
        EXPECT_EQ(clock.find_first_not_of("0123456789"), std::string::npos) << acts[3];
        EXPECT_EQ(digest, Md5Text("pf6" + clock + " 2101k3y")) << acts[3];
        EXPECT_EQ(acts[4], "use 501#");
        EXPECT_EQ(acts[5], "look 2f3#");
        // Meteor goes out at once at Mira's cell, she being the selection; its marker stays.
        EXPECT_EQ(acts[6], "pf 510070 46,47");
        // Clicked six cells right of the hero (50, 50), Meteor lands where its marker stands.
        std::istringstream far(acts[7]);
        std::string farVerb, farClock, farSkill, farCell;
        far >> farVerb >> farClock >> farSkill >> farCell;
        EXPECT_EQ(farVerb + " " + farSkill + " " + farCell, "pf6 510070 54,50") << acts[7];
        // Aimed from the skill window after Meteor's aim was called off, the click casts Blaze.
        std::istringstream blaze(acts[8]);
        std::string blazeVerb, blazeClock, blazeSkill, blazeCell;
        blaze >> blazeVerb >> blazeClock >> blazeSkill >> blazeCell;
        EXPECT_EQ(blazeVerb + " " + blazeSkill + " " + blazeCell, "pf6 510080 53,50") << acts[8];
        // Strike taken away after Meteor was aimed: the click casts Meteor, at its marker.
        EXPECT_EQ(acts[9], "act 2");
        std::istringstream moved(acts[10]);
        std::string movedVerb, movedClock, movedSkill, movedCell;
        moved >> movedVerb >> movedClock >> movedSkill >> movedCell;
        EXPECT_EQ(movedVerb + " " + movedSkill + " " + movedCell, "pf6 510070 51,49") << acts[10];
        // Bolt, pressed on the Wolf, is cast at nobody; the Boar gets the plain attack.
        for (const std::string& l : lines) {
            if (l.rfind("pf", 0) == 0) {
                EXPECT_EQ(l.find(" 520020"), std::string::npos) << l;
            }
        }
        const auto boar = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.size() > 6 && l.compare(l.size() - 6, 6, " 1a2c#") == 0;
        });
        ASSERT_NE(boar, lines.end()) << server.Log();
        EXPECT_EQ(boar->rfind("kill2 ", 0), 0u) << *boar;
        // Each of the turn's two questions is refused as it goes, before the look at the Guard:
        // the first when the second takes its place, the second by the right click.
        const auto look = std::find(lines.begin(), lines.end(), "look 2f1#");
        const auto turn = std::find(lines.begin(), look, "act 11");
        ASSERT_NE(turn, look) << server.Log();
        EXPECT_EQ(std::vector<std::string>(turn + 1, look),
                  (std::vector<std::string>{"team refuse 5", "trade no"}))
            << server.Log();
        const Shot talk(actPicture("talk")), noMarker(actPicture("no_marker")), marker(actPicture("marker"));
        ASSERT_TRUE(talk.Valid() && noMarker.Valid() && marker.Valid());
        // The bag (from x 450, over the person window from x 490) is gone after the first Esc
        // with the pointer on Mira: its left strip shows the scene again.
        const Shot bag(actPicture("bag")), bagClosed(actPicture("bag_closed"));
        ASSERT_TRUE(bag.Valid() && bagClosed.Valid());
        EXPECT_GT(bag.Changed(bagClosed, 452, 130, 488, 440), 2000) << "the bag stayed";
        // Her talk window (at 180, 230, mkgame's back colour 17) left of the person window.
        EXPECT_GT(talk.CountColours({17}, 190, 240, 480, 380), 5 * noMarker.CountColours({17}, 190, 240, 480, 380) + 1000);
        // The marker's top row (cell y 52, from y 222) over cell x 48 (x 310 to 358), clear of the
        // figures and of the pointer at (270, 250).
        EXPECT_GT(marker.Changed(noMarker, 312, 223, 356, 236), 200) << "the marker does not reach three cells out";
        // With the pointer six cells right the marker's row (cell y 50, y 288 to 320) reaches
        // cell x 54 (x 598 to 646) and stops there: cells 55 and 56 look as after the cast.
        const Shot markerFar(actPicture("marker_far")), castFar(actPicture("cast_far"));
        ASSERT_TRUE(markerFar.Valid() && castFar.Valid());
        EXPECT_GT(markerFar.Changed(castFar, 600, 290, 644, 318), 200) << "the marker does not reach four cells out";
        EXPECT_EQ(markerFar.Changed(castFar, 650, 290, 700, 318), 0) << "the marker reaches past four cells";
    }
    {
        ScriptedServer server(name + "_plain", scenario, {"--timeout", kServerSeconds});
        ASSERT_GT(server.Port(), 0);
        const std::string serverLog = server.LogPath();
        const std::string script = EnterTheGame(serverLog) +
            "p61 move 380 560\n"
            "+200 click left 380 560\n"
            "+0 until " + serverLog + " line: pf \n"
            // The Boar, four cells right and four down, locked by a right click, then Strike.
            "+600 move 622 418\n"
            "+200 click right 622 418\n"
            "+300 move 429 560\n"
            "+200 click left 429 560\n"
            "+0 until " + serverLog + " demo: answered pf 510020 1a2c# (group 2)\n"
            // On the Boar's cell, Strike's hot key again: it goes out at once with the attack;
            // then a click on the Wolf (six cells left, four up) walks the hero to it, the last
            // walk line from (50, 48), and the hero arrives there.
            "+300 move 429 560\n+200 click left 429 560\n"
            "+0 until " + serverLog + " line: kill 1a2c#\n"
            "+300 move 142 162\n+200 click left 142 162\n"
            "+0 until " + serverLog + " line: go 50,48 \n"
            // On the Wolf's cell the hero attacks it, and it steps one cell left; a click on it
            // there walks the one step and attacks, with no second walk off its cell.
            "+0 until " + serverLog + " line: kill 1a2b#\n" +
            UntilReceived("105 00 2b1a0000 2f00 3200 03 81 01 e9030000 0000 3c 00 00 00 00 00 00000000 576f6c6600") +
            "p40 move 382 245\np5 click left 382 245\n"
            "+0 until " + serverLog + " line: go 48,50 \n"
            "+100 quit\n";
        EXPECT_EQ(RunClient(server, script, [](const std::string& game) {
                      RecordReceived(game);
                      std::string kv = ReadText(game + "/kv.ini");
                      kv.insert(kv.find("[LOGIN]\r\n") + 9, "local_action=0\r\n");
                      std::ofstream(game + "/kv.ini", std::ios::binary) << kv;
                  }),
                  0);
        const std::vector<std::string> lines = ReceivedLines(server.Log());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "pf 2101"), lines.end()) << server.Log();
        // Strike pressed on the Boar's cell, and the lines after it: the attack at once, the walk
        // to the Wolf, and no Strike on arriving there (the Strike press started no approach,
        // and the click on the Wolf asked for an attack alone).
        auto pressedOnItsCell = lines.begin();
        for (int n = 0; n < 3 && pressedOnItsCell != lines.end(); ++n)
            pressedOnItsCell = std::find(pressedOnItsCell + (n > 0), lines.end(), "pf 510020 1a2c#");
        ASSERT_NE(pressedOnItsCell, lines.end()) << server.Log();
        ASSERT_NE(pressedOnItsCell + 1, lines.end()) << server.Log();
        EXPECT_EQ(*(pressedOnItsCell + 1), "kill 1a2c#") << server.Log();
        EXPECT_NE(std::find_if(pressedOnItsCell, lines.end(), [](const std::string& l) { return l.rfind("go 50,48 66 ", 0) == 0; }),
                  lines.end())
            << server.Log();
        for (auto l = pressedOnItsCell + 1; l != lines.end(); ++l)
            EXPECT_NE(l->rfind("pf ", 0), 0u) << *l << "\n" << server.Log();
        // Before it: Strike at once, the walks toward the Boar, Strike once more beside it, then
        // the attack.
        std::vector<std::string> strike;
        for (const std::string& l : std::vector<std::string>(lines.begin(), pressedOnItsCell))
            if (l == "pf 510020 1a2c#" || l == "kill 1a2c#" || (l.rfind("go ", 0) == 0 && !strike.empty()))
                strike.push_back(l.substr(0, 3) == "go " ? "go" : l);
        // (The attack's "kill" goes out only from a figure whose animation has more than two
        // frames: the generated hero's standing figure has not, so none may follow.)
        if (!strike.empty() && strike.back() == "kill 1a2c#") strike.pop_back();
        ASSERT_GE(strike.size(), 3u) << server.Log();
        EXPECT_EQ(strike.front(), "pf 510020 1a2c#") << server.Log();
        EXPECT_EQ(std::count(strike.begin(), strike.end(), "go"), std::ptrdiff_t(strike.size() - 2)) << server.Log();
        EXPECT_EQ(strike.back(), "pf 510020 1a2c#") << server.Log();
        // The attack one cell away walks once: no second walk steps off the Wolf's cell.
        const auto oneStep = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("go 48,50 5 ", 0) == 0; });
        ASSERT_NE(oneStep, lines.end()) << server.Log();
        for (auto l = oneStep + 1; l != lines.end(); ++l) EXPECT_NE(l->rfind("go ", 0), 0u) << *l << "\n" << server.Log();
    }
}

namespace {

// The master system's windows (master_system.scenario), centred in the game area: the two lists
// at (185, 127), the information and sign-up windows at (265, 190), the promotion window at
// (245, 195).
struct MasterClicks {
    static constexpr int lx = 185, ly = 127, ix = 265, iy = 190, px = 245, py = 195;
    std::string log;

    static std::string At(int x, int y) { return "+150 click left " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
    // A list row (the rows are 16 pixels high from y 76) and the list's buttons.
    static std::string Row(int row) { return At(lx + 100, ly + 80 + 16 * row); }
    static std::string Details() { return At(lx + 72, ly + 319); }
    static std::string Profile() { return At(lx + 197, ly + 319); }
    static std::string Seek() { return At(lx + 312, ly + 319); }
    static std::string Chat() { return At(lx + 387, ly + 319); }
    static std::string Take() { return At(lx + 324, ly + 323); }
    // Clicks on the list's scroll bar under its thumb: the track is 3 pixels an item, and a click
    // moves the thumb 1 pixel.
    static std::string ScrollDown() {
        std::string clicks;
        for (int k = 0; k < 4; ++k) clicks += At(lx + 418, ly + 297);
        return clicks;
    }
    std::string Sent(const std::string& line) const { return "+0 until " + log + " line: " + line + "\n+300 move 5 5\n"; }
    static std::string Shot(const std::string& name) {
        return "p12 shot " + std::string(TOVARIN_BUILD_DIR) + "/master_system_" + name + ".png\n+100 key PRINTSCREEN\n";
    }
    std::string Enter() const {
        return mkgame::LogInFirstTimeScript(log) + "p46 click left 330 362\n+300 key ENTER\n+0 until " + log +
               " demo: entered the game as Ardent\np46 move 5 5\n";
    }

    // The bonus exchange (at 280, 180), the rated exchange (300, 200), the contribution summary
    // (540, 178) and table (530, 138) and the dissolve window (500, 178) of master_bonus.scenario.
    static constexpr int bx = 280, by = 180, rx = 300, ry = 200, tx = 530, ty = 138, ux = 500, uy = 178;
    static std::string Erase(int count) {
        std::string keys = "+100 key END\n";
        for (int k = 0; k < count; ++k) keys += "+50 key BACK\n";
        return keys;
    }
    std::string Bonus() const {
        const std::string box = At(bx + 130, by + 93), time = At(bx + 252, by + 89), rated = At(bx + 252, by + 134);
        const std::string rateBox = At(rx + 190, ry + 139), exchange = At(rx + 145, ry + 161);
        const std::string dissolveApprentice = At(ux + 252, uy + 106);
        return
            // The promotion and sign-up windows closed; the social panel's master page asks for the
            // fellows, and the bonus exchange opens; the panel closes again.
            "+150 click right 400 300\n+150 click right 400 300\n+300 text f\n" + At(641, 211) +
            Sent("teacher mytongmen") + "+500 move 5 5\n" + At(751, 179) + At(bx + 105, by + 121) + "+300 move 5 5\n" +
            Shot("bonus") +
            // 3726 and 0 are refused, an empty box asks for an amount; 3725 goes out.
            box + "+200 text 3726\n" + time + box + Erase(4) + "+100 text 0\n" + time + box + Erase(1) + time +
            box + "+200 text 3725\n" + time + Sent("teacher exchange_bonus time_bonus 3725") +
            // The pet without a pet; then the hero himself opens the rated exchange.
            At(bx + 105, by + 137) + rated + At(bx + 105, by + 121) + rated +
            Sent("teacher exchange_bonus myself_bonus 0") + "+500 move 5 5\n" +
            // 501 of 500 is refused; 500 goes out and closes both; then 0 for the pet.
            rateBox + "+200 text 501\n" + exchange + "+300 move 5 5\n" + Shot("rate") + rateBox + Erase(3) +
            "+100 text 500\n" + exchange + Sent("teacher exchange_bonus myself_bonus 500") + "+500 move 5 5\n" +
            rateBox + "+200 text 0\n" + exchange + Sent("teacher exchange_bonus mypet_bonus 0") + "+500 move 5 5\n" +
            // The summary's query opens the table; both close.
            At(645, 374) + Sent("teacher query_tudi_gongxian ") + "+600 move 5 5\n" + Shot("contribute") +
            At(tx + 212, ty + 275) + At(752, 374) +
            // The dissolve window: the first apprentice at once, then the second (an empty row
            // keeps it), then the master.
            dissolveApprentice + Sent("teacher dissolve_tudi 12") + At(ux + 60, uy + 120) + At(ux + 60, uy + 152) +
            "+300 move 5 5\n" + Shot("unchain") + dissolveApprentice + Sent("teacher dissolve_tudi 7") +
            At(ux + 252, uy + 64) + Sent("teacher dissolve_shifu 601");
    }
};

}  // namespace

// The master list, the candidate information, the apprentice candidates, the sign-up and the
// promotion windows as a player meets them: the lists' orders (by score as they arrive, by stars
// or level with offline players last when they open), the buttons' lines for the selected row
// and none without one, the black-listed player's notice, the scroll bar that moves only past 14
// entries, the sign-up's refusals, and the promotion that at the top rank only tells. Then, from
// the social panel's master page, the bonus exchange (refused amounts, the radio options, the
// rated exchange for the hero and the pet), the contribution summary and table, and the window
// that dissolves a relation.
TEST_F(PlayerRoad, TheMasterSystemWindowsShowTheServersListsAndSendThePlayersChoices) {
    std::string scenario = Scenario("master_system.scenario");
    const std::string include = "include master_bonus.scenario";
    const size_t at = scenario.find(include);
    ASSERT_NE(at, std::string::npos);
    scenario.replace(at, include.size(), "include " TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/master_bonus.scenario");
    using M = MasterClicks;
    const std::string seen = PlayRoad(scenario, [&](const std::string& serverLog) {
        const MasterClicks m{serverLog};
        const std::string title31(31, 'a'), text300(300, 'b');
        return m.Enter() +
            // Rows 0 to 4 are Late, Early, Nine, Eve and Away (offline, last).
            M::Row(0) + M::Details() + m.Sent("desc char 13") + M::Row(1) + M::Details() + m.Sent("desc char 11") +
            M::Row(2) + M::Details() + m.Sent("desc char 12") + M::Row(3) + M::Details() + m.Sent("desc char 77") +
            M::Row(4) + M::Details() + m.Sent("desc char 14") + M::Shot("masters") +
            // Early's profile, and asking her from it; then the window closes.
            M::Row(1) + M::Profile() + m.Sent("teacher show_player_info 11") + "+600 move 5 5\n" + M::Shot("info") +
            M::At(M::ix + 109, M::iy + 198) + m.Sent("teacher baishi 11") + M::At(M::ix + 201, M::iy + 198) +
            // Eve is black-listed: only the notice. Late gets a private chat, closed again.
            M::Row(3) + M::Chat() + "+200 key PRINTSCREEN\n" + M::Row(0) + M::Chat() + "+300 move 5 5\n" + M::Shot("chat") + M::At(448, 454) +
            // Below the last row nothing is selected, and the buttons send nothing.
            M::Row(6) + M::Details() + M::Profile() + M::Seek() +
            // Nine asked: the list closes and the candidates open (Zia, Wren, Yoel offline).
            M::Row(2) + M::Seek() + m.Sent("teacher baishi 12") + "+600 move 5 5\n" + M::Row(0) + M::Take() +
            m.Sent("teacher shoutu 33") + M::Row(1) + M::Take() + m.Sent("teacher shoutu 31") + M::Row(2) + M::Shot("candidates") +
            M::Take() + m.Sent("teacher shoutu 32") + "+600 move 5 5\n" +
            // Fourteen masters do not scroll; the fifteenth lets the list move one row.
            M::ScrollDown() + M::Row(0) + M::Details() + m.Sent("desc char 101") + "+600 move 5 5\n" + M::ScrollDown() +
            M::Row(0) + M::Details() + m.Sent("desc char 102") + "+600 move 5 5\n" +
            // The sign-up window opens over the list; a right click on the list closes it.
            "+150 click right " + std::to_string(M::lx + 15) + " " + std::to_string(M::ly + 13) + "\n" +
            // An empty title, a title of 31, an empty text, a text of 300; then 30 and 299 go out.
            M::At(M::ix + 112, M::iy + 198) + M::At(M::ix + 150, M::iy + 54) + "+200 text " + title31 + "\n" +
            M::At(M::ix + 112, M::iy + 198) + M::At(M::ix + 150, M::iy + 54) + "+100 key BACK\n" +
            M::At(M::ix + 112, M::iy + 198) + M::At(M::ix + 100, M::iy + 120) + "+200 text " + text300 + "\n" +
            M::At(M::ix + 112, M::iy + 198) + M::At(M::ix + 100, M::iy + 120) + "+100 key BACK\n" + M::Shot("signup") +
            M::At(M::ix + 112, M::iy + 198) + m.Sent("teacher sign") + "+600 move 5 5\n" + M::Shot("promotion") +
            // Promotion below the top rank asks and closes; at the top rank it only tells.
            M::At(M::px + 161, M::py + 168) + m.Sent("teacher upgrade") + "+600 move 5 5\n" +
            M::At(M::px + 161, M::py + 168) + "+300 move 5 5\n" + M::Shot("promotion_top") + m.Bonus() + "+800 quit\n";
    });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    const std::vector<std::string> expected = {
        "desc char 13", "desc char 11", "desc char 12", "desc char 77", "desc char 14", "teacher show_player_info 11",
        "teacher baishi 11", "teacher baishi 12", "teacher shoutu 33", "teacher shoutu 31", "teacher shoutu 32",
        "desc char 101", "desc char 102", "teacher sign " + std::string(30, 'a') + "||" + std::string(299, 'b'),
        "teacher upgrade",
        // The bonus exchange: refused amounts send nothing, nor does the pet without a pet.
        "teacher mytongmen", "teacher exchange_bonus time_bonus 3725", "teacher exchange_bonus myself_bonus 0",
        "teacher exchange_bonus myself_bonus 500", "teacher exchange_bonus mypet_bonus 0",
        "teacher query_tudi_gongxian ", "teacher dissolve_tudi 12", "teacher dissolve_tudi 7",
        "teacher dissolve_shifu 601"};
    EXPECT_EQ(LinesAfterEntering(seen), expected) << seen;
    // The program's own pictures: the masters, the information, Eve's notice, Late's chat, the
    // candidates, the sign-up, the promotion at 3 and at 7 stars; the bonus exchange, the rated
    // exchange, the contribution table and the dissolve window.
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 12u) << seen;
    const Screenshot masters{ReadText(names[0])}, notice{ReadText(names[2])}, rank3{ReadText(names[6])},
        rank7{ReadText(names[7])};
    ASSERT_TRUE(masters.Valid() && notice.Valid() && rank3.Valid() && rank7.Valid());
    auto grey = [](int r, int g, int b) {
        return std::abs(r - g) <= 8 && std::abs(g - b) <= 8 && r >= 0x90 && r <= 0xB0;
    };
    auto gold = [](int r, int g, int b) { return r > 0xC0 && g > 0x90 && b < 0x60; };
    // Away (row 4) is offline: grey text; Late (row 0) is not. Away's five stars against Nine's one.
    EXPECT_GT(masters.CountIn(200, 268, 300, 282, grey), 10);
    EXPECT_EQ(masters.CountIn(200, 204, 300, 218, grey), 0);
    EXPECT_GT(masters.CountIn(385, 266, 455, 282, gold), 4 * masters.CountIn(385, 234, 455, 250, gold));
    // The black-listed master's notice, over the list's empty rows.
    EXPECT_GT(notice.BrightIn(300, 332, 500, 350), 50);
    EXPECT_EQ(masters.BrightIn(300, 332, 500, 350), 0);
    // The current rank's stars: 3, then 7.
    const int stars3 = rank3.CountIn(262, 258, 360, 276, gold), stars7 = rank7.CountIn(262, 258, 360, 276, gold);
    EXPECT_GT(stars3, 0);
    EXPECT_GT(stars7 * 3, stars3 * 6);

    const Screenshot bonus{ReadText(names[8])}, rate{ReadText(names[9])}, table{ReadText(names[10])},
        unchain{ReadText(names[11])};
    ASSERT_TRUE(bonus.Valid() && rate.Valid() && table.Valid() && unchain.Valid());
    auto yellow = [](int r, int g, int b) { return r > 0xE0 && g > 0xE0 && b < 0x40; };
    // Option myself chosen: its mark is the chosen one, the pet's is not.
    EXPECT_GT(bonus.CountIn(M::bx + 101, M::by + 116, M::bx + 111, M::by + 126, yellow), 50);
    EXPECT_EQ(bonus.CountIn(M::bx + 101, M::by + 131, M::bx + 111, M::by + 141, yellow), 0);
    // Three stars, 14 pixels apart, and no fourth.
    for (int s = 0; s < 3; ++s) EXPECT_GT(rate.CountIn(M::rx + 122 + 14 * s, M::ry + 86, M::rx + 132 + 14 * s, M::ry + 96, gold), 50) << s;
    EXPECT_EQ(rate.CountIn(M::rx + 122 + 42, M::ry + 86, M::rx + 132 + 42, M::ry + 96, gold), 0);
    // Ten rows in the table; the eleventh was dropped.
    EXPECT_GT(table.BrightIn(M::tx + 38, M::ty + 83 + 16 * 9, M::tx + 250, M::ty + 97 + 16 * 9), 20);
    EXPECT_EQ(table.BrightIn(M::tx + 38, M::ty + 83 + 16 * 10, M::tx + 250, M::ty + 97 + 16 * 10), 0);
    // The selection bar under the second apprentice, none under the first.
    auto orange = [](int r, int g, int b) { return r > 0xF0 && g > 0x90 && g < 0xB0 && b < 0x20; };
    EXPECT_GT(unchain.CountIn(M::ux + 27, M::uy + 116, M::ux + 187, M::uy + 131, orange), 1000);
    EXPECT_EQ(unchain.CountIn(M::ux + 27, M::uy + 100, M::ux + 187, M::uy + 115, orange), 0);
}

// The trade scenario: Kira (42) opens a trade with her Pelt, money and two pets, and the pet
// menu on Ann asks about her; a Blade and 3 of a stack of 5 Ropes (through the count window's
// slider) and 50 money go up, the Blade a second time does not; the tick sends the offer, and a
// right press while locked takes nothing down; unlocking sends "#" (Kira withdraws and offers
// again without pets); Ash is added and the new offer carries it; confirm sends "="; the X key,
// the cancel button and Esc each send "-" (the server reopens twice and then ends the trade).
// In the first reopened trade the tick is pressed while "How many?" is asked for the Ropes: the
// offer goes with the box's 1, the count window closes, and neither a click where its OK was
// nor locking again brings the 3 typed into the box.
// Then the give window for the NPC Elder: 3 of the Ropes asked for in the first slot, then a Blade
// dropped on the third slot replaces them there, and Give sends it alone, without the Ropes' count; then for Kira: 3 of the (now stacked) Blades and 50 money; and once the money is
// spent, the give window for Kira again takes no money typed. PNGs of the windows in the build
// folder (trade_*.png).
TEST_F(PlayerRoad, TheTradeAndGiveWindowsSendOffersLocksCancelsAndGifts) {
    auto shot = [](const char* name) {
        return "p15 shot " + std::string(TOVARIN_BUILD_DIR) + "/trade_" + name + ".png\n+100 key PRINTSCREEN\n";
    };
    const std::string seen = PlayRoad(Scenario("trade.scenario"), [&](const std::string& log) {
        auto sent = [&](const std::string& line) { return "+0 until " + log + " line: " + line + "\n"; };
        // The bag stands beside the windows at (760 - 252, (600 - 340) / 2 - 10): the middle of cell c.
        auto bag = [](int c) {
            return std::to_string(508 + 13 + 38 * (c % 6) + 19) + " " + std::to_string(120 + 72 + 38 * (c / 6) + 19) + "\n";
        };
        // The exchange window stands at (50, 105); the give window at (20, 192).
        return EnterTheGame(log) +
            "+0 until " + log + " demo: in-game batch 2 sent\n"
            "p46 click right 220 328\n"                 // Ann's row: the pet menu
            "+400 click left 240 334\n" + sent("exchange ?? 65#") +
            "+300 click left " + bag(0) +
            "+300 click left 86 188\n"                    // the Blade into slot 0
            "+300 click left " + bag(1) +
            "+300 click left 124 188\n" + shot("count") + // the Ropes into slot 1: the count window
            "+300 click left 400 319\n"                   // 3 of 5 on its slider
            "+300 click left 362 336\n"                   // OK
            "+300 click left " + bag(0) +
            "+300 click left 162 188\n"                   // the Blade again: refused
            "+300 click right 600 560\n"                  // the carry ends
            "+300 click left 110 264\n"                   // the money box
            "+300 text 50\n"
            "+300 click left 105 295\n"                   // confirm: not yet
            "+300 click left 220 293\n" + sent("exchange + 42 1a#1 1b#3") + shot("exchange") +
            "+300 click right 86 188\n"                   // locked: the Blade stays
            "+300 click left 220 293\n" + sent("exchange # 42") +
            "+800 click left 220 191\n"                   // Ash (after Fern)
            "+300 click left 235 272\n"                   // add pet
            "+300 click left 220 293\n" + sent("exchange + 42 1a#1 1b#3 0#0 0#0 0#0 0#0 $50 3001#") + shot("pet") +
            "+300 click left 105 295\n" + sent("exchange = 42") +
            "+300 text x\n"
            "+0 until " + log + " demo: answered exchange - 42 (group 2)\n"
            // The reopened trade: the Ropes into slot 0, "How many?" answered with a typed 3 (its 1
            // taken back with Backspace, which edits the count alone, not the slot's count box
            // behind it), and the tick pressed while it is still asked.
            "p31 click left " + bag(1) +
            "+300 click left 86 188\n"
            "+300 key BACK\n"
            "+300 text 3\n"
            "+300 click left 220 293\n" + sent("exchange + 42 1b#1 ") + shot("tick") +
            "+300 click left 362 336\n"                   // where the count's OK would take the 3
            "+300 click left 220 293\n"                   // unlocked
            "+300 click left 110 264\n"                   // the money box
            "+300 text 7\n"
            "+300 click left 220 293\n"                   // locked again: the box's count goes
            "+0 until " + log + " $7 0# 0# 0#\n"
            "+300 click left 166 295\n"                  // cancel
            "+0 until " + log + " demo: answered exchange - 42 (group 3)\n"
            "p31 key ESCAPE\n"
            "+0 until " + log + " demo: answered exchange - 42 (group 4)\n"
            "p31 click left " + bag(1) +
            "+300 click left 57 244\n"                    // the Ropes into the first slot: how many?
            "+300 click left 400 319\n"                   // 3 of 5 on its slider
            "+300 click left " + bag(0) +
            "+300 click left 125 244\n" + shot("give_npc") + // the third slot: the Blade replaces the Ropes
            "+300 click left 362 336\n"                   // where the Ropes' count had its OK
            "+300 click left 106 337\n" + sent("give 3039#") +
            "p46 click left " + bag(0) +
            "+300 click left 109 244\n"                   // 3 of 5 Blades, on the second cell's right part
            "+500 click left 400 319\n"
            "+300 click left 362 336\n"
            "+300 click left " + bag(0) +
            "+300 click left 57 244\n"                    // the same Blade again: refused
            "+300 click right 600 560\n"
            "+300 click left 80 316\n"                    // the money box
            "+300 text 50\n" + shot("give_player") +
            "+300 click left 106 337\n" + sent("give 42") +
            // No money left: the box takes no "50", and Give sends none.
            "+0 until " + log + " demo: answered give 42 (group 6)\n"
            "p46 click left 80 316\n"
            "+300 text 50\n"
            "+300 click left 106 337\n" + sent("give 42 0#0") +
            "+500 quit\n";
    });
    const std::vector<std::string> lines = ReceivedLines(seen);
    std::vector<std::string> trade;
    for (const std::string& l : lines)
        if (l.rfind("exchange", 0) == 0 || l.rfind("give", 0) == 0) trade.push_back(l);
    EXPECT_EQ(trade, (std::vector<std::string>{
                         "exchange ?? 65#",
                         "exchange + 42 1a#1 1b#3 0#0 0#0 0#0 0#0 $50 0# 0# 0#",
                         "exchange # 42",
                         "exchange + 42 1a#1 1b#3 0#0 0#0 0#0 0#0 $50 3001# 0# 0#",
                         "exchange = 42",
                         "exchange - 42",
                         "exchange + 42 1b#1 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#",   // the count still asked
                         "exchange # 42",
                         "exchange + 42 1b#1 0#0 0#0 0#0 0#0 0#0 $7 0# 0# 0#",   // the box kept the 1 sent
                         "exchange - 42",
                         "exchange - 42",
                         "give 3039# 1a#1 0#0 0#0 0#0 0#0 0#0 $0",
                         "give 42 0#0 1a#3 0#0 0#0 0#0 0#0 $50",   // in the second slot, where it was dropped
                         "give 42 0#0 0#0 0#0 0#0 0#0 0#0 $0",
                     }))
        << seen;
    // The program's own pictures: the count window, the locked offer, the offer with a pet, the
    // offer locked while a count was asked, the give window for the NPC with its notice, the
    // give window for the player.
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 6u);
    Screenshot count{ReadText(names[0])}, offer{ReadText(names[1])}, tick{ReadText(names[3])}, npc{ReadText(names[4])};
    for (const Screenshot* s : {&count, &offer, &tick, &npc}) ASSERT_TRUE(s->Valid());
    auto red = [](int r, int g, int b) { return r > 0xC0 && g < 0x40 && b < 0x40; };
    auto orange = [](int r, int g, int b) { return r > 0xC0 && g > 0x60 && g < 0xB0 && b < 0x40; };
    // The count window in the middle of the screen, over the trade.
    EXPECT_GT(count.BrightIn(309, 245, 491, 355), 200);
    // Its "How many?", gone once the tick sent the offer.
    EXPECT_GT(count.BrightIn(315, 255, 400, 273), 100);
    EXPECT_EQ(tick.BrightIn(315, 255, 400, 273), 0) << "the count outlived the offer it was asked for";
    // Both offers: the player's two icons with their red counts, the partner's orange Pelt.
    EXPECT_GT(offer.BrightIn(68, 170, 144, 208), 200);
    EXPECT_GT(offer.CountIn(68, 190, 144, 210, red), 5);
    EXPECT_GT(offer.CountIn(68, 325, 106, 361, orange), 300);
    // The NPC's give window: the four covered slots in red, and the notice in the middle.
    EXPECT_GT(npc.CountIn(37, 225, 150, 300, red), 200);
    EXPECT_GT(npc.BrightIn(210, 315, 590, 365), 100);
}

namespace {

// The life-skill scene (life_skills.scenario): the choice window in its four modes, the make
// window with its tools, a short material and a medicine recipe, and the material compound window
// with gems, a base item, a working material, additives and material pieces. Every line the
// server answers starts the next step, so the lines in its log show what each click sent and that
// the refused drops and the disabled buttons sent nothing; the server's later answers wait until
// the script has done what must come before them. The choice window is centred at
// (280, 195), the make window at (265, 135), the compound window at (270, 215); the bag opens at
// (450, 130) with the spar window, and the items lie in its right columns.
TEST_F(PlayerRoad, TheLifeSkillWindowsChooseMakeAndCompoundWithThePlayersClicks) {
    auto shot = [](const char* name, int after = 500) {
        return "+" + std::to_string(after) + " shot " + std::string(TOVARIN_BUILD_DIR) + "/life_" + name +
               ".png\n+100 key PRINTSCREEN\n";
    };
    const std::string seen = PlayRoad(Scenario("life_skills.scenario"), [&](const std::string& log) {
        auto answered = [&](const std::string& line) { return "+0 until " + log + " demo: answered " + line + "\n"; };
        auto cell = [](int c) { return std::to_string(482 + 38 * (c % 6)) + " " + std::to_string(221 + 38 * (c / 6)); };
        // The compound window's slots and buttons.
        const char* const slot[5] = {"341 283", "306 319", "341 319", "377 319", "341 355"};
        const std::string ok = "441 354", clear = "491 354";
        auto carry = [&](int c, int s) { return "+300 click left " + cell(c) + "\n+300 click left " + std::string(slot[s]) + "\n"; };
        // Bag cells: 2 Iron, 3 Coal, 4 Slag, 5 Hammer, 8 Ruby, 9 Rose, 10 Opal, 11 Blade, 14 Whet, 15 Oil.
        return EnterTheGame(log) +
            // Weapons: a level-4 hero has no level to choose; OK sends level 10.
            "p46 click left 351 375\n" + answered("vita 10 1 0 BLADE") +
            // Medicines: the fourth level, then HP Aid; OK sends 120 whatever the level.
            "+800 click left 489 325\n+300 click left 426 377\n"
            "+300 click left 489 303\n+300 click left 426 338\n" + shot("choice_medicine") +
            "+300 click left 351 375\n" + answered("vita 120 0 0 LIANDAN_HELP_HP") +
            // Armour, reopened: every choice back at its first.
            "+800 click left 351 375\n" + answered("vita 10 1 1 HEAD_TYPE") +
            // Jewellery: the fourth quality.
            "+800 click left 489 345\n+300 click left 426 397\n+300 move 700 560\n" + shot("choice") +
            "+300 click left 351 375\n" + answered("vita 10 4 0 RING_TYPE") +
            // The recipe without a tool in the bag: Make is disabled.
            "+800 click left 467 418\n"
            "p2 title life_hammers\n"
            "+0 until " + log + " demo: answered vita_10_4_0_RING\n"
            // Six Hammers: the first counts by itself, four drops make five, a fifth drop changes nothing.
            "+800 click left " + cell(5) + "\n+300 click left 365 305\n"
            "+300 click left " + cell(5) + "\n+300 click left 365 305\n"
            "+300 click left " + cell(5) + "\n+300 click left 365 305\n"
            "+300 click left " + cell(5) + "\n+300 click left 365 305\n"
            "+300 click left " + cell(5) + "\n+300 click left 365 305\n"
            "+300 move 700 560\n" + shot("make_tools") +
            "+300 click left 467 418\n"
            // Cancel: the count falls to 0 and the next frame brings it back to 1.
            "+800 click left 467 443\n+500 click left 467 418\n" + answered("vita 101 77 3003 1") +
            "+300 move 700 560\n" + shot("make_short", 800) +
            "+300 click left 467 418\n"
            "p2 title life_medicine\n"
            "+0 until " + log + " demo: answered vita_101_77_3003_1\n"
            "+800 move 700 560\n" + shot("make_medicine") +
            "+300 click left 467 418\n" + answered("vita 101 78") +
            // Gems: Ruby and Rose share their first letter, Opal does not; the placed Ruby cannot be
            // picked up again; the Blade onto two gems is refused.
            "+800" + carry(8, 0).substr(4) + carry(9, 1) + carry(10, 2) + carry(8, 3) + carry(11, 3) +
            "+300 click left " + clear + "\n" + carry(8, 0) + carry(11, 1) + answered("mix3 level") +
            "+800 move 700 560\n" + shot("compound_gem") +
            "+300 click left " + ok + "\n"
            // The base item and the working material by a right click in the bag, two additives.
            "+800" + carry(11, 0).substr(4) + "+300 click right " + cell(14) + "\n" + answered("mk1 mk2") +
            "p34 click right " + cell(15) + "\np34 click right " + cell(15) + "\n"
            "+300 move 700 560\n" + shot("compound_working") +
            "+300 click left " + ok + "\n"
            // Three additives by drag onto a base item; a fourth is refused with a notice.
            "+800" + carry(11, 0).substr(4) + carry(15, 1) + "+300 click left " + slot[2] + "\n+300 click left " + slot[3] +
            "\n" + carry(15, 4) + "+300 move 700 560\n" + shot("compound_additives") +
            "+300 click left " + clear + "\n" +
            // Slag is not in the product table: placed, but OK sends nothing.
            carry(4, 0) + carry(4, 1) + carry(4, 2) + "+300 click left " + ok + "\n" +
            "+300 click left " + clear + "\n" + carry(2, 0) + carry(2, 1) + carry(2, 2) + "+300 click left " + ok + "\n" +
            // Two Coal pieces; a third stays on the cursor. The window closes; the verdict still shows.
            carry(3, 0) + carry(3, 1) + carry(3, 2) + "+300 click right 300 250\np2 title life_verdict\n" +
            "+0 until " + log + " demo: answered vita_5000_3001_3\n" + "+300 move 700 560\n" + shot("compound_verdict") +
            "+500 quit\n";
    });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    EXPECT_EQ(LinesAfterEntering(seen),
              (std::vector<std::string>{"vita 10 1 0 BLADE", "vita 120 0 0 LIANDAN_HELP_HP", "vita 10 1 1 HEAD_TYPE",
                                        "vita 10 4 0 RING_TYPE", "vita 101 77 3003 5 9", "vita 101 77 3003 1 9",
                                        "vita 101 78 0 0 5", "mix3 level 3b01#", "vita 3b04# 3b01#",
                                        "mk1 mk2 3b04# 3b05#", "mk1 mk1 3b04# 3b05# 3b06# 2#", "vita 5000 3001 3"}))
        << seen;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 9u) << seen;
    std::vector<Screenshot> shots;
    for (const std::string& name : names) shots.push_back(Screenshot{ReadText(name)});
    for (const Screenshot& s : shots) ASSERT_TRUE(s.Valid());
    const Screenshot &tools = shots[2], &shortOf = shots[3], &medicine = shots[4], &working = shots[6],
                     &additives = shots[7], &verdict = shots[8];
    auto red = [](int r, int g, int b) { return r > 0xC0 && g < 0x40 && b < 0x40; };
    // The money cost beyond the hero's 1000 is red.
    EXPECT_GT(tools.CountIn(330, 410, 390, 426, red), 10);
    // Coal fell short (its place takes the freeze mark), Iron did not; after Cancel only the
    // first tool counts again.
    EXPECT_TRUE(shortOf.DiffersIn(tools, 325, 206, 359, 240));
    EXPECT_FALSE(shortOf.DiffersIn(tools, 284, 206, 318, 240));
    EXPECT_TRUE(shortOf.DiffersIn(tools, 325, 284, 359, 318));
    EXPECT_FALSE(shortOf.DiffersIn(tools, 284, 284, 318, 318));
    // The medicine: Dew (id 120, navy) in the lower row, Root (dark green) in the upper one, and
    // the vitality cost beyond the hero's 10 in red.
    auto navy = [](int r, int g, int b) { return b > 0x40 && r < 0x30 && g < 0x30; };
    auto green = [](int r, int g, int b) { return g > 0x40 && r < 0x30 && b < 0x30; };
    EXPECT_GT(medicine.CountIn(288, 288, 312, 312, navy), 200);
    EXPECT_GT(medicine.CountIn(288, 210, 312, 234, green), 200);
    EXPECT_GT(medicine.CountIn(334, 410, 420, 426, red), 10);
    // The chance line at (330, 435): "100%" with five tools in and for the medicine that lacks
    // nothing, "5%" with the one tool left after Cancel; only the longer line reaches x 378.
    for (const Screenshot* full : {&tools, &medicine}) EXPECT_GT(full->BrightIn(378, 432, 394, 450), 15);
    EXPECT_EQ(shortOf.BrightIn(378, 432, 394, 450), 0);
    // The working material's chance "30%", and the placed Blade drawn faded in the bag.
    EXPECT_GT(working.BrightIn(428, 295, 462, 312), 10);
    EXPECT_TRUE(working.DiffersIn(medicine, 654, 240, 690, 276));
    // The notices of the fourth additive and of the verdict after the window closed.
    EXPECT_GT(additives.BrightIn(270, 332, 530, 350), 50);
    EXPECT_GT(verdict.BrightIn(320, 332, 480, 350), 50);
    EXPECT_TRUE(verdict.DiffersIn(additives, 320, 332, 480, 350));
}

// The names the demo's chat windows show (its tab row, its channel menu).
const std::vector<std::string> kShownChannelNames = {"All", "World", "Team", "Tribe", "Class",
                                                     "Buzz", "Sys", "Local", "Priv"};

// The HUD road's lines on each channel of the channel menu, in the order it takes them: the
// menu's row chosen, the channel's word and name, the server's answer (hud.scenario: channel,
// sender 0, a run of "x") and the text of that answer as the chat list shows it.
struct ChannelStep {
    int row;
    const char* verb;
    const char* name;
    const char* answer;
    const char* line;
};
const ChannelStep kChannelRoad[6] = {
    {0, "tt", "Team", "07 00000000 78787878787800", "xxxxxx"},
    {1, "ft", "Class", "05 00000000 78787878787878787878787800", "xxxxxxxxxxxx"},
    {2, "ot", "Tribe", "04 00000000 78787878787878787800", "xxxxxxxxx"},
    {3, "rumor", "Buzz", "0b 00000000 78787878787878787878787878787800", "xxxxxxxxxxxxxxx"},
    {4, "chat", "World", "01 00000000 78787800", "xxx"},
    {0, "say", "Local", "06 00000000 78787878787878787878787878787878787800", "xxxxxxxxxxxxxxxxxx"},
};

}  // namespace

// The HUD in the running game: the menu column's quest, shop and dictionary buttons send their
// lines (a second press on the quest button only closes its window); a right click on the hero's
// portrait opens its menu, whose "start a team" entry asks for a team (the hero's own number);
// the quit window's settings button opens the settings window, where Defaults and Apply ask the
// server to switch its five switches off, and a channel row and the effects row switched off
// and applied send the channel's "set" line and write kv.ini; a line sent on each channel of the
// channel list shows under the chat tab of that channel's name; "ft" is chosen from the channel
// list and quitting saves it as the channel of the next start.
TEST_F(PlayerRoad, TheHudsButtonsMenusAndSettingsSendTheirLinesAndTheChannelIsSaved) {
    const std::string name = "hud";
    const std::string scenario = Scenario("hud.scenario");
    ScriptedServer server(name, scenario, {"--timeout", kServerSeconds});
    ASSERT_GT(server.Port(), 0);
    const std::string serverLog = server.LogPath();
    const std::string until = "+0 until " + serverLog + " line: ";
    // Each channel of the channel menu in turn: the menu's rows 0 to 4 and then 0 again (the
    // chosen channel leaves the menu, the one before comes back in its row) take all six. A
    // picture of the open menu, the row chosen, a line typed and sent, and the server's answer
    // on that channel taken; then a picture of each channel's chat tab chosen, the pointer away.
    const auto picture = [](const std::string& name) { return KeptPicture("hud_road", name); };
    const auto shot = [&](const std::string& name) {
        std::filesystem::remove(picture(name));  // none left from an earlier run
        return "p9 shot " + picture(name) + "\n";
    };
    std::string channelRoad;
    for (int i = 0; i < 6; ++i) {
        const std::string y = std::to_string(470 + 17 * kChannelRoad[i].row + 8);
        channelRoad += "+100 move 83 577\n+100 click left 83 577\n" + shot("menu" + std::to_string(i) + ".png") +
                       "+100 move 60 " + y + "\n+100 click left 60 " + y + "\n"
                       "+100 key ENTER\n+100 text road\n+100 key ENTER\n" +
                       UntilAnswered(serverLog, std::string(kChannelRoad[i].verb) + " road", i + 1) +
                       UntilReceived(std::string("67 ") + kChannelRoad[i].answer) +
                       "+100 move 600 120\n" + shot("all" + std::to_string(i) + ".png");
    }
    channelRoad += "+100 key ENTER\n+100 text tonic\n+100 key ENTER\n" + UntilAnswered(serverLog, "say tonic", 7) +
                   UntilReceived("67 06 65000000 546f6e6963206973206120626974746572206472696e6b20746861742077616b657300") +
                   "+100 move 600 120\n" + shot("bubble.png") +
                   "+100 key ENTER\n+100 text near\n+100 key ENTER\n" + UntilAnswered(serverLog, "say near", 8) +
                   UntilReceived("105 00 10270000 3200 3100 03 80 01 e9030000 0000 3c 0000000000 00000000 49766f00") +
                   shot("bubble_near.png") +
                   "+100 key ENTER\n+100 text long\n+100 key ENTER\n" + UntilAnswered(serverLog, "say long", 9) +
                   UntilReceived("67 06 65000000 41736b2074686520736d6974680a61626f75742074686520746f6e69630a69742077616b657320796f752075700a616e64206b6565707320796f750a77616c6b696e6720616c6c2064617900") + shot("bubble_long.png");
    for (int tab = 1; tab < 7; ++tab) {
        const std::string x = std::to_string(74 + 40 * tab);
        channelRoad += "+100 move " + x + " 554\n+100 click left " + x + " 554\n"
                       "+100 move 600 120\n" + shot("tab" + std::to_string(tab) + ".png");
    }
    const std::string script = EnterTheGame(serverLog) +
        "p61 move 765 375\n+200 click left 765 375\n" + until + "quest list\n"
        "+600 click left 765 375\n"
        // The mouse rests on the hero's figure on its way: the portrait's right click below
        // leaves the hero untargeted (no target panel shows behind its menu).
        "+600 move 430 300\n"
        "+600 move 765 495\n+200 click left 765 495\n" + until + "list_adv -2\n"
        "+600 move 765 225\n+200 click left 765 225\n" + until + "zgdict open\n"
        "+600 move 40 40\n+200 click right 40 40\n"
        "+400 move 62 67\n" + shot("hud_menu.png") +
        "+300 click left 62 67\n" + until + "team + \n"
        // The quit window, its settings button, Defaults, Apply.
        "+600 close\n"
        "+600 move 400 259\n+200 click left 400 259\n"
        "+600 move 435 435\n+200 click left 435 435\n"
        "+400 move 505 435\n+200 click left 505 435\n" + until + "set friend 0\n"
        // Closed and opened again (the switches show their saved values again): the guild
        // channel and the effects off, applied.
        "+600 move 483 118\n+200 click left 483 118\n"
        "+600 close\n"
        "+600 move 400 259\n+200 click left 400 259\n"
        "+600 move 291 352\n+200 click left 291 352\n"
        "+300 move 291 403\n+200 click left 291 403\n"
        "p9 shot " + m_game.Path() + "/hud_settings.png\n"
        "+300 move 505 435\n+200 click left 505 435\n" + until + "set ot 0\n"
        "+600 move 483 118\n+200 click left 483 118\n" + channelRoad +
        // "ft" from the channel list (its third row now), then quit.
        "+600 move 83 577\n+200 click left 83 577\n"
        "+400 move 60 512\n+200 click left 60 512\n"
        "+600 close\n"
        "+600 move 400 305\n+200 click left 400 305\n"
        "p91 quit\n";
    RunClient(server, script, RecordReceived);
    const std::vector<std::string> lines = ReceivedLines(server.Log());
    auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("quest list"), 1) << server.Log();
    EXPECT_EQ(count("list_adv -2"), 1);
    EXPECT_EQ(count("zgdict open"), 1);
    // The hero's own number, the team key of its arrival (the demo server's new character 101).
    EXPECT_EQ(count("team + 101"), 1) << server.Log();
    // Exactly the five switches, in their order, then the guild channel.
    std::vector<std::string> sets;
    for (const std::string& l : lines)
        if (l.rfind("set ", 0) == 0) sets.push_back(l);
    EXPECT_EQ(sets, (std::vector<std::string>{"set fly 0", "set give 0", "set trade 0", "set team 0", "set friend 0",
                                              "set ot 0"}))
        << server.Log();
    const std::string kv = ReadText(m_game.Path() + "/kv.ini");
    EXPECT_NE(kv.find("sound=0"), std::string::npos) << kv;
    EXPECT_NE(kv.find("channelsetting=1"), std::string::npos) << kv;
    EXPECT_TRUE(std::filesystem::exists(picture("hud_menu.png")));
    // No target panel (its dark purple picture at 357, 0) behind the portrait's menu.
    const Shot menuShot(picture("hud_menu.png"));
    ASSERT_TRUE(menuShot.Valid());
    int targetPanel = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 357; x < 467; ++x) {
            const uint32_t p = menuShot.Pixel(x, y);
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            targetPanel += r >= 0x28 && r <= 0x70 && g < 0x10 && std::abs(r - b) < 8;
        }
    EXPECT_LT(targetPanel, 20);
    EXPECT_TRUE(std::filesystem::exists(m_game.Path() + "/hud_settings.png"));

    // The channel menu's chosen row (light blue text on the menu from x 44, 17 pixels a row)
    // reads the channel's name, and the line sent on it shows under the chat tab (white text on
    // the chosen tab at 55 + 40 k, 545) that reads the same; the lines are told apart by their
    // width (white text, the chat list above the tabs). Local has no tab: its line shows under
    // none of the six. A shown word is read by its ink, column by column, in the font it is
    // drawn in.
    const auto menuInk = [](uint32_t p) { return (p & 255) > 220 && (p >> 16 & 255) > 110; };
    const auto whiteInk = [](uint32_t p) { return (p & 255) > 170 && (p >> 8 & 255) > 170 && (p >> 16 & 255) > 170; };
    const WordFont menuFont{16, 0, FW_BOLD}, tabFont{13, 6, FW_BOLD}, lineFont{15, 7, FW_NORMAL};
    std::vector<InkBox> tabs(7), chat(7);
    for (int tab = 1; tab < 7; ++tab) {
        const Shot s(picture("tab" + std::to_string(tab) + ".png"));
        ASSERT_TRUE(s.Valid()) << tab;
        tabs[size_t(tab)] = InkIn(s, 55 + 40 * tab, 547, 38, 15, whiteInk);
        chat[size_t(tab)] = InkIn(s, 40, 400, 320, 144, whiteInk);
    }
    EXPECT_EQ(chat[6].Width(), 0) << "a line under Sys";
    for (int i = 0; i < 6; ++i) {
        const ChannelStep& c = kChannelRoad[i];
        const Shot menu(picture("menu" + std::to_string(i) + ".png"));
        ASSERT_TRUE(menu.Valid()) << i;
        const InkBox row = InkIn(menu, 44, 470 + 17 * c.row, 52, 17, menuInk);
        EXPECT_EQ(ReadsAs(row, menuFont, kShownChannelNames), c.name) << "the menu's row " << c.row << " " << row.Width();
        // The tab whose line is as long as this answer's: lines of 3 "x" more are wider.
        int holder = 0;
        for (int tab = 1; tab < 7; ++tab)
            if (chat[size_t(tab)].Width() > 0 && std::abs(chat[size_t(tab)].Width() - WordWidth(c.line, lineFont)) <= 2) holder = tab;
        // Every answer shows at once as the bottom line of the All tab, below the two lines of
        // two rows that the chat codes 12 and 16 make: Local's line has only that list.
        const Shot all(picture("all" + std::to_string(i) + ".png"));
        ASSERT_TRUE(all.Valid()) << i;
        EXPECT_NEAR(InkIn(all, 40, 522, 320, 22, whiteInk).Width(), WordWidth(c.line, lineFont), 2)
            << c.name << "'s line is not the newest of the All tab";
        if (std::string(c.name) == "Local") {
            EXPECT_EQ(holder, 0) << "Local's line under a tab of its own";
            continue;
        }
        ASSERT_GT(holder, 0) << c.name << "'s line is under no tab";
        EXPECT_LE(chat[size_t(holder)].Height(), 16) << "tab " << holder << " holds more than one line";
        EXPECT_EQ(ReadsAs(tabs[size_t(holder)], tabFont, kShownChannelNames), c.name) << "tab " << holder;
    }

    // The hero's speech bubble (white text in 16-pixel lines from 139 pixels over the hero's
    // anchor at (430, 302), centred on it): each of its two lines starts with a word and is the
    // width that word and the rest of the line take in the bubble's font. Ivo, standing in front
    // of the hero with his strip across the first line, lies behind the text: every pixel that
    // the text covers whole stays white.
    const Shot bubble(picture("bubble.png")), near(picture("bubble_near.png"));
    ASSERT_TRUE(bubble.Valid() && near.Valid());
    const WordFont bubbleFont{14, 7, FW_NORMAL};
    const InkBox first = InkIn(bubble, 340, 163, 180, 16, whiteInk), second = InkIn(bubble, 340, 179, 180, 16, whiteInk);
    EXPECT_NEAR(first.Width(), WordWidth("Tonic is a bitter drink", bubbleFont), 2) << "the bubble's first line";
    EXPECT_NEAR(second.Width(), WordWidth("that wakes", bubbleFont), 2) << "the bubble's second line";
    EXPECT_NEAR(second.left, first.left, 1) << "the lines start where the bubble does";
    const auto whole = [](uint32_t p) { return (p & 0xF0F0F0) == 0xF0F0F0; };
    int covered = 0, text = 0;
    for (int y = 163; y < 195; ++y)
        for (int x = 340; x < 520; ++x)
            if (whole(bubble.Pixel(x, y))) {
                ++text;
                covered += !whole(near.Pixel(x, y));
            }
    EXPECT_GT(text, 100);
    EXPECT_EQ(covered, 0) << "of the bubble's " << text << " text pixels";
    // Ivo's strip, across the first line, lies behind the bubble's back: none of it shows there.
    EXPECT_EQ(near.CountColours({16 + 36 * 1 + 6 * 2 + 3}, 394, 163, 466, 179), 0) << "Ivo's strip shows through the bubble";
    // Five lines said by the hero: the lower ones lie over the hero's own figure and Ivo's strip.
    // Each line, 16 pixels apart from 80 over the two-line bubble's top, reads glyph for glyph as
    // that line drawn alone in the bubble's font, and as none of the others.
    const std::vector<std::string> rows = {"Ask the smith", "about the tonic", "it wakes you up", "and keeps you",
                                           "walking all day"};
    const Shot along(picture("bubble_long.png"));
    ASSERT_TRUE(along.Valid());
    for (size_t k = 0; k < rows.size(); ++k) {
        const InkBox row = InkIn(along, 340, 115 + 16 * int(k), 180, 16, whiteInk);
        std::string scores;
        EXPECT_EQ(ReadsAs(row, bubbleFont, rows, &scores), rows[k]) << "row " << k << ": " << scores;
        EXPECT_NEAR(row.Width(), WordWidth(rows[k], bubbleFont), 2) << "row " << k;
    }
}

// The status panels in the real program (tools/testserver/scenarios/status_panels.scenario), with
// kv.ini [LOGIN] WalkMessage=1. Map 80 has only a .bmp minimap: it is loaded once and "tile.txt"
// gets one line for it. A map marker of 5 seconds shows on the round minimap (its rose mark)
// and is gone once the program's clock has passed them; the three members of the team get their
// bars. Blinded (record 129, state 810002), the cells around the hero are black.
TEST_F(PlayerRoad, TheMinimapLoadsOnceAMarkerLastsItsSecondsAndABlindedHeroSeesBlack) {
    const std::string name = "status_panels";
    const std::string scenario = Scenario("status_panels.scenario");
    ScriptedServer server(name, scenario, {"--timeout", kServerSeconds});
    ASSERT_GT(server.Port(), 0);
    const std::string serverLog = server.LogPath();
    const std::string g = m_game.Path();
    // The marker and the team come in one batch, Cy last: the first picture once the client has
    // taken it. The marker counts its seconds down on the program's clock, one a frame once a
    // second has passed: six steps of 1.1 s, a frame each, take it off. Then the picture that
    // must show it gone lets the server blind the hero.
    std::string script = EnterTheGame(serverLog) +
        UntilReceived("84 02 5b1b0000 1c270000 11 43790000000000000000000000000000000000") +
        "p3 shot " + g + "/panels_marker.png\n";
    for (int second = 0; second < 6; ++second) script += "p2 clock 1100\n";
    script += "p3 shot " + g + "/panels_gone.png\n"
        "p1 title blind_now\n"
        "+0 until " + serverLog + " demo: in-game batch 2 sent\n"
        "p30 shot " + g + "/panels_blind.png\n"
        "+300 quit\n";
    RunClient(server, script, [](const std::string& game) {
        WritePrivateProfileString("LOGIN", "WalkMessage", "1", (game + "/kv.ini").c_str());
        RecordReceived(game);
    });
    const std::string tiles = ReadText(g + "/tile.txt");
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), '\n'), 1) << tiles;
    EXPECT_EQ(tiles.rfind("0 ", 0), 0u) << tiles;
    EXPECT_NE(tiles.find("map/0080/0080.bmp\n"), std::string::npos) << tiles;

    const Shot marker(g + "/panels_marker.png"), gone(g + "/panels_gone.png"), blind(g + "/panels_blind.png");
    ASSERT_TRUE(marker.Valid());
    ASSERT_TRUE(gone.Valid());
    ASSERT_TRUE(blind.Valid());
    // The rose mark (mkgame draws it orange) inside the round minimap at the top right.
    auto roses = [](const Shot& s) {
        int n = 0;
        for (int y = 14; y < 140; ++y)
            for (int x = 670; x < 800; ++x) n += s.Pixel(x, y) == Rgb565To888(RgbTo565(0xF08020));
        return n;
    };
    EXPECT_GT(roses(marker), 0);
    EXPECT_EQ(roses(gone), 0);
    // The team's three bars down the left edge: drawn, one under the other.
    for (int bar = 0; bar < 3; ++bar) {
        int drawn = 0;
        for (int x = 0; x < 100; ++x) drawn += marker.Pixel(x, 85 + 67 * bar + 20) != gone.Pixel(0, 599);
        EXPECT_GT(drawn, 50) << bar;
    }
    // Blinded: the world left of the hero, lit before, is black (but for the mouse cursor).
    auto lit = [](const Shot& s) {
        int n = 0;
        for (int y = 150; y < 260; y += 2)
            for (int x = 160; x < 360; x += 2) n += s.Pixel(x, y) != 0;
        return n;
    };
    EXPECT_GT(lit(gone), 5000);
    EXPECT_LT(lit(blind), 50);
}

namespace {

// The quest log and the NPC finder (quests.scenario). The menu column's quest button asks for
// the list; a tab-2 record before any tab click shows tab 2 and asks for its second row; a tab-1
// record after it leaves tab 2 shown and acted on: give up there names tab 2's quest. The tab-1
// label shows the expiring introduction, which asks again once the clock passes its expiry; give
// up asks first and OK sends; the help button opens the help book. The log sits at (210, 25), the
// finder (from the HUD's finder button) at
// (300, 100) with its outline at (321, 185), 17 pixels a row; its search runs from its button,
// not from Enter in its box.
TEST_F(PlayerRoad, TheQuestLogAsksForIntroductionsGivesUpAndTheFinderWalksAndSearches) {
    const std::string seen = PlayRoad(Scenario("quests.scenario"), [&](const std::string& log) {
        const std::string until = "+0 until " + log + " line: ";
        const std::string shot = "p9 shot " + m_game.Path() + "/";
        return EnterTheGame(log) +
            "p61 move 765 375\n+200 click left 765 375\n" + until + "quest list\n" +
            until + "quest intro 2 20 1\n"
            // Tab 2's list with its introduction; then tab 1's, with one minute left.
            "p46 key PRINTSCREEN\n" + shot + "quests-tab2.png\n"
            // Give up on the tab shown, confirmed with OK: tab 2's quest.
            "+300 move 272 410\n+200 click left 272 410\n"
            "+600 move 368 359\n+200 click left 368 359\n" + until + "quest giveup 2 20 1\n"
            "+300 move 260 81\n+200 click left 260 81\n"
            "+800 key PRINTSCREEN\n" + shot + "quests-tab1.png\n"
            // Past the expiry: the minute refresh shows 0 and asks again.
            "+300 clock 95000\n"
            "p31 key PRINTSCREEN\n"
            // Give up, confirmed with OK.
            "+300 move 272 410\n+200 click left 272 410\n"
            "+600 move 368 359\n+200 click left 368 359\n" + until + "quest giveup 1 7 1\n"
            // The help button opens the help book on the quest page; right clicks close both.
            "+600 move 236 41\n+200 click left 236 41\n"
            "+800 key PRINTSCREEN\n"
            "+300 click right 400 300\n"
            "+400 click right 400 60\n"
            // The finder: Meadow's NPCs unfolded; Smith walks; the portal page; the search page.
            "+600 move 755 140\n+200 click left 755 140\n"
            "+800 key PRINTSCREEN\n" + shot + "finder-npc.png\n"
            "+300 move 350 244\n+200 click left 350 244\n"
            "+300 move 382 155\n+200 click left 382 155\n"
            "+600 key PRINTSCREEN\n" + shot + "finder-portal.png\n"
            "+300 move 426 155\n+200 click left 426 155\n"
            "+300 move 353 182\n+200 click left 353 182\n"
            "+300 text Guard\n"
            "+300 move 402 205\n+200 click left 402 205\n"
            "+600 key PRINTSCREEN\n" + shot + "finder-search.png\n"
            "+300 move 353 182\n+200 click left 353 182\n"
            "+300 text x\n"
            // Enter in the box searches nothing: the hits stay until the button is pressed.
            "+300 key ENTER\n"
            "+600 key PRINTSCREEN\n"
            "+300 move 402 205\n+200 click left 402 205\n"
            "+600 key PRINTSCREEN\n"
            "+500 quit\n";
    });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    std::vector<std::string> quest;
    bool walked = false;
    for (const std::string& line : LinesAfterEntering(seen)) {
        if (line.rfind("quest", 0) == 0) quest.push_back(line);
        walked = walked || line.rfind("go", 0) == 0;
    }
    // Smith stands on the hero's map: the finder walks the hero to him.
    EXPECT_TRUE(walked) << seen;
    // Closing the log shows the selected row again, and asks for its expired introduction.
    EXPECT_EQ(quest, (std::vector<std::string>{"quest list", "quest intro 2 20 1", "quest giveup 2 20 1",
                                               "quest intro 1 7 1", "quest giveup 1 7 1", "quest intro 1 7 1"}))
        << seen;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 9u);
    std::vector<Screenshot> s;
    for (const std::string& n : names) s.push_back(Screenshot{ReadText(n)});
    for (const Screenshot& shotN : s) ASSERT_TRUE(shotN.Valid());
    const Screenshot &tab2 = s[0], &tab1 = s[1], &expired = s[2], &help = s[3], &npc = s[4], &portal = s[5],
                     &hits = s[6], &afterEnter = s[7], &none = s[8];
    // The lists (x 226..333 from y 110) and the introductions (x 359..565 from y 107).
    EXPECT_GT(tab2.BrightIn(226, 110, 333, 145), 50);
    EXPECT_GT(tab2.BrightIn(359, 107, 565, 140), 50);
    EXPECT_GT(tab1.BrightIn(226, 145, 333, 200), 50);   // tab 1 has five rows
    EXPECT_TRUE(tab1.DiffersIn(tab2, 359, 107, 565, 180));
    EXPECT_TRUE(expired.DiffersIn(tab1, 359, 107, 565, 180));
    // The help book over the log.
    EXPECT_TRUE(help.DiffersIn(expired, 205, 100, 595, 500));
    // The finder's NPC outline (nine rows), its portal outline (six), the twenty hits and none.
    EXPECT_GT(npc.BrightIn(321, 185 + 17 * 6, 470, 185 + 17 * 9), 50);
    EXPECT_EQ(portal.BrightIn(321, 185 + 17 * 7, 470, 185 + 17 * 9), 0);
    EXPECT_GT(hits.BrightIn(320, 227, 462, 380), 200);
    EXPECT_FALSE(afterEnter.DiffersIn(hits, 320, 227, 462, 380));
    EXPECT_EQ(none.BrightIn(320, 227, 462, 290), 0);   // above the notice plate
}

}  // namespace
// The warehouse and the private stall (store.scenario): the warehouse keeper opens warehouse 1
// with the bag beside it (the warehouse at (0, 105), the bag at (508, 120)); bag items go in
// (a stack through the count window), warehouse items move to another slot, out to the bag and
// to another warehouse's tab; the unusable tabs send nothing; money goes in and out; the tab of
// warehouse 4 opens it; the close button (closing a deposit's count left open: an OK after it
// sends nothing) and a right click outside the grid close it. A deposit's count asked at the
// keeper 5a and left open when the server shows another keeper's warehouse (keeper 77's record
// 91) closes: its OK moves no money at either keeper. Then the
// stall opens (at (100, 127)) with its name emptied: an item and a pet go up at their prices (the
// item, moved to the next bag cell by the server, is taken down again from there), the
// name is typed and sent with Enter, and the close-stall button ends the stall. The server's log
// shows every line exactly, and nothing for the unusable tabs.
TEST_F(PlayerRoad, TheWarehouseAndTheStallSendTheirLinesForThePlayersClicks) {
    auto shot = [](const char* name) {
        return "p15 shot " + std::string(TOVARIN_BUILD_DIR) + "/store_" + name + ".png\n+100 key PRINTSCREEN\n";
    };
    // Keeper 77's record 91 comes once the withdraw line has come and the road writes this file;
    // record 92 exchanging the Blade (bag slot 0) and the Rope (slot 1) once the Blade is on sale
    // and the road writes the other.
    const std::string otherKeeper = m_game.Path() + "/other_keeper", swapped = m_game.Path() + "/swapped";
    const std::string scenario = "answerwhen savings_-_5a# " + otherKeeper + " 91 01 00 77000000\n" +
                                 "answerwhen store_+_1a# " + swapped + " 92 01 02\n" + Scenario("store.scenario");
    const std::string seen = PlayRoad(scenario, [&](const std::string& log) {
        auto sent = [&](const std::string& line) { return "+0 until " + log + " line: " + line + "\n"; };
        auto bag = [](int c) {
            return std::to_string(508 + 13 + 38 * (c % 6) + 19) + " " + std::to_string(120 + 72 + 38 * (c / 6) + 19) + "\n";
        };
        // Warehouse slot n and tab column c; the stall's controls are written out where they are used.
        auto slot = [](int n) {
            return std::to_string(13 + 38 * ((n - 1) % 6) + 19) + " " + std::to_string(105 + 73 + 38 * ((n - 1) / 6) + 19) + "\n";
        };
        auto tab = [](int c) { return std::to_string(54 + 47 * c) + " 353\n"; };
        return EnterTheGame(log) +
            "+0 until " + log + " demo: in-game batch 2 sent\n" + shot("warehouse") +
            "+300 click left " + bag(0) +
            "+300 click left " + slot(3) + sent("pawn + 5a# 1a#1 3") +
            "+300 click left " + bag(1) +
            "+300 click left " + slot(3) +                // a stack: the count window at 5
            "+300 click left 391 319\n"                   // 2 on its slider
            "+300 click left 362 336\n" + sent("pawn + 5a# 1b#2 3") +
            "+300 click left " + slot(2) + shot("carry") +
            "+300 click left " + slot(7) + sent("pawn > 5a# 2 7") +
            "+300 click left " + slot(3) +
            "+300 click left " + bag(4) + sent("pawn - 5a# 3#1 5") +
            "+300 click left " + slot(2) +
            "+300 click left " + tab(1) + sent("pawn & 5a# 2 4") +
            "+300 click left " + tab(2) +                 // warehouse 2: its level notice
            "+600 click left " + tab(3) +                 // warehouse 3: expired
            "+600 click left 66 420\n"                    // deposit: all 100
            "+300 click left 362 336\n" + sent("savings + 5a# 100") +
            "+300 click left 207 420\n"                   // withdraw: Max, then OK
            "+300 click left 469 293\n"
            "+300 click left 362 336\n" + sent("savings - 5a# 100") +
            "+300 click left " + tab(1) + sent("pawn 5a# 4") +
            "+300 move " + slot(3) + sent("desc 5a# 3") +
            "+300 move " + slot(4) +
            "+300 move " + slot(3) + shot("description") +
            "+300 move " + tab(0) + shot("tabs") +        // warehouse 1's tab: its expiry date
            "+300 click left 66 420\n"                    // deposit's count, left open
            "+300 click left 201 129\n" + sent("pawn close") +
            "+0 until " + log + " demo: answered pawn close (group 4)\n"
            "+300 click left 362 336\n"                   // its OK's place: the count went with the warehouse
            "+300 click left 66 420\n"                    // deposit's count at 5a, left open
            "+300 title " + otherKeeper + "\n"            // keeper 77 shows its warehouse 1
            "+0 until " + log + " demo: answered savings_-_5a#\n"
            "+300 click left 362 336\n"                   // OK: the count went with keeper 5a
            "+600 click right 128 145\n"                  // outside the grid: warehouse and bag close
            "+0 until " + log + " demo: answered pawn close (group 5)\n"
            "+800 click left 131 219\n"                   // the stall's slot 0: the Blade
            "+300 click left 190 409\n"                   // the price box
            "+300 text 500\n"
            "+300 click left 293 388\n" + sent("store + 1a# 500 ") +
            "+0 until " + log + " demo: answered store + 1a# (group 6)\n" + shot("stall_items") +
            // The Blade on sale and chosen moves to the next cell: Take down takes it down.
            "+300 title " + swapped + "\n"
            "+0 until " + log + " demo: answered store_+_1a#\n"
            "+300 click left 293 388\n" + sent("store - 1a#") +
            "+300 click left 295 182\n"                   // the pets tab
            "+300 click left 150 218\n"                   // the first pet: Fern (the person window sorts them)
            "+300 click left 191 383\n"
            "+300 text 900\n"
            "+300 click left 207 406\n" + sent("store + 3002# 900 ") + shot("stall_pets") +
            "+300 click left 195 151\n"                   // the name box
            "+300 text Shop\n"
            "+300 key ENTER\n" + sent("store name Shop") +
            "+300 click left 164 453\n" + sent("store close") +
            "+500 quit\n";
    });
    std::vector<std::string> lines;
    for (const std::string& l : ReceivedLines(seen))
        if (l.rfind("pawn", 0) == 0 || l.rfind("savings", 0) == 0 || l.rfind("store", 0) == 0) lines.push_back(l);
    // The deposit asked at 5a moves nothing at keeper 77, nor at 5a, once 77's warehouse is shown.
    for (const std::string& l : lines) EXPECT_EQ(l.find("77#"), std::string::npos) << l;
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "pawn + 5a# 1a#1 3",
                         "pawn + 5a# 1b#2 3",
                         "pawn > 5a# 2 7",
                         "pawn - 5a# 3#1 5",
                         "pawn & 5a# 2 4",
                         "savings + 5a# 100",
                         "savings - 5a# 100",
                         "pawn 5a# 4",
                         "pawn close",
                         "pawn close",
                         "store + 1a# 500 ",
                         "store - 1a#",
                         "store + 3002# 900 ",
                         "store name Shop",
                         "store close",
                     }))
        << seen;
    // The program's own pictures: the warehouse, a carried item, a description, the tabs after the
    // switch with an expiry, the stall's item and pet pages.
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 6u);
    Screenshot open{ReadText(names[0])}, carry{ReadText(names[1])}, description{ReadText(names[2])},
        tabs{ReadText(names[3])}, items{ReadText(names[4])}, pets{ReadText(names[5])};
    for (const Screenshot* s : {&open, &carry, &description, &tabs, &items, &pets}) ASSERT_TRUE(s->Valid());
    // The warehouse's items and the tab texts; the carried item follows the mouse into slot 2.
    EXPECT_GT(open.BrightIn(13, 178, 241, 254), 100);
    EXPECT_GT(open.BrightIn(34, 343, 230, 365), 20);
    EXPECT_TRUE(carry.DiffersIn(open, 13, 178, 241, 254));
    // The description box beside slot 3, and the expiry text under the tabs.
    EXPECT_TRUE(description.DiffersIn(tabs, 100, 200, 400, 400));
    EXPECT_GT(tabs.BrightIn(0, 360, 300, 440), 30);
    // The stall's pages: its item grid and its pet list.
    EXPECT_GT(items.BrightIn(113, 201, 333, 350), 100);
    EXPECT_TRUE(pets.DiffersIn(items, 113, 201, 333, 350));
}

namespace {

// The auto-reply, find pair and marriage windows of auto_reply_marriage.scenario. The find pair
// window opens on entering at (300, 142); the auto-reply window (the social panel's auto-reply
// button) at (315, 145); the marriage window at (300, 100), its rows 16 pixels apart from y 185.
struct PairClicks {
    static constexpr int ax = 315, ay = 145, fx = 300, fy = 142, mx = 300, my = 100;
    std::string log;

    static std::string At(int x, int y) { return "+200 click left " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
    // The left button pressed at (x, y), moved down by `dy` and let go there.
    static std::string Drag(int x, int y, int dy) {
        const std::string at = std::to_string(x) + " ", from = std::to_string(y), to = std::to_string(y + dy);
        return "+200 down left " + at + from + "\n+100 move " + at + to + "\n+100 up left " + at + to + "\n";
    }
    static std::string Keys(const char* key, int count) {
        std::string keys;
        for (int k = 0; k < count; ++k) keys += std::string("+30 key ") + key + "\n";
        return keys;
    }
    std::string Sent(const std::string& line) const { return "+0 until " + log + " line: " + line + "\n+300 move 5 5\n"; }
    static std::string Shot(const std::string& name) {
        return "p12 shot " + std::string(TOVARIN_BUILD_DIR) + "/auto_reply_" + name + ".png\n+100 key PRINTSCREEN\n";
    }
    // The social panel's auto-reply button opens the window; the panel closes again.
    static std::string OpenAutoReply() { return "+300 text f\n" + At(655, 545) + At(751, 179); }
    static std::string Save() { return At(ax + 25, ay + 141); }
    static std::string Clear() { return At(ax + 85, ay + 141); }
    static std::string CloseAutoReply() { return At(ax + 140, ay + 141); }
    static std::string IdBox() { return At(fx + 80, fy + 120); }
    static std::string NameBox() { return At(fx + 80, fy + 74); }
    static std::string Ok() { return At(fx + 67, fy + 143); }
    static std::string Row(int k) { return "+300 move " + std::to_string(mx + 60) + " " + std::to_string(my + 93 + 16 * k) + "\n"; }
    // A click on row k (left selects, right opens the row menu at the point) and one where the
    // menu's second line (team) lies: 17-pixel lines from the point.
    static std::string ClickRow(const char* button, int k) {
        return "+300 click " + std::string(button) + " " + std::to_string(mx + 60) + " " + std::to_string(my + 93 + 16 * k) + "\n";
    }
    static std::string MenuTeam(int k) { return At(mx + 80, my + 93 + 16 * k + 25); }
    // The edit button and OK under the text view.
    static std::string EditOwn() { return At(mx + 110, my + 350); }
    static std::string OkOwn() { return At(mx + 30, my + 350); }
};

}  // namespace

// The auto-reply window switched on with the first answer "back soon" (saved into txt/, which the
// player made), the find pair window by id, by name (the server switches it to marry), its two
// refusals and a marry id of ten digits; the marriage window's lists, a profile asked once and
// shown in the hover box, no row menu on the hero's own row (the first, Ardent, id 5) but one on the
// next, the own description refused empty and then sent (and not sent once another row is
// chosen while it is edited), the answer emptied before the last
// notice, and a shorter list sent after the list was scrolled showing from its first row. The
// server's log holds
// the automatic answers; PNGs of the three windows stay in the build folder (auto_reply_*.png).
TEST_F(PlayerRoad, AutoRepliesFindPairAndTheMarriageListsAnswerThePlayersChoices) {
    using P = PairClicks;
    auto makeTxt = [](const std::string& game) { std::filesystem::create_directory(game + "/txt"); };
    const std::string seen = PlayRoad(Scenario("auto_reply_marriage.scenario"), [&](const std::string& serverLog) {
        const PairClicks p{serverLog};
        return mkgame::LogInFirstTimeScript(p.log) + "p46 click left 330 362\n+300 key ENTER\n+0 until " +
            p.log + " demo: entered the game as Ardent\np46 move 5 5\n" +
            // Replies on, the first answer typed over and saved.
            P::OpenAutoReply() + P::At(P::ax + 128, P::ay + 38) + P::At(P::ax + 50, P::ay + 80) + P::Keys("END", 2) +
            P::Keys("BACK", 40) + "+200 text back soon\n" + P::Save() + "+300 move 5 5\n" + P::Shot("window") + P::CloseAutoReply() +
            // Luck by id: the notice that follows is answered.
            P::IdBox() + "+200 text 77\n" + P::Ok() + p.Sent("friend luck 77") + "+0 until " + p.log + " line: mail\n" +
            // Luck by name (the id box emptied first): marry mode, and a notice with LF TAB.
            P::IdBox() + P::Keys("BACK", 3) + P::NameBox() + "+200 text Ann\n" + P::Ok() + p.Sent("friend luck Ann") +
            "+600 move 5 5\n" +
            // Marry: a name of 25 bytes and an id of 11 digits are refused; 10 digits go out.
            P::NameBox() + P::Keys("BACK", 4) + "+200 text " + std::string(25, 'n') + "\n" + P::Ok() + P::IdBox() +
            "+200 text 12345678901\n" + P::Ok() + "+300 move 5 5\n" + P::Shot("findpair") + P::IdBox() + P::Keys("END", 1) +
            P::Keys("BACK", 1) + P::Ok() + p.Sent("friend marry 1234567890") + "+800 move 5 5\n" +
            // The marriage window: the first row's profile asked once, a selection, then the profile.
            P::Row(0) + p.Sent("desc marry 5") + P::Row(0) + "+400 move 5 5\n" + P::At(P::mx + 60, P::my + 93 + 32) +
            P::Row(0) + "+300 move " + std::to_string(P::mx + 61) + " " + std::to_string(P::my + 94) + "\n" + P::Shot("marriage") +
            // The hero's own row (Ardent, 5) opens no menu: a click where its team line would be sends
            // nothing; the next row's menu asks the server to team up with 102.
            P::ClickRow("right", 0) + P::MenuTeam(0) + P::ClickRow("right", 1) + P::MenuTeam(1) + p.Sent("team + 102") +
            // The own description edited: emptied it is refused (line 897; the button took the
            // keyboard), edited again the new one goes out.
            P::ClickRow("left", 0) + P::EditOwn() + P::Keys("END", 1) + P::Keys("BACK", 20) + P::OkOwn() + P::EditOwn() +
            P::Keys("END", 1) + P::Keys("BACK", 20) + "+200 text Hi there\n" + P::OkOwn() + p.Sent("desc marry_2 Hi there") +
            // Edited again, then the next row chosen: its text shows and OK sends nothing.
            P::EditOwn() + P::ClickRow("left", 1) + P::OkOwn() + P::ClickRow("left", 2) +
            // The first answer emptied and saved; the next notice gets an empty answer.
            P::OpenAutoReply() + P::Clear() + P::Save() + P::CloseAutoReply() + P::Row(1) + p.Sent("desc marry 102") +
            // The list scrolled down by one (its bar's thumb dragged to the end): the second row
            // shown is Bride2 (103). The server then sends the window a shorter list, which shows
            // from its first row again: its second row asks for Bride12's profile.
            "p31 move 5 5\n" + P::Drag(P::mx + 183, P::my + 120, 12) + P::ClickRow("right", 1) + P::MenuTeam(1) +
            p.Sent("team + 103") + "+600 move 5 5\n" + P::Row(1) + p.Sent("desc marry 112") + "+500 quit\n";
    }, makeTxt);
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    // The system's notice after the first one asks for mail only: no stock answer goes to sender 0.
    const std::vector<std::string> expected = {"friend luck 77", "mail 4321 \\x09back soon", "mail", "mail", "friend luck Ann", "mail",
                                               "friend marry 1234567890", "desc marry 5", "team + 102",
                                               "desc marry_2 Hi there", "desc marry 102",
                                               "mail 4321 \\x09", "mail", "team + 103", "desc marry 112"};
    EXPECT_EQ(LinesAfterEntering(seen), expected) << seen;
    // The answer file: all ten keys, the first one emptied.
    std::string file;
    for (const auto& entry : std::filesystem::directory_iterator(m_game.Path() + "/txt")) file = entry.path().string();
    ASSERT_FALSE(file.empty());
    const std::string answers = ReadText(file);
    for (int n = 1; n <= 10; ++n) EXPECT_NE(answers.find("ANSWER" + std::to_string(n) + "="), std::string::npos) << answers;
    EXPECT_TRUE(answers.find("ANSWER1=\n") != std::string::npos || answers.find("ANSWER1=\r\n") != std::string::npos)
        << answers;
    // The auto-reply window, the find pair window with its refusal, the marriage window with the
    // selection bar under the third row and the first row's profile in the hover box at its left.
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 3u) << seen;
    const Screenshot marriage{ReadText(names[2])};
    ASSERT_TRUE(marriage.Valid());
    auto selection = [](int r, int g, int b) { return r > 0xD0 && g > 0x70 && g < 0xA0 && b > 0x20 && b < 0x60; };
    EXPECT_GT(marriage.CountIn(P::mx + 16, P::my + 118, P::mx + 168, P::my + 132, selection), 500);
    EXPECT_EQ(marriage.CountIn(P::mx + 16, P::my + 150, P::mx + 168, P::my + 164, selection), 0);
    EXPECT_GT(marriage.BrightIn(P::mx - 170, P::my + 100, P::mx - 5, P::my + 180), 50);
    // The profile's box is laid out 25 half-width cells wide: its gold top edge runs at least
    // 25 x 7 pixels, whatever the length of its lines.
    auto gold = [](int r, int g, int b) { return r > 0xC0 && g > 0x90 && g < 0xB0 && b < 0x40; };
    int edge = 0;
    for (int y = P::my + 80; y < P::my + 110; ++y) edge = std::max(edge, marriage.CountIn(P::mx - 200, y, P::mx + 60, y + 1, gold));
    EXPECT_GE(edge, 25 * 7);
}

namespace {

// The lottery wheel and the guide book (lottery.scenario). The wheel opens in its small layout
// at (300, 170) with eight prizes; resting on a slot asks for its prize, resting on play shows its
// tooltip and keeps it; play, pressed twice at once, asks for one draw,
// the server spins it and names marker 3 while three bag updates follow; an Esc while it turns
// leaves it (and opens the quit window, which a second Esc hides), and once it has landed Esc
// closes it. The menu column's dictionary button opens the book at (185, 130) on its first
// page; next shows the second; the level button asks for the level the server put in the
// field (30), then the level typed into the field goes out with it,
// and the server's pages for it show from the first, next again the second; the bonus button
// asks for the bonus draw, to which the server answers with a
// mystery chest game. Until its end is reported, neither a right click nor Esc does anything to
// the chest or the windows beneath it.
TEST_F(PlayerRoad, TheLotteryWheelLandsOnTheServersPrizeAndTheGuideBookPagesAndAsks) {
    const std::string seen = PlayRoad(Scenario("lottery.scenario"), [&](const std::string& log) {
        const std::string until = "+0 until " + log + " line: ";
        const std::string shot = "p9 shot " + m_game.Path() + "/";
        return EnterTheGame(log) +
            "p61 key PRINTSCREEN\n" + shot + "wheel.png\n"
            "+300 move 332 218\n" + until + "zgdict rock ? \n"
            "+300 move 398 273\n+900 shot " TOVARIN_BUILD_DIR "/lottery_wheel_tip.png\n+200 click left 398 273\n+0 click left 398 273\n" + until + "openbox\n"
            "+800 key PRINTSCREEN\n" + shot + "wheel-spinning.png\n"
            // Esc while it turns: the wheel may not close, so Esc goes on (no other window: the quit
            // window opens) and a second Esc hides the quit window.
            "+100 key ESCAPE\n+300 key ESCAPE\n"
            // Then the server stops it.
            "p2 title wheel_stop\n"
            "+6000 key PRINTSCREEN\n" + shot + "wheel-landed.png\n"
            // Landed, Esc closes it.
            "+300 key ESCAPE\n"
            "+600 key PRINTSCREEN\n"
            "+600 move 765 225\n+200 click left 765 225\n" + until + "zgdict open\n"
            "p37 key PRINTSCREEN\n" + shot + "book.png\n"
            "+300 move 570 412\n+200 click left 570 412\n"
            "+600 key PRINTSCREEN\n"
            // The level button before anything is typed asks for the level the field shows.
            "+300 move 570 447\n+200 click left 570 447\n" + until + "zgdict lv 30\n"
            "+300 move 409 445\n+200 click left 409 445\n"
            "+300 text 40\n"
            "+300 move 570 447\n+200 click left 570 447\n" + until + "zgdict lv 40\n"
            // The level's pages come back on their first page, from which next shows the second.
            "+0 until " + log + " demo: answered zgdict lv (group 4)\n"
            "+300 move 570 412\n+200 click left 570 412\n"
            "+300 move 514 447\n+200 click left 514 447\n" + until + "zgdict xxy_bonus\n"
            // The chest at (205, 110): the ring and the reels turn. Before its end is reported
            // neither a right click nor Esc does anything (no quit window, which would close every
            // window; the book beneath stays): the colour button, still there and reachable, stops
            // the reels and the end is reported; then the chest may close.
            "p46 key PRINTSCREEN\n" + shot + "chest-turning.png\n"
            "+300 move 400 300\n+200 click right 400 300\n"
            "+300 key ESCAPE\n+300 key ESCAPE\n"
            "+300 move 377 369\n+200 click left 377 369\n" + until + "boxbonus 888\n"
            "+600 key PRINTSCREEN\n" + shot + "chest-finished.png\n"
            "+300 move 400 300\n+200 click right 400 300\n"
            "+600 key PRINTSCREEN\n"
            "+500 quit\n";
    });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    std::vector<std::string> asked;
    for (const std::string& line : LinesAfterEntering(seen))
        if (line.rfind("openbox", 0) == 0 || line.rfind("zgdict", 0) == 0 || line.rfind("boxbonus", 0) == 0)
            asked.push_back(line.rfind("zgdict rock ? ", 0) == 0 ? "zgdict rock ?" : line);
    EXPECT_EQ(asked, (std::vector<std::string>{"zgdict rock ?", "openbox", "zgdict open", "zgdict lv 30",
                                               "zgdict lv 40", "zgdict xxy_bonus", "boxbonus 888 "}))
        << seen;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 9u);
    std::vector<Screenshot> s;
    for (const std::string& n : names) s.push_back(Screenshot{ReadText(n)});
    for (const Screenshot& one : s) ASSERT_TRUE(one.Valid());
    const Screenshot &loaded = s[0], &spinning = s[1], &landed = s[2], &wheelGone = s[3], &book = s[4], &second = s[5],
                     &turning = s[6], &finished = s[7], &closed = s[8];
    // Resting on the play button keeps its tooltip's frame on the screen below the button.
    const Shot before(m_game.Path() + "/wheel.png"), tip(TOVARIN_BUILD_DIR "/lottery_wheel_tip.png");
    ASSERT_TRUE(before.Valid() && tip.Valid());
    int tipFrame = 0;
    for (int y = 270; y < 360; ++y)
        for (int x = 280; x < 520; ++x) {
            const uint32_t p = tip.Pixel(x, y);
            tipFrame += p != before.Pixel(x, y) && (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0x90 &&
                        (p >> 8 & 0xFF) < 0xB0 && (p & 0xFF) < 0x40;
        }
    EXPECT_GT(tipFrame, 60);
    // The highlight moves over the ring; once landed, the other prizes fade.
    EXPECT_TRUE(spinning.DiffersIn(loaded, 300, 200, 500, 350));
    EXPECT_TRUE(landed.DiffersIn(spinning, 300, 200, 500, 350));
    // The Esc during the spin left the wheel there; the Esc after the landing took it away.
    EXPECT_TRUE(wheelGone.DiffersIn(landed, 300, 200, 500, 350));
    // The book's page (x 209..580, y 287..377), and the second page differs from the first.
    EXPECT_GT(book.BrightIn(209, 287, 580, 377), 50);
    EXPECT_TRUE(second.DiffersIn(book, 209, 287, 580, 377));
    // The chest's reels (x 284..488, y 235..291) stand on other digits once finished; the right
    // click after the end report closes it, and the book's second page, which neither Esc
    // closed, shows again (left of the mouse, which rests at 400, 300).
    EXPECT_TRUE(finished.DiffersIn(turning, 284, 235, 488, 291));
    EXPECT_TRUE(closed.DiffersIn(finished, 205, 110, 595, 490));
    EXPECT_FALSE(closed.DiffersIn(second, 209, 287, 390, 377));
}

// The pixels of the expiry warning's dark purple back (0x310062) in the banner (410..750, 445..478).
int Banner(const Shot& s) {
    int back = 0;
    for (int y = 445; y < 478; ++y)
        for (int x = 410; x < 750; ++x) {
            const uint32_t p = s.Pixel(x, y);
            back += (p >> 16) >= 0x18 && (p >> 8 & 255) <= 0x10 && (p & 255) >= 0x50 ? 1 : 0;
        }
    return back;
}

// The keys scenario as a player plays it: the hero portrait's menu opens the attack modes beside
// its first row, and one of them is sent; F5 twice at once sends one "act 1", F6 a second later
// "act 2"; Space sweeps the ground items around the hero (its own cell first and again in the
// square), a second Space at once sends nothing; K asks for the stall, Q for the quest list and
// opens the quest window, Q again closes it. Resting on the first hot key asks once for the
// missing description of Slash. E opens the bag; resting on the Herb asks for its description,
// again only after ten seconds; carried to another cell it moves there, a right click uses it
// (a second at once does not); the Herb stack carried onto the scene asks how many to drop: the
// count window's cancel drops nothing, and the count typed into it is the count dropped.
// First the cursor and the selection: the cursor takes its modes over the chat's item link, the
// Gem on the ground (whose hovered name lies on a dimmed strip), the NPC, a monster, a bare blocked cell and (with Ctrl) the player; with
// Ctrl held over the player, C copies its player number (the road runs in GM mode,
// I_am_a_gm_yo=1), and pasted into the chat line it is said. Tab picks the three wolves at equal
// distance below the hero (facing 1) in descending x, passing over the ground items nearer to the
// hero; resting on the target panel's state icon asks for the state of the wolf it picked. With
// the bag opened, Esc closes it, a second Esc clears the selection, a third opens the quit window,
// a fourth closes it; Q opens the quest log and Q again closes it. The banner
// warns at once that an extension bag expires (in 1,000 seconds). Pictures: keys_*.png in the
// build folder. (The skill window's keys, the life skills and the learn window follow in a road
// of their own.)
// The keys runs' game folder: a game master's client whose received records go to record.txt
// (the program's own default), which the expiry picture waits on.
static void KeysRunGame(const std::string& game) {
    std::string kv = ReadText(game + "/kv.ini");
    kv.insert(kv.find("[LOGIN]\r\n") + 9, "I_am_a_gm_yo=1\r\n");
    kv.replace(kv.find("Record=0"), 8, "Record=1");
    std::ofstream(game + "/kv.ini", std::ios::binary) << kv;
}
// Where a keys run keeps its picture `name`.
static std::string KeysRunShot(const std::string& name) { return std::string(TOVARIN_BUILD_DIR) + "/keys_" + name + ".png"; }

// The lines of a keys run that its checks compare, in the order the server got them.
static std::vector<std::string> KeysRunLines(const std::string& log) {
    std::vector<std::string> lines;
    std::set<std::string> lifeDescriptions;
    for (const std::string& l : ReceivedLines(log)) {
        // The life skills are rested on again and again; on a slow machine more than ten seconds
        // may pass and their descriptions are rightly asked again.
        if (l.rfind("desc pf 5700", 0) == 0 && !lifeDescriptions.insert(l).second) continue;
        // A cast carries a digest and the clock: only its skill is compared.
        if (l.rfind("pf6 ", 0) == 0) {
            lines.push_back("pf6 " + l.substr(l.rfind(' ') + 1));
            continue;
        }
        for (const char* verb : {"set", "act", "get", "store", "quest", "desc", "move", "use", "drop", "key 3", "key 30", "key 25", "key 22", "pf", "pf2", "pf6", "say", "look", "learn"})
            if (l.rfind(std::string(verb) + " ", 0) == 0 || l == verb) lines.push_back(l);
    }
    return lines;
}

TEST_F(PlayerRoad, KeysActSweepOpenWindowsAndTypeACount) {
    const auto gmWithRecords = KeysRunGame;
    const auto shot = KeysRunShot;
    // Where the mouse rests for each cursor picture, and the mode it enters there (the picture may
    // show the mode it settles into once the entering animation has played).
    struct CursorPoint { const char* name; int x, y, entering, settled; };
    const CursorPoint cursorPoints[] = {
        {"link", 150, 538, 43, 31}, {"item", 525, 305, 45, 7}, {"item_edge", 506, 316, 45, 7}, {"npc", 525, 205, 47, 25},
        {"monster", 573, 370, 53, 1}, {"blocked", 745, 300, 61, 27}, {"player", 285, 150, 51, 29}};
    const char* escShots[] = {"esc_bag", "esc_window", "esc_selection", "esc_quit", "esc_closed"};
    std::string cursorSteps;
    for (const CursorPoint& p : cursorPoints) {
        std::filesystem::remove(shot(std::string("cursor_") + p.name));
        cursorSteps += "+300 move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n" +
                       (std::string(p.name) == "player" ? "+200 keydown CTRL\n" : "") + "p9 shot " +
                       shot(std::string("cursor_") + p.name) + "\n";
    }
    for (const char* name : escShots) std::filesystem::remove(shot(name));
    for (int k = 0; k < 4; ++k) std::filesystem::remove(shot("pickup_again-" + std::to_string(k)));
    // Tab, then a rest on the target panel's first state icon (its description is asked for at
    // most once a second: the program's clock moves on between them).
    const std::string tab = "+200 move 300 250\n+100 clock 1100\n+200 key TAB\n+300 move 480 8\n";
    for (const char* name : {"expiry", "quest_before", "quest_open", "quest_closed"}) std::filesystem::remove(shot(name));
    const std::string log = PlayRoad(Scenario("keys.scenario"), [&](const std::string& serverLog) {
        auto until = [&](const std::string& line) { return "+0 until " + serverLog + " line: " + line + "\n"; };
        return EnterTheGame(serverLog) +
            // The expiry warning: once the client has written the bag's expiry record to record.txt
            // (it handles the record at once), its banner fades in over 32 frames; the picture waits
            // for them, however slowly the frames come.
            "+0 until " + m_game.Path() + "/record.txt a2_17_01_00_00_00_\n"
            "+0 move 300 400\np34 shot " + shot("expiry") + "\n" + cursorSteps +
            // Still over the player with Ctrl held: C copies its number; Enter, Ctrl+V and Enter say it.
            "+100 key C\n+200 keyup CTRL\n"
            "+200 key ENTER\n+200 keydown CTRL\n+100 key V\n+100 keyup CTRL\n+200 key ENTER\n" + until("say 4711") +
            // A click on the Gem picks it up (the server leaves it there), and so does a second
            // one; each plays the pick-up's leaving animation.
            "+300 move 525 305\np9 click left 525 305\n" + until("get 52 50") +
            "p15 move 300 250\n+300 move 525 305\np9 click left 525 305\n+0 shot " + shot("pickup_again") + " 4\n" +
            tab + until("desc loop 1a2d# 5001") + tab + until("desc loop 1a2c# 5001") + tab + until("desc loop 1a2b# 5001") +
            "+200 move 300 250\n+300 key E\np9 shot " + shot(escShots[0]) + "\n+100 key ESCAPE\np9 shot " +
            shot(escShots[1]) + "\n+100 key ESCAPE\np9 shot " + shot(escShots[2]) + "\n+100 key ESCAPE\np9 shot " +
            shot(escShots[3]) + "\n+100 key ESCAPE\np9 shot " + shot(escShots[4]) + "\n"
            // A right click on the hero's portrait opens its menu; over its first row the attack
            // modes open beside it, and the third of them is sent.
            "+300 move 40 40\n+200 click right 40 40\n+300 move 50 52\n"
            "+300 move 150 70\n+200 move 160 88\n+200 click left 160 88\n" + until("set attack! 2") +
            // The hero's first state icon has no description: resting on it asks the server once;
            // a move on it at once asks nothing, a move after the program's clock has gone a second
            // and a tenth on asks again.
            "+300 move 150 12\n" + until("desc loop 101 5001") +
            "+100 move 152 13\n"
            "+100 clock 1100\n"
            "+100 move 151 12\n"
            "+300 move 300 400\n"
            "+300 key F5\n"
            "+100 key F5\n" + until("act 1") +
            "p34 key F6\n" + until("act 2") +
            "+300 key SPACE\n" + until("get 52 50") +
            "+200 key SPACE\n"
            "+300 key K\n" + until("store") +
            "p9 shot " + shot("quest_before") + "\n"
            "+300 key Q\n" + until("quest list") + "p15 shot " + shot("quest_open") + "\n"
            "+300 key Q\np9 shot " + shot("quest_closed") + "\n"
            "+300 move 390 575\n" + until("desc pf 2101") +
            "+300 move 392 576\n"
            "+300 key E\n"
            // Resting on the Herb asks for its description; back on it at once asks nothing, ten
            // seconds of the wall clock later it asks again.
            "+500 move 482 220\n" + until("desc 500#") +
            "+300 move 300 400\n"
            "+300 move 483 221\n"
            "+300 wallclock 11\n"
            "+300 move 300 400\n"
            "+300 move 482 220\n" + until("desc 500#") +
            // Carried to cell 2 of the bag: "move" to that cell (counted from 1).
            "+300 click left 482 220\n"
            "+300 click left 558 220\n" + until("move 500# 3") +
            // A right click uses it; a second one at once does not.
            "+300 click right 482 220\n" + until("use 500#") +
            "+100 click right 482 220\n"
            // Dropped on the scene, the Herb stack opens the count window at 1: its cancel drops
            // nothing; carried again, the count typed is the count dropped.
            "+500 click left 482 220\n"       // the bag's cell 0: the Herb stack
            "+300 click left 300 400\n"       // the count window, centred at (309, 245)
            "+300 click left 446 337\n"       // its cancel
            "+300 click left 482 220\n"
            "+300 click left 300 400\n"
            "+500 key BACK\n"
            "+200 text 7\n"
            "+200 key ENTER\n" + until("drop 500#7") +
            "+500 quit\n";
    }, gmWithRecords);
    // The second pick-up's leaving animation (mode 46) plays from its start. The demo's cursor
    // carries its frame's number in the arrow; a leaving animation that did not start again
    // would show its last frame (3) alone. On a busy machine fewer of the four frames may be
    // presented, so what counts is an earlier frame among those shown.
    int leaving = 0, earliest = 4;
    for (int k = 0; k < 4; ++k) {
        const Shot s(shot("pickup_again-" + std::to_string(k)));
        ASSERT_TRUE(s.Valid()) << k;
        const auto pixel = [&](int x, int y) { return s.Pixel(x, y); };
        if (mkgame::CursorModeInShot(pixel, 525, 305) != 46) continue;
        ++leaving;
        const int frame = mkgame::CursorFrameInShot(pixel, 525, 305);
        if (frame >= 0) earliest = std::min(earliest, frame);
    }
    EXPECT_GE(leaving, 1) << "the second pick-up showed no leaving animation";
    EXPECT_LT(earliest, 3) << "the second pick-up's leaving animation did not play from its start";
    for (const CursorPoint& p : cursorPoints) {
        const Shot s(shot(std::string("cursor_") + p.name));
        ASSERT_TRUE(s.Valid()) << p.name;
        const int mode = mkgame::CursorModeInShot([&](int x, int y) { return s.Pixel(x, y); }, p.x, p.y);
        EXPECT_TRUE(mode == p.entering || mode == p.settled) << p.name << ": mode " << mode;
    }
    // The hovered Gem's name (516..539, 302..317, clear of the pointer on the cell's lower left)
    // lies on a strip dimmed to about half of what the same place shows while the mouse rests on
    // the NPC; the letters and their outline are not half of anything.
    {
        const Shot hovered(shot("cursor_item_edge")), away(shot("cursor_npc"));
        int dimmed = 0;
        for (int y = 302; y <= 317; ++y)
            for (int x = 516; x <= 539; ++x) {
                const uint32_t h = hovered.Pixel(x, y), a = away.Pixel(x, y);
                const int hs = int((h >> 16 & 255) + (h >> 8 & 255) + (h & 255));
                const int as = int((a >> 16 & 255) + (a >> 8 & 255) + (a & 255));
                dimmed += as > 0 && 100 * hs >= 25 * as && 100 * hs <= 60 * as;
            }
        EXPECT_GE(dimmed, 150) << "of the 384 pixels behind the hovered Gem's name";
    }
    // The expiry warning of the first extension bag in the banner (405..790, 440..480): its text
    // over its dark purple back (0x310062, translucent over the bag), at once.
    const Shot expiry(shot("expiry"));
    ASSERT_TRUE(expiry.Valid());
    EXPECT_GT(Banner(expiry), 3000);
    // How many pixels of the quit window's place (320..480, 200..350) differ between two pictures.
    auto differing = [](const Shot& a, const Shot& b) {
        int n = 0;
        for (int y = 200; y < 350; ++y)
            for (int x = 320; x < 480; ++x) n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
        return n;
    };
    // The pixels of a rectangle in exactly one colour.
    auto countOf = [](const Shot& s, uint32_t rgb, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += s.Pixel(x, y) == rgb ? 1 : 0;
        return n;
    };
    // Q opens the quest log (its dark blue lists in 220..580, 80..380) and Q again closes it.
    const Shot questBefore(shot("quest_before")), questOpen(shot("quest_open")), questClosed(shot("quest_closed"));
    for (const Shot* s : {&questBefore, &questOpen, &questClosed}) ASSERT_TRUE(s->Valid());
    EXPECT_GT(countOf(questOpen, 0x000031, 220, 80, 580, 380), 20000);
    EXPECT_LT(countOf(questClosed, 0x000031, 220, 80, 580, 380), 1000);
    EXPECT_LT(countOf(questBefore, 0x000031, 220, 80, 580, 380), 1000);
    const Shot bag(shot(escShots[0])), window(shot(escShots[1])), selection(shot(escShots[2])), quit(shot(escShots[3])),
        closed(shot(escShots[4]));
    for (const Shot* s : {&bag, &window, &selection, &quit, &closed}) ASSERT_TRUE(s->Valid());
    // Esc: the bag (its back 0x313000 round its grid, 460..690, 195..355) closes first; then the
    // selection goes; then the quit window (320..480, 200..350) opens, and Esc closes it again.
    EXPECT_GT(countOf(bag, 0x313000, 460, 195, 690, 355), 10000);
    EXPECT_LT(countOf(window, 0x313000, 460, 195, 690, 355), 100);
    EXPECT_LT(countOf(selection, 0x313000, 460, 195, 690, 355), 100);
    EXPECT_GT(differing(selection, quit), 10000);
    EXPECT_GT(differing(quit, closed), 10000);
    const std::vector<std::string> lines = KeysRunLines(log);
    EXPECT_EQ(lines, (std::vector<std::string>{"say 4711", "get 52 50", "get 52 50", "desc loop 1a2d# 5001", "desc loop 1a2c# 5001", "desc loop 1a2b# 5001", "set attack! 2", "desc loop 101 5001", "desc loop 101 5001", "act 1", "act 2", "get 50 50", "get 50 50", "get 52 50", "store",
                                               "quest list", "desc pf 2101", "desc 500#", "desc 500#", "move 500# 3",
                                               "use 500#", "drop 500#7"}))
        << log;
}

// The keys scenario again, from the game's entry with the bag open: in the skill window a digit
// over a skill puts it on that hot key of the current page, over an empty cell takes the key's
// skill off, and the digit does not use that hot key as well (over the scene it does: Slash is
// cast); a hot key moved to an empty one is sent as taken off the one and put on the other. On
// the life page a right click uses a life skill aimed at nothing at once; one aimed at a figure
// sends nothing while no figure is selected, is aimed at the Tutor by a click on it (which
// selects it), then goes straight to the selected NPC, and to the hero by its player number once
// the portrait selected the hero; one aimed at a cell goes to the cell under the mouse. A
// Shift-click on a bag item puts its link into the chat line, and Enter says it. The offer bar
// keeps a skill offered again with flag 1, drops one withdrawn with flag 0 and adds a new one:
// the skill then first on it is taken onto a hot key, and stays the skill taken when a record
// takes the skill before it off the page on the way; a key on a skill after one that a record
// takes off the page stays on its skill. Looking at the Tutor opens its learn
// window: only skills sent while it is open are copied into its row; a row without a
// description asks for it on every click; Learn does nothing and the costs are red while the
// money is one short, Learn sends the row's group to the teacher once the money is there, and on
// a row at the top level Learn does nothing. A Wolf the hero walks toward leaves and Mira takes
// its scene record: the hero neither walks on to her nor strikes her. The expiry warning of the
// entry is not repeated before the wall clock has gone five minutes on.
TEST_F(PlayerRoad, KeysPutSkillsOnHotKeysAimLifeSkillsAndLearn) {
    const auto gmWithRecords = KeysRunGame;
    const auto shot = KeysRunShot;
    for (const char* name : {"expiry_waiting", "expiry_again", "hot_key_skill", "hot_key_empty"}) std::filesystem::remove(shot(name));
    const std::string shortShot = std::string(TOVARIN_BUILD_DIR) + "/keys_learn_short.png";
    const std::string paidShot = std::string(TOVARIN_BUILD_DIR) + "/keys_learn_paid.png";
    for (const std::string& path : {shortShot, paidShot}) std::filesystem::remove(path);
    // Once Stab is on its key: Jab (2103, aimed at nothing: kind 11) after it in Blade arts, on
    // hot key 23, then Stab taken off the page. The hero's first walk (toward the Wolf 1a2c): the
    // Wolf leaves and Mira (an NPC, 2f3) comes into its record, beside the hero's way. The groups
    // follow the scenario's own, whose numbers the road waits on.
    std::string scenario = Scenario("keys.scenario");
    scenario.insert(scenario.find("\ndemo ") + 1, "on key 22 2102\n"
                                                  "reply 80 37080000 0b000000 00000000 00000000 4a616200\n"
                                                  "reply 75 17 3231303300\n"
                                                  "reply 80 ffffffff 36080000 00000000 00000000 00\n"
                                                  "on go2 50,50\n"
                                                  "reply 120 2c1a0000\n"
                                                  "reply 105 00 f3020000 3200 3100 03 80 01 e9030000 0000 3c 00 00 00 00 00 00000000 4d69726100\n");
    const std::string log = PlayRoad(scenario, [&](const std::string& serverLog) {
        auto until = [&](const std::string& line) { return "+0 until " + serverLog + " line: " + line + "\n"; };
        return EnterTheGame(serverLog) +
            // The bag open (450, 130), the pointer away from it.
            "+0 until " + m_game.Path() + "/record.txt a2_17_01_00_00_00_\n"
            "+0 move 300 400\n"
            "+300 key E\n"
            // P opens the skill window (169, 100) and its group is chosen; resting on Slash asks
            // again for its description (the stamp of the hot key's request is past ten seconds);
            // '3' over Slash in the first cell puts it on hot key 3 in place of the Herb there,
            // '3' over the empty second cell takes it off again.
            "+300 key P\n"
            "+500 click left 217 188\n"      // its group Blade arts
            "+300 move 209 504\n"
            "+300 key 3\n" + until("key 3 2101") + "p9 shot " + shot("hot_key_skill") + "\n"
            "+300 move 247 504\n"
            "+300 key 3\n" + until("key 3 0") + "p9 shot " + shot("hot_key_empty") + "\n"
            // The lower bar's page-down button twice: hot-key page 2, where '0' is key 30.
            "+300 move 757 575\n+200 click left 757 575\n+300 click left 757 575\n"
            "+300 move 209 504\n"
            "+300 key 0\n" + until("key 30 2101") +
            // Over the scene the same digit uses that hot key: Slash is cast.
            "+300 move 100 250\n+300 key 0\n" + until("pf6 ") +
            // Shift-click on that hot key (the row's last) picks it up; a click on the empty fifth
            // moves it there.
            "+300 move 725 575\n+200 keydown SHIFT\n+100 click left 725 575\n+100 keyup SHIFT\n"
            "+300 move 540 575\n+200 click left 540 575\n" + until("key 25 2101") +
            // The life page and its row Crafts: a right click on Fishing uses it at once; Cooking
            // wants a figure: without a selection it waits in a targeting mode (Esc leaves it).
            "+300 move 309 157\n+200 click left 309 157\n"
            "+300 move 217 188\n+200 click left 217 188\n"
            "+300 move 209 504\n+200 click right 209 504\n" + until("pf2 570010") +
            "+300 move 247 504\n+200 click right 247 504\n" + until("desc pf 570020") +
            "+300 key ESCAPE\n"
            // Aimed again, the click on the Tutor (an NPC) uses it there and selects the Tutor; then
            // Cooking goes straight to the selected NPC, and after a click on the hero's portrait to
            // the hero by its player number. Digging goes to the cell under the mouse (the hero
            // stands on 50, 50).
            "+300 click right 247 504\n"
            "+300 move 46 340\n+200 click left 46 340\n" + until("pf 570020 3001#") +
            "+300 move 247 504\n+200 click right 247 504\n" + until("pf2 570020 3001#") +
            "+300 move 40 40\n+200 click left 40 40\n"
            "+300 move 247 504\n+200 click right 247 504\n" + until("pf2 570020 101") +
            "+300 move 285 504\n+200 click right 285 504\n" + until("pf2 570080 47 44") +
            // Shift-click on the Herb puts its link into the chat line; Enter says it. (Resting on
            // it asks for its description again: ten more seconds have passed on the wall clock.)
            "+300 wallclock 11\n"
            "+300 move 482 220\n+200 keydown SHIFT\n+100 click left 482 220\n+100 keyup SHIFT\n"
            "+300 key ENTER\n" + until("say ") +
            // The skill window closed by its X, the offer bar under it (362, 458) shows Slash: a click
            // takes it up, a click on the empty second hot key of page 2 puts it there. While it is
            // carried the server takes Slash, before it in its group, off the page: Stab is still
            // the skill dropped.
            "+300 move 385 125\n+200 click left 385 125\n"
            "+300 move 375 475\n+200 click left 375 475\n"
            "p2 title stab_carried\n+0 until " + serverLog + " demo: answered say_\n"
            "p30 move 429 575\n+200 click left 429 575\n" + until("key 22 2102") +
            // Stab on its key, the server teaches Jab after it, puts Jab on hot key 23 and takes
            // Stab off the page: Jab moves up into Stab's place, and its key goes with it, so that
            // '3' over the scene uses Jab.
            "+0 until " + m_game.Path() + "/record.txt 50_ff_ff_ff_ff_36_08_00_00_\n"
            "+300 move 100 250\n+300 key 3\n" + until("pf2 2103") +
            // Looking at the Tutor opens its learn window (30, 35). The row without a description
            // asks for it on each click; Learn does nothing while the money is one short, and once
            // the second answer has brought it, Learn sends the row's group to the teacher.
            "+300 move 46 340\n+200 click left 46 340\n" + until("look 3001#") +
            "+500 move 100 122\n+200 click left 100 122\n" + until("desc skill 2100") +
            "+300 move 249 334\n+200 click left 249 334\np9 shot " + shortShot + "\n"
            "+300 move 100 122\n+200 click left 100 122\n"
            "+0 until " + serverLog + " answered desc skill 2100 (group 5)\n"
            "p9 shot " + paidShot + "\n"
            "+300 move 249 334\n+200 click left 249 334\n" + until("learn 3001# !! 2100") +
            // Archery is at the top level: Learn does nothing.
            "+300 move 100 142\n+200 click left 100 142\n" + until("desc skill 5100") +
            "+300 move 249 334\n+200 click left 249 334\n"
            // A click on the Wolf 1a2c (five cells up) walks the hero toward it; the Wolf leaves
            // and Mira comes into its record. Three seconds of the program's clock later the hero
            // has neither walked on to Mira nor struck her.
            "+300 move 430 402\n+200 click left 430 402\n" + until("go2 50,50") +
            "+0 until " + m_game.Path() + "/record.txt 69_00_f3_02_00_00_\n"
            "+200 clock 1000\np10 move 300 250\n+200 clock 1000\np10 move 301 250\n+200 clock 1000\np10 move 300 250\n"
            // The bag's expiry warning is not repeated before five minutes of the wall clock have
            // passed, then it is (and fades in again over 32 frames).
            "p9 shot " + shot("expiry_waiting") + "\n+100 wallclock 300\np35 shot " + shot("expiry_again") + "\n"
            "+500 quit\n";
    }, gmWithRecords);
    // The expiry warning, shown as the hero entered, is not repeated before five minutes of the
    // wall clock have passed; then it is.
    const Shot expiryWaiting(shot("expiry_waiting")), expiryAgain(shot("expiry_again"));
    for (const Shot* s : {&expiryWaiting, &expiryAgain}) ASSERT_TRUE(s->Valid());
    EXPECT_LT(Banner(expiryWaiting), 100);
    EXPECT_GT(Banner(expiryAgain), 3000);
    // Hot key 3 (its icon in 452..484, 554..586 of the lower bar): Slash's red where the Herb's
    // dark green was, then neither once the key is emptied.
    const Shot keySkill(shot("hot_key_skill")), keyEmpty(shot("hot_key_empty"));
    for (const Shot* s : {&keySkill, &keyEmpty}) ASSERT_TRUE(s->Valid());
    auto inKey3 = [](const Shot& s, int32_t colour) {
        const uint32_t c = imgcodec::StandardRgb(colour);
        int n = 0;
        for (int y = 554; y < 586; ++y)
            for (int x = 452; x < 484; ++x) {
                const uint32_t p = s.Pixel(x, y);
                bool near = true;
                for (int shift : {0, 8, 16}) near = near && std::abs(int(p >> shift & 255) - int(c >> shift & 255)) <= 12;
                n += near ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(inKey3(keySkill, imgcodec::kRed), 300);
    EXPECT_LT(inKey3(keySkill, imgcodec::kDarkGreen), 30);
    EXPECT_LT(inKey3(keyEmpty, imgcodec::kRed), 30);
    EXPECT_LT(inKey3(keyEmpty, imgcodec::kDarkGreen), 30);
    const std::vector<std::string> lines = KeysRunLines(log);
    EXPECT_EQ(lines, (std::vector<std::string>{"desc pf 2101", "key 3 2101", "key 3 0", "key 30 2101", "pf6 2101", "key 30 0",
                                               "key 25 2101", "desc pf 570010", "pf2 570010",
                                               "desc pf 570020", "pf 570020 3001#", "pf2 570020 3001#", "pf2 570020 101",
                                               "desc pf 570080", "pf2 570080 47 44", "desc 500#",
                                               // The link: name colour, [name]=owner's number,item id,0
                                               "say \\x09*16776960,[Herb]=101,1280,0\\x09/", "key 22 2102", "pf2 2103",
                                               "look 3001#", "desc skill 2100", "desc skill 2100", "learn 3001# !! 2100",
                                               "desc skill 5100"}))
        << log;
    // One walk toward the Wolf, none on toward Mira, and no stroke at anyone.
    EXPECT_EQ(SentLines(log, "go2").size(), 1u) << log;
    EXPECT_TRUE(SentLines(log, "kill").empty()) << log;
    // The learn window's cost lines (x 58..263, y 347..395): red while the money is one short,
    // plain once it is there.
    const Shot shortOfMoney(shortShot), paid(paidShot);
    ASSERT_TRUE(shortOfMoney.Valid());
    ASSERT_TRUE(paid.Valid());
    auto reds = [](const Shot& s) {
        int n = 0;
        for (int y = 347; y < 395; ++y)
            for (int x = 58; x < 263; ++x) {
                const uint32_t p = s.Pixel(x, y);
                n += (p >> 16 & 255) > 0xC0 && (p >> 8 & 255) < 0x40 && (p & 255) < 0x40;
            }
        return n;
    };
    EXPECT_GT(reds(shortOfMoney), 20);
    EXPECT_EQ(reds(paid), 0);
    // The row's skills (x 54.., y 423..456): Slash, sent while the window was open, in the first
    // cell (red); Stab, sent before it opened, left no trace (no red or orange in the second).
    auto warm = [&](int left, int right) {
        int n = 0;
        for (int y = 423; y < 456; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = paid.Pixel(x, y);
                n += (p >> 16 & 255) > 0xC0 && (p & 255) < 0x40;
            }
        return n;
    };
    EXPECT_GT(warm(54, 87), 300);
    EXPECT_EQ(warm(92, 125), 0);
}

}  // namespace

namespace {

// The seasonal scene in the real program (tools/testserver/scenarios/seasonal.scenario): on map
// 104 with the calendar at 24 December, the six emitters' particles fall over the game area; the
// script then moves the program's clock three minutes on, and the crossing comes in from the
// right edge or the bottom. Pictures: seasonal_snow.png and seasonal_crossing_1.png to _6.png in
// the build folder.
TEST_F(PlayerRoad, SnowFallsOnTheSeasonalMapAndTheCrossingPassesEveryThreeMinutes) {
    const std::string snow = std::string(TOVARIN_BUILD_DIR) + "/seasonal_snow.png";
    auto crossing = [](int i) { return std::string(TOVARIN_BUILD_DIR) + "/seasonal_crossing_" + std::to_string(i) + ".png"; };
    ::setenv("TZ", "UTC", 1);
    const std::string log = PlayRoad(Scenario("seasonal.scenario"), [&](const std::string& serverLog) {
        // The crossing moves a few pixels a frame, so where it is in a picture depends on the frame
        // rate: one from the right passes under the menu column first, one from the bottom later
        // under the chat area's shading. Pictures every fifteen frames catch it in the open.
        std::string script = "0 date 1798113600\n" +   // 2026-12-24 12:00:00
            EnterTheGame(serverLog) +
            "p46 shot " + snow + "\n"
            "+500 clock 180000\n";
        for (int i = 1; i <= 6; ++i) script += "p15 shot " + crossing(i) + "\n";
        script += "+300 quit\n";
        return script;
    });
    EXPECT_NE(log.find("demo: entered the game as Nova"), std::string::npos) << log;
    const Shot before(snow);
    ASSERT_TRUE(before.Valid());
    const std::vector<int32_t> flakes = {mkgame::ParticleColour()}, deer = {mkgame::CrossingColour()};
    // Particles spread over the game area: some in at least three of its four quarters.
    int quarters = 0;
    for (int q = 0; q < 4; ++q) quarters += before.CountColours(flakes, q % 2 * 400, q / 2 * 300, q % 2 * 400 + 400, q / 2 * 300 + 300) > 0;
    EXPECT_GE(quarters, 3);
    EXPECT_GT(before.CountColours(flakes, 0, 0, 800, 600), 100);
    // The crossing's box (120 x 60) is new in the later pictures.
    int most = 0;
    for (int i = 1; i <= 6; ++i) {
        const Shot after(crossing(i));
        ASSERT_TRUE(after.Valid()) << i;
        most = std::max(most, after.CountColours(deer, 0, 0, 800, 600));
    }
    EXPECT_GT(most, before.CountColours(deer, 0, 0, 800, 600) + 1500);
}

}  // namespace

namespace {

// Map points in the real program (tools/testserver/scenarios/map_point.scenario): the hero
// enters mkgame's map 80 on (31, 31), a cell from its map point 1 at (30, 30), and the hero's
// automation tells the server, the line ending LF CR as the server has always read it.
TEST_F(PlayerRoad, AHeroNextToAMapPointTellsTheServer) {
    const std::string log = PlayRoad(Scenario("map_point.scenario"), [&](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
            "+0 until " + serverLog + " line: happen 1 80 30 30\n"
            "+200 quit\n";
    }, {}, {"--timeout", kServerSeconds});
    const std::vector<std::string> lines = SentLines(log, "happen");
    ASSERT_FALSE(lines.empty()) << log;
    EXPECT_EQ(lines[0], "happen 1 80 30 30\\x0a\\x0d");
}

// The point-card consignment, the ingot exchange and the item mall (mall.scenario). The sale
// form opens on entering at (190, 100): 50 points, 8 hours and a price of 10,000 typed into the
// box send the sale; the server answers with the market page at (230, 70), where entry 12 was
// taken off again, so the second row's buy button buys 13; the answer is the own page, whose
// waiting entry only refuses and the finished one takes out; then the server tells that the
// running one finished and the waiting one runs: their rows take out and cancel at once.
// The cancel is answered with the ingot exchange at (300, 200) (rate 10, a balance of 12,345
// hundredths): 2 ingots and 50 hundredths exchange 250; the answer is the item mall at (30,
// 50). Its pets tab lists three goods; the tonic's icon shows the detail view, whose only live
// buy button is the second (price B); the count arrow makes 2, three presses back stop at 1.
// The notices button lists two titles; two quick clicks open the second; the help view; the web
// button hands play.ini's Shop address to the browser (a recorder on the PATH). Pictures of the
// consignment's three pages, the exchange and the mall's four views are kept in the build
// folder (mall_*.png).
TEST_F(PlayerRoad, TheConsignmentPutsUpPointsBuysAndLooksAfterTheOwnOnes) {
    BrowserRecorder browser;
    auto path = [](const char* shot) { return std::string(TOVARIN_BUILD_DIR) + "/mall_" + shot + ".png"; };
    const char* const shots[] = {"sale", "market", "own", "exchange", "detail", "catalogue", "notice", "help"};
    for (const char* shot : shots) std::filesystem::remove(path(shot));
    auto shoot = [&](const char* shot) { return "+300 move 400 560\np9 shot " + path(shot) + "\n"; };
    const std::string seen = PlayRoad(Scenario("mall.scenario"), [&](const std::string& log) {
        auto until = [&](const std::string& line) { return "+0 until " + log + " line: " + line + "\n"; };
        return EnterTheGame(log) +
            "p61 click left 237 252\n"      // 50 points
            "+300 click left 237 357\n"       // 8 hours
            "+300 click left 350 414\n"       // the price box
            "+200 text 10000\n" + shoot("sale") +
            "+300 click left 262 458\n" + until("consign sale 50 28800 10000") + "+700 move 400 560\n" + shoot("market") +
            "+300 click left 499 232\n" + until("consign buy 13") + "+700 move 400 560\n" + shoot("own") +
            "+300 click left 499 277\n"
            "+300 click left 499 187\n" + until("consign get 21") +
            "+0 until " + log + " demo: answered consign get 21 (group 3)\n"
            "+300 click left 499 232\n" + until("consign get 22") +   // 22 finished since: take out
            "+300 click left 499 277\n" + until("consign cancel 23") +   // 23 runs since
            // The exchange: the ingot box, 2, the hundredths box, 50, a picture, Exchange.
            "+700 click left 397 419\n"
            "+200 text 2\n"
            "+300 click left 463 419\n"
            "+200 text 50\n" + shoot("exchange") +
            "+300 click left 500 474\n" + until("bank exchange 250") +
            // The mall: the pets tab, the tonic's icon, buy 2, count up, buy 2, three times down, buy 2.
            "+700 click left 240 140\n" + until("buyitem 3") +
            "+700 click left 72 184\n" + until("buyitem desc 3 0") + "+500 move 400 560\n" + shoot("detail") +
            "+300 click left 735 460\n" + until("buyitem 3 0 1") +
            "+300 click left 700 407\n"
            "+300 click left 735 460\n" + until("buyitem 3 0 2") +
            "+300 click left 630 407\n+200 click left 630 407\n+200 click left 630 407\n"
            "+300 click left 735 460\n"
            // The notices, the second title opened by two quick clicks, the help, the web button.
            "+300 click left 640 140\n" + until("buyitem notice") + "+500 move 400 560\n" + shoot("catalogue") +
            "+300 click left 640 240\n+150 click left 640 240\n" + shoot("notice") +
            "+300 click left 715 140\n" + shoot("help") +
            "+300 click left 550 104\n"
            "+0 until " + browser.opened + " Shop.html\n"
            "+300 quit\n";
    });
    EXPECT_EQ(seen.find("FAIL"), std::string::npos) << seen;
    std::vector<std::string> sent;
    for (const std::string& line : LinesAfterEntering(seen))
        if (line.rfind("consign", 0) == 0 || line.rfind("bank", 0) == 0 || line.rfind("buyitem", 0) == 0) sent.push_back(line);
    EXPECT_EQ(sent, (std::vector<std::string>{"consign sale 50 28800 10000", "consign buy 13", "consign get 21",
                                              "consign get 22", "consign cancel 23", "bank exchange 250", "buyitem 3", "buyitem desc 3 0",
                                              "buyitem 3 0 1", "buyitem 3 0 2", "buyitem 3 0 1", "buyitem notice"}))
        << seen;
    std::ifstream in(browser.opened);
    std::string url;
    std::getline(in, url);
    EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(mkgame::GameFolderOptions().webPort) + "/Shop.html");

    const Shot sale(path("sale")), market(path("market")), own(path("own")), exchange(path("exchange")),
        detail(path("detail")), catalogue(path("catalogue")), notice(path("notice")), help(path("help"));
    for (const Shot* s : {&sale, &market, &own, &exchange, &detail, &catalogue, &notice, &help}) ASSERT_TRUE(s->Valid());
    auto count = [](const Shot& s, int left, int top, int right, int bottom, auto test) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = s.Pixel(x, y);
                n += test(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)) ? 1 : 0;
            }
        return n;
    };
    // The sale form's price (black digits in the box) and the two lists' rows (black values).
    auto dark = [](int r, int g, int b) { return r < 0x40 && g < 0x40 && b < 0x40; };
    EXPECT_GT(count(sale, 190 + 158, 100 + 311, 190 + 383, 100 + 327, dark), 10);
    EXPECT_GT(count(market, 230 + 12, 70 + 104, 230 + 250, 70 + 192, dark), 20);
    EXPECT_EQ(count(market, 230 + 12, 70 + 192, 230 + 250, 70 + 236, dark), 0);   // two rows only
    EXPECT_GT(count(own, 230 + 12, 70 + 192, 230 + 250, 70 + 236, dark), 20);     // the third row
    // White text, and the tonic's red icon (mkgame's item 600).
    auto white = [](int r, int g, int b) { return r > 0xE0 && g > 0xE0 && b > 0xE0; };
    auto red = [](int r, int g, int b) { return r > 0xC0 && g < 0x40 && b < 0x40; };
    EXPECT_GT(count(exchange, 383, 410, 413, 428, white), 4);           // 2 in the ingot box
    EXPECT_GT(count(detail, 535, 168, 565, 198, red), 300);             // the tonic's icon in the detail
    EXPECT_GT(count(detail, 530, 228, 750, 330, white), 50);            // its long description
    EXPECT_GT(count(detail, 110, 165, 470, 260, white), 50);            // the goods rows
    EXPECT_GT(count(catalogue, 530, 216, 750, 248, white), 20);         // two notice titles
    EXPECT_EQ(count(catalogue, 530, 252, 750, 330, white), 0);
    EXPECT_GT(count(notice, 530, 252, 750, 330, white), 20);            // the opened notice's text
    EXPECT_EQ(count(help, 110, 165, 470, 260, white), 0);               // no goods in the help view
}

}  // namespace

namespace {

// The scene layer in the real program (tools/testserver/scenarios/scene.scenario): the hero on
// mkgame's scene map 31 at (50, 50), a tree on the tile of cell (52, 48) with two monsters in
// front of it, and with Alt held the names in the marker table's colours: the marker-129 "Wolf"
// in 0xFFC800, the marker-4 "Boar" in 0xFF0000, "Sage(3)" cut before its bracket and followed by
// the marker-132 icon, no name for the stealthed "Shade" while the hero's own shows. The PNG
// shots are kept in the build folder (scene_*.png) to look at.
TEST_F(PlayerRoad, TheSceneDrawsStandingObjectsAndAltShowsTheNamesInTheirMarkersColours) {
    auto path = [](const char* shot) { return std::string(TOVARIN_BUILD_DIR) + "/scene_" + shot + ".png"; };
    for (const char* shot : {"plain", "alt"}) std::filesystem::remove(path(shot));
    PlayRoad(Scenario("scene.scenario"), [&](const std::string& log) {
        return EnterTheGame(log) +
            "p46 move 700 100\n"
            "p6 shot " + path("plain") + "\n"
            "+200 keydown ALT\n"
            "p9 shot " + path("alt") + "\n"
            "+200 keyup ALT\n"
            "+200 quit\n";
    }, {}, {"--timeout", kServerSeconds});
    const Shot plain(path("plain")), alt(path("alt"));
    ASSERT_TRUE(plain.Valid());
    ASSERT_TRUE(alt.Valid());
    auto count = [](const Shot& s, uint32_t rgb, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = s.Pixel(x, y);
                bool near = true;
                for (int shift : {0, 8, 16}) near = near && std::abs(int(p >> shift & 255) - int(rgb >> shift & 255)) <= 12;
                n += near ? 1 : 0;
            }
        return n;
    };
    // The tree (48 x 96, standing on its tile's point) shows beside the hero.
    EXPECT_GT(count(plain, mkgame::TreeColour(), 490, 250, 560, 370), 300);
    // Alt: the names in their marker colours, the gauges over the monsters and the icon after the
    // shortened "Sage" (the monsters wander, so the world area below the status panels is counted).
    // In this game folder's art a gauge shows its empty columns in the cover's dark grey, and the
    // scenario's monsters report no life, so each shows a whole grey bar; without Alt they carry
    // none (the red head bars show either way, so red does not tell the two pictures apart).
    const auto world = [&](const Shot& s, uint32_t rgb) { return count(s, rgb, 0, 160, 680, 580); };
    EXPECT_GT(world(alt, 0xFFC800), 8);   // Wolf and Bat
    EXPECT_GT(world(alt, 0xFF0000), 8);   // Boar
    EXPECT_GT(world(alt, imgcodec::StandardRgb(imgcodec::kGold)), world(plain, imgcodec::StandardRgb(imgcodec::kGold)) + 20);
    const uint32_t cover = imgcodec::StandardRgb(imgcodec::kDarkGrey);
    EXPECT_GT(world(alt, cover), world(plain, cover) + 100);
    EXPECT_EQ(count(alt, 0x00FF00, 400, 216, 460, 234), 0);       // no name for Shade
    // The Elder's task offers were scanned as its records brought them: the offer with the open
    // quest 10 stands last and gives the hero's own task mark (gold), not the task-table mark
    // (orange) that a scan of offers reordered under it would leave.
    const uint32_t own = imgcodec::StandardRgb(imgcodec::kGold), table = imgcodec::StandardRgb(imgcodec::kOrange);
    // The Elder (48, 52) stands up and left of the hero, its mark over its head; it may wander a cell.
    EXPECT_GT(count(plain, own, 250, 30, 470, 200), 300);
    EXPECT_EQ(count(plain, table, 250, 30, 470, 200), 0);
}

}  // namespace
