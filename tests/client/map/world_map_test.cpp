// The world map window: the map view's projection, the readers of its text files, the tips
// markup, the area cache, which maps can be shown, the views and the clicks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/actor/hero.h"
#include "client/map/world_map_wnd.h"
#include "tests/support/call_log.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "tools/imgcodec/encoder.h"
#include "tools/imgcodec/indexed_image.h"

namespace {

using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> Picture() {
    imgcodec::IndexedImage img(8, 8, 1);
    imgcodec::TcbHeader h;
    h.width = h.height = 8;
    return imgcodec::WriteTcb(imgcodec::StandardPalette(), imgcodec::EncodeFrame(img), h);
}

// A four-frame button strip.
std::vector<uint8_t> Strip() {
    imgcodec::IndexedImage img(20, 20, 1);
    imgcodec::TcaHeader h;
    h.width = h.height = 20;
    const imgcodec::Bytes frame = imgcodec::EncodeFrame(img);
    return imgcodec::WriteTca(imgcodec::StandardPalette(), {frame, frame, frame, frame}, h);
}

TEST(WorldMapProjection, CellsAndPointsMapOntoTheCentredPicture) {
    // 74 x 56 cells: the picture is 56 x 25600 / (74 x 48) = 403 high, from y 98.
    EXPECT_EQ(world_map::PictureHeight(74, 56), 403);
    struct Case { int x, y, px, py; } cellToPoint[] = {{0, 0, 0, 501}, {0, 56, 0, 98}, {37, 28, 400, 299}, {73, 1, 789, 493}};
    for (const Case& c : cellToPoint) {
        int px = 0, py = 0;
        world_map::CellToPoint(74, 56, c.x, c.y, &px, &py);
        EXPECT_EQ(px, c.px) << c.x << "," << c.y;
        EXPECT_EQ(py, c.py) << c.x << "," << c.y;
    }
    struct Back { int px, py; bool inside; int x, y; } pointToCell[] = {
        {400, 299, true, 37, 29}, {0, 98, true, 0, 56}, {799, 501, true, 73, 0}, {10, 97, false, 0, 0}, {10, 502, false, 0, 0}};
    for (const Back& c : pointToCell) {
        int x = -9, y = -9;
        EXPECT_EQ(world_map::PointToCell(74, 56, c.px, c.py, &x, &y), c.inside) << c.px << "," << c.py;
        if (c.inside) { EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << c.px << "," << c.py; }
    }
    // Sizes the projection cannot divide by.
    EXPECT_EQ(world_map::PictureHeight(0, 56), 0);
    EXPECT_EQ(world_map::PictureHeight(1000, 1), 0);
    int x = 0, y = 0;
    EXPECT_FALSE(world_map::PointToCell(1000, 1, 10, 300, &x, &y));
}

TEST(WorldMapFiles, DollopGivesEachRegionItsRectanglesUntilALineOfAnotherForm) {
    WorldMapRegion regions[world_map::kRegions];
    world_map::ReadDollop("x= 10,y= 20,w= 30,h= 40\r\nx=  1,y=  2,w=  3,h=  4\r\n\r\n\r\nx=100,y=200,w= 50,h= 60\n"
                          "\nnot a rectangle\nx=  5,y=  5,w=  5,h=  5\n",
                          regions);
    ASSERT_EQ(regions[0].rects.size(), 2u);
    EXPECT_EQ(regions[0].rects[1].h, 4);
    EXPECT_TRUE(regions[1].rects.empty());
    ASSERT_EQ(regions[2].rects.size(), 1u);
    EXPECT_EQ(regions[2].rects[0].x, 100);
    for (int r = 3; r < world_map::kRegions; ++r) EXPECT_TRUE(regions[r].rects.empty()) << r;
    // The edges are inside.
    const WorldMapRect& rc = regions[2].rects[0];
    EXPECT_TRUE(rc.Contains(100, 200));
    EXPECT_TRUE(rc.Contains(150, 260));
    EXPECT_FALSE(rc.Contains(151, 260));
    EXPECT_FALSE(rc.Contains(100, 199));
}

TEST(WorldMapFiles, SubMapLinesNameTheirMapsAndSkipSizesThatCannotBeShown) {
    std::vector<SubMapRecord> lists[world_map::kRegions];
    world_map::ReadSubMapRects("num= 101 ( 74, 56) (x=200,y=200,w=140,h= 90) 0 Green Field\r\n"
                               "num= 103 (  0, 56) (x=  1,y=  1,w=  1,h=  1) 0 No Width\r\n"
                               "num= 104 (999,  1) (x=  1,y=  1,w=  1,h=  1) 0 Flat\r\n"
                               "\r\n"
                               "num= 102 ( 74, 56) (x=420,y=280,w=140,h= 90) 1 Stone (Old) Town\r\n"
                               "num= 105 ( 74, 56) (x=  1,y=  1,w=  1,h=  1) 1\r\n"
                               "num= 106 ( 74, 56) (x=  1,y=  1,w=  1,h=  1) 0 A name far longer than thirty-nine characters\r\n"
                               "bad\r\n"
                               "num= 107 ( 74, 56) (x=  1,y=  1,w=  1,h=  1) 0 Never\r\n",
                               lists);
    ASSERT_EQ(lists[0].size(), 1u);
    EXPECT_EQ(lists[0][0].mapId, 101);
    EXPECT_STREQ(lists[0][0].name, "Green Field");
    EXPECT_EQ(lists[0][0].frameCounter, 0);   // the city flag until the animation loads
    ASSERT_EQ(lists[1].size(), 3u);
    // The name begins four characters after the last ')', wherever that is.
    EXPECT_STREQ(lists[1][0].name, "wn");
    EXPECT_EQ(lists[1][0].frameCounter, 1);
    EXPECT_STREQ(lists[1][1].name, "");
    EXPECT_EQ(std::strlen(lists[1][2].name), 39u);
    EXPECT_TRUE(lists[2].empty());

    std::vector<SubMapRecord> extra;
    world_map::ReadDummySubMapRects("num=  50 ( 74, 56)\nnum=  51 ( -3, 56)\nnum=  52 ( 60, 40)\nnum= 53\nnum=  54 ( 60, 40)\n",
                                    extra);
    ASSERT_EQ(extra.size(), 2u);
    EXPECT_EQ(extra[0].mapId, 50);
    EXPECT_EQ(extra[1].mapId, 52);
    EXPECT_EQ(extra[1].height, 40);
}

TEST(WorldMapFiles, PlacesTakeTheTextAfterTheLastCommaAsTheirSecondText) {
    WorldMapPlace places[world_map::kMaxPlaces];
    const int n = world_map::ReadPlaces("0 (60,30) Stone Town,East gate\r\n1 (20,20) Well\r\n"
                                        "0 (1,2) North, old road,To the hills\r\n3 (4,5) \r\n4 (6,7) Never\r\n",
                                        places);
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(places[0].name, "Stone Town");
    EXPECT_STREQ(places[0].second, "East gate");
    EXPECT_EQ(places[0].x, 60);
    EXPECT_STREQ(places[1].name, "Well");
    EXPECT_STREQ(places[1].second, "");
    EXPECT_STREQ(places[2].name, "North, old road");
    EXPECT_STREQ(places[2].second, "To the hills");
    // At most a hundred.
    std::string many;
    for (int i = 0; i < 120; ++i) many += "2 (1,1) P" + std::to_string(i) + "\n";
    EXPECT_EQ(world_map::ReadPlaces(many.c_str(), places), world_map::kMaxPlaces);
}

TEST(WorldMapTips, StoredInvertedAndColouredByTheirMarkup) {
    char text[] = "ab";
    world_map::InvertBytes(text, 2);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0x9Eu);
    world_map::InvertBytes(text, 2);
    EXPECT_STREQ(text, "ab");

