// What the HUD's controls do when pressed: open and close the game windows, send a few command
// lines, and change the HUD state the frame shows (the pet panel, the minimap, the sliding menu
// column and lower bar, the chat tabs and the channel selector). The keyboard and a few other
// windows reach the same operations. Also the chat's wheel scrolling, the banned-word test and
// the colour swatch box.
#include <cstdio>
#include <cstring>
#include <string>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/character/person_wnd.h"
#include "client/game/command_line.h"
#include "client/game/setting_wnd.h"
#include "client/game/win_game.h"
#include "client/game/window_slot.h"
#include "client/items/item_wnd.h"
#include "client/items/skill_wnd.h"
#include "client/login/quit_wnd.h"
#include "client/quest/book_wnd.h"
#include "client/quest/npc_find_wnd.h"
#include "client/quest/quest_wnd.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/social/friend_wnd.h"
#include "client/social/master_sys_friend_wnd.h"
#include "client/social/team_roster.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/scroll_bar.h"
#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"
#include "client/map/world_map_wnd.h"
#include "client/map/dak_wnd.h"

uint8_t g_chatPanelLayout = 0;
int g_hoveredTeamBar = -1;

namespace {

CWinGame* Game() { return g_winGame; }


// A window whose content the server sends: closed when open, else asked for with the line and
// opened.
template <class W>
void ToggleAsking(W*& slot, const char* line) {
    W* w = MadeWindow(slot);
    if (w->IsOpen()) {
        w->Show(false);
        return;
    }
    SendGameLine(line);
    w->Show(true);
}

// The five minimap-side buttons' places: below the opened minimap, and lifted beside the hidden
// one (find NPC, GM, hide players, show players, task log).
constexpr int kSideLow[5][2] = {{751, 134}, {771, 114}, {662, 114}, {662, 114}, {724, 144}};
constexpr int kSideHigh[5][2] = {{716, 21}, {745, 21}, {687, 21}, {687, 21}, {745, 50}};

void PlaceSideButtons(CWinGame* game, const int (&places)[5][2]) {
    for (int i = 0; i < 5; ++i)
        if (CImageButton* b = game->m_hudImageButtons[i]) {
            b->SetPosition(places[i][0], places[i][1]);
            b->m_redrawAll = 1;
        }
}

void SelectChannel(int channel) {
    CWinGame* game = Game();
    if (!game) return;
    game->m_channelSetting = channel;
    game->m_channelListOpen = 0;
    game->m_dirty = 1;
}

void SelectChatTab(int tab) {
    if (CWinGame* game = Game()) game->m_chatTab = tab;
}

void SetMemberStatus(int shown) {
    CWinGame* game = Game();
    if (!game || !game->m_teamRoster || g_hoveredTeamBar < 0 || g_hoveredTeamBar >= CTeamRoster::kMembers) return;
    game->m_teamRoster->m_expanded[g_hoveredTeamBar] = shown;
}

// The person window (made on first use) opened on page 0 with its buttons rebuilt: the level
// tips' action.
void OpenPersonPageForTip(CWinGame* game) {
    CPersonWnd* w = MadeWindow(game->m_personWnd);
    w->Show(true);
    w->m_page = 0;
    w->RefreshPage(0);
}

}  // namespace

// ---- the menu column ----

void CWinGame::OnAttributesButton() {
    if (CWinGame* game = Game()) game->TogglePersonWnd(0, true);
}
void CWinGame::OnPetButton() {
    if (CWinGame* game = Game()) game->TogglePersonWnd(1, true);
}
void CWinGame::OnOrgButton() {
    if (CWinGame* game = Game()) game->TogglePersonWnd(2, true);
}
void CWinGame::OnBagButton() {
    if (CWinGame* game = Game()) ToggleWindow(game->m_itemWnd);
}
void CWinGame::OnSkillButton() {
    if (CWinGame* game = Game()) ToggleWindow(game->m_skillWnd);
}

