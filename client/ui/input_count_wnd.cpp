/*
 * Asks the player for a count and hands it to the function the opener installed. The edit field
 * and the slider show the same number: SetValue writes both, the slider's own changes reach the
 * field through SliderChanged, and a typed character reaches the slider through OnChar. Ok reads
 * the field, not the slider. An opener has to set the maximum before the value, because SetValue
 * clamps to the slider's maximum and Reset leaves that at 0. OK, cancel, their keys and the right
 * mouse button all end in Show(false), which empties the window and runs the close function.
 */
#include "client/ui/input_count_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/shell/language_text.h"
#include "client/shell/main_window.h"
#include "client/shell/sound.h"
#include "client/ui/button.h"
#include "client/ui/coloured_text.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/main_window_text.h"
#include "client/ui/picture.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"
#include "platform/win32/clock.h"

namespace {

constexpr int kOkLine = 828;
constexpr int kCancelLine = 18;
constexpr int kTitleLine = 837;
constexpr int kOpenSound = 2040;
constexpr int kButtonAlpha = 140;
constexpr uint32_t kHoldRepeatMs = 500;

// The one window: its buttons call back through it.
CInputCountWnd* g_inputCountWindow = nullptr;

// The button callbacks take no argument, so these four find the window through g_inputCountWindow
// and do nothing once it is gone.
void OkPressed() {
    if (g_inputCountWindow) g_inputCountWindow->Ok();
}
void CancelPressed() {
    if (g_inputCountWindow) g_inputCountWindow->Cancel();
}
// Min asks for 1, but SetValue still clamps it: with a maximum of 0 the field shows 0.
void MinPressed() {
    if (g_inputCountWindow) g_inputCountWindow->SetValue(1);
}
void MaxPressed() {
    if (g_inputCountWindow && g_inputCountWindow->m_slider) g_inputCountWindow->SetValue(g_inputCountWindow->m_slider->m_max);
}

// The slider reports a new value: the field shows it.
int SliderChanged(void* window, int value, int) {
    // The pointer goes back to CWidget first and then down to the window, because a void pointer
    // must be cast to the type it was made from or the address could be off.
    auto* self = static_cast<CInputCountWnd*>(static_cast<CWidget*>(window));
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    // Only the field is written; SetValue would also send the number back into the slider that is
    // reporting it.
    if (self && self->m_edit) self->m_edit->SetText(digits);
    return 0;
}

constexpr const char* kButtonImage = "menu/share/newbutton.tca";

}  // namespace

CInputCountWnd::CInputCountWnd(void*, int x, int y, int width, int height) : CDialogWnd(x, y, width, height) {
    g_inputCountWindow = this;
    WFile::OpenDataFile("menu/inputcount.dat");
    WFile::OpenDataFile("menu/share.dat");
    LoadBack("menu/inputcount/back.tcb", 182, 110);

    m_okButton = MakeButton(24, 81, LanguageLine(kOkLine), kButtonImage, OkPressed);
    m_cancelButton = MakeButton(114, 81, LanguageLine(kCancelLine), kButtonImage, CancelPressed);
    m_minButton = MakeButton(9, 37, "Min", kButtonImage, MinPressed);
    m_maxButton = MakeButton(128, 37, "Max", kButtonImage, MaxPressed);
    m_buttons[0] = m_okButton;
    m_buttons[1] = m_cancelButton;
    m_buttons[2] = m_minButton;
    m_buttons[3] = m_maxButton;
    m_buttonCount = 4;

    // The count's field, between Min and Max; the back picture frames it.
    m_edit = new CEditBox(this, 54, 39, 65, 18, 0);
    m_edit->SetNumeric(1);
    m_inputs[0] = m_edit;
    m_inputCount = 1;

    // The slider is in neither the button list nor the input list, so this class passes it the
    // mouse, draws it and deletes it itself.
    m_slider = new CSlider(this, 14, 70, 154, 9, true);
    m_slider->SetThumb("menu/inputcount/bar.tca");
    m_slider->SetMax(0);
    m_slider->m_change = SliderChanged;
    m_slider->m_changeOffset = 0;

    // Reset uses both the field and the slider, so it can run only after they exist.
    Reset(0);
    WFile::CloseDataFile("menu/inputcount.dat");
}

CInputCountWnd::~CInputCountWnd() {
    // The buttons, the edit field and the back picture go with the dialog.
    delete m_slider;
    // A window made later may have taken over the pointer, and then it must stay.
    if (g_inputCountWindow == this) g_inputCountWindow = nullptr;
}

// Unlike Show(false), this drops the close function without running it. Callbacks installed before
// a Reset are lost, so an opener installs them afterwards.
int CInputCountWnd::Reset(int) {
    m_open = 0;
    SetX((kGameAreaWidth - m_width) / 2);
    SetY((kGameAreaHeight - m_height) / 2);
    m_slider->SetMax(0);
    m_slider->SetValue(0);
    m_edit->ClearText();
    m_onResult = nullptr;
    m_onClose = nullptr;
    m_holdUp = m_holdDown = 0;
    m_holdUpTime = m_holdDownTime = 0;
    return 1;
}

