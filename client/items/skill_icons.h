#pragma once
// The skill icon registry shared by the skill window, the learn window, the offer bar, the
// hot-key bar and the cursor: up to 350 skill ids, each with its picture. A skill's icon number
// n (1-based, 0 none) names entry n - 1.
#include <cstdint>

class CPicture;

constexpr int kSkillIcons = 350;
extern int32_t g_skillIconIds[kSkillIcons];
extern CPicture* g_skillIcons[kSkillIcons];

// The four life skills: they live in the life page's entries, never in the group tables.
bool IsLifeSkillId(int32_t id);
// The icon number of a skill id, registering it when new: its picture is menu/pic/%04d.tcb for a
// life skill and menu/pic/%d.tcb for any other, menu/pic/01.tcb when that cannot be loaded.
// 0 when the id is 0 or every entry is taken.
int RegisterSkillIcon(int32_t id);
// The picture of icon number n, or null.
CPicture* SkillIconPicture(int number);
// The picture of a registered skill id (no registration), or null.
CPicture* SkillIconOf(int32_t id);
// Empties the registry and frees the pictures (shutdown, tests).
void FreeSkillIcons();
