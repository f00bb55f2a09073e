// btdl.so: single-file BitTorrent downloads for the launcher, over libtorrent-rasterbar.
// One session serves every downloader; each downloader watches its torrent on a thread of its
// own and reports to its sink from there.
#include "platform/btdl/btdl.h"

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/error_code.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/torrent_flags.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/btdl/btdl_properties.h"

// Wraps a shared libtorrent session in a small C interface. BTInitialize creates the session for
// its first user, and BTCreateDownloader then hands out objects that need it. Open starts a thread
// that reads the torrent, adds it paused, tells the sink, waits for Start and then polls the
// progress until the content is whole or Release stops it. The session, its settings and the
// torrent handles are used under g_lock, while each downloader's own lock guards only its start
// and stop flags.
#define BTDL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::mutex g_lock;
std::unique_ptr<lt::session> g_session;
int g_users = 0;
// The session's settings as texts, by property number.
std::map<int, std::string> g_properties = {
    {kBtPropertyListenInterfaces, "0.0.0.0:6881"},
    {kBtPropertyOutgoingInterfaces, ""},
    {kBtPropertyMultipleConnectionsPerIp, "0"},
};

// Call with g_lock held, since it reads g_properties. Any text but "1" turns multiple connections
// per address off.
lt::settings_pack Settings() {
    lt::settings_pack pack;
    pack.set_bool(lt::settings_pack::enable_dht, false);
    pack.set_bool(lt::settings_pack::enable_lsd, false);
    pack.set_bool(lt::settings_pack::enable_upnp, false);
    pack.set_bool(lt::settings_pack::enable_natpmp, false);
    pack.set_str(lt::settings_pack::listen_interfaces, g_properties[kBtPropertyListenInterfaces]);
    pack.set_str(lt::settings_pack::outgoing_interfaces, g_properties[kBtPropertyOutgoingInterfaces]);
    pack.set_bool(lt::settings_pack::allow_multiple_connections_per_ip,
                  g_properties[kBtPropertyMultipleConnectionsPerIp] == "1");
    pack.set_int(lt::settings_pack::alert_mask, lt::alert_category::error);
    return pack;
}

// A content file name that stays in the save folder: one plain path component.
bool PlainFileName(const std::string& name) {
    // The name comes from the torrent, so it must not lead out of the save folder: "game.bin"
    // passes, while "../game.bin" and "dir/game.bin" are refused for their slash.
    if (name.empty() || name == "." || name == ".." || name[0] == '-') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == '/' || c == '\\') return false;
    return true;
}

class Downloader final : public IBtDownloader {
public:
    // The order matters: the thread is stopped and joined before the torrent is removed and the
    // object freed, because Run uses both. The join is made without g_lock, which Run may need to
    // reach its end. Not to be called from a sink callback, as that runs on the very thread being
    // joined.
    void Release(int) override {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stop = true;
            m_wake.notify_all();
        }
        if (m_worker.joinable()) m_worker.join();
        {
            std::lock_guard<std::mutex> lock(g_lock);
            if (g_session && m_handle.is_valid()) g_session->remove_torrent(m_handle);
        }
        delete this;
    }
    void SetSink(IBtEventSink* sink) override { m_sink = sink; }
    int Open() override {
        // The thread stays joinable after Run returns, until Release, so a downloader can be
        // opened only once. The sink and both properties must be set before this, as Run reads
        // them without a lock.
        if (m_worker.joinable()) return 0;
        m_worker = std::thread([this] { Run(); });
        return 1;
    }
    int Start() override {
        std::lock_guard<std::mutex> lock(m_lock);
        // The flag is kept, so a Start made from inside OnOpened, before Run begins to wait, is
        // not lost.
        m_started = true;
        m_wake.notify_all();
        return 1;
    }
    int Stop() override {
        std::lock_guard<std::mutex> lock(g_lock);
        // Pauses the transfer only; the watching thread goes on polling until Release. Before the
        // torrent is added there is nothing to pause, and the answer is still 1.
        if (m_handle.is_valid()) m_handle.pause();
        return 1;
    }
    int Pause() override { return Stop(); }
    int State() override {
        std::lock_guard<std::mutex> lock(g_lock);
        // -1 until the torrent has been added, then libtorrent's own state number.
        return m_handle.is_valid() ? int(m_handle.status().state) : -1;
    }
    int SetProperty(int id, const char* text) override {
        if (!text) return 0;
        if (id == kBtPropertyTorrentFile) m_torrent = text;
        else if (id == kBtPropertySaveFolder) m_folder = text;
        else return 0;
        return 1;
    }