    const std::vector<TipsRun> runs =
        world_map::ParseTips("Green\r\n<#FF4040,1,Beware#> of wolves\nRest <#40ff40,0,here#>.\n<#12,x", 0xFFFFFF);
    struct Want { const char* text; int colour; bool highlight; int line; } want[] = {
        {"Green", 0xFFFFFF, false, 0}, {"Beware", 0xFF4040, true, 1}, {" of wolves", 0xFFFFFF, false, 1},
        {"Rest ", 0xFFFFFF, false, 2}, {"here", 0x40FF40, false, 2},   {".", 0xFFFFFF, false, 2},
        {"<#12,x", 0xFFFFFF, false, 3}};
    ASSERT_EQ(runs.size(), std::size(want));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, want[i].text) << i;
        EXPECT_EQ(runs[i].colour, want[i].colour) << i;
        EXPECT_EQ(runs[i].highlight, want[i].highlight) << i;
        EXPECT_EQ(runs[i].line, want[i].line) << i;
    }
}

// A world map over packs held in memory: region 3 lists maps 101 and 102 (101 as record 12
// with 11 more before it), region 0 eleven cached maps 201..211, the extra list maps 50 and 60
// (60 has no picture).
class WorldMapWindow : public ::testing::Test {
protected:
    void SetUp() override {
        call_log::Clear();
        Files menu;
        std::string dollop;
        for (int r = 0; r < world_map::kRegions; ++r) {
            char line[64];
            std::snprintf(line, sizeof line, "x=%3d,y=%3d,w=%3d,h=%3d\r\n\r\n", 10 + 70 * r, 10, 60, 40);
            dollop += line;
        }
        menu.emplace_back("menu/worldmap/dollop.txt", Bytes(dollop));
        std::string subMaps;
        for (int id = 201; id <= 211; ++id) {
            char line[96];
            std::snprintf(line, sizeof line, "num=%4d ( 74, 56) (x=%3d,y=100,w= 20,h= 20) 0 Map %d\r\n", id, 20 * (id - 200), id);
            subMaps += line;
            menu.emplace_back("menu/worldmap/map/0" + std::to_string(id) + ".tcb", Picture());
        }
        subMaps += "\r\n\r\n\r\n";
        for (int i = 0; i < 12; ++i) subMaps += "num= 300 ( 74, 56) (x=  0,y=  0,w=  1,h=  1) 0 Filler\r\n";
        subMaps += "num= 101 ( 74, 56) (x=200,y=200,w=140,h= 90) 0 Green Field\r\n";
        subMaps += "num= 102 ( 74, 56) (x=420,y=280,w=140,h= 90) 1 Stone Town\r\n";
        menu.emplace_back("menu/worldmap/submaprect.txt", Bytes(subMaps));
        menu.emplace_back("menu/worldmap/dummy_submaprect.txt", Bytes("num=  50 ( 74, 56)\r\nnum=  60 ( 74, 56)\r\n"));
        for (const char* id : {"0050", "0101", "0102"}) menu.emplace_back(std::string("menu/worldmap/map/") + id + ".tcb", Picture());
        menu.emplace_back("menu/worldmap/bottom.tca", Strip());
        WFile::OpenMemoryDataFile("menu/worldmap.dat", menu);
        for (int id : {201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 101}) {
            char pack[32], are[48];
            std::snprintf(pack, sizeof pack, "map/%04d.dat", id);
            std::snprintf(are, sizeof are, "map/%04d/%04d.are", id, id);
            std::vector<uint8_t> cells(74 * 56, 0);
            cells[size_t(28 * 74 + 37)] = 2;   // cell (37, 28) lies in area 2
            Files files{{are, cells}, {std::string(are).replace(std::strlen(are) - 3, 3, "co"), Bytes("[area]\r\n2=Pond\r\n")}};
            if (id == 101)
                files.emplace_back("map/0101/0101.pos", Bytes("0 (60,30) Stone Town,East gate\r\n1 (20,20) Well\r\n"));
            WFile::OpenMemoryDataFile(pack, files);
        }
        m_hero = std::make_unique<CHero>();
        std::snprintf(m_hero->m_mapName, sizeof m_hero->m_mapName, "Hero Town");
        g_hero = m_hero.get();
        g_dialogServices.sendCommand = [](const char* line) { s_sent.push_back(line); };
        s_sent.clear();
        m_world = std::make_unique<CWorldMapWnd>();
    }
    void TearDown() override {
        m_world.reset();
        g_dialogServices.sendCommand = nullptr;
        g_hero = nullptr;
        WFile::CloseAllDataFiles();
    }
    static LPARAM At(int x, int y) { return LPARAM(uint32_t(x) | uint32_t(y) << 16); }
    // Where the last walk was sent: (map, x, y), map -1 for none.
    std::tuple<int, int, int> Walk() const { return {m_world->m_targetMap, m_world->m_targetX, m_world->m_targetY}; }

