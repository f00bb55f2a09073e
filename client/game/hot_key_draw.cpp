// The hot-key row at the bottom right: the page buttons and number, the ten entries of the page
// (key labels, item counts, an item in use, cooldowns as a count over a shading overlay, the
// automatic skill, the grey shade of a skill that cannot be used now, the selection frame) and
// the bottom bar picture behind them. Life skills whose record moved are taken off the row.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/hot_key_bar.h"
#include "client/actor/item_bag.h"
#include "client/game/command_line.h"
#include "client/game/walk.h"
#include "client/game/hud_anim.h"
#include "client/game/win_game.h"
#include "client/items/item_image_cache.h"
#include "client/items/skill_icons.h"
#include "client/items/skill_wnd.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "client/ui/draw_guard.h"
#include "platform/win32/clock.h"

namespace {

constexpr int kWhite = 0xFFFFFF, kBlack = 0x000000, kGreen = 0x00FF00, kRed = 0xFF0000;
constexpr int kOverlayFrames = 147;   // the cooldown overlay's steps, whatever the strip holds

// These ids are looked up in m_lifeSkills, where the entry's position counts straight through. The
// position of other skills packs a group and an index.
bool IsRowLifeSkill(int32_t id) { return id == 570010 || id == 570020 || id == 570080 || id == 570140; }

void Label(int k, int x, int y) {
    // Drawing runs front to back here, as what is drawn first stays on top. The green text
    // therefore comes before its black shadow, and both come before the icon they lie over.
    const char* label = CWinGame::HotKeyLabel(k);
    hud::Text(x + 19, y + 19, label, kGreen);
    hud::Text(x + 20, y + 20, label, kBlack);
}

void Number(int value, int x, int y, int colour) {
    // Sixteen bytes hold the longest int, "-2147483648", with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    hud::Text(x, y, text, colour);
    hud::Text(x + 1, y + 1, text, kBlack);
}

// Overlay step 0..146 drawn with the frame of the strip that stands for it.
void Overlay(WCanvas& canvas, CAnimation& strip, int step, int x, int y, int alpha, int mode) {
    if (!strip.m_frames || strip.m_frameCount <= 0) return;
    // Scales the 147 nominal steps to the frames the strip really has. With 49 frames, step 146
    // gives 146 * 49 / 147 = 48, the last one. The clamp keeps an out-of-range step inside the
    // strip.
    const int frame = std::clamp(step, 0, kOverlayFrames - 1) * strip.m_frameCount / kOverlayFrames;
    hud::DrawFrame(canvas, strip, frame, x, y, alpha, mode);
}

// Advances a row animation every third frame.
void StepEveryThird(const CAnimation& anim, int32_t* tick, int32_t* frame) {
    // The tick and frame belong to the caller and advance only when the entry is drawn, so an
    // animation rests while its page is not shown.
    if (++*tick < 3) return;
    *tick = 0;
    // An empty strip leaves the frame alone, which also avoids a remainder by zero.
    if (anim.m_frameCount > 0) *frame = (*frame + 1) % anim.m_frameCount;
}

}  // namespace

// Gives the overlay frame for a running item cooldown and writes the seconds left to count, even
// when there are no frames. For 30 seconds with 12500 ms gone, 17500 ms are left and the count is
// 18. With 147 frames, 12500 / 30 = 416 thousandths have passed, and 416 * 147 / 1000 gives frame
// 61.
int ItemCooldownFrame(int seconds, uint32_t elapsed, int frameCount, int* count) {
    const int64_t t = elapsed, s = seconds;
    const int64_t left = s * 1000 - t;
    *count = left != 0 ? int(left / 1000 + 1) : 0;
    if (frameCount <= 0) return 0;
    // A duration of zero or less goes straight to the last frame instead of dividing by it.
    const int64_t frame = s > 0 ? (t / s) * frameCount / 1000 : frameCount - 1;
    return int(std::clamp<int64_t>(frame, 0, frameCount - 1));
}

