#pragma once
// Stand-in: the outgoing-text word filter. Words are read from a file whose bytes are inverted,
// one word per line (at most 29 bytes each); Check stars the first listed word found in a line.
#include <string>
#include <vector>

class CWordHashFilter {
public:
    explicit CWordHashFilter(int buckets) : m_bucketCount(buckets > 0 ? buckets : 10) {}
    // False when the word file cannot be read (from the open packs or the game folder).
    bool Load(const char* path);
    // Adds one word (tests).
    void AddWord(const char* word);
    // 0 when a banned word was found (its bytes in the line are then "*"), 1 otherwise. The line
    // is walked character by character (a byte with the high bit set starts a two-byte one).
    int Check(char* line);

    int BucketCount() const { return m_bucketCount; }

private:
    int m_bucketCount;
    std::vector<std::string> m_words;
};

extern CWordHashFilter* g_wordFilter;
