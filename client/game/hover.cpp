// The game screen's mouse moves: each goes to the first receiver that takes it, in a fixed
// order (modal boxes, maps, popup menus, chat links, a dragged window, open windows, the HUD's
// rows and buttons, the status panels, the minimap and last the scene). On its way it keeps the
// mouse state the other input reads, fills the hover box with the tooltip of what lies under the
// mouse, asks the server for the descriptions it lacks ("desc pf", "desc loop", "desc <kind>
// <item>#") and sets the cursor's shape for the scene character under the mouse.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "client/actor/character.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/actor/hero.h"
#include "client/actor/hero_target.h"
#include "client/actor/state_icons.h"
#include "client/game/command_line.h"
#include "client/game/hud_gauges.h"
#include "client/game/status_panels.h"
#include "client/game/input_state.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/items/skill_wnd.h"
#include "client/map/tile_cursor.h"
#include "client/map/world_map_wnd.h"
#include "client/quest/tutorial_guide.h"
#include "client/quest/talk_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/social/team_roster.h"
#include "client/ui/game_area.h"
#include "client/ui/input_focus.h"
#include "client/ui/popup_menu.h"
#include "client/ui/ui_button.h"
#include "client/ui/text_ring.h"
#include "client/map/dak_wnd.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"

int32_t g_mouseX = 0, g_mouseY = 0;

uint32_t g_stateDescTimes[4] = {};

namespace {

// Cursor modes the hover sets (entering animations) and the ones they settle into.
constexpr int kLinkMode = 43, kItemMode = 45, kNpcMode = 47, kInspectEnter = 51, kAttackMode = 53;
constexpr int kDeadMode = 41, kBlockedMode = 61, kGroundTargetMode = 14;
constexpr int kRankLine = 262;
constexpr int kClassWordLine = 165, kClassLine = 208, kLevelLine = 174, kPlaceLine = 833;
constexpr uint32_t kStateDescWait = 1000;
constexpr int kHotKeyRowLeft = 374, kHotKeyRowRight = 744, kHotKeyPitch = 37;

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }
bool In(int x, int y, int left, int top, int right, int bottom) { return x >= left && x <= right && y >= top && y <= bottom; }
template <class Control>
bool InRect(const Control& b, int x, int y) {
    return In(x, y, b.m_x, b.m_y, b.m_x + b.m_width, b.m_y + b.m_height);
}

bool Sticky(const CWinGame& game) { return game.m_cursor && CMouseCursor::IsStickyMode(game.m_cursor->m_mode); }
int Mode(const CWinGame& game) { return game.m_cursor ? game.m_cursor->m_mode : 0; }

void CancelNonSticky(CWinGame& game) {
    if (game.m_cursor && !Sticky(game)) game.m_cursor->CancelMode();
}

// Mode m with its animation from the start, unless the cursor already shows m or `settled`.
void SetModeUnless(CWinGame& game, int m, int settled) {
    if (!game.m_cursor) return;
    const int mode = game.m_cursor->m_mode;
    if (mode != m && mode != settled) game.m_cursor->SetMode(m, nullptr);
}

void SetHoverText(CWinGame& game, const char* text) {
    if (!game.m_hoverBox) return;
    std::snprintf(game.m_hoverBox->m_text, sizeof game.m_hoverBox->m_text, "%s", text ? text : "");
}

void Anchor(CWinGame& game, int below, int above, int centreX) {
    if (game.m_hoverBox) game.m_hoverBox->SetAnchor(below, above, centreX, 1);
}

// A HUD button under the mouse: its hover state, and remembered as the hovered button so that
// the main window's next move returns it to normal once the mouse has left it.
void Hover(CImageButton* b, WPARAM wParam, LPARAM lParam) {
    if (!b) return;
    b->OnMouseOver(wParam, lParam);
    g_hoveredImageButton = b;
}

void Hover(CMultiImageButton* b, WPARAM wParam, LPARAM lParam) {
    if (!b) return;
    b->OnMouseOver(wParam, lParam);
    g_hoveredMultiImageButton = b;
}

// A control's rectangle in game-area pixels, both ends included.
CHoverBox::Rect ControlRect(const CWinGame& game, const CButtonBase& b) {
    const int left = game.m_x + b.m_x, top = game.m_y + b.m_y;
    return {left, top, left + b.m_width - 1, top + b.m_height - 1};
}

// The minimap's "X: .. Y: .." line under its top buttons (x 700, y 58, 70 x 16), while the
// minimap shows.
constexpr CHoverBox::Rect kMinimapCoords{700, 58, 769, 73};

// The minimap corner's buttons as they show: the map's size, GM, NPC finder, world map and
// players buttons.
void MinimapButtons(const CWinGame& game, CImageButton* out[5]) {
    CImageButton* const* hud = game.m_hudImageButtons;
    out[0] = hud[game.MinimapSizeButton()];
    out[1] = hud[CWinGame::kGmButton];
    out[2] = hud[CWinGame::kFindNpcButton];
    out[3] = hud[CWinGame::kWorldMapButton];
    out[4] = hud[g_showOtherPlayers ? CWinGame::kHidePlayersButton : CWinGame::kShowPlayersButton];
}

