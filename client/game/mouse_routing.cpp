// The game screen's mouse buttons: each press or release goes to the first receiver that takes
// it, in a fixed order (modal boxes, maps, popup menus, panels, open windows, chat links, the
// HUD and last the scene). The order is the behaviour: an earlier receiver hides the later ones.
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/actor/hero.h"
#include "client/actor/hero_target.h"
#include "client/actor/player_data.h"
#include "client/game/command_line.h"
#include "client/game/hud_gauges.h"
#include "client/game/input_state.h"
#include "client/game/status_panels.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/items/item_wnd.h"
#include "client/items/skill_offer_bar.h"
#include "client/trade/pawn_wnd.h"
#include "client/net/send_command.h"
#include "client/quest/first_tips.h"
#include "client/quest/talk_wnd.h"
#include "client/quest/tutorial_guide.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/social/chat_wnd.h"
#include "client/social/team_roster.h"
#include "client/ui/emote_icons.h"
#include "client/ui/input_focus.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/popup_menu.h"
#include "platform/engine/messages.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"
#include "client/map/world_map_wnd.h"
#include "client/map/dak_wnd.h"

int32_t g_mouseDownX = -1, g_mouseDownY = -1;
int32_t g_rightButtonDownOnScene = 0;
int32_t g_petPanelX = 130, g_petPanelY = 5;
uint8_t g_petPanelDrag = 0;
int32_t g_petPanelGrabX = 0, g_petPanelGrabY = 0;

namespace {

constexpr int kHudButtonSound = 2024;
constexpr int kPetOutOfViewLine = 248;
constexpr int kMemberOutOfViewLine = 249;

bool In(int x, int y, int left, int top, int right, int bottom) { return x >= left && x <= right && y >= top && y <= bottom; }
template <class Control>
bool StrictlyIn(const Control& w, int x, int y) {
    return x > w.m_x && x < w.m_x + w.m_width && y > w.m_y && y < w.m_y + w.m_height;
}

// How far the chat bar and the lower bar have slid from their home places.
int ChatSlide(const CWinGame& game) { return game.m_chatEdit ? game.m_chatEdit->m_y - game.m_chatHomeY[0] : 0; }
int LowerBarSlide(const CWinGame& game) {
    const CImageButton* b = game.m_lowerBar[0];
    return b ? b->m_y - game.m_lowerBarHomeY[0] : 0;
}

void SelectAndTarget(CCharacter* c) {
    if (g_winGame) g_winGame->OnCharacterChosen(c);
    g_selectedCharacter = c;
    g_selectedCharacterId = c ? c->id : 0;
    g_targetCharacter = c;
    g_targetCharacterId = c ? c->id : 0;
}

// The pet the pet panel shows: the hero's selected pet.
int32_t ShownPetId() {
    if (!g_hero || g_hero->m_selectedPet < 0 || g_hero->m_selectedPet >= CHero::kPets) return 0;
    return g_hero->m_pets[g_hero->m_selectedPet].id();
}

void CancelNonStickyMode(CMouseCursor* cursor) {
    if (cursor && !CMouseCursor::IsStickyMode(cursor->m_mode)) cursor->CancelMode();
}

}  // namespace

CWidget* CWinGame::OpenWindowAt(LPARAM lParam) const {
    const int x = MouseX(lParam), y = MouseY(lParam);
    for (int i = 0; i < m_openWindowCount && i < kOpenWindows; ++i) {
        CWidget* w = m_openWindows[i];
        if (!w || !w->IsOpen() || !w->HitTest(x, y)) continue;
        // The pet command bar lets clicks through while the frame says so.
        if (m_petBarPass && w == m_petCmdWnd) continue;
        return w;
    }
    return nullptr;
}

