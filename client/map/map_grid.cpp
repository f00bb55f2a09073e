#include "client/map/map_grid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <type_traits>

#include "client/actor/hero.h"
#include "client/actor/pack_scope.h"
#include "client/map/ini_reader.h"
#include "client/shell/main_window.h"
#include "client/shell/send_command.h"
#include "client/ui/text_helpers.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"
#include "client/shell/language_text.h"
#include "client/shell/log.h"
#include "platform/engine/file.h"
#include "platform/engine/leak_roots.h"
#include "client/game/win_game.h"
#include "platform/engine/thread_state.h"

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Floor division for a positive divisor.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

constexpr int32_t kLow16 = 0xFFFF;

// The fuzz build traces every comparison for coverage. The loops that only move a layer's
// bytes decide nothing worth tracing, and tracing their counters would cost more than the
// rest of a map load: they go untraced.
#if defined(__clang__)
#define UNTRACED_LOOP __attribute__((no_sanitize("coverage")))
#else
#define UNTRACED_LOOP
#endif

// Frees the cells x0 <= x < x1, y0 <= y < y1 of their block kind, area and help bytes.
UNTRACED_LOOP void ClearCellBytes(CMapGrid& grid, int x0, int x1, int y0, int y1) {
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y) {
            const int i = x * CMapGrid::kRows + y;
            grid.m_blocks[i] &= ~3;
            grid.m_areas[i] = 0;
            grid.m_helps[i] = 0;
        }
}

}  // namespace

// ---- map points ----

void CMapGrid::CheckMapPoints(int x, int y) {
    const uint32_t now = timeGetTime();
    for (int i = 0; i < m_mapPointCount && i < kMaxMapPoints; ++i) {
        MapPoint& point = m_mapPoints[i];
        if (point.locked) {
            if (now - point.lockTime >= 3000) point.locked = 0;
            continue;
        }
        if (std::abs(x - point.x) > 2 || std::abs(y - point.y) > 2) continue;
        point.locked = 1;
        point.lockTime = now;
        char line[96];
        // The line ends LF CR, as the server has always read it.
        const int n = std::snprintf(line, sizeof line, "happen %d %d %d %d%c%c", point.id, g_hero ? g_hero->m_mapId : 0,
                                    point.x, point.y, 10, 13);
        if (n > 0 && size_t(n) < sizeof line) SendCommand(line, n);
        return;
    }
}

// ---- construction ----

CMapGrid::CMapGrid() {
    constexpr size_t kCells = size_t(kColumns) * kRows;
    static_assert(std::is_trivially_copyable_v<MapSlot>);
    if (!m_tiles.Allocate(kCells) || !m_objects.Allocate(kCells) || !m_blocks.Allocate(kCells) ||
        !m_areas.Allocate(kCells) || !m_helps.Allocate(kCells) || !m_cells.Allocate(kCells) ||
        !m_tileLists.Allocate(kCells) || !m_objectBits.Allocate((kCells + 63) / 64) ||
        !m_listBits.Allocate((kCells + 63) / 64))
        throw std::bad_alloc();
    // The occupant lists are reachable only through these two arrays.
    ShowToLeakChecker(m_cells.data(), m_cells.size() * sizeof(MapSlot));
    ShowToLeakChecker(m_tileLists.data(), m_tileLists.size() * sizeof(MapSlot));
    // Ground: plain tile 1 with a random variant everywhere, so an unloaded map still draws
    // (GroundWord; each game screen's ground differs).
    m_groundSeed = uint32_t(std::rand());
    std::memset(m_tipsPending, 1, sizeof m_tipsPending);
    for (CAmbientArea& area : m_ambientAreas) area.SetGrid(this);
}

CMapGrid::~CMapGrid() {
    Stop();
    ClearAllLists();
    HideFromLeakChecker(m_cells.data(), m_cells.size() * sizeof(MapSlot));
    HideFromLeakChecker(m_tileLists.data(), m_tileLists.size() * sizeof(MapSlot));
}

