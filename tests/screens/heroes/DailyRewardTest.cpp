// The daily reward view: its streak rules, the panel built from its layouts with both readers,
// the network time over the engine's fake HTTP transport, and the row a claim writes.
#include "HeroScreensTestSupport.h"

#include "foundation/BuildSettings.h"
#include "foundation/GameData.h"
#include "net/FakeHttpTransport.h"
#include "net/HttpClient.h"
#include "screens/heroes/DailyItem.h"
#include "screens/heroes/DailyItemReader.h"
#include "screens/heroes/DailyRewardView.h"
#include "screens/heroes/DailyRewardViewReader.h"
#include "screens/heroes/DynamicPro.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using heroestest::HeroScreenTest;

namespace {

// Seconds in a day; the stamps and the times of this view are in seconds.
constexpr long long kDay = 86400;
// A time in the middle of day 100 of the calendar.
constexpr long long kNow = DailyRewardView::kEpoch + 100 * kDay + 3600;

TEST(DailyRewardRules, TheStreakShownForTheLastClaim) {
    using A = std::array<bool, 7>;
    const bool T = true, F = false;
    // The field shown is the index of the day on offer, active marks that day and got the days
    // already claimed. A claim yesterday shows index times, so 3 lights the fourth day; a claim
    // today shows times - 1, so 7 gives 6; an older one starts at 0. Seven claims up to yesterday
    // give 7, which is past the last day, so none is active.
    struct Case {
        const char* name;
        long long now, stamp;
        int times;
        int shown;
        bool canGet;
        A active, got;
    } cases[] = {
        {"never claimed", kNow, 0, 0, 0, T, {T, F, F, F, F, F, F}, {F, F, F, F, F, F, F}},
        {"claimed yesterday, three in a row",
         kNow,
         kNow - kDay,
         3,
         3,
         T,
         {F, F, F, T, F, F, F},
         {T, T, T, F, F, F, F}},
        {"claimed two days ago",
         kNow,
         kNow - 2 * kDay,
         3,
         0,
         T,
         {T, F, F, F, F, F, F},
         {F, F, F, F, F, F, F}},
        {"claimed today, the first", kNow, kNow - 60, 1, 0, F, {T, F, F, F, F, F, F}, {T, F, F, F, F, F, F}},
        {"claimed today, the seventh",
         kNow,
         kNow - 60,
         7,
         6,
         F,
         {F, F, F, F, F, F, T},
         {T, T, T, T, T, T, T}},
        {"no network time (0): the claim's own day",
         0,
         kNow,
         2,
         1,
         F,
         {F, T, F, F, F, F, F},
         {T, T, F, F, F, F, F}},
        {"clock behind the claim",
         kNow - 3 * kDay,
         kNow,
         2,
         1,
         F,
         {F, T, F, F, F, F, F},
         {T, T, F, F, F, F, F}},
        {"seven claimed yesterday", kNow, kNow - kDay, 7, 7, T, {F, F, F, F, F, F, F}, {T, T, T, T, T, T, T}},
    };
    for (const Case& c : cases) {
        const DailyRewardView::State s = DailyRewardView::stateFor(c.now, c.stamp, c.times);
        EXPECT_EQ(s.shown, c.shown) << c.name;
        EXPECT_EQ(s.canGet, c.canGet) << c.name;
        EXPECT_EQ(s.active, c.active) << c.name;
        EXPECT_EQ(s.got, c.got) << c.name;
    }
    // A stamp of 0 lies more than 10000 days back, so a save without a claim cannot pass for one
    // made yesterday.
    EXPECT_LT(DailyRewardView::dayOf(0), DailyRewardView::dayOf(kNow) - 10000);
}

class DailyRewardTest : public HeroScreenTest {
  protected:
    void SetUp() override {
        HeroScreenTest::SetUp();
        engine::HttpClient::destroyInstance();
        auto transport = std::make_unique<engine::FakeHttpTransport>();
        // The raw pointer is taken before the move because the client owns the transport
        // afterwards. It is valid only until the client is destroyed.
        fake = transport.get();
        engine::HttpClient::getInstance()->setTransport(std::move(transport));
        // The time is static and would carry over from the test before; 0 stands for a time not
        // yet known.
        DailyRewardView::setCurrentTime(0);
    }
    void TearDown() override {
        // This also ends the life of the transport, so the fake pointer may not be used from here
        // on.
        engine::HttpClient::destroyInstance();
        DailyRewardViewReader::destroyInstance();
        DailyItemReader::destroyInstance();
        HeroScreenTest::TearDown();
    }
    std::string timeUrl() const {
        std::string base = netTimeServiceUrl();
        // Trailing slashes are removed so that exactly one is left before the query, however the
        // configured address ends. The scripted address has to match the one the view asks for.
        while (!base.empty() && base.back() == '/')
            base.pop_back();
        return base + "/?app=life.time&appkey=" + netTimeAppKey() + "&sign=" + netTimeSign() + "&format=json";
    }
    void answerTime(long long seconds) {
        fake->script(timeUrl(), {200, "{\"success\": \"1\", \"result\": {\"timestamp\": " +
                                          std::to_string(seconds) + "}}"});
    }
    // No frame is run here, so a test can look at the view before the time request has been
    // answered.
    DailyRewardView* open() {
        DailyRewardView* view = DailyRewardView::csCreate();
        EXPECT_NE(view, nullptr);
        view->setPosition(480, 320);
        scene->addChild(view, 10000);
        return view;
    }
    static DailyItem* cell(DailyRewardView* v, int i) {
        return dynamic_cast<DailyItem*>(v->findChildByNameRecursive("daily_item_" + std::to_string(i)));
    }
    std::vector<std::vector<std::string>> row() {
        return saveRows("select timestamp, times from daily_reward_table");
    }
    engine::FakeHttpTransport* fake = nullptr;
};

TEST_F(DailyRewardTest, AFreshRowWithTheNetworkTimeClaimsDayOne) {
    answerTime(kNow);
    DailyRewardView* view = open();
    // The last of the seven cells is checked, since index 6 is the highest the view uses.
    ASSERT_NE(cell(view, 6), nullptr);
    EXPECT_FALSE(view->getGetBtn()->isEnabled()); // until the time has come
    EXPECT_EQ(
        static_cast<engine::ui::Text*>(cell(view, 2)->findChildByNameRecursive("text_day"))->getString(),
        "Day 3");
    EXPECT_EQ(static_cast<engine::ui::Text*>(view->findChildByNameRecursive("title"))->getString(),
              "Daily reward");
    // The frames give the fake answer time to arrive; only then are the time set and the button
    // enabled.
    frames(3);
    EXPECT_EQ(DailyRewardView::currentTime(), kNow);
    EXPECT_TRUE(view->getGetBtn()->isEnabled());
    EXPECT_TRUE(cell(view, 0)->isActive());
    EXPECT_FALSE(cell(view, 0)->isGetted());

    // The claim stores the network time and a count of 1. Day one is then both active and claimed,
    // as for any claim made today.
    tapNode(view->getGetBtn());
    EXPECT_EQ(row(), (std::vector<std::vector<std::string>>{{std::to_string(kNow), "1"}}));
    EXPECT_FALSE(view->getGetBtn()->isEnabled());
    EXPECT_TRUE(cell(view, 0)->isActive());
    EXPECT_TRUE(cell(view, 0)->isGetted());
    EXPECT_EQ(one("select value from game_data where key='game_mer'"), "1000"); // nothing granted

    // Leaving takes the view out of its parent, which may hold the last reference. The extra one
    // keeps it alive for the check on getParent().
    view->retain();
    tapNode(view->getBackBtn());
    EXPECT_EQ(view->getParent(), nullptr);
    view->release();
}

TEST_F(DailyRewardTest, TheStoredStreakAndAFailedRequest) {
    GameData* data = GameData::shareData();
    // The eighth claim in a row starts the count again.
    data->setDailyRewardData(static_cast<unsigned long>(kNow - kDay), 7);
    answerTime(kNow);
    // Answers for the same address are used in order, so the first view gets the time and the
    // second one this failure.
    fake->script(timeUrl(), {404, "missing"}); // the second request's answer
    DailyRewardView* view = open();
    frames(3);
    // Seven claims up to yesterday mark all the days as claimed, although a new claim is possible.
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(cell(view, i)->isGetted()) << i;
    // The claim moves the stamp to today and stores the count as 0, not 8.
    view->getReward();
    EXPECT_EQ(row(), (std::vector<std::vector<std::string>>{{std::to_string(kNow), "0"}}));
    view->removeFromParent();

    // No answer to the time request: the saved claim's day is today, so no claim.
    DailyRewardView::setCurrentTime(0);
    data->setDailyRewardData(static_cast<unsigned long>(kNow - 2 * kDay), 3);
    DailyRewardView* offline = open();
    frames(3);
    // The saved stamp takes the place of the missing time, so three claims count as made today:
    // index 3 - 1 = 2 is active, the days before it are claimed and index 3 is still open. With
    // the real time the two-day gap would have started again at 0.
    EXPECT_EQ(DailyRewardView::currentTime(), kNow - 2 * kDay);
    EXPECT_FALSE(offline->getGetBtn()->isEnabled());
    EXPECT_TRUE(cell(offline, 2)->isActive());
    EXPECT_TRUE(cell(offline, 1)->isGetted());
    EXPECT_FALSE(cell(offline, 3)->isGetted());

    EXPECT_NE(DynamicPro::createWithType(3), nullptr);
}

} // namespace
