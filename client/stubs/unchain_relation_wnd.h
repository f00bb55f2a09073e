#pragma once
// Stand-in: The window that ends a relation.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CUnchainRelationWnd : public CStubWnd {
public:
    CUnchainRelationWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CUnchainRelationWnd") {}
    void OnData(CWinGame* game, const CRecordReader& record) { Call("OnData", {"game", stub_log::Ptr(record)}); }
};
