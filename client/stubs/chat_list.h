#pragma once
// Stand-in: one chat list of the game screen; records the lines it is given.
#include <string>
#include <vector>

#include "client/stubs/stub_log.h"

class CChatList {
public:
    explicit CChatList(int index = 0) : m_index(index) {}
    void AddLine(const char* text, int tag) {
        m_lines.emplace_back(text ? text : "");
        STUB_CALL("CChatList::AddLine", stub_log::Int(m_index), stub_log::Str(text), stub_log::Int(tag));
    }
    void Clear() {
        m_lines.clear();
        STUB_CALL("CChatList::Clear", stub_log::Int(m_index));
    }
    int m_index;
    std::vector<std::string> m_lines;
};
