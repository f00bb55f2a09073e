// Counts the visible characters of arbitrary text, NUL-terminated in a buffer of exactly its
// size: the count never passes the text's length and no byte past the end is read.
#include <cstdint>
#include <cstring>
#include <memory>

#include "client/game/win_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<char[]> text(new char[size + 1]);
    if (size) std::memcpy(text.get(), data, size);
    text[size] = 0;
    const int count = CWinGame::CountVisibleChars(text.get());
    if (count < 0 || size_t(count) > std::strlen(text.get())) __builtin_trap();
    return 0;
}
