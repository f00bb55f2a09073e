#include "launcher/common.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/engine/application.h"

std::atomic<int> g_launcherStop{0};

namespace {
std::mutex g_folderLock;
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

int WriteLauncherLog(const char* text) {
    // The UI thread and the workers write lines of their own: one at a time, each whole.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    FILE* file = std::fopen(LauncherPath("log.txt").c_str(), "a+");
    if (!file) return 0;
    std::fprintf(file, "%s", text ? text : "");
    return std::fclose(file);
}

int WriteLauncherLogF(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return WriteLauncherLog(line);
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name[0] == '.' || name[0] == '-') return false;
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

std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8 ? utf8 : ""); }
