/*
 * Carries out the window behaviour shared by the game windows. The mouse handlers turn the message
 * point into window coordinates, look for an owned button there and pass it to the press, release
 * or hover helpers, which derived windows can also call one by one. Show and the handlers reach
 * the game screen through hooks that are tested for null first. m_dirty links Show to drawing:
 * Show sets it, and DrawBackground uses it up.
 */
#include "client/ui/game_window.h"

#include <cstdio>
#include <cstring>

#include "client/ui/dialog_services.h"
#include "client/ui/input_focus.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"

namespace {
constexpr const char* kSharedPack = "menu/share.dat";
}

// The pointer is kept, not the text, so the name must outlive this object for the destructor to
// close the same pack.
CWindowPacks::CWindowPacks(const char* pack) : m_pack(pack) {
    if (m_pack) WFile::OpenDataFile(m_pack);
    WFile::OpenDataFile(kSharedPack);
}

CWindowPacks::~CWindowPacks() {
    WFile::CloseDataFile(kSharedPack);
    if (m_pack) WFile::CloseDataFile(m_pack);
}

CGameWindow::CGameWindow() : CWidget(0, 0, 0, 0) {}

CGameWindow::~CGameWindow() {
    for (CImageButton* b : m_buttons) {
        // Without this the global would go on pointing at a deleted button.
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
    }
}

int CGameWindow::LoadBackground(const char* path) {
    const int result = m_background.LoadTcb(path);
    if (result == 0) {
        m_width = m_background.m_width;
        m_height = m_background.m_height;
    }
    return result;
}

void CGameWindow::CentreInGameArea() {
    // Uses the size as it is now, so the background must be loaded first. A 300 x 200 window in
    // the 800 x 600 area goes to (250, 200).
    SetX((kGameAreaWidth - m_width) / 2);
    SetY((kGameAreaHeight - m_height) / 2);
}

CImageButton* CGameWindow::AddButton(int x, int y, const char* image, const char* caption, ButtonCallback onClick,
                                     const char* tooltip) {
    auto* b = new CImageButton(this, x, y, 0, 0, caption && caption[0] ? caption : nullptr, "Arial", 700, 13, 6, 0, 0);
    b->SetImage(image);
    b->m_onClick = onClick;
    if (tooltip) b->SetTooltip(tooltip);
    m_buttons.push_back(b);
    return b;
}

CImageButton* CGameWindow::ButtonAt(int x, int y) const {
    // Where buttons overlap, the one added first wins.
    for (CImageButton* b : m_buttons)
        if (b->Contains(x, y)) return b;
    return nullptr;
}

void CGameWindow::PressButton(CImageButton* button, WPARAM wParam, LPARAM lParam) {
    DialogPlaySound(kWindowButtonSound);
    // Focus goes before the handler runs, so a handler that focuses a control keeps that focus.
    ClearInputFocus();
    if (button->m_onClick) button->OnPress(wParam, lParam);
}

void CGameWindow::HoverButton(CImageButton* button, int wx, int wy, WPARAM wParam, LPARAM lParam) {
    button->OnMouseOver(wParam, lParam);
    g_hoveredImageButton = button;
    if (button->m_tooltip[0] && g_dialogServices.showTooltip) {
        // A button at y 50, 20 high, in a window at y 100 gives 100 + 50 + 20 + 22 = 192.
        const int below = wy + button->m_y + button->m_height + kTooltipGap;
        g_dialogServices.showTooltip(button->m_tooltip, below, below, wx + button->m_x + button->m_width / 2);
    }
}

void CGameWindow::BeginDrag() {
    if (g_dialogServices.beginDrag) g_dialogServices.beginDrag(this);
}

void CGameWindow::CancelCursorModeUnlessKept() {
    // The hook itself keeps the sticky modes.
    if (g_dialogServices.cancelCursorMode) g_dialogServices.cancelCursorMode();
}

void CGameWindow::Show(bool open) {
    m_open = open ? 1 : 0;
    OnShow(open);
    // The hook runs after m_open has changed, so it sees the new state through IsOpen.
    if (g_dialogServices.updateWindowStack) g_dialogServices.updateWindowStack(this);
    m_dirty = 1;
    if (open) DialogPlaySound(kWindowOpenSound);
}

void CGameWindow::DrawButtons(WCanvas& canvas, int alpha) {
    for (CImageButton* b : m_buttons) b->Draw(canvas, m_x, m_y, alpha);
}

void CGameWindow::DrawBackground(WCanvas& canvas) { DrawBackground(canvas, m_background); }

void CGameWindow::DrawBackground(WCanvas& canvas, CPicture& picture) {
    const int saved = canvas.GetChange();
    // The picture counts as changed when the window is dirty or the whole canvas is; the saved
    // flag is put back so later drawing does not inherit it.
    canvas.SetChange(m_dirty || canvas.IsAllChanged() ? 1 : 0);
    m_dirty = 0;
    if (picture.m_data) {
        picture.m_sprite.SetUserData(255);
        canvas.SetPos(m_x, m_y).Draw(picture.m_sprite, kDrawOpaque);
    }
    canvas.SetChange(saved);
}

void CGameWindow::Draw(WCanvas& canvas) {
    DrawTexts(canvas);
    DrawButtons(canvas);
    DrawBackground(canvas);
}

int CGameWindow::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    BeginDrag();
    return 1;
}

bool CGameWindow::ReleaseButtonUnderMouse(WPARAM wParam, LPARAM lParam) {
    CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam));
    // The release point decides, so this need not be the button that was pressed.
    if (b) b->OnRelease(wParam, lParam);
    return b != nullptr;
}

int CGameWindow::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    ReleaseButtonUnderMouse(wParam, lParam);
    return 1;
}

bool CGameWindow::HoverButtonUnderMouse(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam));
    if (b) HoverButton(b, m_x, m_y, wParam, lParam);
    return b != nullptr;
}

int CGameWindow::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    HoverButtonUnderMouse(wParam, lParam);
    return 1;
}

int CGameWindow::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!ButtonAt(LocalX(lParam), LocalY(lParam))) Show(false);
    return 1;
}
