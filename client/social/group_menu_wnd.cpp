/*
 * Shows a group's teams in a grid and lets a leader act on one member. SetMember fills m_teams
 * from server records, PlaceAt turns a mouse point into a team and a member, and Draw lays out the
 * same grid from the indexes. A press goes through SelectAt, which sets the selection that
 * MayExpel, MayLeave, Expel and Leave read through SelectedId. Expel and Leave just send a line
 * and leave m_teams as it is. An id of 0 marks an empty place throughout.
 */
#include "client/social/group_menu_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"
#include "client/shell/language_text.h"
#include "client/social/send_line.h"
#include "client/ui/coloured_text.h"
#include "client/ui/main_window_text.h"
#include "client/ui/popup_menu.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr int kMenuItemHeight = 17;
constexpr int kNameX = 50, kValueX = 204;
constexpr int kLineExpel = 322, kLineLeave = 323;
enum MenuActionKind : int { kActionExpel = 1, kActionLeave = 2 };
// "While in a group, slain monsters give no experience or potential."
constexpr char kGroupNotice[] =
    "\xB4\xA6\xD4\xDA\xCD\xC5\xB6\xD3\xD6\xD0\xA3\xAC\xCF\xFB\xC3\xF0\xB9\xD6\xCE\xEF\xCE\xDE\xB7\xA8\xBB\xF1\xB5\xC3"
    "\xBE\xAD\xD1\xE9\xBA\xCD\xC7\xB1\xC4\xDC\xA1\xA3";

// The button callbacks are plain functions with no window argument, so they look the window up
// here and do nothing when it is null.
CGroupMenuWnd* Self() { return g_winGame ? g_winGame->m_groupMenuWnd : nullptr; }
int32_t HeroRealId() { return g_heroCharacter ? g_heroCharacter->real_id : 0; }

void OnClose() {
    if (CGroupMenuWnd* w = Self()) w->Show(false);
}
void OnLeave() {
    if (CGroupMenuWnd* w = Self()) w->Leave();
}
void OnExpel() {
    if (CGroupMenuWnd* w = Self()) w->Expel();
}

}  // namespace

CGroupMenuWnd::CGroupMenuWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/groupmenu.dat");
        LoadBackground("menu/groupmenu/back.tcb");
        m_selBar.LoadTcb("menu/groupmenu/sel.tcb");
        AddButton(450, 10, "menu/groupmenu/close.tca", nullptr, OnClose);
        AddButton(21, 10, "menu/groupmenu/help.tca", nullptr, nullptr);
        m_leaveButton = AddButton(316, 387, "menu/groupmenu/deviate.tca", nullptr, OnLeave);
        m_expelButton = AddButton(407, 387, "menu/groupmenu/inviteaway.tca", nullptr, OnExpel);
        m_menu = new CPopupMenu(this, 1);
        m_menu->m_itemHeight = kMenuItemHeight;
    }
    CentreInGameArea();
    // Reset writes through m_menu, so it can run only after the menu has been made.
    Reset(0);
}

CGroupMenuWnd::~CGroupMenuWnd() { delete m_menu; }

int CGroupMenuWnd::Reset(int) {
    m_open = 0;
    m_selTeam = m_selMember = -1;
    m_menu->m_open = 0;
    return 1;
}

void CGroupMenuWnd::ClearTeams() { std::memset(m_teams, 0, sizeof m_teams); }

void CGroupMenuWnd::OnShow(bool open) {
    if (!open) {
        m_menu->m_open = 0;
        return;
    }
    m_leaveButton->SetEnabled(false);
    m_expelButton->SetEnabled(false);
    m_selTeam = m_selMember = -1;
    ClearTeams();
}

