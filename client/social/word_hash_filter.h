#pragma once
// The send-side banned-word filter: a hash table of words, checked against command lines on
// their way to the server.
//
// Its list is a data file stored with every byte inverted; decoded, it holds one word a line
// (lines end in any run of CR and LF), each at most 29 bytes. A word's bucket is chosen by its
// first two bytes, so each line position compares only the words of one bucket.
#include <string>
#include <vector>

// The bucket key of the two bytes at `text`: 16 x first + second, both unsigned (0..4335).
unsigned HashBanWord(const char* text);
// True when `line` (with `rest` bytes left from it) begins with `word`.
bool CompareBanWord(const char* line, size_t rest, const std::string& word);

class CWordHashFilter {
public:
    static constexpr size_t kMaxWord = 29;

    // An empty table of `buckets` buckets; 10 when the count is 0 or less.
    explicit CWordHashFilter(int buckets);
    virtual ~CWordHashFilter();

    // Reads and decodes the list and adds its words. A loose file of at least 1,000 bytes is
    // read directly; otherwise the open data packs and the game folder are searched, where a
    // file under 1,000 bytes is refused. False when no list could be read.
    bool Load(const char* path);
    // Adds one word (cut to 29 bytes, never inside a two-byte character) at the end of its bucket.
    void AddWord(const char* word);

    // Stars the first listed word found in the line and returns 0; returns 1 when none is found.
    // Word starts are tried character by character (a byte of 0x80 or above leads a two-byte
    // character) up to, not including, the line's last three bytes; a match never ends inside
    // a character of the line.
    int Check(char* line);

    // Writes the table to `path` ("filterlog.txt" in the game folder): a diagnostic aid.
    bool Dump(const char* path = "filterlog.txt") const;

    int BucketCount() const { return m_bucketCount; }
    const std::vector<std::string>& Bucket(int i) const { return m_buckets[size_t(i)]; }

private:
    unsigned (*m_hash)(const char*) = &HashBanWord;
    bool (*m_compare)(const char*, size_t, const std::string&) = &CompareBanWord;
    std::vector<std::vector<std::string>> m_buckets;
    int m_bucketCount;
};

// The filter of outgoing chat lines, created by the main window after it is created (none in
// the system text mode: then nothing is checked).
extern CWordHashFilter* g_sendWordFilter;
