// The KTPlay wrapper against our stand-in SDK: the enable check, views, login, leaderboard
// pages and rewards, with the SDK calling back from another thread.
#include <thread>

#include "PlatformTestSupport.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"

using namespace platformtest;
using engine::HostValue;
using ktplay_standin::CallbackThread;

namespace {

// Starts each test with the SDK enabled and calling back from a thread other than the test's, so a
// callback that skipped the engine queue would show up as a wrong thread or an early event.
class KTPlayTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ktplay_standin::setEnabled(true);
        ktplay_standin::setCallbackThread(CallbackThread::Other);
    }
};

// Records callbacks as text and remembers whether one came on the wrong thread. The thread that
// constructs it counts as the engine thread, so it must be created on the test's own thread. The
// flag is sticky: one stray callback keeps it true.
struct RecordingListener : KTPlayCacheDelegate {
    std::vector<std::string> events;
    bool offEngineThread = false;
    std::thread::id engineThread = std::this_thread::get_id();
    void loadLeaderboardCallback(KTLeaderboardPaginatorC* page, LeaderboardType type) override {
        offEngineThread = offEngineThread || std::this_thread::get_id() != engineThread;
        // The type is written as its number, so a world page of TotalPower with four rows reads
        // "page TotalPower 2 4".
        events.push_back("page " + std::string(page->leaderboardId) + " " + std::to_string(type) + " " +
                         std::to_string(page->itemCount));
    }
    void loginCallback(KTUserC* user) override {
        offEngineThread = offEngineThread || std::this_thread::get_id() != engineThread;
        events.push_back("login " + std::string(user->nickname));
    }
};

// Dereferences the valueForKey result without a null check; a key expected to be absent is tested
// through objectForKey instead.
std::string str(engine::Dictionary* d, const char* key) {
    return d->valueForKey(key)->getCString();
}

// Builds a user whose nickname and picture address derive from the id, so expected values can be
// worked out from the id alone. A nullopt tag means the user has no score tag, which differs from
// an empty one.
ktplay_standin::User user(const char* id, const char* score, std::optional<std::string> tag, long long rank) {
    ktplay_standin::User u;
    u.userId = id;
    u.nickname = std::string("nick-") + id;
    u.headerUrl = std::string("http://img/") + id;
    u.score = score;
    u.scoreTag = std::move(tag);
    u.rank = rank;
    return u;
}

} // namespace

TEST_F(KTPlayTest, EverythingIsANoOpWhileDisabled) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "SDK disabled" : "channel forbids");
        ktplay_standin::reset();
        KTPlayCache::resetForTests();
        if (way == 0) {
            ktplay_standin::setEnabled(false);
        } else {
            ktplay_standin::setEnabled(true);
            // The channel supports the question but answers it with false, while the SDK itself is
            // enabled, so only the channel's answer can be what disables the wrapper here.
            host->script("com/orvantis/sdkPlugin/vnSDKWrapper", "isSupportFunc", "(Ljava/lang/String;)Z",
                         HostValue::ofBool(true));
            host->script("com/orvantis/sdkPlugin/vnSDKWrapper", "callBoolFunc", "(Ljava/lang/String;)Z",
                         HostValue::ofBool(false));
        }
        // An account and a page are in place, so the false login state and the null board below
        // come from the disabled check and not from a lack of data.
        ktplay_standin::setCurrentAccount(user("me", "1", std::nullopt, 1));
        ktplay_standin::setPage("TotalPower", false, ktplay_standin::Page{});
        KTPlayCache* kt = KTPlayCache::getInstance();
        EXPECT_FALSE(kt->isEnable());
        kt->showKTView();
        kt->showRedemptionView();
        kt->showIntersitialNotification("menuad");
        kt->showLoginView(true);
        kt->getUserProfile("me");
        kt->reportScore("TotalPower", 5, "1");
        EXPECT_FALSE(kt->isLoginedIn());
        // The last argument asks for a request to the SDK; even so nothing is sent, as the empty
        // pageRequests confirms.
        EXPECT_EQ(kt->getLeaderboard("TotalPower", kLeaderboardWorld, 0, 20, true), nullptr);
        drain();
        const auto calls = ktplay_standin::calls();
        EXPECT_EQ(calls.shows + calls.redemptionViews + calls.loginViews, 0);
        EXPECT_TRUE(calls.notifications.empty());
        EXPECT_TRUE(calls.pageRequests.empty());
        EXPECT_TRUE(calls.scores.empty());
        EXPECT_TRUE(calls.profileRequests.empty());
        // The four callbacks are installed even when the wrapper is disabled; only the later calls
        // are held back.
        EXPECT_EQ(calls.callbacksInstalled, 4);
    }
}

