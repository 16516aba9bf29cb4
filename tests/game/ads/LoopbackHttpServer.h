#pragma once
// A tiny HTTP server on 127.0.0.1 for download tests: the test starts it, gives it routes, and stops
// it (the destructor stops it too). Each connection is served on its own thread so overlapping
// requests really overlap; a route may hold its answer until the test releases it, which lets a test
// see exactly which requests are open at once. Every wait is bounded in time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
        bool hold = false;    ///< answer only once release(path) is called
        std::string location; ///< sent as a Location header (redirects)
    };

    LoopbackHttpServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 16);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackHttpServer() { stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    void route(const std::string& path, Route r) {
        std::lock_guard lock(m_mutex);
        m_routes[path] = std::move(r);
    }
    /// Lets one held answer for `path` go (call it once per request to release).
    void release(const std::string& path) {
        std::lock_guard lock(m_mutex);
        ++m_released[path];
        m_cv.notify_all();
    }
    /// Paths in the order requests arrived.
    std::vector<std::string> requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    /// Paths whose request arrived and whose answer has not been sent.
    std::multiset<std::string> open() const {
        std::lock_guard lock(m_mutex);
        return m_open;
    }
    /// Most requests open at once among paths starting with `prefix`.
    int maxOpen(const std::string& prefix) const {
        std::lock_guard lock(m_mutex);
        const auto it = m_maxOpen.find(prefix);
        return it == m_maxOpen.end() ? 0 : it->second;
    }
    /// Counts prefixes whose overlap maxOpen reports.
    void track(const std::string& prefix) {
        std::lock_guard lock(m_mutex);
        m_tracked.push_back(prefix);
    }
    /// Waits (at most `timeout`) until `n` requests have arrived.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, timeout, [&] { return m_requests.size() >= n; });
    }

    void stop() {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                return;
            }
            m_stopping = true;
            m_cv.notify_all();
        }
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        if (m_acceptor.joinable()) {
            m_acceptor.join();
        }
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(m_mutex);
            workers.swap(m_workers);
        }
        for (auto& t : workers) {
            t.join();
        }
    }

private:
    void acceptLoop() {
        for (;;) {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            std::lock_guard lock(m_mutex);
            if (fd < 0 || m_stopping) {
                if (fd >= 0) {
                    ::close(fd);
                }
                return;
            }
            m_workers.emplace_back([this, fd] { serve(fd); });
        }
    }

    int openCount(const std::string& prefix) const {
        int n = 0;
        for (const auto& p : m_open) {
            n += p.starts_with(prefix) ? 1 : 0;
        }
        return n;
    }

    void serve(int fd) {
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        std::string request;
        char buffer[2048];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                ::close(fd);
                return;
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        const auto sp1 = request.find(' ');
        const auto sp2 = request.find(' ', sp1 + 1);
        const std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
        Route r;
        bool known = false;
        {
            std::unique_lock lock(m_mutex);
            m_requests.push_back(path);
            m_open.insert(path);
            for (const auto& prefix : m_tracked) {
                m_maxOpen[prefix] = std::max(m_maxOpen[prefix], openCount(prefix));
            }
            m_cv.notify_all();
            const auto it = m_routes.find(path);
            known = it != m_routes.end();
            if (known) {
                r = it->second;
            }
            if (known && r.hold) {
                m_cv.wait_for(lock, std::chrono::seconds(10),
                              [&] { return m_stopping || m_released[path] > 0; });
                if (m_released[path] > 0) {
                    --m_released[path];
                }
            }
        }
        if (!known) {
            r.status = 404;
            r.body = "not here";
        }
        std::string response = "HTTP/1.1 " + std::to_string(r.status) + (r.status < 400 ? " OK" : " Error") +
                               "\r\nContent-Length: " + std::to_string(r.body.size()) +
                               "\r\nContent-Type: " + r.contentType + "\r\nConnection: close\r\n";
        if (!r.location.empty()) {
            response += "Location: " + r.location + "\r\n";
        }
        response += "\r\n" + r.body;
        {
            // Closed before the answer goes out, so a client that asks again only after this answer
            // arrives is never seen with two requests open.
            std::lock_guard lock(m_mutex);
            m_open.erase(m_open.find(path));
        }
        size_t sent = 0;
        while (sent < response.size()) {
            const ssize_t n = ::send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            sent += static_cast<size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    int m_listen = -1;
    int m_port = 0;
    std::thread m_acceptor;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stopping = false;
    std::map<std::string, Route> m_routes;
    std::map<std::string, int> m_released;
    std::vector<std::string> m_requests;
    std::multiset<std::string> m_open;
    std::vector<std::string> m_tracked;
    std::map<std::string, int> m_maxOpen;
    std::vector<std::thread> m_workers;
};

} // namespace testing_support
