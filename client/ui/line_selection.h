#pragma once
// Ctrl+A in a one-line text field (the edit box and the chat line) selects its whole text.

// Whether a character typed while the whole text is selected replaces it: one that is typed in
// (a printable byte) or pasted. Enter sends the text as it is shown, Ctrl+C copies it, and the
// other control keys leave both the text and the selection.
inline bool ReplacesSelection(int character) { return character == 22 || (character >= 32 && character <= 0xFF); }
