/*
 * Drives a bar of nine buttons that turns mouse input into text commands for the hero's pets and
 * draws the bar's state. Left and right clicks reach the Command and Send methods through static
 * callbacks that look the bar up again, and ForCommandedPets picks the pet entries that get a
 * line. LoadSkillIcons fills m_skillIndex from the summoned pet's skills, and clicks, hover and
 * drawing later go through SlotSkill to turn a slot back into a skill. The hide and show clicks
 * set flags that StepSlide works off one step per call, and m_hidden then shuts off all input and
 * drawing but the toggle button's.
 */
#include "client/character/pet_cmd_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/character/person_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/character/pet_record.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_button.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

namespace {

constexpr int kRed = 0xFF0000;
constexpr int kBlack = 0x000000;
constexpr int kButtonSize = 33;
constexpr int kButtonAlpha = 200;
constexpr int kGroundMode = 14;   // the cursor waits for a ground cell
constexpr int kTargetMode = 2;    // the cursor waits for a character

// Places one button: x counts from the bar's left edge, and y is fixed at 1 for the whole row.
struct ButtonPlace {
    int x;
    const char* image;   // null: the shared blank frames (a skill button)
    int tooltipLine;     // 0: none
    bool hotKey;         // the tooltip names its function key
};
// The rows must stay in the order of the Button enum, because the constructor and Draw index this
// table by button number. The x values follow 1 + 36 * i, so skill button 3 sits at 109, one pixel
// inside the skill area that starts at kSkillX.
constexpr ButtonPlace kPlaces[CPetCmdWnd::kButtonCount] = {
    {1, "menu/petcmd/attack.tca", 638, true},    {37, "menu/petcmd/follow.tca", 639, true},
    {73, "menu/petcmd/wait.tca", 640, false},    {109, nullptr, 0, false},
    {145, nullptr, 0, false},                    {181, nullptr, 0, false},
    {217, "menu/petcmd/attmode.tca", 641, false}, {253, "menu/petcmd/defmode.tca", 642, false},
    {289, "menu/petcmd/pasmode.tca", 643, false},
};

// Looked up anew at each use, so a callback that fires while there is no game window or no bar
// does nothing.
CPetCmdWnd* Bar() { return g_winGame ? g_winGame->m_petCmdWnd : nullptr; }
// The HUD is raised while the game screen's lower bar is in view (it slides the bar along).
bool HudRaised() { return g_winGame && g_winGame->m_barShown; }
// The lower bar is sliding away: the bar moves with it and takes no hide or show meanwhile.
bool HudLowering() { return g_winGame && g_winGame->m_barSlideOut; }

// snprintf cuts a line at 127 characters, which would also lose its closing line end. The formats
// used here stay far below that.
void SendLine(const char* format, auto... args) {
    char line[128];
    std::snprintf(line, sizeof line, format, args...);
    DialogSendCommand(line);
}

// The pet entries a command goes to: none without a selected pet, every pet in entry order
// with all selected, else the selected one.
template <class F>
void ForCommandedPets(F&& command) {
    CHero* hero = g_hero;
    if (!hero) return;
    // The selection is read once, so the whole command works on one choice even if sending a line
    // were to change it.
    const int selected = hero->m_selectedPet;
    if (selected == CHero::kNoPet) return;
    if (selected == CHero::kAllPets) {
        // Bounded by the array size as well as by the count, so a count above kPets can't run past
        // m_pets.
        for (int i = 0; i < hero->m_petCount && i < CHero::kPets; ++i) command(hero->m_pets[i]);
    } else if (selected >= 0 && selected < CHero::kPets) {
        command(hero->m_pets[selected]);
    }
}

unsigned PetId(const HeroPetRecord& pet) { return static_cast<unsigned>(pet.id()); }
// k picks the pet's own command code: 0 attack, 1 follow, 2 wait. The codes come from the pet's
// entry, so two pets may be sent different numbers for the same button.
int Code(const HeroPetRecord& pet, int k) { return pet.values[HeroPetRecord::kCommands + k]; }
int HeroNumber() { return g_heroCharacter ? g_heroCharacter->real_id : 0; }

// The selected character when it is still the one selected and alive.
CCharacter* LiveTarget() {
    CCharacter* c = g_selectedCharacter;
    // The pointer and the id are compared separately, so an object that now carries another id
    // than the one selected is refused.
    if (!c || c->id <= 0 || c->id != g_selectedCharacterId || c->if_die) return nullptr;
    return c;
}

void DrawShadowed(int x, int y, const char* text) {
    if (CMainWindowText* t = MainWindowText()) {
        t->DrawTextWrapped(x, y, text, kRed, 0, false, false, false, nullptr);
        t->DrawTextWrapped(x + 1, y + 1, text, kBlack, 0, false, false, false, nullptr);
    }
}

// An animation without frames or an n out of range draws nothing, so callers may pass a computed
// frame number unchecked. The alpha is stored in the frame itself, which is why it is set again
// before each draw.
void DrawFrame(WCanvas& canvas, CAnimation& anim, int n, int x, int y, int alpha = 255) {
    if (!anim.m_frames || n < 0 || n >= anim.m_frameCount) return;
    anim.m_frames[n].SetUserData(alpha);
    canvas.SetPos(x, y).Draw(anim.m_frames[n], kDrawBlend);
}

// The button actions (run on the bar through the buttons' callbacks).
template <void (CPetCmdWnd::*Command)()>
int BarAction(void*, int, int) {
    // The method is a template argument, so each instance is a plain function that fits the
    // callback type and needs no object passed in.
    if (CPetCmdWnd* b = Bar()) (b->*Command)();
    return 1;
}
// The mode number is fixed at compile time, and the instance finds the bar when it is clicked.
template <int Mode>
int ModeRightClick(void*, int, int) {
    if (CPetCmdWnd* b = Bar()) b->CommandMode(Mode);
    return 1;
}

}  // namespace

