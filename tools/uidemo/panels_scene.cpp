// The status panels scene of the UI demo: the game screen's frame with its status panels, filled
// by the status panels scenario's records (a map marker and a team of three) and by hand (the
// hero's gauges, spirit ring and rank marks, a target with a 20-byte name, state icons with a
// countdown in its last ten seconds, the pet panel, durability warnings, pet and team dots and a
// route on the minimap), at a fixed time; then the same blinded by the scenario's record 129;
// and a strip of the round gauge at ten angles:
//   uidemo --scene panels OUT.png --scenario tools/testserver/scenarios/status_panels.scenario [--check]
// writes OUT.png, OUT-blind.png and OUT-gauges.png. --check verifies that each part drew.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/state_icons.h"
#include "client/character/person_wnd.h"
#include "client/dispatch/dispatch.h"
#include "client/game/hud_gauges.h"
#include "client/game/win_game.h"
#include "client/social/team_roster.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/file.h"
#include "platform/engine/png_dump.h"
#include "platform/win32/clock.h"
#include "tools/uidemo/scene_canvas.h"
#include "tools/uidemo/scene_folder.h"
#include "client/map/world_map_wnd.h"

namespace {

constexpr int kBackground = 0x203040;
// 24 December 2026, 20:30:05 UTC.
constexpr int64_t kWallTime = 1798113600 + 8 * 3600 + 30 * 60 + 5;
constexpr int kHeroX = 40, kHeroY = 41;

void Feed(std::vector<uint8_t> record) { DispatchServerMessage(record.data(), record.size()); }

// What the records of the scenario do not bring, set by hand.
void FillByHand(CWinGame& game) {
    CHero& hero = *g_hero;
    CCharacter& hc = *g_heroCharacter;
    std::snprintf(hero.m_name, sizeof hero.m_name, "Nova");
    std::snprintf(hero.m_mapName, sizeof hero.m_mapName, "Meadowvale");
    hero.m_level = 27;
    hero.m_mapId = 80;
    hero.m_ringMax = 100;
    hero.m_ringValue = 60;
    game.m_ringSwitch = 1;
    hc.id = 1000;
    hc.real_id = 9000;
    hc.x = hc.cur_x = hc.end_x = kHeroX;
    hc.y = hc.cur_y = hc.end_y = kHeroY;
    hc.cloth = 10003;
    hc.m_rankMarks = 13;
    game.m_map.SetSize(60, 50);
    // As on entering the map: its minimap is loaded with the first frame.
    game.ReleaseMinimap();
    // The pet panel dragged below the state icons.
    g_petPanelX = 170, g_petPanelY = 58;
    g_petPortraitX = g_petPanelX + 5, g_petPortraitY = g_petPanelY + 5;
    // Two states: one with 7 seconds left (red), one with a minute.
    const int32_t states[2][2] = {{810100, 7}, {810101, 60}};
    for (int i = 0; i < 2; ++i) {
        StateEntry& s = hc.m_states[i];
        s.index = FindOrAddStateIcon(states[i][0]);
        s.rowFlag = 1;
        s.value = states[i][1];
        s.timer = 0;
    }
    hc.m_stateCount = 2;
    // The target: a player with a name of 20 bytes.
    CCharacter* target = g_characters[0] = new CCharacter();
    target->id = 5001;
    target->real_id = 5001;
    target->is_player = 1;
    target->iFlag = 2;
    target->x = kHeroX + 2;
    target->y = kHeroY;
    target->m_lifeBar = 30;
    target->m_rankMarks = 5;
    std::snprintf(target->charname, sizeof target->charname, "Wanderer_of_the_East");
    g_targetCharacter = target;
    g_targetCharacterId = target->id;
    // The team's HP, classes and places; Bo's bar shows its status and a pet.
    CTeamRoster& team = *game.m_teamRoster;
    for (int i = 0; i < 3; ++i) {
        team.m_hp[i] = 30 + 30 * i;
        team.m_hpMax[i] = 100;
        team.m_class[i] = 1 + i;
        team.m_mapId[i] = 80;
        team.m_posX[i] = kHeroX - 6 + 5 * i;
        team.m_posY[i] = kHeroY - 4;
    }
    team.m_expanded[1] = 1;
    team.m_petId[1] = 4001;
    team.m_petHp[1] = 40;
    team.m_petHpMax[1] = 50;
    // A summoned pet the person window knows, beside the hero.
    game.m_personWnd = new CPersonWnd(nullptr, 0, 0, 0, 0);
    CPetRecord& record = game.m_personWnd->m_pets[0];
    record.id = 301;
    record.level = 12;
    record.value583 = 70, record.value583Max = 100;
    record.value584 = 20, record.value584Max = 80;
    record.experience = 300, record.nextExperience = 1000;
    record.value597 = 0;
    HeroPetRecord& pet = hero.m_pets[0];
    pet.values[HeroPetRecord::kId] = 301;
    pet.values[HeroPetRecord::kKnown] = 1;
    pet.values[HeroPetRecord::kState] = 2;
    pet.values[HeroPetRecord::kCellX] = kHeroX - 3;
    pet.values[HeroPetRecord::kCellY] = kHeroY + 3;
    pet.values[HeroPetRecord::kHpRingAngle] = -1;
    pet.values[HeroPetRecord::kMpRingAngle] = -1;
    hero.m_petCount = 1;
    hero.m_selectedPet = 0;
    // Worn equipment: the weapon nearly broken, a ring worn down.
    hc.m_slotCurrent[2] = 1, hc.m_slotMaximum[2] = 100;
    hc.m_slotCurrent[1] = 10, hc.m_slotMaximum[1] = 100;
    game.m_warningLevel[2] = 3;
    game.m_warningLevel[1] = 1;
    game.m_durabilityChanged = 1;
    // A route of the world map: three waypoints ahead.
    if (!game.m_worldMapWnd) game.m_worldMapWnd = new CWorldMapWnd();
    std::snprintf(game.m_worldMapWnd->m_coarseRoute, sizeof game.m_worldMapWnd->m_coarseRoute, "111");
    game.m_worldMapWnd->m_coarseStep = 1;
    const int route[3][2] = {{kHeroX + 6, kHeroY + 2}, {kHeroX + 10, kHeroY - 4}, {kHeroX + 16, kHeroY - 2}};
    for (int k = 0; k < 3; ++k) game.m_worldMapWnd->m_waypointX[k] = route[k][0], game.m_worldMapWnd->m_waypointY[k] = route[k][1];
    std::snprintf(game.m_textBlock39, sizeof game.m_textBlock39, "Meadowvale\nA quiet field");
}

// Frames until the rings have reached their values.
void Frames(CWinGame& game, WCanvas& canvas, clock_facade::ManualClock& clock, int count) {
    for (int i = 0; i < count; ++i) {
        clock.Advance(40);
        game.m_redrawAll = 1;
        game.Draw(canvas);
        canvas.Clear(RgbTo565(kBackground));
    }
    game.m_redrawAll = 1;
    game.Draw(canvas);
}

bool WriteArea(WCanvas& canvas, const std::string& out) {
    canvas.Clear(RgbTo565(kBackground));
    if (WriteCanvasPng(canvas, out.c_str(), 0, 0, 800, 600)) return true;
    std::fprintf(stderr, "uidemo: cannot write %s\n", out.c_str());
    return false;
}

// A colourful ring: hue around, lighter inwards, on a transparent square.
void MakeRing(WAlphaBitmap& b, int size) {
    b.Create(size, size);
    const int c = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int d2 = (x - c) * (x - c) + (y - c) * (y - c);
            const bool in = d2 < (c - 1) * (c - 1);
            b.ChannelLine(y)[x] = in ? 255 : 0;
            const uint32_t rgb = uint32_t((x * 255 / size) << 16 | (y * 255 / size) << 8 | (in ? 200 : 0));
            b.Row(y)[x] = RgbTo565(rgb);
        }
}

