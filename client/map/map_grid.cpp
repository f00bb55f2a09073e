#include "client/map/map_grid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/shell/language_text.h"
#include "client/stubs/stub_log.h"
#include "client/stubs/win_game.h"

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Floor division for a positive divisor.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

constexpr int32_t kLow16 = 0xFFFF;

}  // namespace

// ---- ambient areas ----

void CAmbientArea::SetRect(int x1, int y1, int x2, int y2) {
    left = std::min(x1, x2);
    right = std::max(x1, x2);
    top = std::min(y1, y2);
    bottom = std::max(y1, y2);
}

bool CAmbientArea::Contains(int x, int y) const {
    if (x < left || x > right || y < top || y > bottom) return false;
    if (shape != 1) return true;
    // Diamond through the midpoints of the sides: |dx| / halfW + |dy| / halfH <= 1, kept in
    // integers by scaling with the doubled half sizes.
    const long long w = right - left, h = bottom - top;
    if (w == 0 || h == 0) return true;
    const long long dx = std::llabs(2LL * x - left - right);
    const long long dy = std::llabs(2LL * y - top - bottom);
    return dx * h + dy * w <= w * h;
}

void CAmbientArea::AddCreature(int kind, int x, int y) {
    if (requestCount >= kMaxCreatures || !Contains(x, y)) return;
    requests[requestCount++] = Request{kind, x, y};
}

void CAmbientArea::Release() {
    for (CCharacter*& c : creatures) c = nullptr;
    creatureCount = 0;
    requestCount = 0;
    shape = 0;
    left = top = right = bottom = 0;
}

// ---- construction ----

CMapGrid::CMapGrid() {
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            const int i = Index(x, y);
            m_tiles[i] = 0;
            m_objects[i] = 0;
            m_blocks[i] = 0;
            m_areas[i] = 0;
            m_helps[i] = 0;
            m_cells[i] = MapSlot{};
            m_tileLists[i] = MapSlot{};
        }
    // Ground: plain tile 1 with a random variant everywhere, so an unloaded map still draws.
    for (int x = 0; x < kMaxWidth; ++x)
        for (int y = 0; y < kMaxHeight; ++y) {
            const int t = 0;
            m_tiles[Index(x, y)] = ((std::rand() % 13) << 10) | t << 5 | t;
        }
    std::memset(m_tipsPending, 1, sizeof m_tipsPending);
    StartMapWorker();
}

CMapGrid::~CMapGrid() {
    Stop();
    ClearAllLists();
}

void CMapGrid::StartMapWorker() {
    // The map worker thread (ground rendering ahead of the camera) is started here once it
    // exists; until then the scene renders the ground on the main thread.
}

void CMapGrid::Stop() {
    m_paused = 1;
    m_quit = 1;
    for (CAmbientArea& area : m_ambientAreas) area.Release();
    m_ambientAreaCount = 0;
}

// ---- tiles and objects ----

int CMapGrid::TileIndex(int x, int y) const {
    return Index(Clamp(x, 0, m_width - 1), Clamp(y, 0, m_height - 1));
}

int CMapGrid::CellIndex(int x, int y) const {
    return Index(Clamp(x, 0, m_cellWidth - 1), Clamp(y, 0, m_cellHeight - 1));
}

int32_t CMapGrid::GetTile(int x, int y) const { return m_tiles[TileIndex(x, y)]; }

void CMapGrid::SetTile(int x, int y, int32_t word) { m_tiles[TileIndex(x, y)] = word; }

void CMapGrid::SetPlainTile(int x, int y, int tileNumber, int set) {
    const int t = Clamp(tileNumber - 1, 0, 31);
    int32_t& w = m_tiles[TileIndex(x, y)];
    w = (w & ~kLow16) | ((set & 63) << 10) | t << 5 | t;
}

void CMapGrid::SetTileParts(int x, int y, int a, int b, int set) {
    a = Clamp(a - 1, 0, 31);
    b = Clamp(b - 1, 0, 31);
    if (set < 0 || set > 59) set = 0;
    int32_t& w = m_tiles[TileIndex(x, y)];
    w = (w & ~kLow16) | set << 10 | b << 5 | a;
}

