#pragma once
// Stand-in: The skill window with its skill, assistant, life-skill and hot-key tables.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include <cstdio>
#include <cstring>

#include "client/actor/hot_key_page.h"
#include "client/net/send_command.h"
#include "client/stubs/stub_wnd.h"

class CSkillWnd : public CStubWnd {
public:
    CSkillWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CSkillWnd") {}
    void AddAssistantGroup(const CRecordReader& data) { Call("AddAssistantGroup", {stub_log::Ptr(data)}); }
    void ClearSkills() { Call("ClearSkills", {}); }
    void OnSkillMessage(const CRecordReader& record) { Call("OnSkillMessage", {stub_log::Ptr(record)}); }
    void SetAssistantGroup(const CRecordReader& record) { Call("SetAssistantGroup", {stub_log::Ptr(record)}); }
    void SetLifeSkills(const CRecordReader& data) { Call("SetLifeSkills", {stub_log::Ptr(data)}); }
    void SetSkill(const CRecordReader& data) { Call("SetSkill", {stub_log::Ptr(data)}); }
    void SetSkillGroup(const CRecordReader& record) { Call("SetSkillGroup", {stub_log::Ptr(record)}); }

    static constexpr int kGroups = 64;
    static constexpr int kSkillsPerGroup = 14;
    static constexpr int kHotKeys = kHotKeyPageEntries;
    // One skill record (608 bytes in the layout the cursor and hover box read).
    struct Skill { int32_t id = 0; int32_t icon = 0; int32_t level = 0; char pad[92] = {}; char desc[500] = {}; };
    struct Group { int32_t id = 0; char desc[200] = {}; Skill skills[kSkillsPerGroup]; };
    struct LifeSkill { int32_t id = 0; char desc[500] = {}; };
    Group m_skillGroups[kGroups];
    Group m_assistantGroups[kGroups];
    LifeSkill m_lifeSkills[kGroups];
    HotKeyPageEntry m_hotKeys[kHotKeys];
    int m_pageFlag = 0;   // shown page: 1 skills, 2 pet skills or assistants

    // Empties page entry 0..39 and tells the server ("key <entry + 1> 0").
    void ClearHotKey(int entry) {
        if (entry < 0 || entry >= kHotKeys) return;
        m_hotKeys[entry] = HotKeyPageEntry{};
        char line[32];
        const int n = std::snprintf(line, sizeof line, "key %d 0%c%c", entry + 1, 13, 10);
        SendCommand(line, n);
    }
    // Limits a running cooldown of the skill to its base delay.
    void LimitCooldown(int32_t skillId) { Call("LimitCooldown", {stub_log::Int(skillId)}); }
    // Item entries that refer to bag slot a refer to b, and the other way round.
    void SwapHotKeyItems(int a, int b) {
        for (auto& e : m_hotKeys) {
            if (e.templateId <= 0) continue;
            if (e.position == a)
                e.position = b;
            else if (e.position == b)
                e.position = a;
        }
    }
};
