/*
 * Sets up a scene's canvas, text drawing and game globals, offers pixel checks on what was drawn,
 * and ends by writing the picture. A scene builds a SceneCanvas, stops if it is not ready, may
 * call MakeSceneWorld, draws while SceneNeeds gathers the results of its checks, then passes those
 * results to Finish. MakeSceneWorld and FreeSceneWorld work on globals, so they belong together as
 * a pair around the drawing.
 */
#include "tools/uidemo/scene_canvas.h"

#include <cstdio>

#include "client/actor/character.h"
#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/shell/send_command.h"
#include "client/ui/ui_services.h"
#include "client/ui/widget.h"
#include "platform/engine/png_dump.h"

SceneCanvas::SceneCanvas(int width, int height) : canvas(width, height), text(canvas) {
    // The picture starts at the game area's place on the canvas, as the game's canvas does while
    // the ground view stands at rest: what draws from the canvas's origin (the hover box, menus,
    // notices) lies where the windows drawn from that place expect it.
    canvas.MoveTo(kGameAreaOriginX, kGameAreaOriginY);
    m_ready = text.m_fonts.Create();
    if (!m_ready) {
        std::fprintf(stderr, "uidemo: the fonts could not be made\n");
        return;
    }
    SetMainWindowText(&text);
    LoadLanguageText("LanguageData.dat");
}

SceneCanvas::~SceneCanvas() {
    // The global pointer refers to a member of this object, so it is cleared before that member
    // goes away.
    SetMainWindowText(nullptr);
    text.m_fonts.Destroy();
}

int SceneCanvas::Finish(const char* out, int background, bool check, bool ok, const char* what) {
    // What is drawn first stays in front, so clearing last fills only the places still uncovered.
    canvas.Clear(RgbTo565(uint32_t(background)));
    if (!WriteCanvasPng(canvas, out)) {
        std::fprintf(stderr, "uidemo: cannot write %s\n", out);
        return 1;
    }
    // Judged after the PNG is written, so a failed check still leaves a picture to look at.
    if (check && !ok) {
        std::fprintf(stderr, "uidemo: %s did not draw what it must\n", what);
        return 1;
    }
    return 0;
}

bool Drew(const WCanvas& canvas, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (canvas.GetCover(x, y)) return true;
    return false;
}

bool HasColour(const WCanvas& canvas, int x0, int y0, int w, int h, int colour, int tolerance) {
    auto near = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    const int r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (!canvas.GetCover(x, y)) continue;
            const WPixel p = canvas.GetPixel(x, y);
            if (p == RgbTo565(uint32_t(colour))) return true;
            // Widening 5-6-5 bits leaves the low bits zero: white reads back as 248, 252, 248, up
            // to 7 below 255, so a tolerance of 8 accepts it.
            if (tolerance > 0 && near(((p >> 11) & 0x1F) << 3, r) && near(((p >> 5) & 0x3F) << 2, g) &&
                near((p & 0x1F) << 3, b))
                return true;
        }
    return false;
}

void SceneNeeds::operator()(bool shown, const char* what) {
    if (!shown) std::fprintf(stderr, "uidemo: the %s scene did not show %s\n", m_scene, what);
    // One failure sticks, while later checks still run and report.
    m_ok &= shown;
}

void MakeSceneWorld(std::vector<std::string>* sent, int32_t heroId) {
    g_winGame = CWinGame::Create();
    g_hero = new CHero();
    g_heroCharacter = new CCharacter(1);
    if (heroId != 0) g_heroCharacter->id = heroId;
    // The hook keeps the bare pointer, so `sent` must outlive it, until FreeSceneWorld.
    g_sendCommandHook = [sent](char* line, int length) {
        if (sent) sent->emplace_back(line, size_t(length));
    };
}

void FreeSceneWorld() {
    g_sendCommandHook = nullptr;
    delete g_winGame;
    g_winGame = nullptr;
    delete g_hero;
    g_hero = nullptr;
    delete g_heroCharacter;
    g_heroCharacter = nullptr;
}

void DrawWindowAt(WCanvas& canvas, CWidget& window, int x, int y) {
    // The offset cancels the window's own position: a window at (100, 50) wanted at (12, 40) gets
    // (-88, -10).
    window.DrawAt(canvas, x - window.m_x, y - window.m_y);
}

bool DrewWindow(const WCanvas& canvas, const CWidget& window, int x, int y, int textColour) {
    return Drew(canvas, x, y, window.m_width, window.m_height) &&
           HasColour(canvas, x, y, window.m_width, window.m_height, textColour, 8);
}

void DrawWindowAt(CWidget& window, WCanvas& canvas, int x, int y) {
    // Unlike the overload taking the canvas first, this one really moves the window, so its
    // position is saved and restored.
    const int sx = window.m_x, sy = window.m_y;
    window.SetX(x);
    window.SetY(y);
    window.DrawAt(canvas, kGameAreaOriginX, kGameAreaOriginY);
    window.SetX(sx);
    window.SetY(sy);
}
