#pragma once
// Helpers shared by the dispatcher's files.
#include <cstddef>
#include <cstdint>
#include <new>

#include "client/dispatch/record_writer.h"
#include "client/net/record_reader.h"
#include "client/shell/main_window.h"
#include "client/game/win_game.h"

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

// The scene character with an id: the hero's character when it matches, else the first of
// the table; null when none has it.
CCharacter* FindCharacter(int32_t id);
// The same by real (server) id.
CCharacter* FindCharacterByRealId(int32_t id);

// The first chat list of the game screen (null when there is none).
CChatList* MainChat();

// Row handlers that both the long and the short forms use. `text` offsets are into `rec`.
void HandleItemDescription(const CRecordReader& rec, int32_t id, const char* text, bool viaHoverEntries);
void HandleGoodsDescription(int id, const char* text);
void HandleWarehouseDescription(int id, const char* text);
void HandleSkillDescription(int32_t id, const char* text);
void HandleLearnDescription(int32_t id, const char* text);
void HandleSkillOrPetDescription(int32_t id, const char* text);

// Handlers of the status records (type 255).
void HandleConnectionStatus(uint8_t* buffer, size_t size, const CRecordReader& rec);

// Inline handlers of the short forms.
void HandleTalk(const CRecordReader& rec, CRecordWriter& w);
void HandleFriends(const CRecordReader& rec);
void HandleMail(const CRecordReader& rec, CRecordWriter& w);
void HandleBagCount(const CRecordReader& rec);
void HandleMapMarkers(const CRecordReader& rec);
void HandleWarnings(const CRecordReader& rec);
void HandleHeroStates(const CRecordReader& rec);
void HandleCharacterStates(const CRecordReader& rec);
void HandleRush(const CRecordReader& rec);
void HandleFlyingEffect(const CRecordReader& rec);
void HandleAreaEffect(const CRecordReader& rec);
void HandleGive(const CRecordReader& rec);
void HandlePetData(const CRecordReader& rec);
void HandleSmallRecords(const CRecordReader& rec);
void HandleTeamAndAnnouncements(const CRecordReader& rec);
void HandleSignatureAndShop(const CRecordReader& rec);
void HandleSocial(const CRecordReader& rec);
void HandleLifeSkills(const CRecordReader& rec);

// Sleep used by the port fail-over; tests replace it.
extern void (*g_sleepMs)(int ms);

}  // namespace dispatch