// The strip of gauges on the scene's canvas, emptied first.
bool DrawGauges(SceneCanvas& scene, const std::string& out) {
    WCanvas& canvas = scene.canvas;
    canvas.Clear(0);
    constexpr int kSize = 64, kStep = 76;
    WAlphaBitmap source, shown;
    MakeRing(source, kSize);
    MakeRing(shown, kSize);
    const int angles[10] = {-1, 0, 45, 90, 135, 180, 270, 359, 360, 450};
    bool drew = true;
    for (int i = 0; i < 10; ++i) {
        ShadeRoundGauge(&shown, &source, angles[i]);
        const int x = 20 + kStep * i, y = 60;
        char label[16];
        std::snprintf(label, sizeof label, "%d", angles[i]);
        scene.text.DrawText(x + 20, y + kSize + 6, WString(label), 0xFFFFFF, 0, false);
        canvas.SetPos(x, y).Draw(shown, kDrawOpaque);
        drew &= Drew(canvas, x + kSize / 2, y + kSize / 2, 1, 1);
    }
    scene.text.DrawLargeText(20, 20, "ShadeRoundGauge at -1, 0, 45, 90, 135, 180, 270, 359, 360 and 450 degrees", 0xFFFFFF,
                             0, true);
    canvas.Clear(RgbTo565(kBackground));
    if (!WriteCanvasPng(canvas, out.c_str(), 0, 0, 800, 160)) return false;
    return drew;
}

