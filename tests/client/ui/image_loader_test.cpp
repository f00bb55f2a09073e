// The picture holders and their loaders: header forms, direction expansion, the icon list,
// and refusal of damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "client/ui/animation.h"
#include "client/ui/dir_animation.h"
#include "client/ui/image_file.h"
#include "client/ui/image_list.h"
#include "client/ui/palette.h"
#include "client/ui/picture.h"
#include "tools/imgcodec/encoder.h"

using namespace imgcodec;

namespace {

const std::vector<uint16_t> kPalette = StandardPalette();

Bytes Art(int w, int h, int32_t fill, const std::string& label, int xoff = 0, int yoff = 0) {
    FrameOptions o;
    o.offsetX = xoff;
    o.offsetY = yoff;
    IndexedImage img = IndexedImage::LabelledBox(w, h, fill, kWhite, label);
    img.FillRect(0, 0, 3, 2, kTransparent);  // a transparent corner, so mirroring shows
    return EncodeFrame(img, o);
}

// Stored frames for `s` directions of `f` frames, each labelled with its direction and frame.
std::vector<Bytes> DirFrames(int s, int f, const std::vector<int>& mirrorOf = {}, bool tiny = false) {
    std::vector<Bytes> frames;
    for (int d = 0; d < s; ++d) {
        if (d < int(mirrorOf.size()) && mirrorOf[size_t(d)] >= 0) continue;
        for (int k = 0; k < f; ++k) {
            if (tiny)
                frames.push_back(Art(6 + d, 4, 16 + d * 20 + k, "", k, 1));
            else
                frames.push_back(Art(30 + d, 20, 16 + d * 20 + k, "D" + std::to_string(d) + "F" + std::to_string(k), 10 + k, 18));
        }
    }
    return frames;
}

Bytes SpriteBytes(const CPooledSprite& s) {
    const uint8_t* f = s.GetFrame();
    SpriteFrameHeader h;
    ReadSpriteFrameHeader(f, 16, &h);
    // Frames of a loaded animation are checked, so the decoder can find their length.
    std::vector<SpriteFramePixel> px;
    size_t size = 16 + 4 * size_t(h.height);
    const uint8_t* table = f + 16;
    for (int y = 0; y < h.height; ++y) {
        size_t at = size_t(table[4 * y] | table[4 * y + 1] << 8 | table[4 * y + 2] << 16 | table[4 * y + 3] << 24);
        while (f[at] != 0) {
            const SpriteCode k = ClassifySpriteCode(f[at]);
            at += k == SpriteCode::Literal ? 1 + (f[at] & 0x3F) : k == SpriteCode::Run || k == SpriteCode::EnginePixel ? 2
                  : k == SpriteCode::EngineRun ? 3 : 1;
        }
        size = std::max(size, at + 1);
    }
    return Bytes(f, f + size);
}

Bytes MirrorOf(const Bytes& frame) {
    size_t size = 0;
    uint8_t* m = MirrorSpriteFrame(frame.data(), frame.size(), &size);
    Bytes out(m, m + size);
    delete[] m;
    return out;
}

void WriteFile(const char* path, const Bytes& b) {
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

}  // namespace

TEST(Picture, HeaderFormsDecideTheSizeFields) {
    const Bytes frame = Art(40, 24, kBlue, "TCB", 7, 5);
    CPicture plain;
    const Bytes a = WriteTcb(kPalette, frame);
    ASSERT_EQ(plain.LoadTcbBytes(a.data(), a.size()), 0);
    EXPECT_EQ(plain.m_width, 40);
    EXPECT_EQ(plain.m_height, 24);
    EXPECT_EQ(plain.m_offsetX, 7);
    EXPECT_EQ(plain.m_offsetY, 5);
    EXPECT_TRUE(plain.m_sprite.IsValid());
    EXPECT_EQ(plain.m_sprite.GetW(), 40);
    EXPECT_EQ(plain.m_palette[kRed], kPalette[kRed]);

    // "TCB+" keeps the header's values even when the frame says otherwise.
    CPicture plus;
    TcbHeader h;
    h.plus = true;
    h.width = 100, h.height = 50, h.offsetX = -3, h.offsetY = 2;
    const Bytes b = WriteTcb(kPalette, frame, h);
    ASSERT_EQ(plus.LoadTcbBytes(b.data(), b.size()), 0);
    EXPECT_EQ(plus.m_width, 100);
    EXPECT_EQ(plus.m_height, 50);
    EXPECT_EQ(plus.m_offsetX, -3);
    EXPECT_EQ(plus.m_offsetY, 2);
    EXPECT_EQ(plus.m_sprite.GetW(), 40);

    // A refused file leaves the picture empty (not drawing) but keeps the old sizes.
    const Bytes bad(b.begin(), b.begin() + 20);
    EXPECT_EQ(plus.LoadTcbBytes(bad.data(), bad.size()), kImageLoadError);
    EXPECT_EQ(plus.m_data, nullptr);
    EXPECT_FALSE(plus.m_sprite.IsValid());
    EXPECT_EQ(plus.m_width, 100);
    EXPECT_EQ(plus.Free(), 0);
}

TEST(Picture, LoadsFromAFileAndReportsMissingOnes) {
    WriteFile("picture_test.tcb", WriteTcb(kPalette, Art(12, 12, kGreen, "P")));
    CPicture pic;
    EXPECT_EQ(pic.LoadTcb("picture_test.tcb", 0, 0), 0);
    EXPECT_EQ(pic.m_width, 12);
    EXPECT_EQ(pic.LoadTcb("no_such_picture.tcb", 0, 0), kImageLoadError);
    EXPECT_FALSE(pic.m_sprite.IsValid());
    // Skip and size that do not fit the file are refused, not read past its end.
    EXPECT_EQ(pic.LoadTcb("picture_test.tcb", 1 << 20, 0), kImageLoadError);
    EXPECT_EQ(pic.LoadTcb("picture_test.tcb", 0, 100), kImageLoadError);
}

TEST(Animation, HeaderFormsAndExtraValue) {
    const std::vector<Bytes> frames = {Art(20, 10, kRed, "0", 4, 3), Art(22, 12, kRed, "1"), Art(24, 14, kRed, "2")};
    CAnimation plain;
    const Bytes a = WriteTca(kPalette, frames);
    ASSERT_EQ(plain.LoadTcaBytes(a.data(), a.size()), 0);
    ASSERT_NE(plain.m_frames, nullptr);
    EXPECT_EQ(plain.m_frameCount, 3);
    EXPECT_EQ(plain.m_width, 20);
    EXPECT_EQ(plain.m_height, 10);
    EXPECT_EQ(plain.m_offsetX, 4);
    EXPECT_EQ(plain.m_offsetY, 3);
    EXPECT_EQ(plain.m_extra, 1);
    EXPECT_EQ(plain.m_frames[2].GetW(), 24);
    // Frames are read straight from the one buffer behind the palette.
    EXPECT_EQ(SpriteBytes(plain.m_frames[1]), frames[1]);
    EXPECT_EQ(plain.m_frames[0].GetPalette(), plain.m_palette);

    TcaHeader h;
    h.plus = true;
    h.width = 64, h.height = 32, h.offsetX = 1, h.offsetY = 2, h.extra = 7;
    const Bytes b = WriteTca(kPalette, frames, h);
    CAnimation plus;
    ASSERT_EQ(plus.LoadTcaBytes(b.data(), b.size()), 0);
    EXPECT_EQ(plus.m_extra, 7);
    EXPECT_EQ(plus.m_width, 64);

    // The header-only read of a "TCA+" file sets the sizes and loads no frames.
    WriteFile("anim_test.tca", b);
    CAnimation header;
    EXPECT_EQ(header.LoadTcaHeader("anim_test.tca", 0), 0);
    EXPECT_EQ(header.m_frames, nullptr);
    EXPECT_EQ(header.m_frameCount, 3);
    EXPECT_EQ(header.m_height, 32);
    EXPECT_EQ(header.LoadTcaHeader("anim_test.tca", 1), 0);
    EXPECT_NE(header.m_frames, nullptr);
    EXPECT_EQ(header.LoadTca("missing.tca", 0, 0), kImageLoadError);
    EXPECT_EQ(header.m_frames, nullptr);
}

TEST(DirAnimation, FiveStoredDirectionsWidenToEight) {
    TcpHeader h;
    h.directions = 5;
    h.framesPerDirection = 3;
    h.value3 = 11, h.value4 = 12;
    const std::vector<Bytes> stored = DirFrames(5, 3);
    const Bytes file = WriteTcp(kPalette, stored, h);
    CDirAnimation a;
    ASSERT_EQ(a.LoadTcpBytes(file.data(), file.size()), 0);
    EXPECT_EQ(a.m_directions, 8);
    EXPECT_EQ(a.m_framesPerDirection, 3);
    EXPECT_EQ(a.m_frameTotal, 24);
    EXPECT_EQ(a.m_value3, 11);
    EXPECT_EQ(a.m_extra, 1);
    EXPECT_EQ(a.m_offsetX, 10);  // frame 0's offsets for the plain form
    EXPECT_EQ(a.m_offsetY, 18);
    auto s = [&](int d, int k) { return stored[size_t(d * 3 + k)]; };
    for (int k = 0; k < 3; ++k) {
        for (int d = 0; d < 4; ++d) EXPECT_EQ(SpriteBytes(*a.Frame(d, k)), s(d, k)) << d;
        EXPECT_EQ(SpriteBytes(*a.Frame(4, k)), MirrorOf(s(2, k)));
        EXPECT_EQ(SpriteBytes(*a.Frame(5, k)), MirrorOf(s(1, k)));
        EXPECT_EQ(SpriteBytes(*a.Frame(6, k)), MirrorOf(s(0, k)));
        EXPECT_EQ(SpriteBytes(*a.Frame(7, k)), s(4, k));
    }
    EXPECT_EQ(a.Frame(6, 2)->GetOffsetX(), 30 - 12);  // width 30, x offset 12
    EXPECT_EQ(a.Frame(8, 0), nullptr);
}

TEST(DirAnimation, TwoStoredDirectionsAreCopiedAndMirrored) {
    TcpHeader h;
    h.kind = '+';
    h.directions = 2;
    h.framesPerDirection = 2;
    h.offsetX = 5, h.offsetY = 6, h.extra = 9;
    const std::vector<Bytes> stored = DirFrames(2, 2);
    const Bytes file = WriteTcp(kPalette, stored, h);
    CDirAnimation a;
    ASSERT_EQ(a.LoadTcpBytes(file.data(), file.size()), 0);
    EXPECT_EQ(a.m_directions, 8);
    EXPECT_EQ(a.m_frameTotal, 16);
    EXPECT_EQ(a.m_offsetX, 5);
    EXPECT_EQ(a.m_extra, 9);
    for (int k = 0; k < 2; ++k) {
        const Bytes s0 = stored[size_t(k)], s1 = stored[size_t(2 + k)];
        EXPECT_EQ(SpriteBytes(*a.Frame(0, k)), s0);
        EXPECT_EQ(SpriteBytes(*a.Frame(1, k)), s0);
        EXPECT_EQ(SpriteBytes(*a.Frame(2, k)), s1);
        EXPECT_EQ(SpriteBytes(*a.Frame(3, k)), s1);
        EXPECT_EQ(SpriteBytes(*a.Frame(4, k)), MirrorOf(s1));
        EXPECT_EQ(SpriteBytes(*a.Frame(5, k)), MirrorOf(s0));
        EXPECT_EQ(SpriteBytes(*a.Frame(6, k)), MirrorOf(s0));
        EXPECT_EQ(SpriteBytes(*a.Frame(7, k)), MirrorOf(s0));
        // Copies are buffers of their own.
        EXPECT_NE(a.Frame(1, k)->GetFrame(), a.Frame(0, k)->GetFrame());
    }
}

TEST(DirAnimation, HashFormMirrorsTheNamedDirections) {
    TcpHeader h;
    h.kind = '#';
    h.directions = 8;
    h.framesPerDirection = 2;
    h.mirrorOf = {-1, -1, -1, -1, 2, 1, 0, -1};
    const std::vector<Bytes> stored = DirFrames(8, 2, h.mirrorOf);  // 5 stored directions
    const Bytes file = WriteTcp(kPalette, stored, h);
    CDirAnimation a;
    ASSERT_EQ(a.LoadTcpBytes(file.data(), file.size()), 0);
    EXPECT_EQ(a.m_directions, 8);
    EXPECT_EQ(SpriteBytes(*a.Frame(7, 1)), stored[9]);
    EXPECT_EQ(SpriteBytes(*a.Frame(4, 0)), MirrorOf(stored[4]));
    EXPECT_EQ(SpriteBytes(*a.Frame(6, 1)), MirrorOf(stored[1]));

    // A direction may only mirror a stored one of this file.
    for (const std::vector<int>& bad : {std::vector<int>{-1, 0, 1, -1}, std::vector<int>{-1, -1, 9, -1},
                                        std::vector<int>{1, 0, -1, -1}, std::vector<int>{0, -1, -1, -1}}) {
        TcpHeader hb = h;
        hb.directions = 4;
        hb.mirrorOf = bad;
        const Bytes f = WriteTcp(kPalette, DirFrames(4, 2, bad), hb);
        EXPECT_EQ(a.LoadTcpBytes(f.data(), f.size()), kImageLoadError);
        EXPECT_EQ(a.m_frames, nullptr);
    }
    // Never 2 or 5 directions, never more than 8.
    for (int d : {2, 5, 9}) {
        TcpHeader hb = h;
        hb.directions = int16_t(d);
        hb.mirrorOf = {};
        const Bytes f = WriteTcp(kPalette, DirFrames(d, 2), hb);
        EXPECT_EQ(a.LoadTcpBytes(f.data(), f.size()), kImageLoadError) << d;
    }
}

TEST(ImageList, GrowsAndSkipsFilesThatDoNotLoad) {
    WriteFile("list_a.tca", WriteTca(kPalette, {Art(16, 10, kRed, "A")}));
    WriteFile("list_b.tca", WriteTca(kPalette, {Art(12, 20, kBlue, "B"), Art(12, 20, kBlue, "B")}));
    CImageList list;
    EXPECT_EQ(list.m_capacity, 4);
    list.AddImage("missing.tca");
    EXPECT_EQ(list.m_count, 0);
    for (int i = 0; i < 4; ++i) list.AddImage(i % 2 ? "list_b.tca" : "list_a.tca");
    EXPECT_EQ(list.m_count, 4);
    EXPECT_EQ(list.m_capacity, 4);
    list.AddImage("list_a.tca");
    EXPECT_EQ(list.m_count, 5);
    EXPECT_EQ(list.m_capacity, 8);
    EXPECT_EQ(list.m_maxWidth, 16);
    EXPECT_EQ(list.m_maxHeight, 20);
    EXPECT_EQ(list.m_items[1]->m_animation->m_frameCount, 2);
    EXPECT_EQ(list.m_items[4]->m_tick, 0);
    EXPECT_EQ(list.m_items[4]->m_ticksPerFrame, 1);
}

// The two palette functions, worked by hand: a component widens to 8 bits (red and blue by
// 3 bits, green by 2), is scaled, capped at 255 and packed back. The brightening passes touch
// only entries whose red is at least 50: 48 stays, 56 is brightened.
TEST(PaletteFunctions, TintAndBrightenScaleEachComponent) {
    struct Case {
        uint16_t entry;
        uint16_t tinted;      // by 0x208040: red halved, green doubled, blue kept
        uint16_t brightened;  // by 0x808080: + 170 each, then halved
    } cases[] = {
        {0xFA10, 0x7C10, 0x7BAF},  // red 248, green 64, blue 128
        {0x3000, 0x1800, 0x3000},  // red 48: not brightened
        {0x3800, 0x1800, 0x72AA},  // red 56
        {0x07E0, 0x07E0, 0x07E0},  // green 252 doubles past 255 and is capped; red 0 stays
    };
    for (const Case& c : cases) {
        uint16_t tint[kPaletteEntries], bright[kPaletteEntries];
        for (int i = 0; i < kPaletteEntries; ++i) tint[i] = bright[i] = c.entry;
        TintPalette(tint, 0x208040);
        BrightenTintPalette(bright, 0x808080);
        EXPECT_EQ(tint[0], c.tinted) << std::hex << c.entry;
        EXPECT_EQ(tint[kPaletteEntries - 1], c.tinted) << std::hex << c.entry;
        EXPECT_EQ(bright[0], c.brightened) << std::hex << c.entry;
        EXPECT_EQ(bright[kPaletteEntries - 1], c.brightened) << std::hex << c.entry;
    }
}

// Every file of the three formats, cut at every length and damaged at every byte of its
// header and tables, is either refused with the error value or loads whole; nothing reads
// outside the file (the sanitizers watch).
TEST(ImageLoaders, TruncatedAndDamagedFilesAreRefused) {
    TcpHeader h5;
    h5.directions = 5;
    h5.framesPerDirection = 2;
    TcpHeader hh;
    hh.kind = '#';
    hh.directions = 4;
    hh.framesPerDirection = 1;
    hh.mirrorOf = {-1, 0, -1, 2};
    TcaHeader tp;
    tp.plus = true;
    struct Sample {
        const char* name;
        Bytes file;
        std::function<int(const Bytes&)> load;
    };
    CPicture pic;
    CAnimation anim;
    CDirAnimation dir;
    const std::vector<Sample> samples = {
        {"tcb", WriteTcb(kPalette, Art(12, 8, kRed, "X")), [&](const Bytes& b) { return pic.LoadTcbBytes(b.data(), b.size()); }},
        {"tca", WriteTca(kPalette, {Art(7, 4, kRed, ""), Art(7, 4, kRed, "")}, tp), [&](const Bytes& b) { return anim.LoadTcaBytes(b.data(), b.size()); }},
        {"tcp5", WriteTcp(kPalette, DirFrames(5, 2, {}, true), h5), [&](const Bytes& b) { return dir.LoadTcpBytes(b.data(), b.size()); }},
        {"tcp#", WriteTcp(kPalette, DirFrames(4, 1, hh.mirrorOf, true), hh), [&](const Bytes& b) { return dir.LoadTcpBytes(b.data(), b.size()); }},
    };
    for (const Sample& s : samples) {
        ASSERT_EQ(s.load(s.file), 0) << s.name;
        for (size_t cut = 0; cut < s.file.size(); ++cut) {
            const Bytes part(s.file.begin(), s.file.begin() + cut);
            ASSERT_EQ(s.load(part), kImageLoadError) << s.name << " cut at " << cut;
        }
        // Damage: every byte outside the palette set to a few telling values.
        for (size_t at = 0; at < s.file.size(); ++at) {
            if (at >= 12 && at < 12 + 512 + 8) continue;  // palette bytes change only colours
            for (uint8_t v : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0x80), uint8_t(0xFF)}) {
                Bytes bad = s.file;
                bad[at] = v;
                const int r = s.load(bad);
                ASSERT_TRUE(r == 0 || r == kImageLoadError) << s.name;
            }
        }
    }
    EXPECT_EQ(pic.LoadTcbBytes(nullptr, 0), kImageLoadError);
    const Bytes junk = {'T', 'C', 'X', ' ', 1, 0, 0, 0};
    EXPECT_EQ(anim.LoadTcaBytes(junk.data(), junk.size()), kImageLoadError);
}
