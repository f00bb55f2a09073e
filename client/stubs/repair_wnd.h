#pragma once
// Stand-in: The repair window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/actor/character.h"
#include "client/stubs/stub_wnd.h"

class CRepairWnd : public CStubWnd {
public:
    CRepairWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CRepairWnd") {}
    void RepairSelected() { Call("RepairSelected", {}); }
    void SetMoney(int32_t amount) { m_money = amount; }
    int32_t m_money = 0;
    void SetNpc(const CRecordReader& data) { Call("SetNpc", {stub_log::Ptr(data)}); }

    uint8_t m_appraiseMode = 0;
    uint8_t m_atAppraisePos = 0;   // 1 at its appraise position, 0 at its repair position
    int32_t m_price = 0;
    int32_t m_value2 = 0;
    CCharacter m_preview;           // the hero as the window shows it
};
