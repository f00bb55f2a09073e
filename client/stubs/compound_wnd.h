#pragma once
// Stand-in: The compound (crafting) window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CCompoundWnd : public CStubWnd {
public:
    CCompoundWnd(int x, int y, int w, int h) : CStubWnd("CCompoundWnd") {}
    void OnRecipeMessage(CWinGame* game, const CRecordReader& record) { Call("OnRecipeMessage", {"game", stub_log::Ptr(record)}); }
    // The skill window's assistant page opens the window on one of its recipe groups.
    void SelectGroupByName(const char* name) { Call("SelectGroupByName", {stub_log::Str(name)}); }
    void SetPresetGroup(int32_t groupId) { Call("SetPresetGroup", {stub_log::Int(groupId)}); }
};
