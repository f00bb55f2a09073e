// A canvas that a window presents puts its frames down by tiles: only the tiles whose draws
// changed are composed again, and the present looks only at them.
//
// Random sessions of frames, each mostly the frame before with a few draws moved, changed, added
// or dropped, and with sources changing between frames and in the middle of them (a bitmap drawn
// into again, a sprite made anew, a palette or a rewritten glyph changed in place, a text strip
// rebuilt, a font let go), go draw for draw to a canvas presented in a window and to a canvas
// that composes every draw at once. Every frame the window must show exactly the second canvas's
// pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/shapes.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text_strip.h"
#include "platform/engine/window.h"
#include "tests/support/arial_font.h"
#include "tests/support/random_sprite_frame.h"

namespace {

constexpr int kCanvasW = 203, kCanvasH = 151;  // not a whole number of tiles
constexpr int kAreaW = 160, kAreaH = 120;

enum Kind {
    kSprite, kBitmap, kAlpha, kFinished, kUnfinished, kGlyph, kRewritten, kStrip, kBox, kLine, kLozenge, kCutLozenge,
    kCover, kPart, kKinds
};

struct Op {
    int kind = 0, src = 0, x = 0, y = 0, mode = 0;
    intptr_t user = 255;
    int a = 0, b = 0;
    WPixel colour = 0;
};

// Everything the draws draw from, shared by both canvases as a program's sources are.
struct Sources {
    std::mt19937& rng;
    std::vector<std::vector<uint8_t>> frames;
    std::vector<std::vector<WPixel>> palettes;
    WSprite sprites[3];
    WBitmap bitmaps[2];
    WAlphaBitmap alphas[2];
    WCanvas finished, unfinished;
    TestArialFont font{13};
    TestArialFont work{13};  // its glyphs are rewritten, as faded text does
    std::unique_ptr<WTextStrip> strips[2];
    WBitmap cutFrom;

