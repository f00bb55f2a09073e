#pragma once
// The readers of a private message (server record 77), given the payload: byte 2 on in the short
// form, byte 5 on in the long one.
//
// Stored form: more flag (1 byte; non-zero while further messages wait on the server, 255 marks
// the notice form), sender id (int32 at 1), send time (19 bytes at 5, padded with blanks), sender
// name (12 bytes at 24, padded with blanks), message text from 36, NUL-terminated.
// Notice form: 255, sender id at 1, text from 5.
//
// Every read stays inside the payload; a payload shorter than a field gives an empty field. The
// text readers clear `size` bytes of `out`, write at most size - 1 and always end the text.
#include <cstddef>
#include <cstdint>

class CRecordReader;

constexpr uint8_t kMailNoticeForm = 255;

uint8_t ReadMailMoreFlag(const CRecordReader& payload);
int32_t ReadMailSenderId(const CRecordReader& payload);
// The send time without its trailing blanks.
void ReadMailTime(const CRecordReader& payload, char* out, size_t size);
// The sender name without its trailing blanks; a "#9" code followed by a digit becomes three
// blanks, so a name never draws an emote.
void ReadMailSenderName(const CRecordReader& payload, char* out, size_t size);
// The message text without TABs and without the channel-icon codes "#88" to "#99".
void ReadMailText(const CRecordReader& payload, char* out, size_t size);
