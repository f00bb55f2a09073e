#pragma once
// What the toolkit's dialogs and the hover box need of the shell and the game screen, which sit
// above the toolkit: the game screen fills these in when it is made. Each may be left null;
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
    // The last mouse point in game-area pixels (the cursor's).
    void (*mousePoint)(int* x, int* y) = nullptr;
    // The hover box's owner rows: draws the owner's entry under the mouse when the owner has
    // one; true when a row ended the search (the free text is then not drawn).
    bool (*hoverRows)(CHoverBox& box, CTextTarget& target) = nullptr;
};
extern DialogServices g_dialogServices;

inline const char* DialogLanguageLine(int n) {
    const char* s = g_dialogServices.languageLine ? g_dialogServices.languageLine(n) : nullptr;
    return s ? s : "";
}
inline void DialogPlaySound(int id) {
    if (g_dialogServices.playSound) g_dialogServices.playSound(id);
}
inline void DialogSendCommand(const char* line) {
    if (g_dialogServices.sendCommand && line && *line) g_dialogServices.sendCommand(line);
}
