#include "client/shell/startup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "client/actor/character.h"
#include "client/actor/effects.h"
#include "client/actor/perform_cache.h"
#include "client/actor/speech.h"
#include "client/actor/tcp_cache.h"
#include "client/actor/hero.h"
#include "client/login/licence_wnd.h"
#include "client/login/login_wnd.h"
#include "client/login/new_login_wnd.h"
#include "client/social/others_wnd.h"
#include "client/login/sel_person_wnd.h"
#include "client/login/server_wnd.h"
#include "client/login/staff_wnd.h"
#include "client/game/win_game.h"
#include "client/social/word_hash_filter.h"
#include "client/actor/state_icons.h"
#include "client/ui/emote_icons.h"
#include "client/net/net_client.h"
#include "client/shell/language_text.h"
#include "client/shell/log.h"
#include "client/shell/main_window.h"
#include "client/shell/program_hooks.h"
#include "client/shell/record_file.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/shell/title.h"
#include "client/shell/window_host.h"
#include "client/ui/list_box.h"
#include "client/ui/text_ring.h"
#include "client/ui/modifier_keys.h"
#include "client/shell/crash_reporter.h"
#include "client/shell/damaged_files.h"
#include "platform/crash/crash_handler.h"
#include "platform/engine/display_lost.h"
#include "platform/engine/file.h"
#include "platform/engine/window.h"
#include "platform/win32/clock.h"
#include "client/items/item_image_cache.h"
#include "client/items/skill_icons.h"
#include "platform/win32/named_mutex.h"
#include "platform/win32/path.h"
#include "platform/win32/process.h"
#include "platform/win32/quit_signals.h"
#include "platform/win32/profile.h"
#include "platform/win32/program_name.h"

char g_launcherToken[kLauncherTokenSize] = {};
uint32_t g_startTime = 0;

namespace {
// Language lines of the start-up messages.
constexpr int kNoFolderLine = 378;
constexpr int kCaptionLine = kStartupCaptionLine;
constexpr int kDataCheckLine = 381;
constexpr int kProcessListLine = 382;
constexpr int kProcessListCaptionLine = 383;
constexpr int kLauncherEndedLine = 384;
constexpr int kLauncherStartSystemLine = 385;
constexpr int kLauncherStartLine = 386;

constexpr size_t kCopyBlock = 65536;
// The language table has no line for a failed launcher update.
constexpr const char* kLauncherCopyFailedText =
    "The launcher could not be updated from play.tmp; the file is kept for another try.";
// Shutdown waits this long, in steps, for the network thread to go idle.
constexpr int kNetWaitStepMs = 15;
constexpr int kNetWaitMs = 3000;

// A start-up message: caption and text in their display form.
void Message(const char* text, const char* caption) {
    std::string shownText = text ? text : "", shownCaption = caption ? caption : "";
    const std::string textForm = DisplayText(shownText.data());
    const std::string captionForm = DisplayText(shownCaption.data());
    WindowHost().ShowMessageBox(textForm.c_str(), captionForm.c_str());
}

void Message(int textLine, int captionLine) { Message(LanguageLine(textLine), LanguageLine(captionLine)); }

void FreeLog(const char* text) {
    if (g_gmMode) AppendLog("_Free.txt", "%s\n", text);
}

std::string CurrentFolder() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

std::string Canonical(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

bool ReadableFile(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

// Copies `from` into a new temporary file beside `to`, then renames it over `to`. Nothing of `to`
// changes unless the whole copy reached the disk.
bool ReplaceByCopy(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const std::string temp = to + ".new";
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    if (out < 0) {
        ::close(in);
        return false;
    }
    std::unique_ptr<char[]> block(new char[kCopyBlock]);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, block.get(), kCopyBlock);
        if (n == 0) break;
        if (n < 0) {
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, block.get() + done, size_t(n - done));
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    ::close(in);
    if (ok && ::fchmod(out, 0755) != 0) ok = false;
    if (ok && ::fsync(out) != 0) ok = false;
    if (::close(out) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), to.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// The packs that start-up cannot do without, each with a file that must unpack from it: the quit
// window's and those of the pages on the way into the game (server list, login, character
// creation and select), without which a page stays unusable. Each that fails is named on
// standard error and in kverror.txt; false when any failed.
bool CheckStartData() {
    static const struct {
        const char* pack;
        const char* probe;
    } kStartData[] = {
        {"menu\\quit.dat", "/menu/quit/back.tcb"},
        {"menu/server.dat", "menu/server/enter.tca"},
        {"menu/login.dat", "menu/login/login.tca"},
        {"menu/newlogin.dat", "menu/newlogin/create.tca"},
        {"menu/selperson.dat", "menu/selperson/enter.tca"},
    };
    bool ok = true;
    for (const auto& data : kStartData) {
        const bool wasOpen = WFile::IsDataFileOpen(data.pack);
        WFile::OpenDataFile(data.pack);
        WFile probe;
        if (probe.Open(data.probe) != 0) {
            ok = false;
            std::fprintf(stderr, "data check: %s cannot be read from %s\n", data.probe, data.pack);
            AppendLog("kverror.txt", "data check: %s cannot be read from %s\n", data.probe, data.pack);
        }
        probe.Close();
        if (!wasOpen) WFile::CloseDataFile(data.pack);
    }
    return ok;
}

std::string JoinArguments(const std::vector<std::string>& args) {
    std::string line;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) line += ' ';
        line += args[i];
    }
    return line;
}

// The display went away under the client (its X server ended, the session logged out): the
// process ends at once, without the window or the rest of the shutdown. What a normal quit
// leaves behind is left here too: a player in the game keeps the chat channel (as leaving
// through the quit window keeps it), and record.txt goes unless developer mode keeps it.
// Everything else a normal quit writes is written when it changes.
void SaveOnDisplayLost() {
    WriteProgressLog("display lost !");
    KeepChatChannel();
    g_exiting = 1;
    if (!g_gmMode) DeleteResolvedFile(kRecordFile);
    FreeLog("display lost");
}

// The version text is the first blank-separated field of every login line: it never holds a blank.
void LoadVersionText() {
    LoadClientVersion();
    for (char* p = g_clientVersion; *p; ++p)
        if (*p == ' ' || *p == '\t') *p = '_';
}
}  // namespace

