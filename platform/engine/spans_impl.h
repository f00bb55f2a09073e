#pragma once
// The vector row kernels, written once over a small set of vector operations and built twice:
// with SSE2 in spans.cpp and with AVX2 in spans_avx2.cpp. Everything here has internal linkage,
// so the two builds never mix (each file gets its own copy, compiled for its own instruction set).
//
// A vector set V provides P, a vector of V::kLanes 16-bit lanes (pixels, or coverage and alpha
// widened to 16 bits), and C, the 2 * kLanes coverage bytes of one group; loads and stores of
// both; 16-bit lane arithmetic; Pick(mask, ifSet, ifClear); AllFull / AllEmpty tests on C;
// WidenLo / WidenHi from C to P and Narrow back; LoadBytes / StoreBytes for kLanes bytes.
//
// The arithmetic is WCanvas::Under's, lane by lane, and gives the same bits:
//   k   = Div255((255 - cov) * a)          this layer's share of the pixel
//   k32 = (k + 4) >> 3                     the share on 0-32
//   channel' = min(old channel + (source channel * k32 >> 5), channel maximum),
//              with the old channel taken as 0 where nothing covered the pixel yet
//   cov' = min(cov + k, 255)
// A pixel drawn at alpha 255 over nothing gets k = 255, k32 = 32, that is the source itself; a
// fully covered pixel gets k = 0 and stays as it is; so one formula serves every case, and only
// lanes that must not change at all (colour key, alpha 0) are masked out.
//
// A run's coverage is read first with a few overlapping loads: a run over full coverage is passed
// over, and a plain opaque run over nothing is copied straight. Any other run is walked in groups
// of 2 * kLanes pixels, then one vector of kLanes, then SSE2 vectors of 8 and 4 pixels, and the
// last few pixels one by one with the same formula; where an opaque source meets lanes that are
// only empty or full, the lanes are chosen without the arithmetic.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/engine/spans.h"

namespace {

// SSE2: 8 pixels to a vector, 16 coverage bytes to a group.
struct Sse2 {
    using P = __m128i;
    using C = __m128i;
    static constexpr int kLanes = 8;

    static P Load(const WPixel* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(WPixel* p, P v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static C LoadCov(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void StoreCov(uint8_t* p, C v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static P LoadBytes(const uint8_t* p) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    }
    static void StoreBytes(uint8_t* p, P v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v)); }
    static P Set1(int v) { return _mm_set1_epi16(short(v)); }
    static P Gather(const WPixel* pal, const uint8_t* idx) {
        P v = _mm_cvtsi32_si128(pal[idx[0]]);
        v = _mm_insert_epi16(v, pal[idx[1]], 1);
        v = _mm_insert_epi16(v, pal[idx[2]], 2);
        v = _mm_insert_epi16(v, pal[idx[3]], 3);
        v = _mm_insert_epi16(v, pal[idx[4]], 4);
        v = _mm_insert_epi16(v, pal[idx[5]], 5);
        v = _mm_insert_epi16(v, pal[idx[6]], 6);
        return _mm_insert_epi16(v, pal[idx[7]], 7);
    }
    static P Zero() { return _mm_setzero_si128(); }
    static P Add(P a, P b) { return _mm_add_epi16(a, b); }
    static P Sub(P a, P b) { return _mm_sub_epi16(a, b); }
    static P Mullo(P a, P b) { return _mm_mullo_epi16(a, b); }
    template <int N>
    static P Srli(P a) { return _mm_srli_epi16(a, N); }
    template <int N>
    static P Slli(P a) { return _mm_slli_epi16(a, N); }
    static P And(P a, P b) { return _mm_and_si128(a, b); }
    static P Or(P a, P b) { return _mm_or_si128(a, b); }
    static P AndNot(P mask, P a) { return _mm_andnot_si128(mask, a); }
    // Signed minimum: every value compared here is small and positive.
    static P Min(P a, P b) { return _mm_min_epi16(a, b); }
    static P CmpEq(P a, P b) { return _mm_cmpeq_epi16(a, b); }
    static bool AllSet(P mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
    static P Pick(P mask, P ifSet, P ifClear) {
        return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
    }
    static bool AllFull(C c) { return _mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_set1_epi8(-1))) == 0xFFFF; }
    static bool AllEmpty(C c) { return _mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_setzero_si128())) == 0xFFFF; }
    static C FullCov() { return _mm_set1_epi8(-1); }
    static C ZeroCov() { return _mm_setzero_si128(); }
    static P WidenLo(C c) { return _mm_unpacklo_epi8(c, _mm_setzero_si128()); }
    static P WidenHi(C c) { return _mm_unpackhi_epi8(c, _mm_setzero_si128()); }
    static C Narrow(P lo, P hi) { return _mm_packus_epi16(lo, hi); }
};

