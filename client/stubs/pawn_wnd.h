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

    static constexpr int kItems = 96;
    int32_t m_itemIds[kItems] = {};
    char m_itemDescs[kItems][500] = {};
};
