#pragma once
// Stand-in: an edit field; keeps its text.
#include <string>

#include "client/stubs/stub_log.h"

class CEditBox {
public:
    void SetText(const char* text) {
        m_text = text ? text : "";
        STUB_CALL("CEditBox::SetText", stub_log::Str(text));
    }
    std::string m_text;
};
