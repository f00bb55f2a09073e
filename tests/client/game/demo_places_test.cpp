// Every place the demo names, read from the game folder mkgame writes and from what the demo
// server tells a hero entering the game: the help pages' place links, the NPC finder's entries,
// the world map's places, each map's jump cells and the NPC beside the entry cell. The hero
// starts on the demo server's entry cell, or on another map's first jump cell, and the
// world map walks it to each place, as a click on the place does: every place lies on a free
// cell of the map and the walk ends on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "client/actor/hero.h"
#include "client/game/walk.h"
#include "client/map/world_map_wnd.h"
#include "client/map/world_route.h"
#include "platform/engine/file.h"
#include "tests/client/game/folder_hero_world.h"
#include "tools/testserver/demo_world.h"

namespace {

struct NamedPlace {
    int map, x, y;
    std::string what;
};

std::string ReadGameFile(const std::string& pack, const std::string& path, bool complemented) {
    if (!pack.empty()) WFile::OpenDataFile(pack.c_str());
    WFile f;
    if (f.Open(path.c_str()) != 0) return {};
    std::string text(reinterpret_cast<const char*>(f.GetData()), size_t(f.GetSize()));
    if (complemented)
        for (char& c : text) c = char(~c);
    return text;
}

int Number(const std::string& digits) { return std::stoi(digits); }

// The place links "[(map, x, y)]" of every help page the outline or a page leads to.
void HelpLinks(std::vector<NamedPlace>* places) {
    std::vector<std::string> pages{"help/help.txt"};
    std::set<std::string> seen(pages.begin(), pages.end());
    const std::regex page(R"(\((\d{4})\)|\[help\\(\d{4})\])"), link(R"(\[\((\d+), *(\d+), *(\d+)\)\])");
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::string text = ReadGameFile("help.dat", pages[i], true);
        EXPECT_FALSE(text.empty()) << pages[i];
        for (std::sregex_iterator m(text.begin(), text.end(), page), end; m != end; ++m) {
            const std::string next = "help/" + ((*m)[1].matched ? (*m)[1] : (*m)[2]).str() + ".dat";
            if (seen.insert(next).second) pages.push_back(next);
        }
        for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m)
            places->push_back({Number((*m)[1]), Number((*m)[2]), Number((*m)[3]), pages[i] + " link"});
    }
}

// The NPC finder's entries "#Name(map,x,y)".
void FinderEntries(std::vector<NamedPlace>* places) {
    const std::regex entry(R"(#([^(\r\n]+)\((\d{3}),(\d{3}),(\d{3})\))");
    for (const char* file : {"Find/npc.dat", "Find/map.dat"}) {
        const std::string text = ReadGameFile("", file, true);
        EXPECT_FALSE(text.empty()) << file;
        for (std::sregex_iterator m(text.begin(), text.end(), entry), end; m != end; ++m)
            places->push_back({Number((*m)[2]), Number((*m)[3]), Number((*m)[4]), std::string(file) + " " + (*m)[1].str()});
    }
}

// The jump cells of a map's jump table.
std::vector<NamedPlace> JumpCells(int map) {
    char pack[24], path[40];
    std::snprintf(pack, sizeof pack, "map/%04d.dat", map);
    std::snprintf(path, sizeof path, "map/%04d/%04d.jmp", map, map);
    std::vector<NamedPlace> cells;
    const std::string text = ReadGameFile(pack, path, false);
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        world_route::JumpPoint jump;
        if (world_route::ParseJumpLine(text.substr(at, end - at).c_str(), &jump))
            cells.push_back({map, jump.x, jump.y, "jump to " + std::to_string(jump.target)});
        at = end + 1;
    }
    return cells;
}

// The map and cells of the records that enter a hero into the demo's world: record 60 (map,
// x, y) and each figure's record 105 (a byte, id, x, y).
void DemoEntry(NamedPlace* entry, std::vector<NamedPlace>* figures) {
    CDemoWorld world;
    world.SetWorld(true);
    std::string note;
    world.Answer("LOGIN 1 demo 1234", &note);
    const auto u16 = [](const std::vector<uint8_t>& p, size_t at) { return at + 1 < p.size() ? p[at] | p[at + 1] << 8 : -1; };
    for (const DemoRecord& r : world.Answer("LOGIN 1 demo 1234 1", &note)) {
        if (r.type == 60) *entry = {u16(r.payload, 0), u16(r.payload, 2), u16(r.payload, 4), "entry"};
        if (r.type == 105) figures->push_back({entry->map, u16(r.payload, 5), u16(r.payload, 7), "figure"});
    }
}