int DrawPanels(const char* out, const std::string& scenario, bool check) {
    SceneCanvas scene;
    if (!scene.Ready()) return 1;
    WCanvas& canvas = scene.canvas;
    clock_facade::ManualClock clock(100000, kWallTime);
    // The packs the main window keeps open: the state icons, portraits and marker pictures.
    WFile::OpenDataFile("menu/share.dat");
    WFile::OpenDataFile("menu/pic.dat");
    MakeSceneWorld(nullptr);
    CWinGame& game = *g_winGame;
    SceneNeeds need("panels");
    std::vector<std::vector<uint8_t>> blinding;
    for (std::vector<uint8_t>& r : ScenarioRecords(scenario)) {
        if (r.size() > 1 && r[1] == 129)
            blinding.push_back(r);
        else
            Feed(r);
    }
    need(game.m_inTeam && g_hero->m_mapMarkerCount == 1, "the scenario's team and marker");
    FillByHand(game);
    // The state's countdown blinks: the picture is taken on a frame that shows its icon.
    Frames(game, canvas, clock, 30);
    need(HasColour(canvas, 468, 0, 150, 16, 0xFFFFFF, 60), "the clock");
    need(HasColour(canvas, 357, 0, 116, 30, 0xFFFFFF, 60), "the target's name");
    need(HasColour(canvas, 145, 2, 48, 20, 0xFF0000, 60), "the red countdown");
    for (int bar = 0; bar < 3; ++bar) need(Drew(canvas, 0, 85 + 67 * bar, 100, 30), "a team bar");
    need(HasColour(canvas, 670, 14, 130, 130, 0xF08020, 8), "the marker on the minimap");
    need(HasColour(canvas, 670, 14, 130, 130, 0xFF0000, 8), "the route");
    need(Drew(canvas, 660, 167, 24, 32), "the durability warning");
    need(Drew(canvas, g_petPanelX, g_petPanelY, 60, 40), "the pet panel");
    const std::string blindOut = std::string(out).substr(0, std::string(out).rfind('.')) + "-blind.png";
    bool written = WriteArea(canvas, out);

    for (std::vector<uint8_t>& r : blinding) Feed(r);
    need(game.m_blinded != 0, "the blinding record");
    Frames(game, canvas, clock, 2);
    need(canvas.GetPixel(406 - 48 * 4 + 10, 288 + 10) == 0 && canvas.GetCover(406 - 48 * 4 + 10, 288 + 10), "the blackout");
    written &= WriteArea(canvas, blindOut);
    const std::string gaugesOut = std::string(out).substr(0, std::string(out).rfind('.')) + "-gauges.png";
    need(DrawGauges(scene, gaugesOut), "the gauge strip");
    FreeSceneWorld();
    ReleaseStateIcons();
    for (CCharacter*& c : g_characters) {
        delete c;
        c = nullptr;
    }
    g_targetCharacter = nullptr;
    if (!written) return 1;
    return check && !need.Ok() ? 1 : 0;
}

}  // namespace

int RunPanelsScene(int argc, char** argv) { return RunScenarioScene(argc, argv, "panels", DrawPanels); }
