// The world map's map view on the game folder's Green Field (map 101): one Draw with 100 places
// of every icon kind, the hover labels of an exit and the rolled-out tips panel, beside a plain
// loop that draws the same sprites and texts at the same points (the map picture, the icons, the
// framed labels, the tips' doubled glyphs in their frame), laid out once beforehand. Both in the
// same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/actor/bench_folder.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/map/world_map_wnd.h"
#include "client/net/send_command.h"
#include "client/shell/main_window.h"
#include "client/ui/coloured_text.h"
#include "client/ui/game_area.h"
#include "client/ui/main_window_text.h"
#include "client/ui/nine_slice.h"
#include "client/ui/text_target.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

namespace {

constexpr int kOx = kGameAreaOriginX, kOy = kGameAreaOriginY;
constexpr int kMapA = 74, kMapB = 56;   // Green Field's cells
constexpr int kExitMark = 24, kPlaceMark1 = 8;   // the game screen's exit and first place marks

struct Sprite {
    WObject* object;
    int x, y;
};
struct Label {
    std::string text;
    int x, y;
};
struct Glyph {
    WFont* font;
    unsigned code;
    WPixel pixel;
    int x, y;
};

struct View {
    BenchFolder folder{"tovarin_bench_world_map"};
    CWinGame* game = nullptr;
    CWorldMapWnd* world = nullptr;
    WCanvas* canvas = nullptr;
    // The plain loop's layout.
    std::vector<Sprite> sprites;
    std::vector<Label> labels;
    std::vector<Glyph> glyphs;
    int tipsWidth = 0, tipsHeight = 0;

    View() {
        g_sendCommandHook = [](char*, int) {};
        g_mainWindow = new CMainWindow(nullptr, 0, 0, CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight);
        canvas = g_mainWindow->CurrentCanvas();
        g_winGame = game = CWinGame::Create();
        g_hero = new CHero();
        g_hero->m_mapId = 101;
        g_heroCharacter = new CCharacter(1);
        g_heroCharacter->cur_x = 20;
        g_heroCharacter->cur_y = 25;
        world = game->m_worldMapWnd = new CWorldMapWnd();
        world->Open();
        // 100 places over the map, the icon kinds 0 to 16 in turn (kind 0 is an exit with a label).
        for (int i = 0; i < world_map::kMaxPlaces; ++i) {
            WorldMapPlace& p = world->m_places[i];
            p.kind = i % 17;
            p.x = 3 + (i % 10) * 7;
            p.y = 4 + (i / 10) * 5;
            std::snprintf(p.name, sizeof p.name, "Place %d", i);
            std::snprintf(p.second, sizeof p.second, "Gate %d", i);
        }
        world->m_placeCount = world_map::kMaxPlaces;
        // The mouse next to the first exit: its name and second text label the pointer.
        int px = 0, py = 0;
        world_map::CellToPoint(kMapA, kMapB, world->m_places[0].x + 1, world->m_places[0].y + 1, &px, &py);
        world->OnMouseMove(0, LPARAM(uint32_t(px) | uint32_t(py) << 16));
        // The tips roll out one line a frame.
        for (int i = 0; i < 20; ++i) DrawOnce();
        Layout();
    }

    void DrawOnce() {
        world->Draw(*canvas);
        canvas->Clear();
    }