// The controls of the minimap's corner, but `own`, as rectangles the hover box keeps clear of
// where the picture has room: its buttons and, while the minimap shows, its coordinates line.
void AddMinimapNeighbours(CWinGame& game, const CButtonBase* own) {
    CHoverBox* box = game.m_hoverBox;
    if (!box) return;
    CImageButton* buttons[5];
    MinimapButtons(game, buttons);
    for (const CImageButton* b : buttons)
        if (b && b != own && b->m_width > 0 && b->m_height > 0) {
            const CHoverBox::Rect r = ControlRect(game, *b);
            box->AddNeighbour(r.left, r.top, r.right, r.bottom);
        }
    if (game.m_minimapShown)
        box->AddNeighbour(kMinimapCoords.left, kMinimapCoords.top, kMinimapCoords.right, kMinimapCoords.bottom);
}

// Keeps a tooltip's box clear of its own control `b`, and where the picture has room of the other
// controls of b's cluster: the right-hand edge (the menu column, the level tips beside it and the
// lower bar's corner below it with the hot-key pages and the two slides) or the minimap's
// corner. A tooltip then covers neither its button nor the buttons and text beside it.
void KeepTooltipClear(CWinGame& game, const CButtonBase& b) {
    CHoverBox* box = game.m_hoverBox;
    if (!box) return;
    const CHoverBox::Rect own = ControlRect(game, b);
    box->SetAvoid(own.left, own.top, own.right, own.bottom);
    auto add = [&](const CButtonBase* n) {
        if (!n || n == &b || n->m_width <= 0 || n->m_height <= 0) return;
        const CHoverBox::Rect r = ControlRect(game, *n);
        box->AddNeighbour(r.left, r.top, r.right, r.bottom);
    };
    auto in = [&](auto* const* list, int count) {
        for (int i = 0; i < count; ++i)
            if (list[i] == &b) return true;
        return false;
    };
    const int columnCount = std::min(game.m_menuColumnCount, int(CWinGame::kMenuButtons));
    CButtonBase* const tips[] = {game.m_expTipShown ? game.m_expTipButton : nullptr,
                                 game.m_pointTipShown ? game.m_pointTipButton : nullptr};
    CImageButton* const* lower = game.m_lowerBarButtons;
    CImageButton* const corner[] = {lower[CWinGame::kPageUpButton], lower[CWinGame::kPageDownButton],
                                    lower[game.m_barShown ? CWinGame::kSlideDownButton : CWinGame::kSlideUpButton],
                                    lower[game.m_menuHidden ? CWinGame::kShowColumnButton : CWinGame::kHideColumnButton]};
    CImageButton* minimap[5];
    MinimapButtons(game, minimap);
    if (in(game.m_menuColumn, columnCount) || in(tips, 2) || in(corner, 4)) {
        for (int i = 0; i < columnCount; ++i) add(game.m_menuColumn[i]);
        for (CButtonBase* t : tips) add(t);
        for (CButtonBase* c : corner) add(c);
    } else if (in(minimap, 5)) {
        AddMinimapNeighbours(game, &b);
    }
}

// A HUD button's tooltip: anchored at (centre x, below / above), clear of the button and its
// cluster. The button is remembered as the one the box speaks for, so that the frame can take the
// tooltip again from the button that stands there later.
void ShowTip(CWinGame& game, const CButtonBase& b, int below, int above, int centreX) {
    game.m_hoverTipButton = &b;
    if (!b.m_tooltip[0]) return;
    Anchor(game, below, above, centreX);
    SetHoverText(game, b.m_tooltip);
    KeepTooltipClear(game, b);
}

// The below-tooltip of a HUD button: anchored under its middle.
void BelowTooltip(CWinGame& game, const CButtonBase& b) {
    const int below = game.m_y + b.m_y + b.m_height + 22;
    ShowTip(game, b, below, below, game.m_x + b.m_x + b.m_width / 2);
}

void LeftTooltip(CWinGame& game, const CButtonBase& b) { ShowTip(game, b, b.m_y + 5, b.m_y + 5, game.m_x + b.m_x - b.m_width); }

// A lower bar button's tooltip, left of it; the slide and column buttons' further out.
void LowerBarTooltip(CWinGame& game, const CButtonBase& b) {
    CImageButton* const* lower = game.m_lowerBarButtons;
    const bool slide = &b == lower[CWinGame::kSlideUpButton] || &b == lower[CWinGame::kSlideDownButton];
    const bool column = &b == lower[CWinGame::kHideColumnButton] || &b == lower[CWinGame::kShowColumnButton];
    const int d = slide ? 10 : column ? 40 : 0;
    ShowTip(game, b, game.m_y + b.m_y, game.m_y + b.m_y, game.m_x + b.m_x - b.m_width - d);
}

// ---- the HUD's buttons under a point, as the HUD shows them now ----

CImageButton* MinimapButtonAt(const CWinGame& game, int x, int y) {
    CImageButton* buttons[5];
    MinimapButtons(game, buttons);
    for (CImageButton* b : buttons)
        if (b && InRect(*b, x, y)) return b;
    return nullptr;
}

// The experience and attribute point tips beside the menu column, while they show.
CMultiImageButton* LevelTipAt(const CWinGame& game, int x, int y) {
    if (game.m_expTipShown && game.m_expTipButton && InRect(*game.m_expTipButton, x, y) && g_hero && g_hero->m_level >= 10)
        return game.m_expTipButton;
    if (game.m_pointTipButton && InRect(*game.m_pointTipButton, x, y) && g_hero && g_hero->m_attributePoints != 0 &&
        game.m_pointTipShown == 1)
        return game.m_pointTipButton;
    return nullptr;
}

// The row of the menu column under the point, or -1.
int MenuColumnRowAt(const CWinGame& game, int x, int y) {
    for (int i = 0; i < game.m_menuColumnCount && i < CWinGame::kMenuButtons; ++i)
        if (const CButtonBase* b = game.m_menuColumn[i]; b && InRect(*b, x, y)) return i;
    return -1;
}

