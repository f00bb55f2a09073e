#pragma once
// The world map object. Besides the world map window it holds the whole auto-walk state: the
// coarse grid of blocked-cell counts per block of 7 x 5 cells, the coarse route with its step
// index, the planning thread's result and flags, the waypoints and the route's target. It is
// made on first use by whatever needs it and lives until the game screen goes.
//
// The window's regions, views and input, and the route planning across maps, are not built
// yet: those operations record their calls (and keep the behaviour the game screen and the
// scene records rely on) until they are.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>

#include "client/map/path_finder.h"
#include "client/stubs/stub_wnd.h"

class CMapGrid;

class CWorldMapWnd : public CStubWnd {
public:
    static constexpr int kBlockWidth = 7, kBlockHeight = 5;    // cells per coarse block
    static constexpr int kBlockCells = kBlockWidth * kBlockHeight;
    static constexpr int kCoarseSize = CoarseGrid::kSize;      // blocks per side of the coarse grid
    static constexpr int kRouteSize = 100;
    static constexpr int kWaypoints = 100;
    static constexpr int kRouteMaps = 16;

    CWorldMapWnd();
    ~CWorldMapWnd() override;

    // ---- the window (recorded until it is built) ----
    void SetServerData(const CRecordReader& data) { Call("SetServerData", {stub_log::Ptr(data)}); }
    void SetRegionInfoText(const char* text) { Call("SetRegionInfoText", {stub_log::Str(text)}); }
    // Opens the map (0: in the current map's view) and shows it.
    void Open(int how) {
        Call("Open", {stub_log::Int(how)});
        Show(true);
    }
    void SelectCurrentRegion() { Call("SelectCurrentRegion", {}); }
    void ClearSelection() { Call("ClearSelection", {}); }
    void ShowMap(int map) { Call("ShowMap", {stub_log::Int(map)}); }
    // Opens the map that a map item shows.
    void OpenAtMap(int32_t itemId) { Call("OpenAtMap", {stub_log::Int(itemId)}); }
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) { return Input("OnLButtonUp", wParam, lParam); }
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
    int32_t m_shownRegion = 0;   // the region and sub-map the map shows
    int32_t m_shownSubMap = 0;

    // ---- route planning and walking (recorded until they are built) ----
    // The jump point that ends leg `leg` of the route.
    void FindJumpPoint(int leg, int* x, int* y);
    void GoTo(int x, int y, int mode) { Call("GoTo", {stub_log::Int(x), stub_log::Int(y), stub_log::Int(mode)}); }
    void GoToMapPos(int map, int x, int y) { Call("GoToMapPos", {stub_log::Int(map), stub_log::Int(x), stub_log::Int(y)}); }
    // The fine steps of the next coarse leg (m_nextLegSteps until legs are followed); 1 when the
    // leg failed.
    int FollowCoarsePath(char* out, int maxLength);
    void CoarsePathToWaypoints() { Call("CoarsePathToWaypoints", {}); }
    uint8_t m_refresh = 0;
    char m_pendingTarget[64] = {};    // a target text waiting for the hero's position
    int m_routeMaps[kRouteMaps] = {}; // the maps of the route under way, in order
    int m_routeMapCount = 0;
    char m_nextLegSteps[kRouteSize] = {};

    // ---- coarse blocks ----
    // The map whose cells are counted; without one the game screen's map.
    void SetGrid(const CMapGrid* grid) { m_grid = grid; }
    const CMapGrid* Grid() const;
    // Recounts every block of the coarse grid for the current map.
    void BuildCoarseGrid();
    // The blocked cells of block (bx, by) that lie inside the map's cell grid.
    int CountBlockedInBlock(int bx, int by) const;
    // The first free cell of block (bx, by), columns x0 + 3, + 2, + 1, + 0, + 4, + 5, + 6 and in
    // each rows y0 + 2, + 1, + 0, + 3, + 4; the outputs stay as they were when none is free.
    void PickFreeCell(int bx, int by, int* x, int* y) const;
    // What the path finder's coarse search reads of this object: the counts, planning pending
    // and PickFreeCell.
    CoarseGrid MakeCoarseGrid() const;

    // ---- the planning hand-over ----
    // The planning thread's result goes over under the lock; the auto-pilot takes it (and
    // empties it) under the same lock.
    void HandOverPlanningResult(const char* route);
    // Copies the handed-over route into `out` and empties it; false when there was none.
    bool TakePlanningResult(char* out, size_t size);
    bool HasPlanningResult();
    void ClearPlanningResult() { TakePlanningResult(nullptr, 0); }

    // An auto-walk is under way: planning pending, a coarse route left or a target set.
    bool AutoWalkUnderWay() const;
    // Cancels the auto-walk: planning pending, the coarse route, the re-plan flag, the route,
    // the planning result and the target are cleared.
    void ResetAutoWalk();

    // ---- the auto-walk state ----
    int32_t m_coarseGrid[kCoarseSize][kCoarseSize] = {};   // [block x][block y]: blocked cells
    char m_coarseRoute[kRouteSize] = {};   // coarse step digits still to follow
    int32_t m_coarseStep = 0;              // index of the next coarse step
    int32_t m_legStartX = 0, m_legStartY = 0;       // where the next fine leg begins
    int32_t m_coarseGoalX = 0, m_coarseGoalY = 0;   // the cell GoTo was last asked for
    int32_t m_waypointX[kWaypoints] = {}, m_waypointY[kWaypoints] = {};
    int32_t m_waypointOriginX = 0, m_waypointOriginY = 0;   // the cell the waypoints were laid from
    int32_t m_planStartBlockX = 0, m_planStartBlockY = 0;   // the planning thread's input
    int32_t m_planGoalBlockX = 0, m_planGoalBlockY = 0;
    // Set when the planning thread is asked, cleared (release) once its result is written.
    std::atomic<uint8_t> m_planningPending{0};
    uint8_t m_planningAnnounced = 0;       // the chat is yet to be told that planning runs
    std::atomic<uint8_t> m_planningRunning{0};
    uint8_t m_replan = 0;                  // plan the walk again from the target
    std::unique_ptr<CPathFinder> m_planningPathFinder;   // used by the planning thread only
    int32_t m_targetMap = -1, m_targetX = -1, m_targetY = -1;

private:
    const CMapGrid* m_grid = nullptr;
    std::mutex m_planningLock;
    char m_planningResult[kRouteSize] = {};   // the coarse route the planning thread found
};
