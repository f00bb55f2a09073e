// What the pointer shows in the real program, in the demo's world (the demo server with --world):
// the HUD's tooltips lie wholly on the screen inside their frame, and only while their button lies
// uncovered under the pointer, with the text of the button there now; nothing but the arrow
// follows the pointer, on the login page and in the game; a button lit under a still pointer goes
// dark once the pointer leaves it; the status window lies over the menu column, which answers
// again once the window is closed. The pictures of the road are kept in the build folder
// (hover_road/) for a person to look at.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/client/shell_main/player_road.h"

namespace {

class HoverRoad : public PlayerRoad {
protected:
    // A picture of the road, kept in the build folder's hover_road/.
    static std::string Picture(const std::string& name) { return KeptPicture("hover_road", name); }
    static std::string Shot(const std::string& name) { return "+400 shot " + Picture(name) + "\n"; }
    // A picture once `frames` more frames are drawn.
    static std::string ShotAfter(int frames, const std::string& name) {
        return "p" + std::to_string(frames) + " shot " + Picture(name) + "\n";
    }
};

// The colour of the generated art's frame lines (the hover box's edges, the buttons' hover
// border), to within the 5-6-5 steps.
bool Near(uint32_t pixel, uint32_t rgb) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(pixel >> shift & 255) - int(rgb >> shift & 255)) > 8) return false;
    return true;
}

// The light pixels of a rectangle: the tooltips' white text.
int WhiteIn(const ::Shot& s, int left, int top, int right, int bottom) { return s.Light(left, top, right, bottom, 180); }

// The box a tooltip drew: the rectangle of the gold frame lines that appeared between `before`
// and `after` inside the search rectangle, and whether each of its four sides is a whole line.
struct FramedBox {
    int left = 800, top = 600, right = -1, bottom = -1;
    bool whole = false;
    int fill = 0;  // pixels of the box's fill colour inside the frame
};

