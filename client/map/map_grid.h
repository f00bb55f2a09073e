#pragma once
// The map the hero stands on: the diamond ground tiles (64 x 32 pixels) with their tile and
// object words, the walking cells (48 x 32 pixels) with block kinds, area and help bytes, the
// characters listed per cell and per tile, and the small per-map tables that the map loader
// fills. One grid lives inside the game screen for its whole life and is reused for every map.
//
// Both grids sit in fixed arrays of 700 columns x 501 rows (index x * 501 + y) whatever the
// current map's size, so loading a map never allocates a layer and the map worker may read
// the layers while the main thread writes them (whole 32-bit words, never reallocated).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "client/actor/character.h"
#include "platform/engine/zeroed_array.h"

// One entry of a cell's occupant list or of a tile's draw list.
struct OccupantNode {
    CCharacter* character = nullptr;
    OccupantNode* next = nullptr;
};

// Characters on one cell or tile: a list in arrival order plus one main occupant.
struct MapSlot {
    OccupantNode* occupants = nullptr;
    CCharacter* main = nullptr;
};

// A trigger cell: the hero coming near it tells the server ("happen").
struct MapPoint {
    int32_t x = 0, y = 0;
    int32_t id = 0;
    int32_t locked = 0;
    uint32_t lockTime = 0;
};

// A named position of the map (the mini map shows them).
struct MapPosition {
    int32_t id = 0;
    int32_t x = 0, y = 0;
    char name[80] = {};
};

// A rectangle or inscribed diamond of cells in which harmless creatures wander. The map loader
// fills the shape, the rectangle and the creatures the map file asks for; each area owns its
// creatures (scene characters listed on the map's tile draw lists) until it is released.
class CMapGrid;
class WCanvas;

class CAmbientArea {
public:
    static constexpr int kMaxCreatures = 5;

    CAmbientArea() = default;
    ~CAmbientArea() { Release(); }
    CAmbientArea(const CAmbientArea&) = delete;
    CAmbientArea& operator=(const CAmbientArea&) = delete;

    // The map whose tile draw lists the creatures go on (the grid sets it for its areas).
    void SetGrid(CMapGrid* grid) { m_grid = grid; }
    // Stores the rectangle with its corners sorted.
    void SetRect(int x1, int y1, int x2, int y2);
    // Whether the cell lies inside the area's shape (shape 1: the diamond inscribed in the
    // rectangle); the same test the creatures wander by.
    bool Contains(int x, int y) const;
    // Makes a creature of `kind` on (x, y) when the cell lies inside the area and fewer than five
    // live; a creature whose picture does not load is dropped and its slot reused.
    void AddCreature(int kind, int x, int y);
    // Moves every creature one frame.
    void Update();
    // Debug overlay: the first creature's wander offsets and the area's cells.
    void Draw(WCanvas& canvas);
    // Takes every creature off its draw list and frees it; forgets the rectangle.
    void Release();

    CCharacter* creatures[kMaxCreatures] = {};
    int32_t creatureCount = 0;
    int32_t shape = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;

private:
    CMapGrid* m_grid = nullptr;
};

class CWinGame;

class CMapGrid {
public:
    static constexpr int kColumns = 700;   // storage columns (x)
    static constexpr int kRows = 501;      // storage rows (y)
    static constexpr int kMinWidth = 50, kMaxWidth = 700;
    static constexpr int kMinHeight = 50, kMaxHeight = 500;
    static constexpr int kAreaNames = 20;
    static constexpr int kAreaNameSize = 100;
    static constexpr int kMaxMapPoints = 100;
    static constexpr int kMaxPositions = 100;
    static constexpr int kMaxAmbientAreas = 10;

    // Fills the whole 700 x 500 tile grid with plain tiles of tile number 1 and leaves every cell
    // free and unlisted. The map worker starts with its first wake-up (SignalWorker).
    CMapGrid();
    ~CMapGrid();
    CMapGrid(const CMapGrid&) = delete;
    CMapGrid& operator=(const CMapGrid&) = delete;

