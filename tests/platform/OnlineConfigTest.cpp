// The online configuration fetch against a real HTTP server on 127.0.0.1: good replies, the
// cache fallback, unparsable replies, the single fetch in flight and the version gate.
#include <filesystem>

#include "LocalHttpServer.h"
#include "PlatformTestSupport.h"
#include "foundation/CommonUtiles.h"
#include "foundation/JsonHelpers.h"
#include "platform/PlatformHelper.h"

using namespace platformtest;

namespace {

// The local server, the recorded exit codes and the result of the last callback belong to one test
// each. Exit requests land in `exits` through the hook, so a test can check both the code and how
// often an exit was asked for.
class OnlineConfigTest : public PlatformTest {
  protected:
    // The base set-up runs first because it resets the application and the bridges, and the
    // document URL and the exit hook are then set on that fresh state.
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_TRUE(server.ok());
        OnlineConfigManager::setDocumentUrlForTests(server.url("/zelk2_online_config.json"));
        engine::Application::setExitHook([this](int code) { exits.push_back(code); });
    }
    // The path follows the URL in force at the time of the call, so a test that switches the URL
    // gets a different cache file from then on.
    std::string cachePath() const {
        return OnlineConfigManager::cacheFilePath(OnlineConfigManager::documentUrl());
    }
    void writeCache(const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, cachePath()));
    }
    // Fetches and waits for the callback.
    void load() {
        // Without this reset, a second load in the same test would find the count of the first and
        // return before its own callback had run.
        called = 0;
        OnlineConfigManager::getInstance()->loadData("ignored", [this](bool ok, const std::string text) {
            ++called;
            lastOk = ok;
            lastText = text;
        });
        // A failed ASSERT in a helper leaves only the helper, so after a timeout the test goes on
        // and its own checks run against the previous result.
        ASSERT_TRUE(pumpUntil([this] { return called > 0; }));
    }
    const Json::Value& config() { return OnlineConfigManager::getInstance()->getConfig(); }

    LocalHttpServer server;
    std::vector<int> exits;
    int called = 0;
    bool lastOk = false;
    std::string lastText;
};

const char* const kDoc =
    "{\"google\":{\"min_version\":\"1.0\",\"video\":0},\"interstitial\":{\"loading\":1}}";

} // namespace

TEST_F(OnlineConfigTest, CacheFileIsNamedByTheHashOfTheUrl) {
    const std::string url = OnlineConfigManager::documentUrl();
    // The decimal hash is the whole file name, with no extension.
    EXPECT_EQ(cachePath(), tmp.dir() + std::to_string(CommonUtiles::getHashCodeByString(url.c_str())));
}

TEST_F(OnlineConfigTest, AGoodReplyIsParsedReportedAndCached) {
    server.answer(200, kDoc);
    load();
    EXPECT_TRUE(lastOk);
    EXPECT_EQ(lastText, kDoc);
    EXPECT_EQ(jsonString(OnlineConfigManager::getInstance()->getJsonForKey("google", "min_version", nullptr)),
              "1.0");
    // The trailing nullptr ends the list of keys. "nothing" does not exist under "google", and
    // looking for "deeper" below it still gives a null value instead of failing.
    EXPECT_TRUE(
        OnlineConfigManager::getInstance()->getJsonForKey("google", "nothing", "deeper", nullptr).isNull());
    EXPECT_EQ(readFile(cachePath()), kDoc);
    EXPECT_FALSE(OnlineConfigManager::getInstance()->isLoading());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "GET /zelk2_online_config.json HTTP/1.1");
}

TEST_F(OnlineConfigTest, FailedRequestsFallBackToTheCache) {
    // The body is valid JSON on purpose: the status alone has to make this a failure, so nothing
    // is parsed into the configuration and no cache file appears.
    server.answer(500, "{\"other\":1}");
    load();
    EXPECT_FALSE(lastOk);
    EXPECT_FALSE(lastText.empty());
    EXPECT_TRUE(config().isNull());
    EXPECT_FALSE(std::filesystem::exists(cachePath()));

    writeCache(kDoc);
    // The server still answers 500. This load succeeds only because a cache file now exists, and
    // the text handed to the callback is the cached one, not the body of the error reply.
    load();
    EXPECT_TRUE(lastOk);
    EXPECT_EQ(lastText, kDoc);
    EXPECT_EQ(jsonInt(OnlineConfigManager::getInstance()->getJsonForKey("interstitial", "loading", nullptr)),
              1);
    EXPECT_EQ(readFile(cachePath()), kDoc);
}