int CWinGame::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    // Modal boxes and the maps that cover the screen.
    if (m_errorNoticeWnd && m_errorNoticeWnd->IsOpen()) {
        // A press on the box's background makes it the dragged window: the button is held, and
        // the moves that follow carry the box from this point.
        g_mouseDown = 1;
        g_dragWindow = nullptr;
        m_mouseX = x;
        m_mouseY = y;
        m_errorNoticeWnd->OnLButtonDown(wParam, lParam);
        return 1;
    }
    if (m_quitWnd && m_quitWnd->IsOpen()) {
        m_quitWnd->OnLButtonDown(wParam, lParam);
        return 1;
    }
    if (m_worldMapWnd && m_worldMapWnd->IsOpen()) {
        if (m_areaTarget.m_active) m_areaTarget.SetActive(0);
        m_worldMapWnd->OnLButtonDown(wParam, lParam);
        return 1;
    }
    if (m_dakWnd && m_dakWnd->IsOpen()) {
        if (m_areaTarget.m_active) m_areaTarget.SetActive(0);
        // The talk window over the map takes only the clicks on it, as its moves: a click on a
        // place beside it goes to the map, where its empty space would choose its one answer.
        if (m_talkWnd && m_talkWnd->IsOpen() && m_talkWnd->HitTest(x, y))
            m_talkWnd->OnLButtonDown(wParam, lParam);
        else
            m_dakWnd->OnLButtonDown(wParam, lParam);
        return 1;
    }
    // The menus pick their item by the last mouse point: the press's own point is that point,
    // even when no move came before it.
    RoutePopupMenuMove(this, int(lParam));
    if (RoutePopupMenuClick(this, int(lParam)) > 0) return 1;
    m_menuDragIndex = -1;
    if (m_othersWnd && m_othersWnd->IsOpen() && OnEmotePanelClick(x, y)) return 1;

    g_mouseDown = 1;
    g_mouseDownX = x;
    g_mouseDownY = y;
    g_dragWindow = nullptr;
    if (g_selectedCharacter && g_selectedCharacter->if_die) m_targetLock = 0;
    // The tutorial guide, while it is out: a press on its figure or its balloon.
    if (m_tutorialGuide && m_tutorialGuide->m_state != CTutorialGuide::kIdle &&
        m_tutorialGuide->m_state != CTutorialGuide::kLeaving && m_tutorialGuide->OnLButtonDown(wParam, lParam))
        return 1;

    // The pet portrait: the pet becomes the target (and a skill waiting for one goes to it).
    if (const int32_t petId = PetPortraitAt(x, y); petId != -1) {
        TargetFromBar(petId, false, nullptr);
        return 1;
    }
    // The pet panel's title strip starts its drag.
    if (In(x, y, g_petPanelX, g_petPanelY, g_petPanelX + 83, g_petPanelY + 30)) {
        g_petPanelDrag = 1;
        g_petPanelGrabX = x - g_petPanelX;
        g_petPanelGrabY = y - g_petPanelY;
        return 1;
    }
    g_petPanelDrag = 0;
    if (m_openBookShown && m_openBookIcon.callback &&
        In(x, y, m_openBookIcon.left, m_openBookIcon.top, m_openBookIcon.right, m_openBookIcon.bottom)) {
        m_openBookIcon.callback();
        return 1;
    }
    // The private-chat target box.
    if (CEditBox* box = m_privateTargetEdit) {
        if (!In(x, y, 30, 570, 75, 588)) {
            if (box->m_focused) {
                box->m_focused = 0;
                if (g_focusedInput == box) ClearInputFocus();
            }
            m_chatBarDirty = 1;
        } else {
            // The click puts the caret in the id the box holds: a reply target or a typed id
            // stays to be edited (Esc empties the box).
            box->m_focused = 1;
            box->OnLButtonDown(wParam, lParam);
            SetInputFocus(box, 0);
            return 1;
        }
    }
    if (m_chatEdit && !m_chatEdit->m_focused && !m_chatKeepsFocus && StrictlyIn(*m_chatEdit, x, y)) {
        ClearInputFocus();
        m_chatEdit->m_focused = 1;
        return 1;
    }
    // The open windows, front to back: the clicked one comes to the front first.
    if (CWidget* w = OpenWindowAt(lParam)) {
        if (w != m_othersWnd) {
            UpdateWindowStack(w);
            w->m_dirty = 1;
        }
        w->OnLButtonDown(wParam, lParam);
        return 1;
    }
    if (m_cursor && m_cursor->m_mode == 23 && m_pawnWnd && m_pawnWnd->m_carriedSlot >= 0) {
        CPawnWnd::ClearCarry();
        m_cursor->SetMode(0, nullptr);
        return 1;
    }
    if (m_chatEdit && m_chatEdit->m_focused && StrictlyIn(*m_chatEdit, x, y)) {
        m_chatEdit->OnLButtonDown(wParam, lParam);
        return 1;
    }
    if (m_channelListOpen && In(x, y, 41, 470, ChannelListRight(), 606)) {
        const int entry = (y - 470) / 17;
        if (entry < m_channelCount - 1 && entry >= 0 && entry < kChannels) {
            if (m_channelCallbacks[entry]) m_channelCallbacks[entry]();
            SwapChannelEntry(entry);
            if (m_privateTargetEdit) m_privateTargetEdit->Clear();
        }
        return 1;
    }
    CChatList* chat = m_chatTab >= 0 && m_chatTab < kChatLists ? m_chatLists[m_chatTab] : nullptr;
    if (chat) {
        int id = 0;
        char name[21] = {};
        if (chat->GetPlayerLinkAt(x, y, &id, name, sizeof name)) {
            AddressPrivately(*this, id);
            return 1;
        }
    }
    if (IsTargetValid() && In(x, y, 357, 0, 469, 28)) {
        if (g_hero) {
            g_hero->m_attackTargetId = g_targetCharacter->id;
            g_hero->m_attackTarget = g_targetCharacter;
        }
        return 0;
    }
    if (chat) {
        int kind = 0, itemId = 0, extra = 0;
        if (chat->GetItemLinkAt(x, y, &kind, &itemId, &extra)) {
            CancelNonStickyMode(m_cursor);
            PinChatItemLink(*this, x, y, kind, itemId);
            return 1;
        }
        int petId = 0;
        if (chat->GetPetLinkAt(x, y, &petId)) {
            SendGameLine("show_pet_hyperlink %x#%c%c", unsigned(petId));
            m_petLinkPending = 1;
            return 1;
        }
    }
    if (m_pinnedTipShown && In(x, y, m_pinnedTipCloseX, m_pinnedTipCloseY, m_pinnedTipCloseX + 15, m_pinnedTipCloseY + 15)) {
        m_pinnedTipShown = 0;
        return 1;
    }
    if (!m_menuSlideOut && !m_menuSlideIn && !m_menuHidden && In(x, y, 17, 24, 65, 72) && g_heroCharacter) {
        SelectAndTarget(g_heroCharacter);
        return 1;
    }
    if (m_skillOfferBar && !m_skillOfferBar->m_ids.empty() && m_skillOfferBar->OnLButtonDown(int(lParam)) == 1)
        return 1;
    if (TeamStatusLButtonDown(x, y, wParam, lParam)) return 1;
    // A team member's bar, or the bar of its pet: the member or the pet becomes the target.
    if (m_teamRoster) {
        if (const int member = TeamBarAt(x, y); member != -1) {
            TargetFromBar(m_teamRoster->m_memberId[member], true, m_teamRoster->m_name[member]);
            return 1;
        }
        if (const int member = TeamPetBarAt(x, y); member != -1) {
            TargetFromBar(m_teamRoster->m_petId[member], false, m_teamRoster->m_petName[member]);
            return 1;
        }
    }
    // The HUD's controls, ending with the pet panel's buttons and its hot-key slots.
    if (HudLButtonDown(x, y, wParam, lParam)) return 1;
    if (IsOnHotKeyRow(x, y)) return HotKeyRowLButtonDown(x, y);
    if (m_petCmdWnd && m_petCmdWnd->IsOpen() && m_petCmdWnd->HitTest(x, y) && m_petCmdWnd->OnLButtonDown(wParam, lParam))
        return 1;
    if (DropBagItemOnScene()) return 1;
    // The newest line comes back when the marker strip of a scrolled-back chat is clicked.
    if (CChatList* main = m_chatLists[0];
        main && main->m_scrolledBack && y >= main->m_y && y < main->m_y + CChatList::kTextTop && x <= main->m_x + main->m_width) {
        main->ScrollToEnd();
        return 1;
    }
    if (g_heroCharacter && g_heroCharacter->if_die) {
        SendGameLine("desc me%c%c");
        return 1;
    }
    // The chat area and the lower bar swallow the click.
    if ((y > ChatSlide(*this) + 526 && x < 360) || y > LowerBarSlide(*this) + 550) return 1;
    if (ActorModeClick(x, y) || DropHotKeyOnScene()) return 1;

    // The scene: with the left-button convention a click walks; with the right-button one it
    // locks the character under the mouse.
    const bool heldWalk = g_hero && g_hero->m_heldButtonWalk == 1;
    int result = 1;
    if (!g_rightButtonWalks) {
        if (!SceneClick(x, y)) {
            g_leftButtonHeld = 1;
            g_leftButtonDownTime = timeGetTime();
            ShowFirstMoveTip();
            ClickToWalk(x, y);
            if (g_hero) g_hero->m_heldButtonWalk = 0;
            if (m_cursor) m_cursor->SetMode(18, nullptr);
            result = 0;
        }
    } else {
        LockHoveredCharacter();
    }
    if (heldWalk) {
        if (g_hero) g_hero->m_heldButtonWalk = 0;
        g_pendingStepIndex = 0;
    }
    if (g_rightButtonWalks && !GroundTargetClick(x, y)) AutoSkillClick(x, y, true);
    return result;
}

