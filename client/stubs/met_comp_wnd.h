#pragma once
// Stand-in: The material compound window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMetCompWnd : public CStubWnd {
public:
    CMetCompWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMetCompWnd") {}
    using CStubWnd::Reset;
    // Clears its slots and selection.
    void Reset() { Call("Reset", {}); }

    // Takes a bag slot's additive (kind 32) or material (kind 33); true when taken.
    bool TakeAdditive(int slot) { Call("TakeAdditive", {stub_log::Int(slot)}); return m_takes != 0; }
    bool TakeMaterial(int slot) { Call("TakeMaterial", {stub_log::Int(slot)}); return m_takes != 0; }

    int32_t m_placedItemIds[5] = {};   // the items placed in the window: frozen in the bag
    int m_takes = 0;
    int m_state = 0;
    int m_mode = 0;
};