// The lower bar's buttons answer narrower than they are drawn: the chat tabs lose 9 pixels at
// each side; the second entry is not there while the chat takes the side-panel layout.
CImageButton* LowerBarButtonAt(const CWinGame& game, int x, int y) {
    for (int i = 0; i < game.m_lowerBarCount && i < CWinGame::kLowerBarButtons; ++i) {
        CImageButton* b = game.m_lowerBar[i];
        if (!b || (i == 1 && g_chatPanelLayout)) continue;
        const int narrow = i >= 5 && i <= 11 ? 9 : 0;
        if (In(x, y, b->m_x + narrow, b->m_y, b->m_x + b->m_width - narrow, b->m_y + b->m_height)) return b;
    }
    return nullptr;
}

// The HUD button with a tooltip place that stands under the point, and how its tooltip shows.
struct HudTip {
    CButtonBase* button = nullptr;
    void (*show)(CWinGame&, const CButtonBase&) = nullptr;
};

HudTip HudTipAt(const CWinGame& game, int x, int y) {
    if (CImageButton* b = MinimapButtonAt(game, x, y)) return {b, BelowTooltip};
    if (CMultiImageButton* b = LevelTipAt(game, x, y)) return {b, LeftTooltip};
    if (const int row = MenuColumnRowAt(game, x, y); row >= 0) return {game.m_menuColumn[row], LeftTooltip};
    if (CImageButton* b = LowerBarButtonAt(game, x, y)) return {b, LowerBarTooltip};
    return {};
}

// ---- the hot-key row ----

// A hot key's tooltip keeps clear of its cell and, where the picture has room, of the row.
void KeepClearOfHotKeyRow(CWinGame& game, int cell) {
    if (!game.m_hoverBox) return;
    const int top = game.m_barOffset + 552, left = kHotKeyRowLeft + kHotKeyPitch * cell;
    game.m_hoverBox->SetAvoid(left, top, left + kHotKeyPitch - 1, kGameAreaHeight - 1);
    game.m_hoverBox->AddNeighbour(kHotKeyRowLeft, top, kHotKeyRowRight - 1, kGameAreaHeight - 1);
}

int HotKeyRowHover(CWinGame& game, int x, int y, LPARAM lParam) {
    (void)y;
    const int cell = (x - kHotKeyRowLeft) / kHotKeyPitch;
    const int i = cell + 10 * game.m_quickBarPage;
    CancelNonSticky(game);
    if (i < 0 || i >= kHotKeyPageEntries || !game.m_skillWnd) return 1;
    const HotKeyPageEntry& entry = game.m_skillWnd->m_hotKeys[i];
    if (entry.templateId > 0) {
        if (!game.m_hoverBox) return 1;
        game.m_hoverBox->ResetAt(nullptr, int(lParam));
        game.m_hoverBox->m_index = i + 1;
        Anchor(game, 540, 540, kHotKeyPitch * cell + 389);
        KeepClearOfHotKeyRow(game, cell);
        int line = 0;
        switch (entry.itemKind) {
        case 9100: line = 252; break;
        case 9101: line = 253; break;
        case 9102: line = 254; break;
        case 9110: line = 255; break;
        case 9111: line = 256; break;
        case 9112: line = 257; break;
        case 9120: line = 258; break;
        case 9121: line = 259; break;
        default: line = entry.itemKind >= 9103 && entry.itemKind <= 9125 ? 260 : 0; break;
        }
        char name[HotKeyPageEntry::kNameSize + 1] = {};
        std::memcpy(name, entry.name, sizeof entry.name);
        char text[CHoverBox::kTextSize];
        if (line) {
            char word[256];
            std::snprintf(word, sizeof word, "%s", LanguageLine(line));
            ConvertTextInPlace(word);
            std::snprintf(text, sizeof text, "%s %s", name, word);
        } else {
            std::snprintf(text, sizeof text, "%s", name);
        }
        SetHoverText(game, text);
        return 1;
    }
    if (entry.skillId <= 0) return 1;
    game.m_selectedHotKey = i + 1;
    Anchor(game, 540, 540, kHotKeyPitch * cell + 395);
    KeepClearOfHotKeyRow(game, cell);
    SkillEntry* skill = game.HotKeySkill(i);
    if (!skill) return 1;
    char command[32];
    std::snprintf(command, sizeof command, "desc pf %d\r\n", skill->id);
    if (DescriptionStateOf(skill->desc) == DescriptionState::Known) SetHoverText(game, skill->desc);
    else RequestDescription(skill->desc, sizeof skill->desc, command);
    return 1;
}

// ---- state icons ----

// The (k + 1)-th state entry of a row (first row: the row flag set), or null.
StateEntry* StateInRow(CCharacter& c, bool firstRow, int k) {
    for (int i = 0; i < c.m_stateCount && i < CCharacter::kStates; ++i) {
        StateEntry& s = c.m_states[i];
        if ((s.rowFlag != 0) != firstRow) continue;
        if (k-- == 0) return &s;
    }
    return nullptr;
}

