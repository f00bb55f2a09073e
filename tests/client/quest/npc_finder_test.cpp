// The NPC finder: its outline loader over complemented files (the generated game folder's and
// small fixtures of its edge cases), the game screen's finder button, the row clicks that fold,
// scroll and walk, and the search over both outlines.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/actor/hero.h"
#include "client/game/win_game.h"
#include "client/quest/find_tree.h"
#include "client/quest/npc_find_wnd.h"
#include "client/ui/edit_box.h"
#include "client/ui/list_box.h"
#include "client/ui/notice_popup.h"
#include "client/ui/scroll_bar.h"
#include "platform/engine/canvas.h"
#include "tests/client/quest/quest_fixture.h"
#include "tests/support/walk_target.h"

namespace {

class NpcFinder : public QuestFolderTest {
protected:
    static CNpcFindWnd& Open(const char* map) {
        std::snprintf(g_hero->m_mapName, sizeof g_hero->m_mapName, "%s", map);
        CWinGame::OnFindNpcButton();
        return *g_winGame->m_npcFindWnd;
    }
    static LPARAM At(const CWidget& w, int x, int y) { return LPARAM((w.m_x + x) | ((w.m_y + y) << 16)); }
    // A point on row r (from the first shown row) of the outline.
    static LPARAM Row(const CNpcFindWnd& w, int r) {
        return At(w, CNpcFindWnd::kTreeX + 30, CNpcFindWnd::kTreeY + r * CFindTree::kRowHeight + 5);
    }
    static std::vector<std::string> Shown(CFindNode& node) {
        std::vector<std::string> out{node.text};
        if (node.expanded)
            for (auto& child : node.children)
                for (const std::string& s : Shown(*child)) out.push_back(s);
        return out;
    }
};

TEST_F(NpcFinder, OpeningUnfoldsTheHerosMapAndAnEntryWalksToItsPosition) {
    CNpcFindWnd& w = Open("Meadow");
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(Shown(w.m_npcTree->m_root),
              (std::vector<std::string>{"NPC list", "Plains", "Meadow", "Smith", "Elder Wolfe", "Herbalist", "Fisher",
                                        "Riverside", "Mountains"}));
    EXPECT_EQ(Shown(w.m_portalTree->m_root),
              (std::vector<std::string>{"Portals", "Plains", "Meadow", "To Riverside", "To Highpass", "Mountains"}));
    // "Smith(080,046,044)" shows as Smith and walks to map 80, cell (46, 44).
    w.OnLButtonDown(0, Row(w, 3));
    EXPECT_EQ(WalkTarget(), std::make_tuple(80, 46, 44));
    EXPECT_EQ(w.m_npcTree->m_selectedRow, 4);
    // An entry without a position and a group start nothing.
    g_winGame->m_worldMapWnd->m_targetMap = -1;
    w.OnLButtonDown(0, Row(w, 5));
    w.OnLButtonDown(0, Row(w, 7));
    EXPECT_EQ(std::get<0>(WalkTarget()), -1);
    // With the outline folded to its first row, the place the search page gives its search
    // button is the NPC page's own, where nothing is drawn: a click there searches nothing, a
    // right click closes the finder as anywhere else on it.
    w.OnLButtonDown(0, Row(w, 0));
    ASSERT_EQ(w.m_npcTree->m_contentHeight, CFindTree::kRowHeight);
    w.m_searchBox->SetText("Dragon");
    const LPARAM hiddenSearch = At(w, 70 + 10, 94 + 12);
    auto notice = [] { return std::string(g_winGame->m_noticePopup ? g_winGame->m_noticePopup->m_text : ""); };
    const std::string before = notice();
    g_winGame->OnLButtonDown(0, hiddenSearch);
    g_winGame->OnLButtonUp(0, hiddenSearch);
    EXPECT_EQ(notice(), before);   // no "NPC not found!" from a search of "Dragon"
    g_winGame->OnRButtonDown(0, hiddenSearch);
    EXPECT_FALSE(w.IsOpen());
    // Another map: only its group is open.
    Open("Highpass");
    EXPECT_EQ(Shown(w.m_npcTree->m_root).size(), 3u + 1u + 15u + 1u);
}

TEST_F(NpcFinder, AGroupClickUnfoldsAndScrollsOneRowOnceTheContentPassesTheTree) {
    CNpcFindWnd& w = Open("Meadow");
    ASSERT_EQ(w.m_npcTree->m_contentHeight, 9 * CFindTree::kRowHeight);
    // Mountains (row 8) opens: eleven rows, still inside 290 pixels: no scrolling.
    w.OnLButtonDown(0, Row(w, 8));
    EXPECT_EQ(w.m_npcScrollBar->GetPosition(), 0);
    // Highpass (row 9) opens its 15 guards: 26 rows pass 290 pixels, and the bar moves one on.
    w.OnLButtonDown(0, Row(w, 9));
    EXPECT_EQ(w.m_npcTree->m_contentHeight, 26 * CFindTree::kRowHeight);
    EXPECT_EQ(w.m_npcScrollBar->GetCount(), (26 * CFindTree::kRowHeight - CFindTree::kHeight) / CFindTree::kRowHeight + 1);
    EXPECT_EQ(w.m_npcScrollBar->GetPosition(), 1);
    EXPECT_EQ(w.m_npcTree->m_scrollRow, 1);
    WCanvas canvas(800, 600);
    w.Draw(canvas);
}

TEST_F(NpcFinder, ASearchListsTwentyHitsNpcsFirstAndAHitWalks) {
    CNpcFindWnd& w = Open("Meadow");
    w.OnLButtonDown(0, At(w, 28 + 2 * 44 + 5, 55));
    ASSERT_EQ(w.m_page, CNpcFindWnd::kSearchPage);
    w.FindEntries("Guard");
    ASSERT_EQ(w.m_hitList->GetRowCount(), 20);
    EXPECT_STREQ(w.m_hitList->GetCellText(0, 0), "Highpass:Guard 01");
    EXPECT_STREQ(w.m_hitList->GetCellText(14, 0), "Highpass:Guard 15");
    EXPECT_STREQ(w.m_hitList->GetCellText(19, 0), "Highpass:Guard gate 5");
    EXPECT_EQ(w.m_hits[19].map, 80);
    EXPECT_EQ(w.m_hitScrollBar->GetCount(), 20);
    // The first hit row walks to its guard.
    w.OnLButtonDown(0, At(w, 30, 127 + 3));
    EXPECT_EQ(WalkTarget(), std::make_tuple(80, 13, 21));
    // No hit: the notice; the old hits are gone.
    w.FindEntries("Dragon");
    EXPECT_EQ(w.m_hitList->GetRowCount(), 0);
    EXPECT_STREQ(g_winGame->m_noticePopup->m_text, "NPC not found!");
    EXPECT_EQ(w.m_hits[0].map, -1);
    // Typed into the box (Enter there searches nothing) and searched with the button.
    w.OnLButtonDown(0, At(w, 33 + 5, 76 + 5));
    ASSERT_EQ(w.m_searchBox->m_focused, 1);
    for (const char c : std::string("Smith\r")) w.m_searchBox->OnChar(c, 0);
    EXPECT_STREQ(w.m_searchBox->m_text, "Smith");
    EXPECT_EQ(w.m_hitList->GetRowCount(), 0);
    w.OnLButtonDown(0, At(w, 70 + 10, 94 + 5));
    ASSERT_EQ(w.m_hitList->GetRowCount(), 1);
    EXPECT_STREQ(w.m_hitList->GetCellText(0, 0), "Meadow:Smith");
    // A right click closes.
    w.OnRButtonDown(0, At(w, 100, 300));
    EXPECT_FALSE(w.IsOpen());
}

TEST_F(NpcFinder, TheLoaderKeepsItsLimitsOnOddFiles) {
    CFindTree tree(nullptr, nullptr, nullptr);
    // No character before the first LF: an empty root title; an entry shorter than 13 that
    // ends in ")" keeps its text and has no position; a broken position loses its 13
    // characters; a long text is cut; ".tcb" names drop their extension when shown.
    tree.Load("\n\tG\n\t\tM\n\t\t\t#Ann(1,2,3)\r\n\t\t\t#Bob the smith(1,2,3,4,5)\r\n\t\t\t#" + std::string(150, 'x') +
              "(080,001,002)\r\n\t\t\t#pic.tcb\r\n");
    EXPECT_EQ(tree.m_root.text, "");
    ASSERT_EQ(tree.m_root.children.size(), 1u);
    CFindNode& map = *tree.m_root.children[0]->children[0];
    ASSERT_EQ(map.children.size(), 4u);
    EXPECT_EQ(map.children[0]->text, "Ann(1,2,3)");
    EXPECT_FALSE(map.children[0]->HasPosition());
    EXPECT_EQ(map.children[1]->text, "Bob the smi");
    EXPECT_FALSE(map.children[1]->HasPosition());
    EXPECT_EQ(map.children[2]->text, std::string(99, 'x'));
    EXPECT_EQ(map.children[2]->map, 80);
    EXPECT_EQ(CFindTree::ShownText(*map.children[3]), "pic");

    // Nesting deeper than 32 levels is read at level 32, without recursing further.
    std::string deep = "Root\r\n";
    for (int d = 1; d <= 200; ++d) deep += std::string(size_t(d), '\t') + "g\r\n";
    tree.Load(deep);
    int depth = 0;
    for (CFindNode* n = &tree.m_root; !n->children.empty(); n = n->children[0].get()) ++depth;
    EXPECT_EQ(depth, CFindTree::kMaxDepth);

    // A missing file: only an empty root.
    CFindTree missing("Find/none.dat", nullptr, nullptr);
    EXPECT_EQ(missing.m_root.text, "");
    EXPECT_TRUE(missing.m_root.children.empty());
}

}  // namespace
