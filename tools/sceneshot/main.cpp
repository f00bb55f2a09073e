// sceneshot GAME_DIR OUT.png
// Builds a still scene from a fixed list of figures, effects and texts (no server) over a
// generated game folder and draws it with the character drawing onto the 992 x 728 canvas:
// tinted and stealthed figures, afterimages, floating numbers in their four sizes, rings,
// pop-ups, a speech bubble with an emote, a title, signature boxes of every style, a stall sign,
// ground items, an arc flight, a ground effect, a task mark and the window previews in modes 0-4.
// Exits with 1 when the folder or the picture cannot be used, or when a part of the scene drew
// nothing.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "client/actor/character.h"
#include "client/actor/character_draw.h"
#include "client/actor/effects.h"
#include "client/actor/hero.h"
#include "client/actor/perform_cache.h"
#include "client/actor/tcp_cache.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/ui/animation.h"
#include "client/ui/coloured_text.h"
#include "client/ui/emote_icons.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/engine/png_dump.h"
#include "platform/win32/clock.h"
#include "tests/support/dispatch_world.h"

namespace {

constexpr int kHeroX = 50, kHeroY = 60;

CCharacter* Figure(int id, int dx, int dy, int cloth, int cType = 0) {
    CCharacter* c = TakeFreeCharacter();
    c->id = id;
    c->iFlag = CCharacter::kPerson;
    c->cType = static_cast<uint8_t>(cType);
    c->is_player = cloth >= 10000 ? 1 : 0;
    c->cloth = cloth;
    c->hair = cloth == 99 ? 1001 : 0;
    c->weapon = 60;
    c->weaponlevel = 1;
    c->action = 1;
    c->x = c->end_x = kHeroX + dx;
    c->y = c->end_y = kHeroY + dy;
    c->cur_dir = 5;
    c->iLife = 100;
    std::snprintf(c->charname, sizeof c->charname, "F%d", id);
    if (cloth) c->LoadAnimation();
    return c;
}

// A bodiless holder of texts (signatures, stall signs) at a cell.
CCharacter* Holder(int id, int dx, int dy) {
    CCharacter* c = Figure(id, dx, dy, 0);
    c->charname[0] = 0;
    return c;
}

// What each part of the scene covered, checked after drawing.
struct Check {
    const char* what;
    int x, y, w, h;
};

bool Covered(const WCanvas& canvas, const Check& k) {
    for (int y = std::max(k.y, 0); y < std::min(k.y + k.h, canvas.GetH()); ++y)
        for (int x = std::max(k.x, 0); x < std::min(k.x + k.w, canvas.GetW()); ++x)
            if (canvas.GetCover(x, y)) return true;
    return false;
}

int Run(const std::string& out) {
    WCanvas canvas(CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight);
    CCharacter& hero = *g_heroCharacter;

    // The hero with its gain pop-up, level-up sprite and a dodge mark.
    hero.cloth = 10000;
    hero.weapon = 60;
    hero.weaponlevel = 1;
    hero.cur_dir = 4;
    std::snprintf(hero.charname, sizeof hero.charname, "Hero");
    hero.LoadAnimation();
    g_hero->m_expChanged = 1;
    g_hero->m_expGain = 250;
    g_expPopupAge = 20;
    g_hero->m_levelUp = 1;
    g_levelUpAge = 30;


    // Figures through their palettes, stealthed, and translucent with afterimages.
    CCharacter* tinted = Figure(2001, -9, -1, 10000);
    tinted->m_partColours[0] = 0xFF4040;
    tinted->TintPart(0, 0xFF4040);
    std::snprintf(tinted->m_title, sizeof tinted->m_title, "Title of F2001");
    CCharacter* stealth = Figure(2002, -6, -1, 10000);
    stealth->m_stealthed = 1;
    stealth->m_alpha = 220;
    stealth->m_dodgeAge[0] = 12;
    CCharacter* ghost = Figure(2003, -3, -1, 10000, 64);
    ghost->m_alpha = 200;
    ghost->action = 2;   // walking: its sixth frame makes the afterimages
    ghost->LoadAnimation();
    ghost->end_x = ghost->x + 2;
    ghost->deltax = -30;
    ghost->CountChar = 5 * (ghost->framecount + ghost->m_framesPerStep) + 8 * ghost->m_framesPerStep;

    // A monster to attack (red ring) with damage numbers, an NPC (blue ring) with a heal number,
    // its task mark and a speech bubble.
    CCharacter* monster = Figure(2004, 3, -1, 99);
    monster->is_trans = 1;
    static const int kRises[4] = {0, 14, 21, 35};   // pulse sizes 0, 2, 3 and 1
    for (int i = 0; i < 4; ++i) {
        monster->m_numberValue[i] = 123;
        monster->m_numberRise[i] = kRises[i];
    }
    CCharacter* npc = Figure(2005, 6, -1, 99, 128);
    npc->is_trans = 1;
    for (int i = 0; i < 4; ++i) {
        npc->m_numberValue[i] = -45;
        npc->m_numberRise[i] = kRises[i];
    }
    npc->SetEffect(0, GetPerformAnimation(820000), 4, 2, 2);
    std::snprintf(npc->m_speech, sizeof npc->m_speech, "Hello there\nsee #12 now");
    npc->m_speechAge = 1;
    npc->LayoutSpeechBubble();
    // The area-target ring under a third figure.
    CCharacter* marked = Figure(2006, 8, -6, 99);
    marked->m_inAreaTarget = 1;
    marked->charname[0] = 0;

    // Signature boxes of the eight styles: the first four shortened, the others whole.
    for (int kind = 0; kind < 8; ++kind) {
        CCharacter* h = Holder(3000 + kind, -9 + 2 * kind, 4);
        h->m_signKind = kind;
        std::snprintf(h->m_signature, sizeof h->m_signature, kind < 4 ? "Signature %d long" : "Full %d", kind);
        h->FormatSignature(0);
    }
    // A stall sign.
    CCharacter* stall = Holder(3100, 6, -7);
    std::snprintf(stall->shopname, sizeof stall->shopname, "Good wares");
    stall->shopflag = 1;

    // Ground items: two shimmering ones and the special items 152271 and 152276.
    int k = 0;
    for (int item : {500, 600, 152271, 152276}) {
        CCharacter* c = TakeFreeCharacter();
        c->id = 4000 + k;
        c->iFlag = CCharacter::kGroundItem;
        c->m_itemId = item;
        c->x = kHeroX - 9 + 2 * k++;
        c->y = kHeroY - 3;
        c->m_shimmerClock = 2;
    }

    // An arc flight in mid-air and a ground effect.
    g_mainWindow->LaunchFlyingEffect(hero.id, kHeroX - 1, kHeroY - 3, kHeroX + 4, kHeroY - 3, 16101, 0, 0, 0, 1, 1);
    CCharacter* flight = nullptr;
    for (CCharacter* c : g_characters)
        if (c && c->id == 0 && c->iFlag == CCharacter::kFlyingEffect) flight = c;
    for (int i = 0; flight && i < 4; ++i) flight->Update(&canvas, 0);
    g_mainWindow->SetGroundEffect(kHeroX + 1, kHeroY - 4, 9007, 2, 2, 0);

    // Front to back: the previews in a strip at the bottom, then the scene's figures.
    static const int kModes[5] = {0, 1, 2, 3, 4};
    for (int m : kModes) {
        CCharacter* p = Figure(5000 + m, 0, 0, 10000);
        p->iFlag = CCharacter::kPerson;
        p->m_previewMode = m;
        p->cur_dir = m;
        if (m == 0) {
            p->action = 3;
            p->LoadAnimation();
        }
        p->is_trans = m >= 2 ? 90 + 40 * (m - 2) : -1;
        p->DrawAt(canvas, 90 + 150 * m, 722, nullptr);
        p->id = -1;
    }
    for (CCharacter* c : g_characters)
        if (c && c->id != -1) c->Draw(canvas, &g_winGame->m_map);
    hero.Draw(canvas, &g_winGame->m_map);
    // The ground effect's frame at its cell, as the frame drawing shows it.
    int groundX = 0, groundY = 0;
    for (GroundEffectNode* n = g_groundEffects; n; n = n->next) {
        if (!n->animation || !n->animation->m_frames) continue;
        groundX = (n->x - kHeroX) * 48 + g_mainWindow->base_canvas_x + 430;
        groundY = (kHeroY - n->y) * 32 + g_mainWindow->base_canvas_y + 314;
        canvas.SetPos(groundX, groundY).Draw(n->animation->m_frames[1], kDrawOpaque);
    }
    int ax, ay;
    const auto at = [&](CCharacter* c, int w, int up, int down) {
        c->ScreenAnchor(&ax, &ay, true);
        return Check{c->charname, ax - w / 2, ay - up, w, up + down};
    };
    int fx = 0, fy = 0;
    if (flight) {
        fx = (flight->rush_bx - kHeroX) * 48 + flight->rush_x[0] + g_mainWindow->base_canvas_x + 430;
        fy = (kHeroY - flight->rush_by) * 32 + flight->rush_y[0] + g_mainWindow->base_canvas_y + 270;
    }
    const Check checks[] = {
        at(tinted, 60, 160, 0), at(stealth, 60, 160, 0), at(ghost, 60, 160, 0), at(monster, 60, 160, 0),
        at(npc, 40, 180, 0), {"the flight", fx - 20, fy - 20, 40, 40}, {"the ground effect", groundX - 20, groundY - 40, 40, 40},
        {"the previews", 20, 600, 700, 120},
    };
    bool ok = flight != nullptr && groundX != 0;
    for (const Check& c : checks)
        if (!Covered(canvas, c)) {
            std::fprintf(stderr, "sceneshot: %s drew nothing\n", c.what[0] ? c.what : "a figure");
            ok = false;
        }
    canvas.Clear(RgbTo565(0x203028));
    if (!WriteCanvasPng(canvas, out.c_str())) {
        std::fprintf(stderr, "sceneshot: cannot write %s\n", out.c_str());
        return 1;
    }

    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sceneshot GAME_DIR OUT.png\n");
        return 2;
    }
    const std::string out = std::filesystem::absolute(argv[2]).string();
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "sceneshot: cannot enter %s\n", argv[1]);
        return 1;
    }
    clock_facade::ManualClock clock(100000);
    RandSeed(1);
    LoadLanguageText("LanguageData.dat");
    g_mainWindow = new CMainWindow(nullptr, 0, 0, CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight);
    g_winGame = CWinGame::Create();
    g_hero = new CHero();
    g_heroCharacter = new CCharacter(1);
    g_heroCharacter->id = 1000;
    g_heroCharacter->iFlag = CCharacter::kOwn;
    g_heroCharacter->is_player = 2;
    g_heroCharacter->x = g_heroCharacter->end_x = kHeroX;
    g_heroCharacter->y = g_heroCharacter->end_y = kHeroY;
    g_mainWindow->m_viewX = g_mainWindow->base_canvas_x;
    g_mainWindow->m_viewY = g_mainWindow->base_canvas_y;
    EnsureEmoteIcons();
    const int code = Run(out);
    test_support::ReleaseDispatchWorld();
    delete g_emoteIcons;
    g_emoteIcons = nullptr;
    delete g_mainWindow;
    g_mainWindow = nullptr;
    ReleaseTcpCache();
    ReleasePreloadedEffects();
    WFile::CloseAllDataFiles();
    return code;
}