// The arguments are ignored: position and size come from Reset at the end, which must follow
// LoadBackground because it takes the size from the background picture.
CPetCmdWnd::CPetCmdWnd(void*, int, int, int, int) {
    {
        // Lives to the end of the inner block, so the bar's own images load while it exists, and
        // it is gone before Reset loads the skill pictures.
        CWindowPacks packs("menu/petcmd.dat");
        m_blank.LoadTca("menu/petcmd/blank.tca");
        for (int i = 0; i < kButtonCount; ++i) {
            const ButtonPlace& p = kPlaces[i];
            // The three skill buttons share m_blank, so it is loaded before the loop and has to
            // outlive them. The cast gives both branches of the conditional a common pointer type.
            CUiImageButton* b = p.image ? static_cast<CUiImageButton*>(new CUiFileImageButton(this, p.x, 1, kButtonSize, kButtonSize, p.image, nullptr, 0))
                                        : new CUiSharedImageButton(this, p.x, 1, kButtonSize, kButtonSize, &m_blank, nullptr, 0);
            if (p.tooltipLine) {
                // Holds 19 bytes and the terminator, and longer text is cut. With a key suffix
                // such as "(F1)" taking 4 bytes, 15 remain for the name.
                char tip[20];
                if (p.hotKey)
                    std::snprintf(tip, sizeof tip, "%s(F%d)", LanguageLine(p.tooltipLine), i == kAttack ? 1 : 2);
                else
                    std::snprintf(tip, sizeof tip, "%s", LanguageLine(p.tooltipLine));
                b->SetTooltip(DisplayText(tip));
            }
            m_cmdButtons[i] = b;
        }
        // Follow and wait get two callbacks: the one given to Set sends the code with the hero's
        // number, the one given to SetMethod sends the bare code and changes the pet's state.
        // Attack has just the first kind, the mode buttons just the second.
        m_cmdButtons[kAttack]->CMemberCallback::Set(BarAction<&CPetCmdWnd::CommandAttack>, 0);
        m_cmdButtons[kFollow]->CMemberCallback::Set(BarAction<&CPetCmdWnd::CommandFollow>, 0);
        m_cmdButtons[kWait]->CMemberCallback::Set(BarAction<&CPetCmdWnd::CommandWait>, 0);
        m_cmdButtons[kFollow]->SetMethod(BarAction<&CPetCmdWnd::SendFollowCode>, 0);
        m_cmdButtons[kWait]->SetMethod(BarAction<&CPetCmdWnd::SendWaitCode>, 0);
        // These numbers are both what is sent and what is stored in kMode, and Draw maps them back
        // to the same buttons: 0 passive, 1 attack, 2 defend.
        m_cmdButtons[kAttackMode]->SetMethod(ModeRightClick<1>, 0);
        m_cmdButtons[kDefendMode]->SetMethod(ModeRightClick<2>, 0);
        m_cmdButtons[kPassiveMode]->SetMethod(ModeRightClick<0>, 0);
        LoadBackground("menu/petcmd/back0.tcb");
        // Hide and show lie at the same spot, 10 pixels above the bar's top. m_toggle says which
        // of them is drawn and clicked, so the two don't compete.
        m_hideButton = AddButton(4, -10, "menu/petcmd/hide.tca", nullptr, [] {
            if (CPetCmdWnd* b = Bar()) b->OnHideClick();
        }, LanguageLine(555));
        m_showButton = AddButton(4, -10, "menu/petcmd/show.tca", nullptr, [] {
            if (CPetCmdWnd* b = Bar()) b->OnShowClick();
        }, LanguageLine(644));
        m_toggle = m_hideButton;
        m_marker.LoadTca("menu/petcmd/sel.tca");
    }
    Reset(0);
}

