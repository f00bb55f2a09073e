#pragma once
// Scanning helpers of the texts over a scene character (speech bubble, title, signature), and
// the pictures of the signature boxes and stall boards.
#include <cstddef>
#include <cstdint>

// True at a chat colour tag: " ^piv*" and a letter (7 characters before `end`).
bool IsColourTag(const char* p, const char* end);
// 7 at a colour tag, setting *colour for the letters B, C, G, M, R, W and Y (others keep it);
// else 0.
int ParseColourTag(const char* p, const char* end, int* colour);
// Length of the colour escape at p (the forms the layouts skip); 0 when p is not an escape byte.
int EscapeLength(const char* p, const char* end);
class WFont;

// The speech bubble's font (the main window's 14-point text font; none before it exists) and
// the advance of the glyph at p in it: one measure for the bubble's layout and its drawing
// (7 pixels a byte, 14 a two-byte character, without a font).
WFont* SpeechBubbleFont();
int BubbleGlyphWidth(WFont* font, const char* p, size_t avail);
// The width test of the word that starts at `pos` (see LayoutSpeechBubble): true when it fits
// after `lineWidth` pixels; otherwise *breakPos is where the word is cut (0: before it).
bool MeasureWord(const char* text, int pos, int lineWidth, int* breakPos, int* room, WFont* font = nullptr);

// The lines of a speech bubble, as LayoutSpeechBubble counts them and DrawBubble draws them:
// each a run of the text's bytes [start, end) (a newline lies between runs) with its width in
// pixels; a line with an emote is two 16-pixel rows high.
struct SpeechBubblePlan {
    static constexpr int kMaxLines = 20;
    struct Line {
        int start = 0, end = 0, width = 0;
        bool emote = false;
        bool wrapped = false;  // begun where the line before ran out of width (DroppedAtWrap)
    };
    Line lines[kMaxLines];
    int count = 0;   // lines
    int rows = 1;    // 16-pixel rows, at most 5
    int widest = 0;  // pixels of the widest line, at most 140
    int cut = 0;     // bytes of the text laid out; what follows did not fit
};
SpeechBubblePlan PlanSpeechBubble(const char* text, WFont* font);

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
