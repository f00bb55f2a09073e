// netprobe: checks a game server by hand.
//
//   netprobe [--plugin PATH | --no-plugin] [--timeout MS] HOST:PORT [LINE...]
//
// Connects as the client does, completes the key exchange, sends each LINE with CR LF (held
// until the session is ready, as every command line is), and prints every record received:
// one line each, the type and the payload in hex, and status records by their code.
// Exits 0 when the server closes the connection (status 9), 1 on a connection failure,
// 2 on a usage error or when nothing ends the session within the time-out (default 30 s).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "client/net/net_client.h"
#include "client/net/net_log.h"
#include "client/net/record_reader.h"

namespace {

void PrintHex(const CRecordReader& bytes) {
    for (size_t i = 0; i < bytes.Size(); ++i) std::printf(i ? " %02x" : "%02x", bytes.U8(i));
}

// Prints one record; returns the exit code when the record ends the probe, else -1.
int PrintRecord(const uint8_t* record, size_t length, int* emptyRun) {
    CRecordReader r = CRecordReader::Record(record, length);
    if (r.IsEmptyRecord()) {
        ++*emptyRun;
        return -1;
    }
    if (*emptyRun) {
        std::printf("empty x%d\n", *emptyRun);
        *emptyRun = 0;
    }
    if (r.IsLongForm()) {
        std::printf("long %u:", r.Type());
        if (r.Payload().Size()) std::printf(" ");
        PrintHex(r.Payload());
        std::printf("\n");
        return -1;
    }
    if (r.Type() != kStatusRecordType) {
        std::printf("short %u:", r.Type());
        if (r.Payload().Size()) std::printf(" ");
        PrintHex(r.Payload());
        std::printf("\n");
        return -1;
    }
    const uint8_t code = r.U8(2);
    std::printf("status %u", code);
    switch (code) {
    case kNetConnected: std::printf(" connected\n"); return -1;
    case kNetNoSocket: std::printf(" no socket\n"); return 1;
    case kNetConnectFailed: std::printf(" connection failed\n"); return 1;
    case kNetSetupFailed: std::printf(" set-up failed\n"); return 1;
    case kNetReadFailed:
        if (r.U8(0) >= 7)
            std::printf(" read failed, error %d\n", r.I32(3));
        else
            std::printf(" read failed\n");
        return 1;
    case kNetClosed: std::printf(" closed by the server\n"); return 0;
    case kNetBadFrame: std::printf(" bad frame\n"); return -1;
    case kNetRecordDropped: std::printf(" record of %u bytes dropped\n", r.U32(3)); return -1;
    case kNetResyncCount: std::printf(" skipped %u bytes\n", r.U16(3)); return -1;
    case kNetResyncBytes:
        if (r.U8(0) <= 3) {
            std::printf(" key exchange failed\n");
            return 1;
        }
        std::printf(" skipped bytes: ");
        PrintHex(r.Payload().From(1));
        std::printf("\n");
        return -1;
    default: std::printf("\n"); return -1;
    }
}

int Usage() {
    std::fprintf(stderr, "usage: netprobe [--plugin PATH | --no-plugin] [--timeout MS] HOST:PORT [LINE...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string plugin = DefaultCipherPluginPath();
    long timeoutMs = 30000;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (!std::strcmp(argv[i], "--no-plugin")) {
            plugin.clear();
        } else if (!std::strcmp(argv[i], "--plugin") && i + 1 < argc) {
            plugin = argv[++i];
        } else if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc) {
            timeoutMs = std::atol(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (i >= argc) return Usage();
    const char* address = argv[i++];

    // A person at a terminal wants the network layer's complaints on the screen.
    SetNetLogOutput([](const char* line) { std::fprintf(stderr, "net: %s\n", line); });
    auto client = std::make_unique<CNetClient>(plugin);
    g_netClient = client.get();
    g_netClient->Connect(address);
    for (; i < argc; ++i) {
        std::string line = argv[i];
        line += "\r\n";
        if (line.size() > CNetClient::kMaxSend) {
            std::fprintf(stderr, "netprobe: line of %zu bytes is too long; not sent\n", line.size());
            continue;
        }
        g_netClient->Send(line.c_str(), static_cast<int>(line.size()));
    }

    auto buffer = std::make_unique<uint8_t[]>(CNetClient::kMaxReceived);
    int result = 2;
    int emptyRun = 0;
    for (long waited = 0; waited < timeoutMs && result == 2; waited += 5) {
        int length;
        while ((length = g_netClient->Receive(buffer.get(), CNetClient::kMaxReceived)) > 0) {
            const int end = PrintRecord(buffer.get(), static_cast<size_t>(length), &emptyRun);
            if (end >= 0) {
                result = end;
                break;
            }
        }
        std::fflush(stdout);
        if (result == 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (emptyRun) std::printf("empty x%d\n", emptyRun);
    if (result == 2) std::printf("timed out\n");
    std::fflush(stdout);
    g_netStop = 1;
    g_netClient = nullptr;
    client.reset();
    return result;
}
