#pragma once
// Stand-in: The world map (no widget).
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CWorldMapWnd : public CStubWnd {
public:
    CWorldMapWnd() : CStubWnd("CWorldMapWnd") {}
    void SetServerData(const CRecordReader& data) { Call("SetServerData", {stub_log::Ptr(data)}); }
    void SetRegionInfoText(const char* text) { Call("SetRegionInfoText", {stub_log::Str(text)}); }
};
