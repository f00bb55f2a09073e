#pragma once
// The canvas's row kernels (not for game code): every draw ends in one of these, on a run of
// pixels already clipped to the canvas. Each puts its pixels under what the frame already holds,
// exactly as WCanvas::PutAlpha would pixel by pixel, but looks at many coverage bytes at once so
// that covered stretches cost next to nothing.
//
// Three sets do the same work: a plain one (pixel by pixel), one on SSE2 (always there on
// x86-64) and one on AVX2, used when the processor has it. The best available set is chosen when
// the program starts.
#include <cstddef>
#include <cstdint>

#include "platform/engine/object.h"

namespace engine_detail {

// One clipped row of a draw: n pixels at d / cov, from src (unused for one colour).
struct SpanRow {
    WPixel* d;
    uint8_t* cov;
    const WPixel* src;
    int n;
};

// One run of a run-length sprite, clipped: n pixels at d / cov, either palette indices from idx
// or (idx null) one colour, at alpha 1-255.
struct SpanRun {
    WPixel* d;
    uint8_t* cov;
    const uint8_t* idx;
    int n;
    WPixel colour;
    uint16_t alpha;
};

struct SpanKernels {
    // n source pixels at one alpha (1-255); with `key`, magenta pixels are left out.
    void (*pixels)(WPixel* d, uint8_t* cov, const WPixel* src, int n, unsigned alpha, bool key);
    // n pixels of one colour at one alpha (1-255).
    void (*colour)(WPixel* d, uint8_t* cov, WPixel colour, int n, unsigned alpha);
    // n source pixels, each at its own alpha scaled by `user` (1-255): Div255(alpha * user), or
    // the alpha itself when user is 255. With `key`, magenta pixels are left out.
    void (*alphas)(WPixel* d, uint8_t* cov, const WPixel* src, const uint8_t* alpha, int n, unsigned user, bool key);
    // Many rows of one draw at once (pictures, lozenges, boxes): as `pixels` and `colour` row by
    // row, without a call for each.
    void (*pixelRows)(const SpanRow* rows, int count, unsigned alpha, bool key);
    void (*colourRows)(const SpanRow* rows, int count, WPixel colour, unsigned alpha);
    // Many runs of one sprite at once, through `palette`; with `key`, indices whose colour is
    // magenta are left out (runs of one colour must not be magenta then).
    void (*indexRuns)(const SpanRun* runs, int count, const WPixel* palette, bool key);
    // The end of a frame over n pixels: what is not fully covered gets `background` behind it,
    // and every coverage byte goes back to 0.
    void (*finish)(WPixel* d, uint8_t* cov, size_t n, WPixel background);
};

enum class SpanLevel { kPlain, kSse2, kAvx2 };

// The set in use. Chosen once at start-up; every call goes through it.
extern const SpanKernels* g_spans;
inline const SpanKernels& Spans() { return *g_spans; }

// The widest set this processor can run.
SpanLevel BestSpanLevel();
// Switches to the given set (tests compare them); false, and nothing changed, when the
// processor cannot run it.
bool UseSpanLevel(SpanLevel level);
SpanLevel CurrentSpanLevel();
const char* SpanLevelName(SpanLevel level);

// The sets themselves (the AVX2 one is null when the build has no AVX2 code).
extern const SpanKernels kPlainSpans;
extern const SpanKernels kSse2Spans;
extern const SpanKernels* const kAvx2Spans;

}  // namespace engine_detail
