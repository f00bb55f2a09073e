#include "platform/engine/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/compose.h"

namespace {

// FreeType and fontconfig are not thread-safe per library; every use goes through this lock.
std::mutex g_ftLock;
FT_Library g_ft = nullptr;

// Faces no font uses any more, kept open for the next font of the same file: opening a face
// (above all the large CJK collection) costs far more than setting its size again. Guarded by
// g_ftLock.
struct IdleFace {
    std::string file;
    int index = 0;
    FT_Face face = nullptr;
};
std::vector<IdleFace> g_idleFaces;
constexpr size_t kMaxIdleFaces = 96;
bool g_facesClosed = false;   // after the exit handler, faces are closed at once

bool EnsureLibraries() {
    if (g_ft) return true;
    if (FT_Init_FreeType(&g_ft) != 0) {
        g_ft = nullptr;
        return false;
    }
    FcInit();
    // Hand fontconfig's and FreeType's memory back at exit, so leak checks see only ours.
    std::atexit([] {
        std::lock_guard<std::mutex> lock(g_ftLock);
        for (IdleFace& idle : g_idleFaces) FT_Done_Face(idle.face);
        g_idleFaces.clear();
        g_facesClosed = true;
        FcFini();
    });
    return true;
}

struct Match {
    std::string file;
    int index = 0;
    bool ok = false;
};

Match FindFontUncached(const char* family, int weight, bool italic, const char* lang);

// The font configuration does not change while the program runs: each request is asked of
// fontconfig once.
Match FindFont(const char* family, int weight, bool italic, const char* lang) {
    static std::map<std::string, Match> found;
    std::string key = std::string(family ? family : "") + '\n' + (weight >= 600 ? 'b' : 'r') + (italic ? 'i' : 'n') +
                      (lang ? lang : "");
    auto it = found.find(key);
    if (it != found.end()) return it->second;
    Match m = FindFontUncached(family, weight, italic, lang);
    found.emplace(std::move(key), m);
    return m;
}

Match FindFontUncached(const char* family, int weight, bool italic, const char* lang) {
    Match m;
    FcPattern* pat = FcPatternCreate();
    if (!pat) return m;
    if (family && *family) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pat, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* found = FcFontMatch(nullptr, pat, &result);
    if (found) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
            m.file = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(found, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
            m.index = index;
            m.ok = true;
        }
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pat);
    return m;
}

// A face of the match for one font's use: an idle one of the same file when there is one.
FT_Face OpenFace(const Match& m) {
    if (!m.ok) return nullptr;
    for (auto it = g_idleFaces.begin(); it != g_idleFaces.end(); ++it) {
        if (it->index != m.index || it->file != m.file) continue;
        FT_Face face = it->face;
        g_idleFaces.erase(it);
        return face;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(g_ft, m.file.c_str(), m.index, &face) != 0) return nullptr;
    return face;
}

// Hands a face of the match back when its font is done with it.
void CloseFace(FT_Face face, const Match& m) {
    if (!face) return;
    if (g_facesClosed || g_idleFaces.size() >= kMaxIdleFaces) {
        FT_Done_Face(face);
        return;
    }
    g_idleFaces.push_back(IdleFace{m.file, m.index, face});
}

bool HasStrike(FT_Face face, int px) {
    for (int i = 0; face && i < face->num_fixed_sizes; ++i)
        if (face->available_sizes[i].y_ppem == px * 64 || face->available_sizes[i].height == px) return true;
    return false;
}

// iconv descriptor GBK -> UTF-32LE, opened once.
std::mutex g_iconvLock;
iconv_t g_gbk = reinterpret_cast<iconv_t>(-1);

}  // namespace

