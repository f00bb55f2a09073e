#pragma once
// What the menus, input lines and standard dialogs of this folder need of the main window and
// of the game screen that owns them. The main window's text drawers are reached directly; the
// game screen's parts (cursor, notice pop-up, hover box, word filter, action clock) and the
// character-select screen go through hooks that their owners install, so that this folder
// never names those classes. Each hook may be left null: the step it stands for is skipped.
#include <cstdint>

class CMainWindowText;

// The text drawers of the main window: the installed drawer when one is set (tools and tests),
// else the main window itself; null while neither exists.
CMainWindowText* MainWindowText();
void SetMainWindowText(CMainWindowText* drawer);

struct GameScreenHooks {
    // Cancels the cursor's action mode unless the mode is a sticky one.
    void (*cancelCursorMode)() = nullptr;
    // Shows a short message in the notice pop-up.
    void (*showNotice)(const char* text) = nullptr;
    // Anchors the hover box under a control (top and bottom of the anchor, centre x) with a
    // tooltip text.
    void (*showTooltip)(const char* text, int top, int bottom, int centreX) = nullptr;
    // Masks the listed words of the text in place with '*'.
    void (*maskWords)(char* text) = nullptr;
    // The action clock (tenths of a second) brought up to date: a negative clock becomes 0,
    // then the tenths elapsed since its last update are added.
    int32_t (*advanceActionClock)() = nullptr;
    // The character-select screen: whether it exists and is open, and its delete check with
    // the typed answer.
    bool (*characterSelectOpen)() = nullptr;
    void (*askDeleteCharacter)(const char* answer) = nullptr;
};
extern GameScreenHooks g_gameScreenHooks;
