#pragma once
// Stand-in: The take-task window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CTakeTaskWnd : public CStubWnd {
public:
    CTakeTaskWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CTakeTaskWnd") {}
    void SetTask(const CRecordReader& data) { Call("SetTask", {stub_log::Ptr(data)}); }
};
