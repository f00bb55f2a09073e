// A kept text picture leaves the canvas exactly as drawing the text would: pixels, coverage,
// change marking and draw position, frame after frame, whatever lies under the text.
#include "client/ui/kept_text_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/ui/chat_list.h"
#include "platform/engine/shapes.h"
#include "tests/client/ui_text2/text_fixture.h"

namespace {

constexpr int kW = 360, kH = 220;

// Two canvases that get the same frames: one draws the list, the other puts it down kept.
struct Twins {
    WCanvas drawn{kW, kH};
    WCanvas kept{kW, kH};
    CKeptTextPicture picture;

    // One frame: the same things under the text on both, the text, then the rest of the frame.
    void Frame(CChatList& list, const std::function<void(WCanvas&)>& under, int change, WPixel background) {
        for (WCanvas* c : {&drawn, &kept}) {
            c->SetChange(change);
            under(*c);
        }
        list.DrawAt(&drawn, 3, 4);
        picture.Draw(kept, [&](CTextTarget& t) { list.DrawAt(t, 3, 4); });
        Same();
        for (WCanvas* c : {&drawn, &kept}) c->Clear(background);
        Same();
    }
    void Same() {
        ASSERT_EQ(drawn.IsChanged(), kept.IsChanged());
        ASSERT_EQ(drawn.GetChange(), kept.GetChange());
        ASSERT_EQ(drawn.IsComplete(), kept.IsComplete());
        ASSERT_EQ(drawn.GetPosX(), kept.GetPosX());
        ASSERT_EQ(drawn.GetPosY(), kept.GetPosY());
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                ASSERT_EQ(drawn.GetPixel(x, y), kept.GetPixel(x, y)) << x << "," << y;
                ASSERT_EQ(drawn.GetCover(x, y), kept.GetCover(x, y)) << x << "," << y;
            }
    }
};

// A page of coloured lines; with emotes, a tall line and an emote on every line.
struct List {
    TestEmotes emotes;
    CChatList list{nullptr, 10, 10, 322, 152, &emotes.icons};
    explicit List(bool withEmotes = true) {
        list.SetCapacity(100, 300);
        list.SetVisibleLines(8);
        const std::string tail = withEmotes ? " #05" : "";
        for (int i = 0; i < 10; ++i)
            list.AddLine(("\x1b[1;32mtrader" + std::to_string(i) + "\x1b[2;37;0m: a sword of the north" + tail).c_str(), 0);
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

// Without emotes only the glyphs that meet something drawn earlier draw as usual; an emote may
// reach anywhere, so with emotes the whole page draws as usual over anything drawn earlier.
class KeptTextPictureEmotes : public ::testing::TestWithParam<bool> {};

TEST_P(KeptTextPictureEmotes, SameCanvasAsDrawingFrameAfterFrame) {
    List l(GetParam());
    ASSERT_NE(l.list.m_font, nullptr);
    Twins t;
    auto nothing = [](WCanvas&) {};
    // The first frame records, the second prepares and puts down, the next put down only; the
    // background left under the text changes every frame.
    const struct {
        std::function<void(WCanvas&)> under;
        int change;
        bool kept;
    } frames[] = {
        {nothing, 1, false}, {nothing, 1, true}, {nothing, 1, true},
        {Under, 1, true},    {Under, 0, false},  {Under, 0, true},
    };
    int n = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE(n);
        t.Frame(l.list, f.under, f.change, WPixel(0x1234 * ++n));
        EXPECT_EQ(t.picture.LastWasKept(), f.kept);
    }
}
INSTANTIATE_TEST_SUITE_P(KeptTextPicture, KeptTextPictureEmotes, ::testing::Bool());

// Whatever changes what the text draws changes the picture: a new line, a scroll, the next
// frame of an emote; the frame after the change draws, the one after that is kept again.
TEST(KeptTextPicture, DrawsAnewWhenTheTextChanges) {
    List l;
    Twins t;
    const std::function<void()> changes[] = {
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
        SCOPED_TRACE(n++);
        t.Frame(l.list, Under, 1, 0);
        t.Frame(l.list, Under, 1, 0);
        EXPECT_TRUE(t.picture.LastWasKept());
        change();
        t.Frame(l.list, Under, 1, 0);
        EXPECT_FALSE(t.picture.LastWasKept());
    }
}

}  // namespace
