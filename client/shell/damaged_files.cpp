/*
 * A mutex-guarded set of file names lets the first report of a name through to the log and answers
 * later queries.
 */
#include "client/shell/damaged_files.h"

#include <mutex>
#include <set>
#include <string>

#include "client/shell/log.h"

namespace {
std::mutex g_damagedLock;
std::set<std::string> g_damaged;
}  // namespace

void ReportDamagedFile(const char* file, const char* why) {
    if (!file || !*file) return;
    {
        // The lock ends with this block, so the log write holds up no other thread.
        std::lock_guard<std::mutex> lock(g_damagedLock);
        if (!g_damaged.insert(file).second) return;
    }
    AppendLog("kverror.txt", "damaged file %s: %s\n", file, why ? why : "cannot be read");
}

bool IsReportedDamaged(const char* file) {
    if (!file) return false;
    std::lock_guard<std::mutex> lock(g_damagedLock);
    return g_damaged.count(file) != 0;
}