uint32_t GbkToUnicode(uint32_t code) {
    if (code < 0x80) return code;
    char in[2];
    size_t inLen;
    if (code <= 0xFF) {
        in[0] = char(code);
        inLen = 1;
    } else if (code <= 0xFFFF) {
        in[0] = char(code >> 8);
        in[1] = char(code & 0xFF);
        inLen = 2;
    } else {
        return 0;
    }
    std::lock_guard<std::mutex> lock(g_iconvLock);
    if (g_gbk == reinterpret_cast<iconv_t>(-1)) {
        g_gbk = iconv_open("UTF-32LE", "GBK");
        if (g_gbk == reinterpret_cast<iconv_t>(-1)) return 0;
    }
    iconv(g_gbk, nullptr, nullptr, nullptr, nullptr);
    uint8_t out[8];
    char* ip = in;
    char* op = reinterpret_cast<char*>(out);
    size_t outLen = sizeof out;
    if (iconv(g_gbk, &ip, &inLen, &op, &outLen) == size_t(-1) || inLen != 0 || outLen != 4) return 0;
    return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
}

// ---- GDI font descriptions ----

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const char* face) {
    const char* name = face ? face : "";
    if (std::strlen(name) >= size_t(LF_FACESIZE) || height > 2000 || height < -2000) return nullptr;
    auto* f = new GdiFont{};
    f->height = height;
    f->width = width;
    f->escapement = escapement;
    f->orientation = orientation;
    f->weight = weight;
    f->italic = italic;
    f->underline = underline;
    f->strikeOut = strikeOut;
    f->charSet = charSet;
    f->outPrecision = outPrecision;
    f->clipPrecision = clipPrecision;
    f->quality = quality;
    f->pitchAndFamily = pitchAndFamily;
    std::strncpy(f->face, name, LF_FACESIZE - 1);
    return f;
}

BOOL DeleteObject(HFONT font) {
    if (!font) return 0;
    delete font;
    return 1;
}

// ---- WFont ----

struct WFont::Impl {
    FT_Face latin = nullptr;
    FT_Face cjk = nullptr;
    Match latinMatch, cjkMatch;   // where the faces came from, to hand them back
    int baseline = 0;
    bool boldLatin = false;  // embolden Latin glyphs ourselves
    bool boldCjk = false;
    bool cjkStrike = false;
    bool underline = false;
    ~Impl() {
        std::lock_guard<std::mutex> lock(g_ftLock);
        CloseFace(latin, latinMatch);
        CloseFace(cjk, cjkMatch);
    }
};

WFont::WFont() = default;
WFont::~WFont() { Destroy(); }

void WFont::Destroy() {
    static std::atomic<uint64_t> generations{0};
    engine_detail::WillChange(m_mark);
    std::lock_guard<std::mutex> lock(m_lock);
    m_generation = ++generations;
    m_rewritten = false;
    m_valid.store(false, std::memory_order_release);
    m_impl.reset();
    for (std::atomic<WGlyph*>& glyph : m_byteGlyphs) glyph.store(nullptr, std::memory_order_relaxed);
    m_table.clear();
    m_glyphs.clear();
    m_height = 0;
}

bool WFont::IsValid() const { return m_valid.load(std::memory_order_acquire); }

int WFont::GetGlyphCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return int(m_table.size());
}

