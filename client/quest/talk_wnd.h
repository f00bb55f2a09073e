#pragma once
// The NPC talk window: what an NPC says (a scrollable body with map links), its portrait above
// the frame, and up to 16 numbered answers under it. A talk text reads
//   body LF, then for every answer: ESC label LF command LF
// and choosing an answer sends its command line, except the two the client itself acts on:
// "NONE" does nothing and "CLOSE" clears the window. The character select page borrows the
// window for its delete question, whose answers are ESC "DELETE" and ESC "CLOSE".
//
// The window keeps the last ten portraits it loaded; the eleventh drops the oldest.
#include <cstdint>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CScrollBar;
class CTextBox;
class CTextButton;

class CTalkWnd : public CGameWindow {
public:
    static constexpr int kTextSize = 4096;
    static constexpr int kAnswers = 16;
    static constexpr int kCommandSize = 200;
    static constexpr int kLabelSize = 253;
    static constexpr int kCaptionSize = 255;
    static constexpr int kPortraits = 10;
    static constexpr int kVisibleLines = 6;
    static constexpr int kFirstColumnAnswers = 9;
    static constexpr int kHomeX = 180, kHomeY = 230;
    static constexpr int kBodyX = 33, kBodyY = 49, kBodyW = 360, kBodyH = 96;
    static constexpr int kAnswerX = 30;
    static constexpr int kNarrowAnswerWidth = 160, kWideAnswerWidth = 380;
    static constexpr int kCursorOverLink = 43;
    static constexpr int kLineNoAnswer = 784;
    static constexpr const char* kPack = "menu/talk.dat";

    struct Portrait {
        int32_t number = 0;  // 0: a free entry
        CPicture* picture = nullptr;
    };

    CTalkWnd(void* instance, int x, int y, int width, int height);
    ~CTalkWnd() override;

    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Reset(int value) override;

    // A new talk text (see above); the empty text only marks the window closed and leaves the
    // body, the answers' captions and the portrait as they were.
    void SetText(const char* text);
    // Shows portrait `number` ("menu/talk/npcpic/<number>.tcb"); 0 shows none.
    void SetPortrait(int number);
    // The mouse wheel: a delta of 0 or less one line down, above 0 one line up; 0 when the body
    // is too short to scroll.
    int Scroll(int delta);
    // With exactly one answer, chooses it.
    void ChooseSingleOption();
    // Acts on answer m_chosen: sends its command line, or does what "NONE", "CLOSE" and the
    // select page's answers ask.
    void OnOptionChosen();

    // The portrait shown, or null.
    CPicture* CurrentPortrait() const;
    // Whether an answer button at this window-relative point exists, and which.
    int AnswerAt(int x, int y) const;

    char m_text[kTextSize + 1] = {};
    char m_optionLines[kAnswers][kCommandSize + 1] = {};
    CTextBox* m_textBox = nullptr;
    int32_t m_visibleLines = kVisibleLines;
    uint8_t m_scrollable = 0;
    int32_t m_keepOpen = 0;
    int32_t m_currentPortrait = -1;
    Portrait m_portraits[kPortraits];
    CImageButton* m_closeButton = nullptr;
    CTextButton* m_optionButtons[kAnswers] = {};
    uint8_t m_layoutPending[kAnswers] = {};
    int32_t m_optionCount = 0;
    int32_t m_chosen = 0;
    CScrollBar* m_scrollBar = nullptr;
    CPicture m_top, m_bottom, m_medium;   // the back picture is CGameWindow::m_background
    int32_t m_rightClickKeepsOpen = 0;

    // The window the buttons act on (there is one, in the game screen's slot).
    static CTalkWnd* s_window;

private:
    void OnShow(bool open) override;
    void PressAnswer(int index, WPARAM wParam, LPARAM lParam);
    void LayoutAnswers();
    void ClearPortraits();
    static void OnClose();
    static void OnAnswer();
};