void CWinGame::OnQuestButton() {
    if (CWinGame* game = Game()) ToggleAsking(game->m_questWnd, "quest list%c%c");
}

void CWinGame::OnTeamButton() {
    CWinGame* game = Game();
    if (!game || !game->m_cursor) return;
    game->m_cursor->SetMode(game->m_cursor->m_mode == 4 ? 58 : 57, nullptr);
    game->m_teamButtonFlash = 0;
}

void CWinGame::OnFriendButton() {
    if (CWinGame* game = Game()) game->ToggleMasterSysFriendWnd();
}

void CWinGame::OnShopButton() { SendGameLine("list_adv -2%c%c"); }

void CWinGame::OnHelpButton() {
    if (CWinGame* game = Game()) game->ToggleHelpWnd();
}

void CWinGame::OnDictionaryButton() {
    if (CWinGame* game = Game()) ToggleAsking(game->m_bookWnd, "zgdict open%c%c");
}

void CWinGame::OnOpenBookIcon() {
    SendGameLine("zgdict open%c%c");
    if (CWinGame* game = Game()) game->m_openBookShown = 0;
}

// ---- the corner buttons ----

void CWinGame::OnWorldMapButton() {
    CWinGame* game = Game();
    if (!game) return;
    if (!game->m_worldMapWnd) game->m_worldMapWnd = new CWorldMapWnd();
    game->m_worldMapWnd->Open(0);
    if (game->m_cursor) game->m_cursor->SetMode(0, nullptr);
    if (game->m_worldMapWnd->ShowsInfoMap()) {
        game->m_worldMapWnd->SetRegionInfoText("");
        // The request is a whole line: without its CR LF it would run into the next one.
        SendGameLine("get_info luori%c%c");
    }
}

void CWinGame::OnFindNpcButton() {
    CWinGame* game = Game();
    if (!game) return;
    CNpcFindWnd* w = MadeWindow(game->m_npcFindWnd);
    w->Show(true);
    w->Search(g_hero ? g_hero->m_mapName : "");
}

void CWinGame::OnTaskLogButton() { SendGameLine("tasklog %c%c"); }

void CWinGame::OnGmButton() {
    CWinGame* game = Game();
    if (game && game->m_noticePopup) game->m_noticePopup->Show("This function has been banned temporarily!");
}

void CWinGame::OnMailButtonPressed() {
    if (CWinGame* game = Game()) game->OnMailButton();
}

// ---- the lower bar ----

void CWinGame::OnHotKeyPagePrev() {
    CWinGame* game = Game();
    if (!game) return;
    game->m_quickBarPage = game->m_quickBarPage <= 0 ? 3 : game->m_quickBarPage - 1;
    game->m_quickBarRedraw = 1;
}

void CWinGame::OnHotKeyPageNext() {
    CWinGame* game = Game();
    if (!game) return;
    game->m_quickBarPage = game->m_quickBarPage >= 3 ? 0 : game->m_quickBarPage + 1;
    game->m_quickBarRedraw = 1;
}

void CWinGame::OnSlideBarButton() {
    CWinGame* game = Game();
    if (!game || game->m_barSlideIn || game->m_barSlideOut) return;
    if (game->m_barShown) {
        game->m_barSlideOut = 1;
        game->m_barOffset = 0;
    } else {
        game->m_barSlideIn = 1;
        game->m_barOffset = 60;
    }
}

void CWinGame::OnHideMenuColumnButton() {
    CWinGame* game = Game();
    if (!game || game->m_menuSlideOut || game->m_menuSlideIn || game->m_menuHidden) return;
    game->m_menuSlideOut = 1;
    game->m_lowerBar[0] = game->m_lowerBarButtons[kShowColumnButton];
}

