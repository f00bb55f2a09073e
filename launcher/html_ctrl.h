#pragma once
// The announcement page: a reduced HTML view that stands in the dialog's page area. It fetches
// a page, shows its text (headings, paragraphs, line breaks, list items) and its links, and
// follows a clicked link; "app:" links are the launcher's own and never navigate.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "launcher/dib.h"

// One laid-out run of text on a line of the view.
struct HtmlRun {
    std::string text;  // GBK
    int x = 0, y = 0, width = 0;
    int link = -1;     // index into the page's links, -1 for plain text
};

struct HtmlPage {
    std::vector<HtmlRun> runs;
    std::vector<std::string> links;  // absolute addresses
    int height = 0;
};

// Parses HTML bytes (relative links resolved against `base`) and lays the text out in the width.
HtmlPage LayoutHtml(const std::string& html, const std::string& base, int width);

class CHtmlCtrl {
public:
    CHtmlCtrl() = default;
    ~CHtmlCtrl();
    // Takes the place of the placeholder: the view's rectangle in the dialog. False for an
    // empty rectangle.
    bool ReplaceStatic(int x, int y, int width, int height);
    // Starts loading the address (on a worker thread). "app:" addresses go to OnAppLink. A page
    // that cannot be fetched is asked for again a few times, a little later each time, while
    // the view says that the announcement could not be loaded.
    void Navigate(const std::string& url);
    // Handles an address as a click on a link would: true when it was cancelled ("app:").
    bool OnBeforeNavigate(const std::string& url);
    void OnAppLink(const std::string&) {}
    // A left press inside the view follows the link under it. True when the press was inside.
    bool OnLButtonDown(int x, int y);
    // Right presses are swallowed (no context menu). True when inside.
    bool OnRButtonDown(int x, int y) { return Contains(x, y); }
    bool Contains(int x, int y) const {
        return m_created && x >= m_x && y >= m_y && x < m_x + m_width && y < m_y + m_height;
    }
    // The mouse wheel scrolls a page taller than the view (delta in steps of 120, positive up).
    // True when the pointer was inside.
    bool OnMouseWheel(int x, int y, int delta);
    int ScrollOffset() const { return m_scroll; }
    void Draw(CDib& target);
    // Stops loading and forgets the page.
    void Destroy();
    bool Created() const { return m_created; }
    // Called (on any thread) whenever the view has something new to show.
    void SetChangeHook(std::function<void()> hook);
    // What the view says in place of a page that could not be loaded; empty when nothing.
    std::string Notice();
    // The page shown now (a copy), for tests.
    HtmlPage Page();
    std::string Address();
    // Waits up to `ms` for a started load to finish; true when none is pending.
    bool WaitLoaded(uint32_t ms);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    bool m_created = false;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_scroll = 0;
};
