/*
 * Shows one message in a scrolling text view and opens the web links in it. The constructor picks
 * one of two layouts by the local date and builds the buttons, the view and the scroll bar from
 * it; the choice is kept in the object and in a global that the drawing reads. AddText fills the
 * view and sizes the bar, and moving the bar scrolls the view through TextBarMoved. A click is
 * offered to the buttons, then the bar, then the links, and what is left starts a drag. OpenLink
 * checks a link's address before it calls the opener.
 */
#include "client/quest/online_msg_wnd.h"

#include <cstring>
#include <ctime>

#include "client/game/win_game.h"
#include "client/login/login_common.h"
#include "client/shell/log.h"
#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/emote_icons.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

uint8_t g_onLineMsgNewYear = 0;
COnLineMsgWnd* COnLineMsgWnd::s_window = nullptr;
void (*COnLineMsgWnd::s_openLink)(const char* url) = &OpenLoginLink;

namespace {
constexpr const char* kPack = "menu/OnLineMsg.dat";
constexpr int kLineButton = 828;
constexpr int kLineTitle = 451;
constexpr int kTitleLength = 49;
constexpr int kLinkCursorMode = 43;

// The two looks: background, first button, text view (with its line width) and scroll bar.
struct Layout {
    const char* back;
    int buttonX, buttonY;
    int textX, textY, textW, textH, lineBytes;
    int barX, barY, barW, barH;
};
constexpr Layout kNormal = {"menu/OnLineMsg/back.tcb", 203, 310, 32, 65, 362, 240, 240, 406, 56, 10, 271};
constexpr Layout kNewYear = {"menu/OnLineMsg/newyear_back.tcb", 335, 323, 182, 48, 345, 273, 273, 546, 24, 10, 266};

// The pointer is read back as a CWidget and only then cast down to the window, so the callback has
// to be handed a CWidget pointer.
int TextBarMoved(void* window, int position, int) {
    auto* self = static_cast<COnLineMsgWnd*>(static_cast<CWidget*>(window));
    if (self && self->m_textBox) self->m_textBox->ScrollToLine(position);
    if (self) self->m_dirty = 1;
    return 0;
}
}  // namespace

bool IsNewYearDate(int64_t seconds) {
    const std::tm t = LocalTime(seconds);
    // tm_year counts from 1900 and tm_mon from 0, so month 1 is February. 21 February at 23:59:59
    // still passes; one second later does not.
    return t.tm_year + 1900 == 2008 && t.tm_mon == 1 && t.tm_mday >= 7 && t.tm_mday <= 21;
}

