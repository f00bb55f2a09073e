/*
 * Translates between SDL key codes and Windows virtual-key codes, and turns words into virtual-key
 * codes. Letters and digits are computed by their offset from the first of their run; the other
 * keys come from one shared table searched from the top, so the first match wins. The lookups keep
 * no state and may be called in any order. What they don't recognise gives 0, or SDLK_UNKNOWN in
 * the SDL direction.
 */
#include "platform/engine/key_map.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/engine/messages.h"

namespace {
struct KeyPair {
    SDL_Keycode sdl;
    int vk;
    const char* name;
};

// Row order matters where a virtual key appears twice: the reverse lookup returns the upper row,
// so VK_RETURN gives SDLK_RETURN, not SDLK_KP_ENTER, and VK_SHIFT gives the left Shift. Names must
// stay distinct even when case is ignored, or the lower row can't be reached by name.
const KeyPair kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK, "BACK"},     {SDLK_TAB, VK_TAB, "TAB"},
    {SDLK_RETURN, VK_RETURN, "ENTER"},     {SDLK_KP_ENTER, VK_RETURN, "RETURN"},
    {SDLK_LSHIFT, VK_SHIFT, "SHIFT"},      {SDLK_RSHIFT, VK_SHIFT, "RSHIFT"},
    {SDLK_LCTRL, VK_CONTROL, "CTRL"},      {SDLK_RCTRL, VK_CONTROL, "RCTRL"},
    {SDLK_LALT, VK_MENU, "ALT"},           {SDLK_RALT, VK_MENU, "RALT"},
    {SDLK_PAUSE, VK_PAUSE, "PAUSE"},       {SDLK_CAPSLOCK, VK_CAPITAL, "CAPSLOCK"},
    {SDLK_ESCAPE, VK_ESCAPE, "ESCAPE"},    {SDLK_SPACE, VK_SPACE, "SPACE"},
    {SDLK_PAGEUP, VK_PRIOR, "PAGEUP"},     {SDLK_PAGEDOWN, VK_NEXT, "PAGEDOWN"},
    {SDLK_END, VK_END, "END"},             {SDLK_HOME, VK_HOME, "HOME"},
    {SDLK_LEFT, VK_LEFT, "LEFT"},          {SDLK_UP, VK_UP, "UP"},
    {SDLK_RIGHT, VK_RIGHT, "RIGHT"},       {SDLK_DOWN, VK_DOWN, "DOWN"},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT, "PRINTSCREEN"},
    {SDLK_INSERT, VK_INSERT, "INSERT"},    {SDLK_DELETE, VK_DELETE, "DELETE"},
    {SDLK_LGUI, VK_LWIN, "LWIN"},          {SDLK_RGUI, VK_RWIN, "RWIN"},
    {SDLK_KP_0, VK_NUMPAD0, "NUMPAD0"},    {SDLK_KP_1, VK_NUMPAD1, "NUMPAD1"},
    {SDLK_KP_2, VK_NUMPAD2, "NUMPAD2"},    {SDLK_KP_3, VK_NUMPAD3, "NUMPAD3"},
    {SDLK_KP_4, VK_NUMPAD4, "NUMPAD4"},    {SDLK_KP_5, VK_NUMPAD5, "NUMPAD5"},
    {SDLK_KP_6, VK_NUMPAD6, "NUMPAD6"},    {SDLK_KP_7, VK_NUMPAD7, "NUMPAD7"},
    {SDLK_KP_8, VK_NUMPAD8, "NUMPAD8"},    {SDLK_KP_9, VK_NUMPAD9, "NUMPAD9"},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY, "MULTIPLY"}, {SDLK_KP_PLUS, VK_ADD, "ADD"},
    {SDLK_KP_MINUS, VK_SUBTRACT, "SUBTRACT"},    {SDLK_KP_PERIOD, VK_DECIMAL, "DECIMAL"},
    {SDLK_KP_DIVIDE, VK_DIVIDE, "DIVIDE"},
    {SDLK_F1, VK_F1, "F1"},    {SDLK_F2, VK_F2, "F2"},   {SDLK_F3, VK_F3, "F3"},   {SDLK_F4, VK_F4, "F4"},
    {SDLK_F5, VK_F5, "F5"},    {SDLK_F6, VK_F6, "F6"},   {SDLK_F7, VK_F7, "F7"},   {SDLK_F8, VK_F8, "F8"},
    {SDLK_F9, VK_F9, "F9"},    {SDLK_F10, VK_F10, "F10"}, {SDLK_F11, VK_F11, "F11"}, {SDLK_F12, VK_F12, "F12"},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK, "NUMLOCK"}, {SDLK_SCROLLLOCK, VK_SCROLL, "SCROLLLOCK"},
    {SDLK_SEMICOLON, VK_OEM_1, "SEMICOLON"},   {SDLK_EQUALS, VK_OEM_PLUS, "EQUALS"},
    {SDLK_COMMA, VK_OEM_COMMA, "COMMA"},       {SDLK_MINUS, VK_OEM_MINUS, "MINUS"},
    {SDLK_PERIOD, VK_OEM_PERIOD, "PERIOD"},    {SDLK_SLASH, VK_OEM_2, "SLASH"},
    {SDLK_BACKQUOTE, VK_OEM_3, "BACKQUOTE"},   {SDLK_LEFTBRACKET, VK_OEM_4, "LEFTBRACKET"},
    {SDLK_BACKSLASH, VK_OEM_5, "BACKSLASH"},   {SDLK_RIGHTBRACKET, VK_OEM_6, "RIGHTBRACKET"},
    {SDLK_QUOTE, VK_OEM_7, "QUOTE"},
};
}  // namespace

int VirtualKeyFromSdl(SDL_Keycode key) {
    // SDL's letter codes are the lowercase characters, the virtual keys the uppercase ones: SDLK_c
    // is 99, two past SDLK_a, and becomes 67, 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    for (const KeyPair& k : kKeys)
        if (k.sdl == key) return k.vk;
    return 0;
}

SDL_Keycode SdlFromVirtualKey(int vk) {
    if (vk >= 'A' && vk <= 'Z') return SDL_Keycode(SDLK_a + (vk - 'A'));
    if (vk >= '0' && vk <= '9') return SDL_Keycode(SDLK_0 + (vk - '0'));
    for (const KeyPair& k : kKeys)
        if (k.vk == vk) return k.sdl;
    return SDLK_UNKNOWN;
}

int VirtualKeyFromName(const std::string& name) {
    if (name.empty()) return 0;
    // A lone digit names the key with that digit, not a code: "5" gives 0x35. Other single
    // characters go on to the table, where no name is that short, and end as 0.
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    }
    if (name[0] >= '0' && name[0] <= '9') {
        char* end = nullptr;
        // Base 0 lets the prefix choose the radix: 27 and 0x1B both give VK_ESCAPE, and a plain
        // leading 0 means octal. The end check rejects trailing characters as in 12ab, and the
        // range check also drops the clamped value strtol returns on overflow.
        long v = std::strtol(name.c_str(), &end, 0);
        if (end && *end == 0 && v > 0 && v < 256) return int(v);
        return 0;
    }
    for (const KeyPair& k : kKeys)
        if (strcasecmp(k.name, name.c_str()) == 0) return k.vk;
    return 0;
}
