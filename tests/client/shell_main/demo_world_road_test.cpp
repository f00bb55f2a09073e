// The demo as a newcomer meets it: the demo server with its world on (testserver --world, --web)
// and a game folder of mkgame, run twice. The pages of the road in are kept as pictures in the
// build folder (demo_pages/) for a person to look at.
#include <signal.h>
#include <unistd.h>

#include "client/map/world_map_wnd.h"
#include "tests/client/shell_main/player_road.h"

namespace {

// The bag window (E) stands at (450, 130); its first cell, the herbs', spans (463, 202) to
// (499, 238). A hovered cell's box hangs below the cell, centred under it.
constexpr const char* kHerbCell = "481 220";
constexpr const char* kHerbCellNearby = "483 222";
constexpr int kCountLeft = 463, kCountTop = 202, kCountRight = 499, kCountBottom = 238;
constexpr int kTextLeft = 412, kTextTop = 246, kTextRight = 600, kTextBottom = 284;
constexpr int kDescriptionPixels = 120;
// Mira's shop stands at (30, 135): its Herb in the first cell, its Ring in the fifth.
constexpr const char* kMiraHerb = "59 224";
constexpr const char* kMiraRing = "211 224";

// Script steps: a click on Mira's figure at `at` ("X Y"), her talk's first answer, until her
// shop opened for the n-th time (the demo server numbers the openings from the second on).
std::string OpenMirasShop(const std::string& serverLog, const std::string& at, int n) {
    const std::string time = n > 1 ? " (" + std::to_string(n) + ")" : "";
    return "p10 move " + at + "\np10 click left " + at + "\n+0 until " + serverLog + " demo: talk of Mira" + time +
           "\np30 move 275 407\np10 click left 275 407\n+0 until " + serverLog + " demo: shop of Mira" + time + "\n";
}

// The pixels of the back of "How many?" (at (309, 245), 182 x 110, the cube colour (0, 1, 1)).
int CountBack(const Shot& s) { return s.CountColours({16 + 6 + 1}, 309, 245, 491, 355); }

class DemoWorldRoad : public PlayerRoad {
protected:
    // The demo server as scripts/demo runs it: the world on, the account kept in `account`, the
    // game folder's web/ served for the servers' load states.
    std::unique_ptr<ScriptedServer> StartDemo(const std::string& name) {
        auto server = std::make_unique<ScriptedServer>(
            name, m_scenario,
            std::vector<std::string>{"--timeout", kServerSeconds, "--world", m_account, "--web", m_game.Path() + "/web"});
        return server;
    }
    // The web port the server logged.
    static int WebPort(const ScriptedServer& server) {
        const std::string log = server.Log();
        const size_t at = log.find(" on port ", log.find("web: serving "));
        return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + 9);
    }
    // play.ini's load-state address points at the server's web port.
    static Prepare PointAtWeb(int webPort) {
        return [webPort](const std::string& game) {
            const std::string address = "http://127.0.0.1:" + std::to_string(webPort) + "/zo.xml";
            WritePrivateProfileString("URLLINK", "ServerLoadAddr", address.c_str(), (game + "/play.ini").c_str());
        };
    }
    std::string ShotLine(const std::string& page) const { return "shot " + m_game.Path() + "/" + page + ".png\n"; }
    // Keeps a page's picture in the build folder's demo_pages/.
    void Keep(const std::string& page) {
        const std::string kept = TOVARIN_BUILD_DIR "/demo_pages";
        std::filesystem::create_directories(kept);
        std::error_code ec;
        std::filesystem::copy_file(m_game.Path() + "/" + page + ".png", kept + "/" + page + ".png",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << page << ": " << ec.message();
    }

    const std::string m_account = std::filesystem::absolute("demo_account.txt").string();
};

// A newcomer's two runs of the demo. The first: the server list shows the servers open (their
// load states came from the demo's web folder); a first login with the agreement; Nova is made
// and taken into the game, where the hero has its values and its bag; a typed line comes back
// in the chat list and as a bubble; a click on Mira opens her talk, its first answer her shop,
// and a tonic bought lands in the bag for its price; W shows the status page with the hero's
// values. The second run, on the kept folder and account: no agreement, Nova is still there and
// enters the game.
TEST_F(DemoWorldRoad, ANewcomersTwoRunsOfTheDemo) {
    std::filesystem::remove(m_account);
    auto type = [](const std::string& text) { return "+300 key ENTER\n+150 text " + text + "\n+150 key ENTER\n"; };
    std::string keptSettings;
    {
        auto server = StartDemo("demo_world");
        ASSERT_GT(server->Port(), 0);
        const int web = WebPort(*server);
        ASSERT_GT(web, 0) << server->Log();
        const std::string log = server->LogPath();
        const std::string script =
            "500 move 400 300\n"
            "+0 until " + log + " web: GET /zo.xml 200\n"
            "+800 " + ShotLine("server_list") +
            "+300 click left 745 477\n"
            "+800 text Tester\n"
            "+200 key TAB\n"
            "+200 text Pass123\n"
            "+300 " + ShotLine("login") +
            "+200 key ENTER\n"
            "p31 " + ShotLine("licence") +
            "+300 click left 641 482\n"
            "+300 click left 605 518\n"
            "+0 until " + log + " demo: logged in\n"
            "p46 " + ShotLine("select") +
            "+300 click left 740 536\n"
            "p31 text Nova\n"
            "+300 " + ShotLine("creation") +
            "+300 click left 740 488\n"
            "+0 until " + log + " demo: created Nova\n"
            "p46 click left 615 254\n"
            "+300 key ENTER\n"
            "+0 until " + log + " demo: entered the game\n"
            "p76 " + ShotLine("game") + type("hello there") +
            "+0 until " + log + " demo: chat on channel 6\n"
            "+800 " + ShotLine("chat") +
            // Mira stands two cells right of the hero.
            "+300 move 526 270\n+200 click left 526 270\n"
            "+0 until " + log + " demo: talk of Mira\n"
            "+800 " + ShotLine("talk") +
            "+300 move 275 407\n+200 click left 275 407\n"
            "+0 until " + log + " demo: shop of Mira\n"
            "p31 " + ShotLine("shop") +
            // The tonic (the third goods), then OK.
            "+300 click left 134 224\n+300 click left 96 460\n"
            "+0 until " + log + " demo: sold 1 Tonic\n"
            "+800 " + ShotLine("bought") +
            "+300 key W\n"
            "p31 " + ShotLine("status") +
            // The world map on the hero's map, then Esc: map 80 lies in no region, so the
            // overview shows.
            "+300 key M\n"
            "p31 " + ShotLine("world_map") +
            "+300 key ESCAPE\n"
            "p31 " + ShotLine("world_map_back") +
            "+300 quit\n";
        EXPECT_EQ(RunClient(*server, script, PointAtWeb(web)), 0);
        for (const char* page : {"server_list", "login", "licence", "select", "creation", "game", "chat", "talk", "shop",
                                 "bought", "status", "world_map", "world_map_back"})
            Keep(page);
        const std::string seen = server->Log();
        EXPECT_NE(seen.find("demo: created Nova in slot 3"), std::string::npos) << seen;
        EXPECT_NE(seen.find("line: buy 2f1# 3 1\n"), std::string::npos) << seen;
        EXPECT_NE(seen.find("demo: sold 1 Tonic, money 4880"), std::string::npos) << seen;

        // The server list: Tovarin-1 "Free" in green, Tovarin-2 "Good" in yellow, no "Full".
        const Shot list(m_game.Path() + "/server_list.png");
        ASSERT_TRUE(list.Valid());
        auto colour = [](uint32_t want) {
            return [want](uint32_t p) {
                for (int shift : {0, 8, 16})
                    if (std::abs(int(p >> shift & 255) - int(want >> shift & 255)) > 24) return false;
                return true;
            };
        };
        auto count = [](const Shot& s, int l, int t, int r, int b, const std::function<bool(uint32_t)>& test) {
            int n = 0;
            for (int y = t; y < b; ++y)
                for (int x = l; x < r; ++x) n += test(s.Pixel(x, y));
            return n;
        };
        EXPECT_GT(count(list, 600, 176, 640, 192, colour(0x00FE00)), 20);
        EXPECT_GT(count(list, 600, 198, 640, 214, colour(0xFFFF00)), 20);
        EXPECT_EQ(count(list, 600, 170, 650, 460, colour(0xFF0000)), 0);

        // The typed line: in the chat list above the tabs and as a bubble over the hero.
        const Shot game(m_game.Path() + "/game.png"), chat(m_game.Path() + "/chat.png");
        ASSERT_TRUE(game.Valid() && chat.Valid());
        auto bright = [](uint32_t p) { return (p >> 16 & 255) > 0xC0 && (p >> 8 & 255) > 0xC0 && (p & 255) > 0xC0; };
        EXPECT_GT(count(chat, 120, 532, 360, 546, bright), count(game, 120, 532, 360, 546, bright) + 30);
        EXPECT_GT(count(chat, 380, 178, 480, 194, bright), count(game, 380, 178, 480, 194, bright) + 30);
        // The talk's two answers, and the tonic (a red icon) in the sixth cell of the bag.
        const Shot talk(m_game.Path() + "/talk.png"), shop(m_game.Path() + "/shop.png"),
            bought(m_game.Path() + "/bought.png");
        ASSERT_TRUE(talk.Valid() && shop.Valid() && bought.Valid());
        EXPECT_GT(count(talk, 200, 400, 360, 432, bright), 100);
        auto red = [](uint32_t p) { return (p >> 16 & 255) > 0xB0 && (p >> 8 & 255) < 0x60 && (p & 255) < 0x60; };
        EXPECT_LT(count(shop, 616, 204, 648, 236, red), 50);
        EXPECT_GT(count(bought, 616, 204, 648, 236, red), 300);
        // The status page: health, mana and the attack, defence and magic rows filled in.
        const Shot status(m_game.Path() + "/status.png");
        ASSERT_TRUE(status.Valid());
        EXPECT_GT(count(status, 570, 322, 632, 456, bright), 300);
        // Esc from the world map's view of map 80: the overview page (mkgame's colour 24), not
        // the empty page of a region (17).
        const Shot mapView(m_game.Path() + "/world_map.png"), back(m_game.Path() + "/world_map_back.png");
        ASSERT_TRUE(mapView.Valid() && back.Valid());
        EXPECT_GT(back.CountColours({24}, 4, 300, 60, 400), 5000);
        EXPECT_EQ(back.CountColours({17}, 4, 300, 60, 400), 0);
        keptSettings = ReadText(m_game.Path() + "/kv.ini");
    }
    ASSERT_NE(keptSettings.find("FirstLogin=0"), std::string::npos) << keptSettings;

    // The second run: the folder keeps its settings (as scripts/demo keeps it), the server reads
    // the kept account.
    auto server = StartDemo("demo_world2");
    ASSERT_GT(server->Port(), 0);
    const int web = WebPort(*server);
    const std::string log = server->LogPath();
    const int port = server->Port();
    const Prepare keep = [&](const std::string& game) {
        std::ofstream(game + "/kv.ini", std::ios::binary) << keptSettings;
        mkgame::GameFolderOptions options;
        options.port = port;
        options.webPort = web;
        options.samples = false;
        options.keepSettings = true;
        std::string error;
        EXPECT_TRUE(mkgame::MakeGameFolder(game, options, &error)) << error;
    };
    const std::string script =
        "500 move 400 300\n"
        "+300 click left 745 477\n"
        // The account is remembered: the password field has the focus.
        "+800 text Pass123\n"
        "+200 key ENTER\n"
        "+0 until " + log + " demo: logged in\n"
        "p46 " + ShotLine("select_again") +
        "+300 click left 615 254\n"
        "+300 key ENTER\n"
        "+0 until " + log + " demo: entered the game\n"
        "+300 quit\n";
    EXPECT_EQ(RunClient(*server, script, keep), 0);
    Keep("select_again");
    const std::string seen = server->Log();
    EXPECT_NE(seen.find("demo: the world is on; read the account file"), std::string::npos) << seen;
    EXPECT_NE(seen.find("demo: entered the game as Nova on map 80"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("demo: created"), std::string::npos) << seen;
    EXPECT_NE(ReadText(m_game.Path() + "/kv.ini").find("Port=" + std::to_string(port)), std::string::npos);
}

// A newcomer deletes a demo character: the name typed, the question's delete answered, the
// server marks Ardent and the page offers the final delete ("Delete now"), which removes him from
// the kept account. The next start of the demo server on the same account lists Brisk alone, and
// the select page shows no one in Ardent's slot.
TEST_F(DemoWorldRoad, DeletingADemoCharacterRemovesItForGood) {
    std::filesystem::remove(m_account);
    {
        auto server = StartDemo("demo_delete");
        ASSERT_GT(server->Port(), 0);
        const std::string log = server->LogPath();
        const std::string script = LogInFirstTime(log) +
            "p46 " + ShotLine("delete_before") +
            "p10 move 5 5\n"
            "p5 click left 117 355\n"
            "p10 text Ardent\n"
            "p5 key ENTER\n"
            "p10 click left 260 407\n"
            "+0 until " + log + " demo: marked Ardent for deletion\n"
            "p30 " + ShotLine("delete_marked") +
            // The final delete, under the line that says Ardent can be deleted now.
            "p10 click left 126 457\n"
            "+0 until " + log + " demo: deleted Ardent from slot 1\n"
            "p30 " + ShotLine("delete_done") +
            // The page takes the player again: Brisk enters the game.
            "p10 click left 600 380\n"
            "p5 key ENTER\n"
            "+0 until " + log + " demo: entered the game as Brisk\n"
            "p10 quit\n";
        EXPECT_EQ(RunClient(*server, script), 0);
        for (const char* page : {"delete_before", "delete_marked", "delete_done"}) Keep(page);
        const std::string seen = server->Log();
        EXPECT_EQ(SentLines(seen, "DELETE_USER").size(), 2u) << seen;
        EXPECT_EQ(ReadText(m_account).find("Ardent"), std::string::npos) << ReadText(m_account);
    }
    auto server = StartDemo("demo_delete2");
    ASSERT_GT(server->Port(), 0);
    const std::string log = server->LogPath();
    EXPECT_EQ(RunClient(*server, LogInFirstTime(log) + "p46 " + ShotLine("delete_again") + "p10 quit\n"), 0);
    Keep("delete_again");
    const std::string seen = server->Log();
    EXPECT_NE(seen.find("demo: logged in tester (login 1): Brisk\n"), std::string::npos) << seen;
    // Ardent's figure stood on the first slot's preview point: gone on the second run, while
    // Brisk's stands as before.
    const Shot before(m_game.Path() + "/delete_before.png"), again(m_game.Path() + "/delete_again.png");
    ASSERT_TRUE(before.Valid() && again.Valid());
    EXPECT_GT(again.Changed(before, 365, 330, 445, 420), 500);
    EXPECT_LT(again.Changed(before, 590, 330, 650, 420), 200);
}

// An account with no character (every demo character deleted): the login lands on the creation
// page, and the character made there enters the game from the select page.
TEST_F(DemoWorldRoad, AnAccountWithNoCharacterLandsOnTheCreationPage) {
    std::ofstream(m_account) << "# The demo account's characters: slot id body colour name level class mark\n";
    auto server = StartDemo("demo_empty");
    ASSERT_GT(server->Port(), 0);
    const std::string log = server->LogPath();
    const std::string script = LogInFirstTime(log) +
        "p46 " + ShotLine("no_character") +
        "p10 text Nova\n"
        "p10 click left 740 488\n"
        "+0 until " + log + " demo: created Nova in slot 1\n"
        "p45 click left 380 400\n"
        "p10 key ENTER\n"
        "+0 until " + log + " demo: entered the game as Nova\n"
        "p10 quit\n";
    EXPECT_EQ(RunClient(*server, script), 0);
    Keep("no_character");
    const std::string seen = server->Log();
    EXPECT_NE(seen.find("demo: logged in tester (login 1):\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("demo: entered the game as Nova on map 80"), std::string::npos) << seen;
    EXPECT_NE(ReadText(m_account).find(" Nova "), std::string::npos) << ReadText(m_account);
}

// A server that logs the account in and sends no character list at all: the login page, which
// waits for the list, tells the player after a while and takes the login again.
TEST_F(PlayerRoad, ALoginAnsweredWithoutAnyCharacterListIsToldAndCanBeTriedAgain) {
    const std::string handshake = "accept\nhello 1\nkeymsg 1\nloginkey " + m_keyHex + " 1000\nsend\n";
    // The first connection stays open until the client closes it for its next try.
    const std::string scenario = handshake + "expect\nshort 73 02\nsend\nlog logged in without a list\nquiet 200000\n" +
                                 handshake + "expect\nlog the login came again\nsleep 1000\n";
    ScriptedServer server(RunningTestName(), scenario, {"--timeout", kServerSeconds});
    ASSERT_GT(server.Port(), 0);
    const std::string log = server.LogPath();
    const std::string script = LogIn() +
        "+0 until " + log + " logged in without a list\n"
        "p30 shot " + m_game.Path() + "/waiting.png\n"
        // Long enough for any server to have sent its list.
        "+0 clock 11000\n"
        "p30 shot " + m_game.Path() + "/told.png\n"
        "p10 key ENTER\n"
        "+0 until " + log + " the login came again\n"
        "p10 quit\n";
    // A returning player: no agreement first.
    EXPECT_EQ(RunClient(server, script,
                        [](const std::string& game) {
                            WritePrivateProfileString("LOGIN", "FirstLogin", "0", (game + "/kv.ini").c_str());
                        }),
              0);
    const std::string seen = server.Log();
    EXPECT_EQ(SentLines(seen, "LOGIN ").size(), 2u) << seen;
    // The notice's two lines of white text across the middle of the page.
    const Shot waiting(m_game.Path() + "/waiting.png"), told(m_game.Path() + "/told.png");
    ASSERT_TRUE(waiting.Valid() && told.Valid());
    EXPECT_GT(told.Light(300, 380, 700, 440), waiting.Light(300, 380, 700, 440) + 300);
}

// Marking a character that is not in the first slot keeps it selected once the server has
// answered: the page shows its undo ("Keep") and, the demo's wait being none, "Delete now" with
// its line. Brisk (slot 2) is marked and deleted now; Cirrus (slot 3) is marked and kept. Each
// button acts on the marked character, so the server's log names it.
TEST_F(DemoWorldRoad, AMarkedCharacterInTheSecondOrThirdSlotStaysSelected) {
    std::filesystem::remove(m_account);
    ScriptedServer server("demo_mark", SixCharactersScenario(),
                          {"--timeout", kServerSeconds, "--world", m_account});
    ASSERT_GT(server.Port(), 0);
    const std::string log = server.LogPath();
    auto mark = [&](const std::string& at, const std::string& name) { return MarkForDeletion(log, at, name); };
    const std::string script = LogInFirstTime(log) + "p46 move 400 560\n" +
        mark("600 380", "Brisk") + "p10 " + ShotLine("marked_slot2") +
        // "Delete now", under the line that says the character can be deleted now.
        "p10 click left 126 457\n"
        "+0 until " + log + " demo: deleted Brisk from slot 2\n" +
        mark("615 254", "Cirrus") + "p10 " + ShotLine("marked_slot3") +
        // Keep: the undo in the delete button's place.
        "p10 click left 117 355\n"
        "+0 until " + log + " demo: kept Cirrus\n"
        "p10 quit\n";
    EXPECT_EQ(RunClient(server, script), 0);
    for (const char* page : {"marked_slot2", "marked_slot3"}) Keep(page);
    const std::string seen = server.Log();
    EXPECT_EQ(SentLines(seen, "DELETE_USER").size(), 4u) << seen;
    EXPECT_EQ(seen.find("delete refused"), std::string::npos) << seen;
    for (const char* page : {"marked_slot2", "marked_slot3"}) {
        const Shot shot(m_game.Path() + "/" + page + ".png");
        ASSERT_TRUE(shot.Valid()) << page;
        // Line 741 and "Delete now" in their frame at (30, 420), and the Keep button's caption
        // where the delete button stands.
        auto caption = [&](int left, int top, int right, int bottom) {
            int n = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) n += (shot.Pixel(x, y) >> 16 & 255) > 0xC0 && (shot.Pixel(x, y) >> 8 & 255) > 0x80;
            return n;
        };
        EXPECT_GT(shot.Light(35, 424, 215, 441), 60) << page;
        EXPECT_GT(caption(93, 448, 161, 468), 20) << page;
        EXPECT_GT(caption(84, 346, 152, 366), 20) << page;
    }
}

// In the game the bag answers as a newcomer expects: the herb's hover box brings its description
// from the server, and a right click uses one herb: the health rises and the herb's count drops.
// Beside Mira's shop the bag trades only when asked: the shop's X pressed on its rim with a Herb
// held closes the shop and puts the Herb back, and with the bag window dragged under the shop a
// plain click on goods asks nothing. In the chat, where Cid spoke seven lines, the hero's line
// came back and Bob spoke after it, a name's menu asks about the name drawn where it was opened:
// after the wheel turned up over the chat, Cid on the bottom row; turned back down, Bob there;
// after Shift+PgUp (a line up on a page as short as this one), the hero's line there.
TEST_F(DemoWorldRoad, ABagHerbDescribesItselfAndHealsWhenUsed) {
    std::filesystem::remove(m_account);
    // A chat line (record 67 on channel 6, the speaker's id and a link to him).
    const auto chat = [](int id, const std::string& name, const std::string& text) {
        char record[32];
        std::snprintf(record, sizeof record, "67 06 %02x000000 ", id);
        std::string line = record;
        for (unsigned char c : "\t+65535," + name + "=" + std::to_string(id) + "\t-:" + text) {
            char b[4];
            std::snprintf(b, sizeof b, "%02x", c);
            line += b;
        }
        return line + "00";
    };
    // Cid's seven lines while the shop closes; Bob's after the hero's.
    const std::string bob = chat(42, "Bob", "hello");
    std::string cid = "on buy close\n";
    for (int i = 1; i <= 7; ++i) cid += "reply " + chat(43, "Cid", "hi " + std::to_string(i)) + "\n";
    m_scenario.insert(m_scenario.find("\ndemo ") + 1, cid + "on say under\nreply " + bob + "\n");
    auto server = StartDemo("demo_herb");
    ASSERT_GT(server->Port(), 0);
    const std::string log = server->LogPath();
    // Mira stands two cells right of the hero.
    const auto openShop = [&](int n) { return OpenMirasShop(log, "526 270", n); };
    const std::string script = LogInFirstTime(log) +
        "p46 key ENTER\n"
        "+0 until " + log + " demo: entered the game as Ardent\n"
        "p60 key E\n"
        "p30 move " + kHerbCell + "\n"
        "+0 until " + log + " demo: description of Herb\n"
        // The box takes the text that came on the next move over the herb.
        "p10 move " + kHerbCellNearby + "\n"
        "p30 " + ShotLine("herb_hover") +
        "p10 move 700 60\n"
        "p30 " + ShotLine("herb_before") +
        "p10 click right " + kHerbCell + "\n"
        "+0 until " + log + " demo: used a Herb\n"
        "p10 move 700 60\n"
        "p30 " + ShotLine("herb_used") +
        // The bag closed, Mira's shop opens it again beside her shop (at (30, 135)).
        "p10 key E\n" + openShop(1) +
        // A Herb of the bag held on the pointer, the shop's X (at (223, 151), 16 x 16) pressed on
        // its rim: the shop closes and the Herb goes back to its cell; no sell count.
        "p5 move " + kHerbCell + "\np5 click left " + kHerbCell + "\np5 move 223 159\np5 click left 223 159\n"
        "+0 until " + log + " demo: the shop closed\n"
        "p20 move 600 510\n"
        "p10 " + ShotLine("herb_held_closed") + openShop(2) +
        // The bag window dragged under the shop's right half, the shop clicked to the front, a
        // plain click on its Ring: no "How many?", and Enter then buys nothing (the chat line
        // typed after it reaches the server once whatever Enter sent has).
        "p5 move 520 140\np5 down left 520 140\np5 move 400 140\np5 move 240 140\np5 up left 240 140\n"
        "p5 move 60 180\np5 click left 60 180\n"
        "p5 move " + kMiraRing + "\np5 click left " + kMiraRing + "\n"
        "p20 move 600 510\n"
        "p10 " + ShotLine("herb_bag_under") +
        "p5 key ENTER\np5 click left 200 577\np5 text under\np5 key ENTER\n"
        "+0 until " + log + " line: say under\n" + UntilReceived(bob) +
        // The bottom row's name (the chat's rows, 19 pixels from 419, name after the channel
        // icon at 90), its menu (opened at the row's top held to 498), the menu's fourth row:
        // three turns of the wheel show the page two lines up, Cid's last line at the bottom;
        // two turns back bring the newest lines, Bob's at the bottom.
        "p5 wheel 1 150 480\np5 wheel 1 150 480\np5 wheel 1 150 480\n"
        "p5 move 100 540\np5 click right 100 540\np5 move 130 561\np5 click left 130 561\n"
        "+0 until " + log + " line: desc char 43\n"
        "p5 wheel -1 150 480\np5 wheel -1 150 480\n"
        "p5 move 100 540\np5 click right 100 540\np5 move 130 561\np5 click left 130 561\n"
        "+0 until " + log + " line: desc char 42\n"
        "p5 keydown SHIFT\np5 key PAGEUP\np5 keyup SHIFT\n"
        "p5 move 100 540\np5 click right 100 540\np5 move 130 561\np5 click left 130 561\n"
        "+0 until " + log + " line: desc char 5\n"
        "p10 quit\n";
    EXPECT_EQ(RunClient(*server, script, RecordReceived), 0);
    for (const char* page : {"herb_hover", "herb_before", "herb_used", "herb_held_closed", "herb_bag_under"}) Keep(page);
    const std::string seen = server->Log();
    EXPECT_NE(seen.find("demo: used a Herb, 4 left, health 360"), std::string::npos) << seen;
    // Nothing was bought nor sold in Mira's shop.
    EXPECT_EQ(SentLines(seen, "buy "), std::vector<std::string>{"buy close"}) << seen;
    EXPECT_EQ(SentLines(seen, "sell "), std::vector<std::string>{}) << seen;
    // Each menu asked about the name it was opened on: Cid's, Bob's, the hero's.
    EXPECT_EQ(SentLines(seen, "desc char"), (std::vector<std::string>{"desc char 43", "desc char 42", "desc char 5"})) << seen;
    const Shot heldClosed(m_game.Path() + "/herb_held_closed.png"), under(m_game.Path() + "/herb_bag_under.png");
    ASSERT_TRUE(heldClosed.Valid() && under.Valid());
    // The X with a Herb held: the shop closed (its red X is gone), no "How many?", and the Herb is
    // not on the pointer at (600, 510), which looks as it does once the bag lies under the shop.
    EXPECT_GT(under.CountColours({imgcodec::kRed}, 223, 151, 239, 167), 50);
    EXPECT_EQ(heldClosed.CountColours({imgcodec::kRed}, 223, 151, 239, 167), 0) << "the X did not close the shop";
    EXPECT_LT(CountBack(heldClosed), 100) << "the X with a Herb held asked how many";
    EXPECT_EQ(heldClosed.Changed(under, 570, 480, 640, 545), 0) << "the Herb stayed on the pointer";
    // A plain click on goods above the bag asks nothing.
    EXPECT_LT(CountBack(under), 100) << "a click on goods above the bag asked how many";
    const Shot hover(m_game.Path() + "/herb_hover.png"), before(m_game.Path() + "/herb_before.png"),
        used(m_game.Path() + "/herb_used.png");
    ASSERT_TRUE(hover.Valid() && before.Valid() && used.Valid());
    // The description's two lines of white text in the box below the herb, right of the item's
    // picture.
    auto white = [](const Shot& shot) { return shot.Light(kTextLeft, kTextTop, kTextRight, kTextBottom); };
    EXPECT_GT(white(hover), white(before) + kDescriptionPixels);
    // The count in the herb's cell changed (5 to 4); the cell's picture did not go.
    EXPECT_GT(used.Changed(before, kCountLeft, kCountTop, kCountRight, kCountBottom), 5);
}

// A crash of the client in a game folder as scripts/demo makes it (a report program beside the
// client: here a stand-in that records how it was started): the report closes with the language
// table's line, not a built-in Chinese one, and the dump's backtrace names the program's own
// functions.
TEST_F(PlayerRoad, ACrashOfTheDemoClientIsReportedInItsLanguageWithNamedFunctions) {
    mkgame::GameFolderOptions options;
    options.port = 1;
    options.samples = false;
    std::string error;
    ASSERT_TRUE(mkgame::MakeGameFolder(m_game.Path(), options, &error)) << error;
    const std::string program = m_game.Path() + "/tovarin";
    for (const auto& [from, to] : {std::pair<std::string, std::string>{TOVARIN_BUILD_DIR "/client/tovarin", program},
                                   {TOVARIN_BUILD_DIR "/tests/platform/crash/report_recorder/report_recorder", m_game.Path() + "/BugReport"}})
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    const std::string up = m_game.Path() + "/up.png", args = m_game.Path() + "/BugReport.args";
    m_game.Write("input.txt", "500 move 400 300\n+300 shot " + up + "\n");
    ::setenv("TOVARIN_INPUT_SCRIPT", (m_game.Path() + "/input.txt").c_str(), 1);
    StartOptions start;
    start.workDir = m_game.Path().c_str();
    const int pid = StartProcess(program.c_str(), {"ran"}, start);
    ::unsetenv("TOVARIN_INPUT_SCRIPT");
    ASSERT_GT(pid, 0);
    // Once the server list is up, the client is struck down.
    for (int waited = 0; waited < 60000 && !std::filesystem::exists(up); waited += 100) usleep(100000);
    ASSERT_TRUE(std::filesystem::exists(up));
    ::kill(pid, SIGSEGV);
    int code = 0;
    ASSERT_EQ(WaitProcess(pid, 60000, &code), WaitResult::Exited);
    for (int waited = 0; waited < 10000 && !std::filesystem::exists(args); waited += 100) usleep(100000);
    const std::string report = ReadText(args);
    ASSERT_FALSE(report.empty());
    const std::string closing = "   Please send this error report!";
    EXPECT_EQ(report.substr(report.size() - closing.size() - 1), closing + std::string(1, '\0')) << report;
    const std::string log = m_game.Read("_log.txt");
    EXPECT_NE(log.find(closing), std::string::npos) << log;
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](char c) { return uint8_t(c) >= 0x80; }), 0) << log;

