#pragma once
// The hover info box: the description or tooltip of the thing under the mouse, in a framed box
// next to it. Windows tell the box their entry under the mouse (the owner and a 1-based index)
// or a free text, and where to anchor it; once per frame the box looks the entry's description
// up through the game screen's owner rows and draws it with one of its layouts.
//
// The layouts measure coloured text, wrap it at a fixed pixel width, keep the box inside the
// 800 x 600 game area and draw a nine-piece frame around it. Descriptions may hold one more
// escape, a row of gem holes: ESC "[4:H" n ":U" m and one more byte (n holes, m filled).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/ui/control.h"
#include "platform/engine/bitmap.h"
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"

class CAnimation;
class CPicture;
class CTextTarget;
class CWidget;
class WCanvas;

// An engine bitmap with its size; kept for completeness, nothing draws it.
struct CBitmapHolder {
    WBitmap m_bitmap;
    int32_t m_width = 0;
    int32_t m_height = 0;
    void Create(int width, int height);
    void Draw(WCanvas& canvas);
};

// The nine frame pictures (owned by the game screen), by role.
enum HoverFramePiece { kFrameFill, kFrameTopLeft, kFrameTopRight, kFrameBottomRight, kFrameBottomLeft,
                       kFrameTop, kFrameBottom, kFrameLeft, kFrameRight, kFramePieces };

// The state of a description slot of a window.
enum class DescriptionState { Empty, Pending, Known };
DescriptionState DescriptionStateOf(const char* slot);
// Asks for a missing description: an empty slot sends `command` and is marked pending with the
// time; a pending one whose mark is more than 10 seconds old sends it again. True when sent.
bool RequestDescription(char* slot, size_t size, const char* command);

class CHoverBox : public CControl {
public:
    static constexpr int kTextSize = 500;
    static constexpr int kMeasureWidth = 245;
    static constexpr int kCentredWidth = 210;
    static constexpr int kPlainWidth = 210;
    static constexpr int kItemWidth = 250;

    CHoverBox(void* parent, int x, int y, int width, int height);
    ~CHoverBox();
    CHoverBox(const CHoverBox&) = delete;
    CHoverBox& operator=(const CHoverBox&) = delete;

    // Forgets the entry and the free text and follows the mouse from the packed point.
    void ResetAt(void* window, int packedPoint);
    void Clear();
    void SetAnchor(int yBelow, int yAbove, int centreX, int anchored);
    // Rectangles (game-area coordinates, both ends included) the box keeps clear of, forgotten
    // with the box's contents. Once inside the game area, a box over them moves the least
    // distance that clears them: the control it belongs to (or the text it explains) always,
    // where the game area has room for it; the controls beside it (the rest of a button's
    // cluster) as well where the area has room for that too.
    void SetAvoid(int left, int top, int right, int bottom);
    void AddNeighbour(int left, int top, int right, int bottom);
    static constexpr int kNeighbours = 24;

    // Where the game area lies on the canvas: the canvas's presented origin, which the ground
    // view's slide moves while the hero walks. Draw takes it from its canvas; a caller that
    // draws a layout on a canvas itself sets it first.
    void FollowCanvas(const WCanvas& canvas);

    // The per-frame drawing.
    void Draw(WCanvas& canvas);
    void DrawTo(CTextTarget& target);
    void DrawAt(WCanvas& canvas, int dx, int dy);

    // ---- layouts (game-area coordinates; the base position is added) ----
    int LineWidth(CTextTarget& t, const char* text);
    bool WordOverflows(CTextTarget& t, const char* text, int pos, int width, int limit);
    void MeasureText(CTextTarget& t, const char* text, int* width, int* lines);
    int VisibleLength(const char* text);
    void DrawCentredBox(CTextTarget& t, const char* text);
    // `picture` null or empty: the box is drawn as the centred box.
    void DrawItemBox(CTextTarget& t, CPicture* picture, const char* text, int mode);
    void DrawPlainBox(CTextTarget& t, const char* text);
    void DrawColumnBox(CTextTarget& t, const char* text, int columns);
    struct Rect {
        int left, top, right, bottom;
    };
    Rect DrawBoxAt(CTextTarget& t, int x, int y, const char* text, int corner, int buttons, bool centred);
    // The "Current Equip" box beside the last item box, for bag items: asks the server for the
    // equipped item's description (`desc` of equipment position `position`) while it is missing.
    void DrawComparison(CTextTarget& t, int position, char* desc, size_t descSize);