// ---- the map worker ----
// The worker renders the ground ahead of the hero into the canvas that is not shown and then
// hands it over (the game screen's RenderGround in mode 1 and PublishGroundRender). The request
// flag, the flip, the shown canvas and the prepared origin are the game screen's atomics,
// written and read in the order the hand-over needs: the flag written last (release) and read
// first (acquire). The caches the render fills guard themselves (see CGroundTiles and
// CMapObjectImages); the game screen's render lock keeps a main-thread render and a worker
// render apart. A map load pauses the worker and waits until no render is in flight.

void CMapGrid::StartMapWorker() {
    m_thread = std::thread([this] {
        MapWorkerThread();
        // A failed texture load leaves its error text with this thread.
        ReleaseEngineThreadState();
    });
}

void CMapGrid::RenderGroundInBackground(CWinGame& game, int ox, int oy) {
    game.RenderGround(ox, oy, 1);
    game.PublishGroundRender(ox, oy);
}

void CMapGrid::SetWorkerRender(WorkerRender render) {
    std::lock_guard<std::mutex> lock(m_workerLock);
    m_workerRender = std::move(render);
}

void CMapGrid::SignalWorker() {
    {
        std::lock_guard<std::mutex> lock(m_workerLock);
        m_signalled = true;
        // The worker starts with the first wake-up: until then it would only wait for one. A
        // thread that cannot be had now is asked for again with the next wake-up.
        if (!m_thread.joinable() && !m_quit.load(std::memory_order_acquire)) {
            try {
                StartMapWorker();
            } catch (const std::system_error&) {
            }
        }
    }
    m_signals.fetch_add(1, std::memory_order_acq_rel);
    m_event.notify_one();
}

void CMapGrid::MapWorkerThread() {
    for (;;) {
        CWinGame* game = nullptr;
        WorkerRender render;
        {
            std::unique_lock<std::mutex> lock(m_workerLock);
            m_event.wait(lock, [this] { return m_signalled || m_quit.load(std::memory_order_acquire); });
            m_signalled = false;
            if (m_quit.load(std::memory_order_acquire)) break;
            game = m_game.load(std::memory_order_acquire);
            if (m_paused.load(std::memory_order_acquire) || !game ||
                game->m_groundRequest.load(std::memory_order_acquire) != 1)
                continue;
            m_rendering.store(1, std::memory_order_release);
            render = m_workerRender;
        }
        // The origin as it is now: the hero may have walked on since the request.
        const int ox = m_viewTileX.load(std::memory_order_acquire) - 10;
        const int oy = m_viewTileY.load(std::memory_order_acquire);
        m_renders.fetch_add(1, std::memory_order_acq_rel);
        if (render)
            render(*game, ox, oy);
        else
            RenderGroundInBackground(*game, ox, oy);
        {
            std::lock_guard<std::mutex> lock(m_workerLock);
            m_rendering.store(0, std::memory_order_release);
        }
        m_renderIdle.notify_all();
    }
}

void CMapGrid::WaitForRenderIdle() const {
    std::unique_lock<std::mutex> lock(m_workerLock);
    m_renderIdle.wait(lock, [this] { return !m_rendering.load(std::memory_order_acquire); });
}

void CMapGrid::PauseWorker() {
    std::unique_lock<std::mutex> lock(m_workerLock);
    ++m_pauseDepth;
    m_paused.store(1, std::memory_order_release);
    m_renderIdle.wait(lock, [this] { return !m_rendering.load(std::memory_order_acquire); });
}

void CMapGrid::ResumeWorker() {
    std::lock_guard<std::mutex> lock(m_workerLock);
    if (m_pauseDepth > 0) --m_pauseDepth;
    if (m_pauseDepth == 0 && !m_quit.load(std::memory_order_acquire)) m_paused.store(0, std::memory_order_release);
}

void CMapGrid::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_workerLock);
        m_paused.store(1, std::memory_order_release);
        m_quit.store(1, std::memory_order_release);
        m_signalled = true;
    }
    m_event.notify_all();
    if (m_thread.joinable()) m_thread.join();
    for (CAmbientArea& area : m_ambientAreas) area.Release();
    m_ambientAreaCount = 0;
}

// ---- tiles and objects ----

int CMapGrid::CellIndex(int x, int y) const {
    return Index(Clamp(x, 0, m_cellWidth - 1), Clamp(y, 0, m_cellHeight - 1));
}

int32_t CMapGrid::GetTile(int x, int y) const {
    const int i = TileIndex(x, y);
    return m_tiles[i] ^ GroundWord(i);
}