void CWinGame::OnShowMenuColumnButton() {
    CWinGame* game = Game();
    if (!game || game->m_menuSlideOut || game->m_menuSlideIn || !game->m_menuHidden) return;
    game->m_menuSlideIn = 1;
    game->m_menuHidden = 0;
    game->m_lowerBar[0] = game->m_lowerBarButtons[kHideColumnButton];
}

void CWinGame::OnChatTab0() { SelectChatTab(0); }
void CWinGame::OnChatTab1() { SelectChatTab(1); }
void CWinGame::OnChatTab2() { SelectChatTab(2); }
void CWinGame::OnChatTab3() { SelectChatTab(3); }
void CWinGame::OnChatTab4() { SelectChatTab(4); }
void CWinGame::OnChatTab5() { SelectChatTab(5); }
void CWinGame::OnChatTab6() { SelectChatTab(6); }

void CWinGame::OnChannelButton() {
    CWinGame* game = Game();
    if (!game) return;
    game->m_channelListOpen = !game->m_channelListOpen;
    game->m_chatBarDirty = 1;
    game->m_dirty = 1;
}

// ---- the pet panel, the minimap, the players ----

void CWinGame::OnShowPetPanelButton() {
    if (CWinGame* game = Game()) game->m_petPanelState[0] = 1, game->m_dirty = 1;
}
void CWinGame::OnHidePetPanelButton() {
    if (CWinGame* game = Game()) game->m_petPanelState[0] = 0, game->m_dirty = 1;
}

void CWinGame::StepMinimap(bool up) {
    PlaceSideButtons(this, kSideLow);
    if (!m_minimapShown) {
        m_minimapShown = 1;
        m_minimapMode = 0;
        if (!up) m_minimapDirty = 1;
    } else if (m_minimapMode == 0) {
        m_minimapMode = 1;
        m_minimapDirty = 1;
    } else {
        m_minimapShown = 0;
        if (up) PlaceSideButtons(this, kSideHigh);
    }
}

void CWinGame::OnMinimapDownButton() {
    if (CWinGame* game = Game()) game->StepMinimap(false);
}
void CWinGame::OnMinimapUpButton() {
    if (CWinGame* game = Game()) game->StepMinimap(true);
}

void CWinGame::OnTogglePlayersButton() { g_showOtherPlayers = g_showOtherPlayers ? 0 : 1; }

// ---- the level tips ----

void CWinGame::OnExpTipButton() {
    CWinGame* game = Game();
    if (!game || !game->m_expTipShown || !g_hero || g_hero->m_level < 10) return;
    OpenPersonPageForTip(game);
    game->m_expTipLevel = g_hero->m_level;
    game->m_expTipShown = 0;
}

void CWinGame::OnPointTipButton() {
    CWinGame* game = Game();
    if (!game || !g_hero || g_hero->m_attributePoints == 0 || !game->m_pointTipShown) return;
    OpenPersonPageForTip(game);
    game->m_pointTipLevel = g_hero->m_level;
    game->m_pointTipShown = 0;
}

void CWinGame::OnHideMemberStatus() { SetMemberStatus(0); }
void CWinGame::OnShowMemberStatus() { SetMemberStatus(1); }

// ---- the channel selector ----

void CWinGame::SelectChannelSay() { SelectChannel(0); }
void CWinGame::SelectChannelFt() { SelectChannel(1); }
void CWinGame::SelectChannelOt() { SelectChannel(2); }
void CWinGame::SelectChannelRumor() { SelectChannel(3); }
void CWinGame::SelectChannelChat() { SelectChannel(4); }
void CWinGame::SelectChannelTt() { SelectChannel(5); }
void CWinGame::SelectChannelSlot2() {}
void CWinGame::SelectChannelSlot3() {}
void CWinGame::SelectChannelSlot8() {}

