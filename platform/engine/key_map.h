#pragma once
// SDL key codes <-> Windows virtual-key codes, and virtual-key names for input scripts.
#include <SDL.h>

#include <string>

int VirtualKeyFromSdl(SDL_Keycode key);
SDL_Keycode SdlFromVirtualKey(int vk);
// A virtual key from a script word: a number (decimal or 0x..), a letter or digit, or a name
// such as ENTER, ESCAPE, ALT, F12. Returns 0 when unknown.
int VirtualKeyFromName(const std::string& name);
