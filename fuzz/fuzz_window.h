#pragma once
// What the window fuzz targets share: one window of a kind, made once with the stand-ins'
// logging off, and a check that stops the run where a property fails.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/stubs/stub_log.h"

namespace fuzz_support {

template <class W>
W* Window() {
    static W* w = [] {
        stub_log::SetEnabled(false);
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

}  // namespace fuzz_support
