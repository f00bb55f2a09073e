#pragma once
// The auto-reply window: ten stock answers kept per player in txt/<hero id>_re.txt (section
// AUTO, keys ANSWER1 to ANSWER10), and the switch that makes the dispatcher answer every arriving
// private-message notice with the selected answer.
#include <cstdint>
#include <string>

#include "client/ui/game_window.h"

class CListBox;
class CMultiLineEdit;

class CAutoWnd : public CGameWindow {
public:
    static constexpr int kAnswers = 10;
    static constexpr int kAnswerSize = 256;
    // The input box's click area, window coordinates (edges included).
    static constexpr int kInputLeft = 13, kInputTop = 51, kInputRight = 159, kInputBottom = 116;

    CAutoWnd(void* instance, int x, int y, int width, int height);
    ~CAutoWnd() override;

    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM keyData) override;
    // Cursor mode cancel, the number list's hover, the button hover with its tooltip.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // Closed, centred above the chat area, every answer language line 33, replies off, the first
    // answer selected and shown; the file is read again at the next opening.
    int Reset(int value) override;

    // The answer file of the hero: "<game folder>/txt/<hero id>_re.txt".
    static std::string AnswerFile();
    // Reads the ten answers when the file opens (a missing key gives an empty answer); a missing
    // file leaves them as they are.
    void LoadAnswers();
    // The input box's text becomes the selected answer and all ten are written; nothing is
    // written when the folder "txt" does not exist.
    void SaveAnswers();
    void ClearAnswer();
    void ToggleEnabled() { m_enabled = !m_enabled; m_dirty = 1; }

    char m_answers[kAnswers][kAnswerSize] = {};
    int32_t m_selected = 0;
    uint8_t m_enabled = 0;
    uint8_t m_needLoad = 1;
    // The box shows the cleared answer's hint (language line 35), not an answer.
    uint8_t m_showingHint = 0;
    CMultiLineEdit* m_input = nullptr;
    // The numbers 1 to 10 beside the answer. They follow the mouse, but no click reaches them and
    // the replies always use the selected answer; the window does not draw them over its box.
    CListBox* m_numberList = nullptr;
    CImageButton* m_clearButton = nullptr;
    CImageButton* m_saveButton = nullptr;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_checkButton = nullptr;

protected:
    void OnShow(bool open) override;

private:
    void FillDefaults();
    void DropInputFocus();
};