void CMapGrid::SetTile(int x, int y, int32_t word) {
    const int i = TileIndex(x, y);
    m_tiles[i] = word ^ GroundWord(i);
}

void CMapGrid::SetPlainTile(int x, int y, int tileNumber, int set) {
    const int t = Clamp(tileNumber - 1, 0, 31);
    const int32_t w = GetTile(x, y);
    SetTile(x, y, (w & ~kLow16) | ((set & 63) << 10) | t << 5 | t);
}

void CMapGrid::SetTileParts(int x, int y, int a, int b, int set) {
    a = Clamp(a - 1, 0, 31);
    b = Clamp(b - 1, 0, 31);
    if (set < 0 || set > 59) set = 0;
    const int32_t w = GetTile(x, y);
    SetTile(x, y, (w & ~kLow16) | set << 10 | b << 5 | a);
}

void CMapGrid::SetObject(int x, int y, int32_t word) {
    const int i = TileIndex(x, y);
    m_objects[i] = word;
    NoteObject(i);
}

void CMapGrid::SetObjectImage(int x, int y, int group, int image) {
    // The object word keeps the group's bits 0-5 in bits 4-9 and its bits 6 and 7 in bits 3 and
    // 2, the image in bits 10-15.
    group = Clamp(group, 1, 255);
    image = Clamp(image, 1, 63);
    const int i = TileIndex(x, y);
    int32_t& w = m_objects[i];
    w = (w & ~0xFFFC) | (group & 63) << 4 | (group >> 6 & 1) << 3 | (group >> 7 & 1) << 2 | image << 10;
    NoteObject(i);
}

void CMapGrid::ClearObject(int x, int y) {
    const int i = TileIndex(x, y);
    m_objects[i] &= ~kLow16;
    NoteObject(i);
}

// ---- cells ----

int CMapGrid::GetBlock(int x, int y) const { return m_blocks[CellIndex(x, y)] & 3; }

void CMapGrid::SetBlock(int x, int y, int kind) {
    int32_t& w = m_blocks[CellIndex(x, y)];
    w = (w & ~3) | (kind & 3);
}

void CMapGrid::ClearBlock(int x, int y) {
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
    const int oldWidth = m_cellWidth, oldHeight = m_cellHeight;
    m_cellWidth = Clamp(width, kMinWidth, kMaxWidth);
    m_cellHeight = Clamp(height, kMinHeight, kMaxHeight);
    // Cells outside the grid are kept clear (nothing can reach them until the grid grows again),
    // so that a map load needs to clear only the grid it replaces.
    ClearCellBytes(*this, m_cellWidth, oldWidth, 0, oldHeight);
    ClearCellBytes(*this, 0, std::min(m_cellWidth, oldWidth), m_cellHeight, oldHeight);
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
    for (int i = m_listLow; i <= m_listHigh; ++i) {
        if (m_cells[i].occupants || m_cells[i].main) FreeList(m_cells[i]);
        if (m_tileLists[i].occupants || m_tileLists[i].main) {
            FreeList(m_tileLists[i]);
            NoteTileList(i);
        }
    }
    m_listLow = kColumns * kRows;
    m_listHigh = -1;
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
    if (!c || !IsCellInside(x, y)) return;
    c->cur_x = x;
    c->cur_y = y;
    NoteList(Index(x, y));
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
    if (!c || !IsCellInside(x, y)) return;
    if (InStorage(c->cur_x2, c->cur_y2)) {
        MapSlot& old = m_tileLists[Index(c->cur_x2, c->cur_y2)];
        if (old.main == c)
            old.main = nullptr;
        else
            Unlink(old, c);
        NoteTileList(Index(c->cur_x2, c->cur_y2));
    }
    int tx = 0, ty = 0;
    CellToTile(x, y, &tx, &ty);
    c->cur_x2 = tx;
    c->cur_y2 = ty;
    c->m_onTile = 0;
    if (!InStorage(tx, ty)) return;
    NoteList(Index(tx, ty));
    MapSlot& slot = m_tileLists[Index(tx, ty)];
    if (mode == 2)
        slot.main = c;
    else
        Append(slot, c);
    NoteTileList(Index(tx, ty));
    c->m_onTile = 1;
}

