#include "platform/win32/key_state.h"

#include <atomic>

namespace {
// One entry per virtual key (0..255); the input arrives on the main thread, but the state may
// be read from anywhere.
std::atomic<uint8_t> g_keys[256];
constexpr uint8_t kHeld = 1, kToggled = 2;
}  // namespace

int16_t GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    const uint8_t k = g_keys[virtualKey].load(std::memory_order_relaxed);
    return static_cast<int16_t>(((k & kHeld) ? 0x8000 : 0) | ((k & kToggled) ? 1 : 0));
}

void NoteKeyState(int virtualKey, bool down) {
    if (virtualKey < 0 || virtualKey > 255) return;
    std::atomic<uint8_t>& k = g_keys[virtualKey];
    uint8_t v = k.load(std::memory_order_relaxed);
    if (down) {
        // A held key's repeats do not toggle it again.
        if (!(v & kHeld)) v ^= kToggled;
        v |= kHeld;
    } else {
        v &= static_cast<uint8_t>(~kHeld);
    }
    k.store(v, std::memory_order_relaxed);
}

void ClearKeyStates() {
    for (std::atomic<uint8_t>& k : g_keys) k.store(0, std::memory_order_relaxed);
}
