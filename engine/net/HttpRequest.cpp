// HttpRequest factory and body setter.
#include "net/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

void HttpRequest::setRequestData(const char* data, std::size_t size) {
    if (!data) size = 0;
    _data.assign(data, data + size);
}

} // namespace engine
