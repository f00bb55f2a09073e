#pragma once
// The BitTorrent side of a patch download: the .torrent file fetched over HTTP, the downloader
// library driven through its events, the watchdog that hands the work back to the HTTP slot,
// and the completion that runs the program.
#include <mutex>
#include <string>

#include "platform/btdl/btdl.h"

class CLauncherState;

// The launcher's event sink: every event becomes a command posted to the dialog.
class CBtEventSink final : public IBtEventSink {
public:
    explicit CBtEventSink(IBtDownloader* downloader) : m_downloader(downloader) {}
    ~CBtEventSink();
    void OnOpened(int error, int pieceCount, int pieceSize, bool complete, const char* contentFile,
                  const char* name) override;
    void OnStatus(int state, int low, int high) override;
    void OnProgress(uint32_t totalLow, uint32_t totalHigh, uint32_t doneLow, uint32_t doneHigh) override;
    void OnReserved(int, int, int, int) override {}

    IBtDownloader* Downloader() const { return m_downloader; }
    std::string ContentFile();

    CLauncherState* owner = nullptr;  // co-owned by the dialog and the workers; outlives the sink
    int pieceCount = 0, pieceSize = 0;
    bool complete = false;

private:
    std::mutex m_lock;
    std::string m_contentFile;
    std::string m_name;
    IBtDownloader* m_downloader;
    int m_owned = 1;
};

// Loads btdl.so from the game folder (once) and checks its exports. 1 when usable.
int LoadBtLibrary();
void UnloadBtLibrary();
// A sink over a new downloader, or null.
CBtEventSink* CreateBtDownloader();
// Destroys the sink (releasing its downloader).
void DestroyBtSink(CBtEventSink* sink);

int BtTorrentThread(CLauncherState& state, const std::string& args);
int BtWatchdogThread(CLauncherState& state);
// Releases the downloader and deletes its working files and the .torrent file.
void DestroyBtDownload(CLauncherState& state);
// Hands the download back to the HTTP slot. False when the slot could not be resumed.
bool BtFallback(CLauncherState& state);
// Seconds the watchdog waits for the first progress.
extern int g_btWatchdogSeconds;