    static std::vector<std::string> s_sent;
    std::unique_ptr<CHero> m_hero;
    std::unique_ptr<CWorldMapWnd> m_world;
};
std::vector<std::string> WorldMapWindow::s_sent;

TEST_F(WorldMapWindow, TheAreaCacheReusesItsOldestSlotAndReadsACachedMapOnce) {
    CWorldMapWnd& w = *m_world;
    for (int id = 201; id <= 210; ++id) ASSERT_TRUE(w.ShowMap(id)) << id;
    EXPECT_EQ(w.m_cacheReads, 10);
    EXPECT_EQ(w.AreaOfCell(37, 28), 2);
    EXPECT_EQ(w.AreaOfCell(36, 28), 0);
    ASSERT_TRUE(w.ShowMap(201));
    EXPECT_EQ(w.m_cacheReads, 10);   // cached: nothing read
    ASSERT_TRUE(w.ShowMap(211));
    EXPECT_EQ(w.m_cacheReads, 11);
    EXPECT_EQ(w.CacheSlotOf(0, 10), 0);   // the eleventh map took the first slot
    EXPECT_EQ(w.CacheSlotOf(0, 0), -1);
    EXPECT_STREQ(w.m_areaCache[0].names[1], "Pond");
    ASSERT_TRUE(w.ShowMap(202));
    EXPECT_EQ(w.m_cacheReads, 11);
}