    explicit Sources(std::mt19937& r) : rng(r) {
        for (int i = 0; i < 6; ++i) {
            const int w = 4 + Pick(40), h = 3 + Pick(40);
            frames.push_back(test_support::MakeFrame(rng, w, h, Pick(w), Pick(h)).bytes);
        }
        for (int i = 0; i < 3; ++i) {
            palettes.emplace_back(256);
            for (WPixel& p : palettes.back()) p = Pixel();
        }
        for (int i = 0; i < 3; ++i) Bind(i);
        for (WBitmap& b : bitmaps) Fill(b, 5 + Pick(40), 4 + Pick(30));
        for (WAlphaBitmap& a : alphas) {
            a.Create(5 + Pick(30), 4 + Pick(30));
            FillPixels(a);
            FillChannel(a);
        }
        finished.Create(30, 20);
        FillPixels(finished);
        finished.Clear(0);
        unfinished.Create(25, 18);
        RedrawUnfinished();
        Fill(cutFrom, 64, 32);
        for (int i = 0; i < 2; ++i) RebuildStrip(i);
    }
    int Pick(int n) { return int(rng() % unsigned(n)); }
    WPixel Pixel() {
        switch (Pick(6)) {
        case 0: return kColourKey;
        case 1: return 0;
        default: return WPixel(rng());
        }
    }
    void Bind(int i) { sprites[i].Create(palettes[size_t(Pick(3))].data(), frames[size_t(Pick(6))].data()); }
    void FillPixels(WCanvas& c) {
        for (int y = 0; y < c.GetH(); ++y)
            for (int x = 0; x < c.GetW(); ++x) c.Row(y)[x] = Pixel();
    }
    void FillChannel(WAlphaBitmap& a) {
        for (int y = 0; y < a.GetH(); ++y)
            for (int x = 0; x < a.GetW(); ++x) a.ChannelLine(y)[x] = uint8_t(Pick(3) == 0 ? 255 : rng());
    }
    void Fill(WBitmap& b, int w, int h) {
        b.Create(w, h);
        FillPixels(b);
    }
    // An unfinished canvas: boxes drawn on it and no Clear, so it brings its own coverage.
    void RedrawUnfinished() {
        unfinished.Reset(0);
        for (int i = 0; i < 3; ++i) {
            WBox box(3 + Pick(20), 3 + Pick(15), Pixel());
            box.SetUserData(1 + Pick(255));
            unfinished.SetPos(Pick(20) - 3, Pick(15) - 3).Draw(box, Pick(2) ? kDrawBlend : kDrawOpaque);
        }
    }
    void RebuildStrip(int i) {
        strips[i] = std::make_unique<WTextStrip>();
        for (int g = 0; g < 4; ++g) strips[i]->Add(*font.font.GetChar(uint32_t('A' + Pick(26))), g * 7, Pick(3), Pixel());
        ASSERT_TRUE(strips[i]->Finish());
    }
    // What faded text does to its work font: the glyph of a code rewritten in place.
    WChar Rewritten(int code, WPixel colour) {
        work.font.MarkRewritten();
        WGlyph* g = work.font.GetChar(uint32_t(code));
        const unsigned scale = unsigned(Pick(256));
        const WGlyph* plain = font.font.GetChar(uint32_t(code));
        for (size_t i = 0; i < g->bits.size() && i < plain->bits.size(); ++i) g->bits[i] = uint8_t(plain->bits[i] * scale / 256);
        return WChar(&work.font, code, colour);
    }
    // A change of a source, between draws.
    void Change() {
        switch (Pick(10)) {
        case 0: bitmaps[Pick(2)].Row(0)[0] ^= 0x1234; break;
        case 1: { WAlphaBitmap& a = alphas[Pick(2)]; a.ChannelLine(a.GetH() / 2)[a.GetW() / 2] ^= 0x5A; break; }
        case 2: RedrawUnfinished(); break;
        case 3: Bind(Pick(3)); break;
        case 4: palettes[size_t(Pick(3))][size_t(Pick(256))] = Pixel(); break;  // in place, without a word
        case 5: RebuildStrip(Pick(2)); break;
        case 6: Fill(bitmaps[Pick(2)], 5 + Pick(40), 4 + Pick(30)); break;
        case 7: { WBitmap& b = bitmaps[Pick(2)]; b.Row(Pick(b.GetH()))[Pick(b.GetW())] = Pixel(); break; }
        case 8: font.font.Create(font.gdi, 0, 1024); break;  // its glyphs let go and made anew
        default: finished.Row(2)[3] = Pixel(); finished.Clear(0); break;
        }
    }
};

Op RandomOp(Sources& s, bool covers) {
    Op op;
    do op.kind = s.Pick(kKinds);
    while (op.kind == kCover && (!covers || s.Pick(6) != 0));
    op.src = s.Pick(3);
    op.x = s.Pick(kCanvasW + 40) - 30, op.y = s.Pick(kCanvasH + 40) - 30;
    static const int modes[] = {kDrawOpaque, kDrawGlyph, kDrawBlend, kDrawColourKey, kDrawPalette};
    op.mode = modes[s.Pick(5)];
    op.user = s.Pick(4) == 0 ? 255 : 1 + s.Pick(255);
    op.a = 1 + s.Pick(50), op.b = 1 + s.Pick(40);
    op.colour = s.Pixel();
    return op;
}

// One draw, the same on both canvases: the first composes it at once, the second by tiles.
void Apply(Sources& s, const Op& op, WCanvas& plain, WCanvas& tiled) {
    auto draw = [&](WObject& object) {
        for (WCanvas* c : {&plain, &tiled}) c->SetPos(op.x, op.y).Draw(object, op.mode);
    };
    switch (op.kind) {
    case kSprite: {
        WSprite& sprite = s.sprites[op.src];
        sprite.SetUserData(op.mode == kDrawPalette ? reinterpret_cast<intptr_t>(s.palettes[size_t(op.src)].data()) : op.user);
        draw(sprite);
        break;
    }
    case kBitmap: s.bitmaps[op.src % 2].SetUserData(op.user); draw(s.bitmaps[op.src % 2]); break;
    case kAlpha: s.alphas[op.src % 2].SetUserData(op.user); draw(s.alphas[op.src % 2]); break;
    case kFinished: s.finished.SetUserData(op.user); draw(s.finished); break;
    case kUnfinished: s.unfinished.SetUserData(op.user); draw(s.unfinished); break;
    case kGlyph: {
        WChar ch(&s.font.font, 'A' + op.a % 26, op.colour);
        ch.SetUserData(op.user);
        draw(ch);
        break;
    }
    case kRewritten: {
        WChar ch = s.Rewritten('a' + op.a % 26, op.colour);
        ch.SetUserData(op.user);
        draw(ch);
        break;
    }
    case kStrip:
        for (WCanvas* c : {&plain, &tiled}) s.strips[op.src % 2]->Draw(*c, op.x, op.y);
        break;
    case kBox: { WBox box(op.a, op.b, op.colour); box.SetUserData(op.user); draw(box); break; }
    case kLine: { WLine line(op.a - 25, op.src == 0 ? 0 : op.b - 20, op.colour); line.SetUserData(op.user); draw(line); break; }
    case kLozenge: { WLozenge z(op.colour, 1 + op.a % 12); z.SetUserData(op.user); draw(z); break; }
    case kCutLozenge: {
        WLozenge z;
        z.Create(s.cutFrom, op.a % 40, op.b % 20, 1 + op.a % 10);
        z.SetUserData(op.user);
        draw(z);
        break;
    }
    case kCover:
        for (WCanvas* c : {&plain, &tiled}) c->SetPos(op.x, op.y).SetOvlRect(op.a, op.b);
        break;
    case kPart:
        s.finished.SetUserData(op.user);
        for (WCanvas* c : {&plain, &tiled}) s.finished.DrawOn(c->SetPos(op.x, op.y), op.mode, op.x + 3, op.y + 2, op.a % 20, op.b % 15);
        break;
    }
}

// Runs a session; returns what went wrong first, or nothing.
std::string Session(uint32_t seed, int frames, int* fewerFrames) {
    std::mt19937 rng(seed);
    Sources s(rng);
    WWindow window;
    if (!window.Create("tiles", 0, kAreaW, kAreaH)) return "no window";
    WCanvas tiled(kCanvasW, kCanvasH), plain(kCanvasW, kCanvasH);
    std::vector<Op> ops;
    int ox = 17, oy = 9;
    WPixel background = 0;
    for (int f = 0; f < frames; ++f) {
        // After the first half the presented part moves now and then, as a shaking screen does;
        // from then on nothing is merely covered (what a covered pixel shows is what that pixel
        // held, which the part of the canvas never shown does not keep).
        const bool moving = f >= frames / 2;
        if (moving && s.Pick(6) == 0) ox = s.Pick(kCanvasW - kAreaW + 20) - 10, oy = s.Pick(kCanvasH - kAreaH + 20) - 10;
        if (moving) ops.erase(std::remove_if(ops.begin(), ops.end(), [](const Op& op) { return op.kind == kCover; }), ops.end());
        tiled.MoveTo(ox, oy);
        plain.MoveTo(ox, oy);
        // Mostly the frame before: a few draws moved, changed, dropped or added.
        for (int edits = s.Pick(4); edits > 0 && !ops.empty(); --edits) {
            Op& op = ops[size_t(s.Pick(int(ops.size())))];
            switch (s.Pick(4)) {
            case 0: op.x += s.Pick(5) - 2; break;
            case 1: op.user = 1 + s.Pick(255); break;
            case 2: ops.erase(ops.begin() + (&op - ops.data())); break;
            default: op.colour = s.Pixel(); break;
            }
        }
        while (ops.size() < 12 || (ops.size() < 40 && s.Pick(3) == 0)) ops.insert(ops.begin() + s.Pick(int(ops.size()) + 1), RandomOp(s, !moving));
        if (s.Pick(5) == 0) s.Change();
        for (const Op& op : ops) {
            if (s.Pick(25) == 0) s.Change();
            if (s.Pick(200) == 0) {
                // Someone writes into the canvas directly, or reads it, in the middle of a frame.
                const int x = s.Pick(kCanvasW), y = s.Pick(kCanvasH);
                const WPixel p = s.Pixel();
                tiled.Row(y)[x] = p;
                plain.Row(y)[x] = p;
            }
            const int rx = ox + s.Pick(kAreaW), ry = oy + s.Pick(kAreaH);
            if (!moving && s.Pick(200) == 0 &&
                (tiled.GetPixel(rx, ry) != plain.GetPixel(rx, ry) || tiled.GetCover(rx, ry) != plain.GetCover(rx, ry)))
                return "frame " + std::to_string(f) + ": read in the middle of the frame differs";
            Apply(s, op, plain, tiled);
        }
        if (s.Pick(40) == 0) background = s.Pixel();
        tiled.Clear(background);
        plain.Clear(background);
        // Now and then a frame is not presented: the next one shows what both changed.
        if (s.Pick(12) == 0) continue;
        window.Present(tiled, 0, 0, 0, 0, kAreaW, kAreaH);
        if (tiled.Tiles() && tiled.Tiles()->ComposedTiles() < tiled.Tiles()->TileCount() / 2) ++*fewerFrames;
        for (int y = 0; y < kAreaH; ++y)
            for (int x = 0; x < kAreaW; ++x) {
                const int cx = ox + x, cy = oy + y;
                const WPixel want = cx >= 0 && cy >= 0 && cx < kCanvasW && cy < kCanvasH ? plain.GetPixel(cx, cy) : 0;
                if (window.GetPresentedPixel(x, y) != want)
                    return "frame " + std::to_string(f) + ": pixel " + std::to_string(x) + "," + std::to_string(y) + " shows " +
                           std::to_string(window.GetPresentedPixel(x, y)) + " for " + std::to_string(want);
            }
    }
    return "";
}

TEST(FrameTiles, ChangedTilesShowWhatComposingEveryDrawShowsFrameForFrame) {
    int fewer = 0, frames = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const std::string fault = Session(seed, 160, &fewer);
        ASSERT_EQ(fault, "");
        frames += 160;
    }
    // The tiles do leave work undone: most frames compose less than half the canvas.
    EXPECT_GT(fewer, frames / 2);
}

}  // namespace