// 1 when an icon of the row took the move.
int StateIconHover(CWinGame& game, CCharacter& c, bool hero, bool firstRow, int k, int timeSlot) {
    if (k < 0) return 0;
    StateEntry* s = StateInRow(c, firstRow, k);
    if (!s) return 0;
    CancelNonSticky(game);
    if (s->desc[0]) {
        if (hero) Anchor(game, firstRow ? 44 : 66, 0, 24 * k + 155);
        else Anchor(game, 36, 0, 18 * k + 367);
        char text[sizeof s->desc + 1] = {};
        std::memcpy(text, s->desc, sizeof s->desc);
        SetHoverText(game, text);
        return 1;
    }
    const uint32_t now = timeGetTime();
    if (g_stateDescTimes[timeSlot] != 0 && !ClockAfter(now, g_stateDescTimes[timeSlot] + kStateDescWait)) return 1;
    g_stateDescTimes[timeSlot] = now ? now : 1;
    const int32_t stateId = s->index >= 0 && s->index < kStateIcons ? g_stateIcons[s->index].stateId : 0;
    if (hero || c.is_player) SendGameLine("desc loop %d %d%c%c", c.real_id, stateId);
    else SendGameLine("desc loop %x# %d%c%c", unsigned(c.id), stateId);
    return 1;
}

// ---- the team member tooltip ----

void TeamMemberTooltip(CWinGame& game, int m) {
    CancelNonSticky(game);
    Anchor(game, 67 * m + 115, 67 * m + 115, 80);
    SetHoverText(game, "");
    CPopupMenu* memberMenu = game.m_popupMenus[CWinGame::kMemberMenu];
    if (memberMenu && memberMenu->IsOpen()) {
        if (game.m_hoverBox) game.m_hoverBox->m_frameCounter = 4;
        return;
    }
    const CTeamRoster* roster = game.m_teamRoster;
    if (!roster || m < 0 || m >= CTeamRoster::kMembers) return;
    const int klass = roster->m_class[m];
    if (klass < 1 || klass > 5) return;
    // The roster's names are 20 bytes that need not end in a NUL.
    char name[CTeamRoster::kNameBytes + 1] = {};
    std::memcpy(name, roster->m_name[m], CTeamRoster::kNameBytes);
    const char* mapName = game.m_worldMapWnd ? game.m_worldMapWnd->GetSubMapName(roster->m_mapId[m]) : "";
    char text[CHoverBox::kTextSize];
    std::snprintf(text, sizeof text, "Name : %s\n%s : %s\n%s : %d\n%s : %s(%d,%d)", name, LanguageLine(kClassLine),
                  LanguageLine(kClassWordLine + klass), LanguageLine(kLevelLine), roster->m_level[m],
                  LanguageLine(kPlaceLine), mapName ? mapName : "", roster->m_posX[m], roster->m_posY[m]);
    SetHoverText(game, DisplayText(text));
}

// ---- the scene ----

int SceneHover(CWinGame& game, int x, int y) {
    CCharacter* hc = g_heroCharacter;
    if (!hc) return 0;
    const int cellX = (hc->x * 48 + x - 406) / 48, cellY = (hc->y * 32 - y + 318) / 32;
    const bool ctrl = Held(VK_CONTROL);
    if (g_checkMap && ctrl && game.m_blockEditMode > 0 && g_rightButtonDownOnScene) {
        game.m_map.SetBlock(cellX, cellY, 0);
        game.m_blockMapModified = 1;
        return 1;
    }
    CCharacter* a = game.PickActor(x, y);
    if (a && !g_showOtherPlayers && a->is_player > 0 && a != hc) a = nullptr;
    if (!a && game.m_map.IsCellInside(cellX, cellY)) a = game.m_map.CellSlot(cellX, cellY).main;
    CCharacter* previous = g_hoverCharacter;
    if (previous && previous->id > 0 && previous != a) previous->is_trans = previous->shoptrans = 0;
    if (!a) {
        g_hoverCharacter = nullptr;
        if (Sticky(game)) return 0;
        const bool menuAside = game.m_menuHidden || game.m_menuSlideOut || game.m_menuSlideIn;
        if (game.m_map.GetBlock(cellX, cellY) != 0 && (menuAside || y < 548)) SetModeUnless(game, kBlockedMode, 27);
        else if (game.m_cursor) game.m_cursor->CancelMode();
        return 0;
    }
    if (a != hc && a->m_stealthed) return 0;
    if (!g_showOtherPlayers && a->iFlag != CCharacter::kOwn && a->iFlag != CCharacter::kGroundItem && a->is_player > 0)
        return 0;
    if (Mode(game) == kGroundTargetMode) return 0;
    g_hoverCharacter = a;
    if (a->shopflag != 0) {
        const int t = (hc->y - a->y) * 32 - a->deltay + game.m_map.m_scrollY;
        if (y >= t + 150 && y <= t + 180) {
            a->shoptrans = 1;
            return 0;
        }
        if (ctrl && a->is_player > 0 && !Sticky(game)) {
            SetModeUnless(game, kInspectEnter, 29);
            a->is_trans = 1;
        }
        return 0;
    }
    a->is_trans = 1;
    if (Sticky(game)) return 0;
    if (a->iFlag == CCharacter::kOwn) {
        if (ctrl) SetModeUnless(game, kInspectEnter, 29);
        else if (hc->if_die && Mode(game) != 24 && Mode(game) != kDeadMode) game.m_cursor->SetMode(kDeadMode, nullptr);
    } else if (a->iFlag == CCharacter::kGroundItem) {
        SetModeUnless(game, kItemMode, 7);
    } else if (a->cType == 128) {
        SetModeUnless(game, kNpcMode, 25);
    } else if (a->is_player == 0) {
        SetModeUnless(game, kAttackMode, 1);
    } else if (ctrl) {
        SetModeUnless(game, kInspectEnter, 29);
    } else if (game.IsAttackable(*a)) {
        SetModeUnless(game, kAttackMode, 1);
    } else if (game.m_cursor) {
        game.m_cursor->SetMode(0, nullptr);
    }
    return 0;
}


