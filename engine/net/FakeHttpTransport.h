// A scripted transport for tests. Answers are scripted per URL and used in order; the last one
// stays for later requests to that URL. An answer can carry a status and body, a delay in
// engine-thread turns, a transfer failure, or no answer at all. URLs without a script fail
// with "no scripted answer". Every started transfer is logged. Completions are made on the
// engine thread: with delay d the request's callback runs on the (d+1)-th queue turn after send.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/HttpTransport.h"

namespace engine {

struct FakeHttpAnswer {
    long status = 200;
    std::string body;
    int delayTurns = 0; // extra engine-thread turns before the callback
    bool fail = false;  // the transfer fails (no status)
    std::string error = "scripted failure";
    bool neverAnswers = false;
};

class FakeHttpTransport : public HttpTransport {
  public:
    FakeHttpTransport();
    ~FakeHttpTransport() override;

    const char* name() const override { return "fake"; }
    void start(HttpTransfer transfer, Completion done) override;
    // Pending delayed completions are dropped.
    void shutdown() override;

    void script(const std::string& url, FakeHttpAnswer answer);
    const std::vector<HttpTransfer>& requests() const { return _requests; }

  private:
    std::map<std::string, std::vector<FakeHttpAnswer>> _answers;
    std::vector<HttpTransfer> _requests;
    std::shared_ptr<bool> _alive;
};

} // namespace engine
