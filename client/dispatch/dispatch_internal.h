#pragma once
// Helpers shared by the dispatcher's files.
#include <cstddef>
#include <cstdint>
#include <new>

#include "client/stubs/record_reader.h"
#include "client/stubs/main_window.h"
#include "client/stubs/win_game.h"

class CMainWindow;

namespace dispatch {

// Window slots: constructed on the first record that needs them and kept until the game
// screen goes. A failed construction leaves the slot empty and the caller does nothing more.
template <class W>
W* Ensure(W*& slot) {
    if (!slot) slot = new (std::nothrow) W(g_hInstance, 0, 0, 0, 0);
    return slot;
}
// Windows that take no instance handle, only a position and size.
template <class W>
W* EnsureNoInstance(W*& slot) {
    if (!slot) slot = new (std::nothrow) W(0, 0, 0, 0);
    return slot;
}
// Objects that take no arguments.
template <class W>
W* EnsureBare(W*& slot) {
    if (!slot) slot = new (std::nothrow) W();
    return slot;
}

// Copies text into an n-byte field: at most n - 1 bytes, zero-filled behind it; a lone lead
// byte of a double-byte character left at the cut is removed.
void CopyTextCut(char* dst, size_t n, const char* text);
// The same, then the display conversion on the stored copy.
void StoreDescription(char* dst, size_t n, const char* text);

// Formats a language line that holds one integer conversion (%d, %i or %u, "%%" for a
// percent sign) with `value`, into out (cut to its size). A line with any other conversion,
// or none, is not used as a format: out gets `fallback` with the number after it.
void FormatLanguageInt(char* out, size_t n, const char* line, long long value, const char* fallback);

// The scene character with an id: the hero's character when it matches, else the first of
// the table; null when none has it.
CCharacter* FindCharacter(int32_t id);
// The same by real (server) id.
CCharacter* FindCharacterByRealId(int32_t id);

// The first chat list of the game screen (null when there is none).
CChatList* MainChat();

// Row handlers that both the long and the short forms use. `text` offsets are into `rec`.
void HandleItemDescription(const RecordReader& rec, int32_t id, const char* text, bool viaHoverEntries);
void HandleGoodsDescription(int id, const char* text);
void HandleWarehouseDescription(int id, const char* text);
void HandleSkillDescription(int32_t id, const char* text);
void HandleLearnDescription(int32_t id, const char* text);
void HandleSkillOrPetDescription(int32_t id, const char* text);

// Handlers of the status records (type 255).
void HandleConnectionStatus(uint8_t* buffer, size_t size, const RecordReader& rec);

// Inline handlers of the short forms.
void HandleTalk(RecordReader rec);
void HandleFriends(const RecordReader& rec);
void HandleMail(RecordReader rec);
void HandleBagCount(const RecordReader& rec);
void HandleMapMarkers(const RecordReader& rec);
void HandleWarnings(const RecordReader& rec);
void HandleHeroStates(const RecordReader& rec);
void HandleCharacterStates(const RecordReader& rec);
void HandleValueChange(const RecordReader& rec);
void HandleFlyingEffect(const RecordReader& rec);
void HandleAreaEffect(const RecordReader& rec);
void HandleGive(const RecordReader& rec);
void HandlePetData(const RecordReader& rec);
void HandleSmallRecords(const RecordReader& rec);
void HandleTeamAndAnnouncements(const RecordReader& rec);
void HandleSignatureAndShop(const RecordReader& rec);
void HandleSocial(const RecordReader& rec);
void HandleLifeSkills(const RecordReader& rec);

// Sleep used by the port fail-over; tests replace it.
extern void (*g_sleepMs)(int ms);

}  // namespace dispatch
