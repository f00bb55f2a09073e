/*
 * Writes sent lines to a text log and plays such a log back through the client with its original
 * timing, slightly stretched. Step drives the replay: ReadLine leaves one stamp and one word in
 * the members, Handle turns that word into walk steps or into record bytes, and ReadNext moves on
 * to the next stamped line. Decoded records leave through HandleReceivedRecord, where a handler
 * can stand in for the dispatcher. Sent lines are logged only while the play mode is 0, so a
 * replay does not add them to the file it is reading.
 */
#include "client/shell/record_file.h"

#include <cstring>
#include <vector>

#include "client/actor/character.h"
#include "client/ui/chat_list.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"

CRecordReplay g_recordReplay;

namespace {
ServerMessageHandler g_serverMessageHandler = nullptr;

// Words longer than this are cut when read: the record buffer's size, less the zero.
constexpr size_t kMaxWord = kRecordBufferSize - 1;
// Gaps of this length or more in a recording are skipped during a replay.
constexpr uint32_t kReplayGapMs = 2000;

// The file is opened and closed for each text, so nothing waits in a buffer between calls. When it
// cannot be opened the text is dropped without a message. Binary mode keeps the line ends exactly
// as given.
void AppendRecordText(const std::string& text) {
    FILE* f = OpenResolvedFile(kRecordFile, "ab");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Any play mode other than 0 turns logging off, the negative values that mark an ended replay
// included.
bool RecordingSentLines() { return g_recordMessages != 0 && g_playMode == 0; }

void AddChatLine(const char* text) {
    if (g_winGame && g_winGame->m_chatLists[0]) g_winGame->m_chatLists[0]->AddLine(text, 0);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one hex value; false when none stands at p. Values are held below 2^32.
bool ParseHex(const char*& p, uint32_t& value) {
    // On false neither p nor value has changed, so the caller still stands at the character that
    // did not fit.
    if (HexValue(*p) < 0) return false;
    uint64_t v = 0;
    while (HexValue(*p) >= 0) {
        v = v * 16 + uint64_t(HexValue(*p));
        // Clamped at each digit, so a run of digits of any length cannot overflow the 64-bit
        // value: 100000000 becomes ffffffff and stays there.
        if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;
        ++p;
    }
    value = uint32_t(v);
    return true;
}
}  // namespace

void SetServerMessageHandler(ServerMessageHandler handler) { g_serverMessageHandler = handler; }
void HandleReceivedRecord(uint8_t* record, size_t size) {
    if (g_serverMessageHandler)
        g_serverMessageHandler(record, size);
    else
        HandleServerMessage(g_mainWindow, record, size);
}

size_t RecordedLength(const uint8_t* record, size_t available) {
    if (!record || available == 0) return 0;
    size_t n;
    if (record[0] == 0xFF) {
        // Bytes 2 and 3 hold the length, low byte first: 10 00 is 16, so n is 18. With fewer than
        // 4 bytes the length cannot be read and counts as 0.
        const size_t length = available >= 4 ? size_t(record[2]) | size_t(record[3]) << 8 : 0;
        n = length + 2;
    } else {
        // The first byte does not count itself: 3 there means 4 bytes in all.
        n = size_t(record[0]) + 1;
    }
    return n < available ? n : available;
}

std::string FormatReceivedLine(uint32_t clock, const uint8_t* record, size_t available) {
    const size_t n = RecordedLength(record, available);
    // The login key (record 73 sub-type 1, bytes 5 to 36) never goes to the file.
    const bool loginKey = n > 2 && record[0] != 0xFF && record[1] == 73 && record[2] == 1;
    std::string line;
    // Room for up to 8 hex digits of clock, the space and the line end, then three characters per
    // byte.
    line.reserve(12 + 3 * n);
    char head[16];
    std::snprintf(head, sizeof head, "%x ", clock);
    line += head;
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < n; ++i) {
        // The key is blanked byte by byte instead of left out, so the line still decodes to a
        // record of the same length.
        const uint8_t b = (loginKey && i >= 5 && i <= 36) ? 0 : record[i];
        line += kDigits[b >> 4];
        line += kDigits[b & 15];
        line += '_';
    }
    line += '\n';
    return line;
}

std::string MaskLoginSecrets(const char* line) {
    std::string text = line ? line : "";
    int secretWord = 0;  // counting words from 1
    // The space belongs to the prefix: it keeps "LOGIN " from matching a LOGIN2 line, whose secret
    // stands one word earlier.
    if (text.rfind("LOGIN ", 0) == 0 || text.rfind("LOGIN3 ", 0) == 0)
        secretWord = 4;  // password digits, or the launcher value
    else if (text.rfind("LOGIN2 ", 0) == 0)
        secretWord = 3;  // the launcher token
    if (!secretWord) return text;
    // Steps over the words before the secret, then stars it up to the next blank or line end. With
    // secretWord 3, "LOGIN2 7 abc" becomes "LOGIN2 7 ***"; the length never changes, and a line
    // with too few words is left as it is.
    size_t i = 0;
    for (int word = 1; word < secretWord && i < text.size(); ++word) {
        while (i < text.size() && text[i] != ' ') ++i;
        while (i < text.size() && text[i] == ' ') ++i;
    }
    while (i < text.size() && text[i] != ' ' && text[i] != '\r' && text[i] != '\n') text[i++] = '*';
    return text;
}

size_t DecodeRecordWord(const char* word, uint8_t* out, size_t capacity) {
    if (!word || !out || capacity == 0) return 0;
    const char* p = word;
    size_t n = 0;
    uint32_t value = 0;
    if (!ParseHex(p, value)) {
        out[0] = 0;
        return 0;
    }
    // 1a2 is written as the two bytes 01 a2, while ff stays one byte. Two bytes need a capacity of
    // at least 3, because the closing zero follows them.
    if (value > 256 && capacity > 2) {
        out[n++] = uint8_t(value >> 8);
        out[n++] = uint8_t(value);
    } else {
        out[n++] = uint8_t(value);
    }
    // One place is held back for the closing zero. The underscore that FormatReceivedLine leaves
    // after the last byte ends the loop at the ParseHex test.
    while (*p == '_' && n + 1 < capacity) {
        ++p;
        if (!ParseHex(p, value)) break;
        out[n++] = uint8_t(value);
    }
    // Reached only with a capacity of 1, where the first value has taken the sole place and gives
    // way to the zero.
    if (n >= capacity) n = capacity - 1;
    out[n] = 0;
    return n;
}

int LoadRecordedMessages(const char* path, RecordCallback callback) {
    FILE* f = OpenResolvedFile(path, "rb");
    if (!f) return 0;
    std::vector<char> word(kRecordBufferSize);
    std::vector<uint8_t> record(kRecordBufferSize);
    char format[32];
    // Puts the width limit into the format, so that fscanf cannot write past the buffer; the rest
    // of a longer word is read as the next word.
    std::snprintf(format, sizeof format, "%%%zus", kMaxWord);
    int count = 0;
    while (std::fscanf(f, format, word.data()) == 1) {
        // Cleared for each word, so that a short record is not followed by bytes of a longer one
        // before it.
        std::memset(record.data(), 0, record.size());
        const size_t n = DecodeRecordWord(word.data(), record.data(), record.size());
        // The callback gets the decoded length, whereas a replay passes the size of the whole
        // buffer.
        if (callback) callback(record.data(), n);
        ++count;
    }
    std::fclose(f);
    return count;
}

void AppendDebugRecord(const char* text, int number) {
    char line[512];
    std::snprintf(line, sizeof line, "%s %d\n", text ? text : "", number);
    AppendRecordText(line);
}

// The G before the text is how Step and Handle tell a sent line from a record, since no hex word
// can begin with that letter. The login secret is masked before the text reaches the file.
void CMainWindow::RecordSentLine(const char* text) {
    if (!RecordingSentLines()) return;
    char head[16];
    std::snprintf(head, sizeof head, "%x G", timeGetTime());
    AppendRecordText(std::string(head) + MaskLoginSecrets(text) + "\n");
}

// With stamp -1 the text is written without a stamp and gets its line end here. With any other
// stamp no line end is added, so the text must bring its own.
void CMainWindow::RecordLine(int stamp, const char* text) {
    if (!RecordingSentLines()) return;
    if (stamp == -1) {
        AppendRecordText(MaskLoginSecrets(text) + "\n");
        return;
    }
    char head[16];
    std::snprintf(head, sizeof head, "%x ", unsigned(stamp));
    AppendRecordText(std::string(head) + MaskLoginSecrets(text));
}

// ---- Replay ----

CRecordReplay::CRecordReplay() = default;
CRecordReplay::~CRecordReplay() { Close(); }

// Clearing m_pending makes the next Step begin again at the top of the file. Calling this twice
// does no harm, as the file pointer is nulled.
void CRecordReplay::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_pending = false;
}

