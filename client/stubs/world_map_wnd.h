#pragma once
// Stand-in: The world map (no widget).
// It records every call for the dispatcher's tests; the window's own code replaces it. It keeps
// the auto-walk state that the walking code and the hero's auto-pilot read and reset, and stands
// in for the planner that hands a coarse route over.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "client/stubs/stub_wnd.h"

class CWorldMapWnd : public CStubWnd {
public:
    static constexpr int kRouteSize = 100;
    static constexpr int kWaypoints = 100;

    CWorldMapWnd() : CStubWnd("CWorldMapWnd") { ResetAutoWalk(); }
    void SetServerData(const CRecordReader& data) { Call("SetServerData", {stub_log::Ptr(data)}); }
    void SetRegionInfoText(const char* text) { Call("SetRegionInfoText", {stub_log::Str(text)}); }
    // Opens the map (0: in the current map's view) and shows it.
    void Open(int how) {
        Call("Open", {stub_log::Int(how)});
        Show(true);
    }
    int32_t m_shownRegion = 0;   // the region and sub-map the map shows
    int32_t m_shownSubMap = 0;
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
    // The fine steps of the next coarse leg (the stand-in hands out m_nextLegSteps); 1 when the
    // leg failed.
    int FollowCoarsePath(char* out, int maxLength) {
        Call("FollowCoarsePath", {stub_log::Int(maxLength)});
        if (!out || maxLength <= 0) return 1;
        std::snprintf(out, size_t(maxLength) + 1 > sizeof m_nextLegSteps ? sizeof m_nextLegSteps : size_t(maxLength) + 1,
                      "%s", m_nextLegSteps);
        return out[0] ? 0 : 1;
    }
    void CoarsePathToWaypoints() { Call("CoarsePathToWaypoints", {}); }
    void Close() {
        Call("Close", {});
        Show(false);
    }
    // Ends the typing of a coordinate in the map's entry box.
    void EndCoordinateInput() { Call("EndCoordinateInput", {}); }
    int OnKeyUp(int key, LPARAM keyData) { return Input("OnKeyUp", WPARAM(key), keyData); }
    // The name of a sub-map by its map id (empty for an unknown one).
    const char* GetSubMapName(int32_t map) const {
        (void)map;
        return "";
    }
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) {
        m_heldWalk = 0;
        return Input("OnLButtonUp", wParam, lParam);
    }

    // The planning thread's result goes over under the lock; the auto-pilot takes it (and
    // empties it) under the same lock.
    void HandOverPlanningResult(const char* route) {
        std::lock_guard<std::mutex> lock(m_planningLock);
        std::snprintf(m_planningResult, sizeof m_planningResult, "%s", route ? route : "");
    }
    // Copies the handed-over route into `out` and empties it; false when there was none.
    bool TakePlanningResult(char* out, size_t size) {
        std::lock_guard<std::mutex> lock(m_planningLock);
        if (!m_planningResult[0]) return false;
        if (out && size) std::snprintf(out, size, "%s", m_planningResult);
        m_planningResult[0] = 0;
        return true;
    }
    bool HasPlanningResult() {
        std::lock_guard<std::mutex> lock(m_planningLock);
        return m_planningResult[0] != 0;
    }
    void ClearPlanningResult() { TakePlanningResult(nullptr, 0); }

    // An auto-walk is under way: the walking byte, a route still to follow or a target map.
    bool AutoWalkUnderWay() const { return m_walking || m_coarseRoute[0] || m_targetMap != -1; }
    // Forgets the auto-walk: texts emptied, flags and counters 0, waypoints, target map and
    // target cell -1.
    void ResetAutoWalk() {
        m_walking = 0;
        std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
        m_coarseStep = 0;
        ClearPlanningResult();
        m_planningPending = m_planningFailed = m_replan = 0;
        for (int i = 0; i < kWaypoints; ++i) m_waypointX[i] = m_waypointY[i] = -1;
        m_waypointIndex = -1;
        m_targetMap = m_targetX = m_targetY = -1;
    }

    static constexpr int kRouteMaps = 16;
    uint8_t m_refresh = 0;
    char m_pendingTarget[64] = {};    // a target text waiting for the hero's position
    int m_targetMap = -1;             // the route's end map; -1 none
    int m_targetX = 0;
    int m_targetY = 0;
    int m_routeMaps[kRouteMaps] = {}; // the maps of the route under way, in order
    int m_routeMapCount = 0;

    // The auto-walk.
    uint8_t m_walking = 0;                 // a walk to a cell of this map runs
    char m_coarseRoute[kRouteSize] = {};   // coarse step digits still to follow
    int32_t m_coarseStep = 0;              // index of the next coarse step
    int32_t m_legStartX = 0, m_legStartY = 0;   // where the next fine leg begins
    int32_t m_waypointX[kWaypoints] = {}, m_waypointY[kWaypoints] = {};
    int32_t m_waypointIndex = -1;          // the waypoint walked to; -1 none
    int32_t m_waypointOriginX = -1, m_waypointOriginY = -1;   // the cell where the waypoints continue
    uint8_t m_planningPending = 0;         // the planning thread was asked and its result not taken
    uint8_t m_planningFailed = 0;
    uint8_t m_replan = 0;                  // plan the walk again from the target
    uint8_t m_heldWalk = 0;                // a held button on the map walks toward m_heldWalkX/Y
    int32_t m_heldWalkX = -1, m_heldWalkY = -1;
    char m_nextLegSteps[kRouteSize] = {};  // what the stand-in's FollowCoarsePath hands out

private:
    std::mutex m_planningLock;
    char m_planningResult[kRouteSize] = {};   // the coarse route the planning thread found
};
