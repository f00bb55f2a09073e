// The canvas's fast row kernels against a plain pixel-by-pixel model of every draw.
//
// Random frames of random objects (bitmaps, alpha bitmaps, finished canvases, boxes, lines,
// lozenges, run-length sprites) at random places, partly or wholly off the canvas, in every draw
// mode, are drawn both on a real canvas and on the model; after each draw, and after each frame's
// Clear, every pixel and every coverage byte must be the same. The model puts each pixel through
// WCanvas::PutAlpha, the one-pixel definition of drawing under what is there. Each kernel set the
// processor can run (plain, SSE2, AVX2) gets the same frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/bitmap.h"
#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"
#include "platform/engine/spans.h"
#include "platform/engine/sprite.h"
#include "tests/support/random_sprite_frame.h"

namespace {

using engine_detail::SpanLevel;
using test_support::Frame;
using test_support::MakeFrame;

// The plain model: pixels and coverage, and the old one-pixel rules.
struct Model {
    int w, h;
    // Colour here is already scaled by its coverage, so whatever is drawn later is added to it
    // instead of replacing it.
    std::vector<WPixel> px;
    std::vector<uint8_t> cov;
    // The order of the members matters: px is built before cov, so px.size() is already final when
    // cov is sized from it. Every pixel starts at 0 and uncovered.
    Model(int width, int height) : w(width), h(height), px(size_t(width) * height, 0), cov(px.size(), 0) {}
    // Pixels outside the canvas are dropped here, so callers loop over the whole object and leave
    // all clipping to this check.
    void Put(int x, int y, WPixel s, unsigned a) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        size_t i = size_t(y) * w + x;
        WCanvas::PutAlpha(px[i], cov[i], s, a);
    }
    // Ends a frame: a fully covered pixel keeps its colour, an uncovered one becomes the
    // background, and a partly covered one gets the background scaled by the coverage still free.
    void Clear(WPixel bg) {
        unsigned br = bg >> 11, bgr = (bg >> 5) & 0x3F, bb = bg & 0x1F;
        for (size_t i = 0; i < px.size(); ++i) {
            uint8_t c = cov[i];
            // Reset before the branches below, so that every path out of the loop body leaves the
            // pixel uncovered for the next frame.
            cov[i] = 0;
            if (c == 255) continue;
            if (c == 0) {
                px[i] = bg;
                continue;
            }
            // With coverage 128 the room is 127, so a white background adds about 31 * 127 / 255,
            // or 15, to the red already there.
            unsigned room = 255 - c;
            unsigned r = (px[i] >> 11) + WCanvas::Div255(br * room);
            unsigned g = ((px[i] >> 5) & 0x3F) + WCanvas::Div255(bgr * room);
            unsigned b = (px[i] & 0x1F) + WCanvas::Div255(bb * room);
            // The sum of two separately scaled parts can pass a channel's maximum; without the
            // clamps it would carry into the neighbouring channel's bits.
            px[i] = WPixel((r > 31 ? 31 : r) << 11 | (g > 63 ? 63 : g) << 5 | (b > 31 ? 31 : b));
        }
    }
};

// The strength of a whole draw, from 0 to 255. Only blending reads the user data, clamped at both
// ends: -3 gives 0 and 1000 gives 255. Every other mode is 255, which also keeps the palette
// pointer of kDrawPalette from being taken for an alpha. Callers treat 0 as a draw that changes
// nothing.
unsigned ModeAlpha(int mode, intptr_t user) {
    if (mode != kDrawBlend) return 255;
    if (user <= 0) return 0;
    return user >= 255 ? 255u : unsigned(user);
}

// Three rolls in eight give the colour key, 0 or 0xFFFF. From plain 16-bit numbers the key would
// turn up about once in 65536 pixels, and its skipping would hardly be tested.
WPixel RandomPixel(std::mt19937& rng) {
    switch (rng() % 8) {
    case 0: return kColourKey;
    case 1: return 0;
    case 2: return 0xFFFF;
    default: return WPixel(rng());
    }
}

