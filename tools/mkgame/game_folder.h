#pragma once
// Writes a small game folder for tests and the demo: settings (kv.ini, play.ini, patch.ini,
// patchlog.ini), the language text table, the server list and the data packs.
#include <string>

namespace mkgame {

struct GameFolderOptions {
    std::string host = "127.0.0.1";  // where every listed server and web address points
    int port = 8888;                 // first game server port
    int webPort = 8080;              // port of the local web addresses (server load, links)
    bool samples = true;             // also write samples/ with one file of every picture form
};

// Creates `dir` (and its parents) and writes everything; false with a reason on failure.
bool MakeGameFolder(const std::string& dir, const GameFolderOptions& options, std::string* error);

// The server list text for the options (two groups on the host, ports port .. port + 3).
std::string ServerList(const GameFolderOptions& options);

}  // namespace mkgame
