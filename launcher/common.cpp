/*
 * Keeps what the launcher's threads share, the game folder, its log file and the stop flag, along
 * with the checks on names and arguments that arrive as text. Log lines go through AppendToLog,
 * which asks for the folder on every write, so changing the folder also moves the log. The folder
 * lock is taken while the log lock is held, so code holding the folder lock must not write to the
 * log. FormatSlotArgs and ParseSlotArgs are two ends of one space-separated text and have to
 * change together.
 */
#include "launcher/common.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/engine/application.h"

std::atomic<int> g_launcherStop{0};

namespace {
std::mutex g_folderLock;
// Callers hold g_folderLock. The buffer takes 100 characters and the NUL; a longer current folder
// makes getcwd fail, which leaves ".".
std::string& Folder() {
    static std::string folder = [] {
        char buffer[101] = {};
        if (!getcwd(buffer, sizeof buffer)) return std::string(".");
        return std::string(buffer);
    }();
    return folder;
}
}  // namespace

const char* TranslateText(const char* text) { return text; }

const std::string& LauncherFolder() {
    std::lock_guard<std::mutex> lock(g_folderLock);
    return Folder();
}

void SetLauncherFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_folderLock);
    Folder() = folder;
}

std::string LauncherPath(std::string_view name) {
    std::string path = LauncherFolder();
    path += '/';
    path += name;
    return path;
}

namespace {
std::atomic<bool> g_logOwned{true};
}

namespace {
// The UI thread and the workers write lines of their own: one at a time, each whole.
std::mutex g_logLock;
// The player's close has been written: it stays the log's last word, whatever a worker that
// has not yet seen the stop would add.
bool g_logClosed = false;

int AppendToLog(const char* text) {
    FILE* file = std::fopen(LauncherPath("log.txt").c_str(), "a+");
    if (!file) return 0;
    std::fprintf(file, "%s", text ? text : "");
    return std::fclose(file);
}
}  // namespace

void OwnLauncherLog(bool owned) {
    std::lock_guard<std::mutex> guard(g_logLock);
    g_logOwned = owned;
    g_logClosed = false;  // a new log
}

int WriteLauncherEndLog(const char* text) {
    if (!g_logOwned) return 0;
    std::lock_guard<std::mutex> guard(g_logLock);
    return AppendToLog(text);
}

int WriteLauncherLog(const char* text) {
    if (!g_logOwned) return 0;
    std::lock_guard<std::mutex> guard(g_logLock);
    if (g_logClosed) return 0;
    // The flag goes up under the lock that also covers the write, so no other WriteLauncherLog
    // line can slip in behind the closing one. The whole text must match, not just a part of it.
    if (text && std::strcmp(text, kPlayerClosedLine) == 0) g_logClosed = true;
    return AppendToLog(text);
}

int WriteLauncherLogF(const char* format, ...) {
    // A line may carry a long download address: it is written whole, up to a bound that keeps a
    // wrong one from filling the disk.
    char line[1024];
    va_list args;
    va_start(args, format);
    // The first vsnprintf uses up args, so the second pass over a long line needs its own copy.
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length < int(sizeof line)) {
        va_end(again);
        return WriteLauncherLog(line);
    }
    // The extra byte takes the NUL and is popped again below. The bound is 4 * 8192 = 32768, so a
    // line of 40000 characters keeps its first 32768 and gains "..." and a line end.
    std::string whole(std::min<size_t>(size_t(length), 4 * kMaxAddressLength) + 1, '\0');
    std::vsnprintf(whole.data(), whole.size(), format, again);
    va_end(again);
    whole.pop_back();
    if (size_t(length) > whole.size()) whole += "...\n";
    return WriteLauncherLog(whole.c_str());
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name[0] == '.' || name[0] == '-') return false;
    // Read as unsigned, so that bytes from 0x80 up are not taken for negative values and refused
    // as control bytes.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

void CopyText(char* out, size_t size, std::string_view text) {
    if (!out || size == 0) return;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

std::string FormatSlotArgs(const std::string& version, const std::string& address, int slot, int cycle) {
    return version + " " + address + " " + std::to_string(slot) + " " + std::to_string(cycle);
}

bool ParseSlotArgs(const std::string& text, SlotArgs* out) {
    std::vector<std::string> words;
    size_t from = text.find_first_not_of(" \t\r\n");
    while (from != std::string::npos && words.size() < 5) {
        const size_t end = text.find_first_of(" \t\r\n", from);
        words.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        from = end == std::string::npos ? end : text.find_first_not_of(" \t\r\n", end);
    }
    if (words.size() < 4 || words[0].size() >= 100 || words[1].size() > kMaxAddressLength) return false;
    char* end = nullptr;
    const long slot = std::strtol(words[2].c_str(), &end, 10);
    // A word such as "3x" leaves end on the x and is refused. The range is checked on the long,
    // before it is narrowed to int.
    if (*end || slot < 0 || slot > 1000) return false;
    const long cycle = std::strtol(words[3].c_str(), &end, 10);
    if (*end || cycle < 0 || cycle > 1000000000) return false;
    out->version = words[0];
    out->address = words[1];
    out->slot = int(slot);
    out->cycle = int(cycle);
    return true;
}

