#pragma once
// A fresh folder for one test, removed with everything in it when the test ends (kept in the
// build folder first when the test failed).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/kept_folder.h"

namespace test_support {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovarin-test-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        if (made) m_path = made;
    }
    ~TempDir() {
        KeepIfFailed(m_path);
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Writes bytes to a file below the folder, making its parent folders.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path p = std::filesystem::path(m_path) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string Read(const std::string& name) const { return ReadFile(m_path + "/" + name); }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};

// Makes a folder the current one for a scope.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::string& dir) : m_old(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedCurrentDir() {
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
    }

private:
    std::filesystem::path m_old;
};

}  // namespace test_support
