// OnlineConfigManager: fetches the online configuration document once per start through the
// engine's HTTP client, keeps the parsed document, caches the text in the writable directory
// and falls back to the cached copy when the fetch fails or its reply is not a JSON object.
// Engine thread only. A singleton created on first use.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <json/json.h>

class OnlineConfigManager {
  public:
    using LoadCallback = std::function<void(bool ok, const std::string text)>;

    static OnlineConfigManager* getInstance();
    // Test-only: deletes the singleton and restores the built-in document address.
    static void resetForTests();

    // Starts the fetch unless one is under way (then the callback is never called for this
    // call). `url` is not used: the request always goes to the document's fixed address.
    void loadData(const std::string& url, LoadCallback callback);
    // Fetches with an empty callback.
    void initialize();

    // The value at the path of member names, ended by a null pointer; a null value when the
    // configuration is null or a member on the way is missing.
    Json::Value getJsonForKey(const char* key, ...);
    Json::Value getJsonForPath(const std::vector<std::string>& path) const;

    const Json::Value& getConfig() const { return _config; }
    bool isLoading() const { return _loading; }

    // The document's address: the configured host followed by "/zelk2_online_config.json".
    static std::string documentUrl();
    // The cache file of a request URL: writable path, "/", the signed decimal hash of the URL.
    static std::string cacheFilePath(const std::string& url);
    // Test-only: sends the request to another address (a local test server).
    static void setDocumentUrlForTests(const std::string& url);

  private:
    OnlineConfigManager() = default;
    void handleReply(long status, bool completed, const std::string& body, const std::string& error,
                     const std::string& url, const LoadCallback& callback);
    // Reads the cache into the configuration; false when there is no readable, parsable cache.
    bool useCache(const std::string& path, std::string* text);

    Json::Value _config;
    bool _loading = false;
};
