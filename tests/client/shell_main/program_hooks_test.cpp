// The hooks the program installs for itself, and the start-up check that finds one left unset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/shell/program_hooks.h"
#include "client/shell/title.h"
#include "tests/client/shell_main/shell_test_support.h"

namespace {

// Takes the program's hooks from removed to installed and back, checking at each stage that the
// list of missing names, the error report and the per-hook flags agree.
bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ProgramHooks, EveryHookIsInstalledAndAnUnsetOneIsReported) {
    // Declared before the world, so it is destroyed after it.
    ScratchFolder folder;
    ShellWorld world;  // the game screen installs its own hooks when it is made
    SetWindowTitleHook([](const char*) {});
    RemoveProgramHooks();
    const std::vector<std::string> unset = MissingProgramHooks();
    // Looks for these names one by one, so further unset hooks in the list do not fail the test.
    for (const char* name : {"g_mainWindowHooks.hoverLeave", "g_mainWindowHooks.focusedInputKeyDown",
                             "g_mainWindowHooks.focusedInputChar", "g_mainWindowHooks.wheelReceiver",
                             "g_inputFocusHooks.multiLineChar", "g_cursorHooks.mouseButtonHeld",
                             "g_cursorHooks.heroCell", "g_cursorHooks.viewOffset", "SetChatOutput"})
        EXPECT_TRUE(Has(unset, name)) << name;
    // The report's return value must equal the length of the list taken above, so no hook may
    // change in between.
    EXPECT_EQ(ReportMissingProgramHooks(), int(unset.size()));
    EXPECT_NE(folder.Read("kverror.txt").find("hook g_mainWindowHooks.wheelReceiver is not installed\n"),
              std::string::npos);

    InstallProgramHooks();
    EXPECT_EQ(MissingProgramHooks(), std::vector<std::string>{});
    for (const HookSeam& seam : ProgramHookSeams()) EXPECT_TRUE(seam.installed) << seam.name;
    // Both hook changes are undone so that later tests in the same process do not inherit them.
    RemoveProgramHooks();
    SetWindowTitleHook(nullptr);
}

}  // namespace
