// Scripted HTTP answers for the fuzz targets: the first input byte picks how the exchange ends
// (a status, or a failed transfer), the rest is the body. Each input gets a fresh fake
// transport, so an answer never leaks into the next input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "net/FakeHttpTransport.h"
#include "net/HttpClient.h"

namespace fuzzsupport {

inline engine::FakeHttpAnswer answerFor(uint8_t selector, std::string body) {
    static const long kStatuses[] = {200, 200, 200, 201, 204, 301, 304, 400, 404, 500, 503, 0};
    engine::FakeHttpAnswer answer;
    answer.status = kStatuses[selector % (sizeof kStatuses / sizeof kStatuses[0])];
    answer.fail = answer.status == 0;
    answer.body = std::move(body);
    return answer;
}

// Installs a new fake transport answering every URL in `urls` with `answer`.
inline engine::FakeHttpTransport* scriptAnswers(const std::vector<std::string>& urls,
                                                const engine::FakeHttpAnswer& answer) {
    auto transport = std::make_unique<engine::FakeHttpTransport>();
    for (const std::string& url : urls)
        transport->script(url, answer);
    engine::FakeHttpTransport* fake = transport.get();
    engine::HttpClient::getInstance()->setTransport(std::move(transport));
    return fake;
}

} // namespace fuzzsupport
