#pragma once
// The BitTorrent downloader library btdl.so: what its users call and implement. A user loads
// the library by absolute path, calls BTInitialize, makes a downloader with BTCreateDownloader,
// gives it an event sink, sets the .torrent file (property 500) and the save folder (501),
// opens it, and starts it once the sink hears that the torrent opened. The library calls the
// sink on its own threads.
#include <cstdint>

constexpr int kBtPropertyTorrentFile = 500;
constexpr int kBtPropertySaveFolder = 501;

// Events of one download, called on the library's threads.
class IBtEventSink {
public:
    // The torrent was read (error 0) or could not be (error != 0): its piece count, piece size,
    // whether the content is already complete, the content file (relative to the save folder)
    // and the torrent's name.
    virtual void OnOpened(int error, int pieceCount, int pieceSize, bool complete, const char* contentFile,
                          const char* name) = 0;
    // A state change: the state number and two counters (peers, seeds).
    virtual void OnStatus(int state, int low, int high) = 0;
    // Bytes of the content in all and bytes verified so far, each as low and high 32 bits.
    virtual void OnProgress(uint32_t totalLow, uint32_t totalHigh, uint32_t doneLow, uint32_t doneHigh) = 0;
    virtual void OnReserved(int, int, int, int) = 0;

protected:
    ~IBtEventSink() = default;
};

class IBtDownloader {
public:
    // Ends the download and frees the object (`owned` is the caller's ownership flag).
    virtual void Release(int owned) = 0;
    virtual void SetSink(IBtEventSink* sink) = 0;
    // Reads the torrent and prepares the download; the answer comes through OnOpened.
    virtual int Open() = 0;
    // Starts the transfer; progress comes through OnProgress.
    virtual int Start() = 0;
    virtual int Stop() = 0;
    virtual int Pause() = 0;
    virtual int State() = 0;
    virtual int SetProperty(int id, const char* text) = 0;

protected:
    ~IBtDownloader() = default;
};

extern "C" {
using BTInitializeFn = int (*)();
using BTCreateDownloaderFn = IBtDownloader* (*)();
using BTCleanInstanceFn = void (*)(IBtDownloader*);
using BTSetPropertyFn = int (*)(int id, const char* text);
using BTGetPropertyFn = int (*)(int id, char* out, int size);
using BTCompareTorrentFileFn = int (*)(const char* a, const char* b);
using BTGetTorrentInfoFn = int (*)(const char* torrent, char* out, int size);
using BTUnInitializeFn = int (*)();
}
