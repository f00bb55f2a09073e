#pragma once
// Stand-in: the crossing overlay of the scene.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CDeerCarOverlay : public CStubWnd {
public:
    CDeerCarOverlay() : CStubWnd("CDeerCarOverlay") {}
    // Per frame: the crossing advances (counted, not recorded: the frame runs it every time).
    void Update() { ++m_updateCount; }
    bool IsCrossing() const { return m_crossing != 0; }
    uint8_t m_crossing = 0;
    int m_updateCount = 0;
};
