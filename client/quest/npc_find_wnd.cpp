/*
 * Lets the player look up characters and portals in two folding trees, or search both by text, and
 * walks to the chosen place. Search unfolds a given map in both trees. FindEntries scans the same
 * trees and fills m_hits and the hit list in the same order, so a clicked row number also finds
 * its destination. m_page decides which controls are drawn and get the mouse. Buttons come after
 * the page's own controls, and a left press that nothing takes starts dragging the window. Static
 * button callbacks reach the window through s_window, while scroll bar callbacks receive it as a
 * pointer.
 */
#include "client/quest/npc_find_wnd.h"

#include <cstdio>
#include <cstring>

#include "client/game/map_walk.h"
#include "client/game/win_game.h"
#include "client/ui/button.h"
#include "client/ui/dialog_services.h"
#include "client/ui/edit_box.h"
#include "client/ui/input_focus.h"
#include "client/ui/list_box.h"
#include "client/ui/main_window_text.h"
#include "client/ui/mouse_cursor.h"
#include "client/ui/scroll_bar.h"
#include "client/ui/text_ring.h"
#include "client/ui/ui_services.h"
#include "platform/engine/canvas.h"

CNpcFindWnd* CNpcFindWnd::s_window = nullptr;

namespace {

constexpr const char* kPack = "menu/NpcFind.dat";
constexpr int kWhite = 0xFFFFFF, kLabelOn = 0xFFFF8E, kLabelOff = 0xFFB63C;
// Line numbers handed to DialogLanguageLine for the title, the search button, the close button and
// the third tab.
constexpr int kLineTitle = 450, kLineSearch = 449, kLineClose = 19, kLineSearchTab = 160;
// The two tree bars share this rectangle, which works because Draw renders just the bar of the
// current page.
constexpr int kTreeBarX = 176, kTreeBarY = 75, kTreeBarW = 12, kTreeBarH = 300;
constexpr int kHitListX = 20, kHitListY = 127, kHitListW = 142, kHitListH = 256;
constexpr int kHitBarX = 176, kHitBarY = 121, kHitBarW = 12, kHitBarH = 256;
// Used both to create the search box and to test clicks on it, so the two stay aligned.
constexpr int kBoxX = 33, kBoxY = 76, kBoxW = 140, kBoxH = 12;
// The tab strip: three labels 44 pixels apart.
constexpr int kTabLeft = 28, kTabRight = 160, kTabTop = 49, kTabBottom = 64, kTabWidth = 44;

// The pointer is read as a CWidget first, so the downcast can adjust for the base class's place in
// the object. Null stays null, which the callbacks test for.
CNpcFindWnd* Self(void* window) { return static_cast<CNpcFindWnd*>(static_cast<CWidget*>(window)); }

// Copies the bar's position into the tree's first shown row. The tree is used without a null
// check, so it must exist before the bar can move.
int NpcBarMoved(void* window, int position, int) {
    if (CNpcFindWnd* self = Self(window)) {
        self->m_npcTree->m_scrollRow = position;
        self->m_dirty = 1;
    }
    return 0;
}

int PortalBarMoved(void* window, int position, int) {
    if (CNpcFindWnd* self = Self(window)) {
        self->m_portalTree->m_scrollRow = position;
        self->m_dirty = 1;
    }
    return 0;
}

int HitBarMoved(void* window, int position, int) {
    if (CNpcFindWnd* self = Self(window)) self->m_hitList->SetTopRow(position);
    return 0;
}

// Folds every first-level group of a tree and every map group inside it, except the map group
// named `mapName`, which is unfolded with its group (that group's scan ends there).
void UnfoldMap(CFindTree& tree, const char* mapName) {
    // The root must be open for the first-level groups to show at all.
    tree.m_root.expanded = 1;
    for (auto& group : tree.m_root.children) {
        group->expanded = 0;
        for (auto& map : group->children) {
            if (map->text == mapName) {
                map->expanded = 1;
                group->expanded = 1;
                break;
            }
            map->expanded = 0;
        }
    }
}

// Call this after folding or unfolding: the height is recomputed first, then the bar takes its
// range from the tree.
void SetTreeBar(CScrollBar* bar, CFindTree& tree) {
    tree.UpdateContentHeight();
    bar->SetCount(tree.ScrollCount());
}

}  // namespace