TEST_F(WorldMapWindow, MapsOfTheExtraListAndMapsWithoutPictures) {
    CWorldMapWnd& w = *m_world;
    // The hero's map of the extra list takes the hero's map name.
    m_hero->m_mapId = 50;
    w.Open();
    EXPECT_TRUE(w.IsOpen());
    ASSERT_NE(w.ShownRecord(), nullptr);
    EXPECT_EQ(w.m_shownRegion, -1);
    EXPECT_STREQ(w.ShownRecord()->name, "Hero Town");
    EXPECT_TRUE(w.m_mapViewOpen);
    // Map 60 is listed but has no picture: found, not shown. The map view closes, and the
    // overview it leaves answers its clicks; so does the hero's own map 60 when the window
    // opens on it.
    EXPECT_TRUE(w.ShowMap(60));
    EXPECT_EQ(w.ShownRecord(), nullptr);
    EXPECT_EQ(w.m_shownSubMap, -1);
    EXPECT_FALSE(w.m_mapViewOpen);
    EXPECT_EQ(w.m_overviewBackground, 1);
    m_hero->m_mapId = 60;
    w.Close();
    w.Open();
    EXPECT_FALSE(w.m_mapViewOpen);
    w.OnLButtonDown(0, At(220, 50));
    EXPECT_EQ(w.m_selectedRegion, 3);
    // In region 3's page a map without its picture (the fillers at (0, 0)) leaves the page there.
    w.OnLButtonDown(0, At(1, 1));
    EXPECT_FALSE(w.m_mapViewOpen);
    EXPECT_EQ(w.m_selectedRegion, 3);
    EXPECT_EQ(w.m_shownRegion, 3);
    EXPECT_EQ(w.m_overviewBackground, 0);
    EXPECT_FALSE(w.ShowMap(70));
    // A city flag of 0 has no animation; Stone Town's animation is missing from the pack.
    EXPECT_EQ(w.m_subMaps[3][12].city, nullptr);
    EXPECT_STREQ(w.GetSubMapName(102), "Stone Town");
    EXPECT_STREQ(w.GetSubMapName(50), "");
    EXPECT_EQ(w.RegionOfMap(101), 3);
    EXPECT_EQ(w.RegionOfMap(50), -1);
}

