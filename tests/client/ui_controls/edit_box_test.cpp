#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/ui/animation.h"
#include "client/ui/edit_box.h"
#include "client/ui/emote_icons.h"
#include "tests/client/ui_controls/art_fixture.h"

namespace {

void Type(CEditBox& box, const std::string& bytes) {
    for (unsigned char c : bytes) box.OnChar(c, 0);
}

CEditBox* Focused(CEditBox* box) {
    box->m_focused = 1;
    return box;
}

std::string g_submitted;
int g_submits = 0;

}  // namespace

TEST(EditBox, LengthLimits) {
    CEditBox big(nullptr, 0, 0, 105, 20, 1);
    ASSERT_EQ(big.GlyphHeight(), 15);
    Type(*Focused(&big), std::string(300, 'a'));
    EXPECT_EQ(std::strlen(big.m_text), 255u);

    CEditBox fit(nullptr, 0, 0, 105, 20, 0);
    EXPECT_EQ(fit.m_fitCount, 14);
    Type(*Focused(&fit), std::string(20, 'a'));
    EXPECT_EQ(std::strlen(fit.m_text), 14u);
}

TEST(EditBox, DoubleByteCharactersNearTheLimit) {
    CEditBox box(nullptr, 0, 0, 105, 20, 0);  // 14 bytes
    Focused(&box);
    Type(box, std::string(12, 'a'));
    box.OnChar(0xD6, 0);  // room for 2 more bytes: a lead byte is refused ...
    EXPECT_EQ(std::strlen(box.m_text), 12u);
    box.OnChar('b', 0);  // ... an ASCII letter is not
    EXPECT_EQ(std::strlen(box.m_text), 13u);

    // A lead byte taken with three bytes of room keeps room for its trail byte, which is never
    // refused: no half character is left behind.
    box.ClearText();
    Type(box, std::string(11, 'a'));
    Type(box, "\xD6\xD0");
    EXPECT_STREQ(box.m_text, "aaaaaaaaaaa\xD6\xD0");
    box.OnKeyDown(VK_BACK, 0);  // removes both bytes
    EXPECT_STREQ(box.m_text, "aaaaaaaaaaa");
    EXPECT_EQ(box.m_caret, 11);
}

TEST(EditBox, NumericModeAndMaximum) {
    CEditBox box(nullptr, 0, 0, 200, 20, 1);
    box.SetNumeric(1);
    box.SetNumericMax(500);
    Type(*Focused(&box), "6x0\xD6" "0");
    EXPECT_STREQ(box.m_text, "500");
    EXPECT_EQ(box.m_caret, 3);
    box.SetText("999");
    EXPECT_STREQ(box.m_text, "500");
    EXPECT_EQ(box.m_caret, 3);
    box.SetText("42");
    EXPECT_STREQ(box.m_text, "42");
    // Far too many digits still clamp instead of overflowing.
    box.SetNumericMax(0);
    box.ClearText();
    Type(box, "99999999999999999999");
    EXPECT_EQ(std::strlen(box.m_text), 20u);
}

TEST(EditBox, SetTextCopiesAtMostItsCapacity) {
    CEditBox box(nullptr, 0, 0, 200, 20, 1);
    std::string longText(400, 'q');
    box.SetText(longText.c_str());
    EXPECT_EQ(std::strlen(box.m_text), 255u);
    EXPECT_EQ(box.m_caret, 255);
    // A double-byte character halved by the cut is dropped.
    std::string gbk = std::string(254, 'q') + "\xD6\xD0";
    box.SetText(gbk.c_str());
    EXPECT_EQ(std::strlen(box.m_text), 254u);
}

