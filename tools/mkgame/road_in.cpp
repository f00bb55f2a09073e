#include "tools/mkgame/road_in.h"

namespace mkgame {

// The lines wait for what they act on: for the server's log to show that it answered, then for
// frames drawn ("pN": N frames after the line before), so that a busy machine, whose frames and
// answers come late, takes the same road.
std::string LogInScript(const std::string& onLoginPage) {
    return
        // The server list: Enter takes the selected server.
        "500 move 400 300\n"
        "p10 click left 745 477\n" + onLoginPage +
        // The login page: the account field has the focus; Tab goes to the password.
        "p25 text Tester\n"
        "p6 key TAB\n"
        "p6 text Pass123\n"
        "p6 key ENTER\n";
}

std::string LogInFirstTimeScript(const std::string& serverLog, const std::string& onLoginPage) {
    return LogInScript(onLoginPage) +
        // A first login shows the agreement: scroll to its end, agree; then the login goes out.
        "p25 click left 641 482\n"
        "p10 click left 605 518\n"
        "+0 until " + serverLog + " demo: logged in\n";
}

std::string EnterTheGameScript(const std::string& serverLog) {
    return LogInFirstTimeScript(serverLog) +
        // The select page: create a character in the first free slot.
        "p45 click left 740 536\n"
        "p30 text Nova\n"
        "p10 click left 740 488\n"
        "+0 until " + serverLog + " demo: created Nova\n"
        // Back on the select page: pick the new character (slot 3) and enter the game.
        "p45 click left 615 254\n"
        "p10 key ENTER\n"
        "+0 until " + serverLog + " demo: entered the game\n";
}

}  // namespace mkgame
