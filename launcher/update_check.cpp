#include "launcher/update_check.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "launcher/bt_download.h"
#include "launcher/common.h"
#include "launcher/http.h"
#include "launcher/http_download.h"
#include "launcher/patch_run.h"
#include "launcher/launcher_state.h"
#include "platform/cipher/cipher_plugin.h"
#include "platform/win32/named_mutex.h"
#include "platform/win32/path.h"
#include "platform/win32/process.h"
#include "platform/win32/profile.h"
#include "platform/win32/program_name.h"

const char kPublisherSite[] = "http://www.vesk-online.example";

namespace {
const char kDefaultPatchBase[] = "http://patch.vesk-online.example/patch/";
// A version page is a few lines; one far longer is no version page.
constexpr size_t kMaxVersionPage = 64 * 1024;

std::string DownloadErrorText() {
    return std::string("Auto-Patch Download Error! Please visit the official site (") + kPublisherSite +
           ") to manually download the update patches.";
}

void Status(CLauncherState& state, const char* text) { state.SetStatus(TranslateText(text)); }

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

std::string ToLowerHex(std::string text) {
    for (char& c : text) c = char(std::tolower(uint8_t(c)));
    return text;
}

std::string Md5Hex(const std::string& path) {
    uint8_t digest[16];
    if (!Md5OfFile(path, digest)) return {};
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + i * 2, 3, "%02x", digest[i]);
    return hex;
}

// Whether a server list holds a group the client can read: a "[name]" header, its probe line,
// at least one server line "name address id port ...", and after them the next header or
// "[END]" (the client leaves the servers of a last group without one uncounted).
bool ServerListHasGroup(const std::string& text) {
    bool inGroup = false, probeNext = false;
    int servers = 0;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find_first_of("\r\n", from);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(from, std::min<size_t>(end - from, 99));
        from = text.find_first_not_of("\r\n", end);
        if (from == std::string::npos) from = text.size();
        if (line.compare(0, 5, "[END]") == 0 || (!line.empty() && line[0] == '[')) {
            if (inGroup && servers > 0) return true;
            if (line.compare(0, 5, "[END]") == 0) return false;
            inGroup = probeNext = true;
            servers = 0;
        } else if (probeNext) {
            probeNext = false;
        } else if (inGroup) {
            char name[100], address[100];
            int id = 0, port = 0;
            if (std::sscanf(line.c_str(), "%99s %99s %d %d", name, address, &id, &port) == 4) ++servers;
        }
    }
    return false;
}

// The server list: every line of the response, each ended with CR LF, through server.tmp.
// Returns false when the launcher must stop (the error was shown).
bool FetchServerList(CLauncherState& state) {
    char address[260];
    GetPrivateProfileString("URLLINK", "ServerListAddr", "", address, sizeof address, LauncherPath("play.ini").c_str());
    Status(state, "Downloading Server List");
    WriteLauncherLog("Downloading Server List\n");
    if (!address[0]) {
        // Nothing to fetch from: the installed list stays.
        WriteLauncherLog("No server list address\n");
        return true;
    }
    std::string error;
    std::unique_ptr<CHttpFile> file = CHttpFile::Open(address, "", true, &error);
    if (!file) {
        state.ShowMessage((std::string(TranslateText("Server List Opening Error:")) + error).c_str(), true);
        state.RequestQuit();
        return false;
    }
    if (!file->StatusOk()) {
        // An error page is no server list: the installed one stays.
        WriteLauncherLogF("Server List Status %d\n", file->StatusCode());
        return true;
    }
    const std::string tmp = LauncherPath("server.tmp");
    FILE* out = std::fopen(tmp.c_str(), "w");
    if (!out) return true;
    char line[98];
    std::string written;
    while (file->ReadString(line, sizeof line)) {
        size_t n = std::strlen(line);
        if (n && line[n - 1] == '\n') line[--n] = 0;
        std::fprintf(out, "%s\r\n", line);
        if (written.size() < (1u << 20)) written.append(line).append("\r\n");
    }
    bool failed = file->Failed();
    std::fclose(out);
    if (!failed && !ServerListHasGroup(written)) {
        // A page that is no server list (a provider's portal page, an empty answer) would leave
        // the client with no server at all: the installed list stays.
        DeleteResolvedFile(tmp.c_str());
        WriteLauncherLog("Server List Unreadable, the installed one stays\n");
        return true;
    }
    if (failed) {
        // A list cut off by the network is not installed.
        DeleteResolvedFile(tmp.c_str());
        state.ShowMessage((std::string(TranslateText("Server List Opening Error:")) + file->Error()).c_str(), true);
        state.RequestQuit();
        return false;
    }
    const std::string list = LauncherPath("server.lst");
    std::remove(list.c_str());
    if (std::rename(tmp.c_str(), list.c_str()) != 0) WriteLauncherLog("Rename  Error!\n");
    return true;
}

