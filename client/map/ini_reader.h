#pragma once
// A small reader of ini-style text files ("[section]" lines and "key=value" lines) read whole
// through the engine's file layer, so files inside open data packs are found first. Names match
// byte for byte (case matters, no blanks around "=").
#include <cstdint>
#include <memory>

class CIniReader {
public:
    CIniReader() = default;
    ~CIniReader();
    CIniReader(const CIniReader&) = delete;
    CIniReader& operator=(const CIniReader&) = delete;

    // Reads the file and indexes the lines that begin with "["; false when it cannot be opened.
    // A reader that was loaded before must be closed first.
    bool Load(const char* path);
    // Copies the value of `key` in `section` into `buffer` (at most size - 1 characters, a
    // trailing CR dropped, always NUL-terminated). False when nothing is loaded, the section or
    // key is missing, or the "=" is the text's last byte.
    bool GetString(const char* section, const char* key, char* buffer, int size) const;
    // Frees the text and the index.
    void Close();

    char* text = nullptr;
    int32_t length = 0;
    int32_t* sections = nullptr;   // offset after the "[" of each section line
    int32_t count = 0;
};

// A whole text file (of the open packs or the folder) with a terminating zero; null when it
// cannot be opened. lengthOut gets the bytes read.
std::unique_ptr<char[]> ReadTextFile(const char* path, int* lengthOut = nullptr);
