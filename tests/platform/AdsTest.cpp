// The advertising bridge: Java calls, one-shot callbacks and results handed over from another
// thread to the engine thread.
#include <thread>

#include "PlatformTestSupport.h"

using namespace platformtest;
using engine::HostValue;

namespace {
// The Java class in the slash form used by JNI. Scripted answers have to be registered under this
// same name to be found.
const char* const kAds = "com/orvantis/vnads/vnAdsManager";

class AdsTest : public PlatformTest {};

// Runs `work` on a thread of its own, as the host's Java thread would.
void onJavaThread(const std::function<void()>& work) {
    std::thread java(work);
    // Joining here means the result has been handed over before the test goes on, but its callback
    // has not run yet. The tests can then check that nothing happens until drain().
    java.join();
}

// A global, because the reward hook is a plain function pointer and cannot capture a local. It
// outlives a single test, so it has to be cleared before use.
std::vector<StringMap> g_rewards;
void recordReward(const StringMap& map) {
    g_rewards.push_back(map);
}
} // namespace

TEST_F(AdsTest, QueriesAskTheJavaMethodsOfTheirName) {
    struct Case {
        const char* method;
        bool (vnAdsManagerCC::*query)();
    };
    // Four of the queries share their Java method's name. The last differs:
    // isInterstitialAdsReady() asks for "isInterstitialReady".
    const Case cases[] = {{"isVideoEnable", &vnAdsManagerCC::isVideoEnable},
                          {"isVideoReady", &vnAdsManagerCC::isVideoReady},
                          {"isIntegralWallEnable", &vnAdsManagerCC::isIntegralWallEnable},
                          {"isInterstitialEnable", &vnAdsManagerCC::isInterstitialEnable},
                          {"isInterstitialReady", &vnAdsManagerCC::isInterstitialAdsReady}};
    vnAdsManagerCC* ads = vnAdsManagerCC::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_FALSE((ads->*c.query)()); // missing method
        // "()Z" is the JNI signature of a method that takes nothing and returns a boolean.
        host->script(kAds, c.method, "()Z", HostValue::ofBool(true));
        EXPECT_TRUE((ads->*c.query)());
    }
}

TEST_F(AdsTest, AVideoResultReachesOnlyTheLastWaitingCallbackOnce) {
    host->script(kAds, "showVideo", "()V");
    std::vector<std::string> seen;
    vnAdsManagerCC* ads = vnAdsManagerCC::getInstance();
    ads->showVideo([&](vnAdsManagerCC::State, const StringMap&) { seen.push_back("first"); });
    ads->showVideo([&](vnAdsManagerCC::State s, const StringMap& map) {
        seen.push_back("second " + std::to_string(s) + " " + map.at("reward_point"));
    });
    // Both requests reach Java although the second replaced the first one's callback. There is one
    // waiting slot for videos, and the replaced callback is dropped without being told.
    EXPECT_EQ(callsOf("showVideo").size(), 2u);
    onJavaThread([] { vnAdsManagerCC::videoSuccessToComplete(true); });
    EXPECT_TRUE(seen.empty());
    drain();
    // State 1 means completed, and the map carries 40 reward points as text.
    EXPECT_EQ(seen, std::vector<std::string>{"second 1 40"});
    // The first result emptied the slot, so a repeated one finds no callback and cannot grant the
    // reward twice.
    onJavaThread([] { vnAdsManagerCC::videoSuccessToComplete(true); });
    drain();
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(AdsTest, AnUnfinishedVideoReportsStateTwoWithTheSameMap) {
    // Starts at the opposite of the expected value, so the check below fails if the callback is
    // not called.
    vnAdsManagerCC::State state = vnAdsManagerCC::kCompleted;
    StringMap got;
    vnAdsManagerCC::getInstance()->showVideo([&](vnAdsManagerCC::State s, const StringMap& map) {
        state = s;
        got = map;
    });
    onJavaThread([] { vnAdsManagerCC::videoSuccessToComplete(false); });
    drain();
    EXPECT_EQ(state, vnAdsManagerCC::kNotCompleted);
    EXPECT_EQ(got, (StringMap{{"reward_point", "40"}}));
    EXPECT_FALSE(vnAdsManagerCC::getInstance()->hasWaitingVideo());
}

TEST_F(AdsTest, InterstitialAndVideoResultsKeepToTheirOwnKind) {
    host->script(kAds, "showInterstitial", "()V");
    std::vector<std::string> seen;
    vnAdsManagerCC* ads = vnAdsManagerCC::getInstance();
    ads->showVideo(
        [&](vnAdsManagerCC::State s, const StringMap&) { seen.push_back("video " + std::to_string(s)); });
    ads->showInterstitialAds([&](vnAdsManagerCC::State s) { seen.push_back("inter " + std::to_string(s)); });
    EXPECT_EQ(callsOf("showInterstitial").size(), 1u);
    onJavaThread([] { vnAdsManagerCC::interstitialShowComplete(false); });
    drain();
    EXPECT_EQ(seen, std::vector<std::string>{"inter 2"});
    EXPECT_TRUE(ads->hasWaitingVideo());
    // The interstitial slot is already empty, though a video is still waiting. This second result
    // must be dropped and not fall through to the video's callback.
    onJavaThread([] { vnAdsManagerCC::interstitialShowComplete(true); });
    drain();
    EXPECT_EQ(seen.size(), 1u);
    onJavaThread([] { vnAdsManagerCC::videoSuccessToComplete(true); });
    drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"inter 2", "video 1"}));
    // A show with an empty callback leaves the slot empty.
    ads->showInterstitialAds(nullptr);
    EXPECT_FALSE(ads->hasWaitingInterstitial());
}