TEST_F(KTPlayTest, ViewsNotificationsAndLoginStateReachTheSdk) {
    KTPlayCache* kt = KTPlayCache::shareInstance();
    EXPECT_EQ(kt, KTPlayCache::getInstance());
    kt->showKTView();
    kt->showRedemptionView();
    kt->showIntersitialNotification("menuad");
    kt->showIntersitialNotification("wordlmapad");
    kt->getUserProfile("u1");
    // 5000000000 is above the 32-bit maximum of 2147483647, so a score narrowed to int on the way
    // would arrive changed.
    kt->reportScore("TotalPower", 5000000000LL, "7");
    EXPECT_FALSE(kt->isLoginedIn());
    ktplay_standin::setCurrentAccount(user("me", "1", std::nullopt, 1));
    // The login state is read from the SDK at each call: it turns true as soon as the account is
    // set, with no login callback and no drain in between.
    EXPECT_TRUE(kt->isLoginedIn());
    const auto calls = ktplay_standin::calls();
    EXPECT_EQ(calls.shows, 1);
    EXPECT_EQ(calls.redemptionViews, 1);
    EXPECT_EQ(calls.notifications, (std::vector<std::string>{"menuad", "wordlmapad"}));
    EXPECT_EQ(calls.profileRequests, std::vector<std::string>{"u1"});
    ASSERT_EQ(calls.scores.size(), 1u);
    EXPECT_EQ(calls.scores[0].score, 5000000000LL);
    EXPECT_EQ(calls.scores[0].tag, "7");
}

TEST_F(KTPlayTest, ASuccessfulLoginReachesEveryListenerOnTheEngineThread) {
    KTPlayCache* kt = KTPlayCache::getInstance();
    RecordingListener first, second;
    kt->addKTDelegate(&first);
    kt->addKTDelegate(&second);
    // A refused login must reach nobody, even after the queue has been drained.
    ktplay_standin::setLoginResult(false, {}, "denied");
    kt->showLoginView(true);
    drain();
    EXPECT_TRUE(first.events.empty());

    ktplay_standin::setLoginResult(true, user("me", "0", std::nullopt, 0));
    kt->showLoginView(false);
    EXPECT_NE(ktplay_standin::lastCallbackThread(), std::this_thread::get_id());
    EXPECT_TRUE(first.events.empty()); // not yet: handed to the engine thread
    drain();
    EXPECT_EQ(first.events, std::vector<std::string>{"login nick-me"});
    EXPECT_EQ(second.events, std::vector<std::string>{"login nick-me"});
    EXPECT_FALSE(first.offEngineThread);
    EXPECT_TRUE(kt->isLoginedIn());
    // Both listeners are locals and the wrapper is a singleton, so they are removed before their
    // storage goes away.
    kt->removeKTDelegate(&first);
    kt->removeKTDelegate(&second);
}