void CInputCountWnd::SetMax(int maximum) {
    m_edit->SetNumericMax(maximum);
    m_slider->SetMax(maximum);
}

// The upper bound is applied before the lower one, so the result is never negative. With a maximum
// of 20, 25 becomes 20 and -3 becomes 0.
void CInputCountWnd::SetValue(int value) {
    if (value > m_slider->m_max) value = m_slider->m_max;
    if (value < 0) value = 0;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    m_edit->SetText(digits);
    m_slider->SetValue(value);
}

int CInputCountWnd::FieldValue(int empty) const {
    int value = 0;
    if (!ReadDecimal(m_edit->m_text, m_edit->m_text + m_edit->Length(), &value)) return empty;
    return value;
}

void CInputCountWnd::Show(bool open) {
    m_open = open ? 1 : 0;
    UpdateWindowStack(this);
    m_dirty = 1;
    // Opening leaves the maximum, the value and the callbacks alone, so they can be set before the
    // window is shown.
    if (open) {
        ClearInputFocus();
        m_edit->m_focused = 1;
        PlaySoundEffect(kOpenSound);
        return;
    }
    m_slider->SetValue(0);
    m_edit->ClearText();
    m_edit->m_focused = 0;
    m_onResult = nullptr;
    // Copied and cleared before the call, so the function runs once even if it closes the window
    // again, and a new one it installs is kept.
    if (CloseCallback onClose = m_onClose) {
        m_onClose = nullptr;
        onClose();
    }
}

int CInputCountWnd::OnChar(int character) {
    m_edit->OnChar(character, 0);
    // A field without a readable number gives the slider -1 here, while Ok would answer 0.
    m_slider->SetValue(FieldValue(-1));
    return 0;
}

void CInputCountWnd::Ok() {
    // The answer goes out before Show(false), which empties the field and drops m_onResult. A
    // result function that reopens this window would therefore see it closed again right after.
    if (m_onResult) m_onResult(FieldValue(0));
    Show(false);
}

void CInputCountWnd::Cancel() { Show(false); }

int CInputCountWnd::OnKeyDown(int virtualKey, LPARAM keyData) {
    // The count is asked of the player while it is in front: under another window its keys pass.
    if (!DialogIsFront(this)) return 1;
    // Enter answers, Esc cancels as every question takes it; other keys edit the count.
    if (virtualKey == 13)
        Ok();
    else if (virtualKey == 27)
        Cancel();
    else
        m_edit->OnKeyDown(virtualKey, keyData);
    return 0;
}

// The slider gets the press first, then a button under the mouse; a press neither takes makes this
// the dragged window.
int CInputCountWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (m_slider->OnLButtonDown(wParam, lParam)) return 1;
    if (CImageButton* b = ButtonAt(MouseX(lParam), MouseY(lParam))) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    g_dragWindow = this;
    return 1;
}

int CInputCountWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(MouseX(lParam), MouseY(lParam))) {
        b->OnRelease(wParam, lParam);
    } else {
        m_slider->OnLButtonUp(wParam, lParam);
        m_holdUp = m_holdDown = 0;
    }
    return 1;
}

int CInputCountWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (g_dialogServices.cancelCursorMode) g_dialogServices.cancelCursorMode();
    if (CImageButton* b = ButtonAt(MouseX(lParam), MouseY(lParam))) {
        HoverButton(b, wParam, lParam);
    } else {
        m_slider->OnMouseMove(wParam, lParam);
    }
    return 1;
}

// Leaves as Cancel does: no result is reported, but the close function still runs.
int CInputCountWnd::OnRButtonDown(WPARAM, LPARAM) {
    m_edit->ClearText();
    Show(false);
    return 1;
}

// Drawing runs front to back, with the back picture last. Redraw is forced on for the parts in
// front, while for the back picture it depends on m_dirty or the canvas's m_keepRedraw.
void CInputCountWnd::Draw(WCanvas& canvas) {
    canvas.m_redraw = 1;
    m_edit->DrawAt(canvas, m_x, m_y, 0);
    for (CImageButton* b : m_buttons)
        if (b) b->Draw(canvas, m_x, m_y, kButtonAlpha);
    if (CMainWindowText* text = MainWindowText()) text->DrawText(m_x + 12, m_y + 12, LanguageLine(kTitleLine), 0xFFFFFF, 0, false);
    m_slider->Draw(canvas);
    // Auto-repeat while a step button is held (no control of the game sets the hold flags).
    const uint32_t now = timeGetTime();
    if (m_holdUp && now - uint32_t(m_holdUpTime) > kHoldRepeatMs) SetValue(m_slider->m_value + 1);
    if (m_holdDown && now - uint32_t(m_holdDownTime) > kHoldRepeatMs) SetValue(m_slider->m_value - 1);
    canvas.m_redraw = m_dirty || canvas.m_keepRedraw ? 1 : 0;
    if (m_back->m_sprite.IsValid()) canvas.SetPos(m_x, m_y).Draw(m_back->m_sprite);
    m_dirty = 0;
    if (!canvas.m_keepRedraw) canvas.m_redraw = 0;
}
