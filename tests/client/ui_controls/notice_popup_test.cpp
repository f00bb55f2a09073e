#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "client/ui/game_area.h"
#include "client/ui/notice_popup.h"
#include "tests/client/ui_controls/art_fixture.h"

namespace {

constexpr int kPlateW = 360, kPlateH = 50;

int DrawsUntilHidden(CNoticePopup& notice) {
    int frames = 0;
    while (notice.m_shown && frames < 1000) {
        WCanvas canvas(1000, 800);
        notice.Draw(canvas);
        ++frames;
    }
    return frames;
}

// Leftmost covered column of the canvas within the plate's text rows (the plate itself is drawn
// translucent, so text pixels are those in full colour).
Covered TextBox(const WCanvas& canvas, WPixel colour) {
    Covered c;
    c.left = canvas.GetW();
    c.top = canvas.GetH();
    for (int y = 0; y < canvas.GetH(); ++y)
        for (int x = 0; x < canvas.GetW(); ++x)
            if (canvas.GetCover(x, y) == 255 && canvas.GetPixel(x, y) == colour) {
                c.left = std::min(c.left, x);
                c.top = std::min(c.top, y);
                c.right = std::max(c.right, x);
                c.bottom = std::max(c.bottom, y);
            }
    return c;
}

}  // namespace

TEST(NoticePopup, PlacedByItsPlateAndShownFor128Frames) {
    ArtFolder art;
    art.Picture("menu/notice/back.tcb", kPlateW, kPlateH, imgcodec::kNavy);
    CNoticePopup notice(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(notice.m_width, kPlateW);
    EXPECT_EQ(notice.m_height, kPlateH);
    EXPECT_EQ(notice.m_x, (800 - kPlateW) / 2);
    EXPECT_EQ(notice.m_y, kPlateH + (570 - kPlateH) / 2);
    EXPECT_EQ(notice.m_shown, 0);
    notice.Show("first");
    notice.Show("second");  // replaces the first and restarts the time
    EXPECT_STREQ(notice.m_text, "second");
    EXPECT_EQ(DrawsUntilHidden(notice), 128);
    EXPECT_STREQ(notice.m_text, "second");  // kept after hiding
    notice.Show("again");
    WCanvas canvas(1000, 800);
    for (int i = 0; i < 60; ++i) notice.Draw(canvas);
    notice.Show("restart");
    EXPECT_EQ(DrawsUntilHidden(notice), 128);
}

TEST(NoticePopup, LongTextsAreCut) {
    ArtFolder art;
    CNoticePopup notice(nullptr, 0, 0, 0, 0);  // no plate: size 0, nothing breaks
    EXPECT_EQ(notice.m_width, 0);
    const std::string text(120, 'n');
    notice.Show(text.c_str());
    EXPECT_EQ(std::strlen(notice.m_text), 79u);
    const std::string gbk = std::string(78, 'n') + "\xD6\xD0";
    notice.Show(gbk.c_str());
    EXPECT_EQ(std::strlen(notice.m_text), 78u);  // no half character is shown
    WCanvas canvas(1000, 800);
    notice.Draw(canvas);
}

TEST(NoticePopup, ShortTextCentredLongTextWrapped) {
    ArtFolder art;
    art.Picture("menu/notice/back.tcb", kPlateW, kPlateH, imgcodec::kNavy);
    CNoticePopup notice(nullptr, 0, 0, 0, 0);
    const int X = notice.m_x + kGameAreaOriginX, Y = notice.m_y + kGameAreaOriginY;
    const WPixel white = RgbTo565(0xFFFFFF);

    notice.Show("Hi");
    WCanvas shortCanvas(1000, 800);
    notice.Draw(shortCanvas);
    const Covered s = TextBox(shortCanvas, white);
    ASSERT_TRUE(s.any());
    EXPECT_NEAR((s.left + s.right) / 2, X + kPlateW / 2, 3);
    EXPECT_LT(s.bottom, Y + kPlateH);

    notice.Show("The warehouse has expired and every stored item waits for you at the keeper.");
    WCanvas longCanvas(1000, 800);
    notice.Draw(longCanvas);
    const Covered l = TextBox(longCanvas, white);
    ASSERT_TRUE(l.any());
    EXPECT_NEAR(l.left, X + 32, 2);
    EXPECT_LE(l.right, X + 340 + 2);
    EXPECT_GE(l.top, Y + 14);
    EXPECT_GT(l.bottom, Y + 32);  // the second line
}

// A word of exactly `width` pixels in the notice's font, or "" when its letters cannot make one.
std::string WordOfWidth(CNoticePopup& notice, int width) {
    const char first = 'M';
    const int firstWidth = WChar(&notice.m_font, first, 0).GetWidth();
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b) {
            const int wa = WChar(&notice.m_font, a, 0).GetWidth(), wb = WChar(&notice.m_font, b, 0).GetWidth();
            if (wa <= 0 || wb <= 0) continue;
            for (int n = 0; firstWidth + n * wa <= width; ++n)
                if ((width - firstWidth - n * wa) % wb == 0)
                    return first + std::string(size_t(n), a) + std::string(size_t((width - firstWidth - n * wa) / wb), b);
        }
    return "";
}