TEST(EditBox, SelectAllSubmitAndKeysOnlyWhileFocused) {
    CEditBox box(nullptr, 0, 0, 200, 20, 1);
    box.m_onEnter = [](const char* line) {
        g_submitted = line;
        ++g_submits;
    };
    Type(box, "abc");  // not focused: nothing
    EXPECT_STREQ(box.m_text, "");
    Focused(&box);
    Type(box, "abc\r");
    EXPECT_EQ(g_submitted, "abc");
    EXPECT_STREQ(box.m_text, "abc");  // the text stays
    box.OnChar(1, 0);                 // Ctrl+A, then Enter: the text as it is shown
    box.OnChar(13, 0);
    EXPECT_EQ(g_submits, 2);
    EXPECT_EQ(g_submitted, "abc");
    EXPECT_STREQ(box.m_text, "abc");
    Type(box, "xyz");                 // still selected: typing replaces it
    EXPECT_STREQ(box.m_text, "xyz");
    box.OnChar(1, 0);
    Type(box, "k");  // a letter replaces the selected text
    EXPECT_STREQ(box.m_text, "k");
    box.OnKeyDown(VK_ESCAPE, 0);
    EXPECT_STREQ(box.m_text, "");
}

TEST(EditBox, CaretMovesAndEditing) {
    CEditBox box(nullptr, 0, 0, 200, 20, 1);
    Type(*Focused(&box), "a\xD6\xD0" "b");
    box.OnKeyDown(VK_LEFT, 0);
    box.OnKeyDown(VK_LEFT, 0);  // over the double-byte character as a whole
    EXPECT_EQ(box.m_caret, 1);
    EXPECT_EQ(box.CharKind(1), 0);
    EXPECT_EQ(box.CharKind(2), -1);
    EXPECT_EQ(box.CharKind(3), 1);
    box.OnKeyDown(VK_DELETE, 0);
    EXPECT_STREQ(box.m_text, "ab");
    box.OnKeyDown(VK_HOME, 0);
    EXPECT_EQ(box.m_caret, 0);
    box.OnKeyDown(VK_RIGHT, 0);
    box.OnKeyDown(VK_END, 0);
    EXPECT_EQ(box.m_caret, 2);
}

TEST(EditBox, ClickPlacesTheCaret) {
    CEditBox box(nullptr, 10, 5, 200, 20, 1);
    box.SetText("abcdef");
    box.Home();
    box.OnLButtonDown(0, MAKELPARAM(10 + 150, 8));  // right of the text
    EXPECT_EQ(box.m_focused, 1);
    EXPECT_EQ(box.m_caret, 6);
    box.OnLButtonDown(0, MAKELPARAM(10 + 1, 8));  // on the first character
    EXPECT_EQ(box.m_caret, 0);
}

TEST(EditBox, LongTextScrollsToKeepTheCaretVisible) {
    CEditBox box(nullptr, 0, 0, 60, 20, 1);
    Type(*Focused(&box), std::string(40, 'w'));
    EXPECT_GT(box.m_firstVisible, 0);
    box.OnKeyDown(VK_HOME, 0);
    EXPECT_EQ(box.m_firstVisible, 0);
    box.OnKeyDown(VK_END, 0);
    EXPECT_GT(box.m_firstVisible, 0);
}

// Every character that fits stays shown: the walk back from the caret stops at the
// character that brings the sum to the usable width, and that character is drawn.
TEST(EditBox, ScrollShowsEveryCharacterThatFits) {
    CEditBox probe(nullptr, 0, 0, 100, 20, 1);
    const int digit = WChar(&probe.m_font, '1', 0).GetWidth();
    ASSERT_GT(digit, 0);
    ASSERT_EQ(WChar(&probe.m_font, '9', 0).GetWidth(), digit);
    const int exact = probe.GlyphHeight() + 4 * digit;  // usable width: four digits exactly
    const struct {
        int width, max;
        const char* typed;
        const char* shown;
    } cases[] = {
        {32, 999, "120", "120"},     // the world map's X box
        {32, 999, "12a34", "999"},   // clamped, then the end
        {exact, 0, "1234", "1234"},  // just reaches the usable width
        {exact, 0, "12345", "2345"},
        {exact, 0, "123456", "3456"},
    };
    for (const auto& c : cases) {
        CEditBox box(nullptr, 0, 0, c.width, 12, c.max ? 0 : 1);
        box.SetNumeric(1);
        box.SetNumericMax(c.max);
        Type(*Focused(&box), c.typed);
        EXPECT_STREQ(box.m_text + box.m_firstVisible, c.shown) << c.typed << " in " << c.width;
        box.OnKeyDown(VK_HOME, 0);
        box.OnKeyDown(VK_END, 0);
        EXPECT_STREQ(box.m_text + box.m_firstVisible, c.shown) << "End: " << c.typed;
        // Drawn as the shown text alone would be.
        CEditBox alone(nullptr, 0, 0, c.width, 12, 1);
        alone.SetText(c.shown);
        box.m_focused = 0;
        WCanvas a(120, 20), b(120, 20);
        box.DrawAt(a, 0, 0, -1);
        alone.DrawAt(b, 0, 0, -1);
        EXPECT_TRUE(SameImage(a, b)) << c.typed;
    }
    // A wide character before narrow ones: the walk stops where the last character still shows,
    // not where the sum (the last one's width included) reaches the usable width.
    CEditBox box(nullptr, 0, 0, 2 * digit + 1 + probe.GlyphHeight(), 12, 1);
    Type(*Focused(&box), "\xB0\xA1" "12");
    box.OnKeyDown(VK_HOME, 0);
    box.OnKeyDown(VK_END, 0);
    EXPECT_STREQ(box.m_text + box.m_firstVisible, "12");
}

