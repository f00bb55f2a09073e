// Small helpers of the dispatcher: bounded text stores, checked language formats, lookups.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "client/dispatch/dispatch_internal.h"
#include "client/actor/character.h"
#include "client/ui/text_ring.h"

namespace dispatch {

namespace {
void SleepReal(int ms) {
    if (ms > 0) usleep(static_cast<useconds_t>(ms) * 1000);
}
}  // namespace

void (*g_sleepMs)(int ms) = SleepReal;

void CopyTextCut(char* dst, size_t n, const char* text) {
    if (!dst || n == 0) return;
    std::memset(dst, 0, n);
    if (!text) return;
    size_t len = strnlen(text, n);
    bool cut = len >= n;
    if (cut) len = n - 1;
    std::memcpy(dst, text, len);
    if (cut) {
        // Walk the double-byte text: a byte with the high bit set starts a two-byte character.
        size_t i = 0;
        while (i < len) i += (static_cast<unsigned char>(dst[i]) & 0x80) ? 2 : 1;
        if (i > len) dst[len - 1] = 0;
    }
}

void StoreDescription(char* dst, size_t n, const char* text) {
    CopyTextCut(dst, n, text);
    ConvertTextInPlace(dst);
}

CCharacter* FindCharacter(int32_t id) {
    if (g_heroCharacter && g_heroCharacter->id == id) return g_heroCharacter;
    for (CCharacter* c : g_characters)
        if (c && c->id == id) return c;
    return nullptr;
}

CCharacter* FindCharacterByRealId(int32_t id) {
    if (g_heroCharacter && g_heroCharacter->real_id == id) return g_heroCharacter;
    for (CCharacter* c : g_characters)
        if (c && c->id != -1 && c->real_id == id) return c;
    return nullptr;
}

CChatList* MainChat() { return g_winGame ? g_winGame->m_chatLists[0] : nullptr; }

}  // namespace dispatch
