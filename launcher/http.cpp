/*
 * Reads an HTTP response piece by piece on the caller's own thread, over libcurl's multi
 * interface. Open sets the transfer up and turns it with Pump until the final headers are in;
 * during those turns libcurl calls HttpWriteHeader and HttpWriteBody, which fill the status fields
 * and m_buffer. The reading methods take bytes from m_buffer and call Pump for more when it runs
 * dry. An error is kept in m_error, so after a read that returns 0 the caller asks Failed whether
 * the response really ended.
 */
#include "launcher/http.h"

#include "launcher/common.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>

namespace {
// Atomic because it may be set while other threads open transfers. Open reads it once, so a change
// applies to later transfers only.
std::atomic<int> g_stallSeconds{60};

void GlobalInit() {
    // Open can run on several worker threads at once, and libcurl's global setup has to happen
    // once, before any handle is made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
// A header's value: after the name, without the blanks around it and the line end, and only
// when it is plain printable text (it may be sent back in a later request).
std::string HeaderValue(const std::string& line, size_t nameLength) {
    size_t begin = nameLength, end = line.size();
    while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
    // An overlong value counts as missing instead of being cut, since a shortened validator would
    // no longer match the server's.
    if (end - begin > 200) return {};
    for (size_t i = begin; i < end; ++i)
        if (static_cast<unsigned char>(line[i]) < 0x20 || line[i] == 0x7F) return {};
    return line.substr(begin, end - begin);
}
}  // namespace

size_t HttpWriteBody(char* data, size_t size, size_t count, void* user) {
    auto* file = static_cast<CHttpFile*>(user);
    // Body bytes mean that the headers are over. Returning less than size * count would make
    // libcurl abort the transfer.
    file->m_headersDone = true;
    file->m_buffer.append(data, size * count);
    return size * count;
}

size_t HttpWriteHeader(char* data, size_t size, size_t count, void* user) {
    auto* file = static_cast<CHttpFile*>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (a redirect followed, or an interim answer): start over.
        int status = 0;
        const char* blank = std::strchr(line.c_str(), ' ');
        // "HTTP/1.1 206 Partial Content" gives 206: atoi stops at the blank after the number.
        if (blank) status = std::atoi(blank + 1);
        file->m_status = status;
        file->m_contentLength = 0;
        file->m_location = false;
        file->m_etag.clear();
        file->m_lastModified.clear();
    } else if (line.size() > 5 && strncasecmp(line.c_str(), "ETag:", 5) == 0) {
        file->m_etag = HeaderValue(line, 5);
    } else if (line.size() > 14 && strncasecmp(line.c_str(), "Last-Modified:", 14) == 0) {
        file->m_lastModified = HeaderValue(line, 14);
    } else if (line.size() > 15 && strncasecmp(line.c_str(), "Content-Length:", 15) == 0) {
        long long length = 0;
        if (std::sscanf(line.c_str() + 15, "%lld", &length) == 1 && length > 0) file->m_contentLength = length;
    } else if (line.size() > 9 && strncasecmp(line.c_str(), "Location:", 9) == 0) {
        file->m_location = true;
    } else if (line == "\r\n" || line == "\n") {
        // The end of a header block; interim (1xx) answers and followed redirects bring another.
        bool followed = file->m_status >= 300 && file->m_status < 400 && file->m_location;
        if (file->m_status >= 200 && !followed) file->m_headersDone = true;
    }
    return size * count;
}

CHttpFile::~CHttpFile() {
    // The easy handle leaves the multi handle before either is cleaned up. The header list goes
    // last, because libcurl does not copy it and the transfer uses it until then.
    if (m_multi && m_easy) curl_multi_remove_handle(static_cast<CURLM*>(m_multi), static_cast<CURL*>(m_easy));
    if (m_easy) curl_easy_cleanup(static_cast<CURL*>(m_easy));
    if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    if (m_headers) curl_slist_free_all(static_cast<curl_slist*>(m_headers));
}

