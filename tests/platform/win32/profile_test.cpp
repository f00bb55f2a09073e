#include "platform/win32/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

using test_support::TempDir;

namespace {

const char kIni[] =
    "; settings\r\n"
    "[LOGIN]\r\n"
    "WriteLog=1\r\n"
    "  Host = 10.0.0.1  \r\n"
    "Port=8888\r\n"
    "Name=\"quoted value\"\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "Bare\r\n"
    "Long=0123456789\r\n"
    "\r\n"
    "[user]\n"            // LF alone also ends a line
    "name=hero\n"
    "[LOGIN]\n"           // a second header of the same name is never looked at
    "Port=1\n"
    "[Last]\n"
    "x=unterminated";

std::string Get(const std::string& file, const char* section, const char* key, const char* def, uint32_t size) {
    std::string out(size + 1, '#');
    uint32_t n = GetPrivateProfileString(section, key, def, out.data(), size, file.c_str());
    EXPECT_EQ(out[n], '\0');
    return out.substr(0, n);
}

}  // namespace

TEST(Profile, ReadsValuesByTheWindowsRules) {
    TempDir dir;
    std::string file = dir.Write("kv.ini", kIni);
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        uint32_t size;
        std::string expect;
    } cases[] = {
        {"LOGIN", "WriteLog", "0", 40, "1"},
        {"login", "writelog", "0", 40, "1"},            // names ignore case
        {" LOGIN ", " HOST ", "", 40, "10.0.0.1"},      // names and values trimmed
        {"LOGIN", "Port", "", 40, "8888"},              // the first section of a name wins
        {"LOGIN", "Name", "", 40, "quoted value"},      // matching quotes removed
        {"LOGIN", "Half", "", 40, "\"open"},
        {"LOGIN", "Empty", "def", 40, ""},              // present but empty: no default
        {"LOGIN", "Bare", "def", 40, "def"},            // a line without "=" is no value
        {"LOGIN", "Missing", "127.0.0.1", 40, "127.0.0.1"},
        {"LOGIN", "Missing", "pad   ", 40, "pad"},      // default loses trailing blanks
        {"LOGIN", "Missing", nullptr, 40, ""},
        {"Nope", "Port", "d", 40, "d"},
        {"LOGIN", "Long", "", 5, "0123"},               // cut to size - 1
        {"LOGIN", "Long", "", 1, ""},
        {"LOGIN", "Missing", "abcdef", 4, "abc"},       // the default is cut too
        {"USER", "NAME", "", 40, "hero"},
        {"Last", "x", "", 40, "unterminated"},
        {"settings", "x", "d", 40, "d"},                // a comment is no section
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(file, c.section, c.key, c.def, c.size), c.expect) << c.section << "/" << c.key;

    EXPECT_EQ(Get(dir / "absent.ini", "LOGIN", "Port", "8888", 10), "8888");
    char buf[4] = "xyz";
    EXPECT_EQ(GetPrivateProfileString("LOGIN", "Port", "", buf, 0, file.c_str()), 0u);
    EXPECT_EQ(buf[0], 'x');  // a zero-sized buffer is left alone
}

TEST(Profile, ListsSectionAndKeyNames) {
    TempDir dir;
    std::string file = dir.Write("a.ini", "[A]\nk1=1\nk2=2\n[B]\n");
    char buf[64];
    uint32_t n = GetPrivateProfileString("a", nullptr, "", buf, sizeof buf, file.c_str());
    EXPECT_EQ(std::string(buf, n + 1), std::string("k1\0k2\0\0", 7));
    n = GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, file.c_str());
    EXPECT_EQ(std::string(buf, n + 1), std::string("A\0B\0\0", 5));
    n = GetPrivateProfileString("a", nullptr, "", buf, 5, file.c_str());  // does not fit: cut
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(std::string(buf, 5), std::string("k1\0\0\0", 5));
    n = GetPrivateProfileString("a", nullptr, "", buf, 4, file.c_str());  // the first name just fits
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(std::string(buf, 4), std::string("k1\0\0", 4));
    n = GetPrivateProfileString("a", nullptr, "", buf, 6, file.c_str());
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::string(buf, 6), std::string("k1\0k\0\0", 6));
}