TEST_F(KTPlayTest, APowerBoardPageBecomesTheCachedDictionary) {
    ktplay_standin::Page page;
    // The total is larger than the four rows below because it is passed on as given, while the
    // item count in the listener's event follows the rows.
    page.total = 42;
    page.name = "Power";
    page.myRank = 3;
    // On this board a score is split at the dot: with no tag set, "1500.12" becomes score 1500 and
    // heromark 12.
    page.myScore = "1500.12";
    // One row for each case: "900.4" gives 900 and 4, "800" has no fraction and gives heromark -1,
    // "700.3" with tag "9" takes the tag over the fraction, and an empty score gives 0 and -1.
    page.users = {user("a", "900.4", std::nullopt, 1), user("b", "800", std::nullopt, 2),
                  user("c", "700.3", std::string("9"), 3), user("d", "", std::nullopt, 4)};
    ktplay_standin::setPage("TotalPower", false, page);
    // The page carries no name or picture for the player; nickname and myurl in the board come
    // from this account.
    ktplay_standin::setCurrentAccount(user("me", "1", std::nullopt, 3));
    KTPlayCache* kt = KTPlayCache::getInstance();
    RecordingListener listener;
    kt->addKTDelegate(&listener);

    // With false as the last argument only the cache is read, so an empty cache gives null and
    // sends no request.
    EXPECT_EQ(kt->getLeaderboard("TotalPower", kLeaderboardWorld, 0, 20, false), nullptr);
    EXPECT_TRUE(ktplay_standin::calls().pageRequests.empty());
    // With true the request goes out, but the call still returns null because the page arrives
    // later, through the engine queue.
    EXPECT_EQ(kt->getLeaderboard("TotalPower", kLeaderboardWorld, 0, 20, true), nullptr);
    EXPECT_EQ(ktplay_standin::calls().pageRequests, std::vector<std::string>{"global TotalPower 0 20"});
    EXPECT_TRUE(listener.events.empty());
    drain();
    EXPECT_EQ(listener.events, std::vector<std::string>{"page TotalPower 2 4"});
    EXPECT_FALSE(listener.offEngineThread);

    engine::Dictionary* board = kt->getLeaderboard("TotalPower", kLeaderboardWorld, 0, 20, false);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(str(board, "total"), "42");
    EXPECT_EQ(str(board, "id"), "TotalPower");
    EXPECT_EQ(str(board, "name"), "Power");
    EXPECT_EQ(str(board, "myrank"), "3");
    EXPECT_EQ(str(board, "nickname"), "nick-me");
    EXPECT_EQ(str(board, "myurl"), "http://img/me");
    EXPECT_EQ(str(board, "myscore"), "1500");
    EXPECT_EQ(str(board, "heromark"), "12");
    auto* users = dynamic_cast<engine::Array*>(board->objectForKey("users"));
    ASSERT_NE(users, nullptr);
    ASSERT_EQ(users->count(), 4);
    // The columns are score, heromark, rank and user id, in the order the page listed its users.
    const char* expected[][4] = {
        {"900", "4", "1", "a"}, {"800", "-1", "2", "b"}, {"700", "9", "3", "c"}, {"0", "-1", "4", "d"}};
    for (int i = 0; i < 4; ++i) {
        auto* row = dynamic_cast<engine::Dictionary*>(users->getObjectAtIndex(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(str(row, "score"), expected[i][0]) << i;
        EXPECT_EQ(str(row, "heromark"), expected[i][1]) << i;
        EXPECT_EQ(str(row, "rank"), expected[i][2]) << i;
        EXPECT_EQ(str(row, "userid"), expected[i][3]) << i;
        EXPECT_EQ(str(row, "nickname"), std::string("nick-") + expected[i][3]) << i;
        EXPECT_EQ(str(row, "url"), std::string("http://img/") + expected[i][3]) << i;
    }
    // The friends cache of the same board is separate.
    EXPECT_EQ(kt->getLeaderboard("TotalPower", kLeaderboardFriends, 0, 20, false), nullptr);
    kt->removeKTDelegate(&listener);
}

TEST_F(KTPlayTest, ThePlayerTagWinsAndOtherBoardsScoreNothing) {
    ktplay_standin::Page power;
    power.myScore = "300.5";
    // The tag has to win over the fraction: "300.5" with tag "11" gives heromark 11, not 5.
    power.myScoreTag = "11";
    power.users = {user("a", "10.2", std::nullopt, 1)};
    ktplay_standin::setPage("TotalPower", true, power);
    // The same page under another board id, so any difference in the result comes from the id
    // alone. Weekly yields score 0 and heromark -1 for the player and the row, although the page
    // holds both scores and a tag.
    ktplay_standin::Page other = power;
    ktplay_standin::setPage("Weekly", false, other);
    KTPlayCache* kt = KTPlayCache::getInstance();
    kt->loadLeaderboard("TotalPower", kLeaderboardFriends, 0, 10);
    kt->loadLeaderboard("Weekly", kLeaderboardWorld, 5, 10);
    drain();
    engine::Dictionary* friends = kt->getLeaderboard("TotalPower", kLeaderboardFriends, 0, 10, false);
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(str(friends, "myscore"), "300");
    EXPECT_EQ(str(friends, "heromark"), "11");
    // No account is set in this test, so the nickname falls back to "?" and the myurl key is left
    // out altogether.
    EXPECT_EQ(str(friends, "nickname"), "?");
    EXPECT_EQ(friends->objectForKey("myurl"), nullptr);
    // The page was loaded from index 5 but is found when asking from index 0, so the start index
    // plays no part in finding a cached board.
    engine::Dictionary* weekly = kt->getLeaderboard("Weekly", kLeaderboardWorld, 0, 10, false);
    ASSERT_NE(weekly, nullptr);
    EXPECT_EQ(str(weekly, "myscore"), "0");
    EXPECT_EQ(str(weekly, "heromark"), "-1");
    auto* row = dynamic_cast<engine::Dictionary*>(
        dynamic_cast<engine::Array*>(weekly->objectForKey("users"))->getObjectAtIndex(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(str(row, "score"), "0");
    EXPECT_EQ(str(row, "heromark"), "-1");
    EXPECT_EQ(ktplay_standin::calls().pageRequests,
              (std::vector<std::string>{"friends TotalPower 0 10", "global Weekly 5 10"}));
}

TEST_F(KTPlayTest, AFailedPageKeepsThePreviousDictionaryAndTellsNoListener) {
    ktplay_standin::Page page;
    page.myScore = "5";
    ktplay_standin::setPage("TotalPower", false, page);
    KTPlayCache* kt = KTPlayCache::getInstance();
    kt->loadLeaderboard("TotalPower", kLeaderboardWorld, 0, 10);
    drain();
    engine::Dictionary* before = kt->getLeaderboard("TotalPower", kLeaderboardWorld, 0, 10, false);
    ASSERT_NE(before, nullptr);
    // Added only after the first page has been delivered, so any event it records could only come
    // from the failed one.
    RecordingListener listener;
    kt->addKTDelegate(&listener);
    page.success = false;
    page.error = "offline";
    ktplay_standin::setPage("TotalPower", false, page);
    // Capturing starts just before the failing request. The comparison is exact, so the message
    // has no newline and nothing else may be printed in between.
    testing::internal::CaptureStdout();
    kt->loadLeaderboard("TotalPower", kLeaderboardWorld, 0, 10);
    drain();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error: offline");
    // Compares pointers: the failed page must leave the very same dictionary in the cache, not an
    // equal copy.
    EXPECT_EQ(kt->getLeaderboard("TotalPower", kLeaderboardWorld, 0, 10, false), before);
    EXPECT_TRUE(listener.events.empty());
    kt->removeKTDelegate(&listener);
}

TEST_F(KTPlayTest, ListenersAreKeptOnceAndRemovedInOrder) {
    KTPlayCache* kt = KTPlayCache::getInstance();
    std::vector<std::string> order;
    struct Named : KTPlayCacheDelegate {
        std::vector<std::string>* out;
        std::string name;
        Named(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
        void loginCallback(KTUserC*) override { out->push_back(name); }
    } a(&order, "a"), b(&order, "b"), c(&order, "c");
    kt->addKTDelegate(&a);
    kt->addKTDelegate(&b);
    // The second add of a must be ignored; if it were kept, the order below would end with another
    // "a".
    kt->addKTDelegate(&a);
    kt->addKTDelegate(&c);
    kt->removeKTDelegate(&b);
    KTUserC me{"id", "", "n", "", 0, nullptr};
    // Calls the listeners directly, with no SDK and no queue, so the result can be checked without
    // a drain.
    kt->dispatchLogin(&me);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
    kt->removeKTDelegate(&a);
    kt->removeKTDelegate(&c);
}

TEST_F(KTPlayTest, RewardsGrantHonourAndKnownItemsOnTheEngineThread) {
    GameData* data = openSave();
    ASSERT_NE(data->getDb(), nullptr);
    // Creating the wrapper installs its SDK callbacks, among them the one that dispatchRewards
    // needs to reach.
    KTPlayCache::getInstance();
    const int honour = data->getMer();
    // Looks for the first kind below 2000 that the item table knows, so the test does not depend
    // on a fixed item. A type of -1 marks an unknown kind.
    int knownKind = -1;
    for (int kind = 0; kind < 2000 && knownKind < 0; ++kind)
        if (data->getProTypeByTag(kind) != -1) knownKind = kind;
    ASSERT_GE(knownKind, 0) << "the item table has no kinds";
    int unknownKind = 999999;
    ASSERT_EQ(data->getProTypeByTag(unknownKind), -1);
    const std::size_t itemsBefore = data->getProSlotsByProTag(knownKind).size();

    // Only the 30 honour and the plain known item may count. The negative amount, the amount
    // beyond 32 bits, the unknown kind and the foreign name are dropped. 4294967296 is 2^32, so
    // adding knownKind gives a value that would become knownKind again if cut to 32 bits and grant
    // a second item.
    ASSERT_TRUE(ktplay_standin::dispatchRewards({{"com.OrvanTis.zelk.merValue", 30},
                                                 {"com.OrvanTis.zelk.merValue", -5},
                                                 {"com.OrvanTis.zelk.merValue", 5000000000LL},
                                                 {"com.OrvanTis.zelk.proId", knownKind},
                                                 {"com.OrvanTis.zelk.proId", unknownKind},
                                                 {"com.OrvanTis.zelk.proId", 4294967296LL + knownKind},
                                                 {"something.else", 100}}));
    EXPECT_NE(ktplay_standin::lastCallbackThread(), std::this_thread::get_id());
    EXPECT_EQ(data->getMer(), honour); // nothing granted on the SDK's thread
    drain();
    EXPECT_EQ(data->getMer(), honour + 30);
    // Exactly one more slot shows that the oversized id was rejected before narrowing.
    EXPECT_EQ(data->getProSlotsByProTag(knownKind).size(), itemsBefore + 1);
    EXPECT_TRUE(data->getProSlotsByProTag(unknownKind).empty());
}