CNpcFindWnd::CNpcFindWnd(void*, int, int, int, int) {
    CWindowPacks packs(kPack);
    // This is the same picture as m_backs[0]; Draw falls back on it if m_page is ever out of
    // range.
    LoadBackground("menu/NpcFind/back1.tcb");
    for (int p = 0; p < kPages; ++p) {
        char path[48];
        std::snprintf(path, sizeof path, "menu/NpcFind/back%d.tcb", p + 1);
        m_backs[p].LoadTcb(path);
    }
    m_selPicture.LoadTcb("menu/NpcFind/sel.tcb");
    m_foldIcons.LoadTca("menu/NpcFind/+-.tca");
    CentreInGameArea();
    m_closeButton = AddButton(145, 16, "menu/share/close.tca", nullptr, &OnCloseClick, DialogLanguageLine(kLineClose));
    m_searchBox = new CEditBox(this, kBoxX, kBoxY, kBoxW, kBoxH, 0);
    m_searchBox->m_textColour = kWhite;
    m_searchButton = AddButton(70, 94, "menu/share/newbutton.tca", DialogLanguageLine(kLineSearch), &OnSearchClick);
    // The icons and the selection picture are loaded before the trees receive their addresses.
    // Both trees share them, so they have to live as long as the trees do.
    m_npcTree = std::make_unique<CFindTree>("Find/npc.dat", &m_foldIcons, &m_selPicture);
    m_portalTree = std::make_unique<CFindTree>("Find/map.dat", &m_foldIcons, &m_selPicture);
    m_npcScrollBar = new CScrollBar(this, kTreeBarX, kTreeBarY, kTreeBarW, kTreeBarH, "menu/share/scroll.tca",
                                    kScrollVertical, nullptr);
    m_npcScrollBar->SetChangeCallback(NpcBarMoved, 0);
    m_portalScrollBar = new CScrollBar(this, kTreeBarX, kTreeBarY, kTreeBarW, kTreeBarH, "menu/share/scroll.tca",
                                       kScrollVertical, nullptr);
    m_portalScrollBar->SetChangeCallback(PortalBarMoved, 0);
    m_hitList = new CListBox(this, kHitListX, kHitListY, kHitListW, kHitListH, nullptr, 0);
    m_hitList->m_textColour = kWhite;
    m_hitScrollBar = new CScrollBar(this, kHitBarX, kHitBarY, kHitBarW, kHitBarH, "menu/share/scroll.tca",
                                    kScrollVertical, nullptr);
    m_hitScrollBar->SetChangeCallback(HitBarMoved, 0);
    // Done last, when the trees and the hit list exist, because moving a bar may run a callback
    // that uses them.
    for (CScrollBar* bar : {m_npcScrollBar, m_portalScrollBar, m_hitScrollBar}) {
        bar->SetCount(0);
        bar->SetPosition(0);
    }
    s_window = this;
    Reset(0);
}

CNpcFindWnd::~CNpcFindWnd() {
    // The pointer is cleared only if it still names this window, so a window created later keeps
    // its registration.
    if (s_window == this) s_window = nullptr;
    // Focus has to leave the search box while it still exists, or g_focusedInput would point at
    // freed memory.
    if (g_focusedInput == m_searchBox) ClearInputFocus();
    delete m_searchBox;
    delete m_npcScrollBar;
    delete m_portalScrollBar;
    delete m_hitScrollBar;
    delete m_hitList;
}

// Closes the window and ignores the argument. The page, the folds and the last search results are
// kept.
int CNpcFindWnd::Reset(int) {
    m_open = 0;
    return 1;
}

void CNpcFindWnd::Search(const char* mapName) {
    // Comparing a std::string with a null pointer is undefined, so null is replaced before
    // UnfoldMap compares names.
    const char* name = mapName ? mapName : "";
    UnfoldMap(*m_npcTree, name);
    UnfoldMap(*m_portalTree, name);
    SetTreeBar(m_npcScrollBar, *m_npcTree);
    SetTreeBar(m_portalScrollBar, *m_portalTree);
    m_dirty = 1;
}

