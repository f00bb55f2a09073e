// The world map object's walks across maps: which maps lie between the hero and the target,
// which jump point of each leads on, and the next leg when the hero arrives on a map.
#include <cstdio>
#include <cstring>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/pack_scope.h"
#include "client/game/walk.h"
#include "client/game/win_game.h"
#include "client/map/ini_reader.h"
#include "client/map/world_map_wnd.h"
#include "client/shell/language_text.h"
#include "client/shell/log.h"
#include "client/ui/dialog_services.h"
#include "client/ui/text_ring.h"
#include "platform/win32/path.h"

namespace {

constexpr int kLineRouteWalk = 43, kLineNoRoute = 822, kLineMapNotInTable = 887;
constexpr const char* kLinkFile = "map\\auto\\link.mif";
constexpr long kMaxTextFile = 1 << 20;

// Without a hero the map is -1. Since -1 / 100 truncates to 0, its region is 0, which
// WalkableRegion refuses.
int HeroMap() { return g_hero ? g_hero->m_mapId : -1; }
int RegionOf(int map) { return map / 100; }
bool WalkableRegion(int region) { return region >= 1 && region <= 9; }

void Notice(int line) {
    if (g_winGame && g_winGame->m_noticePopup) g_winGame->m_noticePopup->Show(LanguageLine(line));
}

// A plain text file of the game folder, whole, with a terminating zero; false when it cannot be
// read or is larger than any route file can be.
bool ReadFolderText(const char* path, std::unique_ptr<char[]>* out) {
    FILE* f = OpenResolvedFile(path, "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && size <= kMaxTextFile && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        // The extra byte and the zeroing parentheses supply the terminator, which the file itself
        // does not carry. An empty file passes as an empty text.
        out->reset(new char[size_t(size) + 1]());
        ok = std::fread(out->get(), 1, size_t(size), f) == size_t(size);
    }
    std::fclose(f);
    if (!ok) AppendLog("kverror.txt", "route: %s: cannot be read\n", path);
    return ok;
}

}  // namespace

// A route line in the main chat: the language line formatted with the escape byte, converted.
void AddRouteLine(int line, const char* fallback) {
    char text[256];
    FormatLanguageLine(text, sizeof text, line, fallback, 27);
    ConvertTextInPlace(text);
    AddToMainChat(DisplayText(text));
}

// The target map and cell stay as they are, so ContinueWalk can still plan again toward them. A
// length of 0 makes FindJumpPoint refuse every index.
void CWorldMapWnd::ClearRoute() {
    m_routeActive = 0;
    m_routeLength = 0;
    m_nextRegionMap = -1;
    m_replan = 0;
}

// The target is stored before any check, because ContinueWalk and ContinueRouteOnArrival call
// again with the stored values. The parameters then turn into the goal of the current leg, which
// may be a crossing in the hero's own region.
void CWorldMapWnd::GoToMapPos(int map, int x, int y) {
    m_targetMap = map;
    m_targetX = x;
    m_targetY = y;
    if (map == -1) return;
    const int hero = HeroMap();
    // A walk within the hero's own map needs no route table, so it is allowed in regions outside 1
    // to 9 as well.
    if (map != hero && (!WalkableRegion(RegionOf(hero)) || !WalkableRegion(RegionOf(map)))) {
        Notice(kLineNoRoute);
        return;
    }
    if (RegionOf(map) != RegionOf(hero)) {
        LoadRegionLinks(&map, &x, &y);
        if (x == -1) return;
    }
    // Left at 1, this flag would make GoTo take a single DirectionStep instead of planning a walk.
    if (g_hero) g_hero->m_heldButtonWalk = 0;
    int legX = 0, legY = 0;
    if (map == hero) {
        legX = x;
        legY = y;
    } else {
        LoadRegionRoutes(hero, map);
        // The final cell has to be stored once the route is active, since FindJumpPoint hands it
        // out on the route's last map.
        if (m_routeActive) {
            m_finalX = x;
            m_finalY = y;
        }
        FindJumpPoint(0, &legX, &legY);
    }
    BuildCoarseGrid();
    // A failed jump point search has cleared the route and left the leg at 0, 0; without this
    // return the hero would be sent to that cell. On the hero's own map no route is needed.
    if (!m_routeActive && map != hero) return;
    GoTo(legX, legY);
}

void CWorldMapWnd::LoadRegionLinks(int* map, int* x, int* y) {
    const int hero = HeroMap();
    const int h = RegionOf(hero);
    const int target = *map;
    int linkMap = -1, nextMap = -1;
    // From any 2xx map, a target such as 401 gives link map 206 and next map 303. Other maps of
    // region 3 are looked up in the link file instead.
    if ((target == 303 || target == 305 || RegionOf(target) >= 4) && h == 2) {
        // The two regions' fixed crossing.
        linkMap = 206;
        nextMap = 303;
    } else if (RegionOf(target) <= 2 && (hero == 303 || hero == 305)) {
        linkMap = 303;
        nextMap = 206;
    } else {
        // The link file is read on first need and then kept for later walks.
        if (!m_regionLinks.Loaded()) {
            std::unique_ptr<char[]> text;
            if (ReadFolderText(kLinkFile, &text)) world_route::ReadRegionLinks(text.get(), &m_regionLinks);
        }
        if (!WalkableRegion(h)) {
            ClearRoute();
            return;
        }
        // Regions are crossed one at a time: from 401 to 702 the next region is 5, and the rest is
        // planned after the crossing. The regions differ here, so comparing map numbers also
        // compares regions.
        const bool up = target > hero;
        const int nextRegion = up ? h + 1 : h - 1;
        const auto& slots = m_regionLinks.slots[h - 1];
        auto first = [&](auto match) -> const world_route::RegionLink* {
            for (const auto& slot : slots)
                if (slot.from != -1 && match(slot)) return &slot;
            return nullptr;
        };
        const world_route::RegionLink* link = first([&](const auto& s) { return RegionOf(s.to) == nextRegion; });
        if (!link) {
            ClearRoute();
            return;
        }
        // Each later rule, when a slot meets it, overrides the ones before.
        for (const world_route::RegionLink* better :
             {first([&](const auto& s) { return s.to == target; }),
              first([&](const auto& s) { return s.from == hero && RegionOf(s.to) == nextRegion; }),
              first([&](const auto& s) { return s.from == hero && s.to == target; })})
            if (better) link = better;
        linkMap = link->from;
        nextMap = link->to;
    }
    // ContinueRouteOnArrival recognises the crossing by this number and then plans again toward
    // the stored target.
    m_nextRegionMap = nextMap;
    *map = linkMap;
    FindLinkJumpPoint(linkMap, nextMap, x, y);
    if (*x == -1) ClearRoute();
}

