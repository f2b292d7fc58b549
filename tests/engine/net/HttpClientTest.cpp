// HttpClient over libcurl against a real server on 127.0.0.1 started by the test: responses
// arrive on the engine thread (the test thread, which drives the queue), one per request;
// status and body kept for errors; timeouts, refused URLs and oversized bodies fail cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "LocalHttpServer.h"
#include "net/CurlHttpTransport.h"
#include "net/HttpClient.h"
#include "sched/EngineThread.h"

using namespace engine;

namespace {

// Written by the callback and read by the test on the same thread, so it needs no lock. The status
// default of -1 differs from the 0 reported when no HTTP response came.
struct Seen {
    int calls = 0;
    bool succeeded = false;
    long status = -1;
    std::string body, error, tag, url;
    std::thread::id thread;
};

// Runs engine-thread turns until `done` holds or `seconds` pass.
bool pumpUntil(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds returns true without
    // running a turn.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        EngineThreadQueue::getInstance()->runOneTurn();
        // Gives the transfer and server threads time to work instead of spinning on the queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The returned request carries the creator's reference, which the caller must release after send.
// seen is captured as a raw pointer and must outlive the callback.
HttpRequest* makeRequest(const std::string& url, HttpRequest::Type type, const std::string& tag, Seen* seen) {
    auto* r = new HttpRequest();
    r->setUrl(url);
    r->setRequestType(type);
    r->setTag(tag);
    r->setResponseCallback([seen](HttpClient* client, HttpResponse* response) {
        EXPECT_EQ(client, HttpClient::getInstance());
        ++seen->calls;
        seen->succeeded = response->isSucceed();
        seen->status = response->getResponseCode();
        seen->body = response->getResponseDataString();
        seen->error = response->getErrorBuffer();
        seen->tag = response->getHttpRequest()->getTag();
        seen->url = response->getHttpRequest()->getUrl();
        seen->thread = std::this_thread::get_id();
    });
    return r;
}

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // listening server.
        ASSERT_TRUE(_server.ok());
        EngineThreadQueue::resetForTests();
        HttpClient::destroyInstance();
        HttpClient::getInstance()->setTimeoutForConnect(5);
        HttpClient::getInstance()->setTimeoutForRead(10);
    }
    void TearDown() override {
        // The client goes first, while the server its transfers talk to still exists. The queue is
        // reset last, so results posted up to then cannot leak into the next test.
        HttpClient::destroyInstance();
        _server.stop();
        EngineThreadQueue::resetForTests();
    }
    // Sends and drops the caller's reference at once, as the game does.
    void sendAndRelease(HttpRequest* r) {
        HttpClient::getInstance()->send(r);
        r->release();
    }
    // gtest builds a new fixture for each test, so every test starts with its own server and an
    // empty request log.
    LocalHttpServer _server;
};

TEST_F(HttpClientTest, GetIsDeliveredOnTheEngineThreadOnce) {
    Seen seen;
    HttpRequest* r = makeRequest(_server.url("/hello"), HttpRequest::Type::GET, "greeting", &seen);
    HttpClient::getInstance()->send(r);
    EXPECT_EQ(r->getReferenceCount(), 2u); // the client holds it until the callback ran
    r->release();

    // The result is handed over through the queue: nothing is called before a turn runs.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for the finished transfer to show up in the queue without running a turn. Using
    // pumpUntil here would run the callback and hide whether delivery really waits for a turn.
    while (EngineThreadQueue::getInstance()->size() == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(seen.calls, 0);
    ASSERT_TRUE(pumpUntil([&] { return seen.calls > 0; }, 10));
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
    EXPECT_TRUE(seen.succeeded);
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.body, "hello world");
    EXPECT_EQ(seen.error, "");
    EXPECT_EQ(seen.tag, "greeting");
    EXPECT_EQ(seen.url, _server.url("/hello"));
    // Extra turns after the first callback would bring out a duplicate delivery.
    for (int i = 0; i < 20; ++i)
        EngineThreadQueue::getInstance()->runOneTurn();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
    ASSERT_EQ(_server.seen().size(), 1u);
    EXPECT_EQ(_server.seen()[0].method, "GET");
}

// An HTTP error counts as failure, but the response did arrive, so status and body are kept.
// Failures without a response report status 0 instead.
TEST_F(HttpClientTest, NotFoundFailsButKeepsStatusAndBody) {
    Seen seen;
    sendAndRelease(makeRequest(_server.url("/missing"), HttpRequest::Type::GET, "t", &seen));
    ASSERT_TRUE(pumpUntil([&] { return seen.calls > 0; }, 10));
    EXPECT_FALSE(seen.succeeded);
    EXPECT_EQ(seen.status, 404);
    EXPECT_EQ(seen.body, "no such page");
    EXPECT_NE(seen.error, "");
}

TEST_F(HttpClientTest, PostCarriesBodyAndHeaders) {
    Seen seen;
    HttpRequest* r = makeRequest(_server.url("/echo"), HttpRequest::Type::POST, "post", &seen);
    const char body[] = "a=1&b=\0two"; // binary safe: the NUL travels too
    // sizeof counts the terminating NUL, so the array is 11 bytes and 10 are sent: six before the
    // embedded NUL, the NUL itself and "two". Measuring it as a C string would stop at six.
    r->setRequestData(body, sizeof body - 1);
    // The second value holds a line break that, sent as is, would become a header line of its own.
    // The check on the server's log below looks for exactly that line.
    r->setHeaders({"X-Test: abc", "X-Bad: x\r\nInjected: yes"});
    sendAndRelease(r);
    ASSERT_TRUE(pumpUntil([&] { return seen.calls > 0; }, 10));
    EXPECT_TRUE(seen.succeeded);
    // The echo page replies with the method, the X-Test value and the body. The expected string is
    // built with an explicit length so that it keeps the NUL as well.
    EXPECT_EQ(seen.body, std::string("POST\nabc\n") + std::string(body, sizeof body - 1));
    ASSERT_EQ(_server.seen().size(), 1u);
    EXPECT_EQ(_server.seen()[0].headers.count("injected"), 0u);
}