// Esc in the map view goes back to the map's region; a map of no region (the extra list) goes
// back to the overview on its own background, not to an empty region page.
TEST_F(WorldMapWindow, EscFromTheMapViewShowsTheRegionOrTheOverview) {
    CWorldMapWnd& w = *m_world;
    m_hero->m_mapId = 50;
    w.Open();
    ASSERT_TRUE(w.m_mapViewOpen);
    EXPECT_EQ(w.m_overviewBackground, 0);
    w.OnKeyDown(VK_ESCAPE, 0);
    EXPECT_FALSE(w.m_mapViewOpen);
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.m_selectedRegion, -1);
    EXPECT_EQ(w.m_overviewBackground, 1);
    w.OnKeyDown(VK_ESCAPE, 0);
    EXPECT_FALSE(w.IsOpen());

    m_hero->m_mapId = 101;
    w.Open();
    ASSERT_TRUE(w.m_mapViewOpen);
    w.OnKeyDown(VK_ESCAPE, 0);
    EXPECT_FALSE(w.m_mapViewOpen);
    EXPECT_EQ(w.m_selectedRegion, 3);
    EXPECT_EQ(w.m_overviewBackground, 0);
    // Closed from the map view of a map of region 3 (M, D, the world-map button), the window asks
    // for no region text: no region page shows.
    w.Close();
    w.Open();
    ASSERT_TRUE(w.m_mapViewOpen);
    s_sent.clear();
    w.Close();
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(s_sent, std::vector<std::string>{});
    EXPECT_EQ(w.m_selectedRegion, -1);
    // Closed from region 3's page, the window asks for nothing when a map change brings it up to
    // date (the hook of record 60).
    w.Open();
    w.OnKeyDown(VK_ESCAPE, 0);
    ASSERT_EQ(w.m_selectedRegion, 3);
    w.Close();
    s_sent.clear();
    w.SelectCurrentRegion();
    EXPECT_EQ(s_sent, std::vector<std::string>{});
}

TEST_F(WorldMapWindow, TheOverviewRegionsAndTheirArrows) {
    CWorldMapWnd& w = *m_world;
    w.m_open = 1;
    // Region 9 has no neighbours; region 4's right and up both lead to region 3.
    for (int d = 0; d < 4; ++d) EXPECT_EQ(CWorldMapWnd::Neighbour(9, d), -1);
    EXPECT_EQ(CWorldMapWnd::Neighbour(4, 0), 3);
    EXPECT_EQ(CWorldMapWnd::Neighbour(4, 3), 3);
    // A click on a rectangle's edge selects the region; region 3 asks for the info text.
    w.OnMouseMove(0, At(220, 50));
    EXPECT_EQ(w.m_hoveredRegion, 3);
    w.OnLButtonDown(0, At(220, 50));
    EXPECT_EQ(w.m_selectedRegion, 3);
    EXPECT_EQ(s_sent, std::vector<std::string>{"get_info luori\r\n"});
    w.SetRegionInfoText("A text longer than nineteen bytes");
    EXPECT_EQ(std::strlen(g_regionInfoText), 19u);
    // The down arrow of region 3 leads to region 4.
    w.OnLButtonDown(0, At(368 + 5, 499 + 5));
    EXPECT_EQ(w.m_selectedRegion, 4);
    // A right click in the region of the shown map goes to the overview, in the overview it closes.
    w.OnRButtonDown(0, At(1, 1));
    EXPECT_EQ(w.m_selectedRegion, -1);
    EXPECT_TRUE(w.IsOpen());
    w.OnRButtonDown(0, At(1, 1));
    EXPECT_FALSE(w.IsOpen());
}

