/*
 * Runs the help window: a topic tree and a page view side by side, each with its own scroll bar,
 * where picking a topic or a page link loads another page and a map link starts a walk. Page text,
 * title and link records live in the tree's data object, shared by loading, layout and drawing.
 * After a load, LayoutPage must break the new text into lines before it is drawn. Drawing then
 * records where the links landed, and the mouse handlers test the pointer against those
 * rectangles, so a link can be hit only once a frame has shown it.
 */
#include "client/quest/help_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/game/map_walk.h"
#include "client/game/win_game.h"
#include "client/shell/language_text.h"
#include "client/ui/complemented_file.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"
#include "platform/engine/file.h"

namespace {

constexpr const char* kHelpPack = "help.dat";
constexpr size_t kNameLimit = 255;

// Copies the text with its terminator, so a 256-byte buffer takes at most 255 characters. Null
// text gives an empty title.
void CopyTitle(char* out, size_t size, const char* text) {
    // A title that does not fit is not shown at all.
    if (!text || std::strlen(text) >= size) {
        out[0] = 0;
        return;
    }
    std::memcpy(out, text, std::strlen(text) + 1);
}

void CloseHelp() {
    if (g_winGame && g_winGame->m_helpWnd) g_winGame->m_helpWnd->Show(false);
}

// The window arrives as an untyped pointer and is read back as a CWidget before the downcast,
// because a base and its derived object need not share an address.
int TreeBarMoved(void* window, int position, int) {
    auto* self = static_cast<CHelpWnd*>(static_cast<CWidget*>(window));
    if (self && self->m_data) self->m_data->SetTopRow(position);
    return 0;
}

int TextBarMoved(void* window, int position, int) {
    auto* self = static_cast<CHelpWnd*>(static_cast<CWidget*>(window));
    if (self && self->m_view) self->m_view->SetFirstLine(position);
    return 0;
}

}  // namespace

