#pragma once
// The world map object. It shows the game world on three levels (an overview of ten regions,
// one region with its maps, one map with its named places, the hero, the team and the markers)
// and lets the player send the hero walking to a clicked cell. Besides the window it holds the
// whole auto-walk state: the coarse grid of blocked-cell counts per block of 7 x 5 cells, the
// coarse route with its step index, the planning thread's result and flags, the waypoints and
// the route's target. It is made on first use by whatever needs it and lives until the game
// screen goes. It is no widget: the game screen feeds it input and draws it while it is open.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/map/path_finder.h"
#include "client/map/world_route.h"
#include "client/ui/animation.h"
#include "client/ui/picture.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/messages.h"

class CCharacter;
class CMapGrid;
class CImageButton;
class CEditBox;
class CRecordReader;
class WCanvas;
class WFont;

// A hit rectangle; its edges belong to it.
struct WorldMapRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct WorldMapRegion {
    int32_t highlightX = 0, highlightY = 0;   // where the highlight image goes in the overview
    int32_t labelX = 0, labelY = 0;           // the name box and the hero marker
    std::vector<WorldMapRect> rects;
};

// One map shown on the world map: its id, size in cells, place on its region's picture, its
// city animation (none when its flag is 0) and name.
struct SubMapRecord {
    int32_t mapId = 0;
    int32_t width = 0, height = 0;   // A and B: cells across and down
    WorldMapRect rect;
    int32_t frameCounter = 0;
    std::unique_ptr<CAnimation> city;
    char name[40] = {};
};

// A named place of the shown map.
struct WorldMapPlace {
    int32_t kind = 0;
    int32_t x = 0, y = 0;
    char name[40] = {};
    char second[40] = {};
};

// One run of the tips text: a piece of one line in one colour and font.
struct TipsRun {
    std::string text;
    int32_t colour = 0;
    bool highlight = false;
    int32_t line = 0;
};

namespace world_map {

constexpr int kRegions = 10;
constexpr int kMaxPlaces = 100;

// The map view's projection of a map of A x B cells over the 800-pixel width: the picture's
// height (0 for a size that cannot be shown), a cell's point, and a point's cell (false outside
// the picture's rows).
int PictureHeight(int a, int b);
void CellToPoint(int a, int b, int x, int y, int* px, int* py);
bool PointToCell(int a, int b, int px, int py, int* x, int* y);

// The readers of the world map's text files; each stops where its format says.
void ReadDollop(const char* text, WorldMapRegion regions[kRegions]);
void ReadSubMapRects(const char* text, std::vector<SubMapRecord> lists[kRegions]);
void ReadDummySubMapRects(const char* text, std::vector<SubMapRecord>& list);
int ReadPlaces(const char* text, WorldMapPlace places[kMaxPlaces]);

// The tips text: a stored file has every byte inverted; the markup
// "<#colour,font,text#>" (colour in hexadecimal, a nonzero font picks the highlight font) gives
// a run of its own colour. Lines end at LF; CR is dropped.
void InvertBytes(char* text, size_t length);
// The code of the character at text[i] (a byte, or lead * 256 + trail) and its length in *step.
unsigned CharAt(const char* text, size_t length, size_t i, size_t* step);
// Copies at most size - 1 bytes, never the first byte of a double-byte character alone.
void CopyText(char* out, size_t size, const char* text);
bool Loaded(const CPicture& picture);
bool Loaded(const CAnimation& animation);
std::vector<TipsRun> ParseTips(const char* text, int32_t colour);

}  // namespace world_map

class CWorldMapWnd {
public:
    static constexpr int kBlockWidth = 7, kBlockHeight = 5;    // cells per coarse block
    static constexpr int kBlockCells = kBlockWidth * kBlockHeight;
    static constexpr int kCoarseSize = CoarseGrid::kSize;      // blocks per side of the coarse grid
    static constexpr int kRouteSize = 100;
    static constexpr int kWaypoints = 100;
    static constexpr int kRouteMaps = world_route::kMaxTableMaps;
    static constexpr int kRegions = world_map::kRegions;
    static constexpr int kCacheSlots = 10;
    static constexpr int kCacheWidth = 700, kCacheHeight = 501;
    static constexpr int kAreaNames = 20, kAreaNameSize = 100;
    static constexpr int kInfoTextSize = 20;
    static constexpr int kTipsSize = 2048;
    static constexpr uint32_t kDoubleClickMin = 10, kDoubleClickMax = 500, kWalkDelay = 500;

