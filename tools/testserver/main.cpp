// testserver: a scripted game server on 127.0.0.1 for tests and the demo.
//
//   testserver --scenario FILE [--port N] [--log FILE] [--plugin PATH] [--wait MS] [--timeout S]
//              [--world FILE] [--web DIR] [--web-port N]
//   testserver --send-rate BYTES
//
// Prints "port N" on its first output line once it listens (port 0 picks a free one), plays
// the scenario (see scenario.h) and exits: 0 when every expectation was met, 1 otherwise.
// It ends by itself after --timeout seconds (default 60) whatever happens.
// --world turns the demo's world on (see demo_world.h) and keeps the demo account's characters
// in FILE between runs. --web serves the files of DIR and its folders over HTTP (GET /PATH) on
// a second free port (--web-port N: that port when it is free), while a "demo" step runs, and
// prints "web N" as the second output line.
// With --send-rate it measures how fast it sends a burst of BYTES bytes (made, encrypted and
// written over loopback to a reader that only reads) and prints the rate.
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "tools/testserver/burst.h"
#include "tools/testserver/demo_world.h"
#include "tools/testserver/scenario.h"
#include "tools/testserver/server_cipher.h"

namespace {

struct Options {
    std::string scenario, log, plugin, world, web;
    int port = 0;
    int webPort = 0;
    int waitMs = 5000;
    int timeoutS = 60;
};

std::string Hex(const uint8_t* p, size_t n) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, i ? " %02x" : "%02x", p[i]);
        out += b;
    }
    return out;
}

std::string Escaped(const uint8_t* p, size_t n) {
    std::string out;
    char b[8];
    for (size_t i = 0; i < n; ++i) {
        if (p[i] >= 0x20 && p[i] < 0x7F && p[i] != '\\') {
            out += static_cast<char>(p[i]);
        } else {
            std::snprintf(b, sizeof b, "\\x%02x", p[i]);
            out += b;
        }
    }
    return out;
}

class CTestServer {
public:
    explicit CTestServer(const Options& options) : m_options(options) {}

    bool Listen() {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listen < 0) return false;
        int one = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(m_options.port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listen, 8) != 0)
            return false;
        socklen_t size = sizeof address;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
        std::printf("port %d\n", ntohs(address.sin_port));
        if (!m_options.web.empty()) {
            m_web = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (m_web < 0) return false;
            setsockopt(m_web, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
            sockaddr_in web{};
            web.sin_family = AF_INET;
            web.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            web.sin_port = htons(static_cast<uint16_t>(m_options.webPort));
            // The port asked for when it is free, else any free one.
            bool bound = bind(m_web, reinterpret_cast<sockaddr*>(&web), sizeof web) == 0;
            if (!bound && m_options.webPort != 0) {
                web.sin_port = 0;
                bound = bind(m_web, reinterpret_cast<sockaddr*>(&web), sizeof web) == 0;
            }
            size = sizeof web;
            if (!bound || listen(m_web, 8) != 0 || getsockname(m_web, reinterpret_cast<sockaddr*>(&web), &size) != 0)
                return false;
            std::printf("web %d\n", ntohs(web.sin_port));
            Log("web: serving %s on port %d", m_options.web.c_str(), ntohs(web.sin_port));
        }
        std::fflush(stdout);
        return true;
    }

    bool OpenLog() {
        if (m_options.log.empty()) return true;
        m_log = std::fopen(m_options.log.c_str(), "a");
        return m_log != nullptr;
    }

    void Log(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        FILE* out = m_log ? m_log : stdout;
        std::fprintf(out, "%s\n", line);
        std::fflush(out);
    }

    void Fail(const ScenarioStep& step, const char* what) {
        ++m_failures;
        Log("FAIL line %d (%s): %s", step.line, step.command.c_str(), what);
    }

    int Run(const std::vector<ScenarioStep>& steps) {
        bool accepted = false;
        for (const ScenarioStep& step : steps) {
            if (step.command == "accept") {
                Accept(step);
                accepted = true;
                continue;
            }
            if (step.command == "ingame" || step.command == "ingamewait" || step.command == "ingamewhen" ||
                step.command == "ingameburst") {
                m_inGame.push_back(step);
                continue;
            }
            if (step.command == "answer") {
                m_answers.push_back({step, false, {}, false, {}});
                continue;
            }
            if (step.command == "answerwhen") {
                // The same record as an answer's, its delay a file to wait for.
                Answer a{step, false, {}, false, {}};
                if (a.step.args.size() > 1) a.file = a.step.args[1];
                m_answers.push_back(a);
                continue;
            }
            if (step.command == "trickle") {
                m_trickleMs = Number(step, 0, 0);
                continue;
            }
            if (step.command == "on") {
                m_replyGroups.push_back({SplitWords(step.rest), {}, false});
                continue;
            }
            if (step.command == "walkanswers") {
                m_answerWalks = true;
                continue;
            }
            if (step.command == "arrive") {
                ReplyGroup group;
                for (int i = 0; i < 5; ++i) group.arrive[i] = Number(step, size_t(i), -1);
                m_replyGroups.push_back(group);
                continue;
            }
            if (step.command == "reply") {
                if (m_replyGroups.empty())
                    Fail(step, "reply without an \"on\" line");
                else
                    m_replyGroups.back().replies.push_back(step);
                continue;
            }
            if (step.command == "hangup") {
                if (m_replyGroups.empty())
                    Fail(step, "hangup without an \"on\" line");
                else
                    m_replyGroups.back().hangUp = true;
                continue;
            }
            if (step.command == "dropafter") {
                m_dropAfterMs = Number(step, 0, 0);
                continue;
            }
            if (step.command == "dropwhen") {
                if (!step.args.empty()) m_dropWhenFile = step.args[0];
                continue;
            }
            if (step.command == "keylate") {
                m_keyLateMs = Number(step, 0, 0);
                continue;
            }
            if (step.command == "keywhen") {
                if (!step.args.empty()) m_keyWhenFile = step.args[0];
                continue;
            }
            if (step.command == "silent" || step.command == "closeon") {
                if (step.args.empty())
                    Fail(step, "no line text");
                else
                    m_withheld.push_back({step.command == "closeon", step.args[0], Number(step, 1, 0), 0, false});
                continue;
            }
            if (step.command == "enterat") {
                m_entry[0] = Number(step, 0, CDemoWorld::kDemoMap);
                m_entry[1] = Number(step, 1, CDemoWorld::kDemoX);
                m_entry[2] = Number(step, 2, CDemoWorld::kDemoY);
                m_entry[3] = Number(step, 3, 3);
                continue;
            }
            if (step.command == "demo") {
                Demo(step);
                accepted = true;
                continue;
            }
            if (!accepted) {
                Accept(step);
                accepted = true;
            }
            Do(step);
        }
        if (m_conn >= 0) CloseConnection();
        Log("scenario done, %d failure(s)", m_failures);
        return m_failures ? 1 : 0;
    }

