/*
 * Runs a world map window with three views: an overview, a region page and a single map. The
 * constructor reads text files into lists of regions and maps, and FindSubMap turns a map id into
 * the region and index by which Record, the picture loader and the area cache know that map.
 * ShowMap loads the picture, places, areas and tips, and OpenMapView switches the view on when
 * that worked. m_selectedRegion, m_shownRegion, m_shownSubMap and m_mapViewOpen together say which
 * view is up, so the methods that change view keep them in step. The last part guards the state
 * and the locked result buffer of route planning.
 */
#include "client/map/world_map_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/pack_scope.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/map/ini_reader.h"
#include "client/map/map_grid.h"
#include "client/shell/damaged_files.h"
#include "client/shell/language_text.h"
#include "client/social/team_roster.h"
#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/hover_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/nine_slice.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "platform/win32/key_state.h"

// Emptied when region 3's page asks the server for its text, and filled through SetRegionInfoText.
char g_regionInfoText[CWorldMapWnd::kInfoTextSize] = {};

using world_map::CopyText;
using world_map::Loaded;

namespace {

constexpr const char* kPack = "menu/worldmap.dat";
constexpr int kLineRegionNames = 800, kLineGo = 810, kLineClose = 811, kLineBackToRegion = 812,
              kLineBackToOverview = 210;
// Up, down, left, right of each region (-1: none).
constexpr int kNeighbours[world_map::kRegions][4] = {
    {1, -1, -1, 5}, {-1, 0, -1, -1}, {-1, -1, 5, 3}, {-1, 4, 2, -1}, {3, -1, 6, 3},
    {-1, -1, 0, 2}, {-1, 7, 7, 4},   {6, -1, 8, 6},   {-1, -1, -1, 7}, {-1, -1, -1, -1}};
// Highlight point and label point of each region.
constexpr int kRegionPoints[world_map::kRegions][4] = {
    {49, 138, 196, 221}, {307, 49, 476, 168},  {367, 307, 410, 336}, {477, 184, 558, 285}, {483, 318, 588, 406},
    {206, 199, 354, 264}, {270, 344, 385, 413}, {78, 324, 171, 365},  {12, 378, 104, 454},  {133, 286, 205, 320}};

struct ButtonSpec {
    int x, y;
    const char* image;
    int captionLine;   // 0: none
};
// Indexed by button number, so the order must match the button constants of CWorldMapWnd. Two
// pairs of entries share a position, (715, 549) and (15, 14).
constexpr ButtonSpec kButtonSpecs[CWorldMapWnd::kButtons] = {
    {768, 8, "menu/worldmap/close.tca", 0},   {633, 110, "menu/worldmap/close.tca", 0},
    {368, 43, "menu/worldmap/top.tca", 0},    {368, 499, "menu/worldmap/bottom.tca", 0},
    {77, 253, "menu/worldmap/pre.tca", 0},    {665, 253, "menu/worldmap/next.tca", 0},
    {715, 549, "menu/share/new_button.tca", kLineBackToRegion},
    {715, 549, "menu/share/new_button.tca", kLineBackToOverview},
    {67, 545, "menu/share/new_button.tca", kLineGo},
    {15, 14, "menu/share/newup.tca", 0},      {15, 14, "menu/share/newdown.tca", 0}};

// The edit boxes' enter callbacks receive only the typed line, so they find their window through
// this pointer. The constructor sets it and Release clears it.
CWorldMapWnd* s_window = nullptr;

// One line of `text` from `p` into `line` (CR before the LF dropped); the next line's start, or
// null at the end. Empty lines are kept.
const char* TakeLine(const char* p, char* line, size_t size) {
    // Null comes back only when a call starts at the end of the text. A last line without LF
    // returns a pointer to the terminator, so the caller's loop still handles that line and stops
    // on the next call. "a\n\nb" gives "a", "" and "b".
    if (!p || !*p) return nullptr;
    size_t n = 0;
    while (*p && *p != '\n') {
        // One byte stays free for the terminator. The rest of an overlong line is consumed but
        // dropped, so it can't turn up as a line of its own.
        if (n + 1 < size) line[n++] = *p;
        ++p;
    }
    if (n > 0 && line[n - 1] == '\r') --n;
    line[n] = 0;
    return *p == '\n' ? p + 1 : p;
}

CHero* Hero() { return g_hero; }
int HeroMap() { return g_hero ? g_hero->m_mapId : -1; }

}  // namespace

// ---- projection and readers ----