FramedBox FindFramedBox(const ::Shot& before, const ::Shot& after, int left, int top, int right, int bottom) {
    const uint32_t gold = imgcodec::StandardRgb(imgcodec::kGold), fill = imgcodec::StandardRgb(16 + 1);
    auto isFrame = [&](int x, int y) { return Near(after.Pixel(x, y), gold); };
    FramedBox box;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (isFrame(x, y) && after.Pixel(x, y) != before.Pixel(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    if (box.right < box.left) return box;
    int edges = 0;
    for (int x = box.left; x <= box.right; ++x) edges += isFrame(x, box.top) + isFrame(x, box.bottom);
    for (int y = box.top; y <= box.bottom; ++y) edges += isFrame(box.left, y) + isFrame(box.right, y);
    box.whole = edges == 2 * (box.right - box.left + 1) + 2 * (box.bottom - box.top + 1);
    for (int y = box.top + 1; y < box.bottom; ++y)
        for (int x = box.left + 1; x < box.right; ++x) box.fill += Near(after.Pixel(x, y), fill);
    return box;
}

// The pixels beside the pointer's arrow (8 x 14 from its point) that move with the pointer, from
// (ax, ay) in picture `a` to (bx, by) in picture `b`: the same at the same place relative to the
// point in both pictures, and not what the other picture shows at that place. The page's own
// animation (the login page's sparks) does not follow the pointer.
int FollowsPointer(const ::Shot& a, int ax, int ay, const ::Shot& b, int bx, int by) {
    int n = 0;
    for (int dy = -10; dy < 40; ++dy)
        for (int dx = -10; dx < 50; ++dx) {
            if (dx >= 0 && dx < 8 && dy >= 0 && dy < 14) continue;
            const uint32_t pa = a.Pixel(ax + dx, ay + dy), pb = b.Pixel(bx + dx, by + dy);
            n += pa == pb && pa != b.Pixel(ax + dx, ay + dy) && pb != a.Pixel(bx + dx, by + dy);
        }
    return n;
}

// The pixels of a rectangle that are light in one picture and not in the other: where two
// tooltips' white texts differ.
int TextDiffers(const ::Shot& a, const ::Shot& b, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += (WhiteIn(a, x, y, x + 1, y + 1) > 0) != (WhiteIn(b, x, y, x + 1, y + 1) > 0);
    return n;
}

// The pointer rests on BAG in the menu column, on the world map button in the top right corner,
// on the experience strip at the foot of the screen: each tooltip shows in a whole frame with its
// fill behind the text, on the screen, the last two pushed in from the edge they would pass.
// Nothing but the arrow follows the pointer over the ground. TEAM's tooltip goes with the system
// menu that Esc opens, and stays gone once the pointer has left TEAM; the bar's slide button,
// clicked, shows the tooltip of what it does now. Then on the Tonic in Mira's shop: its text
// wraps, and the wrapped line starts with its word.
TEST_F(HoverRoad, HudTooltipsLieOnTheScreenInsideTheirFrame) {
    PlayDemoWorld([&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "+1500 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "+1500 move 600 300\n" + Shot("tips_before.png") +
            "+200 move 779 289\n" + Shot("tip_bag.png") +
            "+200 move 785 30\n" + Shot("tip_world_map.png") +
            "+200 move 640 594\n" + Shot("tip_experience.png") +
            "p5 move 640 360\n" + ShotAfter(10, "pointer_moved.png") +
            // TEAM, Esc (the system menu), away from TEAM; Esc closes the menu again.
            "p5 move 779 439\n" + ShotAfter(10, "tip_team.png") +
            "p5 key ESCAPE\n" + ShotAfter(10, "esc_on_team.png") +
            "p5 move 600 300\n" + ShotAfter(10, "esc_moved.png") +
            "p5 key ESCAPE\n"
            // "Hide the bar", clicked: once the bar is down the button shows "Show the bar".
            "p10 move 786 583\n" + ShotAfter(10, "tip_hide_bar.png") +
            "p5 click left 786 583\n" + ShotAfter(40, "tip_after_click.png") +
            "p5 move 600 300\n" + ShotAfter(10, "bar_hidden.png") +
            "p5 move 786 583\n" + ShotAfter(10, "tip_show_bar.png") +
            "p5 click left 786 583\n"
            "p40 move 600 300\n"
            // Mira, two cells right of the hero: her talk, its first answer her shop, the pointer
            // on the Tonic (the third goods).
            "+300 move 526 270\n+200 click left 526 270\n"
            "+0 until " + serverLog + " demo: talk of Mira\n"
            "+800 move 275 407\n+200 click left 275 407\n"
            "+0 until " + serverLog + " demo: shop of Mira\n"
            "p31 move 600 300\n" + Shot("shop.png") +
            "+200 move 134 224\n" + Shot("tip_tonic.png") +
            "+300 quit\n";
    });
    const ::Shot before(Picture("tips_before.png")), bag(Picture("tip_bag.png")), worldMap(Picture("tip_world_map.png")),
        experience(Picture("tip_experience.png")), shop(Picture("shop.png")), tonic(Picture("tip_tonic.png"));
    for (const ::Shot* s : {&before, &bag, &worldMap, &experience, &shop, &tonic}) ASSERT_TRUE(s->Valid());
    const ::Shot moved(Picture("pointer_moved.png")), team(Picture("tip_team.png")), escOnTeam(Picture("esc_on_team.png")),
        escMoved(Picture("esc_moved.png")), hideBar(Picture("tip_hide_bar.png")), afterClick(Picture("tip_after_click.png")),
        barHidden(Picture("bar_hidden.png")), showBar(Picture("tip_show_bar.png"));
    for (const ::Shot* s : {&moved, &team, &escOnTeam, &escMoved, &hideBar, &afterClick, &barHidden, &showBar})
        ASSERT_TRUE(s->Valid());

    // The pointer at (600, 300) and at (640, 360) over the ground: its arrow is drawn at its
    // point, and nothing beside the arrow moves with it.
    EXPECT_GT(before.Changed(moved, 600, 300, 608, 314), 20);
    EXPECT_EQ(FollowsPointer(before, 600, 300, moved, 640, 360), 0);

    // "Team (T)" left of TEAM (759, 425): gone once Esc has opened the system menu, which takes
    // the pointer, and still gone once the pointer has left TEAM.
    const FramedBox tt = FindFramedBox(before, team, 560, 390, 766, 480);
    ASSERT_TRUE(tt.whole) << tt.left << "," << tt.top << " - " << tt.right << "," << tt.bottom;
    for (const ::Shot* s : {&escOnTeam, &escMoved}) {
        const FramedBox left = FindFramedBox(before, *s, tt.left - 2, tt.top - 2, tt.right + 3, tt.bottom + 3);
        EXPECT_LT(left.right, left.left) << "a frame at " << left.left << "," << left.top << " - " << left.right << "," << left.bottom;
        EXPECT_LT(WhiteIn(*s, tt.left, tt.top, tt.right, tt.bottom), 5);
    }

    // The slide button's tooltip after the click that took the bar down reads as the tooltip
    // the pointer finds there afresh ("Show the bar"), not as the one before the click.
    const FramedBox fresh = FindFramedBox(barHidden, showBar, 500, 500, 777, 600);
    ASSERT_TRUE(fresh.whole) << fresh.left << "," << fresh.top << " - " << fresh.right << "," << fresh.bottom;
    EXPECT_GT(TextDiffers(hideBar, showBar, fresh.left, fresh.top, fresh.right, fresh.bottom), 20);
    EXPECT_EQ(afterClick.Changed(showBar, fresh.left, fresh.top, fresh.right + 1, fresh.bottom + 1), 0);

    // "BackPack (E)", one line anchored on x 719 left of BAG (759, 275): the box ends before
    // BAG's left edge, moved left from its anchor no further than that takes.
    const FramedBox b = FindFramedBox(before, bag, 560, 240, 766, 330);
    EXPECT_TRUE(b.whole) << b.left << "," << b.top << " - " << b.right << "," << b.bottom;
    EXPECT_GT(b.right - b.left, 70);
    EXPECT_EQ(b.right, 758);
    EXPECT_LT(std::abs((b.left + b.right) / 2 - 719), 12);
    EXPECT_GT(b.fill, (b.right - b.left) * (b.bottom - b.top) / 3);
    EXPECT_GT(WhiteIn(bag, b.left, b.top, b.right, b.bottom), 30);  // its text

    // "World map" over "(M)" under the button at (770, 21): on the screen, below the minimap's
    // coordinates line (y 58 to 73) and clear of the GM button below it (770, 112, 20 x 16).
    const FramedBox w = FindFramedBox(before, worldMap, 600, 40, 800, 160);
    EXPECT_TRUE(w.whole) << w.left << "," << w.top << " - " << w.right << "," << w.bottom;
    EXPECT_LE(w.right, 799);
    EXPECT_GT(w.top, 73);
    EXPECT_TRUE(w.right < 770 || w.bottom < 112) << w.right << "," << w.bottom;
    EXPECT_GT(w.bottom - w.top, 2 * 16);
    EXPECT_GT(w.fill, (w.right - w.left) * (w.bottom - w.top) / 3);

    // "Experience" and "Next level" over the strip: raised above it, the frame's foot on the
    // screen.
    const FramedBox e = FindFramedBox(before, experience, 200, 480, 600, 600);
    EXPECT_TRUE(e.whole) << e.left << "," << e.top << " - " << e.right << "," << e.bottom;
    EXPECT_LE(e.bottom, 599);
    EXPECT_GT(e.bottom - e.top, 2 * 16);
    EXPECT_GT(WhiteIn(experience, e.left, e.top, e.right, e.bottom), 60);

    // The Tonic's box (the pointer lies over its top edge): its text beside the goods' picture
    // (which ends some 70 pixels into the box) wraps once, and the second line ("the spirit.") starts where the first does, with
    // its word and not with the blank before it.
    const FramedBox t = FindFramedBox(shop, tonic, 100, 150, 800, 400);
    ASSERT_GT(t.right - t.left, 100) << t.left << "," << t.top << " - " << t.right << "," << t.bottom;
    std::vector<int> starts;  // the left end of each line of text
    bool inLine = false;
    for (int y = t.top + 1; y < t.bottom; ++y) {
        int left = -1;
        for (int x = t.left + 72; x < t.right && left < 0; ++x)
            if (WhiteIn(tonic, x, y, x + 1, y + 1)) left = x;
        if (left >= 0 && !inLine) starts.push_back(left);
        if (left >= 0 && left < starts.back()) starts.back() = left;
        inLine = left >= 0;
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_LE(std::abs(starts[1] - starts[0]), 1) << "the first line starts at x " << starts[0] << ", the second at x " << starts[1];
}

// On the login page the pointer moves over the page's sparks. On the select page the pointer
// clicks CREATE and stays: the creation page opens with BACK,
// at the same place, lit under the pointer; once the pointer leaves it goes dark, and it lights
// again only while the pointer is on it, never together with CREATE. Back on the select page,
// CREATE lights under the still pointer and goes dark when the pointer leaves.
TEST_F(HoverRoad, AButtonLitUnderAStillPointerGoesDarkWhenThePointerLeaves) {
    PlayDemoWorld([&](const std::string& serverLog) {
        return LogInFirstTime(serverLog, "p25 move 220 150\n" + ShotAfter(10, "login_pointer_a.png") +
                                             "p5 move 360 230\n" + ShotAfter(10, "login_pointer_b.png")) +
            "+1500 click left 740 536\n" + Shot("back_under_pointer.png") +
            "+200 move 600 300\n" + Shot("back_left.png") +
            "+200 move 740 488\n" + Shot("create_hovered.png") +
            "+200 move 600 300\n" + Shot("both_left.png") +
            "+200 move 740 536\n"
            "+200 click left 740 536\n" + Shot("select_under_pointer.png") +
            "+200 move 600 300\n" + Shot("select_left.png") +
            "+300 quit\n";
    });
    const ::Shot under(Picture("back_under_pointer.png")), left(Picture("back_left.png")),
        create(Picture("create_hovered.png")), bothLeft(Picture("both_left.png")),
        selectUnder(Picture("select_under_pointer.png")), selectLeft(Picture("select_left.png"));
    for (const ::Shot* s : {&under, &left, &create, &bothLeft, &selectUnder, &selectLeft}) ASSERT_TRUE(s->Valid());
    // On the login page the pointer at (220, 150) and at (360, 230): its arrow is drawn at its
    // point, and nothing beside the arrow moves with it.
    const ::Shot loginA(Picture("login_pointer_a.png")), loginB(Picture("login_pointer_b.png"));
    ASSERT_TRUE(loginA.Valid());
    ASSERT_TRUE(loginB.Valid());
    EXPECT_GT(loginA.Changed(loginB, 220, 150, 228, 164), 20);
    EXPECT_EQ(FollowsPointer(loginA, 220, 150, loginB, 360, 230), 0);
    // A lit button of the generated art has a yellow border and caption. The creation page's
    // CREATE lies at (695, 473) and BACK at (695, 521), each 90 x 30; the select page's CREATE
    // at BACK's place. The pointer is drawn at its point, inside the button, not on its border.
    const uint32_t yellow = imgcodec::StandardRgb(imgcodec::kYellow);
    auto lit = [&](const ::Shot& s, int top) {
        int n = 0;
        for (int x = 695; x < 785; ++x) n += Near(s.Pixel(x, top), yellow) + Near(s.Pixel(x, top + 29), yellow);
        return n > 150;
    };
    constexpr int kCreate = 473, kBack = 521;
    EXPECT_TRUE(lit(under, kBack));
    EXPECT_FALSE(lit(under, kCreate));
    EXPECT_FALSE(lit(left, kBack));
    EXPECT_FALSE(lit(left, kCreate));
    EXPECT_TRUE(lit(create, kCreate));
    EXPECT_FALSE(lit(create, kBack));
    EXPECT_FALSE(lit(bothLeft, kBack));
    EXPECT_FALSE(lit(bothLeft, kCreate));
    EXPECT_TRUE(lit(selectUnder, kBack));
    EXPECT_FALSE(lit(selectLeft, kBack));
}

// The status window opens at the right-hand edge in front of the menu column, as the game
// places it, and ATTR's tooltip goes with the click that opened it: while it is open, clicks
// where SHOP and QUST lie land in the window and send nothing, the keys the column's tooltips
// name still work, and once W has closed it the column shows again and SHOP answers.
TEST_F(HoverRoad, TheStatusWindowLiesOverTheMenuColumnUntilItIsClosed) {
    const std::string log = PlayDemoWorld([&](const std::string& serverLog) {
        return LogInFirstTime(serverLog) +
            "+1500 key ENTER\n"
            "+0 until " + serverLog + " demo: entered the game\n"
            "+1500 move 250 200\n" + Shot("column_before.png") +
            "+200 move 779 259\n" + Shot("attr_tip.png") +
            "+200 click left 779 259\n" + Shot("status_under_pointer.png") +
            "+200 move 250 200\n" + Shot("status_open.png") +
            "+200 click left 779 499\n"
            "+200 click left 779 379\n"
            "+200 move 250 200\n" + Shot("status_clicked.png") +
            "+200 key Q\n"
            "+0 until " + serverLog + " line: quest list\n"
            "+300 key Q\n"
            "+300 key W\n" + Shot("status_closed.png") +
            "+200 click left 779 499\n"
            "+0 until " + serverLog + " line: list_adv -2\n"
            "+300 quit\n";
    });
    EXPECT_EQ(SentLines(log, "quest list").size(), 1u) << log;
    EXPECT_EQ(SentLines(log, "list_adv -2").size(), 1u) << log;
    EXPECT_LT(log.find("line: quest list"), log.find("line: list_adv -2")) << log;
    const ::Shot before(Picture("column_before.png")), tip(Picture("attr_tip.png")),
        underPointer(Picture("status_under_pointer.png")), open(Picture("status_open.png")),
        clicked(Picture("status_clicked.png")), closed(Picture("status_closed.png"));
    for (const ::Shot* s : {&before, &tip, &underPointer, &open, &clicked, &closed}) ASSERT_TRUE(s->Valid());
    // ATTR's tooltip left of it goes with the click that opens the window over it: under the
    // still pointer the window looks as it does once the pointer has gone.
    const FramedBox t = FindFramedBox(before, tip, 560, 230, 775, 300);
    ASSERT_TRUE(t.whole) << t.left << "," << t.top << " - " << t.right << "," << t.bottom;
    EXPECT_EQ(underPointer.Changed(open, t.left, t.top, t.right + 1, t.bottom + 1), 0);
    // The column from DICT (759, 215) to SHOP (759, 485), 40 x 28 each: covered by the window
    // while it is open, unchanged by the clicks, as before once it is closed.
    const int column = 40 * (513 - 215);
    EXPECT_GT(before.Changed(open, 759, 215, 799, 513), column * 3 / 4);
    EXPECT_EQ(open.Changed(clicked, 759, 215, 799, 513), 0);
    EXPECT_EQ(before.Changed(closed, 759, 215, 799, 513), 0);
}

}  // namespace
