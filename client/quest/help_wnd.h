#pragma once
// The help book: a window titled "Help System" with the topic tree on the left, the selected
// page on the right, a scroll bar for each, the page title over the text and a close button.
// Page links open another page or walk to a map position. Other windows open it on a page of
// their own with ShowTopic, then Show(1).
//
// Pages come from data files: a page named by a link that is an absolute path or climbs out of
// the game folder ("..") is not opened.
#include <memory>
#include <string>
#include <vector>

#include "client/quest/help_data.h"
#include "client/quest/help_text_view.h"
#include "client/ui/animation.h"
#include "client/ui/game_window.h"
#include "platform/engine/font.h"
#include "platform/engine/gdi_font.h"

class CScrollBar;

struct CHelpHyperlink {
    static constexpr size_t kNameMax = 19;
    static constexpr size_t kFileMax = 99;
    std::string name;
    std::string file;
};

class CHelpWnd : public CGameWindow {
public:
    static constexpr const char* kTitle = "Help System";
    static constexpr int kTreeX = 21, kTreeY = 56, kTreeW = 106, kTreeH = 329;
    static constexpr int kTextX = 153, kTextY = 79, kTextW = 201, kTextH = 305;
    static constexpr int kPageTitleX = 154, kPageTitleY = 45, kPageTitleW = 196;
    static constexpr int kVisibleLines = 17;
    static constexpr int kCursorOverLink = 43;
    static constexpr int kLineWalking = 43, kLineNoPage = 892, kLineClose = 19;

    CHelpWnd(void* instance, int x, int y, int width, int height);
    ~CHelpWnd() override;

    void Draw(WCanvas& canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int, LPARAM) override { return 1; }
    int Reset(int value) override;

    // Shows page `name` ("help\0023.dat", or a name to which ".dat" is added) under `title`;
    // 1 when the page was read. A null name leaves language line 892 over an empty page. It does
    // not open the window.
    int ShowTopic(const char* name, const char* title);
    // The page file of the hyperlink named exactly `name`, or null.
    const char* FindHyperlink(const char* name) const;
    void LoadHyperlinks(const char* path);
    // Lays the page out again and sets the text scroll bar's count (and, with `position` >= 0,
    // that position) from the last line.
    void LayoutPage(int position);

    CPicture m_highlight;
    CAnimation m_icons;
    CScrollBar* m_treeBar = nullptr;
    CScrollBar* m_textBar = nullptr;
    std::unique_ptr<CHelpData> m_data;
    std::unique_ptr<CHelpTextView> m_view;
    std::vector<CHelpHyperlink> m_hyperlinks;
    HFONT m_hfont = nullptr;
    WFont m_font;

private:
    // Follows the link record under the window-relative point; true when a page was loaded or a
    // link was followed in a way that ends the click.
    enum class LinkResult { None, Page, Done };
    LinkResult FollowLinkAt(int rx, int ry);
    const CHelpLink* LinkAt(int rx, int ry) const;
    void PlaceTree();
};

// The page file for a name: unchanged when it ends like "x.dat" (a "." fourth from the end or a
// "t" third from the end), else with ".dat" added. False (nothing written) for a name that is an
// absolute path or has a ".." component, which a page must not reach.
bool HelpPageFile(const char* name, std::string* file);