const char* CWinGame::HotKeyLabel(int k) {
    static const char* const kLabels[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    // The tenth place carries the label 0. Places outside the row get the nearest end's label.
    return kLabels[std::clamp(k, 0, 9)];
}

void CWinGame::DrawHotKeyRow(WCanvas& canvas) {
    const int vx = hud::ViewX(), vy = hud::ViewY();
    {
        // The braces end the guard's life after the two lower bar pieces, before the marking below
        // is set.
        CDrawGuard guard(&canvas);
        if (m_lowerBar[2]) m_lowerBar[2]->Draw(canvas, vx, vy, 140);
        if (m_lowerBar[3]) m_lowerBar[3]->Draw(canvas, vx, vy, 140);
    }
    canvas.Change();
    char page[16];
    // Pages are stored from zero and shown from one.
    std::snprintf(page, sizeof page, "%d", m_quickBarPage + 1);
    hud::Text(781, 559 + m_barOffset, page, kWhite, true);
    // The page test keeps the index below within the entries of m_hotKeys. On page 1, place 3 is
    // entry 13, drawn at x = 377 + 37 * 3 = 488.
    if (!g_checkMap && m_skillWnd && m_quickBarPage >= 0 && m_quickBarPage < kHotKeyPageEntries / kHotKeyPageSize)
        for (int k = 0; k < kHotKeyPageSize; ++k)
            DrawHotKeyEntry(canvas, kHotKeyPageSize * m_quickBarPage + k, k, 377 + 37 * k, 553 + m_barOffset);
    if (m_redrawAll || m_dirty || m_menuSlideOut || m_menuSlideIn || m_barSlideIn || m_barSlideOut)
        canvas.Change();
    else
        canvas.UnChange();
    CPicture& bar = m_hudPictures[kHudBar];
    // The bar comes last because it lies behind the row. Its bottom edge stays at 590 plus the
    // slide offset, whatever the picture's height.
    hud::DrawPicture(canvas, bar, m_x + 368, 590 - bar.m_height + m_barOffset, 255, kDrawOpaque);
}

// Here i is the entry's index over all pages and k its place in the visible row. An entry counts
// as an item when templateId is set, otherwise as a skill when both skillId and its one-based
// position are set.
void CWinGame::DrawHotKeyEntry(WCanvas& canvas, int i, int k, int x, int y) {
    HotKeyPageEntry& entry = m_skillWnd->m_hotKeys[i];
    const uint32_t now = timeGetTime();

    // The automatic skill's mark, while its entry still holds a skill.
    if (m_autoSkillOn && m_autoSkillSlot == i && m_autoSkillMark) {
        if (entry.skillId != 0) {
            hud::DrawFrame(canvas, m_magicSelAnim, m_autoSkillFrame, x - 2, y - 2, 255, kDrawOpaque);
            StepEveryThird(m_magicSelAnim, &m_autoSkillTick, &m_autoSkillFrame);
        } else {
            // An emptied entry switches the automatic skill off. Slot -1 matches no entry.
            m_autoSkillOn = 0;
            m_autoSkillSlot = -1;
        }
    }

    if (entry.templateId > 0) {
        Label(k, x, y);
        if (entry.total > 1) Number(entry.total, x, y - 5, kWhite);
        const int slot = entry.position;
        // The in-use animation takes precedence over the cooldown display. Valid must pass before
        // the slot indexes m_highlights.
        if (m_itemBag && CItemBag::Valid(slot) && m_itemBag->m_highlights[slot] > 0) {
            hud::DrawFrame(canvas, m_useActiveAnim, m_useActiveFrame, x - 2, y - 2, 255, kDrawOpaque);
            StepEveryThird(m_useActiveAnim, &m_useActiveTick, &m_useActiveFrame);
        } else if (m_itemBag && m_itemBag->IsCoolingDown(slot) && m_freezeAnim.m_frameCount > 0) {
            int count = 0;
            // The elapsed time is an unsigned difference, so it stays right when the millisecond
            // clock wraps past zero during a cooldown.
            const int frame = ItemCooldownFrame(m_itemBag->GetCooldownSeconds(slot),
                                                now - m_itemBag->GetCooldownStart(slot), m_freezeAnim.m_frameCount, &count);
            if (count != 0) Number(count, x + 19, y + 1, kWhite);
            hud::DrawFrame(canvas, m_freezeAnim, frame, x, y + 1, 230, kDrawBlend);
        }
        if (CPicture* image = GetItemBagImage(entry.templateId)) hud::DrawPicture(canvas, *image, x + 15, y + 15, 255, kDrawOpaque);
    } else if (entry.skillId > 0 && entry.position > 0) {
        if (IsRowLifeSkill(entry.skillId)) {
            // A life skill whose record moved leaves the row, and the server is told.
            const int index = entry.position - 1;
            // A position beyond the life table is treated like a record that moved.
            const SkillEntry* life = index < CSkillWnd::kLifeEntries ? &m_skillWnd->m_lifeSkills[index] : nullptr;
            if (!life || life->id != entry.skillId) {
                entry.skillId = 0;
                entry.position = 0;
                SendGameLine("key %d 0%c%c", i + 1);
                SetHotKeySlot(i + 1, "");
                return;
            }
            canvas.Change();
            Label(k, x, y);
            if (CPicture* icon = SkillIconPicture(life->icon)) hud::DrawPicture(canvas, *icon, x, y, 255, kDrawOpaque);
        } else {
            // The record at its place in either skill table must still be this skill.
            const int p = entry.position - 1;
            // Position 205 becomes p = 204, which is group 2, index 4.
            const int group = p / 100, index = p % 100;
            const SkillEntry* skill = nullptr;
            if (group < CSkillWnd::kGroups && index < CSkillWnd::kSkillsPerGroup)
                for (int page : {int(CSkillWnd::kSkillPage), int(CSkillWnd::kAssistantPage)}) {
                    const SkillEntry& e = m_skillWnd->Groups(page)[group].skills[index];
                    if (e.id == entry.skillId) {
                        skill = &e;
                        break;
                    }
                }
            if (!skill) {
                // Clearing the id is enough to keep this branch from running again. If this was
                // the automatic skill's entry, the next draw finds the zero and switches that off
                // too.
                entry.skillId = 0;
                return;
            }
            bool usable = true;
            // Outside g_localAction nothing is tested and the skill counts as usable.
            if (g_localAction) {
                const CCharacter* hc = g_heroCharacter;
                const CCharacter* target = g_selectedCharacter;
                if (skill->secondName[0]) {
                    // The extra zeroed byte ends the name even when it fills the whole field.
                    char name[sizeof skill->secondName + 1] = {};
                    std::memcpy(name, skill->secondName, sizeof skill->secondName);
                    if (!m_itemBag || m_itemBag->GetTotalCountByName(name) <= 0) usable = false;
                }
                // The first two values are the needed m_mp and m_ringValue; the third, used below,
                // is the range.
                if (!g_hero || g_hero->m_mp < skill->values[0] || g_hero->m_ringValue < skill->values[1]) usable = false;
                if (skill->targetKind == 3 && skill->id != 550140 && skill->id != 5114) {
                    // The range holds on each axis separately. With range 4, a target 4 columns
                    // and 3 rows away is reachable. Without a hero character the distance is not
                    // tested.
                    if (!target)
                        usable = false;
                    else if (hc && (std::abs(target->x - hc->x) > skill->values[2] ||
                                    std::abs(target->y - hc->y) > skill->values[2]))
                        usable = false;
                }
            }
            CSkillWnd::CooldownShown shown;
            // Without a hero character the delay is 0, which skips the shared cooldown and its
            // division by the delay.
            const int delay = g_heroCharacter ? g_heroCharacter->m_skillDelay : 0;
            // The skill's own cooldown goes before the shared one and is drawn without the grey
            // shade.
            if (CSkillWnd::CooldownDisplay(*skill, now, &shown)) {
                canvas.Change();
                char text[16];
                std::snprintf(text, sizeof text, "%d", shown.count);
                hud::Text(x + 1, y + 1, text, shown.red ? kRed : kWhite);
                hud::Text(x + 2, y + 2, text, kBlack);
                Label(k, x, y);
                Overlay(canvas, m_freezeAnim, shown.frame, x, y, 255, kDrawOpaque);
            } else if (ClockAfter(m_publicCooldownEnd, now) && delay > 0 && g_localAction) {
                Label(k, x, y);
                canvas.Change();
                // The delay counts in tenths of a second. With delay 8 and 400 ms left, step is
                // 147 * 400 / 800 = 73, and the overlay shows step 146 - 73 = 73. At the full 800
                // ms the cap makes it step 0, and it climbs to 146 as the time runs out.
                const int64_t step = int64_t(kOverlayFrames) * int64_t(m_publicCooldownEnd - now) / (100 * int64_t(delay));
                Overlay(canvas, m_freezeAnim, kOverlayFrames - 1 - int(std::min<int64_t>(kOverlayFrames - 1, step)), x,
                        y, 255, kDrawOpaque);
                if (!usable) Overlay(canvas, m_freezeAnim, 0, x, y, 130, kDrawBlend);
            } else {
                canvas.Change();
                Label(k, x, y);
                if (!usable && g_localAction) Overlay(canvas, m_freezeAnim, 0, x, y, 130, kDrawBlend);
            }
            if (CPicture* icon = SkillIconPicture(skill->icon)) hud::DrawPicture(canvas, *icon, x, y, 255, kDrawOpaque);
        }
    }
    // m_selectedHotKey counts from one over all pages, so the frame shows only while the selected
    // entry's page is open.
    if (i + 1 == m_selectedHotKey) hud::DrawPicture(canvas, m_selectImages[0], x, y, 255, kDrawOpaque);
}
