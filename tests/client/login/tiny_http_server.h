/*
 * The constructor opens a loopback listener and starts a thread that polls, accepts, answers and
 * closes one client at a time until the stop flag is set. The test thread chooses the reply with
 * Serve; a mutex guards those fields, while the flag and the request counter are atomic. Method
 * and path of a request are not looked at.
 */
#pragma once
// A one-thread HTTP server on 127.0.0.1 for download tests: answers every request with the
// status and body set, and stops when destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class TinyHttpServer {
public:
    TinyHttpServer() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(m_listener, 8);
        socklen_t length = sizeof a;
        // The zeroed sin_port let the system pick a free port at bind; this reads it back for Url.
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &length);
        m_port = ntohs(a.sin_port);
        // Started last: Run needs the listener, and the members declared after m_thread are
        // constructed by now.
        m_thread = std::thread([this] { Run(); });
    }
    ~TinyHttpServer() {
        m_stop = true;
        m_thread.join();
        // Closed only after the join, so Run never polls a closed descriptor. Its 20 ms poll
        // timeout is what lets it notice m_stop when idle.
        close(m_listener);
    }

    // What the next requests get; `withLength` false sends the body without Content-Length.
    void Serve(int status, std::string body, bool withLength = true) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
        m_withLength = withLength;
    }
    std::string Url(const std::string& path = "/zo.xml") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int Requests() const { return m_requests; }

private:
    void Run() {
        while (!m_stop) {
            pollfd p {m_listener, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(m_listener, nullptr, nullptr);
            if (client < 0) continue;
            Answer(client);
            close(client);
        }
    }
    void Answer(int client) {
        std::string request;
        char chunk[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p {client, POLLIN, 0};
            // A client silent for 2 seconds is dropped without being counted, so it cannot block
            // the thread forever.
            if (poll(&p, 1, 2000) <= 0) return;
            ssize_t n = recv(client, chunk, sizeof chunk, 0);
            if (n <= 0) return;
            request.append(chunk, static_cast<size_t>(n));
        }
        ++m_requests;
        std::string reply;
        {
            // Only composing the reply needs the lock; sending happens outside it, so a slow
            // client does not hold up Serve.
            std::lock_guard<std::mutex> lock(m_mutex);
            reply = "HTTP/1.0 " + std::to_string(m_status) + " X\r\nConnection: close\r\n";
            // Without this header the client learns the end of the body from the connection
            // closing.
            if (m_withLength) reply += "Content-Length: " + std::to_string(m_body.size()) + "\r\n";
            reply += "\r\n" + m_body;
        }
        size_t sent = 0;
        while (sent < reply.size()) {
            // MSG_NOSIGNAL turns a vanished client into an error return instead of a SIGPIPE that
            // would end the test process. One send may take only part of the reply, hence the
            // loop.
            ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::mutex m_mutex;
    int m_status = 200;
    std::string m_body;
    bool m_withLength = true;
};
