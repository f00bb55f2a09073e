#pragma once
// The scripted test server of tools/testserver, run for one test on a free port of 127.0.0.1;
// it ends by itself after its time-out. Test programs that use it define TESTSERVER_PATH.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

class ScriptedServer {
public:
    // `name` names the scenario and log files written in the current folder.
    ScriptedServer(const std::string& name, const std::string& scenario, std::vector<std::string> extra = {}) {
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
        // The server's first output line is "port N". It comes once the server listens, however
        // long a busy machine takes to start a sanitized program; a server that ends before it
        // closes the pipe. The deadline only keeps a hung server from holding the test for ever.
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        char c;
        while (m_pid > 0 && poll(&p, 1, 120000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        if (line.rfind("port ", 0) == 0) m_port = std::atoi(line.c_str() + 5);
    }
    ~ScriptedServer() {
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int Port() const { return m_port; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }

    // The server's exit code once its scenario ran (0: every expectation met); -2 on time-out.
    int Wait(int ms = 10000) {
        for (int waited = 0; waited < ms; waited += 10) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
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
    // The log's full path, as an input script's "until" lines name it.
    std::string LogPath() const { return std::filesystem::absolute(m_logPath).string(); }

private:
    std::string m_scenarioPath, m_logPath;
    pid_t m_pid = -1;
    int m_port = 0;
    bool m_exited = false;
};
