// Outside text through the shell's readers: as a format (which must never be used unless its
// conversions fit the arguments), as lines, as a replacement source, as a language file and as
// a settings file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/shell/checked_format.h"
#include "client/shell/language_text.h"
#include "client/shell/text_utils.h"
#include "platform/win32/profile.h"

namespace {
// The readers take file names, so the input goes through a file: in memory (/dev/shm) where
// there is one, since a disk costs a hundred times more per run.
std::string ScratchFile(const char* name) {
    static const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return folder + "/tovarin-fuzz-" + std::to_string(::getpid()) + "-" + name;
}

// Written with plain calls: a stream would allocate and fill a buffer for every run.
void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    for (size_t at = 0; at < size;) {
        const ssize_t n = ::write(fd, data + at, size - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
    }
    ::close(fd);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);  // cut at the first NUL by C readers
    const char* s = text.c_str();

    char out[128];
    int local = 0;
    FormatChecked(out, sizeof out, s, "%s %d %lld %f %p", "name", 42, 1LL << 40, 2.5, static_cast<void*>(&local));
    FormatChecked(out, sizeof out, s, nullptr, "only a text");
    FormatChecked(out, 1, s, nullptr, 7);

    char line[16];
    for (const char* p = s; p <= s + text.size() && *p;) p = ReadTextLine(p, line, sizeof line);

    size_t half = text.size() / 2;
    std::string find = text.substr(0, half < 4 ? half : 4);
    ReplaceAll(s, find.c_str(), "<>", out, sizeof out);
    ReplaceAll(s + half, find.c_str(), "", out, 9);

    // Both scratch files are overwritten by every run and removed at exit.
    static const std::string lang = ScratchFile("LanguageData.dat");
    static const std::string ini = ScratchFile("kv.ini");
    static const int removeAtExit = std::atexit([] {
        std::remove(lang.c_str());
        std::remove(ini.c_str());
    });
    (void)removeAtExit;

    WriteFile(lang, data, size);
    LoadLanguageText(lang.c_str());
    FormatLanguageLine(out, sizeof out, 0, "%d", 1);
    FreeLanguageText();

    WriteFile(ini, data, size);
    GetPrivateProfileString("LOGIN", "Host", "127.0.0.1", out, 40, ini.c_str());
    GetPrivateProfileString(nullptr, nullptr, "", out, sizeof out, ini.c_str());
    GetPrivateProfileString("LOGIN", nullptr, "", out, 7, ini.c_str());
    GetPrivateProfileInt("LOGIN", "Port", 8888, ini.c_str());
    WritePrivateProfileString("LOGIN", "Port", "9", ini.c_str());
    WritePrivateProfileString("CHS", nullptr, nullptr, ini.c_str());
    GetPrivateProfileString("login", "port", "", out, sizeof out, ini.c_str());
    return 0;
}
