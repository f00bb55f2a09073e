// The chat list hands its glyphs to the engine in runs, put down from prepared strips: the canvas
// must come out exactly as drawing every glyph on its own leaves it (pixels, coverage, change
// marking and draw position), frame after frame, whatever lies under the text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "client/ui/chat_list.h"
#include "client/ui/text_target.h"
#include "platform/engine/shapes.h"
#include "tests/client/ui_text2/text_fixture.h"
#include "tests/support/arial_font.h"

namespace {

constexpr int kW = 360, kH = 220;

// The engine's own target without prepared runs: every glyph drawn on its own.
class GlyphByGlyph : public CEngineTextTarget {
public:
    using CEngineTextTarget::CEngineTextTarget;
    int DrawGlyphRun(WFont* font, const uint32_t* codes, int count, WPixel pixel, bool shadow, int x,
                     int y) override {
        return CTextTarget::DrawGlyphRun(font, codes, count, pixel, shadow, x, y);
    }
};

// Two canvases that get the same frames: one draws the list glyph by glyph, the other in runs.
struct Twins {
    WCanvas glyphs{kW, kH};
    WCanvas runs{kW, kH};

    // One frame: the same things under the text on both, the text, then the end of the frame.
    void Frame(CChatList& list, const std::function<void(WCanvas&)>& under, int change, WPixel background) {
        for (WCanvas* c : {&glyphs, &runs}) {
            c->SetChange(change);
            under(*c);
        }
        GlyphByGlyph one(&glyphs);
        list.DrawAt(one, 3, 4);
        list.DrawAt(&runs, 3, 4);
        Same();
        for (WCanvas* c : {&glyphs, &runs}) c->Clear(background);
        Same();
    }
    void Same() {
        ASSERT_EQ(glyphs.IsChanged(), runs.IsChanged());
        ASSERT_EQ(glyphs.GetChange(), runs.GetChange());
        ASSERT_EQ(glyphs.IsComplete(), runs.IsComplete());
        ASSERT_EQ(glyphs.GetPosX(), runs.GetPosX());
        ASSERT_EQ(glyphs.GetPosY(), runs.GetPosY());
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                ASSERT_EQ(glyphs.GetPixel(x, y), runs.GetPixel(x, y)) << x << "," << y;
                ASSERT_EQ(glyphs.GetCover(x, y), runs.GetCover(x, y)) << x << "," << y;
            }
    }
};

// A page of coloured lines with an underlined word and two-byte characters; with emotes, a
// tall line and an emote on every line.
struct List {
    TestEmotes emotes;
    CChatList list{nullptr, 10, 10, 322, 152, &emotes.icons};
    explicit List(bool withEmotes) {
        list.SetCapacity(100, 300);
        list.SetVisibleLines(8);
        const std::string tail = withEmotes ? " #05" : "";
        for (int i = 0; i < 10; ++i)
            list.AddLine(("\x1b[1;32mtrader" + std::to_string(i) + "\x1b[2;37;0m: a \x1b[sword\x1b] of the north \xC4\xE3\xBA\xC3" +
                          tail)
                             .c_str(),
                         0);
        if (withEmotes) list.AddLine("#89 a tall line #05", 0);
    }
};

// Something drawn before the text: an opaque box over part of the page, a translucent one over
// another part, and a glyph-sized dab in the middle of a line.
void Under(WCanvas& c) {
    WBox opaque(60, 40, 0x07E0);
    c.SetPos(20, 60).Draw(opaque, kDrawOpaque);
    WBox glass(80, 30, 0x001F);
    glass.SetUserData(90);
    c.SetPos(150, 120).Draw(glass, kDrawBlend);
    WBox dab(3, 3, 0xF800);
    c.SetPos(240, 40).Draw(dab, kDrawOpaque);
}