    CWorldMapWnd();
    ~CWorldMapWnd();
    CWorldMapWnd(const CWorldMapWnd&) = delete;
    CWorldMapWnd& operator=(const CWorldMapWnd&) = delete;

    // ---- life and views ----
    bool IsOpen() const { return m_open != 0; }
    void Release();
    int Reset(int how);
    void Open();
    void Open(int) { Open(); }
    void OpenAtMap(int32_t mapId);
    void Close();
    void SelectCurrentRegion();
    bool ShowMap(int mapId);
    bool OpenMapView(int mapId);
    void ClearSelection();
    bool FindSubMap(int mapId, int* region, int* index) const;
    int RegionOfMap(int mapId) const;
    const char* GetSubMapName(int32_t mapId) const;
    void SelectSubMapByName(const char* text);
    void UpdateRegionButtons();
    void SetRegionInfoText(const char* text);
    void SetServerData(const CRecordReader&) {}
    void BackToRegionView();
    void BackToOverview();
    // The region view of a region (its arrow buttons follow the neighbour table); -1: none.
    void SelectRegion(int region);
    // The region an arrow leads to from a region (0 up, 1 down, 2 left, 3 right); -1: none.
    static int Neighbour(int region, int direction);
    // The record shown in the map view, or null.
    const SubMapRecord* ShownRecord() const;
    // Sub-map `index` of region 3 with the server's info text.
    bool ShowsInfoMap() const { return m_shownRegion == 3 && m_shownSubMap == 12; }

    // ---- drawing and input ----
    void Draw(WCanvas& canvas);
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    int OnLButtonUp(WPARAM wParam, LPARAM lParam);
    int OnRButtonDown(WPARAM wParam, LPARAM lParam);
    int OnMouseMove(WPARAM wParam, LPARAM lParam);
    int OnKeyDown(int key, LPARAM keyData);
    int OnKeyUp(int key, LPARAM keyData);
    int OnChar(int character, LPARAM keyData);
    // Ends the typing of a coordinate: each box's number goes into the typed coordinate, the
    // boxes are left and the focus dropped.
    void EndCoordinateInput();
    // The go button: the typed cell gets the marker when both values are below 1000.
    void PlaceTypedMarker();
    // The 500 ms after a single click next to a place: then the walk starts.
    void WalkTimerProc();
    // Runs the walk timer when it is due.
    void Tick(uint32_t now);
    void MeasureTips(const char* text);
    void DrawTips(WCanvas& canvas, const char* text, int x, int y, int32_t colour);
    void DrawLabel(WCanvas& canvas, const char* text, int x, int y);
    void DrawAreaName(WCanvas& canvas);
    // The area byte of a cell of the shown map from the cache (0 when none).
    int AreaOfCell(int x, int y) const;

    // ---- route planning across maps ----
    // Walks the hero to cell (x, y) of map `map`: on the hero's map at once, across the maps of
    // its region by the region's table and jump points, into a neighbouring region by a region
    // link. Map -1 only clears the target.
    void GoToMapPos(int map, int x, int y);
    // The region link toward the target map `*map`'s region: `*map` becomes the link's map in
    // the hero's region, (*x, *y) its jump cell (*x = -1 when there is none), and the far side
    // becomes the next-region map.
    void LoadRegionLinks(int* map, int* x, int* y);
    // Reads the hero's region table and finds the chain of maps from `start` to `target`; on
    // success the route is active.
    void LoadRegionRoutes(int start, int target);
    // The cell to walk to on the route's map `index`: the jump point to the next map, or the
    // final cell on the last map (which ends the route). False (and the outputs left alone)
    // when there is none.
    bool FindJumpPoint(int index, int* x, int* y);
    // The jump point of map `map` that leads to map `target`; *x = -1 when there is none.
    void FindLinkJumpPoint(int map, int target, int* x, int* y);
    // The hero was placed on a map: the route goes on from it.
    void ContinueRouteOnArrival();
    // Clears the route and the flags that carry a walk on: active, length, next-region map and
    // the re-plan flag.
    void ClearRoute();

    int32_t m_nextRegionMap = -1;      // the far side of the region link the route leads to
    uint8_t m_routeActive = 0;
    int32_t m_routeLength = 0;
    int32_t m_routeMaps[kRouteMaps] = {};   // the chain's maps, the start first
    int32_t m_finalX = 0, m_finalY = 0;     // the cell to reach on the chain's last map
    world_route::RegionTable m_regionTable;
    world_route::RegionLinks m_regionLinks;

