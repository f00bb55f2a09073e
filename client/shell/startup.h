#pragma once
// The client's entry: it prepares the process, finishes a pending update of the launcher,
// decides whether to run or to hand over to the launcher, creates the main objects in their
// fixed order, runs the message loop and tears everything down in the fixed order.
#include <cstdint>
#include <string>
#include <vector>

#include "client/shell/main_window.h"

constexpr int kLauncherTokenSize = 300;
extern char g_launcherToken[kLauncherTokenSize];
extern uint32_t g_startTime;

// The named mutex that tells the launcher that a client runs.
constexpr const char* kClientMutexName = "kvclient.exe";

// The client runs when (NoUpdate is set or it has a command line) and (the command line is
// shorter than four characters or begins with "ran"); otherwise it hands over to the launcher.
bool ShouldRunClient(int noUpdate, const std::string& commandLine);
// 0 normal login; 1 a launcher token of the "/V:" or "/N:" form; 2 any other launcher token. The
// token (from the command line's fifth character) goes to `token` for lengths 4 to 255.
int LoginModeFromCommandLine(const std::string& commandLine, char* token, size_t tokenSize);

enum class LauncherUpdate {
    None,            // no play.tmp
    Replaced,        // play.tmp replaced play
    LauncherEnded,   // a launcher of this folder was running and has been ended
    ListFailed,      // the process list could not be read
    CopyFailed,      // play could not be written; play.tmp stays for the next start
};
// First stage, before the decision to run: play.tmp in `folder` replaces play. A running `play`
// of this folder (compared by its full path) is ended first. The copy goes to a temporary file
// that is then renamed over play, so an interrupted copy never leaves a broken launcher.
LauncherUpdate UpdateLauncherFirstStage(const std::string& folder);
// Second stage, in a running client: a play.tmp still there (readable and writable) is renamed
// over play.
bool UpdateLauncherSecondStage(const std::string& folder);

// The caption of every start-up box, a line of the language table.
constexpr int kStartupCaptionLine = 379;
// A start-up box with the language table's line `textLine` under that caption, both in their
// display form; returns once the player closed it.
void ShowStartupMessage(int textLine);

// A player in the game keeps the chosen chat channel for the next start, as leaving through the
// quit window keeps it; called where the client ends without that window (a signal, a lost
// display). Nothing is written once the client is quitting or outside the game.
void KeepChatChannel();

// The whole run; `args` are the program's arguments after its name. Returns the exit code.
int WinMain(void* instance, const std::vector<std::string>& args);
// Waits (at most about 3 seconds) for the network thread to go idle, then deletes the network
// client, whose destructor closes the socket and ends the thread.
void ShutdownNetworkClient();
// Releases the shared objects at shutdown, in their fixed order.
void ReleaseGlobals();
