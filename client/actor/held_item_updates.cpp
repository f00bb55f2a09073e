/*
 * Copies item records into fixed slots while they must wait and later replays them to the hero's
 * item bag in arrival order, or drops them if there is no bag.
 */
#include "client/actor/held_item_updates.h"

#include <cstring>

#include "client/actor/item_bag.h"
#include "client/game/win_game.h"
#include "client/net/record_reader.h"

void CHeldItemUpdates::Apply(const CRecordReader& record) {
    CItemBag* bag = g_winGame ? g_winGame->m_itemBag : nullptr;
    if (bag) bag->UpdateItem(record.I32(2), record.U8(6), record.From(7));
}

bool CHeldItemUpdates::Hold(const CRecordReader& record) {
    if (m_count >= kRecords) {
        Release();
        Apply(record);
        return false;
    }
    uint8_t* slot = m_records[m_count++];
    // Release hands on all 500 bytes, so a shorter record must end in zeros, not in bytes of the
    // slot's previous record.
    std::memset(slot, 0, kRecordSize);
    record.CopyBytes(0, slot, record.Size() < size_t(kRecordSize) ? record.Size() : size_t(kRecordSize));
    return true;
}

void CHeldItemUpdates::Release() {
    const int count = m_count;
    m_count = 0;
    for (int i = 0; i < count; ++i) Apply(CRecordReader(m_records[i], kRecordSize));
}
