#pragma once
// Runs the scripted test server for one test and drives a network client against it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/net/net_client.h"
#include "tests/client/net/frame_test_util.h"

extern char** environ;

// The test server, started on a free port with a scenario; it ends by itself.
class ScriptedServer {
public:
    explicit ScriptedServer(const std::string& scenario, std::vector<std::string> extra = {}) {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_scenarioPath = name + ".scenario";
        m_logPath = name + ".log";
        std::ofstream(m_scenarioPath) << scenario;
        std::remove(m_logPath.c_str());
        std::vector<std::string> args = {TESTSERVER_PATH, "--scenario", m_scenarioPath, "--log", m_logPath,
                                         "--timeout", "20", "--wait", "3000"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&m_pid, TESTSERVER_PATH, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // The first line is "port N".
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        char c;
        while (m_pid > 0 && poll(&p, 1, 5000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        if (line.rfind("port ", 0) == 0) m_port = std::atoi(line.c_str() + 5);
    }

    ~ScriptedServer() {
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    int Port() const { return m_port; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }

    // Waits for the server to finish its scenario; its exit code (0: every expectation met).
    int Wait(int ms = 10000) {
        for (int waited = 0; waited < ms; waited += 10) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -2;
    }

    std::string Log() const {
        std::ifstream in(m_logPath);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }

private:
    std::string m_scenarioPath, m_logPath;
    pid_t m_pid = -1;
    int m_port = 0;
    bool m_exited = false;
};

// A network client and what it has received.
class ClientProbe {
public:
    explicit ClientProbe(const std::string& plugin = "") : client(std::make_unique<CNetClient>(plugin)) {
        client->SetResyncPause(20);
    }
    ~ClientProbe() {
        g_netStop = 1;
        client.reset();
    }

    void SendLine(const std::string& line) { client->Send(line.data(), static_cast<int>(line.size())); }

    // Collects records (empty ones are skipped) until status 9 or another ending status, or
    // until the time runs out; each record is also handed to onRecord. True on status 9.
    bool RunUntilClosed(const std::function<void(const Bytes&)>& onRecord = nullptr, int ms = 10000) {
        auto buffer = std::make_unique<uint8_t[]>(CNetClient::kMaxReceived);
        for (int waited = 0; waited < ms; waited += 5) {
            int n;
            while ((n = client->Receive(buffer.get(), CNetClient::kMaxReceived)) > 0) {
                if (buffer[0] == 0) continue;
                Bytes record(buffer.get(), buffer.get() + n);
                records.push_back(record);
                if (onRecord) onRecord(record);
                if (record.size() >= 3 && record[1] == 255 && record[0] != 255) {
                    if (record[2] == 9) return true;
                    if (record[2] == 1 || record[2] == 2 || (record[2] == 20 && record[0] == 3)) return false;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::unique_ptr<CNetClient> client;
    std::vector<Bytes> records;
};

inline Bytes Status(int code) { return B({3, 255, code, 0}); }
inline Bytes TextRecord(uint8_t type, const std::string& text) {
    return ShortRecord(type, Bytes(text.begin(), text.end()));
}
