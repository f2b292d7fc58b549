// Heroes walking: step times at the move speed and with a pickup buff, teleport and door steps,
// delivers at the end of a move order, orders replacing the route, house moves, and the return
// walk that meets an enemy.
#include <gtest/gtest.h>

#include <vector>

#include "HeroFixture.h"

namespace {

using herotest::HeroTest;

struct Point {
    float x, y;
    int type = WPTypeNone;
    int teleport = -1;
    int flag = -1;
};

engine::Array* routeOf(const std::vector<Point>& points) {
    engine::Array* route = engine::Array::create();
    for (const Point& p : points) {
        WayPoint* w = WayPoint::create();
        w->setPosition(p.x, p.y);
        w->setType(p.type);
        w->setTeleport(p.teleport);
        w->setFlag(p.flag);
        route->addObject(w);
    }
    return route;
}

// Frames until the hero stands (state 0, idle), at most `limit`.
int framesUntilStanding(HeroTest& t, Hero* h, int limit = 2000) {
    for (int f = 1; f <= limit; ++f) {
        t.stepOne();
        if (h->getControlState() == HeroControl::kStand && h->getMotionState() == HeroControl::kIdle)
            return f;
    }
    return -1;
}

TEST_F(HeroTest, AStepTakesItsLengthOverTheMoveSpeedTimesTheRate) {
    const struct {
        float buff;
        float seconds;
    } cases[] = {{0.0f, 3.0f}, {0.3f, 3.0f / 1.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buff);
        Hero* h = heroAt(0, {300, 600});
        h->heroModelForEdit().baseProperty.movespeed = 100;
        ASSERT_FLOAT_EQ(h->getMoveSpeed(), 100);
        if (c.buff > 0) h->getBuff(kBuffTypeMoveSpeed, c.buff, 40);
        h->goToPoint({600, 600});
        const int f = framesUntilStanding(*this, h);
        // The order is taken on the next frame; an action's first frame takes no time.
        EXPECT_NEAR(f / 60.0f, c.seconds, 3.0f / 60.0f) << f;
        EXPECT_EQ(h->getPosition(), engine::Vec2(600, 600));
        EXPECT_EQ(h->getDirection(), 3);
        h->removeFromParent();
    }
}

TEST_F(HeroTest, ATeleportPointPlacesTheHeroAtItsTargetAtOnce) {
    Hero* h = heroAt(0, {500, 600});
    h->heroModelForEdit().baseProperty.movespeed = 100;
    h->setWay(
        routeOf({{500, 600}, {600, 600, WPTypeNormal, 2}, {1000, 600, WPTypeNone, -1, 2}, {1100, 600}}));
    h->run();
    EXPECT_EQ(h->getMotionState(), HeroControl::kWalking);
    std::vector<engine::Vec2> path;
    for (int f = 0; f < 240; ++f) {
        frames(1);
        path.push_back(h->getPosition());
    }
    // Walked to the teleport point in 1 s, placed 400 further in one frame, then walked on.
    int jump = -1;
    for (std::size_t i = 1; i < path.size(); ++i)
        if (path[i].x - path[i - 1].x > 100) jump = static_cast<int>(i);
    ASSERT_GT(jump, 0);
    EXPECT_NEAR(jump, 60, 2);
    EXPECT_FLOAT_EQ(path[jump].x, 1000);
    EXPECT_EQ(path.back(), engine::Vec2(1100, 600));
}

TEST_F(HeroTest, ADoorStepBlinksWithTheTeleportEffectAndJumps) {
    Hero* h = heroAt(0, {500, 600});
    h->setWay(routeOf({{500, 600, WPTypeDoor, 1}, {900, 600, WPTypeNone, -1, 1}}));
    audio->clear();
    h->run();
    EXPECT_EQ(h->getMotionState(), HeroControl::kPlacing);
    EXPECT_EQ(soundsNamed("hero-teleport"), 1);
    int blinks = 0;
    bool visible = true;
    for (int f = 0; f < 17; ++f) {
        frames(1);
        if (h->isVisible() != visible) ++blinks;
        visible = h->isVisible();
        EXPECT_EQ(h->getPosition(), engine::Vec2(500, 600)) << f;
    }
    EXPECT_GE(blinks, 4);
    frames(3);
    EXPECT_EQ(h->getPosition(), engine::Vec2(900, 600));
    EXPECT_TRUE(h->isVisible());
}

TEST_F(HeroTest, AMoveOrderEndingNearADoorIsDeliveredToItsTarget) {
    battle->ways = [](const engine::Vec2& from, const engine::Vec2& to) {
        return routeOf({{from.x, from.y}, {to.x, to.y, WPTypeDoor, 2}});
    };
    Hero* h = heroAt(0, {500, 600});
    h->goToPoint({560, 600});
    for (int i = 0; i < 600 && h->getControlState() != HeroControl::kStand; ++i)
        frames(1);
    // Arrived: standing, and the deliver through the door has begun.
    EXPECT_EQ(h->getPosition(), engine::Vec2(560, 600));
    EXPECT_EQ(h->getControlState(), HeroControl::kStand);
    EXPECT_EQ(h->getMotionState(), HeroControl::kDelivering);
    seconds(0.35f);
    EXPECT_EQ(h->getPosition(), engine::Vec2(1000, 600));
    EXPECT_EQ(h->getMotionState(), HeroControl::kIdle);
    EXPECT_EQ(h->getControlState(), HeroControl::kStand);
    EXPECT_EQ(h->getStandPoint(), engine::Vec2(560, 600));
    // A door number beyond the hero points leads nowhere.
    battle->ways = [](const engine::Vec2& from, const engine::Vec2& to) {
        return routeOf({{from.x, from.y}, {to.x, to.y, WPTypeDoor, 7}});
    };
    h->goToPoint({1040, 600});
    framesUntilStanding(*this, h);
    seconds(0.5f);
    EXPECT_EQ(h->getPosition(), engine::Vec2(1040, 600));
    EXPECT_EQ(h->getMotionState(), HeroControl::kIdle);
}

TEST_F(HeroTest, ASecondMoveOrderReplacesTheRouteFromWhereTheHeroIs) {
    std::vector<engine::Vec2> starts;
    battle->ways = [&starts](const engine::Vec2& from, const engine::Vec2& to) {
        starts.push_back(from);
        return routeOf({{from.x, from.y}, {to.x, to.y}});
    };
    Hero* h = heroAt(0, {300, 600});
    h->goToPoint({900, 600});
    seconds(1);
    const engine::Vec2 midway = h->getPosition();
    ASSERT_GT(midway.x, 300);
    h->goToPoint({300, 700});
    frames(1);
    ASSERT_EQ(starts.size(), 2u);
    // Searched from where the hero stood on that frame.
    EXPECT_GE(starts[1].x, midway.x);
    EXPECT_LE(starts[1].x, midway.x + 2);
    EXPECT_FLOAT_EQ(starts[1].y, 600);
    framesUntilStanding(*this, h);
    EXPECT_EQ(h->getPosition(), engine::Vec2(300, 700));
    // Without a way the hero goes on standing where it is.
    battle->ways = nullptr;
    battle->blocked = true;
    EXPECT_FALSE(h->canFindWay({900, 600}));
    h->goToPoint({900, 600});
    seconds(1);
    EXPECT_EQ(h->getPosition(), engine::Vec2(300, 700));
}

TEST_F(HeroTest, HouseMovesWalkStraightAndSetTheirStates) {
    Hero* h = heroAt(0, {300, 600});
    h->setBehaver(1);
    h->control().previousControlState = HeroControl::kKill;
    h->forceMoveToPoint({400, 600});
    EXPECT_EQ(h->getControlState(), HeroControl::kMove);
    EXPECT_EQ(h->getPreviousControlState(), HeroControl::kKill);
    EXPECT_FALSE(h->control().moveFlag);
    EXPECT_EQ(h->getMotionState(), HeroControl::kWalking);
    EXPECT_EQ(h->getStandPoint(), engine::Vec2(400, 600));
    framesUntilStanding(*this, h);
    EXPECT_EQ(h->getPosition(), engine::Vec2(400, 600));
    h->moveToPointWithFree({430, 620});
    EXPECT_EQ(h->getControlState(), HeroControl::kReturn);
    EXPECT_FALSE(h->control().returnFlag);
    EXPECT_EQ(h->getStandPoint(), engine::Vec2(430, 620));
    framesUntilStanding(*this, h);
    EXPECT_EQ(h->getPosition(), engine::Vec2(430, 620));
}

TEST_F(HeroTest, AReturnWalkThatMeetsAnEnemyFightsOnTheNextFrame) {
    Hero* h = heroAt(0, {300, 600});
    h->moveToPointWithFree({1000, 600});
    for (int i = 0; i < 1200 && h->getPositionX() < 750; ++i)
        frames(1);
    ASSERT_EQ(h->getMotionState(), HeroControl::kWalking);
    // An enemy within reach of both the hero and its stand point.
    Enemy* e = enemyAt(0, h->getPosition() + engine::Vec2(120, 0));
    frames(1);
    EXPECT_EQ(h->getControlState(), HeroControl::kFight);
    EXPECT_EQ(h->getTarget(), e);
    for (int i = 0; i < 1200 && lost(e) == 0; ++i)
        frames(1);
    EXPECT_GT(lost(e), 0);
    // The rest of the route is left.
    EXPECT_LT(h->getPositionX(), e->getPositionX());
}

} // namespace
