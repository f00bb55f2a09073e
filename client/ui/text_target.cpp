#include "client/ui/text_target.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/canvas.h"
#include "platform/engine/text_strip.h"

int CTextTarget::DrawGlyphRun(WFont* font, const uint32_t* codes, int count, WPixel pixel, bool shadow, int x, int y) {
    int pen = x;
    for (int i = 0; i < count; ++i) {
        const int advance = DrawGlyph(font, codes[i], pixel, pen, y, kDrawGlyph);
        if (shadow) DrawGlyph(font, codes[i], 0x0000, pen + 1, y + 1, kDrawGlyph);
        pen += advance;
    }
    return pen - x;
}

int CGlyphRun::Draw(unsigned code, WPixel pixel, int x, int y) {
    if (m_count > 0 && (m_count == kMaxCodes || pixel != m_pixel || y != m_y || x != m_end)) Flush();
    if (m_count == 0) {
        m_pixel = pixel;
        m_x = m_end = x;
        m_y = y;
    }
    const int advance = m_target.GlyphAdvance(m_font, code);
    m_codes[m_count++] = code;
    m_end += advance;
    return advance;
}

void CGlyphRun::Flush() {
    if (m_count == 0) return;
    m_target.DrawGlyphRun(m_font, m_codes, m_count, m_pixel, m_shadow, m_x, m_y);
    m_count = 0;
}

