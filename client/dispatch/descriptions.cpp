// Description records: texts that belong to entries of several windows at once. Both the
// short and the long forms of these records end here.
#include <cstdio>
#include <cstring>

#include "client/trade/exchange_wnd.h"
#include "client/trade/pawn_wnd.h"
#include "client/dispatch/dispatch_internal.h"
#include "client/items/skill_icons.h"
#include "client/net/send_command.h"
#include "client/actor/hero.h"
#include "client/ui/text_ring.h"

namespace dispatch {

namespace {
// The skill group table of the skill window: the first group with the id gets the text; an
// empty text also clears the descriptions of the group's skills once the group is learnt.
void StoreGroupDescription(SkillGroup (&groups)[CSkillWnd::kGroups], int32_t id, const char* text) {
    // An id that no group has leaves the table as it is, so a caller can try the same id on
    // several tables.
    for (auto& g : groups) {
        if (g.id != id) continue;
        StoreDescription(g.desc, sizeof g.desc, text);
        if (!*text && g.level > 0)
            for (auto& s : g.skills) s.desc[0] = 0;
        return;
    }
}
}  // namespace

// The exchange window is offered the text in every case. After it the bag, the extension-bag
// entries, the dice window and the distribute window are tried in turn, and the first match ends
// the search.
void HandleItemDescription(const CRecordReader& rec, int32_t id, const char* text, bool viaHoverEntries) {
    CWinGame* game = g_winGame;
    if (!game) return;
    if (CExchangeWnd* ex = game->m_exchangeWnd) ex->SetItemDescription(id, text);
    if (CItemBag* bag = game->m_itemBag) {
        for (int i = 0; i < CItemBag::kSlots; ++i)
            if (bag->m_ids[i] == id) {
                // When several bag slots hold the same id, the first one alone gets the text.
                StoreDescription(bag->m_descriptions[i], sizeof bag->m_descriptions[i], text);
                return;
            }
    }
    // The short form also fills the item window's three extension-bag descriptions.
    if (viaHoverEntries && game->m_itemWnd && game->m_hoverBox) {
        // Ids 25, 49 and 73 select entries 0, 1 and 2; any other id gives -1 and goes on to the
        // windows below.
        int entry = id == 25 ? 0 : id == 49 ? 1 : id == 73 ? 2 : -1;
        if (entry >= 0) {
            StoreDescription(game->m_itemWnd->m_bagDescs[entry], sizeof game->m_itemWnd->m_bagDescs[entry], text);
            return;
        }
    }
    if (CThrowSiceWnd* dice = game->m_throwSiceWnd; dice && dice->IsOpen() && dice->m_itemId == id) {
        StoreDescription(dice->m_itemDesc, sizeof dice->m_itemDesc, text);
        return;
    }
    if (CDistributeWnd* dist = game->m_distributeWnd; dist && dist->IsOpen() && dist->m_itemId == id)
        StoreDescription(dist->m_itemDesc, sizeof dist->m_itemDesc, text);
}

// The text is dropped when there is no game or Ensure yields no window.
void HandleGoodsDescription(int id, const char* text) {
    if (CBuyWnd* shop = g_winGame ? Ensure(g_winGame->m_buyWnd) : nullptr) shop->StoreDescription(id, text);
}

void HandleWarehouseDescription(int id, const char* text) {
    CPawnWnd* pawn = g_winGame ? Ensure(g_winGame->m_pawnWnd) : nullptr;
    if (pawn) pawn->SetDescription(id, text);
}

// Nothing returns between the windows after the request, because the same id can stand in the
// skill, org and learn windows at once and each keeps its own copy.
void HandleSkillDescription(int32_t id, const char* text) {
    CWinGame* game = g_winGame;
    if (!game) return;
    // An empty text asks the server for the description, once.
    if (!*text) {
        // Characters 13 and 10 end the line with CR LF; for id 12 it is 13 bytes long.
        char line[64];
        int n = std::snprintf(line, sizeof line, "desc skl %d%c%c", id, 13, 10);
        SendCommand(line, n);
    }
    if (CSkillWnd* skill = Ensure(game->m_skillWnd)) {
        StoreGroupDescription(skill->m_skillGroups, id, text);
        StoreGroupDescription(skill->m_assistantGroups, id, text);
    }
    if (game->m_orgWnd) game->m_orgWnd->SetSkillText(id, text);
    if (CLearnWnd* learn = game->m_learnWnd) {
        for (int r = 0; r < CLearnWnd::kRows; ++r) {
            CLearnWnd::Row& e = learn->m_rows[r];
            // A row with id 0 ends the list, so rows have to be filled from the front: one behind
            // a gap would not be found.
            if (e.id == 0) break;
            if (e.id != id) continue;
            StoreDescription(e.desc, sizeof e.desc, text);
            // m_skills runs parallel to m_rows, so row r owns m_skills[r]. The condition is the
            // same as in StoreGroupDescription.
            if (!*text && e.level > 0)
                for (auto& s : learn->m_skills[r]) s.desc[0] = 0;
            break;
        }
    }
}

// Fills desc2, a separate text from the desc that HandleSkillDescription stores in the same row.
void HandleLearnDescription(int32_t id, const char* text) {
    CLearnWnd* learn = g_winGame ? g_winGame->m_learnWnd : nullptr;
    if (!learn) return;
    for (auto& e : learn->m_rows) {
        if (e.id == 0) break;
        if (e.id == id) {
            StoreDescription(e.desc2, sizeof e.desc2, text);
            return;
        }
    }
}

// A life skill id is settled first and ends here, found or not. Other ids go through the learn
// window and then the skill window's two tables.
void HandleSkillOrPetDescription(int32_t id, const char* text) {
    CWinGame* game = g_winGame;
    CSkillWnd* skill = game ? Ensure(game->m_skillWnd) : nullptr;
    if (!skill) return;
    if (IsLifeSkillId(id)) {
        for (auto& life : skill->m_lifeSkills)
            if (life.id == id) {
                StoreDescription(life.desc, sizeof life.desc, text);
                break;
            }
        return;
    }
    // A match does not stop this search: each learn entry with the id gets the text, and the skill
    // window is still searched afterwards.
    if (CLearnWnd* learn = game->m_learnWnd)
        for (auto& group : learn->m_skills)
            for (auto& s : group)
                if (s.id == id) StoreDescription(s.desc, sizeof s.desc, text);
    for (auto& g : skill->m_skillGroups)
        for (auto& s : g.skills)
            if (s.id == id) {
                // The first match ends the whole search, so the assistant groups are reached only
                // when no group in m_skillGroups has the skill.
                CopyTextCut(s.desc, sizeof s.desc, text);
                return;
            }
    for (auto& g : skill->m_assistantGroups) {
        // Here a group with id 0 ends the table, whereas the loop above goes through all its
        // groups.
        if (g.id == 0) break;
        for (auto& s : g.skills)
            if (s.id == id) {
                CopyTextCut(s.desc, sizeof s.desc, text);
                return;
            }
    }
}

}  // namespace dispatch
