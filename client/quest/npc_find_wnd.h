#pragma once
// The NPC finder: three pages, an outline of NPCs (Find/npc.dat), an outline of portals
// (Find/map.dat) and a text search over both whose hits are listed. Clicking an entry of an
// outline or a hit with a position walks there. The game screen's finder button opens it and
// unfolds the group of the map the hero is on.
#include <cstdint>
#include <memory>

#include "client/quest/find_tree.h"
#include "client/ui/animation.h"
#include "client/ui/game_window.h"
#include "client/ui/picture.h"

class CEditBox;
class CListBox;
class CScrollBar;

class CNpcFindWnd : public CGameWindow {
public:
    static constexpr int kHits = 20;
    static constexpr int kPages = 3;
    static constexpr int kTreeX = 21, kTreeY = 85;
    static constexpr int kCursorOverLink = 43;
    static constexpr size_t kHitTextMax = 99;
    static constexpr const char* kNotFound = "NPC not found!";
    enum Page { kNpcPage = 0, kPortalPage = 1, kSearchPage = 2 };

    struct Hit {
        int32_t map = -1, x = -1, y = -1;
    };

    CNpcFindWnd(void* instance, int x, int y, int width, int height);
    ~CNpcFindWnd() override;

    using CGameWindow::Show;
    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    // Only closes: the page, the trees and the hits stay.
    int Reset(int value) override;

    // Unfolds the second-level group named exactly `mapName` (and its first-level group) in
    // both outlines and folds every other group.
    void Search(const char* mapName);
    // Lists the first 20 entries whose text holds `pattern` (NPCs before portals); none shows
    // "NPC not found!". An empty pattern does nothing.
    void FindEntries(const char* pattern);

    CPicture m_backs[kPages];
    CPicture m_selPicture;
    CAnimation m_foldIcons;
    CImageButton* m_closeButton = nullptr;
    CImageButton* m_searchButton = nullptr;
    Hit m_hits[kHits];
    CScrollBar* m_npcScrollBar = nullptr;
    CScrollBar* m_portalScrollBar = nullptr;
    CScrollBar* m_hitScrollBar = nullptr;
    CEditBox* m_searchBox = nullptr;
    std::unique_ptr<CFindTree> m_npcTree;
    std::unique_ptr<CFindTree> m_portalTree;
    CListBox* m_hitList = nullptr;
    int32_t m_page = kNpcPage;

    static CNpcFindWnd* s_window;

private:
    // A left press on an outline page: the row search, and the bar one row further when the
    // content passes the tree's height. True when the tree was hit.
    bool ClickTree(CFindTree& tree, CScrollBar& bar, int px, int py);
    // The button drawn under a window point: the search button only on the search page.
    CImageButton* ShownButtonAt(int x, int y) const;
    // Hovering an outline: the row under the mouse marked, the cursor's link mode over an
    // entry with a position. True when the point lies on the tree.
    bool HoverTree(CFindTree& tree, int px, int py);
    static void OnCloseClick();
    static void OnSearchClick();
};
