#pragma once
#include <cstdint>
// What the toolkit's dialogs, menus, input lines and the hover box need of the shell, the game
// screen and the character-select page, which sit above the toolkit: the game screen fills these
// in when it is made and clears them when it goes. Each may be left null;
// the matching step is then skipped (tests fill in recorders).
class CHoverBox;
class CTextTarget;
class CWidget;

struct DialogServices {
    // Sends a command line (ending in CR LF) to the server.
    void (*sendCommand)(const char* line) = nullptr;
    // Plays a UI sound effect by its number.
    void (*playSound)(int id) = nullptr;
    // Converts a text in place into its display form (the main window's converters).
    char* (*convertForDisplay)(char* text) = nullptr;
    // Language line n ("" when missing).
    const char* (*languageLine)(int n) = nullptr;
    // Keeps the game screen's stack of open windows after a window opened or closed.
    void (*updateWindowStack)(CWidget* window) = nullptr;
    // Clears the game screen's request flag (a dialog answered).
    void (*clearRequestFlag)() = nullptr;
    // The window follows the mouse until the button is released.
    void (*beginDrag)(CWidget* window) = nullptr;
    // Whether the window is the front-most of the game screen's open windows.
    bool (*isFrontWindow)(const CWidget* window) = nullptr;
    // The last mouse point in game-area pixels (the cursor's).
    void (*mousePoint)(int* x, int* y) = nullptr;
    // The hover box's owner rows: draws the owner's entry under the mouse when the owner has
    // one; true when a row ended the search (the free text is then not drawn).
    bool (*hoverRows)(CHoverBox& box, CTextTarget& target) = nullptr;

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
    // the typed answer. The character-select page installs these two.
    bool (*characterSelectOpen)() = nullptr;
    void (*askDeleteCharacter)(const char* answer) = nullptr;
};
extern DialogServices g_dialogServices;

inline const char* DialogLanguageLine(int n) {
    const char* s = g_dialogServices.languageLine ? g_dialogServices.languageLine(n) : nullptr;
    return s ? s : "";
}
// A dialog's keys are for the dialog in front: one that another window covers lets them pass.
inline bool DialogIsFront(const CWidget* window) {
    return !g_dialogServices.isFrontWindow || g_dialogServices.isFrontWindow(window);
}
inline void DialogPlaySound(int id) {
    if (g_dialogServices.playSound) g_dialogServices.playSound(id);
}
inline void DialogSendCommand(const char* line) {
    if (g_dialogServices.sendCommand && line && *line) g_dialogServices.sendCommand(line);
}
