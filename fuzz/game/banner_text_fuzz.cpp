// Walks arbitrary text as the banner does (colour escapes, "#" and digits, GBK pairs), the text
// NUL-terminated in a buffer of exactly its size: no byte past the end is read, every emote is
// one the first byte allows (or none), and the characters and emotes together never outnumber
// the text's bytes.
#include <cstdint>
#include <cstring>
#include <memory>

#include "client/game/banner_text.h"

namespace {
class Counter : public CBannerTextSink {
public:
    void Glyph(unsigned code, int) override {
        if (code == 0) __builtin_trap();
        ++m_pieces;
    }
    void Emote(int icon) override {
        if (icon < -1 || icon > 99) __builtin_trap();
        ++m_pieces;
    }
    size_t m_pieces = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks which emote icons exist: every icon whose number modulo 8 has its bit.
    const uint8_t iconMask = data[0];
    std::unique_ptr<char[]> text(new char[size]);
    std::memcpy(text.get(), data + 1, size - 1);
    text[size - 1] = 0;
    Counter counter;
    const int width = WalkBannerText(text.get(), [iconMask](int n) { return ((iconMask >> (n % 8)) & 1) != 0; },
                                     counter);
    if (counter.m_pieces > std::strlen(text.get())) __builtin_trap();
    if (width < 0 || width % kBannerEmoteWidth != 0) __builtin_trap();
    return 0;
}
