#pragma once
// What every part of the launcher shares: its game folder, its log file, the text hook, the
// stop flag that every quit path raises, and the checks that keep server-given names inside
// the game folder.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

// The hook for translating the fixed English texts the launcher shows; it returns its argument.
const char* TranslateText(const char* text);

// Appends the text to log.txt of the game folder (opened and closed for every line). Returns 0
// when the file cannot be opened, else the result of closing it.
int WriteLauncherLog(const char* text);
// Once the player's close (kPlayerClosedLine) is written, later lines are dropped: the close
// stays the log's last word. WriteLauncherEndLog writes even then: what the launcher's own end
// has to report about itself (a worker still running).
int WriteLauncherEndLog(const char* text);
// The same with a printf-style format of the launcher's own.
int WriteLauncherLogF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whether this launcher owns the folder's log. A launcher refused because another one works in
// the folder leaves that one's log alone: its lines go nowhere.
void OwnLauncherLog(bool owned);
// The log's last line when the player closed the launcher (Quit, Esc, the window's close).
constexpr const char kPlayerClosedLine[] = "The player closed the launcher\n";

// The game folder: the current folder when the launcher started (at most 100 characters, as
// the launcher keeps it). Tests point it elsewhere.
const std::string& LauncherFolder();
void SetLauncherFolder(const std::string& folder);
// The game folder, "/" and the name.
std::string LauncherPath(std::string_view name);

// Raised by every quit path; the download loops end when they see it.
extern std::atomic<int> g_launcherStop;

// True when the text can stand as one file name inside the game folder: not empty, no path
// separator, no control byte, not "." or "..", and not starting with "-" or ".".
bool IsSafeFileName(std::string_view name);

// Copies at most size - 1 bytes of text into the buffer and ends it with NUL.
void CopyText(char* out, size_t size, std::string_view text);

// The arguments a download thread is started with: "version address slot cycle". Addresses of
// any length up to kMaxAddressLength work (a content network's signed addresses run to a few
// thousand characters); a longer one is refused where it is read.
constexpr size_t kMaxAddressLength = 8192;
struct SlotArgs {
    std::string version, address;
    int slot = 0, cycle = 0;
};
std::string FormatSlotArgs(const std::string& version, const std::string& address, int slot, int cycle);
// False when the text does not hold the four words, or a word is too long to be one of them.
bool ParseSlotArgs(const std::string& text, SlotArgs* out);
