#pragma once
// The help book of the game folder (the pack help.dat): the topic outline help/help.txt, the
// folder descriptions help/desc.dat, the pages help/NNNN.dat and help/hyperlink.dat. Every file
// is stored with each byte complemented, as the client expects; the texts are GBK.
#include <cstdint>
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

}  // namespace mkgame
