#pragma once
// The drawing canvas: 16-bit 5-6-5 pixels composed front to back.
//
// What is drawn first in a frame stays in front: every pixel keeps a coverage value
// (0 = nothing yet, 255 = opaque), and each later draw only adds to what is still uncovered,
// with the "under" operator on premultiplied colour. A translucent pixel drawn first therefore
// still shows whatever is drawn behind it later. `Clear` ends a frame: it fills what is left
// uncovered with a background pixel and starts the next frame with nothing covered (the pixels
// themselves stay, so the finished frame can still be presented or drawn elsewhere).
//
// A canvas that a window presents puts its frames down by tiles (frame_tiles.h): its draws are
// recorded and composed when the frame is presented, only where they changed; reading or writing
// its pixels directly puts down first whatever waits.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <memory>

#include "platform/engine/frame_tiles.h"
#include "platform/engine/messages.h"
#include "platform/engine/object.h"
#include "platform/engine/zeroed_array.h"

class WCanvas : public WObject {
    friend class engine_detail::FrameTiles;

public:
    WCanvas();
    WCanvas(int width, int height);
    WCanvas(const WCanvas&) = delete;
    WCanvas& operator=(const WCanvas&) = delete;
    ~WCanvas() override;

    // (Re)allocates the canvas; pixels black, nothing covered. False for a bad size.
    bool Create(int width, int height);
    void Destroy();

    bool IsValid() const override { return m_width > 0; }
    int GetW() const override { return m_width; }
    int GetH() const override { return m_height; }
    // A canvas drawn onto another canvas: a finished frame copies as an opaque picture,
    // an unfinished one brings its own coverage along.
    void DrawFunc(WCanvas& canvas, int x, int y, int mode) override;
    WDescribed Describe(engine_detail::TileDraw& draw, const WCanvas& canvas, int x, int y, int mode) override;
    // The same draw at `canvas`'s set position, of only what lands inside its rectangle of
    // `width` x `height` at (left, top): the rest of `canvas` is left as it was.
    void DrawOn(WCanvas& canvas, int mode, int left, int top, int width, int height) const;

    // Place of the next draw, in canvas pixels.
    WCanvas& SetPos(int x, int y) { m_posX = x; m_posY = y; return *this; }
    int GetPosX() const { return m_posX; }
    int GetPosY() const { return m_posY; }
    // Draws an object (or another canvas) at the set position.
    void Draw(WObject& object, int mode = kDrawOpaque);
    void Draw(WObject* object, int mode = kDrawOpaque) { if (object) Draw(*object, mode); }
    // Same as Draw; the extra flags of the original call are treated as the mode.
    void DrawEx(WObject& object, int flags = 0) { Draw(object, flags); }
    void DrawEx(WObject* object, int flags = 0) { if (object) Draw(*object, flags); }

    // Origin of the presented part of the canvas (what Blit2DC / Blit2Screen show at 0, 0).
    void MoveTo(int x, int y) { m_originX = x; m_originY = y; }
    int GetOriginX() const { return m_originX; }
    int GetOriginY() const { return m_originY; }

    // Ends the frame: every pixel not fully covered gets `background` behind it; then nothing
    // counts as covered for the next frame. (A canvas put down by tiles does this at its present,
    // for the part presented: what lies outside is left unfinished, as nothing shows it.)
    void Clear(WPixel background = 0);
    // Blanks the canvas (black, nothing covered; its pages go back to the system until drawn on
    // again) and marks it wholly changed. The value is kept as a change-region budget the canvas
    // has no use for.
    void Reset(int value = 0);
    // After Clear, for a canvas that is kept but drawn on only now and then (a picture rendered
    // once and then drawn whole): its coverage bytes, all zero after Clear, go back to the
    // system until the canvas is drawn on again.
    void ReleaseCover() {
        if (!m_complete) return;
        Changing();
        m_cover.ZeroAgain();
    }
    // The rectangle of this size at the set position counts as covered for the rest of the frame.
    void SetOvlRect(int width, int height);

    // Change marking: bookkeeping that callers read back. What changed on the screen the
    // canvas finds out itself from its draws (see frame_tiles.h).
    void Change() { m_change = 1; }
    void UnChange() { m_change = 0; }
    void SetChange(int on) { m_change = on; }
    int GetChange() const { return m_change; }
    // True once anything was drawn with marking on (or the whole canvas was marked) since Clear.
    bool IsChanged() const { return m_changed || m_wholeChanged; }
    void AllChange() { m_wholeChanged = 1; m_changed = true; }
    bool IsAllChanged() const { return m_wholeChanged != 0; }

    // Flags that callers read and write directly: the frame's redraw flag, the whole-canvas
    // flag, and whether the redraw flag survives the end of the frame.
    int m_redraw = 0;
    uint8_t m_wholeChanged = 0;
    uint8_t m_keepRedraw = 0;