CPetCmdWnd::~CPetCmdWnd() {
    // The buttons go in the destructor's body, before the members are destroyed, so m_blank still
    // exists while the skill buttons that share it are deleted.
    for (CUiImageButton*& b : m_cmdButtons) {
        delete b;
        b = nullptr;
    }
}

// ---- state ----------------------------------------------------------------------------------

int CPetCmdWnd::Reset(int) {
    m_open = 0;
    m_frame = 0;
    SetX(kHomeX);
    SetY(kRaisedY);
    // The background's height becomes the lower edge in HitTest, InBar and InSkillArea, so another
    // picture also changes where the bar takes clicks.
    m_width = m_background.m_width;
    m_height = m_background.m_height;
    for (int32_t& k : m_skillIndex) k = -1;
    // With the HUD lowered the bar sits 45 pixels lower.
    if (!HudRaised()) SetY(m_y + kLoweredShift);
    LoadSkillIcons();
    m_dirty = 1;
    return 1;
}

void CPetCmdWnd::Show(bool open) {
    if (open) {
        // Gives y 502 with the HUD raised and 547 with it lowered. Opening also drops a slide in
        // progress, since the flags and the counter would no longer fit the fresh position.
        SetY(HudRaised() ? kRaisedY : kRaisedY + kLoweredShift);
        m_hiding = m_showing = m_hidden = 0;
        m_slide = 0;
        m_toggle = m_hideButton;
    }
    CGameWindow::Show(open);
}

void CPetCmdWnd::Refresh() {
    if (g_hero && g_hero->m_petCount > 0) {
        // Show(true) puts the bar back in its unhidden place, so it is skipped for an open bar.
        // Otherwise each refresh would undo the player's hiding it.
        if (!m_open) Show(true);
    } else {
        Show(false);
    }
    LoadSkillIcons();
}

// The result points into the person window's own array and is fetched again for each use rather
// than kept, as the summoned pet can change between calls. The index is checked against both the
// count and the array size.
CPetRecord* CPetCmdWnd::SummonedPet() {
    CPersonWnd* person = g_winGame ? g_winGame->m_personWnd : nullptr;
    if (!person) return nullptr;
    const int k = person->m_summonedPet;
    if (k < 0 || k >= person->m_petCount || k >= CPersonWnd::kOwnPets) return nullptr;
    return &person->m_pets[k];
}

bool CPetCmdWnd::SummonedIsSelected() {
    // An index of -1 means no pet and is ruled out first, so it can't count as a match with an
    // equal selection value.
    return g_hero && g_hero->m_personPetIndex != -1 && g_hero->m_personPetIndex == g_hero->m_selectedPet;
}

