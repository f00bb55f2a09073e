#include <gtest/gtest.h>

#include <vector>

#include "client/ui/scroll_bar.h"
#include "tests/client/ui_controls/art_fixture.h"

namespace {

LPARAM At(int x, int y) { return LPARAM(unsigned(x) | unsigned(y) << 16); }

struct Report {
    int position, offset;
};
std::vector<Report> g_reports;
int OnChange(void*, int position, int offset) {
    g_reports.push_back({position, offset});
    return 0;
}

// A vertical bar 10 x 101 at (20, 30) in a window at (100, 200); tiles of 10 pixels.
struct BarBench {
    ArtFolder art;
    CWidget window{100, 200, 300, 300};
    CScrollBar* bar = nullptr;
    BarBench() {
        art.Anim("menu/share/scroll.tca", 3, 10, 10);
        bar = new CScrollBar(&window, 20, 30, 10, 101, "menu/share/scroll.tca", kScrollVertical, nullptr);
        bar->SetChangeCallback(OnChange, 0);
        g_reports.clear();
    }
    ~BarBench() { delete bar; }
    // A point on the bar, y pixels below its top.
    LPARAM On(int y) { return At(125, 230 + y); }
};

TEST(ScrollBar, TrackAndThumbFollowTheCount) {
    BarBench b;
    EXPECT_EQ(b.bar->GetTrackLength(), 91);  // before any count: bar minus one tile
    const int cases[][3] = {{5, 12, 80}, {100, 71, 30}, {1, 0, 100}, {0, 0, 100}};
    for (auto& c : cases) {
        b.bar->SetCount(c[0]);
        EXPECT_EQ(b.bar->GetTrackLength(), c[1]) << c[0];
        EXPECT_EQ(b.bar->GetThumbLength(), c[2]) << c[0];
    }
}

TEST(ScrollBar, PositionIsClampedAndKept) {
    BarBench b;
    b.bar->SetCount(5);
    b.bar->SetPosition(-3);
    EXPECT_EQ(b.bar->GetPosition(), 0);
    // The last item stays the last item although the thumb offset is rounded down.
    b.bar->SetPosition(5);
    EXPECT_EQ(b.bar->GetPosition(), 4);
    EXPECT_EQ(b.bar->GetThumbOffset(), 9);
    b.bar->SetPosition(3);
    EXPECT_EQ(b.bar->GetPosition(), 3);
    ASSERT_FALSE(g_reports.empty());
    EXPECT_EQ(g_reports.back().position, 3);
    // A shorter list keeps the position when it still exists.
    b.bar->SetCount(3);
    EXPECT_EQ(b.bar->GetPosition(), 2);
    b.bar->SetCount(0);
    EXPECT_EQ(b.bar->GetPosition(), 0);
    EXPECT_EQ(b.bar->GetThumbOffset(), 0);
}

TEST(ScrollBar, DraggingToTheEndReportsTheLastItem) {
    BarBench b;
    b.bar->SetCount(5);
    EXPECT_EQ(b.bar->OnLButtonDown(MK_LBUTTON, b.On(5)), 1);  // on the thumb
    EXPECT_TRUE(b.bar->IsDragging());
    EXPECT_EQ(b.bar->OnMouseMove(MK_LBUTTON, b.On(60)), 1);
    EXPECT_EQ(b.bar->GetThumbOffset(), 12);
    EXPECT_EQ(g_reports.back().position, 4);
    EXPECT_EQ(g_reports.back().offset, 12);
    EXPECT_EQ(b.bar->SyncPosition(), 5);
    // A move without the button ends the drag.
    EXPECT_EQ(b.bar->OnMouseMove(0, b.On(0)), 1);
    EXPECT_FALSE(b.bar->IsDragging());
    EXPECT_EQ(b.bar->GetThumbOffset(), 12);
}

TEST(ScrollBar, TrackClickStepsByTrackOverCount) {
    BarBench b;
    b.bar->SetCount(100);  // track 71: a step of 71 / 100 pixels is no pixel at all
    EXPECT_EQ(b.bar->OnLButtonDown(MK_LBUTTON, b.On(95)), 1);
    EXPECT_EQ(b.bar->GetPosition(), 1);
    b.bar->SetCount(5);  // track 12, thumb 0..80: a step of 2 pixels
    b.bar->SetPosition(0);
    EXPECT_EQ(b.bar->OnLButtonDown(MK_LBUTTON, b.On(95)), 1);
    EXPECT_FALSE(b.bar->IsDragging());
    // Every click beside the thumb moves the list one item, down to the last and back: two
    // pixels alone would leave it on its item while the thumb moved.
    std::vector<int> positions = {b.bar->GetPosition()};
    for (int i = 0; i < 4; ++i) {
        b.bar->OnLButtonDown(MK_LBUTTON, b.On(100));
        positions.push_back(b.bar->GetPosition());
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 4}));
    EXPECT_EQ(g_reports.back().position, 4);
    positions.clear();
    for (int i = 0; i < 5; ++i) {
        b.bar->OnLButtonDown(MK_LBUTTON, b.On(1));  // before the thumb
        positions.push_back(b.bar->GetPosition());
    }
    EXPECT_EQ(positions, (std::vector<int>{3, 2, 1, 0, 0}));
    EXPECT_EQ(b.bar->GetThumbOffset(), 0);
    EXPECT_EQ(b.bar->OnLButtonDown(MK_LBUTTON, b.On(102)), 0);  // below the bar
    b.bar->SetEnabled(false);
    EXPECT_EQ(b.bar->OnLButtonDown(MK_LBUTTON, b.On(95)), 0);
}

