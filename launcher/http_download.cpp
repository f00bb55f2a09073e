#include "launcher/http_download.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "launcher/common.h"
#include "launcher/http.h"
#include "launcher/patch_run.h"
#include "launcher/launcher_state.h"
#include "launcher/update_check.h"
#include "platform/win32/path.h"
#include "platform/win32/process.h"
#include "platform/win32/profile.h"

namespace {
// A slot that keeps losing its connection gives up after this many fresh starts.
constexpr int kMaxReconnects = 20;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string Concat(const char* fixed, const char* tail) { return std::string(TranslateText(fixed)) + " " + tail; }

void StartSlot(CLauncherState& state, const std::string& args) {
    WorkerHandle handle = state.Start([args](const LauncherState& shared) { return HttpDownloadThread(*shared, args); });
    std::lock_guard<std::mutex> lock(state.m_shared);
    state.m_slotThread = handle;
}

void Reslot(CLauncherState& state, const char* version, const char* address, int slot) {
    std::string args;
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        state.m_slotArgs = FormatSlotArgs(version, address, slot, state.m_cycle.load() + 1);
        args = state.m_slotArgs;
    }
    StartSlot(state, args);
}

// The file beside a partial download that keeps the validator of the server's answer.
std::string ValidatorFileName(const std::string& fileName) { return fileName + ".validator"; }

std::string ReadValidator(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    char line[256] = {};
    if (!std::fgets(line, sizeof line, file)) line[0] = 0;
    std::fclose(file);
    line[std::strcspn(line, "\r\n")] = 0;
    return line;
}

// Keeps the validator for a later resume; without one nothing is kept (and nothing resumed).
void StoreValidator(const std::string& path, const std::string& validator) {
    std::remove(path.c_str());
    if (validator.empty()) return;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fprintf(file, "%s\n", validator.c_str());
        std::fclose(file);
    }
}

}  // namespace

char* FormatByteCount(long long value, char* buffer, size_t size, int group, char separator) {
    if (!buffer || size == 0) return nullptr;
    std::memset(buffer, 0, size);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld", value);
    const size_t count = std::strlen(digits);
    if (group <= 0) group = 3;
    size_t first = count % size_t(group);
    if (first == 0) first = size_t(group);
    std::string out(digits, first < count ? first : count);
    for (size_t i = first; i < count; i += size_t(group)) {
        out += separator;
        out.append(digits + i, size_t(group));
    }
    CopyText(buffer, size, out);
    return buffer;
}

std::string Sha256OfFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1;
    unsigned char chunk[65536];
    size_t n;
    while (ok && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) ok = EVP_DigestUpdate(ctx, chunk, n) == 1;
    ok = ok && !std::ferror(file);
    std::fclose(file);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    ok = ok && EVP_DigestFinal_ex(ctx, digest, &length) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) return {};
    std::string hex;
    char byte[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

bool WaitForOtherCopies(CLauncherState& state, const std::string& path) {
    bool said = false, saidUnsure = false;
    std::vector<int> unsure;
    for (std::vector<int> running; !(running = ProcessesRunningFile(path, &unsure)).empty();) {
        const std::string name = path.substr(path.rfind('/') + 1);
        // A process of another account whose folder the system does not tell may run the file:
        // the player is told so, since only that account (or the system's administrator) can
        // end it.
        const bool onlyUnsure = unsure.size() == running.size();
        if (!said || (onlyUnsure && !saidUnsure)) {
            if (onlyUnsure) {
                state.SetStatus(std::string(TranslateText("Waiting: a program of another account may run the patch program")) +
                                " " + name);
                WriteLauncherLogF("%s may be run by process %d of another account: waiting for it to end\n", path.c_str(),
                                  unsure.front());
                saidUnsure = true;
            } else {
                state.SetStatus(std::string(TranslateText("Waiting for the patch program that still runs:")) + " " + name);
                WriteLauncherLogF("%s still runs: waiting for it\n", path.c_str());
            }
            said = true;
        }
        if (g_launcherStop || state.m_quitAfterPatch) return false;
        Sleep(200);
    }
    return true;
}

bool RunPatch(CLauncherState& state, const std::string& version, const std::string& path, PatchOutcome* outcome) {
    *outcome = PatchOutcome{};
    if (!WaitForOtherCopies(state, path)) return false;
    {
        std::lock_guard<std::mutex> lock(state.m_patchLock);
        if (g_launcherStop) return false;
        state.m_patchProgramRunning = true;
    }
    // A patch whose last run nobody saw end runs again: the player sees why while it runs (the
    // text alone: with the version it would run far into the Quit button).
    bool again;
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        again = state.m_rerunVersion == version;
    }
    state.SetStatus(again ? TranslateText("The outcome of the last patch run is not known: patching again")
                          : Concat("Run", version.c_str()));
    *outcome = RunPatchProgram(LauncherFolder(), path.substr(path.rfind('/') + 1), version);
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        if (again) state.m_rerunVersion.clear();
    }
    std::lock_guard<std::mutex> lock(state.m_patchLock);
    state.m_patchProgramRunning = false;
    return true;
}

