#pragma once
// The tutorial history window: the tutorial tips already read, one at a time, with up and down
// buttons and the place in the list ("2 \ 5"). It reads menu/tutorial/history/history.dat when
// it is made and on every reset; the tutorial guide adds each tip it closes.
//
// Only the tutorial guide opens it, and nothing makes the guide yet.
#include <cstdint>
#include <vector>

#include "client/quest/tutorial_guide.h"
#include "client/ui/game_window.h"

class CScrollBar;
class CTextBox;

class CTutorialHistoryWnd : public CGameWindow {
public:
    CTutorialHistoryWnd(void* instance, int x, int y, int width, int height);
    ~CTutorialHistoryWnd() override;

    // Drops the entries and reads history.dat again; the last entry is shown.
    int Reset(int value) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM, LPARAM) override { return 1; }
    int OnKeyDown(int, LPARAM) override { return 1; }
    void Draw(WCanvas& canvas) override;

    void AddEntry(const TutorialTip& tip);
    // Forgets every entry (the tutorial starts over).
    void Clear();
    void ShowEntry(int index);
    // The label under the text: "current \ count".
    void FormatLabel(char* out, size_t size) const;

    static void OnUpClick();
    static void OnDownClick();
    static void OnCloseClick();

    CImageButton* m_upButton = nullptr;
    CImageButton* m_downButton = nullptr;
    CImageButton* m_closeButton = nullptr;
    CTextBox* m_textBox = nullptr;
    CScrollBar* m_scrollBar = nullptr;
    std::vector<TutorialTip> m_entries;
    int32_t m_current = -1;
};