TEST_F(AdsTest, OfferWallRewardsGoToTheHookOnTheEngineThread) {
    g_rewards.clear();
    vnAdsManagerCC::getInstance()->rewardCallback = &recordReward;
    // Of the five results two get through, in the order they were sent. An empty object, text that
    // is not JSON and a member that is not a string are dropped whole, while an additional string
    // member is passed along.
    onJavaThread([] {
        vnAdsManagerCC::giveReward("{\"reward_point\":\"15\"}");
        vnAdsManagerCC::giveReward("{}");
        vnAdsManagerCC::giveReward("not json");
        vnAdsManagerCC::giveReward("{\"reward_point\":15}"); // a number is not a valid member
        vnAdsManagerCC::giveReward("{\"reward_point\":\"3\",\"extra\":\"x\"}");
    });
    EXPECT_TRUE(g_rewards.empty());
    drain();
    EXPECT_EQ(g_rewards,
              (std::vector<StringMap>{{{"reward_point", "15"}}, {{"extra", "x"}, {"reward_point", "3"}}}));
    // initialize() clears the hook, so a hook has to be set after it to have any effect.
    vnAdsManagerCC::getInstance()->initialize();
    EXPECT_EQ(vnAdsManagerCC::getInstance()->rewardCallback, nullptr);
}

TEST_F(AdsTest, RewardPointsAreReadWithoutOverflow) {
    struct Case {
        const char* text;
        int amount;
    };
    // Leading spaces, a plus sign and trailing letters are tolerated, so "40abc" gives 40.
    // Negative amounts give 0. The largest 32-bit int, 2147483647, is kept, but one more gives 0
    // and does not wrap to a negative amount.
    const Case cases[] = {{"15", 15},        {"40abc", 40},
                          {"-5", 0},         {"abc", 0},
                          {"", 0},           {"2147483647", 2147483647},
                          {"2147483648", 0}, {"99999999999999999999", 0},
                          {"  7", 7},        {"+8", 8}};
    for (const Case& c : cases)
        EXPECT_EQ(vnAdsManagerCC::rewardPointAmount({{"reward_point", c.text}}), c.amount) << c.text;
    // A map without the reward member counts as zero points and must not throw.
    EXPECT_EQ(vnAdsManagerCC::rewardPointAmount({{"other", "5"}}), 0);
}
