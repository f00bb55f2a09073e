#pragma once
// Stand-in: a still picture. LoadTcb succeeds unless the test marked the path missing.
#include <set>
#include <string>

#include "client/stubs/stub_log.h"

class CPicture {
public:
    int LoadTcb(const char* path) {
        STUB_CALL("CPicture::LoadTcb", stub_log::Str(path));
        m_path = path ? path : "";
        m_valid = MissingPaths().count(m_path) == 0;
        return 0;
    }
    bool IsValid() const { return m_valid; }
    static std::set<std::string>& MissingPaths() {
        static std::set<std::string> missing;
        return missing;
    }
    std::string m_path;
    bool m_valid = false;
};