namespace world_map {

// Copies at most size - 1 bytes and terminates the result; a null text gives an empty string.
void CopyText(char* out, size_t size, const char* text) {
    if (!out || size == 0) return;
    size_t n = text ? strnlen(text, size - 1) : 0;
    // A cut must not keep the first byte of a double-byte character alone.
    if (text && n == size - 1 && text[n] != 0) {
        // Walks whole characters from the start, because a byte alone does not tell whether it is
        // a first or a second byte. With size 4 and the bytes 'a' 'b' 0x81 0x40, n starts at 3;
        // the pair at index 2 would end at 4, so the walk stops and n becomes 2.
        size_t i = 0;
        while (i < n) {
            const size_t step = static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1;
            if (i + step > n) break;
            i += step;
        }
        n = i;
    }
    if (n) std::memcpy(out, text, n);
    out[n] = 0;
}

// Reads one character at i and sets step to the bytes it takes. The bytes 0x81 0x40 give 129 * 256
// + 64 = 33088 with step 2. The caller keeps i below length.
unsigned CharAt(const char* text, size_t length, size_t i, size_t* step) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A first byte at the end of the range, or just before a zero, counts as a single byte, so a
    // caller's walk does not step past its end.
    if (c >= 0x81 && i + 1 < length && text[i + 1]) {
        *step = 2;
        return c * 256u + static_cast<unsigned char>(text[i + 1]);
    }
    *step = 1;
    return c;
}

bool Loaded(const CAnimation& a) { return a.m_frames && a.m_frameCount > 0; }
bool Loaded(const CPicture& p) { return p.m_data && p.m_width > 0 && p.m_height > 0 && p.m_sprite.IsValid(); }

// Height of an a by b cell map drawn 800 wide, with cells in the proportion 48 to 32 (25600 is 800
// * 32). A 100 by 100 map gives 2560000 / 4800 = 533. The 64-bit products keep large sizes from
// overflowing, and 0 means the map can't be projected.
int PictureHeight(int a, int b) {
    if (a <= 0 || b <= 0) return 0;
    return int(int64_t(b) * 25600 / (int64_t(a) * 48));
}

// Cell rows count upwards while screen rows count downwards, hence b - y. The picture is centred
// in a height of 600: on a 100 by 100 map h is 533 and the top is 33, so cell (50, 25) lands at
// 400 and 75 * 533 / 100 + 33 = 432.
void CellToPoint(int a, int b, int x, int y, int* px, int* py) {
    const int h = PictureHeight(a, b);
    if (h <= 0) {
        *px = *py = -1;
        return;
    }
    *px = int(int64_t(x) * 800 / a);
    *py = int(int64_t(b - y) * h / b) + (600 - h) / 2;
}

// The reverse of CellToPoint. Only py is tested against the picture; px is converted as it comes.
// The top edge gives row b and the bottom edge row 0, so a caller that indexes cells must allow
// for y equal to b. The outputs stay untouched on false.
bool PointToCell(int a, int b, int px, int py, int* x, int* y) {
    const int h = PictureHeight(a, b);
    const int top = (600 - h) / 2;
    if (h <= 0 || py < top || py > top + h) return false;
    *x = int(int64_t(px) * a / 800);
    *y = b - int(int64_t(py - top) * b / h);
    return true;
}

void ReadDollop(const char* text, WorldMapRegion regions[kRegions]) {
    char line[256];
    int region = 0;
    for (const char* p = TakeLine(text, line, sizeof line); p && region < kRegions; p = TakeLine(p, line, sizeof line)) {
        // A blank line closes the current region's list, so two in a row leave a region without
        // rectangles. The position in the file is the only thing that ties a rectangle to its
        // region.
        if (!line[0]) {
            ++region;
            continue;
        }
        WorldMapRect r;
        // A line of another form ends the reading altogether; the rectangles read before it are
        // kept.
        if (std::sscanf(line, "x=%3d,y=%3d,w=%3d,h=%3d", &r.x, &r.y, &r.w, &r.h) != 4) break;
        regions[region].rects.push_back(r);
    }
}

namespace {

// A map's size that the map view can project; others are skipped.
bool ShowableSize(int a, int b) { return a > 0 && b > 0 && PictureHeight(a, b) > 0; }

}  // namespace

// Same layout as ReadDollop: blank lines separate the regions, and the first malformed line ends
// the reading. The index of a record in its list is what the window later uses as its map index.
void ReadSubMapRects(const char* text, std::vector<SubMapRecord> lists[kRegions]) {
    char line[512];
    int region = 0;
    for (const char* p = TakeLine(text, line, sizeof line); p && region < kRegions; p = TakeLine(p, line, sizeof line)) {
        if (!line[0]) {
            ++region;
            continue;
        }
        SubMapRecord r;
        int flag = 0;
        if (std::sscanf(line, "num=%4d (%3d,%3d) (x=%3d,y=%3d,w=%3d,h=%3d) %d", &r.mapId, &r.width, &r.height,
                        &r.rect.x, &r.rect.y, &r.rect.w, &r.rect.h, &flag) != 8)
            break;
        // Skipped records take no index. A size of 999 by 1 is dropped, since 25600 / 47952
        // truncates to a height of 0; this keeps zero divisors out of the projection.
        if (!ShowableSize(r.width, r.height)) continue;
        // The name begins four characters after the last ')': the blank, the one-digit flag and
        // the blank after it.
        const char* close = std::strrchr(line, ')');
        const size_t length = std::strlen(line);
        const size_t at = size_t(close - line) + 4;
        // The match above proves that a ')' exists, so close is not null. A line that ends right
        // after the flag has length close + 3, which is below at; the name then keeps its initial
        // value instead of being read past the terminator.
        if (at <= length) CopyText(r.name, sizeof r.name, line + at);
        r.frameCounter = flag;   // the city flag until the animation is loaded
        lists[region].push_back(std::move(r));
    }
}

