// soak: the real client under a seeded storm of input and records.
//
//   soak [--seed S] [--events N] [--records M] [--rate EVENTS_PER_SECOND] [--dir FOLDER]
//        [--client PATH] [--server PATH] [--source TREE] [--hang-seconds S]
//        [--way-back-every N] [--away-seconds S] [--from-line L --from-record R] [--one-client]
//        [--burst-every N] [--burst-bytes B]
//
// Makes a game folder (as mkgame does) for a demo test server that trickles M seeded records
// once a hero is in the game, then runs the client on an input script: the player's road in
// (login, agreement, a new character, the game), then N seeded input events at about RATE a
// second (every N of them, 1000 by default, the few lines that lead a player thrown out of
// the game back in), then a quit. While it runs, the client's heartbeat is watched (a frame at least every
// second; no beat for --hang-seconds is a hang) and its resident size sampled each minute.
// A run passes when the client took every event, quit with exit code 0 and wrote no sanitizer
// report. A clean early end (a player's quit, a server's order to close) is no failure: a new
// client and server go on with the rest of both streams. A failing run prints its seed, the last events and records and the command that
// replays it; the same seed gives the same two streams.
//
// Now and then (after every --burst-every records on average, 150 by default; 0: never) the
// record stream holds a burst: about --burst-bytes bytes (3 MB by default, half to one and a
// half times that) of well-formed records in one write, as a server sends a big map or many
// players at once. A client that closes its connection under a burst (its receive buffer full,
// records dropped) fails the run; the report gives how many records a second the client took
// in each burst, beside how many the test server can send.
//
// --one-client keeps one client for the whole run, so that its memory can be watched for as
// long as the run lasts: the records that end the session are left out, no lines lead back
// into the game, and a client that leaves the game or ends early fails the run.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/mkgame/game_folder.h"
#include "tools/mkgame/road_in.h"
#include "tools/soak/soak_streams.h"

extern char** environ;

