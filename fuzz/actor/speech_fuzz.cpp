// Lays out arbitrary bytes as a speech bubble, a title and a signature (shortened and whole).
// The bytes after each text's terminator inside its field are poisoned while the layouts run,
// so that a walker stepping over the terminator is caught; word measuring reads a copy of
// exactly the text's size. A bubble has at most 5 lines and 140 pixels, a signature 1-5 lines
// of at most 392 pixels.
#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "client/actor/character.h"
#include "client/actor/speech.h"
#include "client/ui/coloured_text.h"

namespace {

// Copies the text into a field as the record handlers do and poisons the field's tail.
template <size_t N>
size_t Fill(char (&field)[N], const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    CopyTextCut(field, N, text.c_str());
    const size_t used = std::strlen(field) + 1;
    ASAN_POISON_MEMORY_REGION(field + used, N - used);
    return used;
}

template <size_t N>
void Unpoison(char (&field)[N]) {
    ASAN_UNPOISON_MEMORY_REGION(field, N);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    auto c = std::make_unique<CCharacter>();
    Fill(c->m_speech, data, size);
    c->LayoutSpeechBubble();
    Unpoison(c->m_speech);
    if (c->m_speechLines < 1 || c->m_speechLines > 5 || c->m_speechWidth < 0 || c->m_speechWidth > 140)
        __builtin_trap();

    Fill(c->m_title, data, size);
    if (c->GetTitleLength() < 0) __builtin_trap();
    Unpoison(c->m_title);

    for (int expanded = 0; expanded <= 1; ++expanded) {
        Fill(c->m_signature, data, size);
        c->FormatSignature(expanded);
        Unpoison(c->m_signature);
        if (c->m_signature[0] &&
            (c->m_signLines < 1 || c->m_signLines > 5 || c->m_signChars < 0 || c->m_signChars * 7 > 392 + 7))
            __builtin_trap();
    }

    // Word measuring on an exact-size copy.
    std::unique_ptr<char[]> text(new char[size + 1]);
    if (size) std::memcpy(text.get(), data, size);
    text[size] = 0;
    const int n = static_cast<int>(std::strlen(text.get()));
    for (int pos = 0; pos < n; pos += 7) {
        int brk = 0, room = 140;
        (void)MeasureWord(text.get(), pos, 0, &brk, &room);
        if (brk < 0 || brk > n) __builtin_trap();
    }
    return 0;
}