bool CWinGame::OnEmotePanelClick(int x, int y) {
    COthersWnd* panel = m_othersWnd;
    if (panel->m_pickerState == COthersWnd::kIconPicker) {
        if (!(x >= 30 && x < 630 && y >= 50 && y < 450)) {
            panel->m_pickerState = COthersWnd::kPickerClosed;
            return true;
        }
        const int cell = (x - 30) / 60 + ((y - 50) / 40) * 10;
        if (cell >= COthersWnd::kPickerIcons || !g_emoteIcons || !g_emoteIcons->Icon(cell) || !g_emoteIcons->Icon(cell)->m_frameCount) return false;
        char text[8];
        std::snprintf(text, sizeof text, "#%02d", cell);
        InsertChatText(text);
        panel->m_pickerState = COthersWnd::kPickerClosed;
        return true;
    }
    if (panel->m_pickerState == COthersWnd::kTextPicker) {
        static const char kColours[7] = {'R', 'G', 'Y', 'B', 'M', 'C', 'W'};
        if (g_hero && g_hero->m_colourChat)
            for (int k = 0; k < 7; ++k)
                if (In(x, y, 489 + 23 * k, 390, 502 + 23 * k, 403)) {
                    m_chatColour = kColours[k];
                    panel->m_pickerState = COthersWnd::kPickerClosed;
                    return true;
                }
        if (x >= 30 && x < 730 && y >= 50 && y < 450) {
            const int entry = (x - 30) / 70 + ((y - 50) / 20) * 10;
            const char* phrase = panel->EmoteCommand(entry);
            if (phrase && phrase[0] && m_chatEdit) {
                char text[COthersWnd::kEmoteSize + 2];
                std::snprintf(text, sizeof text, "*%.*s", COthersWnd::kEmoteSize - 1, phrase);
                m_chatEdit->InsertText(text);
                ClearInputFocus();
                m_chatEdit->m_focused = 1;
                if (m_cursor) m_cursor->SetMode(0, nullptr);
                panel->m_pickerState = COthersWnd::kPickerClosed;
                return true;
            }
        }
    }
    return false;
}

