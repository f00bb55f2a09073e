/*
 * Plays mouse, key and frame sequences against a spinner, a number edit and a combo box, and
 * checks where plain controls land once they hang in an element tree. Input enters at the outer
 * control, and the tests then read the inner buttons, edit, list or scroll bar to see that the
 * parts agree. Points are screen coordinates, so each adds the window's origin to the control's
 * position. Held-button repeats are counted in rendered frames, not in time.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "client/ui/ui_compound.h"
#include "tests/client/ui_controls/art_fixture.h"

namespace {

// The casts put x in the low and y in the high 16 bits, so neither coordinate may be negative.
LPARAM At(int x, int y) { return LPARAM(unsigned(x) | unsigned(y) << 16); }

// The spinner as its one creator makes it, in a window at (200, 100).
struct SpinnerBench {
    ArtFolder art;
    CWidget window{200, 100, 300, 100};
    CUiSpinner* spinner = nullptr;
    // The two animations must be made before the spinner, which is given their file names; hence
    // it is built here in the body and not as a member.
    SpinnerBench() {
        art.Anim("menu/buy/ADD.TCA", 4, 12, 12);
        art.Anim("menu/buy/sub.tca", 4, 12, 12);
        spinner = new CUiSpinner(&window, 115, 3, 62, 25, nullptr, 1, 0, 10000, "menu/buy/ADD.TCA",
                                 "menu/buy/sub.tca", nullptr);
    }
    // The body runs before the members are destroyed, so the spinner goes while its window still
    // exists.
    ~SpinnerBench() { delete spinner; }
    // A point on the add (right end) or sub (left end) button.
    LPARAM Add() { return At(200 + 115 + 62 - 6, 100 + 3 + 6); }
    LPARAM Sub() { return At(200 + 115 + 6, 100 + 3 + 6); }
    // Press and release at one point make one full click, worth a single step.
    void Click(LPARAM p) {
        spinner->OnLButtonDown(MK_LBUTTON, p);
        spinner->OnLButtonUp(0, p);
    }
};

TEST(UiSpinner, ButtonsStepTheValueWithinItsLimits) {
    SpinnerBench b;
    EXPECT_EQ(b.spinner->GetValue(), 0);
    // The value starts at its minimum 0, so there is nothing to subtract.
    EXPECT_FALSE(b.spinner->SubButton()->IsEnabled());
    EXPECT_EQ(b.spinner->SubButton()->m_rect.m_x, 0);
    // Button positions are relative to the spinner: the add button ends at its right edge, 62 - 12
    // = 50.
    EXPECT_EQ(b.spinner->AddButton()->m_rect.m_x, 50);
    b.Click(b.Add());
    b.Click(b.Add());
    EXPECT_EQ(b.spinner->GetValue(), 2);
    EXPECT_STREQ(b.spinner->GetNumberEdit()->GetInput(), "2");
    b.Click(b.Sub());
    EXPECT_EQ(b.spinner->GetValue(), 1);
    b.spinner->SetValue(10000);
    b.spinner->UpdateButtons();
    EXPECT_FALSE(b.spinner->AddButton()->IsEnabled());
    b.spinner->SetValue(12000);  // kept until the next step or commit
    EXPECT_EQ(b.spinner->GetValue(), 12000);
    // Committing text applies the limit that SetValue left alone: 12345 becomes 10000, and the
    // edit is rewritten to match.
    b.spinner->SetEditText("12345");
    b.spinner->CommitText(true);
    EXPECT_EQ(b.spinner->GetValue(), 10000);
    EXPECT_STREQ(b.spinner->GetNumberEdit()->GetInput(), "10000");
}

TEST(UiSpinner, HeldButtonRepeatsEverySecondFrame) {
    SpinnerBench b;
    WCanvas canvas(600, 200);
    b.spinner->OnLButtonDown(MK_LBUTTON, b.Add());
    // The press alone makes no step, and neither do the first 31 frames of holding.
    for (int frame = 0; frame < 31; ++frame) b.spinner->Render(canvas);
    EXPECT_EQ(b.spinner->GetValue(), 0);
    // The window moved meanwhile: the press is replayed where it happened.
    b.window.m_x = 250;
    for (int frame = 0; frame < 10; ++frame) b.spinner->Render(canvas);
    // Ten more frames at one step in two make 5.
    EXPECT_EQ(b.spinner->GetValue(), 5);
    // Replaying the press must leave the window at its new place.
    EXPECT_EQ(b.window.m_x, 250);
    // The point follows the moved window, 250 + 115 + 56 = 421. This release ends the repeat and
    // adds no step of its own, so the value stays 5.
    b.spinner->OnLButtonUp(0, At(250 + 115 + 56, 109));
    for (int frame = 0; frame < 10; ++frame) b.spinner->Render(canvas);
    EXPECT_EQ(b.spinner->GetValue(), 5);
}

TEST(UiNumberEdit, LeadingZerosGoAndEnterEndsEditing) {
    CWidget window(0, 0, 200, 100);
    CUiNumberEdit edit(&window, 10, 10, 60, 20, 1, nullptr, kLabelLeft);
    EXPECT_EQ(edit.OnChar('7', 0), 0);  // not active
    EXPECT_EQ(edit.OnLButtonDown(0, At(70, 30)), 1);  // the corner is inside
    EXPECT_TRUE(edit.IsActive());
    // Zeros typed before another digit are dropped, so these three keys leave "7".
    for (char c : {'0', '0', '7'}) edit.OnChar(WPARAM(c), 0);
    EXPECT_STREQ(edit.GetInput(), "7");
    // 13 is the carriage return that Enter sends.
    edit.OnChar(13, 0);
    EXPECT_FALSE(edit.IsActive());
    EXPECT_EQ(edit.OnLButtonDown(0, At(71, 30)), 0);
}

TEST(UiComboBox, PicksARowAndIgnoresTheMouseWhenNotShown) {
    ArtFolder art;
    art.Anim("button.tca", 4, 10, 10);
    art.Anim("back.tca", 1, 120, 30);
    art.Anim("thumb.tca", 3, 8, 4);
    art.Picture("list.tcb", 120, 80);
    CWidget window(0, 0, 400, 400);
    CUiComboBox combo(&window, 20, 20, 0, 0, "button.tca", "back.tca", "list.tcb", "thumb.tca", nullptr, 0);
    // The size was given as zero, so the width comes from the 120 pixel wide back animation.
    EXPECT_EQ(combo.m_rect.m_width, 120);
    combo.AddItem("first");
    combo.AddItem("second");
    EXPECT_EQ(combo.ScrollBar()->GetCount(), 2);
    EXPECT_FALSE(combo.IsListShown());
    // The drop button opens the list; a click on its second row picks it and closes it.
    const LPARAM button = At(20 + 115, 20 + 15);
    combo.OnLButtonDown(MK_LBUTTON, button);
    combo.OnLButtonUp(0, button);
    // The row click below means nothing unless the list is open, so the test stops here otherwise.
    ASSERT_TRUE(combo.IsListShown());
    // Goes down past the combo's top (20), its back (30), 10 more pixels and one whole row, then 2
    // pixels into the second row.
    const int rowY = 20 + 30 + 10 + combo.List()->GetRowHeight() + 2;
    // The press alone picks the row; no release is needed.
    EXPECT_EQ(combo.OnLButtonDown(MK_LBUTTON, At(40, rowY)), 1);
    EXPECT_STREQ(combo.GetText(), "second");
    EXPECT_FALSE(combo.IsListShown());

    combo.SetShown(false);
    EXPECT_EQ(combo.OnLButtonDown(MK_LBUTTON, button), 0);
    WCanvas canvas(400, 400);
    combo.Render(canvas);
    // The canvas is new, so any covered pixel would have come from the hidden combo.
    EXPECT_FALSE(CoveredBox(canvas).any());
}

}  // namespace

namespace {

TEST(UiSpinner, NumberEditDrawsTheValueBetweenTheButtons) {
    SpinnerBench b;
    b.spinner->ApplyToEdit(GetListFont());
    WCanvas empty(600, 200);
    // This frame, taken before "42" is committed, is the baseline for the count below.
    b.spinner->Render(empty);
    b.spinner->SetEditText("42");
    b.spinner->CommitText(true);
    WCanvas canvas(600, 200);
    b.spinner->Render(canvas);
    CUiNumberEdit* edit = b.spinner->GetNumberEdit();
    EXPECT_STREQ(edit->GetText(), "42");
    // Only the buttons at both ends, and then the value's glyphs between them.
    auto inside = [&](const WCanvas& c) {
        int n = 0;
        // Rows 100 to 129 take in the whole spinner, which starts at 103 and is 25 high.
        for (int y = 100; y < 130; ++y)
            for (int x = edit->GetScreenX(); x < edit->GetScreenX() + edit->m_rect.m_width; ++x) n += c.GetCover(x, y) != 0;
        return n;
    };
    // Compared with the baseline and not with zero, so whatever the edit's area held before is not
    // taken for the new glyphs.
    EXPECT_GT(inside(canvas), inside(empty));
}

}  // namespace

namespace {

TEST(ControlNode, PlainControlsTakeTheirPlaceInATree) {
    CWidget window(200, 100, 300, 200);
    // Serves only as a parent at (30, 20); it is declared before its children and so outlives
    // them.
    CUiNumberEdit holder(&window, 30, 20, 80, 20, 1, nullptr, kLabelLeft);
    CChatEditNode chat(&holder, &window, 5, 6, 100, 16);
    CMultiLineEditNode lines(nullptr, &window, 7, 8, 100, 40);
    // A node adds its parent's position, 30 + 5 = 35, and on screen the window's as well, 200 + 35
    // = 235.
    EXPECT_EQ(chat.GetX(), 35);
    EXPECT_EQ(chat.GetScreenX(), 235);
    EXPECT_EQ(chat.GetScreenY(), 126);
    EXPECT_EQ(lines.GetScreenX(), 207);  // at the top: the host window's position
    EXPECT_EQ(lines.GetY(), 8);
    CTextBoxNode box(&holder, &window, 1, 2, 60, 40, nullptr, nullptr);
    CChatListNode list(nullptr, &window, 3, 4, 100, 60, nullptr);
    EXPECT_EQ(box.GetScreenX(), 231);
    EXPECT_EQ(box.GetY(), 22);
    EXPECT_EQ(list.GetScreenY(), 104);
}

}  // namespace