// Matches any part of an entry's text, byte for byte and with case. An empty pattern returns early
// and leaves the previous hits in place. NPC entries come first and share the kHits limit with the
// portals, so many NPC matches can leave no room for portals.
void CNpcFindWnd::FindEntries(const char* pattern) {
    if (!pattern || !pattern[0]) return;
    for (Hit& h : m_hits) h = Hit{};
    m_hitList->Clear();
    int found = 0;
    for (CFindTree* tree : {m_npcTree.get(), m_portalTree.get()})
        for (auto& group : tree->m_root.children)
            for (auto& map : group->children)
                for (auto& entry : map->children) {
                    // This leaves just the innermost loop, but the test repeats for every later
                    // map with entries, so m_hits is never written past its end.
                    if (found == kHits) break;
                    if (entry->text.find(pattern) == std::string::npos) continue;
                    m_hits[found] = Hit{entry->map, entry->x, entry->y};
                    // A long "map:entry" text is cut to kHitTextMax bytes; the destination is kept
                    // whole in m_hits.
                    char row[kHitTextMax + 1];
                    std::snprintf(row, sizeof row, "%s:%s", map->text.c_str(), entry->text.c_str());
                    m_hitList->AddRow(row);
                    ++found;
                }
    if (found == 0 && g_dialogServices.showNotice) g_dialogServices.showNotice(kNotFound);
    m_hitScrollBar->SetCount(m_hitList->GetRowCount());
    m_dirty = 1;
}

void CNpcFindWnd::OnCloseClick() {
    if (s_window) s_window->Show(false);
}

void CNpcFindWnd::OnSearchClick() {
    if (s_window) s_window->FindEntries(s_window->m_searchBox->m_text);
}

// Submits text and controls first and the background last, the same order CNoticeWnd::Draw uses
// for its text and frame. New elements belong before the background.
void CNpcFindWnd::Draw(WCanvas& canvas) {
    if (CMainWindowText* text = MainWindowText()) {
        text->DrawPlainText(m_x + 71, m_y + 17, DialogLanguageLine(kLineTitle), kWhite);
        const char* labels[kPages] = {"NPC", "Portal", DialogLanguageLine(kLineSearchTab)};
        const int labelX[kPages] = {34, 78, 124};
        for (int p = 0; p < kPages; ++p)
            text->DrawPlainText(m_x + labelX[p], m_y + 51, labels[p], p == m_page ? kLabelOn : kLabelOff);
    }
    if (m_page == kNpcPage || m_page == kPortalPage) {
        CFindTree& tree = m_page == kNpcPage ? *m_npcTree : *m_portalTree;
        tree.Place(m_x + kTreeX, m_y + kTreeY);
        tree.Draw(canvas);
        (m_page == kNpcPage ? m_npcScrollBar : m_portalScrollBar)->Render(canvas);
    }
    // Buttons are drawn one by one so that the search button can be left out on the tree pages. A
    // new button needs its own Draw call here.
    m_closeButton->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
    if (m_page == kSearchPage) {
        m_searchButton->Draw(canvas, m_x, m_y, kWindowButtonAlpha);
        m_searchBox->DrawAt(canvas, m_x, m_y, 0);
        m_hitList->Render(canvas);
        m_hitScrollBar->Render(canvas);
    }
    DrawBackground(canvas, m_page >= 0 && m_page < kPages ? m_backs[m_page] : m_background);
}

CImageButton* CNpcFindWnd::ShownButtonAt(int x, int y) const {
    // The search button is drawn on the search page alone, and answers only there.
    CImageButton* b = ButtonAt(x, y);
    return b == m_searchButton && m_page != kSearchPage ? nullptr : b;
}

// Takes screen coordinates and returns false when no row is hit, so the caller can try other
// controls. A row without a position still uses up the click but starts no walk.
bool CNpcFindWnd::ClickTree(CFindTree& tree, CScrollBar& bar, int px, int py) {
    // The window can be dragged, so the tree is placed again before its rows are tested.
    tree.Place(m_x + kTreeX, m_y + kTreeY);
    const int before = bar.GetPosition();
    CFindNode* node = nullptr;
    if (!tree.RowAt(px, py, true, &node)) return false;
    m_dirty = 1;
    if (tree.UpdateContentHeight() > CFindTree::kHeight) {
        bar.SetCount(tree.ScrollCount());
        bar.SetPosition(before + 1);
    }
    if (node && node->HasPosition()) StartMapWalk(node->map, node->x, node->y);
    return true;
}

// Shows the link cursor over rows that a click would walk to and drops it over other rows. False
// means no row was under the pointer.
bool CNpcFindWnd::HoverTree(CFindTree& tree, int px, int py) {
    tree.Place(m_x + kTreeX, m_y + kTreeY);
    CFindNode* node = nullptr;
    if (!tree.RowAt(px, py, false, &node)) return false;
    m_dirty = 1;
    if (node && node->HasPosition()) {
        if (g_winGame && g_winGame->m_cursor) g_winGame->m_cursor->SetMode(kCursorOverLink, nullptr);
    } else {
        CancelCursorModeUnlessKept();
    }
    return true;
}

int CNpcFindWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = MouseX(lParam), py = MouseY(lParam);
    const int x = LocalX(lParam), y = LocalY(lParam);
    for (CScrollBar* bar : {m_npcScrollBar, m_portalScrollBar, m_hitScrollBar}) bar->SyncPosition();
    // Tabs are tested before the page's controls, so they work on every page. The strip is 132
    // pixels wide, three times 44: x = 100 gives (100 - 28) / 44 = 1, the Portal tab.
    if (x >= kTabLeft && x < kTabRight && y >= kTabTop && y < kTabBottom) {
        m_page = (x - kTabLeft) / kTabWidth;
        m_dirty = 1;
        return 1;
    }
    if (m_page == kNpcPage) {
        if (m_npcScrollBar->OnLButtonDown(wParam, lParam)) return 1;
        if (ClickTree(*m_npcTree, *m_npcScrollBar, px, py)) return 1;
    } else if (m_page == kPortalPage) {
        if (ClickTree(*m_portalTree, *m_portalScrollBar, px, py)) return 1;
        if (m_portalScrollBar->OnLButtonDown(wParam, lParam)) return 1;
    } else if (m_page == kSearchPage) {
        if (m_hitScrollBar->OnLButtonDown(wParam, lParam)) return 1;
        // The borders are excluded, so x from 34 to 172 and y from 77 to 87 count as inside the
        // box.
        if (x > kBoxX && x < kBoxX + kBoxW && y > kBoxY && y < kBoxY + kBoxH) {
            ClearInputFocus();
            SetInputFocus(m_searchBox, 0);
            // The box expects window coordinates here, packed with x in the low 16 bits and y
            // above: x = 50, y = 80 gives 5242930. Both are small and positive inside the box, so
            // neither spills into the other.
            m_searchBox->OnLButtonDown(wParam, LPARAM(x | (y << 16)));
            m_dirty = 1;
            return 1;
        }
        if (m_hitList->ClickRow(wParam, lParam)) {
            const int row = m_hitList->GetSelected();
            // The row number indexes m_hits directly. No selection, or a hit whose map is not
            // above 0, starts no walk, though the click is still used up.
            if (row >= 0 && row < kHits && m_hits[row].map > 0)
                StartMapWalk(m_hits[row].map, m_hits[row].x, m_hits[row].y);
            m_dirty = 1;
            return 1;
        }
    }
    if (CImageButton* b = ShownButtonAt(x, y))
        PressButton(b, wParam, lParam);
    else
        BeginDrag();
    return 1;
}

int CNpcFindWnd::OnButtonUp(WPARAM wParam, LPARAM lParam) {
    m_npcScrollBar->OnLButtonUp(wParam, lParam);
    if (CImageButton* b = ShownButtonAt(LocalX(lParam), LocalY(lParam))) b->OnRelease(wParam, lParam);
    return 1;
}

int CNpcFindWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int px = MouseX(lParam), py = MouseY(lParam);
    if (m_page == kNpcPage) {
        // The bar is asked first; if it takes the move, the rows beneath are not hovered.
        if (m_npcScrollBar->OnMouseMove(wParam, lParam) || HoverTree(*m_npcTree, px, py)) return 1;
    } else if (m_page == kPortalPage) {
        if (m_portalScrollBar->OnMouseMove(wParam, lParam) || HoverTree(*m_portalTree, px, py)) return 1;
    } else if (m_page == kSearchPage) {
        if (m_hitScrollBar->OnMouseMove(wParam, lParam)) {
            m_dirty = 1;
            return 1;
        }
        if (m_hitList->HoverRow(wParam, lParam)) {
            if (m_hitList->GetHovered() >= 0 && g_winGame && g_winGame->m_cursor)
                g_winGame->m_cursor->SetMode(kCursorOverLink, nullptr);
            m_dirty = 1;
            return 1;
        }
    }
    if (CImageButton* b = ShownButtonAt(LocalX(lParam), LocalY(lParam))) {
        HoverButton(b, m_x, m_y, wParam, lParam);
        return 1;
    }
    // Reached when neither the page's controls nor a button took the move, so a link cursor left
    // from a row is dropped.
    CancelCursorModeUnlessKept();
    return 1;
}

// A right click closes the window unless it lands on a shown button. Focus is released first, so
// typing does not go on into the hidden search box.
int CNpcFindWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ShownButtonAt(LocalX(lParam), LocalY(lParam))) return 1;
    ClearInputFocus();
    Show(false);
    return 1;
}
