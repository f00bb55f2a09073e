// The skills scene of the UI demo: the skill window's three pages and the learn window filled by
// the records of a test-server scenario (skill and assistant groups, skills with running
// cooldowns, a life row, a teacher's rows), drawn side by side into one PNG over the real
// engine, fonts and a generated game folder, 1.5 seconds into the cooldowns (injected clock):
//   uidemo --scene skills OUT.png --scenario tools/testserver/scenarios/skill_window.scenario [--check]
// --check verifies that every window drew, and that the cooldown counts show in white and red.
#include <cstdio>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/dispatch/dispatch.h"
#include "client/items/learn_wnd.h"
#include "client/items/skill_icons.h"
#include "client/items/skill_wnd.h"
#include "client/shell/send_command.h"
#include "client/game/win_game.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"

namespace {

constexpr int kSlotPitch = 272;
constexpr int kWidth = 4 * kSlotPitch + 16;
constexpr int kHeight = 540;
constexpr int kBackground = 0x203040;
constexpr int kSlotY = 40;

int SlotX(int slot) { return 12 + kSlotPitch * slot; }

LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }

// Draws a window with its top-left corner at the slot.
void DrawInSlot(WCanvas& canvas, CWidget& w, int slot) { w.DrawAt(canvas, SlotX(slot) - w.m_x, kSlotY - w.m_y); }

int DrawScene(const char* out, const std::string& scenario, bool check) {
    SceneCanvas scene(kWidth, kHeight);
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    clock_facade::ManualClock clock(100000);
    MakeSceneWorld(nullptr, 1000);

    for (std::vector<uint8_t> r : ScenarioRecords(scenario)) DispatchServerMessage(r.data(), r.size());
    CSkillWnd* skills = g_winGame->m_skillWnd;
    CLearnWnd* learn = g_winGame->m_learnWnd;
    SceneNeeds need("skills");
    need(skills && learn, "the windows");
    if (need.Ok()) {
        skills->Show(true);
        // The cooldowns start on the first frame; 1.5 s later Stab counts in white, Roar in red.
        skills->UpdateCooldowns();
        clock.Advance(1500);
        const int tabX[3] = {40, 90, 130};
        for (int page = 0; page < 3; ++page) {
            skills->OnLButtonDown(0, At(*skills, tabX[page], 55));
            skills->OnLButtonDown(0, At(*skills, CSkillWnd::kListX + 4, CSkillWnd::kListY + 4));
            const int x = SlotX(page), y = kSlotY;
            DrawInSlot(canvas, *skills, page);
            need(Drew(canvas, x, y, skills->m_width, skills->m_height), "a page");
            if (page == CSkillWnd::kSkillPage) {
                const int cell1 = CSkillWnd::CellX(1), cell3 = CSkillWnd::CellX(3), cy = CSkillWnd::CellY(0);
                need(HasColour(canvas, x + cell1, y + cy, 16, 16, 0xFFFFFF, 40), "the white cooldown count");
                need(HasColour(canvas, x + cell3, y + cy, 16, 16, 0xFF0000), "the red cooldown count");
            }
        }
        learn->OnLButtonDown(0, At(*learn, CLearnWnd::kListX + 4, CLearnWnd::kListY + 4));
        DrawInSlot(canvas, *learn, 3);
        need(Drew(canvas, SlotX(3), kSlotY, learn->m_width, learn->m_height), "the learn window");
    }
    scene.text.DrawLargeText(12, 8, "Skill window: skills, assistant and life pages; the learn window", 0xFFFFFF, 0,
                             true);
    const int code = scene.Finish(out, kBackground, check, need.Ok(), "the skills scene");

    FreeSceneWorld();
    FreeSkillIcons();
    return code;
}

}  // namespace

int RunSkillsScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "skills", DrawScene); }
