// A tiny HTTP/1.1 server on 127.0.0.1 for the client tests: one thread accepts, one thread
// per connection answers. Routes:
//   /hello   200 "hello world"          /missing  404 "no such page"
//   /echo    200 "<method>\n<X-Test header>\n<body>"
//   /stall   reads the request and never answers (until the server stops)
//   /gate    answers "together" once three /gate requests are open at the same time,
//            "alone" after 5 s otherwise
//   /big     200 with a 64 KiB body
//   any path given to serve(path, body): 200 with that body
// Every request is logged (method, path, headers, body). Everything is bounded by stop().
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A header that occurs twice keeps its last value. The path is the request line's second word as
// sent, including any query string.
struct SeenRequest {
    std::string method, path, body;
    std::map<std::string, std::string> headers; // lower-case names
};

class LocalHttpServer {
  public:
    // If bind or listen fails, _listen goes back to -1 and no thread starts, so ok() is false and
    // stop() has nothing to join or close.
    LocalHttpServer() {
        _listen = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(_listen, 16) != 0) {
            close(_listen);
            _listen = -1;
            return;
        }
        socklen_t len = sizeof addr;
        // Binding to port 0 let the system choose, so the real port has to be read back before
        // url() can be used.
        getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _acceptor = std::thread([this] { acceptLoop(); });
    }
    ~LocalHttpServer() { stop(); }

    bool ok() const { return _listen >= 0; }
    int port() const { return _port; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    // Answers `path` with 200 and `body` from now on.
    void serve(const std::string& path, const std::string& body) {
        // Handler threads look paths up in this map at the same time, hence the lock. A second
        // call for the same path replaces the body.
        std::lock_guard<std::mutex> lock(_mutex);
        _served[path] = body;
    }
    std::vector<SeenRequest> seen() {
        // Returns a copy made under the lock, so the caller can inspect it while handlers go on
        // logging.
        std::lock_guard<std::mutex> lock(_mutex);
        return _seen;
    }

    // The order matters: the flag ends all loops, the notify wakes /gate waiters, and the acceptor
    // is joined before the handlers are collected because it is what adds them. The exchange turns
    // a second call, such as the destructor's after an explicit stop(), into a no-op.
    void stop() {
        if (_stopping.exchange(true)) return;
        _gate.notify_all();
        if (_acceptor.joinable()) _acceptor.join();
        std::vector<std::thread> handlers;
        {
            // The list is swapped out so that the joins run without _mutex; handlers lock it
            // themselves, and joining them while holding it would deadlock.
            std::lock_guard<std::mutex> lock(_mutex);
            handlers.swap(_handlers);
        }
        for (auto& t : handlers)
            t.join();
        if (_listen >= 0) close(_listen);
    }

  private:
    void acceptLoop() {
        while (!_stopping) {
            pollfd p{_listen, POLLIN, 0};
            // The 20 ms timeout bounds how long stop() waits for this thread. Finished handlers
            // stay in _handlers until stop() joins them.
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept(_listen, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(_mutex);
            _handlers.emplace_back([this, fd] {
                handle(fd);
                close(fd);
            });
        }
    }

    // Reads with a bound so a silent client cannot hold a handler past stop().
    bool readSome(int fd, std::string& into) {
        // Gives up after about 250 empty polls of 20 ms, some 5 s, and each call starts a new
        // budget. False covers timeout, stop, a closed connection and a receive error alike, and
        // the handler then drops the request.
        for (int waited = 0; waited < 5000 && !_stopping; waited += 20) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            into.append(buf, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    }

    // Any status but 200 gets the reason "Not Found". The loop handles partial sends, and
    // MSG_NOSIGNAL turns a client that has gone away into an error return instead of a
    // process-ending SIGPIPE.
    static void reply(int fd, int status, const std::string& body) {
        std::string out = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
                          "\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body;
        std::size_t sent = 0;
        while (sent < out.size()) {
            ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    void handle(int fd) {
        std::string data;
        std::size_t headerEnd;
        // The whole buffer is searched again after each read, since the blank line may be split
        // between two of them.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!readSome(fd, data)) return;
        }
        SeenRequest req;
        std::string head = data.substr(0, headerEnd);
        std::size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // For "GET /hello HTTP/1.1" the first space is at 3, giving "GET"; p1 is 4 and the next
        // space is at 10, giving the 6 characters "/hello".
        req.method = first.substr(0, first.find(' '));
        std::size_t p1 = first.find(' ') + 1;
        req.path = first.substr(p1, first.find(' ', p1) - p1);
        // head ends before the blank line, so a request without headers has no line break in it,
        // and pos then starts at the end and skips the loop. For the same reason the last header
        // runs to head.size().
        std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            std::size_t e = head.find("\r\n", pos);
            if (e == std::string::npos) e = head.size();
            std::string line = head.substr(pos, e - pos);
            std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                // Header names are case-insensitive in HTTP; folding them here lets the lookups
                // below use one spelling.
                for (auto& ch : name)
                    ch = static_cast<char>(tolower(ch));
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value[0] == ' ')
                    value.erase(0, 1);
                req.headers[name] = value;
            }
            pos = e + 2;
        }
        std::size_t length =
            req.headers.count("content-length") ? std::stoul(req.headers["content-length"]) : 0;
        // The reads above may already have brought in part or all of the body. The 4 skips
        // "\r\n\r\n", and the loop fetches only what is still missing.
        req.body = data.substr(headerEnd + 4);
        while (req.body.size() < length) {
            if (!readSome(fd, req.body)) return;
        }
        {
            // Logged after the full body and before any answer, so a client that has its reply
            // will find the request in seen(). Requests that break off earlier are not logged.
            std::lock_guard<std::mutex> lock(_mutex);
            _seen.push_back(req);
        }
        std::string served;
        bool isServed = false;
        {
            // The body is copied out so that the lock is not held during the send.
            std::lock_guard<std::mutex> lock(_mutex);
            auto it = _served.find(req.path);
            if (it != _served.end()) {
                served = it->second;
                isServed = true;
            }
        }
        // Checked before the built-in routes, so serve() can also override a path such as /hello.
        if (isServed) {
            reply(fd, 200, served);
        } else if (req.path == "/hello") {
            reply(fd, 200, "hello world");
        } else if (req.path == "/echo") {
            std::string x = req.headers.count("x-test") ? req.headers["x-test"] : "";
            reply(fd, 200, req.method + "\n" + x + "\n" + req.body);
        } else if (req.path == "/stall") {
            // Leaves without a reply once the server stops; the thread that called handle() then
            // closes the socket.
            while (!_stopping)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else if (req.path == "/gate") {
            std::unique_lock<std::mutex> lock(_mutex);
            ++_atGate;
            _gate.notify_all();
            // The wait releases _mutex, so other handlers can get in and raise the count; the
            // third arrival satisfies the condition for all who wait. A stop ends the wait as
            // well.
            bool together =
                _gate.wait_for(lock, std::chrono::seconds(5), [this] { return _atGate >= 3 || _stopping; });
            lock.unlock();
            reply(fd, 200, together ? "together" : "alone");
        } else if (req.path == "/big") {
            reply(fd, 200, std::string(64 * 1024, 'x'));
        } else {
            reply(fd, 404, "no such page");
        }
    }

    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _acceptor;
    // Guards _atGate, _handlers, _seen and _served, and is the lock that _gate waits on.
    std::mutex _mutex;
    std::condition_variable _gate;
    int _atGate = 0;
    std::vector<std::thread> _handlers;
    std::vector<SeenRequest> _seen;
    std::map<std::string, std::string> _served;
};
