#pragma once
// One generated game folder (without the sample data) for every test of a suite: made in the
// suite's set-up, removed in its tear-down. Each test then works in it with a world of its own.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "tools/mkgame/game_folder.h"

namespace test_support {

class SuiteGameFolder {
public:
    void Make() {
        m_dir = new TempDir;
        mkgame::GameFolderOptions options;
        options.samples = false;
        std::string error;
        ASSERT_TRUE(mkgame::MakeGameFolder(m_dir->Path(), options, &error)) << error;
    }
    void Free() {
        delete m_dir;
        m_dir = nullptr;
    }
    TempDir* operator->() const { return m_dir; }

private:
    TempDir* m_dir = nullptr;
};

}  // namespace test_support
