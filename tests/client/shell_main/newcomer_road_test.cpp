// A newcomer's first hour in the real program: the select page's delete dialogue, the agreement
// read with the wheel, a long chat line, and a HUD button the pointer leaves. The demo game
// server answers; the input script drives keyboard and mouse; the server's log and the
// program's pictures show what happened.
#include <set>
#include <string>
#include <vector>

#include "tests/client/shell_main/player_road.h"

namespace {

// The demo account's first character, Ardent, stands in the selected first slot; the delete
// button lies at (82, 344), the name prompt (the answer window, 200 x 160) in the middle of the
// upper screen, and the question (the talk window) at (180, 230) with its two answers below
// its 160-pixel back and 8-pixel top, 18 pixels each.
constexpr const char* kDeleteButton = "117 355";
constexpr const char* kDeleteAnswer = "260 407";
constexpr const char* kCloseAnswer = "260 425";

// A picture of the road, kept beside the test's log for a person to look at.
std::string Picture(const std::string& name) { return TOVARIN_BUILD_DIR "/newcomer_" + name; }

// Delete, then Esc: the name prompt shows on the select page and goes; Delete again, the name
// (typed into the prompt's field), and the question shows; its close answer goes back to the
// page, where Enter enters the game.
TEST_F(PlayerRoad, ACancelledDeleteLeavesEnterWorking) {
    const std::string log = PlayRoad(m_scenario, [&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p46 move 5 5\n"
            "p9 shot " + Picture("page.png") + "\n"
            "+300 click left " + kDeleteButton + "\n"
            "+200 move 5 5\n"
            "p9 shot " + Picture("prompt.png") + "\n"
            "+300 key ESCAPE\n"
            "p9 shot " + Picture("escaped.png") + "\n"
            "+300 click left " + kDeleteButton + "\n"
            "+300 text Ardent\n"
            "p9 shot " + Picture("typed.png") + " 5\n"
            "p6 key ENTER\n"
            "+200 move 5 5\n"
            "p9 shot " + Picture("question.png") + "\n"
            "+300 click left " + kCloseAnswer + "\n"
            "+200 move 5 5\n"
            "p9 shot " + Picture("closed.png") + "\n"
            "+300 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "+500 quit\n";
    });
    EXPECT_NE(log.find("demo: entered the game as Ardent"), std::string::npos) << log;
    EXPECT_TRUE(SentLines(log, "DELETE_USER").empty()) << log;
    const Shot page(Picture("page.png")), prompt(Picture("prompt.png")), escaped(Picture("escaped.png")),
        question(Picture("question.png")), closed(Picture("closed.png"));
    for (const Shot* s : {&page, &prompt, &escaped, &question, &closed}) ASSERT_TRUE(s->Valid());
    // The prompt covers the middle of the page while it is up, the question its lower middle;
    // then the page shows as before (the figures' own frame labels, which change as they move,
    // lie outside the compared parts).
    EXPECT_GT(page.Changed(prompt, 300, 145, 500, 245), 10000);
    EXPECT_EQ(page.Changed(escaped, 300, 145, 500, 245), 0);
    EXPECT_GT(page.Changed(question, 190, 280, 380, 390), 10000);
    EXPECT_EQ(page.Changed(closed, 190, 280, 380, 390), 0);

    // The prompt shows where the name goes: a grey frame (326, 247, 137 x 22) round its edit
    // box, dark inside. The typed name stands inside the frame, and its caret blinks after it:
    // of five frames running, some show it and some do not.
    const int left = 326, top = 247, right = left + 137, bottom = top + 22;
    EXPECT_EQ(prompt.CountColours({imgcodec::kGrey}, left, top, right, top + 1), 137);
    EXPECT_EQ(prompt.CountColours({imgcodec::kGrey}, left, bottom - 1, right, bottom), 137);
    EXPECT_EQ(prompt.CountColours({imgcodec::kGrey}, left, top, left + 1, bottom), 22);
    EXPECT_EQ(prompt.CountColours({imgcodec::kGrey}, right - 1, top, right, bottom), 22);
    EXPECT_GT(prompt.CountColours({16 + 1}, left + 1, top + 1, right - 1, bottom - 1), 2500);
    std::set<int> inks;
    for (int k = 0; k < 5; ++k) {
        const Shot typed(Picture("typed-" + std::to_string(k) + ".png"));
        ASSERT_TRUE(typed.Valid()) << k;
        const int inside = typed.Light(left + 1, top + 1, right - 1, bottom - 1);
        EXPECT_GT(inside, 40) << k;
        // The window's middle band round the field (its prompt above, its buttons below): no
        // light pixel outside the frame.
        EXPECT_EQ(typed.Light(303, 236, 497, 272), inside) << k;
        inks.insert(inside);
    }
    EXPECT_GT(inks.size(), 1u) << "no caret blinks after the typed name";
}

// Delete, the name, and the question's delete answer: the delete line goes out on the server's
// login key with the character's id and request type 1.
TEST_F(PlayerRoad, AConfirmedDeleteSendsTheDeleteLine) {
    const std::string log = PlayRoad(m_scenario, [&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p46 click left " + kDeleteButton + "\n"
            "+300 text Ardent\n"
            "+200 key ENTER\n"
            "+500 click left " + kDeleteAnswer + "\n"
            "+0 until " + serverLog + " line: DELETE_USER\n"
            "+500 quit\n";
    });
    const std::vector<std::string> lines = SentLines(log, "DELETE_USER");
    ASSERT_EQ(lines.size(), 1u) << log;
    // Ardent's id in the demo world is 5.
    EXPECT_EQ(lines[0], "DELETE_USER 1.0.0.1 tester " + PasswordDigits(m_keyHex, "Pass123") + " 5 1") << log;
}

// The agreement read with the wheel alone: the thumb goes down to the end of its track, agree
// becomes usable (lit, still reading its caption), and agreeing logs in. Enter and typing while
// the agreement shows reach no page behind it: the server list does not open the login page
// again, the login page's fields keep what the player typed there, and agree still works.
TEST_F(PlayerRoad, TheWheelAloneReadsTheAgreementToTheEnd) {
    const std::string log = PlayRoad(m_scenario, [&](const std::string& serverLog) {
        std::string script = LogIn() +
            "+800 move 400 300\n"
            "p6 key ENTER\n"
            "p6 text qwertyuiop\n"
            "p6 key ENTER\n"
            "p9 shot " + Picture("top.png") + "\n";
        for (int i = 0; i < 40; ++i) script += "+50 wheel -1 400 300\n";
        script +=
            "p9 shot " + Picture("end.png") + "\n"
            "p2 shot " + Picture("lit.png") + " 4\n"
            // After the four pictures, however long they take: the pointer on agree lights it
            // in its own way.
            "p6 click left 605 518\n"
            "+0 until " + serverLog + " demo: logged in\n"
            "+500 quit\n";
        return script;
    });
    EXPECT_NE(log.find("demo: logged in"), std::string::npos) << log;
    EXPECT_EQ(SentLines(log, "LOGIN "),
              std::vector<std::string>{"LOGIN 1.0.0.1 tester " + PasswordDigits(m_keyHex, "Pass123")})
        << log;
    const Shot top(Picture("top.png")), end(Picture("end.png"));
    ASSERT_TRUE(top.Valid());
    ASSERT_TRUE(end.Valid());
    // The title stands above the text box (150, 130, 474 x 355), clear of the text.
    EXPECT_GT(top.CountColours({imgcodec::kWhite}, 150, 96, 624, 124), 200);
    // The text moved, and the thumb left the top of its track (630, 125, 22 x 362) for its end.
    EXPECT_GT(top.Changed(end, 150, 130, 624, 485), 2000);
    EXPECT_GT(top.Changed(end, 630, 125, 652, 160), 50);
    EXPECT_GT(top.Changed(end, 630, 450, 652, 487), 50);
    // Agree, lit, at (567, 504), 80 x 30: its highlight blinks round its edge in two frames of
    // every four, and in every frame the button shows its blue face and its caption.
    int ringed = 0;
    for (int k = 0; k < 4; ++k) {
        const Shot lit(Picture("lit-" + std::to_string(k) + ".png"));
        ASSERT_TRUE(lit.Valid()) << k;
        EXPECT_GT(lit.CountColours({16 + 6 * 1 + 3}, 569, 506, 645, 532), 1200) << k;
        EXPECT_GT(lit.Light(575, 510, 639, 528), 40) << k;
        ringed += lit.CountColours({imgcodec::kYellow}, 567, 504, 647, 506) == 160;
    }
    EXPECT_GT(ringed, 0);
    EXPECT_LT(ringed, 4);
}

// A long typed chat line stays inside the chat line's box: the picture changes only there; the
// line the server gets holds the first 200 characters.
TEST_F(PlayerRoad, ALongChatLineStaysInsideItsBox) {
    std::string text;
    for (int i = 0; text.size() < 300; ++i) text += "Wide" + std::to_string(i % 10) + "W";
    const std::string log = PlayRoad(m_scenario, [&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p46 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "p46 move 700 120\n"
            "+300 key ENTER\n"
            "p9 shot " + Picture("empty.png") + "\n"
            "+300 text " + text + "\n"
            "p9 shot " + Picture("typed.png") + "\n"
            "+300 key ENTER\n"
            "+0 until " + serverLog + " line: say \n"
            "+500 quit\n";
    });
    const std::vector<std::string> said = SentLines(log, "say ");
    ASSERT_EQ(said.size(), 1u) << log;
    EXPECT_EQ(said[0], "say " + text.substr(0, 200));
    const Shot empty(Picture("empty.png")), typed(Picture("typed.png"));
    ASSERT_TRUE(empty.Valid());
    ASSERT_TRUE(typed.Valid());
    // The chat line's frame holds its box, (99, 570) 254 x 16: the active frame's fill shows
    // over the box's right part while nothing is typed.
    EXPECT_GT(empty.CountColours({16 + 6 * 1 + 3}, 284, 571, 352, 585), 900);
    // The text (and its shadow) fills the box, and nothing changed to its right or left along
    // its row.
    EXPECT_GT(empty.Changed(typed, 99, 570, 353, 587), 300);
    EXPECT_EQ(empty.Changed(typed, 354, 560, 520, 595), 0);
    EXPECT_EQ(empty.Changed(typed, 0, 560, 98, 595), 0);
}

// The creation page shows where the name goes: a framed field at (321, 470), 144 x 20, with its
// caption; the field has the keys when the page opens, so a typed name shows in it.
TEST_F(PlayerRoad, TheCreationPageShowsItsNameField) {
    PlayRoad(m_scenario, [&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p46 click left 740 536\n"
            "p31 move 5 5\n"
            "p9 shot " + Picture("creation.png") + "\n"
            "+300 text Nova\n"
            "p9 shot " + Picture("named.png") + "\n"
            "+300 quit\n";
    });
    const Shot page(Picture("creation.png")), named(Picture("named.png"));
    ASSERT_TRUE(page.Valid());
    ASSERT_TRUE(named.Valid());
    // The frame's four edges round the field, and its caption just above it.
    EXPECT_GT(page.CountColours({imgcodec::kGrey}, 319, 468, 467, 469), 140);
    EXPECT_GT(page.CountColours({imgcodec::kGrey}, 319, 491, 467, 492), 140);
    EXPECT_GT(page.CountColours({imgcodec::kGrey}, 319, 468, 320, 492), 22);
    EXPECT_GT(page.CountColours({imgcodec::kGrey}, 466, 468, 467, 492), 22);
    EXPECT_GT(page.CountColours({imgcodec::kGrey}, 319, 458, 360, 467), 10);
    // The typed name inside the frame.
    EXPECT_GT(page.Changed(named, 323, 472, 463, 488), 40);
    EXPECT_EQ(page.Changed(named, 300, 440, 321, 500), 0);
}

// The pointer over BAG lights it; once the pointer has left, BAG shows its normal picture again.
// A click on BAG opens the bag; the pointer on its close button shows "Close", which goes with
// the window when the button closes it.
TEST_F(PlayerRoad, HudButtonsAndTooltipsGoBackWhenThePointerLeaves) {
    PlayRoad(m_scenario, [&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "p46 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "p45 move 600 120\n"
            "p9 shot " + Picture("before.png") + "\n"
            "+200 move 779 289\n"
            "p9 shot " + Picture("hovered.png") + "\n"
            "+200 move 600 120\n"
            "p9 shot " + Picture("left.png") + "\n"
            "+200 move 779 289\n"
            "+200 click left 779 289\n"
            "+300 move 647 156\n"
            // The tip shows once the pointer has rested on the button for a while of frames.
            "p15 shot " + Picture("close_tip.png") + "\n"
            "+300 click left 647 156\n"
            "p9 shot " + Picture("closed_bag.png") + "\n"
            "+300 quit\n";
    });
    const Shot before(Picture("before.png")), hovered(Picture("hovered.png")), left(Picture("left.png")),
        tip(Picture("close_tip.png")), closed(Picture("closed_bag.png"));
    for (const Shot* s : {&before, &hovered, &left, &tip, &closed}) ASSERT_TRUE(s->Valid());
    // BAG at (759, 275), 40 x 28: its upper left part, clear of the pointer drawn at the point.
    EXPECT_GT(before.Changed(hovered, 759, 275, 777, 287), 50);
    EXPECT_EQ(before.Changed(left, 759, 275, 799, 303), 0);
    // "Close" under the bag's close button at (640, 149), white on the ground; BAG went back to
    // normal when the pointer left it for the bag window.
    const auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    auto whiteIn = [&](const Shot& s, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = s.Pixel(x, y);
                n += white(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
            }
        return n;
    };
    EXPECT_GT(whiteIn(tip, 610, 185, 690, 205), 20);
    EXPECT_EQ(whiteIn(closed, 610, 185, 690, 205), 0);
    EXPECT_EQ(before.Changed(closed, 759, 275, 799, 303), 0);
}

}  // namespace
