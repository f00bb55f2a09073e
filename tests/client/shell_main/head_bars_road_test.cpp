// The figures' head bars in the real program: what the server's bar records say shows over a
// monster, over the hero's pet and under the hero's life bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/client/shell_main/player_road.h"
#include "tools/imgcodec/indexed_image.h"

namespace {

// Whether a row of the picture holds exactly `red` bar pixels followed by exactly `grey` cover
// pixels (the generated bars are solid red, their covers solid dark grey). A see-through bar's
// covers show the bar behind them: with `anyCover` the covers may be of any one colour.
bool HasBar(const Shot& shot, int red, int grey, bool anyCover = false) {
    const uint32_t redRgb = imgcodec::StandardRgb(imgcodec::kRed), greyRgb = imgcodec::StandardRgb(imgcodec::kDarkGrey);
    auto near = [](uint32_t p, uint32_t c) {
        for (int shift : {0, 8, 16})
            if (std::abs(int(p >> shift & 255) - int(c >> shift & 255)) > 8) return false;
        return true;
    };
    for (int y = 0; y < 600; ++y) {
        int x = 0;
        while (x < 800) {
            int r = 0, g = 0;
            while (x + r < 800 && near(shot.Pixel(x + r, y), redRgb)) ++r;
            const uint32_t cover = anyCover && red > 0 && x + r < 800 ? shot.Pixel(x + r, y) : greyRgb;
            if (!near(cover, redRgb))
                while (x + r + g < 800 && near(shot.Pixel(x + r + g, y), cover)) ++g;
            if (r == red && g == grey && (red > 0 || x == 0 || !near(shot.Pixel(x - 1, y), redRgb))) return true;
            x += std::max(1, r + g);
        }
    }
    return false;
}

// The monster's record 42 halves its bar, shown once Tab made it the target (which then wears the
// plain selection ring); the pet's bar shows its record 42 (10 of 50: 8 of 40 pixels) and, under
// it, the life of its own record (30 of 100: 12 pixels); the hero's spent ring lies all covered
// under the hero's life bar. The hero's and the monster's signatures show in the box styles their
// records name (the generated styles differ in colour).
TEST_F(PlayerRoad, HeadBarsShowWhatTheServerSaysOfAMonsterAPetAndTheHerosRing) {
    const std::string picture = m_game.Path() + "/head_bars.png";
    const std::string log = PlayRoad(Scenario("head_bars.scenario"), [&](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
            "p76 move 600 150\n"
            "+300 key TAB\n"
            "+600 shot " + picture + "\n"
            "+800 quit\n";
    });
    const Shot shot(picture);
    ASSERT_TRUE(shot.Valid()) << log;
    EXPECT_TRUE(HasBar(shot, 20, 20));   // the monster, the target
    EXPECT_TRUE(HasBar(shot, 8, 32, true));   // the pet's bar, see-through
    EXPECT_TRUE(HasBar(shot, 12, 28));   // the pet's life
    EXPECT_TRUE(HasBar(shot, 0, 40));    // the spent ring
    // The target Tab chose wears the red selection ring, drawn plain round its feet (two cells
    // left of the hero, whose feet stand at (430, 302)): the generated ring is a red outline of
    // 56 x 24 pixels, its sides 2 pixels wide, partly behind the monster's legs and shadow.
    EXPECT_GT(shot.CountColours({imgcodec::kRed}, 300, 286, 372, 318), 100);
    const auto boxPixels = [&](int style) {
        const int32_t fill = 16 + 36 * (style % 3 + 1) + 6 * ((style / 2) % 3 + 1) + (style + 1) % 4 + 1;
        return shot.CountColours({fill}, 0, 0, 800, 600);
    };
    EXPECT_GT(boxPixels(2), 300);
    EXPECT_GT(boxPixels(5), 300);   // the monster's, which no pointer has passed over
}

}  // namespace