bool Loaded(const CPicture& p) { return p.m_data && p.m_width > 0 && p.m_height > 0; }

}  // namespace

int CWinGame::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    // Every move starts the hover box afresh, whatever takes it: only the receiver of the move
    // fills it again, for what lies under the pointer now.
    if (m_hoverBox) m_hoverBox->ResetAt(nullptr, int(lParam));
    m_pointerX = x;
    m_pointerY = y;
    m_pointerLayer = LayerAt(x, y);
    m_hoverTipButton = nullptr;
    if (CErrorNoticeWnd* notice = m_errorNoticeWnd; notice && notice->IsOpen()) {
        // The box alone takes the mouse; held down on its background, it follows it.
        if (g_mouseDown == 1 && g_dragWindow == notice && notice->m_movable) {
            notice->SetX(notice->m_x + x - m_mouseX);
            notice->SetY(notice->m_y + y - m_mouseY);
            notice->m_dirty = 1;
        }
        m_mouseX = x;
        m_mouseY = y;
        return notice->OnMouseMove(wParam, lParam);
    }
    m_mouseOverWindow = 0;
    // The pet bar's buttons are lit again only by a move that reaches the bar.
    if (m_petCmdWnd && m_petCmdWnd->IsOpen())
        for (CUiImageButton* b : m_petCmdWnd->m_cmdButtons)
            if (b) b->SetHot(false);
    if (m_quitWnd && m_quitWnd->IsOpen()) return m_quitWnd->OnMouseMove(wParam, lParam);
    if (m_worldMapWnd && m_worldMapWnd->IsOpen()) return m_worldMapWnd->OnMouseMove(wParam, lParam);
    if (m_dakWnd && m_dakWnd->IsOpen()) {
        if (m_talkWnd && m_talkWnd->IsOpen() && m_talkWnd->HitTest(x, y)) {
            m_talkWnd->OnMouseMove(wParam, lParam);
            return 1;
        }
        return m_dakWnd->OnMouseMove(wParam, lParam);
    }
    // The popup menus, newest first; the portrait menu's rows open its sub-menus beside them.
    if (RoutePopupMenuMove(this, int(lParam)) > 0) return 1;
    CChatList* chat = m_chatTab >= 0 && m_chatTab < kChatLists ? m_chatLists[m_chatTab] : nullptr;
    int linkId = 0;
    if (chat && chat->GetPlayerLinkAt(x, y, &linkId, m_replyName, sizeof m_replyName)) {
        if (m_cursor) m_cursor->SetMode(kLinkMode, nullptr);
        return 1;
    }
    g_mouseX = x;
    g_mouseY = y;
    m_selectedHotKey = 0;
    if (m_areaTarget.m_active && g_heroCharacter) {
        const CCharacter& h = *g_heroCharacter;
        int tx = (h.x * 48 + x - m_map.m_scrollX - 406) / 48, ty = (h.y * 32 + m_map.m_scrollY - y + 318) / 32;
        // The marker keeps its half size (the target stays within centre +- (half size - 1)).
        const int hw = m_areaTarget.m_width, hh = m_areaTarget.m_height;
        const int cx = m_areaTarget.m_centreX, cy = m_areaTarget.m_centreY;
        tx = tx < cx - hw + 1 ? cx - hw + 1 : tx > cx + hw - 1 ? cx + hw - 1 : tx;
        ty = ty < cy - hh + 1 ? cy - hh + 1 : ty > cy + hh - 1 ? cy + hh - 1 : ty;
        m_areaTarget.m_cornerX = tx;
        m_areaTarget.m_cornerY = ty;
    }
    // A dragged window follows the mouse by its motion; one that does not move takes the move.
    if (g_mouseDown == 1 && g_dragWindow && g_dragWindow->IsOpen()) {
        CWidget* w = g_dragWindow;
        if (w->m_movable) {
            w->SetX(w->m_x + x - m_mouseX);
            w->SetY(w->m_y + y - m_mouseY);
            w->m_dirty = 1;
            if (m_openWindowCount <= 0 || m_openWindows[0] != w) w->Show(true);
            m_mouseX = x;
            m_mouseY = y;
        } else {
            w->OnMouseMove(wParam, lParam);
        }
        return 1;
    }
    // The point a drag moves from and the frame's window hover rests on; that hover waits
    // 200 ms from this move.
    m_mouseX = x;
    m_mouseY = y;
    m_lastMouseMoveTime = timeGetTime();
    g_dragWindow = nullptr;
    if (m_tutorialGuide && m_tutorialGuide->m_state != 3 && m_tutorialGuide->OnMouseMove(wParam, lParam)) return 1;
    if (m_tileCursor) m_tileCursor->OnMouseMove(wParam, lParam);
    if (g_petPanelDrag) {
        g_petPanelX = x - g_petPanelGrabX;
        g_petPanelY = y - g_petPanelGrabY;
        g_petPortraitX = g_petPanelX + 5;
        g_petPortraitY = g_petPanelY + 5;
        m_hotkeyBar.m_x[8] = g_petPanelX + 50;
        m_hotkeyBar.m_y[8] = g_petPanelY + 20;
        m_hotkeyBar.m_x[9] = g_petPanelX + 85;
        m_hotkeyBar.m_y[9] = g_petPanelY + 20;
        g_petPanelMoved = 1;
        return 1;
    }
    if (m_hotkeyBar.m_dragging) return m_hotkeyBar.OnMouseMove(x, y), 1;
    if (g_hero)
        for (int i = 0; i < g_hero->m_petCount && i < CHero::kPets; ++i)
            if ((g_hero->m_pets[i].values[HeroPetRecord::kValues - 1] & 0xFF) &&
                In(x, y, g_petPanelX, g_petPanelY, g_petPanelX + 83, g_petPanelY + 30)) {
                CancelNonSticky(*this);
                return 1;
            }
    if (m_openBookShown &&
        In(x, y, m_openBookIcon.left, m_openBookIcon.top, m_openBookIcon.right, m_openBookIcon.bottom)) {
        CancelNonSticky(*this);
        return 1;
    }
    for (int i = 0; i < m_openWindowCount && i < kOpenWindows; ++i) {
        CWidget* w = m_openWindows[i];
        if (!w || !w->IsOpen() || !w->HitTest(x, y)) continue;
        m_mouseOverWindow = 1;
        if (m_petBarPass && w == m_petCmdWnd) continue;
        // The window fills the hover box itself (its own rows name their owner); the frame's
        // window hover names the owner once the mouse rests.
        w->OnMouseMove(wParam, lParam);
        return 1;
    }
    // The pet panel's buttons and its bar slots, while the panel shows them: the buttons stand
    // where it draws them, at their places from its origin, as a press finds them.
    const int petX = x - g_petPanelX, petY = y - g_petPanelY;
    if (!PetPanelButtonsShown()) {
    } else if (m_petPanelState[0]) {
        CImageButton* hide = m_hudImageButtons[kHidePetPanelButton];
        if (hide && InRect(*hide, petX, petY)) {
            CancelNonSticky(*this);
            Hover(hide, wParam, lParam);
            return 1;
        }
        if (m_hotkeyBar.OnMouseMove(x, y)) return 1;
    } else if (CImageButton* show = m_hudImageButtons[kShowPetPanelButton]; show && InRect(*show, petX, petY)) {
        CancelNonSticky(*this);
        Hover(show, wParam, lParam);
        return 1;
    }
    if (m_skillWnd && x >= kHotKeyRowLeft && x < kHotKeyRowRight && y >= m_barOffset + 552)
        return HotKeyRowHover(*this, x, y, lParam);
    if (CImageButton* b = MinimapButtonAt(*this, x, y)) {
        Hover(b, wParam, lParam);
        BelowTooltip(*this, *b);
        return 1;
    }
    if (m_channelListOpen && In(x, y, 41, 470, ChannelListRight(), 606)) {
        CancelNonSticky(*this);
        const int e = (y - 470) / 17;
        if (e < m_channelCount - 1) {
            m_channelHover = e;
            m_chatBarDirty = 1;
            return 1;
        }
    }
    if (m_petCmdWnd && m_petCmdWnd->IsOpen() && m_petCmdWnd->HitTest(x, y) && m_petBarPass) {
        m_petCmdWnd->OnMouseMove(wParam, lParam);
        return 1;
    }
    if (chat) {
        int kind = 0, itemId = 0, extra = 0;
        if (chat->GetItemLinkAt(x, y, &kind, &itemId, &extra)) {
            CancelNonSticky(*this);
            if (m_cursor) m_cursor->SetMode(kLinkMode, nullptr);
            if (Held(VK_SHIFT)) PinChatItemLink(*this, x, y, kind, itemId);
            return 1;
        }
    }
    if (m_pinnedTipShown && In(x, y, m_pinnedTipCloseX, m_pinnedTipCloseY, m_pinnedTipCloseX + 10, m_pinnedTipCloseY + 10)) {
        CancelNonSticky(*this);
        return 1;
    }
    if (chat) {
        int id = 0;
        if (chat->GetPlayerLinkAt(x, y, &id, nullptr, 0)) {
            CancelNonSticky(*this);
            return 1;
        }
        if (chat->GetPetLinkAt(x, y, &m_petLinkId)) {
            CancelNonSticky(*this);
            if (m_cursor) m_cursor->SetMode(kLinkMode, nullptr);
            return 1;
        }
    }
    if (m_othersWnd && m_othersWnd->IsOpen()) {
        const int page = m_othersWnd->m_pickerState;
        const bool on = (page == COthersWnd::kIconPicker && x >= 30 && x < 630 && y >= 50 && y < 450) ||
                        (page == COthersWnd::kTextPicker && x >= 30 && x < 730 && y >= 50 && y < 450);
        if (on && !Sticky(*this)) {
            m_cursor->CancelMode();
            return 1;
        }
    }
    const int lockWidth = m_hudPictures[kHudLockStatus].m_width, lockHeight = m_hudPictures[kHudLockStatus].m_height;
    if (x > 366 && x < lockWidth + 348 && y > 2 && y < lockHeight && IsTargetValid()) {
        const CCharacter* t = g_targetCharacter;
        if (t->charname[0] && t->charname[0] != ' ') {
            char name[sizeof t->charname + 1] = {};
            std::memcpy(name, t->charname, sizeof t->charname);
            if (t->iFlag == CCharacter::kPerson && t->is_player == 0 && t->cType > 128) {
                // Only the part before the last "(" (from the second character on); a name
                // without one stays whole, as the target panel shows it.
                for (int i = int(std::strlen(name)) - 1; i >= 1; --i)
                    if (name[i] == '(') {
                        name[i] = 0;
                        break;
                    }
            }
            if (std::strlen(name) >= 15) {
                Anchor(*this, 10, 10, 477);
                SetHoverText(*this, name);
            }
            return 1;
        }
    }
    if (const int m = TeamBarAt(x, y); m != -1) {
        TeamMemberTooltip(*this, m);
        return 1;
    }
    if (m_teamRoster && m_inTeam && g_showTeamBars) {
        const int32_t self = g_heroCharacter ? g_heroCharacter->real_id : 0;
        for (int m = 0; m < CTeamRoster::kMembers && m_teamRoster->m_memberId[m] != 0; ++m) {
            if (m_teamRoster->m_memberId[m] == self) continue;
            CImageButton* b = m_teamRoster->m_expanded[m] == 1 ? m_teamStatusHideButtons[m] : m_teamStatusShowButtons[m];
            if (!b || !InRect(*b, x, y)) continue;
            CancelNonSticky(*this);
            Hover(b, wParam, lParam);
            return 1;
        }
    }
    if (TeamPetBarAt(x, y) != -1) {
        CancelNonSticky(*this);
        return 1;
    }
    if (g_heroCharacter && x >= 145 && x < 625) {
        const bool first = y >= 2 && y < 24, second = y >= 27 && y < 49;
        if ((first || second) && StateIconHover(*this, *g_heroCharacter, true, first, (x - 145) / 24, first ? 0 : 1))
            return 1;
    }
    if (IsTargetValid()) {
        CCharacter* t = g_targetCharacter;
        if (In(x, y, 357, 0, 469, 28)) {
            CancelNonSticky(*this);
            return 1;
        }
        if (t == g_heroCharacter && g_hero) t->m_rankMarks = g_hero->m_infoValue;
        int width = 0;
        const int rank = GetRankMarksWidth(t, &width);
        if (In(x, y, 357, 30, 357 + width, 42)) {
            CancelNonSticky(*this);
            Anchor(*this, 80, 80, 417);
            char text[CHoverBox::kTextSize];
            FormatLanguageLine(text, sizeof text, kRankLine, "%d", rank);
            SetHoverText(*this, DisplayText(text));
            return 1;
        }
        const int w = lockWidth;
        const bool first = y >= 0 && y < 16, second = y >= 19 && y < 35;
        if (x >= w + 357 && x < w + 717 && (first || second) &&
            StateIconHover(*this, *t, false, first, (x - w - 357) / 18, first ? 2 : 3))
            return 1;
    }
    if (!m_blinded && MinimapHover(x, y)) return 1;
    // The chat line's place follows the chat area's slide.
    if (m_chatEdit && !m_chatEdit->m_focused && m_chatKeepsFocus && x > m_chatEdit->m_x &&
        x < m_chatEdit->m_x + m_chatEdit->m_width && y > m_chatEdit->m_y && y < m_chatEdit->m_y + m_chatEdit->m_height) {
        ClearInputFocus();
        m_chatEdit->m_focused = 1;
        return 1;
    }
    if (CMultiImageButton* tip = LevelTipAt(*this, x, y)) {
        CancelNonSticky(*this);
        Hover(tip, wParam, lParam);
        LeftTooltip(*this, *tip);
        return 1;
    }
    if (const int i = MenuColumnRowAt(*this, x, y); i >= 0) {
        CButtonBase* b = m_menuColumn[i];
        CancelNonSticky(*this);
        // The column holds the menu's two-image buttons.
        if (m_menuButtons[i] == b)
            Hover(m_menuButtons[i], wParam, lParam);
        else
            b->OnMouseOver(wParam, lParam);
        LeftTooltip(*this, *b);
        return 1;
    }
    if (CImageButton* b = LowerBarButtonAt(*this, x, y)) {
        CancelNonSticky(*this);
        Hover(b, wParam, lParam);
        LowerBarTooltip(*this, *b);
        return 1;
    }
    if (UpdateHudTooltip(x, y)) return 1;
    const CPicture& status = m_hudPictures[kHudHeroStatus];
    if (x < status.m_width && y < status.m_height) {
        if (status.m_data && status.m_sprite.IsCover(x, y)) CancelNonSticky(*this);
        return 1;
    }
    if (x >= 674 && y <= 20) {
        CancelNonSticky(*this);
        SetHoverText(*this, g_hero ? g_hero->m_mapName : "");
        Anchor(*this, m_y + 28, m_y + 28, 700);
        // The map's name clear of the strip it is shown for and of the minimap's buttons.
        if (m_hoverBox) m_hoverBox->SetAvoid(674, 0, 799, 20);
        AddMinimapNeighbours(*this, nullptr);
        return 1;
    }
    // While a held button walks the hero, the walk follows the mouse.
    if (g_hero && g_hero->m_heldButtonWalk == 1) {
        ClickToWalk(x, y);
        if (m_cursor && (m_cursor->m_mode == 61 || m_cursor->m_mode == 27)) m_cursor->CancelMode();
        return 1;
    }
    return SceneHover(*this, x, y);
}