TEST(Profile, IntegersReadLikeTheSystem) {
    TempDir dir;
    std::string file = dir.Write("n.ini", "[s]\na=42\nb= -7\nc=12ab\nd=ab\ne=\nf=4294967297\n");
    EXPECT_EQ(GetPrivateProfileInt("s", "a", 5, file.c_str()), 42u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("s", "b", 5, file.c_str())), -7);
    EXPECT_EQ(GetPrivateProfileInt("s", "c", 5, file.c_str()), 12u);
    EXPECT_EQ(GetPrivateProfileInt("s", "d", 5, file.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileInt("s", "e", 5, file.c_str()), 5u);   // empty: default
    EXPECT_EQ(GetPrivateProfileInt("s", "z", 5, file.c_str()), 5u);   // missing: default
    EXPECT_EQ(GetPrivateProfileInt("s", "f", 5, file.c_str()), 1u);   // wraps at 32 bits
}

TEST(Profile, WritesChangeOnlyWhatTheyMust) {
    TempDir dir;
    const std::string before =
        "\xEF\xBB\xBF; comment \x81\x82 kept\r\n"
        "[LOGIN]\r\n"
        "  Host = 1.2.3.4   \r\n"
        "Port=8888\r\n"
        "\r\n"
        "[CHS]\r\n"
        "LOCAL=1\r\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        // Replace: the key as written stays, the value changes, the line end stays.
        {"login", "HOST", "5.6.7.8", "\xEF\xBB\xBF; comment \x81\x82 kept\r\n[LOGIN]\r\n  Host =5.6.7.8\r\nPort=8888\r\n\r\n[CHS]\r\nLOCAL=1\r\n"},
        // New key: after the section's last line, before its blank line.
        {"LOGIN", "NoUpdate", "1", "\xEF\xBB\xBF; comment \x81\x82 kept\r\n[LOGIN]\r\n  Host = 1.2.3.4   \r\nPort=8888\r\nNoUpdate=1\r\n\r\n[CHS]\r\nLOCAL=1\r\n"},
        // New key in the last section.
        {"chs", "ACP", "0", before + "ACP=0\r\n"},
        // New section at the end.
        {"USER", "name", "hero", before + "[USER]\r\nname=hero\r\n"},
        // Delete a key, delete a section.
        {"LOGIN", "port", nullptr, "\xEF\xBB\xBF; comment \x81\x82 kept\r\n[LOGIN]\r\n  Host = 1.2.3.4   \r\n\r\n[CHS]\r\nLOCAL=1\r\n"},
        {"login", nullptr, nullptr, "\xEF\xBB\xBF; comment \x81\x82 kept\r\n[CHS]\r\nLOCAL=1\r\n"},
        // A value never adds lines of its own.
        {"CHS", "LOCAL", "0\r\n[evil]\r\nx=1", "\xEF\xBB\xBF; comment \x81\x82 kept\r\n[LOGIN]\r\n  Host = 1.2.3.4   \r\nPort=8888\r\n\r\n[CHS]\r\nLOCAL=0\r\n"},
        // Nothing to do.
        {"Nope", "k", nullptr, before},
        {nullptr, nullptr, nullptr, before},
    };
    for (const Case& c : cases) {
        std::string file = dir.Write("kv.ini", before);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file.c_str()));
        EXPECT_EQ(dir.Read("kv.ini"), c.after) << (c.section ? c.section : "-") << "/" << (c.key ? c.key : "-");
    }
}

