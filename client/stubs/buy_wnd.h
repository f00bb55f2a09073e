#pragma once
// Stand-in: The NPC shop window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CBuyWnd : public CStubWnd {
public:
    CBuyWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CBuyWnd") {}
    void AddGoods(const CRecordReader& data) { Call("AddGoods", {stub_log::Ptr(data)}); }
    void Open(const CRecordReader& header, int mode) { Call("Open", {stub_log::Ptr(header), stub_log::Int(mode)}); }
    void SetMode(int mode) { Call("SetMode", {stub_log::Int(mode)}); }
    void UpdateButtons() { Call("UpdateButtons", {}); }
    void OnMoneyChanged(int32_t) {}

    static constexpr int kLists = 8;      // goods lists the shop keeps
    static constexpr int kGoods = 24;     // goods per list
    static constexpr int kSpecial = 5;    // special goods
    struct Goods { int32_t id = 0; char desc[500] = {}; };
    int m_currentList = 0;
    Goods m_goods[kLists][kGoods];
    Goods m_special[kSpecial];
};
