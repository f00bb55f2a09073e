#pragma once
// Stand-in: the cell cursor of the scene.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CTileCursor : public CStubWnd {
public:
    CTileCursor() : CStubWnd("CTileCursor") {}
};
