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
#include "tests/support/scripted_server.h"
#include "tests/client/net/frame_test_util.h"

// The test server for one test, its files named after the running test.
class TestServer : public ScriptedServer {
public:
    explicit TestServer(const std::string& scenario, std::vector<std::string> extra = {})
        : ScriptedServer(::testing::UnitTest::GetInstance()->current_test_info()->name(), scenario,
                         std::move(extra)) {}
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