void CWinGame::InsertChatText(const char* text) {
    if (m_chatEdit && m_chatEdit->m_focused) {
        m_chatEdit->InsertText(text);
        return;
    }
    // The first open private chat takes it and the focus.
    for (int i = 0; i < m_openWindowCount && i < kOpenWindows; ++i) {
        auto* chat = dynamic_cast<CChatWnd*>(m_openWindows[i]);
        if (!chat || !chat->IsOpen() || !chat->m_input) continue;
        chat->m_input->InsertText(text);
        SetInputFocus(chat->m_input, 1);
        chat->m_input->m_focused = 1;
        return;
    }
    if (g_focusedInput && g_focusedInputKind == 0) {
        static_cast<CEditBox*>(g_focusedInput)->InsertText(text);
        return;
    }
    if (!m_chatEdit) return;
    m_chatEdit->InsertText(text);
    m_chatEdit->m_focused = 1;
    if (m_cursor) m_cursor->SetMode(0, nullptr);
}

int CWinGame::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    if (m_errorNoticeWnd && m_errorNoticeWnd->IsOpen()) {
        m_errorNoticeWnd->OnRButtonDown(wParam, lParam);
        return 1;
    }
    if (m_quitWnd && m_quitWnd->IsOpen()) {
        m_quitWnd->OnRButtonDown(wParam, lParam);
        return 1;
    }
    if (m_worldMapWnd && m_worldMapWnd->IsOpen()) {
        m_worldMapWnd->OnRButtonDown(wParam, lParam);
        return 1;
    }
    if (m_dakWnd && m_dakWnd->IsOpen()) {
        if (m_talkWnd && m_talkWnd->IsOpen()) {
            m_talkWnd->Show(false);
            return 1;
        }
        m_dakWnd->OnRButtonDown(wParam, lParam);
        return 1;
    }
    if (m_areaTarget.m_active) m_areaTarget.SetActive(0);
    if (HintCloseMarkAt(x, y)) return 1;
    if (m_cursor) {
        switch (m_cursor->m_mode) {
        case 3: case 4: case 5: case 14: case 16: case 19: case 20: case 21: case 22: case 23: case 32: case 57:
        case 67: case 69:
            m_cursor->CancelMode();
            return 1;
        default: break;
        }
    }
    if (CTutorialGuide* guide = m_tutorialGuide;
        guide && guide->m_state != CTutorialGuide::kLeaving && guide->OnFigure(x, y)) {
        guide->OnRButtonDown(wParam, lParam);
        return 1;
    }
    if (m_skillOfferBar && m_skillOfferBar->CancelTargeting() == 1) return 1;
    if (m_petCmdWnd && m_petCmdWnd->IsOpen() && m_petCmdWnd->HitTest(x, y) && m_petCmdWnd->OnRButtonDown(wParam, lParam))
        return 1;
    if (CWidget* w = OpenWindowAt(lParam)) {
        w->OnRButtonDown(wParam, lParam);
        return 1;
    }
    // A player link in the chat: its menu.
    if (CChatList* chat = m_chatTab >= 0 && m_chatTab < kChatLists ? m_chatLists[m_chatTab] : nullptr) {
        int id = 0;
        char name[21] = {};
        if (chat->GetPlayerLinkAt(x, y, &id, name, sizeof name)) {
            m_replyTarget = id;
            std::snprintf(m_replyName, sizeof m_replyName, "%.19s", name);
            BuildChatLinkMenu(id, m_replyName);
            OpenPopupMenu(kChatLinkMenu, x, y < m_y + 498 ? y : m_y + 498);
            return 1;
        }
    }
    if (m_hotkeyBar.OnRButtonDown(x, y)) return 1;
    if (IsOnHotKeyRow(x, y)) return HotKeyRowRButtonDown(x, y);
    // Off the hot-key row. Ctrl over a character asks the server to describe it: a player by
    // its player number, any other by its id.
    if (CCharacter* c = g_hoverCharacter;
        (GetKeyState(VK_CONTROL) & 0x8000) && !g_checkMap && c && c->id > 0 && c->is_trans > 0) {
        if (c->is_player > 0)
            SendGameLine("desc char %d%c%c", c->real_id);
        else
            SendGameLine("desc npc %x#%c%c", unsigned(c->id));
        return 1;
    }
    // The portraits: the hero's own menu, the target's player menu, a member's or the pet's.
    // A right click on one of them is theirs alone: the scene would lock the character the mouse
    // last passed over on its way there (or walk the hero toward the corner), and a target that
    // changed behind the menu would take the commands the menu was opened for.
    bool onPortrait = true;
    if (In(x, y, 16, 14, 66, 63)) {
        BuildPortraitMenu();
        OpenPopupMenu(kPortraitMenu, x, y);
    } else if (IsTargetValid() && In(x, y, 357, 0, 469, 28)) {
        if (g_targetCharacter->is_player > 0) {
            BuildPlayerMenu(g_targetCharacter->real_id);
            OpenPopupMenu(kPlayerMenu, x, y);
        }
    } else if (const int member = TeamBarAt(x, y); member != -1 && m_teamRoster) {
        BuildMemberMenu(m_teamRoster->m_memberId[member]);
        if (m_menuTarget) {
            m_menuTarget->m_id = m_teamRoster->m_memberId[member];
            std::snprintf(m_menuTarget->m_name, sizeof m_menuTarget->m_name, "%.19s", m_teamRoster->m_name[member]);
        }
        OpenPopupMenu(kMemberMenu, x, y);
    } else if (const int32_t pet = ShownPetId();
               pet > 0 && In(x, y, g_petPanelX + 15, g_petPanelY + 10, g_petPanelX + 35, g_petPanelY + 40)) {
        BuildPetMenu(pet);
        OpenPopupMenu(kPetMenu, x, y);
    } else {
        onPortrait = false;
    }
    if (onPortrait) return 1;
    // The scene, unless the hero cannot act or the point is on the chat area or the lower bar.
    CCharacter* hc = g_heroCharacter;
    if (!hc || hc->if_die || hc->iBusy) return 1;
    if ((y > ChatSlide(*this) + 526 && x < 360) || (y > LowerBarSlide(*this) + 521 && x > 727) ||
        y > LowerBarSlide(*this) + 550)
        return 1;
    if (!g_rightButtonWalks) AutoSkillClick(x, y, false);
    if (g_rightButtonWalks) {
        if (!SceneClick(x, y)) {
            g_rightButtonHeld = 1;
            g_rightButtonDownTime = timeGetTime();
            ShowFirstMoveTip();
            ClickToWalk(x, y);
        }
    } else if (LockHoveredCharacter()) {
        ShowFirstMoveTip();
    }
    g_rightButtonDownOnScene = 1;
    return 1;
}

