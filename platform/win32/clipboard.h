#pragma once
// The clipboard's text, as the game's GBK bytes. The desktop clipboard holds UTF-8: the text
// is converted here, at the edge. Without a window (headless runs, before start-up) a clipboard
// of this process stands in, so copy and paste still meet.
#include <cstddef>
#include <string>

// Puts `length` bytes of GBK text on the clipboard. False when the clipboard cannot take it.
bool SetClipboardTextGbk(const char* text, size_t length);
// The clipboard's text in GBK (characters GBK lacks become '?'); false when it holds no text.
bool GetClipboardTextGbk(std::string* out);
