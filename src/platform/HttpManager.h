// HttpManager: a queued HTTP client for the test server. Each request (HttpInfoUnit) carries a
// method name (the last part of the URL), JSON parameters sent as percent-encoded query or
// body pieces, and a tag; at most five requests are in flight, the rest wait in order. The
// answer goes to the unit's callback on the engine thread. Nothing in the game sends through it.
#pragma once

#include <functional>
#include <list>
#include <string>

#include <json/json.h>

#include "base/Ref.h"
#include "net/HttpRequest.h"

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

class HttpInfoUnit : public engine::Ref {
  public:
    enum HttpState { kWaiting = 0, kSending = 1, kAnswered = 2 };
    using Callback = std::function<void(HttpInfoUnit*)>;

    static HttpInfoUnit* create(const std::string& method, const Json::Value& parameters,
                                const std::string& tag, engine::Ref* owner, Callback callback,
                                engine::HttpRequest::Type type);

    HttpState getState() const { return _state; }
    void setState(HttpState state) { _state = state; }
    engine::HttpRequest::Type getType() const { return _type; }
    void setType(engine::HttpRequest::Type type) { _type = type; }
    const std::string& getTag() const { return _tag; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getMethod() const { return _method; }
    void setMethod(const std::string& method) { _method = method; }
    const Json::Value& getSendData() const { return _parameters; }
    void setSendData(const Json::Value& parameters) { _parameters = parameters; }

    engine::Ref* getOwner() const { return _owner; }
    bool isSucceed() const { return _succeeded; }
    const std::string& getResponseText() const { return _responseText; }
    long getResponseCode() const { return _responseCode; }

  private:
    friend class HttpManager;
    std::string _method;
    Json::Value _parameters{Json::objectValue};
    std::string _tag;
    HttpState _state = kWaiting;
    engine::Ref* _owner = nullptr; // not retained
    Callback _callback;
    bool _succeeded = false;
    std::string _responseText;
    long _responseCode = 0;
    engine::HttpRequest::Type _type = engine::HttpRequest::Type::GET;
    // The request in flight: an answer belongs to this unit only when it answers this request,
    // so a late answer to a cancelled request never reaches a newer unit of the same tag.
    engine::RefPtr<engine::HttpRequest> _request;
};

class HttpManager : public engine::Ref {
  public:
    static constexpr std::size_t kMaxSending = 5;

    static HttpManager* getInstance();
    // Test-only: drops both queues and deletes the singleton.
    static void resetForTests();
    ~HttpManager() override;

    // Cancels requests with the same tag, queues a new one and starts it when fewer than five send.
    void send(const std::string& method, const Json::Value& parameters, const std::string& tag,
              engine::HttpRequest::Type type, engine::Ref* owner, HttpInfoUnit::Callback callback);
    // Starts the unit (null: the first waiting one; nothing when none waits).
    void startRequest(HttpInfoUnit* unit);
    void responseHandle(engine::HttpClient* client, engine::HttpResponse* response);
    void cancleRequest(const std::string& tag);
    void cancelRequest(engine::Ref* owner);
    HttpInfoUnit* getHttpFromSendingQueue(const std::string& tag);
    // The response body parsed as JSON (null when it does not parse).
    static Json::Value jasonValue(engine::HttpResponse* response);

    // The URL and the body a unit is sent with.
    static std::string requestUrl(const HttpInfoUnit* unit);
    static std::string requestBody(const HttpInfoUnit* unit);
    // Percent-encodes everything except unreserved characters.
    static std::string percentEncode(const std::string& text);

    std::size_t sendingCount() const { return _sending.size(); }
    std::size_t waitingCount() const { return _waiting.size(); }

  private:
    HttpManager() = default;
    std::list<HttpInfoUnit*> _sending;
    std::list<HttpInfoUnit*> _waiting;
};
