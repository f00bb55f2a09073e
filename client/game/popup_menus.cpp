// The character menus a right click opens: on a player's portrait, a party member's bar, a pet,
// the hero's own portrait (with its attack-mode and party gain submenus) and a player link in
// the chat. Every entry runs OnMenuCommand with its code.
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/hero_target.h"
#include "client/game/command_line.h"
#include "client/game/input_state.h"
#include "client/game/win_game.h"
#include "client/items/item_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/social/chat_wnd.h"
#include "client/social/find_wnd.h"
#include "client/social/friend_wnd.h"
#include "client/social/team_roster.h"
#include "client/trade/give_wnd.h"
#include "client/ui/input_focus.h"

namespace {

constexpr int kMenuStyle = 1;

// The code is the value Add stored in m_args for the entry, which makes this one callback enough
// for every menu.
void RunMenuCommand(void*, int code) {
    if (g_winGame) g_winGame->OnMenuCommand(code);
}

// Turns the mouse height into a row counted from 1. With the menu at y 100, rows 20 high and the
// mouse at 145, 45 / 20 + 1 gives row 3.
void PortraitHover(void*, void*, int point) {
    CWinGame* game = g_winGame;
    CPopupMenu* menu = game ? game->m_popupMenus[CWinGame::kPortraitMenu] : nullptr;
    if (!menu || !menu->IsOpen()) return;
    game->OnPortraitMenuHover((CWidget::MouseY(point) - menu->m_y) / menu->ItemHeight() + 1);
}

bool InRoster(int32_t id) {
    const CTeamRoster* roster = g_winGame ? g_winGame->m_teamRoster : nullptr;
    if (!roster) return false;
    // Members fill the roster from the front, so the first 0 ends the search; anything stored
    // behind a gap would not be found.
    for (int slot = 0; slot < CTeamRoster::kMembers && roster->m_memberId[slot] != 0; ++slot)
        if (roster->m_memberId[slot] == id) return true;
    return false;
}

// Without a friend window both list checks answer false, so the menus then offer the entries for
// adding the player.
bool IsFriend(int32_t id) { return g_winGame && g_winGame->m_friendWnd && g_winGame->m_friendWnd->IsFriend(id); }
bool IsBlacklisted(int32_t id) {
    return g_winGame && g_winGame->m_friendWnd && g_winGame->m_friendWnd->IsBlacklisted(id);
}

// 0 stands for no hero, so any real player number then counts as someone else.
int32_t HeroNumber() { return g_heroCharacter ? g_heroCharacter->real_id : 0; }
bool HeroLeads() { return g_hero && g_hero->m_teamLeader; }
bool HeroHasGroup() { return g_heroCharacter && g_heroCharacter->m_groupLabel[0] != 0; }

// The scene character with a player number: the hero's own record for the hero's number.
CCharacter* CharacterByNumber(int32_t number) {
    if (number < 1) return nullptr;
    if (g_heroCharacter && g_heroCharacter->real_id == number) return g_heroCharacter;
    for (CCharacter* c : g_characters)
        if (c && c->real_id == number) return c;
    return nullptr;
}

// Accepts null because a submenu does not exist until it is first built.
void Close(CPopupMenu* menu) {
    if (menu) menu->m_open = menu->m_hot = 0;
}

// Private chat with a player: a friend's or stranger's chat, a refusal for a black-listed one,
// else a new chat window named with the first 12 bytes of the name.
void ChatWith(int32_t number, const char* name) { ChatWithListedPlayer(number, name, false); }

// Both windows are made on first use and kept by the game for later calls. The caller must pass a
// character, as no null check is made here.
void OpenGiveFor(CWinGame* game, CCharacter* target) {
    if (!game->m_giveWnd) game->m_giveWnd = new CGiveWnd(g_hInstance, 0, 0, 0, 0);
    game->m_giveWnd->Open(target);
    if (!game->m_itemWnd) game->m_itemWnd = new CItemWnd(g_hInstance, 0, 0, 0, 0);
    game->m_itemWnd->Show(true);
}

}  // namespace

// A menu made on first use, emptied; entries are added with Add.
static CPopupMenu* Begin(CWinGame& game, int index) {
    // One menu target serves all the popup menus, and it has to exist before the first menu is
    // constructed with its pointer.
    if (!game.m_menuTarget) game.m_menuTarget = new CMenuTarget();
    CPopupMenu*& menu = game.m_popupMenus[index];
    if (!menu) menu = new CPopupMenu(game.m_menuTarget, kMenuStyle);
    // Emptying on every build lets the conditions for each entry be tested afresh, for example
    // after the hero joins a team.
    menu->Clear();
    return menu;
}