// These maps belong to no region and their lines supply no name here; ShowMap fills it in from the
// hero when the hero stands on that map.
void ReadDummySubMapRects(const char* text, std::vector<SubMapRecord>& list) {
    char line[256];
    for (const char* p = TakeLine(text, line, sizeof line); p; p = TakeLine(p, line, sizeof line)) {
        SubMapRecord r;
        if (std::sscanf(line, "num=%4d (%3d,%3d)", &r.mapId, &r.width, &r.height) != 3) break;
        if (!ShowableSize(r.width, r.height)) continue;
        list.push_back(std::move(r));
    }
}

// Returns the number of places stored, at most kMaxPlaces. A blank line fails the match too, so it
// ends the list instead of separating groups as in the region files.
int ReadPlaces(const char* text, WorldMapPlace places[kMaxPlaces]) {
    char line[512];
    int n = 0;
    for (const char* p = TakeLine(text, line, sizeof line); p && n < kMaxPlaces; p = TakeLine(p, line, sizeof line)) {
        WorldMapPlace place;
        if (std::sscanf(line, "%d (%d,%d)", &place.kind, &place.x, &place.y) != 3) break;
        const char* close = std::strstr(line, ") ");
        if (!close || !close[2]) break;
        const char* name = close + 2;
        // The last comma splits the text, so the name itself may hold commas: "3 (10,20) Old,
        // Mill,East" gives the name "Old, Mill" and the second text "East".
        const char* comma = std::strrchr(name, ',');
        if (comma) {
            CopyText(place.second, sizeof place.second, comma + 1);
            char head[sizeof line];
            // The name lies inside line, and head is as large as line, so the piece before the
            // comma fits together with its terminator.
            const size_t len = size_t(comma - name);
            std::memcpy(head, name, len);
            head[len] = 0;
            CopyText(place.name, sizeof place.name, head);
        } else {
            CopyText(place.name, sizeof place.name, name);
        }
        places[n++] = place;
    }
    return n;
}

// Complements each byte in place, so a second pass over the same bytes restores them.
void InvertBytes(char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) text[i] = char(~static_cast<unsigned char>(text[i]));
}

std::vector<TipsRun> ParseTips(const char* text, int32_t colour) {
    std::vector<TipsRun> runs;
    if (!text) return runs;
    const size_t length = std::strlen(text);
    int line = 0;
    TipsRun run;
    run.colour = colour;
    auto flush = [&] {
        if (!run.text.empty()) runs.push_back(run);
        run.text.clear();
    };
    // Appends the piece [from, to) to the run, breaking it at LF and dropping CR.
    auto add = [&](size_t from, size_t to) {
        for (size_t i = from, step = 1; i < to; i += step) {
            CharAt(text, to, i, &step);
            if (text[i] == '\n') {
                flush();
                run.line = ++line;
            } else if (text[i] != '\r') {
                run.text.append(text + i, step);
            }
        }
    };
    size_t i = 0;
    while (i < length) {
        if (text[i] == '<' && i + 1 < length && text[i + 1] == '#') {
            // "<#colour,font,text#" and two more characters.
            const char* comma1 = static_cast<const char*>(std::memchr(text + i + 2, ',', length - i - 2));
            const char* comma2 = comma1 ? static_cast<const char*>(std::memchr(comma1 + 1, ',', size_t(text + length - comma1 - 1))) : nullptr;
            const char* end = comma2 ? static_cast<const char*>(std::memchr(comma2 + 1, '#', size_t(text + length - comma2 - 1))) : nullptr;
            // Without both commas and the closing '#', the '<' falls through and is kept as
            // ordinary text.
            if (end) {
                flush();
                TipsRun segment;
                segment.colour = int32_t(std::strtoul(text + i + 2, nullptr, 16) & 0xFFFFFF);
                segment.highlight = std::atoi(comma1 + 1) != 0;
                segment.line = line;
                // The base run was just flushed, so it is parked in segment with its colour and no
                // text while add fills the tag's run. The second swap brings it back.
                std::swap(run, segment);
                add(size_t(comma2 + 1 - text), size_t(end - text));
                flush();
                std::swap(run, segment);
                // The tag's text may have held line feeds, so the parked run's line number can be
                // out of date.
                run.line = line;
                // Goes on after the closing '#' and one more byte, capped at the end when the text
                // stops at the '#'.
                i = std::min(length, size_t(end - text) + 2);
                continue;
            }
        }
        size_t step = 1;
        CharAt(text, length, i, &step);
        add(i, std::min(length, i + step));
        // Stepping by whole characters keeps the second byte of a pair from being tested as the
        // start of a tag.
        i += step;
    }
    flush();
    return runs;
}

}  // namespace world_map

// ---- life ----

