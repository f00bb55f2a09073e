/*
 * Fills, decodes, cuts, copies and draws 16-bit RGB565 bitmaps, either plain or with a separate
 * 8-bit alpha channel. Pictures enter through SDL_image or the TGA reader, and both size the
 * storage through Create only after decoding has succeeded, so rejected input leaves the old
 * picture in place. Drawing takes two routes that test the same conditions: DrawFunc paints at
 * once through DrawAt, while Describe records the draw for someone else to carry out. Code that
 * rewrites existing pixels calls Changing first, and code that reads a bitmap as a draw source
 * calls SettleAsSource first.
 */
#include "platform/engine/bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/engine/compose.h"

namespace {
// Cuts of at most this many pixels keep their storage when cut again at the same size (a
// larger one is made anew, whose fresh pages cost nothing until drawn on).
constexpr size_t kReusedCutPixels = size_t(16) << 10;

// Sets n pixels to one value: a byte fill when its two bytes are alike (black, white), else
// four pixels a store. A plain loop over 16-bit pixels stays one pixel a store, and bitmaps
// cleared every frame (the minimap's work image) are large.
void FillPixels(WPixel* p, size_t n, WPixel pixel) {
    // Black 0x0000 and white 0xFFFF pass this test, as does any value such as 0x2121; memset can
    // only repeat a single byte.
    if ((pixel & 0xFF) == (pixel >> 8)) {
        std::memset(p, pixel & 0xFF, n * sizeof(WPixel));
        return;
    }
    // The multiplication copies the pixel into four 16-bit lanes without carries: 0xF800 becomes
    // 0xF800F800F800F800. The second loop writes the up to three pixels left over.
    const uint64_t four = uint64_t(pixel) * 0x0001000100010001ull;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) std::memcpy(p + i, &four, sizeof four);
    for (; i < n; ++i) p[i] = pixel;
}
}  // namespace

void WBitmap::Clear(WPixel pixel) {
    if (!m_pixels) return;
    Changing();
    FillPixels(m_store.data(), m_store.size(), pixel);
    // The cover bytes go back to zero along with the pixels, so a cleared bitmap counts as not yet
    // drawn on, whatever colour it was filled with.
    std::fill(m_cover.begin(), m_cover.end(), uint8_t(0));
    m_complete = false;
}