bool CPetCmdWnd::IsPerformable(int32_t skillId) {
    // Both ranges include their ends. An empty entry with id 0 falls outside them, so
    // LoadSkillIcons needs no separate test for it.
    return (skillId >= 580016 && skillId <= 580029) || (skillId >= 581020 && skillId <= 581035);
}

// Packs the performable skills into the slots from the left and notes where each came from. If
// entries 0, 2 and 5 qualify, m_skillIndex becomes 0, 2, 5; further ones are left out once three
// slots are filled.
void CPetCmdWnd::LoadSkillIcons() {
    for (int s = 0; s < kSkillSlots; ++s) {
        // The old pictures are freed and the slots emptied before the pet is looked up, so without
        // a summoned pet the bar is left with no icons from the last one.
        if (m_iconLoaded[s]) m_skillIcons[s].Free();
        m_iconLoaded[s] = 0;
        m_skillIndex[s] = -1;
    }
    CPetRecord* pet = SummonedPet();
    if (!pet) return;
    int slot = 0;
    for (int k = 0; k < CPetRecord::kSkills && slot < kSkillSlots; ++k) {
        const int32_t id = pet->skills[k].skillId;
        if (!IsPerformable(id)) continue;
        CPersonWnd::LoadPetSkillPicture(m_skillIcons[slot], "menu/pic/petperform/%06d.tcb", id);
        m_iconLoaded[slot] = 1;
        m_skillIndex[slot] = k;
        ++slot;
    }
}

// ---- commands -------------------------------------------------------------------------------

void CPetCmdWnd::CommandAttack() {
    if (!g_hero || !g_hero->HasSelectedPet()) return;
    // Taken once before the loop and captured by value, so every commanded pet is sent at the same
    // character.
    CCharacter* target = LiveTarget();
    if (!target) return;
    // A player is named by real_id in decimal, any other character by id in hexadecimal followed
    // by #.
    ForCommandedPets([target](HeroPetRecord& pet) {
        if (target->is_player)
            SendLine("pet %x# %d %d\r\n", PetId(pet), Code(pet, 0), target->real_id);
        else
            SendLine("pet %x# %d %x#\r\n", PetId(pet), Code(pet, 0), static_cast<unsigned>(target->id));
    });
}

void CPetCmdWnd::CommandFollow() {
    // Sends the hero's number after the code and leaves the pet's stored state alone, unlike
    // SendFollowCode.
    ForCommandedPets([](HeroPetRecord& pet) { SendLine("pet %x# %d %d\r\n", PetId(pet), Code(pet, 1), HeroNumber()); });
}

void CPetCmdWnd::CommandWait() {
    ForCommandedPets([](HeroPetRecord& pet) { SendLine("pet %x# %d %d\r\n", PetId(pet), Code(pet, 2), HeroNumber()); });
}

void CPetCmdWnd::SendFollowCode() {
    ForCommandedPets([](HeroPetRecord& pet) {
        SendLine("pet %x# %d\r\n", PetId(pet), Code(pet, 1));
        // Stored at once without waiting for an answer. State 2 makes Draw put the marker on the
        // follow button, and 3, set by SendWaitCode, on the wait button.
        pet.values[HeroPetRecord::kState] = 2;
    });
}

void CPetCmdWnd::SendWaitCode() {
    ForCommandedPets([](HeroPetRecord& pet) {
        SendLine("pet %x# %d\r\n", PetId(pet), Code(pet, 2));
        pet.values[HeroPetRecord::kState] = 3;
    });
}

void CPetCmdWnd::CommandMode(int mode) {
    ForCommandedPets([mode](HeroPetRecord& pet) {
        SendLine("pet %x# mode %d\r\n", PetId(pet), mode);
        // Updates the local entry along with the line sent, so the marker moves to the new mode's
        // button at the next draw.
        pet.values[HeroPetRecord::kMode] = mode;
    });
}

// ---- hide and show --------------------------------------------------------------------------

