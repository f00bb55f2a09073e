#pragma once
// The game's yes/no dialog: a question in a text view with an OK and a cancel button. The
// server asks through record 89 (the question and the command lines to send back for each
// answer); client windows ask their own questions with command lines and/or a function of
// theirs to run on OK. One instance lives in the game screen's confirmation slot.
#include <cstddef>
#include <cstdint>

#include "client/net/record_reader.h"
#include "client/ui/widget.h"

class CImageButton;
class CPicture;
class CTextBox;

class CMessageWnd : public CWidget {
public:
    static constexpr int kCommandSize = 250;
    static constexpr int kQuestionBytes = 499;  // of a text given to SetText
    static constexpr int kRecordPartBytes = 199;  // of each part of a record 89
    static constexpr int kOpenSound = 2036;
    static constexpr int kButtonSound = 2024;

    CMessageWnd(void* instance, int x, int y, int width, int height);
    ~CMessageWnd() override;
    CMessageWnd(const CMessageWnd&) = delete;
    CMessageWnd& operator=(const CMessageWnd&) = delete;

    bool IsOpen() override { return m_open != 0; }
    void Show(bool open) override;
    void Show(int open) { Show(open != 0); }
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int virtualKey, LPARAM lParam) override;
    // Centres the window and forgets the question, the commands and the OK function.
    int Reset(int value) override;

    // The question (its first 499 bytes, in display form), shown from the top.
    void SetText(const char* text);
    // The command line sent on OK / cancel: up to 249 bytes, CR LF added unless it ends in a
    // line feed or is longer than 246 bytes. An empty line leaves none.
    void SetOkCommand(const char* line);
    void SetCancelCommand(const char* line);
    // A window's own question whose OK sends one command line (none when empty) and/or runs
    // `okMethod` on `okTarget`: a server question still open is answered with its cancel line
    // first; any earlier cancel command and OK function are forgotten, so that its cancel
    // answers for this question alone; the window opens.
    void Ask(const char* okLine, const char* question, void* okTarget = nullptr, void (*okMethod)(void*) = nullptr);
    // Record 89 (from its payload, record byte 2): the question, then optionally "\n" ESC 1,
    // two ignored bytes and the OK command, and "\n" ESC 2, two ignored bytes and the cancel
    // command; a question without an OK segment sends nothing on OK, unless it is the server's
    // question open now sent again (the same text and cancel line), which keeps its OK line. A
    // client window's OK function is forgotten. A server question still open is answered with
    // its cancel line first, unless this one has the same OK and cancel lines (the server sent
    // it again). An empty question closes the window.
    void OnConfirmMessage(const CRecordReader& payload) { OnConfirmMessage(payload.Data(), payload.Size()); }
    void OnConfirmMessage(const uint8_t* payload, size_t size);

    // The answers (buttons, Enter and Esc; a right click off the buttons cancels).
    void Ok();
    void Cancel();

    CPicture* m_back = nullptr;  // "menu/messagewnd/back.tcb"; its size is the window's
    CImageButton* m_okButton = nullptr;
    CImageButton* m_cancelButton = nullptr;
    CImageButton* m_buttons[2] = {};
    int32_t m_buttonCount = 2;
    // The OK function: runs on m_okTarget + m_okOffset (bytes) when both are set.
    void* m_okTarget = nullptr;
    void (*m_okMethod)(void* object) = nullptr;
    int32_t m_okOffset = 0;
    CTextBox* m_textView = nullptr;
    char m_okCommand[kCommandSize] = {};
    char m_cancelCommand[kCommandSize] = {};
    // The open question's text as the server sent it (its first 199 bytes); empty while the
    // window is closed or asks a client window's question.
    char m_serverQuestion[kRecordPartBytes + 1] = {};
    uint8_t m_open = 0;

private:
    static void StoreCommand(char* slot, const char* line);
    // The button under a window-relative point, or null.
    CImageButton* ButtonAt(int x, int y) const;
};
