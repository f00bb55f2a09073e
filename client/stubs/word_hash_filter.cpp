/*
 * Loads words into a list and masks the first match in a line of text. Load and AddWord both
 * append to m_words, and Check tries the words in that order at each position it visits.
 */
#include "client/stubs/word_hash_filter.h"

#include <cstring>

#include "platform/engine/file.h"

CWordHashFilter* g_wordFilter = nullptr;

namespace {
constexpr size_t kMaxWord = 29;
}

bool CWordHashFilter::Load(const char* path) {
    WFile file;
    if (!path || file.Open(path) != 0 || file.GetSize() <= 0) return false;
    const uint8_t* data = file.GetData();
    std::string word;
    for (int i = 0; i < file.GetSize(); ++i) {
        const char c = static_cast<char>(~data[i]);
        if (c == '\r' || c == '\n') {
            // A "\r\n" pair ends the line twice; the empty word after it is dropped, since an
            // empty word would match wherever Check looks.
            if (!word.empty()) m_words.push_back(word);
            word.clear();
        } else if (word.size() < kMaxWord) {
            word.push_back(c);
        }
    }
    if (!word.empty()) m_words.push_back(word);
    return true;
}

void CWordHashFilter::AddWord(const char* word) {
    if (word && *word) m_words.emplace_back(word, strnlen(word, kMaxWord));
}

int CWordHashFilter::Check(char* line) {
    if (!line) return 1;
    const size_t length = std::strlen(line);
    for (size_t i = 0; i + 3 < length;) {
        for (const std::string& w : m_words) {
            if (w.size() <= length - i && std::memcmp(line + i, w.data(), w.size()) == 0) {
                std::memset(line + i, '*', w.size());
                return 0;
            }
        }
        // Stepping over both bytes keeps a match from starting in the middle of a two-byte
        // character.
        i += (static_cast<unsigned char>(line[i]) & 0x80) ? 2 : 1;
    }
    return 1;
}