void CMapGrid::AppendToTile(int x, int y, CCharacter* c) {
    if (!c || !InStorage(x, y)) return;
    NoteList(Index(x, y));
    Append(m_tileLists[Index(x, y)], c);
    NoteTileList(Index(x, y));
    c->m_onTile = 1;
}

bool CMapGrid::IsCellFree(int x, int y) const {
    if (!IsCellInside(x, y) || GetBlock(x, y) > 0) return false;
    const MapSlot& slot = m_cells[Index(x, y)];
    return !slot.occupants;
}

void CMapGrid::RemoveFromTile(int x, int y, CCharacter* c) {
    if (!c || !InStorage(x, y)) return;
    MapSlot& slot = m_tileLists[Index(x, y)];
    if (slot.main == c)
        slot.main = nullptr;
    else
        Unlink(slot, c);
    NoteTileList(Index(x, y));
    if (x == c->cur_x2 && y == c->cur_y2) c->m_onTile = 0;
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

// ---- the view ----

void CMapGrid::ComputeView(int x, int y) {
    // The view around hero cell (x, y): the view tile and cell, and the offsets that place the
    // ground canvas and every tile-based image.
    const int px = 48 * x - 486, py = 32 * (y + 10);
    const int vx = FloorDiv(px + 2 * (16 * m_width - py), 64);
    const int vy = FloorDiv(px + 2 * (py - 16 * m_width), 64);
    m_viewCellX = px / 48;
    m_viewCellY = py / 32;
    m_screenOffsetX.store(32 * (vy + vx) - px, std::memory_order_release);
    m_screenOffsetY.store(16 * (vy - vx + m_width) - py + (m_width % 2 != 0 ? 16 : 0), std::memory_order_release);
    m_viewTileX.store(vx, std::memory_order_release);
    m_viewTileY.store(vy, std::memory_order_release);
}

bool CMapGrid::GroundCovers(int cx, int cy) const {
    const long vx = m_viewTileX.load(std::memory_order_acquire), vy = m_viewTileY.load(std::memory_order_acquire);
    const long dx = 32L * (cx + cy - vx - vy);
    const long dy = 16L * (cx - cy + vy - vx);
    return -640 < dx && dx < -128 && -320 < dy && dy < -64;
}

void CMapGrid::UpdateView(int x, int y) {
    ComputeView(x, y);
    CWinGame* game = m_game.load(std::memory_order_acquire);
    if (!game || game->m_noDraw) return;
    // Only this thread moves the flag from 0 to 1; the worker moves it back after its flip.
    if (game->m_groundRequest.load(std::memory_order_acquire) != 0) return;
    const int cx = game->m_groundRenderTile[0].load(std::memory_order_acquire);
    const int cy = game->m_groundRenderTile[1].load(std::memory_order_acquire);
    if (cx == -1000 || GroundCovers(cx, cy)) return;
    game->m_groundDirty.store(game->m_dirty, std::memory_order_relaxed);
    game->m_groundRequest.store(1, std::memory_order_release);
    SignalWorker();
}

// ---- map files ----
// Reading a map's files from its data pack into the grid. Every size and count in a map file is
// checked against the bytes actually present: a malformed ground or object layer refuses the
// whole map (the previous one stays), a malformed optional layer is left empty, and both leave
// a line in kverror.txt.
namespace {

constexpr int kPathSize = 256;

void LogBadFile(const char* path, const char* why) { AppendLog("kverror.txt", "map: %s: %s\n", path, why); }

__attribute__((always_inline)) inline int32_t ReadInt32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Words of a layer file (rows of w little-endian words, y = 0 first) into a layer (column-major).
UNTRACED_LOOP void CopyLayerWords(int32_t* layer, const uint8_t* words, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) layer[x * CMapGrid::kRows + y] = ReadInt32(words + 4LL * (y * w + x));
}

// The two passes of a block file (rows of 15-cell words, bit 14 the first cell; the first pass
// marks kind 2, the second kind 1) onto the block layer (column-major).
UNTRACED_LOOP void MarkBlocks(int32_t* blocks, const uint8_t* data, int cellWidth, int cellHeight, int wordsPerRow) {
    for (int pass = 0; pass < 2; ++pass) {
        const int kind = pass == 0 ? 2 : 1;
        for (int y = 0; y < cellHeight; ++y)
            for (int k = 0; k < wordsPerRow; ++k) {
                const uint8_t* p = data + 2LL * ((pass * cellHeight + y) * wordsPerRow + k);
                const int word = p[0] | p[1] << 8;
                if (!word) continue;   // most of a map is free
                for (int bit = 14; bit >= 0; --bit) {
                    if (!(word & (1 << bit))) continue;
                    // A bit past the row's end lands on its last cell, as the clamped setter does.
                    int x = 15 * k + (14 - bit);
                    if (x >= cellWidth) x = cellWidth - 1;
                    int32_t& w = blocks[x * CMapGrid::kRows + y];
                    w = (w & ~3) | kind;
                }
            }
    }
}

// The non-zero bytes of a cell layer file (rows of w bytes) into a layer (column-major).
UNTRACED_LOOP void CopyCellBytes(uint8_t* layer, const uint8_t* bytes, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v = bytes[y * w + x];
            if (v) layer[x * CMapGrid::kRows + y] = v;
        }
}

