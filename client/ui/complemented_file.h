#pragma once
// Several game files (the banned-word lists, the help book, the NPC finder's outlines) are stored
// with every byte complemented. This reads one through the engine's file layer (open packs
// first, then the game folder) and complements it back.
#include <cstddef>
#include <cstdint>
#include <string>

// At most `limit` bytes are kept. False (and an empty text) when the file does not open.
bool ReadComplementedFile(const char* path, std::string* out, size_t limit = SIZE_MAX);
