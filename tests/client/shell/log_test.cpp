#include "client/shell/log.h"

#include <gtest/gtest.h>

#include <string>

#include "client/shell/settings.h"
#include "platform/win32/clock.h"
#include "tests/support/temp_dir.h"

using test_support::TempDir;

namespace {
std::string g_chat;
void CatchChat(const char* text) { g_chat += text; }
}  // namespace

TEST(Log, AppendsFormattedLinesAndCutsLongText) {
    TempDir dir;
    test_support::ScopedCurrentDir cd(dir.Path());
    AppendLog("_Free.txt", "%s & heroMe = %x\n", "begin delete chars[i]", 0xbeefu);
    AppendLog("_Free.txt", "%s\n", "net while");
    EXPECT_EQ(dir.Read("_Free.txt"), "begin delete chars[i] & heroMe = beef\nnet while\n");

    std::string huge(20000, 'z');
    AppendLog("big.txt", "%s", huge.c_str());
    EXPECT_EQ(dir.Read("big.txt").size(), kLogBufferSize - 1);

    // A file that cannot be written is named on standard error with the reason and the line it
    // missed, once: the lines after it (the progress log writes two a frame) are left out.
    testing::internal::CaptureStderr();
    AppendLog("no/such/folder/x.txt", "%s", "not in a file");
    std::filesystem::create_directory(dir / "kverror.txt");
    for (int frame = 0; frame < 100; ++frame) AppendLog("kverror.txt", "map: %s\n", "bad");
    // Written again in between, it is named again at its next failure.
    std::filesystem::remove(dir / "kverror.txt");
    AppendLog("kverror.txt", "%s\n", "written");
    std::filesystem::remove(dir / "kverror.txt");
    std::filesystem::create_directory(dir / "kverror.txt");
    AppendLog("kverror.txt", "%s\n", "again");
    AppendLog("kverror.txt", "%s\n", "and again");
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string tail = " (further lines to it are left out until it can be written)\n";
    EXPECT_EQ(errors, "no/such/folder/x.txt: No such file or directory: not in a file" + tail +
                      "kverror.txt: Is a directory: map: bad" + tail + "kverror.txt: Is a directory: again" + tail);
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
    std::filesystem::remove(dir / "kverror.txt");
}

TEST(Log, WithoutAPathTheTextGoesToTheChatOutput) {
    g_chat.clear();
    AppendLog(nullptr, "%d lines", 3);  // no chat output yet: nothing
    SetChatOutput(CatchChat);
    AppendLog(nullptr, "%d lines", 3);
    SetChatOutput(nullptr);
    EXPECT_EQ(g_chat, "3 lines");
}

TEST(Log, ProgressAndTemporaryLines) {
    TempDir dir;
    test_support::ScopedCurrentDir cd(dir.Path());
    g_writeLog = 0;
    WriteProgressLog("program start !");
    EXPECT_FALSE(std::filesystem::exists(dir / "log.txt"));
    g_writeLog = 1;
    WriteProgressLog("program start !");
    WriteProgressLog("check version");
    g_writeLog = 0;
    EXPECT_EQ(dir.Read("log.txt"), "program start !\ncheck version\n");

    clock_facade::ManualClock clock(0x1a2b);
    AppendTempLog("hello");
    EXPECT_EQ(dir.Read("templog.txt"), "1a2b hello\n");
}
