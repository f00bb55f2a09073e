#include "client/ui/text_target.h"

#include "platform/engine/canvas.h"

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
    font->Draw(*m_canvas, text, pixel, 0);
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
