#pragma once
// Where text wraps at a width, the blanks at the break only part two words: the line before
// ends with its word and the next begins with the word after. Every layout that wraps text
// (text boxes and the chat list, help pages, hover boxes) leaves them out by this one rule.

// True for a byte that a line begun by a break at the width (not by a line feed) meets before
// any of its glyphs: a blank there is left out of the line.
constexpr bool DroppedAtWrap(unsigned code, bool lineBeganAtWrap, bool lineHasGlyph) {
    return code == ' ' && lineBeganAtWrap && !lineHasGlyph;
}