// Four pixels in the low half of an SSE2 vector: the rest of the lanes are never stored, and
// the all-lanes tests look at the four alone.
struct Quad : Sse2 {
    static constexpr int kLanes = 4;
    static P Load(const WPixel* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
    static void Store(WPixel* p, P v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
    static P LoadBytes(const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
    }
    static void StoreBytes(uint8_t* p, P v) {
        uint32_t out = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
        std::memcpy(p, &out, 4);
    }
    static bool AllSet(P mask) { return (_mm_movemask_epi8(mask) & 0xFF) == 0xFF; }
    static P Gather(const WPixel* pal, const uint8_t* idx) {
        P v = _mm_cvtsi32_si128(pal[idx[0]]);
        v = _mm_insert_epi16(v, pal[idx[1]], 1);
        v = _mm_insert_epi16(v, pal[idx[2]], 2);
        return _mm_insert_epi16(v, pal[idx[3]], 3);
    }
};

inline unsigned Div255(unsigned v) { return (v + 1 + (v >> 8)) >> 8; }

// The formula above for one pixel.
inline void UnderOne(WPixel& d, uint8_t& cov, WPixel s, unsigned a) {
    unsigned c = cov;
    unsigned k = Div255((255 - c) * a);
    unsigned k32 = (k + 4) >> 3;
    unsigned old = c ? d : 0;
    unsigned r = (old >> 11) + (((s >> 11) * k32) >> 5);
    unsigned g = ((old >> 5) & 0x3F) + ((((s >> 5) & 0x3F) * k32) >> 5);
    unsigned b = (old & 0x1F) + (((s & 0x1F) * k32) >> 5);
    d = WPixel((r > 31 ? 31 : r) << 11 | (g > 63 ? 63 : g) << 5 | (b > 31 ? 31 : b));
    c += k;
    cov = uint8_t(c > 255 ? 255 : c);
}

// The end of the frame for one pixel: the background under what is not fully covered.
inline void FinishOne(WPixel& d, uint8_t& cov, WPixel background) {
    unsigned c = cov, room = 255 - c;
    cov = 0;
    unsigned old = c ? d : 0;
    unsigned r = (old >> 11) + Div255((background >> 11) * room);
    unsigned g = ((old >> 5) & 0x3F) + Div255(((background >> 5) & 0x3F) * room);
    unsigned b = (old & 0x1F) + Div255((background & 0x1F) * room);
    d = WPixel((r > 31 ? 31 : r) << 11 | (g > 63 ? 63 : g) << 5 | (b > 31 ? 31 : b));
}

// ---- What a run draws: the source of its pixels and their alphas ----

struct PixelSource {
    const WPixel* src;
    unsigned alpha;
    bool key;
    bool Straight() const { return alpha >= 255 && !key; }
    bool Opaque() const { return alpha >= 255; }
    static constexpr bool kScalarCopy = false;
    template <class W>
    typename W::P Pixels(int i) const { return W::Load(src + i); }
    template <class W>
    typename W::P Alphas(int) const { return W::Set1(int(alpha)); }
    template <class W>
    typename W::P Keep(typename W::P s, typename W::P) const {
        return key ? W::CmpEq(s, W::Set1(kColourKey)) : W::Zero();
    }
    bool One(int i, WPixel& s, unsigned& a) const {
        s = src[i];
        a = alpha;
        return !(key && s == kColourKey);
    }
};

struct ColourSource {
    WPixel colour;
    unsigned alpha;
    bool Straight() const { return alpha >= 255; }
    bool Opaque() const { return alpha >= 255; }
    static constexpr bool kScalarCopy = false;
    template <class W>
    typename W::P Pixels(int) const { return W::Set1(colour); }
    template <class W>
    typename W::P Alphas(int) const { return W::Set1(int(alpha)); }
    template <class W>
    typename W::P Keep(typename W::P, typename W::P) const { return W::Zero(); }
    bool One(int, WPixel& s, unsigned& a) const {
        s = colour;
        a = alpha;
        return true;
    }
};

struct IndexSource {
    const uint8_t* idx;
    const WPixel* palette;
    unsigned alpha;
    bool key;
    bool Straight() const { return alpha >= 255 && !key; }
    bool Opaque() const { return alpha >= 255; }
    static constexpr bool kScalarCopy = true;
    // The palette is looked up only for vectors with something left to draw. The lanes are
    // put into the vector one by one (a vector load of pixels just stored one by one would
    // wait for all those stores).
    template <class W>
    typename W::P Pixels(int i) const { return W::Gather(palette, idx + i); }
    void Copy(WPixel* d, int n) const {
        for (int i = 0; i < n; ++i) d[i] = palette[idx[i]];
    }
    template <class W>
    typename W::P Alphas(int) const { return W::Set1(int(alpha)); }
    template <class W>
    typename W::P Keep(typename W::P s, typename W::P) const {
        return key ? W::CmpEq(s, W::Set1(kColourKey)) : W::Zero();
    }
    bool One(int i, WPixel& s, unsigned& a) const {
        s = palette[idx[i]];
        a = alpha;
        return !(key && s == kColourKey);
    }
};

template <class W>
typename W::P Div255V(typename W::P v) {
    // (v + 1 + (v >> 8)) >> 8 stays within 16 bits for every v up to 255 * 255.
    return W::template Srli<8>(W::Add(W::Add(v, W::Set1(1)), W::template Srli<8>(v)));
}

struct AlphaSource {
    const WPixel* src;
    const uint8_t* alpha;
    unsigned user;
    bool key;
    bool Straight() const { return false; }
    bool Opaque() const { return false; }
    static constexpr bool kScalarCopy = false;
    template <class W>
    typename W::P Pixels(int i) const { return W::Load(src + i); }
    template <class W>
    typename W::P Alphas(int i) const {
        typename W::P a = W::LoadBytes(alpha + i);
        return user >= 255 ? a : Div255V<W>(W::Mullo(a, W::Set1(int(user))));
    }
    // Alpha 0 leaves a pixel alone even where nothing covers it yet.
    template <class W>
    typename W::P Keep(typename W::P s, typename W::P a) const {
        typename W::P none = W::CmpEq(a, W::Zero());
        return key ? W::Or(none, W::CmpEq(s, W::Set1(kColourKey))) : none;
    }
    bool One(int i, WPixel& s, unsigned& a) const {
        s = src[i];
        a = user >= 255 ? alpha[i] : Div255(alpha[i] * user);
        return a != 0 && !(key && s == kColourKey);
    }
};

// ---- Walking a run ----

template <class V>
struct SpanImpl {
    using P = typename V::P;
    using C = typename V::C;
    static constexpr int L = V::kLanes;

    [[gnu::always_inline]] static void Under(P& d, P& c, P s, P a, P keep) {
        const P k255 = V::Set1(255), m63 = V::Set1(63), m31 = V::Set1(31);
        P k = Div255V<V>(V::Mullo(V::Sub(k255, c), a));
        P k32 = V::template Srli<3>(V::Add(k, V::Set1(4)));
        P ar = V::template Srli<5>(V::Mullo(V::template Srli<11>(s), k32));
        P ag = V::template Srli<5>(V::Mullo(V::And(V::template Srli<5>(s), m63), k32));
        P ab = V::template Srli<5>(V::Mullo(V::And(s, m31), k32));
        P old = V::AndNot(V::CmpEq(c, V::Zero()), d);
        P r = V::Min(V::Add(V::template Srli<11>(old), ar), m31);
        P g = V::Min(V::Add(V::And(V::template Srli<5>(old), m63), ag), m63);
        P b = V::Min(V::Add(V::And(old, m31), ab), m31);
        P nd = V::Or(V::Or(V::template Slli<11>(r), V::template Slli<5>(g)), b);
        P nc = V::Min(V::Add(c, k), k255);
        d = V::Pick(keep, d, nd);
        c = V::Pick(keep, c, nc);
    }

    // True when every lane is either empty or fully covered.
    static bool NoPartial(P c) { return V::AllSet(V::Or(V::CmpEq(c, V::Zero()), V::CmpEq(c, V::Set1(255)))); }

    // An opaque source over lanes that are empty or full: what Under gives then, by selection
    // alone (empty lanes not kept take the source and become full).
    [[gnu::always_inline]] static void Take(P& d, P& c, P s, P keep) {
        P take = V::AndNot(keep, V::CmpEq(c, V::Zero()));
        d = V::Pick(take, s, d);
        c = V::Pick(take, V::Set1(255), c);
    }

    // Under where nothing covers any lane yet: k is the alpha itself (Div255(255 * a) == a), and
    // the old pixels play no part.
    [[gnu::always_inline]] static void OverNothing(P& d, P& c, P s, P a, P keep) {
        const P m63 = V::Set1(63), m31 = V::Set1(31);
        P k32 = V::template Srli<3>(V::Add(a, V::Set1(4)));
        P r = V::template Srli<5>(V::Mullo(V::template Srli<11>(s), k32));
        P g = V::template Srli<5>(V::Mullo(V::And(V::template Srli<5>(s), m63), k32));
        P b = V::template Srli<5>(V::Mullo(V::And(s, m31), k32));
        P nd = V::Or(V::Or(V::template Slli<11>(r), V::template Slli<5>(g)), b);
        d = V::Pick(keep, d, nd);
        c = V::Pick(keep, c, a);
    }

    // 2 * L pixels from i.
    template <class S>
    [[gnu::always_inline]] static void Group(WPixel* d, uint8_t* cov, int i, const S& src) {
        C cv = V::LoadCov(cov + i);
        if (V::AllFull(cv)) return;
        P s0 = src.template Pixels<V>(i), s1 = src.template Pixels<V>(i + L);
        if (src.Straight() && V::AllEmpty(cv)) {
            V::Store(d + i, s0);
            V::Store(d + i + L, s1);
            V::StoreCov(cov + i, V::FullCov());
            return;
        }
        P a0 = src.template Alphas<V>(i), a1 = src.template Alphas<V>(i + L);
        P d0 = V::Load(d + i), d1 = V::Load(d + i + L);
        P c0 = V::WidenLo(cv), c1 = V::WidenHi(cv);
        if (src.Opaque() && NoPartial(c0) && NoPartial(c1)) {
            Take(d0, c0, s0, src.template Keep<V>(s0, a0));
            Take(d1, c1, s1, src.template Keep<V>(s1, a1));
        } else if (V::AllEmpty(cv)) {
            OverNothing(d0, c0, s0, a0, src.template Keep<V>(s0, a0));
            OverNothing(d1, c1, s1, a1, src.template Keep<V>(s1, a1));
        } else {
            Under(d0, c0, s0, a0, src.template Keep<V>(s0, a0));
            Under(d1, c1, s1, a1, src.template Keep<V>(s1, a1));
        }
        V::Store(d + i, d0);
        V::Store(d + i + L, d1);
        V::StoreCov(cov + i, V::Narrow(c0, c1));
    }

    // L pixels from i.
    template <class S>
    [[gnu::always_inline]] static void Single(WPixel* d, uint8_t* cov, int i, const S& src) {
        P c = V::LoadBytes(cov + i);
        if (V::AllSet(V::CmpEq(c, V::Set1(255)))) return;
        P s = src.template Pixels<V>(i);
        if (src.Straight() && V::AllSet(V::CmpEq(c, V::Zero()))) {
            V::Store(d + i, s);
            V::StoreBytes(cov + i, V::Set1(255));
            return;
        }
        P a = src.template Alphas<V>(i);
        P dv = V::Load(d + i);
        if (src.Opaque() && NoPartial(c)) Take(dv, c, s, src.template Keep<V>(s, a));
        else Under(dv, c, s, a, src.template Keep<V>(s, a));
        V::Store(d + i, dv);
        V::StoreBytes(cov + i, c);
    }

    // What a run's coverage holds, read with a few overlapping loads before anything is drawn:
    // 0 nothing covered, 1 everything fully covered, 2 anything else.
    static int CoverState(const uint8_t* cov, int n) {
        if (n >= 2 * L) {
            C o = V::ZeroCov(), a = V::FullCov();
            int i = 0;
            for (; i + 2 * L <= n; i += 2 * L) {
                C v = V::LoadCov(cov + i);
                o = V::Or(o, v);
                a = V::And(a, v);
            }
            if (i < n) {
                C v = V::LoadCov(cov + n - 2 * L);
                o = V::Or(o, v);
                a = V::And(a, v);
            }
            if (V::AllEmpty(o)) return 0;
            return V::AllFull(a) ? 1 : 2;
        }
        if (n >= 16) {
            __m128i o = _mm_setzero_si128(), a = _mm_set1_epi8(-1);
            int i = 0;
            for (; i + 16 <= n; i += 16) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cov + i));
                o = _mm_or_si128(o, v);
                a = _mm_and_si128(a, v);
            }
            if (i < n) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cov + n - 16));
                o = _mm_or_si128(o, v);
                a = _mm_and_si128(a, v);
            }
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(o, _mm_setzero_si128())) == 0xFFFF) return 0;
            return _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8(-1))) == 0xFFFF ? 1 : 2;
        }
        if (n >= 8) {
            uint64_t x, y;
            std::memcpy(&x, cov, 8);
            std::memcpy(&y, cov + n - 8, 8);
            return (x | y) == 0 ? 0 : (x & y) == ~uint64_t(0) ? 1 : 2;
        }
        if (n >= 4) {
            uint32_t x, y;
            std::memcpy(&x, cov, 4);
            std::memcpy(&y, cov + n - 4, 4);
            return (x | y) == 0 ? 0 : (x & y) == ~uint32_t(0) ? 1 : 2;
        }
        return 2;
    }

    // A run over nothing covered, drawn straight: the pixels copied and coverage set full, with
    // overlapping stores at the end instead of narrower steps.
    template <class S>
    [[gnu::always_inline]] static void Straight(WPixel* d, uint8_t* cov, int n, const S& src) {
        if constexpr (S::kScalarCopy) {
            src.Copy(d, n);
        } else if (n >= L) {
            int i = 0;
            for (; i + L <= n; i += L) V::Store(d + i, src.template Pixels<V>(i));
            if (i < n) V::Store(d + n - L, src.template Pixels<V>(n - L));
        } else {
            // 4 to L - 1 pixels (CoverState never says "empty" below 4).
            if (n >= Sse2::kLanes) {
                Sse2::Store(d, src.template Pixels<Sse2>(0));
                Sse2::Store(d + n - Sse2::kLanes, src.template Pixels<Sse2>(n - Sse2::kLanes));
            } else {
                Quad::Store(d, src.template Pixels<Quad>(0));
                Quad::Store(d + n - Quad::kLanes, src.template Pixels<Quad>(n - Quad::kLanes));
            }
        }
        if (n >= 2 * L) {
            int i = 0;
            for (; i + 2 * L <= n; i += 2 * L) V::StoreCov(cov + i, V::FullCov());
            if (i < n) V::StoreCov(cov + n - 2 * L, V::FullCov());
        } else if (n >= 16) {
            const __m128i full = _mm_set1_epi8(-1);
            int i = 0;
            for (; i + 16 <= n; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(cov + i), full);
            if (i < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(cov + n - 16), full);
        } else if (n >= 8) {
            const uint64_t full = ~uint64_t(0);
            std::memcpy(cov, &full, 8);
            std::memcpy(cov + n - 8, &full, 8);
        } else {
            const uint32_t full = ~uint32_t(0);
            std::memcpy(cov, &full, 4);
            std::memcpy(cov + n - 4, &full, 4);
        }
    }

    // A whole run: groups, one vector of this set, then ever narrower SSE2 steps (8 and 4
    // pixels), and at most three pixels one by one. The steps never overlap, so no load waits
    // for a store it only partly overlaps.
    template <class S>
    [[gnu::always_inline]] static void Walk(WPixel* d, uint8_t* cov, int n, const S& src) {
        if (n < Quad::kLanes) {
            Tiny(d, cov, 0, n, src);
            return;
        }
        // Most runs meet coverage that is all one thing: nothing yet (drawn straight, when the
        // source allows), or full (nothing to do).
        int state = CoverState(cov, n);
        if (state == 1) return;
        if (state == 0 && src.Straight()) {
            Straight(d, cov, n, src);
            return;
        }
        int i = 0;
        for (; i + 2 * L <= n; i += 2 * L) Group(d, cov, i, src);
        if (i + L <= n) {
            Single(d, cov, i, src);
            i += L;
        }
        if (L > Sse2::kLanes && i + Sse2::kLanes <= n) {
            SpanImpl<Sse2>::Single(d, cov, i, src);
            i += Sse2::kLanes;
        }
        if (i + Quad::kLanes <= n) {
            SpanImpl<Quad>::Single(d, cov, i, src);
            i += Quad::kLanes;
        }
        Tiny(d, cov, i, n, src);
    }

    // Pixels i to n one by one.
    template <class S>
    [[gnu::always_inline]] static void Tiny(WPixel* d, uint8_t* cov, int i, int n, const S& src) {
        for (; i < n; ++i) {
            WPixel s;
            unsigned a;
            if (cov[i] == 255 || !src.One(i, s, a)) continue;
            if (src.Straight() && cov[i] == 0) {
                d[i] = s;
                cov[i] = 255;
            } else {
                UnderOne(d[i], cov[i], s, a);
            }
        }
    }

    static void Pixels(WPixel* d, uint8_t* cov, const WPixel* src, int n, unsigned alpha, bool key) {
        Walk(d, cov, n, PixelSource{src, alpha, key});
    }
    static void Colour(WPixel* d, uint8_t* cov, WPixel colour, int n, unsigned alpha) {
        Walk(d, cov, n, ColourSource{colour, alpha});
    }
    // Rows lie a canvas row apart, too far for the processor to guess: the coverage and pixels of
    // a row a few rows ahead are fetched while this one is drawn.
    static void Prefetch(const engine_detail::SpanRow* rows, int r, int count) {
        constexpr int kAhead = 4;
        if (r + kAhead < count) {
            const engine_detail::SpanRow& next = rows[r + kAhead];
            _mm_prefetch(reinterpret_cast<const char*>(next.cov), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(next.cov + next.n - 1), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(next.d), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(next.d + next.n / 2), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(next.d + next.n - 1), _MM_HINT_T0);
        }
    }
    static void PixelRows(const engine_detail::SpanRow* rows, int count, unsigned alpha, bool key) {
        // The common cases get their own loops, with the source's flags fixed.
        if (alpha >= 255 && !key) {
            for (int r = 0; r < count; ++r) {
                Prefetch(rows, r, count);
                Walk(rows[r].d, rows[r].cov, rows[r].n, PixelSource{rows[r].src, 255, false});
            }
            return;
        }
        for (int r = 0; r < count; ++r) {
            Prefetch(rows, r, count);
            Walk(rows[r].d, rows[r].cov, rows[r].n, PixelSource{rows[r].src, alpha, key});
        }
    }
    static void ColourRows(const engine_detail::SpanRow* rows, int count, WPixel colour, unsigned alpha) {
        for (int r = 0; r < count; ++r) {
            Prefetch(rows, r, count);
            Walk(rows[r].d, rows[r].cov, rows[r].n, ColourSource{colour, alpha});
        }
    }
    static void Alphas(WPixel* d, uint8_t* cov, const WPixel* src, const uint8_t* alpha, int n, unsigned user,
                       bool key) {
        Walk(d, cov, n, AlphaSource{src, alpha, user, key});
    }

    static void IndexRuns(const engine_detail::SpanRun* runs, int count, const WPixel* palette, bool key) {
        for (int r = 0; r < count; ++r) {
            const engine_detail::SpanRun& run = runs[r];
            if (run.idx) Walk(run.d, run.cov, run.n, IndexSource{run.idx, palette, run.alpha, key});
            else Walk(run.d, run.cov, run.n, ColourSource{run.colour, run.alpha});
        }
    }

    // ---- The end of a frame ----

    static P FinishVector(P d, P c, WPixel background) {
        const P k255 = V::Set1(255), m63 = V::Set1(63), m31 = V::Set1(31);
        P room = V::Sub(k255, c);
        P old = V::AndNot(V::CmpEq(c, V::Zero()), d);
        P r = V::Min(V::Add(V::template Srli<11>(old), Div255V<V>(V::Mullo(V::Set1(background >> 11), room))), m31);
        P g = V::Min(V::Add(V::And(V::template Srli<5>(old), m63),
                            Div255V<V>(V::Mullo(V::Set1((background >> 5) & 0x3F), room))),
                     m63);
        P b = V::Min(V::Add(V::And(old, m31), Div255V<V>(V::Mullo(V::Set1(background & 0x1F), room))), m31);
        return V::Or(V::Or(V::template Slli<11>(r), V::template Slli<5>(g)), b);
    }

    static void Finish(WPixel* d, uint8_t* cov, size_t n, WPixel background) {
        size_t i = 0;
        for (; i + 2 * L <= n; i += 2 * L) {
            C cv = V::LoadCov(cov + i);
            V::StoreCov(cov + i, V::ZeroCov());
            if (V::AllFull(cv)) continue;
            if (V::AllEmpty(cv)) {
                V::Store(d + i, V::Set1(background));
                V::Store(d + i + L, V::Set1(background));
                continue;
            }
            V::Store(d + i, FinishVector(V::Load(d + i), V::WidenLo(cv), background));
            V::Store(d + i + L, FinishVector(V::Load(d + i + L), V::WidenHi(cv), background));
        }
        for (; i < n; ++i) FinishOne(d[i], cov[i], background);
    }

    static constexpr engine_detail::SpanKernels kSet = {Pixels, Colour, Alphas, PixelRows, ColourRows, IndexRuns, Finish};
};

}  // namespace
