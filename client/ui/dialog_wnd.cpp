/*
 * Gives the small dialogs their shared upkeep: the back picture sets the window size, ButtonAt
 * finds the button under a screen point, and PressButton or HoverButton then acts on it. The
 * buttons sit at window-relative positions, while mouse points come in screen ones.
 */
#include "client/ui/dialog_wnd.h"

#include "client/shell/main_window.h"
#include "client/shell/sound.h"
#include "client/ui/edit_box.h"
#include "client/ui/game_window.h"
#include "client/ui/input_focus.h"
#include "client/ui/picture.h"

namespace {
constexpr int kButtonSound = 2024;
}

CDialogWnd::CDialogWnd(int x, int y, int width, int height) : CWidget(x, y, width, height) {}

CDialogWnd::~CDialogWnd() {
    if (g_focusedInput == m_edit) ClearInputFocus();
    // Walks all four slots, not just the live ones. m_okButton and m_cancelButton are not deleted
    // here, so they only borrow what m_buttons owns.
    for (CImageButton* b : m_buttons) {
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
    }
    delete m_edit;
    delete m_back;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

void CDialogWnd::LoadBack(const char* path, int missingWidth, int missingHeight) {
    m_back = new CPicture;
    m_back->LoadTcb(path, 0, 0);
    m_width = m_back->m_sprite.IsValid() ? m_back->m_sprite.GetW() : missingWidth;
    m_height = m_back->m_sprite.IsValid() ? m_back->m_sprite.GetH() : missingHeight;
}

CImageButton* CDialogWnd::MakeButton(int x, int y, const char* caption, const char* image, ButtonCallback onClick) {
    auto* b = new CImageButton(this, x, y, 0, 0, caption, "Arial", 700, 13, 6, 0, 0);
    b->SetImage(image);
    b->m_onClick = onClick;
    return b;
}

CImageButton* CDialogWnd::ButtonAt(int x, int y) const {
    // Where buttons overlap, the one with the lower index wins.
    for (int i = 0; i < m_buttonCount; ++i)
        if (m_buttons[i] && m_buttons[i]->Contains(x - m_x, y - m_y)) return m_buttons[i];
    return nullptr;
}

void CDialogWnd::PressButton(CImageButton* button, WPARAM wParam, LPARAM lParam) {
    PlaySoundEffect(kButtonSound);
    // Focus is dropped before the press, so a focus set by the button's action survives.
    ClearInputFocus();
    button->OnPress(wParam, lParam);
}

void CDialogWnd::HoverButton(CImageButton* button, WPARAM wParam, LPARAM lParam) {
    CGameWindow::HoverButton(button, m_x, m_y, wParam, lParam);
}
