/*
 * Files lines of text into nine text boxes, each with its own scroll bar and background, and shows
 * one of them at a time. AddLine stamps a line for page 0 and AddTypedLine picks a page by message
 * type; both end in FileLine, which appends the text and brings that page's bar into step, so
 * hidden pages go on collecting. m_page selects the box, bar and background that drawing and the
 * mouse handlers work on. A tab click, Toggle and Reset change it. The callbacks without a window
 * argument find the window through s_window.
 */
#include "client/quest/sys_msn_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/game/win_game.h"
#include "client/shell/channel_names.h"
#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/emote_icons.h"
#include "client/ui/main_window_text.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

CSysMsnWnd* CSysMsnWnd::s_window = nullptr;

namespace {
constexpr const char* kPack = "menu/sysmsn.dat";
constexpr int kLineCloseTooltip = 19;
constexpr int kLineTitle = 783;
// The tab captions by page: language lines (the channels' by their names), with page 1's own caption.
using C = ChatChannel;
// The 0 of page 1 is not looked up: TabCaption returns that page's literal caption before it reads
// this table.
constexpr int kTabLines[CSysMsnWnd::kPages] = {827,
                                               0,
                                               ChatChannelLine(C::World),
                                               ChatChannelLine(C::Deal),
                                               ChatChannelLine(C::Class),
                                               ChatChannelLine(C::Tribe),
                                               ChatChannelLine(C::Team),
                                               ChatChannelLine(C::Info),
                                               ChatChannelLine(C::Local)};
constexpr int kCurrentTabColour = 0xFFFF8E, kTabColour = 0xFFB63C;

int PageBarMoved(void* window, int position, int) {
    // The pointer goes back through CWidget before the downcast, because a direct cast from void*
    // would give a wrong address if that base did not sit at the start of the object.
    auto* self = static_cast<CSysMsnWnd*>(static_cast<CWidget*>(window));
    if (self && self->m_page >= 0 && self->m_page < CSysMsnWnd::kPages) self->m_pages[self->m_page]->ScrollToLine(position);
    return 0;
}
}  // namespace

CSysMsnWnd::CSysMsnWnd(void*, int, int, int, int) {
    // Stays in scope until the constructor returns, so it spans the picture and button loads
    // below.
    CWindowPacks packs(kPack);
    char path[32];
    for (int k = 0; k < kPages; ++k) {
        std::snprintf(path, sizeof path, "menu/sysmsn/%d.tcb", k + 1);
        m_backs[k].LoadTcb(path);
    }
    // The window takes its size from page 0's background; Reset needs it to centre the window, so
    // the pictures are loaded first.
    m_width = m_backs[0].m_width;
    m_height = m_backs[0].m_height;
    m_closeButton = AddButton(381, 17, "menu/share/close.tca", nullptr, &OnCloseClick, DialogLanguageLine(kLineCloseTooltip));
    for (int k = 0; k < kPages; ++k) {
        m_pages[k] = new CTextBox(static_cast<CWidget*>(this), kViewX, kViewY, kViewW, kViewH, g_emoteIcons, nullptr);
        m_pages[k]->SetCapacity(200, 100);
        m_pages[k]->m_colour = 0xFFFFFF;
        m_scrollBars[k] = new CScrollBar(this, kBarX, kBarY, kBarW, kBarH, "menu/share/scroll.tca", kScrollVertical, nullptr);
        m_scrollBars[k]->SetChangeCallback(PageBarMoved, 0);
        m_scrollBars[k]->SetCount(0);
        m_scrollBars[k]->SetPosition(0);
    }
    s_window = this;
    // Comes last because it clears the boxes and bars made above.
    Reset(0);
}

CSysMsnWnd::~CSysMsnWnd() {
    // The pointer is cleared only when it is this window's, so deleting an older window does not
    // hide a newer one from the close callback.
    if (s_window == this) s_window = nullptr;
    for (int k = 0; k < kPages; ++k) {
        delete m_scrollBars[k];
        delete m_pages[k];
    }
}

// Closes the window, empties the nine pages and goes back to page 0. Vertically it is centred in
// the upper 550 pixels: a height of 350 gives y = 100.
int CSysMsnWnd::Reset(int) {
    m_open = 0;
    SetX((kGameAreaWidth - m_width) / 2);
    SetY((550 - m_height) / 2);
    for (int k = 0; k < kPages; ++k) {
        m_pages[k]->Clear();
        m_scrollBars[k]->SetCount(0);
        m_scrollBars[k]->SetPosition(0);
    }
    m_page = 0;
    return 1;
}

void CSysMsnWnd::OnCloseClick() {
    if (s_window) s_window->Show(false);
}