int32_t CMapGrid::GetObject(int x, int y) const { return m_objects[TileIndex(x, y)]; }

void CMapGrid::SetObject(int x, int y, int32_t word) { m_objects[TileIndex(x, y)] = word; }

void CMapGrid::SetObjectImage(int x, int y, int group, int image) {
    group = Clamp(group, 1, 256);
    image = Clamp(image, 1, 64);
    int32_t& w = m_objects[TileIndex(x, y)];
    w = (w & ~0xFFF0) | (group & 63) << 4 | (image & 63) << 10;
}

void CMapGrid::ClearObject(int x, int y) { m_objects[TileIndex(x, y)] &= ~kLow16; }

// ---- cells ----

int CMapGrid::GetBlock(int x, int y) const { return m_blocks[CellIndex(x, y)] & 3; }

void CMapGrid::SetBlock(int x, int y, int kind) {
    STUB_CALL("CMapGrid::SetBlock", stub_log::Int(x), stub_log::Int(y), stub_log::Int(kind));
    int32_t& w = m_blocks[CellIndex(x, y)];
    w = (w & ~3) | (kind & 3);
}

void CMapGrid::ClearBlock(int x, int y) {
    STUB_CALL("CMapGrid::ClearBlock", stub_log::Int(x), stub_log::Int(y));
    m_blocks[CellIndex(x, y)] &= ~3;
}

int CMapGrid::GetArea(int x, int y) const { return m_areas[CellIndex(x, y)]; }
void CMapGrid::SetArea(int x, int y, int value) { m_areas[CellIndex(x, y)] = uint8_t(value); }
int CMapGrid::GetHelp(int x, int y) const { return m_helps[CellIndex(x, y)]; }
void CMapGrid::SetHelp(int x, int y, int value) { m_helps[CellIndex(x, y)] = uint8_t(value); }

void CMapGrid::SetSize(int width, int height) {
    m_width = Clamp(width, kMinWidth, kMaxWidth);
    m_height = Clamp(height, kMinHeight, kMaxHeight);
    SetCellGridSize((m_width + m_height) * 32 / 48 + 1, (m_width + m_height) / 2 + 1);
}

void CMapGrid::SetCellGridSize(int width, int height) {
    m_cellWidth = Clamp(width, kMinWidth, kMaxWidth);
    m_cellHeight = Clamp(height, kMinHeight, kMaxHeight);
}

void CMapGrid::CellToTile(int cellX, int cellY, int* tileX, int* tileY) const {
    *tileX = FloorDiv(48 * cellX + 32 * m_width - 64 * cellY, 64);
    *tileY = FloorDiv(48 * cellX + 64 * cellY - 32 * m_width, 64);
}

// ---- occupant and draw lists ----

void CMapGrid::FreeList(MapSlot& slot) {
    OccupantNode* n = slot.occupants;
    while (n) {
        OccupantNode* next = n->next;
        delete n;
        n = next;
    }
    slot.occupants = nullptr;
    slot.main = nullptr;
}

void CMapGrid::ClearAllLists() {
    for (int i = 0; i < kColumns * kRows; ++i) {
        if (m_cells[i].occupants || m_cells[i].main) FreeList(m_cells[i]);
        if (m_tileLists[i].occupants || m_tileLists[i].main) FreeList(m_tileLists[i]);
    }
}

namespace {

// Unlinks and frees the node of `c`; false when the list does not hold it.
bool Unlink(MapSlot& slot, CCharacter* c) {
    for (OccupantNode** p = &slot.occupants; *p; p = &(*p)->next) {
        if ((*p)->character == c) {
            OccupantNode* gone = *p;
            *p = gone->next;
            delete gone;
            return true;
        }
    }
    return false;
}

void Append(MapSlot& slot, CCharacter* c) {
    OccupantNode** p = &slot.occupants;
    while (*p) p = &(*p)->next;
    *p = new OccupantNode{c, nullptr};
}

}  // namespace

