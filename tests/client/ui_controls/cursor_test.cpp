/*
 * Steps a mouse cursor by hand and checks how its mode, frame and tick change as it is drawn.
 * Animation files with chosen frame counts are laid out before the cursor is built, so the draw on
 * which a frame or mode changes can be predicted. The tests write the mode and frame straight into
 * the cursor, draw it, then read the state back or measure the covered pixels. What the cursor
 * asks of the rest of the game goes through one global hook table, which a scope object fills and
 * empties.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "client/ui/game_area.h"
#include "client/ui/mouse_cursor.h"
#include "platform/engine/shapes.h"
#include "tests/client/ui_controls/art_fixture.h"

namespace {

bool g_held = false;
// The hook scope does not reset this count, so a test that reads it must zero it first.
int g_itemImageCalls = 0;

// Cursor art: the fallback and a few modes with chosen frame counts.
void CursorArt(ArtFolder& art) {
    // The file number is the animation index, and an index without a file uses 00, so 14, 17 and
    // 31 have a single frame with this art.
    art.Anim("cursor/00.tca", 1);
    art.Anim("cursor/01.tca", 2);
    art.Anim("cursor/16.tca", 2);
    art.Anim("cursor/18.tca", 3);
    art.Anim("cursor/50.tca", 2);
    art.Anim("cursor/53.tca", 3);
    art.Anim("cursor/54.tca", 2);
}

// Empties the hook table on every way out of a test, including the early return of a failed
// ASSERT, so that no lambda of one test is called in the next.
struct HooksScope {
    HooksScope() {
        g_cursorHooks = {};
        g_cursorHooks.mouseButtonHeld = [] { return g_held; };
        g_held = false;
    }
    ~HooksScope() { g_cursorHooks = {}; }
};

// Animation advances by calls to Draw, so n counts drawn frames. One canvas can serve them all
// because the callers look at the cursor's state or at hook calls, not at the pixels.
void Frames(CMouseCursor& cursor, int n) {
    WCanvas canvas(1000, 800);
    for (int i = 0; i < n; ++i) cursor.Draw(canvas, 100, 100);
}

}  // namespace

// These animations move one frame per draw: 53 has 3 frames, so two draws reach frame 2 and the
// third hands over to mode 1 at frame 0. The closing animation 54 has 2 frames, so two draws end
// it in mode 0.
TEST(MouseCursor, EnteringAnimationPlaysOnceThenTheMode) {
    ArtFolder art;
    CursorArt(art);
    HooksScope hooks;
    CMouseCursor cursor;
    EXPECT_EQ(cursor.FrameCount(53), 3);
    EXPECT_EQ(cursor.FrameCount(7), 1);  // missing: the fallback
    cursor.m_mode = 53;
    cursor.m_frame[53] = 0;
    Frames(cursor, 2);
    EXPECT_EQ(cursor.m_mode, 53);
    EXPECT_EQ(cursor.m_frame[53], 2);
    Frames(cursor, 1);  // the last frame was drawn
    EXPECT_EQ(cursor.m_mode, 1);
    EXPECT_EQ(cursor.m_frame[1], 0);
    cursor.CancelMode();
    EXPECT_EQ(cursor.m_mode, 54);
    Frames(cursor, 2);
    EXPECT_EQ(cursor.m_mode, 0);
}

// The table holds three groups: modes that go to a closing animation, modes that cancelling leaves
// alone (such as 0, 18 and the closing animations 42, 50 and 70), and modes that drop straight to
// 0. Note that 15 closes through 50 while its entering animation 49 goes directly to 0.
TEST(MouseCursor, CancelMode) {
    ArtFolder art;
    CursorArt(art);
    HooksScope hooks;
    CMouseCursor cursor;
    const struct {
        int from, to;
    } cases[] = {{1, 54},  {53, 54}, {3, 70},  {69, 70}, {4, 58},  {57, 58}, {5, 68},  {67, 68}, {7, 46},
                 {45, 46}, {8, 56},  {55, 56}, {15, 50}, {24, 42}, {41, 42}, {25, 48}, {47, 48}, {26, 66},
                 {65, 66}, {27, 62}, {61, 62}, {28, 64}, {63, 64}, {29, 52}, {51, 52}, {31, 44}, {43, 44},
                 {0, 0},   {18, 18}, {30, 30}, {59, 59}, {60, 60}, {42, 42}, {50, 50}, {70, 70}, {49, 0},
                 {2, 0},   {14, 0},  {16, 0},  {35, 0},  {6, 0},   {71, 0},  {73, 0}};
    for (const auto& c : cases) {
        cursor.SetMode(c.from, "label");
        // A stale frame number proves that cancelling rewinds the closing animation, which would
        // otherwise start at frame 5.
        cursor.m_frame[c.to] = 5;
        cursor.CancelMode();
        EXPECT_EQ(cursor.m_mode, c.to) << c.from;
        if (c.to != c.from) {
            EXPECT_EQ(cursor.m_frame[c.to], 0) << c.from;
        }
        EXPECT_STREQ(cursor.m_label, "label");
    }
}

// With no frames there is no last frame to reach, so a mode waiting for one would never end. A
// single draw must therefore be enough to leave 49, 50 and 18.
TEST(MouseCursor, EmptyAnimationsNeverHoldAMode) {
    ArtFolder art;  // no cursor files at all, not even the fallback
    HooksScope hooks;
    CMouseCursor cursor;
    EXPECT_EQ(cursor.FrameCount(49), 0);
    cursor.m_mode = 49;  // the waiting mode's entering animation
    Frames(cursor, 1);
    EXPECT_EQ(cursor.m_mode, 15);
    cursor.CancelMode();
    EXPECT_EQ(cursor.m_mode, 50);
    Frames(cursor, 1);
    EXPECT_EQ(cursor.m_mode, 0);
    cursor.m_mode = 18;
    Frames(cursor, 1);
    EXPECT_EQ(cursor.m_mode, 0);
}

TEST(MouseCursor, LoopingModesAndTheWalkMarker) {
    ArtFolder art;
    CursorArt(art);
    HooksScope hooks;
    CMouseCursor cursor;
    cursor.m_mode = 1;  // 2 frames, a new one every 6 drawn frames
    Frames(cursor, 6);
    EXPECT_EQ(cursor.m_frame[1], 1);
    Frames(cursor, 6);
    EXPECT_EQ(cursor.m_frame[1], 0);

    g_cursorHooks.heroCell = [](int* x, int* y) {
        *x = 10;
        *y = 10;
        return true;
    };
    cursor.m_mode = 18;
    // Counted from a zero tick, the frame moves on draws 1 and 3, so the tick left by the loop
    // above must not carry over.
    cursor.m_tick = 0;
    cursor.m_frame[18] = 0;
    cursor.m_frame[0] = 0;
    Frames(cursor, 1);
    EXPECT_EQ(cursor.m_frame[18], 1);
    Frames(cursor, 1);
    EXPECT_EQ(cursor.m_frame[18], 1);
    Frames(cursor, 1);
    EXPECT_EQ(cursor.m_frame[18], 2);
    EXPECT_EQ(cursor.m_mode, 18);
    Frames(cursor, 1);  // the last frame is drawn: back to normal
    EXPECT_EQ(cursor.m_mode, 0);
}

TEST(MouseCursor, ItemRestModeHoldsItsFrame) {
    ArtFolder art;
    CursorArt(art);
    HooksScope hooks;
    CMouseCursor cursor;
    cursor.m_mode = 31;
    cursor.m_frame[31] = 0;
    // Starting from a value other than 0 lets the check below catch a reset as well as an advance.
    cursor.m_tick = 3;
    Frames(cursor, 20);
    EXPECT_EQ(cursor.m_frame[31], 0);
    EXPECT_EQ(cursor.m_tick, 3);
    EXPECT_EQ(cursor.m_mouseX, 100);
    EXPECT_EQ(cursor.m_mouseY, 100);
}

TEST(MouseCursor, HeldButtonDrawsTwoPixelsLowerExceptTheGroundTarget) {
    ArtFolder art;
    CursorArt(art);
    HooksScope hooks;
    CMouseCursor cursor;
    // The point is where the pointer is on the screen: at the canvas's corner on the start
    // pages, at the game area's origin in the game.
    for (int origin : {0, 1})
        for (int mode : {0, 14}) {
            cursor.m_mode = mode;
            WCanvas up(1000, 800), down(1000, 800);
            if (origin) {
                up.MoveTo(kGameAreaOriginX, kGameAreaOriginY);
                down.MoveTo(kGameAreaOriginX, kGameAreaOriginY);
            }
            g_held = false;
            cursor.Draw(up, 50, 60);
            // The hook reads this flag during Draw, so it has to change between the two draws.
            g_held = true;
            cursor.Draw(down, 50, 60);
            g_held = false;
            const Covered u = CoveredBox(up), d = CoveredBox(down);
            ASSERT_TRUE(u.any());
            EXPECT_EQ(u.left, 50 + (origin ? kGameAreaOriginX : 0));
            EXPECT_EQ(u.top, 60 + (origin ? kGameAreaOriginY : 0));
            // In mode 0 at the canvas corner the top goes from 60 to 62; in mode 14 it stays at
            // 60.
            EXPECT_EQ(d.top - u.top, mode == 14 ? 0 : 2) << mode;
        }
}

TEST(MouseCursor, DragImagesComeFromTheHooks) {
    ArtFolder art;
    CursorArt(art);
    HooksScope hooks;
    CMouseCursor cursor;
    // Being static, the box can be used by the lambdas below without a capture.
    static WBox icon(20, 10, 0xFFFF);
    g_cursorHooks.itemBagImage = [](int) -> WObject* {
        ++g_itemImageCalls;
        return &icon;
    };
    g_cursorHooks.skillIcon = [](int) -> WObject* { return &icon; };
    cursor.m_mode = 16;
    cursor.m_dragValue = 0;  // no item: animation 16 alone
    g_itemImageCalls = 0;
    Frames(cursor, 1);
    EXPECT_EQ(g_itemImageCalls, 0);
    cursor.m_dragValue = 7;
    WCanvas canvas(1000, 800);
    canvas.MoveTo(kGameAreaOriginX, kGameAreaOriginY);
    cursor.Draw(canvas, 100, 100);
    EXPECT_EQ(g_itemImageCalls, 1);
    // The right edge is the last covered column, so a 20 pixel wide image that starts at the point
    // ends 19 further on.
    EXPECT_EQ(CoveredBox(canvas).right, 100 + kGameAreaOriginX + 19);
    // A dragged skill icon is centred on the point.
    cursor.m_mode = 17;
    WCanvas skill(1000, 800);
    skill.MoveTo(kGameAreaOriginX, kGameAreaOriginY);
    cursor.Draw(skill, 100, 100);
    EXPECT_EQ(CoveredBox(skill).top, 100 + kGameAreaOriginY - 5);
    EXPECT_EQ(CoveredBox(skill).left, 100 + kGameAreaOriginX - 10);
}

// Modes that share a closing animation in the CancelMode table answer alike here: 3 and 69, 4 and
// 57, 5 and 67, 8 and 55 are sticky, while 1 and 53, and 31 and 43, are not.
TEST(MouseCursor, StickyModes) {
    for (int m : {2, 3, 4, 5, 8, 14, 16, 17, 19, 20, 21, 22, 23, 32, 33, 34, 35, 55, 57, 67, 69, 72, 73})
        EXPECT_TRUE(CMouseCursor::IsStickyMode(m)) << m;
    for (int m : {0, 1, 7, 15, 18, 31, 43, 53, 71}) EXPECT_FALSE(CMouseCursor::IsStickyMode(m)) << m;
}