namespace {

struct Options {
    uint64_t seed = 1;
    int events = 3000;
    int records = 300;
    int rate = 200;
    int hangSeconds = 20;
    int wayBackEvery = 1000;
    int awaySeconds = 20;  // a client out of the game this long ends its segment
    int fromLine = 0, fromRecord = 0;  // where in the streams the run starts (a replay)
    bool oneClient = false;            // one client lives the whole run
    bool wayBackGiven = false;
    int burstEvery = 150;
    uint32_t burstBytes = 3000000;
    std::string dir, client = SOAK_CLIENT_PATH, server = SOAK_SERVER_PATH, source = SOAK_SOURCE_DIR;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Starts a program with its output going to files (or a pipe for the server's first line).
pid_t Spawn(const std::vector<std::string>& args, const std::string& workDir, const std::string& out,
            const std::string& err, int pipeOut = -1) {
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pipeOut >= 0) posix_spawn_file_actions_adddup2(&actions, pipeOut, 1);
    else posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The road in, as a player takes it on a fresh folder, then the pointer to the middle.
// `log` is the server's log.
std::string RoadIn(const std::string& log) { return mkgame::EnterTheGameScript(log) + "+500 move 400 300\n"; }

// How many burst records a second the test server writes to a reader that only reads (its
// "--send-rate" run); 0 when it cannot say.
double ServerSendRate(const Options& o) {
    const std::string command = o.server + " --send-rate " + std::to_string(o.burstBytes) + " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return 0;
    double rate = 0;
    char line[512];
    while (std::fgets(line, sizeof line, out))
        if (std::strstr(line, "records/s")) std::sscanf(std::strstr(line, "(") ? std::strstr(line, "(") : line, "(%lf", &rate);
    pclose(out);
    return rate;
}

bool Usage() {
    std::fprintf(stderr,
                 "usage: soak [--seed S] [--events N] [--records M] [--rate PER_SECOND] [--dir FOLDER]\n"
                 "            [--client PATH] [--server PATH] [--source TREE] [--hang-seconds S] [--way-back-every N]\n"
                 "            [--away-seconds S]\n"
                 "            [--from-line L --from-record R] [--one-client] [--burst-every N] [--burst-bytes B]\n");
    return false;
}

bool ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--one-client") {
            o->oneClient = true;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        const char* v = argv[++i];
        if (a == "--seed") o->seed = std::strtoull(v, nullptr, 10);
        else if (a == "--events") o->events = std::atoi(v);
        else if (a == "--records") o->records = std::atoi(v);
        else if (a == "--rate") o->rate = std::atoi(v);
        else if (a == "--hang-seconds") o->hangSeconds = std::atoi(v);
        else if (a == "--way-back-every") o->wayBackEvery = std::atoi(v), o->wayBackGiven = true;
        else if (a == "--away-seconds") o->awaySeconds = std::atoi(v);
        else if (a == "--burst-every") o->burstEvery = std::atoi(v);
        else if (a == "--burst-bytes") o->burstBytes = uint32_t(std::strtoul(v, nullptr, 10));
        else if (a == "--from-line") o->fromLine = std::atoi(v);
        else if (a == "--from-record") o->fromRecord = std::atoi(v);
        else if (a == "--dir") o->dir = v;
        else if (a == "--client") o->client = v;
        else if (a == "--server") o->server = v;
        else if (a == "--source") o->source = v;
        else return Usage();
    }
    // One client never leaves the game, so it needs no way back in.
    if (o->oneClient && !o->wayBackGiven) o->wayBackEvery = 0;
    return o->events >= 0 && o->records >= 0 && o->rate > 0 ? true : Usage();
}

// What a segment (one client from start to exit) saw.
struct Watch {
    int lastLine = 0;
    int turns = 0;
    uint32_t elapsedMs = 0;
    uint32_t longestTurnMs = 0;
    int longestLine = 0;  // the script line fed last before the longest turn ended
    double fpsFloor = 1e9;  // fewest frames in any second after the road in
    std::vector<long> residentKb;  // one sample a minute
    std::string failure;
    bool quitEarly = false;  // the client ended cleanly before its last event
    bool leftGame = false;   // it left the game and did not come back, so the segment was ended
    int eventLinesFed = 0;
    int recordsSent = 0;
    int entries = 0;
    int burstsSent = 0, burstsLost = 0;
    std::vector<double> burstRates;  // records a second the client took, one per burst taken
    std::vector<std::string> script, recordLines;
    std::string err;
};

// Runs one client on the events from `events` and a fresh server trickling `records`, in the
// folder `dir`.
Watch RunSegment(const Options& o, const std::string& dir, const std::vector<std::string>& events,
                 const std::vector<soak::Record>& records) {
    namespace fs = std::filesystem;
    Watch w;
    fs::create_directories(dir + "/run");
    const std::string log = dir + "/server.log", beat = dir + "/heartbeat.txt", game = dir + "/game";
    fs::remove(log);
    fs::remove(beat);
    const uint64_t stormMs = soak::ScriptDurationMs(events);
    const int expectedSeconds = int(stormMs / 1000) + 1;
    {
        std::ofstream scenario(dir + "/soak.scenario");
        scenario << "# soak seed " << o.seed << ": " << records.size() << " records\n";
        // The records spread over the storm, the first ones as the hero arrives.
        scenario << "trickle " << std::max<uint64_t>(1, records.empty() ? 1000 : stormMs / records.size()) << "\n";
        for (const soak::Record& r : records) scenario << soak::IngameLine(r) << "\n";
        scenario << "demo\n";
    }

    // The server, on a free port.
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        w.failure = "no pipe";
        return w;
    }
    const pid_t server = Spawn({o.server, "--scenario", dir + "/soak.scenario", "--log", log, "--port", "0", "--timeout",
                                std::to_string(expectedSeconds * 3 + 600)},
                               "", "", dir + "/server.err", out[1]);
    close(out[1]);
    std::string first;
    char c;
    pollfd p{out[0], POLLIN, 0};
    while (server > 0 && poll(&p, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') first += c;
    close(out[0]);
    if (first.rfind("port ", 0) != 0) {
        w.failure = "the test server did not start: " + ReadFile(dir + "/server.err");
        if (server > 0) kill(server, SIGKILL);
        return w;
    }
    mkgame::GameFolderOptions folder;
    folder.port = std::atoi(first.c_str() + 5);
    folder.samples = false;
    std::string error;
    if (!mkgame::MakeGameFolder(game, folder, &error)) {
        w.failure = error;
        kill(server, SIGKILL);
        return w;
    }
    fs::copy_file(o.client, game + "/tovarin", fs::copy_options::overwrite_existing);

    // The script: the road in, the seeded events, a quit.
    const std::string road = RoadIn(log);
    const int firstEventLine = int(Lines(road).size()) + 1;
    {
        std::ofstream script(game + "/input.txt");
        script << road;
        for (const std::string& e : events) script << e << "\n";
        script << "+500 quit\n";
    }
    const int quitLine = firstEventLine + int(events.size());

    setenv("TOVARIN_INPUT_SCRIPT", (game + "/input.txt").c_str(), 1);
    setenv("TOVARIN_HEARTBEAT", beat.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
    const pid_t client = Spawn({game + "/tovarin"}, game, dir + "/client.out", dir + "/client.err");
    if (client <= 0) {
        w.failure = "cannot start " + o.client;
        kill(server, SIGKILL);
        return w;
    }

    // Watching: heartbeats, a resident-size sample each minute, the exit.
    const auto start = std::chrono::steady_clock::now();
    auto lastBeatSeen = start;
    auto nextSample = start + std::chrono::minutes(1);
    size_t beatsRead = 0;
    uint32_t windowMs = 0;
    int windowTurns = 0;
    int status = 0;
    const auto deadline = start + std::chrono::seconds(expectedSeconds * 3 + 300);
    FILE* logFile = nullptr;
    bool away = false;  // the client has left the game
    std::chrono::steady_clock::time_point awayFrom{};  // since when
    bool inGameOnce = false;  // the road in has ended
    for (;;) {
        if (waitpid(client, &status, WNOHANG) == client) break;
        const auto now = std::chrono::steady_clock::now();
        const std::vector<std::string> beats = Lines(ReadFile(beat));
        for (; beatsRead < beats.size(); ++beatsRead) {
            unsigned ms = 0, longest = 0;
            int turns = 0, line = 0;
            if (std::sscanf(beats[beatsRead].c_str(), "beat %u %d %d %u", &ms, &turns, &line, &longest) != 4) continue;
            lastBeatSeen = now;
            if (line >= firstEventLine) {
                if (longest > w.longestTurnMs) {
                    w.longestTurnMs = longest;
                    w.longestLine = line;
                }
                // Frames in each whole second of the storm.
                if (windowMs == 0) {
                    windowMs = ms;
                    windowTurns = turns;
                } else if (ms - windowMs >= 1000) {
                    w.fpsFloor = std::min(w.fpsFloor, (turns - windowTurns) * 1000.0 / (ms - windowMs));
                    windowMs = ms;
                    windowTurns = turns;
                }
            }
            w.lastLine = line;
            w.turns = turns;
            w.elapsedMs = ms;
        }
        // The server's new log lines: has the client left the game (a page's quit, a change of
        // server, a random click on the login pages that loses the way back)?
        if (logFile) {
            char text[4096];
            while (std::fgets(text, sizeof text, logFile)) {
                const std::string logLine = text;
                if (logLine.rfind("demo: entered the game", 0) == 0) {
                    inGameOnce = true;
                    away = false;
                } else if (logLine.rfind("connection ", 0) == 0 && inGameOnce && !away) {
                    // The game's connection closed, or a new one (a login) took over from it.
                    away = true;
                    awayFrom = now;
                }
            }
            std::clearerr(logFile);
        } else {
            logFile = std::fopen(log.c_str(), "r");
        }
        if (away && now - awayFrom > std::chrono::seconds(o.awaySeconds)) {
            // Out of the game with no way back: this segment has done what it can; the next
            // one goes on from the last event taken.
            kill(client, SIGKILL);
            waitpid(client, &status, 0);
            w.leftGame = true;
            break;
        }
        if (now >= nextSample) {
            w.residentKb.push_back(ResidentKb(client));
            std::printf("soak: %s minute %zu: resident %ld kB, script line %d of %d, %d frames\n", dir.c_str(),
                        w.residentKb.size(), w.residentKb.back(), w.lastLine, quitLine, w.turns);
            std::fflush(stdout);
            nextSample += std::chrono::minutes(1);
        }
        if (now - lastBeatSeen > std::chrono::seconds(o.hangSeconds) || now > deadline) {
            w.failure = now > deadline ? "the run took too long" : "hang: no frame for " + std::to_string(o.hangSeconds) + " s";
            // A stack of where it hangs, when gdb is there.
            const std::string gdb = "gdb -p " + std::to_string(client) +
                                    " -batch -ex 'thread apply all bt' > " + dir + "/hang-stack.txt 2>&1";
            if (std::system(gdb.c_str()) == 0) w.failure += " (stack in hang-stack.txt)";
            kill(client, SIGKILL);
            waitpid(client, &status, 0);
            break;
        }
        usleep(100000);
    }
    if (logFile) std::fclose(logFile);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);

    w.err = ReadFile(dir + "/client.err");
    // The client's own account of its connection: a receive buffer that filled, or records
    // dropped from a full receive queue, mean it lost the connection or records under a burst.
    std::string netTrouble;
    for (const std::string& line : Lines(ReadFile(game + "/kverror.txt")))
        if (line.find("net: receive buffer full") != std::string::npos || line.find("net: receive queue full") != std::string::npos)
            netTrouble += "\n  " + line;
    const bool sanitizer = w.err.find("Sanitizer") != std::string::npos || w.err.find("runtime error:") != std::string::npos;
    if (w.failure.empty() && w.leftGame) {
        if (sanitizer) w.failure = "sanitizer report";
        else w.quitEarly = true;
    } else if (w.failure.empty()) {
        if (sanitizer) w.failure = "sanitizer report";
        else if (WIFSIGNALED(status)) w.failure = "killed by signal " + std::to_string(WTERMSIG(status));
        else if (WEXITSTATUS(status) != 0) w.failure = "exit code " + std::to_string(WEXITSTATUS(status));
        else if (w.lastLine < quitLine - 1) w.quitEarly = true;
    }
    for (const std::string& line : Lines(ReadFile(log)))
        if (line.rfind("demo: entered the game", 0) == 0) {
            ++w.entries;
        } else if (line.rfind("burst ", 0) == 0) {
            // "burst N: ...", "burst N taken: ... (R records/s)", "burst N lost: ..."
            double rate = 0;
            const size_t open = line.rfind('(');
            if (line.find(" taken: ") != std::string::npos && open != std::string::npos &&
                std::sscanf(line.c_str() + open, "(%lf records/s)", &rate) == 1)
                w.burstRates.push_back(rate);
            else if (line.find(" lost: ") != std::string::npos) ++w.burstsLost;
            else if (line.find(" taken") == std::string::npos) ++w.burstsSent;
        } else if (line.rfind("record ", 0) == 0) {
            ++w.recordsSent;
            w.recordLines.push_back(line);
        }
    if (w.failure.empty() && !netTrouble.empty()) w.failure = "the client lost its connection or records under a burst:" + netTrouble;
    // Events the client took: up to the last heartbeat's line (a quit may come a little later).
    w.eventLinesFed = std::max(0, std::min(w.lastLine, quitLine - 1) - firstEventLine + 1);
    if (w.failure.empty() && !w.quitEarly) w.eventLinesFed = int(events.size());
    w.script = Lines(ReadFile(game + "/input.txt"));
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, &o)) return 2;
    namespace fs = std::filesystem;
    if (o.dir.empty()) {
        char folder[] = "/tmp/soak-XXXXXX";
        if (!mkdtemp(folder)) return 2;
        o.dir = folder;
    }
    o.dir = fs::absolute(o.dir).string();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // The two streams, whole; a run may start inside them (a replay of a later segment).
    const soak::RecordSources sources = soak::LoadRecordSources(o.source);
    std::vector<soak::Record> records = soak::MakeRecords(o.seed, o.records, sources);
    if (o.oneClient) records = soak::WithoutSessionEnders(std::move(records));
    records = soak::WithBursts(o.seed, std::move(records), o.burstEvery, o.burstBytes);
    const std::vector<std::string> events = soak::InputLines(o.seed, o.events, o.rate, o.wayBackEvery);
    std::printf("soak: seed %llu, %d events (%zu script lines), %zu records, folder %s\n", (unsigned long long)o.seed,
                o.events, events.size(), records.size(), o.dir.c_str());
    std::fflush(stdout);