    // What the view draws, as plain lists.
    void Layout() {
        CPicture* marks = game->m_mapMarkerImages;
        for (int i = 0; i < world->m_placeCount; ++i) {
            const WorldMapPlace& p = world->m_places[i];
            int px = 0, py = 0;
            world_map::CellToPoint(kMapA, kMapB, p.x, p.y, &px, &py);
            if (p.kind == 0) labels.push_back({p.name, px, py});
            const int mark = p.kind == 0 ? kExitMark : p.kind <= 16 ? kPlaceMark1 + p.kind - 1 : -1;
            if (mark < 0 || !world_map::Loaded(marks[mark])) continue;
            CPicture& icon = marks[mark];
            const bool centred = p.kind != 1;
            sprites.push_back({&icon.m_sprite, px - (centred ? icon.m_width / 2 : 0), py - (centred ? icon.m_height / 2 : 0)});
        }
        labels.push_back({world->m_secondLabel, world->m_labelX, world->m_labelY});
        labels.push_back({world->ShownRecord()->name, 600, 7});
        sprites.push_back({&world->m_xyBack.m_sprite, 15, 496});
        sprites.push_back({&world->m_mapPicture.m_sprite, 0, 0});
        // The tips: every character twice, one pixel apart.
        CMainWindowText* text = MainWindowText();
        WFont* normal = text->m_fonts.arial12;
        WFont* highlight = text->m_fonts.arial13Bold;
        CEngineTextTarget t(canvas);
        const int lineHeight = t.FontHeight(normal) + 2;
        int line = -1, penX = 0, lines = 0;
        for (const TipsRun& run : world_map::ParseTips(world->m_tips, 0xFFFFFF)) {
            if (run.line != line) {
                line = run.line;
                penX = 12 + 10;
                lines = run.line + 1;
            }
            WFont* font = run.highlight ? highlight : normal;
            for (size_t i = 0, step = 1; i < run.text.size(); i += step) {
                const unsigned code = world_map::CharAt(run.text.data(), run.text.size(), i, &step);
                const int y = 10 + 5 + run.line * lineHeight;
                glyphs.push_back({font, code, Rgb888ToRgb565(run.colour), penX, y});
                penX += t.GlyphAdvance(font, code);
            }
        }
        tipsWidth = world->m_tipsWidth + 20;
        tipsHeight = lines * lineHeight + 10;
    }

    void DrawPlain() {
        CPicture* f = game->m_balloonFrame;
        CMainWindowText* text = MainWindowText();
        CEngineTextTarget t(canvas);
        for (const Label& l : labels) {
            text->DrawPlainText(kOx + l.x + 6, kOy + l.y + 4, l.text.c_str(), 0xFFFFFF);
            int w = 7 * int(l.text.size()) + 12, h = 24;
            DrawNineSlice(canvas, kOx + l.x, kOy + l.y, &w, &h, f[1], f[5], f[2], f[7], f[0], f[8], f[4], f[6], f[3]);
        }
        for (const Glyph& g : glyphs) {
            t.DrawGlyph(g.font, g.code, g.pixel, kOx + g.x, kOy + g.y, kDrawGlyph);
            t.DrawGlyph(g.font, g.code, g.pixel, kOx + g.x + 1, kOy + g.y + 1, kDrawGlyph);
        }
        int w = tipsWidth, h = tipsHeight;
        DrawNineSlice(canvas, kOx + 12, kOy + 10, &w, &h, f[1], f[5], f[2], f[7], f[0], f[8], f[4], f[6], f[3]);
        for (const Sprite& s : sprites) canvas->SetPos(kOx + s.x, kOy + s.y).Draw(*s.object, kDrawBlend);
    }
};

View& TheView() {
    static View* view = new View();
    return *view;
}

void BM_WorldMapViewDraw100Places(benchmark::State& state) {
    View& v = TheView();
    for (auto _ : state) v.DrawOnce();
    state.counters["places"] = double(v.world->m_placeCount);
    state.counters["tips_lines"] = double(v.world->m_tipsLines);
}
BENCHMARK(BM_WorldMapViewDraw100Places)->Unit(benchmark::kMicrosecond);

void BM_ReferencePlainWorldMapLoop(benchmark::State& state) {
    View& v = TheView();
    for (auto _ : state) {
        v.DrawPlain();
        v.canvas->Clear();
    }
    state.counters["sprites"] = double(v.sprites.size());
    state.counters["labels"] = double(v.labels.size());
    state.counters["glyphs"] = double(v.glyphs.size());
}
BENCHMARK(BM_ReferencePlainWorldMapLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
