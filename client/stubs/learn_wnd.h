#pragma once
// Stand-in: The skill learning window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CLearnWnd : public CStubWnd {
public:
    CLearnWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CLearnWnd") {}
    void OnSkillData(const CRecordReader& record) { Call("OnSkillData", {stub_log::Ptr(record)}); }
    void Open(const CRecordReader& data) { Call("Open", {stub_log::Ptr(data)}); }
    void SetEntry(const CRecordReader& data) { Call("SetEntry", {stub_log::Ptr(data)}); }

    static constexpr int kEntries = 40;
    static constexpr int kSkills = 14;
    static constexpr int kGroups = 64;
    struct EntrySkill { int32_t id = 0; int32_t level = 0; char desc[500] = {}; };
    struct Entry { int32_t id = 0; char desc[500] = {}; char desc2[500] = {}; EntrySkill skills[kSkills]; };
    struct TableSkill { int32_t id = 0; char desc[500] = {}; };
    Entry m_entries[kEntries];
    TableSkill m_skillTable[kGroups][kSkills];
};