enum class PluginResult { Continue, Stop };

// The client of this game folder runs: a process of the client's program file found here
// (a process whose program file the system does not tell counts too).
bool ClientRunning(bool& listed) {
    const std::string name = ProgramFileName("tovarin.exe");
    char folder[4096];
    if (!realpath(LauncherFolder().c_str(), folder)) folder[0] = 0;
    for (const ProcessEntry& p : ListProcesses(&listed)) {
        if (p.exeName != name) continue;
        if (p.exePath.empty() || p.exePath == std::string(folder) + "/" + name) return true;
    }
    return false;
}

// The cipher plug-in named by code.txt, fetched when both its digest and its version differ
// from the installed one, and installed only when the file matches the announced digest.
PluginResult UpdateCipherPlugin(CLauncherState& state, const std::string& base) {
    const std::string codeUrl = base + "1/code.txt";
    WriteLauncherLog(codeUrl.c_str());
    WriteLauncherLog("\n");
    std::unique_ptr<CHttpFile> file = CHttpFile::Open(codeUrl, "", true);
    Status(state, "Searching new MD5 codes");
    if (!file) return PluginResult::Continue;
    if (!file->StatusOk()) {
        WriteLauncherLog("code.dll Format Error\n");
        return PluginResult::Continue;
    }
    char line[98];
    if (!file->ReadString(line, sizeof line) || !StartsWith(line, "HTTP")) return PluginResult::Continue;
    std::string address = std::strlen(line) > 5 ? line + 5 : "";
    if (!address.empty() && address.back() == '\n') address.pop_back();
    std::string element = address.substr(address.rfind('/') == std::string::npos ? 0 : address.rfind('/') + 1);
    element = element.substr(0, 199);
    element = element.size() >= 4 ? element.substr(0, element.size() - 4) : std::string();
    int codeVersion = 0;
    std::sscanf(element.c_str(), "%d", &codeVersion);
    std::string digest;
    if (file->ReadString(line, sizeof line) && std::strlen(line) > 4) digest = std::string(line + 4).substr(0, 94);

    const std::string ini = LauncherPath("patch.ini");
    char stored[1024], storedWord[1024] = {};
    GetPrivateProfileString("Net", "MD5", "0", stored, sizeof stored, ini.c_str());
    std::sscanf(stored, "%1023s", storedWord);
    int storedVersion = int(GetPrivateProfileInt("Net", "CodeVer", 0, ini.c_str()));
    Status(state, "Veryfying MD5 codes");
    if (digest == storedWord || codeVersion == storedVersion) return PluginResult::Continue;

    bool listed = false;
    const bool running = ClientRunning(listed);
    if (!listed) {
        state.ShowMessage(TranslateText("Snapshot Error!"), true);
        state.RequestQuit();
        return PluginResult::Stop;
    }
    if (running) {
        state.ShowMessage(TranslateText("Please shut down the client before auto-patching!"), true);
        state.RequestQuit();
        return PluginResult::Stop;
    }
    Status(state, "Downloading code.dll");
    WriteLauncherLog("Downloading code.dll\n");
    std::string error;
    std::unique_ptr<CHttpFile> plugin = CHttpFile::Open(address, "", false, &error);
    if (!plugin) {
        state.ShowMessage((std::string(TranslateText("code.dll Opening Error")) + error).c_str(), true);
        return PluginResult::Stop;
    }
    // The plug-in is code the client loads: it is fetched beside its place and installed only
    // when its MD5 is the digest that code.txt announces.
    const std::string target = LauncherPath(ProgramFileName("code.dll"));
    const std::string tmp = target + ".tmp";
    FILE* out = std::fopen(tmp.c_str(), "wb");
    if (out) {
        const int64_t length = plugin->ContentLength();
        int64_t copied = 0;
        char piece[512];
        int n;
        while (copied < length && (n = plugin->Read(piece, sizeof piece)) > 0) {
            std::fwrite(piece, 1, size_t(n), out);
            copied += n;
        }
        std::fclose(out);
        std::string expected = digest;
        while (!expected.empty() && std::isspace(uint8_t(expected.back()))) expected.pop_back();
        if (copied != length || ToLowerHex(expected) != Md5Hex(tmp)) {
            std::remove(tmp.c_str());
            WriteLauncherLog("code.dll Verify Error\n");
            return PluginResult::Continue;
        }
        if (std::rename(tmp.c_str(), target.c_str()) != 0) {
            std::remove(tmp.c_str());
            WriteLauncherLog("code.dll Rename Error\n");
            return PluginResult::Continue;
        }
    }
    WritePrivateProfileString("Net", "MD5", digest.c_str(), ini.c_str());
    WritePrivateProfileString("Net", "CodeVer", std::to_string(codeVersion).c_str(), ini.c_str());
    return PluginResult::Continue;
}

