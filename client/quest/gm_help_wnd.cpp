/*
 * Runs the window in which a player picks a category, types a message and sends it as a mail
 * command. The constructor loads one background per category and makes the edit and the scroll
 * bar, which the destructor deletes. Mouse presses go to the buttons, the category strip or the
 * edit, and otherwise drag the window. Keyboard focus is kept in two places, the global focused
 * input and the edit's m_focused, which have to change together. The button callbacks are static
 * and find the window through the game screen.
 */
#include "client/quest/gm_help_wnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/multi_line_edit.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/ui_services.h"

namespace {

constexpr int kEditX = 26, kEditY = 75, kEditW = 370, kEditH = 228;
// The strip is 259 pixels wide, so (x - 83) / 66 gives 0 to 3 over all of it: x 215 gives 132 / 66
// = 2, and the right edge 342 still gives 3.
constexpr int kStripLeft = 83, kStripRight = 342, kStripTop = 47, kStripBottom = 64, kStripStep = 66;
constexpr int kCaptionX[CGMHelpWnd::kCategories] = {100, 166, 237, 296};
constexpr int kCaptionY = 50;
constexpr int kSelectedColour = 0xFFFF8E, kCaptionColour = 0xFFB63C;

CGMHelpWnd* Window() { return g_winGame ? g_winGame->m_gmHelpWnd : nullptr; }

// Drops the edit's keyboard focus when it holds it; its own flag is cleared either way.
void DropInputFocus(CMultiLineEdit* edit) {
    if (edit && g_focusedInput == edit) ClearInputFocus();
    if (edit) edit->m_focused = 0;
}

}  // namespace

CGMHelpWnd::CGMHelpWnd(void*, int, int, int, int) {
    {
        // Lives until the end of the inner block, so the backgrounds and both buttons are loaded
        // while it exists.
        CWindowPacks packs("menu/GMhelp.dat");
        char path[40];
        for (int k = 0; k < kCategories; ++k) {
            std::snprintf(path, sizeof path, "menu/gmhelp/back%d.tcb", k + 1);
            m_backs[k].LoadTcb(path);
        }
        // The window takes its size from the first background; if that fails to load, the size
        // stays as the base class set it.
        if (m_backs[0].m_data) {
            m_width = m_backs[0].m_width;
            m_height = m_backs[0].m_height;
        }
        m_sendButton = AddButton(203, 316, "menu/share/newbutton.tca", LanguageLine(kSendLine), OnSendClick);
        m_cancelButton = AddButton(381, 17, "menu/share/cancel.tca", nullptr, OnCancelClick);
    }
    m_edit = new CMultiLineEdit(this, kEditX, kEditY, kEditW, kEditH);
    m_edit->m_textColour = 0xFFFFFF;
    m_scrollBar = new CScrollBar(this, 409, 74, 10, 235, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_scrollBar->SetCount(0);
    m_scrollBar->SetPosition(0);
    // Must come after the edit is made, because Reset clears it without a null test.
    Reset(0);
}

CGMHelpWnd::~CGMHelpWnd() {
    // Comes before the delete: otherwise g_focusedInput could go on pointing to the freed edit.
    DropInputFocus(m_edit);
    delete m_edit;
    delete m_scrollBar;
}

int CGMHelpWnd::Reset(int) {
    m_open = 0;
    CentreInGameArea();
    m_edit->Clear();
    return 1;
}

// The text is cleared on opening and on closing, so a draft does not survive either. On opening,
// the focus is first taken from whichever input has it, then given to the edit. The chosen
// category is kept.
void CGMHelpWnd::OnShow(bool open) {
    m_edit->Clear();
    DropInputFocus(m_edit);
    if (open) {
        ClearInputFocus();
        SetInputFocus(m_edit, 1);
        m_edit->m_focused = 1;
    }
}

// Out-of-range values are ignored, since m_category selects both a background and a language line.
void CGMHelpWnd::SelectCategory(int category) {
    if (category < 0 || category >= kCategories) return;
    m_category = category;
    m_dirty = 1;
}

void CGMHelpWnd::OnSendClick() {
    CGMHelpWnd* w = Window();
    // An empty message does nothing: no notice, and the window stays open.
    if (!w || w->m_category < 0 || w->m_category >= kCategories || w->m_edit->m_text[0] == 0) return;
    // strnlen stops at the end of the buffer, even if no terminator is found in it.
    std::string text(w->m_edit->m_text, strnlen(w->m_edit->m_text, sizeof w->m_edit->m_text));
    // size() counts bytes: 200 pass, 201 bring the notice and leave the window open with its text.
    if (text.size() > size_t(kMaxText)) {
        if (g_dialogServices.showNotice) g_dialogServices.showNotice("No more than 200 characters!");
        return;
    }
    // A typed line break must not start a second command line.
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    std::string line = "mail 110 ";
    // The command names the category by the same language line that Draw shows as its caption.
    // With category 1 and the text "a", LF, "b" the line is "mail 110 ", language line
    // kCategoryLine + 1, " a b" and the closing CR LF.
    line += LanguageLine(kCategoryLine + w->m_category);
    line += ' ';
    line += text;
    // Added after the loop above, which would have turned it into blanks.
    line += "\r\n";
    DialogSendCommand(line.c_str());
    w->Show(false);
}

void CGMHelpWnd::OnCancelClick() {
    if (CGMHelpWnd* w = Window()) w->Show(false);
}

// The areas are tested in order and the first hit wins; a press outside them all starts a drag.
// Every press returns 1.
int CGMHelpWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = LocalX(lParam), ry = LocalY(lParam);
    if (CImageButton* b = ButtonAt(rx, ry)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (rx >= kStripLeft && rx <= kStripRight && ry >= kStripTop && ry <= kStripBottom) {
        SelectCategory((rx - kStripLeft) / kStripStep);
        return 1;
    }
    if (rx >= kEditX && rx <= kEditX + kEditW && ry >= kEditY && ry <= kEditY + kEditH) {
        ClearInputFocus();
        SetInputFocus(m_edit, 1);
        m_edit->m_focused = 1;
        // The edit gets window-relative coordinates, the same system as the position it was
        // created with.
        m_edit->OnLButtonDown(rx, ry);
        return 1;
    }
    BeginDrag();
    return 1;
}

int CGMHelpWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (HoverButtonUnderMouse(wParam, lParam)) return 1;
    // Moving the mouse off the buttons gives the edit the keyboard back without a click. The flag
    // test keeps this from repeating on every move.
    if (!m_edit->m_focused) {
        SetInputFocus(m_edit, 1);
        m_edit->m_focused = 1;
    }
    return 1;
}

void CGMHelpWnd::Draw(WCanvas& canvas) {
    if (!m_open) return;
    DrawButtons(canvas);
    if (CMainWindowText* t = MainWindowText()) {
        t->DrawPlainText(m_x + 170, m_y + 18, LanguageLine(kTitleLine), 0xFFFFFF);
        for (int k = 0; k < kCategories; ++k)
            t->DrawTextWrapped(m_x + kCaptionX[k], m_y + kCaptionY, LanguageLine(kCategoryLine + k),
                               k == m_category ? kSelectedColour : kCaptionColour, 0, false, false, false, nullptr);
    }
    m_edit->DrawAt(canvas, m_x, m_y);
    m_scrollBar->Draw(canvas, 0, 255);
    // The background shows the chosen category, so switching changes the whole picture; an index
    // out of range falls back to the first.
    DrawBackground(canvas, m_backs[m_category >= 0 && m_category < kCategories ? m_category : 0]);
}
