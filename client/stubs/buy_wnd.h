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
    // The goods entry the count dialog buys: its number and its price.
    int CurrentGoodsNumber() const { return m_currentGoodsNumber; }
    int32_t CurrentGoodsPrice() const { return m_currentGoodsPrice; }
    void ClearGoodsPages() { Call("ClearGoodsPages", {}); }

    int32_t m_shopId = 0;          // -1 and -2 are special shops
    uint8_t m_numbered = 0;        // shop id written in decimal in "sell"; pages cleared after a buy
    uint8_t m_advanced = 0;        // an advanced shop
    int32_t m_idStyle = 0;         // 1: the NPC id written in decimal in "buy"
    int32_t m_npcId = 0;
    int m_currentGoodsNumber = 0;
    int32_t m_currentGoodsPrice = 0;

    static constexpr int kLists = 8;      // goods lists the shop keeps
    static constexpr int kGoods = 24;     // goods per list
    static constexpr int kSpecial = 5;    // special goods
    struct Goods { int32_t id = 0; char desc[500] = {}; };
    int m_currentList = 0;
    Goods m_goods[kLists][kGoods];
    Goods m_special[kSpecial];
};
