#pragma once
// Stand-in: The stall window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CSellWnd : public CStubWnd {
public:
    CSellWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CSellWnd") {}
    void OnStoreMessage(const CRecordReader& data) { Call("OnStoreMessage", {stub_log::Ptr(data)}); }
    // The stall's copy of a bag slot changed.
    void RefreshItemSlot(int slot) { Call("RefreshItemSlot", {stub_log::Int(slot)}); }
    // Puts a text into the stall-name edit box.
    void SetStallName(const char* text) { m_stallName = text ? text : ""; }
    // The player's pet of this index left the pet list.
    void RemovePet(int index) { Call("RemovePet", {stub_log::Int(index)}); }
    std::string m_stallName;
};