int WFont::Create(HFONT font, int spacing, int cacheSize) {
    Destroy();
    if (!font) return -1;
    auto impl = std::make_unique<Impl>();
    int h = font->height == 0 ? 12 : std::abs(font->height);
    if (h < 4) h = 4;
    bool bold = font->weight >= 600;
    {
        std::lock_guard<std::mutex> lock(g_ftLock);
        if (!EnsureLibraries()) return -1;
        impl->latinMatch = FindFont(font->face[0] ? font->face : "Arial", font->weight, font->italic != 0, nullptr);
        impl->latin = OpenFace(impl->latinMatch);
        if (!impl->latin) return -1;
        // Characters the face lacks come from the CJK face; its bitmap strikes are the crispest.
        bool strikeSize = h >= 12 && h <= 16;
        impl->cjkMatch = FindFont(strikeSize ? "WenQuanYi Zen Hei Sharp" : "WenQuanYi Zen Hei", FW_NORMAL, false, "zh-cn");
        impl->cjk = OpenFace(impl->cjkMatch);
        if (impl->cjk && FT_Get_Char_Index(impl->cjk, 0x4E2D) == 0) {
            CloseFace(impl->cjk, impl->cjkMatch);
            impl->cjk = nullptr;
        }
        // Latin size: a positive GDI height is the cell (ascent + descent), a negative one the em.
        FT_Face lf = impl->latin;
        int upem = lf->units_per_EM > 0 ? lf->units_per_EM : 2048;
        int asc = lf->ascender, desc = -lf->descender;
        if (asc <= 0 || asc + desc <= 0) {
            asc = upem * 905 / 1000;
            desc = upem * 212 / 1000;
        }
        int em = font->height > 0 ? int(std::lround(double(h) * upem / (asc + desc))) : h;
        if (em < 1) em = 1;
        FT_Set_Pixel_Sizes(lf, 0, FT_UInt(em));
        impl->baseline = int(std::lround(double(asc) * em / upem));
        if (impl->baseline > h) impl->baseline = h;
        impl->boldLatin = bold && !(lf->style_flags & FT_STYLE_FLAG_BOLD);
        if (impl->cjk) {
            impl->cjkStrike = HasStrike(impl->cjk, h);
            // Outline CJK glyphs reach a little past their em: keep them a tenth smaller than the line.
            int cjkEm = impl->cjkStrike ? h : std::max(1, h - std::max(1, (h + 5) / 10));
            FT_Set_Pixel_Sizes(impl->cjk, 0, FT_UInt(cjkEm));
            impl->boldCjk = bold;
        }
    }
    impl->underline = font->underline != 0;
    std::lock_guard<std::mutex> lock(m_lock);
    m_impl = std::move(impl);
    m_height = h;
    m_spacing = spacing;
    m_cacheSize = cacheSize;
    m_drawCounter = 0;
    m_valid.store(true, std::memory_order_release);
    return 0;
}

int WFont::FindGlyph(uint32_t code) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return FindGlyphLocked(code);
}

int WFont::FindGlyphLocked(uint32_t code) const {
    int lo = 0, hi = int(m_table.size()) - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (m_table[size_t(mid)].code == code) return mid;
        if (code < m_table[size_t(mid)].code) hi = mid - 1;
        else lo = mid + 1;
    }
    return -1 - lo;
}

