/*
 * Checks CPingProbe against loopback sockets: first the checksum and echo packet, then what Ping
 * returns and Result holds after an answer, a refusal, a failed lookup, a socket that cannot open
 * and a silent host. Method, port and pause are static settings, so a test sets them before it
 * calls Ping and the fixture puts them back. A return of 0 is ambiguous, since a fast answer and a
 * failure can both give it; Result tells them apart.
 */
#include "client/login/ping_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "tests/client/login/loopback_listener.h"

namespace {

// Restores the process-wide probe settings after each test.
class PingProbeTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT or a skip too, so a changed port or method does not reach the
    // next test.
    void TearDown() override {
        CPingProbe::SetMethod(CPingProbe::Method::Auto);
        CPingProbe::SetTcpPort(80);
        CPingProbe::SetRequestPause(1000);
    }
};

// Opening a socket is the test itself, since the right to do so depends on the system. Any method
// but IcmpDatagram is tried as a raw socket.
bool IcmpMethodAvailable(CPingProbe::Method method) {
    int type = method == CPingProbe::Method::IcmpDatagram ? SOCK_DGRAM : SOCK_RAW;
    int fd = socket(AF_INET, type, IPPROTO_ICMP);
    if (fd < 0) return false;
    close(fd);
    return true;
}

TEST_F(PingProbeTest, ChecksumFollowsTheInternetRules) {
    // Little-endian words: 0x0100 + 0x03F2 + 0xF5F4 + 0xF7F6 = 0x1F2DC, folded 0xF2DD, inverted.
    const uint8_t even[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    EXPECT_EQ(CPingProbe::Checksum(even, sizeof even), 0x0D22);
    const uint8_t odd[] = {0x01};
    // A last odd byte counts as a word with a zero high byte: 0x0001, inverted 0xFFFE.
    EXPECT_EQ(CPingProbe::Checksum(odd, 1), 0xFFFE);
    EXPECT_EQ(CPingProbe::Checksum(nullptr, 0), 0xFFFF);

    // A built request checks out to zero and carries its fields where the receiver looks.
    uint8_t packet[CPingProbe::kEchoSize];
    CPingProbe::BuildEcho(packet, 7, 0x11223344);
    EXPECT_EQ(CPingProbe::Checksum(packet, sizeof packet), 0);
    // Type 8 with code 0 is an ICMP echo request.
    EXPECT_EQ(packet[0], 8);
    EXPECT_EQ(packet[1], 0);
    EXPECT_EQ(packet[4], 1);
    EXPECT_EQ(packet[5], 0);
    EXPECT_EQ(packet[6], 7);
    // The third argument is stored low byte first, 0x44 at offset 12 up to 0x11 at 15.
    EXPECT_EQ(packet[12], 0x44);
    EXPECT_EQ(packet[15], 0x11);
    EXPECT_EQ(packet[16], 0x20);
    // Fits a filler that counts up from 0x20 at offset 16: 0x20 + 31 = 0x3F.
    EXPECT_EQ(packet[47], 0x3F);
}

TEST_F(PingProbeTest, CountZeroChangesNothing) {
    CPingProbe probe;
    probe.SetResult(17);  // an earlier measurement
    EXPECT_EQ(probe.Ping(0, "127.0.0.1"), 0);
    EXPECT_EQ(probe.Result(), 17);
}

TEST_F(PingProbeTest, LoopbackAnswersOverEveryAvailableWay) {
    std::vector<CPingProbe::Method> methods = {CPingProbe::Method::Auto, CPingProbe::Method::TcpConnect};
    if (IcmpMethodAvailable(CPingProbe::Method::IcmpDatagram)) methods.push_back(CPingProbe::Method::IcmpDatagram);
    if (IcmpMethodAvailable(CPingProbe::Method::IcmpRaw)) methods.push_back(CPingProbe::Method::IcmpRaw);
    uint16_t port = 0;
    // No accept is needed: the kernel completes a connection while the queue has room.
    int listener = Listen(8, &port);
    ASSERT_GE(listener, 0);
    CPingProbe::SetTcpPort(port);
    for (CPingProbe::Method method : methods) {
        CPingProbe::SetMethod(method);
        // A new probe for each method, so a result cannot be left over from the one before.
        CPingProbe probe;
        int average = probe.Ping(1, "127.0.0.1");
        // Loopback can answer in under a millisecond, so 0 is a valid latency.
        EXPECT_GE(probe.Result(), 0) << static_cast<int>(method);
        EXPECT_EQ(average, probe.Result());
    }
    close(listener);
}

TEST_F(PingProbeTest, TcpRefusalCountsAsAnAnswer) {
    uint16_t port = 0;
    int fd = Listen(1, &port);
    ASSERT_GE(fd, 0);
    close(fd);  // nothing listens there now
    CPingProbe::SetMethod(CPingProbe::Method::TcpConnect);
    CPingProbe::SetTcpPort(port);
    // Keeps the three requests from waiting out the default pause.
    CPingProbe::SetRequestPause(10);
    CPingProbe probe;
    int average = probe.Ping(3, "127.0.0.1");
    EXPECT_EQ(average, probe.Result());
    EXPECT_GE(probe.Result(), 0);

    // A single request (what the server list sends) has no pause after it.
    CPingProbe::SetRequestPause(3000);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_GE(probe.Ping(1, "127.0.0.1"), 0);
    // A pause after the request would take 3000 ms and break this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
}

TEST_F(PingProbeTest, MethodThatCannotOpenLeavesNotMeasured) {
    // Where the socket opens, the failure under test cannot be produced.
    if (IcmpMethodAvailable(CPingProbe::Method::IcmpDatagram)) GTEST_SKIP() << "ping sockets are allowed here";
    CPingProbe::SetMethod(CPingProbe::Method::IcmpDatagram);
    CPingProbe probe;
    EXPECT_EQ(probe.Ping(1, "127.0.0.1"), 0);
    EXPECT_EQ(probe.Result(), CPingProbe::kNotMeasured);
}

TEST_F(PingProbeTest, HostThatCannotBeLookedUpIsNotMeasured) {
    // Names the resolver refuses without asking anyone.
    for (const char* host : {"", "a..b"}) {
        CPingProbe probe;
        probe.SetResult(5);  // the host answered last time: its old latency does not stay
        EXPECT_EQ(probe.Ping(1, host), 0) << host;
        EXPECT_EQ(probe.Result(), CPingProbe::kNotMeasured) << host;
    }
    CPingProbe probe;
    EXPECT_EQ(probe.Ping(1, nullptr), 0);
}

TEST_F(PingProbeTest, SilentHostTimesOut) {
    SilentListener silent;
    ASSERT_TRUE(silent.Ok());
    // A full queue silences TCP only; the loopback address could still answer an ICMP echo.
    CPingProbe::SetMethod(CPingProbe::Method::TcpConnect);
    CPingProbe::SetTcpPort(silent.Port());
    CPingProbe probe;
    EXPECT_EQ(probe.Ping(1, "127.0.0.1"), 0);
    EXPECT_EQ(probe.Result(), CPingProbe::kTimedOut);
}

}  // namespace
