// Two roads of the keyboard in the real program against the scripted server: the game's keys with
// a teacher's learn window open, and private lines taken from the recent-partner ring.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/client/shell_main/player_road.h"

namespace {

// The lines the server saw that begin with one of `prefixes`, in order.
std::vector<std::string> LinesOf(const std::string& log, const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const std::string& line : SentLines(log, ""))
        for (const std::string& p : prefixes)
            if (line.rfind(p, 0) == 0) {
                out.push_back(line);
                break;
            }
    return out;
}

}  // namespace

// The keys scenario: looking at the Tutor opens its learn window. With the window open the
// game's keys still work: the hot-key digit 1 casts Slash (hot key 1), Space sweeps the ground
// items round the hero (the Herb on its own cell, first and again in the square, and the Gem), F5
// acts; and the window, still open, takes a click on its row.
TEST_F(PlayerRoad, WithTheLearnWindowOpenHotKeysAndSpaceStillWork) {
    const std::string log = PlayRoad(Scenario("keys.scenario"), [&](const std::string& serverLog) {
        auto until = [&](const std::string& line) { return "+0 until " + serverLog + " line: " + line + "\n"; };
        return EnterTheGame(serverLog) +
               "+300 move 46 340\n+200 click left 46 340\n" + until("look 3001#") +
               // The window's last row has come (record 115, Archery at level 150 of 150).
               "+0 until " + m_game.Path() + "/record.txt 73_ec_13_00_00_96_00_96_00_\n"
               "+300 move 500 260\n"
               "+200 key 1\n" + "+300 key SPACE\n" + "+300 key F5\n" + until("act 1") +
               "+300 move 100 122\n+200 click left 100 122\n" + until("desc skill 2100") + "+300 quit\n";
    }, RecordReceived);
    std::vector<std::string> lines = LinesOf(log, {"look", "pf6 ", "get ", "act ", "desc skill"});
    // A cast carries a digest and the clock: only its skill is compared.
    for (std::string& l : lines)
        if (l.rfind("pf6 ", 0) == 0) l = "pf6 " + l.substr(l.rfind(' ') + 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"look 3001#", "pf6 2101", "get 50 50", "get 50 50", "get 52 50", "act 1", "desc skill 2100"}))
        << log;
}

// Ann (4711) whispers on the private channel: she joins the recent partners. "/77 first" mails
// player 77, who joins them without a name. On a "/" line Up brings the newest partner ("/(77)"
// and the text), Enter mails it; Up twice brings Ann ("/Ann(4711)"), Enter mails her.
TEST_F(PlayerRoad, ALineFromTheRecentPartnersIsMailedToThatPartner) {
    const std::string log = PlayRoad(Scenario("partner_ring.scenario"), [&](const std::string& serverLog) {
        auto until = [&](const std::string& line) { return "+0 until " + serverLog + " line: " + line + "\n"; };
        return EnterTheGame(serverLog) +
               // The whisper has come (record 67 on channel 11 from 4711).
               "+0 until " + m_game.Path() + "/record.txt 43_0b_67_12_00_00_\n"
               "+300 key ENTER\n+200 text /77 first\n+200 key ENTER\n" + until("mail 77 first") +
               "+300 key ENTER\n+200 text / again\n+200 key UP\n+200 key ENTER\n"
               "+300 key ENTER\n+200 text / hey\n+200 key UP\n+200 key UP\n+200 key ENTER\n"
               "+300 key ENTER\n+200 text /77 end\n+200 key ENTER\n" + until("mail 77 end") + "+300 quit\n";
    }, RecordReceived);
    EXPECT_EQ(LinesOf(log, {"mail", "(77)", "Ann("}),
              (std::vector<std::string>{"mail 77 first", "mail 77 again", "mail 4711 hey", "mail 77 end"}))
        << log;
}