// The pack name and the file stem of a map name ("map/0012" -> "map/0012.dat", "0012").
bool MapPaths(const char* name, char* pack, char* stem) {
    if (!name) return false;
    const size_t len = std::strlen(name);
    if (len < 5 || len + 8 >= size_t(kPathSize)) return false;
    std::snprintf(pack, kPathSize, "%s.dat", name);
    std::snprintf(stem, kPathSize, "%s", name + 4);
    return true;
}

bool FilePath(char* out, const char* name, const char* stem, const char* ext) {
    const int n = std::snprintf(out, kPathSize, "%s/%s.%s", name, stem, ext);
    return n > 0 && n < kPathSize;
}

// A whole text file, NUL-terminated; null when it cannot be opened.
// The next line of `text` starting at `pos` (without CR/LF) into `line`; returns the position of
// the following line, or -1 at the end.
const char* NextLine(const char* p, char* line, size_t size) {
    if (!*p) return nullptr;
    size_t n = 0;
    while (*p && *p != '\n' && *p != '\r') {
        if (n + 1 < size) line[n++] = *p;
        ++p;
    }
    line[n] = 0;
    while (*p == '\r' || *p == '\n') ++p;
    return p;
}

void ReleaseMiniMap() {
    // The game screen loads the new map's mini-map images when it next draws.
    if (g_winGame) g_winGame->ReleaseMinimap();
}

}  // namespace

// Checks that a layer file holds an 8-byte header and W x H int32 words and, with a layer given,
// reads the words (rows y = 0 first). With sizeOut the header's size is returned, clamped to the
// grid's limits, and used as W x H.
bool CMapGrid::ReadLayer(const char* path, int32_t* layer, int* w, int* h, bool sizeFromHeader, char* why,
                         int whySize) {
    WFile file;
    if (file.Open(path) != 0) {
        std::snprintf(why, size_t(whySize), "missing");
        return false;
    }
    const int size = file.GetSize();
    const uint8_t* data = file.GetData();
    if (size < 8) {
        std::snprintf(why, size_t(whySize), "%d bytes, no header", size);
        return false;
    }
    if (sizeFromHeader) {
        const int hw = ReadInt32(data), hh = ReadInt32(data + 4);
        *w = hw < kMinWidth ? kMinWidth : (hw > kMaxWidth ? kMaxWidth : hw);
        *h = hh < kMinHeight ? kMinHeight : (hh > kMaxHeight ? kMaxHeight : hh);
    }
    const long long need = 8 + 4LL * *w * *h;
    if (size < need) {
        std::snprintf(why, size_t(whySize), "%d bytes, %lld needed for %d x %d tiles", size, need, *w, *h);
        return false;
    }
    if (layer) CopyLayerWords(layer, data + 8, *w, *h);
    return true;
}

bool CMapGrid::Load(const char* name) {
    // The worker reads the layers this load writes: no render runs until the load is done.
    PauseWorker();
    const bool loaded = LoadFiles(name);
    ResumeWorker();
    return loaded;
}