namespace {

void XBoxEnter(const char* line) {
    CWorldMapWnd* w = s_window;
    if (!w || !w->m_xBox || !w->m_yBox) return;
    // An empty entry keeps the earlier coordinate. Either way the focus moves on to the y box, so
    // the two values can be typed one after the other.
    if (line && *line) w->m_typedX = std::atoi(line);
    w->m_xBox->m_focused = 0;
    w->m_yBox->m_focused = 1;
    SetInputFocus(w->m_yBox, 0);
}

// Ends the coordinate entry: it stores y, unless the line is empty, and gives up the input focus.
void YBoxEnter(const char* line) {
    CWorldMapWnd* w = s_window;
    if (!w || !w->m_yBox) return;
    if (line && *line) w->m_typedY = std::atoi(line);
    w->m_yBox->m_focused = 0;
    ClearInputFocus();
}

// Reads a whole file of the open packs into a bitmap with its alpha channel.
void LoadAlphaBitmap(WAlphaBitmap& bitmap, const char* path) {
    WFile file;
    // A file that can't be loaded leaves the bitmap as it was without a report; only a file that
    // loads but does not parse is reported.
    if (file.Load(path) != 0) return;
    if (!bitmap.LoadTGA(file.GetData(), size_t(file.GetSize()))) ReportDamagedFile(path, "not a TGA picture");
}

}  // namespace

CWorldMapWnd::CWorldMapWnd() {
    s_window = this;
    ResetAutoWalk();
    // Both scopes last until the constructor ends, because the pictures below come from
    // menu/worldmap as well as menu/share.
    PackScope pack(kPack), share("menu/share.dat");
    // 1: the name box, the route marker, the regions and their highlights.
    m_nameBox[0].LoadTcb("menu/worldmap/left.tcb");
    m_nameBox[1].LoadTcb("menu/worldmap/med.tcb");
    m_nameBox[2].LoadTcb("menu/worldmap/right.tcb");
    m_routeMarker.LoadTcb("menu/worldmap/autogo.tcb");
    if (auto text = ReadTextFile("menu/worldmap/dollop.txt")) world_map::ReadDollop(text.get(), m_regions);
    for (int r = 0; r < kRegions; ++r) {
        m_regions[r].highlightX = kRegionPoints[r][0];
        m_regions[r].highlightY = kRegionPoints[r][1];
        m_regions[r].labelX = kRegionPoints[r][2];
        m_regions[r].labelY = kRegionPoints[r][3];
        char path[64];
        std::snprintf(path, sizeof path, "menu/worldmap/dollop%d.tcb", r);
        m_highlights[r].LoadTcb(path);
    }
    m_overlord.LoadTcb("menu/worldmap/Overlord.tcb");
    // 2: the maps.
    if (auto text = ReadTextFile("menu/worldmap/submaprect.txt")) world_map::ReadSubMapRects(text.get(), m_subMaps);
    if (auto text = ReadTextFile("menu/worldmap/dummy_submaprect.txt"))
        world_map::ReadDummySubMapRects(text.get(), m_extraMaps);
    for (auto& list : m_subMaps)
        for (SubMapRecord& r : list) {
            // The flag read from the text travels in frameCounter, so it must be taken out before
            // the counter is set to 0 for the animation.
            const int flag = r.frameCounter;
            r.frameCounter = 0;
            if (flag == 0) continue;
            char path[64];
            std::snprintf(path, sizeof path, "menu/worldmap/dollop/city/%04d.tca", r.mapId);
            r.city = std::make_unique<CAnimation>();
            // A failed load drops the animation, so a non-null city means one with frames.
            if (r.city->LoadTca(path) != 0 || !Loaded(*r.city)) r.city.reset();
        }
    // 3: the markers and the coordinate entry's back.
    m_typedMarker.LoadTca("menu/worldmap/xypos.tca");
    m_heroMarker.LoadTca("menu/worldmap/charpos.tca");
    m_subMapMarker.LoadTca("menu/worldmap/sel_flag.tca");
    m_xyBack.LoadTcb("menu/worldmap/xyback.tcb");
    // 4: the edit boxes, the buttons, the backgrounds and the region pictures.
    m_xBox = new CEditBox(nullptr, 61, 525, 32, 12, 0);
    m_xBox->SetNumeric(1);
    m_xBox->SetNumericMax(999);
    m_xBox->m_onEnter = &XBoxEnter;
    m_yBox = new CEditBox(nullptr, 122, 525, 32, 12, 0);
    m_yBox->SetNumeric(1);
    m_yBox->SetNumericMax(9996);
    m_yBox->m_onEnter = &YBoxEnter;
    for (int b = 0; b < kButtons; ++b) {
        const ButtonSpec& s = kButtonSpecs[b];
        const char* caption = s.captionLine ? LanguageLine(s.captionLine) : nullptr;
        m_buttons[b] = new CImageButton(nullptr, s.x, s.y, 0, 0, caption, "Arial", 700, 13, 6, 0, 0);
        m_buttons[b]->SetImage(s.image);
    }
    m_buttons[kClose]->SetTooltip(LanguageLine(kLineClose));
    LoadAlphaBitmap(m_overviewBack, "menu/worldmap/back.tga");
    LoadAlphaBitmap(m_regionBack, "menu/worldmap/back2.tga");
    for (int r = 0; r < kRegions; ++r) {
        char path[64];
        std::snprintf(path, sizeof path, "menu/worldmap/dollop/%d.tcb", r);
        m_regionPictures[r].LoadTcb(path);
    }
}

