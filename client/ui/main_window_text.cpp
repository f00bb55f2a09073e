#include "client/ui/main_window_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "client/ui/coloured_text.h"
#include "client/ui/text_ring.h"
#include "platform/engine/canvas.h"
#include "platform/engine/text_strip.h"

namespace {

bool IsAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// How one member of the family differs from the others.
struct FamilyStyle {
    WFont* font = nullptr;
    int lineHeight = 0;       // H: line step and the margin of the width test
    bool breakOnCR = false;   // CR breaks a line like LF
    bool escapes = true;      // colour escapes are applied (else ESC is drawn as a glyph)
    bool wrapAtWidth = true;  // at the width: wrap, or stop drawing
    bool wordWrap = false;    // words that do not fit go to the next line
    int skip = 0;             // characters not drawn at the start (x does not advance)
};

// Walks a coloured text and draws it glyph by glyph, as every member of the family does.
void DrawFamily(CTextTarget& t, const FamilyStyle& s, int x, int y, const WString& text, int colour,
                int width, int* widthOut) {
    if (!s.font) return;
    const char* bytes = text.c_str();
    const int len = static_cast<int>(strnlen(bytes, static_cast<size_t>(text.GetLength())));
    const int x0 = x;
    const int h = s.lineHeight;
    int current = colour;
    bool marked = false;  // the word marker: inside a word already tested
    int counted = 0;      // characters seen, for the skip of DrawTextFrom

    auto newLine = [&] {
        x = x0;
        y += h;
    };
    // The family draws nothing but glyphs: they go to the target in runs.
    CGlyphRun run(t, s.font, false);
    auto drawGlyph = [&](unsigned code) { x += run.Draw(code, Rgb888ToRgb565(current), x, y); };

    for (int i = 0; i < len;) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (s.escapes && c == kEsc) {
            marked = false;
            const ColorEscape esc = MatchColorEscape(bytes + i, static_cast<size_t>(len - i), kMainWindowEscapes);
            ApplyColorEscape(esc, LetterTable::MainWindow, colour, &current);
            i += esc.length > 0 ? esc.length : 1;
            continue;
        }
        if (c == '\n' || (s.breakOnCR && c == '\r')) {
            marked = false;
            newLine();
            ++i;
            continue;
        }
        unsigned code = c;
        int step = GbkCharBytes(bytes + i, static_cast<size_t>(len - i));
        if (step == 0) break;  // a lead byte without its trail byte ends the text
        if (step == 2) {
            code = c * 256u + static_cast<unsigned char>(bytes[i + 1]);
        } else if (s.wordWrap && width > 0) {
            if (!IsAlnum(c)) {
                marked = false;
            } else if (!marked) {
                marked = true;
                int breakAt = 0;
                if (WordFits(t, text, s.font, i, x - x0, &breakAt, width)) {
                    if (breakAt == 0) {
                        newLine();
                    } else {
                        // The word is wider than a line: what fits stays here, the rest goes
                        // on the next line, where it is tested again as a word. At least one
                        // byte is drawn so that the walk always moves on.
                        if (breakAt <= i) breakAt = i + 1;
                        for (; i < breakAt; ++i) drawGlyph(static_cast<unsigned char>(bytes[i]));
                        newLine();
                        marked = false;
                        continue;
                    }
                }
            }
        }
        if (counted++ < s.skip) {
            i += step;
            continue;
        }
        drawGlyph(code);
        i += step;
        if (widthOut && x + h >= x0 + width) *widthOut = x - x0;
        if (width > 0 && x + h >= x0 + width) {
            if (!s.wrapAtWidth) break;
            newLine();
        }
    }
    run.Flush();
}

}  // namespace

// ---- the fonts ---------------------------------------------------------------------------------