bool CMapGrid::LoadFiles(const char* name) {
    char pack[kPathSize], stem[kPathSize], path[kPathSize];
    if (!MapPaths(name, pack, stem)) {
        LogBadFile(name ? name : "(null)", "bad map name");
        return false;
    }
    // A pack someone else has open stays open.
    PackScope packScope(pack);

    // Check both required layers before anything of the current map is touched.
    char mapPath[kPathSize], objPath[kPathSize], why[160] = {};
    bool ok = FilePath(mapPath, name, stem, "map") && FilePath(objPath, name, stem, "obj");
    int w = 0, h = 0;
    if (ok) ok = ReadLayer(mapPath, nullptr, &w, &h, true, why, sizeof why) || (LogBadFile(mapPath, why), false);
    // The object rows follow the ground file's size; the object file's own header is ignored.
    if (ok) ok = ReadLayer(objPath, nullptr, &w, &h, false, why, sizeof why) || (LogBadFile(objPath, why), false);
    if (!ok) {
        char line[512];
        FormatLanguageLine(line, sizeof line, 404, "Cannot load map %s", name);
        if (g_winGame && g_winGame->m_chatLists[0]) g_winGame->m_chatLists[0]->AddLine(line, 0);
        return false;
    }

    for (CCharacter* c : g_characters)
        if (c) c->id = -1;
    // The old map's creatures leave their draw lists before the lists go.
    for (CAmbientArea& area : m_ambientAreas) area.Release();
    m_ambientAreaCount = 0;
    ClearAllLists();
    // Resizing clears what lies outside the new cell grid (see SetCellGridSize); the rest is
    // cleared here.
    SetSize(w, h);
    ClearCellBytes(*this, 0, m_cellWidth, 0, m_cellHeight);
    ReadLayer(mapPath, m_tiles.data(), &w, &h, false, why, sizeof why);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) m_tiles[Index(x, y)] ^= GroundWord(Index(x, y));
    ReadLayer(objPath, m_objects.data(), &w, &h, false, why, sizeof why);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) NoteObject(Index(x, y));

    if (FilePath(path, name, stem, "block")) ReadBlocks(path);
    if (FilePath(path, name, stem, "are")) ReadCellBytes(path, m_areas.data());
    if (FilePath(path, name, stem, "hlp")) ReadCellBytes(path, m_helps.data());

    std::memset(m_areaNames, 0, sizeof m_areaNames);
    std::memset(m_tipsPending, 1, sizeof m_tipsPending);
    m_currentArea = 0;
    if (FilePath(path, name, stem, "co")) ReadAreaNames(path);

    ClearMapPoints();
    if (FilePath(path, name, stem, "mp")) ReadMapPoints(path);

    m_ambientKindCount = 0;
    std::memset(m_ambientKinds, 0, sizeof m_ambientKinds);
    if (FilePath(path, name, stem, "ani")) ReadAmbientAreas(path);

    m_positionCount = 0;
    if (FilePath(path, name, stem, "pos")) ReadPositions(path);

    ReleaseMiniMap();
    return true;
}

void CMapGrid::LoadExtraPositions(const char* name) {
    char pack[kPathSize], stem[kPathSize], path[kPathSize];
    if (!MapPaths(name, pack, stem)) return;
    PackScope packScope(pack);
    m_positionCount = 0;
    const int n = std::snprintf(path, kPathSize, "%s/%s0.pos", name, stem);
    if (n > 0 && n < kPathSize) ReadPositions(path);
    ReleaseMiniMap();
}

void CMapGrid::ReadBlocks(const char* path) {
    WFile file;
    if (file.Open(path) != 0) return;
    const int wordsPerRow = (m_cellWidth + 14) / 15;
    const long long need = 8 + 2LL * 2 * m_cellHeight * wordsPerRow;
    if (file.GetSize() < need) {
        char why[96];
        std::snprintf(why, sizeof why, "%d bytes, %lld needed; every cell left free", file.GetSize(), need);
        LogBadFile(path, why);
        return;
    }
    MarkBlocks(m_blocks.data(), file.GetData() + 8, m_cellWidth, m_cellHeight, wordsPerRow);
}