// Over nothing and over a part-covered canvas, with marking on and off; then after each change
// of what the list shows (a new line, a scroll, an emote's next frame, no shadow), whose runs
// were never drawn before.
class ChatListRuns : public ::testing::TestWithParam<bool> {};

TEST_P(ChatListRuns, SameCanvasAsGlyphByGlyph) {
    List l(GetParam());
    ASSERT_NE(l.list.m_font, nullptr);
    Twins t;
    auto nothing = [](WCanvas&) {};
    const std::function<void()> changes[] = {
        [] {},
        [&] { l.list.AddLine("a new line", 0); },
        [&] {
            l.list.m_browsing = 1;
            l.list.ScrollUp();
        },
        [&] { l.emotes.icons.Tick(); },
        [&] { l.list.m_shadow = 0; },
    };
    int n = 0;
    for (const auto& change : changes) {
        change();
        for (const auto& [under, marking] : {std::pair<std::function<void(WCanvas&)>, int>{nothing, 1},
                                             {Under, 1}, {Under, 0}, {nothing, 0}}) {
            SCOPED_TRACE(n);
            t.Frame(l.list, under, marking, WPixel(0x1234 * ++n));
        }
    }
}
INSTANTIATE_TEST_SUITE_P(ChatList, ChatListRuns, ::testing::Bool());

// A run met again is put down from what was prepared the first time: never once its font was made
// again at another size at the same address, in another colour or shadow, from a font whose glyph
// bytes a text effect rewrites, or after the store filled up and started again.
TEST(PreparedGlyphRuns, NeverOutliveWhatTheyWerePreparedFrom) {
    PreparedGlyphRuns::Forget();
    auto arial = std::make_unique<TestArialFont>(14);
    ASSERT_TRUE(arial->font.IsValid());
    WFont& font = arial->font;
    Twins t;
    const uint32_t word[] = {'W', 'o', 'r', 'd', 0xD6D0};
    auto both = [&](WPixel pixel, bool shadow, int x, int y) {
        GlyphByGlyph one(&t.glyphs);
        CEngineTextTarget runs(&t.runs);
        const int a = one.DrawGlyphRun(&font, word, 5, pixel, shadow, x, y);
        ASSERT_EQ(runs.DrawGlyphRun(&font, word, 5, pixel, shadow, x, y), a);
        t.Same();
    };
    both(0xFFE0, true, 10, 10);
    both(0xFFE0, true, 12, 14);   // the same run again, over itself
    both(0xF800, true, 40, 40);
    both(0xF800, false, 80, 40);
    // The same font object made again, taller: the glyphs under the same codes are new.
    TestArialFont tall(22, FW_BOLD);
    font.Destroy();
    font.Create(tall.gdi, 0, 1024);
    ASSERT_TRUE(font.IsValid());
    both(0xFFE0, true, 10, 60);
    // A font whose glyph bytes are rewritten between draws is never kept.
    font.MarkRewritten();
    both(0x07FF, false, 120, 90);
    for (uint32_t code : word)
        if (WGlyph* g = font.GetChar(code))
            for (uint8_t& b : g->bits) b = uint8_t(b / 2);
    both(0x07FF, false, 160, 120);
    // Thousands of different runs: the store stays bounded and still draws each one right.
    font.Destroy();
    font.Create(arial->gdi, 0, 1024);
    for (int i = 0; i < 3000; ++i) {
        const uint32_t codes[] = {uint32_t('a' + i % 26), uint32_t('a' + i / 26 % 26), uint32_t('0' + i / 676)};
        CEngineTextTarget(&t.runs).DrawGlyphRun(&font, codes, 3, 0xFFFF, true, i % 300, 150 + i % 50);
        GlyphByGlyph(&t.glyphs).DrawGlyphRun(&font, codes, 3, 0xFFFF, true, i % 300, 150 + i % 50);
        ASSERT_LE(PreparedGlyphRuns::Count(), 2048u);
    }
    t.Same();
    PreparedGlyphRuns::Forget();
}

}  // namespace
