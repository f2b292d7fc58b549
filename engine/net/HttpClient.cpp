// HttpClient: request bookkeeping and the hand-over of results to the engine thread.
//
// Pending requests live in a shared core keyed by a send number. Completions from transport
// threads only post a closure holding a weak reference to the core; the closure runs on the
// engine thread, takes the request out of the core (so a second completion finds nothing) and
// calls back. After destroyInstance the weak reference is dead and late closures do nothing.
#include "net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "base/Log.h"
#include "net/CurlHttpTransport.h"
#include "sched/EngineThread.h"

namespace engine {

struct HttpClient::Core {
    std::unordered_map<std::uint64_t, RefPtr<HttpRequest>> pending;
    std::uint64_t lastId = 0;
};

namespace {
HttpClient* s_instance = nullptr;

const char* methodName(HttpRequest::Type type) {
    switch (type) {
    case HttpRequest::Type::GET:
        return "GET";
    case HttpRequest::Type::POST:
        return "POST";
    case HttpRequest::Type::PUT:
        return "PUT";
    case HttpRequest::Type::DELETE:
        return "DELETE";
    default:
        return nullptr;
    }
}
} // namespace

HttpClient::HttpClient() : _core(std::make_shared<Core>()) {}

HttpClient::~HttpClient() {
    if (_transport) _transport->shutdown();
}

HttpClient* HttpClient::getInstance() {
    if (!s_instance) s_instance = new HttpClient();
    return s_instance;
}

void HttpClient::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

bool HttpClient::isSupportedUrl(const std::string& url) {
    std::string lower;
    for (std::size_t i = 0; i < url.size() && i < 8; ++i) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    }
    std::size_t hostStart;
    if (lower.rfind("http://", 0) == 0) {
        hostStart = 7;
    } else if (lower.rfind("https://", 0) == 0) {
        hostStart = 8;
    } else {
        return false;
    }
    return url.size() > hostStart && url[hostStart] != '/';
}

void HttpClient::setTimeoutForConnect(int seconds) {
    _connectTimeout = std::max(1, seconds);
}
void HttpClient::setTimeoutForRead(int seconds) {
    _readTimeout = std::max(1, seconds);
}

HttpTransport* HttpClient::getTransport() {
    if (!_transport) _transport = std::make_unique<CurlHttpTransport>();
    return _transport.get();
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    if (_transport) {
        _transport->shutdown();
        // Completions already posted run first (queue order); these find nothing left to do
        // for those, and fail the rest.
        for (const auto& [id, request] : _core->pending)
            failLater(id, "transport replaced");
    }
    _transport = std::move(transport);
}

std::size_t HttpClient::pendingCount() const {
    return _core->pending.size();
}

void HttpClient::failLater(std::uint64_t id, const std::string& error) {
    HttpTransferResult result;
    result.error = error;
    std::weak_ptr<Core> core = _core;
    runOnEngineThread([core, id, result]() mutable { deliver(core, id, std::move(result)); });
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        log(LogLevel::Warning, "http", "send: null request ignored");
        return;
    }
    std::uint64_t id = ++_core->lastId;
    _core->pending.emplace(id, RefPtr<HttpRequest>(request));

    const char* method = methodName(request->getRequestType());
    if (!method) {
        failLater(id, "unknown request type");
        return;
    }
    if (!isSupportedUrl(request->getUrl())) {
        log(LogLevel::Warning, "http", "refused URL (only http and https): " + request->getUrl());
        failLater(id, "unsupported URL (only http and https)");
        return;
    }

    HttpTransfer transfer;
    transfer.url = request->getUrl();
    transfer.method = method;
    transfer.headers = request->getHeaders();
    transfer.body = request->getRequestData();
    transfer.tag = request->getTag();
    transfer.connectTimeoutSeconds = _connectTimeout;
    transfer.readTimeoutSeconds = _readTimeout;

    std::weak_ptr<Core> core = _core;
    getTransport()->start(std::move(transfer), [core, id](HttpTransferResult result) {
        runOnEngineThread(
            [core, id, result = std::move(result)]() mutable { deliver(core, id, std::move(result)); });
    });
}

void HttpClient::deliver(const std::weak_ptr<Core>& weakCore, std::uint64_t id, HttpTransferResult result) {
    std::shared_ptr<Core> core = weakCore.lock();
    if (!core) return;
    auto it = core->pending.find(id);
    if (it == core->pending.end()) return;
    RefPtr<HttpRequest> request = std::move(it->second);
    core->pending.erase(it);

    RefPtr<HttpResponse> response;
    {
        auto* raw = new HttpResponse(request.get());
        response = raw;
        raw->release(); // the RefPtr holds the only reference
    }
    bool ok = result.completed && result.status >= 200 && result.status < 300;
    response->setSucceed(ok);
    response->setResponseCode(result.status);
    response->setResponseData(std::move(result.body));
    if (!ok && result.error.empty()) {
        result.error = result.completed ? "HTTP status " + std::to_string(result.status) : "transfer failed";
    }
    response->setErrorBuffer(ok ? std::string() : result.error);
    HttpRequest::ResponseCallback callback = request->getResponseCallback();
    if (callback) callback(getInstance(), response.get());
}

} // namespace engine