private:
    void Accept(const ScenarioStep& step) {
        if (m_conn >= 0) CloseConnection();
        // The client that closed the last connection has not closed the next one.
        m_peerClosed = false;
        pollfd p{m_listen, POLLIN, 0};
        if (poll(&p, 1, m_options.timeoutS * 1000) <= 0) {
            Fail(step, "no connection came");
            return;
        }
        m_conn = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_conn < 0) {
            Fail(step, "accept failed");
            return;
        }
        ++m_connections;
        Log("connection %d accepted", m_connections);
    }

    // The demo game server: every connection gets the key exchange and a login key, then each
    // command line is answered from the demo world, until the time-out. A new connection ends
    // the one before it; one that closes before its key exchange (a reachability probe) is
    // only logged.
    void Demo(const ScenarioStep& step) {
        const std::string keyHex = step.args.empty() ? std::string(64, '3') : step.args[0];
        const int seconds = m_options.timeoutS > 1 ? m_options.timeoutS - 1 : 1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        auto remainingMs = [&] {
            return int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        };
        // "demo KEY full": every slot of the select page holds a character.
        CDemoWorld world(step.args.size() > 1 && step.args[1] == "full");
        world.SetEntry(m_entry[0], m_entry[1], m_entry[2], m_entry[3]);
        if (!m_options.world.empty()) {
            world.SetWorld(true);
            Log("demo: the world is on; %s the account file %s", world.Keep(m_options.world) ? "read" : "starting",
                m_options.world.c_str());
        }
        Log("demo: waiting for connections");
        for (int time = 1000; remainingMs() > 0; ++time) {
            pollfd p[2] = {{m_listen, POLLIN, 0}, {m_web, POLLIN, 0}};
            if (poll(p, m_web >= 0 ? 2 : 1, remainingMs()) <= 0) break;
            if (m_web >= 0 && (p[1].revents & POLLIN)) ServeWeb();
            if (!(p[0].revents & POLLIN)) continue;
            if (m_conn >= 0) CloseConnection();
            m_peerClosed = false;
            m_conn = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (m_conn < 0) continue;
            ++m_connections;
            Log("connection %d accepted", m_connections);
            const int failures = m_failures;
            const std::string timeText = std::to_string(time);
            for (const char* line : {"hello 1", "keymsg 1", "loginkey", "send"}) {
                ScenarioStep s;
                s.line = step.line;
                s.args = SplitWords(line);
                s.command = s.args[0];
                s.args.erase(s.args.begin());
                if (s.command == "loginkey") {
                    s.args = {keyHex, timeText};
                    // The first connection that gets this far is the account's login.
                    if ((m_keyLateMs > 0 || !m_keyWhenFile.empty()) && ++m_keyedConnections > 1) {
                        if (m_keyWhenFile.empty()) {
                            Log("demo: a login key waits %d ms", m_keyLateMs);
                            std::this_thread::sleep_for(std::chrono::milliseconds(m_keyLateMs));
                        } else {
                            Log("demo: a login key waits for %s", m_keyWhenFile.c_str());
                            while (!std::filesystem::exists(m_keyWhenFile) && remainingMs() > 0)
                                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        }
                    }
                }
                Do(s);
                if (m_failures != failures) break;
            }
            if (m_failures != failures) {
                // A probe or a client that gave up: nothing to hold against the scenario.
                m_failures = failures;
                Log("demo: connection %d ended before its key exchange", m_connections);
                CloseConnection();
                continue;
            }
            ServeDemoLines(world, remainingMs);
        }
        if (m_conn >= 0) CloseConnection();
        Log("demo: done");
    }

    template <class Remaining>
    void ServeDemoLines(CDemoWorld& world, Remaining remainingMs) {
        while (m_conn >= 0 && remainingMs() > 0) {
            std::vector<uint8_t> line;
            DecryptIncoming();
            while (TakeLine(&line)) {
                const std::string text(line.begin(), line.end());
                Log("line: %s", Escaped(line.data(), line.size()).c_str());
                NoteBurstAnswer(text);
                // "closeon" and "silent": a server that goes away, or says nothing, while the
                // client waits for its answer.
                if (const Withheld* w = WithholdAnswer(text)) {
                    if (w->close) {
                        Log("demo: closed the connection on %s", w->text.c_str());
                        CloseConnection();
                        return;
                    }
                    Log("demo: left %s unanswered", w->text.c_str());
                    continue;
                }
                // A line of CR LF alone keeps the connection alive.
                if (line.empty()) Log("demo: keep-alive");
                std::string note;
                const std::vector<DemoRecord> records = world.Answer(text, &note);
                Log("demo: %s", note.c_str());
                for (const DemoRecord& r : records) AddShortRecord(r.type, r.payload);
                ArmAnswers(text);
                // Both run: a line can have scripted replies and move the hero as well.
                const bool replied = AddReplies(SplitWords(text));
                const bool arrived = AddArrival(world, SplitWords(text));
                const bool answered = replied || arrived;
                if (note.rfind("entered the game", 0) == 0) {
                    if (m_trickleMs > 0) m_trickleAt = std::chrono::steady_clock::now();
                    else AddInGameRecords();
                    if (m_dropAfterMs > 0 && !m_dropped)
                        m_dropAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_dropAfterMs);
                    if (!m_dropWhenFile.empty()) m_dropArmed = true;
                }
                if (!records.empty() || answered) SendWaiting();
                if (m_hangUpNow) {
                    HangUp();
                    return;
                }
            }
            SendDueAnswers();
            SendDueBatches();
            if ((m_dropAt && std::chrono::steady_clock::now() >= *m_dropAt) ||
                (m_dropArmed && std::filesystem::exists(m_dropWhenFile))) {
                // The server goes away under the player, once.
                m_dropAt.reset();
                m_dropArmed = false;
                m_dropWhenFile.clear();
                m_dropped = true;
                Log("demo: dropped the connection");
                CloseConnection();
                return;
            }
            int waitMs = 100;
            if (m_trickleAt) {
                TrickleDue();
                if (m_trickleAt) {
                    const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(*m_trickleAt - std::chrono::steady_clock::now()).count();
                    waitMs = until < 0 ? 0 : until < waitMs ? int(until) : waitMs;
                }
            }
            // A new connection takes over from this one; a web request is served on the side.
            pollfd p[3] = {{m_conn, POLLIN, 0}, {m_listen, POLLIN, 0}, {m_web, POLLIN, 0}};
            if (poll(p, m_web >= 0 ? 3 : 2, waitMs) <= 0) continue;
            if (m_web >= 0 && (p[2].revents & POLLIN)) ServeWeb();
            if (p[1].revents & POLLIN) return;
            if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (!ReadSome(0) && m_peerClosed) {
                CloseConnection();
                return;
            }
        }
    }

    // One web request: "GET /NAME" answered with the file NAME of the web folder, else 404. NAME
    // is a path of plain names separated by '/' (letters, digits, '.', '-' and '_', none starting
    // with '.'), so nothing outside the folder is served. The request must come whole within a
    // second; the connection closes after the answer.
    void ServeWeb() {
        const int fd = accept4(m_web, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        std::string request;
        char buffer[1024];
        while (request.size() < 4096 && request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 1000) <= 0) break;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, size_t(n));
        }
        std::string name;
        if (request.rfind("GET /", 0) == 0) {
            const size_t end = request.find(' ', 5);
            if (end != std::string::npos) name = request.substr(5, end - 5);
        }
        bool plain = !name.empty() && name.size() < 200;
        for (size_t i = 0; plain && i < name.size(); ++i) {
            const char c = name[i];
            const bool start = i == 0 || name[i - 1] == '/';
            if (c == '/') plain = !start && i + 1 < name.size();
            else if (c == '.') plain = !start;
            else plain = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        }
        std::string body;
        bool found = false;
        if (plain) {
            if (FILE* f = std::fopen((m_options.web + "/" + name).c_str(), "rb")) {
                size_t n;
                while (body.size() < (1u << 20) && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) body.append(buffer, n);
                found = true;
                std::fclose(f);
            }
        }
        const std::string head = std::string(found ? "HTTP/1.0 200 OK" : "HTTP/1.0 404 Not Found") +
                                 "\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
        const std::string answer = head + body;
        for (size_t sent = 0; sent < answer.size();) {
            const ssize_t n = send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        close(fd);
        Log("web: GET /%s %s", plain ? name.c_str() : "(refused)", found ? "200" : "404");
    }

    // An answer step waits for the first line that begins with its text, then for its delay. A
    // '_' of the text stands for a space of the line (a scenario's words hold no spaces) or for
    // itself, so that "get_info_luori" answers "get_info luori".
    static bool BeginsWithAnswerText(const std::string& line, const std::string& text) {
        if (line.size() < text.size()) return false;
        for (size_t i = 0; i < text.size(); ++i)
            if (line[i] != text[i] && !(text[i] == '_' && line[i] == ' ')) return false;
        return true;
    }

    // The "silent" or "closeon" step that takes this line, counting the lines each one matches;
    // null when the line is answered as usual. A "closeon" step takes one line only.
    struct Withheld;
    const Withheld* WithholdAnswer(const std::string& line) {
        for (Withheld& w : m_withheld) {
            if (!BeginsWithAnswerText(line, w.text)) continue;
            ++w.seen;
            if (w.close && w.used) continue;
            if (w.nth > 0 && w.seen != w.nth) continue;
            w.used = true;
            return &w;
        }
        return nullptr;
    }

    void ArmAnswers(const std::string& line) {
        for (Answer& a : m_answers) {
            if (a.armed || a.step.args.size() < 3) continue;
            if (!BeginsWithAnswerText(line, a.step.args[0])) continue;
            a.armed = true;
            a.due = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(a.file.empty() ? std::atoi(a.step.args[1].c_str()) : 0);
        }
    }

    void SendDueAnswers() {
        bool any = false;
        for (Answer& a : m_answers) {
            if (!a.armed || a.sent || std::chrono::steady_clock::now() < a.due) continue;
            if (!a.file.empty() && !std::filesystem::exists(a.file)) continue;
            a.sent = true;
            ScenarioStep record = a.step;
            record.args.erase(record.args.begin(), record.args.begin() + 2);
            std::vector<uint8_t> payload;
            if (!InGamePayload(record, static_cast<int64_t>(time(nullptr)), &payload)) {
                Fail(a.step, "bad answer record");
                continue;
            }
            AddShortRecord(std::atoi(record.args[0].c_str()), payload);
            Log("demo: answered %s", a.step.args[0].c_str());
            any = true;
        }
        if (any) SendWaiting();
    }

    // Sends the records that wait, as a scenario's "send" step does.
    void SendWaiting() {
        ScenarioStep send;
        send.command = "send";
        Do(send);
    }

    // The trickled "ingame" records that are due, in one send.
    void TrickleDue() {
        const auto now = std::chrono::steady_clock::now();
        bool added = false;
        while (m_trickleAt && *m_trickleAt <= now) {
            if (m_nextInGame >= m_inGame.size()) {
                m_trickleAt.reset();
                Log("demo: every record sent");
                break;
            }
            const ScenarioStep& step = m_inGame[m_nextInGame++];
            if (step.command == "ingamewait") continue;
            if (step.command == "ingameburst") {
                Log("record %zu: burst %s", m_nextInGame, step.rest.c_str());
                AddBurst(step);
                added = true;
                *m_trickleAt += std::chrono::milliseconds(m_trickleMs);
                continue;
            }
            bool longForm = false;
            std::vector<uint8_t> payload;
            const int type = AddInGameRecord(step, &longForm, &payload);
            if (type < 0) continue;
            if (longForm)
                Log("record %zu: long type %d, %zu bytes: %s ...", m_nextInGame, type, payload.size(),
                    Hex(payload.data(), payload.size() < 32 ? payload.size() : 32).c_str());
            else
                Log("record %zu: type %d, %s", m_nextInGame, type, Hex(payload.data(), payload.size()).c_str());
            added = true;
            *m_trickleAt += std::chrono::milliseconds(m_trickleMs);
        }
        if (added) SendWaiting();
    }

    // A walk line ("go x,y digits" or "go2 x,y digits clock") whose steps end on the cell of
    // the first unused "arrive" group: the hero moves to that group's map and cell, and the
    // group's replies follow.
    bool AddArrival(const CDemoWorld& world, const std::vector<std::string>& words) {
        if (words.size() < 3 || (words[0] != "go" && words[0] != "go2")) return false;
        const bool arrivals = std::any_of(m_replyGroups.begin(), m_replyGroups.end(), [](const ReplyGroup& g) { return g.arrive[0] >= 0; });
        if (!arrivals && !m_answerWalks) return false;
        int x = 0, y = 0;
        if (std::sscanf(words[1].c_str(), "%d,%d", &x, &y) != 2) return false;
        static const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, kDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
        for (char d : words[2]) {
            if (d < '1' || d > '8') return false;
            x += kDx[d - '1'];
            y += kDy[d - '1'];
        }
        Log("demo: walk ends at %d,%d", x, y);
        for (ReplyGroup& a : m_replyGroups) {
            if (a.used || a.arrive[0] < 0) continue;
            if (a.arrive[0] != x || a.arrive[1] != y) continue;
            a.used = true;
            Log("demo: arrived at %d,%d: map %d (%d,%d)", x, y, a.arrive[2], a.arrive[3], a.arrive[4]);
            for (const DemoRecord& r : world.MoveHero(a.arrive[2], a.arrive[3], a.arrive[4])) AddShortRecord(r.type, r.payload);
            for (const ScenarioStep& step : a.replies) {
                std::vector<uint8_t> payload;
                if (!InGamePayload(step, static_cast<int64_t>(time(nullptr)), &payload)) {
                    Fail(step, "bad reply record");
                    continue;
                }
                AddShortRecord(std::atoi(step.args[0].c_str()), payload);
            }
            return true;
        }
        if (!m_answerWalks) return false;
        // The server takes the walk: the hero's cell (record 7) is where the line ends.
        std::vector<uint8_t> cell;
        for (int v : {x, y}) {
            cell.push_back(uint8_t(v & 0xff));
            cell.push_back(uint8_t((v >> 8) & 0xff));
        }
        AddShortRecord(7, cell);
        return true;
    }

    // The first "on" group not yet used whose words begin the line: its replies, once.
    bool AddReplies(const std::vector<std::string>& words) {
        int group = 0;
        for (ReplyGroup& a : m_replyGroups) {
            ++group;
            if (a.used || a.arrive[0] >= 0 || a.prefix.empty() || a.prefix.size() > words.size() ||
                !std::equal(a.prefix.begin(), a.prefix.end(), words.begin()))
                continue;
            a.used = true;
            m_hangUpNow = a.hangUp;
            std::string prefix;
            for (const std::string& w : a.prefix) prefix += (prefix.empty() ? "" : " ") + w;
            Log("demo: answered %s (group %d)", prefix.c_str(), group);
            for (const ScenarioStep& step : a.replies) {
                ScenarioStep record = step;
                const bool longForm = !record.args.empty() && record.args[0] == "long";
                if (longForm) record.args.erase(record.args.begin());
                std::vector<uint8_t> payload;
                if (!InGamePayload(record, static_cast<int64_t>(time(nullptr)), &payload)) {
                    Fail(step, "bad reply record");
                    continue;
                }
                if (longForm)
                    AddRecord(record, true, payload);
                else
                    AddShortRecord(std::atoi(record.args[0].c_str()), payload);
            }
            return true;
        }
        return false;
    }

    // The scenario's "ingame" records, after the hero's own; the batches behind an
    // "ingamewait" wait for their time, those behind an "ingamewhen" for their file.
    void AddInGameRecords() {
        m_batches.clear();
        m_batchesSent = 0;
        m_lastBatchAt = std::chrono::steady_clock::now();
        for (const ScenarioStep& step : m_inGame) {
            if (step.command == "ingamewait" || step.command == "ingamewhen") {
                Batch batch;
                if (step.command == "ingamewait")
                    batch.waitMs = Number(step, 0, 0);
                else if (!step.args.empty())
                    batch.file = step.args[0];
                m_batches.push_back(batch);
                continue;
            }
            if (!m_batches.empty()) {
                m_batches.back().steps.push_back(step);
                continue;
            }
            AddInGameStep(step);
        }
    }

    // One "ingame" record (or burst) of the scenario, queued to go now.
    void AddInGameStep(const ScenarioStep& step) {
        if (step.command == "ingameburst") {
            AddBurst(step);
            return;
        }
        AddInGameRecord(step);
    }

    // An "ingame" record into the outgoing plaintext: "ingame long TYPE WORDS..." in the long
    // form, else the short one. Returns its type (-1 when its words are bad); the payload goes to
    // `shown` when asked for.
    int AddInGameRecord(const ScenarioStep& step, bool* longForm = nullptr, std::vector<uint8_t>* shown = nullptr) {
        ScenarioStep record = step;
        const bool isLong = !record.args.empty() && record.args[0] == "long";
        if (isLong) record.args.erase(record.args.begin());
        std::vector<uint8_t> payload;
        if (!InGamePayload(record, static_cast<int64_t>(time(nullptr)), &payload)) {
            Fail(step, "bad ingame record");
            return -1;
        }
        if (isLong)
            AddRecord(record, true, payload);
        else
            AddShortRecord(std::atoi(record.args[0].c_str()), payload);
        if (longForm) *longForm = isLong;
        if (shown) *shown = std::move(payload);
        return std::atoi(record.args[0].c_str());
    }

    // Sends the in-game batches whose time has come: a wait counts from the batch before it.
    bool FrontBatchDue() const {
        const auto& batch = m_batches.front();
        if (!batch.file.empty()) return std::filesystem::exists(batch.file);
        return std::chrono::steady_clock::now() >= m_lastBatchAt + std::chrono::milliseconds(batch.waitMs);
    }
    void SendDueBatches() {
        while (m_conn >= 0 && !m_batches.empty() && FrontBatchDue()) {
            for (const ScenarioStep& step : m_batches.front().steps) AddInGameStep(step);
            m_batches.erase(m_batches.begin());
            SendWaiting();
            m_lastBatchAt = std::chrono::steady_clock::now();
            Log("demo: in-game batch %d sent", ++m_batchesSent + 1);
        }
    }

    // A burst into the outgoing plaintext; the next send writes it with what waits before it.
    void AddBurst(const ScenarioStep& step) {
        const size_t bytes = static_cast<size_t>(Number(step, 0, 1 << 20));
        const auto start = std::chrono::steady_clock::now();
        const testserver::BurstInfo info = testserver::AppendBurst(&m_plain, bytes, static_cast<uint32_t>(Number(step, 1, 1)),
                                                                   m_burstSequence, static_cast<uint32_t>(Number(step, 2, 16)));
        m_burstSequence = info.lastMarker + 1;
        PendingBurst burst;
        burst.number = ++m_bursts;
        burst.records = info.records;
        burst.bytes = bytes;
        burst.lastMarker = info.lastMarker;
        burst.start = start;
        m_pendingBursts.push_back(burst);
        Log("burst %d: %u records, %zu bytes, %u markers, the last %u", burst.number, info.records, bytes, info.markers,
            info.lastMarker);
    }

    // The client's answer to a burst's last marker: the whole burst was taken.
    void NoteBurstAnswer(const std::string& line) {
        unsigned marker = 0;
        char end = 0;
        if (std::sscanf(line.c_str(), "desc skl %u%c", &marker, &end) != 1) return;
        for (size_t i = 0; i < m_pendingBursts.size(); ++i) {
            const PendingBurst& b = m_pendingBursts[i];
            if (b.lastMarker != marker) continue;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - b.start).count();
            Log("burst %d taken: %u records, %zu bytes in %.3f s (%.0f records/s)", b.number, b.records, b.bytes,
                seconds, seconds > 0 ? b.records / seconds : 0.0);
            m_pendingBursts.erase(m_pendingBursts.begin() + static_cast<long>(i));
            return;
        }
    }

    void AddShortRecord(int type, const std::vector<uint8_t>& payload) {
        if (payload.size() > 252) {
            Log("demo: record %d too long", type);
            return;
        }
        m_plain.push_back(static_cast<uint8_t>(payload.size() + 2));
        m_plain.push_back(static_cast<uint8_t>(type));
        m_plain.insert(m_plain.end(), payload.begin(), payload.end());
        m_plain.push_back(0);
    }

    // Closes the connection as a server that is done: what it sent goes first, then its end of
    // the stream; the client's lines still on the way are read (so that the close does not turn
    // into a reset that could cost the client what it has not read yet) until the client closes
    // its side, or for ten seconds at most.
    void HangUp() {
        m_hangUpNow = false;
        Log("demo: hung up");
        shutdown(m_conn, SHUT_WR);
        m_peerClosed = false;
        for (int waited = 0; waited < 10000 && !m_peerClosed; waited += 50) ReadSome(50);
        Log(m_peerClosed ? "demo: the client closed its side" : "demo: the client kept its side open");
        CloseConnection();
    }

    void CloseConnection() {
        for (const PendingBurst& b : m_pendingBursts)
            Log("burst %d lost: the connection closed before its last marker was answered", b.number);
        m_pendingBursts.clear();
        m_trickleAt.reset();
        m_batches.clear();
        shutdown(m_conn, SHUT_RDWR);
        close(m_conn);
        m_conn = -1;
        m_cipher.Reset();
        m_plain.clear();
        m_wire.clear();
        m_inRaw.clear();
        m_inPlain.clear();
        Log("connection %d closed", m_connections);
    }

    size_t Write(size_t n) {
        if (n > m_wire.size()) n = m_wire.size();
        size_t sent = 0;
        while (m_conn >= 0 && sent < n) {
            const ssize_t k = send(m_conn, m_wire.data() + sent, n - sent, MSG_NOSIGNAL);
            if (k <= 0) {
                if (k < 0 && errno == EINTR) continue;
                Log("write failed: %s", std::strerror(errno));
                break;
            }
            sent += static_cast<size_t>(k);
        }
        m_wire.erase(m_wire.begin(), m_wire.begin() + static_cast<long>(n));
        return sent;
    }

    // Reads what arrives within ms into m_inRaw; false when the client closed or nothing came.
    bool ReadSome(int ms) {
        if (m_conn < 0) return false;
        pollfd p{m_conn, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        uint8_t buf[65536];
        const ssize_t n = recv(m_conn, buf, sizeof buf, 0);
        if (n <= 0) {
            if (!m_peerClosed) Log("client closed the connection");
            m_peerClosed = true;
            return false;
        }
        m_inRaw.insert(m_inRaw.end(), buf, buf + n);
        return true;
    }

    bool ReadExact(size_t n, int ms) {
        for (int waited = 0; m_inRaw.size() < n && waited < ms; waited += 10)
            if (!ReadSome(10) && m_peerClosed) break;
        return m_inRaw.size() >= n;
    }

    // Moves received bytes into the plaintext: whole decrypted blocks, or everything in clear.
    void DecryptIncoming() {
        size_t take = m_inRaw.size();
        if (m_cipher.Active()) {
            take -= take % 16;
            m_cipher.DecryptBlocks(m_inRaw.data(), take / 16);
        }
        m_inPlain.insert(m_inPlain.end(), m_inRaw.begin(), m_inRaw.begin() + static_cast<long>(take));
        m_inRaw.erase(m_inRaw.begin(), m_inRaw.begin() + static_cast<long>(take));
    }

    // Takes one command line out of the plaintext: the text up to CR LF, or up to the first zero
    // byte (a line that ends otherwise, such as "happen" with LF CR, ends at the block's zero
    // padding), whichever comes first; zero padding dropped.
    bool TakeLine(std::vector<uint8_t>* line) {
        size_t start = 0;
        while (start < m_inPlain.size() && m_inPlain[start] == 0) ++start;
        m_inPlain.erase(m_inPlain.begin(), m_inPlain.begin() + static_cast<long>(start));
        for (size_t i = 0; i < m_inPlain.size(); ++i) {
            if (m_inPlain[i] == 0) {
                line->assign(m_inPlain.begin(), m_inPlain.begin() + static_cast<long>(i));
                m_inPlain.erase(m_inPlain.begin(), m_inPlain.begin() + static_cast<long>(i + 1));
                return true;
            }
            if (i + 1 < m_inPlain.size() && m_inPlain[i] == '\r' && m_inPlain[i + 1] == '\n') {
                line->assign(m_inPlain.begin(), m_inPlain.begin() + static_cast<long>(i));
                m_inPlain.erase(m_inPlain.begin(), m_inPlain.begin() + static_cast<long>(i + 2));
                return true;
            }
        }
        return false;
    }

    static int Number(const ScenarioStep& step, size_t index, int fallback) {
        return index < step.args.size() ? std::atoi(step.args[index].c_str()) : fallback;
    }

    bool HasWord(const ScenarioStep& step, const char* word) const {
        for (const std::string& a : step.args)
            if (a == word) return true;
        return false;
    }

    void AddRecord(const ScenarioStep& step, bool longForm, const std::vector<uint8_t>& payload) {
        const int type = Number(step, 0, 0);
        if (longForm) {
            const size_t length = payload.size() + 3;
            if (length > 0xFFFF) return Fail(step, "payload too long for a long record");
            const uint8_t head[5] = {0xFF, 0xFF, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                     static_cast<uint8_t>(type)};
            m_plain.insert(m_plain.end(), head, head + 5);
        } else {
            if (payload.size() > 252) return Fail(step, "payload too long for a short record");
            m_plain.push_back(static_cast<uint8_t>(payload.size() + 2));
            m_plain.push_back(static_cast<uint8_t>(type));
        }
        m_plain.insert(m_plain.end(), payload.begin(), payload.end());
        m_plain.push_back(0);
    }

    void Do(const ScenarioStep& step) {
        const std::string& c = step.command;
        if (c == "hello") {
            const int mode = Number(step, 0, 1);
            m_parameter = Number(step, 1, 0);
            const uint8_t hello[7] = {'T', 'V', 'S', 'N', static_cast<uint8_t>(mode), static_cast<uint8_t>(m_parameter),
                                      static_cast<uint8_t>(m_parameter >> 8)};
            m_wire.insert(m_wire.end(), hello, hello + 7);
            if (!HasWord(step, "hold")) Write(m_wire.size());
            Log("hello sent: mode %d, parameter %d", mode, m_parameter);
        } else if (c == "keymsg") {
            const int mode = step.args.empty() || step.args[0] == "hold" ? 1 : Number(step, 0, 1);
            if (!ReadExact(90, m_options.waitMs)) return Fail(step, "no 90-byte key message came");
            int bits = 0;
            unsigned long exponent = 0;
            const std::string digest = Hex(m_inRaw.data(), 16);
            if (!m_cipher.ReadClientKey(m_inRaw.data() + 16, 74, &bits, &exponent)) {
                Log("key message: 90 bytes, plug-in digest %s, public key does not parse", digest.c_str());
                return Fail(step, "the client's public key did not parse");
            }
            Log("key message: 90 bytes, plug-in digest %s, public key 74 bytes DER, RSA %d bits, exponent %lu",
                digest.c_str(), bits, exponent);
            m_inRaw.erase(m_inRaw.begin(), m_inRaw.begin() + 90);
            std::vector<uint8_t> block;
            if (!m_cipher.MakeSessionKey(static_cast<uint8_t>(mode), m_parameter, &block))
                return Fail(step, "could not make the session key");
            m_wire.insert(m_wire.end(), block.begin(), block.end());
            m_wire.push_back(static_cast<uint8_t>(mode));
            if (!HasWord(step, "hold")) Write(m_wire.size());
            Log("session key sent: mode %d (%s)", mode, mode == 1 ? "AES-256" : "plug-in cipher");
        } else if (c == "badkey") {
            uint8_t junk[65];
            RAND_bytes(junk, 64);
            junk[64] = 1;
            m_wire.insert(m_wire.end(), junk, junk + 65);
            if (!HasWord(step, "hold")) Write(m_wire.size());
            Log("65 bytes that are no session key sent");
        } else if (c == "short" || c == "long") {
            std::vector<uint8_t> payload;
            if (!ParseHexWords(step.args, 1, &payload)) return Fail(step, "bad hex");
            AddRecord(step, c == "long", payload);
        } else if (c == "text" || c == "longtext") {
            const size_t space = step.rest.find_first_of(" \t");
            const std::string text = space == std::string::npos ? "" : step.rest.substr(space + 1);
            AddRecord(step, c == "longtext", std::vector<uint8_t>(text.begin(), text.end()));
        } else if (c == "burst") {
            AddBurst(step);
        } else if (c == "empty") {
            m_plain.push_back(0);
        } else if (c == "bytes") {
            if (!ParseHexWords(step.args, 0, &m_plain)) return Fail(step, "bad hex");
        } else if (c == "send") {
            if (m_cipher.Active()) {
                m_plain.resize((m_plain.size() + 15) / 16 * 16, 0);
                m_cipher.EncryptBlocks(m_plain.data(), m_plain.size() / 16);
            }
            m_wire.insert(m_wire.end(), m_plain.begin(), m_plain.end());
            m_plain.clear();
            const size_t n = step.args.empty() ? m_wire.size() : static_cast<size_t>(Number(step, 0, 0));
            Log("sent %zu bytes", Write(n));
        } else if (c == "expect") {
            const int count = Number(step, 0, 1);
            m_lastLine.clear();
            for (int i = 0; i < count; ++i) {
                std::vector<uint8_t> line;
                bool got = false;
                for (int waited = 0;; waited += 10) {
                    DecryptIncoming();
                    if ((got = TakeLine(&line))) break;
                    if (waited >= m_options.waitMs || (!ReadSome(10) && m_peerClosed)) break;
                }
                if (!got) return Fail(step, m_peerClosed ? "the client closed before a command line came" : "no command line came");
                Log("line: %s", Escaped(line.data(), line.size()).c_str());
                m_lastLine = line;
            }
        } else if (c == "expectraw") {
            const size_t n = static_cast<size_t>(Number(step, 0, 0));
            if (!ReadExact(n, m_options.waitMs)) {
                Log("raw: only %zu bytes: %s", m_inRaw.size(), Hex(m_inRaw.data(), m_inRaw.size()).c_str());
                return Fail(step, "fewer bytes came than expected");
            }
            std::vector<uint8_t> raw(m_inRaw.begin(), m_inRaw.begin() + static_cast<long>(n));
            m_inRaw.erase(m_inRaw.begin(), m_inRaw.begin() + static_cast<long>(n));
            Log("raw %zu bytes: %s", n, Hex(raw.data(), raw.size()).c_str());
            if (m_cipher.Active() && n % 16 == 0) {
                m_cipher.DecryptBlocks(raw.data(), n / 16);
                Log("raw decrypted: %s", Escaped(raw.data(), raw.size()).c_str());
            }
        } else if (c == "quiet") {
            const int ms = Number(step, 0, 200);
            const size_t before = m_inRaw.size();
            for (int waited = 0; waited < ms && !m_peerClosed; waited += 10) ReadSome(10);
            Log("quiet: %zu bytes", m_inRaw.size() - before);
        } else if (c == "sleep") {
            usleep(static_cast<useconds_t>(Number(step, 0, 0)) * 1000);
        } else if (c == "close") {
            if (m_conn >= 0) CloseConnection();
            m_peerClosed = false;
        } else if (c == "log") {
            Log("%s", step.rest.c_str());
        } else if (c == "loginkey") {
            std::vector<uint8_t> key;
            if (step.args.empty() || !ParseHexWords({step.args[0]}, 0, &key) || key.size() != 32)
                return Fail(step, "the login key must be 32 bytes of hex");
            std::memcpy(m_loginKey, key.data(), 32);
            const uint32_t time = step.args.size() > 1 ? static_cast<uint32_t>(std::strtoul(step.args[1].c_str(), nullptr, 10)) : 0;
            // Record 73 sub-type 1: two unread bytes, the key, the server time.
            std::vector<uint8_t> payload = {1, 0, 0};
            payload.insert(payload.end(), key.begin(), key.end());
            for (int i = 0; i < 4; ++i) payload.push_back(static_cast<uint8_t>(time >> (8 * i)));
            m_plain.push_back(static_cast<uint8_t>(payload.size() + 2));
            m_plain.push_back(73);
            m_plain.insert(m_plain.end(), payload.begin(), payload.end());
            Log("login key sent");
        } else if (c == "checkpassword") {
            if (step.args.size() < 2) return Fail(step, "checkpassword WORD PASSWORD");
            const size_t index = static_cast<size_t>(Number(step, 0, 3));
            std::vector<std::string> words;
            std::string word;
            for (uint8_t b : m_lastLine) {
                if (b == ' ' || b == '\r' || b == '\n') {
                    if (!word.empty()) words.push_back(word);
                    word.clear();
                } else {
                    word += static_cast<char>(b);
                }
            }
            if (!word.empty()) words.push_back(word);
            if (index >= words.size() || words[index].size() != 32) return Fail(step, "no 32-digit password word");
            if (!CheckPassword(words[index], step.args[1])) return Fail(step, "the password digits do not decrypt to the password");
            Log("password ok");
        }
    }

    Options m_options;
    FILE* m_log = nullptr;
    int m_listen = -1;
    int m_web = -1;   // the web listener (--web)
    int m_conn = -1;
    int m_connections = 0;
    int m_failures = 0;
    int m_parameter = 0;
    bool m_peerClosed = false;
    CServerCipher m_cipher;
    std::vector<uint8_t> m_plain, m_wire, m_inRaw, m_inPlain;
    std::vector<uint8_t> m_lastLine;  // the last line an expect step read
    std::vector<ScenarioStep> m_inGame;   // the "ingame" records, sent when a hero enters
    struct Answer {
        ScenarioStep step;
        bool armed;
        std::chrono::steady_clock::time_point due;
        bool sent = false;
        std::string file;   // "answerwhen": sent once this file exists
    };
    std::vector<Answer> m_answers;        // the "answer" records, each sent once
    int m_trickleMs = 0;                  // "trickle": one "ingame" record every this many ms
    size_t m_nextInGame = 0;              // the next trickled record
    std::optional<std::chrono::steady_clock::time_point> m_trickleAt;  // when it is due
    struct ReplyGroup {
        std::vector<std::string> prefix;   // the words a client line begins with
        std::vector<ScenarioStep> replies;  // records sent back, once
        bool used = false;
        // "arrive X Y MAP NX NY": a walk that ends on (X, Y) moves the hero to (NX, NY) of MAP.
        int arrive[5] = {-1, -1, -1, -1, -1};
        bool hangUp = false;  // "hangup": the server closes the connection after the replies
    };
    std::vector<ReplyGroup> m_replyGroups;  // the "on" groups, in scenario order
    bool m_answerWalks = false;             // "walkanswers": each walk line gets record 7
    bool m_hangUpNow = false;               // the group just answered ends with "hangup"
    struct Batch {
        int waitMs = 0;      // "ingamewait": this long after the batch before it
        std::string file;    // "ingamewhen": once this file exists
        std::vector<ScenarioStep> steps;
    };
    std::vector<Batch> m_batches;         // "ingamewait" and "ingamewhen" batches still to send
    std::chrono::steady_clock::time_point m_lastBatchAt;  // when the batch before them went
    int m_batchesSent = 0;
    int m_dropAfterMs = 0;                // "dropafter": close this long after the first entry
    struct Withheld {
        bool close;        // "closeon": the connection closes; "silent": the line goes unanswered
        std::string text;  // what the line begins with ('_' for a blank)
        int nth;           // only the nth such line (from 1); 0: every one ("closeon": the first)
        int seen;
        bool used;
    };
    std::vector<Withheld> m_withheld;     // the "silent" and "closeon" steps
    std::string m_dropWhenFile;           // "dropwhen": close once this file exists, after the first entry
    bool m_dropArmed = false;
    int m_keyLateMs = 0;                  // "keylate": the login key of later connections waits
    std::string m_keyWhenFile;            // "keywhen": ... until this file exists
    int m_keyedConnections = 0;           //   counting the connections that reached their key
    int m_entry[4] = {CDemoWorld::kDemoMap, CDemoWorld::kDemoX, CDemoWorld::kDemoY, 3};   // "enterat"
    std::optional<std::chrono::steady_clock::time_point> m_dropAt;
    bool m_dropped = false;
    uint8_t m_loginKey[32] = {};      // the last login key sent
    struct PendingBurst {
        int number = 0;
        uint32_t records = 0;
        size_t bytes = 0;
        uint32_t lastMarker = 0;
        std::chrono::steady_clock::time_point start;
    };
    std::vector<PendingBurst> m_pendingBursts;  // bursts whose last marker has no answer yet
    int m_bursts = 0;
    uint32_t m_burstSequence = 0;     // the next burst record's sequence number

    // The password digits: one AES-256 block under the login key with its 4-byte groups reversed.
    bool CheckPassword(const std::string& digits, const std::string& password) const {
        uint8_t key[32];
        for (int g = 0; g < 8; ++g)
            for (int j = 0; j < 4; ++j) key[4 * g + j] = m_loginKey[4 * g + 3 - j];
        uint8_t block[16], plain[32] = {};
        for (int i = 0; i < 16; ++i) block[i] = static_cast<uint8_t>(std::strtoul(digits.substr(size_t(2 * i), 2).c_str(), nullptr, 16));
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int n = 0;
        const bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key, nullptr) == 1 &&
                        EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 && EVP_DecryptUpdate(ctx, plain, &n, block, 16) == 1;
        if (ctx) EVP_CIPHER_CTX_free(ctx);
        uint8_t expected[16] = {};
        std::memcpy(expected, password.data(), password.size() < 16 ? password.size() : 16);
        return ok && std::memcmp(plain, expected, 16) == 0;
    }