void KeepChatChannel() {
    if (g_exiting || !g_winGame || !g_winGame->IsOpen()) return;
    char channel[16];
    std::snprintf(channel, sizeof channel, "%d", g_winGame->GetChannelSelectorIndex());
    SaveSetting("channelsetting", "channelsetting", channel);
}

void ShowStartupMessage(int textLine) { Message(textLine, kCaptionLine); }

bool ShouldRunClient(int noUpdate, const std::string& commandLine) {
    return (noUpdate != 0 || !commandLine.empty()) && (commandLine.size() < 4 || commandLine.rfind("ran", 0) == 0);
}

int LoginModeFromCommandLine(const std::string& commandLine, char* token, size_t tokenSize) {
    if (token && tokenSize) token[0] = 0;
    const size_t length = commandLine.size();
    if (length < 4 || length > 255 || !token || tokenSize == 0) return 0;
    std::snprintf(token, tokenSize, "%s", commandLine.c_str() + 4);
    const size_t n = std::strlen(token);
    if (n > 2 && (std::strncmp(token, "/V:", 3) == 0 || std::strncmp(token, "/N:", 3) == 0)) return 1;
    return 2;
}

LauncherUpdate UpdateLauncherFirstStage(const std::string& folder) {
    const std::string tmp = folder + "/play.tmp";
    const std::string launcher = folder + "/" + ProgramFileName("play.exe");
    if (!ReadableFile(tmp)) return LauncherUpdate::None;
    bool ok = false;
    const std::vector<ProcessEntry> processes = ListProcesses(&ok);
    if (!ok) return LauncherUpdate::ListFailed;
    // Only the launcher of this game folder: another folder's play (or any other program of the
    // same name) is none of our business.
    const std::string wanted = Canonical(launcher);
    const std::string launcherName = ProgramFileName("play.exe");
    // A running launcher is ended and the client stops; the copy waits for the next start,
    // when the launcher's file is no longer in use.
    for (const ProcessEntry& p : processes) {
        if (p.exeName != launcherName || p.exePath.empty() || Canonical(p.exePath) != wanted) continue;
        if (EndProcess(p.pid)) {
            WaitProcess(p.pid, 2000);
            return LauncherUpdate::LauncherEnded;
        }
        break;
    }
    // play.tmp stays when the copy fails, for the next try.
    if (!ReplaceByCopy(tmp, launcher)) return LauncherUpdate::CopyFailed;
    ::unlink(tmp.c_str());
    return LauncherUpdate::Replaced;
}

bool UpdateLauncherSecondStage(const std::string& folder) {
    const std::string tmp = folder + "/play.tmp";
    if (::access(tmp.c_str(), R_OK | W_OK) != 0) return false;
    const std::string launcher = folder + "/" + ProgramFileName("play.exe");
    ::chmod(tmp.c_str(), 0755);
    return ::rename(tmp.c_str(), launcher.c_str()) == 0;
}

