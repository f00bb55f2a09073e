/*
 * Fetches a patch over BitTorrent while an HTTP worker stands by to take over. BtTorrentThread
 * gets the .torrent file, loads the download library and opens a downloader whose sink turns
 * library callbacks into commands posted to the launcher state. OnBtOpened then starts the
 * transfer and a watchdog, OnBtProgress follows it, and at the last byte CompleteBtDownload checks
 * and runs the program and starts the next update check. Failures along the way mostly end in
 * BtFallback, which resumes the HTTP worker. The names, the sink and the worker handles are shared
 * under m_shared, which must not be held when calling helpers that lock it themselves.
 */
#include "launcher/bt_download.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "launcher/common.h"
#include "launcher/http.h"
#include "launcher/http_download.h"
#include "launcher/patch_run.h"
#include "launcher/launcher_state.h"
#include "launcher/play_dlg.h"
#include "launcher/update_check.h"
#include "platform/win32/clock.h"
#include "platform/win32/path.h"
#include "platform/win32/profile.h"
#include "platform/win32/program_name.h"

// The limit is compared with a strict "greater than" against whole seconds since m_btStartTime, so
// with 300 the fallback comes at a measured 301.
int g_btWatchdogSeconds = 300;

namespace {
// Guards the four pointers below, which LoadBtLibrary sets and UnloadBtLibrary clears together. A
// non-null g_library means the library is loaded; g_uninitialize may be null even then.
std::mutex g_libraryLock;
void* g_library = nullptr;
BTInitializeFn g_initialize = nullptr;
BTCreateDownloaderFn g_createDownloader = nullptr;
BTUnInitializeFn g_uninitialize = nullptr;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A symbol counts only when the library file itself defines it.
void* Resolve(void* library, const std::string& path, const char* name) {
    // dlsym on a library handle also searches the libraries it depends on, so a found name may
    // belong to another file. dladdr tells which file holds the address, and realpath on both
    // sides lets two spellings or a symlink of one file compare equal.
    void* symbol = dlsym(library, name);
    Dl_info info;
    if (!symbol || !dladdr(symbol, &info) || !info.dli_fname) return nullptr;
    char a[4096], b[4096];
    if (!realpath(info.dli_fname, a) || !realpath(path.c_str(), b) || std::strcmp(a, b) != 0) return nullptr;
    return symbol;
}

// Gives the version field of the slot arguments, or an empty string when they do not parse, which
// the caller takes as nothing to delete.
std::string FirstWord(const std::string& text) {
    SlotArgs args;
    return ParseSlotArgs(text, &args) ? args.version : std::string();
}

// A name that fails the check is skipped without a word, and a file that is already gone is no
// error, so cleanup may run more than once.
void DeleteInFolder(const std::string& name) {
    if (IsSafeFileName(name)) std::remove(LauncherPath(name).c_str());
}

// The library's working files of a download, and the .torrent file.
void DeleteWorkingFiles(CLauncherState& state, bool torrentToo) {
    // The names are copied under the lock and the files removed after it is released, so disk work
    // holds up no other thread.
    std::string fileName, version, args;
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        fileName = state.m_btFileName;
        version = state.m_btVersion;
        args = state.m_btArgs;
    }
    if (!fileName.empty()) {
        DeleteInFolder(fileName + ".bt!");
        DeleteInFolder(fileName + ".rsm");
    }
    if (!version.empty()) DeleteInFolder(version + ".bt");
    // BtTorrentThread names the .torrent after the version in its arguments, so the name is taken
    // here from m_btArgs through the same parser. With false the .torrent stays on disk.
    if (torrentToo) {
        std::string first = FirstWord(args);
        if (!first.empty()) DeleteInFolder(first + ".torrent");
    }
}

void RestoreStatus(CLauncherState& state) {
    char line[100];
    std::snprintf(line, sizeof line, "%s%d", TranslateText("Restore Thread"), 1);
    state.SetStatus(line);
    WriteLauncherLogF("%s\n", line);
}

