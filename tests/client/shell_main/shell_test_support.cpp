/*
 * Gives shell tests a private working folder, a set of screens and globals to act on, and helpers
 * to wait for a child process and to collect dispatched records. Code under test opens files by
 * relative name, so a ScratchFolder has to exist before anything reads settings or language text.
 * ShellWorld fills the global pointers that the shell reaches its screens through, and the tests
 * then read results back from those globals, the call log or g_dispatched.
 */
#include "tests/client/shell_main/shell_test_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "client/actor/character.h"
#include "platform/win32/clock.h"
#include "client/shell/record_file.h"
#include "client/dispatch/dispatch.h"
#include "client/actor/hero.h"
#include "client/login/licence_wnd.h"
#include "client/login/login_wnd.h"
#include "client/login/new_login_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/login/server_wnd.h"
#include "tests/support/call_log.h"
#include "tests/support/kept_folder.h"
#include "client/login/staff_wnd.h"
#include "client/game/win_game.h"
#include "client/social/word_hash_filter.h"
#include "client/shell/language_text.h"
#include "client/shell/settings.h"
#include "client/shell/startup.h"
#include "platform/win32/process.h"

ScratchFolder::ScratchFolder() {
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf)) m_previous = buf;
    char templ[] = "/tmp/tovarin-shell-XXXXXX";
    const char* made = mkdtemp(templ);
    m_made = made != nullptr;
    m_path = made ? made : "/tmp";
    if (chdir(m_path.c_str()) != 0) std::perror("chdir");
}

ScratchFolder::~ScratchFolder() {
    // Step out first, so that the process is not left standing in a folder that is about to be
    // deleted.
    if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) std::perror("chdir");
    // Only a folder of its own is kept or removed (never /tmp, where it works when none was made).
    if (!m_made) return;
    // This has to precede remove_all, which leaves nothing to keep.
    test_support::KeepIfFailed(m_path);
    // With an error code, a failed removal is ignored instead of throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path p = std::filesystem::path(m_path) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, just like an empty one; Exists tells the two apart.
std::string ScratchFolder::Read(const std::string& name) const {
    std::ifstream in(std::filesystem::path(m_path) / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ScratchFolder::Exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(m_path) / name);
}

int RoadTime::MsLeft() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now()).count();
    return left > 0 ? int(left) : 0;
}

ShellWorld::ShellWorld() {
    // Recording() casts these pointers back without a check, so each page has to be made as a
    // RecordingPage.
    g_serverWnd = new RecordingPage<CServerWnd>("CServerWnd");
    g_loginWnd = new RecordingPage<CLoginWnd>("CLoginWnd");
    g_newLoginWnd = new RecordingPage<CNewLoginWnd>("CNewLoginWnd");
    g_staffWnd = new RecordingPage<CStaffWnd>("CStaffWnd");
    g_selPersonWnd = new RecordingPage<CSelPersonWnd>("CSelPersonWnd");
    g_licenceWnd = new RecordingPage<CLicenceWnd>("CLicenceWnd");
    g_winGame = CWinGame::Create(nullptr, 0, 0, 800, 600);
    g_hero = new CHero();
    g_heroCharacter = new CCharacter(1);
    g_systemMode = 0;
    g_gmMode = 0;
    g_playMode = 0;
    g_recordMessages = 1;
    g_recordMode = 1;
    g_localAction = 1;
    // Cleared last, so a test's log starts without calls recorded while the world was built.
    call_log::Clear();
}

ShellWorld::~ShellWorld() {
    call_log::Clear();
    delete g_sendWordFilter;
    g_sendWordFilter = nullptr;
    ReleaseGlobals();
    g_playMode = 0;
}

uint8_t& FrontEndOpenFlag(int i) {
    switch (i) {
        case 0: return g_licenceWnd->m_open;
        case 1: return g_newLoginWnd->m_open;
        case 2: return g_loginWnd->m_open;
        case 3: return g_serverWnd->m_open;
        case 4: return g_staffWnd->m_open;
        default: return g_selPersonWnd->m_open;
    }
}

namespace {
// The processor time the process has used (its user and system clock ticks), -1 once it is gone.
long long ProcessorTicks(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the program's name, which is in parentheses and may hold blanks.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping the parenthesis and the blank makes the first field read number 3, which is why the
    // count below starts there.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) stime = std::atoll(field.c_str());
    }
    return utime + stime;
}
}  // namespace

bool WaitWhileWorking(int pid, int* exitCode, int stillMs) {
    // ProcessorTicks never returns -2, so the first turn always counts as progress.
    long long last = -2;
    for (int still = 0; still < stillMs;) {
        if (WaitProcess(pid, 500, exitCode) == WaitResult::Exited) return true;
        const long long ticks = ProcessorTicks(pid);
        // Any change in the ticks starts the count again. With stillMs 1000 and readings 7, 7, 7,
        // still goes 0, 500, 1000 and the loop gives up after the third wait.
        still = ticks == last ? still + 500 : 0;
        last = ticks;
    }
    return false;
}

std::string LanguageFile(int count, const std::vector<std::pair<int, std::string>>& lines) {
    std::vector<std::string> text(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) text[size_t(i)] = "line " + std::to_string(i);
    // Line numbers count from 0, and at() throws for one outside the file: with 400 lines, 399 is
    // the last allowed. If a number is given twice, the later text wins.
    for (const auto& [n, t] : lines) text.at(size_t(n)) = t;
    std::string out;
    for (const std::string& t : text) out += t + "\r\n";
    return out;
}

// Records pile up across tests in one process until a test clears the list.
std::vector<DispatchedRecord> g_dispatched;

// The dispatcher gets the whole zeroed buffer; the record is its first bytes.
void ObserveDispatch(uint8_t* record, size_t size) {
    EXPECT_EQ(size, kRecordBufferSize);
    g_dispatched.push_back({timeGetTime(), {record, record + RecordedLength(record, size)}});
}
