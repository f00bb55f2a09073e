#pragma once
// Command lines to the game server: the one sender with its word check, time-stamped lines,
// the port list with reconnection, and the login timeout.
#include <cstddef>
#include <cstdint>
#include <functional>

// Sends one command line (ending in CR LF). The line is changed in place: banned words of chat
// and login lines are starred, a leading line feed is removed. A LOGIN line whose account holds
// a banned word is not sent.
void SendCommand(char* line, int length);
// Sends a command line (ending in CR LF) with its time stamp as last argument: the action clock
// with the command word's third place turned into "2" (local_action on), or the estimated
// server time. A line that would not fit the 256-byte line buffer is refused with a log line.
void SendStampedCommand(const char* line);
// Sends "+" and two lower-case hex digits per byte, then CR LF; 0 when count is 250 or more.
int SendHexCommand(const uint8_t* bytes, int count);

// Moves to the next port of the list; false (and back to the first) when none is left.
bool NextServerPort();
// Connects to the host at the current port, with the cursor in its waiting mode; returns 1.
int ReconnectToServer();

// The 90-second login timeout.
constexpr uint32_t kLoginTimeoutMs = 90000;
extern uint32_t g_loginTimer;
void StartLoginTimer();
bool IsLoginTimedOut();
void ReportLoginTimeout();

// Where SendCommand hands its checked lines: the network client, unless this hook is set (tools
// and tests that watch the lines).
inline std::function<void(char* line, int length)> g_sendCommandHook;

// The language line shown when a line held a banned word.
constexpr int kBannedWordLine = 390;