TEST(ScrollBar, ThumbIsDrawnAsCapsAroundTiles) {
    BarBench b;
    b.bar->SetCount(5);
    b.bar->SetPosition(4);  // offset 9
    WCanvas canvas(400, 400);
    EXPECT_EQ(b.bar->Render(canvas), 1);
    const Covered box = CoveredBox(canvas);
    ASSERT_TRUE(box.any());
    EXPECT_EQ(box.top, 239);
    EXPECT_EQ(box.bottom - box.top + 1, 80);
    EXPECT_EQ(box.left, 120);
    WCanvas hidden(400, 400);
    CScrollBar none(&b.window, 0, 0, 10, 100, "menu/share/scroll.tca", kScrollVertical | kScrollHidden, nullptr);
    EXPECT_EQ(none.Render(hidden), 0);
}

int g_simpleValue = -1, g_simpleMax = -1;
int OnSimple(void*, int value, int maximum) {
    g_simpleValue = value;
    g_simpleMax = maximum;
    return 0;
}

TEST(SimpleScrollBar, DragMapsTravelOntoMaximum) {
    ArtFolder art;
    art.Anim("menu/share/scroll2.tca", 1, 10, 10);
    int owner = 0;
    CSimpleScrollBar bar(&owner, 0, 0, 20, 310, "menu/share/scroll2.tca");  // travel 300
    bar.m_callback = OnSimple;
    EXPECT_EQ(bar.m_thumbX, 5);
    bar.SetMax(50);
    EXPECT_TRUE(bar.OnLButtonDown(0, At(8, 3)));  // on the thumb
    bar.OnMouseMove(MK_LBUTTON, At(8, 150));
    EXPECT_EQ(bar.m_value, 25);
    EXPECT_EQ(g_simpleValue, 25);
    bar.OnMouseMove(MK_LBUTTON, At(8, 900));
    EXPECT_EQ(bar.m_value, 50);
    EXPECT_EQ(bar.m_thumbY, 300);
    EXPECT_FALSE(bar.OnLButtonUp(0, At(50, 50)));
    bar.SetMax(10);
    EXPECT_EQ(bar.m_value, 10);
    EXPECT_EQ(g_simpleMax, 10);
    bar.SetMax(-1);
    EXPECT_EQ(bar.m_max, 10);
}

// The wheel's steps move the value within 0..maximum and put the thumb where a drag would:
// the maximum at the track's bottom, reported as a drag reports it.
TEST(SimpleScrollBar, StepsMoveTheThumbAsADragDoes) {
    ArtFolder art;
    art.Anim("menu/share/scroll2.tca", 1, 10, 10);
    int owner = 0;
    CSimpleScrollBar bar(&owner, 0, 0, 20, 310, "menu/share/scroll2.tca");  // travel 300
    bar.m_callback = OnSimple;
    bar.SetMax(7);
    const int steps[][3] = {{3, 3, 129}, {3, 6, 258}, {3, 7, 300}, {3, 7, 300}, {-5, 2, 86}, {-3, 0, 0}};
    for (const auto& s : steps) {
        bar.ScrollBy(s[0]);
        EXPECT_EQ(bar.m_value, s[1]) << s[0];
        EXPECT_EQ(g_simpleValue, s[1]);
        EXPECT_EQ(g_simpleMax, 7);
        EXPECT_EQ(bar.m_thumbY, s[2]);
        EXPECT_EQ(bar.ValueAt(bar.m_thumbY), s[1]);
    }
    // Nothing to scroll: the value stays at its maximum 0 and is reported.
    bar.SetMax(0);
    g_simpleValue = -1;
    bar.ScrollBy(3);
    EXPECT_EQ(g_simpleValue, 0);
    EXPECT_EQ(bar.m_thumbY, 0);
}

TEST(Slider, PixelToValueAndClamping) {
    CWidget window(50, 60, 200, 100);
    CSlider slider(&window, 10, 10, 100, 12, true);
    slider.SetMax(9);
    const int cases[][2] = {{0, 0}, {55, 5}, {99, 9}, {89, 8}, {-5, 0}, {400, 9}};
    for (auto& c : cases) {
        slider.SetValueAt(c[0]);
        EXPECT_EQ(slider.m_value, c[1]) << c[0];
    }
    slider.SetValue(20);
    EXPECT_EQ(slider.m_value, 9);
    // Clicks are relative to the window and the slider.
    EXPECT_EQ(slider.OnLButtonDown(0, At(50 + 10 + 55, 60 + 15)), 1);
    EXPECT_EQ(slider.m_value, 5);
    EXPECT_EQ(slider.OnLButtonDown(0, At(5, 5)), 0);
    slider.m_shown = 0;
    EXPECT_EQ(slider.OnLButtonDown(0, At(50 + 10 + 20, 60 + 15)), 0);
    EXPECT_EQ(slider.m_value, 5);
    CSlider empty(&window, 0, 0, 0, 0, true);
    empty.SetMax(9);
    empty.SetValueAt(10);  // no length: nothing
    EXPECT_EQ(empty.m_value, 0);
}

}  // namespace
