#pragma once
// Whole-file loading for data that may sit in a data pack or loose in the game folder.
#include <cstddef>
#include <memory>
#include <vector>

// The layer that finds a file by its game name and reads all of it: the engine's file layer,
// which looks into the open data packs first and then for a loose file in the game folder.
// Tests may put another reader in its place with SetDataFileReader.
using DataFileReader = bool (*)(const char* path, std::vector<char>& bytes);
void SetDataFileReader(DataFileReader reader);  // nullptr restores the engine's reader
bool ReadDataFile(const char* path, std::vector<char>& bytes);
// A loose file only (no pack is searched).
bool ReadPlainFile(const char* path, std::vector<char>& bytes);

// Files above this size are refused rather than loaded whole.
constexpr size_t kMaxLoadedFileSize = 256u << 20;

// Reads the whole file into a new buffer of length + 1 bytes ended with NUL. False when the file
// cannot be read, is shorter than 1,000 bytes or too large; `buffer` and `length` are then left
// alone. The caller owns the buffer.
bool LoadFileToMemory(const char* path, std::unique_ptr<char[]>& buffer, size_t& length);