// True means the HTTP worker was resumed. On failure the player has already been told and the
// launcher asked to quit, so callers just return.
bool ResumeSlot(CLauncherState& state) {
    // The check starts the slot right after reading the page: a BitTorrent side that fails at
    // once may get here first, and waits a little for it.
    WorkerHandle slot;
    // Looks every 10 ms for about ten seconds. The lock is dropped before each sleep, otherwise
    // the check could not store the handle being waited for.
    for (int waited = 0; waited <= 10000; waited += 10) {
        {
            std::lock_guard<std::mutex> lock(state.m_shared);
            slot = state.m_slotThread;
        }
        if (slot) break;
        Sleep(10);
    }
    if (slot && slot->Resume()) return true;
    state.ShowMessage(TranslateText("Restore Thread Failed"), true);
    state.RequestQuit();
    return false;
}

// Runs the downloaded program and hands over to the next check cycle (on a worker, so that
// the dialog stays alive while the program runs).
int CompleteBtDownload(CLauncherState& state) {
    std::string version, fileName, expected;
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        version = state.m_btVersion;
        fileName = state.m_btFileName;
        expected = state.m_slotDigest;
    }
    const std::string path = LauncherPath(fileName);
    state.SetStatus(std::string(TranslateText("Run")) + " " + version);
    WriteLauncherLogF("Run %s\n", version.c_str());
    // Raised before the digest is computed, because BtTorrentThread, OnBtOpened and OnBtProgress
    // drop their download when they see it set.
    state.m_patchRunning = 1;
    for (char& c : expected) c = char(std::tolower(uint8_t(c)));
    if (!expected.empty() && Sha256OfFile(path) != expected) {
        // A program that is not the one the version page names is never run; the HTTP slot
        // fetches it instead.
        WriteLauncherLogF("%s Verify Failed\n", path.c_str());
        std::remove(path.c_str());
        state.m_patchRunning = 0;
        state.m_btActive = 0;
        // Set before the worker is resumed, so that it wakes to the right value: 0 here, where it
        // has to fetch the program, and 1 on the later paths, where it ends unused.
        state.m_btFinished = 0;
        RestoreStatus(state);
        ResumeSlot(state);
        return 0;
    }
    PatchOutcome outcome;
    if (!RunPatch(state, version, path, &outcome)) return 0;
    LogPatchOutcome(outcome, path);
    // A program that could not start, was ended by a signal or reports a failure has not applied
    // its patch: the version stays, the player is told, and the HTTP slot ends unused, as after
    // a failed program of its own.
    const std::string failure = PatchFailure(outcome);
    if (!failure.empty()) {
        if (outcome.kind == PatchOutcome::kNotStarted) std::remove(path.c_str());
        ForgetPatchRun(LauncherFolder());
        state.m_btFinished = 1;
        WorkerHandle slot;
        {
            std::lock_guard<std::mutex> lock(state.m_shared);
            slot = state.m_slotThread;
        }
        // Resumed directly and not through ResumeSlot, which could wait ten seconds and put up a
        // second message on top of the patch failure.
        if (slot) slot->Resume();
        state.ShowMessage(failure.c_str(), true);
        if (state.m_quitAfterPatch) {
            g_launcherStop = 1;
            state.RequestQuit();
        }
        return 0;
    }
    // The result is kept and looked at after the cleanup: the patch has run by now, so its files
    // go whether or not the version could be stored.
    const bool stored = StoreInstalledVersion(state, version);
    DeleteWorkingFiles(state, true);
    std::remove(path.c_str());
    if (!stored) {
        // The cycle stops; the HTTP slot ends unused.
        state.m_btFinished = 1;
        ResumeSlot(state);
        if (state.m_quitAfterPatch) {
            g_launcherStop = 1;
            state.RequestQuit();
        }
        return 0;
    }
    WriteLauncherLogF("Revised Version Number is %s\n", version.c_str());
    ForgetPatchRun(LauncherFolder());
    if (state.m_quitAfterPatch) {
        // The player asked to quit while the program ran.
        g_launcherStop = 1;
        state.RequestQuit();
        return 1;
    }
    state.m_btFinished = 1;
    RestoreStatus(state);
    if (!ResumeSlot(state)) return 0;
    WriteLauncherLog("BT Download Completed\n");
    WorkerHandle slot;
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        slot = state.m_slotThread;
    }
    // The old HTTP worker gets a limited time to end before the check is marked as not running and
    // a new one starts. The result is not looked at, so the next cycle starts either way.
    if (slot) slot->WaitDone(258 + 1000);
    WriteLauncherLog("HTTP Thread 1,2 Completed\n");
    state.m_checkRunning = 0;
    state.Start([](const LauncherState& shared) { return UpdateCheckThread(*shared); });
    WriteLauncherLog("------New Download Now!------ \n");
    return 1;
}
}  // namespace

