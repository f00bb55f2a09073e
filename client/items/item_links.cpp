/*
 * Gives the item windows their access to the game screen, the hero's data and other windows
 * through the globals g_winGame, g_hero and g_heroCharacter. Accessors answer null, zero or false
 * when the object they read from is absent, so callers need not test the globals but must test
 * returned pointers. Windows made here on demand are stored in the game screen's own slots, which
 * keeps one instance of each for later calls.
 */
#include "client/items/item_links.h"

#include "client/actor/hero.h"
#include "client/actor/item_bag.h"
#include "client/items/item_ext_bag_wnd.h"
#include "client/items/item_wnd.h"
#include "client/items/learn_wnd.h"
#include "client/items/skill_offer_bar.h"
#include "client/items/skill_wnd.h"
#include "client/quest/first_tips.h"
#include "client/items/compound_wnd.h"
#include "client/items/make_wnd.h"
#include "client/shell/main_window.h"
#include "client/character/catch_pet_wnd.h"
#include "client/actor/character.h"
#include "client/game/win_game.h"
#include "client/ui/animation.h"
#include "client/ui/chat_edit.h"
#include "client/ui/input_count_wnd.h"
#include "client/ui/input_focus.h"
#include "client/ui/picture.h"
#include "client/map/world_map_wnd.h"

