// The test-server request queue.
#include "platform/HttpManager.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "foundation/JsonHelpers.h"
#include "net/HttpClient.h"
#include "net/HttpResponse.h"
#include "platform/PlatformSettings.h"

namespace {
// Queues requests for a test server and limits how many run at once. A unit enters the waiting
// list, moves to the sending list when its HTTP request starts, and leaves after its callback has
// run; each answer also lets the next waiting unit start. The lists hold one reference per unit,
// which moves with it. A singleton owns both lists, and they have no lock, so calls belong on one
// thread.
HttpManager*& instanceSlot() {
    static HttpManager* instance = nullptr;
    return instance;
}

// "name=value" of one parameter: real numbers "%f", integers "%d", anything else as text.
std::string piece(const std::string& name, const Json::Value& value) {
    std::string shown;
    // The exact type is tested because jsoncpp's isInt() also accepts 3.0. So 3.0 becomes
    // "3.000000" and 3 becomes "3".
    if (value.type() == Json::realValue) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%f", value.asDouble());
        shown = buf;
    } else if (value.type() == Json::intValue || value.type() == Json::uintValue) {
        shown = std::to_string(jsonInt(value));
    } else if (value.isString()) {
        shown = value.asString();
    } else {
        // Booleans, null, arrays and objects go out as JSON text. The trailing newline is cut, or
        // it would be sent as "%0A".
        std::string compact = jsonCompact(value);
        if (!compact.empty() && compact.back() == '\n') compact.pop_back();
        shown = compact;
    }
    return HttpManager::percentEncode(name) + "=" + HttpManager::percentEncode(shown);
}

