// The interface between the HTTP client and whatever moves the bytes.
//
// The client hands a transport plain data (no reference-counted objects cross threads) and a
// completion function. A transport calls the completion at most once per transfer, from any
// thread; the client moves the result onto the engine thread. Two transports exist: libcurl on
// a worker pool, and a scripted fake for tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpTransfer {
    std::string url;
    std::string method;               // "GET", "POST", "PUT", "DELETE"
    std::vector<std::string> headers; // "Name: value"
    std::vector<char> body;
    std::string tag;
    int connectTimeoutSeconds = 30;
    int readTimeoutSeconds = 60;
};

struct HttpTransferResult {
    bool completed = false; // the exchange finished (any status)
    long status = 0;        // HTTP status code, 0 when none arrived
    std::vector<char> body;
    std::string error; // why it failed; "" when completed with a 2xx status
};

class HttpTransport {
  public:
    using Completion = std::function<void(HttpTransferResult)>;
    virtual ~HttpTransport() = default;
    virtual const char* name() const = 0;
    // Starts the transfer and returns at once.
    virtual void start(HttpTransfer transfer, Completion done) = 0;
    // Ends every transfer still running (their completions may or may not be called) and
    // returns when no transport thread touches a completion any more.
    virtual void shutdown() = 0;
};

} // namespace engine
