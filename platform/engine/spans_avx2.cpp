// The AVX2 row kernels: 16 pixels to a vector, 32 coverage bytes to a group. This file alone is
// compiled for AVX2; the set is used only on processors that report it (see spans.cpp).
#include "platform/engine/spans.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "platform/engine/spans_impl.h"

namespace engine_detail {
namespace {

// The vector operations that SpanImpl builds its kernels from. A P holds 16 lanes of 16 bits, a C
// holds 32 coverage bytes, so one C covers the pixels of two P vectors.
struct Avx2 {
    using P = __m256i;
    using C = __m256i;
    static constexpr int kLanes = 16;

    static P Load(const WPixel* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(WPixel* p, P v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static C LoadCov(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void StoreCov(uint8_t* p, C v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    // Reads exactly 16 bytes and zero-extends each to a 16-bit lane.
    static P LoadBytes(const uint8_t* p) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    // Packs the two 128-bit halves as separate operands, which keeps the bytes in order without a
    // permute. Lanes above 255 saturate to 255.
    static void StoreBytes(uint8_t* p, P v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                         _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
    }
    static P Set1(int v) { return _mm256_set1_epi16(short(v)); }
    // AVX2's own gather instructions load 32-bit or 64-bit elements, so two 8-lane SSE2 lookups
    // are joined instead, the second taking idx[8] to idx[15].
    static P Gather(const WPixel* pal, const uint8_t* idx) {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(Sse2::Gather(pal, idx)), Sse2::Gather(pal, idx + 8), 1);
    }
    static P Zero() { return _mm256_setzero_si256(); }
    static P Add(P a, P b) { return _mm256_add_epi16(a, b); }
    static P Sub(P a, P b) { return _mm256_sub_epi16(a, b); }
    static P Mullo(P a, P b) { return _mm256_mullo_epi16(a, b); }
    template <int N>
    static P Srli(P a) { return _mm256_srli_epi16(a, N); }
    template <int N>
    static P Slli(P a) { return _mm256_slli_epi16(a, N); }
    static P And(P a, P b) { return _mm256_and_si256(a, b); }
    static P Or(P a, P b) { return _mm256_or_si256(a, b); }
    // Keeps the bits of `a` where the mask is clear; the operand order matters.
    static P AndNot(P mask, P a) { return _mm256_andnot_si256(mask, a); }
    // The comparison is signed, so lanes of 0x8000 and above count as negative. It suits separated
    // channels and alphas, not whole 5-6-5 pixels.
    static P Min(P a, P b) { return _mm256_min_epi16(a, b); }
    static P CmpEq(P a, P b) { return _mm256_cmpeq_epi16(a, b); }
    static bool AllSet(P mask) { return _mm256_movemask_epi8(mask) == -1; }
    // The blend looks at the top bit of each byte, so every mask lane must be all ones or all
    // zeros, as CmpEq produces.
    static P Pick(P mask, P ifSet, P ifClear) { return _mm256_blendv_epi8(ifClear, ifSet, mask); }
    static bool AllFull(C c) { return _mm256_movemask_epi8(_mm256_cmpeq_epi8(c, _mm256_set1_epi8(-1))) == -1; }
    static bool AllEmpty(C c) { return _mm256_testz_si256(c, c) != 0; }
    static C FullCov() { return _mm256_set1_epi8(-1); }
    static C ZeroCov() { return _mm256_setzero_si256(); }
    // WidenLo takes coverage bytes 0 to 15 and WidenHi bytes 16 to 31, matching two consecutive
    // pixel vectors.
    static P WidenLo(C c) { return _mm256_cvtepu8_epi16(_mm256_castsi256_si128(c)); }
    static P WidenHi(C c) { return _mm256_cvtepu8_epi16(_mm256_extracti128_si256(c, 1)); }
    // packus works within each 128-bit half; the permute puts the halves back in order.
    static C Narrow(P lo, P hi) { return _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xD8); }
};

}  // namespace

const SpanKernels* const kAvx2Spans = &SpanImpl<Avx2>::kSet;

}  // namespace engine_detail

#else
namespace engine_detail {
// HasAvx2 tests for this null, so a build without AVX2 code never selects that level.
const SpanKernels* const kAvx2Spans = nullptr;
}  // namespace engine_detail
#endif
