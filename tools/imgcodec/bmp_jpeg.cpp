/*
 * Turns an indexed picture into the bytes of a 24-bit BMP or a baseline JPEG, built whole in
 * memory. Both writers take colours from the standard palette through one lookup, so a picture's
 * own palette plays no part. The JPEG needs no cosine transform: each 8 x 8 block is reduced to
 * its mean, coded as a difference from the block before, and sent through a bit writer that
 * appends to the same buffer as the headers.
 */
#include "tools/imgcodec/bmp_jpeg.h"

#include <algorithm>
#include <cmath>

namespace imgcodec {

namespace {

// An engine run is looked up by bits 8 to 15 of its value, any other visible pixel by the low
// byte.
uint32_t RgbAt(const IndexedImage& image, int x, int y) {
    const int32_t v = image.At(x, y);
    if (v == kTransparent) return 0;
    return StandardRgb(IsEngineRun(v) ? (v >> 8) & 0xFF : v & 0xFF);
}

void Put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutBig16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// The entropy-coded bits, with a zero byte stuffed after every 0xFF.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}
    // Takes the lowest `count` bits, highest first; up to seven bits wait in m_byte for later
    // calls to fill it.
    void Put(uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = uint8_t(m_byte << 1 | ((bits >> i) & 1));
            if (++m_count == 8) Flush();
        }
    }
    // Pads the last byte with ones. It must run before the end marker is appended, or the waiting
    // bits would be lost.
    void Finish() {
        while (m_count != 0) Put(1, 1);
    }

private:
    void Flush() {
        m_out.push_back(m_byte);
        if (m_byte == 0xFF) m_out.push_back(0);
        m_byte = 0;
        m_count = 0;
    }
    std::vector<uint8_t>& m_out;
    uint8_t m_byte = 0;
    int m_count = 0;
};

// The DC table: the usual luminance code lengths for the categories 0..11, codes made
// canonically. The AC table holds the end-of-block code alone.
constexpr uint8_t kDcBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};

struct Code { uint16_t bits; int length; };

// Codes of one length count upwards, and the next length goes on from the following code shifted
// left: category 0 gets 00, categories 1 to 5 get 010 to 110, category 6 gets 1110, up to nine
// bits for category 11.
void DcCodes(Code codes[12]) {
    uint16_t code = 0;
    int symbol = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < kDcBits[length - 1]; ++i) codes[symbol++] = {code++, length};
        code = uint16_t(code << 1);
    }
}

}  // namespace

std::vector<uint8_t> WriteBmp(const IndexedImage& image) {
    const int w = image.Width(), h = image.Height();
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, stored as 16.
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> out;
    out.reserve(54 + size_t(stride) * size_t(h));
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(54 + stride * h));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, uint32_t(w));
    Put32(out, uint32_t(h));   // rows bottom-up
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t rgb = RgbAt(image, x, y);
            out.push_back(uint8_t(rgb));
            out.push_back(uint8_t(rgb >> 8));
            out.push_back(uint8_t(rgb >> 16));
        }
        for (int pad = w * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> WriteJpeg(const IndexedImage& image) {
    const int w = std::max(8, image.Width() / 8 * 8), h = std::max(8, image.Height() / 8 * 8);
    std::vector<uint8_t> out = {0xFF, 0xD8};
    // One quantisation table of ones.
    out.insert(out.end(), {0xFF, 0xDB, 0, 67, 0});
    out.insert(out.end(), 64, uint8_t(1));
    // Baseline frame, three components at full resolution, all with table 0.
    out.insert(out.end(), {0xFF, 0xC0, 0, 17, 8});
    PutBig16(out, unsigned(h));
    PutBig16(out, unsigned(w));
    out.insert(out.end(), {3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
    // The DC table (categories 0..11) and the AC table (end of block only).
    out.insert(out.end(), {0xFF, 0xC4, 0, 31, 0x00});
    out.insert(out.end(), kDcBits, kDcBits + 16);
    for (int s = 0; s < 12; ++s) out.push_back(uint8_t(s));
    out.insert(out.end(), {0xFF, 0xC4, 0, 20, 0x10, 1});
    out.insert(out.end(), 15, uint8_t(0));
    out.push_back(0x00);
    out.insert(out.end(), {0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0});

    Code dc[12];
    DcCodes(dc);
    BitWriter bits(out);
    int previous[3] = {0, 0, 0};
    for (int by = 0; by < h; by += 8)
        for (int bx = 0; bx < w; bx += 8) {
            double sum[3] = {0, 0, 0};
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    // Points outside occur only when a side is under 8 pixels; they count as
                    // black.
                    const uint32_t rgb = x < image.Width() && y < image.Height() ? RgbAt(image, x, y) : 0;
                    const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
                    sum[0] += 0.299 * r + 0.587 * g + 0.114 * b;
                    sum[1] += -0.168736 * r - 0.331264 * g + 0.5 * b + 128;
                    sum[2] += 0.5 * r - 0.418688 * g - 0.081312 * b + 128;
                }
            for (int c = 0; c < 3; ++c) {
                // A flat block's only coefficient: 8 x (mean - 128).
                const int value = std::clamp(int(std::lround(8 * (sum[c] / 64 - 128))), -1024, 1016);
                // A mean of 0 gives -1024 and one of 255 gives 1016, so a difference is at most
                // 2040 either way. That fits 11 bits, the last category in the table.
                const int diff = value - previous[c];
                previous[c] = value;
                int magnitude = diff < 0 ? -diff : diff, category = 0;
                while (magnitude) {
                    ++category;
                    magnitude >>= 1;
                }
                bits.Put(dc[category].bits, dc[category].length);
                // A negative difference is sent less one: 5 is category 3 with bits 101, -3 is
                // category 2 with bits 00.
                if (category) bits.Put(uint32_t(diff < 0 ? diff - 1 : diff) & ((1u << category) - 1), category);
                bits.Put(0, 1);   // end of block
            }
        }
    bits.Finish();
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

}  // namespace imgcodec