namespace {

HFONT MakeGdiFont(int height, int width, int weight) {
    return CreateFontA(height, width, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                       ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
}

WFont* MakeEngineFont(HFONT gdi, int spacing, int cacheSize) {
    if (!gdi) return nullptr;
    WFont* font = new WFont;
    if (font->Create(gdi, spacing, cacheSize) == 0) return font;
    delete font;
    return nullptr;
}

}  // namespace

bool MainWindowFonts::Create() {
    HFONT* g = m_gdiFonts;
    g[0] = MakeGdiFont(14, 7, FW_NORMAL);
    g[1] = MakeGdiFont(12, 6, FW_NORMAL);
    g[2] = MakeGdiFont(13, 6, FW_NORMAL);
    g[3] = MakeGdiFont(18, 0, FW_NORMAL);
    g[4] = MakeGdiFont(14, 0, FW_BOLD);
    g[5] = MakeGdiFont(9, 0, FW_BOLD);
    g[6] = MakeGdiFont(13, 6, FW_BOLD);
    g[7] = MakeGdiFont(18, 0, FW_BOLD);
    // The large fonts are tried a second time when the first attempt gives none.
    auto retried = [](int height, int weight) {
        HFONT f = MakeGdiFont(height, 0, weight);
        return f ? f : MakeGdiFont(height, 0, weight);
    };
    g[8] = retried(16, FW_BOLD);
    g[9] = retried(50, FW_NORMAL);
    g[10] = retried(30, FW_NORMAL);
    arial14 = MakeEngineFont(g[0], 0, 1024);
    arial12 = MakeEngineFont(g[1], 0, 1024);
    arial13 = MakeEngineFont(g[2], 0, 1024);
    arial18 = MakeEngineFont(g[3], 0, 1024);
    arial14Bold = MakeEngineFont(g[4], 0, 1024);
    arial9Bold = MakeEngineFont(g[5], 0, 1024);
    arial13Bold = MakeEngineFont(g[6], 0, 1024);
    arial18Bold = MakeEngineFont(g[7], 0, 1024);
    arial18BoldWrap = MakeEngineFont(g[7], 0, 1024);
    arial18BoldFade = MakeEngineFont(g[7], 0, 1024);
    arial16Bold = MakeEngineFont(g[8], 8, 1024);
    arial50[0] = MakeEngineFont(g[9], 0, 100);
    arial50[1] = MakeEngineFont(g[9], 0, 100);
    arial30[0] = MakeEngineFont(g[10], 0, 100);
    arial30[1] = MakeEngineFont(g[10], 0, 100);
    outlineGlyph = MakeEngineFont(g[2], 0, 1024);
    outlineStore = MakeEngineFont(g[2], 0, 1024);
    WFont* all[] = {arial14, arial12, arial13, arial18, arial14Bold, arial9Bold, arial13Bold, arial18Bold,
                    arial18BoldWrap, arial18BoldFade, arial16Bold, arial50[0], arial50[1], arial30[0], arial30[1],
                    outlineGlyph, outlineStore};
    for (WFont* f : all)
        if (!f) return false;
    return true;
}

void MainWindowFonts::Destroy() {
    WFont** all[] = {&arial14, &arial12, &arial13, &arial18, &arial14Bold, &arial9Bold, &arial13Bold,
                     &arial18Bold, &arial18BoldWrap, &arial18BoldFade, &arial16Bold, &arial50[0], &arial50[1],
                     &arial30[0], &arial30[1], &outlineGlyph, &outlineStore};
    for (WFont** f : all) {
        if (*f) (*f)->Destroy();
        delete *f;
        *f = nullptr;
    }
    for (HFONT& g : m_gdiFonts) {
        if (g) DeleteObject(g);
        g = nullptr;
    }
}

bool WordFits(CTextTarget& target, const WString& text, WFont* font, int pos, int lineX, int* breakOut,
              int width) {
    if (width <= 0) return false;
    const int len = text.GetLength();
    int sum = 0;
    for (int k = pos; k >= 0 && k < len; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c >= 0x80 || c == kEsc || c == '\n' || !IsAlnum(c)) break;
        sum += target.GlyphAdvance(font, c);
        if (sum >= width) {
            if (breakOut) *breakOut = k;
            return true;
        }
    }
    return lineX + sum + target.FontHeight(font) >= width;
}

bool WordFits(const WString& text, WFont* font, int pos, int lineX, int* breakOut, int width) {
    CEngineTextTarget measure;
    return WordFits(measure, text, font, pos, lineX, breakOut, width);
}

