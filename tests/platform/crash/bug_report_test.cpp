// The report program: its argument contract and what it shows without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/platform/crash/crash_test_support.h"
#include "tests/support/temp_dir.h"

using test_support::TempDir;

namespace {
const std::string kDescription =
    "*** Unhandled Exception! ***\n   ExpCode: 0x0000000B\n   ExpFlags: 1\n   ExpAddress: 0x0000000000000010\n"
    "   请发送错误报告!";
}

TEST(BugReport, WithoutADisplayPrintsTheReportAndWhereTheCabinetIs) {
    TempDir dir;
    dir.Write("1.2.3_12251830.cab", "cab");
    std::string text = "##" + dir.Path() + "/1.2.3_12251830.cab\n" + kDescription;
    int status = crash_test::RunProgram(BUGREPORT_PATH, {text}, dir.Path(), {"SDL_VIDEODRIVER=dummy"}, dir / "out.txt");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string out = dir.Read("out.txt");
    EXPECT_NE(out.find(kDescription), std::string::npos) << out;
    EXPECT_NE(out.find("saved to:\n" + dir.Path() + "/1.2.3_12251830.cab\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("##"), std::string::npos);
    // The cabinet stays where it is.
    EXPECT_EQ(dir.Read("1.2.3_12251830.cab"), "cab");
}

TEST(BugReport, SaysSoWhenNoCabinetWasMade) {
    TempDir dir;
    // The client names only the folder when the cabinet could not be made; a text split into
    // several arguments is joined again.
    int status = crash_test::RunProgram(BUGREPORT_PATH, {"##" + dir.Path() + "/\n***", "Unhandled", "Exception!"},
                                        dir.Path(), {"SDL_VIDEODRIVER=dummy", "DISPLAY="}, dir / "out.txt");
    ASSERT_TRUE(WIFEXITED(status));
    std::string out = dir.Read("out.txt");
    EXPECT_NE(out.find("*** Unhandled Exception!\n"), std::string::npos) << out;
    EXPECT_NE(out.find("No crash report file could be made."), std::string::npos) << out;
}

// The program the player gets has no way around showing the report: no variable of the
// environment turns it into writing its arguments somewhere.
TEST(BugReport, ShowsTheReportWhateverTheEnvironmentSays) {
    TempDir dir;
    std::string text = "##/games/tovarin/1.2.3_12251830.cab\n" + kDescription;
    int status = crash_test::RunProgram(BUGREPORT_PATH, {text}, dir.Path(),
                                        {"SDL_VIDEODRIVER=dummy", "DISPLAY=", "TOVARIN_BUGREPORT_ARGS=" + (dir / "args")},
                                        dir / "out.txt");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(dir.Read("out.txt").find(kDescription), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "args"));
}
