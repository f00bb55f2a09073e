// The drawing order of a figure's part slots for its facing, action and mount, the monster
// folder of an action, and the wandering-area test of ambient creatures.
#include "client/actor/part_order.h"

#include <cstring>

#include "client/actor/char_order_table.h"
#include "client/actor/character.h"
#include "client/game/win_game.h"
#include "client/ui/text_helpers.h"

// Several action states share one folder: 1, 4 and 11 all give 1, and 6, 7 and 8 all give 3. A
// state without a case is returned unchanged, so 0 gives 0 and 13 gives 13.
int ActionFolder(int action) {
    switch (action) {
        case 1: case 4: case 11: return 1;
        case 2: return 2;
        case 6: case 7: case 8: return 3;
        case 9: case 10: return 4;
        case 12: return 5;
        case 3: return 6;
        case 5: return 7;
        default: return action;
    }
}

namespace {

const CCharOrderTable* OrderTable() { return g_winGame ? &g_winGame->m_charOrder : nullptr; }

// Gives each place its own slot number, so places that a shorter order does not overwrite still
// hold a valid slot index.
void ResetOrder(int32_t* order) {
    for (int i = 0; i < CCharacter::kParts; ++i) order[i] = i;
}

// The mounted orders apply to these three actions; any other action of a mounted figure goes
// through the order table.
bool Standing(int action) { return action == 1 || action == 2 || action == 11; }

// Copies a fixed order (given as digits) to the front of the list; returns its length.
int SetOrder(int32_t* order, const char* slots) {
    // Letters stand for the two-digit slots, a for 10 and b for 11, and blanks are skipped.
    // "239560718" writes 2, 3, 9, 5, 6, 0, 7, 1, 8 and returns 9; the places after them keep what
    // they held.
    int n = 0;
    for (const char* p = slots; *p && n < CCharacter::kParts; ++p)
        if (*p != ' ') order[n++] = *p == 'a' ? 10 : *p == 'b' ? 11 : *p - '0';
    return n;
}

// The mounted order of a layered figure while it stands or walks.
int MountedLayeredOrder(int32_t* order, int e, int dir, int mount) {
    // The ten-digit orders of this group include slot 4; the nine-digit orders further down leave
    // it out.
    const bool twoSheet = e == 7 || e == 8 || (e >= 21 && e <= 28);
    const bool front = e >= 9 && e <= 20;   // slot 7 moves to the front part
    // These mounts exchange slots 1 and 2: mount 4 in directions 0, 2, 4, 6 and 7, mount 7 in
    // directions 2 and 4 only. Directions 1, 3 and 5 ignore the mount.
    const bool m4 = mount == 4, m47 = mount == 4 || mount == 7;
    if (twoSheet) {
        switch (dir) {
            case 0: case 6: return SetOrder(order, m4 ? "2395607418" : "1395607428");
            case 1: case 5: return SetOrder(order, "3957460128");
            case 2: case 4: return SetOrder(order, m47 ? "3957460218" : "3957460128");
            case 3: return SetOrder(order, "9574602138");
            case 7: return SetOrder(order, m4 ? "2389560741" : "1389560742");
            default: return 0;
        }
    }
    switch (dir) {
        case 0: case 6: return SetOrder(order, m4 ? "239560718" : "139560728");
        case 1: case 5: return SetOrder(order, "395760128");
        case 2: case 4:
            if (m47) return SetOrder(order, front ? "379560218" : "395760218");
            return SetOrder(order, front ? "379560128" : "395760128");
        case 3: return SetOrder(order, front ? "795602138" : "957602138");
        case 7: return SetOrder(order, m4 ? "238956071" : "138956072");
        default: return 0;
    }
}

}  // namespace

void CCharacter::ComputePartOrder() {
    if (g_layeredCharacters) {
        ComputeLayeredPartOrder();
        return;
    }
    // Returning before the reset leaves the order from the last call in place.
    if (cloth == 99 || cloth == 100) return;
    ResetOrder(order);
    if (m_mountId > 0 && Standing(action)) {
        static const int32_t kFirst[8][3] = {{1, 0, 2}, {0, 1, 2}, {0, 1, 2}, {0, 2, 1},
                                             {0, 1, 2}, {0, 1, 2}, {1, 0, 2}, {1, 0, 2}};
        if (cur_dir < 0 || cur_dir > 7) return;
        std::memcpy(order, kFirst[cur_dir], sizeof kFirst[0]);
        // Both rows start as 0, 1, 2 and become 0, 2, 1 here.
        if ((cur_dir == 2 || cur_dir == 4) && (m_mountId == 4 || m_mountId == 7)) {
            order[1] = 2;
            order[2] = 1;
        }
        return;
    }
    // Without a table the identity order from ResetOrder stays.
    if (const CCharOrderTable* table = OrderTable())
        table->GetLayerOrder(cloth, weapon, action, m_hitKind, cur_frame, cur_dir, order);
}

void CCharacter::ComputeLayeredPartOrder() {
    if ((cloth >= 1 && cloth <= 9999) || cloth > 100000 || cloth == 99 || cloth == 100) return;
    ResetOrder(order);
    // The override counts only while the body set itself is 0.
    const int bodySet = m_bodySet == 0 && m_bodyOverride != 0 ? m_bodyOverride : m_bodySet;
    const CCharOrderTable* table = OrderTable();
    if (!(m_mountId > 0 && Standing(action))) {
        int count = 0;
        if (table)
            table->BuildLayeredOrder(bodySet, m_equipId, m_weaponSet / 100, m_mPartId, action, m_hitKind, cur_frame,
                                     cur_dir, order, &count);
        return;
    }
    int count = MountedLayeredOrder(order, m_equipId % 1000, cur_dir, m_mountId);
    // Mirrors 4, 5 and 6 to 2, 1 and 0 for the part placement; 3 and 7 stay. The call above takes
    // the unmirrored direction because it pairs these directions itself.
    const int dir = cur_dir >= 4 && cur_dir <= 6 ? 6 - cur_dir : cur_dir;
    if (m_tPartId >= 1 && m_tPartId <= 8) CCharOrderTable::PlaceTPart(dir, order, &count);
    if (m_mPartId >= 1 && m_mPartId <= 8 && table) table->PlaceMPart(bodySet, 0, m_mPartId, 0, cur_frame, dir, order, &count);
}

bool CCharacter::IsInArea(int px, int py) const {
    return PointInShape(px, py, rush_index, rush_bx, rush_by, rush_ex, rush_ey);
}