// The sink owns its downloader, so deleting the sink releases it. Once a sink is in the shared
// state, take it out with TakeBtSink first, so that no other thread picks it up while it is being
// deleted.
CBtEventSink::~CBtEventSink() {
    if (m_downloader) m_downloader->Release(m_owned);
    m_downloader = nullptr;
}

// The command is posted after the fields are filled and the lock released, so the handler finds
// them complete. On an error the fields keep their values and the code alone travels with the
// command.
void CBtEventSink::OnOpened(int error, int pieces, int size, bool done, const char* contentFile, const char* name) {
    if (error == 0) {
        std::lock_guard<std::mutex> lock(m_lock);
        pieceCount = pieces;
        pieceSize = size;
        complete = done;
        m_contentFile = contentFile ? contentFile : "";
        m_name = name ? name : "";
    }
    if (owner) owner->PostCommand(kBtOpenedCommand, error);
}

// Both numbers travel in one command value, cut to 16 bits each: low 3 and high 2 give 0x20003.
void CBtEventSink::OnStatus(int state, int low, int high) {
    if (owner) owner->PostCommand(kBtStatusCommand, intptr_t((low & 0xFFFF) | (high & 0xFFFF) << 16));
}

// Joins the 32-bit halves, so high 1 and low 5 make 4294967301. The record is allocated here and
// passes with the command to OnBtProgress, which deletes it.
void CBtEventSink::OnProgress(uint32_t totalLow, uint32_t totalHigh, uint32_t doneLow, uint32_t doneHigh) {
    if (!owner) return;
    auto* record = new BtProgressRecord{int64_t(uint64_t(totalHigh) << 32 | totalLow),
                                        int64_t(uint64_t(doneHigh) << 32 | doneLow)};
    owner->PostCommand(kBtProgressCommand, reinterpret_cast<intptr_t>(record));
}

std::string CBtEventSink::ContentFile() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_contentFile;
}

int LoadBtLibrary() {
    std::lock_guard<std::mutex> lock(g_libraryLock);
    if (g_library) return 1;
    char absolute[4096];
    std::string path = LauncherPath(ProgramFileName("btdl.dll"));
    // realpath fails when the file does not exist, which ends the load early. The absolute path
    // also keeps dlopen from searching the system's library folders.
    if (!realpath(path.c_str(), absolute)) return 0;
    void* library = dlopen(absolute, RTLD_NOW | RTLD_LOCAL);
    if (!library) return 0;
    // All seven names must resolve or the library is refused, though just the first two are kept
    // for calls. BTUnInitialize is looked up apart, since a library without it is accepted.
    const char* names[] = {"BTInitialize", "BTCreateDownloader", "BTCleanInstance", "BTSetProperty",
                           "BTGetProperty", "BTCompareTorrentFile", "BTGetTorrentInfo"};
    void* symbols[7];
    for (int i = 0; i < 7; ++i) {
        symbols[i] = Resolve(library, absolute, names[i]);
        if (!symbols[i]) {
            dlclose(library);
            return 0;
        }
    }
    // The globals are set after every check has passed, so a failed load leaves them null and a
    // later call can try again. The lock is held through g_initialize, which keeps
    // CreateBtDownloader from getting the create function before the library is ready.
    g_library = library;
    g_initialize = reinterpret_cast<BTInitializeFn>(symbols[0]);
    g_createDownloader = reinterpret_cast<BTCreateDownloaderFn>(symbols[1]);
    g_uninitialize = reinterpret_cast<BTUnInitializeFn>(Resolve(library, absolute, "BTUnInitialize"));
    g_initialize();
    return 1;
}

