// HttpClient over the scripted fake transport: answers per URL, delays counted in engine-thread
// turns, failures, requests that never answer, the request log, and transport replacement.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/FakeHttpTransport.h"
#include "net/HttpClient.h"
#include "sched/EngineThread.h"

using namespace engine;

namespace {

// The defaults mean that no callback ran. A failed request still sets turn and leaves status at 0,
// so turn == -1 is the one sign of a request that got no answer.
struct Answer {
    int turn = -1; // the queue turn (1-based) on which the callback ran
    bool succeeded = false;
    long status = -1;
    std::string body, error, tag;
};

class FakeTransportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineThreadQueue::resetForTests();
        HttpClient::destroyInstance();
        auto fake = std::make_unique<FakeHttpTransport>();
        // Ownership moves to the client on the next line, so this raw pointer is only borrowed.
        // Tests that call setTransport again must not use _fake afterwards.
        _fake = fake.get();
        HttpClient::getInstance()->setTransport(std::move(fake));
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        EngineThreadQueue::resetForTests();
    }
    void get(const std::string& url, const std::string& tag, Answer* out) {
        auto* r = new HttpRequest();
        r->setUrl(url);
        r->setRequestType(HttpRequest::Type::GET);
        r->setTag(tag);
        // The callback writes through the raw out pointer, so the Answer must stay alive until the
        // callback has run or the client can no longer call it.
        r->setResponseCallback([this, out](HttpClient*, HttpResponse* resp) {
            EXPECT_EQ(out->turn, -1) << "second callback for one request";
            out->turn = _turn;
            out->succeeded = resp->isSucceed();
            out->status = resp->getResponseCode();
            out->body = resp->getResponseDataString();
            out->error = resp->getErrorBuffer();
            out->tag = resp->getHttpRequest()->getTag();
        });
        HttpClient::getInstance()->send(r);
        // Drops the creator's reference straight after send; the client's own reference keeps the
        // request alive until its callback.
        r->release();
    }
    void turns(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the turn runs, so a callback in the first turn records 1. A callback
            // made inside send, before any turn, would record 0.
            ++_turn;
            EngineThreadQueue::getInstance()->runOneTurn();
        }
    }
    FakeHttpTransport* _fake = nullptr;
    int _turn = 0;
};

// An answer arrives on turn delay + 1: delay 0 lands on turn 1, delay 1 on turn 2 and delay 3 on
// turn 4. A 500 keeps its status and body yet counts as failed, while a broken link reports status
// 0.
TEST_F(FakeTransportTest, ScriptedAnswersArriveAfterTheirDelay) {
    struct Case {
        const char* url;
        FakeHttpAnswer answer;
        int turn;
        bool succeeded;
        long status;
        const char* body;
    };
    std::vector<Case> cases = {
        {"http://h/ok", {200, "fine", 0}, 1, true, 200, "fine"},
        {"http://h/later", {201, "made", 3}, 4, true, 201, "made"},
        {"http://h/server-error", {500, "oops", 1}, 2, false, 500, "oops"},
        {"http://h/broken", {0, "", 0, true, "link down"}, 1, false, 0, ""},
    };
    // Sized once, before any address is taken. Growing the vector after get has stored &answers[i]
    // would leave the callbacks with dangling pointers.
    std::vector<Answer> answers(cases.size());
    for (auto& c : cases)
        _fake->script(c.url, c.answer);
    for (std::size_t i = 0; i < cases.size(); ++i)
        get(cases[i].url, cases[i].url, &answers[i]);
    // The latest answer is due on turn 4; the extra turns would expose a second callback.
    turns(6);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(answers[i].turn, cases[i].turn);
        EXPECT_EQ(answers[i].succeeded, cases[i].succeeded);
        EXPECT_EQ(answers[i].status, cases[i].status);
        EXPECT_EQ(answers[i].body, cases[i].body);
        EXPECT_EQ(answers[i].tag, cases[i].url);
        // The error text must be empty on success and filled on failure, including the 500 that
        // did get a response.
        EXPECT_EQ(answers[i].error.empty(), cases[i].succeeded);
    }
    EXPECT_EQ(answers[3].error, "link down");
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