// Gives up the list's reference to each matching unit. The release may destroy the unit, so
// afterwards only the iterator is used, and erase supplies the next one.
void removeIf(std::list<HttpInfoUnit*>& queue, const std::function<bool(HttpInfoUnit*)>& match) {
    for (auto it = queue.begin(); it != queue.end();) {
        if (match(*it)) {
            (*it)->release();
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
}
} // namespace

HttpInfoUnit* HttpInfoUnit::create(const std::string& method, const Json::Value& parameters,
                                   const std::string& tag, engine::Ref* owner, Callback callback,
                                   engine::HttpRequest::Type type) {
    auto* unit = new HttpInfoUnit();
    unit->_method = method;
    unit->_parameters = parameters;
    unit->_tag = tag;
    unit->_owner = owner;
    unit->_callback = std::move(callback);
    unit->_type = type;
    unit->autorelease();
    return unit;
}

HttpManager* HttpManager::getInstance() {
    // The slot is filled on first use and again after resetForTests.
    if (!instanceSlot()) instanceSlot() = new HttpManager();
    return instanceSlot();
}

void HttpManager::resetForTests() {
    if (instanceSlot()) instanceSlot()->release();
    instanceSlot() = nullptr;
}

HttpManager::~HttpManager() {
    for (auto* queue : {&_sending, &_waiting})
        for (HttpInfoUnit* unit : *queue)
            unit->release();
}

std::string HttpManager::percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes are read as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text. A space
    // (0x20) becomes "%20", and the UTF-8 bytes C3 A9 become "%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Only a GET carries its parameters here; other types leave them to requestBody. For method "ping"
// with a = 1 and b = "x y" the URL ends in "/test/ping?a=1&b=x%20y". Names come in jsoncpp's
// sorted order, and the method name is not encoded.
std::string HttpManager::requestUrl(const HttpInfoUnit* unit) {
    std::string url = testServerHost() + "/test/" + unit->getMethod();
    if (unit->getType() != engine::HttpRequest::Type::GET) return url;
    const Json::Value& parameters = unit->getSendData();
    if (!parameters.isObject()) return url;
    bool first = true;
    for (const std::string& name : parameters.getMemberNames()) {
        url += first ? '?' : '&';
        url += piece(name, jsonMember(parameters, name));
        first = false;
    }
    return url;
}

std::string HttpManager::requestBody(const HttpInfoUnit* unit) {
    std::string body;
    const Json::Value& parameters = unit->getSendData();
    if (unit->getType() == engine::HttpRequest::Type::GET || !parameters.isObject()) return body;
    for (const std::string& name : parameters.getMemberNames()) {
        body += '&';
        body += piece(name, jsonMember(parameters, name));
    }
    return body;
}

void HttpManager::send(const std::string& method, const Json::Value& parameters, const std::string& tag,
                       engine::HttpRequest::Type type, engine::Ref* owner, HttpInfoUnit::Callback callback) {
    // Runs before the new unit is queued, as it would otherwise remove that one too. It also keeps
    // tags unique across both lists, which the lookup by tag in responseHandle relies on.
    cancleRequest(tag);
    HttpInfoUnit* unit = HttpInfoUnit::create(method, parameters, tag, owner, std::move(callback), type);
    // This is the queue's own reference; the one from create is autoreleased.
    unit->retain();
    _waiting.push_back(unit);
    if (_sending.size() < kMaxSending) startRequest(unit);
}

// Doesn't check kMaxSending itself, so callers test it first. A unit that isn't waiting is left
// alone, which stops one from being started twice.
void HttpManager::startRequest(HttpInfoUnit* unit) {
    if (!unit) {
        if (_waiting.empty()) return;
        unit = _waiting.front();
    }
    auto it = std::find(_waiting.begin(), _waiting.end(), unit);
    if (it == _waiting.end()) return;
    _waiting.erase(it);
    _sending.push_back(unit); // the queue's reference moves along
    unit->setState(HttpInfoUnit::kSending);

    auto* request = engine::HttpRequest::create();
    request->setUrl(requestUrl(unit));
    request->setRequestType(unit->getType());
    request->setTag(unit->getTag());
    const std::string body = requestBody(unit);
    if (!body.empty()) request->setRequestData(body.data(), body.size());
    request->setResponseCallback([](engine::HttpClient* client, engine::HttpResponse* response) {
        // Looks at the slot instead of calling getInstance, so an answer arriving after a reset
        // doesn't create a new manager.
        if (instanceSlot()) instanceSlot()->responseHandle(client, response);
    });
    // Set before the client gets the request, because responseHandle compares this pointer to
    // recognise the answer.
    unit->_request = engine::RefPtr<engine::HttpRequest>(request);
    engine::HttpClient::getInstance()->send(request);
}

void HttpManager::responseHandle(engine::HttpClient* client, engine::HttpResponse* response) {
    (void)client;
    if (!response || !response->getHttpRequest()) return;
    HttpInfoUnit* unit = getHttpFromSendingQueue(response->getHttpRequest()->getTag());
    if (unit && unit->_request.get() != response->getHttpRequest()) unit = nullptr; // a cancelled request
    if (unit) {
        // The callback may cancel this unit or send again with its tag, which drops the queue's
        // reference. This one keeps the unit alive until the end of the block, and removeIf then
        // simply finds nothing.
        engine::RefPtr<HttpInfoUnit> keep(unit);
        unit->setState(HttpInfoUnit::kAnswered);
        unit->_succeeded = response->isSucceed();
        if (unit->_succeeded) unit->_responseText = response->getResponseDataString();
        unit->_responseCode = response->getResponseCode();
        if (unit->_callback) unit->_callback(unit);
        unit->_request = nullptr;
        removeIf(_sending, [unit](HttpInfoUnit* u) { return u == unit; });
    }
    // At most five in flight, also when a late answer to a cancelled request comes in.
    if (_sending.size() < kMaxSending) startRequest(nullptr);
}

// Removes units without running their callbacks. The HTTP request itself is not stopped;
// responseHandle ignores its answer, as no unit matches.
void HttpManager::cancleRequest(const std::string& tag) {
    auto match = [&tag](HttpInfoUnit* u) { return u->getTag() == tag; };
    removeIf(_sending, match);
    removeIf(_waiting, match);
}

// Owners are compared by address only and are not retained, so an owner whose callback uses it
// must cancel before it is destroyed. A null owner matches the units that were created without
// one.
void HttpManager::cancelRequest(engine::Ref* owner) {
    auto match = [owner](HttpInfoUnit* u) { return u->getOwner() == owner; };
    removeIf(_sending, match);
    removeIf(_waiting, match);
}

HttpInfoUnit* HttpManager::getHttpFromSendingQueue(const std::string& tag) {
    for (HttpInfoUnit* unit : _sending)
        if (unit->getTag() == tag) return unit;
    return nullptr;
}

// A null response also gives a null value.
Json::Value HttpManager::jasonValue(engine::HttpResponse* response) {
    Json::Value value;
    if (response) jsonParse(response->getResponseDataString(), value);
    return value;
}
