/*
 * Measures the average round trip to a host in milliseconds. Ping picks a channel (ICMP ping
 * socket, raw ICMP socket or TCP connect), looks up the host and sends its requests one after
 * another. A single failed request ends the run, and m_result then holds kTimedOut. The settings
 * are atomics shared by all probes: the method is read once per run, the pause again for each
 * request. Round trips are timed with GetTickCount, while the waits use a separate monotonic
 * clock.
 */
#include "client/login/ping_probe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/win32/clock.h"

namespace {

std::atomic<CPingProbe::Method> s_method{CPingProbe::Method::Auto};
std::atomic<uint16_t> s_tcpPort{80};
std::atomic<uint32_t> s_requestPause{1000};

// Waits are bounded by the system's monotonic clock, never by the program's clock facade: a test
// that holds the facade still must not make a probe wait forever.
uint32_t MonotonicMs() {
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The value wraps at 32 bits. Callers subtract and read the difference as signed, so a
    // deadline of 5 seen at 0xFFFFFFFE still leaves 7 ms.
    return static_cast<uint32_t>(ts.tv_sec * 1000u + ts.tv_nsec / 1000000);
}

// nanosleep writes the remaining time back into ts, so a sleep cut short by a signal goes on with
// the rest instead of starting over.
void PauseMs(uint32_t ms) {
    timespec ts {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void PutLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Host name or dotted address to an IPv4 address; false when it cannot be looked up.
bool LookUpHost(const char* host, sockaddr_in* out) {
    if (!host || !*host) return false;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
    bool ok = false;
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
            std::memcpy(out, a->ai_addr, sizeof(sockaddr_in));
            // The port is left at zero here; Ping fills it in for the TCP channel.
            out->sin_port = 0;
            ok = true;
            break;
        }
    }
    freeaddrinfo(found);
    return ok;
}

}  // namespace

void CPingProbe::SetMethod(Method method) { s_method.store(method); }
void CPingProbe::SetTcpPort(uint16_t port) { s_tcpPort.store(port); }
void CPingProbe::SetRequestPause(uint32_t ms) { s_requestPause.store(ms); }

// Ones' complement sum over words read low byte first, so the result must be stored low byte first
// too. An odd last byte counts as a low byte. For FF FF 01 00 the sum is 0x10000, which folds to 1
// and gives 0xFFFE.
uint16_t CPingProbe::Checksum(const uint8_t* bytes, size_t length) {
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2) sum += static_cast<uint32_t>(bytes[i] | (bytes[i + 1] << 8));
    if (i < length) sum += bytes[i];
    sum = (sum & 0xFFFF) + (sum >> 16);
    // The first fold can carry again: 0x1FFFF becomes 0x10000, and only this step brings the carry
    // back in.
    sum += sum >> 16;
    return static_cast<uint16_t>(~sum);
}

void CPingProbe::BuildEcho(uint8_t (&packet)[kEchoSize], uint16_t sequence, uint32_t sendTime) {
    std::memset(packet, 0, sizeof packet);
    packet[0] = 8;  // echo request
    packet[1] = 0;
    PutLe16(packet + 4, 1);  // identifier
    PutLe16(packet + 6, sequence);
    PutLe32(packet + 12, sendTime);
    for (size_t i = 16; i < kEchoSize; ++i) packet[i] = static_cast<uint8_t>(0x20 + (i - 16));
    // The checksum has to come last, over the finished packet with its own field still zero from
    // the memset.
    PutLe16(packet + 2, Checksum(packet, kEchoSize));
}

// Auto tries the ping socket, then the raw socket, then falls back to TCP. A method asked for by
// name does not fall back and gives None on failure. For TCP the descriptor stays -1, because
// TimeConnect opens its own socket for each request.
CPingProbe::Channel CPingProbe::OpenChannel(int* fd) {
    Method method = s_method.load();
    *fd = -1;
    if (method == Method::Auto || method == Method::IcmpDatagram) {
        *fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (*fd >= 0) return Channel::Datagram;
        if (method == Method::IcmpDatagram) return Channel::None;
    }
    if (method == Method::Auto || method == Method::IcmpRaw) {
        *fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (*fd >= 0) return Channel::Raw;
        if (method == Method::IcmpRaw) return Channel::None;
    }
    return Channel::Tcp;
}