namespace {

// A request to end that came during start-up: start-up stops between its steps, rather than
// make the window and every page first (seconds on a busy machine, longer than a desktop's
// logout waits). Nothing has been changed by then that a normal quit would keep.
bool EndAskedDuringStartup() {
    if (QuitSignalReceived() == 0) return false;
    WriteProgressLog("asked to end during start-up");
    return true;
}

// The end of a start-up stopped before the main window: what a normal quit leaves, with nothing
// made yet to release (record.txt goes unless developer mode keeps it). The exit code of a quit.
int EndBeforeTheWindow() {
    if (!g_gmMode) DeleteResolvedFile(kRecordFile);
    FreeLog("ended during start-up");
    return 0;
}

// Steps 15-27: the main window, the start pages, the game screen, the network client and the
// music. False when a request to end came between two steps; what was made is released by the
// shutdown as after the loop.
bool MakeScreens(void* instance, int loginMode) {
    // 15-17. The main window. The hooks through which the toolkit reaches the screens above it
    // are in place before any screen exists.
    InstallProgramHooks();
    SetDisplayLostHandler(&SaveOnDisplayLost);
    g_startTime = timeGetTime();
    WriteProgressLog("new main object");
    g_mainWindow = new CMainWindow(instance, 0, 0, CMainWindow::kCanvasWidth, CMainWindow::kCanvasHeight);
    g_mainWindow->m_loginMode = loginMode;
    ReadSettingInt("LOGIN", "FocusMin", "0", &g_mainWindow->m_focusMin);
    ReadSettingInt("LOGIN", "Record", "1", &g_recordMessages);
    DeleteResolvedFile("kv.exe");
    DeleteResolvedFile("zo.exe");
    if (EndAskedDuringStartup()) return false;

    // 18, 19. The start-up screens.
    WFile::OpenDataFile("menu/share.dat");
    WriteProgressLog("new 4 window");
    g_serverWnd = new CServerWnd(instance, 0, 0, 0, 0);
    if (EndAskedDuringStartup()) return false;
    g_loginWnd = new CLoginWnd(instance, 0, 0, 0, 0);
    g_newLoginWnd = new CNewLoginWnd(instance, 0, 0, 0, 0);
    if (EndAskedDuringStartup()) return false;
    g_staffWnd = new CStaffWnd(instance, 0, 0, 0, 0);
    g_serverWnd->Show(true);

    // 20, 21. The game screen.
    RandSeed(uint32_t(WallTime()));
    g_mainWindow->m_cursorShown = 0;
    WindowHost().ShowSystemCursor(false);
    WriteProgressLog("new wingame");
    if (EndAskedDuringStartup()) return false;
    g_winGame = CWinGame::Create(instance, 0, 0, 800, 600);
    g_winGame->ShowChatSidePanel();
    WriteProgressLog("new hero");
    if (EndAskedDuringStartup()) return false;

    // 22, 23. The object size file is rebuilt from the object packs on request, and read again
    // so that this run already draws with the new sizes.
    if (g_checkObj && g_winGame->m_objectImages.RebuildSizeFile()) g_winGame->m_objectImages.ReadSizeFile();
    g_hero = new CHero();
    if (EndAskedDuringStartup()) return false;

    // 24-27.
    WriteProgressLog(g_mainWindow->CreateMainWindow() ? "CreateMainWindow succeed !" : "CreateMainWindow error !");
    LoadVersionText();
    g_mainWindow->UpdateTitle();
    g_debugEcho = 0;
    g_netClient = new CNetClient();
    if (EndAskedDuringStartup()) return false;
    LoadMusicTable();
    PlayMapMusic(1);
    WriteProgressLog("Execute");
    // Every screen that installs hooks exists now: a hook still unset is a fault of this program.
    ReportMissingProgramHooks();
    return true;
}

}  // namespace

namespace {
// Whether this start runs the game rather than hand over to the launcher (the decision taken
// below, read from the program folder's kv.ini before that folder becomes the current one).
bool RunsTheGame(const std::string& commandLine) {
    const std::string program = ProgramPath();
    const size_t slash = program.rfind('/');
    const std::string settings = (slash == std::string::npos ? std::string(".") : program.substr(0, slash)) + "/kv.ini";
    return ShouldRunClient(PeekNoUpdate(settings.c_str()), commandLine);
}
}  // namespace

