#include "client/items/item_carry.h"

#include <cstdio>
#include <cstring>

#include "client/actor/item_bag.h"
#include "client/items/item_links.h"
#include "client/ui/mouse_cursor.h"

bool StartItemCarry(int slot) {
    CItemBag* bag = item_links::Bag();
    CMouseCursor* cursor = item_links::Cursor();
    if (!bag || !cursor || !bag->HasItem(slot)) return false;
    char name[CItemBag::kNameSize + 1] = {};
    std::memcpy(name, bag->GetName(slot), CItemBag::kNameSize);
    char label[sizeof cursor->m_label];
    std::snprintf(label, sizeof label, "%d %d %s", static_cast<int>(bag->GetTemplateId(slot)),
                  static_cast<int>(bag->GetItemId(slot)), name);
    bag->m_windowSlot1 = slot;
    cursor->SetMode(kCarryItemMode, label);
    cursor->m_dragValue = bag->GetTemplateId(slot);
    return true;
}

bool PeekCarriedItem(CarriedItem* out) {
    CItemBag* bag = item_links::Bag();
    CMouseCursor* cursor = item_links::Cursor();
    if (!bag || !cursor || cursor->m_mode != kCarryItemMode) return false;
    CarriedItem item;
    item.sourceSlot = bag->m_windowSlot1;
    int templateId = 0, itemId = 0;
    if (std::sscanf(cursor->m_label, "%d %d", &templateId, &itemId) == 2) {
        item.templateId = templateId;
        item.itemId = itemId;
        // The carry is the item picked up, not its first cell: records may have moved it to
        // another cell or put something else in its place meanwhile. An item that has left
        // the bag ends the carry, with nothing to drop.
        if (bag->GetItemId(item.sourceSlot) != itemId) {
            const int now = bag->SlotOfItem(itemId);
            if (now < 0) {
                EndCarry();
                return false;
            }
            item.sourceSlot = bag->m_windowSlot1 = now;
        }
    } else {
        // A label that lost its numbers: the slot still names the item.
        item.templateId = bag->GetTemplateId(item.sourceSlot);
        item.itemId = bag->GetItemId(item.sourceSlot);
    }
    if (out) *out = item;
    return true;
}

bool TakeCarriedItem(CarriedItem* out) {
    if (!PeekCarriedItem(out)) return false;
    EndCarry();
    return true;
}

void EndCarry() {
    if (CMouseCursor* cursor = item_links::Cursor()) cursor->m_mode = 0;
}
