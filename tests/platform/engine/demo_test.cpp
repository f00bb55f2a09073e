// The engine demo's picture, read back through the engine's own loader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/bitmap.h"

namespace {

// A file that can't be opened gives the same empty vector as an empty file, so callers see the
// failure only in their next check, the Load or the empty() assertion.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

TEST(EngineDemo, DrawsTheBoxesFrontToBackAndTheText) {
    std::string out = "enginedemo_test.png";
    // A picture left by an earlier run would otherwise pass for this one's if the demo wrote
    // nothing.
    std::remove(out.c_str());
    std::string cmd = std::string(TOVARIN_BUILD_DIR) + "/tools/enginedemo/enginedemo " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<uint8_t> png = ReadFile(out);
    WBitmap bmp;
    ASSERT_TRUE(bmp.Load(png.data(), png.size()));
    ASSERT_EQ(bmp.GetW(), 800);
    ASSERT_EQ(bmp.GetH(), 600);
    // Compares channel by channel with a slack of 10, since packing 8 bits into 5 drops the low
    // three and a value such as 0x80 need not come back exact.
    auto near = [](WPixel p, uint32_t rgb) {
        uint32_t got = Rgb565To888(p);
        for (int shift : {16, 8, 0})
            if (std::abs(int((got >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 10) return false;
        return true;
    };
    EXPECT_TRUE(near(bmp.Row(250)[250], 0xFF0000));  // red over blue: red
    EXPECT_TRUE(near(bmp.Row(350)[350], 0x0000FF));
    // Red and blue rise from 0 to about 255 * 128 / 255 = 128, or 0x80, while green stays full.
    EXPECT_TRUE(near(bmp.Row(150)[550], 0x80FF80));  // white at 128 over green
    EXPECT_TRUE(near(bmp.Row(60)[460], 0x00FF00));
    EXPECT_TRUE(near(bmp.Row(500)[700], 0x000000));
    int lit = 0;
    // Only pure white counts, so partly covered glyph edges add nothing to the total.
    for (int y = 398; y < 416; ++y)
        for (int x = 98; x < 200; ++x)
            if (Rgb565To888(bmp.Row(y)[x]) == 0xFFFFFF) ++lit;
    EXPECT_GT(lit, 40);  // the text line
    std::remove(out.c_str());
}

// The demo's picture is the same file, byte for byte, whichever row kernels draw it.
TEST(EngineDemo, EveryKernelSetDrawsTheSamePicture) {
    std::vector<uint8_t> first;
    for (const char* set : {"plain", "sse2", "avx2"}) {
        std::string out = std::string("enginedemo_") + set + ".png";
        std::remove(out.c_str());
        // The leading assignment is shell syntax, so the setting reaches this one child process
        // and not the test itself.
        std::string cmd = std::string("TOVARIN_SPANS=") + set + " " + TOVARIN_BUILD_DIR + "/tools/enginedemo/enginedemo " + out;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << set;
        std::vector<uint8_t> png = ReadFile(out);
        // Without this check, three empty reads would compare equal and prove nothing.
        ASSERT_FALSE(png.empty()) << set;
        if (first.empty()) first = png;
        else EXPECT_TRUE(png == first) << set << " differs from plain";
        std::remove(out.c_str());
    }
}

}  // namespace
