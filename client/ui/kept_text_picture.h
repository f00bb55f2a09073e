#pragma once
// A text drawer's output kept as a picture between frames.
//
// A drawer that writes the same glyphs, lines and pictures at the same places frame after frame
// (a chat list nobody scrolls) spends most of its time composing glyphs pixel by pixel. Here the
// drawer first runs against a recorder that draws nothing; when it asks for exactly the draws it
// asked for last frame, the picture those draws made is put down by masked copies instead.
//
// The draws are split into clumps: draws whose rectangles overlap belong to one clump, so no two
// clumps can touch the same pixel. A clump's copy gives the same pixels and coverage as its draws
// only where the canvas is still wholly uncovered under it (on an uncovered pixel every draw
// simply writes its own colour and coverage, whatever the pixel held): a clump with anything
// under it draws its own draws as usual, in their order. The key is the draws themselves (glyph
// bitmaps, colours, places, modes, the pictures with their size and alpha, the change marking
// between them), so no input of the drawer can change the picture without changing the key.
// Pictures drawn through it must not change their pixels while they live (glyphs and loaded
// animation frames do not); palette draws, whose palette could change under the same address,
// are never kept.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/ui/text_target.h"
#include "platform/engine/canvas.h"

class CKeptTextPicture {
public:
    using Drawer = std::function<void(CTextTarget&)>;

    // Does what drawer(CEngineTextTarget(&canvas)) does to the canvas: pixels, coverage, change
    // marking, the draw position and the fonts' draw counters. The drawer runs twice when the
    // picture is drawn as usual, so it must not change anything but through the target.
    void Draw(WCanvas& canvas, const Drawer& drawer);

    // Drops the kept picture (it is made again when the draws repeat).
    void Forget();

    // For tests: whether the last Draw put the kept picture down.
    bool LastWasKept() const { return m_lastKept; }

    // One call the drawer made on the target that changes the canvas or the fonts.
    struct Op {
        enum Kind : uint8_t { kGlyph, kFontText, kUnderline, kObject, kSetChange, kCounter };
        Kind kind;
        WPixel pixel;
        int32_t x, y, mode, extra;
        const void* what;     // the font, or the object
        const void* detail;   // the glyph bitmap, or the object's user value
        uint64_t generation;  // the font's: a bitmap let go may come back at the same address
        bool operator==(const Op&) const = default;
    };

private:
    class Recorder;
    struct Recording {
        std::vector<Op> ops;
        std::string texts;   // the whole texts drawn with the fonts' own drawer, back to back
        int startChange = 0;
        int width = 0, height = 0;
        bool keepable = true;
        bool operator==(const Recording& o) const {
            return ops == o.ops && texts == o.texts && startChange == o.startChange && width == o.width &&
                   height == o.height && keepable == o.keepable;
        }
    };

    struct Rect {
        int left, top, right, bottom;   // end exclusive
    };

    void Prepare(WCanvas& canvas, const Drawer& drawer);
    Rect Footprint(const Op& op, int width, int height) const;
    bool MakeClumps(int width, int height);
    void PutDown(WCanvas& canvas);
    void Replay(WCanvas& canvas, const Op& op);

    Recording m_last, m_now;
    WCanvas m_picture;
    bool m_prepared = false;
    bool m_lastKept = false;
    // The clumps of the kept draws: the clump of every draw (-1 for a call that draws nothing),
    // and over the rectangle the picture covers, the clump of every pixel plus one (0 for none).
    std::vector<int> m_opClump;
    int m_clumpCount = 0;
    Rect m_box{0, 0, 0, 0};
    std::vector<uint16_t> m_clumpMap;
    std::vector<Rect> m_clumpBox;      // each clump's rows (top, bottom) and columns
    std::vector<uint8_t> m_copy;       // this frame, by map value: 1 when that clump is copied
    std::vector<Rect> m_redrawn;       // this frame: the boxes of the clumps drawn as usual
    // What the draws did besides the pixels, found while preparing.
    bool m_beganDraw = false;    // some draw wrote to the canvas
    bool m_markedChange = false; // some draw wrote while marking was on
    int m_endChange = 0;
    int m_endPosX = 0, m_endPosY = 0;
};