void CMainWindowText::DrawText(int x, int y, const WString& text, int colour, int width, bool bold) {
    CTextTarget& t = Target();
    FamilyStyle s;
    s.font = bold ? m_fonts.arial14Bold : m_fonts.arial14;
    s.lineHeight = 16;
    s.breakOnCR = true;
    if (!s.font) return;
    t.AdvanceDrawCounter(s.font);
    DrawFamily(t, s, x, y, text, colour, width, nullptr);
}

void CMainWindowText::DrawSmallText(int x, int y, const WString& text, int colour, int width, bool bold) {
    CTextTarget& t = Target();
    FamilyStyle s;
    s.font = bold ? m_fonts.arial9Bold : m_fonts.arial12;
    s.lineHeight = 11;
    if (!s.font) return;
    t.AdvanceDrawCounter(s.font);
    DrawFamily(t, s, x, y, text, colour, width, nullptr);
}

void CMainWindowText::DrawTextWrapped(int x, int y, const WString& text, int colour, int width, bool bold,
                                      bool wrap, bool wordWrap, int* widthOut) {
    CTextTarget& t = Target();
    FamilyStyle s;
    s.font = bold ? m_fonts.arial13Bold : m_fonts.arial13;
    s.lineHeight = 14;
    s.wrapAtWidth = wrap;
    s.wordWrap = wrap && wordWrap;
    if (!s.font) return;
    t.AdvanceDrawCounter(s.font);
    DrawFamily(t, s, x, y, text, colour, width, widthOut);
}

void CMainWindowText::DrawLargeText(int x, int y, const WString& text, int colour, int width, bool bold) {
    CTextTarget& t = Target();
    FamilyStyle s;
    s.font = bold ? m_fonts.arial18Bold : m_fonts.arial18;
    s.lineHeight = 20;
    s.escapes = false;
    if (!s.font) return;
    t.AdvanceDrawCounter(s.font);
    DrawFamily(t, s, x, y, text, colour, width, nullptr);
}

void CMainWindowText::DrawTextFrom(int x, int y, const WString& text, int colour, int skip, int width) {
    CTextTarget& t = Target();
    FamilyStyle s;
    s.font = m_fonts.arial14;
    s.lineHeight = 16;
    s.wrapAtWidth = false;
    s.skip = skip;
    if (!s.font) return;
    t.AdvanceDrawCounter(s.font);
    DrawFamily(t, s, x, y, text, colour, width, nullptr);
}

void CMainWindowText::DrawLargeTextWrapped(int x, int y, const WString& text, int colour, int width, bool wrap,
                                           bool wordWrap) {
    CTextTarget& t = Target();
    FamilyStyle s;
    s.font = m_fonts.arial18BoldWrap;
    s.lineHeight = 20;
    s.wordWrap = wrap && wordWrap;
    if (!s.font) return;
    t.AdvanceDrawCounter(s.font);
    DrawFamily(t, s, x, y, text, colour, width, nullptr);
}

void CMainWindowText::DrawTextWithFont(WFont* font, int x, int y, const WString& text, int colour, int width,
                                       bool wrap, bool wordWrap, int* widthOut) {
    if (!font) return;
    CTextTarget& t = Target();
    FamilyStyle s;
    s.font = font;
    s.lineHeight = t.FontHeight(font);
    s.wrapAtWidth = wrap;
    s.wordWrap = wrap && wordWrap;
    DrawFamily(t, s, x, y, text, colour, width, widthOut);
}

void CMainWindowText::DrawPlainText(int x, int y, const char* text, int colour) {
    if (!m_fonts.arial16Bold) return;
    char buffer[100];
    CopyTextCut(buffer, sizeof buffer, text);
    ConvertTextInPlace(buffer);
    Target().DrawFontText(m_fonts.arial16Bold, buffer, Rgb888ToRgb565(colour), x, y);
}

int CMainWindowText::PlainTextWidth(const char* text) {
    if (!m_fonts.arial16Bold || !text) return 0;
    char buffer[100];
    CopyTextCut(buffer, sizeof buffer, text);
    ConvertTextInPlace(buffer);
    return Advance(m_fonts.arial16Bold, buffer);
}