void CPetCmdWnd::OnHideClick() {
    // A click during a slide is refused, so a slide runs to its end before the other can start.
    if (m_showing || m_hiding || m_hidden || HudLowering()) return;
    m_hiding = 1;
    // The button changes as the slide begins, while m_hidden is set at its end. The bar therefore
    // stays drawn on its way out, and the show button takes effect once it has arrived.
    m_toggle = m_showButton;
}

void CPetCmdWnd::OnShowClick() {
    if (m_showing || m_hiding || !m_hidden || HudLowering()) return;
    m_showing = 1;
    // Cleared at the start, so the bar is drawn and takes input while it slides back in.
    m_hidden = 0;
    m_toggle = m_hideButton;
}

// Moves the bar by one step per call. From 0 the counter reaches 60 after 15 steps of 4, and 15
// shifts of 3 pixels make 45, the same distance as kLoweredShift. Showing runs the same 15 steps
// back, so the bar returns to exactly where it started.
void CPetCmdWnd::StepSlide() {
    if (m_hiding) {
        m_slide += kSlideStep;
        ShiftY(kSlideShift);
        if (m_slide >= kSlideEnd) {
            m_slide = kSlideEnd;
            m_hiding = 0;
            m_hidden = 1;
        }
        m_dirty = 1;
    } else if (m_showing) {
        m_slide -= kSlideStep;
        ShiftY(-kSlideShift);
        if (m_slide <= 0) {
            m_slide = 0;
            m_showing = 0;
        }
        m_dirty = 1;
    }
}

// ---- geometry -------------------------------------------------------------------------------

bool CPetCmdWnd::HitTest(int x, int y) {
    // At the home place, with the HUD raised, this takes x 404 to 727 and y from 482 down. The 20
    // extra pixels at the top are needed because the toggle button sticks out above the bar.
    return x >= m_x && x <= m_x + kBarWidth && y >= m_y - kToggleReach && y <= m_y + m_height;
}

bool CPetCmdWnd::InBar(int x, int y) const {
    return x >= m_x && x <= m_x + kBarWidth && y >= m_y && y <= m_y + m_height;
}

bool CPetCmdWnd::InSkillArea(int x, int y) const {
    // With the bar at x 404 the area runs from 512 to 619, both included, which is three cells of
    // 36 pixels.
    return x >= m_x + kSkillX && x <= m_x + kSkillX + 3 * kSkillCell - 1 && y >= m_y && y <= m_y + m_height;
}

int CPetCmdWnd::SkillSlotAt(int x) const {
    // With the bar at 404, x 550 gives (550 - 512) / 36 = 1. The clamp means a position outside
    // the area still yields a valid slot, so callers test InSkillArea first.
    const int s = (x - (m_x + kSkillX)) / kSkillCell;
    return s < 0 ? 0 : s > kSkillSlots - 1 ? kSkillSlots - 1 : s;
}

CPetSkill* CPetCmdWnd::SlotSkill(int slot) const {
    CPetRecord* pet = SummonedPet();
    if (!pet || slot < 0 || slot >= kSkillSlots) return nullptr;
    // The slot number is not an index into the pet's skills; m_skillIndex translates it. The range
    // check also covers -1, the mark of an empty slot.
    const int k = m_skillIndex[slot];
    return k >= 0 && k < CPetRecord::kSkills ? &pet->skills[k] : nullptr;
}

// ---- input ----------------------------------------------------------------------------------

int CPetCmdWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam), y = MouseY(lParam);
    // Tested before m_hidden, since a hidden bar could otherwise not be brought back. Contains
    // takes coordinates relative to the bar.
    if (m_toggle && m_toggle->Contains(x - m_x, y - m_y)) {
        PressButton(m_toggle, wParam, lParam);
        return 1;
    }
    if (m_hidden) return 0;
    // The skill area is handled before the buttons and its result is final, so a left press there
    // isn't passed on to them.
    if (InSkillArea(x, y)) return UseSkill(x);
    for (CUiImageButton* b : m_cmdButtons)
        if (b && b->OnLButtonDown(wParam, lParam)) return 1;
    // A press between the buttons still counts as taken, which the caller learns from the 1.
    return InBar(x, y) ? 1 : 0;
}

