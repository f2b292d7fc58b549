// The answer to one HttpRequest, handed to its callback on the engine thread. It keeps the
// originating request (retained) so URL and tag are at hand; the body is kept for any status.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "net/HttpRequest.h"

namespace engine {

class HttpResponse : public Ref {
  public:
    explicit HttpResponse(HttpRequest* request) : _request(request) {}

    HttpRequest* getHttpRequest() const { return _request.get(); }
    // The transfer completed and the status is 2xx.
    bool isSucceed() const { return _succeeded; }
    long getResponseCode() const { return _status; }
    // Never null.
    std::vector<char>* getResponseData() { return &_data; }
    const std::vector<char>& getResponseDataRef() const { return _data; }
    std::string getResponseDataString() const { return std::string(_data.begin(), _data.end()); }
    const std::string& getErrorBuffer() const { return _error; }

    void setSucceed(bool succeeded) { _succeeded = succeeded; }
    void setResponseCode(long status) { _status = status; }
    void setResponseData(std::vector<char> data) { _data = std::move(data); }
    void setErrorBuffer(const std::string& error) { _error = error; }

  private:
    RefPtr<HttpRequest> _request;
    bool _succeeded = false;
    long _status = 0;
    std::vector<char> _data;
    std::string _error;
};

} // namespace engine