    // Copies the presented part (from the origin) into 5-6-5 memory of the given size and pitch
    // in bytes; what lies outside the canvas is black.
    void Blit2DC(void* dest, int width, int height, int pitchBytes) const;
    // Presents the canvas in a window (the device context from WWindow::GetDC): the game area
    // shows the canvas from its origin plus the set position.
    void Blit2DC(HDC dc) const;

    // Direct pixel access (rows of 5-6-5 pixels) and coverage, for loaders, tests and dumps.
    // Writable access counts as a change of the whole canvas; either puts down first what the
    // canvas's frame still waits for.
    WPixel* Row(int y) { Touch(); return m_pixels + size_t(y) * m_width; }
    const WPixel* Row(int y) const { Settle(); return m_pixels + size_t(y) * m_width; }
    WPixel* operator[](int y) { return Row(y); }
    const WPixel* operator[](int y) const { return Row(y); }
    WPixel GetPixel(int x, int y) const;
    uint8_t GetCover(int x, int y) const;
    WPixel* Pixels() { Touch(); return m_pixels; }
    const WPixel* Pixels() const { Settle(); return m_pixels; }
    // True between Clear and the next draw: every pixel holds a finished colour.
    bool IsComplete() const { return m_complete; }

    // ---- Composition primitives for drawable objects ----
    // Clips a horizontal run starting at (x, y) of n pixels to the canvas's drawing rectangle
    // (the whole canvas, or the tiles being composed). Returns false when nothing is left;
    // otherwise `skip` is how many source pixels were cut on the left.
    bool ClipRun(int& x, int y, int& n, int& skip) const {
        if (y < m_clipTop || y >= m_clipBottom || n <= 0) return false;
        skip = 0;
        if (x < m_clipLeft) { skip = m_clipLeft - x; n -= skip; x = m_clipLeft; }
        if (x + n > m_clipRight) n = m_clipRight - x;
        return n > 0;
    }
    // The rectangle draws may write to: [left, right) x [top, bottom).
    int ClipLeft() const { return m_clipLeft; }
    int ClipTop() const { return m_clipTop; }
    int ClipRight() const { return m_clipRight; }
    int ClipBottom() const { return m_clipBottom; }
    void SetClip(int left, int top, int right, int bottom) {
        m_clipLeft = left, m_clipTop = top, m_clipRight = right, m_clipBottom = bottom;
    }
    void ClipWhole() { SetClip(0, 0, m_width, m_height); }
    // Must be called once before an object writes pixels in a draw.
    void BeginDraw() {
        Changing();
        if (m_complete) m_complete = false;
        if (m_change) m_changed = true;
    }
    size_t Index(int x, int y) const { return size_t(y) * m_width + size_t(x); }
    // Writable pixels and coverage for code outside the engine's drawables (counts as a direct
    // write, as Row does); the drawables use TargetPixels and TargetCover after BeginDraw.
    WPixel* PixelData() { Touch(); return m_pixels; }
    uint8_t* CoverData() { Touch(); return m_cover.data(); }
    WPixel* TargetPixels() { return m_pixels; }
    uint8_t* TargetCover() { return m_cover.data(); }
    // A row of this canvas read as the source of a draw (after SettleAsSource).
    const WPixel* SourceRow(int y) const { return m_pixels + size_t(y) * m_width; }
    const uint8_t* SourceCover(int y) const { return m_cover.data() + size_t(y) * m_width; }
    void SettleAsSource() const { Settle(); }

    // ---- Versions, for canvases that put their frames down later ----
    // A number that stays while the content (pixels, coverage, finished or not) stays. A small
    // canvas that is drawn into again and again (a gauge, the minimap's view) keeps its number
    // while it comes out the same.
    uint64_t ContentStamp() const {
        if (m_stale) NewContentStamp();
        return m_stamp;
    }
    // True when the content of stamp `to` differs from that of stamp `from` only inside `box`
    // (left, top, right, bottom): the last change of a small canvas whose stamp was asked before.
    bool StampDelta(uint64_t from, uint64_t to, int box[4]) const;
    // The canvas whose waiting frame still reads this one.
    WSourceMark& Mark() const { return m_mark; }
    // The tiled frame, once a window presented the canvas (null before).
    engine_detail::FrameTiles* Tiles() const { return m_tiles.get(); }
    // For the window that presents [left, right) x [top, bottom) of the canvas: see
    // FrameTiles::TakeChanges. The first call starts the canvas putting its frames down by tiles.
    bool TakePresentChanges(const class WWindow* by, int left, int top, int right, int bottom, std::vector<int>* rects) const;