TEST(Profile, WritesCreateFilesAndFollowTheFileLineEnds) {
    TempDir dir;
    std::string fresh = dir / "New.ini";
    EXPECT_TRUE(WritePrivateProfileString("CHS", "LOCAL", "0", fresh.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("CHS", "ACP", "0", fresh.c_str()));
    EXPECT_EQ(dir.Read("New.ini"), "[CHS]\r\nLOCAL=0\r\nACP=0\r\n");

    // An LF file gets LF lines; a last line without a line end is ended first.
    dir.Write("lf.ini", "[a]\nx=1");
    EXPECT_TRUE(WritePrivateProfileString("A", "y", "2", (dir / "LF.INI").c_str()));  // found case-insensitively
    EXPECT_EQ(dir.Read("lf.ini"), "[a]\nx=1\ny=2\n");

    char buf[16];
    GetPrivateProfileString("a", "Y", "", buf, sizeof buf, (dir / "lf.ini").c_str());
    EXPECT_STREQ(buf, "2");

    EXPECT_FALSE(WritePrivateProfileString("a", "b", "c", (dir / "no/such/folder/x.ini").c_str()));
}

namespace {

struct FileState {
    ino_t inode = 0;
    nlink_t links = 0;
    timespec modified{};
    std::string bytes;
};

FileState State(const TempDir& dir, const char* name) {
    FileState s;
    struct stat st {};
    EXPECT_EQ(::stat((dir / name).c_str(), &st), 0) << name;
    s.inode = st.st_ino;
    s.links = st.st_nlink;
    s.modified = st.st_mtim;
    s.bytes = dir.Read(name);
    return s;
}

// A time long past, so that any write would show in the file's time.
void MakeOld(const std::string& path) {
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
}

}  // namespace

// Finding out whether a change could be kept writes nothing: the file keeps its inode, its hard
// link and its time, and so does a write of a value it holds already. A changed value is written
// whole, through a new file, beside which nothing is left.
TEST(Profile, TheWritabilityCheckAndUnchangedValuesLeaveTheFileAlone) {
    TempDir dir;
    const std::string file = dir.Write("kv.ini", "[CHS]\r\nLOCAL=0\r\nACP=0\r\n[LOGIN]\r\nPort=8888\r\n");
    ASSERT_EQ(::link(file.c_str(), (dir / "link.ini").c_str()), 0);
    MakeOld(file);
    const FileState before = State(dir, "kv.ini");
    ASSERT_EQ(before.links, 2u);

    EXPECT_TRUE(ProfileFileWritable(file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("CHS", "LOCAL", "0", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("login", "port", "8888", file.c_str()));
    const FileState after = State(dir, "kv.ini");
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.links, 2u);
    EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
    EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
    EXPECT_EQ(after.bytes, before.bytes);

    EXPECT_TRUE(WritePrivateProfileString("LOGIN", "Port", "9000", file.c_str()));
    EXPECT_EQ(dir.Read("kv.ini"), "[CHS]\r\nLOCAL=0\r\nACP=0\r\n[LOGIN]\r\nPort=9000\r\n");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);  // kv.ini and the link's old bytes: no temporary file left

    // A missing file: its folder decides, and nothing is made.
    EXPECT_TRUE(ProfileFileWritable((dir / "new.ini").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir / "new.ini"));
}

// A file the program may not write (here one it may only read) is refused by the check and by
// every change alike: it is never taken over by a new file renamed over it, even in a folder the
// program may write. A folder in the file's place is refused too. As root, whom no mode stops,
// the program runs as another account.
TEST(Profile, AFileThatMayNotBeWrittenIsRefusedAndKept) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const std::string file = dir.Write("kv.ini", "[CHS]\r\nLOCAL=0\r\n");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const FileState before = State(dir, "kv.ini");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::getuid() == 0 && ::setresuid(65534, 65534, 65534) != 0) _exit(10);
        if (ProfileFileWritable(file.c_str()) || errno != EACCES) _exit(11);
        if (WritePrivateProfileString("CHS", "LOCAL", "1", file.c_str()) || errno != EACCES) _exit(12);
        if (!WritePrivateProfileString("CHS", "LOCAL", "0", file.c_str())) _exit(13);  // nothing to change
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const FileState after = State(dir, "kv.ini");
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.bytes, before.bytes);

    std::filesystem::create_directory(dir / "folder.ini");
    errno = 0;
    EXPECT_FALSE(ProfileFileWritable((dir / "folder.ini").c_str()));
    EXPECT_EQ(errno, EISDIR);
}

