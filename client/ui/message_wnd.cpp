#include "client/ui/message_wnd.h"

#include <cstring>

#include "client/ui/button.h"
#include "client/ui/coloured_text.h"
#include "client/ui/emote_icons.h"
#include "client/ui/game_area.h"
#include "client/ui/input_focus.h"
#include "client/ui/picture.h"
#include "client/ui/text_box.h"
#include "client/ui/dialog_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"

namespace {
constexpr int kButtonAlpha = 140;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
}  // namespace

CMessageWnd::CMessageWnd(void* instance, int x, int y, int width, int height) : CWidget(x, y, width, height) {
    (void)instance;
    WFile::OpenDataFile("menu/messagewnd.dat");
    WFile::OpenDataFile("menu/share.dat");
    m_back = new CPicture;
    m_back->LoadTcb("menu/messagewnd/back.tcb");
    if (m_back->m_sprite.IsValid()) {
        m_width = m_back->m_sprite.GetW();
        m_height = m_back->m_sprite.GetH();
    }
    m_okButton = new CImageButton(this, 36, 128, 0, 0, DialogLanguageLine(828), "Arial", 700, 13, 6, 0, 0);
    m_cancelButton = new CImageButton(this, 122, 128, 0, 0, DialogLanguageLine(18), "Arial", 700, 13, 6, 0, 0);
    m_okButton->SetImage("menu/share/newbutton.tca");
    m_cancelButton->SetImage("menu/share/newbutton.tca");
    m_buttons[0] = m_okButton;
    m_buttons[1] = m_cancelButton;
    m_textView = new CTextBox(this, 15, 22, 171, 100, g_emoteIcons, nullptr);
    m_textView->SetCapacity(300, 300);
    m_textView->m_colour = 0xFFFFFF;
    Reset(0);
    WFile::CloseDataFile("menu/messagewnd.dat");
}

CMessageWnd::~CMessageWnd() {
    delete m_okButton;
    delete m_cancelButton;
    delete m_textView;
    delete m_back;
}

int CMessageWnd::Reset(int) {
    m_x = (kGameAreaWidth - m_width) / 2;
    m_y = (kGameAreaHeight - m_height) / 2;
    m_okTarget = nullptr;
    m_okMethod = nullptr;
    m_okOffset = 0;
    if (m_textView) m_textView->Clear();
    m_okCommand[0] = 0;
    m_cancelCommand[0] = 0;
    m_serverQuestion[0] = 0;
    return 0;
}

void CMessageWnd::Show(bool open) {
    m_open = open ? 1 : 0;
    if (g_dialogServices.updateWindowStack) g_dialogServices.updateWindowStack(this);
    m_dirty = 1;
    if (open) {
        DialogPlaySound(kOpenSound);
    } else {
        m_okTarget = nullptr;
        m_okMethod = nullptr;
        m_okOffset = 0;
        m_okCommand[0] = 0;
        m_serverQuestion[0] = 0;
        if (m_textView) m_textView->Clear();
    }
}

void CMessageWnd::SetText(const char* text) {
    char buf[kQuestionBytes + 1] = {};
    if (text) CopyTextCut(buf, sizeof buf, text);
    if (g_dialogServices.convertForDisplay) g_dialogServices.convertForDisplay(buf);
    m_textView->Clear();
    m_textView->AddText(buf);
    m_textView->ScrollToTop();
}

void CMessageWnd::StoreCommand(char* slot, const char* line) {
    std::memset(slot, 0, kCommandSize);
    if (!line) return;
    std::strncpy(slot, line, kCommandSize - 1);
    const size_t n = std::strlen(slot);
    if (n > 0 && slot[n - 1] != '\n' && n <= 246) std::memcpy(slot + n, "\r\n", 3);
}

void CMessageWnd::SetOkCommand(const char* line) { StoreCommand(m_okCommand, line); }
void CMessageWnd::SetCancelCommand(const char* line) { StoreCommand(m_cancelCommand, line); }

void CMessageWnd::Ask(const char* okLine, const char* question, void* okTarget, void (*okMethod)(void*)) {
    // A server question still open gives way with its cancel line: the server hears its answer
    // now, and this question answers for itself alone.
    if (m_open && m_cancelCommand[0]) DialogSendCommand(m_cancelCommand);
    SetCancelCommand("");
    m_serverQuestion[0] = 0;
    m_okTarget = okTarget;
    m_okMethod = okMethod;
    m_okOffset = 0;
    SetOkCommand(okLine ? okLine : "");
    SetText(question);
    Show(true);
}

