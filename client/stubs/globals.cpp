// Storage of the stand-in globals and the game screen stand-in's construction.
#include <array>
#include <cstdio>
#include <utility>
#include <string>

#include "client/shell/ui_maker.h"
#include "client/actor/character.h"
#include "client/stubs/hero.h"
#include "client/stubs/licence_wnd.h"
#include "client/stubs/others_wnd.h"
#include "client/stubs/staff_wnd.h"
#include "client/stubs/login_wnd.h"
#include "client/stubs/main_window.h"
#include "client/stubs/new_login_wnd.h"
#include "client/stubs/scene_services.h"
#include "client/stubs/sel_person_wnd.h"
#include "client/stubs/server_ports.h"
#include "client/stubs/server_wnd.h"
#include "client/stubs/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/shell/sound.h"
#include "client/ui/emote_icons.h"
#include "client/ui/dialog_services.h"
#include "client/ui/ui_services.h"
#include "platform/win32/clock.h"

CWinGame* g_winGame = nullptr;

TaskTableEntry g_taskTable[kTaskTableSize];
uint8_t g_heroWalkEcho = 1;


CWinGame::CWinGame() : CWinGame(g_hInstance, 0, 0, 800, 600) {}

namespace {
// The after-add callback of chat list I: records the message it took as one call, its lines
// joined, with the tag of its last line.
template <int I>
void ChatLineAdded() {
    CWinGame* game = g_winGame;
    if (!game || !game->m_chatLists[I]) return;
    CChatList* list = game->m_chatLists[I];
    int& seen = game->m_chatSeen[I];
    const int held = list->GetLineCount();
    const int before = ((seen - list->m_first) % list->m_ringSize + list->m_ringSize) % list->m_ringSize;
    if (before > held) seen = list->m_first;
    std::string text;
    int tag = 0;
    for (int l = seen; l != list->m_write; l = list->Step(l, 1)) {
        text += list->LineText(l);
        tag = list->m_lineTag[l];
    }
    seen = list->m_write;
    STUB_CALL("CChatList::AddLine", stub_log::Int(I), stub_log::Str(text.c_str()), stub_log::Int(tag));
}
template <int... I>
constexpr std::array<void (*)(), sizeof...(I)> ChatCallbacks(std::integer_sequence<int, I...>) {
    return {&ChatLineAdded<I>...};
}

// What the toolkit's dialogs and menus reach of the game screen and the character-select screen.
void InstallGameScreenHooks() {
    g_gameScreenHooks.cancelCursorMode = [] {
        CMouseCursor* cursor = g_winGame ? g_winGame->m_mouseCursor : nullptr;
        if (cursor && !CMouseCursor::IsStickyMode(cursor->m_mode)) cursor->CancelMode();
    };
    g_gameScreenHooks.showNotice = [](const char* text) {
        if (g_winGame && g_winGame->m_noticePopup) g_winGame->m_noticePopup->Show(text);
    };
    g_gameScreenHooks.maskWords = [](char* text) {
        if (g_winGame) g_winGame->m_wordFilter.Mask(text);
    };
    g_gameScreenHooks.advanceActionClock = []() -> int32_t {
        if (!g_winGame) return 0;
        g_winGame->UpdateActionClock();
        return g_winGame->m_actionClock;
    };
    g_gameScreenHooks.characterSelectOpen = [] { return g_selPersonWnd && g_selPersonWnd->IsOpen(); };
    g_gameScreenHooks.askDeleteCharacter = [](const char* answer) {
        if (g_selPersonWnd) g_selPersonWnd->AskDelete(answer);
    };
}

}  // namespace

CWinGame::CWinGame(void* instance, int x, int y, int width, int height) : CStubWnd("CWinGame", x, y, width, height) {
    m_itemBag = new CItemBag();
    m_othersWnd = new COthersWnd(instance, 0, 0, 0, 0);
    static constexpr auto kCallbacks = ChatCallbacks(std::make_integer_sequence<int, kChatLists>());
    for (int i = 0; i < kChatLists; ++i) {
        CChatList* list = m_chatLists[i] = new CChatList(this, 35, 414, 14 * 23, 144, g_emoteIcons);
        list->SetCapacity(300, 300);
        list->SetVisibleLines(8);
        list->m_onAdd = kCallbacks[size_t(i)];
        m_chatSeen[i] = list->m_write;
    }
    m_textBox.SetCapacity(4, 300);
    m_textBox.m_expire = 1;
    m_friendWnd = new CFriendWnd(g_hInstance, 0, 0, 0, 0);
    m_noticePopup = new CNoticePopup(this, 0, 0, 0, 0);
    m_mouseCursor = new CMouseCursor();
    m_hoverBox = new CHoverBox(this, 0, 0, 0, 0);
    // What the toolkit's dialogs and the hover box need of the shell and of this screen.
    g_dialogServices.sendCommand = [](const char* line) {
        std::string copy(line);
        SendCommand(copy.data(), static_cast<int>(copy.size()));
    };
    g_dialogServices.playSound = PlaySoundEffect;
    g_dialogServices.languageLine = LanguageLine;
    g_dialogServices.updateWindowStack = UpdateWindowStack;
    g_dialogServices.clearRequestFlag = [] {
        if (g_winGame) g_winGame->m_requestFlag = 0;
    };
    g_dialogServices.beginDrag = [](CWidget* window) { g_dragWindow = window; };
    g_dialogServices.mousePoint = [](int* x, int* y) {
        const CMouseCursor* cursor = g_winGame ? g_winGame->m_mouseCursor : nullptr;
        *x = cursor ? cursor->m_mouseX : 0;
        *y = cursor ? cursor->m_mouseY : 0;
    };
    InstallGameScreenHooks();
}

CWinGame::~CWinGame() {
#define WIN_GAME_SLOT_DELETE(type, member) delete member;
    WIN_GAME_SLOTS(WIN_GAME_SLOT_DELETE)
#undef WIN_GAME_SLOT_DELETE
    for (auto*& w : m_itemExtBagWnds) delete w;
    delete m_inputCountWnd;
    delete m_catchPetWnd;
    delete m_chatEdit;
    for (auto* list : m_chatLists) delete list;
    for (auto* w : m_chatWnds) delete w;
    delete m_othersWnd;
    delete m_uiMakerWnd;
    delete m_itemBag;
    g_gameScreenHooks = GameScreenHooks{};
}

void CWinGame::UpdateActionClock() {
    const uint32_t now = timeGetTime();
    if (m_actionClock < 0) m_actionClock = 0;
    m_actionClock += static_cast<int32_t>((now - m_actionClockTime) / 100);
    m_actionClockTime = now;
}