    // Puts an opaque pixel under what is already there.
    static inline void PutOpaque(WPixel& d, uint8_t& cov, WPixel s) {
        if (cov == 0) { d = s; cov = 255; return; }
        if (cov == 255) return;
        Under(d, cov, s, 255);
    }
    // Puts a pixel of alpha a (0-255) under what is already there.
    static inline void PutAlpha(WPixel& d, uint8_t& cov, WPixel s, unsigned a) {
        if (cov == 255 || a == 0) return;
        if (a >= 255 && cov == 0) { d = s; cov = 255; return; }
        Under(d, cov, s, a > 255 ? 255 : a);
    }
    // Puts an already premultiplied pixel with its coverage under what is there.
    static inline void PutPremultiplied(WPixel& d, uint8_t& cov, WPixel s, unsigned scov) {
        if (cov == 255 || scov == 0) return;
        if (cov == 0) { d = s; cov = uint8_t(scov); return; }
        unsigned room = 255 - cov;
        unsigned r = (d >> 11) + Div255((s >> 11) * room);
        unsigned g = ((d >> 5) & 0x3F) + Div255(((s >> 5) & 0x3F) * room);
        unsigned b = (d & 0x1F) + Div255((s & 0x1F) * room);
        d = Pack(r, g, b);
        unsigned c = cov + Div255(scov * room);
        cov = uint8_t(c > 255 ? 255 : c);
    }
    static inline unsigned Div255(unsigned v) { return (v + 1 + (v >> 8)) >> 8; }
    // 5-6-5 spread over 32 bits (green in bits 21-26, red 11-15, blue 0-4), so that one
    // multiplication scales all three channels by a factor of 0-32.
    static inline uint32_t Spread(WPixel p) { return (uint32_t(p) | uint32_t(p) << 16) & 0x07E0F81Fu; }
    static inline WPixel Unspread(uint32_t x) { return WPixel((x & 0xF81Fu) | ((x >> 16) & 0x07E0u)); }

private:
    static inline WPixel Pack(unsigned r, unsigned g, unsigned b) {
        if (r > 31) r = 31;
        if (g > 63) g = 63;
        if (b > 31) b = 31;
        return WPixel(r << 11 | g << 5 | b);
    }
    static inline void Under(WPixel& d, uint8_t& cov, WPixel s, unsigned a) {
        // k: this layer's share of the pixel (what is left uncovered times its alpha).
        unsigned k = Div255((255 - cov) * a);
        if (k == 0) return;
        unsigned k32 = (k + 4) >> 3;
        uint32_t add = ((Spread(s) * k32) >> 5) & 0x07E0F81Fu;
        if (cov == 0) {
            d = Unspread(add);
        } else {
            uint32_t sum = Spread(d) + add;
            // A channel that rounding pushed past its maximum stays at the maximum.
            if (sum & 0x08010020u) {
                if (sum & 0x00000020u) sum = (sum & ~0x0000003Fu) | 0x1Fu;
                if (sum & 0x00010000u) sum = (sum & ~0x0001F800u) | 0xF800u;
                if (sum & 0x08000000u) sum = (sum & ~0x0FE00000u) | 0x07E00000u;
            }
            d = Unspread(sum);
        }
        unsigned c = cov + k;
        cov = uint8_t(c > 255 ? 255 : c);
    }

public:
    // DrawFunc at (x, y) at one alpha (1-255, magenta left out with `key`), limited to
    // [left, right) x [top, bottom) of `canvas`.
    void DrawWithin(WCanvas& canvas, int x, int y, unsigned alpha, bool key, int left, int top, int right,
                    int bottom) const;

protected:
    // Bytes of content beside the pixels and coverage (a picture's alpha channel).
    virtual const uint8_t* ExtraContent(size_t* bytes) const {
        *bytes = 0;
        return nullptr;
    }
    void NewContentStamp() const;
    // The content is about to change: its version is spent, and a frame that waits on it is
    // put down first.
    void Changing() {
        m_stale = true;
        engine_detail::WillChange(m_mark);
    }
    // A direct write or read of the pixels from outside the drawables.
    void Touch() {
        Changing();
        if (m_tiles) m_tiles->DirectWrite();
    }
    void Settle() const {
        if (m_tiles) m_tiles->Settle();
    }

    WPixel* m_pixels = nullptr;
    ZeroedArray<WPixel> m_store;
    ZeroedArray<uint8_t> m_cover;
    int m_width = 0;
    int m_height = 0;
    int m_posX = 0;
    int m_posY = 0;
    int m_originX = 0;
    int m_originY = 0;
    int m_change = 1;
    int m_resetValue = 0;
    int m_clipLeft = 0, m_clipTop = 0, m_clipRight = 0, m_clipBottom = 0;
    bool m_changed = false;
    bool m_complete = false;
    mutable bool m_stale = true;
    mutable uint64_t m_stamp = 0;
    mutable WSourceMark m_mark;
    mutable std::unique_ptr<engine_detail::FrameTiles> m_tiles;
    // The content as it was when its stamp was given, for a small canvas seen changing.
    mutable std::unique_ptr<std::vector<uint8_t>> m_stampedContent;
    // The last change between two stamps and the box it lies in (m_deltaFrom 0: none known).
    mutable uint64_t m_deltaFrom = 0, m_deltaTo = 0;
    mutable int m_delta[4] = {0, 0, 0, 0};
};