public:
    CServerCipher& Cipher() { return m_cipher; }
};

// The send-rate run: a burst made, encrypted and written as the server does for a client, to a
// reader on loopback that takes the bytes as fast as they come.
int MeasureSendRate(size_t bytes) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::fprintf(stderr, "testserver: cannot listen: %s\n", std::strerror(errno));
        return 2;
    }
    size_t received = 0;
    std::thread reader([&] {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
        std::vector<uint8_t> buffer(1 << 16);
        for (ssize_t n; (n = recv(fd, buffer.data(), buffer.size(), 0)) > 0;) received += size_t(n);
        close(fd);
    });
    const int conn = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    uint8_t key[32];
    RAND_bytes(key, sizeof key);
    CServerCipher cipher;
    cipher.UseAesKey(key);
    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> wire;
    const testserver::BurstInfo info = testserver::AppendBurst(&wire, bytes, 1, 0, 16);
    wire.resize((wire.size() + 15) / 16 * 16, 0);
    cipher.EncryptBlocks(wire.data(), wire.size() / 16);
    size_t sent = 0;
    while (conn >= 0 && sent < wire.size()) {
        const ssize_t k = send(conn, wire.data() + sent, wire.size() - sent, MSG_NOSIGNAL);
        if (k <= 0 && errno != EINTR) break;
        if (k > 0) sent += size_t(k);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (conn >= 0) close(conn);
    reader.join();
    close(listener);
    std::printf("send rate: %u records, %zu bytes made, encrypted and written in %.3f s (%.0f records/s, %.1f MB/s)\n",
                info.records, sent, seconds, info.records / seconds, sent / seconds / 1e6);
    return sent == wire.size() && received == sent ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Each option takes the value after it.
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) {
            std::fprintf(stderr, "testserver: %s needs a value\n", a.c_str());
            return 2;
        }
        if (a == "--scenario") options.scenario = value;
        else if (a == "--port") options.port = std::atoi(value);
        else if (a == "--log") options.log = value;
        else if (a == "--plugin") options.plugin = value;
        else if (a == "--wait") options.waitMs = std::atoi(value);
        else if (a == "--timeout") options.timeoutS = std::atoi(value);
        else if (a == "--world") options.world = value;
        else if (a == "--web") options.web = value;
        else if (a == "--web-port") options.webPort = std::atoi(value);
        else if (a == "--send-rate") return MeasureSendRate(std::strtoul(value, nullptr, 10));
        else {
            std::fprintf(stderr, "usage: testserver --scenario FILE [--port N] [--log FILE] [--plugin PATH] [--wait MS] [--timeout S]"
                                 " [--world FILE] [--web DIR] [--web-port N]\n"
                                 "       testserver --send-rate BYTES\n");
            return 2;
        }
    }
    if (options.scenario.empty()) {
        std::fprintf(stderr, "testserver: --scenario is needed\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    // Whatever happens, the server goes away by itself.
    alarm(static_cast<unsigned>(options.timeoutS > 0 ? options.timeoutS : 60));

    std::vector<ScenarioStep> steps;
    std::string error;
    if (!LoadScenario(options.scenario, &steps, &error)) {
        std::fprintf(stderr, "testserver: %s\n", error.c_str());
        return 2;
    }
    CTestServer server(options);
    if (!server.OpenLog()) {
        std::fprintf(stderr, "testserver: cannot open the log %s\n", options.log.c_str());
        return 2;
    }
    if (!options.plugin.empty() && !server.Cipher().LoadPlugin(options.plugin)) {
        std::fprintf(stderr, "testserver: cannot load the plug-in %s\n", options.plugin.c_str());
        return 2;
    }
    if (!server.Listen()) {
        std::fprintf(stderr, "testserver: cannot listen: %s\n", std::strerror(errno));
        return 2;
    }
    return server.Run(steps);
}
