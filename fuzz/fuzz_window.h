#pragma once
// What the window fuzz targets share: one window of a kind, made once with the stand-ins'
// logging off, and a check that stops the run where a property fails.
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

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace fuzz_support