    // A player may quit (the quit box, a page's exit) and a server may tell the client to end:
    // a clean early end starts the next segment, a new client and server, on the rest.
    size_t line = size_t(std::min<int>(o.fromLine, int(events.size()))), record = size_t(std::min<int>(o.fromRecord, int(records.size())));
    int segments = 0, entries = 0;
    long fed = 0, sent = 0;
    double seconds = 0, fpsFloor = 1e9;
    uint32_t longest = 0;
    double longestLife = 0;  // the longest a client lived, in seconds
    std::vector<long> resident;
    int burstsSent = 0, burstsLost = 0;
    std::vector<double> burstRates;
    Watch w;
    size_t segmentLine = line, segmentRecord = record;
    while (segments < 50) {
        segmentLine = line;
        segmentRecord = record;
        const std::vector<std::string> slice(events.begin() + long(line), events.end());
        const std::vector<soak::Record> recordSlice(records.begin() + long(record), records.end());
        w = RunSegment(o, o.dir + "/segment" + std::to_string(++segments), slice, recordSlice);
        fed += w.eventLinesFed;
        sent += w.recordsSent;
        entries += w.entries;
        seconds += w.elapsedMs / 1000.0;
        fpsFloor = std::min(fpsFloor, w.fpsFloor);
        longest = std::max(longest, w.longestTurnMs);
        resident.insert(resident.end(), w.residentKb.begin(), w.residentKb.end());
        resident.push_back(0);  // a segment's end
        line += size_t(w.eventLinesFed);
        record += size_t(w.recordsSent);
        longestLife = std::max(longestLife, w.elapsedMs / 1000.0);
        burstsSent += w.burstsSent;
        burstsLost += w.burstsLost;
        burstRates.insert(burstRates.end(), w.burstRates.begin(), w.burstRates.end());
        if (o.oneClient && w.failure.empty() && w.quitEarly)
            w.failure = w.leftGame ? "the one client left the game for good" : "the one client quit early";
        if (!w.failure.empty() || !w.quitEarly || line >= events.size()) break;
        std::printf("soak: segment %d ended by %s after script line %zu; the next one goes on from there\n", segments,
                    w.leftGame ? "leaving the game for good" : "a quit", line);
        std::fflush(stdout);
        // The quit came from the line after the last one the heartbeat saw, at the latest.
        ++line;
    }
    std::printf("soak: %s; script lines fed %ld of %zu, records sent %ld of %zu, %d segment(s), entries into the game %d, "
                "%.0f s, frames per second floor %.1f, longest turn %u ms\n",
                w.failure.empty() ? "passed" : "FAILED", fed, events.size(), sent, records.size(), segments, entries,
                seconds, fpsFloor > 1e8 ? 0.0 : fpsFloor, longest);
    std::printf("soak: resident kB per minute (0 ends a segment):");
    for (long kb : resident) std::printf(" %ld", kb);
    std::printf("\n");
    std::printf("soak: the longest-lived client ran %.1f min\n", longestLife / 60);
    if (burstsSent > 0) {
        // How fast the running client took records (framed, queued, dispatched, with its frames
        // drawn) while the server wrote a burst as fast as the client read it.
        std::sort(burstRates.begin(), burstRates.end());
        std::printf("soak: bursts: %d sent, %zu taken whole, %d cut short by the client leaving", burstsSent, burstRates.size(),
                    burstsLost);
        if (!burstRates.empty())
            std::printf("; the client took %.0f records/s (slowest burst %.0f, fastest %.0f)", burstRates[burstRates.size() / 2],
                        burstRates.front(), burstRates.back());
        const double serverRate = ServerSendRate(o);
        if (serverRate > 0) std::printf("; the test server sends %.0f records/s", serverRate);
        std::printf("\n");
    }
    if (o.oneClient && w.residentKb.size() >= 3) {
        // Growth after the first minute: the last sample against the second, and the range between.
        const auto [low, high] = std::minmax_element(w.residentKb.begin() + 1, w.residentKb.end());
        std::printf("soak: resident after the first minute: %ld kB at minute 2, %ld kB at the end (%+ld kB), "
                    "between %ld and %ld kB\n",
                    w.residentKb[1], w.residentKb.back(), w.residentKb.back() - w.residentKb[1], *low, *high);
    }
    if (w.failure.empty()) return 0;

