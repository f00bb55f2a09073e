/*
 * Starts child programs and shell commands for tests, and reads cabinets back through libgcab into
 * plain maps and counts. The three cabinet readers share one loader that yields either a loaded
 * cabinet, which the reader must release, or null, which each turns into its own failure value.
 * Nothing is kept between calls, so the functions can be used in any order.
 */
#include "tests/platform/crash/crash_test_support.h"

#include <libgcab.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

extern char** environ;

namespace crash_test {

// The program path is used as given, with no PATH search, and also becomes argv[0]. The result is
// the raw wait status, to be taken apart with WIFEXITED, WIFSIGNALED and the like: on Linux, exit
// code 3 comes back as 768.
int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
               const std::vector<std::string>& env, const std::string& stdoutFile) {
    std::vector<std::string> argStore;
    argStore.push_back(program);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once argStore is complete, because a growing vector moves its
    // strings and would leave earlier pointers dangling.
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; *e != nullptr; ++e) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order they were added, so a relative stdoutFile is opened inside the
    // new folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (!stdoutFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is tried again.
    while (waitpid(pid, &status, 0) < 0) {
    }
    return status;
}

// Time is counted in 10 ms sleeps, not read from a clock. A timeout of 25 checks at 0, 10 and 20;
// a timeout of 0 still checks once.
bool WaitForFile(const std::string& path, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

namespace {

// The caller owns the returned cabinet and must unref it.
GCabCabinet* LoadCabinet(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    GFileInputStream* in = g_file_read(file, nullptr, nullptr);
    g_object_unref(file);
    if (in == nullptr) return nullptr;
    GCabCabinet* cabinet = gcab_cabinet_new();
    bool ok = gcab_cabinet_load(cabinet, G_INPUT_STREAM(in), nullptr, nullptr);
    g_object_unref(in);
    if (!ok) {
        g_object_unref(cabinet);
        return nullptr;
    }
    return cabinet;
}

}  // namespace

std::map<std::string, std::string> ReadCabinet(const std::string& path) {
    std::map<std::string, std::string> files;
    GCabCabinet* cabinet = LoadCabinet(path);
    if (cabinet == nullptr) return files;
    // A writable array, since mkdtemp replaces the X's in place and the later steps use the
    // resulting name.
    char pattern[] = "/tmp/cabout-XXXXXX";
    if (mkdtemp(pattern) != nullptr) {
        GFile* dir = g_file_new_for_path(pattern);
        if (gcab_cabinet_extract_simple(cabinet, dir, nullptr, nullptr, nullptr, nullptr)) {
            for (const auto& entry : std::filesystem::directory_iterator(pattern)) {
                FILE* f = std::fopen(entry.path().c_str(), "rb");
                std::string bytes;
                char buf[65536];
                size_t n;
                while (f != nullptr && (n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
                if (f != nullptr) std::fclose(f);
                // Keys are bare file names. A file that can't be opened still gets an entry, with
                // empty contents.
                files[entry.path().filename().string()] = bytes;
            }
        }
        g_object_unref(dir);
        std::filesystem::remove_all(pattern);
    }
    g_object_unref(cabinet);
    return files;
}

std::map<std::string, std::string> CabinetFileTimes(const std::string& path) {
    std::map<std::string, std::string> times;
    GCabCabinet* cabinet = LoadCabinet(path);
    if (cabinet == nullptr) return times;
    GPtrArray* folders = gcab_cabinet_get_folders(cabinet);
    for (guint i = 0; i < folders->len; ++i) {
        GSList* files = gcab_folder_get_files(static_cast<GCabFolder*>(g_ptr_array_index(folders, i)));
        for (GSList* f = files; f != nullptr; f = f->next) {
            GCabFile* file = static_cast<GCabFile*>(f->data);
            GDateTime* when = gcab_file_get_date_time(file);
            // Files without a stored date are left out of the map.
            if (when == nullptr) continue;
            gchar* text = g_date_time_format(when, "%Y-%m-%d %H:%M:%S");
            times[gcab_file_get_name(file)] = text;
            g_free(text);
            g_date_time_unref(when);
        }
        // Frees only the list cells; the files are not released here.
        g_slist_free(files);
    }
    g_object_unref(cabinet);
    return times;
}

int CountCabinetFolders(const std::string& path) {
    GCabCabinet* cabinet = LoadCabinet(path);
    if (cabinet == nullptr) return -1;
    // The array belongs to the cabinet, so its length is read before the unref.
    int count = static_cast<int>(gcab_cabinet_get_folders(cabinet)->len);
    g_object_unref(cabinet);
    return count;
}

// Only standard output is captured, and the command's exit status is dropped. A failed popen gives
// an empty string, just like a silent command.
std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

}  // namespace crash_test
