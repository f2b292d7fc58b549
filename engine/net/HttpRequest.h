// An HTTP request as the game builds it: URL, method, tag, headers, body and the function that
// receives the response. Reference counted: the client retains it from send until its
// callback has run, so callers may release theirs right after sending.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
  public:
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;
    // Autoreleased.
    static HttpRequest* create();

    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setRequestData(const char* data, std::size_t size);
    const std::vector<char>& getRequestData() const { return _data; }
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    void setResponseCallback(ResponseCallback callback) { _callback = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return _callback; }

  private:
    std::string _url;
    Type _type = Type::UNKNOWN;
    std::string _tag;
    std::vector<char> _data;
    std::vector<std::string> _headers;
    ResponseCallback _callback;
};

} // namespace engine
