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
    auto onBar = std::find_if(m_entries.begin(), m_entries.end(), [id](const SkillEntry* s) { return s->id == id; });
    if (onBar != m_entries.end()) {
        if (flag == 0) m_entries.erase(onBar);
        return;
    }
    // Only a skill the skill page holds is offered.
    CSkillWnd* skills = item_links::SkillWindow(true);
    if (SkillEntry* s = skills ? skills->FindSkill(id) : nullptr) m_entries.push_back(s);
}

int CSkillOfferBar::OnLButtonDown(int packedPoint) {
    const int x = packedPoint & 0xFFFF, y = (packedPoint >> 16) & 0xFFFF;
    const int n = static_cast<int>(m_entries.size());
    if (x < kX || x > kX + kPitch * n || y < kY || y > kBottom) return 0;
    const int entry = (x - kX) / kPitch;
    if (entry >= n) return 0;
    CSkillWnd* skills = item_links::SkillWindow(false);
    int group = 0, index = 0;
    if (!skills || !skills->FindSkillPosition(m_entries[size_t(entry)]->id, &group, &index)) return 0;
    if (CMouseCursor* cursor = item_links::Cursor()) {
        cursor->SetMode(17, nullptr);
        cursor->m_dragValue = group * 100 + index;
    }
    skills->m_carryPage = CSkillWnd::kSkillPage;
    m_entries.erase(m_entries.begin() + entry);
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
    const size_t shown = std::min(m_entries.size(), size_t(kShown));
    for (size_t i = 0; i < shown; ++i) {
        const SkillEntry* s = m_entries[i];
        if (s->icon <= 0) continue;
        if (CPicture* icon = SkillIconPicture(s->icon)) {
            icon->m_sprite.SetUserData(255);
            canvas.SetPos(x, kY).Draw(icon->m_sprite, kDrawOpaque);
        }
        x += kPitch;
    }
}
