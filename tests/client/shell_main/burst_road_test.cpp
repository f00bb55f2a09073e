// The running client under a burst of records: right after the hero enters, the server sends
// two megabytes of well-formed records in one write.
#include "tests/client/shell_main/player_road.h"

namespace {

class BurstRoad : public PlayerRoad {};

// The client takes every record of the burst (it answers each of the burst's 20 markers, in
// order), stays in the game with its connection open, and a key pressed afterwards still
// reaches the server as an "act" line.
TEST_F(BurstRoad, TheGameHoldsThroughABurstRightAfterEntering) {
    const auto road = [](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
            "+0 until " + serverLog + " burst 1 taken\n"
            "+300 move 300 400\n"
            "+300 key F5\n"
            "+0 until " + serverLog + " line: act 1\n"
            "+300 quit\n";
    };
    const std::string log = PlayRoad("ingameburst 2000000 3 20\n" + m_scenario, road, {}, {"--timeout", kServerSeconds});
    EXPECT_NE(log.find("burst 1: "), std::string::npos) << log;
    EXPECT_EQ(log.find("burst 1 lost"), std::string::npos) << log;
    // The markers' answers, in order, then the key's line, all on the game's one connection.
    const std::vector<std::string> lines = LinesAfterEntering(log);
    std::vector<long> markers;
    for (const std::string& l : lines)
        if (l.rfind("desc skl ", 0) == 0) markers.push_back(std::atol(l.c_str() + 9));
    EXPECT_EQ(markers.size(), 20u) << log;
    EXPECT_TRUE(std::is_sorted(markers.begin(), markers.end()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "act 1");
    const size_t entered = log.find("demo: entered the game"), act = log.find("line: act 1");
    ASSERT_NE(act, std::string::npos);
    EXPECT_EQ(log.substr(entered, act - entered).find("\nconnection "), std::string::npos) << log;
    const std::string errors = m_game.Exists("kverror.txt") ? m_game.Read("kverror.txt") : "";
    EXPECT_EQ(errors.find("net: "), std::string::npos) << errors;
}

}  // namespace

namespace {

// A record just short of the receive queue's limit (long_record.scenario): right after the hero
// enters, the server sends a long chat record of 59,990 bytes and a short record behind it. Both
// reach the client, which notes every record it takes in record.txt (kv.ini Record=1). Then a
// key's "act" line makes the server hang up: the client shows the connection-failed box as for
// any close, and its OK leads back to the server list, from where the player logs in again and
// enters with the same character: the quick-slot bar slid away before the close is in view.
TEST_F(BurstRoad, ARecordNearTheQueueLimitArrivesAndTheCloseBehindItIsShown) {
    std::string scenario = Scenario("long_record.scenario");
    const std::string include = "include demo.txt";
    const size_t at = scenario.find(include);
    ASSERT_NE(at, std::string::npos);
    scenario.replace(at, include.size(), "include " TOVARIN_TEST_SOURCE_DIR "/../../../tools/testserver/scenarios/demo.txt");
    const std::string records = m_game.Path() + "/record.txt";
    const auto road = [&](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
            // L = 59,987 (0xEA53), type 62; then the short record whole.
            "+0 until " + records + " ff_ff_53_ea_3e_4c_6f_6e_67_\n"
            "+0 until " + records + " 07_80_a2_0b_5e_c0_d1_00_\n"
            "+300 move 300 400\n"
            "p3 key PRINTSCREEN\n"
            // The quick-slot bar slid away (its slide takes 15 frames) before the close.
            "+300 click left 787 586\n"
            "p20 move 300 400\n"
            "+300 key F5\n"
            "+0 until " + serverLog + " demo: the client closed its side\n"
            "p5 key PRINTSCREEN\n"
            // The box's OK: the server list; the login page keeps the account.
            "+200 click left 400 366\n"
            "+300 move 5 5\n"
            "p5 key PRINTSCREEN\n"
            "+300 click left 745 477\n"
            "p10 text Pass123\n"
            "+200 key ENTER\n"
            "+0 until " + serverLog + " (login 2)\n"
            // The same character enters again: the bar is back in view.
            "p45 click left 615 254\n"
            "p10 key ENTER\n"
            "+0 until " + serverLog + " (entry 2)\n"
            "+300 move 300 400\n"
            "p30 key PRINTSCREEN\n"
            "+300 quit\n";
    };
    const std::string log = PlayRoad(scenario, road, [](const std::string& game) {
        WritePrivateProfileStringA("LOGIN", "Record", "1", (game + "/kv.ini").c_str());
    });
    EXPECT_NE(log.find("demo: hung up"), std::string::npos) << log;
    EXPECT_NE(log.find("demo: the client closed its side"), std::string::npos) << log;
    EXPECT_NE(log.find("demo: logged in tester (login 2)"), std::string::npos) << log;
    const std::vector<std::string> names = Screenshots(m_game.Path());
    ASSERT_EQ(names.size(), 4u);
    Screenshot inGame{ReadText(names[0])}, notice{ReadText(names[1])}, serverList{ReadText(names[2])},
        again{ReadText(names[3])};
    for (const Screenshot* s : {&inGame, &notice, &serverList, &again}) ASSERT_TRUE(s->Valid());
    // The quick-slot bar the player slid away before the close is in view in the next session,
    // as it was in the first: the bar and its page buttons where they were.
    EXPECT_FALSE(inGame.DiffersIn(again, 377, 553, 800, 590));
    // The box (400 x 190, centred) comes over the game and is gone on the server list.
    EXPECT_TRUE(inGame.DiffersIn(notice, 200, 205, 600, 395));
    EXPECT_TRUE(notice.DiffersIn(serverList, 200, 205, 600, 395));
    const std::string errors = m_game.Exists("kverror.txt") ? m_game.Read("kverror.txt") : "";
    EXPECT_EQ(errors.find("net: "), std::string::npos) << errors;
}

}  // namespace
