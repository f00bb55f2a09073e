#pragma once
// The find-friend window: filters the player's own friends by sex, class text and level and
// lists the names that match. It sends nothing; it reads the friend panel's entries. The results
// keep each friend's id and name, never a pointer into the panel, so a friend the server removes
// meanwhile is never read; a new search rebuilds them.
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/game_window.h"

class CEditBox;
class CListBox;
class CPopupMenu;
class CScrollBar;

class CFindFriendWnd : public CGameWindow {
public:
    static constexpr int kSexItems = 3, kTextItems = 6;
    struct Result {
        int32_t id = 0;
        std::string name;
    };

    CFindFriendWnd(void* instance, int x, int y, int width, int height);
    ~CFindFriendWnd() override;

    // Texts, menus, buttons, level box, results, chosen filters, back picture.
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Home position; filters and results cleared.
    int Reset(int value) override;

    // Filters any, level box empty, no results.
    void ClearFilters();
    void ClearResults();
    // Lists the friends (from position 1) that pass the filters.
    void Search();
    void SetSexFilter(int item);
    void SetTextFilter(int item);
    // The language line of a menu item.
    static int SexLine(int item);
    static int TextLine(int item);

    int32_t m_sexFilter = 0;
    int32_t m_textFilter = 0;
    std::vector<Result> m_results;
    CEditBox* m_levelBox = nullptr;
    CListBox* m_resultList = nullptr;
    CScrollBar* m_resultBar = nullptr;
    CPopupMenu* m_sexMenu = nullptr;
    CPopupMenu* m_textMenu = nullptr;
    CImageButton* m_searchButton = nullptr;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_sexButton = nullptr;
    CImageButton* m_textButton = nullptr;

protected:
    void OnShow(bool open) override;

private:
    bool InLevelBox(int x, int y) const;
    void OpenMenu(CPopupMenu* menu, int dx, int dy);
};