    // Tile words. Coordinates are clamped to the tile grid (W x H).
    int32_t GetTile(int x, int y) const;
    void SetTile(int x, int y, int32_t word);
    // Plain tile: A = B = tile number - 1 (0..31), variant set & 63. Upper 16 bits kept.
    void SetPlainTile(int x, int y, int tileNumber, int set);
    // Transition from a to b with set 0..59 (others become 0). Upper 16 bits kept.
    void SetTileParts(int x, int y, int a, int b, int set);

    // Object words: group (8 bits over bits 4-9, 3, 2) and image (bits 10-15). Read inline: the
    // scene reads one for every tile of the view every frame.
    int32_t GetObject(int x, int y) const { return m_objects[TileIndex(x, y)]; }
    void SetObject(int x, int y, int32_t word);
    void SetObjectImage(int x, int y, int group, int image);
    void ClearObject(int x, int y);
    // Group 0..255 and image 0..63 of an object word; a tile has an object when both are set.
    static int ObjectGroup(int32_t word) { return ((word >> 4) & 63) | ((word >> 3 & 1) << 6) | ((word >> 2 & 1) << 7); }
    static int ObjectImage(int32_t word) { return (word >> 10) & 63; }

    // Cell bytes. Coordinates are clamped to the cell grid.
    int GetBlock(int x, int y) const;
    void SetBlock(int x, int y, int kind);
    // Makes a cell free again (an NPC that leaves the view frees the cell it blocked).
    void ClearBlock(int x, int y);
    int GetArea(int x, int y) const;
    void SetArea(int x, int y, int value);
    int GetHelp(int x, int y) const;
    void SetHelp(int x, int y, int value);

    // Map size in tiles (W to 50..700, H to 50..500); derives the cell grid from it.
    void SetSize(int width, int height);
    void SetCellGridSize(int width, int height);
    bool IsCellInside(int x, int y) const { return x >= 0 && y >= 0 && x < m_cellWidth && y < m_cellHeight; }

    // The ground tile that cell (x, y) lies on, for the current tile grid width.
    void CellToTile(int cellX, int cellY, int* tileX, int* tileY) const;

    // Cell occupants: mode 2 sets the cell's main occupant, any other mode appends to its list
    // (once). Cells outside the grid are ignored.
    void AddToCell(int x, int y, CCharacter* c, int mode);
    void RemoveFromCell(int x, int y, CCharacter* c);
    // Moves the character's draw-list entry to the tile of cell (x, y).
    void MoveToTile(int x, int y, CCharacter* c, int mode = 1);
    // Appends the character at the end of the draw list of tile (x, y); tiles outside the
    // 700 x 501 storage are ignored.
    void AppendToTile(int x, int y, CCharacter* c);
    // Removes a draw-list entry of tile (x, y) (bounds: the 700 x 501 storage).
    void RemoveFromTile(int x, int y, CCharacter* c);
    const MapSlot& CellSlot(int x, int y) const { return m_cells[Index(x, y)]; }
    const MapSlot& TileSlot(int x, int y) const { return m_tileLists[Index(x, y)]; }
    // Whether tile (x, y) of the 700 x 501 storage has a draw-list entry (listed or main) or an
    // object word with both a group and an image; false outside the storage. Kept beside the
    // layers one bit a tile: tiles next to each other on the screen lie a storage column (some
    // 8 KB) apart, so a walk over the view that read the lists and words themselves would miss
    // the cache on nearly every tile, most of them empty.
    bool TileHoldsAnything(int x, int y) const {
        if (x < 0 || y < 0 || x >= kColumns || y >= kRows) return false;
        const int i = Index(x, y);
        return ((LoadBits(m_listBits, i) | LoadBits(m_objectBits, i)) >> (i & 63)) & 1;
    }
    // True when cell (x, y) lies inside the cell grid, blocks nobody and nobody stands on it.
    bool IsCellFree(int x, int y) const;
    // Debug listing: one main chat line per occupant-list entry of that id; true when any.
    bool FindCharacter(int id);

    // Map files. `name` is e.g. "map/0012": pack "map/0012.dat", files
    // "map/0012/0012.<ext>". A map whose ground or object file is missing or malformed is
    // refused with a chat line and the previous map stays.
    bool Load(const char* name);
    // Replaces the named positions with those of "<name>/<n>0.pos".
    void LoadExtraPositions(const char* name);
    void ClearMapPoints() { m_mapPointCount = 0; }
    // The hero on cell (x, y) near a map point tells the server ("happen"): at most one point
    // per call, each at most once every 3 seconds.
    void CheckMapPoints(int x, int y);