CWorldMapWnd::~CWorldMapWnd() { Release(); }

// Pointers are nulled and keys reset as things are freed, so a second call, such as the
// destructor's after an explicit one, finds nothing left to delete.
void CWorldMapWnd::Release() {
    // Comes first, so planning is stopped before the path finder and the map lists are dropped.
    StopPlanning();
    for (CImageButton*& b : m_buttons) {
        delete b;
        b = nullptr;
    }
    for (CEditBox** box : {&m_xBox, &m_yBox}) {
        // The global focus pointer would otherwise keep pointing at a deleted box.
        if (*box && g_focusedInput == *box) ClearInputFocus();
        delete *box;
        *box = nullptr;
    }
    for (auto& list : m_subMaps) list.clear();
    m_extraMaps.clear();
    for (AreaSlot& slot : m_areaCache) {
        slot.key = -1;
        // Swapping with an empty vector gives the memory back; clear() may keep the capacity.
        std::vector<uint8_t>().swap(slot.cells);
    }
    m_mapPicture.Free();
    m_planningPathFinder.reset();
    // A window constructed later has already put itself here, and its pointer must survive this
    // one's release.
    if (s_window == this) s_window = nullptr;
}

int CWorldMapWnd::Reset(int) {
    m_open = 0;
    std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
    m_coarseStep = 0;
    ClearPlanningResult();
    return 1;
}

void CWorldMapWnd::Open() {
    if (g_winGame && g_winGame->m_hoverBox) g_winGame->m_hoverBox->Clear();
    // Shows the map the hero stands on. Without a hero the id is -1, FindSubMap finds nothing, and
    // the view stays as it was.
    OpenMapView(HeroMap());
    SelectCurrentRegion();
    // Set after SelectCurrentRegion, so bringing a closed window up to date sends no get_info
    // command.
    m_open = 1;
    m_redraw = 1;
    DialogPlaySound(2010);
}

// The map argument is unused: the window appears with whatever view was left.
void CWorldMapWnd::OpenAtMap(int32_t) {
    m_open = 1;
    m_redraw = 1;
}

void CWorldMapWnd::Close() {
    // The map view closes straight to the overview: passing through its region's page would ask
    // the server for that page's text, which nobody sees once the window is gone.
    if (m_mapViewOpen) {
        m_mapViewOpen = 0;
        m_shownSubMap = -1;
        BackToOverview();
    }
    m_open = 0;
    m_walkTimerOn = 0;
    m_heldWalk = 0;
    ClearInputFocus();
    DialogPlaySound(2011);
}

// Updates only the hero's region. The selected page stays, so the arrow tooltips still describe
// that page.
void CWorldMapWnd::SelectCurrentRegion() {
    m_heroRegion = RegionOfMap(HeroMap());
    UpdateRegionButtons();
}

// Region -1 stands for the extra maps; any other region outside the range, or an index beyond the
// list, gives null. The pointer leads into a vector, so it is valid only while that list is not
// changed.
SubMapRecord* CWorldMapWnd::Record(int region, int index) {
    std::vector<SubMapRecord>* list = region == -1 ? &m_extraMaps : region >= 0 && region < kRegions ? &m_subMaps[region] : nullptr;
    if (!list || index < 0 || size_t(index) >= list->size()) return nullptr;
    return &(*list)[size_t(index)];
}

const SubMapRecord* CWorldMapWnd::Record(int region, int index) const {
    return const_cast<CWorldMapWnd*>(this)->Record(region, index);
}

const SubMapRecord* CWorldMapWnd::ShownRecord() const { return Record(m_shownRegion, m_shownSubMap); }

// Ids below 100 are looked up only among the extra maps, the others only in the regions. The first
// match wins, and the outputs stay untouched on false.
bool CWorldMapWnd::FindSubMap(int mapId, int* region, int* index) const {
    if (mapId < 100) {
        for (size_t i = 0; i < m_extraMaps.size(); ++i)
            if (m_extraMaps[i].mapId == mapId) {
                *region = -1;
                *index = int(i);
                return true;
            }
        return false;
    }
    for (int r = 0; r < kRegions; ++r)
        for (size_t i = 0; i < m_subMaps[r].size(); ++i)
            if (m_subMaps[r][i].mapId == mapId) {
                *region = r;
                *index = int(i);
                return true;
            }
    return false;
}

int CWorldMapWnd::RegionOfMap(int mapId) const {
    int region = -1, index = -1;
    if (mapId < 100 || !FindSubMap(mapId, &region, &index)) return -1;
    return region;
}

// Returns "" rather than null for an unknown map. Otherwise the text lives in the record, so it
// lasts only as long as the map lists do.
const char* CWorldMapWnd::GetSubMapName(int32_t mapId) const {
    int region = -1, index = -1;
    if (mapId < 100 || !FindSubMap(mapId, &region, &index)) return "";
    return Record(region, index)->name;
}