bool CWinGame::IsOnHotKeyRow(int x, int y) const { return x >= 374 && x < 744 && y >= LowerBarSlide(*this) + 552; }

int CWinGame::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    // Every release ends the held button's walk, whoever takes it: a walk held on the world
    // map, or one held on the scene before the world map or the travel map opened over it,
    // would otherwise go on by itself.
    if (g_hero) g_hero->m_heldButtonWalk = 0;
    g_leftButtonHeld = 0;
    g_leftButtonDownTime = 0;
    if (m_worldMapWnd && m_worldMapWnd->IsOpen()) return m_worldMapWnd->OnLButtonUp(wParam, lParam);
    if (m_dakWnd && m_dakWnd->IsOpen()) return m_dakWnd->OnLButtonUp(wParam, lParam);
    g_mouseDown = 0;
    g_dragWindow = nullptr;
    g_petPanelDrag = 0;
    m_hotkeyBar.EndDrag();
    // Goods dragged from the shop onto the item window: how many? The carry ends with the
    // release wherever it comes: a click that picks goods leaves them picked in the shop (its
    // Buy button buys them) but not on the pointer, so that a later click on the item window
    // cannot buy them a second time.
    g_mouseDownX = g_mouseDownY = -1;
    if (m_cursor && m_cursor->m_mode == 32) {
        // Over the bag only where the bag is what the player sees there: not where it lies
        // behind the shop or another window.
        if (m_itemWnd && OpenWindowAt(lParam) == m_itemWnd) {
            m_cursor->m_mode = 0;
            if (!m_inputCountWnd) m_inputCountWnd = new CInputCountWnd(g_hInstance, 0, 0, 0, 0);
            m_inputCountWnd->SetMax(m_buyWnd ? m_buyWnd->DragBuyMaximum() : 30);
            m_inputCountWnd->SetValue(1);
            m_inputCountWnd->m_onResult = CItemWnd::OnBuyCount;
            m_inputCountWnd->Show(true);
            UpdateWindowStack(m_inputCountWnd);
            return 1;
        }
        m_cursor->m_mode = 0;
        m_cursor->m_dragValue = 0;
    }
    // The guide's figure being dragged takes the release.
    if (CTutorialGuide* guide = m_tutorialGuide; guide && guide->m_state != CTutorialGuide::kIdle &&
                                                  guide->m_state != CTutorialGuide::kLeaving && guide->m_dragging) {
        guide->OnLButtonUp(wParam, lParam);
        return 1;
    }
    return DispatchMouseUp(wParam, lParam);
}

