#pragma once
// Stand-in: the player's 108 item slots (0-95 bag, 96-107 equipment). The actor code replaces it.
#include <cstdint>

#include "client/net/record_reader.h"
#include "client/stubs/stub_log.h"

class CItemBag {
public:
    static constexpr int kSlots = 108;
    static constexpr int kBagSlots = 96;

    void RemoveItem(int32_t id) { STUB_CALL("CItemBag::RemoveItem", stub_log::Int(id)); }
    void StartCooldown(const CRecordReader& data) { STUB_CALL("CItemBag::StartCooldown", stub_log::Ptr(data)); }
    void StartItemAnimation(int perform, int32_t id, int32_t value, int mode) {
        STUB_CALL("CItemBag::StartItemAnimation", stub_log::Int(perform), stub_log::Int(id), stub_log::Int(value), stub_log::Int(mode));
    }
    void StopItemAnimation(int32_t id, int32_t value) {
        STUB_CALL("CItemBag::StopItemAnimation", stub_log::Int(id), stub_log::Int(value));
    }
    void SwapSlots(int a, int b) { STUB_CALL("CItemBag::SwapSlots", stub_log::Int(a), stub_log::Int(b)); }
    void UpdateItem(int32_t id, int byte, const CRecordReader& data) {
        STUB_CALL("CItemBag::UpdateItem", stub_log::Int(id), stub_log::Int(byte), stub_log::Ptr(data));
    }

    int32_t m_ids[kSlots] = {};
    char m_descs[kSlots][500] = {};
    int32_t m_counts[kSlots] = {};
    char m_names[kSlots][32] = {};
    int32_t m_flags[kSlots] = {};   // the per-slot value of record 166 sub-type 10
};