const void* CWinGame::LayerAt(int x, int y) const {
    // The modal boxes and the maps take every move while they are open.
    if (m_errorNoticeWnd && m_errorNoticeWnd->IsOpen()) return m_errorNoticeWnd;
    if (m_quitWnd && m_quitWnd->IsOpen()) return m_quitWnd;
    if (m_worldMapWnd && m_worldMapWnd->IsOpen()) return m_worldMapWnd;
    if (m_dakWnd && m_dakWnd->IsOpen()) {
        if (m_talkWnd && m_talkWnd->IsOpen() && m_talkWnd->HitTest(x, y)) return m_talkWnd;
        return m_dakWnd;
    }
    if (const CPopupMenu* menu = PopupMenuUnder(x, y)) return menu;
    for (int i = 0; i < m_openWindowCount && i < kOpenWindows; ++i) {
        CWidget* w = m_openWindows[i];
        if (!w || !w->IsOpen() || !w->HitTest(x, y) || (m_petBarPass && w == m_petCmdWnd)) continue;
        return w;
    }
    return nullptr;
}

void CWinGame::KeepHoverBoxToPointer() {
    CHoverBox* box = m_hoverBox;
    if (!box) return;
    // Until the next move the pointer stays where that move left it.
    if (LayerAt(m_pointerX, m_pointerY) != m_pointerLayer) {
        box->Clear();
        return;
    }
    if (m_pointerLayer || !m_hoverTipButton || !box->m_text[0]) return;
    const HudTip tip = HudTipAt(*this, m_pointerX, m_pointerY);
    box->Clear();
    m_hoverTipButton = nullptr;
    if (tip.button) tip.show(*this, *tip.button);
}

