#pragma once
// Stand-in: The bar of skill icons that the server offers.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CSkillOfferBar : public CStubWnd {
public:
    CSkillOfferBar() : CStubWnd("CSkillOfferBar") {}
    void OnMessage(const CRecordReader& data) { Call("OnMessage", {stub_log::Ptr(data)}); }
    void Empty() { Call("Empty", {}); }
};