TEST(EditBox, CopyAndPasteThroughTheClipboard) {
    CEditBox box(nullptr, 0, 0, 200, 20, 1);
    Type(*Focused(&box), "12ab");
    box.OnChar(3, 0);  // Ctrl+C
    CEditBox numbers(nullptr, 0, 0, 200, 20, 1);
    numbers.SetNumeric(1);
    Focused(&numbers)->OnChar(22, 0);  // Ctrl+V: every byte meets the numeric rule
    EXPECT_STREQ(numbers.m_text, "12");
    box.ClearText();
    box.OnChar(22, 0);
    EXPECT_STREQ(box.m_text, "12ab");
}

TEST(EditBox, PasswordModeDrawsStars) {
    CEditBox secret(nullptr, 0, 0, 200, 20, 1), plain(nullptr, 0, 0, 200, 20, 1);
    secret.m_password = 1;
    const struct {
        const char* text;
        const char* stars;
    } cases[] = {{"abcde", "*****"}, {"\xD6\xD0", "**"}};
    for (const auto& c : cases) {
        secret.SetText(c.text);
        plain.SetText(c.stars);
        WCanvas a(220, 30), b(220, 30);
        secret.Draw(a);
        plain.Draw(b);
        EXPECT_TRUE(CoveredBox(a).any());
        EXPECT_TRUE(SameImage(a, b)) << c.text;
    }
}

TEST(EditBox, DrawAtStacksTheEndCaret) {
    CEditBox box(nullptr, 5, 5, 200, 20, 1);
    box.m_focused = 1;
    WCanvas thin(220, 40), thick(220, 40), none(220, 40);
    box.DrawAt(thin, 0, 0, 0);
    box.m_blink = 0;
    box.DrawAt(thick, 0, 0, 5);
    box.m_blink = 0;
    box.DrawAt(none, 0, 0, -1);
    const Covered t = CoveredBox(thin), k = CoveredBox(thick);
    ASSERT_TRUE(t.any());
    EXPECT_EQ(t.bottom, 5 + 14);  // y + 2 * (glyph height / 2)
    EXPECT_EQ(t.top, t.bottom);
    EXPECT_EQ(k.bottom - k.top, 5);
    EXPECT_FALSE(CoveredBox(none).any());
}

TEST(EmoteIcons, TickAdvancesEveryFourthCall) {
    ArtFolder art;
    art.Anim("emote/01.tca", 3);
    art.Anim("emote/02.tca", 1);
    CEmoteIcons icons;
    icons.Load();
    ASSERT_NE(icons.Icon(0)->m_frames, nullptr);
    EXPECT_EQ(icons.Icon(2)->m_frames, nullptr);  // missing: empty, skipped
    for (int i = 0; i < 8; ++i) icons.Tick();
    EXPECT_EQ(icons.Frame(0), 2);
    EXPECT_EQ(icons.Frame(1), 0);
    for (int i = 0; i < 4; ++i) icons.Tick();
    EXPECT_EQ(icons.Frame(0), 0);  // wrapped
    EXPECT_EQ(icons.Icon(100), nullptr);
}