void PinChatItemLink(CWinGame& game, int x, int y, int kind, int itemId) {
    game.m_pinnedTipShown = 1;
    game.m_pinnedTipX = x;
    game.m_pinnedTipY = y;
    if (itemId == game.m_pinnedTipItemId) return;
    game.m_pinnedTipItemId = itemId;
    std::memset(game.m_pinnedTipText, 0, sizeof game.m_pinnedTipText);
    SendGameLine("desc %d %x#%c%c", kind, unsigned(itemId));
}

int CWinGame::MinimapHover(int x, int y) {
    const bool picture = Loaded(m_mapPicture);
    if (m_minimapShown != 1 || !(picture || m_workBitmap160.IsValid()) || !In(x, y, 670, 27, 793, 151)) return 0;
    CancelNonSticky(*this);
    // The view is hit where it is drawn.
    const int v = m_roundMask.GetW(), left = MinimapViewLeft();
    const int dx = std::abs(x - (left + v / 2)), dy = std::abs(y - (14 + v / 2));
    if (v * v < 4 * (dx * dx + dy * dy)) return 1;
    const int wp = (picture ? m_mapPicture.m_width : m_workBitmap160.GetW()) - 100;
    const int hp = (picture ? m_mapPicture.m_height : m_workBitmap160.GetH()) - 100;
    const int gw = m_map.m_cellWidth > 0 ? m_map.m_cellWidth : 1, gh = m_map.m_cellHeight > 0 ? m_map.m_cellHeight : 1;
    const float sx = float(wp) / float(gw), sy = float(hp) / float(gh);
    // The image's offset in the viewport: the hero's dot in the middle.
    const CCharacter* hc = g_heroCharacter;
    const int ox = v / 2 - (hc ? 50 + int(hc->cur_x * double(wp) / gw) : 50);
    const int oy = m_roundMask.GetH() / 2 - (hc ? 50 + int(hp - hc->cur_y * double(hp) / gh) : hp + 50);
    const int t = oy + 14 + hp;
    auto hit = [&](int cx, int cy, int* hx, int* hy) {
        const float fx = float(ox + left) + sx * float(cx) + 50.0f;
        const float fy = float(t) - sy * float(cy) + 50.0f;
        *hx = int(fx);
        *hy = int(fy);
        return float(x) >= fx - 4 && float(x) <= fx + 4 && float(y) >= fy - 4 && float(y) <= fy + 4;
    };
    int hx = 0, hy = 0;
    for (int i = 0; i < m_map.m_positionCount && i < CMapGrid::kMaxPositions; ++i) {
        const MapPosition& p = m_map.m_positions[i];
        if (!hit(p.x, p.y, &hx, &hy)) continue;
        Anchor(*this, hy + 25, hy + 25, hx);
        char text[sizeof p.name + 1] = {};
        std::memcpy(text, p.name, sizeof p.name);
        SetHoverText(*this, DisplayText(text));
        return 1;
    }
    if (g_hero)
        for (int i = 0; i < CHero::kPets; ++i) {
            HeroPetRecord& pet = g_hero->m_pets[i];
            if (pet.id() == 0) continue;
            if (pet.values[HeroPetRecord::kState] == 2) pet.values[HeroPetRecord::kMapId] = g_hero->m_mapId;
            if (pet.values[HeroPetRecord::kMapId] != g_hero->m_mapId) continue;
            if (!hit(pet.values[HeroPetRecord::kCellX], pet.values[HeroPetRecord::kCellY], &hx, &hy)) continue;
            Anchor(*this, hy + 25, hy + 25, hx);
            char text[HeroPetRecord::kNameSize + 1] = {};
            std::memcpy(text, pet.name(), HeroPetRecord::kNameSize);
            SetHoverText(*this, DisplayText(text));
            return 1;
        }
    if (m_teamRoster)
        for (int m = 0; m < CTeamRoster::kMembers && m_teamRoster->m_memberId[m] != 0; ++m) {
            if (m_teamRoster->m_posX[m] + m_teamRoster->m_posY[m] <= 0) continue;
            if (!hit(m_teamRoster->m_posX[m], m_teamRoster->m_posY[m], &hx, &hy)) continue;
            Anchor(*this, hy + 25, hy + 25, hx);
            char text[CTeamRoster::kNameBytes + 1] = {};
            std::memcpy(text, m_teamRoster->m_name[m], CTeamRoster::kNameBytes);
            SetHoverText(*this, text);
            return 1;
        }
    return 1;
}
