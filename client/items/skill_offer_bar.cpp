#include "client/items/skill_offer_bar.h"

#include <algorithm>

#include "client/items/item_links.h"
#include "client/items/skill_icons.h"
#include "client/net/record_reader.h"
#include "client/shell/main_window.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/picture.h"
#include "platform/engine/canvas.h"

void CSkillOfferBar::OnMessage(const CRecordReader& data) {
    const int flag = data.U8(0);
    const int32_t id = data.I32(1);
    auto onBar = std::find(m_ids.begin(), m_ids.end(), id);
    if (onBar != m_ids.end()) {
        if (flag == 0) m_ids.erase(onBar);
        return;
    }
    // Only a skill the skill page holds is offered.
    CSkillWnd* skills = item_links::SkillWindow(true);
    if (skills && skills->FindSkill(id)) m_ids.push_back(id);
}

const SkillEntry* CSkillOfferBar::Shows(CSkillWnd& skills, int32_t id, int* group, int* index) {
    const SkillEntry* s = skills.FindSkill(id, group, index);
    return s && s->icon > 0 ? s : nullptr;
}

void CSkillOfferBar::DropMissing(CSkillWnd& skills) {
    m_ids.erase(std::remove_if(m_ids.begin(), m_ids.end(), [&skills](int32_t id) { return !skills.FindSkill(id); }),
                m_ids.end());
}

int CSkillOfferBar::OnLButtonDown(int packedPoint) {
    const int x = packedPoint & 0xFFFF, y = (packedPoint >> 16) & 0xFFFF;
    if (x < kX || y < kY || y > kBottom) return 0;
    CSkillWnd* skills = item_links::SkillWindow(false);
    if (!skills) return 0;
    // The click takes the skill whose icon stands at that place: offered skills without one (no
    // longer on the skill page, or without an icon) hold no place, as in the drawing.
    const int place = (x - kX) / kPitch;
    int placed = 0;
    for (size_t i = 0; i < m_ids.size(); ++i) {
        int group = 0, index = 0;
        if (!Shows(*skills, m_ids[i], &group, &index)) continue;
        if (placed++ != place) continue;
        if (CMouseCursor* cursor = item_links::Cursor()) {
            cursor->SetMode(17, nullptr);
            cursor->m_dragValue = group * 100 + index;
        }
        skills->m_carryPage = CSkillWnd::kSkillPage;
        m_ids.erase(m_ids.begin() + std::ptrdiff_t(i));
        return 1;
    }
    return 0;
}

int CSkillOfferBar::CancelTargeting() {
    CMouseCursor* cursor = item_links::Cursor();
    if (!cursor || cursor->m_mode != 17) return 0;
    cursor->m_mode = 0;
    return 1;
}

void CSkillOfferBar::Draw(WCanvas& canvas) {
    CSkillWnd* skills = item_links::SkillWindow(false);
    if (!skills) return;
    // The bar stands in the game area, which lies in the canvas at the view origin.
    const int ox = g_mainWindow ? g_mainWindow->m_viewX : 0, oy = g_mainWindow ? g_mainWindow->m_viewY : 0;
    int drawn = 0;
    for (size_t i = 0; i < m_ids.size() && drawn < kShown; ++i) {
        const SkillEntry* s = Shows(*skills, m_ids[i]);
        if (!s) continue;
        if (CPicture* icon = SkillIconPicture(s->icon)) {
            icon->m_sprite.SetUserData(255);
            canvas.SetPos(ox + kX + kPitch * drawn, oy + kY).Draw(icon->m_sprite, kDrawOpaque);
        }
        ++drawn;
    }
}