    // The dump inside the cabinet: its backtrace names the program's functions.
    std::string cabinet;
    for (const auto& entry : std::filesystem::directory_iterator(m_game.Path()))
        if (entry.path().extension() == ".cab") cabinet = entry.path();
    ASSERT_FALSE(cabinet.empty());
    const std::string unpacked = m_game.Path() + "/unpacked";
    std::filesystem::create_directories(unpacked);
    ASSERT_EQ(std::system(("gcab -x -C '" + unpacked + "' '" + cabinet + "' >/dev/null 2>&1").c_str()), 0);
    std::string dump;
    for (const auto& entry : std::filesystem::directory_iterator(unpacked))
        if (entry.path().extension() == ".dmp") dump = ReadText(entry.path());
    const size_t trace = dump.find("Backtrace:\n");
    ASSERT_NE(trace, std::string::npos) << dump;
    const std::string backtrace = dump.substr(trace, dump.find("Memory map:", trace) - trace);
    EXPECT_NE(backtrace.find("WinMain"), std::string::npos) << backtrace;
}

// The mall (the HUD's SHOP button) shows its prices in Gold and Silver, the units of the balance
// that the bag shows above the money (Cash), and the demo server takes them from that balance:
// 20 Gold to start with, a Rope (50) leaves 19 Gold 50 Silver, two Rings (900 each) leave 1 Gold
// 50 Silver, and a third Ring is refused with a line in the chat. The Cash stays as it was.
// Goods bought with a click and OK leave nothing on the pointer, in the mall and in Mira's shop
// (paid in Cash): a click on an empty bag cell and Enter then buy nothing more, and the balance
// and the Cash stay as the one buy left them. The hero walks four cells from Mira first: a click
// on her figure, just after a buy in the mall, asks her ("look") and her talk opens, whose
// answer opens her shop. Her shop then sells only when asked and paid: "How many?" for goods
// dragged onto the bag closes with the shop's X, and Enter after it buys nothing; five Rings
// leave 450 of the Cash and thirty Herbs (600) are refused with a line in the chat. A count for
// her Herb closes when the HUD's SHOP opens the mall in her shop's window, and Enter then buys
// nothing in the mall. The pictures are kept in the build folder's demo_mall/.
TEST_F(PlayerRoad, TheMallIsPaidInTheGoldAndSilverItsPricesAreShownIn) {
    // Every walk line is answered with the cell it ends on, so that the road can wait for it.
    m_scenario.insert(m_scenario.find("\ndemo ") + 1, "walkanswers\n");
    const auto picture = [](const std::string& name) { return KeptPicture("demo_mall", name + ".png"); };
    // The balance record (69 sub-type 7) with its hundredths, as four bytes of hex.
    const auto balance = [](int32_t hundredths) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", hundredths & 255, hundredths >> 8 & 255, hundredths >> 16 & 255,
                      hundredths >> 24 & 255);
        return std::string("69 07") + hex;
    };
    // A system line of the chat (record 67 on channel 2) as the client receives it.
    const auto systemLine = [](const std::string& text) {
        std::string hex = "67 02 00000000 ";
        for (unsigned char c : text) {
            char b[4];
            std::snprintf(b, sizeof b, "%02x", c);
            hex += b;
        }
        return hex;
    };
    const std::string log = PlayDemoWorld([&](const std::string& serverLog) {
        // The mall's Rope (its second cell) and Ring (its fifth), then its OK.
        const auto buy = [&](const char* cell, const std::string& until) {
            return std::string("p10 click left ") + cell + "\np10 click left 160 471\n+0 until " + serverLog + " demo: " +
                   until + "\n";
        };
        // A click on an empty cell of the bag (its third row) and Enter, then a rest on a bag
        // item whose description the server is asked for: once that is answered, whatever the
        // click and Enter sent has reached the server before it.
        const auto bagCellAndEnter = [&](const std::string& item, const char* at) {
            return "p10 move 633 296\np10 click left 633 296\np10 key ENTER\np10 move " + std::string(at) + "\n+0 until " +
                   serverLog + " demo: description of " + item + "\n";
        };
        // Goods of Mira's shop (at (30, 135)) dragged onto the bag window (at (450, 130)).
        const auto dragToBag = [](const char* cell) {
            return std::string("p5 move ") + cell + "\np5 down left " + cell +
                   "\np5 move 300 220\np5 move 520 300\np5 up left 520 300\n";
        };
        // A count typed into "How many?" (at (309, 245)) in place of its 1, and Enter.
        const auto typeCount = [](const std::string& count) { return "p5 key BACK\np5 text " + count + "\np5 key ENTER\n"; };
        // The shop's X (at (223, 151), 16 x 16) pressed at `at`, until the server knows the shop
        // closed.
        const auto closeShop = [&](const char* at, const std::string& closed) {
            return std::string("p5 move ") + at + "\np5 click left " + at + "\n+0 until " + serverLog + " demo: " + closed + "\n";
        };
        // Enter, then a line typed into the chat field, until it reached the server.
        const auto enterThenSay = [&](const std::string& word) {
            return "p5 key ENTER\np5 click left 200 577\np5 text " + word + "\np5 key ENTER\n+0 until " +
                   serverLog + " line: say " + word + "\n";
        };
        const auto openShop = [&](int n) { return OpenMirasShop(serverLog, "526 110", n); };
        return LogInFirstTime(serverLog) +
            "p45 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n" + UntilReceived(balance(2000)) +
            // Four cells down from Mira, who stood two cells right of the hero.
            "p45 move 430 430\np10 click left 430 430\n"
            "+0 until " + serverLog + " demo: walk ends at 40,37\n"
            "p45 move 779 499\n"
            "p10 click left 779 499\n"
            "+0 until " + serverLog + " demo: the mall\n"
            "p30 move 600 510\n"
            "p10 shot " + picture("open") + "\n" +
            buy("182 209", "sold 1 Rope, balance 1950") + UntilReceived(balance(1950)) +
            "p10 move 600 510\n"
            "p10 shot " + picture("rope") + "\n" +
            buy("294 209", "sold 1 Ring, balance 1050") + UntilReceived(balance(1050)) +
            buy("294 209", "sold 1 Ring, balance 150") + UntilReceived(balance(150)) +
            buy("294 209", "not enough balance") + UntilReceived(systemLine("You have too little Gold and Silver for that.")) +
            "p10 move 600 510\n"
            "p10 shot " + picture("refused") + "\n" +
            // One more Rope, then the empty bag cell and Enter.
            buy("182 209", "sold 1 Rope, balance 100") + UntilReceived(balance(100)) +
            "p10 move 600 510\n"
            "p10 shot " + picture("rope_again") + "\n" + bagCellAndEnter("Blade", "557 220") +
            "p30 move 600 510\n"
            "p10 shot " + picture("rope_bag") + "\n" +
            // A Rope bought, then a click on Mira's figure (above the bag): her talk, its first
            // answer her shop; its Rope (second cell) and OK, the empty bag cell and Enter.
            buy("182 209", "sold 1 Rope, balance 50") +
            "p10 move 526 110\np10 click left 526 110\n"
            "+0 until " + serverLog + " demo: talk of Mira\n"
            "p30 move 275 407\np10 click left 275 407\n"
            "+0 until " + serverLog + " demo: shop of Mira\n"
            "p30 move 600 510\n"
            "p10 shot " + picture("mira_open") + "\n"
            "p10 move 97 224\np10 click left 97 224\np10 move 96 460\np10 click left 96 460\n"
            "+0 until " + serverLog + " demo: sold 1 Rope, money\n"
            "p30 move 600 510\n"
            "p10 shot " + picture("mira_rope") + "\n" + bagCellAndEnter("Herb", "481 220") +
            "p30 move 600 510\n"
            "p10 shot " + picture("mira_bag") + "\n" +
            // The Herb dragged onto the bag: "How many?"; the shop's X closes it with the shop,
            // and Enter then buys nothing (the chat line typed after it has reached the server
            // once whatever Enter sent has).
            dragToBag(kMiraHerb) +
            "p20 move 600 510\n"
            "p10 shot " + picture("mira_count") + "\n" + closeShop("231 159", "the shop closed") +
            "p20 move 600 510\n"
            "p10 shot " + picture("mira_count_closed") + "\n" + enterThenSay("first") + openShop(2) +
            // Five Rings dragged onto the bag leave 450 of the Cash; thirty Herbs (600) are then
            // refused by Mira with a line in the chat, and the Cash stays.
            dragToBag(kMiraRing) + typeCount("5") + "+0 until " + serverLog + " demo: sold 5 Ring\n"
            "p20 move 600 510\n"
            "p10 shot " + picture("mira_rings") + "\n" +
            dragToBag(kMiraHerb) + typeCount("30") + "+0 until " + serverLog + " demo: not enough money\n" +
            UntilReceived(systemLine("You have too little Cash for that.")) +
            "p10 move 600 510\n"
            "p10 shot " + picture("mira_too_dear") + "\n" +
            // A Herb dragged onto the bag, then the HUD's SHOP: the mall opens in the same window,
            // "How many?" goes with Mira's shop, and Enter buys nothing in the mall. The mall,
            // dragged down by its title, uncovers the place where the count stood.
            dragToBag(kMiraHerb) +
            "p10 move 779 499\np10 click left 779 499\n"
            "+0 until " + serverLog + " demo: the mall (2)\n"
            "p20 move 230 140\np5 down left 230 140\np5 move 230 300\np5 move 230 400\np5 up left 230 400\n"
            "p20 move 600 510\n"
            "p10 shot " + picture("mall_after_count") + "\n" + enterThenSay("second") +
            "p10 quit\n";
    }, RecordReceived);
    // One buy for each OK and for each count asked for goods dragged onto the bag (the Herbs'
    // refused by the server), none for the bag's click and Enter, nor for Enter in a count whose
    // shop had closed or given way to the mall.
    EXPECT_EQ(SentLines(log, "buy 2f1#"), (std::vector<std::string>{"buy 2f1# 2 1", "buy 2f1# 5 5", "buy 2f1# 1 30"}))
        << log;
    EXPECT_NE(log.find("demo: sold 5 Ring, money 450"), std::string::npos) << log;
    EXPECT_EQ(SentLines(log, "buy_adv"), (std::vector<std::string>{"buy_adv -2 2 1", "buy_adv -2 5 1", "buy_adv -2 5 1",
                                                                  "buy_adv -2 5 1", "buy_adv -2 2 1", "buy_adv -2 2 1"}))
        << log;
    // One look for each of the two clicks on Mira's figure.
    EXPECT_EQ(SentLines(log, "look "), std::vector<std::string>(2, "look 2f1#")) << log;
    const size_t mall = log.find("demo: the mall"), miraShop = log.find("demo: shop of Mira");
    ASSERT_NE(mall, std::string::npos) << log;
    ASSERT_NE(miraShop, std::string::npos) << log;
    EXPECT_EQ(log.substr(mall, miraShop - mall).find(", money "), std::string::npos) << "the mall took money:\n" << log;
    const Shot open(picture("open")), rope(picture("rope")), refused(picture("refused"));
    ASSERT_TRUE(open.Valid() && rope.Valid() && refused.Valid());
    const Shot miraOpen(picture("mira_open")), miraRope(picture("mira_rope")), miraBag(picture("mira_bag")),
        ropeAgain(picture("rope_again")), ropeBag(picture("rope_bag"));
    ASSERT_TRUE(miraOpen.Valid() && miraRope.Valid() && miraBag.Valid() && ropeAgain.Valid() && ropeBag.Valid());
    // Nothing on the pointer at (600, 510) after a buy: no goods' icon beside it, the place looks
    // as it did before anything was picked.
    const auto pointer = [](const Shot& a, const Shot& b) { return a.Changed(b, 570, 480, 640, 545); };
    EXPECT_EQ(pointer(miraRope, miraOpen), 0) << "goods on the pointer after Mira's OK";
    EXPECT_EQ(pointer(rope, open), 0) << "goods on the pointer after the mall's OK";
    EXPECT_EQ(pointer(ropeAgain, open), 0) << "goods on the pointer after the mall's OK";
    // The bag at (450, 130): the balance's whole units (centred in 95 pixels from x 473, y 425),
    // its hundredths (65 pixels from x 590) and the money (188 pixels from x 473, y 448).
    const auto units = [](const Shot& a, const Shot& b) { return a.Changed(b, 474, 424, 567, 441); };
    const auto hundredths = [](const Shot& a, const Shot& b) { return a.Changed(b, 591, 424, 654, 441); };
    const auto money = [](const Shot& a, const Shot& b) { return a.Changed(b, 474, 447, 660, 464); };
    EXPECT_GT(units(open, rope), 5) << "20 Gold became 19";
    EXPECT_GT(hundredths(open, rope), 5) << "0 Silver became 50";
    EXPECT_GT(units(rope, refused), 5) << "19 Gold became 1";
    EXPECT_EQ(money(open, rope), 0) << "the Cash changed";
    EXPECT_EQ(money(open, refused), 0) << "the Cash changed";
    // Mira's Rope changed the Cash once; the bag's click and Enter changed neither it nor the
    // balance.
    EXPECT_GT(money(miraOpen, miraRope), 5) << "the Cash did not change for Mira's Rope";
    EXPECT_EQ(money(miraRope, miraBag), 0) << "the Cash changed again";
    EXPECT_GT(hundredths(refused, ropeAgain), 5) << "50 Silver did not become 0";
    EXPECT_EQ(units(ropeAgain, ropeBag) + hundredths(ropeAgain, ropeBag), 0) << "the balance changed again";
    // The refusal's line in the chat list, above the tab row.
    EXPECT_GT(refused.Light(140, 500, 357, 545), rope.Light(140, 500, 357, 545) + 20);

    const Shot miraCount(picture("mira_count")), countClosed(picture("mira_count_closed")), rings(picture("mira_rings")),
        tooDear(picture("mira_too_dear"));
    for (const Shot* s : {&miraCount, &countClosed, &rings, &tooDear}) ASSERT_TRUE(s->Valid());
    // "How many?" (at (309, 245)) shows for the drag onto the bag, and is gone with the shop,
    // closed or replaced by the mall (which no longer covers its place).
    EXPECT_GT(CountBack(miraCount), 5000);
    EXPECT_LT(CountBack(countClosed), 100) << "\"How many?\" outlived the shop";
    const Shot mallAfterCount(picture("mall_after_count"));
    ASSERT_TRUE(mallAfterCount.Valid());
    EXPECT_LT(CountBack(mallAfterCount), 100) << "\"How many?\" outlived Mira's shop in the mall";
    // Its count stands in the field (363 to 427) that meets Min (318 to 363) and is framed up to
    // x 429: the "1" right of Min inside the frame, nothing light between the frame and Max (437).
    EXPECT_GT(miraCount.CountColours({imgcodec::kGrey}, 364, 282, 430, 304), 100);
    EXPECT_GT(miraCount.Light(364, 284, 429, 302), 5);
    EXPECT_EQ(miraCount.Light(430, 284, 437, 302), 0);
    // Thirty Herbs beyond the Cash: Mira's line in the chat list, the Cash (450) as it was.
    EXPECT_GT(tooDear.Changed(rings, 140, 500, 357, 545), 20) << "no word of the missing money";
    EXPECT_EQ(money(rings, tooDear), 0) << "the Cash changed";
}