private:
    // Opens the torrent, waits for Start, then reports progress until the content is whole.
    void Run() {
        lt::error_code ec;
        auto info = std::make_shared<lt::torrent_info>(m_torrent, ec);
        // Error numbers passed to OnOpened: 1 unreadable torrent, 2 not exactly one file, 3 unfit
        // file name, 4 no session, 5 refused by the session. The first failure skips the later
        // steps.
        int error = ec ? 1 : 0;
        std::string content;
        if (!error && info->num_files() != 1) error = 2;  // a patch is one program file
        if (!error) {
            content = info->files().file_path(lt::file_index_t(0));
            if (!PlainFileName(content)) error = 3;
        }
        if (!error) {
            lt::add_torrent_params params;
            params.ti = info;
            params.save_path = m_folder.empty() ? "." : m_folder;
            // Paused and outside automatic management, so that libtorrent's queue does not start
            // the transfer before Start is called.
            params.flags |= lt::torrent_flags::paused;
            params.flags &= ~lt::torrent_flags::auto_managed;
            std::lock_guard<std::mutex> lock(g_lock);
            if (!g_session) error = 4;
            else m_handle = g_session->add_torrent(std::move(params), ec);
            if (!error && ec) error = 5;
        }
        if (m_sink) {
            if (error) m_sink->OnOpened(error, 0, 0, false, "", "");
            else m_sink->OnOpened(0, info->num_pieces(), info->piece_length(), false, content.c_str(), info->name().c_str());
        }
        if (error) return;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_started || m_stop; });
            // Stop is tested after the wait because Release also wakes it; a downloader released
            // before Start never transfers anything.
            if (m_stop) return;
        }
        {
            std::lock_guard<std::mutex> lock(g_lock);
            m_handle.resume();
            m_handle.force_reannounce();
        }
        // No real value is -1, so the first pass reports the state and the progress even when both
        // are 0.
        int64_t lastDone = -1;
        int lastState = -1;
        for (;;) {
            lt::torrent_status status;
            {
                // Held only while the status is copied. The sink is called with no lock held, so
                // its callbacks may use State, Stop or Start without a deadlock.
                std::lock_guard<std::mutex> lock(g_lock);
                status = m_handle.status();
            }
            if (m_sink && int(status.state) != lastState) {
                lastState = int(status.state);
                m_sink->OnStatus(lastState, status.num_peers, status.num_seeds);
            }
            const int64_t total = status.total_wanted, done = status.total_wanted_done;
            if (m_sink && done != lastDone) {
                lastDone = done;
                // Each 64-bit count is split in two: 5000000000 bytes go out as low 705032704 and
                // high 1.
                m_sink->OnProgress(uint32_t(total), uint32_t(uint64_t(total) >> 32), uint32_t(done),
                                   uint32_t(uint64_t(done) >> 32));
            }
            // A total of 0 does not count as complete. Returning ends only the watch; the torrent
            // stays in the session until Release.
            if (total > 0 && done >= total && status.is_finished) return;
            std::unique_lock<std::mutex> lock(m_lock);
            // Polls four times a second, but a stop request ends the wait at once.
            if (m_wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return m_stop; })) return;
        }
    }

    IBtEventSink* m_sink = nullptr;
    std::string m_torrent, m_folder;
    lt::torrent_handle m_handle;
    std::thread m_worker;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_started = false;
    bool m_stop = false;
};
}  // namespace

BTDL_EXPORT int BTInitialize() {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_users++ == 0) g_session = std::make_unique<lt::session>(Settings());
    return 1;
}

BTDL_EXPORT int BTUnInitialize() {
    // Declared outside the locked block so that the session is destroyed after g_lock is released;
    // its destructor can block while libtorrent shuts down.
    std::unique_ptr<lt::session> ending;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        if (g_users == 0) return 0;
        // Only the last user ends the session: after two BTInitialize calls, the first call here
        // just lowers the count to 1.
        if (--g_users == 0) ending = std::move(g_session);
    }
    return 1;
}

BTDL_EXPORT IBtDownloader* BTCreateDownloader() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_session ? new Downloader : nullptr;
}

BTDL_EXPORT void BTCleanInstance(IBtDownloader* downloader) {
    if (downloader) downloader->Release(1);
}

BTDL_EXPORT int BTSetProperty(int id, const char* text) {
    std::lock_guard<std::mutex> lock(g_lock);
    // The map's initial keys are the only numbers accepted, so an unknown one is refused instead
    // of being added by the assignment below.
    if (!text || !g_properties.count(id)) return 0;
    g_properties[id] = text;
    // A running session takes the change at once; without one, the text waits for the next
    // BTInitialize.
    if (g_session) g_session->apply_settings(Settings());
    return 1;
}

BTDL_EXPORT int BTGetProperty(int id, char* out, int size) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!out || size <= 0 || !g_properties.count(id)) return 0;
    std::snprintf(out, size_t(size), "%s", g_properties[id].c_str());
    return 1;
}

BTDL_EXPORT int BTCompareTorrentFile(const char* a, const char* b) {
    if (!a || !b) return 0;
    lt::error_code ea, eb;
    lt::torrent_info first(a, ea), second(b, eb);
    // Compares the info hashes, not the file bytes, so two files that differ only outside the info
    // section, such as in their trackers, still match. An unreadable file gives 0, as a difference
    // does.
    return !ea && !eb && first.info_hashes() == second.info_hashes();
}

BTDL_EXPORT int BTGetTorrentInfo(const char* torrent, char* out, int size) {
    if (!torrent || !out || size <= 0) return 0;
    lt::error_code ec;
    lt::torrent_info info(torrent, ec);
    if (ec) return 0;
    std::ostringstream text;
    // Name, size in bytes and hash, parted by blanks. The name may hold blanks itself, so a reader
    // should split from the end.
    text << info.name() << ' ' << info.total_size() << ' ' << info.info_hashes().get_best();
    std::snprintf(out, size_t(size), "%s", text.str().c_str());
    return 1;
}
