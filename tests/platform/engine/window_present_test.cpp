// The window's presentation with a renderer: the dummy video driver, told to save its frames,
// writes one picture file each time a frame really reaches the screen.
#include <gtest/gtest.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/canvas.h"
#include "platform/engine/shapes.h"
#include "platform/engine/window.h"

namespace {

class WindowPresent : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("window_present_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        m_back = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        ::setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);   // read by the driver from the environment
    }
    void TearDown() override {
        ::unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
        std::filesystem::current_path(m_back);
        std::filesystem::remove_all(m_dir);
    }
    // The frames the driver was given so far.
    int Shown() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(m_dir)) n += e.path().extension() == ".bmp";
        return n;
    }
    std::filesystem::path m_dir, m_back;
};

TEST_F(WindowPresent, AFrameReachesTheScreenOnlyWhenItChangedOrTheWindowLostItsContents) {
    WWindow window;
    ASSERT_TRUE(window.Create("present", 0, 800, 600));
    WCanvas canvas(800, 600);
    auto frame = [&](int x, uint32_t colour) {
        WBox box(10, 10, RgbTo565(colour));
        canvas.SetPos(x, 5).Draw(box, 0);
        canvas.Clear(RgbTo565(0x0000FF));
        window.Present(canvas, 0, 0, 0, 0, WWindow::kAreaWidth, WWindow::kAreaHeight);
    };
    frame(5, 0xFF0000);
    EXPECT_EQ(Shown(), 1);
    frame(5, 0xFF0000);
    frame(5, 0xFF0000);
    EXPECT_EQ(Shown(), 1);  // the same pixels: nothing sent again
    frame(6, 0xFF0000);
    EXPECT_EQ(Shown(), 2);  // one pixel column moved
    EXPECT_EQ(window.GetPresentedPixel(6, 7), RgbTo565(0xFF0000));
    EXPECT_EQ(window.GetPresentedPixel(5, 7), RgbTo565(0x0000FF));
    frame(6, 0xFF0000);
    EXPECT_EQ(Shown(), 2);

    // An exposed window must be drawn again, with the frame it showed.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    for (Uint32 id = 1; id < 1000 && !e.window.windowID; ++id)   // the only window open
        if (SDL_GetWindowFromID(id)) e.window.windowID = id;
    ASSERT_NE(e.window.windowID, 0u);
    SDL_PushEvent(&e);
    frame(6, 0xFF0000);
    EXPECT_EQ(Shown(), 3);
    // A focus change loses nothing.
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    frame(6, 0xFF0000);
    EXPECT_EQ(Shown(), 3);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
