#include "client/items/skill_offer_bar.h"

#include <algorithm>

#include "client/items/item_links.h"
#include "client/items/skill_icons.h"
#include "client/net/record_reader.h"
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

void CSkillOfferBar::DropMissing(CSkillWnd& skills) {
    m_ids.erase(std::remove_if(m_ids.begin(), m_ids.end(), [&skills](int32_t id) { return !skills.FindSkill(id); }),
                m_ids.end());
}

int CSkillOfferBar::OnLButtonDown(int packedPoint) {
    const int x = packedPoint & 0xFFFF, y = (packedPoint >> 16) & 0xFFFF;
    const int n = static_cast<int>(m_ids.size());
    if (x < kX || x > kX + kPitch * n || y < kY || y > kBottom) return 0;
    const int entry = (x - kX) / kPitch;
    if (entry >= n) return 0;
    CSkillWnd* skills = item_links::SkillWindow(false);
    int group = 0, index = 0;
    if (!skills || !skills->FindSkillPosition(m_ids[size_t(entry)], &group, &index)) return 0;
    if (CMouseCursor* cursor = item_links::Cursor()) {
        cursor->SetMode(17, nullptr);
        cursor->m_dragValue = group * 100 + index;
    }
    skills->m_carryPage = CSkillWnd::kSkillPage;
    m_ids.erase(m_ids.begin() + entry);
    return 1;
}

int CSkillOfferBar::CancelTargeting() {
    CMouseCursor* cursor = item_links::Cursor();
    if (!cursor || cursor->m_mode != 17) return 0;
    cursor->m_mode = 0;
    return 1;
}

void CSkillOfferBar::Draw(WCanvas& canvas) {
    // Game-area coordinates: the canvas's origin is the game area's.
    int x = kX;
    CSkillWnd* skills = item_links::SkillWindow(false);
    if (!skills) return;
    const size_t shown = std::min(m_ids.size(), size_t(kShown));
    for (size_t i = 0; i < shown; ++i) {
        const SkillEntry* s = skills->FindSkill(m_ids[i]);
        if (!s || s->icon <= 0) continue;
        if (CPicture* icon = SkillIconPicture(s->icon)) {
            icon->m_sprite.SetUserData(255);
            canvas.SetPos(x, kY).Draw(icon->m_sprite, kDrawOpaque);
        }
        x += kPitch;
    }
}