// Matches by prefix, so "Nor" opens the first map, by region and then file order, whose name
// begins with it. Nothing happens while the hero is missing or on a map below 100.
void CWorldMapWnd::SelectSubMapByName(const char* text) {
    if (!text || HeroMap() < 100) return;
    const size_t n = std::strlen(text);
    for (int r = 0; r < kRegions; ++r)
        for (const SubMapRecord& record : m_subMaps[r])
            if (std::strncmp(record.name, text, n) == 0) {
                OpenMapView(record.mapId);
                return;
            }
}

// True means the map is listed, not that its picture could be shown; OpenMapView asks ShownRecord
// for that.
bool CWorldMapWnd::ShowMap(int mapId) {
    int region = -1, index = -1;
    if (!FindSubMap(mapId, &region, &index)) return false;
    // Kept for the case below where the picture fails to load and the earlier page must come back.
    const int selected = m_selectedRegion, shown = m_shownRegion;
    m_shownRegion = region;
    m_selectedRegion = -1;
    LoadMapView(region, index);
    LoadTips(region, index);
    if (region == -1 && Hero() && Hero()->m_mapId == mapId) {
        SubMapRecord* record = Record(region, index);
        CopyText(record->name, sizeof record->name, Hero()->m_mapName);
    }
    if (m_shownSubMap < 0) {
        // A map without its picture cannot be shown: the region page or overview shown before
        // stays and takes its clicks (a map view, whose picture went with the load, closes),
        // rather than an overview drawn in a map view that no click reaches.
        m_selectedRegion = selected;
        m_shownRegion = shown;
        m_mapViewOpen = 0;
        if (m_selectedRegion < 0) m_overviewBackground = 1;
        m_redraw = 1;
    }
    return true;
}

bool CWorldMapWnd::OpenMapView(int mapId) {
    if (!ShowMap(mapId) || !ShownRecord()) return false;
    m_overviewBackground = 0;
    m_mapViewOpen = 1;
    m_redraw = 1;
    return true;
}

void CWorldMapWnd::ClearSelection() { m_markerX = m_markerY = -1; }

// m_shownSubMap stays -1 until the picture has loaded, and callers read that as failure. The
// earlier picture is freed first, so it is gone even when the new one fails.
void CWorldMapWnd::LoadMapView(int region, int index) {
    const SubMapRecord* record = Record(region, index);
    m_shownSubMap = -1;
    m_mapPicture.Free();
    // The hovered cell and its labels belong to the map shown before: the new map shows none
    // until the mouse moves over it.
    m_hoverCellX = m_hoverCellY = -1;
    m_firstLabel[0] = m_secondLabel[0] = 0;
    m_secondLabelOn = 0;
    if (!record) return;
    char path[64];
    {
        // The inner block closes the menu pack before the map's own pack is opened further down.
        PackScope pack(kPack);
        std::snprintf(path, sizeof path, "menu/worldmap/map/%04d.tcb", record->mapId);
        m_mapPicture.LoadTcb(path);
    }
    if (!Loaded(m_mapPicture)) return;
    m_shownSubMap = index;
    FillAreaCache(region, index);
    // Reset before reading, so a map without a .pos file does not show the places of the map
    // before.
    m_placeCount = 0;
    char pack[32];
    std::snprintf(pack, sizeof pack, "map/%04d.dat", record->mapId);
    PackScope mapPack(pack);
    std::snprintf(path, sizeof path, "map/%04d/%04d.pos", record->mapId, record->mapId);
    if (auto text = ReadTextFile(path)) m_placeCount = world_map::ReadPlaces(text.get(), m_places);
}

int32_t CWorldMapWnd::CacheSlotOf(int region, int index) const {
    // Region 2 with index 5 gives 300005, and the extra map with index 5 gives 5. Keys can't be
    // negative, so -1 marks a slot as empty.
    const int32_t key = (region + 1) * 100000 + index;
    for (int s = 0; s < kCacheSlots; ++s)
        if (m_areaCache[s].key == key) return s;
    return -1;
}

