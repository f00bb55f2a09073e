#pragma once
// Stand-in: the crossing overlay of the scene.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CDeerCarOverlay : public CStubWnd {
public:
    CDeerCarOverlay() : CStubWnd("CDeerCarOverlay") {}
};