TEST_F(HttpClientTest, SilentServerEndsWithATimeout) {
    // Overrides the 10 seconds from SetUp, so the timeout falls well inside the 15 seconds allowed
    // for pumping.
    HttpClient::getInstance()->setTimeoutForRead(1);
    Seen seen;
    auto started = std::chrono::steady_clock::now();
    sendAndRelease(makeRequest(_server.url("/stall"), HttpRequest::Type::GET, "slow", &seen));
    ASSERT_TRUE(pumpUntil([&] { return seen.calls > 0; }, 15));
    EXPECT_FALSE(seen.succeeded);
    EXPECT_EQ(seen.status, 0);
    EXPECT_NE(seen.error, "");
    EXPECT_EQ(seen.tag, "slow");
    // The lower bound shows that the request really waited for its timeout and did not fail at
    // once; 900 ms leaves some slack below the full second.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
}

TEST_F(HttpClientTest, SeveralRequestsAreInFlightAtOnce) {
    Seen seen[3];
    for (auto& s : seen)
        sendAndRelease(makeRequest(_server.url("/gate"), HttpRequest::Type::GET, "g", &s));
    // The sum alone could reach 3 through one request answered three times, but then the other
    // bodies would be empty and the loop below would fail.
    ASSERT_TRUE(pumpUntil([&] { return seen[0].calls + seen[1].calls + seen[2].calls == 3; }, 15));
    for (auto& s : seen)
        EXPECT_EQ(s.body, "together");
}

TEST_F(HttpClientTest, RefusedConnectionFails) {
    // A second server supplies a port that was just in use, while the fixture's own server stays
    // up. The URL is taken before stop, while the port is still open.
    LocalHttpServer closed;
    ASSERT_TRUE(closed.ok());
    std::string url = closed.url("/hello");
    closed.stop(); // the port is closed now
    Seen seen;
    sendAndRelease(makeRequest(url, HttpRequest::Type::GET, "x", &seen));
    ASSERT_TRUE(pumpUntil([&] { return seen.calls > 0; }, 10));
    EXPECT_FALSE(seen.succeeded);
    EXPECT_EQ(seen.status, 0);
    EXPECT_NE(seen.error, "");
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsAreSent) {
    const std::string port = std::to_string(_server.port());
    // Covers other schemes, an empty string, a URL with no host and an address with no scheme.
    for (const std::string& url : {"ftp://127.0.0.1:" + port + "/hello", std::string("file:///etc/hostname"),
                                   std::string(""), std::string("http://"), "127.0.0.1:" + port + "/hello",
                                   "gopher://127.0.0.1:" + port + "/", std::string("dict://127.0.0.1/")}) {
        Seen seen;
        sendAndRelease(makeRequest(url, HttpRequest::Type::GET, "refused", &seen));
        // Even a URL refused on sight is reported through the queue, so callers never get a
        // callback while still inside send.
        EXPECT_EQ(seen.calls, 0) << "callbacks never run inside send: " << url;
        ASSERT_TRUE(pumpUntil([&] { return seen.calls > 0; }, 5)) << url;
        EXPECT_FALSE(seen.succeeded) << url;
        EXPECT_NE(seen.error, "") << url;
        EXPECT_EQ(seen.tag, "refused");
    }
    // Several of the refused URLs point at this server's live port, so an empty log shows that no
    // request was made for them.
    EXPECT_TRUE(_server.seen().empty());
}

TEST(HttpUrlTest, SupportedSchemes) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (Case c : {Case{"http://a", true}, Case{"https://a/b?c", true}, Case{"HTTPS://A", true},
                   Case{"http:/a", false}, Case{"https://", false}, Case{"http:///x", false},
                   Case{"ftp://a", false}, Case{"httpx://a", false}, Case{"", false}}) {
        EXPECT_EQ(HttpClient::isSupportedUrl(c.url), c.ok) << c.url;
    }
}

TEST_F(HttpClientTest, OversizedBodyFails) {
    // Installed before the send, so the request runs under this transport's limits.
    HttpClient::getInstance()->setTransport(std::make_unique<CurlHttpTransport>(1, 1024));
    Seen seen;
    sendAndRelease(makeRequest(_server.url("/big"), HttpRequest::Type::GET, "big", &seen));
    ASSERT_TRUE(pumpUntil([&] { return seen.calls > 0; }, 10));
    EXPECT_FALSE(seen.succeeded);
    // Matching the message tells the size limit apart from other failures such as a timeout.
    EXPECT_NE(seen.error.find("larger"), std::string::npos) << seen.error;
}

TEST_F(HttpClientTest, DestroyWhileATransferRunsIsSafe) {
    Seen seen;
    sendAndRelease(makeRequest(_server.url("/stall"), HttpRequest::Type::GET, "gone", &seen));
    // Waits until the server has logged the request, so the client is destroyed during a transfer
    // and not before it starts.
    ASSERT_TRUE(pumpUntil([&] { return !_server.seen().empty(); }, 10));
    HttpClient::destroyInstance();
    // Turns run after the client is gone would execute any result still queued. The callback must
    // stay silent, as its request was dropped with the client.
    for (int i = 0; i < 10; ++i)
        EngineThreadQueue::getInstance()->runOneTurn();
    EXPECT_EQ(seen.calls, 0);
}

} // namespace