int WinMain(void* instance, const std::vector<std::string>& args) {
    const std::string commandLine = JoinArguments(args);
    const std::string startFolder = CurrentFolder();

    // 1. The crash handler, before any thread starts; reports go to the report program of the
    // folder we were started in.
    CCrashReporter::Instance()->SetReportProgram((startFolder + "/" + ProgramFileName("BugReport.exe")).c_str());
    // A request to end from outside (SIGTERM, SIGINT, SIGHUP) is answered by the message loop,
    // as a quit that keeps what the quit window keeps. Installed after the crash helper was
    // forked above, which keeps its own handling of those signals.
    WatchForQuitSignals();
    // A write to a connection whose other end has gone (the X server killed as the client
    // quits, a pipe) fails with EPIPE for its caller, which tells a lost display or server as
    // such, rather than ending the program with SIGPIPE before it could say so. Programs the
    // client starts get the default back (they are started with every signal reset).
    ::signal(SIGPIPE, SIG_IGN);

    // 2. The mutex only tells the launcher that a client runs; a second client still runs.
    std::unique_ptr<NamedMutex> mutex = NamedMutex::Open(kClientMutexName);
    if (!mutex) mutex = NamedMutex::Create(kClientMutexName, true);

    // 3, 4. Language table, logs and the first switches, from the start folder.
    g_hInstance = instance;
    DeleteResolvedFile("opendat.txt");
    LoadLanguageText();
    // The crash report closes with the player's language (the helper that writes it was made
    // before the table was loaded).
    SetCrashClosingLine(LanguageLine(kCrashClosingLine));
    // log.txt is the client's to delete only when it goes on to run the game itself: a client
    // that hands over to the launcher leaves the log to it (and to a launcher that runs already).
    const bool runsTheGame = RunsTheGame(commandLine);
    if (runsTheGame) DeleteResolvedFile("log.txt");
    CProgressLogHold progressHold(!runsTheGame);
    LoadStartSettings();
    WriteProgressLog("program start !");

    // 5. The program's folder is the game folder.
    const std::string program = ProgramPath();
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos) {
        Message(kNoFolderLine, kCaptionLine);
        return 1;
    }
    const std::string folder = program.substr(0, slash);
    if (::chdir(folder.c_str()) != 0) {
        Message(kNoFolderLine, kCaptionLine);
        return 1;
    }
    WriteProgressLog("check version");

    // 6. Data check: the quit window's pack and the packs of the pages on the way into the game.
    // A damaged file is named in kverror.txt from here on (once each).
    SetFileDamageHandler(&ReportDamagedFile);
    if (!CheckStartData()) Message(kDataCheckLine, kCaptionLine);
    if (EndAskedDuringStartup()) return EndBeforeTheWindow();

    // 7. A launcher update left by the launcher itself.
    WriteProgressLog("check update for play.exe");
    switch (UpdateLauncherFirstStage(folder)) {
        case LauncherUpdate::ListFailed:
            Message(kProcessListLine, kProcessListCaptionLine);
            return -1;
        case LauncherUpdate::LauncherEnded:
            Message(kLauncherEndedLine, kCaptionLine);
            return 0;
        case LauncherUpdate::Replaced:
            WriteProgressLog("update play.exe succeed");
            break;
        case LauncherUpdate::CopyFailed:
            // The player is told; play.tmp is kept for the next start.
            WriteProgressLog("update play.exe failed !");
            AppendLog("kverror.txt", "update play.exe failed: play.tmp kept\n");
            Message(kLauncherCopyFailedText, LanguageLine(kCaptionLine));
            break;
        case LauncherUpdate::None:
            break;
    }

    if (EndAskedDuringStartup()) return EndBeforeTheWindow();

    // 8-10.
    MakeResolvedFolder("txt");
    WriteProgressLog("read ini setting");
    const int noUpdate = LoadShellSettings();

    // A client that nobody can see is no client: without a display it says so and ends, before
    // it writes a setting or opens a connection. (SDL would otherwise draw off screen for ever.)
    // A maintainer who asks SDL for its dummy or offscreen driver runs it without one on purpose.
    // The hand-over ends so too: the launcher could not show itself either, and would say so
    // only after this process had ended, behind the shell's prompt.
    std::string displayProblem;
    if (!WWindow::OpenDisplay(&displayProblem)) {
        std::fprintf(stderr, "%s: %s\n", ProgramFileName("tovarin.exe").c_str(), displayProblem.c_str());
        WriteProgressLog(displayProblem.c_str());
        AppendLog("kverror.txt", "%s\n", displayProblem.c_str());
        return 1;
    }

    // 11. Run, or hand over to the launcher with our own arguments.
    if (!ShouldRunClient(noUpdate, commandLine)) {
        if (StartProcess("play.exe", args) < 0) {
            Message(g_systemMode == 1 ? kLauncherStartSystemLine : kLauncherStartLine, kCaptionLine);
            WriteProgressLog("execute play.exe error !");
        } else {
            // The launcher (this one, or one that ran already and refuses it) owns log.txt.
            progressHold.Drop();
        }
        WriteProgressLog("run play.exe and execute Ostmere.exe !");
        return 1;
    }

    // 12-14.
    UpdateLauncherSecondStage(folder);
    SaveSetting("CHS", "LOCAL", "0");
    SaveSetting("CHS", "ACP", "0");
    // A kv.ini that cannot take the player's changes is told now, not only when they are lost.
    CheckSettingsWritable();
    const int loginMode = LoginModeFromCommandLine(commandLine, g_launcherToken, sizeof g_launcherToken);

    if (EndAskedDuringStartup()) return EndBeforeTheWindow();

    // 15-27, then 28: the message loop.
    if (MakeScreens(instance, loginMode)) WindowHost().Run(*g_mainWindow);

    // Shutdown.
    g_exiting = 1;
    if (!g_gmMode) DeleteResolvedFile(kRecordFile);
    WindowHost().ShowSystemCursor(true);
    if (g_mainWindow) g_mainWindow->m_cursorShown = 1;
    delete g_mainWindow;
    g_mainWindow = nullptr;
    FreeLog("winMain");
    ShutdownNetworkClient();
    ReleaseGlobals();
    RemoveProgramHooks();
    // Past this point only the mutex is left: a display lost now has nothing to save.
    SetDisplayLostHandler(nullptr);
    if (mutex) mutex->Release();
    mutex.reset();
    FreeLog("------------------------------------------");
    return 0;
}