class DemoPlaces : public FolderHeroWorldTest<DemoPlaces> {
protected:
    void SetUp() override {
        OpenWorldInSuiteFolder();
        m_hero->iFlag = CCharacter::kOwn;
        m_game->m_actionClockTime = m_clock->Now();
        g_hero->m_stepsPerRequest = 10;
        m_world = m_game->m_worldMapWnd = new CWorldMapWnd();
    }
    void Arrive() {
        m_hero->x = m_hero->cur_x = m_hero->end_x;
        m_hero->y = m_hero->cur_y = m_hero->end_y;
        m_hero->ClearSteps();
        g_hero->m_walkOutstanding = 0;
    }
    // The hero on `start` walks to `place` as the world map sends it; the cell it ends on.
    std::pair<int, int> WalkTo(const NamedPlace& start, const NamedPlace& place) {
        m_world->ResetAutoWalk();
        std::memset(g_pendingSteps, 0, sizeof g_pendingSteps);
        g_pendingStepIndex = 0;
        m_hero->x = m_hero->end_x = m_hero->cur_x = start.x;
        m_hero->y = m_hero->end_y = m_hero->cur_y = start.y;
        Arrive();
        m_clock->Advance(1000);
        m_world->GoToMapPos(place.map, place.x, place.y);
        for (int frame = 0; frame < 600 && (m_world->m_targetMap != -1 || g_pendingStepIndex != 0); ++frame) {
            Arrive();
            m_clock->Advance(521);
            m_hero->UpdateAutoPilot(m_canvas);
            // The planning thread takes real time, however slow the machine (a minute at most).
            for (int t = 0; t < 60000 && m_world->m_planningPending.load(); t += 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Arrive();
        return {m_hero->end_x, m_hero->end_y};
    }

    CWorldMapWnd* m_world = nullptr;
};

TEST_F(DemoPlaces, EveryPlaceTheDemoNamesIsWalkedToFromWhereHeroesEnter) {
    std::vector<NamedPlace> places;
    HelpLinks(&places);
    FinderEntries(&places);
    NamedPlace entry{-1, -1, -1, ""};
    DemoEntry(&entry, &places);
    ASSERT_GE(entry.map, 0);
    // Every map the world map shows: its places and its jump cells. The walks on a map start
    // from the server's entry cell on its map, else from the map's first jump cell.
    std::map<int, NamedPlace> starts{{entry.map, entry}};
    std::vector<int> maps;
    for (const SubMapRecord& r : m_world->m_extraMaps) maps.push_back(r.mapId);
    for (const auto& list : m_world->m_subMaps)
        for (const SubMapRecord& r : list) maps.push_back(r.mapId);
    for (int map : maps) {
        const std::vector<NamedPlace> jumps = JumpCells(map);
        places.insert(places.end(), jumps.begin(), jumps.end());
        if (!jumps.empty()) starts.emplace(map, jumps[0]);
        // A map without a picture is not shown (and keeps the places of the map shown before).
        if (!m_world->ShowMap(map) || m_world->m_shownSubMap < 0) continue;
        for (int i = 0; i < m_world->m_placeCount; ++i) {
            const WorldMapPlace& p = m_world->m_places[i];
            places.push_back({map, p.x, p.y, std::string("world map place ") + p.name});
        }
    }
    // The demo names places on its map and on the maps a walk crosses.
    std::set<int> named;
    for (const NamedPlace& p : places) named.insert(p.map);
    EXPECT_GE(named.size(), 7u);
    EXPECT_GT(places.size(), 50u);

    int loaded = -1;
    std::set<std::tuple<int, int, int>> walked;
    for (const NamedPlace& p : places) {
        if (!walked.insert({p.map, p.x, p.y}).second) continue;
        SCOPED_TRACE(p.what + " on map " + std::to_string(p.map) + " at (" + std::to_string(p.x) + ", " +
                     std::to_string(p.y) + ")");
        const auto start = starts.find(p.map);
        ASSERT_NE(start, starts.end()) << "no way onto the map";
        if (loaded != p.map) {
            char name[16];
            std::snprintf(name, sizeof name, "map/%04d", p.map);
            ASSERT_TRUE(m_game->m_map.Load(name));
            g_hero->m_mapId = loaded = p.map;
        }
        EXPECT_TRUE(m_game->m_map.IsCellInside(p.x, p.y));
        EXPECT_EQ(m_game->m_map.GetBlock(p.x, p.y), 0) << "the place is a blocked cell";
        EXPECT_EQ(WalkTo(start->second, p), std::make_pair(p.x, p.y));
    }
}

}  // namespace