    // ---- the view and the map worker ----
    // The view around hero cell (x, y): the view tile and cell and the screen offsets. When the
    // ground canvas no longer covers the view (see GroundCovers) and nothing is pending, the
    // worker is asked for a new canvas (request flag 1). Nothing is asked with NoDraw on, while
    // a render is requested or running, or while the prepared origin is -1000.
    void UpdateView(int x, int y);
    // Only the view, never a request (the synchronous re-render computes the view with it).
    void ComputeView(int x, int y);
    // Whether a ground canvas prepared for tile origin (cx, cy) still covers the current view
    // (the inner window: the view may move a few tiles in every direction).
    bool GroundCovers(int cx, int cy) const;
    // The game screen whose ground the worker renders and whose request flag, prepared origin
    // and NoDraw setting UpdateView reads; null (the default) asks for nothing.
    void AttachGame(CWinGame* game) { m_game.store(game, std::memory_order_release); }
    // The render the worker runs for origin (ox, oy) once it takes a request: by default the
    // game screen's background render and its hand-over (RenderGroundInBackground). Tests
    // replace it to record, hold or overtake renders; set it while no render runs.
    using WorkerRender = std::function<void(CWinGame& game, int ox, int oy)>;
    void SetWorkerRender(WorkerRender render);
    static void RenderGroundInBackground(CWinGame& game, int ox, int oy);
    // Wakes the worker, starting it the first time (an auto-reset event: a wake-up while it
    // renders is kept for its next wait).
    void SignalWorker();
    // Pauses the worker and returns once no render is in flight; ResumeWorker lifts the pause
    // (pauses nest). A map load runs between the two.
    void PauseWorker();
    void ResumeWorker();
    // Raises the pause and quit flags, wakes the worker and waits for it to end (a render in
    // flight finishes first); then frees the ambient areas. The game screen's destructor.
    void Stop();
    // Returns once the map worker is not inside a render.
    void WaitForRenderIdle() const;
    // How often the worker was woken and how many renders it ran (diagnostics and tests).
    uint32_t WorkerSignals() const { return m_signals.load(std::memory_order_acquire); }
    uint32_t WorkerRenders() const { return m_renders.load(std::memory_order_acquire); }

