// Call seams: the scene and status tables name some of the client's own calls (a person placed
// in a map cell, an animation loaded, a connection closed), which leave nothing a test could read
// afterwards in the order they came. A test program built with tovarin_call_seams (see
// cmake/tovarin.cmake) links each such call through the linker's --wrap option to a function
// here, which appends the call to the call log and then makes the real call. Linkers differ on
// calls inside the defining file (lld wraps them, GNU ld does not), so the functions wrapped here
// are ones their own file does not call (the map grid's view is wrapped where the other files set
// it: UpdateView, and the synchronous re-render).
#include <map>
#include <string>
#include <utility>

#include "client/actor/character.h"
#include "client/game/win_game.h"
#include "client/map/map_grid.h"
#include "client/social/others_wnd.h"
#include "client/ui/chat_list.h"
#include "tests/support/call_log.h"
#include "tests/support/call_seams.h"

namespace {
using call_log::Int;
using call_log::Join;
using call_log::Record;
using call_log::Str;

int IdOf(const CCharacter* c) { return c ? c->id : 0; }

// Where each chat list was read up to, by window and list.
std::map<std::pair<const COthersWnd*, int>, int>& ChatSeen() {
    static std::map<std::pair<const COthersWnd*, int>, int> seen;
    return seen;
}

// The text a chat list took since it was last read (a message may fill several lines) and the
// tag of its last line.
void LogChatLine(const COthersWnd* window, int i, const CChatList& list) {
    if (list.m_ringSize <= 0) return;
    int& seen = ChatSeen()[{window, i}];
    const int held = list.GetLineCount();
    const int before = ((seen - list.m_first) % list.m_ringSize + list.m_ringSize) % list.m_ringSize;
    if (before > held) seen = list.m_first;
    std::string text;
    int tag = 0;
    for (int l = seen; l != list.m_write; l = list.Step(l, 1)) {
        text += list.LineText(l);
        tag = list.m_lineTag[l];
    }
    seen = list.m_write;
    Record(Join("CChatList::AddLine", {Int(i), Str(text.c_str()), Int(tag)}));
}
}  // namespace

void call_seams::ForgetChatLists() { ChatSeen().clear(); }