void CMapGrid::ReadCellBytes(const char* path, uint8_t* layer) {
    WFile file;
    if (file.Open(path) != 0) return;
    const long long need = 1LL * m_cellWidth * m_cellHeight;
    if (file.GetSize() < need) {
        char why[96];
        std::snprintf(why, sizeof why, "%d bytes, %lld needed; layer left empty", file.GetSize(), need);
        LogBadFile(path, why);
        return;
    }
    CopyCellBytes(layer, file.GetData(), m_cellWidth, m_cellHeight);
}

void CMapGrid::ReadAreaNames(const char* path) {
    CIniReader ini;
    if (!ini.Load(path)) return;
    for (int i = 0; i < kAreaNames; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "%d", i + 1);
        ini.GetString("area", key, m_areaNames[i], kAreaNameSize);
    }
}

void CMapGrid::ReadMapPoints(const char* path) {
    std::unique_ptr<char[]> text = ReadTextFile(path);
    if (!text) return;
    char line[512];
    for (const char* p = NextLine(text.get(), line, sizeof line); p; p = NextLine(p, line, sizeof line)) {
        if (m_mapPointCount >= kMaxMapPoints) break;
        int x = 0, y = 0, id = 0;
        if (std::sscanf(line, " (%d,%d) %d", &x, &y, &id) != 3) continue;
        m_mapPoints[m_mapPointCount++] = MapPoint{x, y, id, 0, 0};
    }
}

void CMapGrid::ReadAmbientAreas(const char* path) {
    std::unique_ptr<char[]> text = ReadTextFile(path);
    if (!text) return;
    char line[1024];
    const char* p = NextLine(text.get(), line, sizeof line);
    if (p && line[0] == '#') {
        const char* q = line;
        while (m_ambientKindCount < 10 && (q = std::strchr(q, '#')) != nullptr) {
            char* end = nullptr;
            const long v = std::strtol(q + 1, &end, 10);
            if (end == q + 1) break;
            m_ambientKinds[m_ambientKindCount++] = int32_t(v);
            q = end;
        }
        p = NextLine(p, line, sizeof line);
    }
    for (; p && m_ambientAreaCount < kMaxAmbientAreas; p = NextLine(p, line, sizeof line)) {
        int shape = 0;
        if (std::sscanf(line, "%d", &shape) != 1) continue;
        // A line without a rectangle would describe no area at all: skip it.
        const char* paren = std::strchr(line, '(');
        int x1, y1, x2, y2;
        if (!paren || std::sscanf(paren, "(%d,%d,%d,%d)", &x1, &y1, &x2, &y2) != 4) {
            LogBadFile(path, "ambient area line without a rectangle skipped");
            continue;
        }
        CAmbientArea& area = m_ambientAreas[m_ambientAreaCount];
        area.Release();
        area.shape = shape;
        area.SetRect(x1, y1, x2, y2);
        // The first six parentheses count: the rectangle and up to five creatures.
        for (int i = 1; i < 6; ++i) {
            paren = std::strchr(paren + 1, '(');
            if (!paren) break;
            int kind, cx, cy;
            if (std::sscanf(paren, "(%d,%d,%d)", &kind, &cx, &cy) == 3) area.AddCreature(kind, cx, cy);
        }
        ++m_ambientAreaCount;
    }
}

void CMapGrid::ReadPositions(const char* path) {
    std::unique_ptr<char[]> text = ReadTextFile(path);
    if (!text) return;
    char line[512];
    // Line by line as written: a blank line is a line without the three numbers and ends the
    // table, like any other such line.
    for (const char* p = text.get(); *p;) {
        size_t n = 0;
        while (*p && *p != '\n') {
            if (n + 1 < sizeof line) line[n++] = *p;
            ++p;
        }
        if (*p == '\n') ++p;
        if (n > 0 && line[n - 1] == '\r') --n;
        line[n] = 0;
        int id = 0, x = 0, y = 0;
        if (std::sscanf(line, "%d (%d,%d)", &id, &x, &y) != 3) break;
        const char* close = std::strstr(line, ") ");
        if (!close || !close[2]) break;
        if (m_positionCount >= kMaxPositions) continue;
        MapPosition& pos = m_positions[m_positionCount++];
        pos = MapPosition{};
        pos.id = id;
        pos.x = x;
        pos.y = y;
        std::snprintf(pos.name, 40, "%s", close + 2);
    }
}
