#pragma once
// Writes a small game folder for tests and the demo: settings (kv.ini, play.ini, patch.ini,
// patchlog.ini), the language text table, the server list, the data packs and the launcher's
// skin.
#include <string>
#include <utility>
#include <vector>

#include "tools/mkgame/game_art.h"

namespace mkgame {

struct GameFolderOptions {
    std::string host = "127.0.0.1";  // where every listed server and web address points
    int port = 8888;                 // first game server port
    int webPort = 8080;              // port of the local web addresses (server load, links)
    bool samples = true;             // also write samples/ with one file of every picture form
    bool keepSettings = false;       // a kv.ini already there keeps every setting but the server's
                                     // address (the demo's folder between runs)
    bool layered = false;            // also write the layered order files, which switch the client
                                     // to layered character sets, and the layered character packs
    std::string patchProgram;        // when set, the folder starts through the launcher (kv.ini
                                     // NoUpdate=0, patch.ini naming the web port's patch server)
                                     // and web/ holds the patch server's files with this program
                                     // as the patch to the next version (the demo's folder)
};

// Creates `dir` (and its parents) and writes everything; false with a reason on failure.
bool MakeGameFolder(const std::string& dir, const GameFolderOptions& options, std::string* error);

// Writes every pack of the set below `dir` (folders made as needed).
bool WritePacks(const PackSet& packs, const std::string& dir, std::string* error);

// The drawing-order files: char/order.txt always; with `layered` also char/order1.dat,
// char/order2.dat and order3.dat. Each is a name (relative to the folder) and its text.
std::vector<std::pair<std::string, std::string>> OrderFiles(bool layered);

// The server list text for the options (two groups on the host, ports port .. port + 3).
std::string ServerList(const GameFolderOptions& options);

// The servers' load states that the client fetches from the web address's zo.xml (written to
// web/zo.xml of the folder): every listed server open.
std::string ServerLoads(const GameFolderOptions& options);

}  // namespace mkgame
