// A tiny HTTP/1.1 server on 127.0.0.1 (a free port) for the online-configuration tests. It
// answers every request with the scripted status and body, closes the connection, and
// records the request lines it saw.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platformtest {

// One background thread accepts and answers connections one after another. The scripted answer and
// the request list are shared with the test thread under the mutex. If the socket cannot be set
// up, no thread starts and ok() is false.
class LocalHttpServer {
  public:
    LocalHttpServer() {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        if (_fd < 0) return;
        int one = 1;
        setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname reads back below.
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(_fd, 8) != 0 ||
            getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            close(_fd);
            _fd = -1;
            return;
        }
        _port = ntohs(addr.sin_port);
        // Started last, once the socket is listening and the port is known.
        _thread = std::thread([this] { loop(); });
    }
    ~LocalHttpServer() {
        // The order matters: the thread must have ended before the socket is closed, or it could
        // poll a descriptor that is already closed or reused.
        _stop = true;
        if (_thread.joinable()) _thread.join();
        if (_fd >= 0) close(_fd);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool ok() const { return _fd >= 0; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

    void answer(int status, std::string body) {
        std::lock_guard<std::mutex> lock(_mutex);
        _status = status;
        _body = std::move(body);
    }
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _requests;
    }

  private:
    void loop() {
        while (!_stop) {
            pollfd p{_fd, POLLIN, 0};
            // The 20 ms timeout lets the loop notice _stop while no client connects.
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(_fd, nullptr, nullptr);
            if (client < 0) continue;
            serve(client);
            close(client);
        }
    }
    void serve(int client) {
        std::string request;
        char buf[2048];
        // Reads up to the blank line that ends the headers; a body is not waited for. A silent
        // client is given up after 200 rounds of 20 ms, about 4 seconds.
        for (int rounds = 0; rounds < 200 && request.find("\r\n\r\n") == std::string::npos; ++rounds) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            ssize_t n = recv(client, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        int status;
        std::string body;
        {
            // The request is recorded before the reply is sent, so a client holding its answer
            // finds its request listed. The lock is released before sending.
            std::lock_guard<std::mutex> lock(_mutex);
            _requests.push_back(request.substr(0, request.find("\r\n")));
            status = _status;
            body = _body;
        }
        std::string reply =
            "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\n" +
            "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        for (std::size_t sent = 0; sent < reply.size();) {
            // A send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error return instead of SIGPIPE.
            ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
    }

    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    mutable std::mutex _mutex;
    int _status = 200;
    std::string _body = "{}";
    std::vector<std::string> _requests;
};

} // namespace platformtest
