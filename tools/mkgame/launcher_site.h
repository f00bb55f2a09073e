#pragma once
// What the launcher `play` meets in a game folder and on its web side: the skin pictures
// (back.bmp for its window, MB.bmp for its notice box, each shaped by the colour of its corner
// pixel), the patch server's files (version pages, the patch program, the announcement page,
// the server list) and the settings that point the launcher there.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mkgame {

struct GameFolderOptions;

// The version a new game folder has installed, and the one the demo's patch server offers.
inline constexpr const char* kInstalledVersion = "1.0.0.1";
inline constexpr const char* kOfferedVersion = "1.0.0.2";

// back.bmp and MB.bmp (24-bit BMP files) by name.
std::map<std::string, std::vector<uint8_t>> LauncherArt();

// The files of the demo's web folder that the launcher asks for, by path below the folder:
// Announce.html and news.html (a few lines and a link), server.lst (the folder's own list),
// patch/1/<installed>.html naming the next version, its program (the bytes of `program`) and
// that program's SHA-256, patch/1/<offered>.html answering "END" and patch/1/code.txt naming
// the cipher plug-in a folder without one has. The addresses point at the options' host and web
// port.
std::map<std::string, std::string> PatchSite(const GameFolderOptions& options, const std::string& program);

// The base address of the patch server (patch.ini [Net] patch): the version page of version V
// is this, "1/", V and ".html".
std::string PatchBase(const GameFolderOptions& options);

// Lowercase hexadecimal SHA-256 of the bytes.
std::string Sha256Hex(const std::string& bytes);

}  // namespace mkgame