    // ---- auto-walk on the current map ----
    // Starts or carries on the walk to cell (x, y) of the hero's map; 1 when the steps were left
    // for later or handed to the game screen's walk.
    int GoTo(int x, int y);
    // Checks a quick coarse route from cell (sx, sy) to cell (gx, gy) leg by leg: at the first
    // leg that cannot be walked `coarse` is cut there, the leg start becomes the last cell
    // reached and planning is asked for. The legs' fine steps go into `fine` (at most 100).
    void CheckCoarsePath(int sx, int sy, int gx, int gy, char* coarse, char* fine);
    // The fine steps of the next coarse leg; 1 when the leg failed.
    int FollowCoarsePath(char* out, int maxLength);
    // Lays a free cell of each block along the coarse route from the waypoint origin.
    void CoarsePathToWaypoints();
    // The hero's automation carries the walk on each frame: a stuck walk is planned again, the
    // planning result becomes the route, the chat hears that planning runs.
    void ContinueWalk(CCharacter& hero);
    // The deferred steps are all sent: the next leg's steps, or a new plan when the walk is off
    // its legs.
    void ContinueAfterDeferredSteps(CCharacter& hero);
    // The planning thread's body, on copies of the coarse grid and the block layer.
    struct PlanningJob;
    void CoarsePathThread(PlanningJob& job);
    // Asks the planning thread no more and waits for it to end (a map load, Release).
    void StopPlanning();

    // ---- coarse blocks ----
    // The map whose cells are counted; without one the game screen's map.
    void SetGrid(const CMapGrid* grid) { m_grid = grid; }
    const CMapGrid* Grid() const;
    // Recounts every block of the coarse grid for the current map.
    void BuildCoarseGrid();
    // The blocked cells of block (bx, by) that lie inside the map's cell grid: what the quick
    // coarse search judges a block by, so that a block across the map's edge is as passable as
    // its cells on the map.
    int CountBlockedInBlock(int bx, int by) const;
    // The cells of block (bx, by) nobody stands on: its blocked cells and those beyond the
    // map's cell grid. A blocked goal in a block that is mostly such cells cannot be reached.
    int CountShutCellsInBlock(int bx, int by) const;
    // The first free cell of block (bx, by) inside the map's cell grid, columns x0 + 3, + 2, + 1,
    // + 0, + 4, + 5, + 6 and in each rows y0 + 2, + 1, + 0, + 3, + 4; the outputs stay as they
    // were when none is free.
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

    // ---- the held walk ----
    // A press on the map view that reaches the walk holds the world map in its held walk until
    // the button comes up: while it stays down the hero walks on to the cell the press's walk
    // leads to on the map it stands on, and never by the pointer's direction on the screen. A
    // press that started no walk holds the hero where it is.
    bool InHeldWalk() const { return m_heldWalk != 0; }
    // The held walk's cell on map `map` (a coordinate of -1 counts as 0); false when the held
    // walk has none there.
    bool HeldWalkCell(int map, int* x, int* y) const;
    // The release (or the window's closing) ends the held walk, the hero's by the held button
    // with it.
    void EndHeldWalk();
    uint8_t m_heldWalk = 0;
    int32_t m_heldWalkMap = -1, m_heldWalkX = -1, m_heldWalkY = -1;

    // An auto-walk is under way: planning pending, a coarse route left or a target set.
    bool AutoWalkUnderWay() const;
    // Cancels the auto-walk: planning pending, the coarse route, the re-plan flag, the route,
    // the next-region map, the planning result and the target are cleared.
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

