// The moving platform alone (a FakeBattle): its legs and waits, the handler's two calls, the
// hero it carries and the platform without stops.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "base/Array.h"
#include "battle/MovePlace.h"
#include "battle/MovePlaceHandle.h"
#include "battle/WaySegment.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeBattle;

// Notes the order of the two handler calls as text, so a test can compare a whole journey in one
// go.
class Recorder : public MovePlaceHandle {
  public:
    void placeLaunched(MovePlace*) override { calls.push_back("launched"); }
    void placeMoved(MovePlace*) override { calls.push_back("moved"); }
    std::vector<std::string> calls;
};

class MovePlaceTest : public ::testing::Test {
  protected:
    // The zero-length tick lets the director take up the scene without any time passing, so the
    // platforms' clocks start with the first call of seconds.
    MovePlaceTest() {
        scene = engine::Scene::create();
        h.director->runWithScene(scene);
        h.director->tick(0);
    }
    // Returns a platform on which the caller holds a reference and must release it: after addChild
    // when the scene is to keep it, or at the end when it was never added.
    MovePlace* platform(const std::vector<engine::Vec2>& stops, MovePlaceType type = kMovePlaceCarrier) {
        MovePlace* p = MovePlace::create(&battle);
        p->setContentSize(engine::Size(100, 60));
        p->setPlaceType(type);
        engine::Array* points = engine::Array::create();
        // The stops are plain nodes of which only the position counts.
        for (const engine::Vec2& s : stops) {
            engine::Node* stop = engine::Node::create();
            stop->setPosition(s);
            points->addObject(stop);
        }
        p->setPoints(points);
        p->setHandler(&recorder);
        // A platform with stops begins on the first one; without stops (50, 50) is the place the
        // test expects it to keep.
        p->setPosition(stops.empty() ? engine::Vec2(50, 50) : stops.front());
        return p;
    }
    // Runs whole steps of 0.1 s: 4.8 gives 48 frames. Adding a half before the cast rounds to the
    // nearest step, so a product a hair under a whole number does not lose one.
    void seconds(float s) { h.frames(static_cast<int>(s * 10 + 0.5f), 0.1f); }

    BattleHarness h;
    FakeBattle battle;
    Recorder recorder;
    engine::Scene* scene = nullptr;
};

TEST_F(MovePlaceTest, TravelsOutWaitsFiveSecondsAtTheEndAndComesBack) {
    MovePlace* p = platform({{0, 0}, {200, 0}, {400, 0}});
    scene->addChild(p);
    p->release();
    EXPECT_EQ(p->getState(), MovePlace::kForward);
    seconds(1.05f); // 200 px at 200 px/s
    // The first leg is done after 1 s, so the platform is now on its way to the stop with index 2.
    EXPECT_EQ(p->getIndex(), 2);
    seconds(1.0f);
    EXPECT_EQ(p->getState(), MovePlace::kWaitLast);
    EXPECT_EQ(p->getPosition(), engine::Vec2(400, 0));
    // The wait began at about 2 s and the clock stands near 6.9 s, just short of the five seconds.
    // The next 0.4 s carries it past 7 s and the platform turns back.
    seconds(4.8f);
    EXPECT_EQ(p->getState(), MovePlace::kWaitLast);
    seconds(0.4f);
    EXPECT_EQ(p->getState(), MovePlace::kBack);
    // The way back is 400 px, 2 s at 200 px/s, and ends in the wait at the first stop, again of
    // five seconds.
    seconds(2.2f);
    EXPECT_EQ(p->getState(), MovePlace::kWaitFirst);
    EXPECT_EQ(p->getPosition(), engine::Vec2(0, 0));
    seconds(5.2f);
    EXPECT_EQ(p->getState(), MovePlace::kForward);
    // The first call is a "moved" without a "launched" before it; from then on the two alternate.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"moved", "launched", "moved", "launched", "moved"}));
}

TEST_F(MovePlaceTest, CarriesTheHeroStandingOnItUnlessItIsOfKindOne) {
    for (MovePlaceType type : {kMovePlaceCarrier, kMovePlaceNoCarry}) {
        engine::Node* hero = engine::Node::create();
        hero->setPosition(10, 10);
        battle.hero = hero;
        MovePlace* p = platform({{0, 0}, {200, 0}}, type);
        EXPECT_TRUE(p->getSegment()->containsPoint(hero->getPosition()));
        p->setPosition(engine::Vec2(30, 0));
        // The hero moves by as much as the platform does: 30 to the right takes it from (10, 10)
        // to (40, 10). On the other kind it stays behind.
        EXPECT_EQ(hero->getPosition(),
                  type == kMovePlaceCarrier ? engine::Vec2(40, 10) : engine::Vec2(10, 10));
        // The segment follows its platform whichever kind it is, with its origin at the platform's
        // lower left corner, hence the anchor offset taken away.
        EXPECT_EQ(p->getSegment()->getPosition(), engine::Vec2(30, 0) - p->getAnchorPointInPoints());
        p->release();
    }
    // The battle outlives the loop, so it must not keep pointing at the last hero.
    battle.hero = nullptr;
}

TEST_F(MovePlaceTest, WithoutStopsItStaysAndAPauseStopsTheLeg) {
    MovePlace* still = platform({});
    scene->addChild(still);
    still->release();
    seconds(2);
    EXPECT_EQ(still->getPosition(), engine::Vec2(50, 50));
    EXPECT_EQ(still->getState(), MovePlace::kWaitFirst);

    // One leg of 400 px takes 2 s, so the pause after 1 s falls in the middle of it.
    MovePlace* p = platform({{0, 0}, {400, 0}});
    scene->addChild(p);
    p->release();
    seconds(1);
    p->gamePaused();
    const engine::Vec2 at = p->getPosition();
    seconds(1);
    EXPECT_EQ(p->getPosition(), at);
    p->gameResume();
    seconds(1);
    EXPECT_GT(p->getPositionX(), at.x);
}

// The battle as the platforms' handler: a platform that sets off leaves a hero that can no longer
// reach its stand point standing where it is (kind 1 platforms are not part of the routes).
TEST(MovePlaceBattleTest, APlatformThatSetsOffStopsAHeroCutOffFromItsStandPoint) {
    BattleHarness h(BattleHarness::inert());
    h.useSmallBattle();
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    battletest::FakeHero* hero = h.hero();
    ASSERT_NE(hero, nullptr);
    // 3 is the control state each hero starts with and 0 the stopped one. Only the first row
    // stops: in the second the stand point is still within reach, and in the third the platform is
    // of the kind that is no part of the routes.
    const struct {
        MovePlaceType type;
        engine::Vec2 stand;
        int state;
    } table[] = {{kMovePlaceCarrier, {100, 100}, 0},
                 {kMovePlaceCarrier, {600, 600}, 3},
                 {kMovePlaceNoCarry, {100, 100}, 3}};
    for (const auto& row : table) {
        MovePlace* p = MovePlace::create(h.layer);
        p->setContentSize(engine::Size(100, 60));
        p->setPlaceType(row.type);
        p->setPosition(engine::Vec2(1700, 1000));
        hero->standPoint = row.stand;
        // Set again for each row, because the first row leaves it at 0.
        hero->controlState = 3;
        // The layer is called directly in the handler's order, launched before moved, so no
        // platform has to travel.
        h.layer->placeLaunched(p);
        h.layer->placeMoved(p);
        EXPECT_EQ(hero->controlState, row.state) << row.stand.x << " " << row.type;
        p->release();
    }
}

} // namespace