// A third of the values are spread evenly over 0 to 255; the others come from the list of edges,
// which includes values below 0 and above 255 to test the clamping.
intptr_t RandomUser(std::mt19937& rng) {
    static const intptr_t picks[] = {-3, 0, 1, 2, 127, 128, 200, 254, 255, 256, 1000};
    return rng() % 3 == 0 ? intptr_t(rng() % 256) : picks[rng() % (sizeof picks / sizeof picks[0])];
}

// kDrawPalette is left out because it needs user data that points to a palette; the sprite branch
// below picks it for itself.
int RandomMode(std::mt19937& rng) {
    static const int modes[] = {kDrawOpaque, kDrawGlyph, kDrawBlend, kDrawColourKey};
    return modes[rng() % 4];
}

// One frame of random draws on both; returns a description of the first difference, if any.
std::string RunFrames(uint32_t seed) {
    // All random choices come from this one generator, so the seed in a failure message is enough
    // to replay the same draws.
    std::mt19937 rng(seed);
    // Gives 0 to n - 1; n must be positive.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // Now and then a tall canvas and tall objects, so that batches of rows and runs fill up.
    bool tall = pick(6) == 0;
    int w = 1 + pick(120), h = 1 + pick(tall ? 120 : 40);
    int rowsMax = tall ? 100 : 12;
    WCanvas canvas(w, h);
    Model model(w, h);
    // Both palettes must live as long as the draws, since other is handed to sprites as a raw
    // pointer in their user data.
    WPixel palette[256], other[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = RandomPixel(rng);
        other[i] = RandomPixel(rng);
    }
    std::string step;
    // Checks the whole canvas and not just the drawn area, so a kernel that writes beyond its run
    // is caught too. Values are reported as pixel/coverage.
    auto compare = [&]() -> std::string {
        for (size_t i = 0; i < model.px.size(); ++i)
            if (canvas.Pixels()[i] != model.px[i] || canvas.GetCover(int(i % w), int(i / w)) != model.cov[i])
                return "seed " + std::to_string(seed) + ", " + step + ": pixel (" + std::to_string(i % w) + ", " +
                       std::to_string(i / w) + ") is " + std::to_string(canvas.Pixels()[i]) + "/" +
                       std::to_string(canvas.GetCover(int(i % w), int(i / w))) + ", expected " +
                       std::to_string(model.px[i]) + "/" + std::to_string(model.cov[i]);
        return "";
    };
    // The frames share one canvas, so the later ones start over the pixels left by the last Clear.
    for (int frame = 0; frame < 3; ++frame) {
        int draws = 1 + pick(10);
        for (int d = 0; d < draws; ++d) {
            // x runs from -40 to w + 19 and y from -10 to h + 9, so objects cross every edge or
            // miss the canvas altogether.
            int x = pick(w + 60) - 40, y = pick(h + 20) - 10;
            if (tall) y = pick(h + 60) - 50;
            int kind = pick(8);
            // Set before drawing, because compare puts it in its message.
            step = "frame " + std::to_string(frame) + " draw " + std::to_string(d) + " kind " + std::to_string(kind);
            if (kind == 0 || kind == 1) {
                // A bitmap, or a finished canvas (which draws as a bitmap).
                int bw = 1 + pick(80), bh = 1 + pick(rowsMax);
                WBitmap bmp(bw, bh);
                for (int i = 0; i < bw * bh; ++i) bmp.Pixels()[i] = RandomPixel(rng);
                std::unique_ptr<WCanvas> done;
                WObject* object = &bmp;
                if (kind == 1) {
                    done = std::make_unique<WCanvas>(bw, bh);
                    // In colour-key mode the key pixels stay uncovered, and the Clear below fills
                    // them with its background.
                    done->SetPos(0, 0).Draw(bmp, pick(2) ? kDrawOpaque : kDrawColourKey);
                    done->Clear(RandomPixel(rng));
                    // The model reads its source pixels from bmp, so bmp has to hold what the
                    // finished canvas now shows.
                    std::memcpy(bmp.Pixels(), done->Pixels(), size_t(bw) * bh * 2);
                    object = done.get();
                }
                int mode = RandomMode(rng);
                // Set on the object that is really drawn, which for kind 1 is the canvas and not
                // bmp.
                object->SetUserData(RandomUser(rng));
                unsigned a = ModeAlpha(mode, object->GetUserData());
                canvas.SetPos(x, y).Draw(*object, mode);
                step += " mode " + std::to_string(mode) + " alpha " + std::to_string(a);
                if (a != 0)
                    for (int r = 0; r < bh; ++r)
                        for (int c = 0; c < bw; ++c) {
                            WPixel s = bmp.Row(r)[c];
                            if (!(mode == kDrawColourKey && s == kColourKey)) model.Put(x + c, y + r, s, a);
                        }
            } else if (kind == 2) {
                WAlphaBitmap bmp;
                int bw = 1 + pick(80), bh = 1 + pick(rowsMax);
                bmp.Create(bw, bh);
                for (int r = 0; r < bh; ++r)
                    for (int c = 0; c < bw; ++c) {
                        bmp.Row(r)[c] = RandomPixel(rng);
                        // A quarter of the pixels are fully clear and a quarter fully opaque; the
                        // rest take any value.
                        int roll = pick(4);
                        bmp.ChannelLine(r)[c] = uint8_t(roll == 0 ? 0 : roll == 1 ? 255 : pick(256));
                    }
                int mode = RandomMode(rng);
                bmp.SetUserData(RandomUser(rng));
                unsigned user = ModeAlpha(mode, bmp.GetUserData());
                canvas.SetPos(x, y).Draw(bmp, mode);
                step += " mode " + std::to_string(mode) + " alpha " + std::to_string(user);
                if (user != 0)
                    for (int r = 0; r < bh; ++r)
                        for (int c = 0; c < bw; ++c) {
                            WPixel s = bmp.Row(r)[c];
                            if (mode == kDrawColourKey && s == kColourKey) continue;
                            unsigned pa = bmp.ChannelLine(r)[c];
                            // The pixel's own alpha is scaled by that of the draw: 200 at 51 gives
                            // 200 * 51 / 255 = 40. At full strength it is used as it stands.
                            model.Put(x + c, y + r, s, user >= 255 ? pa : WCanvas::Div255(pa * user));
                        }
            } else if (kind == 3 || kind == 4) {
                // Boxes and horizontal lines: fills of one colour.
                WPixel colour = RandomPixel(rng);
                int mode = pick(2) ? kDrawOpaque : kDrawBlend;
                intptr_t user = RandomUser(rng);
                unsigned a = ModeAlpha(mode, user);
                int bw, bh, left = x;
                if (kind == 3) {
                    bw = 1 + pick(90);
                    bh = 1 + pick(rowsMax);
                    WBox box(bw, bh, colour);
                    box.SetUserData(user);
                    canvas.SetPos(x, y).Draw(box, mode);
                } else {
                    int dx = pick(181) - 90;
                    WLine line(dx, 0, colour);
                    line.SetUserData(user);
                    canvas.SetPos(x, y).Draw(line, mode);
                    // The end point is not drawn: dx = 3 from x = 10 covers 10 to 12. A dx of 0
                    // still gives one pixel.
                    bw = dx == 0 ? 1 : std::abs(dx);
                    bh = 1;
                    // A line to the left leaves out its starting pixel instead: dx = -3 from x =
                    // 10 covers 7 to 9.
                    left = dx >= 0 ? x : x + dx;
                }
                if (a != 0)
                    for (int r = 0; r < bh; ++r)
                        for (int c = 0; c < bw; ++c) model.Put(left + c, y + r, colour, a);
            } else if (kind == 5) {
                // A lozenge of one colour, or cut from a picture.
                int half = 1 + pick(tall ? 40 : 12);
                int mode = RandomMode(rng);
                intptr_t user = RandomUser(rng);
                unsigned a = ModeAlpha(mode, user);
                // Exactly the lozenge's bounding box, so the cut at (0, 0) has the same
                // coordinates as the texture.
                WBitmap tex(4 * half, 2 * half);
                for (int i = 0; i < 8 * half * half; ++i) tex.Pixels()[i] = RandomPixel(rng);
                WLozenge loz;
                bool cut = pick(2) == 0;
                WPixel colour = RandomPixel(rng);
                if (cut) loz.Create(tex, 0, 0, half);
                else loz.Create(colour, half);
                loz.SetUserData(user);
                canvas.SetPos(x, y).Draw(loz, mode);
                if (a != 0)
                    for (int r = 0; r < 2 * half; ++r) {
                        int left, width;
                        // The outline is taken from the lozenge itself, so this tests how the rows
                        // are filled, not the shape.
                        loz.RowSpan(r, left, width);
                        for (int c = left; c < left + width; ++c) {
                            WPixel s = cut ? tex.Row(r)[c] : colour;
                            // The key is skipped only in a lozenge cut from a picture; one of a
                            // single colour is drawn even if that colour is the key.
                            if (cut && mode == kDrawColourKey && s == kColourKey) continue;
                            model.Put(x + c, y + r, s, a);
                        }
                    }
            } else if (kind == 6) {
                int fw = 1 + pick(90), fh = 1 + pick(rowsMax), ox = pick(20) - 10, oy = pick(10) - 5;
                // Gives the encoded bytes for the sprite together with the list of dots they
                // should draw, so the model needs no decoder.
                Frame f = MakeFrame(rng, fw, fh, ox, oy);
                WSprite sprite;
                if (!sprite.Create(palette, f.bytes.data(), f.bytes.size())) return "seed " + std::to_string(seed) + ": bad frame";
                static const int modes[] = {kDrawOpaque, kDrawGlyph, kDrawBlend, kDrawColourKey, kDrawPalette};
                int mode = modes[pick(5)];
                intptr_t user = mode == kDrawPalette ? reinterpret_cast<intptr_t>(other) : RandomUser(rng);
                sprite.SetUserData(user);
                canvas.SetPos(x, y).Draw(sprite, mode);
                unsigned su = ModeAlpha(mode, user);
                const WPixel* pal = mode == kDrawPalette ? other : palette;
                step += " mode " + std::to_string(mode) + " alpha " + std::to_string(su);
                if (su != 0)
                    for (const Frame::Dot& dot : f.dots) {
                        // A dot's alpha combines with that of the draw, and a result of 0 is
                        // skipped below.
                        unsigned a = dot.alpha >= 255 ? su : WCanvas::Div255(dot.alpha * su);
                        WPixel s = pal[dot.index];
                        if (a == 0 || (mode == kDrawColourKey && s == kColourKey)) continue;
                        // The draw position is the sprite's anchor, so the frame's offsets are
                        // subtracted: at x = 20 with ox = 5, dot column 0 lands on 15.
                        model.Put(x - ox + dot.x, y - oy + dot.y, s, a);
                    }
            } else {
                // Either side may be 0, so empty rectangles are tried as well. Only coverage
                // changes; the pixels keep their old colour, and later draws and Clear leave them
                // alone.
                int rw = pick(30), rh = pick(8);
                canvas.SetPos(x, y).SetOvlRect(rw, rh);
                for (int r = 0; r < rh; ++r)
                    for (int c = 0; c < rw; ++c)
                        if (x + c >= 0 && y + r >= 0 && x + c < w && y + r < h) model.cov[size_t(y + r) * w + x + c] = 255;
            }
            std::string diff = compare();
            if (!diff.empty()) return diff;
        }
        WPixel bg = RandomPixel(rng);
        canvas.Clear(bg);
        model.Clear(bg);
        step = "frame " + std::to_string(frame) + " clear";
        std::string diff = compare();
        if (!diff.empty()) return diff;
    }
    return "";
}

