#pragma once
// The receive-side banned-word filter: masks every listed word in a text with '*'.
//
// Its list is a data file stored with every byte inverted; decoded, it is a run of words
// separated by one or more '*' (no line breaks: CR and LF belong to words). A byte that decodes
// to 0 ends the list. Text is GBK: a byte of 0x80 or above leads a two-byte character, and a
// match never starts on a trail byte nor ends inside a character.
#include <cstddef>
#include <memory>
#include <string_view>

class CWordFilter {
public:
    // Loads the list from `path` (open data packs first, then the game folder). A missing file
    // leaves the list empty: nothing is masked. The path text is kept, not copied.
    explicit CWordFilter(const char* path = nullptr);
    virtual ~CWordFilter();
    CWordFilter(const CWordFilter&) = delete;
    CWordFilter& operator=(const CWordFilter&) = delete;

    // Replaces the list with the words read from `path` (see the constructor).
    void LoadWords(const char* path);
    // Replaces the list with an already decoded one ("word*word*...").
    void SetWords(std::string_view decoded);

    // Masks, in place, every occurrence of every listed word. The text keeps its length.
    void Mask(char* text);

    // Hands out the next listed word; length 0 when the list is used up.
    struct Word {
        const char* start;
        int length;
    };
    Word NextWord();
    // Masks every occurrence of one word of n bytes in a text of `length` bytes.
    void MaskWord(const char* word, char fill, char* text, int n, int length) const;
    // Index of the first occurrence of the word at or after `position`, or -1.
    int Find(const char* word, const char* text, int position, int n, int length) const;

    int WordDataLength() const { return m_wordLength; }
    const char* Path() const { return m_path; }

private:
    const char* m_separators = "*";
    int m_separatorLength = 1;
    std::unique_ptr<char[]> m_words;  // decoded list, NUL-terminated
    int m_wordLength = 0;
    const char* m_path = nullptr;
    char m_fill = '*';
    int m_cursor = 0;
};
