#pragma once
// What a failed test leaves for a person to read afterwards: the scratch folders it worked in (a
// game folder with the client's log and standard error, the pictures it took, an X server's
// errors), copied into the build folder as the folder goes, and named on standard error, which
// ctest shows with a failed test's output. Nothing is kept of a test that passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

namespace test_support {

// Where the folders of the failed test `test` ("Suite.Test") go: failed-tests/ of the build folder.
inline std::string KeptFolderOf(const std::string& test) {
    std::string name = test;
    std::replace(name.begin(), name.end(), '/', '_');
    return std::string(TOVARIN_BUILD_DIR) + "/failed-tests/" + name;
}

// Copies `folder` into the failed running test's place in the build folder (a folder of the same
// name there), when the running test has failed so far; call it before the folder is removed.
// Files larger than a few megabytes (the program placed in a game folder, the game's data) are
// only listed, in not-kept.txt. The first folder a test keeps in a run clears what an earlier run
// of the same test kept.
inline void KeepIfFailed(const std::string& folder) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test || !::testing::Test::HasFailure() || folder.empty()) return;
    namespace fs = std::filesystem;
    constexpr std::uintmax_t kLargest = 4 << 20;
    const std::string testName = std::string(test->test_suite_name()) + "." + test->name();
    const fs::path kept = KeptFolderOf(testName);
    static std::set<std::string> cleared;
    std::error_code error;
    if (cleared.insert(testName).second) fs::remove_all(kept, error);
    const fs::path from = fs::path(folder).lexically_normal();
    const fs::path to = kept / from.filename();
    fs::create_directories(to, error);
    std::string notKept;
    for (fs::recursive_directory_iterator it(from, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const fs::path target = to / it->path().lexically_relative(from);
        std::error_code entryError;
        if (it->is_directory(entryError)) {
            fs::create_directories(target, entryError);
        } else if (it->is_regular_file(entryError)) {
            const std::uintmax_t size = it->file_size(entryError);
            if (size > kLargest)
                notKept += it->path().lexically_relative(from).string() + " (" + std::to_string(size) + " bytes)\n";
            else
                fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, entryError);
        }
    }
    if (!notKept.empty()) std::ofstream(to / "not-kept.txt") << notKept;
    std::cerr << "the failed test's folder " << folder << " is kept in " << to.string() << "\n";
}

}  // namespace test_support
