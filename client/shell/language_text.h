#pragma once
// The language text table: line n of LanguageData.dat is entry n, counting from 0. Entries
// hold every message text of the client and several formats.
#include <cstddef>

#include "client/shell/checked_format.h"

constexpr int kLanguageTextSize = 1000;

// Every entry points at a text; entries that were not loaded point at an empty text.
extern const char* g_languageText[kLanguageTextSize];
// Number of lines loaded.
extern int g_languageTextCount;

// Loads the table from `path` (LanguageData.dat in the current folder by default). A file that
// cannot be opened leaves the table empty and appends "load LanguageData.dat failed" to
// kverror.txt. Lines end with LF (a CR before it is dropped); an optional 0xEF 0xFF start is
// skipped; a last line without LF is not loaded; at most 1,000 lines are.
void LoadLanguageText(const char* path = "LanguageData.dat");
// Frees the loaded lines; every entry becomes empty again.
void FreeLanguageText();

// Entry n, or an empty text when n is out of range or the line was not loaded.
const char* LanguageLine(int n);

// Formats language line n with the arguments when its conversions fit them (see FormatChecked),
// else `fallback`, the program's own text for the same message.
template <class... Args>
size_t FormatLanguageLine(char* out, size_t size, int n, const char* fallback, Args... args) {
    return FormatChecked(out, size, LanguageLine(n), fallback, args...);
}
