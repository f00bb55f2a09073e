/*
 * Composes 5-6-5 pictures front to back into a pixel array with a coverage array beside it, and
 * keeps version stamps that change with the content. Draw hands an object to the tile recorder if
 * a window presents the canvas, and otherwise to the object's DrawFunc, which for a canvas used as
 * source ends in DrawWithin. Clear closes a frame and sets the finished flag, which decides
 * whether coverage still counts when the canvas is read as a source. Writers announce themselves
 * through Changing, BeginDraw or Touch before altering pixels, so that frames still waiting on the
 * old content are put down first.
 */
#include "platform/engine/canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/compose.h"

namespace {
// Largest side accepted for a canvas or bitmap: keeps width * height far from overflow.
constexpr int kMaxSide = 16384;
// Canvases of at most this many pixels are compared with their content when their stamp is
// asked again after a change (see ContentStamp); larger ones get a new stamp at every change.
constexpr size_t kComparedPixels = size_t(1) << 16;
}  // namespace

WCanvas::WCanvas() = default;

// A size that Create refuses leaves a canvas without pixels, which IsValid reports as false.
WCanvas::WCanvas(int width, int height) { Create(width, height); }

WCanvas::~WCanvas() {
    // Comes before the members are destroyed, because a waiting frame of another canvas may still
    // read these pixels.
    Changing();
    if (m_tiles) m_tiles->Drop();
}

bool WCanvas::Create(int width, int height) {
    Changing();
    if (m_tiles) {
        m_tiles->Drop();
        m_tiles.reset();
    }
    // A refused size does not keep the old picture: Destroy leaves the canvas empty. The largest
    // accepted size, 16384 x 16384, gives 268435456 pixels, which fits an int.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Destroy();
        return false;
    }
    m_width = width;
    m_height = height;
    // If either array cannot be had, Destroy releases both, so pixels and coverage exist together
    // or not at all.
    if (!m_store.Allocate(size_t(width) * height) || !m_cover.Allocate(size_t(width) * height)) {
        Destroy();
        return false;
    }
    m_pixels = m_store.data();
    m_posX = m_posY = 0;
    m_complete = false;
    ClipWhole();
    return true;
}

void WCanvas::Destroy() {
    Changing();
    if (m_tiles) {
        m_tiles->Drop();
        m_tiles.reset();
    }
    m_store.Reset();
    m_cover.Reset();
    m_pixels = nullptr;
    m_width = m_height = 0;
    ClipWhole();
}

void WCanvas::Draw(WObject& object, int mode) {
    // A canvas drawn onto itself would be source and target at once, so that draw is ignored.
    if (!m_pixels || &object == this) return;
    // A recorded draw is finished here and composed later; when Record declines, the object draws
    // at once.
    if (m_tiles && m_tiles->Record(object, m_posX, m_posY, mode)) return;
    object.DrawFunc(*this, m_posX, m_posY, mode);
}

void WCanvas::DrawFunc(WCanvas& canvas, int x, int y, int mode) {
    DrawWithin(canvas, x, y, engine_detail::ModeAlpha(mode, m_userData), mode == kDrawColourKey, 0, 0, canvas.GetW(),
               canvas.GetH());
}

// The rectangle is in the target's coordinates, while the picture's corner comes from the target's
// set position, so the rectangle can cut a piece out of the middle of the picture.
void WCanvas::DrawOn(WCanvas& canvas, int mode, int left, int top, int width, int height) const {
    if (!m_pixels || !canvas.IsValid() || &canvas == this) return;
    const int x = canvas.GetPosX(), y = canvas.GetPosY();
    if (engine_detail::FrameTiles* tiles = canvas.Tiles()) {
        tiles->RecordPart(*this, x, y, mode, left, top, left + width, top + height);
        return;
    }
    DrawWithin(canvas, x, y, engine_detail::ModeAlpha(mode, m_userData), mode == kDrawColourKey, left, top,
               left + width, top + height);
}