// The callback and code go in at index m_count before AddItem, while that index still belongs to
// the new entry. A full menu drops further entries silently, and a null caption becomes an empty
// one.
static void Add(CPopupMenu* menu, int code, const char* caption, bool arrow = false) {
    if (menu->m_count >= CPopupMenu::kMaxItems) return;
    menu->m_callbacks[menu->m_count] = {&RunMenuCommand, 0};
    menu->m_args[menu->m_count] = code;
    menu->AddItem(caption ? caption : "", arrow ? 1 : 0);
}

static void AddLine(CPopupMenu* menu, int code, int line, bool arrow = false) { Add(menu, code, LanguageLine(line), arrow); }

void CWinGame::BuildPlayerMenu(int32_t n) {
    CPopupMenu* m = Begin(*this, kPlayerMenu);
    // Remembered so that OnMenuCommand can check that the current target is still this player
    // before it acts.
    m_playerMenuId = n;
    // On the hero's own number only codes 21 and 28 remain, plus 26 while the hero is not in the
    // roster.
    const bool other = n != HeroNumber();
    if (other && HeroLevelGate()) AddLine(m, 19, 282);
    if (other) AddLine(m, 20, 181);
    AddLine(m, 21, 283);
    if (other) AddLine(m, 22, 639);
    if (other) AddLine(m, 23, 157);
    if (other) AddLine(m, 24, 284);
    if (other && !IsFriend(n)) AddLine(m, 25, 162);
    if (other && !IsBlacklisted(n)) AddLine(m, 65, 179);
    if (!InRoster(n)) AddLine(m, 26, 186);
    if (other && HeroHasGroup() && HeroMayManageGroup()) AddLine(m, 27, 190);
    AddLine(m, 28, 18);
}

void CWinGame::BuildPetMenu(int32_t id) {
    CPopupMenu* m = Begin(*this, kPetMenu);
    m_petMenuId = id;
    AddLine(m, 66, 54);
}

// Codes 50 to 55 repeat the player menu's 20 to 25 but take the member from m_menuTarget, not from
// the current target. The id given here only decides whether the friend entry appears, so it must
// name the same member that m_menuTarget holds.
void CWinGame::BuildMemberMenu(int32_t id) {
    CPopupMenu* m = Begin(*this, kMemberMenu);
    if (HeroLeads()) {
        AddLine(m, 10, 285);
        AddLine(m, 12, 286);
    }
    AddLine(m, 50, 181);
    AddLine(m, 51, 283);
    AddLine(m, 52, 639);
    AddLine(m, 53, 157);
    AddLine(m, 54, 284);
    if (!IsFriend(id)) AddLine(m, 55, 162);
    AddLine(m, 13, 18);
}

// The order of the rows is tied to OnPortraitMenuHover, which knows them by number: row 1 is the
// attack mode and, for a team leader, row 2 the gain mode and row 3 the gain type. A row inserted
// above these needs a change there.
void CWinGame::BuildPortraitMenu() {
    CPopupMenu* m = Begin(*this, kPortraitMenu);
    // Without a hero, or with a mode of 4 or more, the first text is shown, which keeps the index
    // inside the four mode texts.
    const int mode = g_hero && g_hero->m_attackMode < 4 ? g_hero->m_attackMode : 0;
    Add(m, 60, g_popupTexts[mode], true);
    if (!m_inTeam) {
        AddLine(m, 18, 294);
        AddLine(m, 41, 18);
    } else if (HeroLeads()) {
        // Codes 0 and 1 have no case in OnMenuCommand; these rows serve to open their submenus on
        // hovering.
        Add(m, 0, m_gainModeCaption, true);
        AddLine(m, 1, 292, true);
        AddLine(m, 40, 186);
        AddLine(m, 2, 293);
        AddLine(m, 3, 18);
    } else {
        // An ordinary member sees the current settings only. The codes are those of real choices
        // in the leader's submenus, which is why OnMenuCommand drops 4 and 16 for anyone who does
        // not lead.
        Add(m, 4, m_gainModeCaption);
        Add(m, 16, m_gainTypeCaption);
        AddLine(m, 14, 293);
        AddLine(m, 15, 18);
    }
    m->m_hoverCallback = {&PortraitHover, 0};
}