    // The font the layouts draw with; tests put a token font in its place.
    void SetFont(WFont* font) { m_drawFont = font ? font : &m_font; }
    WFont* Font() const { return m_drawFont; }
    // Origin of every draw: the game area plus the base position.
    int OriginX() const;
    int OriginY() const;

    CBitmapHolder m_spare;
    HFONT m_hfont = nullptr;
    HFONT m_hfontLarge = nullptr;
    HFONT m_hfontBold = nullptr;
    int32_t m_index = 0;
    int32_t m_posA = 0;
    int32_t m_posB = 0;
    int32_t m_centreX = 0;
    int32_t m_anchored = 0;
    CWidget* m_owner = nullptr;
    // Frames since the box's contents were last refreshed (0..4): the frame drawing refreshes
    // them every fifth frame, or at once when the screen redraws whole.
    int32_t m_frameCounter = 0;
    int32_t m_lastBoxX = 0;
    int32_t m_lastBoxY = 0;
    int32_t m_lastBoxW = 0;
    CAnimation* m_closeAnim = nullptr;
    CAnimation* m_confirmAnim = nullptr;
    CPicture* m_holePicture = nullptr;   // "menu/equip_upgrade/hole.tcb", an empty gem hole
    CPicture* m_besetPicture = nullptr;  // "menu/equip_upgrade/beset.tcb", a filled one
    WFont m_font;
    WFont m_fontLarge;
    WFont m_fontBold;
    char m_text[kTextSize] = {};
    // The frame pictures, set by the game screen; a missing piece is not drawn and has no size.
    CPicture* m_frame[kFramePieces] = {};

    // One laid-out line: bytes [start, end) of the text, its width (with its indentation), the
    // colour it starts in, and for a gem row the hole counts (a row of no holes is still a gem
    // row: its bytes are the escape, never text).
    struct Line {
        int start = 0, end = 0, width = 0, colour = 0xFFFFFF;
        bool gemRow = false;
        int gems = 0, filled = 0;
    };
    // Lays the text out at `wrap` pixels. With `gems` a gem escape takes a line of its own, from
    // line `firstFree` on; lines below `indentLines` are `indent` pixels narrower. A line takes
    // characters until it is wider than `wrap` - 1; with `fitGlyphs` a character that would end
    // beyond `wrap` starts the next line instead (unless it is the line's first).
    std::vector<Line> Layout(CTextTarget& t, const char* text, int wrap, bool gems, int indentLines = 0,
                             int indent = 0, int firstFree = 0, bool fitGlyphs = false);

private:
    // The top of an anchored box `height` pixels tall: at the anchor (m_posA), or when that
    // would run past the game area's foot, ending at m_posB (m_posA when that is 0).
    int AnchoredTop(int height) const;
    // Moves a box laid out at (left, top), `width` wide and `lines` lines of `pitch` pixels, the
    // least distance that puts it wholly inside the game area, frame and all: the placement
    // rules keep the text inside, the frame pictures reach out around it.
    void KeepInside(int* left, int* top, int width, int lines, int pitch) const;
    int Height(CTextTarget& t) const;
    int PieceW(int piece) const;
    int PieceH(int piece) const;
    int GemRowWidth(CTextTarget& t, int holes) const;
    void DrawFrame(CTextTarget& t, int left, int top, int width, int lines);
    // Draws one laid-out line from (x, y); `shadow` adds the black copy of every glyph.
    void DrawLine(CTextTarget& t, const char* text, const Line& line, int x, int y, bool shadow);
    void DrawGemRow(CTextTarget& t, const Line& line, int x, int y);
    WFont* m_drawFont = &m_font;
    int m_areaX, m_areaY;
    bool m_avoidSet = false;
    Rect m_avoid{0, 0, 0, 0};
    int m_neighbourCount = 0;
    Rect m_neighbours[kNeighbours] = {};
};