WDescribed WCanvas::Describe(engine_detail::TileDraw& draw, const WCanvas& canvas, int x, int y, int mode) {
    if (!m_pixels) return WDescribed::kNothing;
    const unsigned alpha = engine_detail::ModeAlpha(mode, m_userData);
    if (alpha == 0) return WDescribed::kNothing;
    engine_detail::DrawKey& k =
        engine_detail::DescribeAs(draw, engine_detail::DrawKind::kCanvas, x, y, x, y, x + m_width, y + m_height, alpha);
    // The stamp stands for the source's content in the key, so a source redrawn to the same
    // picture can give the same key again.
    k.source = ContentStamp();
    k.key = mode == kDrawColourKey;
    draw.object = static_cast<const WCanvas*>(this);
    draw.mark = &m_mark;
    return WDescribed::kDescribed;
}

void WCanvas::DrawWithin(WCanvas& canvas, int x, int y, unsigned alpha, bool key, int left, int top, int right,
                         int bottom) const {
    if (!m_pixels || !canvas.IsValid()) return;
    // The source's own waiting draws must be in its pixels before its finished flag and rows are
    // read.
    SettleAsSource();
    canvas.BeginDraw();
    left = std::max(left, canvas.ClipLeft()), top = std::max(top, canvas.ClipTop());
    right = std::min(right, canvas.ClipRight()), bottom = std::min(bottom, canvas.ClipBottom());
    // This canvas's rows and columns that land inside the rectangle.
    const int firstRow = std::max(0, top - y), endRow = std::min(m_height, bottom - y);
    // A 100 wide source at x = -30, limited to columns 0 to 80 of the target, gives firstColumn 30
    // and endColumn 100: 70 columns, landing at 0 to 69.
    const int firstColumn = std::max(0, left - x), endColumn = std::min(m_width, right - x);
    if (firstColumn >= endColumn) return;
    const int columns = endColumn - firstColumn;
    // Clear leaves coverage at zero, so a finished source is copied as opaque pixels without
    // looking at its coverage.
    if (m_complete) {
        if (alpha == 0) return;
        engine_detail::RowBatch rows(canvas, alpha, key);
        for (int row = firstRow; row < endRow; ++row)
            rows.AddPixels(x + firstColumn, y + row, SourceRow(row) + firstColumn, columns);
        return;
    }
    for (int row = firstRow; row < endRow; ++row) {
        // Unfinished canvas: carry its own coverage along, scaled by the draw's alpha.
        int dx = x + firstColumn, n = columns, skip;
        if (!canvas.ClipRun(dx, y + row, n, skip)) continue;
        size_t at = canvas.Index(dx, y + row);
        WPixel* d = canvas.TargetPixels() + at;
        uint8_t* dc = canvas.TargetCover() + at;
        const WPixel* s = SourceRow(row) + firstColumn + skip;
        const uint8_t* sc = SourceCover(row) + firstColumn + skip;
        for (int i = 0; i < n; ++i) {
            if (sc[i] == 0 || (key && s[i] == kColourKey)) continue;
            if (alpha >= 255) {
                PutPremultiplied(d[i], dc[i], s[i], sc[i]);
            } else {
                // Scale premultiplied colour and coverage by the draw's alpha.
                WPixel p = s[i];
                // Colour is already multiplied by coverage, so both shrink by the same factor.
                // With alpha 128, red 31 becomes 15 and coverage 255 becomes 128. Alpha 0 gives
                // coverage 0, which PutPremultiplied ignores.
                unsigned r = Div255((p >> 11) * alpha), g = Div255(((p >> 5) & 0x3F) * alpha),
                         b = Div255((p & 0x1F) * alpha);
                PutPremultiplied(d[i], dc[i], WPixel(r << 11 | g << 5 | b), Div255(sc[i] * alpha));
            }
        }
    }
}