// A change that cannot be written says what stops it, so that the player is told what to
// change: the file (one the account may only read, a folder in its place), its folder (one the
// account may not write, whatever the file's own mode: a change is a new file renamed over it),
// or the disk's room (a full disk, where one can be made). As root, whom no mode stops, the
// changes are tried as another account.
TEST(Profile, WhatStopsAChangeIsNamed) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const std::string readOnly = dir.Write("read-only.ini", "[Net]\r\nDatVersion=1.0.0.1\r\n");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    std::filesystem::create_directory(dir / "folder.ini");
    std::filesystem::create_directory(dir / "closed");
    const std::string open = dir.Write("closed/open.ini", "[Net]\r\nDatVersion=1.0.0.1\r\n");
    ASSERT_EQ(::chmod(open.c_str(), 0666), 0);
    ASSERT_EQ(::chmod((dir / "closed").c_str(), 0555), 0);
    struct Case {
        std::string file;
        ProfileBlock blocked;
    } cases[] = {{readOnly, ProfileBlock::kFile},
                 {dir / "folder.ini", ProfileBlock::kFile},
                 {open, ProfileBlock::kFolder},
                 {dir / "closed/new.ini", ProfileBlock::kFolder}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].file);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::getuid() == 0 && ::setresuid(65534, 65534, 65534) != 0) _exit(10);
            ProfileBlock blocked = ProfileBlock::kNone;
            if (WritePrivateProfileString("Net", "DatVersion", "1.0.0.2", cases[i].file.c_str(), &blocked)) _exit(11);
            _exit(20 + int(blocked));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 20 + int(cases[i].blocked));
    }
    ASSERT_EQ(::chmod((dir / "closed").c_str(), 0755), 0);

    // A full disk: a small memory file system filled to its last byte, mounted where only a
    // child of the test sees it, where the account may mount one.
    const std::string small = dir / "small";
    std::filesystem::create_directory(small);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(30);
        const std::string ini = small + "/patch.ini";
        if (!WritePrivateProfileString("Net", "DatVersion", "1.0.0.1", ini.c_str())) _exit(31);
        const int filler = ::open((small + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const std::string block(4096, 'x');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        ProfileBlock blocked = ProfileBlock::kNone;
        if (WritePrivateProfileString("Net", "DatVersion", "1.0.0.2", ini.c_str(), &blocked)) _exit(32);
        std::ifstream in(ini, std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        _exit(kept != "[Net]\r\nDatVersion=1.0.0.1\r\n" ? 33 : 20 + int(blocked));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 30) GTEST_SKIP() << "no file system can be made full here";
    EXPECT_EQ(WEXITSTATUS(status), 20 + int(ProfileBlock::kNoSpace));
}

// A program killed at any moment while it checks and changes the file never leaves it half
// written: every time, the file holds one whole version or the other.
TEST(Profile, AKillAtAnyMomentLeavesTheFileWhole) {
    TempDir dir;
    const std::string padding(200000, 'p');
    const std::string one = "[LOGIN]\r\nPort=1111\r\nPad=" + padding + "\r\n";
    const std::string two = "[LOGIN]\r\nPort=2222\r\nPad=" + padding + "\r\n";
    const std::string file = dir.Write("kv.ini", one);
    std::mt19937 random(7);
    for (int kill = 0; kill < 80; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                ProfileFileWritable(file.c_str());
                WritePrivateProfileString("LOGIN", "Port", i % 2 ? "1111" : "2222", file.c_str());
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        const std::string now = dir.Read("kv.ini");
        ASSERT_TRUE(now == one || now == two) << "kill " << kill << ": " << now.size() << " bytes";
    }
}
