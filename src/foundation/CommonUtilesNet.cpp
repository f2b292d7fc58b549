// CommonUtiles: HTTP requests and the network-time request with its owner list.
#include <algorithm>
#include <memory>
#include <vector>

#include <json/json.h>

#include "base/Ref.h"
#include "foundation/BuildSettings.h"
#include "foundation/CommonUtiles.h"
#include "foundation/JsonHelpers.h"
#include "net/HttpClient.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace {

// Owners of pending network-time requests (retained), in request order.
std::vector<engine::Ref*>& owners() {
    static std::vector<engine::Ref*> list;
    return list;
}

engine::HttpRequest::Type requestType(const std::string& type) {
    if (type == "GET") return engine::HttpRequest::Type::GET;
    if (type == "POST") return engine::HttpRequest::Type::POST;
    if (type == "PUT") return engine::HttpRequest::Type::PUT;
    if (type == "DELETE") return engine::HttpRequest::Type::DELETE;
    return engine::HttpRequest::Type::UNKNOWN;
}

} // namespace

void CommonUtiles::sendRequest(const std::string& url, const HttpCallback& callback,
                               const std::string& type) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(requestType(type));
    request->setResponseCallback(callback);
    engine::HttpClient::getInstance()->send(request);
}

namespace {

// Keeps a request's owner retained and listed for as long as the request can still answer: the
// reply's callback lets it go, and so does a request dropped unanswered (its callback is
// destroyed with it), so an owner never outlives both.
class OwnerHold {
  public:
    explicit OwnerHold(engine::Ref* owner) : _owner(owner) {
        if (_owner) {
            _owner->retain();
            owners().push_back(_owner);
        }
    }
    ~OwnerHold() { letGo(); }
    // Releases the owner now (once); the request's copies of the callback share this hold.
    void letGo() {
        if (!_owner) return;
        auto& list = owners();
        auto it = std::find(list.begin(), list.end(), _owner);
        if (it != list.end()) list.erase(it);
        engine::Ref* owner = _owner;
        _owner = nullptr;
        owner->release();
    }
    OwnerHold(const OwnerHold&) = delete;
    OwnerHold& operator=(const OwnerHold&) = delete;

  private:
    engine::Ref* _owner;
};

} // namespace

void CommonUtiles::getNetTimestamp(const std::function<void(const Json::Value&)>& callback,
                                   engine::Ref* owner) {
    auto hold = std::make_shared<OwnerHold>(owner);
    std::string base = netTimeServiceUrl();
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(base + "/?app=life.time&appkey=" + netTimeAppKey() + "&sign=" + netTimeSign() +
                    "&format=json");
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setTag(formatString("timestamp_%ld", getLocalTimestamp()));
    request->setResponseCallback(
        [callback, hold](engine::HttpClient*, engine::HttpResponse* response) {
            if (response) {
                Json::Value result;
                if (response->isSucceed()) {
                    Json::Value body;
                    jsonParse(response->getResponseDataString(), body);
                    result = Json::Value(Json::objectValue);
                    result["timestamp"] = 0;
                    if (jsonString(jsonMember(body, "success")) == "1")
                        result["timestamp"] = jsonMember(jsonMember(body, "result"), "timestamp");
                }
                if (callback) callback(result);
            }
            hold->letGo();
        });
    engine::HttpClient::getInstance()->send(request);
}

std::size_t CommonUtiles::pendingNetTimestampOwners() {
    return owners().size();
}
