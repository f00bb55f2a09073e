#pragma once
// The walk over one text of the scrolling top banner: colour escapes, emote codes ("#" and one
// or two digits) and one- and two-byte characters, in order. The banner draws what the walk
// hands it; the walk itself never reads past the text's terminating NUL.
#include <functional>

class CBannerTextSink {
public:
    virtual ~CBannerTextSink() = default;
    // A character (a byte, or a two-byte GBK code) in the current colour (0xRRGGBB).
    virtual void Glyph(unsigned code, int colour) = 0;
    // An emote code: the icon to draw (-1 for none); it always takes 48 pixels.
    virtual void Emote(int icon) = 0;
};

// The width an emote code takes in the banner.
constexpr int kBannerEmoteWidth = 48;

// Walks `text` (NUL-terminated). `hasIcon` tells whether emote icon n (0..99) has frames. An
// emote code whose icon has none draws the last emote drawn earlier in the same text (none at
// first) and leaves its digits to be drawn as characters. Returns the width the emote codes
// take together.
int WalkBannerText(const char* text, const std::function<bool(int)>& hasIcon, CBannerTextSink& sink);
