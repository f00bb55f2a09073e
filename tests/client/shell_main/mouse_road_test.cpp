// The player's mouse in the real program against the test server: the walk marker a ground click
// plays on its cell, Ctrl with a right click on a player, the mail button while the server holds
// mail, and walking by the right button, which stops when the button is let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/client/shell_main/player_road.h"
#include "tests/support/scripted_server.h"

namespace {

bool DiffersIn(const Shot& a, const Shot& b, int left, int top, int right, int bottom) {
    return a.Changed(b, left, top, right, bottom) > 0;
}

// A hero shut in on map 12 (walk_boxed.scenario): a click three cells to its right walks nowhere,
// so only the walk marker changes the picture there. The frames after the click show it on the
// clicked cell (left edge x 550, bottom y 318; the marker stands from its centre), and a second
// later the cell looks as before.
TEST_F(PlayerRoad, AGroundClickPlaysTheWalkMarkerOnTheClickedCell) {
    const std::string g = std::string(TOVARIN_BUILD_DIR) + "/walk_marker";
    constexpr int kFrames = 8;
    const std::string log = PlayRoad(Scenario("walk_boxed.scenario"), [&](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
            "p46 move 700 200\n"
            "+500 shot " + g + "_before.png\n"
            "+300 click left 574 302\n"
            "+0 move 700 200\n"
            "+0 shot " + g + "_after.png " + std::to_string(kFrames) + "\n"
            "p46 shot " + g + "_later.png\n"
            "+300 quit\n";
    });
    const Shot before(g + "_before.png"), later(g + "_later.png");
    ASSERT_TRUE(before.Valid());
    ASSERT_TRUE(later.Valid());
    // The clicked cell, with room for the marker's picture.
    constexpr int left = 550, top = 286, right = 610, bottom = 330;
    int changed = 0;
    for (int k = 0; k < kFrames; ++k) {
        const Shot after(g + "_after-" + std::to_string(k) + ".png");
        ASSERT_TRUE(after.Valid()) << k;
        changed += DiffersIn(after, before, left, top, right, bottom) ? 1 : 0;
    }
    EXPECT_GE(changed, 2) << "the marker was not drawn on the clicked cell";
    EXPECT_FALSE(DiffersIn(later, before, left, top, right, bottom));
    for (const std::string& line : SentLines(log, "go")) EXPECT_EQ(line.rfind("go >", 0), 0u) << line;
}

// On free ground (mouse_and_mail.scenario): Ctrl with a right click on the player Shade asks for
// its description by its player number; with the right-button convention a held right button
// walks the hero, which stops when the button is let go: after the release ("act 1" marks it in
// the log) mouse moves send no walk; and the mail button fetches the mail the server holds (a
// second "mail" after the one the message itself asked for).
TEST_F(PlayerRoad, CtrlRightClickInspectsTheMailButtonFetchesAndTheRightButtonsWalkEndsWithIt) {
    const std::string give = std::string(TOVARIN_BUILD_DIR) + "/mouse_give";
    const std::string log = PlayRoad(Scenario("mouse_and_mail.scenario"), [&](const std::string& serverLog) {
        return EnterTheGame(serverLog) +
            "+0 until " + serverLog + " line: mail\n"
            // Shade's body, two cells to the hero's right.
            "p46 move 526 285\n"
            "+300 keydown CTRL\n"
            "+200 click right 526 285\n"
            "+200 keyup CTRL\n"
            "+0 until " + serverLog + " line: desc char 77\n"
            // G and a click on Shade: the give window opens, and the bag beside it (never opened
            // before); two Esc close them again.
            "+300 shot " + give + "_before.png\n"
            "+100 key G\n"
            "p46 click left 526 285\n"
            "p15 shot " + give + "_after.png\n"
            "+200 key ESCAPE\n"
            "+200 key ESCAPE\n"
            "+500 move 300 300\n"
            "+300 key ENTER\n"
            "+200 text rbconvention\n"
            "+200 key ENTER\n"
            "+500 move 290 302\n"
            "+200 down right 290 302\n"
            "+300 move 280 302\n"
            "+300 move 270 310\n"
            "+300 move 280 296\n"
            "+300 move 290 302\n"
            "+300 up right 290 302\n"
            "p46 key F5\n"
            "+0 until " + serverLog + " line: act 1\n"
            "+200 move 250 250\n"
            "+200 move 600 400\n"
            "+200 move 300 350\n"
            "+200 move 200 300\n"
            "+200 move 250 320\n"
            // The mail button beside the minimap.
            "+300 move 726 185\n"
            "+200 click left 726 185\n"
            "p31 quit\n";
    });
    const std::vector<std::string> lines = LinesAfterEntering(log);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "desc char 77"), lines.end()) << log;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "mail"), 2) << log;
    const auto released = std::find(lines.begin(), lines.end(), "act 1");
    ASSERT_NE(released, lines.end()) << log;
    int held = 0, after = 0;
    for (auto at = lines.begin(); at != lines.end(); ++at)
        if (at->rfind("go2 ", 0) == 0) ++(at < released ? held : after);
    // The button's "mail" comes last.
    EXPECT_EQ(lines.back(), "mail") << log;
    EXPECT_GE(held, 2) << log;
    EXPECT_EQ(after, 0) << log;
    // The bag (at x 450 to 702, y 130 to 470) covers bare ground below Shade.
    const Shot before(give + "_before.png"), opened(give + "_after.png");
    ASSERT_TRUE(before.Valid());
    ASSERT_TRUE(opened.Valid());
    EXPECT_GT(opened.Changed(before, 560, 400, 640, 460), 2000) << "no bag beside the give window";
}

// The test map without a server (kv.ini CheckMap 1) shows its chat: "/help" typed into the chat
// line writes its line into the chat area, as on the server's road.
TEST_F(PlayerRoad, TheTestMapShowsItsChat) {
    const std::string g = std::string(TOVARIN_BUILD_DIR) + "/check_map_chat";
    const std::string script = "p76 shot " + g + "_before.png\n"
                               "+300 key ENTER\n"
                               "+200 text /help\n"
                               "+200 key ENTER\n"
                               "+800 shot " + g + "_after.png\n"
                               "+300 quit\n";
    EXPECT_EQ(RunClient(0, script, nullptr, [](const std::string& game) {
                  std::string kv = ReadText(game + "/kv.ini");
                  kv.insert(kv.find("[LOGIN]\r\n") + 9, "CheckMap=1\r\n");
                  std::ofstream(game + "/kv.ini", std::ios::binary) << kv;
              }),
              0);
    const Shot before(g + "_before.png"), after(g + "_after.png");
    ASSERT_TRUE(before.Valid());
    ASSERT_TRUE(after.Valid());
    // The chat list's lines above the chat line: the help line's letters.
    int changed = 0;
    for (int y = 400; y < 540; ++y)
        for (int x = 20; x < 360; ++x) changed += after.Pixel(x, y) != before.Pixel(x, y);
    EXPECT_GT(changed, 100);
}

}  // namespace
