#pragma once
// One check cycle against the patch server: the server list and the cipher plug-in (first
// cycle), then the version page, which either ends the patching or starts the downloads.
#include <string>

class CLauncherState;

// The publisher's site named in the messages that send players to download by hand.
extern const char kPublisherSite[];
// "Auto-Patch Download Error! Please visit the official site (...) to manually download ...".
std::string DownloadErrorMessage();

// Thread procedure of a check cycle. 1 when the cycle ended normally (or one already ran).
int UpdateCheckThread(CLauncherState& state);