void CWinGame::BuildAttackModeMenu() {
    CPopupMenu* m = Begin(*this, kAttackModeMenu);
    // Codes 61 to 64 stand for modes 0 to 3; OnMenuCommand subtracts 61 to get the mode back.
    for (int i = 0; i < 4; ++i) Add(m, 61 + i, g_popupTexts[i]);
}

void CWinGame::BuildGainModeMenu() {
    CPopupMenu* m = Begin(*this, kGainModeMenu);
    static const int kLines[5] = {212, 287, 288, 289, 290};
    // Codes 4 to 8 stand for gain modes 0 to 4, in the order of kLines.
    for (int i = 0; i < 5; ++i) AddLine(m, 4 + i, kLines[i]);
}

void CWinGame::BuildGainTypeMenu() {
    CPopupMenu* m = Begin(*this, kGainTypeMenu);
    // Codes 16 and 17 are sent as gain types 1 and 2, not from 0 as with the modes.
    AddLine(m, 16, 213);
    AddLine(m, 17, 291);
}

void CWinGame::BuildChatLinkMenu(int32_t id, const char* name) {
    CPopupMenu* m = Begin(*this, kChatLinkMenu);
    m_linkMenuId = id;
    // Keeps its own copy of at most 19 bytes, since the black-list command needs the name after
    // this call has returned. A null name is stored as empty.
    std::snprintf(m_linkMenuName, sizeof m_linkMenuName, "%.19s", name ? name : "");
    AddLine(m, 30, 295);
    if (!InRoster(id)) AddLine(m, 31, 296);
    if (!IsFriend(id)) AddLine(m, 32, 841);
    AddLine(m, 33, 297);
    if (!IsBlacklisted(id)) AddLine(m, 34, 298);
    if (id != HeroNumber() && HeroHasGroup() && HeroMayManageGroup()) AddLine(m, 35, 299);
}

// Opens a menu that has been built before; an index out of range, a menu not yet made, an empty
// one or a refusal by OpenAt gives false.
bool CWinGame::OpenPopupMenu(int index, int x, int y) {
    CPopupMenu* m = index >= 0 && index < kPopupMenus ? m_popupMenus[index] : nullptr;
    if (!m || m->m_count <= 0) return false;
    if (m->OpenAt(x, y) != 1) return false;
    // Read after OpenAt, so the area matches where the menu was opened. Only the portrait menu
    // carries a hover callback.
    if (index == kPortraitMenu) m->SetHoverArea(m->m_x, m->m_y, m->m_width, m->m_height);
    return true;
}

void CWinGame::OnPortraitMenuHover(int row) {
    CPopupMenu* portrait = m_popupMenus[kPortraitMenu];
    if (!portrait) return;
    // The submenu starts at the portrait menu's right edge, level with its row: with the menu at y
    // 100 and rows 20 high, row 3 gives y 140.
    const int x = portrait->m_x + portrait->m_width, y = portrait->m_y + (row - 1) * portrait->ItemHeight();
    auto only = [&](int index) {
        // Relies on the three submenus having neighbouring indices from kAttackModeMenu to
        // kGainTypeMenu. The others are closed first so that one submenu at a time stays open.
        for (int i = kAttackModeMenu; i <= kGainTypeMenu; ++i)
            if (i != index) Close(m_popupMenus[i]);
        if (index >= 0) OpenPopupMenu(index, x, y);
    };
    if (row == 1) {
        // Building comes before opening, because OpenPopupMenu refuses a menu that is missing or
        // has no entries.
        BuildAttackModeMenu();
        only(kAttackModeMenu);
    } else if (row == 2 && m_inTeam && HeroLeads()) {
        BuildGainModeMenu();
        only(kGainModeMenu);
    } else if (row == 3 && m_inTeam && HeroLeads()) {
        BuildGainTypeMenu();
        only(kGainTypeMenu);
    }
}

