#pragma once
// Round-trip measurement to a host, for the server list's latency column.
//
// ICMP echo goes through a Linux ping socket (datagram ICMP, allowed by net.ipv4.ping_group_range)
// or, where that is refused, a raw ICMP socket (needs CAP_NET_RAW). When neither can be opened
// the probe times a TCP connect instead: a refusal is an answer as good as an acceptance, since
// both take one round trip.
#include <atomic>
#include <cstddef>
#include <cstdint>

class CPingProbe {
public:
    // Results kept in m_result besides a round trip of 0 ms or more.
    static constexpr int32_t kNotMeasured = -1;
    static constexpr int32_t kTimedOut = -2;
    // The echo request: 8 header bytes, 4 unused, the send time, 32 bytes of pattern.
    static constexpr size_t kEchoSize = 48;
    static constexpr int kReplyWaitMs = 1000;

    enum class Method { Auto, IcmpDatagram, IcmpRaw, TcpConnect };

    CPingProbe() = default;
    virtual ~CPingProbe() = default;
    CPingProbe(const CPingProbe&) = delete;
    CPingProbe& operator=(const CPingProbe&) = delete;

    // Sends `count` requests to `host`, one second of wait each, and returns the average round
    // trip in ms; 0 when nothing was measured (m_result then says why). Count 0 changes nothing.
    int Ping(unsigned count, const char* host);

    // The last result: -1 not measured, -2 timed out, else the average round trip in ms.
    int32_t Result() const { return m_result.load(std::memory_order_relaxed); }
    // Keeps a result another probe measured (a record that shows results apart from the probes
    // that measure them).
    void SetResult(int32_t result) { m_result.store(result, std::memory_order_relaxed); }

    // The Internet checksum: 16-bit little-endian words summed, a last odd byte as a word, the
    // carries folded twice, the one's complement.
    static uint16_t Checksum(const uint8_t* bytes, size_t length);

    // Builds the 48-byte echo request with the given sequence number and send time.
    static void BuildEcho(uint8_t (&packet)[kEchoSize], uint16_t sequence, uint32_t sendTime);

    // How probes reach the host (Auto: ping socket, raw socket, TCP connect, the first that opens),
    // the TCP port used by the connect fallback, and the pause between two requests of one Ping.
    static void SetMethod(Method method);
    static void SetTcpPort(uint16_t port);
    static void SetRequestPause(uint32_t ms);

private:
    enum class Channel { None, Datagram, Raw, Tcp };
    static Channel OpenChannel(int* fd);
    // One request and its answer; false on no answer within the wait.
    bool SendAndWait(Channel channel, int fd, const void* address, uint16_t sequence, uint32_t* roundTrip);
    static bool WaitEchoReply(Channel channel, int fd, const uint8_t (&sent)[kEchoSize], uint32_t deadline);
    static bool TimeConnect(const void* address, uint32_t* roundTrip);

    std::atomic<int32_t> m_result{kNotMeasured};
};