bool CRecordReplay::ReadLine() {
    if (!m_file) return false;
    // Skip blanks and line ends, then "<hex> <word>" with the word bounded by the buffer.
    int c;
    do c = std::fgetc(m_file);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
    if (c == EOF) return false;
    std::string stamp;
    while (c != EOF && HexValue(char(c)) >= 0 && stamp.size() < 16) {
        stamp += char(c);
        c = std::fgetc(m_file);
    }
    if (stamp.empty()) return false;
    while (c == ' ' || c == '\t') c = std::fgetc(m_file);
    if (c == EOF || c == '\r' || c == '\n') return false;
    m_word.clear();
    while (c != EOF && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
        // Characters beyond the limit are still read, only not stored, so that the next read
        // starts after the word and not inside it.
        if (m_word.size() < kMaxWord) m_word += char(c);
        c = std::fgetc(m_file);
    }
    // The line end is put back because SkipRestOfLine may be called next: without it that call
    // would swallow the whole following line.
    if (c != EOF) std::ungetc(c, m_file);
    const char* p = stamp.c_str();
    uint32_t v = 0;
    ParseHex(p, v);
    m_stamp = v;
    return true;
}

// Passes the rest of the current line; false when the file ends (or holds a NUL) first.
static bool SkipRestOfLine(FILE* f) {
    for (;;) {
        const int c = std::fgetc(f);
        if (c == EOF || c == 0) return false;
        if (c == '\n') return true;
    }
}