int CSysMsnWnd::PageOfType(int type) {
    // Indexed by type: type 4 goes to page 5 and type 8 to page 3. Type 3 has no page, and no type
    // leads to page 0, which is left to AddLine.
    static constexpr int kPageByType[9] = {1, 2, 7, -1, 5, 4, 8, 6, 3};
    return type >= 0 && type < 9 ? kPageByType[type] : -1;
}

// Does no checking of its own: callers must pass a page from 0 to 8 and a text that is not null.
void CSysMsnWnd::FileLine(int page, const char* text) {
    CTextBox* view = m_pages[page];
    view->AddText(text);
    // The page's bar covers every line the page holds, wherever the line came from.
    m_scrollBars[page]->SetCount(view->GetLineCount());
    // The thumb takes the view line the box reports after the addition, so bar and text agree even
    // if the new line moved the view.
    m_scrollBars[page]->SetPosition(view->GetViewLine());
    m_dirty = 1;
}

void CSysMsnWnd::AddLine(const char* text) {
    // strnlen stops at the limit, so a very long text is not scanned to its end. 1599 bytes pass
    // and 1600 are dropped.
    if (!text || strnlen(text, kLineLimit) >= size_t(kLineLimit)) return;
    const std::tm t = LocalTime(WallTime());
    // The stamp with its space takes 20 bytes for a four-digit year, so the longest text fits
    // whole: 20 + 1599 + 1 is 1620 of 1632.
    char line[kLineLimit + 32];
    std::snprintf(line, sizeof line, "%02d-%02d-%02d %02d:%02d:%02d %s", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, text);
    FileLine(0, line);
}

void CSysMsnWnd::AddTypedLine(int type, const char* text) {
    const int page = PageOfType(type);
    if (page < 0 || !text) return;
    FileLine(page, text);
}

// Closing leaves the waiting byte as it is. Opening with nothing waiting shows the page that was
// selected last.
void CSysMsnWnd::Toggle(uint8_t* waiting) {
    if (IsOpen()) {
        Show(false);
        return;
    }
    if (waiting && *waiting) {
        m_page = kSystemPage;
        *waiting = 0;
    }
    Show(true);
}

const char* CSysMsnWnd::TabCaption(int page) {
    if (page < 0 || page >= kPages) return "";
    return page == 1 ? "G M" : DialogLanguageLine(kTabLines[page]);
}

void CSysMsnWnd::Draw(WCanvas& canvas) {
    if (CMainWindowText* text = MainWindowText()) {
        for (int k = 0; k < kPages; ++k) {
            const char* caption = TabCaption(k);
            text->DrawText(m_x + kTabX + kTabStep * k, m_y + kTabY, caption, k == m_page ? kCurrentTabColour : kTabColour,
                           0, false);
        }
        text->DrawPlainText(m_x + 183, m_y + 14, DialogLanguageLine(kLineTitle), 0xFFFFFF);
    }
    // The background is drawn last, after the text, bar and buttons that must show over it.
    m_pages[m_page]->DrawAt(&canvas, m_x, m_y);
    m_scrollBars[m_page]->Render(canvas);
    DrawButtons(canvas);
    DrawBackground(canvas, m_backs[m_page]);
}

int CSysMsnWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (m_scrollBars[m_page]->OnLButtonDown(wParam, lParam)) return 1;
    // The tab strip covers x 35 to 367, nine cells of 37 pixels. x = 71 gives 36 / 37 = page 0 and
    // x = 72 gives page 1; the last pixel, 332 / 37, still gives page 8.
    if (x > 34 && x < 368 && y > 50 && y <= 64) {
        const int page = (x - 35) / kTabStep;
        m_page = page < kPages - 1 ? page : kPages - 1;
        m_dirty = 1;
        return 1;
    }
    // A press on the frame, outside x 7 to 420 and y 24 to 324, drags the window and returns 0. A
    // press inside is consumed without effect.
    if (x < 7 || x > 420 || y < 24 || y > 324) {
        BeginDrag();
        return 0;
    }
    return 1;
}

int CSysMsnWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        b->OnRelease(wParam, lParam);
        return 1;
    }
    return m_scrollBars[m_page]->OnLButtonUp(wParam, lParam);
}

int CSysMsnWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (HoverButtonUnderMouse(wParam, lParam)) return 1;
    return m_scrollBars[m_page]->OnMouseMove(wParam, lParam);
}

// A right click closes the window unless it lands on a button.
int CSysMsnWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(LocalX(lParam), LocalY(lParam))) return 1;
    Show(false);
    return 0;
}

void ToggleSysMsnWnd() {
    CWinGame* game = g_winGame;
    if (!game) return;
    // A new window starts closed through its Reset, so the toggle that creates it also opens it.
    if (!game->m_sysMsnWnd) game->m_sysMsnWnd = new CSysMsnWnd(nullptr, 0, 0, 0, 0);
    game->m_sysMsnWnd->Toggle(&game->m_noticeFlag);
}
