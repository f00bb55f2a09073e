/*
 * Lets the player try hair on a figure and pick a head picture, then sends both to the server as
 * one request. Show copies the hero's looks and turns his hair and head codes into indexes, kept
 * also as the opening choice. The arrow handlers find the window through g_winGame and step the
 * indexes; OnSave compares them with the opening ones before it sends. The indexes match the hero
 * only after Show(true), since Reset sets both to 1.
 */
#include "client/character/hair_change_wnd.h"

#include <cstdio>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/character/look_wnd.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/ui/dialog_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"

namespace {

constexpr int kHairChangePreviewMode = 1;
constexpr int kDefaultBody = 10001, kDefaultWeapon = 60;

CHairChangeWnd* Window() { return g_winGame ? g_winGame->m_hairChangeWnd : nullptr; }

// One arrow step through `count` choices; the remainder keeps the sign of signed division, so
// an index below the range comes into it from its own side.
int Step(int index, int step, int count) { return step < 0 ? (index + count - 1) % count : (index + 1) % count; }

void Notice(int line) {
    if (g_dialogServices.showNotice) g_dialogServices.showNotice(LanguageLine(line));
}

}  // namespace

CHairChangeWnd::CHairChangeWnd(void*, int, int, int, int) {
    {
        CWindowPacks packs("menu/HairChange.dat");
        LoadBackground("menu/HairChange/back.tcb");
        m_cancelButton = AddButton(245, 265, "menu/HairChange/cancel.tca", nullptr, OnCancelClick);
        m_saveButton = AddButton(85, 265, "menu/HairChange/save.tca", nullptr, OnSaveClick);
        m_headLeftButton = AddButton(18, 143, "menu/HairChange/left.tca", nullptr, OnHeadLeftClick);
        m_headRightButton = AddButton(115, 143, "menu/HairChange/Right.tca", nullptr, OnHeadRightClick);
        m_hairLeftButton = AddButton(18, 176, "menu/HairChange/left.tca", nullptr, OnHairLeftClick);
        m_hairRightButton = AddButton(115, 176, "menu/HairChange/Right.tca", nullptr, OnHairRightClick);
        m_turnLeftButton = AddButton(226, 230, "menu/HairChange/left.tca", nullptr, TurnLeftClick<Window>);
        m_turnRightButton = AddButton(250, 230, "menu/HairChange/Right.tca", nullptr, TurnRightClick<Window>);
        m_closeButton = AddButton(324, 10, "menu/HairChange/close.tca", nullptr, OnCancelClick);
    }
    m_open = 0;
    m_sex = 0;
    // A full default look, since the figure is loaded here without a hero; Show later puts the
    // hero's looks over it.
    CCharacter& f = *m_figure;
    f.is_trans = -1;
    f.iFlag = CCharacter::kPerson;
    f.weapon = kDefaultWeapon;
    f.m_previewMode = kHairChangePreviewMode;
    f.cloth = kDefaultBody;
    f.action = 1;
    f.LoadAnimation();
    m_headIndex = 0;
    // The head pictures are the character creation's.
    WFile::OpenDataFile("menu/newlogin.dat");
    char path[64];
    // File numbers start at 1 and indexes at 0, so index 4 loads GG5.tcb and MM5.tcb. Draw takes
    // row 1 for sex 2 and row 0 otherwise.
    for (int i = 0; i < kHeads; ++i) {
        std::snprintf(path, sizeof path, "menu/newlogin/GG/GG%d.tcb", i + 1);
        m_heads[0][i].LoadTcb(path);
        std::snprintf(path, sizeof path, "menu/newlogin/MM/MM%d.tcb", i + 1);
        m_heads[1][i].LoadTcb(path);
    }
    WFile::CloseDataFile("menu/newlogin.dat");
    Reset(0);
}

int CHairChangeWnd::Reset(int) {
    m_open = 0;
    SetX((800 - m_width) / 2);
    SetY((600 - m_height) / 2);
    m_hairCount = kHairs;
    m_headIndex = 1;
    m_hairIndex = 1;
    m_headCount = kHeads;
    return 1;
}