CRecordReplay::Read CRecordReplay::ReadNext(int* reads) {
    for (;;) {
        if (!ReadLine()) return Read::End;
        // Lines with a zero stamp are counted as well, although they are never handed to the
        // caller.
        if (reads) ++*reads;
        if (m_stamp != 0) return Read::Ok;
        // A sent command with its stamp 0 ("go2 ... \r\n"): none of its words is a record.
        const bool walk = !m_word.empty() && m_word[0] == 'g';
        if (!SkipRestOfLine(m_file)) return walk ? Read::EndInWalk : Read::End;
    }
}

void CRecordReplay::End(int& playMode, int code, bool announce) {
    Close();
    playMode = code;
    if (announce) AddChatLine(LanguageLine(kReplayEndLine));
}

void CRecordReplay::Handle() {
    if (!m_word.empty() && m_word[0] == 'G') {
        // A sent walk: its direction digits 1-8. Connect lines ("G<host>:<port>") are not walks.
        const std::string steps = m_word.substr(1);
        const bool walk = !steps.empty() && steps.find_first_not_of("12345678") == std::string::npos;
        if (walk && g_heroCharacter && g_hero) {
            // Copied before QueueSteps is called, so these hold the end of the hero's path as it
            // stood without the new steps.
            g_hero->m_walkRingEnd = g_heroCharacter->end;
            g_hero->m_walkEndX = g_heroCharacter->end_x;
            g_hero->m_walkEndY = g_heroCharacter->end_y;
            g_heroCharacter->QueueSteps(steps.c_str(), 0);
            g_hero->m_walkOutstanding = 1;
        }
        return;
    }
    // One buffer for the whole replay, zeroed before each record as the frame's buffer is.
    m_record.assign(kRecordBufferSize, 0);
    DecodeRecordWord(m_word.c_str(), m_record.data(), m_record.size());
    HandleReceivedRecord(m_record.data(), m_record.size());
}

// Between frames the members hold a line that has been read but not yet handled; each later call
// plays the lines that have fallen due and stops at the first that has not. After the opening
// frame that line is the one where the fast-forward stopped.
bool CRecordReplay::Step(int& playMode, uint32_t now) {
    if (!m_pending) {
        // First frame: open, find the first stamped line, anchor, fast-forward.
        Close();
        m_file = OpenResolvedFile(kRecordFile, "rb");
        if (!m_file) {
            End(playMode, -1, false);
            return false;
        }
        for (;;) {
            if (!ReadLine()) {
                End(playMode, -1, false);
                return false;
            }
            if (m_stamp != 0) break;
            if (!SkipRestOfLine(m_file)) {
                End(playMode, -1, false);
                return false;
            }
        }
        m_pending = true;
        m_clock = now;
        m_base = m_stamp;
        if (g_heroCharacter) g_heroCharacter->id = -1;
        // playMode is also the line to start from: 1 skips this loop, 5 reads on until the counter
        // is at least 5. The records passed are handled at once without waiting, so the game state
        // is built up; sent lines starting with G are ignored.
        int counter = 1;
        while (counter < playMode) {
            if (!m_word.empty() && m_word[0] == 'E') {
                End(playMode, -1, false);
                return false;
            }
            if (m_word.empty() || m_word[0] != 'G') Handle();
            const Read r = ReadNext(&counter);
            if (r != Read::Ok) {
                End(playMode, -1, r == Read::EndInWalk);
                return false;
            }
        }
        // Anchored again at the line now reached, so that the recorded time of the lines passed
        // over is not waited for.
        m_clock = now;
        m_base = m_last = m_stamp;
        return true;
    }
    for (;;) {
        // Recorded time is stretched by 32/30: a line stamped 3000 ms after the base is due after
        // 3200 ms. The signed 64-bit difference turns a stamp below the base into a negative due
        // time, which plays at once.
        const int64_t due = (int64_t(m_stamp) - int64_t(m_base)) * 32 / 30;
        if (int64_t(now - m_clock) < due) {
            // The gap is measured from the line handled last, not from the base. From 2000 ms on
            // the clock is anchored to this line, which then plays immediately.
            if (int64_t(m_stamp) - int64_t(m_last) < kReplayGapMs) return true;
            m_clock = now;
            m_base = m_stamp;
        }
        m_last = m_stamp;
        if (!m_word.empty() && m_word[0] == 'E') {
            End(playMode, -1, false);
            return false;
        }
        // Taken now, because ReadNext replaces m_word: a file that runs out right after a record
        // ends with code -10, otherwise with -1.
        const bool record = m_word.empty() || m_word[0] != 'G';
        Handle();
        if (playMode <= 0) return false;  // the handler ended the replay
        const Read r = ReadNext(nullptr);
        if (r != Read::Ok) {
            End(playMode, record && r == Read::End ? -10 : -1, true);
            return false;
        }
        // Handling may have taken a while, so the next line is judged by the current time and
        // several can play in one frame.
        now = timeGetTime();
    }
}