WGlyph* WFont::Render(uint32_t code) {
    auto g = std::make_unique<WGlyph>();
    uint32_t u = GbkToUnicode(code);
    if (u < 0x20) {
        // Control bytes and codes that are not GBK characters draw nothing: keep a small
        // advance for undecodable ones so that a bad character is still visible as a gap.
        g->advance = (u == 0 && code >= 0x80) ? m_height / 2 : 0;
        return m_glyphs.emplace_back(std::move(g)).get();
    }
    std::lock_guard<std::mutex> lock(g_ftLock);
    FT_Face face = m_impl->latin;
    FT_UInt index = FT_Get_Char_Index(face, u);
    bool cjk = false;
    if ((index == 0 || u >= 0x2E80) && m_impl->cjk) {
        FT_UInt ci = FT_Get_Char_Index(m_impl->cjk, u);
        if (ci != 0) {
            face = m_impl->cjk;
            index = ci;
            cjk = true;
        }
    }
    // Bitmap strikes load as they are (1 bit); outlines render in grey with light hinting
    // (monochrome hinting drops strokes at small sizes).
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (!(cjk && m_impl->cjkStrike)) flags |= FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Glyph(face, index, flags) != 0) {
        g->advance = m_height / 2;
        return m_glyphs.emplace_back(std::move(g)).get();
    }
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bm = slot->bitmap;
    bool bold = cjk ? m_impl->boldCjk : m_impl->boldLatin;
    int w = int(bm.width), h = int(bm.rows);
    int extra = bold && w > 0 ? 1 : 0;
    g->width = w + extra;
    g->height = h;
    g->left = slot->bitmap_left;
    g->top = m_impl->baseline - slot->bitmap_top;
    g->advance = int((slot->advance.x + 32) >> 6) + extra;
    g->bits.assign(size_t(g->width) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = bm.buffer + ptrdiff_t(y) * bm.pitch;
        uint8_t* dst = g->bits.data() + size_t(y) * g->width;
        for (int x = 0; x < w; ++x) {
            uint8_t v = 0;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) v = (src[x >> 3] & (0x80 >> (x & 7))) ? kGlyphLevels : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) v = uint8_t((src[x] * kGlyphLevels + 127) / 255);
            dst[x] = v;
        }
        if (extra) {
            // Synthetic bold: each pixel also covers its right neighbour.
            for (int x = w; x > 0; --x) dst[x] = std::max(dst[x], dst[x - 1]);
        }
    }
    // Keep the glyph inside its line: fallback faces may sit higher or lower than the cell,
    // and what still does not fit is cut at the bottom.
    if (g->top + g->height > m_height) g->top = m_height - g->height;
    if (g->top < 0) g->top = 0;
    if (g->height > m_height) {
        g->height = m_height;
        g->bits.resize(size_t(g->width) * size_t(g->height));
    }
    return m_glyphs.emplace_back(std::move(g)).get();
}

WGlyph* WFont::GetChar(uint32_t code) {
    if (code < 256)
        if (WGlyph* known = m_byteGlyphs[code].load(std::memory_order_acquire)) return known;
    std::lock_guard<std::mutex> lock(m_lock);
    return GetCharLocked(code);
}

WGlyph* WFont::GetCharLocked(uint32_t code) {
    if (!m_impl) return nullptr;
    const bool single = code < 256;
    if (single)
        if (WGlyph* known = m_byteGlyphs[code].load(std::memory_order_relaxed)) return known;
    int at = FindGlyphLocked(code);
    WGlyph* g;
    if (at >= 0) {
        g = m_table[size_t(at)].glyph;
    } else {
        g = Render(code);
        m_table.insert(m_table.begin() + (-1 - at), WGlyphEntry{code, g});
    }
    if (single) m_byteGlyphs[code].store(g, std::memory_order_release);
    return g;
}

WGlyph* WFont::GetWiderChar(uint32_t code) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_impl) return nullptr;
    WGlyph* plain = GetCharLocked(code);
    m_rewritten = true;   // the caller builds its own bytes into the wider glyph
    if (plain->wider) return plain;
    auto g = std::make_unique<WGlyph>();
    g->wider = true;
    g->width = plain->width + 2;
    g->height = plain->height + 2;
    g->left = plain->left - 1;
    g->top = plain->top - 1;
    g->advance = plain->advance;
    g->bits.assign(size_t(g->width) * size_t(g->height), 0);
    for (int y = 0; y < plain->height; ++y)
        std::memcpy(&g->bits[size_t(y + 1) * g->width + 1], &plain->bits[size_t(y) * plain->width], size_t(plain->width));
    // The entry now names the wider glyph; the plain one stays alive for glyphs made earlier.
    WGlyph* out = g.get();
    m_glyphs.push_back(std::move(g));
    m_table[size_t(FindGlyphLocked(code))].glyph = out;
    if (code < 256) m_byteGlyphs[code].store(out, std::memory_order_release);
    return out;
}

void WFont::Draw(WCanvas& canvas, const char* text, WPixel colour, int flags) {
    if (!IsValid()) return;
    const int x0 = canvas.GetPosX(), y = canvas.GetPosY();
    int x = x0;
    WalkFontCodes(text, [&](uint32_t code) {
        WChar ch(this, int(code), colour);
        canvas.SetPos(x, y).Draw(ch, kDrawGlyph);
        x += ch.GetWidth();
    });
    canvas.SetPos(x0, y);  // the caller's position, as before the call
}