void CWinGame::OnMenuCommand(int code) {
    if ((code == 4 || code == 16) && !HeroLeads()) return;
    const int32_t hero = HeroNumber();
    // The target codes act on the current target while it is still valid and is still the
    // player the menu was opened for: a Tab while the menu is open targets someone else, whom
    // the player did not choose the entry for.
    CCharacter* target =
        IsTargetValid() && g_targetCharacter->real_id == m_playerMenuId ? g_targetCharacter : nullptr;
    // The member menu's codes act on this number, which is 0 when no menu target has been made.
    const int32_t menuId = m_menuTarget ? m_menuTarget->m_id : 0;
    switch (code) {
        // The hero's own number is sent here, while code 12 sends the same command with the
        // member's number.
        case 2: case 14: SendGameLine("team - %d%c%c", hero); break;
        case 4: case 5: case 6: case 7: case 8:
            // Code 4 sends mode 0 and code 8 mode 4. The choice comes from a submenu, so the
            // portrait menu behind it has to be closed as well.
            SendGameLine("team gain mode %d%c%c", code - 4);
            Close(m_popupMenus[kPortraitMenu]);
            Close(m_popupMenus[kGainModeMenu]);
            break;
        case 16: case 17:
            SendGameLine("team gain type %d%c%c", code - 15);
            Close(m_popupMenus[kPortraitMenu]);
            Close(m_popupMenus[kGainTypeMenu]);
            break;
        case 10: SendGameLine("team = %d%c%c", menuId); break;
        case 12: SendGameLine("team - %d%c%c", menuId); break;
        case 18: SendGameLine("team + %d%c%c", hero); break;
        case 19: {
            char empty[1] = {};
            SendCommand(empty, 0);
            break;
        }
        case 20:
            if (target) ChatWith(target->real_id, target->charname);
            break;
        case 21:
            if (target) SendGameLine("desc char %d%c%c", target->real_id);
            break;
        case 22:
            if (target && g_hero) {
                // No command is sent: the attack is left on the hero as a target and its number,
                // which have to name the same character.
                g_hero->m_attackTarget = target;
                g_hero->m_pendingAction = target->real_id;
            }
            break;
        case 23:
            if (target) SendGameLine("exchange %d%c%c", target->real_id);
            break;
        case 24:
            if (target) OpenGiveFor(this, target);
            break;
        case 25:
            if (target) SendGameLine("friend + %d%c%c", target->real_id);
            break;
        case 26:
            if (target) SendGameLine("team + %d%c%c", target->real_id);
            break;
        case 27:
            if (target) SendGameLine("org invite %d%c%c", target->real_id);
            break;
        case 65:
            if (target) SendGameLine("black + %d %s%c%c", target->real_id, target->charname);
            break;
        case 30:
            if (m_chatEdit) ClearInputFocus();
            AddressPrivately(*this, m_linkMenuId);
            break;
        // Codes 31 to 35 use the number stored by BuildChatLinkMenu, so the linked player need not
        // be the current target or even in the scene.
        case 31: SendGameLine("team + %d%c%c", m_linkMenuId); break;
        case 32: SendGameLine("friend + %d%c%c", m_linkMenuId); break;
        case 33: SendGameLine("desc char %d%c%c", m_linkMenuId); break;
        case 35: SendGameLine("org invite %d%c%c", m_linkMenuId); break;
        case 34: SendGameLine("black + %d %s%c%c", m_linkMenuId, m_linkMenuName); break;
        case 40: {
            if (!m_findWnd) m_findWnd = new CFindWnd(g_hInstance, 0, 0, 0, 0);
            m_findWnd->Show(true);
            m_findWnd->m_mode = CFindWnd::kModeTeam;
            break;
        }
        case 50: ChatWith(menuId, m_menuTarget ? m_menuTarget->m_name : ""); break;
        case 51: SendGameLine("desc char %d%c%c", menuId); break;
        case 53: SendGameLine("exchange %d%c%c", menuId); break;
        case 55: SendGameLine("friend + %d%c%c", menuId); break;
        case 56: SendGameLine("team + %d%c%c", menuId); break;
        case 52:
            // The member is looked up among the scene's characters, so nothing happens when that
            // player is not there.
            if (CCharacter* c = CharacterByNumber(menuId); c && g_hero) {
                g_hero->m_attackTarget = c;
                g_hero->m_pendingAction = menuId;
            }
            break;
        case 54:
            // Giving needs more than presence: a dead character, or one whose iFlag is 1, is
            // passed over.
            if (CCharacter* c = CharacterByNumber(menuId); c && !c->if_die && c->iFlag != 1) OpenGiveFor(this, c);
            break;
        case 61: case 62: case 63: case 64:
            SendGameLine("set attack! %d%c%c", code - 61);
            Close(m_popupMenus[kPortraitMenu]);
            Close(m_popupMenus[kAttackModeMenu]);
            break;
        case 66:
            // The pet's id is written in hexadecimal and closed with #, so 255 goes out as ff#.
            SendGameLine("show_pet_hyperlink %x#%c%c", unsigned(m_petMenuId));
            m_petLinkPending = 1;
            break;
        // The entries with codes 3, 13, 15, 28 and 41 end here, as do 0, 1 and 60 of the submenu
        // rows: choosing them sends nothing.
        default: break;
    }
}