TEST_F(OnlineConfigTest, AnUnreachableServerFallsBackToTheCache) {
    // The URL must change before writeCache(), because cachePath() hashes the current one. In the
    // other order the file would belong to the address of the local server and the load would find
    // no cache.
    OnlineConfigManager::setDocumentUrlForTests("http://127.0.0.1:1/zelk2_online_config.json");
    writeCache(kDoc); // the cache of that address
    load();
    EXPECT_TRUE(lastOk);
    EXPECT_EQ(lastText, kDoc);
}

TEST_F(OnlineConfigTest, AnUnparsableReplyCountsAsAFailedRequest) {
    // A document followed by anything (a proxy's banner, text after a NUL) is no document either.
    const std::string withBanner = "{\"other\":1}\n<html><!-- served by proxy --></html>";
    // The NUL is appended as a char because a std::string built from a literal ends at the first
    // NUL, which would drop the text that this case is about.
    const std::string afterNul = std::string("{\"other\":1}") + '\0' + "<html>";
    // The replies fail in different ways: a cut-off object, valid JSON whose top level is an array
    // or a number, and a complete object with something behind it. With no cache file, each must
    // end as a failed load that leaves nothing on disk.
    for (const std::string& reply : {std::string("{\"google\": "), std::string("[1,2]"), std::string("5"), withBanner,
                                     afterNul, std::string("")}) {
        SCOPED_TRACE(reply);
        // Each round starts from a manager without a document, so the null check below cannot be
        // met or spoiled by an earlier reply. The URL is set after the reset, so that the request
        // and cachePath() both use the address of the server.
        OnlineConfigManager::resetForTests();
        OnlineConfigManager::setDocumentUrlForTests(server.url("/zelk2_online_config.json"));
        server.answer(200, reply);
        load();
        EXPECT_FALSE(lastOk);
        EXPECT_TRUE(config().isNull());
        EXPECT_FALSE(std::filesystem::exists(cachePath()));
    }

    // The cache is a file, so it outlives the reset of the manager in the next line. The server
    // still gives the last reply of the loop, and the load has to fall back to this file.
    writeCache(kDoc);
    OnlineConfigManager::resetForTests();
    OnlineConfigManager::setDocumentUrlForTests(server.url("/zelk2_online_config.json"));
    load();
    EXPECT_TRUE(lastOk);
    EXPECT_EQ(lastText, kDoc);
    EXPECT_EQ(readFile(cachePath()), kDoc);
    EXPECT_FALSE(OnlineConfigManager::getInstance()->getJsonForKey("google", nullptr).isNull());

    // The cached copy stays when the reply carries a banner.
    OnlineConfigManager::resetForTests();
    OnlineConfigManager::setDocumentUrlForTests(server.url("/zelk2_online_config.json"));
    server.answer(200, withBanner);
    load();
    EXPECT_TRUE(lastOk);
    EXPECT_EQ(lastText, kDoc);
    EXPECT_EQ(readFile(cachePath()), kDoc);
    // The reply begins with a complete object holding "other". Its absence shows that the part
    // before the banner was neither used nor merged into the cached document.
    EXPECT_TRUE(OnlineConfigManager::getInstance()->getJsonForKey("other", nullptr).isNull());
}

TEST_F(OnlineConfigTest, AnUnchangedReplyLeavesTheCacheFileAlone) {
    writeCache(kDoc);
    // Moving the time back by an hour makes any rewrite visible. A rewrite with the same bytes
    // right after writeCache() could otherwise leave a time too close to the old one to tell
    // apart.
    const auto old = std::filesystem::last_write_time(cachePath()) - std::chrono::hours(1);
    std::filesystem::last_write_time(cachePath(), old);
    server.answer(200, kDoc);
    load();
    EXPECT_TRUE(lastOk);
    EXPECT_EQ(std::filesystem::last_write_time(cachePath()), old);

    // The counterpart: a reply with different text does replace the file. The new document also
    // replaces the old one in memory as a whole, so "google" is gone afterwards.
    server.answer(200, "{\"video\":{\"shop\":1}}");
    OnlineConfigManager::resetForTests();
    OnlineConfigManager::setDocumentUrlForTests(server.url("/zelk2_online_config.json"));
    load();
    EXPECT_EQ(readFile(cachePath()), "{\"video\":{\"shop\":1}}");
    EXPECT_TRUE(OnlineConfigManager::getInstance()->getJsonForKey("google", nullptr).isNull());
}