int WFont::GetTextWidth(const char* text) {
    int w = 0;
    WalkFontCodes(text, [&](uint32_t code) {
        if (WGlyph* g = GetChar(code)) w += g->advance;
    });
    return w;
}

// ---- WChar ----

bool WChar::Create(WFont* font, int code, WPixel colour) {
    m_font = nullptr;
    m_glyph = nullptr;
    if (!font || !font->IsValid()) return false;
    uint32_t c = code < 0 ? uint32_t(code) & 0xFF : uint32_t(code);
    m_glyph = font->GetChar(c);
    if (!m_glyph) return false;
    m_font = font;
    m_colour = colour;
    return true;
}

void WChar::DrawFunc(WCanvas& canvas, int x, int y, int mode) {
    if (!m_glyph || !canvas.IsValid() || m_glyph->bits.empty()) return;
    unsigned user = engine_detail::ModeAlpha(mode, m_userData);
    if (user == 0) return;
    DrawGlyphBits(canvas, x, y, *m_glyph, m_glyph->bits.data(), m_colour, user);
}

WDescribed WChar::Describe(engine_detail::TileDraw& draw, const WCanvas&, int x, int y, int mode) {
    if (!m_glyph || m_glyph->bits.empty()) return WDescribed::kNothing;
    const unsigned user = engine_detail::ModeAlpha(mode, m_userData);
    if (user == 0) return WDescribed::kNothing;
    const WGlyph& g = *m_glyph;
    // A text effect rewrites the glyphs of some fonts, even between two draws of one frame: the
    // bytes drawn now go with the draw.
    const bool rewritten = m_font->IsRewritten();
    engine_detail::DrawKey& k =
        engine_detail::DescribeAs(draw, rewritten ? engine_detail::DrawKind::kGlyphCopy : engine_detail::DrawKind::kGlyph, x,
                                  y, x + g.left, y + g.top, x + g.left + g.width, y + g.top + g.height, user);
    k.w = g.width, k.h = g.height, k.gx = g.left, k.gy = g.top;
    k.colour = m_colour;
    if (rewritten) {
        const size_t bytes = size_t(g.width > 0 ? g.width : 0) * size_t(g.height > 0 ? g.height : 0);
        if (g.bits.size() < bytes || bytes > UINT32_MAX) return WDescribed::kCannot;
        k.dataSize = uint32_t(bytes);
        draw.copyFrom = g.bits.data();
    } else {
        k.source = m_font->Generation();
        k.detail = uint64_t(reinterpret_cast<uintptr_t>(m_glyph));
        draw.object = m_glyph;
        draw.mark = &m_font->Mark();
    }
    return WDescribed::kDescribed;
}

void DrawGlyphBits(WCanvas& canvas, int x, int y, const WGlyph& g, const uint8_t* bits, WPixel colour, unsigned user) {
    if (!canvas.IsValid()) return;
    canvas.BeginDraw();
    for (int row = 0; row < g.height; ++row) {
        int cx = x + g.left, n = g.width, skip;
        if (!canvas.ClipRun(cx, y + g.top + row, n, skip)) continue;
        size_t at = canvas.Index(cx, y + g.top + row);
        WPixel* d = canvas.TargetPixels() + at;
        uint8_t* cov = canvas.TargetCover() + at;
        const uint8_t* src = bits + size_t(row) * g.width + skip;
        for (int i = 0; i < n; ++i) {
            unsigned v = src[i];
            if (v == 0) continue;
            unsigned a = v >= kGlyphLevels ? 255u : (v * 255u + kGlyphLevels / 2) / kGlyphLevels;
            if (user < 255) a = WCanvas::Div255(a * user);
            WCanvas::PutAlpha(d[i], cov[i], colour, a);
        }
    }
}