void CWinGame::SwapChannelEntry(int index) {
    if (index < 0 || index >= kChannels) return;
    const int current = kChannels - 1;
    std::swap(m_channelCallbacks[index], m_channelCallbacks[current]);
    char held[10] = {};
    std::snprintf(held, sizeof held, "%s", m_channelCaptions[index]);
    std::memset(m_channelCaptions[index], 0, sizeof m_channelCaptions[index]);
    std::snprintf(m_channelCaptions[index], sizeof m_channelCaptions[index], "%s", m_channelCaptions[current]);
    std::memset(m_channelCaptions[current], 0, sizeof m_channelCaptions[current]);
    std::snprintf(m_channelCaptions[current], sizeof m_channelCaptions[current], "%s", held);
}

int CWinGame::GetChannelSelectorIndex() const {
    // The list position of the initial order, which the constructor's swap moves back to the
    // current place at the next start.
    return m_channelSetting >= 0 && m_channelSetting < kChannels ? m_channelSetting : 0;
}

// ---- the other windows' buttons ----

void CWinGame::OnSettingsButton() {
    CWinGame* game = Game();
    if (!game) return;
    CSettingWnd* w = MadeWindow(game->m_settingWnd);
    if (w->IsOpen()) {
        w->Show(false);
        return;
    }
    if (game->m_quitWnd && game->m_quitWnd->IsOpen()) game->m_quitWnd->Show(false);
    w->Show(true);
}

void CWinGame::OnChatPanelLayoutOn() {
    CWinGame* game = Game();
    if (game && game->m_othersWnd) game->m_othersWnd->SelectLayout(1);
    g_chatPanelLayout = 1;
}

void CWinGame::OnChatPanelLayoutOff() {
    CWinGame* game = Game();
    if (game && game->m_othersWnd) game->m_othersWnd->SelectLayout(0);
    g_chatPanelLayout = 0;
}

void CWinGame::OnPrivateTargetEnter() {
    CWinGame* game = Game();
    if (game && game->m_privateTargetEdit) game->m_privateTargetEdit->m_focused = 0;
    g_focusedInputKind = 0;
    ClearInputFocus();
}

// ---- chat scrolling, banned words, the colour box ----

int CWinGame::OnChatScroll(int kind) {
    if ((m_worldMapWnd && m_worldMapWnd->IsOpen()) || (m_dakWnd && m_dakWnd->IsOpen())) return 1;
    if (m_chatTab < 0 || m_chatTab >= kChatLists) return 1;
    CChatList* list = m_chatLists[m_chatTab];
    if (!list) return 1;
    // The wheel scrolls the page the player reads, as the side panel's arrows do; the middle
    // button brings the newest lines back.
    bool moved = false;
    if (kind == 0) {
        moved = list->BrowseDown();
    } else if (kind == 1) {
        moved = list->BrowseUp();
        if (m_popupMenus[0]) m_popupMenus[0]->Clear();
    } else if (kind == 2) {
        list->ShowLive();
    }
    if (moved && m_othersWnd && m_chatPanelShown) {
        if (CScrollBar* bar = m_othersWnd->m_scrollBars[m_chatTab]) {
            const int position = bar->SyncPosition();
            bar->SetPosition(kind == 0 ? position + 2 : position - 1);
        }
    }
    list->m_redrawAll = 1;
    return 1;
}

bool CWinGame::ContainsBannedWord(const char* text) const {
    if (g_systemMode || !text || !m_wordFilter) return false;
    auto stars = [](const std::string& s) {
        int n = 0;
        for (char c : s) n += c == '*';
        return n;
    };
    // The copy is the text's own length, however long the text is.
    std::string copy(text);
    const int before = stars(copy);
    m_wordFilter->Mask(copy.data());
    return stars(copy) > before;
}

void CWinGame::DrawColourBox(WCanvas& canvas, int x, int y, int width, int height, int colour) {
    WLine line(width, 0, RgbTo565(uint32_t(colour)));
    for (int i = 0; i < height; ++i) canvas.SetPos(x, y + i).Draw(line, 0);
}
