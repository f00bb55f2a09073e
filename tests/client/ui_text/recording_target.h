#pragma once
// A drawing target that draws nothing and records every glyph, line and object with its
// position, colour and mode. Fonts are plain tokens with fixed metrics: every single-byte glyph
// is `advance` wide, every two-byte glyph twice that.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/text_target.h"

struct FakeFont {
    int height = 14;
    int advance = 7;
    int fullCoverage = 16;
    int drawCounter = 0;
};

inline WFont* AsFont(FakeFont& f) { return reinterpret_cast<WFont*>(&f); }
inline FakeFont& Fake(WFont* f) { return *reinterpret_cast<FakeFont*>(f); }

struct DrawOp {
    enum Kind { Glyph, Text, Line, Object } kind;
    WFont* font;
    unsigned code;  // glyph code; for Text the first byte
    WPixel pixel;
    int x, y, mode;
    int length;       // line length, or the advance of a glyph
    std::string text; // Text only
};

class RecordingTarget : public CTextTarget {
public:
    std::vector<DrawOp> ops;
    int change = 0;
    bool allChanged = false;
    std::vector<int> changeHistory;

    // Glyphs only, in drawing order.
    std::vector<DrawOp> Glyphs() const {
        std::vector<DrawOp> out;
        for (const DrawOp& op : ops)
            if (op.kind == DrawOp::Glyph) out.push_back(op);
        return out;
    }
    std::string GlyphText() const {
        std::string s;
        for (const DrawOp& op : Glyphs()) {
            if (op.code > 0xFF) s += static_cast<char>(op.code >> 8);
            s += static_cast<char>(op.code & 0xFF);
        }
        return s;
    }

    int FontHeight(WFont* font) override { return Fake(font).height; }
    void AdvanceDrawCounter(WFont* font) override { ++Fake(font).drawCounter; }
    int GlyphAdvance(WFont* font, unsigned code) override {
        return code > 0xFF ? 2 * Fake(font).advance : Fake(font).advance;
    }
    int DrawGlyph(WFont* font, unsigned code, WPixel pixel, int x, int y, int mode) override {
        const int a = GlyphAdvance(font, code);
        ops.push_back({DrawOp::Glyph, font, code, pixel, x, y, mode, a, {}});
        changeHistory.push_back(change);
        return a;
    }
    void DrawFontText(WFont* font, const char* text, WPixel pixel, int x, int y) override {
        ops.push_back({DrawOp::Text, font, 0, pixel, x, y, 0, 0, text});
    }
    void DrawUnderline(int x, int y, int length, WPixel pixel, int mode) override {
        ops.push_back({DrawOp::Line, nullptr, 0, pixel, x, y, mode, length, {}});
    }
    void DrawObject(WObject& object, int x, int y, int mode) override {
        ops.push_back({DrawOp::Object, nullptr, 0, 0, x, y, mode, 0,
                       std::to_string(reinterpret_cast<uintptr_t>(&object))});
    }

    // Glyph bitmaps: a per-font, per-code store; new glyphs get `pattern` or a full box.
    std::map<std::pair<WFont*, unsigned>, std::unique_ptr<WGlyph>> chars, wider;
    std::vector<uint8_t> pattern;  // coverage of new glyphs (patternW x patternH), when set
    int patternW = 3, patternH = 3;
    int widerBuilt = 0;

    WGlyph* GetChar(WFont* font, unsigned code) override {
        auto& slot = chars[{font, code}];
        if (!slot) {
            slot = std::make_unique<WGlyph>();
            slot->width = patternW;
            slot->height = patternH;
            slot->left = 1;
            slot->top = 2;
            slot->bits = pattern.empty() ? std::vector<uint8_t>(size_t(patternW * patternH), 16) : pattern;
        }
        return slot.get();
    }
    WGlyph* GetWiderChar(WFont* font, unsigned code) override {
        ++widerBuilt;
        auto& slot = wider[{font, code}];
        if (!slot) {
            slot = std::make_unique<WGlyph>();
            slot->width = patternW + 2;
            slot->height = patternH + 2;
            slot->wider = true;
            slot->bits.assign(size_t((patternW + 2) * (patternH + 2)), 0xEE);
        }
        return slot.get();
    }
    int FindGlyph(unsigned code, WFont* font) override { return wider.count({font, code}) ? 0 : -1; }
    int FullCoverage(WFont* font) override { return Fake(font).fullCoverage; }

    int GetChange() override { return change; }
    void SetChange(int on) override { change = on; }
    bool IsAllChanged() override { return allChanged; }
};
