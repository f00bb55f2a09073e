// The NPC finder's outline files as the game folder stores them (every byte complemented): the
// input is written as a file and read by the outline loader, every row is clicked or hovered,
// the groups are unfolded by the first line's name, and the finder searches both outlines.
#include <cstdint>
#include <cstdio>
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
    const std::string path = fuzz_support::ScratchFolder("tovarin-fuzz-find") + "/npc.dat";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CNpcFindWnd* w = Window<CNpcFindWnd>();
    w->m_npcTree = std::make_unique<CFindTree>(path.c_str(), &w->m_foldIcons, &w->m_selPicture);
    CFindTree& tree = *w->m_npcTree;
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
    return 0;
}