void CHairChangeWnd::Show(bool open) {
    m_open = open ? 1 : 0;
    // Runs on closing as well as opening, after m_open has its new value.
    if (g_dialogServices.updateWindowStack) g_dialogServices.updateWindowStack(this);
    m_dirty = 1;
    if (!open) return;
    CCharacter& f = *m_figure;
    // Without a hero character the figure keeps the looks it already wears.
    if (const CCharacter* hero = g_heroCharacter) {
        f.weapon = hero->weapon;
        f.weaponlevel = hero->weaponlevel;
        f.cloth = hero->cloth;
        f.hair = hero->hair;
    }
    f.m_previewMode = kHairChangePreviewMode;
    f.action = 1;
    f.LoadAnimation();
    m_headCount = kHeads;
    m_hairCount = kHairs;
    DialogPlaySound(kWindowOpenSound);
    m_sex = g_hero ? g_hero->m_sex : 0;
    // The reverse of Code: hair 3 and hair 1003 both give index 2. A hair of 0 gives -1, which one
    // arrow click brings into range, to 0 on the right or 6 on the left.
    m_hairIndex = f.hair % 1000 - 1;
    // The hero character's head value, a code of the same form; the head record (162/12)
    // stores it in the character's group id.
    m_headIndex = (g_heroCharacter ? g_heroCharacter->m_groupId : 0) % 1000 - 1;
    // OnSave measures changes against these two, so they are taken once both indexes are set.
    m_openHairIndex = m_hairIndex;
    m_openHeadIndex = m_headIndex;
}

int CHairChangeWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

void CHairChangeWnd::StepHead(int step) {
    if (m_headCount <= 0) return;
    // Wraps at both ends: with 5 heads, right from 4 gives 5 % 5 = 0 and left from 0 gives 4 % 5 =
    // 4. The figure is not touched; Draw picks the new picture.
    m_headIndex = Step(m_headIndex, step, m_headCount);
}

void CHairChangeWnd::StepHair(int step) {
    if (m_hairCount <= 0) return;
    m_hairIndex = Step(m_hairIndex, step, m_hairCount);
    m_figure->hair = Code(m_hairIndex);
    m_figure->LoadAnimation();
}

void CHairChangeWnd::OnSave() {
    // Tests the body copied when the window opened, not the hero's present one.
    if (m_figure->cloth < kFirstPlayerBody) return Notice(kTransformedLine);
    if (m_headIndex == m_openHeadIndex && m_hairIndex == m_openHairIndex) return Notice(kNoChangeLine);
    char line[48];
    // For sex 2, head index 2 and hair index 0 send "sculpt 1 1003 1001". Even two numbers of full
    // int width fit in 48 bytes, so n is the length really written.
    const int n = std::snprintf(line, sizeof line, "sculpt 1 %d %d\r\n", Code(m_headIndex), Code(m_hairIndex));
    SendCommand(line, n);
    Show(false);
}

void CHairChangeWnd::OnCancelClick() {
    if (CHairChangeWnd* w = Window()) w->Show(false);
}
void CHairChangeWnd::OnSaveClick() {
    if (CHairChangeWnd* w = Window()) w->OnSave();
}
void CHairChangeWnd::OnHeadLeftClick() {
    if (CHairChangeWnd* w = Window()) w->StepHead(-1);
}
void CHairChangeWnd::OnHeadRightClick() {
    if (CHairChangeWnd* w = Window()) w->StepHead(1);
}
void CHairChangeWnd::OnHairLeftClick() {
    if (CHairChangeWnd* w = Window()) w->StepHair(-1);
}
void CHairChangeWnd::OnHairRightClick() {
    if (CHairChangeWnd* w = Window()) w->StepHair(1);
}

void CHairChangeWnd::Draw(WCanvas& canvas) {
    DrawButtons(canvas);
    // A head index outside the pictures (a head value the set does not have) shows no head
    // until an arrow brings it into range.
    if (m_headIndex >= 0 && m_headIndex < kHeads) {
        CPicture& head = m_heads[m_sex == 2 ? 1 : 0][m_headIndex];
        if (head.m_data) {
            head.m_sprite.SetUserData(255);
            canvas.SetPos(m_x + 46, m_y + 55).Draw(head.m_sprite, kDrawOpaque);
        }
    }
    if (m_figure) m_figure->DrawAt(canvas, m_x + 248, m_y + 200, nullptr);
    DrawBackground(canvas);
}
