#pragma once
// The hand-over of a carried bag item between windows. The window the item is picked up in
// puts the cursor into mode 16 with the template id as the dragged id and "%d %d %s" (template
// id, item id, name) as its label, and records the bag slot as the item bag's drag source; the
// window that takes the drop reads these back, sends its command and returns the cursor to
// mode 0. Every window that lets an item be dropped on it uses these two.
#include <cstdint>

constexpr int kCarryItemMode = 16;

struct CarriedItem {
    int sourceSlot = -1;      // bag slot 0..95, or 96..107 from the person window's equipment
    int32_t templateId = 0;
    int32_t itemId = 0;
};

// Starts carrying the item of bag slot `slot`; false (nothing changed) for an empty slot.
bool StartItemCarry(int slot);
// The carried bag item, while the cursor is in mode 16; the carry goes on. Its source slot is
// the cell the item stands in now; when the item is no longer in the bag the carry ends and
// the answer is false.
bool PeekCarriedItem(CarriedItem* out);
// The same, and the carry ends (cursor mode 0).
bool TakeCarriedItem(CarriedItem* out);
// Ends whatever the cursor carries: mode 0.
void EndCarry();