void WCanvas::Clear(WPixel background) {
    if (!m_pixels) return;
    Changing();
    if (m_tiles) {
        m_tiles->EndFrame(background);
    } else {
        engine_detail::Spans().finish(m_pixels, m_cover.data(), size_t(m_width) * m_height, background);
    }
    // From here the pixels count as finished although nothing is covered; the next BeginDraw takes
    // the flag back.
    m_complete = true;
    m_changed = false;
    m_wholeChanged = 0;
}

void WCanvas::Reset(int value) {
    m_resetValue = value;
    if (m_pixels) {
        // Has to precede the zeroing, since frames that wait on the old pixels must be put down
        // while those still exist.
        Touch();
        // Zero pages again: a canvas that is never drawn on costs nothing.
        m_store.ZeroAgain();
        m_cover.ZeroAgain();
    }
    m_complete = false;
    m_posX = m_posY = 0;
    AllChange();
}

void WCanvas::SetOvlRect(int width, int height) {
    if (!m_pixels) return;
    if (m_tiles) {
        m_tiles->RecordCover(m_posX, m_posY, width, height);
        return;
    }
    BeginDraw();
    for (int row = 0; row < height; ++row) {
        int x = m_posX, n = width, skip;
        if (!ClipRun(x, m_posY + row, n, skip)) continue;
        // Colour is left alone: at coverage 255 later draws add nothing, so each pixel here keeps
        // what it already held until the frame ends.
        std::memset(m_cover.data() + Index(x, m_posY + row), 255, size_t(n));
    }
}

bool WCanvas::TakePresentChanges(const WWindow* by, int left, int top, int right, int bottom, std::vector<int>* rects) const {
    if (!m_pixels) return false;
    if (!m_tiles) {
        // From the next frame on, this canvas's frames are put down by tiles.
        m_tiles = std::make_unique<engine_detail::FrameTiles>(const_cast<WCanvas&>(*this));
        // No earlier tiled frame exists to compare with, so the first call reports false and
        // leaves rects untouched.
        return false;
    }
    return m_tiles->TakeChanges(by, left, top, right, bottom, rects);
}

void WCanvas::Blit2DC(void* dest, int width, int height, int pitchBytes) const {
    if (!dest || width <= 0 || height <= 0) return;
    Settle();
    for (int row = 0; row < height; ++row) {
        WPixel* out = reinterpret_cast<WPixel*>(static_cast<uint8_t*>(dest) + size_t(row) * pitchBytes);
        // Origin and set position add up: origin 10, position 5 and row 2 read canvas row 17.
        int sy = m_originY + m_posY + row;
        for (int col = 0; col < width; ++col) {
            int sx = m_originX + m_posX + col;
            out[col] = (m_pixels && sx >= 0 && sy >= 0 && sx < m_width && sy < m_height) ? m_pixels[Index(sx, sy)] : 0;
        }
    }
}