// Returns 0 on failure, which a very fast answer can also give; m_result tells them apart. It
// stays kNotMeasured when no channel opens or the host is not found. A count of 0 leaves the
// previous result untouched.
int CPingProbe::Ping(unsigned count, const char* host) {
    if (count == 0) return 0;
    m_result.store(kNotMeasured, std::memory_order_relaxed);

    int fd = -1;
    Channel channel = OpenChannel(&fd);
    if (channel == Channel::None) return 0;
    sockaddr_in address {};
    if (!LookUpHost(host, &address)) {
        if (fd >= 0) close(fd);
        return 0;
    }
    address.sin_port = channel == Channel::Tcp ? htons(s_tcpPort.load()) : 0;

    uint32_t sum = 0;
    for (unsigned i = 0; i < count; ++i) {
        uint32_t roundTrip = 0;
        // Each request gets its own sequence number, so that a late answer to an earlier one is
        // not taken for the answer to this one.
        if (!SendAndWait(channel, fd, &address, static_cast<uint16_t>(i + 1), &roundTrip)) {
            m_result.store(kTimedOut, std::memory_order_relaxed);
            if (fd >= 0) close(fd);
            return 0;
        }
        sum += roundTrip;
        if (count > 1) PauseMs(s_requestPause.load());
    }
    if (fd >= 0) close(fd);
    // Whole milliseconds, rounded down: 20, 30 and 41 add up to 91 and give 30.
    int32_t average = static_cast<int32_t>(sum / count);
    m_result.store(average, std::memory_order_relaxed);
    return average;
}

bool CPingProbe::SendAndWait(Channel channel, int fd, const void* address, uint16_t sequence, uint32_t* roundTrip) {
    if (channel == Channel::Tcp) return TimeConnect(address, roundTrip);
    uint8_t packet[kEchoSize];
    // The send time becomes part of the packet, and WaitEchoReply compares it, so it helps to tell
    // this request from those of earlier runs.
    BuildEcho(packet, sequence, GetTickCount());
    const auto* to = static_cast<const sockaddr*>(address);
    if (sendto(fd, packet, sizeof packet, 0, to, sizeof(sockaddr_in)) != static_cast<ssize_t>(sizeof packet))
        return false;
    uint32_t t0 = GetTickCount();
    if (!WaitEchoReply(channel, fd, packet, MonotonicMs() + kReplyWaitMs)) return false;
    *roundTrip = GetTickCount() - t0;
    return true;
}

// Reads packets until one matches or the deadline passes. Foreign packets and signals lead back to
// the top, where the time left is worked out anew, so they cannot lengthen the wait.
bool CPingProbe::WaitEchoReply(Channel channel, int fd, const uint8_t (&sent)[kEchoSize], uint32_t deadline) {
    for (;;) {
        int32_t left = static_cast<int32_t>(deadline - MonotonicMs());
        if (left <= 0) return false;
        pollfd p {fd, POLLIN, 0};
        int ready = poll(&p, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        uint8_t reply[324];
        sockaddr_in from {};
        socklen_t fromLength = sizeof from;
        ssize_t got = recvfrom(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        // A raw socket sees every ICMP message of the host with its IP header, our own request
        // on the loopback among them; a ping socket sees only its own answers, with the
        // identifier replaced by the kernel. Only the echo of this very request counts.
        size_t offset = 0;
        if (channel == Channel::Raw) {
            if (got < 20) continue;
            // The low four bits of the first byte give the IP header length in 32-bit words: 0x45
            // means 5 words, so the ICMP part starts at byte 20.
            offset = static_cast<size_t>(reply[0] & 0x0F) * 4;
        }
        if (static_cast<size_t>(got) < offset + kEchoSize) continue;
        const uint8_t* icmp = reply + offset;
        if (icmp[0] != 0 || icmp[1] != 0) continue;  // echo reply
        // Type, code and checksum differ between request and reply, so the comparison starts after
        // them, at the identifier, or at the sequence number on a ping socket.
        size_t compareFrom = channel == Channel::Raw ? 4 : 6;
        if (std::memcmp(icmp + compareFrom, sent + compareFrom, kEchoSize - compareFrom) != 0) continue;
        return true;
    }
}

// Times a TCP connection attempt. A refusal counts as an answer, since the host had to reply to
// refuse. The time is written only when there was an answer.
bool CPingProbe::TimeConnect(const void* address, uint32_t* roundTrip) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    uint32_t t0 = GetTickCount();
    uint32_t deadline = MonotonicMs() + kReplyWaitMs;
    bool answered = false;
    if (connect(fd, static_cast<const sockaddr*>(address), sizeof(sockaddr_in)) == 0 || errno == ECONNREFUSED) {
        answered = true;
    } else if (errno == EINPROGRESS) {
        for (;;) {
            int32_t left = static_cast<int32_t>(deadline - MonotonicMs());
            if (left <= 0) break;
            pollfd p {fd, POLLOUT, 0};
            int ready = poll(&p, 1, left);
            if (ready < 0 && errno == EINTR) continue;
            if (ready > 0) {
                int error = 0;
                socklen_t length = sizeof error;
                // Writable only means that the attempt has ended; SO_ERROR says how.
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                answered = error == 0 || error == ECONNREFUSED;
            }
            break;
        }
    }
    close(fd);
    if (answered) *roundTrip = GetTickCount() - t0;
    return answered;
}
