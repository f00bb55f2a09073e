#pragma once
// The pet command bar: nine square buttons over the lower HUD while the hero has a pet out.
// Through it the player commands the selected pet, or all pets at once: attack the selected
// character, follow, wait, the fighting mode, and up to three performable skills of the summoned
// pet, one of which can be put on automatic use. It shows the selected pet's mode and state, the
// skills' cooldowns and, while the mouse rests on a skill, its description.
//
// The bar has no data of its own: the pets, their command codes, mode and state are the hero's
// pet entries (record 44); the skills are the person window's record of the summoned pet
// (record 161); the descriptions are the pet quality window's cache. It lives in the game
// screen's slot m_petCmdWnd, made by the dispatcher on the first record 44.
#include <cstdint>

#include "client/ui/animation.h"
#include "client/ui/game_window.h"

class CHoverBox;
class CTextTarget;
class CUiImageButton;
struct CPetRecord;
struct CPetSkill;

class CPetCmdWnd : public CGameWindow {
public:
    enum Button : int { kAttack, kFollow, kWait, kSkill1, kSkill2, kSkill3, kAttackMode, kDefendMode, kPassiveMode, kButtonCount };
    static constexpr int kSkillSlots = 3;
    static constexpr int kHomeX = 404;
    static constexpr int kRaisedY = 502;      // while the HUD is raised
    static constexpr int kLoweredShift = 45;  // the HUD lowered puts the bar this much lower
    static constexpr int kBarWidth = 323;     // the bar area runs from x to x + 323
    static constexpr int kToggleReach = 20;   // the pixels above the bar that belong to the toggle
    static constexpr int kSkillX = 108;       // the skill area: x + 108 .. x + 215, cells 36 wide
    static constexpr int kSkillCell = 36;
    // The slide: 15 steps of 4 on the counter, 3 pixels each.
    static constexpr int kSlideEnd = 60, kSlideStep = 4, kSlideShift = 3;

    CPetCmdWnd(void* instance, int x, int y, int width, int height);
    ~CPetCmdWnd() override;

    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    int Reset(int value) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // The bar and the 20 pixels above it (the toggle button's), all edges inside.
    bool HitTest(int x, int y) override;
    // The right button comes up while the bar is the front window; 1 when the bar took it.
    int HandleMouseUp(WPARAM wParam, LPARAM lParam);

    // Record 44: open while the hero has a pet, closed without; the skill slots anew.
    void Refresh();
    void ShiftY(int dy) { SetY(m_y + dy); }
    // Rebuilds the three skill slots from the summoned pet's performable skills.
    void LoadSkillIcons();

    // The commands of the buttons (F1 and F2 call the first two).
    void CommandAttack();
    void CommandFollow();
    void CommandWait();
    void SendFollowCode();
    void SendWaitCode();
    // A right click on a mode button: the mode's line for each commanded pet.
    void CommandMode(int mode);
    // The toggle button's clicks.
    void OnHideClick();
    void OnShowClick();
    // One frame of the slide (the game screen's draw).
    void StepSlide();

    // Performable skills are shown on the bar; others never are.
    static bool IsPerformable(int32_t skillId);
    // The hover box's row of the bar: the cached description of the skill under the mouse.
    static bool DrawHoverRow(CHoverBox& box, CTextTarget& target);

    CUiImageButton* m_cmdButtons[kButtonCount] = {};  // owned; hit-test and draw order
    CAnimation m_blank;                  // the skill buttons' shared frames
    CAnimation m_marker;                 // the selection marker
    CPicture m_skillIcons[kSkillSlots];
    uint8_t m_iconLoaded[kSkillSlots] = {};
    int32_t m_skillIndex[kSkillSlots] = {-1, -1, -1};  // entry of the summoned pet's skills; -1 empty
    CImageButton* m_hideButton = nullptr;   // owned through m_buttons
    CImageButton* m_showButton = nullptr;
    CImageButton* m_toggle = nullptr;       // whichever of the two is current
    int32_t m_frame = 0;                    // marker animation counter
    int32_t m_autoCastSlot = 0;             // 0 none, else 3 + the slot
    uint8_t m_autoCast = 0;                 // the server's automatic-use flag (record 161)
    // The slide: hiding, showing, hidden, and the counter 0..60.
    uint8_t m_hiding = 0, m_showing = 0, m_hidden = 0;
    int32_t m_slide = 0;

private:
    // The summoned pet's record in the person window, or null.
    static CPetRecord* SummonedPet();
    // The hero's selected pet is the summoned one.
    static bool SummonedIsSelected();
    bool InBar(int x, int y) const;
    bool InSkillArea(int x, int y) const;
    int SkillSlotAt(int x) const;
    // The skill of a slot, or null for an empty slot.
    CPetSkill* SlotSkill(int slot) const;
    int UseSkill(int x);
    void DrawMarker(WCanvas& canvas, int button);
    void DrawSkillTimers(WCanvas& canvas);
};
