// Feeds arbitrary bytes to the two banned-word list loaders as their list file, then masks or
// checks an arbitrary text with the loaded list. Input: one byte picking the list (even: the
// masking list of shown text, odd: the hashed list of sent lines), two bytes giving the list's
// length, the list file's bytes, then the text. The text sits in a buffer of exactly its size
// plus its NUL, so the sanitizer sees any access past it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "client/social/word_filter.h"
#include "client/social/word_hash_filter.h"

namespace {

// The loaders take file names, so the list goes through a file, in memory where possible.
const std::string& ListFile() {
    static const std::string path = (::access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
                                    "/tovarin-fuzz-" + std::to_string(::getpid()) + "-banstr.dat";
    static const int removeAtExit = std::atexit([] { std::remove(path.c_str()); });
    (void)removeAtExit;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > (1u << 20)) return 0;
    const bool hashed = data[0] & 1;
    size_t listLength = size_t(data[1]) | size_t(data[2]) << 8;
    if (listLength > size - 3) listLength = size - 3;
    const uint8_t* list = data + 3;
    const size_t textLength = size - 3 - listLength;

    std::FILE* file = std::fopen(ListFile().c_str(), "wb");
    if (!file) return 0;
    if (listLength) std::fwrite(list, 1, listLength, file);
    std::fclose(file);

    std::unique_ptr<char[]> text(new char[textLength + 1]);
    if (textLength) std::memcpy(text.get(), list + listLength, textLength);
    text[textLength] = '\0';
    const size_t before = std::strlen(text.get());

    if (hashed) {
        CWordHashFilter filter(data[0] >> 1);
        filter.Load(ListFile().c_str());
        filter.Check(text.get());
    } else {
        CWordFilter filter(ListFile().c_str());
        filter.Mask(text.get());
    }
    // Masking and starring keep the text's length.
    if (std::strlen(text.get()) != before) __builtin_trap();
    return 0;
}