int CWinGame::OnRButtonUp(WPARAM wParam, LPARAM lParam) {
    g_mouseDown = 0;
    g_dragWindow = nullptr;
    g_mouseDownX = g_mouseDownY = -1;
    g_rightButtonDownOnScene = 0;
    g_rightButtonHeld = 0;
    g_rightButtonDownTime = 0;
    // A walk the held right button was leading ends with it, as the left button's does: else
    // every later mouse move and the auto-pilot would keep walking the hero.
    if (g_hero) g_hero->m_heldButtonWalk = 0;
    if (m_petCmdWnd && m_openWindowCount > 0 && m_openWindows[0] == m_petCmdWnd && m_petCmdWnd->HandleMouseUp(wParam, lParam))
        return 1;
    return DispatchMouseUp(wParam, lParam);
}

int CWinGame::DispatchMouseUp(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    for (int i = 0; i < m_lowerBarCount && i < kLowerBarButtons; ++i) {
        CImageButton* b = m_lowerBar[i];
        if (b && StrictlyIn(*b, x, y)) {
            b->OnRelease(wParam, lParam);
            return 1;
        }
    }
    if (m_inputCountWnd && m_inputCountWnd->IsOpen()) {
        m_inputCountWnd->OnButtonUp(wParam, lParam);
        return 1;
    }
    if (CWidget* w = OpenWindowAt(lParam)) w->OnButtonUp(wParam, lParam);
    return 1;
}

