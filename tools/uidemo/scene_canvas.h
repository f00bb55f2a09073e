#pragma once
// What the one-picture scenes of the UI demo share: the canvas they draw on (the 800 x 600 game
// area inside the engine's margin), the main window's text drawers over it with the language
// text loaded, the checks of what was drawn, and the PNG written at the end.
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/game_area.h"
#include "client/ui/main_window_text.h"
#include "platform/engine/canvas.h"

class SceneCanvas {
public:
    static constexpr int kWidth = 800 + 2 * kGameAreaOriginX;
    static constexpr int kHeight = 600 + 2 * kGameAreaOriginY;

    // Makes the fonts, installs the drawers and loads LanguageData.dat from the current folder. A
    // scene that lays several windows side by side asks for a larger canvas.
    explicit SceneCanvas(int width = kWidth, int height = kHeight);
    // Uninstalls the drawers and frees the fonts.
    ~SceneCanvas();
    SceneCanvas(const SceneCanvas&) = delete;
    SceneCanvas& operator=(const SceneCanvas&) = delete;

    // False (reported) when the fonts could not be made; the scene then ends with 1.
    bool Ready() const { return m_ready; }
    // Fills `background` behind what was drawn and writes the PNG. 0, or 1 with the reason
    // printed: the file could not be written, or `check` is set and `ok` is not (`what` names
    // what failed to draw).
    int Finish(const char* out, int background, bool check, bool ok, const char* what);

    class Text : public CMainWindowText {
    public:
        explicit Text(WCanvas& canvas) { SetTextCanvas(&canvas); }
    };
    WCanvas canvas;
    Text text;

private:
    bool m_ready = false;
};

// True when anything was drawn in the rectangle.
bool Drew(const WCanvas& canvas, int x0, int y0, int w, int h);
// True when a pixel of the rectangle was drawn in `colour` (0xRRGGBB); `tolerance` lets each
// channel be that much off (small glyphs blend their edges with what lies behind them).
bool HasColour(const WCanvas& canvas, int x0, int y0, int w, int h, int colour, int tolerance = 0);

class CWidget;
// Draws a window at a place of the scene (game-area coordinates) for the one frame, then puts it
// back where it stood: scenes lay several looks of one window side by side.
void DrawWindowAt(CWidget& window, WCanvas& canvas, int x, int y);
// Draws a window with its top left corner at (x, y) of the canvas itself.
void DrawWindowAt(WCanvas& canvas, CWidget& window, int x, int y);
// True when the window drawn at (x, y) of the canvas left pixels there, some of them in
// `textColour` (its text; 8 levels off per channel allowed).
bool DrewWindow(const WCanvas& canvas, const CWidget& window, int x, int y, int textColour = 0xFFFFFF);

// The checks of a scene: a failed one is reported by what it names; Ok() while all passed.
class SceneNeeds {
public:
    explicit SceneNeeds(const char* scene) : m_scene(scene) {}
    void operator()(bool shown, const char* what);
    bool Ok() const { return m_ok; }

private:
    const char* m_scene;
    bool m_ok = true;
};

// The game world a scene of windows works in: the game screen, the hero and the hero's scene
// character (with `heroId` as its id), and a command hook that keeps every line sent in `sent`
// (may be null).
void MakeSceneWorld(std::vector<std::string>* sent, int32_t heroId = 0);

// Frees the game world a scenario scene made: the game screen, the hero and the hero's scene
// character, and the command hook the scene installed.
void FreeSceneWorld();
