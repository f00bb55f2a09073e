// Feeds arbitrary bytes to the chat side panel as its emote table (emote.txt), in a buffer of
// exactly their size so that the sanitizer sees any read past it; every field read must end
// within its 16 bytes.
#include <cstdint>
#include <cstring>
#include <memory>

#include "client/social/others_wnd.h"
#include "fuzz/fuzz_window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    COthersWnd* panel = fuzz_support::Window<COthersWnd>();
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    panel->ReadEmotes(bytes.get(), size);
    fuzz_support::Check(panel->m_emoteCount >= 0 && panel->m_emoteCount <= COthersWnd::kEmotes);
    for (int i = 0; i < COthersWnd::kEmotes; ++i)
        fuzz_support::Check(std::memchr(panel->EmoteLabel(i), 0, COthersWnd::kEmoteSize) &&
                            std::memchr(panel->EmoteCommand(i), 0, COthersWnd::kEmoteSize));
    return 0;
}
