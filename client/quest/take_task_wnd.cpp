/*
 * Shows one task text with a scroll bar and at most one action button, and sends the command that
 * came with the text when that button is clicked. SetTask splits a record's text into m_text and
 * m_command, picks the button and opens the window; OnAction later sends m_command and closes. The
 * action buttons share one position, so only the current one may be in m_buttons, at index 2
 * behind help and close. The click callbacks take no window argument and reach the window through
 * s_window.
 */
#include "client/quest/take_task_wnd.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "client/net/record_reader.h"
#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/emote_icons.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_box.h"
#include "platform/engine/canvas.h"

CTakeTaskWnd* CTakeTaskWnd::s_window = nullptr;

namespace {

constexpr char kEsc = 27;
constexpr int kActionX = 76, kActionY = 320;
constexpr int kScrollX = 188, kScrollY = 61, kScrollW = 8, kScrollH = 245;

int TextBarMoved(void* window, int position, int) {
    auto* self = static_cast<CTakeTaskWnd*>(static_cast<CWidget*>(window));
    if (self && self->m_textBox) self->m_textBox->ScrollToLine(position);
    return 0;
}

}  // namespace

CTakeTaskWnd::CTakeTaskWnd(void*, int, int, int, int) {
    CWindowPacks packs(kPack);
    LoadBackground("menu/taketask/back.tcb");
    m_completeButton = AddButton(kActionX, kActionY, "menu/taketask/complete.tca", nullptr, &OnActionClick);
    m_resumeButton = AddButton(kActionX, kActionY, "menu/taketask/resume.tca", nullptr, &OnActionClick);
    m_takeButton = AddButton(kActionX, kActionY, "menu/taketask/take.tca", nullptr, &OnActionClick);
    // The action buttons are this window's own; the list holds help, close and the one shown.
    m_buttons.clear();
    m_helpButton = AddButton(152, 12, "menu/taketask/help.tca", nullptr, nullptr);
    m_closeButton = AddButton(172, 12, "menu/taketask/close.tca", nullptr, &OnCloseClick);
    m_textBox = new CTextBox(static_cast<CWidget*>(this), kTextX, kTextY, kTextW, kTextH, g_emoteIcons, nullptr);
    m_textBox->SetCapacity(300, 300);
    m_textBox->m_colour = 0x000000;
    m_scrollBar = new CScrollBar(this, kScrollX, kScrollY, kScrollW, kScrollH, "menu/share/scroll.tca", kScrollVertical,
                                 nullptr);
    m_scrollBar->SetChangeCallback(TextBarMoved, 0);
    m_scrollBar->SetCount(0);
    m_scrollBar->SetPosition(0);
    s_window = this;
    Reset(0);
}

CTakeTaskWnd::~CTakeTaskWnd() {
    if (s_window == this) s_window = nullptr;
    // The shown action button leaves the list before it is deleted, so the list does not keep a
    // pointer to a freed button.
    SetActionButton(nullptr);
    for (CImageButton* b : {m_completeButton, m_resumeButton, m_takeButton}) {
        // The global hover pointer may still name one of these buttons and would dangle after the
        // delete.
        if (g_hoveredImageButton == b) g_hoveredImageButton = nullptr;
        delete b;
    }
    delete m_scrollBar;
    delete m_textBox;
}

// Empties the stored text and command, so OnAction sends nothing until SetTask brings a new
// command. The text box keeps its lines until then.
int CTakeTaskWnd::Reset(int) {
    m_open = 0;
    CentreInGameArea();
    std::memset(m_text, 0, sizeof m_text);
    std::memset(m_command, 0, sizeof m_command);
    return 1;
}

// Cuts the list back to help and close, then adds the given button as the third entry. Null just
// takes the current action button away.
void CTakeTaskWnd::SetActionButton(CImageButton* button) {
    if (m_buttons.size() > 2) m_buttons.resize(2);
    if (button) m_buttons.push_back(button);
}

