// The analytics account and the test-server HTTP client.
#include <algorithm>

#include "PlatformTestSupport.h"
#include "base/Array.h"
#include "foundation/GameTool.h"
#include "net/FakeHttpTransport.h"
#include "platform/JniJson.h"
#include "platform/PlatformSettings.h"
#include "platform/QXAnaylitics.h"

using namespace platformtest;

namespace {
class AnalyticsTest : public PlatformTest {};

// Puts a fake transport into the shared HTTP client, so the tests can script answers and inspect
// requests without a network.
class HttpManagerTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        auto fake = std::make_unique<engine::FakeHttpTransport>();
        // The raw pointer is taken before the move, since the client owns the fake from then on.
        // The tests may use it as long as the client keeps this transport.
        transport = fake.get();
        engine::HttpClient::getInstance()->setTransport(std::move(fake));
    }
    engine::FakeHttpTransport* transport = nullptr;
};
} // namespace

TEST_F(AnalyticsTest, TheAccountGoesToTheAnalyticsSdkAndTheChannel) {
    host->script("com/orvantis/sdkPlugin/vnSDKWrapper", "setAccount", "(Ljava/lang/String;)V");
    GameData* data = openSave();
    ASSERT_NE(data->getDb(), nullptr);
    data->setMer(1234);
    // Two owned heroes: the level and the force differ from what an empty line-up would give.
    data->updateHeroData(4, "unlock", "1");
    data->updateHeroData(11, "unlock", "1");
    // The account level is the number of owned heroes, so the two unlocked above give level 2.
    const int heroes = 2;
    const int force = GameTool::getUserForceValue();
    // Makes sure the force is not zero. Otherwise the comparison below would also pass for a
    // record that left it out.
    ASSERT_GT(force, 0);
    talkingdata_standin::setDeviceId("dev-42");
    QXAnaylitics::setAccount();

    const auto td = talkingdata_standin::state();
    EXPECT_EQ(td.accountId, "dev-42");
    EXPECT_EQ(td.accountCalls, 1);
    EXPECT_EQ(td.level, heroes);
    auto calls = callsOf("setAccount");
    ASSERT_EQ(calls.size(), 1u);
    const StringMap sent = JniJson::readMap(calls[0].args[0].stringValue);
    // The one text sent for every field that has no value: party, gender, profession, friends and
    // server name.
    const std::string none = "\xE6\x97\xA0";
    const StringMap expected{{"account_id", "dev-42"},
                             {"account_name", "dev-42"},
                             {"account_level", std::to_string(heroes)},
                             {"account_age", "18"},
                             {"account_balance", "1234"},
                             {"account_vip", "0"},
                             {"account_party", none},
                             {"account_gender", none},
                             {"account_profession", none},
                             {"account_friends", none},
                             {"account_power", std::to_string(force)},
                             {"server_id", "1"},
                             {"server_name", none}};
    // The maps are compared first because a difference is easy to read there. The next check then
    // requires the exact text that JniJson writes for the same map.
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(calls[0].args[0].stringValue, JniJson::writeMap(expected));
}

TEST_F(AnalyticsTest, NoOwnedHeroGivesLevelZero) {
    EXPECT_EQ(QXAnaylitics::accountRecord("d", 0, 0, 0).at("account_level"), "0");
    // Without a save database the account is still registered.
    QXAnaylitics::setAccount();
    EXPECT_EQ(talkingdata_standin::state().accountCalls, 1);
    EXPECT_EQ(talkingdata_standin::state().level, 0);
}

