#pragma once
// Stand-in: the NPC finder window.
// It records its construction and calls for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CNpcFindWnd : public CStubWnd {
public:
    CNpcFindWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CNpcFindWnd") {}
    // Lists the NPCs of a map by its name.
    void Search(const char* mapName) { Call("Search", {stub_log::Str(mapName)}); }
};