int CMainWindowText::TextWidth(const char* text, bool bold) {
    WFont* font = bold ? m_fonts.arial14Bold : m_fonts.arial14;
    return font && text ? Advance(font, text) : 0;
}

int CMainWindowText::Advance(WFont* font, const char* text) {
    CTextTarget& target = Target();
    const size_t length = std::strlen(text);
    int width = 0;
    for (size_t k = 0; k < length;) {
        const int bytes = GbkCharBytes(text + k, length - k);
        if (bytes == 0) break;
        const unsigned char c = static_cast<unsigned char>(text[k]);
        width += target.GlyphAdvance(font, bytes == 2 ? c * 256u + static_cast<unsigned char>(text[k + 1]) : c);
        k += static_cast<size_t>(bytes);
    }
    return width;
}

void CMainWindowText::LowerCase(char* text) {
    if (!text) return;
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

// ---- faded text -------------------------------------------------------------------------------

namespace {

// True when the glyph's coverage bytes cover its whole box.
bool HasBits(const WGlyph* g) {
    return g && g->width > 0 && g->height > 0 &&
           g->bits.size() >= static_cast<size_t>(g->width) * static_cast<size_t>(g->height);
}

// Overwrites workFont's glyph coverage with font's scaled by alpha / 256 (non-zero bytes only).
void ScaleCoverage(CTextTarget& t, WFont* font, WFont* workFont, unsigned code, int alpha) {
    const WGlyph* src = t.GetChar(font, code);
    WGlyph* dst = t.GetCharToRewrite(workFont, code);
    if (!HasBits(src) || !HasBits(dst)) return;
    // Both fonts are made alike, so their bitmaps match; never step outside the smaller one.
    const int w = std::min(src->width, dst->width);
    const int h = std::min(src->height, dst->height);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const uint8_t v = src->bits[static_cast<size_t>(r * src->width + c)];
            if (v) dst->bits[static_cast<size_t>(r * dst->width + c)] = static_cast<uint8_t>(alpha * v / 256);
        }
    }
}

int CentredStart(int x0, int width, const char* rest) {
    const int n = VisibleLineLength(rest);
    return 10 * n < width ? x0 + (width - 10 * n) / 2 : x0;
}

}  // namespace

void DrawScaledGlyph(CTextTarget& target, int x, int y, WFont* font, WFont* workFont, unsigned code, WPixel colour,
                     int alpha, int* widthOut) {
    if (!font || !workFont) return;
    ScaleCoverage(target, font, workFont, code, alpha);
    const int advance = target.DrawGlyph(workFont, code, colour, x, y, kDrawOpaque);
    if (widthOut) *widthOut = advance;
}

