// The engine's HTTP client: sends HttpRequests through a transport and hands every response to
// its request's callback on the engine thread, through the engine-thread queue: exactly one
// callback per sent request (unless the transport never answers), never on a transport thread.
//
// Only http:// and https:// URLs are accepted; anything else gets a failed response. The
// transport is libcurl on a small worker pool unless one is set (tests use the fake). The
// connect and read timeouts (seconds) apply to requests sent after they are set. send and the
// setters belong on the engine thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "net/HttpTransport.h"

namespace engine {

class HttpClient {
  public:
    static HttpClient* getInstance();
    // Test-only: shuts the transport down and drops pending requests without callbacks.
    static void destroyInstance();

    // Retains the request until its callback has run. Null is ignored (logged).
    void send(HttpRequest* request);

    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return _connectTimeout; }
    // The longest a transfer may go without receiving data before it fails.
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return _readTimeout; }

    // Replaces the transport. The old one is shut down first; requests it still held get a
    // failed response.
    void setTransport(std::unique_ptr<HttpTransport> transport);
    HttpTransport* getTransport();

    // Requests sent whose callback has not run yet.
    std::size_t pendingCount() const;

    // True for http:// and https:// URLs with a host part (scheme case-insensitive).
    static bool isSupportedUrl(const std::string& url);

  private:
    struct Core;
    HttpClient();
    ~HttpClient();
    static void deliver(const std::weak_ptr<Core>& core, std::uint64_t id, HttpTransferResult result);
    void failLater(std::uint64_t id, const std::string& error);

    std::shared_ptr<Core> _core;
    std::unique_ptr<HttpTransport> _transport;
    int _connectTimeout = 30;
    int _readTimeout = 60;
};

} // namespace engine
