#pragma once
// Stand-in: The make window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CMakeWnd : public CStubWnd {
public:
    CMakeWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CMakeWnd") {}
    void OnMessage(const CRecordReader& record) { Call("OnMessage", {stub_log::Ptr(record)}); }
    // Asks the server for the success rate of the current materials.
    void SendQuery() { Call("SendQuery", {}); }
    // The three material places.
    struct Material {
        int32_t itemId = 0;
        int32_t values[5] = {};
        char text[1500] = {};
    };
    Material m_materials[3];
};