TEST_F(WorldMapWindow, ClicksOnTheMapWalkOrOpenTheNamedMap) {
    clock_facade::ManualClock clock(10000);
    CWorldMapWnd& w = *m_world;
    m_hero->m_mapId = 101;
    w.Open();
    ASSERT_NE(w.ShownRecord(), nullptr);
    EXPECT_EQ(w.m_placeCount, 2);
    // Away from the exit: the walk starts at once, to the clicked cell.
    int cx = 0, cy = 0;
    ASSERT_TRUE(world_map::PointToCell(74, 56, 216, 429, &cx, &cy));
    w.OnLButtonDown(0, At(216, 429));
    EXPECT_EQ(Walk(), std::make_tuple(101, cx, cy));
    // Held, the press walks on to that cell of the hero's map, until the release.
    int hx = -1, hy = -1;
    EXPECT_TRUE(w.HeldWalkCell(101, &hx, &hy));
    EXPECT_EQ(std::make_pair(hx, hy), std::make_pair(cx, cy));
    EXPECT_FALSE(w.HeldWalkCell(102, &hx, &hy));
    m_hero->m_heldButtonWalk = 1;
    w.OnLButtonUp(0, At(216, 429));
    EXPECT_FALSE(w.InHeldWalk());
    EXPECT_FALSE(w.HeldWalkCell(101, &hx, &hy));
    EXPECT_EQ(m_hero->m_heldButtonWalk, 0);
    w.m_targetMap = -1;
    int px = 0, py = 0;
    // Next to the exit (60, 30): a single click walks 500 ms later.
    world_map::CellToPoint(74, 56, 61, 31, &px, &py);
    w.OnMouseMove(0, At(px, py));
    EXPECT_STREQ(w.m_firstLabel, "Stone Town");
    EXPECT_STREQ(w.m_secondLabel, "East gate");
    w.OnLButtonDown(0, At(px, py));
    clock.Advance(499);
    w.Tick(timeGetTime());
    EXPECT_EQ(w.m_targetMap, -1);
    clock.Advance(1);
    w.Tick(timeGetTime());
    EXPECT_EQ(w.m_targetMap, 101);
    w.m_targetMap = -1;
    // A second click 10 to 500 ms after the first opens the named map and does not walk.
    clock.Advance(2000);
    w.OnLButtonDown(0, At(px, py));
    clock.Advance(200);
    w.OnLButtonDown(0, At(px, py));
    clock.Advance(1000);
    w.Tick(timeGetTime());
    EXPECT_EQ(w.m_targetMap, -1);
    ASSERT_NE(w.ShownRecord(), nullptr);
    EXPECT_EQ(w.ShownRecord()->mapId, 102);
    // Green Field's hovered cell and exit labels do not follow onto Stone Town.
    EXPECT_EQ(w.m_hoverCellX, -1);
    EXPECT_STREQ(w.m_firstLabel, "");
    EXPECT_EQ(w.m_secondLabelOn, 0);
}

TEST_F(WorldMapWindow, APendingPlanIsCancelledAndTypedCoordinatesAreChecked) {
    CWorldMapWnd& w = *m_world;
    m_hero->m_mapId = 101;
    w.Open();
    w.m_planningPending.store(1);
    w.m_targetMap = 101;
    int px = 0, py = 0;
    world_map::CellToPoint(74, 56, 20, 10, &px, &py);
    EXPECT_EQ(w.OnLButtonDown(0, At(px, py)), 0);
    EXPECT_EQ(w.m_planningPending.load(), 0);
    EXPECT_EQ(w.m_targetMap, -1);
    // Typed coordinates: the go button moves the marker; 1000 or more leave it where it was.
    std::snprintf(w.m_xBox->m_text, sizeof w.m_xBox->m_text, "37");
    std::snprintf(w.m_yBox->m_text, sizeof w.m_yBox->m_text, "28");
    w.PlaceTypedMarker();
    EXPECT_EQ(std::make_pair(w.m_markerX, w.m_markerY), std::make_pair(400, 299));
    std::snprintf(w.m_yBox->m_text, sizeof w.m_yBox->m_text, "1000");
    w.PlaceTypedMarker();
    EXPECT_EQ(std::make_pair(w.m_markerX, w.m_markerY), std::make_pair(400, 299));
    // A click in a box puts the caret in the number it shows, which go then takes: the box
    // is not emptied while the number typed before stays in force.
    w.OnLButtonDown(0, At(w.m_xBox->m_x + 5, w.m_xBox->m_y + 5));
    EXPECT_EQ(g_focusedInput, w.m_xBox);
    EXPECT_STREQ(w.m_xBox->m_text, "37");
    // A hovered cell outside the picture's rows has no coordinates.
    w.OnMouseMove(0, At(400, 50));
    EXPECT_EQ(w.m_hoverCellX, -1);
    EXPECT_EQ(w.AreaOfCell(w.m_hoverCellX, w.m_hoverCellY), 0);
}

}  // namespace
