#pragma once
// A small HTTP server on 127.0.0.1 for the launcher's tests: fixed answers by path, byte ranges
// ("Range: bytes=N-") answered with 206, and a record of every request's path and headers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        bool ranges = true;       // answers byte ranges with 206
        bool sendLength = true;   // sends Content-Length
    };
    struct Request {
        std::string path;
        std::string headers;
    };

    TestHttpServer() {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t length = sizeof addr;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &length);
        m_port = ntohs(addr.sin_port);
        listen(m_socket, 16);
        m_thread = std::thread([this] { Serve(); });
    }
    ~TestHttpServer() {
        m_stop = true;
        m_thread.join();
        close(m_socket);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    void Set(const std::string& path, const std::string& body, int status = 200) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_answers[path] = Answer{status, body};
    }
    void Set(const std::string& path, const Answer& answer) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_answers[path] = answer;
    }
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }
    int Count(const std::string& path) {
        int n = 0;
        for (const Request& r : Requests()) n += r.path == path;
        return n;
    }

private:
    void Serve() {
        while (!m_stop) {
            pollfd p{m_socket, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            int client = accept(m_socket, nullptr, nullptr);
            if (client < 0) continue;
            Handle(client);
            close(client);
        }
    }
    void Handle(int client) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) return;
            ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, size_t(n));
        }
        size_t first = request.find(' '), second = request.find(' ', first + 1);
        std::string path = request.substr(first + 1, second - first - 1);
        std::string headers = request.substr(request.find("\r\n") + 2);
        Answer answer{404, "not found"};
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_requests.push_back({path, headers});
            auto found = m_answers.find(path);
            if (found != m_answers.end()) answer = found->second;
        }
        std::string body = answer.body;
        int status = answer.status;
        size_t range = headers.find("Range: bytes=");
        std::string extra;
        if (range != std::string::npos && answer.ranges && status == 200) {
            size_t from = std::stoul(headers.substr(range + 13));
            if (from >= body.size()) {
                status = 416;
                body.clear();
            } else {
                extra = "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(answer.body.size() - 1) +
                        "/" + std::to_string(answer.body.size()) + "\r\n";
                body = body.substr(from);
                status = 206;
            }
        }
        std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" + extra;
        if (answer.sendLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        head += "\r\n";
        std::string all = head + body;
        size_t sent = 0;
        while (sent < all.size()) {
            ssize_t n = send(client, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += size_t(n);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_lock;
    std::map<std::string, Answer> m_answers;
    std::vector<Request> m_requests;
};