void CMapGrid::AddToCell(int x, int y, CCharacter* c, int mode) {
    STUB_CALL("CMapGrid::AddToCell", stub_log::Int(x), stub_log::Int(y), stub_log::Int(c ? c->id : 0),
              stub_log::Int(mode));
    if (!c || !IsCellInside(x, y)) return;
    c->m_listedCellX = x;
    c->m_listedCellY = y;
    // The scene records read the character's cell back right after listing it.
    c->m_cellX = x;
    c->m_cellY = y;
    MapSlot& slot = m_cells[Index(x, y)];
    if (mode == 2) {
        slot.main = c;
        return;
    }
    for (OccupantNode* n = slot.occupants; n; n = n->next)
        if (n->character == c) return;
    Append(slot, c);
}

void CMapGrid::RemoveFromCell(int x, int y, CCharacter* c) {
    STUB_CALL("CMapGrid::RemoveFromCell", stub_log::Int(x), stub_log::Int(y), stub_log::Int(c ? c->id : 0));
    if (!c || !IsCellInside(x, y)) return;
    MapSlot& slot = m_cells[Index(x, y)];
    if (slot.main == c) {
        slot.main = nullptr;
        return;
    }
    Unlink(slot, c);
}

namespace {
bool InStorage(int x, int y) { return x >= 0 && y >= 0 && x < CMapGrid::kColumns && y < CMapGrid::kRows; }
}  // namespace

void CMapGrid::MoveToTile(int x, int y, CCharacter* c, int mode) {
    STUB_CALL("CMapGrid::MoveToTile", stub_log::Int(x), stub_log::Int(y), stub_log::Int(c ? c->id : 0));
    if (!c || !IsCellInside(x, y)) return;
    if (InStorage(c->m_tileX, c->m_tileY)) {
        MapSlot& old = m_tileLists[Index(c->m_tileX, c->m_tileY)];
        if (old.main == c)
            old.main = nullptr;
        else
            Unlink(old, c);
    }
    int tx = 0, ty = 0;
    CellToTile(x, y, &tx, &ty);
    c->m_tileX = tx;
    c->m_tileY = ty;
    c->m_onTile = 0;
    if (!InStorage(tx, ty)) return;
    MapSlot& slot = m_tileLists[Index(tx, ty)];
    if (mode == 2)
        slot.main = c;
    else
        Append(slot, c);
    c->m_onTile = 1;
}

void CMapGrid::RemoveFromTile(int x, int y, CCharacter* c) {
    STUB_CALL("CMapGrid::RemoveFromTile", stub_log::Int(x), stub_log::Int(y), stub_log::Int(c ? c->id : 0));
    if (!c || !InStorage(x, y)) return;
    MapSlot& slot = m_tileLists[Index(x, y)];
    if (slot.main == c)
        slot.main = nullptr;
    else
        Unlink(slot, c);
    if (x == c->m_tileX && y == c->m_tileY) c->m_onTile = 0;
}

bool CMapGrid::FindCharacter(int id) {
    bool found = false;
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            int position = 0;
            for (OccupantNode* n = m_cells[Index(x, y)].occupants; n; n = n->next) {
                ++position;
                if (!n->character || n->character->id != id) continue;
                found = true;
                char line[256];
                FormatLanguageLine(line, sizeof line, 100, "%d,%d #%d id=%d", x, y, position, id);
                if (g_winGame && g_winGame->m_chatLists[0]) g_winGame->m_chatLists[0]->AddLine(line, 0);
            }
        }
    return found;
}

// ---- view (until the map worker lives here) ----

void CMapGrid::UpdateView(int x, int y) {
    m_viewTileX = x;
    m_viewTileY = y;
    STUB_CALL("CMapGrid::UpdateView", stub_log::Int(x), stub_log::Int(y), stub_log::Int(m_groundOriginX));
}

void CMapGrid::ClearGroundCanvas() { STUB_CALL("CMapGrid::ClearGroundCanvas"); }