void CWorldMapWnd::LoadRegionRoutes(int start, int target) {
    char path[32];
    std::snprintf(path, sizeof path, "map/auto/%d.mif", RegionOf(start));
    std::unique_ptr<char[]> text;
    // Emptying the table first keeps the maps of an earlier region from being used when the file
    // cannot be read.
    m_regionTable = world_route::RegionTable{};
    if (ReadFolderText(path, &text) && !world_route::ReadRegionTable(text.get(), &m_regionTable))
        AppendLog("kverror.txt", "route: %s: not a region table\n", path);
    const int s = world_route::TableIndex(m_regionTable, start);
    if (s < 0) {
        ClearRoute();
        return;
    }
    const int t = world_route::TableIndex(m_regionTable, target);
    if (t < 0) {
        ClearRoute();
        Notice(kLineMapNotInTable);
        return;
    }
    int chain[world_route::kMaxTableMaps];
    const int length = world_route::ShortestRoute(m_regionTable, s, t, chain);
    if (length == 0) {
        ClearRoute();
        return;
    }
    // The chain leaves out the start map, so it is stored one place later: a chain of 3 maps gives
    // a route of 4, capped at kRouteMaps.
    m_routeMaps[0] = start;
    for (int i = 0; i < length && i + 1 < kRouteMaps; ++i) m_routeMaps[i + 1] = m_regionTable.maps[chain[i]];
    m_routeLength = length + 1 < kRouteMaps ? length + 1 : kRouteMaps;
    m_routeActive = 1;
}

// On the route's last map the answer is the final cell and the route ends; on earlier maps it is
// the jump point toward the next one. The index must belong to the hero's current map, because the
// jump file is chosen by HeroMap(). On failure x and y keep their values.
bool CWorldMapWnd::FindJumpPoint(int index, int* x, int* y) {
    if (index < 0 || index >= m_routeLength || index >= kRouteMaps) return false;
    if (index == m_routeLength - 1) {
        *x = m_finalX;
        *y = m_finalY;
        m_routeActive = 0;
        return true;
    }
    int jx = -1, jy = -1;
    FindLinkJumpPoint(HeroMap(), m_routeMaps[index + 1], &jx, &jy);
    if (jx == -1) return false;
    *x = jx;
    *y = jy;
    return true;
}

// An x of -1 tells the caller that no jump point was found, and the route is then cleared too. For
// map 206 the text is map/0206/0206.jmp, read while map/0206.dat is in scope.
void CWorldMapWnd::FindLinkJumpPoint(int map, int target, int* x, int* y) {
    *x = -1;
    if (map < 0 || map > 9999) {
        ClearRoute();
        return;
    }
    char pack[32], file[32];
    std::snprintf(pack, sizeof pack, "map/%04d.dat", map);
    std::snprintf(file, sizeof file, "map/%04d/%04d.jmp", map, map);
    PackScope scope(pack);
    int length = 0;
    std::unique_ptr<char[]> text = ReadTextFile(file, &length);
    world_route::JumpPoint jump;
    if (!text || !world_route::FindJump(text.get(), size_t(length), target, &jump)) {
        ClearRoute();
        return;
    }
    *x = jump.x;
    *y = jump.y;
}

void CWorldMapWnd::ContinueRouteOnArrival() {
    const int map = HeroMap();
    if (m_routeActive) {
        int index = -1;
        for (int i = 0; i < m_routeLength && i < kRouteMaps; ++i)
            if (m_routeMaps[i] == map) {
                index = i;
                break;
            }
        if (index < 0) {
            m_routeActive = 0;
        } else {
            // The coarse grid must describe the new map before GoTo searches on it.
            BuildCoarseGrid();
            // A map without the jump point ends the route there: the hero is not sent anywhere.
            int x = 0, y = 0;
            if (FindJumpPoint(index, &x, &y)) GoTo(x, y);
        }
    }
    // Whether the hero has just crossed into the next region is asked before the arrival on the
    // target map clears the next-region map: a target on the link's far side is walked to too.
    const bool crossed = map != -1 && map == m_nextRegionMap;
    if (map == m_targetMap) {
        m_replan = 0;
        m_routeActive = 0;
        m_routeLength = 0;
        m_nextRegionMap = -1;
    }
    // With target 401, a hero coming from 206 arrives on 303, the stored next-region map, and the
    // whole plan is made again from there.
    if (crossed) {
        GoToMapPos(m_targetMap, m_targetX, m_targetY);
        AddRouteLine(kLineRouteWalk, "%cGWalking to the marked place.");
    }
}
