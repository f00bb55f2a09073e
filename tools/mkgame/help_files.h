#pragma once
// The help book of the game folder (the pack help.dat): the topic outline help/help.txt, the
// folder descriptions help/desc.dat, the pages help/NNNN.dat and help/hyperlink.dat; and the NPC
// finder's outlines Find/npc.dat and Find/map.dat, loose in the game folder. Every file
// is stored with each byte complemented, as the client expects; the texts are GBK.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/mkgame/pack_writer.h"

namespace mkgame {

// The bytes of `text`, each complemented: the stored form of the help, finder and word files.
std::vector<uint8_t> Complemented(const std::string& text);
// A UTF-8 text in the game's GBK code page (characters GBK lacks become "?").
std::string Gbk(const std::string& utf8);

// Adds the help files to the pack.
void AddHelpFiles(PackWriter& pack);
// The NPC finder's two outlines, stored complemented, by their paths in the game folder.
std::map<std::string, std::vector<uint8_t>> FinderFiles();

}  // namespace mkgame
