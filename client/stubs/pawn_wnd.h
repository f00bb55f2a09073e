#pragma once
// Stand-in: The warehouse window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CPawnWnd : public CStubWnd {
public:
    CPawnWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CPawnWnd") {}
    void OpenWarehouse(const CRecordReader& record) { Call("OpenWarehouse", {stub_log::Ptr(record)}); }
    void RemoveItem(const CRecordReader& record) { Call("RemoveItem", {stub_log::Ptr(record)}); }
    void SetItem(const CRecordReader& record) { Call("SetItem", {stub_log::Ptr(record)}); }
    void SetWarehouseState(const CRecordReader& data) { Call("SetWarehouseState", {stub_log::Ptr(data)}); }

    // The per-slot flag, count and code of a warehouse slot (0 outside).
    int32_t SlotFlag(int slot) const { return Valid(slot) ? m_slotFlags[slot] : 0; }
    int32_t SlotCount(int slot) const { return Valid(slot) ? m_slotCounts[slot] : 0; }
    int32_t SlotCode(int slot) const { return Valid(slot) ? m_slotCodes[slot] : 0; }
    void SetSelectedSlot(int slot) { m_selectedSlot = slot; }
    void ClearMark(int entry) { Call("ClearMark", {stub_log::Int(entry)}); }
    // The count dialog's close handler: the carried entry's mark and the selection are cleared.
    static void CancelCarry() { stub_log::Record("CPawnWnd::CancelCarry()"); }

    static constexpr int kItems = 96;
    static bool Valid(int slot) { return slot >= 0 && slot < kItems; }
    int32_t m_npcId = 0;
    int m_carriedSlot = -1;      // the warehouse slot the cursor carries (mode 23)
    int m_selectedSlot = -1;
    int m_carriedEntry = 0;      // the carried entry's index
    int32_t m_slotFlags[kItems] = {};
    int32_t m_slotCounts[kItems] = {};
    int32_t m_slotCodes[kItems] = {};
    int32_t m_itemIds[kItems] = {};
    char m_itemDescs[kItems][500] = {};
};