class CanvasSpans : public testing::TestWithParam<SpanLevel> {
protected:
    void SetUp() override {
        // Saved before the level is changed, and ahead of the skip, because TearDown runs for
        // skipped tests too and restores it.
        saved_ = engine_detail::CurrentSpanLevel();
        if (!engine_detail::UseSpanLevel(GetParam()))
            GTEST_SKIP() << "this processor has no " << engine_detail::SpanLevelName(GetParam());
    }
    void TearDown() override { engine_detail::UseSpanLevel(saved_); }
    SpanLevel saved_ = SpanLevel::kSse2;
};

TEST_P(CanvasSpans, RandomFramesMatchThePlainModel) {
    // Every level gets the same seeds, so a seed that fails on one level alone points to that
    // level's kernels.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        std::string diff = RunFrames(seed);
        ASSERT_EQ(diff, "");
    }
}

// Runs that end in every position of a vector, over every coverage state a vector can meet.
TEST_P(CanvasSpans, EveryRunLengthOverMixedCoverage) {
    std::mt19937 rng(7);
    // The longest run ends at 2 + 70 = 72, inside the 80 pixels, so nothing is clipped and there
    // are always untouched pixels after the run to check.
    for (int n = 1; n <= 70; ++n)
        for (int start = 0; start < 3; ++start)
            for (unsigned alpha : {1u, 64u, 128u, 254u, 255u}) {
                WCanvas canvas(80, 1);
                Model model(80, 1);
                // Coverage: stretches of empty, full and partial pixels.
                for (int i = 0; i < 80; ++i) {
                    int roll = int(rng() % 4);
                    uint8_t c = uint8_t(roll == 0 ? 0 : roll == 1 ? 255 : rng() % 256);
                    // The colour is chosen without regard to the coverage, so sums that pass a
                    // channel's maximum occur: white with coverage 128 over a white background
                    // reaches 31 + 15 in red and must stop at 31.
                    WPixel p = WPixel(rng());
                    canvas.Pixels()[i] = model.px[i] = p;
                    canvas.CoverData()[i] = model.cov[i] = c;
                }
                WBitmap bmp(n, 1);
                for (int i = 0; i < n; ++i) bmp.Pixels()[i] = RandomPixel(rng);
                bmp.SetUserData(alpha);
                // Alpha 255 goes through the colour-key mode and the lower ones through blending,
                // so one loop tests both kinds of run.
                canvas.SetPos(start, 0).Draw(bmp, alpha == 255 ? kDrawColourKey : kDrawBlend);
                for (int i = 0; i < n; ++i)
                    if (!(alpha == 255 && bmp.Pixels()[i] == kColourKey)) model.Put(start + i, 0, bmp.Pixels()[i], alpha);
                for (int i = 0; i < 80; ++i) {
                    ASSERT_EQ(canvas.Pixels()[i], model.px[i]) << "n " << n << " start " << start << " alpha " << alpha << " at " << i;
                    ASSERT_EQ(canvas.GetCover(i, 0), model.cov[i]) << "n " << n << " at " << i;
                }
                WPixel bg = RandomPixel(rng);
                canvas.Clear(bg);
                model.Clear(bg);
                for (int i = 0; i < 80; ++i) ASSERT_EQ(canvas.Pixels()[i], model.px[i]) << "clear, n " << n << " at " << i;
            }
}

INSTANTIATE_TEST_SUITE_P(Levels, CanvasSpans, testing::Values(SpanLevel::kPlain, SpanLevel::kSse2, SpanLevel::kAvx2),
                         [](const testing::TestParamInfo<SpanLevel>& info) {
                             // Used as the suffix of the test's name, so each level's name must be
                             // unique and made only of letters, digits and underscores.
                             return std::string(engine_detail::SpanLevelName(info.param));
                         });

}  // namespace
