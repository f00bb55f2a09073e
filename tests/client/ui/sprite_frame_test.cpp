// The sprite frame codec: checking, decoding and mirroring.
#include <gtest/gtest.h>

#include <memory>

#include "client/ui/sprite_frame.h"
#include "tools/imgcodec/encoder.h"

using namespace imgcodec;

namespace {

// A frame built by hand: header, one row table entry per row, the rows' code bytes.
Bytes HandFrame(int32_t xoff, int32_t yoff, int32_t width, const std::vector<Bytes>& rows) {
    Bytes f;
    // Fields are stored low byte first, so the casts keep a negative offset as its two's
    // complement pattern. Nothing is checked here, which lets the tests build damaged frames too.
    auto put = [&](uint32_t v) { for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i))); };
    put(uint32_t(xoff)); put(uint32_t(yoff)); put(uint32_t(width)); put(uint32_t(rows.size()));
    // Row starts count from the beginning of the frame, not from the end of the table. Two rows of
    // 7 and 1 bytes have their table at 16 to 23 and start at 24 and 31.
    uint32_t at = uint32_t(16 + 4 * rows.size());
    for (const Bytes& r : rows) { put(at); at += uint32_t(r.size()); }
    for (const Bytes& r : rows) f.insert(f.end(), r.begin(), r.end());
    return f;
}

// Owns the mirrored copy, which is released with delete[]. A null pointer means the mirror was
// refused, so tests check it before reading the bytes.
struct Mirrored {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
};

Mirrored Mirror(const Bytes& f) {
    Mirrored m;
    m.data.reset(MirrorSpriteFrame(f.data(), f.size(), &m.size));
    return m;
}

// Row `y`'s bytes of a frame, terminator included.
Bytes Row(const uint8_t* f, size_t size, int y) {
    // The table follows the 16-byte header with four bytes per row, so `y` must be below the
    // frame's height.
    const uint8_t* t = f + 16 + 4 * y;
    const uint32_t start = uint32_t(t[0] | t[1] << 8 | t[2] << 16 | t[3] << 24);
    Bytes row;
    for (size_t i = start; i < size; ++i) {
        row.push_back(f[i]);
        if (f[i] == 0) break;
        const SpriteCode k = ClassifySpriteCode(f[i]);
        // A literal code keeps its count in the low six bits: 0x43 is followed by three index
        // bytes. Data bytes are copied along with their code, so an index of 0 among them is not
        // taken for the row's terminator.
        size_t data = k == SpriteCode::Literal ? (f[i] & 0x3F) : k == SpriteCode::Run || k == SpriteCode::EnginePixel ? 1
                      : k == SpriteCode::EngineRun ? 2 : 0;
        for (; data > 0; --data) row.push_back(f[++i]);
    }
    return row;
}

// A failed decode marks the test as failed but does not stop it. The header is handed out only
// when the caller passes `h`.
std::vector<SpriteFramePixel> Pixels(const uint8_t* f, size_t size, SpriteFrameHeader* h = nullptr) {
    std::vector<SpriteFramePixel> px;
    SpriteFrameHeader tmp;
    EXPECT_TRUE(DecodeSpriteFrame(f, size, h ? h : &tmp, &px));
    return px;
}

// Compares the flat pixel lists only. Frames of different shape but equal area could match, so
// width and height need checks of their own.
bool SamePixels(const std::vector<SpriteFramePixel>& a, const std::vector<SpriteFramePixel>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].a != b[i].a || a[i].b != b[i].b || a[i].c != b[i].c) return false;
    return true;
}

}  // namespace

TEST(SpriteFrame, EncodedArtDecodesToTheSamePixelsWithEveryCodeForm) {
    IndexedImage img(40, 6);
    // Covers x 3 to 32, which leaves transparent pixels at both ends of every row.
    img.FillRect(3, 0, 30, 6, kRed);         // runs
    img.Set(5, 1, kWhite);                    // literal inside a run
    img.Set(6, 1, kBlue);
    img.Set(20, 2, EnginePixel(17, kGreen));  // engine one-pixel form
    img.FillRect(8, 4, 5, 1, EngineRun(kBlack, 128));
    const Bytes f = EncodeFrame(img, {7, 9});
    SpriteFrameHeader h;
    const auto px = Pixels(f.data(), f.size(), &h);
    EXPECT_EQ(h.offsetX, 7);
    EXPECT_EQ(h.offsetY, 9);
    EXPECT_EQ(h.width, 40);
    EXPECT_EQ(h.height, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 40; ++x) {
            // Pixels come row by row without gaps: (5, 1) is element 45 in a frame 40 wide.
            const SpriteFramePixel& p = px[size_t(y * 40 + x)];
            const int32_t v = img.At(x, y);
            // The special values are sorted out first, and only what remains is compared as a
            // plain palette index.
            if (v == kTransparent) EXPECT_EQ(p.kind, SpriteFramePixel::Transparent);
            else if (IsEnginePixel(v)) { EXPECT_EQ(p.kind, SpriteFramePixel::EnginePixel); EXPECT_EQ(p.a, 17); EXPECT_EQ(p.b, kGreen); }
            else if (IsEngineRun(v)) { EXPECT_EQ(p.kind, SpriteFramePixel::EngineRun); EXPECT_EQ(p.b, kBlack); EXPECT_EQ(p.c, 128); }
            else { EXPECT_EQ(p.kind, SpriteFramePixel::Index); EXPECT_EQ(p.a, v) << x << "," << y; }
        }
}