void CMainWindowText::DrawFadedText(int x, int y, WFont* font, WFont* workFont, const WString& text, int colour,
                                    int width, int alpha, bool wordWrapA, bool wordWrapB) {
    if (!font || !workFont) return;
    CTextTarget& t = Target();
    // A bounded work copy: a longer text is cut, never overrun.
    char buffer[1024];
    CopyTextCut(buffer, sizeof buffer, text.c_str());
    const int len = static_cast<int>(std::strlen(buffer));
    const WString work(buffer);
    const int x0 = x;
    const int lineStep = (m_fonts.arial18BoldFade ? t.FontHeight(m_fonts.arial18BoldFade) : 18) + 2;
    x = CentredStart(x0, width, buffer);
    int current = colour;
    bool marked = false;
    const bool wordWrap = width > 0 && wordWrapA && wordWrapB;

    for (int i = 0; i < len;) {
        const unsigned char c = static_cast<unsigned char>(buffer[i]);
        if (c == kEsc) {
            marked = false;
            const ColorEscape esc = MatchColorEscape(buffer + i, static_cast<size_t>(len - i), kMainWindowEscapes);
            ApplyColorEscape(esc, LetterTable::MainWindow, colour, &current);
            i += esc.length > 0 ? esc.length : 1;
            continue;
        }
        unsigned code = c;
        const int step = GbkCharBytes(buffer + i, static_cast<size_t>(len - i));
        if (step == 0) break;
        if (step == 2) {
            code = c * 256u + static_cast<unsigned char>(buffer[i + 1]);
        } else if (wordWrap) {
            if (!IsAlnum(c)) {
                marked = false;
            } else if (!marked) {
                marked = true;
                int breakAt = 0;
                if (WordFits(t, work, workFont, i, x - x0, &breakAt, width)) {
                    if (breakAt == 0) {
                        x = CentredStart(x0, width, buffer + i);
                        y += lineStep;
                    } else {
                        // Too wide for any line: drawn at full strength up to its break point.
                        if (breakAt <= i) breakAt = i + 1;
                        for (; i < breakAt; ++i)
                            x += t.DrawGlyph(workFont, static_cast<unsigned char>(buffer[i]),
                                             Rgb888ToRgb565(current), x, y, kDrawGlyph);
                        x = x0;
                        y += 20;
                        marked = false;
                        continue;
                    }
                }
            }
        }
        ScaleCoverage(t, font, workFont, code, alpha);
        const int advance = t.DrawGlyph(workFont, code, Rgb888ToRgb565(current), x, y, kDrawOpaque);
        t.DrawGlyph(workFont, code, 0x0000, x + 1, y + 1, kDrawOpaque);
        x += advance;
        i += step;
        if (width > 0 && x >= x0 + width) {
            x = CentredStart(x0, width, buffer + i);
            y += lineStep;
        }
    }
}

void CMainWindowText::DrawCentredShadowText(int x, int y, const WString& text, int colour, int width,
                                            WObject* backTile) {
    WFont* font = m_fonts.arial14;
    if (!font) return;
    CTextTarget& t = Target();
    char buffer[1024];
    CopyTextCut(buffer, sizeof buffer, text.c_str());
    const int len = static_cast<int>(std::strlen(buffer));
    const int x0 = x;
    auto lineStart = [&](const char* rest, int* n) {
        *n = VisibleLineLength(rest);
        return width / 8 >= *n ? x0 + width / 2 - 4 * *n : x0;
    };
    auto tiles = [&](int fromX, int count) {
        if (!backTile) return;
        backTile->SetUserData(100);
        for (int k = 0; k < count; ++k) t.DrawObject(*backTile, fromX - 3 + 16 * k, y, kDrawBlend);
    };
    int n = 0;
    x = lineStart(buffer, &n);
    int start = x;
    int current = colour;
    // The glyphs and their shadows go to the target in runs, ended before each row of tiles.
    CGlyphRun run(t, font, true);
    for (int i = 0; i < len;) {
        const unsigned char c = static_cast<unsigned char>(buffer[i]);
        if (c == kEsc) {
            const ColorEscape esc = MatchColorEscape(buffer + i, static_cast<size_t>(len - i), kMainWindowEscapes);
            ApplyColorEscape(esc, LetterTable::MainWindow, colour, &current);
            i += esc.length > 0 ? esc.length : 1;
            continue;
        }
        if (c == '\n') {
            run.Flush();
            tiles(start, 8 * n / 16);
            ++i;
            y += 16;
            x = start = lineStart(buffer + i, &n);
            continue;
        }
        const int step = GbkCharBytes(buffer + i, static_cast<size_t>(len - i));
        if (step == 0) break;
        const unsigned code = step == 2 ? c * 256u + static_cast<unsigned char>(buffer[i + 1]) : c;
        x += run.Draw(code, Rgb888ToRgb565(current), x, y);
        i += step;
        if (width > 0 && x + 16 >= x0 + width) {
            run.Flush();
            tiles(start, width / 16);
            y += 16;
            x = start = lineStart(buffer + i, &n);
        }
    }
    run.Flush();
    tiles(start, std::min(8 * n, width) / 16);
}

// ---- outlined text ----------------------------------------------------------------------------

