#pragma once
// A data pack held open for the loads of one scope; closed afterwards only when this opened it,
// so that a pack somebody else keeps open stays open.
#include <string>

#include "platform/engine/file.h"

class PackScope {
public:
    explicit PackScope(const char* pack) : m_pack(pack) {
        m_opened = !WFile::IsDataFileOpen(pack) && WFile::OpenDataFile(pack) == 0;
    }
    ~PackScope() {
        if (m_opened) WFile::CloseDataFile(m_pack.c_str());
    }
    PackScope(const PackScope&) = delete;
    PackScope& operator=(const PackScope&) = delete;

private:
    std::string m_pack;
    bool m_opened = false;
};
