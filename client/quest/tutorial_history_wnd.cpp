/*
 * Steps through a list of tips, with m_current as the index of the one on show, or -1 for none.
 * Reset fills m_entries from the history file, and ShowEntry loads one entry's text into the text
 * box and rewinds the scroll bar. The button handlers are static, so they reach the window through
 * g_winGame and pass ShowEntry a neighbouring index, leaving the range check to it. Draw reads the
 * title and the label from the same index.
 */
#include "client/quest/tutorial_history_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/ui/emote_icons.h"
#include "client/ui/main_window_text.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"

namespace {

constexpr int kTextX = 16, kTextY = 55, kTextW = 256, kTextH = 115;

CTutorialHistoryWnd* Window() { return g_winGame ? g_winGame->m_tutorialHistoryWnd : nullptr; }

// The pointer goes back to CWidget* before the downcast, because a void* may only be cast to the
// type it was made from.
int TextBarMoved(void* window, int position, int) {
    auto* self = static_cast<CTutorialHistoryWnd*>(static_cast<CWidget*>(window));
    if (self && self->m_textBox) self->m_textBox->ScrollToLine(position);
    return 0;
}

}  // namespace

CTutorialHistoryWnd::CTutorialHistoryWnd(void*, int, int, int, int) {
    {
        // The packs object ends with this block, so the art is loaded inside it.
        CWindowPacks packs("menu/tutorial.dat");
        LoadBackground("menu/tutorial/history/back.tcb");
        m_upButton = AddButton(32, 203, "menu/tutorial/history/up.tca", nullptr, OnUpClick);
        m_downButton = AddButton(101, 203, "menu/tutorial/history/down.tca", nullptr, OnDownClick);
        m_closeButton = AddButton(228, 203, "menu/tutorial/history/closebtn.tca", nullptr, OnCloseClick);
        m_scrollBar = new CScrollBar(this, 279, 52, 10, 120, "menu/share/scroll.tca", kScrollVertical, nullptr);
    }
    m_textBox = new CTextBox(static_cast<CWidget*>(this), kTextX, kTextY, kTextW, kTextH, g_emoteIcons, nullptr);
    m_textBox->SetCapacity(256, 300);
    m_scrollBar->SetChangeCallback(TextBarMoved, 0);
    CentreInGameArea();
    // Clear, reached from Reset, uses the text box and the scroll bar unchecked, so both must
    // exist by now.
    Reset(0);
}

CTutorialHistoryWnd::~CTutorialHistoryWnd() {
    delete m_scrollBar;
    delete m_textBox;
}

void CTutorialHistoryWnd::Clear() {
    m_entries.clear();
    m_current = -1;
    m_textBox->Clear();
    m_scrollBar->SetCount(0);
    m_scrollBar->SetPosition(0);
    m_dirty = 1;
}

int CTutorialHistoryWnd::Reset(int) {
    Clear();
    m_entries = ReadTutorialTips(kTutorialHistoryPath);
    if (!m_entries.empty()) ShowEntry(int(m_entries.size()) - 1);
    return 1;
}

void CTutorialHistoryWnd::ShowEntry(int index) {
    // Stops the up and down buttons at the ends: a step past either one leaves the shown entry as
    // it is.
    if (index < 0 || index >= int(m_entries.size())) return;
    m_current = index;
    m_textBox->Clear();
    // The conversion rewrites its buffer, so it works on a copy and the stored entry keeps its
    // original text.
    char text[TutorialTip::kTextSize];
    std::snprintf(text, sizeof text, "%s", m_entries[size_t(index)].text);
    ConvertTextInPlace(text);
    m_textBox->AddText(text);
    m_scrollBar->SetCount(0);
    m_scrollBar->SetPosition(0);
    m_dirty = 1;
}

void CTutorialHistoryWnd::AddEntry(const TutorialTip& tip) {
    m_entries.push_back(tip);
    if (m_current < 0) ShowEntry(0);
    m_dirty = 1;
}

void CTutorialHistoryWnd::FormatLabel(char* out, size_t size) const {
    std::snprintf(out, size, "%d \\ %d", int(m_current + 1), int(m_entries.size()));
}

void CTutorialHistoryWnd::OnUpClick() {
    if (CTutorialHistoryWnd* w = Window()) w->ShowEntry(w->m_current - 1);
}
void CTutorialHistoryWnd::OnDownClick() {
    if (CTutorialHistoryWnd* w = Window()) w->ShowEntry(w->m_current + 1);
}
void CTutorialHistoryWnd::OnCloseClick() {
    if (CTutorialHistoryWnd* w = Window()) w->Show(false);
}

int CTutorialHistoryWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (m_scrollBar->OnLButtonDown(wParam, lParam)) return 1;
    return CGameWindow::OnLButtonDown(wParam, lParam);
}

void CTutorialHistoryWnd::Draw(WCanvas& canvas) {
    if (!m_open) return;
    DrawButtons(canvas);
    if (CMainWindowText* t = MainWindowText()) {
        if (m_current >= 0 && m_current < int(m_entries.size()))
            t->DrawPlainText(m_x + 37, m_y + 31, m_entries[size_t(m_current)].title, 0xFFFFFF);
        char label[32];
        FormatLabel(label, sizeof label);
        t->DrawTextWrapped(m_x + 174, m_y + 182, label, 0xFFFFFF, 0, false, false, false, nullptr);
    }
    m_scrollBar->Draw(canvas, 0, 255);
    m_textBox->DrawAt(&canvas, m_x, m_y);
    DrawBackground(canvas);
}