// Two answers serve three requests: the first takes the 503, the second takes v2, and the third
// gets v2 again because the last answer is not used up.
TEST_F(FakeTransportTest, AnswersAreUsedInOrderAndTheLastOneStays) {
    _fake->script("http://h/cfg", {503, "busy"});
    _fake->script("http://h/cfg", {200, "v2"});
    Answer a, b, c;
    get("http://h/cfg", "1", &a);
    get("http://h/cfg", "2", &b);
    get("http://h/cfg", "3", &c);
    turns(2);
    EXPECT_EQ(a.status, 503);
    EXPECT_EQ(b.body, "v2");
    EXPECT_EQ(c.body, "v2");
}

TEST_F(FakeTransportTest, UnscriptedUrlFailsAndRequestsAreLogged) {
    Answer a;
    auto* post = new HttpRequest();
    post->setUrl("http://h/submit");
    post->setRequestType(HttpRequest::Type::POST);
    post->setTag("score");
    post->setRequestData("s=10", 4);
    post->setHeaders({"X-A: 1"});
    // This request has no response callback, so the client must also complete and release it
    // without one.
    HttpClient::getInstance()->send(post);
    // One reference belongs to this test and one to the client.
    EXPECT_EQ(post->getReferenceCount(), 2u);
    get("http://h/nothing", "n", &a);
    turns(2);
    EXPECT_EQ(post->getReferenceCount(), 1u); // the client let go once the callback ran
    post->release();
    EXPECT_FALSE(a.succeeded);
    // The error names the URL, so a test that forgot to script an address can see which one.
    EXPECT_NE(a.error.find("http://h/nothing"), std::string::npos);
    // The log follows send order and includes requests that had no scripted answer.
    const auto& log = _fake->requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].url, "http://h/submit");
    EXPECT_EQ(log[0].tag, "score");
    EXPECT_EQ(std::string(log[0].body.begin(), log[0].body.end()), "s=10");
    EXPECT_EQ(log[0].headers, std::vector<std::string>{"X-A: 1"});
    EXPECT_EQ(log[1].method, "GET");
}

// With delay 2 the slow answer comes on turn 3, so both requests are still pending after turn 1.
// After 51 turns only the silent one is left.
TEST_F(FakeTransportTest, NeverAnsweringKeepsTheRequestUntilTheTransportIsReplaced) {
    FakeHttpAnswer silent;
    silent.neverAnswers = true;
    _fake->script("http://h/void", silent);
    _fake->script("http://h/slow", {200, "late", 2});
    Answer never, slow;
    get("http://h/void", "v", &never);
    get("http://h/slow", "s", &slow);
    turns(1);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 2u);
    turns(50);
    EXPECT_EQ(never.turn, -1);
    EXPECT_EQ(slow.turn, 3);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 1u);

    // Replacing the transport fails the unanswered request through the queue, not inside
    // setTransport: the callback records turn 52, where a direct call would have recorded 51.
    HttpClient::getInstance()->setTransport(std::make_unique<FakeHttpTransport>());
    turns(1);
    EXPECT_EQ(never.turn, 52);
    EXPECT_FALSE(never.succeeded);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(FakeTransportTest, ReplacingTheTransportDropsItsDelayedAnswers) {
    _fake->script("http://h/slow", {200, "late", 3});
    Answer a;
    get("http://h/slow", "s", &a);
    turns(1);
    HttpClient::getInstance()->setTransport(std::make_unique<FakeHttpTransport>());
    // The dropped answer was due on turn 4. Running on to turn 11 passes that point, so a late
    // delivery would trip the second-callback check in get.
    turns(10);
    EXPECT_EQ(a.turn, 2); // one failure, and nothing after it
    EXPECT_FALSE(a.succeeded);
    EXPECT_EQ(a.error, "transport replaced");
}

TEST_F(FakeTransportTest, UnknownMethodAndNullRequestAreHandled) {
    // Nothing is asserted here; the call just has to return and leave the client usable for the
    // request below.
    HttpClient::getInstance()->send(nullptr);
    Answer a;
    auto* r = new HttpRequest(); // type left UNKNOWN
    r->setUrl("http://h/ok");
    r->setResponseCallback([&](HttpClient*, HttpResponse* resp) {
        a.turn = _turn;
        a.succeeded = resp->isSucceed();
    });
    HttpClient::getInstance()->send(r);
    r->release();
    turns(1);
    // The refusal is delivered on a queue turn like any other result, even though the request
    // never reaches the transport's log.
    EXPECT_EQ(a.turn, 1);
    EXPECT_FALSE(a.succeeded);
    EXPECT_TRUE(_fake->requests().empty());
}

} // namespace
