#pragma once
// The client's own mouse cursor, and the player's action mode: what the next click in the
// world will do (attack, talk, pick up, target a skill, invite, trade, drag an item or a
// skill ...) and which cursor animation is shown. The mode is a plain field that the game
// screen and the windows read and write; the cursor animates and draws it, plays the short
// entering and leaving animations between modes, and offers CancelMode to leave a mode
// gracefully.
//
// Modes 41..70 are animations that play once: an odd mode is the entering animation of a mode
// (m_nextMode says which), an even one a leaving animation that ends in mode 0. A writer that
// wants a mode with its entering animation writes the odd number and resets that animation's
// frame; one that wants it without animation writes the mode itself.
#include <cstdint>

#include "client/ui/picture.h"

class CAnimation;
class WCanvas;
class WObject;

// What the cursor needs of other parts of the client; each may be left null (the matching
// image is then simply not drawn).
struct CursorHooks {
    // The main window's mouse-button-held flag (the cursor is drawn 2 pixels lower).
    bool (*mouseButtonHeld)() = nullptr;
    // The walking cell of the hero's scene character; false while there is none.
    bool (*heroCell)(int* x, int* y) = nullptr;
    // The world-view offset that the hero's step movement keeps.
    void (*viewOffset)(int* x, int* y) = nullptr;
    // Images of dragged things, by the cursor's drag value.
    WObject* (*itemBagImage)(int itemId) = nullptr;            // modes 16, 19, 23, 32
    WObject* (*skillIcon)(int groupAndPosition) = nullptr;     // modes 17, 20 (skill window)
    WObject* (*lifeSkillIcon)(int record) = nullptr;           // modes 21, 22 (skill window)
    WObject* (*hotKeyItemIcon)(int slot) = nullptr;            // mode 33
    WObject* (*hotKeySkillIcon)(int slot) = nullptr;           // mode 34
    WObject* (*hotKeySpecialSkillIcon)(int slot) = nullptr;    // mode 35
};
extern CursorHooks g_cursorHooks;

class CMouseCursor {
public:
    static constexpr int kAnimCount = 80;
    static constexpr int kExtraCount = 3;
    static constexpr int kFirstOnce = 41;  // modes 41..70 play once
    static constexpr int kLastOnce = 70;
    static constexpr int kCellWidth = 48;
    static constexpr int kCellHeight = 32;

    // Loads every cursor animation from cursor.dat; an animation without frames is replaced by
    // cursor/00.tca.
    CMouseCursor();
    ~CMouseCursor();
    CMouseCursor(const CMouseCursor&) = delete;
    CMouseCursor& operator=(const CMouseCursor&) = delete;

    // Sets the mode and restarts its animation; a label (when given) replaces the label.
    void SetMode(int mode, const char* label);
    // Leaves the current mode: through its leaving animation where it has one, else to 0;
    // waiting, walk-marker and leaving modes are kept.
    void CancelMode();
    // Draws the cursor for the mouse point (game-area coordinates), then advances it.
    void Draw(WCanvas& canvas, int x, int y);
    // One frame step of the current mode's animation.
    void Update();

    // Modes that survive the mouse entering a window, a HUD element or a popup menu.
    static bool IsStickyMode(int mode);
    // The shapes the cursor takes by itself for what the pointer rests on (a monster or a
    // player to attack, an NPC, a ground item, a link, blocked ground, the dead hero), entering,
    // resting or leaving: none of them is a mode the player holds.
    static bool IsPointerShape(int mode);
    // The animation shown for a mode (null outside 0..79) and its frame count (0 when empty).
    CAnimation* Anim(int mode) const { return mode >= 0 && mode < kAnimCount ? m_anims[mode] : nullptr; }
    int FrameCount(int mode) const;

    CAnimation* m_anims[kAnimCount] = {};
    CAnimation* m_extraAnims[kExtraCount] = {};
    char m_label[100] = {};
    int32_t m_mode = 0;
    int32_t m_targetKind = 0;  // mode 14: 0 animation 1, 1..3 extra animation 1..3
    CPicture m_arrowPicture;
    int32_t m_dragValue = 0;
    int32_t m_mouseX = 0;
    int32_t m_mouseY = 0;
    int32_t m_markerX = 0;
    int32_t m_markerY = 0;
    CPicture m_blockPicture;
    int32_t m_frame[kAnimCount + kExtraCount] = {};
    int32_t m_nextMode[30] = {};
    int32_t m_tick = 0;

private:
    void EnterMode(int mode);
    // Draws frame `frame` of an animation with its anchor at (x, y); false when it has none.
    static bool DrawFrame(WCanvas& canvas, CAnimation* anim, int frame, int x, int y);
    static void DrawCentred(WCanvas& canvas, WObject* icon, int x, int y);
};
