// btdl.so on loopback: a tracker (opentracker) and a seeding session of this test, the library
// loaded by its path as the launcher loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libtorrent/bencode.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/torrent_flags.hpp>
#include <libtorrent/torrent_info.hpp>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "platform/btdl/btdl.h"
#include "platform/btdl/btdl_properties.h"
#include "tests/platform/btdl/loopback_swarm.h"
#include "tests/support/temp_dir.h"


namespace {
// Keeps what the downloader reports so that the test thread can poll it with WaitFor. The flags
// and counters it polls are atomic because a callback may write them at the same moment.
struct Sink final : IBtEventSink {
    void OnOpened(int e, int, int, bool, const char* file, const char*) override {
        std::lock_guard<std::mutex> lock(m);
        error = e;
        content = file ? file : "";
        // Set last: a thread that has seen it true can read error and content without taking the
        // mutex.
        opened = true;
    }
    void OnStatus(int, int, int) override {}
    void OnProgress(uint32_t tl, uint32_t th, uint32_t dl, uint32_t dh) override {
        // Each half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
        // A high half of 1 and a low half of 0 give 4294967296.
        total = int64_t(uint64_t(th) << 32 | tl);
        done = int64_t(uint64_t(dh) << 32 | dl);
    }
    void OnReserved(int, int, int, int) override {}
    std::mutex m;
    std::atomic<bool> opened{false};
    // Not 0, so success shows only once OnOpened has reported it.
    int error = -1;
    std::string content;
    std::atomic<int64_t> total{0}, done{0};
};

// Calls f on the calling thread about every 20 ms until it holds or the time is over. The steady
// clock keeps the limit unaffected by changes of the system time.
template <typename F>
bool WaitFor(F f, int seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (f()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The function pointers stay null when loading or a lookup fails, so a test checks Ok() before it
// calls through them. Declared first in each test, the object is destroyed last, and uninit must
// come before that because dlclose may unmap the code.
class Library {
public:
    Library() {
        // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
        // keeps the library's symbols from serving later loads.
        m_handle = dlopen(BTDL_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) return;
        init = reinterpret_cast<BTInitializeFn>(dlsym(m_handle, "BTInitialize"));
        create = reinterpret_cast<BTCreateDownloaderFn>(dlsym(m_handle, "BTCreateDownloader"));
        set = reinterpret_cast<BTSetPropertyFn>(dlsym(m_handle, "BTSetProperty"));
        uninit = reinterpret_cast<BTUnInitializeFn>(dlsym(m_handle, "BTUnInitialize"));
        info = reinterpret_cast<BTGetTorrentInfoFn>(dlsym(m_handle, "BTGetTorrentInfo"));
    }
    ~Library() {
        if (m_handle) dlclose(m_handle);
    }
    bool Ok() const {
        // The last three names are looked up only to prove that they are exported.
        return m_handle && init && create && set && uninit && info && dlsym(m_handle, "BTCleanInstance") &&
               dlsym(m_handle, "BTGetProperty") && dlsym(m_handle, "BTCompareTorrentFile");
    }
    BTInitializeFn init = nullptr;
    BTCreateDownloaderFn create = nullptr;
    BTSetPropertyFn set = nullptr;
    BTUnInitializeFn uninit = nullptr;
    BTGetTorrentInfoFn info = nullptr;

private:
    void* m_handle = nullptr;
};

}  // namespace

TEST(Btdl, OpenRefusesWhatIsNoSingleFileTorrent) {
    Library lib;
    ASSERT_TRUE(lib.Ok());
    test_support::TempDir dir;
    dir.Write("junk.torrent", "not a torrent");
    dir.Write("multi/a.bin", "aaaa");
    dir.Write("multi/b.bin", "bbbb");
    lt::file_storage fs;
    lt::add_files(fs, dir / "multi");
    lt::create_torrent t(fs, 16384, lt::create_torrent::v1_only);
    // The names in fs begin with "multi/", so the hashes are read from its parent folder.
    lt::set_piece_hashes(t, dir.Path());
    std::vector<char> bytes;
    lt::bencode(std::back_inserter(bytes), t.generate());
    dir.Write("multi.torrent", std::string(bytes.begin(), bytes.end()));

    lib.set(kBtPropertyListenInterfaces, "127.0.0.1:0");
    lib.init();
    // The last name is never written, which covers a file that does not exist.
    for (const char* name : {"junk.torrent", "multi.torrent", "missing.torrent"}) {
        SCOPED_TRACE(name);
        Sink sink;
        IBtDownloader* d = lib.create();
        ASSERT_NE(d, nullptr);
        d->SetSink(&sink);
        d->SetProperty(kBtPropertyTorrentFile, (dir / name).c_str());
        d->SetProperty(kBtPropertySaveFolder, (dir.Path() + "/").c_str());
        d->Open();
        // A refusal also arrives through OnOpened, with an error other than 0.
        ASSERT_TRUE(WaitFor([&] { return sink.opened.load(); }, 30));
        EXPECT_NE(sink.error, 0);
        // Released while sink still exists, because the downloader was given its address.
        d->Release(1);
    }
    lib.uninit();
}

TEST(Btdl, DownloadsFromASeedThroughALoopbackTracker) {
    Library lib;
    ASSERT_TRUE(lib.Ok());
    test_support::TempDir dir;
    std::string content(1 << 20, '\0');
    // The fixed seed gives the same bytes in each run: 1048576 of them, or 64 pieces of 16384.
    std::mt19937 random(7);
    for (char& c : content) c = char(random());
    dir.Write("seed/patch.bin", content);
    std::filesystem::create_directories(dir / "get");
    test_support::LoopbackSwarm swarm(dir.Path());
    ASSERT_TRUE(swarm.Seed(dir / "seed/patch.bin", dir / "patch.torrent"));

    lib.set(kBtPropertyListenInterfaces, "127.0.0.1:0");
    lib.set(kBtPropertyOutgoingInterfaces, "127.0.0.1");
    // Seeder and downloader share the address 127.0.0.1.
    lib.set(kBtPropertyMultipleConnectionsPerIp, "1");
    lib.init();
    char text[200] = {};
    ASSERT_EQ(lib.info((dir / "patch.torrent").c_str(), text, sizeof text), 1);
    // Finding the text at position 0 is a prefix test; what follows the size is left unchecked.
    EXPECT_EQ(std::string(text).rfind("patch.bin 1048576 ", 0), 0u);

    Sink sink;
    IBtDownloader* d = lib.create();
    d->SetSink(&sink);
    d->SetProperty(kBtPropertyTorrentFile, (dir / "patch.torrent").c_str());
    d->SetProperty(kBtPropertySaveFolder, (dir.Path() + "/get/").c_str());
    d->Open();
    ASSERT_TRUE(WaitFor([&] { return sink.opened.load(); }, 30));
    EXPECT_EQ(sink.error, 0);
    EXPECT_EQ(sink.content, "patch.bin");
    d->Start();
    // Both counters start at 0 and would already be equal, hence the test for a total above 0.
    ASSERT_TRUE(WaitFor([&] { return sink.total > 0 && sink.done == sink.total; }, 90));
    d->Release(1);
    lib.uninit();
    EXPECT_EQ(dir.Read("get/patch.bin"), content);
}
