// The NPC finder's outline files as the game folder stores them (every byte complemented): the
// input, complemented back as the file reader does, is read by the outline loader, every row is
// clicked or hovered, the groups are unfolded by the first line's name, and the finder searches
// both outlines. The file reader itself is left out: writing a file per input cost most of a
// run. Each input ends with the tree and the hit list gone, so that it frees what it made.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/quest/find_tree.h"
#include "client/quest/npc_find_wnd.h"
#include "client/ui/list_box.h"
#include "fuzz/fuzz_window.h"

using fuzz_support::Check;
using fuzz_support::Window;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) text[i] = char(~data[i]);
    CNpcFindWnd* w = Window<CNpcFindWnd>();
    w->m_npcTree = std::make_unique<CFindTree>(nullptr, &w->m_foldIcons, &w->m_selPicture);
    CFindTree& tree = *w->m_npcTree;
    tree.Load(text);
    Check(tree.m_root.text.size() <= CFindTree::kTextMax);
    // The first line's text (complemented back) names the group to unfold and the search.
    std::string first;
    for (size_t i = 0; i < size && i < 40 && data[i] != uint8_t(~'\n'); ++i) first += char(~data[i]);
    w->Search(first.c_str());
    tree.Place(0, 0);
    for (int row = 0; row < 40 && row * CFindTree::kRowHeight <= tree.m_contentHeight; ++row) {
        CFindNode* node = nullptr;
        tree.RowAt(5, row * CFindTree::kRowHeight + 2, row % 2 == 0, &node);
        if (node) Check(node->text.size() <= CFindTree::kTextMax);
        tree.UpdateContentHeight();
    }
    for (const char* pattern : {first.c_str(), "a"}) {
        w->FindEntries(pattern);
        Check(w->m_hitList->GetRowCount() <= CNpcFindWnd::kHits);
        for (int r = 0; r < w->m_hitList->GetRowCount(); ++r)
            Check(std::strlen(w->m_hitList->GetCellText(r, 0)) <= CNpcFindWnd::kHitTextMax);
    }
    w->m_npcTree.reset();
    w->m_hitList->Clear();
    return 0;
}
