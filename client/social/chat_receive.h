#pragma once
// Channel chat as it arrives (server record 67): who may be heard, cleaning and filtering of the
// text, the speaker's head bubble, the game screen's chat lists, the system-message window, the
// notice lines of channel 17, the quick-reply sender of channel 11, and the daily chat log.
#include <cstddef>
#include <cstdint>
#include <cstdio>

class CRecordReader;

// Record 67 from its channel byte on: signed channel, int32 sender id (0 for a system line),
// then the text. Everything it reads is bounded by the view.
void OnChatMessage(const CRecordReader& data);

// Turns every hyperlink of the text (TAB, opener '+', '*' or '(', values, ',', display text, '=',
// values, closer '-', '/' or ')') into its display text, in place. At a link with a part missing
// the text ends where the link's TAB was. The text never grows.
void StripLinkMarkup(char* text);

// Appends chat lines to "txt/<hero id>_<month>_<day>.txt" in the game folder while 1. Starts at
// 0 and nothing in the client switches it on; it is kept for developers who do.
extern int g_chatLogEnabled;

namespace chat_receive {
// The icon code that chat lists draw for a channel ("#%d" with 88 + channel).
constexpr int kIconBase = 88;
// The extra chat list (1..6) that takes a channel's lines besides the main list, or -1.
int ExtraListOfChannel(int channel);
// The log's name of channels 1..10 (language lines and "VIP"); null for any other channel.
const char* LogChannelName(int channel);
// Writes one log entry to `file`, leaving out the colour escapes (see the .cpp).
void WriteLogEntry(std::FILE* file, const char* entry, size_t length);
}  // namespace chat_receive