// Release every downloader before this: their code lies in the library and goes away with dlclose.
// For the same reason the uninitialize call comes first.
void UnloadBtLibrary() {
    std::lock_guard<std::mutex> lock(g_libraryLock);
    if (!g_library) return;
    if (g_uninitialize) g_uninitialize();
    dlclose(g_library);
    g_library = nullptr;
    g_initialize = nullptr;
    g_createDownloader = nullptr;
    g_uninitialize = nullptr;
}

CBtEventSink* CreateBtDownloader() {
    BTCreateDownloaderFn create;
    {
        std::lock_guard<std::mutex> lock(g_libraryLock);
        create = g_createDownloader;
    }
    if (!create) return nullptr;
    IBtDownloader* downloader = create();
    if (!downloader) return nullptr;
    auto* sink = new CBtEventSink(downloader);
    downloader->SetSink(sink);
    return sink;
}

void DestroyBtSink(CBtEventSink* sink) { delete sink; }

// Hands the patch back to the HTTP worker. When that cannot be resumed the launcher is quitting,
// and the BitTorrent state is left as it is. Never call it with m_shared held, as ResumeSlot and
// DestroyBtDownload both lock it.
bool BtFallback(CLauncherState& state) {
    RestoreStatus(state);
    if (!ResumeSlot(state)) return false;
    state.m_btActive = 0;
    state.m_btFinished = 0;
    DestroyBtDownload(state);
    return true;
}

