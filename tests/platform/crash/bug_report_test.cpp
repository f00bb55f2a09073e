// The report program: its argument contract and what it shows without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/platform/crash/crash_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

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

// Where no display can be opened (one nobody listens on, or none named) and no headless driver
// was asked for, the report still goes to standard output, and the program says on standard
// error that it could not open the display, with the display's own reason (not that of the
// dialog helper the message box tried last), and ends with exit code 1.
TEST(BugReport, WithoutADisplayOfItsOwnItSaysSoAndEndsWithCode1) {
    const std::string unused = UnusedDisplay();
    for (const NoDisplayCase& c : kNoDisplayCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string text = "##" + dir.Path() + "/\n" + kDescription;
        int status = -1;
        {
            NoDisplayEnvironment without(c.named ? unused : "", c.driver);
            status = crash_test::RunProgram("/bin/sh", {"-c", "exec \"$0\" \"$1\" 2>err.txt", BUGREPORT_PATH, text},
                                            dir.Path(), {}, dir / "out.txt");
        }
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(dir.Read("out.txt").find(kDescription), std::string::npos) << dir.Read("out.txt");
        const std::string err = dir.Read("err.txt");
        if (!c.named) {
            EXPECT_NE(err.find("BugReport: cannot open the display: none is named"), std::string::npos) << err;
            continue;
        }
        EXPECT_NE(err.find("BugReport: cannot open the display " + unused + " ("), std::string::npos) << err;
        if (!c.driver) {
            EXPECT_NE(err.find("(no X or Wayland display could be reached)"), std::string::npos) << err;
        }
        EXPECT_EQ(err.find("zenity"), std::string::npos) << err;
        EXPECT_EQ(err.find("message box"), std::string::npos) << err;
    }
}

// No display named: the line says what each of the two variables holds, unset or set but empty.
TEST(BugReport, WithNoDisplayNamedItSaysWhatEachVariableHolds) {
    struct Case {
        std::vector<std::string> env;
        const char* says;
    } cases[] = {
        {{}, "(DISPLAY and WAYLAND_DISPLAY are unset)"},
        {{"DISPLAY="}, "(DISPLAY is empty, WAYLAND_DISPLAY is unset)"},
        {{"WAYLAND_DISPLAY="}, "(DISPLAY is unset, WAYLAND_DISPLAY is empty)"},
        {{"DISPLAY=", "WAYLAND_DISPLAY="}, "(DISPLAY and WAYLAND_DISPLAY are empty)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        TempDir dir;
        int status = -1;
        {
            NoDisplayEnvironment without("", nullptr);
            status = crash_test::RunProgram("/bin/sh", {"-c", "exec \"$0\" \"$1\" 2>err.txt", BUGREPORT_PATH, "##" + dir.Path() + "/"},
                                            dir.Path(), c.env, dir / "out.txt");
        }
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string err = dir.Read("err.txt");
        EXPECT_NE(err.find(std::string("BugReport: cannot open the display: none is named ") + c.says), std::string::npos) << err;
    }
}
