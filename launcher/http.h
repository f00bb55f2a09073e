#pragma once
// The launcher's HTTP client: one address opened as a response that is read piece by piece
// or line by line while it arrives. Direct connections only (no proxy), http and https only,
// agent name "test".
#include <cstdint>
#include <memory>
#include <string>

class CHttpFile {
public:
    ~CHttpFile();
    CHttpFile(const CHttpFile&) = delete;
    CHttpFile& operator=(const CHttpFile&) = delete;

    // Opens the address and waits for the response's status line and headers. `header` holds
    // extra request header lines ("Range: bytes=100-"), several separated by "\r\n", or is
    // empty; `reload` asks every cache on the way for a fresh copy. Returns null when no
    // response came (the reason in `error`).
    static std::unique_ptr<CHttpFile> Open(const std::string& url, const std::string& header = "",
                                           bool reload = false, std::string* error = nullptr);

    // How long a transfer may go without receiving anything before it counts as ended (the
    // callers then resume or report): 60 seconds unless set otherwise for the whole program.
    static void SetStallSeconds(int seconds);

    int StatusCode() const { return m_status; }
    bool StatusOk() const { return m_status >= 200 && m_status < 300; }
    // The Content-Length header read as a number; 0 when missing.
    int64_t ContentLength() const { return m_contentLength; }
    // What names this version of the file, for a later "If-Range": the strong ETag, else the
    // Last-Modified date; empty when the server sent neither.
    std::string Validator() const;

    // Reads the rest of the response into memory (at most `limit` bytes in all) so that it is
    // known whole before it is used. False when the transfer ended on an error (a connection
    // closed before Content-Length, say) or the response is longer than the limit. Read and
    // ReadString then go on from what is kept.
    bool ReadWhole(size_t limit);

    // Reads up to `size` bytes; 0 at the end of the response (or when the transfer failed).
    int Read(void* buffer, int size);
    // Reads one line into `out` (at most size - 1 bytes): the read ends after a line feed, which
    // stays at the end; carriage returns are dropped. False at the end of the response.
    bool ReadString(char* out, int size);
    // Reads one whole line, however long, into `out` as ReadString does (line feed kept, carriage
    // returns dropped); bytes past `limit` are read but not kept, and `cut` tells so. False at
    // the end of the response.
    bool ReadLine(std::string& out, size_t limit, bool* cut = nullptr);
    // True when the transfer stopped on an error (the text in Error()).
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }

private:
    CHttpFile() = default;
    bool Pump();  // moves the transfer on; false when it is over

    void* m_multi = nullptr;
    void* m_easy = nullptr;
    void* m_headers = nullptr;
    std::string m_buffer;
    size_t m_bufferPos = 0;
    bool m_done = false;
    bool m_headersDone = false;
    bool m_location = false;
    int m_status = 0;
    int64_t m_contentLength = 0;
    std::string m_etag, m_lastModified;
    std::string m_error;

    friend size_t HttpWriteBody(char*, size_t, size_t, void*);
    friend size_t HttpWriteHeader(char*, size_t, size_t, void*);
};
