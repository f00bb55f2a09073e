#pragma once
// Stand-in: The world map (no widget).
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CWorldMapWnd : public CStubWnd {
public:
    CWorldMapWnd() : CStubWnd("CWorldMapWnd") {}
    void SetServerData(const CRecordReader& data) { Call("SetServerData", {stub_log::Ptr(data)}); }
    void SetRegionInfoText(const char* text) { Call("SetRegionInfoText", {stub_log::Str(text)}); }
    void SelectCurrentRegion() { Call("SelectCurrentRegion", {}); }
    void ClearSelection() { Call("ClearSelection", {}); }
    void ShowMap(int map) { Call("ShowMap", {stub_log::Int(map)}); }
    // Opens the map that a map item shows.
    void OpenAtMap(int32_t itemId) { Call("OpenAtMap", {stub_log::Int(itemId)}); }
    // The jump point that ends leg `leg` of the route.
    void FindJumpPoint(int leg, int* x, int* y) {
        *x = 10 + leg;
        *y = 20 + leg;
        Call("FindJumpPoint", {stub_log::Int(leg)});
    }
    void GoTo(int x, int y, int mode) { Call("GoTo", {stub_log::Int(x), stub_log::Int(y), stub_log::Int(mode)}); }
    void GoToMapPos(int map, int x, int y) { Call("GoToMapPos", {stub_log::Int(map), stub_log::Int(x), stub_log::Int(y)}); }

    static constexpr int kRouteMaps = 16;
    uint8_t m_refresh = 0;
    char m_pendingTarget[64] = {};    // a target text waiting for the hero's position
    int m_targetMap = -1;             // the route's end map; -1 none
    int m_targetX = 0;
    int m_targetY = 0;
    int m_routeMaps[kRouteMaps] = {}; // the maps of the route under way, in order
    int m_routeMapCount = 0;
};
