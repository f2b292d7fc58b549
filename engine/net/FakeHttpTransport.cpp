// Scripted HTTP answers counted in engine-thread turns.
#include "net/FakeHttpTransport.h"

#include <functional>

#include "sched/EngineThread.h"

namespace engine {

namespace {

// Waits `turns` queue turns, then completes (unless the transport was shut down meanwhile).
void completeAfter(std::weak_ptr<bool> alive, int turns, HttpTransferResult result,
                   HttpTransport::Completion done) {
    runOnEngineThread([alive, turns, result = std::move(result), done = std::move(done)]() mutable {
        if (alive.expired()) return;
        if (turns > 0) {
            completeAfter(alive, turns - 1, std::move(result), std::move(done));
            return;
        }
        if (done) done(std::move(result));
    });
}

} // namespace

FakeHttpTransport::FakeHttpTransport() : _alive(std::make_shared<bool>(true)) {}
FakeHttpTransport::~FakeHttpTransport() {
    shutdown();
}

void FakeHttpTransport::shutdown() {
    _alive.reset();
}

void FakeHttpTransport::script(const std::string& url, FakeHttpAnswer answer) {
    _answers[url].push_back(std::move(answer));
}

void FakeHttpTransport::start(HttpTransfer transfer, Completion done) {
    if (!_alive) return;
    _requests.push_back(transfer);
    FakeHttpAnswer answer;
    auto it = _answers.find(transfer.url);
    if (it == _answers.end() || it->second.empty()) {
        answer.fail = true;
        answer.error = "no scripted answer for " + transfer.url;
    } else {
        answer = it->second.front();
        if (it->second.size() > 1) it->second.erase(it->second.begin());
    }
    if (answer.neverAnswers) return;
    HttpTransferResult result;
    if (answer.fail) {
        result.error = answer.error;
    } else {
        result.completed = true;
        result.status = answer.status;
        result.body.assign(answer.body.begin(), answer.body.end());
    }
    // The client posts its callback when the completion is made, so with no delay the
    // completion happens right here and the callback runs on the first turn after send.
    if (answer.delayTurns <= 0) {
        if (done) done(std::move(result));
        return;
    }
    completeAfter(_alive, answer.delayTurns - 1, std::move(result), std::move(done));
}

} // namespace engine