namespace {

// Builds the outline ring of one glyph into outlineFont, once: a pixel of full coverage beside
// every edge of the glyph's runs, left and right in each row, above and below in each column.
void PrepareOutlineGlyph(CTextTarget& t, WFont* font, WFont* outlineFont, unsigned code) {
    if (t.FindGlyph(code, outlineFont) >= 0) return;
    const WGlyph* g = t.GetChar(font, code);
    WGlyph* o = t.GetWiderChar(outlineFont, code);
    if (!HasBits(g) || !HasBits(o)) return;
    o->left = g->left;
    o->top = g->top;
    std::fill(o->bits.begin(), o->bits.end(), 0);
    const int full = t.FullCoverage(outlineFont);
    const uint8_t mark = static_cast<uint8_t>(full > 0 ? full : 16);
    // The wider bitmap may not be smaller than the glyph plus its ring.
    const int w = std::min(g->width, o->width - 2);
    const int h = std::min(g->height, o->height - 2);
    auto set = [&](int r, int c) { o->bits[static_cast<size_t>(r * o->width + c)] = mark; };
    auto at = [&](int r, int c) { return g->bits[static_cast<size_t>(r * g->width + c)] != 0; };
    // Left and right of every run in each row (also where a run meets the glyph's edge).
    for (int r = 0; r < h; ++r) {
        bool inside = false;
        for (int c = 0; c < w; ++c) {
            if (at(r, c) && !inside) set(r + 1, c);
            if (!at(r, c) && inside) set(r + 1, c + 1);
            inside = at(r, c);
        }
        if (inside) set(r + 1, w + 1);
    }
    // Above and below every run in each column.
    for (int c = 0; c < w; ++c) {
        bool inside = false;
        for (int r = 0; r < h; ++r) {
            if (at(r, c) && !inside) set(r, c + 1);
            if (!at(r, c) && inside) set(r + 1, c + 1);
            inside = at(r, c);
        }
        if (inside) set(h + 1, c + 1);
    }
}

// Walks the characters of an outlined line: escapes are stepped over (they do not colour
// outlined text), and each character's code goes to `f`.
template <typename F>
void WalkOutlinedText(const char* text, F&& f) {
    const int len = static_cast<int>(std::strlen(text));
    for (int i = 0; i < len;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == kEsc) {
            const ColorEscape esc = MatchColorEscape(text + i, static_cast<size_t>(len - i), kMainWindowEscapes);
            i += esc.length > 0 ? esc.length : 1;
            continue;
        }
        const int step = GbkCharBytes(text + i, static_cast<size_t>(len - i));
        if (step == 0) break;
        f(step == 2 ? c * 256u + static_cast<unsigned char>(text[i + 1]) : c);
        i += step;
    }
}

// The glyph the engine draws for a code of a font, or null when it draws none.
const WGlyph* DrawnGlyph(WFont* font, unsigned code) {
    return font && font->IsValid() ? font->GetChar(code) : nullptr;
}

// Prepared lines kept at most: far more than the names and titles of a crowded screen, and
// room for the tile numbers of the map's diagnostic view (about 1,400 a screen), which would
// otherwise be prepared again every frame. A full cache starts again empty.
constexpr size_t kMaxOutlinedStrips = 4096;

}  // namespace

void DrawOutlinedGlyph(CTextTarget& t, int x, int y, WFont* font, WFont* outlineFont, unsigned code,
                       WPixel colour) {
    if (!font || !outlineFont) return;
    PrepareOutlineGlyph(t, font, outlineFont, code);
    t.DrawGlyph(outlineFont, code, colour, x, y, kDrawOpaque);
}

// Lines by their text and colour; null where a line cannot be prepared (it is drawn glyph by
// glyph). All are let go whenever either font lets its glyphs go.
struct CMainWindowText::OutlinedStrips {
    uint64_t glyphsGeneration = 0, storeGeneration = 0;
    std::unordered_map<std::string, std::unique_ptr<WTextStrip>> lines;
    std::string key;   // the look-up's key, kept so that a frame's look-ups allocate nothing
};

CMainWindowText::CMainWindowText() : m_outlinedStrips(std::make_unique<OutlinedStrips>()) {}
CMainWindowText::~CMainWindowText() = default;

