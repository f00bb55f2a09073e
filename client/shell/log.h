#pragma once
// The plain-text log files of the program folder. Each call opens the file, appends and closes
// it again, so that a crash loses nothing. A file that cannot be written is named on standard
// error once, with the reason and the first line it missed, and again only after a write reached it.
#include <cstddef>

constexpr size_t kLogBufferSize = 10240;

// Formats (printf rules, into a 10,240-byte buffer; longer text is cut) and appends the text to
// the file `path`. With no path the text goes to the chat output when a chat output is set
// (SetChatOutput); else nothing is written. The format must be the program's own text.
void AppendLog(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Appends "<clock in hex> <text>" and a line feed to templog.txt.
void AppendTempLog(const char* text);

// A start-up progress line: "<text>\n" to log.txt, only while kv.ini WriteLog is on (g_writeLog).
void WriteProgressLog(const char* text);

// Progress lines of a client that is about to hand over to the launcher: log.txt is the
// launcher's (one may run already and write it), so the lines are held back while this lives and
// written when it ends, unless Drop says that the launcher was started and owns the log.
class CProgressLogHold {
public:
    explicit CProgressLogHold(bool hold);
    ~CProgressLogHold();
    CProgressLogHold(const CProgressLogHold&) = delete;
    CProgressLogHold& operator=(const CProgressLogHold&) = delete;
    void Drop();
};

// Where AppendLog sends text that has no file: the game screen's chat list once it exists.
using ChatOutputFn = void (*)(const char* text);
void SetChatOutput(ChatOutputFn output);
bool HasChatOutput();
