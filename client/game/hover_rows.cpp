#include "client/game/hover_rows.h"

#include <iterator>

namespace {

// The rows in search order. None of today's windows describes its entries yet, so the owner's
// free text decides; each window adds its row as it is built.
constexpr HoverOwnerRow kRows[] = {nullptr};

}  // namespace

bool DrawHoverOwnerRows(CHoverBox& box, CTextTarget& target) {
    for (HoverOwnerRow row : kRows)
        if (row && row(box, target)) return true;
    return false;
}
