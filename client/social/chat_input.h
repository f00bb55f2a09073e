#pragma once
// What the chat input line does with a line the player entered: it becomes a command line for
// the server (a channel line, a private "tell", "mail" to a player named in the line, or a
// command typed after a slash), runs one of the developer and tool commands, or is dropped.
// The game screen installs OnChatInputLine as the line's submit operation (win_game.h).
#include <cstddef>
#include <cstdint>

class CWinGame;

// The chat line's Enter: works in the shared submit buffer (g_editLineBuffer), which it may cut
// in place; `line` is that buffer (another text is copied into it first).
void OnChatInputLine(const char* line);

// Where "dodge" and "throw" hand their local records: the dispatcher (DispatchServerMessage),
// with a zero-filled buffer of the dispatcher's size.
extern void (*g_chatLocalRecordSink)(uint8_t* buffer, size_t size);

namespace chat_input {

// The number at the start of `text` (optional sign, decimal digits) as sscanf "%d" reads it;
// 0 when none begins there (never an unset value). Values beyond int are clamped.
int LeadingNumber(const char* text);

// Cuts `line` in place at the first character boundary at or after byte `limit`: a double-byte
// character that straddles the limit stays whole.
void CutAtCharacter(char* line, int limit);

// The display text of one of the line's links is 29 bytes or longer (the server refuses such
// a link): a link opens at '*' or '+', its text runs from the ',' after the opener to the '='.
bool HasOverlongLink(const char* line);

// Removes every channel code "#88" to "#97" that players may not type, in place.
void RemoveChannelCodes(char* line);

// A map name that may become a folder and file name below map/: not empty, no path separator,
// no "..", no byte below 0x20.
bool IsSafeMapName(const char* name);

// Writes the blocked cells of the game screen's current map to map/<name>/<name>.block (the
// folder made when missing) and clears the map-changed byte; false, with a log line, when the
// name is unsafe or the file cannot be written.
bool SaveBlockFile(CWinGame& game, const char* name);

}  // namespace chat_input