COnLineMsgWnd::COnLineMsgWnd(void*, int, int, int, int) {
    CWindowPacks packs(kPack);
    m_newYear = IsNewYearDate(WallTime());
    g_onLineMsgNewYear = m_newYear ? 1 : 0;
    const Layout& l = m_newYear ? kNewYear : kNormal;
    LoadBackground(l.back);
    m_firstButton = AddButton(l.buttonX, l.buttonY, "menu/share/new_button.tca", DialogLanguageLine(kLineButton),
                              &OnButtonClick);
    // Has to stay the last button added: the New Year look takes it off the list with pop_back,
    // which would otherwise remove a different button.
    m_cancelButton = AddButton(381, 17, "menu/share/cancel.tca", nullptr, &OnButtonClick);
    // The New Year look has no cancel button: it is neither drawn nor clicked.
    if (m_newYear) m_buttons.pop_back();
    m_textBox = new CTextBox(static_cast<CWidget*>(this), l.textX, l.textY, l.textW, l.textH, g_emoteIcons, nullptr);
    m_textBox->SetCapacity(300, l.lineBytes);
    m_scrollBar = new CScrollBar(this, l.barX, l.barY, l.barW, l.barH, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_scrollBar->SetChangeCallback(TextBarMoved, 0);
    m_scrollBar->SetCount(0);
    m_scrollBar->SetPosition(0);
    s_window = this;
    Reset(0);
}

COnLineMsgWnd::~COnLineMsgWnd() {
    if (s_window == this) s_window = nullptr;
    // In the New Year look the cancel button is no longer in the button list, so it is deleted by
    // hand here. The hover pointer is cleared first, or it would point at freed memory.
    if (m_newYear) {
        if (g_hoveredImageButton == m_cancelButton) g_hoveredImageButton = nullptr;
        delete m_cancelButton;
    }
    delete m_scrollBar;
    delete m_textBox;
}

int COnLineMsgWnd::Reset(int) {
    m_open = 0;
    CentreInGameArea();
    return 1;
}

void COnLineMsgWnd::Show(bool open) {
    m_open = open ? 1 : 0;
    if (g_dialogServices.updateWindowStack) g_dialogServices.updateWindowStack(this);
    m_dirty = 1;
}

void COnLineMsgWnd::OnButtonClick() {
    if (s_window) s_window->Show(false);
}

void COnLineMsgWnd::AddText(const char* text) {
    m_textBox->Clear();
    m_textBox->AddText(text ? text : "");
    m_textBox->ScrollToTop();
    // A short message leaves nothing to scroll, whatever the last one had; a long one scrolls
    // until its last line is the last of the fifteen shown.
    const int lines = m_textBox->GetLineCount();
    m_scrollBar->SetCount(lines > kVisibleLines ? lines - kVisibleLines + 1 : 0);
    m_scrollBar->SetPosition(0);
    m_dirty = 1;
}

bool COnLineMsgWnd::IsWebAddress(const char* text) {
    if (!text || (strncasecmp(text, "http://", 7) != 0 && strncasecmp(text, "https://", 8) != 0)) return false;
    const size_t scheme = text[4] == ':' ? 7 : 8;
    if (!text[scheme]) return false;
    for (const char* p = text; *p; ++p) {
        // Read as unsigned so that bytes from 0x80 up pass; as negative chars they would count as
        // below the blank.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= ' ' || c == 0x7F) return false;
    }
    return true;
}

void COnLineMsgWnd::OpenLink(const char* text) {
    if (!IsWebAddress(text)) {
        AppendLog("kverror.txt", "online message link not opened: not a web address\n");
        return;
    }
    if (s_openLink) s_openLink(text);
}

void COnLineMsgWnd::Draw(WCanvas& canvas) {
    DrawButtons(canvas);
    if (CMainWindowText* text = MainWindowText()) {
        char title[kTitleLength + 1] = {};
        // Copies at most 49 bytes into 50 zeroed ones, so a longer title is cut but still
        // terminated.
        std::strncpy(title, DialogLanguageLine(kLineTitle), kTitleLength);
        const int length = int(std::strlen(title));
        if (g_onLineMsgNewYear)
            text->DrawPlainText(m_x + 182 + (345 - 7 * length) / 2, m_y + 28, title, 0xFFFFFF);
        else
            text->DrawPlainText(m_x + 170, m_y + 18, title, 0xFFFFFF);
    }
    m_scrollBar->Render(canvas);
    m_textBox->DrawAt(&canvas, m_x, m_y);
    DrawBackground(canvas);
}

int COnLineMsgWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (CImageButton* b = ButtonAt(x, y)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    if (m_scrollBar->OnLButtonDown(wParam, lParam)) return 1;
    char link[kLinkSize] = {};
    if (m_textBox->Contains(x, y) && m_textBox->GetKind4LinkTextAt(x, y, link)) {
        link[kLinkSize - 1] = 0;
        OpenLink(link);
        return 1;
    }
    BeginDrag();
    return 1;
}

int COnLineMsgWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam)))
        b->OnRelease(wParam, lParam);
    else
        m_scrollBar->OnLButtonUp(wParam, lParam);
    return 1;
}

int COnLineMsgWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    m_scrollBar->OnMouseMove(wParam, lParam);
    // The cursor mode is dropped on each move and set again below while the mouse is over a link,
    // so leaving the link ends it.
    CancelCursorModeUnlessKept();
    const int x = LocalX(lParam), y = LocalY(lParam);
    if (m_textBox->IsKind4LinkAt(x, y)) {
        if (CMouseCursor* cursor = g_winGame ? g_winGame->m_cursor : nullptr) {
            cursor->SetMode(kLinkCursorMode, nullptr);
            cursor->m_frame[kLinkCursorMode] = 0;
        }
    } else if (CImageButton* b = ButtonAt(x, y)) {
        HoverButton(b, m_x, m_y, wParam, lParam);
    }
    return 1;
}

int COnLineMsgWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

int COnLineMsgWnd::OnKeyDown(int key, LPARAM) {
    if (key != 13) return 1;
    Show(false);
    return 0;
}