TEST(SpriteFrame, MirrorMovesTheAnchorAndKeepsYAndSize) {
    IndexedImage img(40, 3);
    img.FillRect(2, 0, 10, 3, kBlue);
    const Bytes f = EncodeFrame(img, {10, 4});
    Mirrored m = Mirror(f);
    ASSERT_TRUE(m.data);
    SpriteFrameHeader h;
    const auto px = Pixels(m.data.get(), m.size, &h);
    // The new x offset is the width minus the old one: 40 - 10 = 30. The y offset stays as it was.
    EXPECT_EQ(h.offsetX, 30);
    EXPECT_EQ(h.offsetY, 4);
    EXPECT_EQ(h.width, 40);
    EXPECT_EQ(h.height, 3);
    // The expected frame is encoded twice, once for its pointer and once for its size. Both
    // temporaries live until the whole expression ends, so the pointer stays valid while Pixels
    // reads it.
    EXPECT_TRUE(SamePixels(px, Pixels(EncodeFrame(img.Mirrored(), {30, 4}).data(),
                                      EncodeFrame(img.Mirrored(), {30, 4}).size())));
}

TEST(SpriteFrame, MirroringTwiceGivesThePixelsAndOffsetBack) {
    IndexedImage img(70, 4);
    img.FillRect(5, 0, 20, 4, kGreen);
    img.Text(6, 0, "AB", kWhite);
    img.Set(30, 2, EnginePixel(3, kRed));
    img.FillRect(33, 3, 4, 1, EngineRun(kBlack, 90));
    FrameOptions opt;
    opt.offsetX = 10;
    opt.explicitTail = true;  // the tail is written out, so mirroring twice drops it
    const Bytes f = EncodeFrame(img, opt);
    Mirrored once = Mirror(f);
    ASSERT_TRUE(once.data);
    // The second mirror reads from a temporary copy, but its result is a separate buffer that
    // outlives it.
    Mirrored twice = Mirror(Bytes(once.data.get(), once.data.get() + once.size));
    ASSERT_TRUE(twice.data);
    SpriteFrameHeader h;
    EXPECT_TRUE(SamePixels(Pixels(twice.data.get(), twice.size, &h), Pixels(f.data(), f.size())));
    // The offset goes from 10 to 70 - 10 = 60 and back to 70 - 60 = 10. The header was filled by
    // the Pixels call just above.
    EXPECT_EQ(h.offsetX, 10);
    // The code sequence differs: the leading transparent code moved out, the rest is explicit.
    EXPECT_NE(Row(twice.data.get(), twice.size, 0), Row(f.data(), f.size(), 0));
}

TEST(SpriteFrame, MirroredRowCodes) {
    // Transparent codes are 0xC0 plus a length, split at 61 pixels, so 62 becomes 0xFD and 0xC1.
    // Pixels the input row leaves uncovered at its end come first in the output. Literal bytes are
    // reversed inside their code, while the two data bytes of an engine run keep their order.
    struct Case {
        const char* what;
        int width;
        Bytes in;
        Bytes out;
    } cases[] = {
        // 130 uncovered pixels: two 61-pixel codes and the rest.
        {"long uncovered rest", 140, {0x8A, 5, 0}, {0xFD, 0xFD, 0xC8, 0x8A, 5, 0}},
        {"literal indices reversed", 3, {0x43, 1, 2, 3, 0}, {0x43, 3, 2, 1, 0}},
        {"leading transparency dropped", 10, {0xC4, 0x83, 7, 0}, {0xC3, 0x83, 7, 0}},
        {"codes in reverse order", 6, {0x82, 1, 0x21, 9, 0x03, 4, 200, 0}, {0x03, 4, 200, 0x21, 9, 0x82, 1, 0}},
        {"empty row becomes transparent codes", 62, {0}, {0xFD, 0xC1, 0}},
        {"exactly 61 uncovered", 61, {0}, {0xFD, 0}},
        {"zero width", 0, {0}, {0}},
    };
    for (const Case& c : cases) {
        const Bytes f = HandFrame(0, 0, c.width, {c.in});
        Mirrored m = Mirror(f);
        ASSERT_TRUE(m.data) << c.what;
        EXPECT_EQ(Row(m.data.get(), m.size, 0), c.out) << c.what;
        // Rows follow the table directly and the size covers exactly header, table and rows.
        EXPECT_EQ(m.size, 16 + 4 + c.out.size()) << c.what;
    }
}

