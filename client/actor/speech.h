#pragma once
// Scanning helpers of the texts over a scene character (speech bubble, title, signature), and
// the pictures of the signature boxes and stall boards.
#include <cstdint>

// True at a chat colour tag: " ^piv*" and a letter (7 characters before `end`).
bool IsColourTag(const char* p, const char* end);
// 7 at a colour tag, setting *colour for the letters B, C, G, M, R, W and Y (others keep it);
// else 0.
int ParseColourTag(const char* p, const char* end, int* colour);
// Length of the colour escape at p (the forms the layouts skip); 0 when p is not an escape byte.
int EscapeLength(const char* p, const char* end);
// The width test of the word that starts at `pos` (see LayoutSpeechBubble): true when it fits
// after `lineWidth` pixels; otherwise *breakPos is where the word is cut (0: before it).
bool MeasureWord(const char* text, int pos, int lineWidth, int* breakPos, int* room);

class CPicture;
class CAnimation;

// One signature box style: the ornament under the text, the tile repeated along it, the two ends
// and, for style 6, an animated piece.
struct SignBoxStyle {
    CPicture* ornament = nullptr;
    CPicture* tile = nullptr;
    CPicture* left = nullptr;
    CPicture* right = nullptr;
    CAnimation* extra = nullptr;
    int height = 0;
};
// One stall board: left cap, tile, right cap.
struct StallBoard {
    CPicture* left = nullptr;
    CPicture* tile = nullptr;
    CPicture* right = nullptr;
};
// The eight box styles ("menu/share/signbox/<style>/orn.tcb", "tile.tcb", "left.tcb",
// "right.tcb", and "extra.tca" of style 6) and the two stall boards
// ("menu/share/stall/<board>/left.tcb", "tile.tcb", "right.tcb"), loaded on first use.
const SignBoxStyle& SignBox(int kind);
const StallBoard& StallBoardArt(int board);
// Frees them (shutdown and tests).
void ReleaseSignArt();
