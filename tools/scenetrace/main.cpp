// scenetrace GAME_DIR SCENE OUT.csv
// Plays one movement scene through the client's own record handlers and frame update, on a fake
// millisecond clock (33 ms a frame) and the classic random generator seeded with 1, and writes
// one CSV line per figure and frame: frame, id, x, y, deltax, deltay, cur_dir, cur_frame, action,
// begin, end, rush. deltax and deltay are the figure's drawing offset: the hero's step offset for
// the own figure, the dash offset while a figure rushes. Scenes with the own figure add a "view"
// line per frame with the committed view and the canvas origin.
// Scenes: walk, own-server, own-local, rush, death, wander.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/actor/char_order_table.h"
#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/actor/tcp_cache.h"
#include "client/dispatch/dispatch.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/settings.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"
#include "tests/support/dispatch_world.h"

namespace {

constexpr int kFrameMs = 33;

// Little-endian record bytes in a zeroed 300-byte buffer, as the frame loop hands them over.
class Record {
public:
    explicit Record(int type) { m_b = {0, static_cast<uint8_t>(type)}; }
    Record& U8(int v) { m_b.push_back(static_cast<uint8_t>(v)); return *this; }
    Record& I16(int v) { U8(v & 0xFF); return U8((v >> 8) & 0xFF); }
    Record& I32(int v) { I16(v & 0xFFFF); return I16((v >> 16) & 0xFFFF); }
    Record& Str(const char* s) {
        while (*s) U8(*s++);
        return U8(0);
    }
    void Send() {
        std::vector<uint8_t> buffer(300, 0);
        m_b[0] = static_cast<uint8_t>(m_b.size());
        std::memcpy(buffer.data(), m_b.data(), m_b.size());
        DispatchServerMessage(buffer.data(), buffer.size());
    }

private:
    std::vector<uint8_t> m_b;
};

// 71: a walk from (x, y) by the digits to the cell they reach.
void Walk(int id, int x, int y, const char* digits) {
    static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    int ex = x, ey = y;
    for (const char* d = digits; *d; ++d) {
        ex += dx[*d - '1'];
        ey += dy[*d - '1'];
    }
    Record(71).I32(id).I32(0).I16(x).I16(y).U8(ex - x).U8(ey - y).U8(0).Str(digits).Send();
}
void Action(int id, int action) { Record(64).I32(id).I32(0).U8(action).Send(); }
void Turn(int id, int digit) { Record(94).I32(id).U8(digit).Send(); }
void Attack(int id, int digit, int target) { Record(65).I32(id).I32(0).U8(1).U8(0).U8(digit).I32(target).Send(); }
void Rush(int id, int fx, int fy, int tx, int ty, int row, int kind) {
    Record(135).I32(id).I32(0).I16(fx).I16(fy).I16(tx).I16(ty).U8(row).U8(kind).Send();
}
void Dodge(int id) { Record(68).I32(id).Send(); }

CCharacter* Person(int id, int x, int y, int cType = 0) {
    CCharacter* c = TakeFreeCharacter();
    c->id = id;
    c->iFlag = CCharacter::kPerson;
    c->is_player = cType ? 0 : 1;
    c->cType = static_cast<uint8_t>(cType);
    c->cloth = 10010;
    c->weapon = 60;
    c->weaponlevel = 1;
    c->x = c->end_x = x;
    c->y = c->end_y = y;
    g_winGame->m_map.AddToCell(x, y, c, 1);
    g_winGame->m_map.MoveToTile(x, y, c);
    c->LoadAnimation();
    return c;
}

struct Trace {
    FILE* out;
    bool view = false;
    void Line(int frame, const CCharacter& c) const {
        const bool own = &c == g_heroCharacter;
        const int dx = own ? g_winGame->m_heroOffsetX : c.rush ? c.rush_dx : c.deltax;
        const int dy = own ? g_winGame->m_heroOffsetY : c.rush ? c.rush_dy : c.deltay;
        std::fprintf(out, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", frame, c.id, c.x, c.y, dx, dy, c.cur_dir,
                     c.cur_frame, c.action, c.begin, c.end, c.rush);
    }
};

// Runs `frames` frames: the events of each frame first, then every live figure's update (the
// hero's as the idle step runs it), then one line per figure. A drawer fades rush ghosts by the
// twelve part layers it draws of each.
void Play(Trace& t, int frames, clock_facade::ManualClock& clock, const std::map<int, std::function<void()>>& events) {
    for (int f = 0; f < frames; ++f) {
        if (auto e = events.find(f); e != events.end()) e->second();
        std::vector<CCharacter*> figures;
        if (t.view) figures.push_back(g_heroCharacter);
        for (CCharacter* c : g_characters)
            if (c && c->id >= 0) figures.push_back(c);
        for (CCharacter* c : figures) {
            c->if_blit = f;
            c->Update(nullptr, kFrameMs);
            for (int& life : c->m_rushGhostLife) life = life > 12 ? life - 12 : 0;
        }
        for (CCharacter* c : figures) t.Line(f, *c);
        if (t.view)
            std::fprintf(t.out, "%d,view,%d,%d,%d,%d,,,,,,\n", f, g_mainWindow->base_canvas_x, g_mainWindow->base_canvas_y,
                         g_mainWindow->m_viewX, g_mainWindow->m_viewY);
        clock.Advance(kFrameMs);
    }
}

int RunScene(const std::string& scene, FILE* out) {
    clock_facade::ManualClock clock(100000);
    RandSeed(1);
    Trace t{out};
    std::fprintf(out, "frame,id,x,y,deltax,deltay,cur_dir,cur_frame,action,begin,end,rush\n");
    if (scene == "walk") {
        // A player walks six cells, turns while walking, then attacks the one it faced.
        Person(2001, 10, 10);
        Person(2002, 16, 12);
        Play(t, 60, clock, {{0, [] { Walk(2001, 10, 10, "118822"); }},
                            {3, [] { Turn(2001, 7); }},
                            {4, [] { Attack(2001, 1, 2002); }}});
    } else if (scene == "own-server" || scene == "own-local") {
        // The own figure walks right three cells: the view scrolls by 48 a cell and re-centres
        // once the committed view reaches x 240; then one cell up.
        g_localAction = scene == "own-local" ? 1 : 0;
        g_runMode = 1;
        t.view = true;
        Play(t, 60, clock, {{0, [] { Walk(g_heroCharacter->id, 5, 5, "1113"); }}});
    } else if (scene == "rush") {
        // A rush in the action pose lays its ghosts, ends in a strike and lands once they faded.
        Person(2001, 10, 10);
        Play(t, 50, clock, {{0, [] {
                                 Rush(2001, 10, 10, 14, 10, 0, 1);
                                 Action(2001, 6);
                             }},
                            {30, [] { Dodge(2001); }}});
    } else if (scene == "death") {
        // The death code while walking replaces the queued steps.
        Person(2001, 10, 10);
        Play(t, 30, clock, {{0, [] { Walk(2001, 10, 10, "1111"); }}, {6, [] { Action(2001, 3); }}});
    } else if (scene == "wander") {
        // An NPC wanders one cell out and back; two records arrive while it is out and replay in
        // order once it stands at home.
        CCharacter* npc = Person(3001, 20, 20, 130);
        npc->m_mayWander = 1;
        npc->m_lastWanderTime = clock.Now();
        Play(t, 180, clock, {{130, [] { Turn(3001, 1); }}, {131, [] { Action(3001, 11); }}});
    } else {
        std::fprintf(stderr, "scenetrace: unknown scene %s\n", scene.c_str());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: scenetrace GAME_DIR SCENE OUT.csv\n");
        return 2;
    }
    const std::string outPath = std::filesystem::absolute(argv[3]).string();
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "scenetrace: cannot enter %s\n", argv[1]);
        return 1;
    }
    FILE* out = std::fopen(outPath.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "scenetrace: cannot write %s\n", outPath.c_str());
        return 1;
    }
    LoadLanguageText("LanguageData.dat");
    g_mainWindow = new CMainWindow(nullptr, 0, 0, CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight);
    g_winGame = CWinGame::Create();
    g_winGame->m_map.m_width = 20;
    g_hero = new CHero();
    g_heroCharacter = new CCharacter(1);
    CCharacter& hero = *g_heroCharacter;
    hero.id = 1000;
    hero.iFlag = CCharacter::kOwn;
    hero.is_player = 2;
    hero.cloth = 10010;
    hero.weapon = 60;
    hero.weaponlevel = 1;
    hero.x = hero.end_x = 5;
    hero.y = hero.end_y = 5;
    g_winGame->m_map.AddToCell(5, 5, &hero, 1);
    hero.LoadAnimation();
    const int code = RunScene(argv[2], out);
    std::fclose(out);
    test_support::ReleaseDispatchWorld();
    delete g_mainWindow;
    g_mainWindow = nullptr;
    ReleaseTcpCache();
    WFile::CloseAllDataFiles();
    return code;
}