TEST(SpriteFrame, DamagedFramesAreRefused) {
    const Bytes good = HandFrame(0, 0, 8, {{0x82, 1, 0xC2, 0x42, 5, 6, 0}, {0}});
    // The undamaged frame must pass first, or the refusals of its cut and altered copies below
    // would prove nothing.
    ASSERT_TRUE(CheckSpriteFrame(good.data(), good.size()));
    // Each case breaks one rule. 0x84 covers four pixels in a row of three, and 0x45 promises five
    // bytes where two follow. Cutting at 12 bytes loses the height, and cutting at 18 ends inside
    // the table that runs to byte 23.
    struct Case {
        const char* what;
        Bytes frame;
    } cases[] = {
        {"row wider than the frame", HandFrame(0, 0, 3, {{0x84, 1, 0}})},
        {"literal data past the end", HandFrame(0, 0, 8, {{0x45, 1, 2}})},
        {"no row terminator", HandFrame(0, 0, 8, {{0x81, 1}})},
        {"engine run cut short", HandFrame(0, 0, 8, {{0x02, 1}})},
        {"negative width", HandFrame(0, 0, -1, {{0}})},
        {"width beyond 16 bits", HandFrame(0, 0, 32768, {{0}})},
        {"anchor far outside", HandFrame(INT32_MIN, 0, 8, {{0}})},
        {"anchor far below", HandFrame(0, 40000, 8, {{0}})},
        {"header only", Bytes(good.begin(), good.begin() + 12)},
        {"row table past the end", Bytes(good.begin(), good.begin() + 18)},
        {"truncated row", Bytes(good.begin(), good.end() - 2)},
    };
    for (Case& c : cases) {
        EXPECT_FALSE(CheckSpriteFrame(c.frame.data(), c.frame.size())) << c.what;
        size_t size = 0;
        EXPECT_EQ(MirrorSpriteFrame(c.frame.data(), c.frame.size(), &size), nullptr) << c.what;
    }
    // A row start pointing outside the frame.
    Bytes bad = good;
    // Byte 16 is the low byte of the first row's start, which goes from 24 to 255 in a frame of 32
    // bytes.
    bad[16] = 0xFF;
    EXPECT_FALSE(CheckSpriteFrame(bad.data(), bad.size()));
    // A claimed height whose table cannot fit.
    bad = good;
    // Byte 15 is the top byte of the height, which becomes 0x40000002. Four bytes for each such
    // row wrap to 8 in 32-bit arithmetic, exactly the real table's size, so the check has to hold
    // against overflow.
    bad[15] = 0x40;
    EXPECT_FALSE(CheckSpriteFrame(bad.data(), bad.size()));
}

TEST(SpriteFrame, MirrorRefusesFramesBeyondItsWorkArea) {
    // 1,025 rows.
    std::vector<Bytes> rows(1025, Bytes{0});
    const Bytes tall = HandFrame(0, 0, 4, rows);
    // The frame itself is valid; the row limit belongs to the mirror alone.
    EXPECT_TRUE(CheckSpriteFrame(tall.data(), tall.size()));
    size_t size = 0;
    EXPECT_EQ(MirrorSpriteFrame(tall.data(), tall.size(), &size), nullptr);
    // A row whose mirrored form passes 2,048 bytes: 1,100 one-pixel literal codes.
    Bytes longRow;
    // Each pixel costs two bytes, so the row takes 2,201 with its terminator, and reversing the
    // codes saves nothing. The index wraps at 256, which puts zero data bytes in the row as well.
    for (int i = 0; i < 1100; ++i) longRow.insert(longRow.end(), {0x41, uint8_t(i)});
    longRow.push_back(0);
    const Bytes wide = HandFrame(0, 0, 1100, {longRow});
    EXPECT_TRUE(CheckSpriteFrame(wide.data(), wide.size()));
    EXPECT_EQ(MirrorSpriteFrame(wide.data(), wide.size(), &size), nullptr);
    // Exactly 1,024 rows is fine.
    rows.pop_back();
    const Bytes limit = HandFrame(0, 0, 4, rows);
    Mirrored m = Mirror(limit);
    EXPECT_TRUE(m.data);
}

TEST(SpriteFrame, MirrorRefusesAnAnchorThatWouldLeaveTheLimits) {
    // Width minus x offset must stay a valid offset: 12,032 + 23,808 is past 32,767.
    const Bytes far = HandFrame(-23808, 255, 12032, {});
    ASSERT_TRUE(CheckSpriteFrame(far.data(), far.size()));
    EXPECT_FALSE(Mirror(far).data);
    // Right at the limits both ways the copy is made, and it is itself a valid frame.
    for (int32_t xoff : {0, -1}) {
        // Both frames mirror to an offset of exactly 32,767: 32,767 - 0 and 32,766 + 1.
        const Bytes edge = HandFrame(xoff, 0, 32767 + xoff, {{0}});
        Mirrored m = Mirror(edge);
        ASSERT_TRUE(m.data) << xoff;
        EXPECT_TRUE(CheckSpriteFrame(m.data.get(), m.size)) << xoff;
    }
    // The other end of the range: a width of 0 minus 32,767 gives an offset of -32,767.
    const Bytes low = HandFrame(32767, 0, 0, {{0}});
    Mirrored m = Mirror(low);
    ASSERT_TRUE(m.data);
    EXPECT_TRUE(CheckSpriteFrame(m.data.get(), m.size));
}
