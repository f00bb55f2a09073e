#pragma once
// The main window's text drawers with every font a fake (fixed heights and advances) and every
// glyph they draw recorded with its place and colour.
#include "client/ui/main_window_text.h"
#include "tests/client/ui_text/recording_target.h"

class RecordedText : public CMainWindowText {
public:
    FakeFont f14{14, 7}, f12{12, 6}, f13{13, 7}, f18{18, 9}, f14b{14, 8}, f9b{9, 5}, f13b{13, 8}, f18b{18, 10},
        f18bw{18, 10}, f18bf{18, 10}, f16b{16, 8}, glyph13{13, 7}, store13{13, 7};
    RecordingTarget rec;

    RecordedText() {
        m_fonts.arial14 = AsFont(f14);
        m_fonts.arial12 = AsFont(f12);
        m_fonts.arial13 = AsFont(f13);
        m_fonts.arial18 = AsFont(f18);
        m_fonts.arial14Bold = AsFont(f14b);
        m_fonts.arial9Bold = AsFont(f9b);
        m_fonts.arial13Bold = AsFont(f13b);
        m_fonts.arial18Bold = AsFont(f18b);
        m_fonts.arial18BoldWrap = AsFont(f18bw);
        m_fonts.arial18BoldFade = AsFont(f18bf);
        m_fonts.arial16Bold = AsFont(f16b);
        m_fonts.outlineGlyph = AsFont(glyph13);
        m_fonts.outlineStore = AsFont(store13);
    }

    // The glyphs drawn on the line at y, from x rightwards, as text.
    std::string LineAt(int x, int y) const {
        std::string s;
        for (const DrawOp& g : rec.Glyphs()) {
            if (g.y != y || g.x < x) continue;
            if (g.code > 0xFF) s += static_cast<char>(g.code >> 8);
            s += static_cast<char>(g.code & 0xFF);
        }
        return s;
    }

protected:
    CTextTarget& Target(WCanvas*) override { return rec; }
};
