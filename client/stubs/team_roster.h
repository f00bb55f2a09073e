#pragma once
// Stand-in: The team roster (no window).
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CTeamRoster : public CStubWnd {
public:
    CTeamRoster() : CStubWnd("CTeamRoster") {}
    void OnTeamMessage(void* instance, const CRecordReader& data) { Call("OnTeamMessage", {"instance", stub_log::Ptr(data)}); }

    static constexpr int kMembers = 12;
    static constexpr int kValues = 50;
    int32_t m_memberIds[kMembers] = {};
    int32_t m_values[kMembers][kValues] = {};
};