TEST_F(OnlineConfigTest, ASecondLoadWhileOneRunsIsIgnored) {
    server.answer(200, kDoc);
    int second = 0;
    // loadData() is called directly because load() would wait for the callback. No engine-thread
    // turn runs before the second call, so the first fetch is still under way when it arrives.
    OnlineConfigManager::getInstance()->loadData("", [this](bool, const std::string) { ++called; });
    EXPECT_TRUE(OnlineConfigManager::getInstance()->isLoading());
    OnlineConfigManager::getInstance()->loadData("", [&](bool, const std::string) { ++second; });
    ASSERT_TRUE(pumpUntil([this] { return called > 0; }));
    // If the second callback had merely been queued behind the first, these turns would run it.
    // That `second` stays 0 shows that the call was dropped together with its callback.
    drain();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(OnlineConfigTest, TheVersionGateComparesVersionsAsText) {
    // `exits` says whether the gate must ask for an exit, which happens when min_version is
    // greater than the application version in a character by character comparison.
    struct Case {
        const char* document;
        const char* appVersion;
        bool exits;
    };
    // "1.10" against "1.9" is decided at the third character, where '1' is below '9', so there is
    // no exit. "9" against "10.0" is decided at the first, where '9' is above '1', so it exits.
    // "1.2.1" exceeds its own prefix "1.2", while equal versions pass. An entry for another store,
    // a missing min_version or an unparsable reply closes nothing.
    const Case cases[] = {
        {"{\"google\":{\"min_version\":\"1.10\"}}", "1.9", false},
        {"{\"google\":{\"min_version\":\"1.2.1\"}}", "1.2", true},
        {"{\"google\":{\"min_version\":\"1.0\"}}", "1.0", false},
        {"{\"google\":{\"min_version\":\"9\"}}", "10.0", true},
        {"{\"amazon\":{\"min_version\":\"9\"}}", "1.0", false},
        {"{\"google\":{\"video\":1}}", "1.0", false},
        {"not json", "1.0", false},
    };
    // The store id selects the section of the document that the gate reads, which is why the
    // "amazon" row has no effect.
    scriptStore("google");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " vs " + c.appVersion);
        exits.clear();
        OnlineConfigManager::resetForTests();
        OnlineConfigManager::setDocumentUrlForTests(server.url("/zelk2_online_config.json"));
        engine::Device::setAppVersion(c.appVersion);
        server.answer(200, c.document);
        PlatformHelper::initialize();
        // initialize() offers no callback to wait for, so the loading flag is polled. The check
        // below follows without further turns and so relies on the gate having run by then.
        ASSERT_TRUE(pumpUntil([] { return !OnlineConfigManager::getInstance()->isLoading(); }));
        EXPECT_EQ(exits, c.exits ? std::vector<int>{0} : std::vector<int>{});
        // A good reply is cached under the same URL. If the file stayed, the unparsable last row
        // would be answered from the document of the row before it.
        std::filesystem::remove(cachePath());
    }
}

// The request fails with 404, so the document can only come from the cache. Its "2.0" is above the
// application's "1.0", and the exit is asked for once, with code 0.
TEST_F(OnlineConfigTest, ACachedDocumentAppliesTheGateToo) {
    scriptStore("google");
    engine::Device::setAppVersion("1.0");
    writeCache("{\"google\":{\"min_version\":\"2.0\"}}");
    server.answer(404, "");
    PlatformHelper::initialize();
    ASSERT_TRUE(pumpUntil([] { return !OnlineConfigManager::getInstance()->isLoading(); }));
    EXPECT_EQ(exits, std::vector<int>{0});
}
