/*
 * Builds a table of words from a byte-inverted list and stars the first one found in a line.
 * Loading decodes the whole buffer, splits it into lines and passes each to the method that adds
 * words, which picks a bucket by hash. Checking hashes each tried position of the line the same
 * way, so adding and checking must share one hash function and one bucket count.
 */
#include "client/social/word_hash_filter.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "client/shell/file_loader.h"
#include "client/shell/text_utils.h"
#include "platform/win32/path.h"

CWordHashFilter* g_sendWordFilter = nullptr;

namespace {
constexpr size_t kLooseFileMinimum = 1000;
bool IsLead(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Length of `word` cut to at most `limit` bytes without splitting a two-byte character.
size_t WholeCharacters(const char* word, size_t length, size_t limit) {
    // Steps by whole characters: fifteen two-byte characters (30 bytes) with a limit of 29 give
    // 28, as the next step would reach 30.
    size_t n = 0;
    while (n < length) {
        const size_t step = IsLead(word[n]) ? 2 : 1;
        if (n + step > limit || n + step > length) break;
        n += step;
    }
    return n;
}
}  // namespace

unsigned HashBanWord(const char* text) {
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    // The second byte is read only when the first is not 0, so an empty string is not read past
    // its end. "ab" gives 16 x 97 + 98 = 1650, bucket 0 of 10.
    return 16u * b[0] + (b[0] ? b[1] : 0u);
}

bool CompareBanWord(const char* line, size_t rest, const std::string& word) {
    if (rest < word.size()) return false;
    return std::strncmp(line, word.c_str(), word.size()) == 0;
}

CWordHashFilter::CWordHashFilter(int buckets) : m_bucketCount(buckets > 0 ? buckets : 10) {
    // Sized here and not in the initializer list because m_bucketCount is declared after m_buckets
    // and so is set later. The count is never 0, which the modulo relies on.
    m_buckets.resize(size_t(m_bucketCount));
}

CWordHashFilter::~CWordHashFilter() = default;

void CWordHashFilter::AddWord(const char* word) {
    if (!word) return;
    const size_t length = std::strlen(word);
    const size_t n = WholeCharacters(word, length, kMaxWord);
    // An empty word would match at the first position tried and end the check with nothing
    // starred.
    if (n == 0) return;
    std::string w(word, n);
    m_buckets[m_hash(w.c_str()) % unsigned(m_bucketCount)].push_back(std::move(w));
}

// Words already in the table stay, so a second load appends, duplicates included.
bool CWordHashFilter::Load(const char* path) {
    if (!path) return false;
    std::vector<char> loose;
    std::unique_ptr<char[]> buffer;
    size_t length = 0;
    if (ReadPlainFile(path, loose) && loose.size() >= kLooseFileMinimum) {
        length = loose.size();
        buffer = std::make_unique<char[]>(length + 1);
        std::memcpy(buffer.get(), loose.data(), length);
        buffer[length] = '\0';
    } else if (!LoadFileToMemory(path, buffer, length)) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) buffer[i] = static_cast<char>(~static_cast<unsigned char>(buffer[i]));
    // A byte that decodes to 0 ends the text, as the line reader stops there.
    const char* end = buffer.get() + std::strlen(buffer.get());
    const char* p = buffer.get();
    // The line buffer is wide enough to see whether a line runs past 29 bytes; AddWord then
    // cuts it on a character boundary.
    char line[kMaxWord + 2];
    while (p < end) {
        p = ReadTextLine(p, line, sizeof line);
        AddWord(line);
    }
    return true;
}

int CWordHashFilter::Check(char* line) {
    if (!line || !m_compare) return 1;
    const size_t length = std::strlen(line);
    // Adding 3 to p, not subtracting it from the unsigned length, keeps short lines from wrapping
    // round. Five single-byte characters are tried at 0 and 1.
    for (size_t p = 0; p + 3 < length; p += IsLead(line[p]) ? 2 : 1) {
        const auto& bucket = m_buckets[m_hash(line + p) % unsigned(m_bucketCount)];
        // At one position, the word added first wins.
        for (const std::string& word : bucket) {
            if (!m_compare(line + p, length - p, word)) continue;
            // The word must end on a character boundary of the line.
            if (WholeCharacters(line + p, length - p, word.size()) != word.size()) continue;
            std::memset(line + p, '*', word.size());
            return 0;
        }
    }
    return 1;
}

bool CWordHashFilter::Dump(const char* path) const {
    // Mode "w+" empties an existing file, so each dump replaces the last.
    FILE* f = OpenResolvedFile(path, "w+");
    if (!f) return false;
    for (int i = 0; i < m_bucketCount; ++i) {
        std::fprintf(f, "m_bans[%d]: ", i);
        const auto& bucket = m_buckets[size_t(i)];
        for (size_t j = 0; j < bucket.size(); ++j) std::fprintf(f, "j=%d : %s", int(j), bucket[j].c_str());
        std::fprintf(f, "\n");
    }
    std::fclose(f);
    return true;
}