    // ---- the window's state ----
    uint8_t m_open = 0, m_redraw = 0;
    int32_t m_selectedRegion = -1, m_hoveredRegion = -1, m_heroRegion = -1;
    int32_t m_shownRegion = -1;   // the shown map: its region (-1: the extra list) ...
    int32_t m_shownSubMap = -1;   // ... and its record index (-1: none)
    int32_t m_hoveredSubMap = -1;
    uint8_t m_mapViewOpen = 0;
    uint8_t m_overviewBackground = 1;
    WorldMapRegion m_regions[kRegions];
    std::vector<SubMapRecord> m_subMaps[kRegions];
    std::vector<SubMapRecord> m_extraMaps;   // maps below 100
    WorldMapPlace m_places[world_map::kMaxPlaces];
    int32_t m_placeCount = 0;
    // The area cache: ten maps' area bytes and names, filled in turn.
    struct AreaSlot {
        int32_t key = -1;
        std::vector<uint8_t> cells;   // kCacheWidth x kCacheHeight, [x][y]
        char names[kAreaNames][kAreaNameSize] = {};
    };
    AreaSlot m_areaCache[kCacheSlots];
    int32_t m_cacheNext = 0;
    int32_t m_cacheReads = 0;   // .are files read into the cache
    int32_t CacheSlotOf(int region, int index) const;
    // Coordinate entry.
    CEditBox* m_xBox = nullptr;
    CEditBox* m_yBox = nullptr;
    int32_t m_typedX = -1, m_typedY = -1;
    int32_t m_markerX = -1, m_markerY = -1;   // the typed cell's point on the map picture
    // Hover.
    int32_t m_labelX = 0, m_labelY = 0;
    int32_t m_hoverCellX = -1, m_hoverCellY = -1;
    char m_firstLabel[24] = {};
    char m_secondLabel[20] = {};
    uint8_t m_secondLabelOn = 0;
    // Tips.
    char m_tips[kTipsSize] = {};
    uint8_t m_tipsExpanded = 1;
    int32_t m_tipsLines = 0;        // visible lines
    int32_t m_tipsWidth = 0;
    uint8_t m_tipsRolled = 0;
    // Clicks next to a place: the previous click's time, the walk timer and the double-click mark.
    uint32_t m_lastClickTime = 0;
    uint8_t m_clickSeen = 0;
    uint8_t m_walkTimerOn = 0;
    uint32_t m_walkTimerStart = 0;
    uint8_t m_doubleClicked = 0;
    // Buttons (close, small close, up, down, left, right, back to region, back to overview,
    // go, tips collapse, tips expand).
    enum Button {
        kClose, kSmallClose, kUp, kDown, kLeft, kRight, kBackToRegion, kBackToOverview, kGo, kTipsCollapse,
        kTipsExpand, kButtons
    };
    CImageButton* m_buttons[kButtons] = {};
    int m_hoverButton = -1;

    // Pictures.
    WAlphaBitmap m_overviewBack, m_regionBack;
    CPicture m_regionPictures[kRegions], m_highlights[kRegions];
    CPicture m_nameBox[3];   // left, middle, right
    CPicture m_mapPicture, m_xyBack, m_routeMarker, m_overlord;
    CAnimation m_typedMarker, m_heroMarker, m_subMapMarker;
    int32_t m_heroMarkerTick = 0, m_typedMarkerTick = 0, m_subMapMarkerTick = 0;

private:
    void LoadMapView(int region, int index);
    void FillAreaCache(int region, int index);
    void LoadTips(int region, int index);
    SubMapRecord* Record(int region, int index);
    const SubMapRecord* Record(int region, int index) const;
    void DrawOverview(WCanvas& canvas);
    void DrawRegionView(WCanvas& canvas);
    void DrawMapView(WCanvas& canvas);
    void DrawInfoText(WCanvas& canvas, int x0, int y);
    void DrawHints(WCanvas& canvas);
    void ComputeHoverLabels();
    bool HitButton(int button, int x, int y) const;
    bool PressButton(int button, int x, int y);
    void RunButton(int button);
    void HoverButtons(const int* buttons, int count, int x, int y);
    bool TakeBoxNumber(CEditBox* box, int32_t* out);
    bool BoxClick(int x, int y);
    void ArrowTo(int direction);
    void StartWalk(int x, int y);

    void StartPlanning();
    int SendFineSteps(const char* steps, int x, int y);
    int DirectionStep(int x, int y);
    bool Arrived(int endX, int endY) const;

    const CMapGrid* m_grid = nullptr;
    std::thread m_planningThread;
    // Set by the planning thread when it dropped a result nobody waited for any more.
    std::atomic<uint8_t> m_planningDropped{0};
    std::mutex m_planningLock;
    char m_planningResult[kRouteSize] = {};   // the coarse route the planning thread found
};

// A line of the walk in the main chat: language line `line` formatted with the escape byte.
void AddRouteLine(int line, const char* fallback);

// The region info text the server sets (record 162 sub-type 26): 19 bytes at most.
extern char g_regionInfoText[CWorldMapWnd::kInfoTextSize];
