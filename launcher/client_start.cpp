// The actions behind the dialog's buttons: the link pages, the client start and quitting.
#include <chrono>
#include <thread>

#include "launcher/common.h"
#include "launcher/play_dlg.h"
#include "launcher/shell_open.h"
#include "platform/win32/process.h"

void CPlayDlg::OpenLink(UrlLink link) {
    const std::string address = m_links[link];
    if (openUrlHook) {
        openUrlHook(address);
        return;
    }
    // Where no program can open the address (no browser installed) the player is told so, and
    // the log keeps the whole address. The handler's end comes on a thread of its own: it
    // reaches the dialog through the state, like a worker's result.
    auto cannotOpen = [address](CPlayDlg& dlg) {
        dlg.SetStatus(std::string(TranslateText("No program can open")) + " " + address);
        WriteLauncherLogF("No program can open %s\n", address.c_str());
    };
    LauncherState state = m_state;
    const bool started = ShellOpen(address, [state, cannotOpen](bool opened) {
        if (!opened) state->Post(cannotOpen);
    });
    if (!started) cannotOpen(*this);
}

void CPlayDlg::OpenRegisterPage() { OpenLink(kLinkRegister); }
void CPlayDlg::OpenPayPage() { OpenLink(kLinkPay); }
void CPlayDlg::OpenWebPage() { OpenLink(kLinkWeb); }
void CPlayDlg::OpenPatchPage() { OpenLink(kLinkPatch); }

std::vector<std::string> ClientArguments(const std::vector<std::string>& launcherArgs) {
    // "ran" tells the client that the launcher has brought the installation up to date; the
    // launcher's own arguments follow it.
    std::vector<std::string> args{"ran"};
    args.insert(args.end(), launcherArgs.begin(), launcherArgs.end());
    return args;
}

void CPlayDlg::StartClient() {
    StartOptions options;
    options.workDir = LauncherFolder().c_str();
    const std::string client = LauncherPath("tovarin.exe");
    if (StartProcess(client.c_str(), ClientArguments(launcherArgs), options) < 0)
        ShowMessage(TranslateText("Executive Programme not found"));
    RequestQuit();
}

bool CPlayDlg::QuitAfterRunningPatch() {
    std::lock_guard<std::mutex> lock(m_state->m_patchLock);
    if (!m_state->m_patchProgramRunning) {
        g_launcherStop = 1;
        return false;
    }
    // A patch program half way through its work would go on alone, and its outcome would go
    // unrecorded: the launcher closes once it has finished and its outcome is stored.
    m_state->m_quitAfterPatch = 1;
    return true;
}

void CPlayDlg::Quit() {
    if (QuitAfterRunningPatch()) {
        ShowMessage(TranslateText("A patch is being applied. The launcher will close when it has finished."));
        return;
    }
    // The log's last line says that the player ended the launcher (not a refusal, not a failure).
    WriteLauncherLog(kPlayerClosedLine);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RequestQuit();
}

bool CPlayDlg::EndRequested() {
    m_state->m_endRequested = 1;
    if (!QuitAfterRunningPatch()) return false;
    WriteLauncherLog("A patch program runs: the launcher ends once it has finished and its outcome is recorded\n");
    SetStatus(TranslateText("A patch is being applied. The launcher will close when it has finished."));
    return true;
}
