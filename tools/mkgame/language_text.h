#pragma once
// The language text table that mkgame writes to LanguageData.dat: line n is entry n.
#include <string>
#include <vector>

namespace mkgame {

// Every line, numbered from 0. Lines that no code uses yet hold "[n]" so that a screen that
// shows one can be read and traced.
std::vector<std::string> LanguageLines();
// The file's bytes: every line ended by CR LF.
std::string LanguageFile();

}  // namespace mkgame
