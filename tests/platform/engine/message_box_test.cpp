// The program's own message box (its layout and picture; without a display it shows nothing and
// returns at once), windows of another size than the game area, their shape, and which window
// a message came from.
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/message_box.h"
#include "platform/engine/window.h"

namespace {

TEST(MessageBoxLayout, LinesBreakAtLineFeedsWordStartsAndBetweenTwoByteCharacters) {
    const std::string longWord(120, 'W');
    const std::string chinese = "\xD3\xCE\xCF\xB7\xCA\xFD\xBE\xDD";  // four two-byte characters
    std::string manyChinese;
    for (int i = 0; i < 40; ++i) manyChinese += chinese;
    struct Case {
        std::string text;
        std::vector<std::string> lines;  // empty: only the checks below
    } cases[] = {
        {"Short.", {"Short."}},
        {"One\nTwo\r\n\nFour", {"One", "Two", "", "Four"}},
        {"", {""}},
        {longWord, {}},
        {manyChinese, {}},
        {"The game data is missing or damaged. Please reinstall the game, then start it again from the "
         "launcher so that every file is checked once more.",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const WMessageBoxLayout layout = LayoutMessageBox(c.text.c_str());
        if (!c.lines.empty()) {
            EXPECT_EQ(layout.lines, c.lines);
        }
        // Every line fits the box: its right margin stays background in the text's rows.
        WCanvas picture;
        PaintMessageBox(picture, layout, false);
        const WPixel background = picture.GetPixel(1, 1);
        for (int y = layout.textY; y < layout.buttonY - 2; ++y)
            for (int x = layout.width - layout.textX + 2; x < layout.width; ++x)
                ASSERT_EQ(picture.GetPixel(x, y), background) << x << ", " << y;
        std::string joined;
        for (const std::string& line : layout.lines) {
            joined += line;
            // A line never ends in the middle of a two-byte character.
            size_t i = 0;
            while (i < line.size()) i += (uint8_t(line[i]) >= 0x81 && i + 1 < line.size()) ? 2 : 1;
            EXPECT_EQ(i, line.size());
        }
        // Nothing but line feeds and the blanks at the wraps is lost.
        std::string expected;
        for (char ch : c.text)
            if (ch != '\n' && ch != '\r' && ch != ' ') expected += ch;
        std::string got;
        for (char ch : joined)
            if (ch != ' ') got += ch;
        EXPECT_EQ(got, expected);
        EXPECT_GE(layout.width, layout.textX * 2);
        EXPECT_LE(layout.width, 440);
        EXPECT_EQ(layout.buttonX, (layout.width - layout.buttonW) / 2);
        EXPECT_GE(layout.buttonY, layout.textY + int(layout.lines.size()) * layout.lineHeight);
        EXPECT_GT(layout.height, layout.buttonY + layout.buttonH);
    }
    EXPECT_GT(LayoutMessageBox(longWord.c_str()).lines.size(), 1u);
    EXPECT_GT(LayoutMessageBox(manyChinese.c_str()).lines.size(), 1u);
    // English wraps at a word's start: no line begins or ends inside a word.
    const WMessageBoxLayout english = LayoutMessageBox(cases[5].text.c_str());
    ASSERT_GT(english.lines.size(), 1u);
    EXPECT_EQ(english.lines[0].substr(0, 8), "The game");
    for (size_t i = 0; i + 1 < english.lines.size(); ++i) {
        EXPECT_NE(english.lines[i].back(), ' ');
        EXPECT_NE(english.lines[i + 1].front(), ' ');
    }
}

// The picture: dark text on the light background, the OK button's edge, and the held-down
// button drawn apart from the resting one.
TEST(MessageBoxLayout, PictureShowsTheTextAndTheButton) {
    const WMessageBoxLayout layout = LayoutMessageBox("Hello there");
    WCanvas resting, held;
    PaintMessageBox(resting, layout, false);
    PaintMessageBox(held, layout, true);
    ASSERT_EQ(resting.GetW(), layout.width);
    ASSERT_EQ(resting.GetH(), layout.height);
    const WPixel background = resting.GetPixel(2, 2);
    int dark = 0;
    for (int y = layout.textY; y < layout.textY + layout.lineHeight; ++y)
        for (int x = layout.textX; x < layout.width - layout.textX; ++x) dark += resting.GetPixel(x, y) == 0;
    EXPECT_GT(dark, 10);
    EXPECT_NE(resting.GetPixel(layout.buttonX, layout.buttonY), background);
    EXPECT_NE(resting.GetPixel(layout.buttonX + 3, layout.buttonY + 3), held.GetPixel(layout.buttonX + 3, layout.buttonY + 3));
    EXPECT_EQ(resting.GetPixel(layout.width - 2, layout.height - 2), background);
}

TEST(MessageBox, WithoutADisplayNothingShowsAndItReturnsAtOnce) {
    ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "dummy");
    EXPECT_FALSE(WMessageBox("Tovarin", "No display here."));
}

// A window of another size than the game area shows that size; a display that cannot shape
// windows (no X here) says so and leaves the window as it was.
TEST(WindowArea, AWindowOfItsOwnSizeAndNoShapeWithoutX) {
    WWindow window;
    ASSERT_TRUE(window.Create("box", WS_POPUP, 326, 200));
    EXPECT_EQ(window.AreaWidth(), 326);
    EXPECT_EQ(window.AreaHeight(), 200);
    WCanvas canvas(326, 200);
    canvas.Clear(RgbTo565(0x00FF00));
    window.Present(canvas, 0, 0, 0, 0, 326, 200);
    EXPECT_EQ(window.GetPresentedPixel(325, 199), RgbTo565(0x00FF00));
    EXPECT_EQ(window.GetPresentedPixel(326, 0), 0);
    EXPECT_FALSE(window.SetShape({{0, 0, 10, 10}}));
    EXPECT_EQ(WWindow::FromSystemId(window.SystemId()), &window);
    window.Destroy();
    EXPECT_EQ(WWindow::FromSystemId(1000000), nullptr);
}

// Events of a second window the program made reach the handlers as that window's messages; the
// application's own and posted ones as the application window's.
class TwoWindowApp : public WApplication {
public:
    WWindow second;
    std::vector<WWindow*> from;
    bool CreateMainWindow() override { return m_window.Create("main", 0, 800, 600); }
    void AfterCreate() override {
        second.Create("second", WS_POPUP, 100, 50);
        for (WWindow* w : {&second, &m_window}) {
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.windowID = w->SystemId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = SDL_PRESSED;
            e.button.x = 7;
            e.button.y = 9;
            SDL_PushEvent(&e);
        }
        PostMessage(WM_LBUTTONDOWN, 0, 0);
    }
    void Idle() override {
        if (from.size() >= 3) PostQuitMessage(0);
    }
    int OnDown(WPARAM, LPARAM) {
        from.push_back(MessageWindow());
        return 0;
    }
    const WMessageMap* GetMessageEntries() const override { return &kMap; }
    static const WMessageEntry kEntries[];
    static const WMessageMap kMap;
};
const WMessageEntry TwoWindowApp::kEntries[] = {W_MESSAGE(WM_LBUTTONDOWN, &TwoWindowApp::OnDown), {0, nullptr}};
const WMessageMap TwoWindowApp::kMap = {&WApplication::messageEntries, kEntries};

TEST(WindowArea, MessagesTellTheWindowTheyCameFrom) {
    TwoWindowApp app;
    WApplication::Options().maxFrames = 200;
    app.Excute();
    WApplication::Options().maxFrames = 0;
    ASSERT_EQ(app.from.size(), 3u);
    EXPECT_EQ(app.from[0], app.GetWindow());  // the posted message
    EXPECT_EQ(app.from[1], &app.second);
    EXPECT_EQ(app.from[2], app.GetWindow());
    EXPECT_EQ(app.second.m_mouseX, 7);
    EXPECT_EQ(app.MessageWindow(), app.GetWindow());
}

}  // namespace
