#pragma once
// The guide book: four tabs of short text pages that the server sends (record 166), paged with
// next and previous, a level field whose button asks the server for the book of that level, and
// a bonus button that asks for the bonus draw and closes a lottery wheel that has landed. Page
// texts may hold map links that walk there.
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CEditBox;
class CRecordReader;
class CScrollBar;
class CTextBox;

class CBookWnd : public CGameWindow {
public:
    static constexpr int kTabs = 4;
    static constexpr int kPageSize = 300;        // a page with its terminator
    static constexpr size_t kTextMax = 5119;     // of a record 166/8 text
    static constexpr int kLevelMax = 150;
    static constexpr int kCursorOverLink = 43;
    // Record 166's sub-types the window acts on.
    enum SubType { kClose = 0, kOpen = 1, kNotice = 6, kPages = 8 };

    CBookWnd(void* instance, int x, int y, int width, int height);
    ~CBookWnd() override;

    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int key, LPARAM keyData) override;
    // Closed; the view, the stored values, the level and the page indexes emptied.
    int Reset(int value) override;

    // Record 166 from its sub-type byte (the short form's byte 2, the long form's byte 5).
    void OnMessage(const CRecordReader& payload);
    // Page n of the current tab into the view (n outside the tab's pages is ignored).
    void ShowPage(int n);
    // A tab label clicked: that tab's page at its index, or an empty view.
    void SelectTab(int tab);
    // The level typed into the field (a field without digits keeps the level); editing ends.
    void TakeLevel();

    CPicture m_backs[kTabs];
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_levelButton = nullptr;
    CImageButton* m_bonusButton = nullptr;
    CImageButton* m_nextButton = nullptr;
    CImageButton* m_prevButton = nullptr;
    CEditBox* m_levelBox = nullptr;
    CScrollBar* m_scrollBar = nullptr;
    CTextBox* m_textBox = nullptr;
    int32_t m_noticeValues[2] = {};   // record 166/6, kept
    int32_t m_level = 0;
    int32_t m_mode = 0;
    int32_t m_pageIndex[kTabs] = {};
    std::vector<std::string> m_pages[kTabs];
    int32_t m_tab = 0;

    static CBookWnd* s_window;

private:
    void OnShow(bool open) override;
    // The view emptied and `text` (null: nothing) put in from its first line.
    void ShowText(const char* text);
    bool LevelBoxFocused() const;
    static void OnCloseClick();
    static void OnNextClick();
    static void OnPrevClick();
    static void OnLevelClick();
    static void OnBonusClick();
    static void OnLevelEnter(const char* line);
};
