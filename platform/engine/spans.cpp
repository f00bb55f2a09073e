/*
 * Holds the pixel-by-pixel row kernels and chooses which kernel set the canvas draws with. Draws
 * run front to back: PutAlpha adds each pixel beneath what the frame already holds and tracks
 * coverage, then the finish kernel puts the background behind what is left and clears the coverage
 * for the next frame. g_spans points to the active set and g_level names it; UseSpanLevel changes
 * both together.
 */
#include "platform/engine/spans.h"

#include <cstdlib>
#include <cstring>

#include "platform/engine/canvas.h"
#include "platform/engine/spans_impl.h"

namespace engine_detail {
namespace {

// ---- The plain set: one pixel at a time ----

void PlainPixels(WPixel* d, uint8_t* cov, const WPixel* src, int n, unsigned alpha, bool key) {
    for (int i = 0; i < n; ++i)
        if (!(key && src[i] == kColourKey)) WCanvas::PutAlpha(d[i], cov[i], src[i], alpha);
}

void PlainColour(WPixel* d, uint8_t* cov, WPixel colour, int n, unsigned alpha) {
    for (int i = 0; i < n; ++i) WCanvas::PutAlpha(d[i], cov[i], colour, alpha);
}

void PlainIndices(WPixel* d, uint8_t* cov, const uint8_t* idx, const WPixel* palette, int n, unsigned alpha,
                  bool key) {
    for (int i = 0; i < n; ++i) {
        WPixel s = palette[idx[i]];
        if (!(key && s == kColourKey)) WCanvas::PutAlpha(d[i], cov[i], s, alpha);
    }
}

void PlainAlphas(WPixel* d, uint8_t* cov, const WPixel* src, const uint8_t* alpha, int n, unsigned user, bool key) {
    for (int i = 0; i < n; ++i) {
        if (key && src[i] == kColourKey) continue;
        // At 255 the source alpha is used unchanged; below that it is scaled, so alpha 128 with
        // user 128 gives about 64.
        unsigned a = user >= 255 ? alpha[i] : WCanvas::Div255(alpha[i] * user);
        WCanvas::PutAlpha(d[i], cov[i], src[i], a);
    }
}

void PlainPixelRows(const SpanRow* rows, int count, unsigned alpha, bool key) {
    for (int r = 0; r < count; ++r) PlainPixels(rows[r].d, rows[r].cov, rows[r].src, rows[r].n, alpha, key);
}

void PlainColourRows(const SpanRow* rows, int count, WPixel colour, unsigned alpha) {
    for (int r = 0; r < count; ++r) PlainColour(rows[r].d, rows[r].cov, colour, rows[r].n, alpha);
}

void PlainIndexRuns(const SpanRun* runs, int count, const WPixel* palette, bool key) {
    for (int r = 0; r < count; ++r) {
        const SpanRun& run = runs[r];
        if (run.idx) PlainIndices(run.d, run.cov, run.idx, palette, run.n, run.alpha, key);
        else PlainColour(run.d, run.cov, run.colour, run.n, run.alpha);
    }
}

void PlainFinish(WPixel* d, uint8_t* cov, size_t n, WPixel background) {
    unsigned br = background >> 11, bg = (background >> 5) & 0x3F, bb = background & 0x1F;
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = cov[i];
        // Cleared before the branches, so pixels that are skipped or simply replaced also start
        // the next frame at 0.
        cov[i] = 0;
        if (c == 255) continue;
        if (c == 0) {
            d[i] = background;
            continue;
        }
        // d[i] already holds its colour weighted by coverage, so only the background is scaled.
        // With c = 155 and a background red of 31, room is 100 and about 12 is added. The clamps
        // below stop a sum of rounded parts from spilling into the neighbouring channel.
        unsigned room = 255 - c;
        unsigned r = (d[i] >> 11) + WCanvas::Div255(br * room);
        unsigned g = ((d[i] >> 5) & 0x3F) + WCanvas::Div255(bg * room);
        unsigned b = (d[i] & 0x1F) + WCanvas::Div255(bb * room);
        d[i] = WPixel((r > 31 ? 31 : r) << 11 | (g > 63 ? 63 : g) << 5 | (b > 31 ? 31 : b));
    }
}

bool HasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    if (kAvx2Spans == nullptr) return false;
    // May run before the library's own start-up code has read the processor's features.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Must name the set that g_spans starts with, so that CurrentSpanLevel is right before g_picked
// has run.
SpanLevel g_level = SpanLevel::kSse2;

// The widest set, or the one TOVARIN_SPANS names ("plain", "sse2" or "avx2"), so that pictures
// and speeds of the sets can be compared in the running program.
SpanLevel StartLevel() {
    // An unset, empty or unknown name, or avx2 on a processor without it, falls through to the
    // best set.
    if (const char* want = std::getenv("TOVARIN_SPANS"); want && *want)
        for (SpanLevel level : {SpanLevel::kPlain, SpanLevel::kSse2, SpanLevel::kAvx2})
            if (std::strcmp(want, SpanLevelName(level)) == 0 && (level != SpanLevel::kAvx2 || HasAvx2())) return level;
    return BestSpanLevel();
}

// Picked before main runs; until then (and for code run during static start-up) the SSE2 set
// serves.
[[maybe_unused]] const bool g_picked = UseSpanLevel(StartLevel());

}  // namespace

const SpanKernels kPlainSpans = {PlainPixels, PlainColour, PlainAlphas, PlainPixelRows, PlainColourRows, PlainIndexRuns, PlainFinish};
const SpanKernels kSse2Spans = SpanImpl<Sse2>::kSet;
// Initialised with a constant address, so it is usable during static start-up and does not
// overwrite the choice g_picked makes, although it is defined after it.
const SpanKernels* g_spans = &kSse2Spans;

SpanLevel BestSpanLevel() { return HasAvx2() ? SpanLevel::kAvx2 : SpanLevel::kSse2; }

bool UseSpanLevel(SpanLevel level) {
    switch (level) {
    case SpanLevel::kPlain: g_spans = &kPlainSpans; break;
    case SpanLevel::kSse2: g_spans = &kSse2Spans; break;
    case SpanLevel::kAvx2:
        // Tested before anything is assigned, so a refusal leaves both g_spans and g_level as they
        // were.
        if (!HasAvx2()) return false;
        g_spans = kAvx2Spans;
        break;
    }
    g_level = level;
    return true;
}

SpanLevel CurrentSpanLevel() { return g_level; }

const char* SpanLevelName(SpanLevel level) {
    switch (level) {
    case SpanLevel::kPlain: return "plain";
    case SpanLevel::kSse2: return "sse2";
    case SpanLevel::kAvx2: return "avx2";
    }
    return "?";
}

}  // namespace engine_detail