bool WBitmap::Load(const void* bytes, size_t size) {
    // SDL takes the length as an int, so a larger size would turn negative in the cast below.
    if (!bytes || size == 0 || size > size_t(INT32_MAX)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    if (!rw) return false;
    // The 1 makes SDL_image close the stream itself, on failure too, so rw must not be freed here.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return false;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB565, 0);
    SDL_FreeSurface(loaded);
    if (!conv) return false;
    bool ok = Create(conv->w, conv->h);
    if (ok) {
        SDL_LockSurface(conv);
        // Rows are copied one at a time because the surface's pitch may include padding beyond two
        // bytes per pixel.
        for (int y = 0; y < conv->h; ++y)
            std::memcpy(Row(y), static_cast<const uint8_t*>(conv->pixels) + size_t(y) * conv->pitch, size_t(conv->w) * 2);
        SDL_UnlockSurface(conv);
    }
    SDL_FreeSurface(conv);
    return ok;
}

void WBitmap::DrawFunc(WCanvas& canvas, int x, int y, int mode) {
    if (!m_pixels || !canvas.IsValid()) return;
    unsigned alpha = engine_detail::ModeAlpha(mode, m_userData);
    if (alpha == 0) return;
    DrawAt(canvas, x, y, alpha, mode == kDrawColourKey);
}

namespace {
// The description of a draw of a bitmap (plain or with alpha) at (x, y).
WDescribed DescribeBitmap(engine_detail::TileDraw& draw, const WBitmap& b, engine_detail::DrawKind kind, int x, int y,
                          int mode, WSourceMark& mark) {
    if (!b.IsValid()) return WDescribed::kNothing;
    const unsigned alpha = engine_detail::ModeAlpha(mode, b.GetUserData());
    if (alpha == 0) return WDescribed::kNothing;
    engine_detail::DrawKey& k = engine_detail::DescribeAs(draw, kind, x, y, x, y, x + b.GetW(), y + b.GetH(), alpha);
    k.source = b.ContentStamp();
    k.key = mode == kDrawColourKey;
    draw.object = &b;
    draw.mark = &mark;
    return WDescribed::kDescribed;
}
}  // namespace

WDescribed WBitmap::Describe(engine_detail::TileDraw& draw, const WCanvas&, int x, int y, int mode) {
    return DescribeBitmap(draw, *this, engine_detail::DrawKind::kBitmap, x, y, mode, m_mark);
}

void WBitmap::DrawAt(WCanvas& canvas, int x, int y, unsigned alpha, bool key) const {
    if (!m_pixels || !canvas.IsValid()) return;
    SettleAsSource();
    canvas.BeginDraw();
    engine_detail::RowBatch rows(canvas, alpha, key);
    // Only rows inside the clip are visited. With y = -5 and a clip top of 0, drawing starts at
    // source row 5; a bitmap wholly outside gives end <= first and the loop does not run.
    const int first = std::max(0, canvas.ClipTop() - y), end = std::min(m_height, canvas.ClipBottom() - y);
    for (int row = first; row < end; ++row) rows.AddPixels(x, y + row, SourceRow(row), m_width);
}

// The caller owns the returned object. Pixels are copied as one block, two bytes each, and the
// user data that feeds ModeAlpha goes with them.
WObject* WBitmap::Duplicate() const {
    auto* copy = new WBitmap(m_width, m_height);
    if (m_pixels && copy->Pixels()) std::memcpy(copy->Pixels(), m_pixels, size_t(m_width) * m_height * 2);
    copy->SetUserData(m_userData);
    return copy;
}

// A new channel starts at zero, fully transparent, until it is filled. On failure the channel is
// emptied so that no stale alpha stays behind.
bool WAlphaBitmap::Create(int width, int height) {
    if (!WCanvas::Create(width, height)) {
        m_alpha.clear();
        return false;
    }
    m_alpha.assign(size_t(width) * height, 0);
    return true;
}

bool WAlphaBitmap::Create(const WAlphaBitmap& source, int x, int y, int width, int height) {
    // Cutting from itself would clear the pixels before they are read, so the cut goes through a
    // temporary. The second call has a different source and does not come back here.
    if (&source == this) {
        WAlphaBitmap copy;
        if (!copy.Create(source, x, y, width, height)) return false;
        return Create(copy, 0, 0, width, height);
    }
    // A gauge cut again every frame at the same size keeps its small storage, cleared as a new
    // bitmap's is; any other size is made anew.
    const size_t count = size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0);
    // Reuse needs all three buffers at the exact size and m_pixels pointing at this bitmap's own
    // store. A 128 x 128 cut, 16384 pixels, is the largest square that qualifies.
    if (count > 0 && count <= kReusedCutPixels && width == m_width && height == m_height && m_pixels == m_store.data() &&
        m_store.size() == count && m_cover.size() == count && m_alpha.size() == count) {
        Changing();
        std::memset(m_store.data(), 0, count * sizeof(WPixel));
        std::memset(m_cover.data(), 0, count);
        std::memset(m_alpha.data(), 0, count);
        m_posX = m_posY = 0;
        m_complete = false;
    } else if (!Create(width, height)) {
        return false;
    }
    // The columns that lie inside the source, row by row.
    const int64_t first = std::max<int64_t>(0, -int64_t(x));
    // With x = -3, width 10 and a source 5 wide, first is 3 and last is 8, so source columns 0 to
    // 4 land in columns 3 to 7. The rest stays zero and transparent. The 64-bit arithmetic keeps
    // extreme offsets from overflowing.
    const int64_t last = std::min<int64_t>(width, int64_t(source.GetW()) - x);
    for (int row = 0; row < height && first < last; ++row) {
        const int64_t sy = int64_t(y) + row;
        if (sy < 0 || sy >= source.GetH()) continue;
        const size_t n = size_t(last - first);
        std::memcpy(Row(row) + first, source.Row(int(sy)) + (x + first), n * sizeof(WPixel));
        std::memcpy(ChannelLine(row) + first, source.ChannelLine(int(sy)) + (x + first), n);
    }
    m_userData = source.GetUserData();
    return true;
}

