#pragma once
// Stand-in: the hot-key strip embedded in the game screen.
#include "client/stubs/stub_log.h"

class CHotKeyBar {
public:
    void UpdateItemTotal(const char* name, int total) {
        STUB_CALL("CHotKeyBar::UpdateItemTotal", stub_log::Str(name), stub_log::Int(total));
    }
};