int ReadResourceCount(const char* file) {
    char value[64];
    GetPrivateProfileString("Resources", "ResourcesNo", "0", value, sizeof value, LauncherPath(file).c_str());
    return std::atoi(value);
}

void FinishPatching(CLauncherState& state, int cycle) {
    WriteLauncherLog("End\n");
    state.m_checkRunning = 0;
    const int expected = ReadResourceCount("patchlog.ini");
    const int installed = expected > 0 ? ReadResourceCount("resource.ini") : 0;
    const bool missing = expected > 0 && installed < expected;
    const std::string site = kPublisherSite;
    // Each line is logged before its box: a player who closes the launcher while the box waits
    // has the log's last word.
    if (cycle == 1) {
        Status(state, "No Update Patch!");
        state.SetProgress(0);
        WriteLauncherLog("No update patch available!\n");
        if (missing) {
            state.ShowMessage((std::string("The system detects that the latest resource is missing. Please go to official site(") +
                              site + ") to download it!").c_str(), true);
            state.OpenPatchPage();
        }
    } else {
        Status(state, "Auto-patching Completed");
        state.SetProgress(100);
        WriteLauncherLog("Auto-patching Completed\n");
        if (missing) {
            state.ShowMessage((std::string("Auto-patching Completed! The system detects that the latest resource is missing. "
                                          "Please go to official site(") + site + ") to download it!").c_str(), true);
            state.OpenPatchPage();
        } else {
            state.ShowMessage(TranslateText("Auto-patching Completed!"), true);
        }
    }
    state.SetStartEnabled(true);
}