int CPetCmdWnd::UseSkill(int x) {
    if (!SummonedPet()) return 0;
    // A cell takes 35 of its 36 pixels; the last one is the gap before the next cell.
    const int s = (x - (m_x + kSkillX)) / kSkillCell;
    // With the bar at 404, slot 0 takes x 512 to 546, and 547 is its gap. The slot is worked out
    // here because SkillSlotAt would count the gap as part of the cell. A press on the gap returns
    // 1: taken, but nothing is used.
    if (s < 0 || s >= kSkillSlots || x >= m_x + kSkillX + kSkillCell * s + kSkillCell - 1) return 1;
    const CPetSkill* skill = SlotSkill(s);
    // An empty slot or a skill still cooling down uses up the click without sending anything.
    if (!skill || skill->skillId == 0 || skill->cooldownMs != 0) return 1;
    const int id = skill->skillId;
    char label[16];
    // The command without its target and line end, handed to the cursor for skills that still need
    // a place or a character.
    std::snprintf(label, sizeof label, "pf5 %d", id);
    CMouseCursor* cursor = g_winGame ? g_winGame->m_cursor : nullptr;
    auto showName = [skill] {
        // One byte longer than the field and zeroed, so a name that fills the whole field without
        // a terminator still ends properly.
        char name[sizeof skill->name + 1] = {};
        std::memcpy(name, skill->name, sizeof skill->name);
        if (g_dialogServices.showNotice) g_dialogServices.showNotice(name);
    };
    // The kind decides what must be known before sending: 2 needs nothing more and goes out at
    // once, 3 needs a ground cell from the cursor, and 1 needs a character, either the one
    // selected or one picked with the cursor.
    switch (skill->kind) {
    case 3:
        if (cursor) cursor->SetMode(kGroundMode, label);
        break;
    case 2:
        SendLine("pf5 %d\r\n", id);
        showName();
        break;
    case 1:
        if (CCharacter* target = g_selectedCharacter) {
            // As for an attack: a target dead, gone or no longer the one selected takes nothing.
            if (target != LiveTarget() || !g_winGame || !g_winGame->IsAttackable(*target)) break;
            if (target->is_player)
                SendLine("pf5 %d %d\r\n", id, target->real_id);
            else
                SendLine("pf5 %d %x#\r\n", id, static_cast<unsigned>(target->id));
        } else if (cursor) {
            cursor->SetMode(kTargetMode, label);
        }
        // Reached whether the line was sent or the cursor now waits for a target. A refused target
        // has already left the switch, so no name is shown for it.
        showName();
        break;
    default: break;
    }
    return 1;
}

int CPetCmdWnd::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    if (m_hidden) return 0;
    const int x = MouseX(lParam), y = MouseY(lParam);
    if (CPetRecord* pet = SummonedPet(); pet && InSkillArea(x, y)) {
        const int s = SkillSlotAt(x);
        // m_autoCastSlot holds the slot plus 3, which leaves 0 free for none: slot 1 is stored as
        // 4. A right click on the slot already in automatic use turns it off by sending skill 0.
        // m_autoCast is just read here, not changed.
        if (m_autoCastSlot == s + 3 && m_autoCast) {
            m_autoCastSlot = 0;
            SendLine("pet %x# ski %d\r\n", static_cast<unsigned>(pet->id), 0);
        } else {
            m_autoCastSlot = s + 3;
            if (const CPetSkill* skill = SlotSkill(s); skill && skill->skillId != 0)
                SendLine("pet %x# ski %d\r\n", static_cast<unsigned>(pet->id), static_cast<int>(skill->skillId));
        }
        return 1;
    }
    for (CUiImageButton* b : m_cmdButtons)
        if (b && b->OnRightPress(wParam, lParam)) return 1;
    return 0;
}

int CPetCmdWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (m_hidden) return 0;
    for (CUiImageButton* b : m_cmdButtons)
        if (b && b->OnLButtonUp(wParam, lParam)) return 1;
    return InBar(MouseX(lParam), MouseY(lParam)) ? 1 : 0;
}

int CPetCmdWnd::HandleMouseUp(WPARAM wParam, LPARAM lParam) {
    if (m_hidden) return 0;
    for (CUiImageButton* b : m_cmdButtons)
        if (b && b->OnRightRelease(wParam, lParam)) return 1;
    return InBar(MouseX(lParam), MouseY(lParam)) ? 1 : 0;
}

int CPetCmdWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (m_hidden) return 0;
    const int x = MouseX(lParam), y = MouseY(lParam);
    if (InBar(x, y)) CancelCursorModeUnlessKept();
    // The descriptions belong to the summoned pet, so they appear just while that pet is also the
    // selected one.
    if (InSkillArea(x, y) && SummonedPet() && SummonedIsSelected()) {
        const int s = SkillSlotAt(x);
        const CPetSkill* skill = SlotSkill(s);
        if (!skill) return 0;
        if (skill->skillId != 0) {
            CHoverBox* box = g_winGame ? g_winGame->m_hoverBox : nullptr;
            if (box) {
                box->ResetAt(this, static_cast<int>(lParam));
                // DrawHoverRow compares this owner with the bar and leaves the box alone if
                // another window has claimed it.
                box->m_owner = this;
                // 20 pixels above the bar's top, over the skill's cell.
                box->SetAnchor(m_y - 20, m_y - 20, m_x + kSkillX + kSkillCell * s, 1);
                box->m_text[0] = 0;
            }
            CPetQualityWnd* quality = g_winGame ? CPetQualityWnd::Instance(true) : nullptr;
            if (quality) {
                bool found = false;
                const int index = quality->DescriptionIndex(skill->skillId, &found);
                // Stored even when nothing was found, as DrawHoverRow checks the range itself.
                // Without a find the move goes on to the toggle and the buttons below.
                if (box) box->m_index = index;
                if (found) return 1;
            }
        }
    }
    // The toggle button, with two pixels around it.
    if (CImageButton* t = m_toggle) {
        const int dx = x - m_x, dy = y - m_y;
        if (dx > t->m_x - 2 && dx < t->m_x + t->m_width + 2 && dy > t->m_y - 2 && dy < t->m_y + t->m_height + 2) {
            // Needed a second time because the toggle reaches above the bar, where the InBar test
            // at the top doesn't apply.
            CancelCursorModeUnlessKept();
            HoverButton(t, m_x, m_y, wParam, lParam);
            return 1;
        }
    }
    for (CUiImageButton* b : m_cmdButtons)
        if (b && b->OnMouseMove(wParam, lParam)) return 1;
    return InBar(x, y) ? 1 : 0;
}

bool CPetCmdWnd::DrawHoverRow(CHoverBox& box, CTextTarget& target) {
    CPetCmdWnd* bar = Bar();
    if (!bar || box.m_owner != bar) return false;
    // g_winGame needs no check here, since Bar() would have returned null without it.
    CPetQualityWnd* quality = g_winGame->m_petQualityWnd;
    // Off the pet's skills (over a command button, say) the row passes, so the box's own text
    // (the button's tooltip) shows.
    if (!quality || !SummonedPet() || box.m_index < 1 || box.m_index > CPetQualityWnd::kHoverEntries) return false;
    const char* text = quality->GetEntryText(box.m_index - 1);
    // Text in any other state isn't drawn, yet the row still returns true and so counts as
    // handled.
    if (DescriptionStateOf(text) == DescriptionState::Known) box.DrawCentredBox(target, text);
    return true;
}

// ---- drawing --------------------------------------------------------------------------------

void CPetCmdWnd::DrawMarker(WCanvas& canvas, int button) {
    // Each marker frame lasts three draws. With 4 frames, Draw wraps m_frame at 12, so n runs from
    // 0 to 3. Without frames n is 0 and DrawFrame draws nothing.
    const int n = m_marker.m_frameCount > 0 ? m_frame / 3 : 0;
    const int bx = button >= 0 ? m_x + kPlaces[button].x : m_x;
    const int by = button >= 0 ? m_y + 1 : m_y;
    DrawFrame(canvas, m_marker, n, bx, by);
}