namespace {

// A run prepared once: its strip (null when a strip cannot stand for its glyphs), its advance
// and where the last glyph draw leaves the canvas's position, from the run's start.
struct PreparedRun {
    std::unique_ptr<WTextStrip> strip;
    int advance = 0;
    bool drawsAny = false;
    int lastX = 0, lastY = 0;
};

// Far more than the texts of a busy HUD and a chat page; a full store starts again empty.
constexpr size_t kMaxRuns = 2048;
constexpr size_t kMaxRunBytes = size_t(8) << 20;

struct RunStore {
    std::unordered_map<std::string, PreparedRun> runs;
    size_t bytes = 0;
    std::string key;   // the look-up's key, kept so that a frame's look-ups allocate nothing
};

RunStore& Runs() {
    static thread_local RunStore store;
    return store;
}

template <typename T>
void AppendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The glyph a DrawGlyph of `code` draws (WChar's reading of the code), or null for none.
const WGlyph* RunGlyph(WFont* font, uint32_t code) {
    const int asInt = static_cast<int>(code);
    return font->GetChar(asInt < 0 ? uint32_t(asInt) & 0xFF : code);
}

const PreparedRun& PrepareRun(WFont* font, const uint32_t* codes, int count, WPixel pixel, bool shadow) {
    RunStore& store = Runs();
    std::string& key = store.key;
    key.clear();
    AppendBytes(key, font);
    AppendBytes(key, font->Generation());
    AppendBytes(key, pixel);
    key.push_back(shadow ? 1 : 0);
    key.append(reinterpret_cast<const char*>(codes), sizeof *codes * size_t(count));
    auto found = store.runs.find(key);
    if (found != store.runs.end()) return found->second;
    if (store.runs.size() >= kMaxRuns || store.bytes >= kMaxRunBytes) {
        store.runs.clear();
        store.bytes = 0;
    }
    // The same glyphs at the same places as drawing them one by one.
    PreparedRun run;
    run.strip = std::make_unique<WTextStrip>();
    int pen = 0;
    for (int i = 0; i < count; ++i) {
        const WGlyph* g = RunGlyph(font, codes[i]);
        if (!g) continue;
        run.strip->Add(*g, pen, 0, pixel);
        run.drawsAny = true;
        run.lastX = pen;
        run.lastY = 0;
        if (shadow) {
            run.strip->Add(*g, pen + 1, 1, 0x0000);
            run.lastX = pen + 1;
            run.lastY = 1;
        }
        pen += g->advance;
    }
    run.advance = pen;
    if (!run.strip->Finish()) run.strip.reset();
    store.bytes += key.size() + sizeof run + (run.strip ? run.strip->MemoryBytes() : 0);
    return store.runs.emplace(key, std::move(run)).first->second;
}

}  // namespace

size_t PreparedGlyphRuns::Count() { return Runs().runs.size(); }

void PreparedGlyphRuns::Forget() {
    Runs().runs.clear();
    Runs().bytes = 0;
}

int CEngineTextTarget::DrawGlyphRun(WFont* font, const uint32_t* codes, int count, WPixel pixel, bool shadow, int x,
                                    int y) {
    // Only this target's own glyph drawing may be replaced: a derived target may draw its
    // glyphs otherwise. A font whose glyphs are rewritten can never be kept.
    if (!m_canvas || !font || !font->IsValid() || font->IsRewritten() || count <= 0 ||
        typeid(*this) != typeid(CEngineTextTarget))
        return CTextTarget::DrawGlyphRun(font, codes, count, pixel, shadow, x, y);
    const PreparedRun& run = PrepareRun(font, codes, count, pixel, shadow);
    if (!run.strip) return CTextTarget::DrawGlyphRun(font, codes, count, pixel, shadow, x, y);
    run.strip->Draw(*m_canvas, x, y);
    if (run.drawsAny) m_canvas->SetPos(x + run.lastX, y + run.lastY);
    return run.advance;
}

int CEngineTextTarget::FontHeight(WFont* font) { return font ? font->m_height : 0; }

void CEngineTextTarget::AdvanceDrawCounter(WFont* font) {
    if (font) ++font->m_drawCounter;
}

int CEngineTextTarget::GlyphAdvance(WFont* font, unsigned code) {
    if (!font) return 0;
    WChar glyph;
    if (!glyph.Create(font, static_cast<int>(code), 0)) return 0;
    return glyph.GetWidth();
}

int CEngineTextTarget::DrawGlyph(WFont* font, unsigned code, WPixel pixel, int x, int y, int mode) {
    if (!font) return 0;
    WChar glyph;
    if (!glyph.Create(font, static_cast<int>(code), pixel)) return 0;
    if (m_canvas) {
        m_canvas->SetPos(x, y);
        m_canvas->Draw(glyph, mode);
    }
    return glyph.GetWidth();
}

void CEngineTextTarget::DrawFontText(WFont* font, const char* text, WPixel pixel, int x, int y) {
    if (!font || !text || !m_canvas) return;
    m_canvas->SetPos(x, y);
    if (!font->IsValid()) return;
    if (typeid(*this) != typeid(CEngineTextTarget) || font->IsRewritten()) {
        font->Draw(*m_canvas, text, pixel, 0);
        return;
    }
    // The font's own drawer in runs: its walk of the text, each glyph in mode kDrawGlyph, and
    // the position left where the call began.
    uint32_t codes[128];
    int count = 0, pen = x;
    WalkFontCodes(text, [&](uint32_t code) {
        codes[count++] = code;
        if (count == 128) {
            pen += DrawGlyphRun(font, codes, count, pixel, false, pen, y);
            count = 0;
        }
    });
    if (count > 0) DrawGlyphRun(font, codes, count, pixel, false, pen, y);
    m_canvas->SetPos(x, y);
}

WLine& LinkLine(bool white) {
    static WLine whiteLine(12, 0, 0xFFFF);
    static WLine blackLine(12, 0, 0x0000);
    return white ? whiteLine : blackLine;
}

void CEngineTextTarget::DrawUnderline(int x, int y, int length, WPixel pixel, int mode) {
    if (!m_canvas || length <= 0) return;
    WLine other(length, 0, pixel);
    WLine& line = pixel == 0xFFFF ? LinkLine(true) : pixel == 0x0000 ? LinkLine(false) : other;
    line.Size(length, 0);
    m_canvas->SetPos(x, y);
    m_canvas->Draw(line, mode);
}

void CEngineTextTarget::DrawObject(WObject& object, int x, int y, int mode) {
    if (!m_canvas) return;
    m_canvas->SetPos(x, y);
    m_canvas->Draw(object, mode);
}

WGlyph* CEngineTextTarget::GetChar(WFont* font, unsigned code) { return font ? font->GetChar(code) : nullptr; }

WGlyph* CEngineTextTarget::GetCharToRewrite(WFont* font, unsigned code) {
    if (!font) return nullptr;
    font->MarkRewritten();
    return font->GetChar(code);
}

WGlyph* CEngineTextTarget::GetWiderChar(WFont* font, unsigned code) {
    return font ? font->GetWiderChar(code) : nullptr;
}

int CEngineTextTarget::FindGlyph(unsigned code, WFont* font) { return ::FindGlyph(code, font); }

int CEngineTextTarget::FullCoverage(WFont* font) { return font ? font->GetLevel() : 0; }

int CEngineTextTarget::GetChange() { return m_canvas ? m_canvas->GetChange() : 0; }

void CEngineTextTarget::SetChange(int on) {
    if (m_canvas) m_canvas->SetChange(on);
}

bool CEngineTextTarget::IsAllChanged() { return m_canvas && m_canvas->IsAllChanged(); }
