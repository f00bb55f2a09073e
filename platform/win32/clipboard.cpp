/*
 * Moves text between the game's GBK bytes and the clipboard. While SDL's video subsystem is up,
 * text passes through iconv to or from SDL's UTF-8 clipboard; otherwise a string in this process
 * keeps the GBK bytes as they are. The choice is made on each call, so text stored locally is not
 * found once video has started.
 */
#include "platform/win32/clipboard.h"

#include <SDL.h>
#include <iconv.h>

#include <cerrno>

namespace {

std::string g_localClipboard;
// Tells a stored empty text from nothing stored yet.
bool g_localHasText = false;

// Converts with iconv; a byte that cannot be converted becomes `bad` (when not 0) and the walk
// goes on with the next byte.
std::string Convert(const char* to, const char* from, const char* text, size_t length, char bad) {
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return out;
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    char buffer[256];
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, size_t(dst - buffer));
        // E2BIG only means the buffer filled up; its bytes are already appended, so the loop
        // simply carries on.
        if (r == size_t(-1) && errno != E2BIG) {
            // A bad or cut sequence: skip one byte.
            if (bad) out.push_back(bad);
            ++in;
            --inLeft;
            // Puts the converter back in its initial state before the next byte.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

bool SetClipboardTextGbk(const char* text, size_t length) {
    if (!text) return false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const std::string utf8 = Convert("UTF-8", "GBK", text, length, '?');
        return SDL_SetClipboardText(utf8.c_str()) == 0;
    }
    g_localClipboard.assign(text, length);
    g_localHasText = true;
    return true;
}

bool GetClipboardTextGbk(std::string* out) {
    out->clear();
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (!SDL_HasClipboardText()) return false;
        char* utf8 = SDL_GetClipboardText();
        if (!utf8) return false;
        *out = Convert("GBK", "UTF-8", utf8, SDL_strlen(utf8), '?');
        SDL_free(utf8);
        return true;
    }
    if (!g_localHasText) return false;
    *out = g_localClipboard;
    return true;
}