// Slots are refilled in turn, so the one filled longest ago is replaced. A map already cached is
// not read again.
void CWorldMapWnd::FillAreaCache(int region, int index) {
    const SubMapRecord* record = Record(region, index);
    if (!record || CacheSlotOf(region, index) >= 0) return;
    AreaSlot& slot = m_areaCache[m_cacheNext];
    // The slot is unmatched while it is being refilled; its key is written only after the cells
    // and names are in.
    slot.key = -1;
    slot.cells.assign(size_t(kCacheWidth) * kCacheHeight, 0);
    std::memset(slot.names, 0, sizeof slot.names);
    char pack[32], path[64];
    std::snprintf(pack, sizeof pack, "map/%04d.dat", record->mapId);
    PackScope mapPack(pack);
    std::snprintf(path, sizeof path, "map/%04d/%04d.are", record->mapId, record->mapId);
    int length = 0;
    if (auto bytes = ReadTextFile(path, &length)) {
        // Rows of A bytes, B of them; only the cells that fit the slot are kept.
        const int64_t a = record->width, b = record->height;
        for (int64_t y = 0; y < b && y < kCacheHeight; ++y)
            for (int64_t x = 0; x < a && x < kCacheWidth; ++x) {
                const int64_t at = y * a + x;
                // Leaves only the inner loop, but later rows start further on and stop at once.
                // Cells that a short file does not cover stay 0.
                if (at >= length) break;
                // The file goes row by row and the slot column by column. On a map 100 wide, cell
                // (5, 2) is read from byte 205 and stored at 5 * kCacheHeight + 2; AreaOfCell must
                // use the same order.
                slot.cells[size_t(x) * kCacheHeight + size_t(y)] = static_cast<uint8_t>(bytes[size_t(at)]);
            }
        ++m_cacheReads;
    }
    std::snprintf(path, sizeof path, "map/%04d/%04d.co", record->mapId, record->mapId);
    CIniReader ini;
    if (ini.Load(path))
        for (int i = 0; i < kAreaNames; ++i) {
            char key[8];
            // The keys count from 1 while the names count from 0, so key "1" fills names[0].
            std::snprintf(key, sizeof key, "%d", i + 1);
            ini.GetString("area", key, slot.names[i], kAreaNameSize);
        }
    // Stored even when the files were missing, so such a map is not tried again while it holds its
    // slot.
    slot.key = (region + 1) * 100000 + index;
    m_cacheNext = (m_cacheNext + 1) % kCacheSlots;
}

// Works on the map shown now. 0 is the answer for a map that is not cached and for a cell outside
// the slot, as well as for a cell whose byte is 0.
int CWorldMapWnd::AreaOfCell(int x, int y) const {
    const int s = CacheSlotOf(m_shownRegion, m_shownSubMap);
    if (s < 0 || x < 0 || y < 0 || x >= kCacheWidth || y >= kCacheHeight) return 0;
    const AreaSlot& slot = m_areaCache[s];
    if (slot.cells.empty()) return 0;
    return slot.cells[size_t(x) * kCacheHeight + size_t(y)];
}

void CWorldMapWnd::LoadTips(int region, int index) {
    std::memset(m_tips, 0, sizeof m_tips);
    m_tipsWidth = 0;
    const SubMapRecord* record = Record(region, index);
    if (record) {
        PackScope tipsPack("map/tips.dat");
        char path[64];
        std::snprintf(path, sizeof path, "map/tips/%04d.txt", record->mapId);
        WFile file;
        if (file.Open(path) == 0) {
            // One byte is left for the terminator, which is written after the inversion at the end
            // of what was read; a failed or empty read gives an empty text.
            const int got = file.Read(m_tips, kTipsSize - 1);
            if (got > 0) world_map::InvertBytes(m_tips, size_t(got));
            m_tips[got > 0 ? got : 0] = 0;
        }
    }
    MeasureTips(m_tips);
    m_tipsExpanded = 1;
    m_tipsLines = 0;
}

void CWorldMapWnd::UpdateRegionButtons() {
    static constexpr int kArrows[4] = {kUp, kDown, kLeft, kRight};
    for (int d = 0; d < 4; ++d) {
        const int n = Neighbour(m_selectedRegion, d);
        if (m_buttons[kArrows[d]]) m_buttons[kArrows[d]]->SetTooltip(n >= 0 ? LanguageLine(kLineRegionNames + n) : "");
    }
    // Region 3's page asks for its text when it shows: not from a map view, nor from a closed
    // window that a map change brings up to date.
    if (m_selectedRegion == 3 && m_open && !m_mapViewOpen) {
        // Emptied before asking, so an older answer is not shown while the new one is on its way.
        g_regionInfoText[0] = 0;
        // A whole command line: without its CR LF a server reading lines would join it to the next.
        DialogSendCommand("get_info luori\r\n");
    }
}

// Directions are 0 up, 1 down, 2 left and 3 right, the order kArrows follows too. The table is not
// symmetric: from region 4 both up and right lead to 3, while 3 leads back to 4 only by down.
int CWorldMapWnd::Neighbour(int region, int direction) {
    if (region < 0 || region >= kRegions || direction < 0 || direction > 3) return -1;
    return kNeighbours[region][direction];
}

void CWorldMapWnd::SetRegionInfoText(const char* text) { CopyText(g_regionInfoText, sizeof g_regionInfoText, text); }

void CWorldMapWnd::BackToRegionView() {
    // Cleared before UpdateRegionButtons, which would otherwise hold back the text request for
    // region 3's page.
    m_mapViewOpen = 0;
    // An extra map has m_shownRegion -1, so the hero's region is tried next; it may be -1 as well.
    m_selectedRegion = m_shownRegion >= 0 ? m_shownRegion : m_heroRegion;
    // A map of no region (the maps below 100) has no region view to go back to: the overview
    // shows, on its own background, rather than an empty region page.
    if (m_selectedRegion < 0) m_overviewBackground = 1;
    UpdateRegionButtons();
    m_shownSubMap = -1;
    m_redraw = 1;
}