void CWinGame::TargetFromBar(int32_t id, bool member, const char* name) {
    // A member by its player number (the hero's own record for the hero), a pet by its id.
    CCharacter* c = nullptr;
    if (member && g_heroCharacter && g_heroCharacter->real_id == id) c = g_heroCharacter;
    if (!member && g_heroCharacter && g_heroCharacter->id == id) c = g_heroCharacter;
    for (CCharacter* other : g_characters) {
        if (c || !other || other->id == -1) continue;
        if ((member ? other->real_id : other->id) == id) c = other;
    }
    if (c && c->iFlag < 3) SelectAndTarget(c);
    if (!m_cursor || m_cursor->m_mode != 2) return;
    if (c) {
        SendGameLine("%s %d%c%c", m_cursor->m_label, id);
    } else if (m_chatLists[0]) {
        char line[256];
        if (name)
            FormatLanguageLine(line, sizeof line, kMemberOutOfViewLine, "%s is out of view", name);
        else
            std::snprintf(line, sizeof line, "%s", LanguageLine(kPetOutOfViewLine));
        m_chatLists[0]->AddLine(line, 0);
    }
    m_cursor->m_mode = 0;
    m_cursor->m_dragValue = 0;
}

int CWinGame::TeamStatusLButtonDown(int x, int y, WPARAM wParam, LPARAM lParam) {
    if (!m_inTeam || !m_teamRoster || !g_showTeamBars) return 0;
    const CTeamRoster& roster = *m_teamRoster;
    for (int slot = 0; slot < CTeamRoster::kMembers && roster.m_memberId[slot] != 0; ++slot) {
        if (g_heroCharacter && roster.m_memberId[slot] == g_heroCharacter->real_id) continue;
        CImageButton* b = roster.m_expanded[slot] == 1 ? m_teamStatusHideButtons[slot] : m_teamStatusShowButtons[slot];
        if (!b || !In(x, y, b->m_x, b->m_y, b->m_x + b->m_width, b->m_y + b->m_height)) continue;
        PlaySoundEffect(kHudButtonSound);
        ClearInputFocus();
        g_hoveredTeamBar = slot;
        b->OnPress(wParam, lParam);
        return 1;
    }
    return 0;
}