// The demo's map 80 as a player walks it: its cell grid reaches past its ground (a diamond of
// tiles) at every corner. The world map's route to the far corner (69, 5), to the western
// corners, to the north-eastern corner (71, 53), whose block of 7 x 5 cells reaches past the
// grid, and to the far sides that its picture shows green ((70, 46), (24, 53)) is refused
// ("That place cannot be reached.") and sends no walk line, the far corner's also while a press
// is held on it for two seconds and after its release; a walk to the last cell of ground
// on the hero's side of the map (43, 46) and a click past it end on ground; arrived on (43, 46),
// the notice plate names its one-cell area. Under the hero lies ground in every picture, never the
// black outside the map. The pictures are kept in the build folder's demo_map_ground/.
TEST_F(PlayerRoad, TheDemoMapsRoutesAndWalksEndOnItsGround) {
    // Every walk line is answered with the cell it ends on, so that the road can wait for it.
    m_scenario.insert(m_scenario.find("\ndemo ") + 1, "walkanswers\n");
    struct Target { const char* name; int x, y; };
    const Target targets[] = {{"far_corner", 69, 5}, {"north_west", 2, 53}, {"south_west", 2, 2},
                              {"north_east", 71, 53}, {"far_east", 70, 46},  {"far_north", 24, 53}};
    const auto picture = [](const std::string& name) { return KeptPicture("demo_map_ground", name + ".png"); };
    const std::string log = PlayDemoWorld([&](const std::string& serverLog) {
        std::string script = LogInFirstTime(serverLog) +
            "p45 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "p45 move 600 510\n";
        // The world map's button opens the map view, its X (780, 20) closes it.
        for (const Target& t : targets) {
            int px = 0, py = 0;
            world_map::CellToPoint(74, 56, t.x, t.y, &px, &py);
            const std::string at = std::to_string(px) + " " + std::to_string(py);
            // The first place is pressed for two seconds: held or not, it starts no walk.
            const std::string press = &t == targets ? "p10 down left " + at + "\n+2000 up left " + at : "p10 click left " + at;
            script += "p10 move 780 30\np10 click left 780 30\np20 move " + at + "\n" + press +
                      "\np20 shot " + picture(std::string("route_") + t.name) +
                      "\np10 move 780 20\np10 click left 780 20\np10 move 600 510\n"
                      "p10 shot " + picture(std::string("ground_") + t.name) + "\n";
        }
        // A line in the chat marks the end of the routes in the server's log.
        script += "p5 key ENTER\np5 text ground\np5 key ENTER\n+0 until " + serverLog + " line: say ground\n";
        // From (40, 41): a click on (43, 46), its row's last cell of ground, then on (45, 47) past it.
        // That cell is the one-cell area "East End" with a help tip: the tip's request tells that
        // the hero stands on it, and the notice plate names the area.
        return script +
            "p10 click left 574 142\n"
            "+0 until " + serverLog + " demo: walk ends at 43,46\n"
            "+0 until " + serverLog + " line: tips 2\n"
            "p3 shot " + picture("area_notice") + "\n"
            "p60 move 600 510\n"
            "p10 shot " + picture("ground_east_side") + "\n"
            "p10 click left 526 270\n"
            "p60 move 600 510\n"
            "p10 shot " + picture("ground_beyond") + "\n"
            "p10 quit\n";
    });
    // No route walked: the first walk line is the click's, after the chat line.
    const size_t said = log.find("line: say ground"), walked = log.find("line: go2");
    ASSERT_NE(said, std::string::npos) << log;
    EXPECT_TRUE(walked == std::string::npos || walked > said) << "a route walked; the server's log:\n" << log;
    // The hero's cell (406, 287) to (453, 318) on the screen: its two sides (the figure and its
    // shadow stand between them) show ground above the notice that may lie over its foot.
    std::vector<std::string> names;
    for (const Target& t : targets) names.push_back(std::string("ground_") + t.name);
    names.push_back("ground_east_side");
    names.push_back("ground_beyond");
    for (const std::string& name : names) {
        const Shot s(picture(name));
        ASSERT_TRUE(s.Valid()) << name;
        int black = 0, all = 0;
        for (int y = 287; y <= 310; ++y)
            for (int x : {406, 407, 408, 409, 410, 411, 412, 447, 448, 449, 450, 451, 452, 453}) {
                ++all;
                black += s.Pixel(x, y) == 0;
            }
        EXPECT_EQ(black, 0) << name << ": " << black << " of " << all << " pixels under the hero are black";
    }
    // Arrived on "East End": the notice plate (210, 313 to 590, 369) names the area, a short
    // text in its middle, where the routes' longer refusal reached out to the plate's sides.
    const Shot notice(picture("area_notice"));
    ASSERT_TRUE(notice.Valid());
    EXPECT_GT(notice.Light(360, 333, 440, 350, 0xE0), 30) << "no area name on the notice plate";
    EXPECT_EQ(notice.Light(215, 322, 355, 365, 0xE0) + notice.Light(445, 322, 585, 365, 0xE0), 0)
        << "the plate shows a longer text than the area's name";
}

}  // namespace