extern "C" {
// The real calls, as the linker names them.
void __real__ZN8CMapGrid8SetBlockEiii(CMapGrid*, int, int, int);
void __real__ZN8CMapGrid10ClearBlockEii(CMapGrid*, int, int);
void __real__ZN8CMapGrid9AddToCellEiiP10CCharacteri(CMapGrid*, int, int, CCharacter*, int);
void __real__ZN8CMapGrid14RemoveFromCellEiiP10CCharacter(CMapGrid*, int, int, CCharacter*);
void __real__ZN8CMapGrid10MoveToTileEiiP10CCharacteri(CMapGrid*, int, int, CCharacter*, int);
void __real__ZN8CMapGrid14RemoveFromTileEiiP10CCharacter(CMapGrid*, int, int, CCharacter*);
void __real__ZN8CMapGrid10UpdateViewEii(CMapGrid*, int, int);
void __real__Z19UpdateViewAndGroundP8CWinGameiib(CWinGame*, int, int, bool);
bool __real__ZN8CMapGrid4LoadEPKc(CMapGrid*, const char*);
void __real__ZN8CMapGrid18LoadExtraPositionsEPKc(CMapGrid*, const char*);
void __real__ZN10CCharacter16ReleaseResourcesEv(CCharacter*);
void __real__ZN10CCharacter12SetStealthedEh(CCharacter*, uint8_t);
void __real__ZN10CCharacter13LoadAnimationEv(CCharacter*);
void __real__ZN10COthersWnd15OnChatLineAddedEi(COthersWnd*, int);
void __real__Z19NetClientDisconnectv();
void __real__Z16NetClientSuspendv();
void __real__Z15NetClientResumev();

void __wrap__ZN8CMapGrid8SetBlockEiii(CMapGrid* grid, int x, int y, int kind) {
    Record(Join("CMapGrid::SetBlock", {Int(x), Int(y), Int(kind)}));
    __real__ZN8CMapGrid8SetBlockEiii(grid, x, y, kind);
}
void __wrap__ZN8CMapGrid10ClearBlockEii(CMapGrid* grid, int x, int y) {
    Record(Join("CMapGrid::ClearBlock", {Int(x), Int(y)}));
    __real__ZN8CMapGrid10ClearBlockEii(grid, x, y);
}
void __wrap__ZN8CMapGrid9AddToCellEiiP10CCharacteri(CMapGrid* grid, int x, int y, CCharacter* c, int mode) {
    Record(Join("CMapGrid::AddToCell", {Int(x), Int(y), Int(IdOf(c)), Int(mode)}));
    __real__ZN8CMapGrid9AddToCellEiiP10CCharacteri(grid, x, y, c, mode);
}
void __wrap__ZN8CMapGrid14RemoveFromCellEiiP10CCharacter(CMapGrid* grid, int x, int y, CCharacter* c) {
    Record(Join("CMapGrid::RemoveFromCell", {Int(x), Int(y), Int(IdOf(c))}));
    __real__ZN8CMapGrid14RemoveFromCellEiiP10CCharacter(grid, x, y, c);
}
void __wrap__ZN8CMapGrid10MoveToTileEiiP10CCharacteri(CMapGrid* grid, int x, int y, CCharacter* c, int mode) {
    Record(Join("CMapGrid::MoveToTile", {Int(x), Int(y), Int(IdOf(c))}));
    __real__ZN8CMapGrid10MoveToTileEiiP10CCharacteri(grid, x, y, c, mode);
}
void __wrap__ZN8CMapGrid14RemoveFromTileEiiP10CCharacter(CMapGrid* grid, int x, int y, CCharacter* c) {
    Record(Join("CMapGrid::RemoveFromTile", {Int(x), Int(y), Int(IdOf(c))}));
    __real__ZN8CMapGrid14RemoveFromTileEiiP10CCharacter(grid, x, y, c);
}
// The view moves the same whether the ground is asked for at once or later.
void __wrap__ZN8CMapGrid10UpdateViewEii(CMapGrid* grid, int x, int y) {
    Record(Join("CMapGrid::UpdateView", {Int(x), Int(y)}));
    __real__ZN8CMapGrid10UpdateViewEii(grid, x, y);
}
void __wrap__Z19UpdateViewAndGroundP8CWinGameiib(CWinGame* game, int x, int y, bool force) {
    Record(Join("CMapGrid::UpdateView", {Int(x), Int(y)}));
    __real__Z19UpdateViewAndGroundP8CWinGameiib(game, x, y, force);
}
bool __wrap__ZN8CMapGrid4LoadEPKc(CMapGrid* grid, const char* name) {
    Record(Join("CMapGrid::Load", {Str(name)}));
    return __real__ZN8CMapGrid4LoadEPKc(grid, name);
}
void __wrap__ZN8CMapGrid18LoadExtraPositionsEPKc(CMapGrid* grid, const char* name) {
    Record(Join("CMapGrid::LoadExtraPositions", {Str(name)}));
    __real__ZN8CMapGrid18LoadExtraPositionsEPKc(grid, name);
}
void __wrap__ZN10CCharacter16ReleaseResourcesEv(CCharacter* c) {
    Record(Join("CCharacter::ReleaseResources", {Int(c->id)}));
    __real__ZN10CCharacter16ReleaseResourcesEv(c);
}
void __wrap__ZN10CCharacter12SetStealthedEh(CCharacter* c, uint8_t on) {
    Record(Join("CCharacter::SetStealthed", {Int(c->id), Int(on)}));
    __real__ZN10CCharacter12SetStealthedEh(c, on);
}
void __wrap__ZN10CCharacter13LoadAnimationEv(CCharacter* c) {
    Record(Join("CCharacter::LoadAnimation", {Int(c->id)}));
    __real__ZN10CCharacter13LoadAnimationEv(c);
}
void __wrap__ZN10COthersWnd15OnChatLineAddedEi(COthersWnd* window, int i) {
    CWinGame* game = g_winGame;
    if (game && i >= 0 && i < CWinGame::kChatLists && game->m_chatLists[i]) LogChatLine(window, i, *game->m_chatLists[i]);
    __real__ZN10COthersWnd15OnChatLineAddedEi(window, i);
}
void __wrap__Z19NetClientDisconnectv() {
    Record("CNetClient::Disconnect()");
    __real__Z19NetClientDisconnectv();
}
void __wrap__Z16NetClientSuspendv() {
    Record("CNetClient::Suspend()");
    __real__Z16NetClientSuspendv();
}
void __wrap__Z15NetClientResumev() {
    Record("CNetClient::Resume()");
    __real__Z15NetClientResumev();
}
}