// A patch program an earlier launcher of this folder started: the launcher waits while it still
// runs, and then settles its outcome as that launcher would have. An end the earlier launcher
// saw is settled by its exit code; a program whose end no launcher saw (it was killed, or its
// launcher was) is judged by what it left: its patch counts as applied when CurDatVersion
// changed during its run and reached its version, and is offered again otherwise, the player
// told why for as long as it runs again. False when the launcher quits meanwhile, or when the
// version of a run that applied its patch cannot be stored.
bool SettleEarlierPatchRun(CLauncherState& state) {
    const std::string folder = LauncherFolder();
    const PatchOutcome run = RecordedPatchRun(folder);
    if (run.kind == PatchOutcome::kNoRecord) return true;
    const std::string path = LauncherPath(run.program);
    if (run.kind == PatchOutcome::kUnknown && RecordedProgramAlive(run)) {
        state.SetStatus(std::string(TranslateText("Waiting for the patch program that still runs:")) + " " + run.program);
        WriteLauncherLogF("%s still runs: waiting for it\n", path.c_str());
        while (RecordedProgramAlive(run)) {
            if (g_launcherStop) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    WriteLauncherLogF("The patch program %s of version %s was run by an earlier launcher\n", run.program.c_str(),
                      run.version.c_str());
    bool applied;
    if (run.kind == PatchOutcome::kUnknown) {
        applied = UnseenRunApplied(folder, run);
        if (applied) {
            WriteLauncherLogF("%s ended while no launcher watched it, and patchlog.ini says version %s is in place\n",
                              path.c_str(), run.version.c_str());
        } else {
            WriteLauncherLogF("%s ended while no launcher watched it, and its run did not put version %s in place: the "
                              "outcome of that run is not known\n",
                              path.c_str(), run.version.c_str());
            std::lock_guard<std::mutex> lock(state.m_shared);
            state.m_rerunVersion = run.version;
        }
    } else {
        LogPatchOutcome(run, path);
        applied = PatchFailure(run).empty();
    }
    char installed[40];
    GetPrivateProfileString("Net", "DatVersion", "0", installed, sizeof installed, LauncherPath("patch.ini").c_str());
    if (applied && VersionReached(installed, run.version)) {
        // The folder holds that version or a later one already (a newer install's patch.ini put
        // in place while the record waited to be stored): storing it would set the folder back.
        WriteLauncherLogF("The installed version %s is at or past version %s of that run: nothing is stored, and "
                          "the record of the run is dropped\n",
                          installed, run.version.c_str());
        std::remove((path + ".validator").c_str());
        if (std::remove(path.c_str()) == 0) WriteLauncherLogF("Clearing %s\n", path.c_str());
    } else if (applied) {
        // It applied its patch: the version is stored and the program goes, as after a run of
        // this launcher's own. A version that cannot be stored stops the launcher here, the
        // record kept: the program never runs again for it.
        if (!StoreInstalledVersion(state, run.version)) return false;
        std::remove((path + ".validator").c_str());
        if (std::remove(path.c_str()) == 0) WriteLauncherLogF("Clearing %s\n", path.c_str());
        WriteLauncherLogF("Revised Version Number is %s\n", run.version.c_str());
    } else {
        // Its patch did not apply, or may not have: the version stays, and the patch is offered
        // again (fetched anew when the file was no program).
        if (run.kind == PatchOutcome::kNotStarted) std::remove(path.c_str());
        WriteLauncherLogF("The patch of version %s is offered again\n", run.version.c_str());
    }
    ForgetPatchRun(folder);
    return true;
}

// The log says it before the box: a player who closes the launcher meanwhile has the last word.
void NoPatchFound(CLauncherState& state) {
    WriteLauncherLog("Patch Not Found\n");
    state.ShowWarning("Patch Not Found");
    state.OpenPatchPage();
    state.m_checkRunning = 0;
}

void RefusePatch(CLauncherState& state, const char* log) {
    if (g_launcherStop) return;  // the launcher ends: a stopped transfer is no failure
    WriteLauncherLog(log);
    state.ShowWarning(DownloadErrorText().c_str());
    state.OpenPatchPage();
    state.m_checkRunning = 0;
}
}  // namespace

std::string DownloadErrorMessage() { return DownloadErrorText(); }

int UpdateCheckThread(CLauncherState& state) {
    if (state.m_checkRunning.exchange(1)) return 1;
    const int cycle = ++state.m_cycle;
    if (cycle == 1) WriteLauncherLog("Downloading Online Notice…\n");
    if (!SettleEarlierPatchRun(state)) return 0;
    if (g_launcherStop) return 0;
    const std::string ini = LauncherPath("patch.ini");
    char base[100], version[40];
    GetPrivateProfileString("Net", "patch", kDefaultPatchBase, base, sizeof base, ini.c_str());
    WriteLauncherLog("Patch Address Found\n");
    GetPrivateProfileString("Net", "DatVersion", "0", version, sizeof version, ini.c_str());
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        state.m_seenVersions.push_back(version);
    }
    char versionUrl[300];
    std::snprintf(versionUrl, sizeof versionUrl, "%s%d/%s.html", base, 1, version);
    state.SetTitle();

    if (cycle == 1) {
        char dlsl[1024];
        GetPrivateProfileString("Net", "dlsl", "1", dlsl, sizeof dlsl, ini.c_str());
        if (std::atoi(dlsl) != 0 && !FetchServerList(state)) return 0;
        if (UpdateCipherPlugin(state, base) == PluginResult::Stop) return 0;
    }
    if (g_launcherStop) return 0;

    Status(state, "Downloading Version Info");
    WriteLauncherLogF("Downloading Now%s\n", versionUrl);
    std::unique_ptr<CHttpFile> page = CHttpFile::Open(versionUrl);
    // A transfer the launcher's end stopped found nothing missing: nothing to say.
    if (g_launcherStop) return 0;
    Status(state, "Updating Patch");
    if (!page) {
        NoPatchFound(state);
        return 0;
    }
    if (!page->StatusOk()) {
        RefusePatch(state, "Patch Download Failed!\n");
        return 0;
    }
    Status(state, "Downloading long-distance patch file");
    // The page is read whole before any of it is used: a page cut short (its connection ended
    // before its Content-Length) may have lost an address's end or the digest that guards the
    // program, and counts as a page that could not be read.
    if (!page->ReadWhole(kMaxVersionPage)) {
        WriteLauncherLogF("Version page unreadable: %s\n", page->Failed() ? page->Error().c_str() : "too long");
        RefusePatch(state, "Patch Download Failed!\n");
        return 0;
    }
    char line[98] = {};
    page->ReadString(line, sizeof line);
    if (StartsWith(line, "END")) {
        FinishPatching(state, cycle);
        return 1;
    }

    if (NamedMutex::Exists("kvclient.exe")) {
        state.ShowMessage(TranslateText("Please shut down the client before auto-patching"), true);
        state.RequestQuit();
        return 0;
    }
    char newVersion[100] = {};
    std::sscanf(line, "[%99s", newVersion);
    size_t length = std::strlen(newVersion);
    if (length && newVersion[length - 1] == ']') newVersion[length - 1] = 0;
    // The version names the files the patch is stored in: it must be a plain file name.
    if (!IsSafeFileName(newVersion)) {
        RefusePatch(state, "Bad Version Number\n");
        return 0;
    }
    // A page that offers the installed version, or one this run has already installed, would
    // download and run the same patches for ever.
    bool seen = false;
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        for (const std::string& v : state.m_seenVersions) seen |= v == newVersion;
    }
    if (seen) {
        WriteLauncherLogF("Version %s offered again\n", newVersion);
        RefusePatch(state, "Patch Download Failed!\n");
        return 0;
    }
    WriteLauncherLogF("Acquiring new version number%s\n", newVersion);
    WriteLauncherLog("Analyzing patch address\n");
    state.m_btActive = 0;
    state.m_btFinished = 0;
    {
        // The slot of an earlier cycle has ended; the BitTorrent side waits for this cycle's.
        std::lock_guard<std::mutex> lock(state.m_shared);
        state.m_slotThread.reset();
    }
    bool taken = false, torrent = false;
    // Address lines may carry the program's SHA-256 as a third word, and a content network's
    // signed address runs to thousands of characters: lines are read whole. An address past the
    // bound is refused with the download error, never cut.
    std::string addressLine;
    bool cut = false;
    while (!taken && page->ReadLine(addressLine, kMaxAddressLength + 200, &cut)) {
        std::vector<std::string> words;
        for (size_t from = addressLine.find_first_not_of(" \t\n"); from != std::string::npos && words.size() < 3;) {
            const size_t end = addressLine.find_first_of(" \t\n", from);
            words.push_back(addressLine.substr(from, end == std::string::npos ? std::string::npos : end - from));
            from = end == std::string::npos ? end : addressLine.find_first_not_of(" \t\n", end);
        }
        if (words.size() < 2) continue;
        const std::string& kind = words[0];
        const std::string& address = words[1];
        const std::string digest = words.size() > 2 ? words[2] : std::string();
        const bool http = StartsWith(kind.c_str(), "HTTP"), bt = StartsWith(kind.c_str(), "BT");
        if ((http || bt) && (cut || address.size() > kMaxAddressLength)) {
            WriteLauncherLogF("The %s address of %s is too long (more than %zu characters)\n", http ? "HTTP" : "BT",
                              newVersion, kMaxAddressLength);
            RefusePatch(state, "Patch Download Failed!\n");
            return 0;
        }
        if (http) {
            std::lock_guard<std::mutex> lock(state.m_shared);
            state.m_slotArgs = FormatSlotArgs(newVersion, address, 0, cycle);
            CopyText(state.m_slotUrl, sizeof state.m_slotUrl, address);
            CopyText(state.m_slotDigest, sizeof state.m_slotDigest, digest);
            taken = true;
        } else if (bt) {
            WriteLauncherLog("Launching BT Download Thread\n");
            std::string args;
            {
                std::lock_guard<std::mutex> lock(state.m_shared);
                state.m_btArgs = FormatSlotArgs(newVersion, address, 0, cycle);
                args = state.m_btArgs;
            }
            state.m_btActive = 1;
            torrent = true;
            WorkerHandle torrentThread =
                state.Start([args](const LauncherState& shared) { return BtTorrentThread(*shared, args); });
            std::lock_guard<std::mutex> lock(state.m_shared);
            state.m_btThread = torrentThread;
        }
    }
    if (!taken) {
        // A new version with nowhere to fetch it from: the patch cannot be found, as when the
        // version page is missing. (A BitTorrent download already started goes on by itself.)
        if (torrent) return 1;
        NoPatchFound(state);
        return 0;
    }
    state.m_patchRunning = 0;
    state.m_checkRunning = 0;
    state.m_slotPos = 0;
    state.m_reconnects = 0;
    state.SetProgress(0);
    StartDownloadSlot(state);
    return 1;
}
