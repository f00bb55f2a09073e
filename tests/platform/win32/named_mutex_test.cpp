#include "platform/win32/named_mutex.h"

#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test gets its own runtime folder, so parallel test runs never see each other's mutexes.
class NamedMutexTest : public ::testing::Test {
protected:

    // Forks a child that creates the mutex owned, reports on `ready` and then waits to be told
    // (a byte on `go`) to exit, or to be killed.
    pid_t StartHolder(const char* name, int ready[2], int go[2]) {
        pid_t pid = ::fork();
        if (pid == 0) {
            bool existed = true;
            auto m = NamedMutex::Create(name, true, &existed);
            char report = (m && !existed && m->Owned()) ? 'y' : 'n';
            if (::write(ready[1], &report, 1) != 1) _exit(2);
            char c;
            if (::read(go[0], &c, 1) != 1) _exit(3);
            _exit(0);
        }
        return pid;
    }

    test_support::TempDir m_dir;
    test_support::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_dir.Path()};
};

}  // namespace

TEST_F(NamedMutexTest, CreateOpenAndCloseInOneProcess) {
    EXPECT_FALSE(NamedMutex::Exists("kvclient.exe"));
    EXPECT_EQ(NamedMutex::Open("kvclient.exe"), nullptr);
    bool existed = true;
    auto first = NamedMutex::Create("kvclient.exe", true, &existed);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(existed);
    EXPECT_TRUE(first->Owned());
    EXPECT_TRUE(NamedMutex::Exists("kvclient.exe"));
    EXPECT_FALSE(NamedMutex::Exists("kvplay.exe"));

    auto second = NamedMutex::Create("kvclient.exe", true, &existed);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(existed);
    EXPECT_FALSE(second->Owned());        // an existing mutex is not owned on creation
    EXPECT_FALSE(second->Wait(20));       // the first handle owns it
    EXPECT_TRUE(first->Release());
    EXPECT_FALSE(first->Release());
    EXPECT_TRUE(second->Wait(0));

    first.reset();
    EXPECT_TRUE(NamedMutex::Exists("kvclient.exe"));  // the second handle keeps it alive
    second.reset();
    EXPECT_FALSE(NamedMutex::Exists("kvclient.exe"));
}

TEST_F(NamedMutexTest, AnotherProcessSeesItWhileTheHolderLives) {
    for (bool kill : {false, true}) {
        int ready[2], go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        pid_t child = StartHolder("kvplay.exe", ready, go);
        ASSERT_GT(child, 0);
        char report = 0;
        ASSERT_EQ(::read(ready[0], &report, 1), 1);
        EXPECT_EQ(report, 'y');

        EXPECT_TRUE(NamedMutex::Exists("kvplay.exe"));
        bool existed = false;
        auto mine = NamedMutex::Create("kvplay.exe", true, &existed);
        ASSERT_NE(mine, nullptr);
        EXPECT_TRUE(existed);
        EXPECT_FALSE(mine->Owned());
        mine.reset();

        if (kill) {
            ASSERT_EQ(::kill(child, SIGKILL), 0);
        } else {
            ASSERT_EQ(::write(go[1], "x", 1), 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_EQ(kill, WIFSIGNALED(status));
        EXPECT_FALSE(NamedMutex::Exists("kvplay.exe")) << (kill ? "killed holder" : "holder exited");
        for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    }
}

TEST_F(NamedMutexTest, NamesWithSeparatorsStayInTheRuntimeFolder) {
    auto m = NamedMutex::Create("Global\\..\\x/y", false);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(NamedMutex::Exists("Global\\..\\x/y"));
    EXPECT_FALSE(NamedMutex::Exists("x/y"));
}

// The user's runtime folder holds the lock files; without one, a folder of the user's in /tmp.
// Nothing else in the environment moves them: the launcher and the client must meet there.
TEST_F(NamedMutexTest, TheLocksLieInTheUsersRuntimeFolder) {
    const std::string other = m_dir / "other";
    ::mkdir(other.c_str(), 0700);
    test_support::ScopedEnv stray("TOVARIN_RUNTIME_DIR", other);
    EXPECT_EQ(RuntimeFolder(), m_dir / "tovarin");
    auto m = NamedMutex::Create("kvclient.exe", true);
    ASSERT_NE(m, nullptr);
    struct stat st;
    EXPECT_EQ(::stat((m_dir / "tovarin/kvclient.exe.lock").c_str(), &st), 0);
    {
        test_support::ScopedEnv none("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(RuntimeFolder(), "/tmp/tovarin-" + std::to_string(::getuid()));
    }
}

TEST_F(NamedMutexTest, ARuntimeFolderThatIsNotOurOwnFolderIsRefused) {
    std::string target = m_dir / "elsewhere";
    ::mkdir(target.c_str(), 0700);
    ASSERT_EQ(::symlink(target.c_str(), (m_dir / "tovarin").c_str()), 0);
    EXPECT_EQ(RuntimeFolder(), "");
    EXPECT_EQ(NamedMutex::Create("kvclient.exe", true), nullptr);
    EXPECT_FALSE(NamedMutex::Exists("kvclient.exe"));
}
