// The widget base: home position, hit testing, displaced drawing and the draw guard.
#include <gtest/gtest.h>

#include <vector>

#include "client/ui/control.h"
#include "client/ui/draw_guard.h"
#include "client/ui/widget.h"
#include "platform/engine/canvas.h"

namespace {

// Records where it was drawn.
class Probe : public CWidget {
public:
    using CWidget::CWidget;
    void Draw(WCanvas&) override { drawnAt.push_back({m_x, m_y}); }
    std::vector<std::pair<int, int>> drawnAt;
};

// A control drawn the way every control draws: guard, change marking, draw.
struct Label : CControl {
    using CControl::CControl;
    void Draw(WCanvas& canvas, int parentX, int parentY, std::vector<int>* changeWhileDrawing) {
        CDrawGuard guard(&canvas, &m_drawDepth, &m_redrawAll);
        BeginDraw(canvas, parentX, parentY);
        changeWhileDrawing->push_back(canvas.GetChange());
    }
};

}  // namespace

TEST(Widget, BaseOperations) {
    CWidget w(10, 20, 100, 50);
    EXPECT_EQ(w.m_homeX, kHomeUnset);
    EXPECT_EQ(w.m_dirty, 1);
    EXPECT_EQ(w.m_redrawAll, 1);
    EXPECT_EQ(w.m_movable, 1);
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.OnLButtonDown(0, 0), 1);
    EXPECT_EQ(w.OnKeyDown(13, 0), 1);
    EXPECT_EQ(w.Reset(0), 1);
    EXPECT_EQ(w.ReservedHook(0), 1);
    // Both edges inclusive.
    EXPECT_TRUE(w.HitTest(110, 70));
    EXPECT_TRUE(w.HitTest(10, 20));
    EXPECT_FALSE(w.HitTest(111, 40));
    EXPECT_FALSE(w.HitTest(50, 19));
    EXPECT_EQ(CWidget::MouseX(120 | 45 << 16), 120);
    EXPECT_EQ(CWidget::MouseY(120 | 45 << 16), 45);
}

TEST(Widget, HomeIsTheFirstPositionEverGiven) {
    CWidget w(0, 0, 10, 10);
    w.SetX(120);
    EXPECT_EQ(w.m_homeX, 120);
    EXPECT_EQ(w.m_homeY, kHomeUnset);
    w.SetX(300);
    EXPECT_EQ(w.m_x, 300);
    EXPECT_EQ(w.m_homeX, 120);
}

TEST(Widget, DrawAtDisplacesAndPutsBack) {
    WCanvas canvas(800, 600);
    Probe p(40, 50, 10, 10);
    EXPECT_EQ(p.DrawAt(canvas, 5, -3), 1);
    ASSERT_EQ(p.drawnAt.size(), 1u);
    EXPECT_EQ(p.drawnAt[0], std::make_pair(45, 47));
    EXPECT_EQ(p.m_x, 40);
    EXPECT_EQ(p.m_y, 50);
    // The home was still unset, so the displaced position became it.
    EXPECT_EQ(p.m_homeX, 45);
    EXPECT_EQ(p.m_homeY, 47);
}

TEST(Widget, ControlMarksChangesOnlyWhenNeeded) {
    WCanvas canvas(100, 100);
    Label label(nullptr, 5, 6, 20, 10);
    std::vector<int> marks;
    canvas.SetChange(0);
    label.Draw(canvas, 10, 10, &marks);  // first draw: marked
    EXPECT_EQ(label.m_redrawAll, 0);
    EXPECT_EQ(canvas.GetChange(), 0);  // restored
    label.Draw(canvas, 10, 10, &marks);  // same place, nothing asked: not marked
    canvas.SetChange(1);
    label.Draw(canvas, 10, 10, &marks);  // the canvas's state is put back as found
    EXPECT_EQ(canvas.GetChange(), 1);
    canvas.SetChange(0);
    label.Draw(canvas, 11, 10, &marks);  // moved one pixel: marked, and the flag cleared again
    EXPECT_EQ(label.m_redrawAll, 0);
    EXPECT_EQ(marks, (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(label.m_lastDrawX, 16);
    label.SetChangedFlag(true);
    label.Draw(canvas, 11, 10, &marks);
    EXPECT_EQ(marks.back(), 1);
}

TEST(Widget, OnlyTheOutermostGuardEndsTheFullRedraw) {
    WCanvas canvas(10, 10);
    int32_t depth = 0, redraw = 1;
    {
        CDrawGuard outer(&canvas, &depth, &redraw);
        {
            CDrawGuard inner(&canvas, &depth, &redraw);
            EXPECT_EQ(depth, 2);
        }
        EXPECT_EQ(redraw, 1);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(redraw, 0);
    CDrawGuard none(nullptr);
    EXPECT_EQ(none.m_savedChange, 0);
}