// Reads the mode at byte 0 and the text at byte 4. A mode other than close, take and complete
// keeps the action button that was there before.
void CTakeTaskWnd::SetTask(const CRecordReader& payload) {
    const int mode = payload.I8(0);
    if (mode == kModeClose) {
        Show(false);
        return;
    }
    if (mode == kModeTake) SetActionButton(m_takeButton);
    if (mode == kModeComplete) SetActionButton(m_completeButton);
    const std::string_view text = payload.Text(4);
    // Without a text the window is neither filled nor opened, and the previous text and command
    // stay.
    if (text.empty()) return;

    // The text ends at the first ESC after its first LF; the command follows that ESC.
    const size_t firstLf = text.find('\n');
    // For "Hunt LF wolves ESC take 5 LF" the first LF is at 4 and the ESC at 11, so the text is
    // the 11 bytes before the ESC and the command is "take 5". Without a LF no ESC is looked for
    // and the whole text is shown.
    size_t end = firstLf == std::string_view::npos ? std::string_view::npos : text.find(kEsc, firstLf);
    // An ESC at byte 4096 or later lies beyond what the text buffer can hold and counts as no
    // command; the text is then cut to 4096 bytes.
    const bool hasCommand = end != std::string_view::npos && end < size_t(kTextSize);
    if (!hasCommand) end = text.size();
    if (end > size_t(kTextSize)) end = kTextSize;
    std::memcpy(m_text, text.data(), end);
    // The buffer has kTextSize + 1 bytes, so the terminator fits even after a full copy.
    m_text[end] = 0;
    m_textBox->Clear();
    m_textBox->AddText(m_text);
    m_scrollBar->SetCount(m_textBox->GetLineCount());

    // Emptied first, so that a text without a command does not leave the previous task's command
    // behind the button.
    m_command[0] = 0;
    if (hasCommand) {
        const std::string_view rest = text.substr(end + 1);
        // The command runs to its LF or, when there is none, to the end of the text, and is cut at
        // 200 bytes.
        size_t n = rest.find('\n');
        if (n == std::string_view::npos) n = rest.size();
        if (n > size_t(kCommandSize)) n = kCommandSize;
        std::memcpy(m_command, rest.data(), n);
        m_command[n] = 0;
    }
    Show(true);
}

void CTakeTaskWnd::OnAction() {
    // A task text that brought no command asks for nothing: no empty line goes out.
    if (m_command[0]) {
        // Room for 200 command bytes, CR, LF and the terminator.
        char line[kCommandSize + 3];
        std::snprintf(line, sizeof line, "%s%c%c", m_command, 13, 10);
        DialogSendCommand(line);
    }
    Show(false);
}

void CTakeTaskWnd::OnActionClick() {
    if (s_window) s_window->OnAction();
}

void CTakeTaskWnd::OnCloseClick() {
    if (s_window) s_window->Show(false);
}

void CTakeTaskWnd::Draw(WCanvas& canvas) {
    DrawButtons(canvas);
    m_textBox->DrawAt(&canvas, m_x, m_y);
    m_scrollBar->Render(canvas);
    DrawBackground(canvas);
}

int CTakeTaskWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam))) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    // A press that neither a button nor the bar takes starts a drag, also over the text. The
    // result is 1 in either case.
    if (!m_scrollBar->OnLButtonDown(wParam, lParam)) BeginDrag();
    return 1;
}

int CTakeTaskWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam)))
        b->OnRelease(wParam, lParam);
    else
        m_scrollBar->OnLButtonUp(wParam, lParam);
    return 1;
}

int CTakeTaskWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    CancelCursorModeUnlessKept();
    if (CImageButton* b = ButtonAt(LocalX(lParam), LocalY(lParam)))
        HoverButton(b, m_x, m_y, wParam, lParam);
    else
        m_scrollBar->OnMouseMove(wParam, lParam);
    return 1;
}

// Closes without sending the task's command.
int CTakeTaskWnd::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}