// A record for a known id overwrites that member in place; a new id takes the first place with id
// 0. After 11, 12 and 13, a second record for 12 goes to place 1 again. The order counts in the
// first team, whose place 0 MayExpel takes as the group's leader.
void CGroupMenuWnd::SetMember(const CRecordReader& data) {
    const int number = data.U8(0);
    // The record counts teams from 1, so 1 to 8 become indexes 0 to 7, and 0 or 9 is dropped.
    if (number < 1 || number > kTeams) return;
    Team& team = m_teams[number - 1];
    const int32_t id = data.I32(1);
    int place = -1;
    for (int i = 0; i < kMembers && place < 0; ++i)
        if (team.id[i] == id) place = i;
    for (int i = 0; i < kMembers && place < 0; ++i)
        if (team.id[i] == 0) place = i;
    if (place < 0) return;   // five other members already
    team.id[place] = id;
    team.value[place] = data.I32(5);
    std::memset(team.name[place], 0, kNameSize);
    data.CopyText(9, team.name[place], kNameSize);
    m_dirty = 1;
}

void CGroupMenuWnd::RequestInfo() {
    ClearTeams();
    SendSocialLine("team gInfo %d", HeroRealId());
    m_dirty = 1;
}

bool CGroupMenuWnd::PlaceAt(int x, int y, int* team, int* member) {
    if (y < kGridTop || y > kGridBottom) return false;
    int column;
    if (x >= kColumn0Left && x <= kColumn0Right)
        column = 0;
    else if (x >= kColumn1Left && x <= kColumn1Right)
        column = 1;
    else
        return false;
    // For x 300 and y 140 the column is 1, the band 110 / 89 = 1 and the place 21 / 17 = 1, which
    // gives team 5, member 1. At the lowest row, y 380, the band is 350 / 89 = 3, so the team
    // index stays within 0 to 7.
    const int band = (y - kGridTop) / kBandHeight;
    const int place = (y - kGridTop) % kBandHeight / kPlaceHeight;
    // The last pixels of a band lie under its fifth place: they belong to that place, never to a
    // sixth one.
    *team = band + 4 * column;
    *member = place < kMembers ? place : kMembers - 1;
    return *team < kTeams;
}

bool CGroupMenuWnd::SelectAt(int x, int y) {
    int team = 0, member = 0;
    if (!PlaceAt(x, y, &team, &member)) return false;
    // The old selection goes before the place is tested, so a press on an empty place deselects,
    // while a point outside the grid has already returned and changes nothing.
    m_selTeam = m_selMember = -1;
    m_leaveButton->SetEnabled(false);
    m_expelButton->SetEnabled(false);
    m_dirty = 1;
    if (m_teams[team].id[member] == 0) return false;
    m_selTeam = team;
    m_selMember = member;
    return true;
}

// The selection is a place, not an id: once ClearTeams has run, the same place gives 0 until a
// record fills it again. 0 therefore stands for no selection and for an empty place alike.
int32_t CGroupMenuWnd::SelectedId() const {
    if (m_selTeam < 0 || m_selTeam >= kTeams || m_selMember < 0 || m_selMember >= kMembers) return 0;
    return m_teams[m_selTeam].id[m_selMember];
}

// The hero must lead a team and hold place 0 of team 0, and the target must be someone else. With
// hero 11 in that place, selecting 12 allows it and selecting 11 does not.
bool CGroupMenuWnd::MayExpel() const {
    const int32_t self = HeroRealId();
    const int32_t id = SelectedId();
    return g_hero && g_hero->m_teamLeader && id != 0 && self != 0 && m_teams[0].id[0] == self && id != self;
}

bool CGroupMenuWnd::MayLeave() const {
    const int32_t id = SelectedId();
    return g_hero && g_hero->m_teamLeader && id != 0 && id == HeroRealId();
}

void CGroupMenuWnd::Leave() {
    m_menu->m_open = 0;
    if (const int32_t id = SelectedId()) SendSocialLine("team gl %d", id);
}

void CGroupMenuWnd::Expel() {
    m_menu->m_open = 0;
    if (const int32_t id = SelectedId()) SendSocialLine("team g- %d", id);
}

void CGroupMenuWnd::MenuAction(int action) {
    if (action == kActionExpel)
        Expel();
    else if (action == kActionLeave)
        Leave();
}

int CGroupMenuWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (SelectAt(x, y)) {
        m_expelButton->SetEnabled(MayExpel());
        m_leaveButton->SetEnabled(MayLeave());
        return 1;
    }
    // SelectAt returns false both for an empty place and for a point off the grid. PlaceAt tells
    // them apart, so an empty place takes the press and other points go to the base window.
    int team = 0, member = 0;
    if (PlaceAt(x, y, &team, &member)) return 1;
    return CGameWindow::OnLButtonDown(wParam, lParam);
}

int CGroupMenuWnd::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    int team = 0, member = 0;
    if (!PlaceAt(x, y, &team, &member)) return CGameWindow::OnRButtonDown(wParam, lParam);
    m_menu->Clear();
    if (!SelectAt(x, y)) return 1;
    const auto add = [this](int line, int action) {
        if (m_menu->m_count >= CPopupMenu::kMaxItems) return;
        m_menu->m_callbacks[m_menu->m_count] = PopupMethod<CGroupMenuWnd, &CGroupMenuWnd::MenuAction>();
        m_menu->m_args[m_menu->m_count] = action;
        m_menu->AddItem(DisplayText(const_cast<char*>(LanguageLine(line))), 0);
    };
    // The two tests exclude each other, one needing another member's id and the other the hero's
    // own, so the menu gets at most one line.
    if (MayExpel()) add(kLineExpel, kActionExpel);
    if (MayLeave()) add(kLineLeave, kActionLeave);
    if (m_menu->m_count > 0) {
        m_menu->m_lastWindow = nullptr;
        m_menu->OpenAt(MouseX(lParam), MouseY(lParam));
    }
    return 1;
}

void CGroupMenuWnd::Draw(WCanvas& canvas) {
    m_menu->Draw(canvas);
    DrawButtons(canvas);
    if (CMainWindowText* text = MainWindowText()) {
        char value[16];
        for (int t = 0; t < kTeams; ++t) {
            const Team& team = m_teams[t];
            // The reverse of PlaceAt: team 5 is column 1, row 1, and its member 1 is drawn at 30 +
            // 89 + 17 = 136 below the window's top, within the 17 pixels that map back to that
            // place.
            const int column = t / 4, row = t % 4;
            for (int m = 0; m < kMembers; ++m) {
                if (team.id[m] == 0) continue;
                const bool selected = t == m_selTeam && m == m_selMember;
                const int colour = selected ? kWhite : kBlack;
                const int y = m_y + kGridTop + kBandHeight * row + kPlaceHeight * m;
                char name[kNameSize];
                // DisplayText takes a writable pointer, so it gets a copy and the stored name
                // stays as received.
                CopyTextCut(name, sizeof name, team.name[m]);
                text->DrawText(m_x + kNameX + kColumnStep * column, y, DisplayText(name), colour, 0, false);
                std::snprintf(value, sizeof value, "%d", int(team.value[m]));
                text->DrawText(m_x + kValueX + kColumnStep * column, y, value, colour, 0, false);
                if (selected && m_selBar.m_data) {
                    m_selBar.m_sprite.SetUserData(255);
                    canvas.SetPos(m_x + kNameX + kColumnStep * column - 4, y + kPlaceHeight - 2)
                        .Draw(m_selBar.m_sprite, kDrawOpaque);
                }
            }
        }
        text->DrawTextWrapped(m_x + 36, m_y + 389, kGroupNotice, kWhite, 270, false, true, false, nullptr);
    }
    DrawBackground(canvas);
}

void ToggleGroupMenuWnd() {
    CWinGame* game = g_winGame;
    if (!game) return;
    if (!game->m_groupMenuWnd) game->m_groupMenuWnd = new CGroupMenuWnd(nullptr, 0, 0, 0, 0);
    CGroupMenuWnd* w = game->m_groupMenuWnd;
    if (w->IsOpen()) {
        w->Show(false);
        return;
    }
    w->Show(true);
    SendSocialLine("team gInfo %d", HeroRealId());
}
