// The banner's text walk (see banner_text.h).
#include "client/game/banner_text.h"

#include <cstring>

#include "client/ui/coloured_text.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int WalkBannerText(const char* text, const std::function<bool(int)>& hasIcon, CBannerTextSink& sink) {
    if (!text) return 0;
    int colour = 0xFFFFFF;
    int emoteWidth = 0;
    int lastEmote = -1;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == kEsc) {
            const int used = ParseColorEscape(text + i, 0xFFFFFF, &colour);
            // The count leaves out the escape byte, hence the added 1. With nothing used, the
            // escape byte falls through and goes out as a glyph.
            if (used > 0) {
                i += 1 + size_t(used);
                continue;
            }
        } else if (c == '#' && i + 1 < length && text[i + 1] >= '0' && text[i + 1] <= '8') {
            // One digit, or two when a second follows ("%2d" then reads both).
            const bool two = i + 2 < length && IsDigit(text[i + 2]);
            // "#12" gives 1 * 10 + 2 = 12 and "#7a" gives 7; "#9" never gets here, so its "#" is
            // drawn as a character.
            const int icon = two ? (text[i + 1] - '0') * 10 + (text[i + 2] - '0') : text[i + 1] - '0';
            // Passes only the "#": without an icon the digits stay unread and the next rounds draw
            // them as glyphs.
            i += 1;
            if (hasIcon && hasIcon(icon)) {
                lastEmote = icon;
                i += two ? 2 : 1;
            }
            sink.Emote(lastEmote);
            // Counted even when the sink was handed -1.
            emoteWidth += kBannerEmoteWidth;
            continue;
        }
        sink.Glyph(NextTextCode(text, length, &i), colour);
    }
    return emoteWidth;
}