void ShutdownNetworkClient() {
    if (!g_netClient) return;
    int waited = 0;
    while (g_netBusyDepth.load() != 0) {
        if (waited >= kNetWaitMs) {
            g_netBusyDepth = 0;
            g_netStop = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            FreeLog("net while");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kNetWaitStepMs));
        waited += kNetWaitStepMs;
    }
    delete g_netClient;
    g_netClient = nullptr;
    FreeLog("delete net");
}

void ReleaseGlobals() {
    delete g_sendWordFilter;
    g_sendWordFilter = nullptr;
    if (CSoundManager* sound = SoundManager()) sound->ReleaseAll();
    FreeLog("sound_all_destory");
    delete g_heroCharacter;
    g_heroCharacter = nullptr;
    FreeLog("delete charactor");
    if (g_gmMode) AppendLog("_Free.txt", "%s & heroMe = %p\n", "begin delete chars[i]", static_cast<void*>(g_hero));
    for (auto& c : g_characters) {
        delete c;
        c = nullptr;
    }
    if (g_gmMode) AppendLog("_Free.txt", "%s & heroMe = %p\n", "end delete chars[i]", static_cast<void*>(g_hero));
    if (g_winGame) g_winGame->FreeMapMarkerIcons();
    if (g_hero) g_hero->ReleaseBlockQueue();
    delete g_hero;
    g_hero = nullptr;
    FreeLog("delete heroMe");
    delete g_modifierKeys;
    g_modifierKeys = nullptr;
    if (g_emoteIcons) g_emoteIcons->Free();
    delete g_emoteIcons;
    g_emoteIcons = nullptr;
    delete g_winGame;
    g_winGame = nullptr;
    delete g_loginWnd;
    g_loginWnd = nullptr;
    delete g_serverWnd;
    g_serverWnd = nullptr;
    delete g_staffWnd;
    g_staffWnd = nullptr;
    delete g_newLoginWnd;
    g_newLoginWnd = nullptr;
    delete g_selPersonWnd;
    g_selPersonWnd = nullptr;
    delete g_licenceWnd;
    g_licenceWnd = nullptr;
    FreeItemImages();
    FreeSkillIcons();
    // The state icons that the records filled.
    ReleaseStateIcons();
    g_recordReplay.Close();
    if (CMusicPlayer* music = GetMusicPlayer()) music->Close();
    // The effect lists' nodes, the perform animations and the sign pictures.
    ClearGroundEffects();
    ClearEffectList();
    ClearPerformCache();
    ReleasePreloadedEffects();
    ReleaseSignArt();
    // The loaded-animation cache: its name index, then its animations.
    ReleaseTcpCache();
    // The list font, shared by every list box, goes last.
    DeleteListBoxFont();
}
