#pragma once
// A small HTTP server on 127.0.0.1 for the launcher's tests: fixed answers by path, byte ranges
// ("Range: bytes=N-") answered with 206 unless an If-Range names another version of the file,
// answers cut short or stalled on purpose, and a record of every request's path and headers.
// Each connection is served on a thread of its own, so a stalled answer holds up no other.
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
        std::string etag;         // sent as ETag when not empty
        std::string lastModified; // sent as Last-Modified when not empty
        int cutAfter = -1;        // >= 0: the connection closes after this many body bytes
        int stallAfter = -1;      // >= 0: after this many body bytes nothing more is sent until
                                  // the client gives up (or the server ends)
    };
    struct Request {
        std::string path;
        std::string headers;
    };

    // Not `listening`: the port is taken but refuses connections until Listen(), as a server's
    // that is still coming up.
    explicit TestHttpServer(bool listening = true) {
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
        if (listening) Listen();
    }
    void Listen() {
        if (m_thread.joinable()) return;
        listen(m_socket, 16);
        m_thread = std::thread([this] { Serve(); });
    }
    ~TestHttpServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        for (std::thread& t : m_clients) t.join();
        close(m_socket);
    }

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    void Set(const std::string& path, const std::string& body, int status = 200) {
        std::lock_guard<std::mutex> lock(m_lock);
        Answer answer;
        answer.status = status;
        answer.body = body;
        m_answers[path] = answer;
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
            m_clients.emplace_back([this, client] {
                Handle(client);
                close(client);
            });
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
        Answer answer;
        answer.status = 404;
        answer.body = "not found";
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_requests.push_back({path, headers});
            auto found = m_answers.find(path);
            if (found != m_answers.end()) answer = found->second;
        }
        std::string body = answer.body;
        int status = answer.status;
        size_t range = headers.find("\r\nRange: bytes=");
        if (range == std::string::npos && headers.rfind("Range: bytes=", 0) == 0) range = 0;
        else if (range != std::string::npos) range += 2;
        // An If-Range that names another version of the file gets the whole file.
        const size_t ifRange = headers.find("If-Range: ");
        if (ifRange != std::string::npos) {
            const std::string tag = headers.substr(ifRange + 10, headers.find("\r\n", ifRange) - ifRange - 10);
            if (tag.empty() || (tag != answer.etag && tag != answer.lastModified)) range = std::string::npos;
        }
        std::string extra;
        if (!answer.etag.empty()) extra += "ETag: " + answer.etag + "\r\n";
        if (!answer.lastModified.empty()) extra += "Last-Modified: " + answer.lastModified + "\r\n";
        if (range != std::string::npos && answer.ranges && status == 200) {
            size_t from = std::stoul(headers.substr(range + 13));
            if (from >= body.size()) {
                status = 416;
                body.clear();
            } else {
                extra += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(answer.body.size() - 1) +
                        "/" + std::to_string(answer.body.size()) + "\r\n";
                body = body.substr(from);
                status = 206;
            }
        }
        std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" + extra;
        if (answer.sendLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        head += "\r\n";
        size_t bodyBytes = body.size();
        if (answer.cutAfter >= 0 && size_t(answer.cutAfter) < bodyBytes) bodyBytes = size_t(answer.cutAfter);
        if (answer.stallAfter >= 0 && size_t(answer.stallAfter) < bodyBytes) bodyBytes = size_t(answer.stallAfter);
        std::string all = head + body.substr(0, bodyBytes);
        size_t sent = 0;
        while (sent < all.size()) {
            ssize_t n = send(client, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += size_t(n);
        }
        if (answer.stallAfter >= 0 && size_t(answer.stallAfter) < body.size()) {
            // Holds the connection open, sending nothing, until the client closes it.
            while (!m_stop) {
                pollfd p{client, POLLIN, 0};
                if (poll(&p, 1, 50) > 0 && recv(client, buffer, sizeof buffer, 0) <= 0) return;
            }
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::vector<std::thread> m_clients;  // touched by the accepting thread only
    std::mutex m_lock;
    std::map<std::string, Answer> m_answers;
    std::vector<Request> m_requests;
};