std::string PatchFailure(const PatchOutcome& outcome) {
    switch (outcome.kind) {
    case PatchOutcome::kExited:
        if (outcome.code == 3) return "Auto-patching Failed! Please try it again!";
        if (outcome.code == 9) return "Auto-patching Failed! Please close the client process.";
        return {};
    case PatchOutcome::kNotStarted: return DownloadErrorMessage();
    default: return TranslateText("Auto-patching Failed! Please try it again!");
    }
}

void LogPatchOutcome(const PatchOutcome& outcome, const std::string& path) {
    switch (outcome.kind) {
    case PatchOutcome::kExited: WriteLauncherLogF("Result0x%x\n", unsigned(outcome.code)); break;
    // Ended by a signal, the program left its patch half applied: the version stays, and the
    // next start offers the patch again.
    case PatchOutcome::kKilled: WriteLauncherLogF("%s was ended by signal %d\n", path.c_str(), outcome.code); break;
    case PatchOutcome::kNotStarted: WriteLauncherLogF("%s cannot be started\n", path.c_str()); break;
    default: WriteLauncherLogF("%s ended, but how is not known\n", path.c_str()); break;
    }
}

bool StoreInstalledVersion(CLauncherState& state, const std::string& version) {
    const std::string ini = LauncherPath("patch.ini");
    ProfileBlock blocked = ProfileBlock::kNone;
    if (WritePrivateProfileString("Net", "DatVersion", version.c_str(), ini.c_str(), &blocked)) return true;
    const int why = errno;
    // The player is told what to change: the file, its folder (a change is a new file renamed
    // over patch.ini) or the disk's room.
    const char* what = "the file";
    const char* status = "Auto-patching Failed! patch.ini cannot be written:";
    std::string message = TranslateText("Auto-patching Failed! The new version cannot be stored in patch.ini. Please make "
                                        "the file writable and start again.");
    if (blocked == ProfileBlock::kFolder) {
        what = "its folder";
        status = "Auto-patching Failed! The game folder cannot be written:";
        message = TranslateText("Auto-patching Failed! The new version cannot be stored in patch.ini: its folder cannot "
                                "be written. Please make the game folder writable and start again.");
    } else if (blocked == ProfileBlock::kNoSpace) {
        what = "the disk";
        status = "Auto-patching Failed! No space left for patch.ini:";
        message = TranslateText("Auto-patching Failed! The new version cannot be stored in patch.ini: no space is left "
                                "on the disk. Please free some space and start again.");
    } else if (blocked == ProfileBlock::kOther) {
        what = "the system";
        message = std::string(TranslateText("Auto-patching Failed! The new version cannot be stored in patch.ini:")) + " " +
                  std::strerror(why) + ". " + TranslateText("Please start again.");
    }
    WriteLauncherLogF("Version %s cannot be stored in %s: %s (stopped by %s)\n", version.c_str(), ini.c_str(),
                      std::strerror(why), what);
    state.SetStatus(Concat(status, version.c_str()));
    state.ShowMessage(message.c_str(), true);
    return false;
}

void StartDownloadSlot(CLauncherState& state) {
    std::string args;
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        args = state.m_slotArgs;
    }
    StartSlot(state, args);
}

