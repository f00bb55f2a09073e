#include "tools/mkgame/road_in.h"

namespace mkgame {

std::string LogInScript() {
    return
        // The server list: Enter takes the selected server.
        "500 move 400 300\n"
        "+300 click left 745 477\n"
        // The login page: the account field has the focus; Tab goes to the password.
        "+800 text Tester\n"
        "+200 key TAB\n"
        "+200 text Pass123\n"
        "+200 key ENTER\n";
}

std::string LogInFirstTimeScript(const std::string& serverLog) {
    return LogInScript() +
        // A first login shows the agreement: scroll to its end, agree.
        "+800 click left 641 482\n"
        "+300 click left 605 518\n"
        "+0 until " + serverLog + " demo: logged in\n";
}

std::string EnterTheGameScript(const std::string& serverLog) {
    return LogInFirstTimeScript(serverLog) +
        // The select page: create a character in the first free slot.
        "+1500 click left 740 536\n"
        "+1000 text Nova\n"
        "+300 click left 740 488\n"
        "+0 until " + serverLog + " demo: created Nova\n"
        // Back on the select page: pick the new character (slot 3) and enter the game.
        "+1500 click left 615 254\n"
        "+300 key ENTER\n"
        "+0 until " + serverLog + " demo: entered the game\n";
}

}  // namespace mkgame
