#pragma once
// Stand-in: The equipment proficiency window.
// It records every call for the dispatcher's tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CEquipProficiencyWnd : public CStubWnd {
public:
    CEquipProficiencyWnd(void* instance, int x, int y, int w, int h) : CStubWnd("CEquipProficiencyWnd") {}

    int m_value = 0;
};
