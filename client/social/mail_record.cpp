/*
 * Cuts the fields of a private message out of its payload and prepares them for display. The time
 * and the name go through a zeroed local buffer one byte longer than the field, then through
 * CopyField, which fits them to the caller's buffer and trims blanks. The message text is filtered
 * character by character straight into that buffer.
 */
#include "client/social/mail_record.h"

#include <cstring>

#include "client/net/record_reader.h"

namespace {

constexpr size_t kTimeOffset = 5, kTimeBytes = 19;
constexpr size_t kNameOffset = 24, kNameBytes = 12;
constexpr size_t kTextOffset = 36;

// Ends the text before its trailing blanks.
void TrimTrailingBlanks(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

// Clears out and copies at most min(n, size - 1) bytes of a fixed field into it.
void CopyField(const char* field, size_t n, char* out, size_t size) {
    if (!out || size == 0) return;
    std::memset(out, 0, size);
    // With size 8, a 12-byte field gives 7 bytes, and the zero left by memset ends the text.
    std::memcpy(out, field, n < size - 1 ? n : size - 1);
    TrimTrailingBlanks(out);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

uint8_t ReadMailMoreFlag(const CRecordReader& payload) { return payload.U8(0); }

int32_t ReadMailSenderId(const CRecordReader& payload) { return payload.I32(1); }

void ReadMailTime(const CRecordReader& payload, char* out, size_t size) {
    char field[kTimeBytes + 1] = {};
    payload.CopyBytes(kTimeOffset, field, kTimeBytes);
    CopyField(field, kTimeBytes, out, size);
}

void ReadMailSenderName(const CRecordReader& payload, char* out, size_t size) {
    char field[kNameBytes + 1] = {};
    payload.CopyBytes(kNameOffset, field, kNameBytes);
    // The last start tested is 9, whose third character is byte 11, the field's last. "Ann#95"
    // becomes "Ann" and three blanks, which CopyField then trims.
    for (size_t i = 0; i + 2 < kNameBytes; ++i)
        if (field[i] == '#' && field[i + 1] == '9' && IsDigit(field[i + 2])) std::memset(field + i, ' ', 3);
    CopyField(field, kNameBytes, out, size);
}

void ReadMailText(const CRecordReader& payload, char* out, size_t size) {
    if (!out || size == 0) return;
    std::memset(out, 0, size);
    const std::string_view text = payload.Text(kTextOffset);
    size_t written = 0;
    // Stopping at size - 1 characters keeps the last zeroed byte as the terminator.
    for (size_t i = 0; i < text.size() && written + 1 < size;) {
        const char c = text[i];
        if (c == '\t') {
            ++i;
            continue;
        }
        // "#88" to "#99": the icon codes of the chat channels.
        if (c == '#' && i + 2 < text.size() &&
            ((text[i + 1] == '8' && (text[i + 2] == '8' || text[i + 2] == '9')) || (text[i + 1] == '9' && IsDigit(text[i + 2])))) {
            // The whole code goes: "a#95b" gives "ab", while "#87" is kept.
            i += 3;
            continue;
        }
        out[written++] = c;
        ++i;
    }
}