TEST_F(HttpManagerTest, GetParametersFormAPercentEncodedQueryInMemberOrder) {
    // The four values cover an integer, a text, a fraction and a name that itself needs encoding.
    // In the query 2.5 becomes "2.500000" and a space becomes "%20", not a plus sign. The
    // characters &, = and / are escaped so that they cannot split the query, and the last
    // character is encoded byte by byte as %E4%B8%AD.
    Json::Value params;
    params["first"] = 1;
    params["second"] = "text";
    params["third"] = 2.5;
    params["z name"] = "a&b=c/\xE4\xB8\xAD";
    std::vector<std::string> answers;
    HttpManager::getInstance()->send(
        "login", params, "t1", engine::HttpRequest::Type::GET, nullptr, [&](HttpInfoUnit* unit) {
            answers.push_back(std::to_string(unit->getState()) + " " + unit->getResponseText());
        });
    // The request is already with the transport before drain(), as a free place lets send() pass
    // it on at once. The answer still has to wait for the queue.
    ASSERT_EQ(transport->requests().size(), 1u);
    const std::string base = testServerHost() + "/test/login";
    EXPECT_EQ(transport->requests()[0].url,
              base + "?first=1&second=text&third=2.500000&z%20name=a%26b%3Dc%2F%E4%B8%AD");
    EXPECT_EQ(transport->requests()[0].method, "GET");
    EXPECT_EQ(transport->requests()[0].tag, "t1");
    drain(); // no scripted answer: a failed response
    // State 2 is a failure. The callback is called for it too, with an empty response text after
    // the space.
    EXPECT_EQ(answers, std::vector<std::string>{"2 "});
    EXPECT_EQ(HttpManager::getInstance()->sendingCount(), 0u);
}

TEST_F(HttpManagerTest, PostParametersGoInTheBody) {
    Json::Value params;
    params["a"] = 7;
    params["b"] = "x y";
    const std::string url = testServerHost() + "/test/save";
    transport->script(url, engine::FakeHttpAnswer{200, "{\"ok\":1}"});
    Json::Value parsed;
    HttpManager::getInstance()->send("save", params, "p", engine::HttpRequest::Type::POST, nullptr,
                                     [&](HttpInfoUnit* unit) {
                                         EXPECT_TRUE(unit->isSucceed());
                                         EXPECT_EQ(unit->getResponseCode(), 200);
                                         // This wraps the text in a JSON string value and does not
                                         // parse it, so asString() below gives back the body
                                         // unchanged. That check also proves that the callback
                                         // ran, since the expectations inside it would otherwise
                                         // be skipped unnoticed.
                                         parsed = Json::Value(unit->getResponseText());
                                     });
    ASSERT_EQ(transport->requests().size(), 1u);
    // For a POST the URL stays bare; the scripted answer is found by this exact URL.
    EXPECT_EQ(transport->requests()[0].url, url);
    const auto& body = transport->requests()[0].body;
    // Each pair is written with an ampersand in front, the first one included. Values are
    // percent-encoded just as in a GET query.
    EXPECT_EQ(std::string(body.begin(), body.end()), "&a=7&b=x%20y");
    drain();
    EXPECT_EQ(parsed.asString(), "{\"ok\":1}");
}

TEST_F(HttpManagerTest, AtMostFiveSendAndAnswersStartTheNext) {
    HttpManager* http = HttpManager::getInstance();
    for (int i = 0; i < 5; ++i) {
        const std::string url = testServerHost() + "/test/m" + std::to_string(i);
        engine::FakeHttpAnswer answer{200, "{}"};
        // Only m0 answers in the first turn; the other four hold their places for 50 turns. That
        // way a single turn frees exactly one place.
        answer.delayTurns = i == 0 ? 0 : 50;
        transport->script(url, answer);
        http->send("m" + std::to_string(i), Json::Value(Json::objectValue), "tag" + std::to_string(i),
                   engine::HttpRequest::Type::GET, nullptr, nullptr);
        EXPECT_EQ(http->waitingCount(), 0u) << i;
    }
    EXPECT_EQ(http->sendingCount(), 5u);
    int sixthAnswers = 0;
    http->send("m5", Json::Value(Json::objectValue), "tag5", engine::HttpRequest::Type::GET, nullptr,
               [&](HttpInfoUnit*) { ++sixthAnswers; });
    EXPECT_EQ(http->waitingCount(), 1u);
    // The sixth request is held back by the manager, so the transport has not seen it yet.
    EXPECT_EQ(transport->requests().size(), 5u);
    engine::EngineThreadQueue::getInstance()->runOneTurn(); // the first answer frees a place
    EXPECT_EQ(http->waitingCount(), 0u);
    EXPECT_EQ(transport->requests().size(), 6u);
    EXPECT_NE(http->getHttpFromSendingQueue("tag5"), nullptr);
    // The finished unit has left the sending queue, so its tag no longer finds anything, while the
    // sixth is now found under its own.
    EXPECT_EQ(http->getHttpFromSendingQueue("tag0"), nullptr);
    drain();
    // No answer was scripted for m5, so it gets a failed response. That still counts as an answer
    // and reaches the callback once.
    EXPECT_EQ(sixthAnswers, 1);
}

