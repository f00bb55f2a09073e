// The launcher fetching a patch program through btdl.so from a loopback swarm.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/btdl/btdl.h"
#include "platform/btdl/btdl_properties.h"
#include "tests/launcher/fixture.h"
#include "tests/platform/btdl/loopback_swarm.h"

using SwarmTest = LauncherTest;

// Offers one program both as a torrent and over HTTP, then checks that the launcher ran it,
// recorded its version and cleaned up, with the HTTP copy never requested.
TEST_F(SwarmTest, PatchProgramArrivesThroughBitTorrent) {
    TestHttpServer server;
    Ini("patch.ini", "Net", "patch", server.Url("/p/"));
    dir.Write("patch.txt", "");
    std::filesystem::copy_file(BTDL_PATH, dir / "btdl.so");
    // The library is set to the loopback interface before the launcher loads the same file.
    void* library = dlopen((dir / "btdl.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    auto set = reinterpret_cast<BTSetPropertyFn>(dlsym(library, "BTSetProperty"));
    set(kBtPropertyListenInterfaces, "127.0.0.1:0");
    set(kBtPropertyOutgoingInterfaces, "127.0.0.1");
    set(kBtPropertyMultipleConnectionsPerIp, "1");

    // Running the script leaves a trace in patched.txt. The 200,000 '#' characters come after exit
    // 0, so they only add size.
    const std::string program = "#!/bin/sh\necho ran >> patched.txt\nexit 0\n" + std::string(200000, '#') + "\n";
    std::filesystem::create_directories(dir / "swarm/seed");
    // Seeding from a separate directory keeps the seed's own copy out of the later check that
    // patch_1.0.7.exe is gone from dir.
    test_support::TempDir seedDir;
    seedDir.Write("patch_1.0.7.exe", program);
    test_support::LoopbackSwarm swarm(dir / "swarm");
    ASSERT_TRUE(swarm.Seed(seedDir / "patch_1.0.7.exe", dir / "swarm/patch.torrent"));
    server.Set("/files/patch.torrent", test_support::TempDir::ReadFile(dir / "swarm/patch.torrent"));
    // These are the same bytes as the torrent's, so patched.txt alone could not tell the sources
    // apart; the request count does.
    server.Set("/files/a.exe", program);
    server.Set("/p/1/0.html", "[1.0.7]\nBT " + server.Url("/files/patch.torrent") + "\nHTTP " + server.Url("/files/a.exe") + "\n");
    server.Set("/p/1/1.0.7.html", "END\n");

    MakeDialog(true);
    ASSERT_TRUE(PumpUntil([&] { return dlg->StartEnabled(); }, 90000)) << Log();
    EXPECT_EQ(dir.Read("patched.txt"), "ran\n");
    EXPECT_EQ(IniValue("patch.ini", "Net", "DatVersion"), "1.0.7");
    EXPECT_EQ(server.Count("/files/a.exe"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "patch_1.0.7.exe"));
    EXPECT_FALSE(std::filesystem::exists(dir / "1.0.7.torrent"));
    // Tearing down here happens while the library handle is still open. gtest calls TearDown again
    // after the body, so it must tolerate a second run.
    TearDown();
    dlclose(library);
}
