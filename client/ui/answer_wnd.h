#pragma once
// The answer window: asks the player to type a number, a count, a text or a password and
// sends it back as a command line built from a template. Server prompts (record 63) carry the
// prompt and the template; the character-select screen and the game screen's special skills
// use it too. The typed text goes through the word filter before it is sent. One instance
// lives in the game screen's answer slot.
#include <cstdint>
#include <string>

#include "client/ui/dialog_wnd.h"
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"

class CListBox;
class CScrollBar;
class CRecordReader;
class WCanvas;

class CAnswerWnd : public CDialogWnd {
public:
    static constexpr int kTextSize = 256;
    static constexpr int kHistorySize = 20;
    static constexpr int kMaxLine = 246;  // bytes of a command line before CR LF
    using SentCallback = void (*)(const char* text);

    CAnswerWnd(void* instance, int x, int y, int width, int height);
    ~CAnswerWnd() override;

    void Show(bool open) override;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int virtualKey, LPARAM lParam) override;
    int Reset(int value) override;
    bool HitTest(int x, int y) override;

    // Record 63, from its payload (byte 0 is the sub-type).
    void OnPromptMessage(const CRecordReader& payload);
    // Forgets the question asked before: its follow-up, prompt, template and typed text, the
    // box's password and select-all modes, its unit price and its history keys. A new question
    // starts from here.
    void ForgetQuestion();
    void SetListMode(int flag);
    void AddChoice(const char* text);
    void ClearChoices();

    // The OK action (the OK button, or Enter in the edit box).
    void Ok();
    // Cancel and close: the window closes and nothing is sent.
    void Cancel();

    // The prompt line as drawn (with the unit product for sub-type 2).
    std::string PromptLine() const;

    WFont m_font;
    HFONT m_hfont = nullptr;
    CImageButton* m_closeButton = nullptr;
    // Never shown; the second stands last among the hit-tested buttons.
    CImageButton* m_spareButtons[2] = {};
    uint8_t m_listMode = 0;
    SentCallback m_onSent = nullptr;
    char m_prompt[kTextSize] = {};
    char m_template[kTextSize] = {};
    int32_t m_history[kHistorySize] = {};
    int32_t m_historyWrite = 0;
    int32_t m_historyPos = 0;
    int32_t m_unitValue = 0;
    int32_t m_historyOn = 0;
    // The choice list beside the edit box and its scroll bar: filled by callers, never shown.
    CListBox* m_choices = nullptr;
    CScrollBar* m_choiceBar = nullptr;

private:
    bool OnEdit(int x, int y) const;
    void ShowHistoryEntry();
    void DrawPrompt(WCanvas& canvas);
};