// Accepts true-colour TGA without a colour map, uncompressed (type 2) or run-length (type 10), at
// 16, 24 or 32 bits. Header numbers are little-endian, and the pixels follow the 18-byte header
// and the id field.
bool WAlphaBitmap::LoadTGA(const void* bytes, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (!p || size < 18) return false;
    size_t idLength = p[0];
    int colourMapType = p[1], imageType = p[2];
    int width = p[12] | p[13] << 8, height = p[14] | p[15] << 8;
    int depth = p[16], descriptor = p[17];
    if (colourMapType != 0 || (imageType != 2 && imageType != 10)) return false;
    if (depth != 16 && depth != 24 && depth != 32) return false;
    if (width <= 0 || height <= 0) return false;
    size_t bpp = size_t(depth) / 8;
    size_t pos = 18 + idLength;
    if (pos > size) return false;
    size_t count = size_t(width) * height;
    // An uncompressed picture is read where it lies; a run-length one is unpacked first.
    std::vector<uint8_t> unpacked;
    const uint8_t* raw = nullptr;
    if (imageType == 2) {
        // Dividing the remaining bytes avoids a product that could overflow; the check on pos
        // above keeps the subtraction from wrapping.
        if ((size - pos) / bpp < count) return false;
        raw = p + pos;
    } else {
        // Run-length packets: a header byte, then one pixel repeated or n literal pixels.
        unpacked.resize(count * bpp);
        size_t out = 0;
        while (out < count) {
            if (pos >= size) return false;
            uint8_t head = p[pos++];
            // The low seven bits hold the count less one: 0x83 repeats one pixel four times, 0x03
            // is followed by four literal pixels. Packets may run across row ends, but one that
            // passes the end of the picture is refused.
            size_t n = size_t(head & 0x7F) + 1;
            if (n > count - out) return false;
            if (head & 0x80) {
                if (size - pos < bpp) return false;
                for (size_t i = 0; i < n; ++i) std::memcpy(&unpacked[(out + i) * bpp], p + pos, bpp);
                pos += bpp;
            } else {
                if ((size - pos) / bpp < n) return false;
                std::memcpy(&unpacked[out * bpp], p + pos, n * bpp);
                pos += n * bpp;
            }
            out += n;
        }
        raw = unpacked.data();
    }
    if (!Create(width, height)) return false;
    bool topDown = (descriptor & 0x20) != 0;
    bool rightToLeft = (descriptor & 0x10) != 0;
    const bool noAlphaBits = (descriptor & 0x0F) == 0;
    for (int row = 0; row < height; ++row) {
        // TGA rows run bottom to top unless the descriptor says otherwise, so in a picture 10 high
        // the first stored row goes to row 9.
        int dy = topDown ? row : height - 1 - row;
        WPixel* pixels = Row(dy);
        uint8_t* alphas = ChannelLine(dy);
        const uint8_t* px = raw + size_t(row) * width * bpp;
        for (int col = 0; col < width; ++col, px += bpp) {
            int dx = rightToLeft ? width - 1 - col : col;
            uint8_t r, g, b, a = 255;
            if (depth == 16) {
                unsigned v = px[0] | px[1] << 8;
                // Five-bit channels are widened by a shift, so the full value 31 becomes 248. The
                // top bit is the alpha, used only when the descriptor declares alpha bits;
                // otherwise the pixel is opaque.
                b = uint8_t((v & 0x1F) << 3);
                g = uint8_t(((v >> 5) & 0x1F) << 3);
                r = uint8_t(((v >> 10) & 0x1F) << 3);
                a = (v & 0x8000) || noAlphaBits ? 255 : 0;
            } else {
                b = px[0];
                g = px[1];
                r = px[2];
                // 24-bit pixels have no fourth byte and keep the initial alpha of 255.
                if (depth == 32) a = px[3];
            }
            pixels[dx] = RgbTo565(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
            alphas[dx] = a;
        }
    }
    return true;
}

void WAlphaBitmap::DrawFunc(WCanvas& canvas, int x, int y, int mode) {
    if (!m_pixels || !canvas.IsValid()) return;
    unsigned user = engine_detail::ModeAlpha(mode, m_userData);
    if (user == 0) return;
    DrawAt(canvas, x, y, user, mode == kDrawColourKey);
}

WDescribed WAlphaBitmap::Describe(engine_detail::TileDraw& draw, const WCanvas&, int x, int y, int mode) {
    return DescribeBitmap(draw, *this, engine_detail::DrawKind::kAlphaBitmap, x, y, mode, m_mark);
}

void WAlphaBitmap::DrawAt(WCanvas& canvas, int x, int y, unsigned user, bool key) const {
    if (!m_pixels || !canvas.IsValid()) return;
    SettleAsSource();
    canvas.BeginDraw();
    // A picture loaded through the plain bitmap loader has no channel: it is opaque.
    bool hasAlpha = m_alpha.size() == size_t(m_width) * m_height;
    const int first = std::max(0, canvas.ClipTop() - y), end = std::min(m_height, canvas.ClipBottom() - y);
    for (int row = first; row < end; ++row) {
        int dx = x, n = m_width, skip;
        // ClipRun trims the row to the clip and reports in skip how many source pixels fell off
        // the left. The colour and alpha pointers must both advance by skip, or the channel would
        // slide against the picture.
        if (!canvas.ClipRun(dx, y + row, n, skip)) continue;
        size_t at = canvas.Index(dx, y + row);
        WPixel* d = canvas.TargetPixels() + at;
        uint8_t* dc = canvas.TargetCover() + at;
        const WPixel* s = SourceRow(row) + skip;
        // The channel and the bitmap-wide alpha are both passed to the span routine; without a
        // channel only the latter applies.
        if (hasAlpha) engine_detail::Spans().alphas(d, dc, s, ChannelLine(row) + skip, n, user, key);
        else engine_detail::Spans().pixels(d, dc, s, n, user, key);
    }
}

// Copies by cutting the whole area, which brings the channel and the user data along. The caller
// owns the result.
WObject* WAlphaBitmap::Duplicate() const {
    auto* copy = new WAlphaBitmap();
    copy->Create(*this, 0, 0, m_width, m_height);
    return copy;
}
