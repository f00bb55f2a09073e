#pragma once
// Several game files (the banned-word lists, the help book, the NPC finder's outlines) are stored
// with every byte complemented. This reads one through the engine's file layer (open packs
// first, then the game folder) and complements it back.
#include <cstddef>
#include <cstdint>
#include <string>

// At most `limit` bytes are kept. False (and an empty text) when the file does not open.
bool ReadComplementedFile(const char* path, std::string* out, size_t limit = SIZE_MAX);

// The outlines among them (the help book's topics, the NPC finder's lists) are lines that
// start with TABs, their depth. OutlineDepth counts the TABs at `*pos` and moves past them; a
// depth above `maxDepth` counts as `maxDepth`, which bounds the parsers' recursion.
int OutlineDepth(const std::string& text, size_t* pos, int maxDepth);
// The text from `pos` up to its LF (a CR before the LF dropped), and where the next line starts.
std::string OutlineLine(const std::string& text, size_t pos, size_t* next);
