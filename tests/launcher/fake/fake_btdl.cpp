// A downloader that reads its ".torrent" as "FAKE <content file> <source file>": opening
// reports the content file, starting copies the source there and reports the progress.
// "STALL" as the source never makes progress; a file not starting with FAKE fails to open.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/btdl/btdl.h"

namespace {
// Open and Start each hand their work to a new thread and return 1 at once; results arrive through
// the sink on that thread, so SetSink and the torrent path must come before Open. Start uses the
// names that Open's thread parsed, with no lock, so it has to wait until OnOpened has reported
// success.
class FakeDownloader final : public IBtDownloader {
public:
    void Release(int) override {
        // Joining first keeps the threads from using a deleted object; a sink callback must not
        // call this, as its thread would join itself.
        for (std::thread& t : m_threads) t.join();
        delete this;
    }
    void SetSink(IBtEventSink* sink) override { m_sink = sink; }
    int Open() override {
        m_threads.emplace_back([this] {
            std::ifstream in(m_torrent);
            std::string magic;
            in >> magic >> m_content >> m_source;
            // A missing or empty torrent file leaves magic empty and takes this branch too.
            if (magic != "FAKE") m_sink->OnOpened(7, 0, 0, false, "", "");
            else m_sink->OnOpened(0, 1, 16384, false, m_content.c_str(), "fake");
        });
        return 1;
    }
    int Start() override {
        m_threads.emplace_back([this] {
            if (m_source == "STALL") return;
            std::ifstream in(m_source, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The folder must end with its separator, since the names are simply joined; the
            // temporary stream closes the file before progress is reported.
            std::ofstream(m_folder + m_content, std::ios::binary) << bytes;
            // A 5-byte source reports (5, 0, 0, 0), then (5, 0, 5, 0).
            m_sink->OnProgress(uint32_t(bytes.size()), 0, 0, 0);
            m_sink->OnProgress(uint32_t(bytes.size()), 0, uint32_t(bytes.size()), 0);
        });
        return 1;
    }
    int Stop() override { return 0; }
    int Pause() override { return 0; }
    int State() override { return 0; }
    int SetProperty(int id, const char* text) override {
        if (id == kBtPropertyTorrentFile) m_torrent = text;
        if (id == kBtPropertySaveFolder) m_folder = text;
        return 1;
    }

private:
    IBtEventSink* m_sink = nullptr;
    std::string m_torrent, m_folder, m_content, m_source;
    std::vector<std::thread> m_threads;
};
}  // namespace

extern "C" {
__attribute__((visibility("default"))) int BTInitialize() { return 1; }
// The caller ends the object's life with Release, which deletes it.
__attribute__((visibility("default"))) IBtDownloader* BTCreateDownloader() { return new FakeDownloader; }
__attribute__((visibility("default"))) void BTCleanInstance(IBtDownloader*) {}
__attribute__((visibility("default"))) int BTSetProperty(int, const char*) { return 0; }
__attribute__((visibility("default"))) int BTGetProperty(int, char*, int) { return 0; }
__attribute__((visibility("default"))) int BTCompareTorrentFile(const char*, const char*) { return 0; }
__attribute__((visibility("default"))) int BTGetTorrentInfo(const char*, char*, int) { return 0; }
__attribute__((visibility("default"))) int BTUnInitialize() { return 1; }
}
