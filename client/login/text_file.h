#pragma once
// A whole file read into memory and handed out line by line (server.lst), and three small file
// operations beside it.
#include <cstdint>
#include <cstdio>

class CTextFile {
public:
    CTextFile();
    virtual ~CTextFile();
    CTextFile(const CTextFile&) = delete;
    CTextFile& operator=(const CTextFile&) = delete;

    // Reads the whole file (a regular file, through ResolvePath) into the buffer, NUL behind it,
    // and keeps the stream open in `mode` until Close. False when it cannot be opened; the reader
    // then holds nothing.
    bool Open(const char* path, const char* mode);

    // Copies the next line (up to CR, LF or NUL) into dst, cut to capacity - 1 bytes and ended
    // with NUL, then skips the run of line ends after it. Returns how many buffer bytes were
    // consumed; 0 at the end (dst untouched then).
    int ReadLine(char* dst, unsigned capacity);

    // Closes the stream when one is open; a second Close does nothing.
    void Close();

    int Size() const { return m_size; }

private:
    char* m_buffer;
    FILE* m_file;
    char* m_cursor;
    int32_t m_size;
};

// The file exists (access with mode 0).
bool FileExists(const char* path);
// The C rename and remove results (0 on success).
int RenameFile(const char* from, const char* to);
int RemoveFile(const char* path);