void WCanvas::NewContentStamp() const {
    m_stale = false;
    const size_t pixels = size_t(m_width) * size_t(m_height);
    // The first stamp is given without a copy. The second request after a change stores one, and
    // from the third on there is something to compare. 256 x 256 pixels is still small enough.
    if (m_stamp == 0 || !m_pixels || pixels > kComparedPixels) {
        m_stamp = engine_detail::NewStamp();
        m_stampedContent.reset();
        m_deltaFrom = 0;
        return;
    }
    // The content: the pixels, the coverage of an unfinished canvas, what the kind adds and the
    // finished flag.
    size_t extraBytes = 0;
    const uint8_t* extra = ExtraContent(&extraBytes);
    const size_t coverBytes = m_complete ? 0 : pixels;
    // Laid out as pixels, coverage, extra bytes, flag. An unfinished 100 x 50 picture with an
    // alpha channel takes 10000 + 5000 + 5000 + 1 = 20001 bytes, a finished one 15001.
    const size_t bytes = pixels * sizeof(WPixel) + coverBytes + extraBytes + 1;
    std::vector<uint8_t>* kept = m_stampedContent.get();
    // The offsets below hold for the kept copy just when its length and finished flag match the
    // present ones.
    if (kept && kept->size() == bytes && kept->back() == uint8_t(m_complete)) {
        // Compared row by row, with the box of what differs (where the kind's bytes go with
        // the pixels one for one, they count too).
        const WPixel* keptPixels = reinterpret_cast<const WPixel*>(kept->data());
        const uint8_t* keptCover = kept->data() + pixels * sizeof(WPixel);
        const uint8_t* keptExtra = keptCover + coverBytes;
        const bool extraByPixel = extraBytes == pixels;
        const size_t w = size_t(m_width);
        auto pixelDiffers = [&](size_t at) {
            return keptPixels[at] != m_pixels[at] || (coverBytes && keptCover[at] != m_cover[at]) ||
                   (extraByPixel && keptExtra[at] != extra[at]);
        };
        int top = -1, bottom = 0, left = m_width, right = 0;
        for (int y = 0; y < m_height; ++y) {
            const size_t row = size_t(y) * w;
            if (std::memcmp(keptPixels + row, m_pixels + row, w * sizeof(WPixel)) == 0 &&
                (coverBytes == 0 || std::memcmp(keptCover + row, m_cover.data() + row, w) == 0) &&
                (!extraByPixel || std::memcmp(keptExtra + row, extra + row, w) == 0))
                continue;
            if (top < 0) top = y;
            bottom = y + 1;
            // The two scans need no bound: the row is known to differ, and pixelDiffers tests the
            // same arrays as the memcmp calls above.
            int first = 0, last = m_width - 1;
            while (!pixelDiffers(row + size_t(first))) ++first;
            while (!pixelDiffers(row + size_t(last))) --last;
            // Right and bottom are exclusive. Differences in columns 12-20 of row 3 and 15-30 of
            // row 5 give the box 12, 3, 31, 6.
            left = std::min(left, first), right = std::max(right, last + 1);
        }
        const bool extraSame = extraByPixel || extraBytes == 0 || std::memcmp(keptExtra, extra, extraBytes) == 0;
        // The old stamp stays valid, and so do the kept copy and the last known box.
        if (top < 0 && extraSame) return;  // came out the same
        // What changed lies in the box (unless bytes of the kind that are not the pixels' did).
        m_deltaFrom = extraByPixel || extraBytes == 0 ? m_stamp : 0;
        // Top is still -1 if just the extra bytes differ; m_deltaFrom is 0 then, so the box is not
        // used.
        m_delta[0] = left, m_delta[1] = std::max(top, 0), m_delta[2] = right, m_delta[3] = bottom;
    } else {
        m_deltaFrom = 0;
    }
    if (!kept) {
        m_stampedContent = std::make_unique<std::vector<uint8_t>>();
        kept = m_stampedContent.get();
    }
    kept->resize(bytes);
    std::memcpy(kept->data(), m_pixels, pixels * sizeof(WPixel));
    if (coverBytes) std::memcpy(kept->data() + pixels * sizeof(WPixel), m_cover.data(), coverBytes);
    if (extraBytes) std::memcpy(kept->data() + pixels * sizeof(WPixel) + coverBytes, extra, extraBytes);
    kept->back() = uint8_t(m_complete);
    // Replaced last, because m_deltaFrom above had to take the old stamp.
    m_stamp = engine_detail::NewStamp();
    m_deltaTo = m_stamp;
}

bool WCanvas::StampDelta(uint64_t from, uint64_t to, int box[4]) const {
    // One step is remembered, so a caller that missed a stamp in between gets false and box stays
    // unwritten.
    if (m_deltaFrom == 0 || m_deltaFrom != from || m_deltaTo != to) return false;
    std::memcpy(box, m_delta, sizeof m_delta);
    return true;
}

WPixel WCanvas::GetPixel(int x, int y) const {
    // Outside the canvas the answer is 0, the same as for a black pixel.
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    Settle();
    return m_pixels[Index(x, y)];
}

// On a finished canvas 0 does not mean an empty pixel; IsComplete tells the two apart.
uint8_t WCanvas::GetCover(int x, int y) const {
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    Settle();
    return m_cover[Index(x, y)];
}
