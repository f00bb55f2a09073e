#pragma once
// The HUD's animation counters that live for the whole run (tests start them over), and the
// small drawing helpers the HUD's frame steps share.
#include <cstdint>

class CAnimation;
class CPicture;
class WCanvas;
class WObject;

// The blink cycles of the mail (20 frames), team and dictionary (10 frames) buttons.
extern int g_mailBlinkTick, g_teamBlinkTick, g_dictionaryBlinkTick;
// When each new-player hint panel last advanced, and when the attention frame last advanced
// (0: not started).
extern uint32_t g_hintTime[3];
extern uint32_t g_attentionTime;
// The last drawn state of the chat line (active or not), for its frame picture.
extern uint8_t g_chatEditWasActive;
// Sets every counter above back to its start.
void ResetHudAnimationCounters();

// An item's cooldown on the hot-key row, `elapsed` ms into `seconds`: the overlay frame of a
// strip of `frameCount` frames (the last one when the cooldown has no length), and in *count the
// seconds to show (0: none, the cooldown ends this very millisecond).
int ItemCooldownFrame(int seconds, uint32_t elapsed, int frameCount, int* count);

namespace hud {
int ViewX();
int ViewY();
// A picture, a frame of an animation or any engine object at a game-area point.
void DrawPicture(WCanvas& canvas, CPicture& picture, int x, int y, int alpha, int mode);
void DrawFrame(WCanvas& canvas, CAnimation& anim, int frame, int x, int y, int alpha, int mode);
// Text through the main window's drawers at a game-area point.
void Text(int x, int y, const char* text, int colour, bool bold = false);
}  // namespace hud
