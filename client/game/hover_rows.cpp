#include "client/game/hover_rows.h"

#include <iterator>

#include "client/character/ark_wnd.h"
#include "client/character/look_wnd.h"
#include "client/character/person_wnd.h"
#include "client/character/pet_cmd_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/character/steal_wnd.h"
#include "client/items/item_wnd.h"
#include "client/items/skill_wnd.h"
#include "client/quest/ernie_wnd.h"
#include "client/quest/mystery_chest_wnd.h"
#include "client/quest/throw_sice_wnd.h"
#include "client/social/distribute_wnd.h"
#include "client/social/friend_wnd.h"
#include "client/social/marriage_wnd.h"
#include "client/social/org_roll_wnd.h"
#include "client/social/org_wnd.h"
#include "client/trade/buy_wnd.h"
#include "client/trade/exchange_wnd.h"
#include "client/trade/give_wnd.h"
#include "client/trade/pawn_wnd.h"
#include "client/trade/repair_wnd.h"
#include "client/trade/sell_wnd.h"

namespace {

// The rows in search order; each window that describes its entries adds its row here. An owner
// without a row gets its free text.
constexpr HoverOwnerRow kRows[] = {
    &CItemWnd::DrawHoverRow,   // the bag and the extension bags
    &CSkillWnd::DrawHoverRow,  // the skill window's three pages and the learn window
    &CPersonWnd::DrawHoverRow, // the person window's equipment cells
    &CBuyWnd::DrawHoverRow,    // the shop's goods, hot-sale column and pets
    &COrgWnd::DrawHoverRow,    // the organisation window's research page
    &CFriendWnd::DrawHoverRow, // the friend profiles of the social panel's friends page
    &CPetQualityWnd::DrawHoverRow, // the pet quality window's skill descriptions
    &CThrowSiceWnd::DrawHoverRow,  // the dice window's item
    &CDistributeWnd::DrawHoverRow, // the loot window's item
    &CArkWnd::DrawHoverRow,        // the treasure box's prize descriptions
    &CRepairWnd::DrawHoverRow,     // the repair window's equipment and bag items
    &COrgRollWnd::DrawHoverRow,    // the organisation roll windows' own text
    &CLookWnd::DrawHoverRow,       // the look window's equipment with its big pictures
    &CStealWnd::DrawHoverRow,      // the steal window's grid and side cells
    &CExchangeWnd::DrawHoverRow,   // both sides' items of a trade
    &CGiveWnd::DrawHoverRow,       // the give window's items
    &CErnieWnd::DrawHoverRow,      // the lottery wheel's prize descriptions
    &CMysteryChestWnd::DrawHoverRow, // the mystery chest's items with their big pictures
    &CPawnWnd::DrawHoverRow,       // the warehouse's slots (a tab's expiry is the box's own text)
    &CSellWnd::DrawHoverRow,       // the stall's bag slots
    &CMarriageWnd::DrawHoverRow,   // the marriage lists' profiles
    &CPetCmdWnd::DrawHoverRow,     // the pet command bar's skill descriptions
};

}  // namespace

bool DrawHoverOwnerRows(CHoverBox& box, CTextTarget& target) {
    for (HoverOwnerRow row : kRows)
        if (row && row(box, target)) return true;
    return false;
}