// Returns 1 once the downloader has been opened. Failures before that fall back to HTTP; an
// outdated cycle, a second download or a closed dialog just end the worker.
int BtTorrentThread(CLauncherState& state, const std::string& args) {
    SlotArgs parsed;
    if (!ParseSlotArgs(args, &parsed) || !IsSafeFileName(parsed.version)) {
        // The HTTP slot takes over; the log says why.
        WriteLauncherLogF("The BitTorrent download cannot start: unusable arguments (%zu characters)\n", args.size());
        BtFallback(state);
        return 0;
    }
    const char* version = parsed.version.c_str();
    const std::string& address = parsed.address;
    const int slots = parsed.slot, cycle = parsed.cycle;
    state.SetStatus(std::string(TranslateText("Trying to download")) + " " + version);
    FILE* marker = OpenResolvedFile(LauncherPath("patch.txt").c_str(), "r");
    if (!marker) {
        state.ShowWarning("Failed to open the file!");
        BtFallback(state);
        return 0;
    }
    std::fclose(marker);
    std::unique_ptr<CHttpFile> response = CHttpFile::Open(address);
    if (!response || !response->StatusOk()) {
        BtFallback(state);
        return 0;
    }
    // Taken from the first, full answer and kept for a resumed one, whose own length covers just
    // the rest. With 400 of 1000 bytes on disk, a first piece of 512 makes 912, shown as 91
    // percent.
    const int64_t total = response->ContentLength();
    state.SetStatus(std::string(TranslateText("Downloading BT file(s)")) + " " + version);
    const std::string torrent = LauncherPath(std::string(version) + ".torrent");
    int64_t length = 0;
    struct stat st;
    if (stat(torrent.c_str(), &st) == 0 && S_ISREG(st.st_mode)) length = st.st_size;
    FILE* out = std::fopen(torrent.c_str(), length > 0 ? "ab" : "wb");
    if (!out) {
        BtFallback(state);
        return 0;
    }
    if (length > 0) {
        char range[64];
        std::snprintf(range, sizeof range, "Range: bytes=%lld-", (long long)length);
        response = CHttpFile::Open(address, range);
        if (!response || !response->StatusOk()) {
            std::fclose(out);
            BtFallback(state);
            return 0;
        }
        if (response->StatusCode() != 206) {
            // The whole file came again: it replaces the part on disk.
            std::fclose(out);
            out = std::fopen(torrent.c_str(), "wb");
            length = 0;
            if (!out) {
                BtFallback(state);
                return 0;
            }
        }
    }
    char piece[512];
    int n;
    while ((n = response->Read(piece, sizeof piece)) > 0) {
        state.Invalidate();
        length += n;
        // An unknown length, or more bytes than announced, shows as 100; testing it first also
        // keeps zero out of the division below.
        if (total <= 0 || length > total) {
            state.SetProgress(100);
        } else if (state.Progress() < int(length * 100 / total)) {
            state.SetProgress(int(length * 100 / total));
            char line[200];
            std::snprintf(line, sizeof line, "%s%d:%s(%lld/%lld)", TranslateText("Downloading file info"), slots + 1,
                          version, (long long)length, (long long)total);
            state.SetStatus(line);
        }
        std::fwrite(piece, 1, size_t(n), out);
    }
    const bool failed = response->Failed();
    std::fclose(out);
    // No sink exists yet, so the fallback deletes no files: the part already written stays, and a
    // later run asks for the bytes after it.
    if (failed) {
        BtFallback(state);
        return 0;
    }
    // The cycle in the arguments is the one they were made for. If the launcher has moved on, or a
    // patch is running, this .torrent is of no use and no fallback is wanted.
    if (cycle != state.m_cycle || state.m_patchRunning) {
        std::remove(torrent.c_str());
        return 0;
    }
    CBtEventSink* sink = LoadBtLibrary() ? CreateBtDownloader() : nullptr;
    if (!sink) {
        BtFallback(state);
        return 0;
    }
    // The downloader is opened under the lock that hands it over: its answer may reach the
    // window (which can release it) before Open has returned, and the window takes the
    // downloader only through this lock, so it is never released while Open still runs.
    std::lock_guard<std::mutex> lock(state.m_shared);
    if (state.m_btSink || state.Closed()) {
        // One BitTorrent download at a time: a second BT line of the page is not used. Nor is one
        // that comes after the dialog has gone.
        delete sink;
        return 0;
    }
    sink->owner = &state;
    state.m_btSink = sink;
    CopyText(state.m_btVersion, sizeof state.m_btVersion, version);
    sink->Downloader()->SetProperty(kBtPropertyTorrentFile, torrent.c_str());
    sink->Downloader()->SetProperty(kBtPropertySaveFolder, (LauncherFolder() + "/").c_str());
    // Remembered so that OnBtOpened and OnBtProgress can tell events of an outdated download from
    // current ones.
    state.m_btCycle = state.m_cycle.load();
    sink->Downloader()->Open();
    return 1;
}

// Watches just the start of a transfer: the first whole percent ends it with 1, as does a stop,
// while too long at zero falls back to HTTP and gives 0.
int BtWatchdogThread(CLauncherState& state) {
    while (state.m_btActive && !g_launcherStop) {
        if (state.Progress() > 0) return 1;
        // Read before the pause, so the elapsed time used below is about a second old by then.
        const int64_t now = WallTime();
        // A second between looks, cut short when the launcher stops.
        for (int waited = 0; waited < 1000 && !g_launcherStop; waited += 50) Sleep(50);
        if (g_launcherStop) break;
        const int64_t elapsed = now - state.m_btStartTime;
        WriteLauncherLogF("Bt Download, Current Status: Running%llds, Percentage: %d\n", (long long)elapsed,
                          state.Progress());
        if (elapsed > g_btWatchdogSeconds) {
            BtFallback(state);
            return 0;
        }
    }
    return 1;
}

