// tcview draws one row per shown direction: a file that stores 5 or 2 directions gives 8 rows,
// with copied rows identical and mirrored rows the mirror image of their source.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_art.h"

namespace {

// The sheet's layout: a 22-pixel title, cells of (frame + 16) × (frame + 26) pixels, the frame's
// top-left corner 8 pixels in and 18 down from the cell's corner. Sample frames are 46 × 44.
constexpr int kTitle = 22, kCellW = 46 + 16, kCellH = 44 + 26;

struct Sheet {
    SDL_Surface* s = nullptr;
    ~Sheet() { if (s) SDL_FreeSurface(s); }
    uint32_t At(int x, int y) const {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
        uint32_t v = 0;
        for (int i = 0; i < s->format->BytesPerPixel; ++i) v |= uint32_t(p[i]) << (8 * i);
        return v;
    }
    // Pixel (fx, fy) of the frame in row r, column c.
    uint32_t Frame(int r, int c, int fx, int fy) const { return At(c * kCellW + 8 + fx, kTitle + r * kCellH + 18 + fy); }
};

void View(const test_support::TempDir& dir, const std::string& name, Sheet* sheet) {
    const auto samples = mkgame::BuildSamples();
    const auto& bytes = samples.at(name);
    const std::string in = dir.Write(name, std::string(bytes.begin(), bytes.end()));
    const std::string out = dir / (name + ".png");
    const std::string cmd = std::string(TOVARIN_BUILD_DIR) + "/tools/tcview/tcview " + in + " " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    sheet->s = IMG_Load(out.c_str());
    ASSERT_NE(sheet->s, nullptr) << IMG_GetError();
}

}  // namespace

TEST(TcView, FiveStoredDirectionsShowEightRowsWithMirrors) {
    test_support::TempDir dir;
    Sheet sheet;
    View(dir, "dir5.tcp", &sheet);
    EXPECT_EQ(sheet.s->h, kTitle + 8 * kCellH);
    // Directions 4, 5, 6 are the mirror images of 2, 1, 0 (compared over the opaque box).
    for (auto [mirror, source] : {std::pair{4, 2}, std::pair{5, 1}, std::pair{6, 0}})
        for (int fy = 0; fy < 40; ++fy)
            for (int fx = 4; fx <= 41; ++fx)
                ASSERT_EQ(sheet.Frame(mirror, 2, fx, fy), sheet.Frame(source, 2, 45 - fx, fy))
                    << mirror << " " << fx << "," << fy;
    // Direction 7 is the fifth stored direction, not a mirror of anything shown above it.
    int differing = 0;
    for (int fx = 4; fx <= 41; ++fx) differing += sheet.Frame(7, 0, fx, 10) != sheet.Frame(3, 0, fx, 10);
    EXPECT_GT(differing, 0);
}

TEST(TcView, TwoStoredDirectionsShowCopiesAndMirrors) {
    test_support::TempDir dir;
    Sheet sheet;
    View(dir, "dir2.tcp", &sheet);
    EXPECT_EQ(sheet.s->h, kTitle + 8 * kCellH);
    for (int fy = 0; fy < 44; ++fy)
        for (int fx = 0; fx < 46; ++fx) {
            ASSERT_EQ(sheet.Frame(1, 1, fx, fy), sheet.Frame(0, 1, fx, fy));
            ASSERT_EQ(sheet.Frame(3, 0, fx, fy), sheet.Frame(2, 0, fx, fy));
        }
    for (int fy = 0; fy < 40; ++fy)
        for (int fx = 4; fx <= 41; ++fx) {
            ASSERT_EQ(sheet.Frame(4, 0, fx, fy), sheet.Frame(3, 0, 45 - fx, fy));
            ASSERT_EQ(sheet.Frame(7, 0, fx, fy), sheet.Frame(0, 0, 45 - fx, fy));
        }
}

TEST(TcView, RefusesADamagedFile) {
    test_support::TempDir dir;
    const std::string in = dir.Write("bad.tcp", "TCP#\x05\x00\x01\x00");
    const std::string cmd = std::string(TOVARIN_BUILD_DIR) + "/tools/tcview/tcview " + in + " " + (dir / "x.png") + " 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}