// Turns a topic or link name into a relative file path. Refused are null and empty names, a
// leading slash or backslash, a drive letter and any path part that is exactly "..", so "a/../b"
// fails while "a..b" passes. On false, *file is left untouched.
bool HelpPageFile(const char* name, std::string* file) {
    if (!name) return false;
    const std::string n = name;
    if (n.empty() || n[0] == '/' || n[0] == '\\' || (n.size() >= 2 && n[1] == ':')) return false;
    size_t start = 0;
    // The bound includes n.size() so that a trailing separator yields one last empty part; the
    // step past it then ends the loop.
    while (start <= n.size()) {
        size_t end = n.find_first_of("/\\", start);
        if (end == std::string::npos) end = n.size();
        if (n.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    const size_t len = n.size();
    const bool named = len >= 4 && (n[len - 4] == '.' || n[len - 3] == 't');
    *file = named ? n : n + ".dat";
    return true;
}

// The two menu packs are open only while the pictures and bars load. The help pack stays open
// until the destructor, since pages are read on later clicks. m_data receives the addresses of
// m_icons and m_highlight, so both must stay alive as long as it uses them.
CHelpWnd::CHelpWnd(void*, int, int, int, int) {
    WFile::OpenDataFile("menu/help.dat");
    WFile::OpenDataFile("menu/share.dat");
    WFile::OpenDataFile(kHelpPack);
    m_hfont = CreateFontA(15, 7, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    if (m_hfont) m_font.Create(m_hfont, 0, 1024);
    LoadBackground("menu/help/back.tcb");
    m_highlight.LoadTcb("menu/help/sel.tcb");
    CentreInGameArea();
    char tooltip[100];
    std::snprintf(tooltip, sizeof tooltip, "%s", LanguageLine(kLineClose));
    AddButton(332, 16, "menu/share/close.tca", nullptr, CloseHelp, DisplayText(tooltip));
    m_icons.LoadTca("menu/help/+-.tca");
    m_data = std::make_unique<CHelpData>("help", kTreeX, kTreeY, kTreeW, kTreeH, &m_icons, &m_highlight);
    m_data->ResetSelection();
    m_treeBar = new CScrollBar(this, 130, 47, 12, 339, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_treeBar->SetChangeCallback(TreeBarMoved, 0);
    m_treeBar->SetCount(0);
    m_treeBar->SetPosition(0);
    m_view = std::make_unique<CHelpTextView>(0, 0, kTextW, kTextH);
    LoadHyperlinks("help/hyperlink.dat");
    m_textBar = new CScrollBar(this, 361, 76, 12, 310, "menu/share/scroll.tca", kScrollVertical, nullptr);
    m_textBar->SetChangeCallback(TextBarMoved, 0);
    m_textBar->SetCount(0);
    m_textBar->SetPosition(0);
    WFile::CloseDataFile("menu/help.dat");
    WFile::CloseDataFile("menu/share.dat");
    Reset(0);
}

CHelpWnd::~CHelpWnd() {
    WFile::CloseDataFile(kHelpPack);
    delete m_treeBar;
    delete m_textBar;
    // The engine font was created from the GDI handle, so it goes first and the handle after it.
    m_font.Destroy();
    if (m_hfont) DeleteObject(m_hfont);
}

int CHelpWnd::Reset(int) {
    m_open = 0;
    return 1;
}

// Replaces the whole list. It is cleared before the checks, so a path of 100 characters or more,
// or a file that cannot be read, leaves it empty.
void CHelpWnd::LoadHyperlinks(const char* path) {
    m_hyperlinks.clear();
    if (!path || std::strlen(path) >= 100) return;
    std::string text;
    if (!ReadComplementedFile(path, &text)) return;
    for (HelpEntry& e : ParseHelpEntries(text)) {
        // An over-long name or file ends the list; the entries before it stay.
        if (e.name.size() > CHelpHyperlink::kNameMax || e.value.size() > CHelpHyperlink::kFileMax) return;
        m_hyperlinks.push_back({std::move(e.name), std::move(e.value)});
    }
}

// Names must match exactly, and the first of several equal names wins. The returned pointer
// belongs to the list and dies when the list is reloaded.
const char* CHelpWnd::FindHyperlink(const char* name) const {
    if (!name) return nullptr;
    for (const CHelpHyperlink& h : m_hyperlinks)
        if (h.name == name) return h.file.c_str();
    return nullptr;
}

// Lays out the current page and fits the text bar to it. A negative position leaves the bar where
// it is.
void CHelpWnd::LayoutPage(int position) {
    const int last = m_view->Layout(m_data->m_pageText, &m_font, m_data->m_links, CHelpData::kLinkRecords);
    if (last > kVisibleLines) {
        // last is an index, so the page has last + 1 lines. With last equal to kVisibleLines one
        // line is hidden and the count is 1; five lines more make it 6.
        m_textBar->SetCount(last - (kVisibleLines - 1));
        if (position >= 0) m_textBar->SetPosition(position);
    } else {
        m_textBar->SetCount(0);
    }
    // The view follows the bar (the bar reports changes only when its thumb moves).
    m_view->SetFirstLine(m_textBar->GetPosition());
}

// The "no page" title and empty text are set first, so a refused name shows them. A name that
// passes but whose file does not open keeps the caller's title and returns 0.
int CHelpWnd::ShowTopic(const char* name, const char* title) {
    CopyTitle(m_data->m_pageTitle, sizeof m_data->m_pageTitle, LanguageLine(kLineNoPage));
    m_data->m_pageText[0] = 0;
    std::string file;
    if (!name || std::strlen(name) > kNameLimit || !HelpPageFile(name, &file)) {
        LayoutPage(-1);
        return 0;
    }
    CopyTitle(m_data->m_pageTitle, sizeof m_data->m_pageTitle, title);
    const bool read = m_data->LoadPage(file.c_str());
    m_textBar->SetPosition(0);
    LayoutPage(-1);
    return read ? 1 : 0;
}

// The tree works in the same coordinates as the raw mouse position, and the window can be dragged,
// so its origin is refreshed before every click, hover and draw.
void CHelpWnd::PlaceTree() {
    m_data->m_x = m_x + kTreeX;
    m_data->m_y = m_y + kTreeY;
}

const CHelpLink* CHelpWnd::LinkAt(int rx, int ry) const {
    for (const CHelpLink& link : m_data->m_links)
        if (link.Contains(rx - kTextX, ry - kTextY)) return &link;
    return nullptr;
}

// Done means the click is used up and the page unchanged, Page means new text is loaded and the
// caller must lay it out, and None lets the click go on as if no link were there.
CHelpWnd::LinkResult CHelpWnd::FollowLinkAt(int rx, int ry) {
    const CHelpLink* link = LinkAt(rx, ry);
    if (!link) return LinkResult::None;
    if (std::strlen(link->target) > kNameLimit) return LinkResult::Done;
    if (link->target[0] == '(') {
        int map = 0, x = 0, y = 0;
        // "(3, 120, 45)" gives map 3, x 120, y 45. A target that yields fewer than three numbers
        // starts no walk but still uses up the click.
        if (std::sscanf(link->target, "(%d, %d, %d)", &map, &x, &y) == 3) WalkToMapPosition(map, x, y);
        return LinkResult::Done;
    }
    std::string file;
    // A target outside the game folder leaves the page as it was.
    if (!HelpPageFile(link->target, &file)) return LinkResult::None;
    const std::string label = link->label;
    CopyTitle(m_data->m_pageTitle, sizeof m_data->m_pageTitle, label.c_str());
    m_data->LoadPage(file.c_str());
    return LinkResult::Page;
}

int CHelpWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // The tree and the page keep the rows they show: a click neither scrolls the rows under the
    // pointer nor the text it lands on.
    const int treePosition = m_data->m_topRow;
    int textPosition = m_view->FirstLine();
    PlaceTree();
    if (m_treeBar->OnLButtonDown(wParam, lParam) || m_textBar->OnLButtonDown(wParam, lParam)) return 1;
    const int rx = LocalX(lParam), ry = LocalY(lParam);
    if (m_data->ClickAt(MouseX(lParam), MouseY(lParam))) {
        if (m_data->ContentHeight() > kTreeH) {
            // One step for each row or part of a row that does not fit. With a tree height of 329,
            // 20 rows are 340 high and give 11 / 17 + 1 = 1, and 21 rows give 28 / 17 + 1 = 2.
            // ContentHeight in the condition has just refreshed m_contentHeight.
            m_treeBar->SetCount((m_data->m_contentHeight - kTreeH) / CHelpData::kRowHeight + 1);
            m_treeBar->SetPosition(treePosition);
        } else {
            // Everything fits again: the tree shows from its first row, not scrolled past its end.
            m_treeBar->SetCount(0);
            m_treeBar->SetPosition(0);
        }
        m_textBar->SetPosition(0);
        m_textBar->SetCount(0);
        textPosition = 0;
    } else {
        switch (FollowLinkAt(rx, ry)) {
        case LinkResult::Done: return 1;
        case LinkResult::Page: m_textBar->SetPosition(0); textPosition = -1; break;
        case LinkResult::None: break;
        }
    }
    // Reached even by clicks that hit neither tree nor link. The position saved on entry restores
    // the scroll that Layout resets; after a followed link it is -1, as the bar has already been
    // moved to the top.
    LayoutPage(textPosition);
    if (CImageButton* b = ButtonAt(rx, ry)) {
        PressButton(b, wParam, lParam);
        return 1;
    }
    BeginDrag();
    return 1;
}

int CHelpWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    // Both bars get the release, whichever was pressed.
    m_treeBar->OnLButtonUp(wParam, lParam);
    m_textBar->OnLButtonUp(wParam, lParam);
    return 1;
}

int CHelpWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (m_treeBar->OnMouseMove(wParam, lParam) || m_textBar->OnMouseMove(wParam, lParam)) return 1;
    const int rx = LocalX(lParam), ry = LocalY(lParam);
    if (CImageButton* b = ButtonAt(rx, ry)) {
        HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    if (LinkAt(rx, ry)) {
        if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->SetMode(kCursorOverLink, nullptr);
        // Returning here keeps the link cursor, which the call below could cancel.
        return 1;
    }
    CancelCursorModeUnlessKept();
    PlaceTree();
    m_data->HoverAt(MouseX(lParam), MouseY(lParam));
    return 1;
}

void CHelpWnd::Draw(WCanvas& canvas) {
    CMainWindowText* text = MainWindowText();
    // Centres the title in a 243-pixel span starting 73 pixels in, counting 7 pixels a character:
    // ten characters take 70, leaving (243 - 70) / 2 = 86 on the left.
    const int titleX = m_x + 73 + (243 - 7 * static_cast<int>(std::strlen(kTitle))) / 2;
    if (text) text->DrawPlainText(titleX, m_y + 18, kTitle, 0xFFFFFF);
    PlaceTree();
    m_data->Draw(canvas);
    m_treeBar->Render(canvas);
    // The page is converted on a copy of its own size: the ring's short copies would cut it
    // and put the layout's line offsets out of step.
    char page[CHelpData::kPageSize];
    std::memcpy(page, m_data->m_pageText, sizeof page);
    ConvertTextInPlace(page);
    // Besides drawing, this fills the link rectangles that LinkAt reads, so it must get the same
    // records LayoutPage filled.
    m_view->Draw(canvas, page, m_data->m_links, CHelpData::kLinkRecords, m_x + kTextX, m_y + kTextY,
                 &m_font, 0xFFFFFF);
    m_textBar->Render(canvas);
    if (text) {
        char title[CHelpData::kTitleSize];
        std::memcpy(title, m_data->m_pageTitle, sizeof title);
        const char* shown = DisplayText(title);
        // The title is drawn twice, one pixel apart in two colours, which gives the letters an
        // edge.
        text->DrawTextWrapped(m_x + kPageTitleX, m_y + kPageTitleY, shown, 0x800000, kPageTitleW, true, true, true, nullptr);
        text->DrawTextWrapped(m_x + kPageTitleX + 1, m_y + kPageTitleY + 1, shown, 0xC0C0C0, kPageTitleW, true, true, true,
                              nullptr);
    }
    DrawButtons(canvas);
    DrawBackground(canvas);
}
