#pragma once
// Base of everything the canvas can draw, and the 16-bit pixel type.
#include <cstdint>

// A pixel: 16-bit RGB 5-6-5 (red in bits 11-15, green 5-10, blue 0-4).
typedef uint16_t WPixel;

// 0xRRGGBB to a 5-6-5 pixel, as the game converts its colours at the engine boundary.
constexpr WPixel RgbTo565(uint32_t c) {
    return WPixel(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}
// A 5-6-5 pixel widened to 0xRRGGBB (each channel's top bits repeated into its low bits).
constexpr uint32_t Rgb565To888(WPixel p) {
    uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// The colour-key pixel: magenta, skipped by draw mode 4.
constexpr WPixel kColourKey = 0xF81F;

// Draw modes understood by every drawable object.
enum WDrawMode : int {
    kDrawOpaque = 0,     // plain copy of the object's visible pixels
    kDrawGlyph = 1,      // glyph coverage (other objects draw as in mode 0)
    kDrawBlend = 3,      // blended with the object's user value as alpha 0-255
    kDrawColourKey = 4,  // magenta pixels skipped
    kDrawPalette = 5,    // through the 256-entry 5-6-5 palette given as the user value
};

class WCanvas;
namespace engine_detail {
struct TileDraw;
}

// What a drawable says of one draw of itself to a canvas that puts its frame down later
// (WObject::Describe).
enum class WDescribed : int {
    kNothing,    // the draw puts nothing down
    kDescribed,  // the draw is described and can be put down later, any part at a time
    kCannot,     // the object cannot say: the canvas draws it at once
};

// A drawable object. The canvas places it (`WCanvas::SetPos`) and calls `DrawFunc`.
class WObject {
public:
    WObject() = default;
    WObject(const WObject&) = default;
    WObject& operator=(const WObject&) = default;
    virtual ~WObject() = default;

    virtual bool IsValid() const { return false; }
    virtual int GetW() const { return 0; }
    virtual int GetH() const { return 0; }
    // Draws the object onto `canvas` with its reference point at (x, y).
    virtual void DrawFunc(WCanvas& canvas, int x, int y, int mode) {}
    // Describes a draw of the object at (x, y) in `mode` onto `canvas` (see WDescribed): what it
    // draws from, where, and how, so that `canvas` can tell whether it changes anything and put
    // it down later. Only the engine's own drawables can.
    virtual WDescribed Describe(engine_detail::TileDraw& draw, const WCanvas& canvas, int x, int y, int mode) {
        return WDescribed::kCannot;
    }
    // A new object of the same kind sharing nothing mutable; null when the kind cannot copy.
    virtual WObject* Duplicate() const { return nullptr; }
    // Kept for objects that change their look by an effect number; the base does nothing.
    virtual void Affect(int effect) {}
    // The value that modes 3 (alpha) and 5 (palette address) read.
    virtual void SetUserData(intptr_t value) { m_userData = value; }
    intptr_t GetUserData() const { return m_userData; }

protected:
    intptr_t m_userData = 255;
};
