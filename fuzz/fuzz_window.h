#pragma once
// What the window fuzz targets share: one window of a kind, made once with the stand-ins'
// logging off, command lines that go nowhere, the input read as a run of chunks, a scratch
// folder of the run's own, and a check that stops the run where a property fails.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "client/shell/send_command.h"
#include "client/ui/dialog_services.h"

namespace fuzz_support {

template <class W>
W* Window() {
    static W* w = [] {
        return new W(nullptr, 0, 0, 0, 0);
    }();
    return w;
}

// A folder of the run's own, "/tmp/PREFIX-XXXXXX", made on the first call and removed with
// everything in it when the run ends; later calls return it whatever their prefix.
inline const std::string& ScratchFolder(const char* prefix) {
    // Kept to the very end: the removal at exit still reads it.
    static const std::string* folder = [prefix] {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        auto* made = new std::string(mkdtemp(pattern.data()) ? pattern : std::string());
        std::atexit([] {
            std::error_code ec;
            if (!ScratchFolder("").empty()) std::filesystem::remove_all(ScratchFolder(""), ec);
        });
        return made;
    }();
    return *folder;
}

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// The stand-ins' logging off and command lines sent nowhere (each read to its end, so that an
// unterminated line shows).
inline void QuietWorld() {
    g_dialogServices.sendCommand = [](const char* line) {
        volatile size_t n = std::strlen(line);
        (void)n;
    };
}

// Command lines to the game server sent nowhere, each read to its end (its terminator or its
// length, whichever comes first).
inline void SendCommandsNowhere() {
    g_sendCommandHook = [](char* line, int length) {
        volatile size_t n = strnlen(line, static_cast<size_t>(length > 0 ? length : 0));
        (void)n;
    };
}

// The input as a run of chunks: a length byte, an operation byte and that many bytes (fewer at
// the end); `chunk` gets (operation, bytes, count) for each.
template <class Chunk>
void ForEachChunk(const uint8_t* data, size_t size, Chunk&& chunk) {
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = data[at];
        const uint8_t op = data[at + 1];
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        chunk(op, data + at, n);
        at += n;
    }
}

}  // namespace fuzz_support