void CMessageWnd::OnConfirmMessage(const uint8_t* payload, size_t size) {
    // The text starts at record byte 3; byte 2 is not read. It ends at its NUL or the record.
    const char* text = payload && size > 1 ? reinterpret_cast<const char*>(payload) + 1 : "";
    const size_t len = payload && size > 1 ? strnlen(text, size - 1) : 0;
    if (len == 0) {
        Show(false);
        return;
    }
    auto segmentEnd = [&](size_t from) {
        for (size_t k = from; k + 1 < len; ++k)
            if (text[k] == '\n' && static_cast<unsigned char>(text[k + 1]) == 27) return k;
        return len;
    };
    size_t q = segmentEnd(0);
    char question[kRecordPartBytes + 1] = {};
    std::memcpy(question, text, q < kRecordPartBytes ? q : kRecordPartBytes);
    CutHalfCharacter(question);
    SetText(question);
    // The new question's answers: its own OK and cancel lines (none where it names none).
    char okCommand[kCommandSize] = {}, cancelCommand[kCommandSize] = {};
    bool hasOk = false;
    for (size_t k = q; k < len;) {
        if (k + 1 < len && text[k] == '\n' && static_cast<unsigned char>(text[k + 1]) == 27) {
            const char kind = k + 2 < len ? text[k + 2] : 0;
            if (kind == 1 || kind == 2) {
                const size_t from = k + 5 < len ? k + 5 : len;  // two bytes after the kind are skipped
                const size_t end = segmentEnd(from);
                char command[kRecordPartBytes + 1] = {};
                const size_t n = end - from < kRecordPartBytes ? end - from : kRecordPartBytes;
                std::memcpy(command, text + from, n);
                StoreCommand(kind == 1 ? okCommand : cancelCommand, command);
                if (kind == 1) hasOk = true;
                k = end;
            } else {
                k += 2;
            }
            continue;
        }
        ++k;
    }
    // The server's question open with the same text and cancel line, sent again without an OK
    // line, keeps the OK line it had; any other question answers OK with its own line alone.
    if (!hasOk && m_open && m_serverQuestion[0] && std::strcmp(question, m_serverQuestion) == 0 &&
        std::strcmp(cancelCommand, m_cancelCommand) == 0)
        std::memcpy(okCommand, m_okCommand, kCommandSize);
    // A question still open that another one replaces is refused with its cancel line, so that
    // the server hears an answer to every question it asked; the same question sent again (the
    // same OK and cancel lines) replaces it quietly.
    if (m_open && m_cancelCommand[0] &&
        (std::strcmp(okCommand, m_okCommand) != 0 || std::strcmp(cancelCommand, m_cancelCommand) != 0))
        DialogSendCommand(m_cancelCommand);
    std::memcpy(m_okCommand, okCommand, kCommandSize);
    std::memcpy(m_cancelCommand, cancelCommand, kCommandSize);
    std::memcpy(m_serverQuestion, question, sizeof m_serverQuestion);
    // A client window's OK function belongs to its own question, not to the server's.
    m_okTarget = nullptr;
    m_okMethod = nullptr;
    m_okOffset = 0;
    Show(true);
}

void CMessageWnd::Ok() {
    if (g_dialogServices.clearRequestFlag) g_dialogServices.clearRequestFlag();
    DialogSendCommand(m_okCommand);
    if (m_okTarget && m_okMethod) m_okMethod(static_cast<char*>(m_okTarget) + m_okOffset);
    Show(false);
}

void CMessageWnd::Cancel() {
    if (g_dialogServices.clearRequestFlag) g_dialogServices.clearRequestFlag();
    DialogSendCommand(m_cancelCommand);
    Show(false);
}

int CMessageWnd::OnKeyDown(int key, LPARAM) {
    // Enter and Esc answer the question the player sees: under another window they pass.
    if (!DialogIsFront(this)) return 1;
    if (key == kKeyEnter)
        Ok();
    else if (key == kKeyEscape)
        Cancel();
    return 0;
}

CImageButton* CMessageWnd::ButtonAt(int x, int y) const {
    for (CImageButton* b : m_buttons)
        if (b && b->Contains(x, y)) return b;
    return nullptr;
}

int CMessageWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = MouseX(lParam) - m_x, y = MouseY(lParam) - m_y;
    CImageButton* button = ButtonAt(x, y);
    if (!button) {
        if (g_dialogServices.beginDrag) g_dialogServices.beginDrag(this);
        return 1;
    }
    DialogPlaySound(kButtonSound);
    ClearInputFocus();
    button->OnPress(wParam, lParam);
    // A click acts on the press.
    if (button == m_okButton)
        Ok();
    else
        Cancel();
    return 1;
}

int CMessageWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* button = ButtonAt(MouseX(lParam) - m_x, MouseY(lParam) - m_y)) button->OnRelease(wParam, lParam);
    return 1;
}

int CMessageWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (CImageButton* button = ButtonAt(MouseX(lParam) - m_x, MouseY(lParam) - m_y)) {
        button->OnMouseOver(wParam, lParam);
        g_hoveredImageButton = button;
    }
    return 1;
}

int CMessageWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    // Closing the window off its buttons refuses the question as Esc does: a server question
    // is answered with its cancel line rather than left unanswered.
    if (!ButtonAt(MouseX(lParam) - m_x, MouseY(lParam) - m_y)) Cancel();
    return 1;
}

void CMessageWnd::Draw(WCanvas& canvas) {
    // Drawn where it takes clicks, as every dialog is: at its own position on the canvas it is
    // given (whoever draws the windows places that canvas).
    const int ox = m_x, oy = m_y;
    canvas.SetChange(1);
    for (CImageButton* b : m_buttons)
        if (b) b->Draw(canvas, ox, oy, kButtonAlpha);
    m_textView->DrawAt(&canvas, ox, oy);
    canvas.SetChange(m_dirty ? 1 : 0);
    if (m_back && m_back->m_sprite.IsValid()) canvas.SetPos(ox, oy).Draw(m_back->m_sprite, kDrawOpaque);
    m_dirty = 0;
    canvas.SetChange(canvas.IsAllChanged() ? 1 : 0);
}