int HttpDownloadThread(CLauncherState& state, const std::string& args) {
    SlotArgs parsed;
    if (!ParseSlotArgs(args, &parsed) || !IsSafeFileName(parsed.version)) {
        // Never silently: the player would wait for a download that does not come.
        WriteLauncherLogF("The download cannot start: unusable arguments (%zu characters)\n", args.size());
        state.ShowMessage(DownloadErrorMessage().c_str(), true);
        return 0;
    }
    const char* version = parsed.version.c_str();
    const char* address = parsed.address.c_str();
    const int slot = parsed.slot, cycle = parsed.cycle;

    if (state.m_btActive) {
        WriteLauncherLogF("%d thread suspends\n", slot + 1);
        Sleep(30);
        if (CWorkerThread* self = CurrentWorker()) self->SuspendSelf();
        // Woken because the launcher ends: nothing more to do.
        if (g_launcherStop || state.Closed()) return 1;
    }
    Sleep(500);
    if (state.m_btFinished) {
        WriteLauncherLogF("BT Download finished, closing HTTP process%d\n", slot + 1);
        return 1;
    }
    WriteLauncherLogF("Launch %d thread to download %s\n", slot + 1, address);
    state.m_slotPos = 0;
    // After a transfer ended early the status keeps saying that the slot reconnects, until the
    // transfer moves again.
    const bool reconnecting = state.m_reconnects > 0;
    if (!reconnecting) state.SetStatus(Concat("Trying to download", version));

    FILE* marker = OpenResolvedFile(LauncherPath("patch.txt").c_str(), "r");
    if (!marker) {
        state.ShowWarning("Failed to open the file!");
        return 0;
    }
    std::fclose(marker);

    WriteLauncherLogF("%d thread starts to download %s\n", slot + 1, address);
    std::string error;
    std::unique_ptr<CHttpFile> response = CHttpFile::Open(address, "", false, &error);
    if (!response) {
        if (cycle == state.m_cycle) {
            WriteLauncherLogF("%d Thread Download Failed, launching %d thread %s\n", slot + 1, 2 - slot, address);
            Reslot(state, version, address, slot);
        } else {
            state.ShowMessage((DownloadErrorMessage() + error).c_str(), true);
        }
        return 0;
    }
    if (!response->StatusOk()) {
        // The address answered with an error page: nothing to run, and the player is told.
        WriteLauncherLogF("%d thread: status %d\n", slot + 1, response->StatusCode());
        state.ShowWarning(DownloadErrorMessage().c_str());
        return 0;
    }
    const int64_t total = response->ContentLength();
    if (total <= 0) {
        // Without a length a download cannot be known to be whole: it is never run.
        state.ShowWarning(DownloadErrorMessage().c_str());
        return 0;
    }
    if (!reconnecting) state.SetStatus(Concat("Download", version));

    char fileName[400];
    std::snprintf(fileName, sizeof fileName, "%s/%s_%d.exe", LauncherFolder().c_str(), version, 0);
    const std::string validatorFile = ValidatorFileName(fileName);
    // A copy of the program left running by an earlier launcher reads the file still: it is
    // neither written nor run again until that copy has ended.
    if (!WaitForOtherCopies(state, fileName)) return 0;
    int64_t position = 0;
    struct stat st;
    const bool existed = stat(fileName, &st) == 0 && S_ISREG(st.st_mode);
    if (existed) {
        position = st.st_size;
        WriteLauncherLogF("Openning text %s from %d thread\n", fileName, slot + 1);
    }
    // A part on disk is resumed only when it is known to be of the file the server has now: the
    // validator the server gave it still names the server's file. Without one, or with another,
    // the part may be of another program of the same length, and joining the two would run
    // neither: the download starts again from byte 0.
    std::string validator = response->Validator();
    if (position > 0 && (validator.empty() || ReadValidator(validatorFile) != validator)) {
        WriteLauncherLogF("%s is not the server's file any more: downloading it again\n", fileName);
        position = 0;
    }
    if (position > total) {
        // A leftover longer than the program cannot be a part of it: start afresh.
        position = 0;
    }
    if (position == 0) StoreValidator(validatorFile, validator);
    FILE* out = std::fopen(fileName, position > 0 ? "ab" : "wb");
    if (!out) {
        state.ShowWarning("Failed to open the file!");
        return 0;
    }
    state.m_slotPos = position;

    if (position < total) {
        if (position > 0) {
            response.reset();
            WriteLauncherLogF("%d thread downloads %s from %lld\n", slot + 1, address, (long long)position);
            // If-Range: a file changed since the first answer comes whole (200), never as a range.
            char range[300];
            std::snprintf(range, sizeof range, "Range: bytes=%lld-\r\nIf-Range: %s", (long long)position,
                          validator.c_str());
            response = CHttpFile::Open(address, range, false, &error);
            if (!response) {
                std::fclose(out);
                state.ShowMessage((DownloadErrorMessage() + error).c_str(), true);
                return 0;
            }
            if (response->StatusCode() != 206) {
                // The server sent the whole program again: the part on disk is replaced.
                std::fclose(out);
                out = std::fopen(fileName, "wb");
                if (!out) return 0;
                position = 0;
                state.m_slotPos = 0;
                if (!response->StatusOk() || response->ContentLength() != total) {
                    std::fclose(out);
                    state.ShowWarning(DownloadErrorMessage().c_str());
                    return 0;
                }
                StoreValidator(validatorFile, response->Validator());
            }
        }
        char piece[512];
        int n;
        while ((n = response->Read(piece, sizeof piece)) > 0) {
            if (g_launcherStop == 1) {
                std::fclose(out);
                return 0;
            }
            if (position + n > total) n = int(total - position);
            position += n;
            state.Invalidate();
            const int percent = int(state.m_slotPos.load() * 100 / total);
            if (state.Progress() < percent) {
                state.SetProgress(percent);
                char done[32], whole[32], line[200];
                std::snprintf(line, sizeof line, "%s:%s(%s/%s) %s:%.1fM", TranslateText("Download Info"), version,
                              FormatByteCount(state.m_slotPos, done, sizeof done, 3, ','),
                              FormatByteCount(total, whole, sizeof whole, 3, ','), TranslateText("Total Size"),
                              double(total) / 1048576.0);
                state.SetStatus(line);
            }
            std::fwrite(piece, 1, size_t(n), out);
            if (position >= total) break;
            state.m_slotPos = position;
            Sleep(10);
        }
        response.reset();
    }
    std::fclose(out);
    state.m_slotPos = position;

    if (position != total) {
        WriteLauncherLogF("%d Download Error, closing %d thread\n", slot, slot);
        const int tries = ++state.m_reconnects;
        if (tries > kMaxReconnects) {
            state.ShowMessage(DownloadErrorMessage().c_str(), true);
            return 0;
        }
        char line[300];
        std::snprintf(line, sizeof line, "%s %s: %s %d %s %d", TranslateText("Reconnecting to download"), version,
                      TranslateText("try"), tries, TranslateText("of"), kMaxReconnects);
        state.SetStatus(line);
        // The new slot resumes from the address this one was given whole (the dialog's copy of
        // it keeps only its first 99 characters).
        Reslot(state, version, address, slot);
        WriteLauncherLogF("Reconnecting %d thread\n", slot);
        return 1;
    }
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        WriteLauncherLogF("%d Thread %s Download Completed\n", slot + 1, state.m_slotUrl);
    }

    // The program came from the network: when the version page names its SHA-256, a file that
    // does not match it is never run.
    std::string expected;
    {
        std::lock_guard<std::mutex> lock(state.m_shared);
        expected = state.m_slotDigest;
    }
    if (!expected.empty()) {
        for (char& c : expected) c = char(std::tolower(uint8_t(c)));
        if (Sha256OfFile(fileName) != expected) {
            std::remove(fileName);
            std::remove(validatorFile.c_str());
            WriteLauncherLogF("%s Verify Failed\n", fileName);
            state.ShowMessage(DownloadErrorMessage().c_str(), true);
            return 0;
        }
    }

    state.SetStatus(Concat("Run", version));
    state.m_patchRunning = 1;
    WriteLauncherLogF("Run %s\n", fileName);
    // The player asked to quit while the program ran: once its outcome is recorded, the
    // launcher closes instead of going on.
    auto quitAfterPatch = [&state] {
        if (!state.m_quitAfterPatch) return false;
        // The player's Quit (not a request to end from outside) waited for the program.
        if (!state.m_endRequested) WriteLauncherLog(kPlayerClosedLine);
        g_launcherStop = 1;
        state.RequestQuit();
        return true;
    };
    PatchOutcome outcome;
    if (!RunPatch(state, version, fileName, &outcome)) return 0;
    LogPatchOutcome(outcome, fileName);
    const std::string failure = PatchFailure(outcome);
    if (!failure.empty()) {
        // Nothing to store: the version stays, and so does the downloaded file, unless it is no
        // program at all (a web page served in the program's place, say), which no one on this
        // system could run by hand either: the next start fetches it again.
        if (outcome.kind == PatchOutcome::kNotStarted) {
            std::remove(fileName);
            std::remove(validatorFile.c_str());
            state.SetStatus(Concat("Download failed:", version));
        } else if (outcome.kind != PatchOutcome::kExited) {
            state.SetStatus(Concat("Auto-patching Failed!", version));
        }
        ForgetPatchRun(LauncherFolder());
        state.ShowMessage(failure.c_str(), true);
        quitAfterPatch();
        return 0;
    }

    const bool stored = StoreInstalledVersion(state, version);
    std::remove(validatorFile.c_str());
    if (std::remove(fileName) == 0) WriteLauncherLogF("Clearing %s\n", fileName);
    else WriteLauncherLogF("Clearing %s Failed, Reason Code%d\n", fileName, errno);
    if (!stored) {
        // The program did its work: the record of its good end stays for the next launcher, and
        // no further cycle runs it again.
        quitAfterPatch();
        return 0;
    }
    WriteLauncherLogF("Revised Version Number is %s\n", version);
    ForgetPatchRun(LauncherFolder());
    if (quitAfterPatch()) return 1;
    state.m_checkRunning = 0;
    state.Start([](const LauncherState& shared) { return UpdateCheckThread(*shared); });
    return 1;
}
