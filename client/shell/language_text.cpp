/*
 * Reads the language file whole, cuts it into NUL-ended lines and publishes a pointer to each in
 * g_languageText. g_lines owns the copies, so pointers taken from the table die with the next
 * FreeLanguageText or LoadLanguageText. Entries without a line point at kEmpty.
 */
#include "client/shell/language_text.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "client/shell/log.h"
#include "platform/win32/path.h"

namespace {
const char kEmpty[] = "";
// The loaded lines; g_languageText points into these.
std::unique_ptr<char[]> g_lines[kLanguageTextSize];

// Runs during static initialisation; g_languageText is merely zeroed before that, so its later
// definition undoes nothing.
struct EmptyTable {
    EmptyTable() {
        for (const char*& e : g_languageText) e = kEmpty;
    }
} g_emptyTableAtStart;
}  // namespace

const char* g_languageText[kLanguageTextSize];
int g_languageTextCount = 0;

void FreeLanguageText() {
    for (int i = 0; i < kLanguageTextSize; ++i) {
        g_lines[i].reset();
        g_languageText[i] = kEmpty;
    }
    g_languageTextCount = 0;
}

void LoadLanguageText(const char* path) {
    FreeLanguageText();
    FILE* f = OpenResolvedFile(path, "rb");
    if (!f) {
        AppendLog("kverror.txt", "load %s failed\n", "LanguageData.dat");
        return;
    }
    std::vector<char> text;
    char chunk[8192];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.insert(text.end(), chunk, chunk + n);
    std::fclose(f);

    size_t pos = 0;
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xFF)
        pos = 2;
    // Every line feed ends a line, the first byte included: a file that begins with one has an
    // empty line 0, and the lines after it load as usual.
    int count = 0;
    size_t start = pos;
    for (; pos < text.size() && count < kLanguageTextSize; ++pos) {
        if (text[pos] != '\n') continue;
        size_t end = pos;
        // With start 0, "AB\r\n" gives end 3, then 2: two characters are copied and start becomes
        // 4. An empty line skips the look at the byte before it.
        if (end > start && text[end - 1] == '\r') --end;
        size_t len = end - start;
        g_lines[count] = std::make_unique<char[]>(len + 1);
        std::memcpy(g_lines[count].get(), text.data() + start, len);
        g_lines[count][len] = '\0';
        g_languageText[count] = g_lines[count].get();
        ++count;
        start = pos + 1;
    }
    g_languageTextCount = count;
}

const char* LanguageLine(int n) {
    // The null test covers calls from other static initialisers that run before
    // g_emptyTableAtStart.
    if (n < 0 || n >= kLanguageTextSize || !g_languageText[n]) return kEmpty;
    return g_languageText[n];
}
