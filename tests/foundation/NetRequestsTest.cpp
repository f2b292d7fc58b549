// The network-time request and the development refresh, over the engine's fake HTTP transport.
#include <gtest/gtest.h>

#include <memory>

#include "GameDataFixture.h"
#include "base/Array.h"
#include "foundation/CommonUtiles.h"
#include "net/FakeHttpTransport.h"
#include "net/HttpClient.h"
#include "sched/EngineThread.h"

using savetest::SaveDataTest;

namespace {

class NetRequestsTest : public SaveDataTest {
  protected:
    // The old queue and client are dropped first, so that no request or pending call from another
    // test reaches the new client, which then gets the fake transport before any request is made.
    void SetUp() override {
        SaveDataTest::SetUp();
        engine::EngineThreadQueue::resetForTests();
        engine::HttpClient::destroyInstance();
        auto transport = std::make_unique<engine::FakeHttpTransport>();
        // The raw pointer is taken before the move hands ownership to the client. It becomes
        // invalid once the client is destroyed, so no test may use it after that.
        fake = transport.get();
        engine::HttpClient::getInstance()->setTransport(std::move(transport));
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        engine::EngineThreadQueue::resetForTests();
        SaveDataTest::TearDown();
    }
    // Replies arrive through the engine thread's queue, so a test moves on by running turns by
    // hand and never waits for real time.
    void turns(int n) {
        for (int i = 0; i < n; ++i)
            engine::EngineThreadQueue::getInstance()->runOneTurn();
    }
    // Answers are scripted by their full address, so this must match the request character for
    // character, including the order of the parameters. Trailing slashes are removed because one
    // is added back before the query.
    std::string timeUrl() const {
        std::string base = netTimeServiceUrl();
        while (!base.empty() && base.back() == '/')
            base.pop_back();
        return base + "/?app=life.time&appkey=" + netTimeAppKey() + "&sign=" + netTimeSign() + "&format=json";
    }
    std::string devUrl(const std::string& name) const {
        return "http://" + developmentDataServer() + ":80/gameInfo/" + name;
    }
    engine::FakeHttpTransport* fake = nullptr;
};

TEST_F(NetRequestsTest, NetworkTimeReplies) {
    // A failed request hands the callback a null value. A reply with status 200 but unusable
    // content gives an object with timestamp 0 instead, so callers can tell the two apart.
    struct Case {
        engine::FakeHttpAnswer answer;
        bool nullResult;
        long long timestamp;
    } cases[] = {
        {{200, "{\"success\": \"1\", \"result\": {\"timestamp\": 1700000001}}"}, false, 1700000001},
        {{200, "{\"success\": \"0\", \"result\": {\"timestamp\": 1700000001}}"}, false, 0},
        {{200, "{\"success\": 1, \"result\": {\"timestamp\": 5}}"}, false, 0}, // a number is not the text "1"
        {{200, "not json"}, false, 0},
        {{404, "missing"}, true, 0},
    };
    // Answers to one URL are used in order.
    for (const Case& c : cases)
        fake->script(timeUrl(), c.answer);
    for (const Case& c : cases) {
        auto* owner = engine::Array::create();
        // The test's own reference keeps the owner alive after the request lets go, so that its
        // count can still be read.
        owner->retain();
        const unsigned before = owner->getReferenceCount();
        int calls = 0;
        Json::Value got;
        CommonUtiles::getNetTimestamp([&](const Json::Value& v) { ++calls, got = v; }, owner);
        // The request holds exactly one reference to the owner while it is pending, which keeps
        // the owner alive until the callback has run.
        EXPECT_EQ(owner->getReferenceCount(), before + 1);
        EXPECT_EQ(CommonUtiles::pendingNetTimestampOwners(), 1u);
        turns(3);
        // The callback runs exactly once for every kind of answer, the failed ones included.
        EXPECT_EQ(calls, 1) << c.answer.body;
        EXPECT_EQ(got.isNull(), c.nullResult) << c.answer.body;
        if (!c.nullResult) {
            EXPECT_EQ(got["timestamp"].asLargestInt(), c.timestamp) << c.answer.body;
        }
        EXPECT_EQ(owner->getReferenceCount(), before);
        EXPECT_EQ(CommonUtiles::pendingNetTimestampOwners(), 0u);
        owner->release();
    }
    ASSERT_FALSE(fake->requests().empty());
    EXPECT_EQ(fake->requests().back().url, timeUrl());
}

TEST_F(NetRequestsTest, NetworkTimeOwnerIsLetGoWhenItsRequestIsDroppedUnanswered) {
    // No answer is scripted: the request stays pending until the client goes.
    auto* owner = engine::Array::create();
    owner->retain();
    const unsigned before = owner->getReferenceCount();
    int calls = 0;
    {
        // When this pool ends, the pool's own hold on the request goes. Otherwise the request
        // could outlive the client in the fixture's pool, still holding the owner.
        engine::AutoreleasePool requestPool; // the request is then held by the client alone
        CommonUtiles::getNetTimestamp([&](const Json::Value&) { ++calls; }, owner);
    }
    EXPECT_EQ(owner->getReferenceCount(), before + 1);
    // Destroying the client drops the pending request. The owner is released with it, but the
    // callback is not called.
    engine::HttpClient::destroyInstance();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(owner->getReferenceCount(), before);
    EXPECT_EQ(CommonUtiles::pendingNetTimestampOwners(), 0u);
    owner->release();
}

TEST_F(NetRequestsTest, DevelopmentRefreshWritesOnlyBareFileNames) {
    GameData* data = openFreshSave();
    // Reads the table once before the refresh, so that the last count has to come from loading it
    // again.
    ASSERT_EQ(data->herosInfo()->count(), 26);
    // The list separates names with blanks. Of the five, the two with a path and the save file's
    // own name are refused, which leaves heroInfo.plist and notes.txt.
    fake->script(devUrl("verifyInfo"), {200, "heroInfo.plist ../evil.txt sub/x.json userData.db notes.txt"});
    fake->script(devUrl("heroInfo.plist"), {200, "<plist/>"});
    fake->script(devUrl("notes.txt"), {200, "hello"});
    data->loadDataFromNet();
    turns(6);
    std::vector<std::string> urls;
    for (const auto& r : fake->requests())
        urls.push_back(r.url);
    // The exact list shows that refused names are not even requested, and that the others are
    // fetched in the order they are listed.
    EXPECT_EQ(urls, (std::vector<std::string>{devUrl("verifyInfo"), devUrl("heroInfo.plist"),
                                              devUrl("notes.txt")}));
    EXPECT_EQ(savetest::readBytes(tmp.file("notes.txt")),
              (std::vector<unsigned char>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_TRUE(std::filesystem::exists(tmp.file("heroInfo.plist")));
    // This is where the name with ../ would have landed had it been joined to the data directory.
    EXPECT_FALSE(std::filesystem::exists(tmp.path() + "/../evil.txt"));
    // The save file is never replaced, and the tables load again on their next use.
    EXPECT_NE(data->getDb(), nullptr);
    EXPECT_EQ(data->herosInfo()->count(), 26);
    // An empty name is refused, and a backslash counts as a path separator just like a slash.
    EXPECT_FALSE(GameData::isRefreshableFileName(""));
    EXPECT_FALSE(GameData::isRefreshableFileName("a\\b"));
    EXPECT_TRUE(GameData::isRefreshableFileName("enemyInfo.plist"));
}

} // namespace
