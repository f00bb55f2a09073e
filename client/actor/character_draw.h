#pragma once
// What the character drawing draws besides the figures' own parts: the game screen's shimmer,
// ring, level-up, dodge and digit animations and its small sprites. The drawing takes them from
// the game screen; tools and tests may hand in their own.
#include <cstdint>

#include "client/ui/animation.h"

class WObject;

struct CharacterArt {
    const CAnimation* shimmer[2] = {};
    const CAnimation* special[11] = {};       // special ground items 152271-152281
    const CAnimation* expAdd = nullptr;
    const CAnimation* levelUp = nullptr;
    const CAnimation* dodge = nullptr;
    const CAnimation* ringBlue = nullptr;
    const CAnimation* ringRed = nullptr;
    // The game screen's seven digit sets by four sizes (see kDigitSet* below).
    const CAnimation* digits[7][4] = {};
    WObject* overlay = nullptr;               // drawn after the body (its shadow)
    WObject* numberMark = nullptr;            // over a marked floating number
    WObject* barFrame = nullptr;              // head bar and its one-pixel cover
    WObject* barCover = nullptr;
    WObject* petBarFrame = nullptr;
    WObject* petBarCover = nullptr;
    WObject* ringBar = nullptr;               // the hero's ring gauge under the life bar
    WObject* ringCover = nullptr;

    // The game screen's pictures (all empty without a game screen), gathered once per screen.
    static const CharacterArt& FromGame();
};

// Which of the game screen's seven digit sets each kind of floating number uses.
constexpr int kDigitSetOthersDamage = 0;
constexpr int kDigitSetOwnDamage = 1;
constexpr int kDigitSetStyle1 = 4;
constexpr int kDigitSetStyle2 = 5;
constexpr int kDigitSetHeal = 6;
// The set of the hero's experience pop-up.
constexpr int kDigitSetPopup = 5;

// Persons drawn this frame (the frame drawing resets it).
extern int g_drawnCharacterCount;
// The shared age counters of the hero's gain pop-up, the pets' gain pop-up and the level-up
// sprite: each ends its pop-up after 100 frames.
extern int g_expPopupAge;
extern int g_petPopupAge;
extern int g_levelUpAge;
// The game screen's name switch: white NPC names change their tint once an hour.
extern uint8_t g_npcNameTint;

class CCharacter;
class WCanvas;
// The overhead texts of a figure (the main window's DrawCharacterTexts draws with the game
// screen's art).
void DrawCharacterTexts(WCanvas& canvas, CCharacter& character, const CharacterArt& art);
// While set, the overhead texts leave the speech bubble out: the scene drew the bubbles ahead of
// its figures (what is drawn first lies in front), so that no figure lies over a bubble's text.
extern bool g_bubblesDrawnAhead;
// A 40-pixel gauge at (x, y) filled `filled` columns from the left: a one-pixel cover sprite over
// each empty column, then the bar (covers first, so that they lie in front of it). With a mode
// other than opaque both are drawn with `alpha`.
void DrawGaugeBar(WCanvas& canvas, WObject* bar, WObject* cover, int x, int y, int filled, int mode, int alpha);
// Back to the start of the showcase previews' shared action sequence (tests and tools).
void ResetPreviewShowcase();