std::unique_ptr<CHttpFile> CHttpFile::Open(const std::string& url, const std::string& header, bool reload,
                                           std::string* error) {
    GlobalInit();
    std::unique_ptr<CHttpFile> file(new CHttpFile);
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    // Stored before the check, so that the destructor frees whichever handle was made when the
    // other one failed.
    file->m_easy = easy;
    file->m_multi = multi;
    if (!easy || !multi) {
        if (error) *error = "cannot start a transfer";
        return nullptr;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "test");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 20L);
    // A transfer that stalls counts as ended; the callers resume or report.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(g_stallSeconds.load()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, HttpWriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, file.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, HttpWriteHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, file.get());
    curl_slist* headers = nullptr;
    // For "Range: bytes=5-\r\nIf-Range: x" the first line ends at 15 and the next search starts at
    // 17. Empty pieces are skipped, and curl_slist_append copies the text, so the temporary may
    // go.
    for (size_t from = 0; from < header.size();) {
        size_t end = header.find("\r\n", from);
        if (end == std::string::npos) end = header.size();
        if (end > from) headers = curl_slist_append(headers, header.substr(from, end - from).c_str());
        from = end + 2;
    }
    if (reload) {
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
    }
    file->m_headers = headers;
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_multi_add_handle(multi, easy);
    // Body bytes that arrive along with the headers wait in m_buffer for the first read.
    while (!file->m_headersDone && file->Pump()) {
    }
    // Any status line counts as a response, error statuses included; callers look at StatusOk and
    // Failed themselves.
    if (file->m_status == 0) {
        if (error) *error = file->m_error.empty() ? "no response" : file->m_error;
        return nullptr;
    }
    return file;
}

bool CHttpFile::Pump() {
    if (m_done) return false;
    // A launcher on its way out waits for no server: a transfer (a silent server's included)
    // ends at the stop flag, within one turn of the poll below.
    if (g_launcherStop) {
        m_error = "the launcher stops";
        m_done = true;
        m_headersDone = true;
        return false;
    }
    CURLM* multi = static_cast<CURLM*>(m_multi);
    int running = 0;
    CURLMcode code = curl_multi_perform(multi, &running);
    if (code != CURLM_OK) {
        m_error = curl_multi_strerror(code);
        m_done = true;
        return false;
    }
    if (running == 0) {
        int left = 0;
        // The transfer's own result comes only through this queue; curl_multi_perform reports just
        // the state of the multi handle.
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->data.result != CURLE_OK) m_error = curl_easy_strerror(msg->data.result);
        }
        m_done = true;
        m_headersDone = true;
        return false;
    }
    // Sleeps until the connection has something to do, 100 ms at most. Without it the loops around
    // Pump would spin, and the bound keeps the stop flag checked.
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    return true;
}

void CHttpFile::SetStallSeconds(int seconds) { g_stallSeconds = seconds > 0 ? seconds : 60; }

std::string CHttpFile::Validator() const {
    // A weak ETag cannot vouch for the bytes of a range: the date stands in for it.
    if (!m_etag.empty() && m_etag.rfind("W/", 0) != 0) return m_etag;
    return m_lastModified;
}

// Only bytes not yet read count against the limit. With a limit of 4, a rest of exactly 4 bytes
// succeeds once the transfer ends, while a fifth byte stops the loop and gives false.
bool CHttpFile::ReadWhole(size_t limit) {
    while (!m_done && m_buffer.size() - m_bufferPos <= limit) Pump();
    return m_error.empty() && m_buffer.size() - m_bufferPos <= limit;
}

int CHttpFile::Read(void* buffer, int size) {
    if (size <= 0) return 0;
    while (m_bufferPos >= m_buffer.size()) {
        m_buffer.clear();
        m_bufferPos = 0;
        // The turn that ends a transfer may also deliver its last bytes, so the end is reported
        // only when the buffer is still empty.
        if (!Pump() && m_buffer.empty()) return 0;
    }
    size_t n = m_buffer.size() - m_bufferPos;
    if (n > size_t(size)) n = size_t(size);
    std::memcpy(buffer, m_buffer.data() + m_bufferPos, n);
    m_bufferPos += n;
    return int(n);
}

bool CHttpFile::ReadString(char* out, int size) {
    if (!out || size <= 0) return false;
    int n = 0;
    bool any = false;
    // One byte is kept for the closing NUL. With size 4, "abcdef\n" comes as "abc", "def" and "\n"
    // in three calls.
    while (n < size - 1) {
        char c;
        if (Read(&c, 1) != 1) break;
        any = true;
        if (c == '\r') continue;
        out[n++] = c;
        if (c == '\n') break;
    }
    out[n] = 0;
    return any;
}

bool CHttpFile::ReadLine(std::string& out, size_t limit, bool* cut) {
    out.clear();
    if (cut) *cut = false;
    bool any = false;
    char c;
    while (Read(&c, 1) == 1) {
        any = true;
        if (c == '\r') continue;
        // The line feed counts too: with a limit of 3, "abc\n" keeps "abc" and sets `cut`. Reading
        // goes on to the line's end, so the next call starts on a new line.
        if (out.size() < limit) out += c;
        else if (cut) *cut = true;
        if (c == '\n') break;
    }
    return any;
}
