#pragma once
// A BitTorrent swarm on 127.0.0.1 for tests: opentracker with a whitelist, and a seeding
// libtorrent session of the test itself. The tracker ends with the object.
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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace test_support {

inline int FreeLoopbackPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t n = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &n);
    int port = ntohs(addr.sin_port);
    close(s);
    return port;
}

// Settings for a session that talks only over the loopback interface.
inline lt::settings_pack LoopbackSettings() {
    lt::settings_pack pack;
    pack.set_bool(lt::settings_pack::enable_dht, false);
    pack.set_bool(lt::settings_pack::enable_lsd, false);
    pack.set_bool(lt::settings_pack::enable_upnp, false);
    pack.set_bool(lt::settings_pack::enable_natpmp, false);
    pack.set_str(lt::settings_pack::listen_interfaces, "127.0.0.1:0");
    pack.set_str(lt::settings_pack::outgoing_interfaces, "127.0.0.1");
    pack.set_bool(lt::settings_pack::allow_multiple_connections_per_ip, true);
    return pack;
}

class LoopbackSwarm {
public:
    // `folder` must exist; the tracker runs inside it (its whitelist lives there).
    explicit LoopbackSwarm(const std::string& folder) : m_folder(folder), m_port(FreeLoopbackPort()) {
        chmod(folder.c_str(), 0755);
    }
    ~LoopbackSwarm() {
        m_seeder.reset();
        if (m_tracker > 0) {
            kill(m_tracker, SIGTERM);
            waitpid(m_tracker, nullptr, 0);
        }
    }
    std::string Announce() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/announce"; }

    // Writes a v1 .torrent of the file (announcing to this tracker) to `torrent`, whitelists it,
    // starts the tracker and seeds the file. False when something could not be started.
    bool Seed(const std::string& file, const std::string& torrent) {
        lt::file_storage fs;
        lt::add_files(fs, file);
        lt::create_torrent t(fs, 16384, lt::create_torrent::v1_only);
        t.add_tracker(Announce());
        lt::set_piece_hashes(t, std::filesystem::path(file).parent_path().string());
        std::vector<char> bytes;
        lt::bencode(std::back_inserter(bytes), t.generate());
        std::ofstream(torrent, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        auto info = std::make_shared<lt::torrent_info>(bytes, lt::from_span);
        std::ostringstream hash;
        hash << info->info_hashes().v1;
        const std::string whitelist = m_folder + "/whitelist";
        std::ofstream(whitelist) << hash.str() << "\n";
        chmod(whitelist.c_str(), 0644);

        const std::string port = std::to_string(m_port);
        const char* argv[] = {"opentracker", "-i", "127.0.0.1", "-p", port.c_str(), "-P", port.c_str(),
                              "-d", m_folder.c_str(), "-w", "whitelist", nullptr};
        if (posix_spawnp(&m_tracker, "opentracker", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            return false;
        if (!WaitForTracker()) return false;

        m_seeder = std::make_unique<lt::session>(LoopbackSettings());
        lt::add_torrent_params seed;
        seed.ti = info;
        seed.save_path = std::filesystem::path(file).parent_path().string();
        seed.flags |= lt::torrent_flags::seed_mode;
        lt::torrent_handle handle = m_seeder->add_torrent(seed);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (handle.status().state != lt::torrent_status::seeding) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The seed counts once the tracker has answered it: a downloader then hears of it.
        handle.force_reannounce();
        while (handle.status().current_tracker.empty()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    // Waits until the tracker takes connections on its port.
    bool WaitForTracker() const {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(uint16_t(m_port));
            bool up = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            close(s);
            if (up) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string m_folder;
    int m_port;
    pid_t m_tracker = 0;
    std::unique_ptr<lt::session> m_seeder;
};

}  // namespace test_support
