#pragma once
// record.txt: received records and sent lines written with their clock values, and the timed
// replay of such a file into the dispatcher (a developer tool switched by kv.ini).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/dispatch/dispatch.h"

// The frame's record buffer (kRecordBufferSize) and the text of one recorded record hold three
// characters per byte of the largest long-form record, plus room.
constexpr const char* kRecordFile = "record.txt";
// Shown in the chat output when a replay ran out of lines.
constexpr int kReplayEndLine = 377;

// Where received (or replayed) records go, in the zeroed record buffer with its whole size: the pre-dispatcher (HandleServerMessage), unless a
// tool or test puts its own handler in its place (nullptr goes back to the dispatcher).
using ServerMessageHandler = void (*)(uint8_t* record, size_t size);
void SetServerMessageHandler(ServerMessageHandler handler);
void HandleReceivedRecord(uint8_t* record, size_t size);

// The bytes of a record that a line holds: a short record from byte 0 through its length byte's
// value, a long one (first byte 0xFF) through byte n + 1 with n its 16-bit length; never more
// than `available`.
size_t RecordedLength(const uint8_t* record, size_t available);
// "<clock in hex> xx_xx_..._\n"; the login key of record 73 sub-type 1 is written as zeros.
std::string FormatReceivedLine(uint32_t clock, const uint8_t* record, size_t available);
// A sent line as it goes to record.txt: the password (or launcher value) of a login line is
// replaced by asterisks.
std::string MaskLoginSecrets(const char* line);

// Decodes a hex-byte word ("3_ff_f_0_"): the first value is one byte, or two (high first) when
// above 256; each further value one byte; a zero byte is put after the last. Returns the bytes
// written, the zero not counted; stops at anything that is not a hex value.
size_t DecodeRecordWord(const char* word, uint8_t* out, size_t capacity);

// Reads a file of hex-byte words, one per line, and hands each record to the callback.
using RecordCallback = void (*)(uint8_t* record, size_t size);
int LoadRecordedMessages(const char* path, RecordCallback callback);
// Appends "<text> <number>\n" to record.txt.
void AppendDebugRecord(const char* text, int number);

// The replay of record.txt, one step per frame.
class CRecordReplay {
public:
    CRecordReplay();
    ~CRecordReplay();
    CRecordReplay(const CRecordReplay&) = delete;
    CRecordReplay& operator=(const CRecordReplay&) = delete;

    // One frame's replay; `playMode` is kv.ini PlayMode (above 0) and becomes negative when the
    // replay ends. False when the replay ended in this frame (the frame then draws nothing).
    bool Step(int& playMode, uint32_t now);
    void Close();

private:
    enum class Read { Ok, End, EndInWalk };
    // One "<hex stamp> <word>" line; false at the end of the file or a malformed line.
    bool ReadLine();
    // The next line after a handled one: zero-stamp lines (sent commands) are passed over.
    Read ReadNext(int* reads);
    void Handle();
    void End(int& playMode, int code, bool announce);

    FILE* m_file = nullptr;
    bool m_pending = false;
    uint32_t m_stamp = 0;
    std::string m_word;
    std::vector<uint8_t> m_record;
    uint32_t m_clock = 0;
    uint32_t m_base = 0;
    uint32_t m_last = 0;
};

extern CRecordReplay g_recordReplay;
