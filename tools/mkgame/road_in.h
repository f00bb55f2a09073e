#pragma once
// The input-script lines that take a player along the road in on a fresh game folder against
// the demo test server: the server list, a first login with the agreement, a new character
// named Nova, into the game. `serverLog` is the server's log, whose lines the script waits on.
#include <string>

namespace mkgame {

// From the server list through the login page: the account "Tester" with "Pass123" is typed and
// sent; the script does not wait for the answer. `onLoginPage` (script lines) runs on the login
// page before the account is typed.
std::string LogInScript(const std::string& onLoginPage = {});

// From the server list to the select page: the account "Tester" with "Pass123" logs in for
// the first time and agrees.
std::string LogInFirstTimeScript(const std::string& serverLog, const std::string& onLoginPage = {});

// Then on the select page: Nova is made in the first free slot, picked and taken into the game.
std::string EnterTheGameScript(const std::string& serverLog);

}  // namespace mkgame
