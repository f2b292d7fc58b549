// The online configuration fetch, its cache and the path lookup.
#include "platform/OnlineConfigManager.h"

#include <cstdarg>

#include "base/Log.h"
#include "files/FileUtils.h"
#include "foundation/CommonUtiles.h"
#include "foundation/JsonHelpers.h"
#include "net/HttpClient.h"
#include "platform/PlatformSettings.h"

namespace {
// Downloads one JSON document, keeps it parsed in memory and answers lookups by member path.
// loadData sends the request, and its response callback passes the reply to handleReply, which
// installs the new document or turns to useCache for the copy on disk. Either way _config is
// settled before the caller's callback runs, so the callback can query it at once. Until a
// document or a cached copy has been read, _config is null and lookups give null values.
OnlineConfigManager*& instanceSlot() {
    static OnlineConfigManager* instance = nullptr;
    return instance;
}
std::string& urlOverride() {
    static std::string url;
    return url;
}
} // namespace

OnlineConfigManager* OnlineConfigManager::getInstance() {
    if (!instanceSlot()) instanceSlot() = new OnlineConfigManager();
    return instanceSlot();
}

void OnlineConfigManager::resetForTests() {
    delete instanceSlot();
    instanceSlot() = nullptr;
    urlOverride().clear();
}

std::string OnlineConfigManager::documentUrl() {
    if (!urlOverride().empty()) return urlOverride();
    return onlineConfigHost() + "/zelk2_online_config.json";
}

void OnlineConfigManager::setDocumentUrlForTests(const std::string& url) {
    urlOverride() = url;
}

// The empty test comes first because back() on an empty string is undefined. A writable path of
// "/data/files" and a hash of -123 give "/data/files/-123"; with a trailing slash already there,
// none is added.
std::string OnlineConfigManager::cacheFilePath(const std::string& url) {
    std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir + std::to_string(CommonUtiles::getHashCodeByString(url.c_str()));
}

void OnlineConfigManager::initialize() {
    loadData("", LoadCallback{});
}

void OnlineConfigManager::loadData(const std::string& url, LoadCallback callback) {
    (void)url;
    // Only one request runs at a time. The flag stays set until handleReply clears it, and a call
    // made in between returns without keeping its callback.
    if (_loading) return;
    _loading = true;
    // The address is read once and captured by value, so the request and the cache file name in
    // handleReply come from the same string even if the override changes meanwhile.
    const std::string address = documentUrl();
    auto* request = engine::HttpRequest::create();
    request->setUrl(address);
    request->setRequestType(engine::HttpRequest::Type::GET);
    // The manager is never freed in a real run; tests replace it only after the reply is in.
    request->setResponseCallback([address, callback](engine::HttpClient*, engine::HttpResponse* response) {
        if (!response) return;
        OnlineConfigManager::getInstance()->handleReply(
            response->getResponseCode(), response->getResponseCode() == 200,
            response->getResponseDataString(), response->getErrorBuffer(), address, callback);
    });
    engine::HttpClient::getInstance()->send(request);
}

// Reads and checks the cached text before touching any state: on a false return both _config and
// *text keep their old values.
bool OnlineConfigManager::useCache(const std::string& path, std::string* text) {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) return false;
    const std::string cached = files->getStringFromFile(path);
    Json::Value parsed;
    if (!jsonParse(cached, parsed) || !parsed.isObject()) return false;
    _config = parsed;
    *text = cached;
    return true;
}

void OnlineConfigManager::handleReply(long status, bool completed, const std::string& body,
                                      const std::string& error, const std::string& url,
                                      const LoadCallback& callback) {
    const std::string path = cacheFilePath(url);
    auto* files = engine::FileUtils::getInstance();
    bool ok = false;
    std::string text;
    Json::Value parsed;
    std::string parseError;
    // The document is one JSON object and nothing else; any other reply is no document.
    const bool document = completed && jsonParse(body, parsed, &parseError) && parsed.isObject();
    // A 200 reply with an unusable body is logged here. parseError is empty when the body parsed
    // but was, for instance, an array, hence the fixed wording for that case.
    if (completed && !document) {
        engine::log(engine::LogLevel::Warning, "online-config",
                    "reply from " + url + " is not a configuration document (" +
                        (parseError.empty() ? std::string("not a JSON object") : parseError) +
                        "); the cached copy stays");
    }
    if (document) {
        _config = parsed;
        // The file is rewritten only when the hash of its text differs from the hash of the new
        // body, so an unchanged document costs a read but no write.
        const int h1 = CommonUtiles::getHashCodeByString(body.c_str());
        bool write = true;
        if (files->isFileExist(path)) {
            const std::string cached = files->getStringFromFile(path);
            write = CommonUtiles::getHashCodeByString(cached.c_str()) != h1;
        }
        if (write) files->writeStringToFile(body, path);
        ok = true;
        text = body;
    } else if (useCache(path, &text)) {
        // A failed request, or a reply that is not a JSON object, falls back to the cached copy.
        ok = true;
    } else {
        // With neither document nor cache, the callback's text carries the reason: the transport
        // error if there is one, then the unreadable-body message for a 200 reply, else the
        // status, such as "HTTP status 404".
        text = !error.empty() ? error
               : completed    ? std::string("unreadable configuration document")
                              : "HTTP status " + std::to_string(status);
    }
    // Cleared before the callback, so that the callback may itself start another load.
    _loading = false;
    if (callback) callback(ok, text);
}

// Walks down by pointer and copies just the value it ends on. The path {"interstitial",
// "tutorial"} reads the member "tutorial" of the member "interstitial"; an empty path returns the
// whole configuration.
Json::Value OnlineConfigManager::getJsonForPath(const std::vector<std::string>& path) const {
    const Json::Value* node = &_config;
    for (const std::string& key : path) {
        if (node->isNull()) return Json::Value();
        node = &jsonMember(*node, key);
    }
    return *node;
}

Json::Value OnlineConfigManager::getJsonForKey(const char* key, ...) {
    std::vector<std::string> path;
    va_list args;
    va_start(args, key);
    // The loop stops at the first null pointer, so callers must end the list with one of type
    // const char*; without it va_arg reads past the arguments, which is undefined. A null first
    // key yields the empty path.
    for (const char* k = key; k; k = va_arg(args, const char*))
        path.emplace_back(k);
    va_end(args);
    return getJsonForPath(path);
}