void CPetCmdWnd::DrawSkillTimers(WCanvas& canvas) {
    CPetRecord* pet = SummonedPet();
    if (!pet) return;
    const uint32_t now = timeGetTime();
    // Runs before the selection test, so the summoned pet's timers are served even while another
    // pet is selected and no digits are drawn.
    CPetQualityWnd::RunSkillTimers(*pet, now);
    if (!SummonedIsSelected()) return;
    for (int s = 0; s < kSkillSlots; ++s) {
        const CPetSkill* skill = SlotSkill(s);
        int seconds = 0, frame = 0;
        if (!skill || !CPetQualityWnd::CooldownAt(*skill, now, &seconds, &frame)) continue;
        const int cx = m_x + kSkillX + kSkillCell * s;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", seconds);
        DrawShadowed(cx, m_y + 3, digits);
        CPetQualityWnd::DrawOverlayFrame(canvas, frame, cx, m_y);
    }
}

void CPetCmdWnd::Draw(WCanvas& canvas) {
    ++m_frame;
    canvas.m_redraw = 1;
    // Drawn before the m_hidden test, so the show button stays visible when the rest of the bar is
    // not.
    if (m_toggle) m_toggle->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    if (m_hidden) return;
    const int selected = g_hero ? g_hero->m_selectedPet : CHero::kNoPet;
    // Markers need one particular pet. With all selected, the entries may differ in mode and
    // state, so none are drawn.
    if (selected != CHero::kNoPet && selected != CHero::kAllPets && selected >= 0 && selected < CHero::kPets) {
        if (m_frame >= 3 * m_marker.m_frameCount) m_frame = 0;
        const HeroPetRecord& pet = g_hero->m_pets[selected];
        const int mode = pet.values[HeroPetRecord::kMode], state = pet.values[HeroPetRecord::kState];
        DrawMarker(canvas, mode == 0 ? kPassiveMode : mode == 1 ? kAttackMode : mode == 2 ? kDefendMode : -1);
        DrawMarker(canvas, state == 2 ? kFollow : state == 3 ? kWait : -1);
        const int slot = m_autoCastSlot - 3;
        // Slot 1, stored as 4, marks kSkill1 + 1. The marker also needs a loaded icon and the
        // summoned pet selected, so it appears just where a skill picture is drawn.
        if (m_autoCastSlot != 0 && m_autoCast && slot >= 0 && slot < kSkillSlots && m_iconLoaded[slot] && SummonedIsSelected())
            DrawMarker(canvas, kSkill1 + slot);
    }
    DrawSkillTimers(canvas);
    for (int i = 0; i < kButtonCount; ++i) {
        CUiImageButton* b = m_cmdButtons[i];
        const int bx = m_x + kPlaces[i].x, by = m_y + 1;
        // Without a selected pet every button is replaced by the first blank frame, so the bar
        // keeps its shape but offers nothing.
        if (selected == CHero::kNoPet) {
            DrawFrame(canvas, m_blank, 0, bx, by);
            continue;
        }
        const int slot = i - kSkill1;
        // The icon stands in for the button's own picture. If the slot is empty or another pet is
        // selected, the shared blank button is drawn below instead.
        if (slot >= 0 && slot < kSkillSlots && m_iconLoaded[slot] && SummonedIsSelected()) {
            m_skillIcons[slot].m_sprite.SetUserData(255);
            canvas.SetPos(bx, by).Draw(m_skillIcons[slot].m_sprite);
            continue;
        }
        b->Draw(canvas, kDrawBlend, kButtonAlpha);
    }
    // Nine copies 36 pixels apart start at offsets 0 to 288. The ninth cell ends at 323, which
    // matches kBarWidth.
    if (m_background.m_width > 0)
        for (int k = 0; k < 9; ++k) canvas.SetPos(m_x + kSkillCell * k, m_y).Draw(m_background.m_sprite);
}
