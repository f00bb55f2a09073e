#include "client/map/world_map_wnd.h"

#include <cstring>

#include "client/game/win_game.h"
#include "client/map/map_grid.h"

CWorldMapWnd::CWorldMapWnd() : CStubWnd("CWorldMapWnd") { ResetAutoWalk(); }

CWorldMapWnd::~CWorldMapWnd() = default;

void CWorldMapWnd::FindJumpPoint(int leg, int* x, int* y) {
    *x = 10 + leg;
    *y = 20 + leg;
    Call("FindJumpPoint", {stub_log::Int(leg)});
}

int CWorldMapWnd::FollowCoarsePath(char* out, int maxLength) {
    Call("FollowCoarsePath", {stub_log::Int(maxLength)});
    if (!out || maxLength <= 0) return 1;
    const size_t size = size_t(maxLength) + 1 > sizeof m_nextLegSteps ? sizeof m_nextLegSteps : size_t(maxLength) + 1;
    std::snprintf(out, size, "%s", m_nextLegSteps);
    return out[0] ? 0 : 1;
}

// ---- coarse blocks ----

const CMapGrid* CWorldMapWnd::Grid() const {
    if (m_grid) return m_grid;
    return g_winGame ? &g_winGame->m_map : nullptr;
}

int CWorldMapWnd::CountBlockedInBlock(int bx, int by) const {
    const CMapGrid* grid = Grid();
    if (!grid) return 0;
    const int x0 = kBlockWidth * bx, y0 = kBlockHeight * by;
    int n = 0;
    for (int x = x0; x < x0 + kBlockWidth; ++x)
        for (int y = y0; y < y0 + kBlockHeight; ++y)
            // Cells beyond the grid count as free: GetBlock would clamp them onto the edge.
            if (grid->IsCellInside(x, y) && grid->GetBlock(x, y) != 0) ++n;
    return n;
}

void CWorldMapWnd::BuildCoarseGrid() {
    for (int bx = 0; bx < kCoarseSize; ++bx)
        for (int by = 0; by < kCoarseSize; ++by) m_coarseGrid[bx][by] = CountBlockedInBlock(bx, by);
}

void CWorldMapWnd::PickFreeCell(int bx, int by, int* x, int* y) const {
    static constexpr int kColumns[kBlockWidth] = {3, 2, 1, 0, 4, 5, 6};
    static constexpr int kRows[kBlockHeight] = {2, 1, 0, 3, 4};
    const CMapGrid* grid = Grid();
    if (!grid) return;
    const int x0 = kBlockWidth * bx, y0 = kBlockHeight * by;
    for (int dx : kColumns)
        for (int dy : kRows)
            if (grid->GetBlock(x0 + dx, y0 + dy) == 0) {
                *x = x0 + dx;
                *y = y0 + dy;
                return;
            }
}

CoarseGrid CWorldMapWnd::MakeCoarseGrid() const {
    CoarseGrid coarse;
    coarse.counts = m_coarseGrid;
    coarse.planningPending = [](void* context) {
        return static_cast<CWorldMapWnd*>(context)->m_planningPending.load(std::memory_order_acquire) != 0;
    };
    coarse.pickFreeCell = [](void* context, int bx, int by, int* x, int* y) {
        static_cast<CWorldMapWnd*>(context)->PickFreeCell(bx, by, x, y);
    };
    coarse.context = const_cast<CWorldMapWnd*>(this);
    return coarse;
}

// ---- the planning hand-over ----

void CWorldMapWnd::HandOverPlanningResult(const char* route) {
    std::lock_guard<std::mutex> lock(m_planningLock);
    std::snprintf(m_planningResult, sizeof m_planningResult, "%s", route ? route : "");
}

bool CWorldMapWnd::TakePlanningResult(char* out, size_t size) {
    std::lock_guard<std::mutex> lock(m_planningLock);
    if (!m_planningResult[0]) return false;
    if (out && size) std::snprintf(out, size, "%s", m_planningResult);
    m_planningResult[0] = 0;
    return true;
}

bool CWorldMapWnd::HasPlanningResult() {
    std::lock_guard<std::mutex> lock(m_planningLock);
    return m_planningResult[0] != 0;
}

bool CWorldMapWnd::AutoWalkUnderWay() const {
    return m_planningPending.load(std::memory_order_acquire) || m_coarseRoute[0] || m_targetMap != -1;
}

void CWorldMapWnd::ResetAutoWalk() {
    m_planningPending.store(0, std::memory_order_release);
    m_planningAnnounced = 0;
    std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
    m_coarseStep = 0;
    m_replan = 0;
    std::memset(m_routeMaps, 0, sizeof m_routeMaps);
    m_routeMapCount = 0;
    ClearPlanningResult();
    m_targetMap = m_targetX = m_targetY = -1;
}