// The width that decides: a text of 308 pixels is centred in the plate, one of 309 starts 32
// pixels from the plate's left and 14 from its top.
TEST(NoticePopup, ThreeHundredAndNinePixelsLeaveTheCentre) {
    ArtFolder art;
    art.Picture("menu/notice/back.tcb", kPlateW, kPlateH, imgcodec::kNavy);
    CNoticePopup notice(nullptr, 0, 0, 0, 0);
    const WPixel white = RgbTo565(0xFFFFFF);
    Covered at[2];
    for (int k = 0; k < 2; ++k) {
        const std::string word = WordOfWidth(notice, 308 + k);
        ASSERT_FALSE(word.empty());
        notice.Show(word.c_str());
        WCanvas canvas(1000, 800);
        notice.Draw(canvas);
        at[k] = TextBox(canvas, white);
        ASSERT_TRUE(at[k].any());
        // The top of the first letter's ink (the words' other letters may reach higher).
        at[k].top = canvas.GetH();
        for (int y = 0; y < canvas.GetH(); ++y)
            for (int x = at[k].left; x < at[k].left + 3; ++x)
                if (canvas.GetCover(x, y) == 255 && canvas.GetPixel(x, y) == white) at[k].top = std::min(at[k].top, y);
    }
    // Both words begin with the same letter, so its ink moves as their starting points do.
    const int height = notice.m_font.GetHeight();
    EXPECT_EQ(at[1].left - at[0].left, 32 - (kPlateW - 308) / 2);
    EXPECT_EQ(at[1].top - at[0].top, 14 - (kPlateH - height) / 2);
}

// Over the game the notice stands in the picture the player sees: with the ground view slid a
// step right and down, the text goes with it.
TEST(NoticePopup, OverTheGameTheNoticeGoesWithTheSlidView) {
    ArtFolder art;
    art.Picture("menu/notice/back.tcb", kPlateW, kPlateH, imgcodec::kNavy);
    CNoticePopup notice(nullptr, 0, 0, 0, 0);
    notice.Show("Hi");
    WCanvas home(1000, 800), slid(1000, 800);
    notice.Draw(home);
    notice.DrawAt(slid, kGameAreaOriginX + 48, kGameAreaOriginY + 32);
    const WPixel white = RgbTo565(0xFFFFFF);
    const Covered h = TextBox(home, white), s = TextBox(slid, white);
    ASSERT_TRUE(h.any());
    ASSERT_TRUE(s.any());
    EXPECT_EQ(s.left, h.left + 48);
    EXPECT_EQ(s.top, h.top + 32);
}

TEST(NoticePopup, ColourEscapesAndTranslucentPlate) {
    ArtFolder art;
    art.Picture("menu/notice/back.tcb", kPlateW, kPlateH, imgcodec::kNavy);
    CNoticePopup notice(nullptr, 0, 0, 0, 0);
    notice.Show("\x1bRRed \x1bWwhite");
    WCanvas canvas(1000, 800);
    notice.Draw(canvas);
    EXPECT_TRUE(TextBox(canvas, RgbTo565(0xFF0000)).any());
    EXPECT_TRUE(TextBox(canvas, RgbTo565(0xFFFFFF)).any());
    // The plate lies behind the text at alpha 150: its corner is only partly covered.
    const int X = notice.m_x + kGameAreaOriginX, Y = notice.m_y + kGameAreaOriginY;
    EXPECT_EQ(canvas.GetCover(X + 1, Y + 1), 150);
    EXPECT_EQ(canvas.m_redraw, 0);
}
