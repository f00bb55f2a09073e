#include "client/social/word_filter.h"

#include <cstring>

#include "client/ui/complemented_file.h"

namespace {
bool IsLead(char c) { return static_cast<unsigned char>(c) >= 0x80; }
}  // namespace

CWordFilter::CWordFilter(const char* path) : m_path(path) {
    if (path) LoadWords(path);
    if (!m_words) SetWords({});
}

CWordFilter::~CWordFilter() = default;

void CWordFilter::LoadWords(const char* path) {
    std::string words;
    ReadComplementedFile(path, &words);
    // The list ends at its first NUL, as a C text would.
    SetWords(std::string_view(words.c_str()));
}

void CWordFilter::SetWords(std::string_view decoded) {
    m_words = std::make_unique<char[]>(decoded.size() + 1);
    if (!decoded.empty()) std::memcpy(m_words.get(), decoded.data(), decoded.size());
    m_wordLength = int(std::strlen(m_words.get()));
    m_cursor = 0;
}

void CWordFilter::Mask(char* text) {
    if (!text) return;
    m_cursor = 0;
    const int length = int(std::strlen(text));
    for (;;) {
        const Word w = NextWord();
        if (w.length == 0) break;
        MaskWord(w.start, m_fill, text, w.length, length);
    }
}

CWordFilter::Word CWordFilter::NextWord() {
    const char* data = m_words.get();
    while (m_cursor < m_wordLength && std::memchr(m_separators, data[m_cursor], size_t(m_separatorLength)))
        ++m_cursor;
    if (m_cursor >= m_wordLength) return {data + m_wordLength, 0};
    const int start = m_cursor;
    while (m_cursor < m_wordLength &&
           !(m_cursor + m_separatorLength <= m_wordLength &&
             std::memcmp(data + m_cursor, m_separators, size_t(m_separatorLength)) == 0))
        ++m_cursor;
    return {data + start, m_cursor - start};
}

void CWordFilter::MaskWord(const char* word, char fill, char* text, int n, int length) const {
    if (n <= 0) return;
    int position = 0;
    while (position <= length - n) {
        const int q = Find(word, text, position, n, length);
        if (q < 0) break;
        std::memset(text + q, fill, size_t(n));
        position = q + n;
    }
}

int CWordFilter::Find(const char* word, const char* text, int position, int n, int length) const {
    // Both texts are walked a character at a time, so a match starts and ends on character
    // boundaries. After a partial match fails the search goes on from the character after
    // the start of that partial match.
    auto charLength = [](const char* s, int i, int end) { return IsLead(s[i]) && i + 1 < end ? 2 : 1; };
    int start = position;
    while (start < length && start + n <= length) {
        int p = start;
        int j = 0;
        bool ok = true;
        while (j < n) {
            const int wl = IsLead(word[j]) ? 2 : 1;
            if (j + wl > n || p >= length) {  // a word cut inside a character, or the text ends
                ok = false;
                break;
            }
            const int tl = charLength(text, p, length);
            if (tl != wl || std::memcmp(text + p, word + j, size_t(wl)) != 0) {
                ok = false;
                break;
            }
            p += wl;
            j += wl;
        }
        if (ok) return start;
        start += charLength(text, start, length);
    }
    return -1;
}