TEST_F(HttpManagerTest, SendingAgainUnderATagOrCancellingByOwnerDropsUnits) {
    HttpManager* http = HttpManager::getInstance();
    // An owner needs no behaviour of its own: it merely identifies the requests that are to be
    // cancelled together.
    struct Owner : engine::Ref {};
    engine::RefPtr<Owner> owner(new Owner());
    owner->release(); // the RefPtr holds the only reference
    int oldAnswers = 0, newAnswers = 0;
    http->send("a", Json::Value(Json::objectValue), "same", engine::HttpRequest::Type::GET, nullptr,
               [&](HttpInfoUnit*) { ++oldAnswers; });
    http->send("a", Json::Value(Json::objectValue), "same", engine::HttpRequest::Type::GET, nullptr,
               [&](HttpInfoUnit*) { ++newAnswers; });
    http->send("b", Json::Value(Json::objectValue), "owned", engine::HttpRequest::Type::GET, owner.get(),
               [&](HttpInfoUnit*) { ++oldAnswers; });
    // Three requests were sent but two remain, because the second one under "same" replaced the
    // first.
    EXPECT_EQ(http->sendingCount(), 2u);
    http->cancelRequest(owner.get());
    EXPECT_EQ(http->sendingCount(), 1u);
    drain();
    // Covers both ways of dropping a unit, by tag and by owner. A dropped unit's callback is not
    // called at all, not even with a failure.
    EXPECT_EQ(oldAnswers, 0);
    EXPECT_EQ(newAnswers, 1);
}

TEST_F(HttpManagerTest, ALateAnswerToACancelledRequestNeverReachesItsSuccessor) {
    HttpManager* http = HttpManager::getInstance();
    // The old request answers without delay and its successor after three turns. The outdated
    // answer therefore arrives while the new unit is waiting under the same tag, which is where
    // the two could be confused.
    transport->script(testServerHost() + "/test/old", engine::FakeHttpAnswer{200, "old answer"});
    engine::FakeHttpAnswer slow{200, "new answer"};
    slow.delayTurns = 3;
    transport->script(testServerHost() + "/test/new", slow);
    std::vector<std::string> answers;
    auto record = [&](HttpInfoUnit* unit) {
        answers.push_back(unit->getMethod() + ": " + unit->getResponseText());
    };
    // Four busy units under other tags, then "old" and its replacement "new" under one tag.
    for (int i = 0; i < 4; ++i) {
        engine::FakeHttpAnswer never;
        // These four never answer, so they keep four of the five places taken for the whole test.
        never.neverAnswers = true;
        transport->script(testServerHost() + "/test/busy" + std::to_string(i), never);
        http->send("busy" + std::to_string(i), Json::Value(Json::objectValue), "busy" + std::to_string(i),
                   engine::HttpRequest::Type::GET, nullptr, record);
    }
    http->send("old", Json::Value(Json::objectValue), "same", engine::HttpRequest::Type::GET, nullptr,
               record);
    http->send("new", Json::Value(Json::objectValue), "same", engine::HttpRequest::Type::GET, nullptr,
               record);
    http->send("queued", Json::Value(Json::objectValue), "q", engine::HttpRequest::Type::GET, nullptr,
               record);
    // Four busy units and "new" make five. The replaced "old" is no longer counted, and "queued"
    // has to wait.
    EXPECT_EQ(http->sendingCount(), 5u);
    EXPECT_EQ(http->waitingCount(), 1u);

    // Its answer must neither reach the new unit, although the tag is the same, nor free a place
    // that belongs to a unit still in flight.
    engine::EngineThreadQueue::getInstance()->runOneTurn(); // the cancelled request answers
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(http->waitingCount(), 1u); // still five in flight: nothing more starts
    drain();
    ASSERT_FALSE(answers.empty());
    // The first recorded answer has to be the new one: the busy units stay silent, and "queued"
    // cannot start before "new" has freed its place.
    EXPECT_EQ(answers.front(), "new: new answer");
    // Counts this exact entry and not the size of the list, because "queued" may add an answer of
    // its own once it gets a place.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "new: new answer"), 1);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "old: old answer"), 0);
}
