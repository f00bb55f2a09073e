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