int CWinGame::HudLButtonDown(int x, int y, WPARAM wParam, LPARAM lParam) {
    auto press = [&](CButtonBase* b, bool sound) {
        if (sound) PlaySoundEffect(kHudButtonSound);
        ClearInputFocus();
        b->OnPress(wParam, lParam);
        return 1;
    };
    if (m_expTipShown && m_expTipButton &&
        In(x, y, m_expTipButton->m_x, m_expTipButton->m_y, m_expTipButton->m_x + m_expTipButton->m_width,
           m_expTipButton->m_y + m_expTipButton->m_height))
        return press(m_expTipButton, false);
    if (m_pointTipShown == 1 && m_pointTipButton && StrictlyIn(*m_pointTipButton, x, y))
        return press(m_pointTipButton, false);
    for (int row = 0; row < m_menuColumnCount && row < kMenuButtons; ++row) {
        CButtonBase* b = m_menuColumn[row];
        if (!b || !StrictlyIn(*b, x, y)) continue;
        PlaySoundEffect(kHudButtonSound);
        if (m_menuAttention) m_menuAttention[row] = 0;
        if (row == kQuestRow) m_questUpdated = 0;
        if (row == kDictionaryRow) m_dictionaryAttention = 0;
        return press(b, false);
    }
    const bool barSliding = m_barSlideIn || m_barSlideOut;
    for (int i = 0; i < m_lowerBarCount && i < kLowerBarButtons; ++i) {
        CImageButton* b = m_lowerBar[i];
        if (!b || (i == 1 && barSliding) || !StrictlyIn(*b, x, y)) continue;
        return press(b, true);
    }
    CImageButton* corner[] = {
        m_hudImageButtons[MinimapSizeButton()],
        m_hudImageButtons[kFindNpcButton], m_hudImageButtons[kGmButton],
        g_showOtherPlayers ? m_hudImageButtons[kHidePlayersButton] : m_hudImageButtons[kShowPlayersButton],
        m_hudImageButtons[kWorldMapButton]};
    for (CImageButton* b : corner)
        if (b && b->m_onClick && StrictlyIn(*b, x, y)) return press(b, true);
    // The close mark of a new-player hint panel hides its panel.
    if (HintCloseMarkAt(x, y)) {
        PlaySoundEffect(kHudButtonSound);
        return 1;
    }
    // The pet panel's buttons sit relative to the panel's origin, and answer while it shows them.
    const int px = x - g_petPanelX, py = y - g_petPanelY;
    if (!PetPanelButtonsShown()) {
    } else if (m_petPanelState[0]) {
        CImageButton* hide = m_hudImageButtons[kHidePetPanelButton];
        if (hide && StrictlyIn(*hide, px, py)) return press(hide, true);
        if (m_hotkeyBar.OnLButtonDown(x, y)) return 1;
    } else if (CImageButton* show = m_hudImageButtons[kShowPetPanelButton]; show && StrictlyIn(*show, px, py)) {
        return press(show, true);
    }
    return 0;
}
