#pragma once
// What the trade windows share: sending their command lines, reading the counts and amounts
// typed into their boxes, and showing a pet that the person window keeps for another owner.
#include <cstdint>

// Formats a command line (the format carries its CR LF) and sends it; a line that does not fit
// 255 bytes is not sent at all rather than cut.
void SendTradeLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The box's text as a decimal number; false when it holds none.
bool ParseTypedCount(const char* text, int32_t* count);
// The same, 0 when the text holds no number.
int32_t TypedCountOrZero(const char* text);

// Shows the quality window and the card of pet `index` of a bank of the person window's pet
// records (records first..first + 9) holding `count` pets. Nothing without a person window, for
// an index outside the bank's pets or for a free record; the card shows only while the quality
// window is open. True when shown.
bool ShowKeptPetQuality(int firstRecord, int index, int count);