// Leaves m_mapViewOpen alone; Close clears that itself before calling here.
void CWorldMapWnd::BackToOverview() {
    m_selectedRegion = -1;
    m_shownRegion = -1;
    m_overviewBackground = 1;
    m_redraw = 1;
}

void CWorldMapWnd::SelectRegion(int region) {
    if (region < 0 || region >= kRegions) return;
    m_selectedRegion = region;
    m_shownRegion = region;
    // The hovered index counts within the region shown before and would name a different map in
    // the new one.
    m_hoveredSubMap = -1;
    UpdateRegionButtons();
    m_overviewBackground = 0;
    m_redraw = 1;
}

void CWorldMapWnd::ArrowTo(int direction) {
    const int n = Neighbour(m_selectedRegion, direction);
    // On the overview and in a map view m_selectedRegion is -1, so the arrows do nothing there.
    // That is also why the background needs no change below: a region page is already up.
    if (n < 0) return;
    m_selectedRegion = n;
    m_shownRegion = n;
    m_hoveredSubMap = -1;
    UpdateRegionButtons();
    m_redraw = 1;
}

// ---- coarse blocks ----

const CMapGrid* CWorldMapWnd::Grid() const {
    // A grid set on the window takes precedence over the running game's map.
    if (m_grid) return m_grid;
    return g_winGame ? &g_winGame->m_map : nullptr;
}

namespace {

// The cells of block (bx, by) that are blocked, and those beyond the grid when `beyondCounts`.
// A cell beyond the grid is never read: the read would clamp it onto an edge cell.
int CountInBlock(const CMapGrid* grid, int bx, int by, bool beyondCounts) {
    // Without a grid the count is 0, the same as for a block with no blocked cell.
    if (!grid) return 0;
    const int x0 = CWorldMapWnd::kBlockWidth * bx, y0 = CWorldMapWnd::kBlockHeight * by;
    int n = 0;
    for (int x = x0; x < x0 + CWorldMapWnd::kBlockWidth; ++x)
        for (int y = y0; y < y0 + CWorldMapWnd::kBlockHeight; ++y)
            if (grid->IsCellInside(x, y) ? grid->GetBlock(x, y) != 0 : beyondCounts) ++n;
    return n;
}

}  // namespace

int CWorldMapWnd::CountBlockedInBlock(int bx, int by) const { return CountInBlock(Grid(), bx, by, false); }

// Cells beyond the grid count as shut here, while CountBlockedInBlock leaves them out. A block
// wholly outside therefore gives its full cell count here and 0 there.
int CWorldMapWnd::CountShutCellsInBlock(int bx, int by) const { return CountInBlock(Grid(), bx, by, true); }

// Takes a snapshot of the blocked cells per block, so it has to be built again after the grid
// changes.
void CWorldMapWnd::BuildCoarseGrid() {
    for (int bx = 0; bx < kCoarseSize; ++bx)
        for (int by = 0; by < kCoarseSize; ++by) m_coarseGrid[bx][by] = CountBlockedInBlock(bx, by);
}

// Wraps the window for the coarse search as plain callbacks plus a context pointer. The context is
// this window, so the result must not be used after the window is gone.
CoarseGrid CWorldMapWnd::MakeCoarseGrid() const {
    CoarseGrid coarse;
    coarse.counts = m_coarseGrid;
    coarse.planningPending = [](void* context) {
        // The acquire load pairs with the release store in ResetAutoWalk.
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
    // The result buffer is read and written under this lock. An empty string means no result, so a
    // null or empty route counts as none, and a route too long for the buffer is cut.
    std::lock_guard<std::mutex> lock(m_planningLock);
    std::snprintf(m_planningResult, sizeof m_planningResult, "%s", route ? route : "");
}

bool CWorldMapWnd::TakePlanningResult(char* out, size_t size) {
    std::lock_guard<std::mutex> lock(m_planningLock);
    if (!m_planningResult[0]) return false;
    if (out && size) std::snprintf(out, size, "%s", m_planningResult);
    // Emptying the buffer under the same lock lets a result be taken only once. A call with a null
    // out still uses it up.
    m_planningResult[0] = 0;
    return true;
}

bool CWorldMapWnd::HasPlanningResult() {
    std::lock_guard<std::mutex> lock(m_planningLock);
    return m_planningResult[0] != 0;
}

// A walk counts as under way while it is being planned, while a coarse route is left, or while a
// target map is set.
bool CWorldMapWnd::AutoWalkUnderWay() const {
    return m_planningPending.load(std::memory_order_acquire) || m_coarseRoute[0] || m_targetMap != -1;
}

// Sets back the three states that AutoWalkUnderWay tests, along with any result waiting to be
// taken.
void CWorldMapWnd::ResetAutoWalk() {
    m_planningPending.store(0, std::memory_order_release);
    m_planningAnnounced = 0;
    std::memset(m_coarseRoute, 0, sizeof m_coarseRoute);
    m_coarseStep = 0;
    ClearRoute();
    ClearPlanningResult();
    m_targetMap = m_targetX = m_targetY = -1;
}
