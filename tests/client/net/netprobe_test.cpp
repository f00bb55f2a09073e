// netprobe against the test server, as a person would run them.
#include <gtest/gtest.h>

#include "tests/client/net/server_harness.h"

namespace {

// Runs netprobe and returns its output; exit code in *code.
std::string RunNetprobe(std::vector<std::string> args, int* code) {
    args.insert(args.begin(), NETPROBE_PATH);
    std::vector<char*> argv;
    // The pointers refer to the strings inside `args`, so the program name has to be inserted
    // before this loop and the vector must not change afterwards.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    // Close-on-exec keeps the child from inheriting the two pipe ends themselves. The copy that
    // dup2 makes as descriptor 1 does not carry the flag, so the child's standard output still
    // reaches the pipe.
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = -1;
    posix_spawn(&pid, NETPROBE_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or the read loop would never see end of file
    // after the child exits.
    close(out[1]);
    std::string text;
    char buf[4096];
    pollfd p{out[0], POLLIN, 0};
    // Ends on end of file, on a read error or after 15 seconds without output. The limit starts
    // anew with each chunk, so it bounds silence and not the whole run.
    for (ssize_t n; poll(&p, 1, 15000) > 0 && (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Netprobe, PrintsEveryRecordAndEndsOnClose) {
    TestServer server(ReadFile(SCENARIO_DIR "/netprobe.scenario"));
    int code = -1;
    const std::string out = RunNetprobe({"--no-plugin", server.Address(), "LOGIN probe", "say hi"}, &code);
    EXPECT_EQ(code, 0) << out;
    std::string longPayload = "4c";
    for (int i = 1; i < 400; ++i) longPayload += " 4c";
    const std::string expected = "status 0 connected\n"
                                 "short 40: 68 65 6c 6c 6f 20 66 72 6f 6d 20 74 68 65 20 74 65 73 74 20 73 65 72 76 65 72\n"
                                 "long 33: " + longPayload + "\n"
                                 "empty x1\n"
                                 "short 41: 01 02 03 04\n";
    EXPECT_EQ(out.substr(0, expected.size()), expected) << out;
    // The padding of the last block arrives as empty records, then the close.
    EXPECT_NE(out.find("\nempty x"), std::string::npos);
    // The expected closing line is exactly 30 characters including its newline.
    EXPECT_EQ(out.substr(out.size() - 30), "status 9 closed by the server\n") << out;

    EXPECT_EQ(server.Wait(), 0) << server.Log();
    const std::string log = server.Log();
    EXPECT_NE(log.find("key message: 90 bytes, plug-in digest 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00, public key "
                       "74 bytes DER, RSA 512 bits, exponent 65537"),
              std::string::npos)
        << log;
    // The arguments after the address are sent as lines, in the order given.
    EXPECT_NE(log.find("line: LOGIN probe\nline: say hi\n"), std::string::npos) << log;
}

TEST(Netprobe, RefusedConnectionExitsWithOne) {
    int code = -1;
    const std::string out = RunNetprobe({"--no-plugin", "127.0.0.1:1"}, &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, "status 2 connection failed\n");
}

}  // namespace
