#pragma once
// The frame counters of the status panels, kept between frames (tests start them over).
#include <cstddef>
#include <cstdint>

extern int g_stateBlinkTick;      // 0..23: a state in its last ten seconds blinks with it
extern int g_targetPanelTick;     // the target panel redraws every tenth frame
extern int g_heroPanelTick;       // the hero panel every sixth
extern int g_heroDotTick;         // the minimap's hero dot: 4 frames per picture
extern int g_heroDotFrameShown;
extern int32_t g_heroRingShown;   // the spirit ring's shown angle
extern int g_minimapLoadCount;    // bitmap minimaps loaded so far (the "tile.txt" lines)
// The pet panel was dragged: it is drawn again.
extern int g_petPanelMoved;

// The pet panel's hide or show button is drawn: the hero has pets and one of them is chosen.
bool PetPanelButtonsShown();

// The target panel's title: the name (an NPC figure's up to its last '('), cut to 14 bytes and
// "..." when longer; else the title, or a dash when there is none.
void TargetPanelTitle(const class CCharacter& target, char* out, size_t size);
// One line of the minimap's side text into `out` (200 bytes): the text up to the next line
// feed, cut at 199 bytes without a lone lead byte at its end. Returns where the next line
// starts, or null after the last one.
const char* SideTextLine(const char* text, char* out, size_t size);
