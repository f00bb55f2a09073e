#pragma once
// The walk over one text of the scrolling top banner: colour escapes, emote codes ("#" and one
// or two digits) and one- and two-byte characters, in order. The banner draws what the walk
// hands it; the walk itself never reads past the text's terminating NUL.
#include <cstddef>
#include <functional>

class CBannerTextSink {
public:
    virtual ~CBannerTextSink() = default;
    // A character (a byte, or a two-byte GBK code) in the current colour (0xRRGGBB).
    virtual void Glyph(unsigned code, int colour) = 0;
    // An emote code: the icon to draw (-1 for none); it always takes 48 pixels.
    virtual void Emote(int icon) = 0;
};

// The character at byte `*i` of a text of `length` bytes (a byte, or a lead byte with its
// second byte as one two-byte code; a lead byte at the end stands alone); `*i` moves past it.
inline unsigned NextTextCode(const char* text, size_t length, size_t* i) {
    const unsigned c = static_cast<unsigned char>(text[*i]);
    if (c >= 0x80 && *i + 1 < length) {
        const unsigned code = c * 256u + static_cast<unsigned char>(text[*i + 1]);
        *i += 2;
        return code;
    }
    *i += 1;
    return c;
}

// The width an emote code takes in the banner.
constexpr int kBannerEmoteWidth = 48;

// Walks `text` (NUL-terminated). `hasIcon` tells whether emote icon n (0..99) has frames. An
// emote code whose icon has none draws the last emote drawn earlier in the same text (none at
// first) and leaves its digits to be drawn as characters. Returns the width the emote codes
// take together.
int WalkBannerText(const char* text, const std::function<bool(int)>& hasIcon, CBannerTextSink& sink);