WTextStrip* CMainWindowText::OutlinedStrip(const char* text, WPixel colour) {
    WFont* glyphs = m_fonts.outlineGlyph;
    WFont* store = m_fonts.outlineStore;
    OutlinedStrips& cache = *m_outlinedStrips;
    if (cache.glyphsGeneration != glyphs->Generation() || cache.storeGeneration != store->Generation() ||
        cache.lines.size() >= kMaxOutlinedStrips) {
        cache.lines.clear();
        cache.glyphsGeneration = glyphs->Generation();
        cache.storeGeneration = store->Generation();
    }
    std::string& key = cache.key;
    key.assign(text);
    key.push_back('\0');
    key.push_back(static_cast<char>(colour & 0xFF));
    key.push_back(static_cast<char>(colour >> 8));
    auto found = cache.lines.find(key);
    if (found != cache.lines.end()) return found->second.get();
    // The same glyphs at the same places as the glyph-by-glyph drawing: the face, then its
    // black ring one pixel up and left.
    auto strip = std::make_unique<WTextStrip>();
    int x = 0;
    WalkOutlinedText(text, [&](unsigned code) {
        const WGlyph* face = DrawnGlyph(glyphs, code);
        if (face) strip->Add(*face, x, 0, colour);
        PrepareOutlineGlyph(m_engineTarget, glyphs, store, code);
        if (const WGlyph* ring = DrawnGlyph(store, code)) strip->Add(*ring, x - 1, -1, 0x0000);
        x += (face ? face->advance : 0) + 2;
    });
    if (!strip->Finish()) strip.reset();
    return cache.lines.emplace(key, std::move(strip)).first->second.get();
}

void CMainWindowText::DrawOutlinedText(WCanvas* canvas, const char* text, int x, int y, WPixel colour) {
    WFont* glyphs = m_fonts.outlineGlyph;
    WFont* store = m_fonts.outlineStore;
    if (!text || !glyphs || !store) return;
    CTextTarget& t = Target(canvas);
    // Names and titles are drawn every frame in the same few colours: on the engine, a line is
    // prepared once and put down whole.
    if (&t == &m_engineTarget) {
        WCanvas* on = canvas ? canvas : CurrentCanvas();
        if (!on) return;
        if (const WTextStrip* strip = OutlinedStrip(text, colour)) {
            strip->Draw(*on, x, y);
            return;
        }
    }
    WalkOutlinedText(text, [&](unsigned code) {
        const int advance = t.DrawGlyph(glyphs, code, colour, x, y, kDrawGlyph);
        DrawOutlinedGlyph(t, x - 1, y - 1, glyphs, store, code, 0x0000);
        x += advance + 2;
    });
}

int FindGlyph(unsigned code, const WGlyphEntry* table, int count) {
    int lo = 0, hi = count - 1;
    while (table && lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (table[mid].code == code) return mid;
        if (code < table[mid].code)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1 - lo;
}

int FindGlyph(unsigned code, WFont* font) {
    if (!font) return -1;
    return FindGlyph(code, font->GetGlyphTable(), font->GetGlyphCount());
}

// ---- the same routines on an engine canvas, at its set position ------------------------------

void DrawScaledGlyph(WCanvas* canvas, WFont* font, WFont* workFont, unsigned code, WPixel colour, int alpha,
                     int* widthOut) {
    CEngineTextTarget target(canvas);
    const int x = canvas ? canvas->GetPosX() : 0, y = canvas ? canvas->GetPosY() : 0;
    DrawScaledGlyph(target, x, y, font, workFont, code, colour, alpha, widthOut);
}

void DrawOutlinedGlyph(WCanvas* canvas, WFont* font, WFont* outlineFont, unsigned code, WPixel colour) {
    CEngineTextTarget target(canvas);
    const int x = canvas ? canvas->GetPosX() : 0, y = canvas ? canvas->GetPosY() : 0;
    DrawOutlinedGlyph(target, x, y, font, outlineFont, code, colour);
}

CTextTarget& CMainWindowText::Target(WCanvas* canvas) {
    m_engineTarget.SetCanvas(canvas ? canvas : CurrentCanvas());
    return m_engineTarget;
}
