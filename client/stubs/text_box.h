#pragma once
// Stand-in: the game screen's floating message box.
#include "client/stubs/stub_log.h"

class CTextBox {
public:
    void AddText(const char* text) { STUB_CALL("CTextBox::AddText", stub_log::Str(text)); }
};
