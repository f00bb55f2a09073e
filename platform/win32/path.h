#pragma once
// File names as the game writes them: backslashes as separators and any mix of letter case.
// Every file-opening caller in platform/ and client/ passes its name through ResolvePath.
#include <cstdio>
#include <string>
#include <string_view>

// Turns `\` into `/` and, when the path does not exist as written, looks each component up
// case-insensitively (ASCII letters only; other bytes compare exactly) in its parent folder.
// Components that exist nowhere are kept as written, so the result also names new files:
// "Menu\NEW.txt" becomes "menu/NEW.txt" when only the folder "menu" exists.
// Among several case-insensitive matches the exact spelling wins, else the smallest name.
std::string ResolvePath(std::string_view path);

// Only the separator change, no look-up.
std::string NormalizeSeparators(std::string_view path);

// fopen through ResolvePath; nullptr when it cannot be opened.
FILE* OpenResolvedFile(const char* path, const char* mode);

// True when the path (through ResolvePath) names an existing file or folder.
bool ResolvedPathExists(const char* path);

// Deletes the file the path names (through ResolvePath); true when it was deleted.
bool DeleteResolvedFile(const char* path);

// Makes the folder the path names (through ResolvePath); true when it exists afterwards.
bool MakeResolvedFolder(const char* path);

// Compares two byte strings with ASCII letters folded; other bytes compare exactly.
bool EqualsNoCase(std::string_view a, std::string_view b);
