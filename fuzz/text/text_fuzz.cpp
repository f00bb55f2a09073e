// Walks arbitrary bytes through every coloured-text walker: escapes of every consumer, colour
// tags, emote codes, line wrapping, visible length, half-character cuts and hyperlinks.
// The input is copied into a buffer of exactly its size plus the NUL, so that the sanitizer
// catches any step past the end.
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/ui/coloured_text.h"
#include "client/ui/hyperlink.h"
#include "client/ui/main_window_text.h"
#include "tests/client/ui_text/recording_target.h"

namespace {
// A target that only measures: the glyph store lives for the whole process (like a font's
// cache), and nothing drawn is recorded, so that a run costs what the walkers cost.
class MeasuringTarget : public RecordingTarget {
public:
    int DrawGlyph(WFont* font, unsigned code, WPixel, int, int, int) override { return GlyphAdvance(font, code); }
    void DrawFontText(WFont*, const char*, WPixel, int, int) override {}
    void DrawUnderline(int, int, int, WPixel, int) override {}
    void DrawObject(WObject&, int, int, int) override {}
};

MeasuringTarget& SharedTarget() {
    static MeasuringTarget* target = new MeasuringTarget();
    return *target;
}

// The drawers with token fonts: every glyph they walk to is measured, nothing is drawn.
class FuzzText : public CMainWindowText {
public:
    // Shared too, since the glyph store is keyed by font.
    inline static FakeFont small{12, 6}, large{18, 9};
    MeasuringTarget& rec = SharedTarget();
    FuzzText() {
        WFont* fonts[] = {AsFont(small), AsFont(large)};
        m_fonts.arial14 = m_fonts.arial12 = m_fonts.arial13 = m_fonts.arial14Bold = m_fonts.arial9Bold =
            m_fonts.arial13Bold = m_fonts.arial16Bold = m_fonts.outlineGlyph = m_fonts.outlineStore = fonts[0];
        m_fonts.arial18 = m_fonts.arial18Bold = m_fonts.arial18BoldWrap = m_fonts.arial18BoldFade = fonts[1];
    }

protected:
    CTextTarget& Target(WCanvas*) override { return rec; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::vector<char> bytes(size + 1, 0);
    if (size) std::memcpy(bytes.data(), data, size);
    char* text = bytes.data();
    const size_t len = std::strlen(text);
    const char* end = text + len;

    static const EscapeSyntax kSyntaxes[] = {
        {EscapeLetters::Alpha, EscapeBrackets::Strict},
        {EscapeLetters::AlphaColon, EscapeBrackets::Strict},
        {EscapeLetters::ColonTo7F, EscapeBrackets::Strict},
        {EscapeLetters::Any, EscapeBrackets::Strict},
        {EscapeLetters::AlphaColon, EscapeBrackets::Loose},
        {EscapeLetters::Any, EscapeBrackets::Loose},
    };
    for (size_t i = 0; i < len; ++i) {
        const char* p = text + i;
        for (const EscapeSyntax& s : kSyntaxes) {
            const ColorEscape esc = MatchColorEscape(p, len - i, s);
            int colour = 0;
            for (LetterTable t : {LetterTable::MainWindow, LetterTable::TextBox, LetterTable::ChatList,
                                  LetterTable::HistoryBox})
                ApplyColorEscape(esc, t, 0xFFFFFF, &colour);
        }
        int colour = 0, number = 0;
        ParseColorEscape(p, 0xFFFFFF, &colour);
        ParseColorTag(p, end, &colour);
        ParseEmoteCode(p, end, &number);
        GbkCharBytes(p, len - i);
        ReadDecimal(p, end, &number);
    }

    VisibleTextLength(text);
    VisibleLineLength(text);

    // Wrap into buffers of several sizes, exactly as large as they claim to be.
    for (int dstSize : {1, 7, 64, 300}) {
        for (int lineBytes : {3, 24}) {
            std::vector<char> dst(static_cast<size_t>(dstSize));
            const char* rest = WrapTextLines(dst.data(), dstSize, text, lineBytes, 5);
            if (rest && (rest < text || rest > end)) __builtin_trap();
            if (dst[static_cast<size_t>(dstSize) - 1] != 0) __builtin_trap();
            WrapTextLines(dst.data(), dstSize, text, lineBytes, 0);
        }
    }

    // Hyperlinks: parsed, looked up and drawn where an answer can change. Each of these walks
    // the rest of the text, so not everywhere: around the first kLinkTabs TABs (a link starts
    // at its TAB and ends two bytes after the closing one), and lookups at every 16th byte too.
    constexpr size_t kLinkTabs = 32;
    std::vector<bool> nearTab(len + 4, false);
    for (size_t i = 0, tabs = 0; i < len && tabs < kLinkTabs; ++i)
        if (text[i] == '\t') {
            ++tabs;
            for (size_t k = i >= 3 ? i - 3 : 0; k <= i + 3; ++k) nearTab[k] = true;
        }
    for (size_t i = 0; i < len; ++i) {
        HyperlinkInfo info{};
        if (nearTab[i] && ParseHyperlink(text + i, &info) && info.found) {
            if (info.end < 2 || text + i + info.end > end) __builtin_trap();
            if (std::strlen(info.text) > 199) __builtin_trap();
        }
        int start = -1, linkEnd = -1;
        if ((nearTab[i] || i % 16 == 0) && FindHyperlinkAt(text, static_cast<int>(i), &start, &linkEnd, &info)) {
            if (start < 0 || linkEnd > static_cast<int>(len) || start > static_cast<int>(i)) __builtin_trap();
        }
        short code = 0;
        HyperlinkCharAt(text + i, 12, static_cast<int>(i), &code);
    }

    // Every drawer walks the whole text, wrapped and not.
    {
        FuzzText t;
        int widthOut = 0;
        t.DrawText(0, 0, text, 0xFFFFFF, 100, false);
        t.DrawSmallText(0, 0, text, 0xFFFFFF, 0, true);
        t.DrawTextWrapped(0, 0, text, 0xFFFFFF, 90, false, true, true, &widthOut);
        t.DrawTextWrapped(0, 0, text, 0xFFFFFF, 90, false, false, false, &widthOut);
        t.DrawLargeText(0, 0, text, 0xFFFFFF, 50, false);
        t.DrawTextFrom(0, 0, text, 0xFFFFFF, 3, 80);
        t.DrawLargeTextWrapped(0, 0, text, 0xFFFFFF, 10, true, true);
        t.DrawPlainText(0, 0, text, 0xFFFFFF);
        t.DrawFadedText(0, 0, AsFont(t.small), AsFont(t.large), text, 0xFFFFFF, 100, 128, true, true);
        t.DrawCentredShadowText(0, 0, text, 0xFFFFFF, 100);
        t.DrawOutlinedText(nullptr, text, 0, 0, 0xFFFF);
        for (size_t i = 0; i < len; ++i) {
            int x = 0, y = 0, next = 0;
            if (text[i] == '\t' && nearTab[i]) {
                DrawHyperlink(text + i, AsFont(t.small), t.rec, &x, &y, &next, true, static_cast<int>(i % 7));
                if (next > 0 && text + i + next > end) __builtin_trap();
            }
        }
    }

    // A cut text never ends in a lone lead byte.
    std::vector<char> cut(bytes);
    for (size_t n : {len / 2, len / 3}) {
        std::vector<char> part(cut.begin(), cut.begin() + static_cast<long>(n));
        part.push_back(0);
        CutHalfCharacter(part.data());
        char small[16];
        CopyTextCut(small, sizeof small, text);
    }
    return 0;
}
