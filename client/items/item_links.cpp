#include "client/items/item_links.h"

#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/items/item_ext_bag_wnd.h"
#include "client/items/item_wnd.h"
#include "client/shell/main_window.h"
#include "client/stubs/catch_pet_wnd.h"
#include "client/actor/character.h"
#include "client/game/win_game.h"
#include "client/ui/animation.h"
#include "client/ui/chat_edit.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/picture.h"

namespace item_links {

CItemBag* Bag() { return g_winGame ? g_winGame->m_itemBag : nullptr; }
CMouseCursor* Cursor() { return g_winGame ? g_winGame->m_cursor : nullptr; }
CHoverBox* HoverBox() { return g_winGame ? g_winGame->m_hoverBox : nullptr; }

CItemWnd* ItemWindow(bool create) {
    if (!g_winGame) return nullptr;
    if (!g_winGame->m_itemWnd && create) g_winGame->m_itemWnd = new CItemWnd(g_hInstance, 0, 0, 0, 0);
    return g_winGame->m_itemWnd;
}

CItemExtBagWnd** ExtBagSlot(int bag) {
    if (!g_winGame || bag < 1 || bag > CItemWnd::kExtBags) return nullptr;
    return &g_winGame->m_itemExtBagWnds[bag - 1];
}

CInputCountWnd* CountDialog() {
    if (!g_winGame) return nullptr;
    if (!g_winGame->m_inputCountWnd) g_winGame->m_inputCountWnd = new CInputCountWnd(g_hInstance, 0, 0, 0, 0);
    return g_winGame->m_inputCountWnd;
}

CBuyWnd* Shop() { return g_winGame ? g_winGame->m_buyWnd : nullptr; }
CPawnWnd* Warehouse() { return g_winGame ? g_winGame->m_pawnWnd : nullptr; }
CPersonWnd* PersonWindow() { return g_winGame ? g_winGame->m_personWnd : nullptr; }
CMetCompWnd* MaterialCompound() { return g_winGame ? g_winGame->m_metCompWnd : nullptr; }
CTipsWnd* TipsBanner() { return g_winGame ? g_winGame->m_tipsWnd : nullptr; }

bool HeroBusy() { return g_heroCharacter && g_heroCharacter->iBusy != 0; }
int HeroLevel() { return g_hero ? g_hero->m_level : 0; }
int HeroMapId() { return g_hero ? g_hero->m_mapId : 0; }
int32_t HeroRealId() { return g_heroCharacter ? g_heroCharacter->real_id : 0; }
int32_t HeroMoney() { return g_hero ? g_hero->m_money : 0; }
int32_t HeroBankBalance() { return g_hero ? g_hero->m_bankMoney : 0; }

void InsertIntoChatLine(const char* text) {
    if (!g_winGame || !g_winGame->m_chatEdit) return;
    g_winGame->m_chatEdit->InsertText(text);
    // The chat line takes the keyboard from any other field.
    ClearInputFocus();
    g_winGame->m_chatEdit->m_focused = 1;
}

void DropPendingSkill() {}

void OpenWorldMapAt(int32_t itemId) {
    if (!g_winGame) return;
    if (!g_winGame->m_worldMapWnd) g_winGame->m_worldMapWnd = new CWorldMapWnd();
    g_winGame->m_worldMapWnd->OpenAtMap(itemId);
}

void OpenPetCapture(int32_t itemId) {
    if (!g_winGame) return;
    if (!g_winGame->m_catchPetWnd) g_winGame->m_catchPetWnd = new CCatchPetWnd(g_hInstance, 0, 0, 0, 0);
    g_winGame->m_catchPetWnd->m_itemId = itemId;
    g_winGame->m_catchPetWnd->Show(1);
}

void ClearHotKeyBarSlot(int slot) {
    if (g_winGame) g_winGame->m_hotkeyBar.ClearSlot(slot);
}

Art ItemArt() {
    if (!g_winGame) return Art{};
    return Art{&g_winGame->m_freezeAnim, &g_winGame->m_useActiveAnim, &g_winGame->m_forbidMark};
}

}  // namespace item_links