    std::printf("soak: FAILED in segment %d: %s\n", segments, w.failure.c_str());
    std::printf("soak: seed %llu; replay: %s --seed %llu --events %d --records %d --rate %d --way-back-every %d"
                " --from-line %zu --from-record %zu --burst-every %d --burst-bytes %u%s\n",
                (unsigned long long)o.seed, argv[0], (unsigned long long)o.seed, o.events, o.records, o.rate,
                o.wayBackEvery, segmentLine, segmentRecord, o.burstEvery, o.burstBytes, o.oneClient ? " --one-client" : "");
    // The events around the last heartbeat (a beat comes four times a second; the fault lies
    // after it) and the last records sent.
    const int from = std::max(1, w.lastLine - 10), to = std::min(int(w.script.size()), w.lastLine + o.rate / 2 + 10);
    std::printf("soak: input script lines %d..%d of segment %d (the last heartbeat saw line %d):\n", from, to, segments,
                w.lastLine);
    for (int i = from; i <= to; ++i) std::printf("  %d: %s\n", i, w.script[size_t(i - 1)].c_str());
    std::printf("soak: the last records sent:\n");
    for (size_t i = w.recordLines.size() > 10 ? w.recordLines.size() - 10 : 0; i < w.recordLines.size(); ++i)
        std::printf("  %s\n", w.recordLines[i].c_str());
    std::printf("soak: the client's error output:\n%s\n", w.err.size() > 6000 ? w.err.substr(w.err.size() - 6000).c_str() : w.err.c_str());
    return 1;
}
