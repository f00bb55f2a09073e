#pragma once
// Listening sockets on 127.0.0.1 for the probe and download tests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

// A listening socket on 127.0.0.1; its port. -1 when it cannot be made.
inline int Listen(int backlog, uint16_t* port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, backlog) != 0) {
        close(fd);
        return -1;
    }
    socklen_t length = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    *port = ntohs(a.sin_port);
    return fd;
}

// A listener whose queue is full: new connection attempts are dropped without an answer, so a
// connect to its port waits until its own time runs out.
class SilentListener {
public:
    SilentListener() {
        m_fd = Listen(0, &m_port);
        if (m_fd < 0) return;
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(m_port);
        for (int i = 0; i < 4; ++i) {
            int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            m_fillers.push_back(fd);
        }
        usleep(50 * 1000);
    }
    ~SilentListener() {
        for (int fd : m_fillers) close(fd);
        if (m_fd >= 0) close(m_fd);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    bool Ok() const { return m_fd >= 0; }
    uint16_t Port() const { return m_port; }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
    std::vector<int> m_fillers;
};

// A listener that takes connections into its queue and never answers them: an HTTP client that
// connects there waits for a reply that does not come.
class MuteListener {
public:
    MuteListener() { m_fd = Listen(8, &m_port); }
    ~MuteListener() {
        if (m_fd >= 0) close(m_fd);
    }
    MuteListener(const MuteListener&) = delete;
    MuteListener& operator=(const MuteListener&) = delete;

    bool Ok() const { return m_fd >= 0; }
    uint16_t Port() const { return m_port; }
    // True once a connection waits in the queue (it is never taken from there).
    bool HasCaller(int waitMs) const {
        pollfd p {m_fd, POLLIN, 0};
        return poll(&p, 1, waitMs) > 0;
    }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};