    // Layers, kColumns * kRows cells each (the tile and object words and the tile draw lists are
    // private, below). They are taken zeroed from the allocator: a grid is some sixteen megabytes,
    // most of it never written on a small map.
    ZeroedArray<int32_t> m_blocks;
    ZeroedArray<uint8_t> m_areas;
    ZeroedArray<uint8_t> m_helps;
    char m_areaNames[kAreaNames][kAreaNameSize] = {};
    uint8_t m_tipsPending[kAreaNames] = {};
    uint8_t m_currentArea = 0;
    // The view tile and the screen offsets are read by the worker while the main thread moves
    // the view: whole words, atomic.
    std::atomic<int32_t> m_viewTileX{-5}, m_viewTileY{10};
    int32_t m_viewCellX = 0, m_viewCellY = 0;
    CAmbientArea m_ambientAreas[kMaxAmbientAreas];
    int32_t m_ambientAreaCount = 0;
    int32_t m_ambientKinds[10] = {};
    int32_t m_ambientKindCount = 0;
    int32_t m_width = 700, m_height = 500;
    int32_t m_cellWidth = 700, m_cellHeight = 501;
    ZeroedArray<MapSlot> m_cells;       // all null: MapSlot{}
    int32_t m_scrollX = 0, m_scrollY = 0;
    std::atomic<int32_t> m_screenOffsetX{0}, m_screenOffsetY{0};
    std::atomic<uint8_t> m_paused{0};
    MapPoint m_mapPoints[kMaxMapPoints];
    int32_t m_mapPointCount = 0;
    MapPosition m_positions[kMaxPositions];
    int32_t m_positionCount = 0;
    std::atomic<uint8_t> m_quit{0};
    // Set by the map worker while it renders the ground.
    std::atomic<uint8_t> m_rendering{0};
    std::atomic<CWinGame*> m_game{nullptr};

private:
    static int Index(int x, int y) { return x * kRows + y; }
    // Tile words are stored XOR the ground an unloaded map shows (GroundWord), so the zeroed
    // layer already holds that ground and a new grid writes none of its 350,000 tiles. Only
    // GetTile, the setters and the loader touch the layer.
    int32_t GroundWord(int i) const {
        uint32_t h = (uint32_t(i) ^ m_groundSeed) * 0x9E3779B1u;
        h ^= h >> 15;
        h *= 0x85EBCA77u;
        h ^= h >> 13;
        return int32_t((h >> 8) % 13) << 10;   // plain tile 1, variant 0..12
    }
    ZeroedArray<int32_t> m_tiles;
    uint32_t m_groundSeed = 0;
    // The object words and the tile draw lists are written only through the calls above, which
    // keep their bits (TileHoldsAnything) in step: bit i of m_objectBits is set while object word
    // i has a group and an image, bit i of m_listBits while draw list i is not empty. The map
    // worker drops objects whose images fail while the main thread sets others: the bits of a
    // word change atomically.
    ZeroedArray<int32_t> m_objects;
    ZeroedArray<MapSlot> m_tileLists;
    ZeroedArray<uint64_t> m_objectBits, m_listBits;
    static uint64_t LoadBits(const ZeroedArray<uint64_t>& bits, int i) {
        // The words are never const themselves: only this view of them is.
        return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(bits[size_t(i) >> 6])).load(std::memory_order_relaxed);
    }
    static void SetBit(ZeroedArray<uint64_t>& bits, int i, bool on) {
        const uint64_t bit = uint64_t(1) << (i & 63);
        std::atomic_ref<uint64_t> word(bits[size_t(i) >> 6]);
        if (on)
            word.fetch_or(bit, std::memory_order_relaxed);
        else
            word.fetch_and(~bit, std::memory_order_relaxed);
    }
    void NoteObject(int i) { SetBit(m_objectBits, i, ObjectGroup(m_objects[i]) != 0 && ObjectImage(m_objects[i]) != 0); }
    void NoteTileList(int i) { SetBit(m_listBits, i, m_tileLists[i].occupants || m_tileLists[i].main); }
    // The range of slot indexes that ever held a character since the lists were last cleared,
    // so that clearing walks only that range and never reads the untouched rest of the grid.
    void NoteList(int i) {
        if (i < m_listLow) m_listLow = i;
        if (i > m_listHigh) m_listHigh = i;
    }
    int32_t m_listLow = kColumns * kRows, m_listHigh = -1;
    // Clamped to W x H.
    int TileIndex(int x, int y) const {
        x = x < 0 ? 0 : (x >= m_width ? m_width - 1 : x);
        y = y < 0 ? 0 : (y >= m_height ? m_height - 1 : y);
        return Index(x, y);
    }
    int CellIndex(int x, int y) const;   // clamped to the cell grid
    // Starts the map worker thread (the first SignalWorker, under the worker lock).
    void StartMapWorker();
    // The worker's body: waits for a request, renders, until Stop.
    void MapWorkerThread();
    // Frees every list node of every cell and tile and empties both slots.
    void ClearAllLists();
    static void FreeList(MapSlot& slot);

    // Loader steps; LoadFiles is Load with the worker paused.
    bool LoadFiles(const char* name);
    bool ReadLayer(const char* path, int32_t* layer, int* w, int* h, bool sizeFromHeader, char* why, int whySize);
    void ReadBlocks(const char* path);
    void ReadCellBytes(const char* path, uint8_t* layer);
    void ReadAreaNames(const char* path);
    void ReadMapPoints(const char* path);
    void ReadAmbientAreas(const char* path);
    void ReadPositions(const char* path);

    // The worker. m_workerLock guards the event, the pause depth, the render function and the
    // in-flight flag; it is never held during a render.
    std::thread m_thread;
    mutable std::mutex m_workerLock;
    std::condition_variable m_event;
    mutable std::condition_variable m_renderIdle;
    bool m_signalled = false;
    int m_pauseDepth = 0;
    WorkerRender m_workerRender;
    std::atomic<uint32_t> m_signals{0}, m_renders{0};
};
