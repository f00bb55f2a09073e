/*
 * Checks, from a table of names, that ProgramFileName turns certain Windows program and library
 * names into their Linux ones and returns others unchanged.
 */
#include "platform/win32/program_name.h"

#include <gtest/gtest.h>

TEST(ProgramFileName, MapsTheContractNames) {
    // Matching ignores case but yields one fixed spelling (PLAY.EXE gives play), and needs the
    // whole file name, so myplay.exe stays.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"tovarin.exe", "tovarin"},
        {"play.exe", "play"},
        {"PLAY.EXE", "play"},
        {"BugReport.exe", "BugReport"},
        {"code.dll", "code.so"},
        {"btdl.dll", "btdl.so"},
        {"C:\\game\\play.exe", "C:\\game\\play"},  // the folder part stays as written
        {"/opt/game/Code.DLL", "/opt/game/code.so"},
        {"patch12.exe", "patch12.exe"},            // other names unchanged
        {"myplay.exe", "myplay.exe"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgramFileName(c.in), c.out) << c.in;
}