void CPlayDlg::DestroyBtDownloader() { DestroyBtDownload(*m_state); }

// Without a sink there is nothing to do, so a repeated call is harmless. The downloader goes
// before its files, which it may still be using, and the lock is taken last because
// DeleteWorkingFiles locks m_shared itself.
void DestroyBtDownload(CLauncherState& state) {
    CBtEventSink* sink = TakeBtSink(state);
    if (!sink) return;
    DestroyBtSink(sink);
    DeleteWorkingFiles(state, true);
    std::lock_guard<std::mutex> lock(state.m_shared);
    state.m_btThread.reset();
}

void CPlayDlg::OnBtOpened(int error) {
    CLauncherState& state = *m_state;
    CBtEventSink* sink;
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        sink = state.m_btSink;
    }
    // The download may have been taken down while this command was waiting in the queue.
    if (!sink) return;
    std::string content = sink->ContentFile();
    if (error == 0 && !IsSafeFileName(content)) error = -1;  // the program must land in the game folder
    if (error != 0) {
        SetStatus(TranslateText("BT File Error!"));
        // The plain system box, like every box the player is shown, is named in the log.
        if (standardBoxHook) {
            NoteMessage("BT File Error!");
            // The plain box holds the loop until it is answered: the status line it explains is
            // drawn first, so that it shows behind the box.
            DrawFrame(true);
            standardBoxHook("BT File Error!");
        } else {
            ShowMessage("BT File Error!");
        }
        BtFallback(state);
        return;
    }
    if (state.m_btCycle != state.m_cycle || state.m_patchRunning) {
        DestroyBtSink(TakeBtSink(state));
        std::string version;
        {
            std::lock_guard<std::mutex> lock(state.m_shared);
            version = state.m_btVersion;
        }
        DeleteInFolder(version + ".bt");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        // Stored before the transfer starts, because DeleteWorkingFiles and CompleteBtDownload
        // find the program through this name.
        CopyText(state.m_btFileName, sizeof state.m_btFileName, content);
    }
    sink->Downloader()->Start();
    // Fetching the .torrent left its own percentage here. It must be 0 again before the watchdog
    // starts, which takes anything higher as a moving transfer, and OnBtProgress shows increases
    // alone.
    state.SetProgress(0);
    SetStatus(TranslateText("BT Downloading..."));
    // Set before the watchdog starts, since that measures its limit from this time.
    state.m_btStartTime = WallTime();
    WorkerHandle watchdog = state.Start([](const LauncherState& shared) { return BtWatchdogThread(*shared); });
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        state.m_watchdogThread = watchdog;
    }
    WriteLauncherLogF("Starting Time: %lld\n", (long long)state.m_btStartTime.load());
}

// Owns the record and frees it before any early return. A null record counts as zero totals and
// changes no progress.
void CPlayDlg::OnBtProgress(BtProgressRecord* record) {
    CLauncherState& state = *m_state;
    const int64_t total = record ? record->total : 0;
    const int64_t done = record ? record->done : 0;
    delete record;
    if (!state.m_btActive) return;
    if (state.m_btCycle != state.m_cycle || state.m_patchRunning) {
        if (CBtEventSink* sink = TakeBtSink(state)) DestroyBtSink(sink);
        DeleteWorkingFiles(state, false);
        return;
    }
    if (total <= 0) return;
    // Rounds down, so 999 of 1000 bytes is 99 percent. Completion is judged below by the byte
    // counts, not by this figure.
    const int percent = int(done * 100 / total);
    if (state.Progress() < percent) {
        state.SetProgress(percent);
        char line[100];
        std::snprintf(line, sizeof line, "%s(%lld/%lld)", TranslateText("BT Download Info"), (long long)done,
                      (long long)total);
        SetStatus(line);
        WriteLauncherLogF("%s\n", line);
    }
    if (done < total) return;
    // Later events of this download are dropped from here on.
    state.m_btActive = 0;
    state.Start([](const LauncherState& shared) { return CompleteBtDownload(*shared); });
}