namespace item_links {

CItemBag* Bag() { return g_winGame ? g_winGame->m_itemBag : nullptr; }
CMouseCursor* Cursor() { return g_winGame ? g_winGame->m_cursor : nullptr; }
CHoverBox* HoverBox() { return g_winGame ? g_winGame->m_hoverBox : nullptr; }

CItemWnd* ItemWindow(bool create) {
    if (!g_winGame) return nullptr;
    // Built with zero place and size, and stored at once so that the next call returns the same
    // window. With create false a missing window stays missing and the caller gets null.
    if (!g_winGame->m_itemWnd && create) g_winGame->m_itemWnd = new CItemWnd(g_hInstance, 0, 0, 0, 0);
    return g_winGame->m_itemWnd;
}

// Gives the address of the slot and not the window, so the caller can put a window in or clear it.
// Bag 1 maps to array index 0. A non-null result may still point to a null window pointer.
CItemExtBagWnd** ExtBagSlot(int bag) {
    if (!g_winGame || bag < 1 || bag > CItemWnd::kExtBags) return nullptr;
    return &g_winGame->m_itemExtBagWnds[bag - 1];
}

CInputCountWnd* CountDialog() {
    if (!g_winGame) return nullptr;
    // Unlike the accessors with a create flag, this one makes the dialog whenever it is missing,
    // so null only means that there is no game screen.
    if (!g_winGame->m_inputCountWnd) g_winGame->m_inputCountWnd = new CInputCountWnd(g_hInstance, 0, 0, 0, 0);
    return g_winGame->m_inputCountWnd;
}

// This accessor and the ones down to TipsBanner only read the slot: null means the window has not
// been made.
CBuyWnd* Shop() { return g_winGame ? g_winGame->m_buyWnd : nullptr; }
CPawnWnd* Warehouse() { return g_winGame ? g_winGame->m_pawnWnd : nullptr; }
CPersonWnd* PersonWindow() { return g_winGame ? g_winGame->m_personWnd : nullptr; }
CMetCompWnd* MaterialCompound() { return g_winGame ? g_winGame->m_metCompWnd : nullptr; }
CLifeCsWnd* LifeChoiceWindow() { return g_winGame ? g_winGame->m_lifeCsWnd : nullptr; }
CLifeMakeWnd* LifeMakeWindow() { return g_winGame ? g_winGame->m_lifeMakeWnd : nullptr; }
CTipsWnd* TipsBanner() { return g_winGame ? g_winGame->m_tipsWnd : nullptr; }

// The hero's state comes from two objects that are tested separately: g_heroCharacter is the
// figure in the scene and g_hero the player data. One can be absent while the other still answers,
// so a zero from one of these functions says nothing about the rest.
bool HeroBusy() { return g_heroCharacter && g_heroCharacter->iBusy != 0; }
int HeroLevel() { return g_hero ? g_hero->m_level : 0; }
int HeroMapId() { return g_hero ? g_hero->m_mapId : 0; }
int32_t HeroRealId() { return g_heroCharacter ? g_heroCharacter->real_id : 0; }
int32_t HeroMoney() { return g_hero ? g_hero->m_money : 0; }
int32_t HeroId() { return g_hero ? g_hero->m_id : 0; }
int32_t HeroVitality() { return g_hero ? g_hero->m_stamina : 0; }
int32_t HeroBankBalance() { return g_hero ? g_hero->m_bankMoney : 0; }

void InsertIntoChatLine(const char* text) {
    if (!g_winGame || !g_winGame->m_chatEdit) return;
    g_winGame->m_chatEdit->InsertText(text);
    // The chat line takes the keyboard from any other field.
    ClearInputFocus();
    // Set after ClearInputFocus, so the chat line ends up with the focus whatever that call
    // resets.
    g_winGame->m_chatEdit->m_focused = 1;
}

void DropPendingSkill() {
    // Zero means that no skill is waiting for a target.
    if (g_winGame) g_winGame->m_groundSkillId = 0;
}

void OpenWorldMapAt(int32_t itemId) {
    if (!g_winGame) return;
    if (!g_winGame->m_worldMapWnd) g_winGame->m_worldMapWnd = new CWorldMapWnd();
    g_winGame->m_worldMapWnd->OpenAtMap(itemId);
}

void OpenPetCapture(int32_t itemId) {
    if (!g_winGame) return;
    if (!g_winGame->m_catchPetWnd) g_winGame->m_catchPetWnd = new CCatchPetWnd(g_hInstance, 0, 0, 0, 0);
    // Item and target are both stored before Show, so the window opens with them in place. The
    // target id is copied now: selecting another creature later does not change it, and 0 stands
    // for no selection.
    g_winGame->m_catchPetWnd->m_itemId = itemId;
    // The item's user checked the selection: the throw goes to this creature only.
    g_winGame->m_catchPetWnd->m_targetId = g_selectedCharacter ? g_selectedCharacter->id : 0;
    g_winGame->m_catchPetWnd->Show(1);
}

void ClearHotKeyBarSlot(int slot) {
    if (g_winGame) g_winGame->m_hotkeyBar.ClearSlot(slot);
}

CSkillWnd* SkillWindow(bool create) {
    if (!g_winGame) return nullptr;
    if (!g_winGame->m_skillWnd && create) g_winGame->m_skillWnd = new CSkillWnd(g_hInstance, 0, 0, 0, 0);
    return g_winGame->m_skillWnd;
}

CLearnWnd* LearnWindow(bool create) {
    if (!g_winGame) return nullptr;
    if (!g_winGame->m_learnWnd && create) g_winGame->m_learnWnd = new CLearnWnd(g_hInstance, 0, 0, 0, 0);
    return g_winGame->m_learnWnd;
}

CSkillOfferBar* OfferBar(bool create) {
    if (!g_winGame) return nullptr;
    if (!g_winGame->m_skillOfferBar && create) g_winGame->m_skillOfferBar = new CSkillOfferBar();
    return g_winGame->m_skillOfferBar;
}

CCompoundWnd* CompoundWindow(bool create) {
    if (!g_winGame) return nullptr;
    if (!g_winGame->m_compoundWnd && create) g_winGame->m_compoundWnd = new CCompoundWnd(0, 0, 0, 0);
    return g_winGame->m_compoundWnd;
}

CMakeWnd* MakeWindow(bool create) {
    if (!g_winGame) return nullptr;
    if (!g_winGame->m_makeWnd && create) g_winGame->m_makeWnd = new CMakeWnd(nullptr, 0, 0, 0, 0);
    return g_winGame->m_makeWnd;
}

CDecompoundWnd* DecomposeWindow() { return g_winGame ? g_winGame->m_decompoundWnd : nullptr; }
CEquipProficiencyWnd* ProficiencyWindow() { return g_winGame ? g_winGame->m_equipProficiencyWnd : nullptr; }
CSparCompoundWnd* SparWindow() { return g_winGame ? g_winGame->m_sparCompoundWnd : nullptr; }
COrgWnd* OrgWindow() { return g_winGame ? g_winGame->m_orgWnd : nullptr; }

bool FollowingLeader() { return g_winGame && g_winGame->m_followOption != 0; }

// The id and the pointer describe the same target and are cleared together, so neither is left
// naming a target the other has dropped.
void ClearFollowTarget() {
    if (!g_hero) return;
    g_hero->m_followId = 0;
    g_hero->m_followTarget = nullptr;
}

int HotKeyPage() {
    // A page outside 0..3 falls back to page 0, not to the nearest valid one: 4 gives 0, not 3.
    const int page = g_winGame ? g_winGame->m_quickBarPage : 0;
    return page >= 0 && page <= 3 ? page : 0;
}

bool ChatFirst() { return g_winGame && g_winGame->m_chatKeepsFocus != 0; }

// The chat line reports its focus through the game screen while other fields use g_focusedInput,
// so both have to be asked.
bool TypingFocus() { return (g_winGame && g_winGame->ChatLineHasFocus()) || g_focusedInput != nullptr; }

void MousePoint(int* x, int* y) {
    // Both outputs are written even without a cursor; the point is then 0, 0, which a caller
    // cannot tell from a real mouse position there.
    const CMouseCursor* cursor = Cursor();
    *x = cursor ? cursor->m_mouseX : 0;
    *y = cursor ? cursor->m_mouseY : 0;
}

bool HeroCell(int* x, int* y) {
    // The outputs are left untouched on this path, so the caller must check the result before
    // reading them.
    if (!g_heroCharacter) return false;
    *x = g_heroCharacter->x;
    *y = g_heroCharacter->y;
    return true;
}

void SendPerform(int32_t skillId, int32_t targetKind) {
    if (g_winGame) g_winGame->SendPerform(skillId, targetKind);
}
// The two skills that wait for their target through the cursor: the scene click casts them.
void SetPendingSkill(int32_t skillId) {
    // Only a skill that the skill window finds becomes pending; an unknown one clears the pending
    // skill. Without a skill window nothing changes and an earlier pending skill stays.
    if (g_winGame && g_winGame->m_skillWnd)
        g_winGame->m_groundSkillId = g_winGame->m_skillWnd->FindSkill(skillId) ? skillId : 0;
}
void ResetActionReadyTime() {
    if (g_winGame) g_winGame->m_actionReadyTime = 0;
}
// The leading :: selects the global function. Without it the name would resolve to this function,
// which would call itself without end.
void ShowSkillWindowTip() { ::ShowSkillWindowTip(); }
bool IsLifeSkillTarget(const CCharacter* character) { return character && character->m_lifeSkillTarget != 0; }

int64_t HeroExperience() { return g_hero ? int64_t(g_hero->m_experience) : 0; }
// Returns a pointer into the player data so that callers can change the flags in place; it must
// not be kept beyond the life of g_hero.
int32_t* HeroGroupBits() { return g_hero ? &g_hero->m_skillGroupBits : nullptr; }
int32_t HeroLifeValue() { return g_heroCharacter ? g_heroCharacter->iLife : 0; }

Art ItemArt() {
    if (!g_winGame) return Art{};
    // The values are matched to the fields of Art by position, so this order must follow the
    // struct: cooldown, lock, forbidden. They point into the game screen and must not outlive it.
    return Art{&g_winGame->m_freezeAnim, &g_winGame->m_useActiveAnim, &g_winGame->m_forbidMark};
}

}  // namespace item_links
