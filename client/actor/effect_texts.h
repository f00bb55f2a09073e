#pragma once
// The small text files of the screen effects and the particles: read whole from the open packs
// with their size checked, and the two things read out of them (a speed track's frame delays,
// the particle image count). Everything here takes outside text.
#include <cstddef>
#include <cstdint>
#include <string>

// Largest effect text file read; larger ones are refused with a log line.
constexpr size_t kMaxEffectTextSize = 64 * 1024;

// Reads the whole file (from an open pack or loose) as text. False, and `text` empty, when it
// cannot be opened or passes kMaxEffectTextSize (logged). The text ends at its first NUL byte.
bool ReadEffectText(const char* path, std::string* text);

// Applies the marks of a speed track to `delays` (one per frame): every '@' or ',' directly
// followed by "F" starts a mark "F(frame):milliseconds" (blanks allowed before each number);
// a mark whose frame lies outside 0 .. frameCount - 1, or that does not read whole, is ignored.
// Numbers too large for 32 bits count as outside. Returns the number of marks applied.
int ApplySpeedTrack(const char* text, int32_t* delays, int frameCount);

// The first number of the particle counter file (leading blanks and a sign allowed, as "%d"
// reads it); 0 when the text holds none, and saturated at the 32-bit limits.
int32_t ParseImageCount(const char* text);
