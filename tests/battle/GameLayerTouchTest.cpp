// Touch on the battle map: taps and pans, refused touches, the camera's clamps and zoom, hit
// tests and their order, the selection marker, the tap signal, hero orders, the way-segment
// queries, and swapping the controlled hero.
#include <gtest/gtest.h>

#include <cmath>

#include "RunningBattleTest.h"
#include "render/Sprite.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeBarrier;
using battletest::FakeEnemy;
using battletest::FakeHero;
using battletest::LevelPlan;
using battletest::MapPlan;
using battletest::smallLevel;
using battletest::smallMap;

// Place 0 of the small map spans (300, 200)-(380, 260).
const engine::Vec2 kPlace0(340, 230);
// Place 1 has its own point because one test puts a barrier over it while place 0 stays free.
const engine::Vec2 kPlace1(640, 230);
const engine::Vec2 kGround(900, 600);   // on the road
// This point lies on the map but off the roads, so a tap here tests the refusal of an order and
// not the edge of the map.
const engine::Vec2 kNoRoad(1700, 1150); // no way segment reaches it

class BattleTouchTest : public RunningBattleTest {
  protected:
    // A running battle at zoom 1 with the map's lower-left corner at the window's: screen
    // points are map points.
    void startAtZoomOne(const LevelPlan& level = smallLevel(), const MapPlan& map = smallMap()) {
        startRunning(level, map);
        // The scale has to be set first, because the limits of the position depend on it. At scale
        // 0.5 the same request would be held at (480, 320). At scale 1 the map's middle at (960,
        // 640) puts its lower-left corner at 0, 0.
        h.layer->updateScale(1.0f);
        h.layer->boundMapPosition(engine::Vec2(960, 640));
    }
    // The build menu is null until a tap has first opened it, so null counts as zero openings.
    int opened() const { return h.buildMenu ? h.buildMenu->opened : 0; }
    engine::Node* markerParent() const { return h.layer->getSelSprite()->getParent(); }
    std::string signalFrame() const {
        return h.layer->getTouchSignal() ? h.layer->getTouchSignal()->getSpriteFrameName() : "";
    }
};

TEST_F(BattleTouchTest, ANinePixelDragIsATapAndAnElevenPixelDragPans) {
    startAtZoomOne();
    // Nine pixels are still a tap and eleven a pan, so the limit lies between them. The opened
    // menu must belong to the place under the finger and hang on the layer, not on the map.
    h.drag(kPlace0, kPlace0 + engine::Vec2(9, 0));
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(h.buildMenu->place, h.layer->getTowerPlaceById(0));
    EXPECT_EQ(h.buildMenu->getParent(), h.layer);

    const engine::Vec2 before = h.layer->getTiledMap()->getPosition();
    // The drag goes to the left because the map already stands at its right limit of x 960. A drag
    // to the right would be held there and prove nothing. The menu count stays at 1, so a pan does
    // not act as a tap too.
    h.drag(kPlace0 + engine::Vec2(11, 0), kPlace0);
    EXPECT_EQ(opened(), 1);
    EXPECT_NEAR(h.layer->getTiledMap()->getPositionX(), before.x - 11, 1e-3);
    EXPECT_NEAR(h.layer->getTiledMap()->getPositionY(), before.y, 1e-3);
}

TEST_F(BattleTouchTest, TouchesAreRefusedWhileTheBattleIsStopped) {
    startAtZoomOne();
    for (int state : {2, 4, 6, 7}) {
        h.layer->setGameState(state);
        h.tapMap(kPlace0);
        EXPECT_EQ(opened(), 0) << state;
    }
    // The same tap works as soon as the state is 1 again, which shows that the refusals came from
    // the state and not from the point.
    h.layer->setGameState(1);
    h.tapMap(kPlace0);
    EXPECT_EQ(opened(), 1);
}

TEST_F(BattleTouchTest, DuringTheCountDownATapOpensTheBuildMenuButADragMovesNothing) {
    h.useSmallBattle();
    ASSERT_NE(h.start(), nullptr);
    // After 70 frames the opening zoom is over but the digits are still running. The map is not at
    // zoom 1 here, so the points go through screenOf().
    h.frames(70);
    ASSERT_EQ(h.layer->getGameState(), kGameStateReady);
    const engine::Vec2 before = h.layer->getTiledMap()->getPosition();
    h.drag(h.screenOf(kPlace0), h.screenOf(kPlace0) + engine::Vec2(-60, -40));
    EXPECT_EQ(h.layer->getTiledMap()->getPosition(), before);
    EXPECT_EQ(opened(), 0);
    h.tapMap(kPlace0);
    EXPECT_EQ(opened(), 1);
}

TEST_F(BattleTouchTest, ASecondFingerIsRefusedWhileTheFirstIsDown) {
    startAtZoomOne();
    // The first finger stays down while a second one taps a place. The refused tap must not spoil
    // the first touch, which still ends as a tap on the ground. After that a new touch is taken
    // again.
    h.injector->touchBegan(0, kGround);
    h.tapScreen(kPlace0, 1);
    EXPECT_EQ(opened(), 0);
    h.injector->touchEnded(0, kGround);
    EXPECT_EQ(h.hero()->orders.back(), "go");
    h.tapMap(kPlace0);
    EXPECT_EQ(opened(), 1);
}

TEST_F(BattleTouchTest, TheCameraKeepsTheMapOverTheWindowAndTheZoomWithinItsLimits) {
    startAtZoomOne();
    GameLayer* l = h.layer;
    engine::TMXTiledMap* map = l->getTiledMap();
    const float most = Config::maxinumScale;
    // The rows build on each other. Requests outside the limits are held at 0.5 or at the maximum,
    // while NaN and infinity are ignored and leave the 0.75 of the row before.
    const struct {
        float request;
        float scale;
    } zooms[] = {{1.0f, 1.0f}, {5.0f, most}, {0.1f, 0.5f}, {0.75f, 0.75f}, {NAN, 0.75f}, {INFINITY, 0.75f}};
    for (const auto& z : zooms) {
        l->updateScale(z.request);
        EXPECT_FLOAT_EQ(map->getScale(), z.scale) << z.request;
    }
    // At scale s the x of the map's middle may lie between 960 - 960 * s and 960 * s, and y
    // likewise with 640. Scale 1 gives 0 to 960; scale 0.5 gives 480 to 480, so the map cannot
    // move at all.
    const struct {
        float scale;
        engine::Vec2 asked, got;
    } moves[] = {
        {1.0f, {5000, 5000}, {960, 640}},
        {1.0f, {-5000, -5000}, {0, 0}},
        {1.0f, {500, 300}, {500, 300}},
        {0.5f, {0, 900}, {480, 320}},
        {most, {-5000, -5000}, {960 - 960 * most, 640 - 640 * most}},
    };
    for (const auto& m : moves) {
        l->updateScale(m.scale);
        l->boundMapPosition(m.asked);
        EXPECT_NEAR(map->getPositionX(), m.got.x, 1e-3) << m.scale << " " << m.asked.x;
        EXPECT_NEAR(map->getPositionY(), m.got.y, 1e-3) << m.scale << " " << m.asked.y;
    }
}

TEST_F(BattleTouchTest, PinchesZoomTheMapAndTwoFingersOnOnePointKeepTheZoomFinite) {
    startAtZoomOne();
    engine::TMXTiledMap* map = h.layer->getTiledMap();
    h.layer->updateScale(0.8f);
    // The finger distance grows from 100 to 125, a factor of 1.25, and 0.8 * 1.25 = 1.0.
    h.pinch(engine::Vec2(480, 320), 100, 125, 1);
    EXPECT_NEAR(map->getScale(), 1.0f, 1e-4);
    // Starting with both fingers on one point makes the first distance zero, which is no usable
    // divisor. The test fixes no exact result, only a finite scale within the limits.
    h.pinch(engine::Vec2(480, 320), 0, 100);
    EXPECT_TRUE(std::isfinite(map->getScale()));
    EXPECT_GE(map->getScale(), 0.5f);
    EXPECT_LE(map->getScale(), Config::maxinumScale);
}

TEST_F(BattleTouchTest, ZoomingOutAScreenSizedMapKeepsItAtTheFitScaleAndCentred) {
    MapPlan small = smallMap();
    // The map is as large as the window, so its smallest scale is 1 and not the 0.5 of the larger
    // map. The pinch asks for a third of the size, is held at 1, and the map's only position is
    // the middle of the window.
    small.width = 960;
    small.height = 640;
    h.useSmallBattle(smallLevel(), small);
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    h.pinch(engine::Vec2(480, 320), 300, 100);
    EXPECT_FLOAT_EQ(h.layer->getTiledMap()->getScale(), 1.0f);
    EXPECT_EQ(h.layer->getTiledMap()->getPosition(), engine::Vec2(480, 320));
}

TEST_F(BattleTouchTest, HitTestsTakeThePlaceFirstThenTheLastEnemyThenTheFirstBarrier) {
    MapPlan map = smallMap();
    // Place 4 spans (320, 210)-(400, 270). The tap at (360, 240) lies in both places, and the
    // earlier one must win.
    map.places.push_back({320, 210, 80, 60}); // place 4 overlaps place 0
    LevelPlan level = smallLevel();
    level.barriers = {{1, 1100, 300, ""}, {2, 1110, 300, ""}};
    startAtZoomOne(level, map);

    // An enemy stands on the place as well, so the same tap also shows that places come before
    // enemies.
    addEnemy(kPlace0 + engine::Vec2(0, -20));
    h.tapMap(kPlace0 + engine::Vec2(20, 10));
    EXPECT_EQ(h.buildMenu->place, h.layer->getTowerPlaceById(0));

    // The two enemies are 10 px apart and the tap lies between them. The one added last is taken,
    // and the marker sits at the top middle of its sprite.
    FakeEnemy* first = addEnemy(engine::Vec2(1000, 590));
    FakeEnemy* second = addEnemy(engine::Vec2(1010, 590));
    h.tapMap(engine::Vec2(1005, 610));
    EXPECT_EQ(h.layer->getSelectedTarget(), second);
    EXPECT_NE(h.layer->getSelectedTarget(), first);
    EXPECT_EQ(markerParent(), second->getRoleSprite());
    EXPECT_EQ(h.layer->getSelSprite()->getPosition(),
              engine::Vec2(second->getRoleSprite()->getContentSize().width / 2,
                           second->getRoleSprite()->getContentSize().height));
    EXPECT_EQ(h.hero()->orders.back(), "kill");

    auto barriers = h.all<FakeBarrier>(h.layer->getBarriers());
    ASSERT_EQ(barriers.size(), 2u);
    // Barriers are searched the other way round: of two that overlap at the tap, the first in the
    // list is taken.
    h.tapMap(engine::Vec2(1105, 320));
    EXPECT_EQ(h.layer->getSelectedTarget(), barriers[0]);
}

TEST_F(BattleTouchTest, AHiddenEnemyIsNotPickedTheTapGoesToTheGround) {
    startAtZoomOne();
    FakeEnemy* e = addEnemy(kGround);
    // The enemy is in the list and under the finger. Only the hidden flag makes the tap pass
    // through it, so the hero is sent to the ground instead.
    e->hidden = true;
    h.tapMap(kGround + engine::Vec2(0, 10));
    EXPECT_EQ(h.layer->getSelectedTarget(), nullptr);
    EXPECT_EQ(h.hero()->orders.back(), "go");
}

TEST_F(BattleTouchTest, APlaceUnderABarrierSelectsItWithoutAMarkerUntilTheBarrierIsHurt) {
    LevelPlan level = smallLevel();
    level.barriers = {{1, 700, 700, "1"}};
    startAtZoomOne(level);
    auto* barrier = h.all<FakeBarrier>(h.layer->getBarriers()).at(0);
    // The barrier stands at (700, 700), away from the tapped place, but its last field ties place
    // 1 to it. The tap therefore selects the barrier and opens no build menu.
    h.tapMap(kPlace1);
    EXPECT_EQ(opened(), 0);
    EXPECT_EQ(h.layer->getSelectedTarget(), barrier);
    EXPECT_EQ(markerParent(), nullptr);

    h.tapMap(engine::Vec2(700, 720));
    EXPECT_EQ(h.layer->getSelectedTarget(), barrier);
    EXPECT_EQ(markerParent(), nullptr);
    // Any damage is enough for the marker, but it appears at the next tap and so the test taps
    // again.
    barrier->reduceHp(10, -1);
    h.tapMap(engine::Vec2(700, 720));
    EXPECT_EQ(markerParent(), barrier->getRoleSprite());
    // The hero is not sent after a barrier.
    EXPECT_EQ(h.hero()->orders, (std::vector<std::string>{"stand"}));
}

TEST_F(BattleTouchTest, ABuiltPlaceOpensTheUpgradeMenuAtTheCentreOfTheLayer) {
    LevelPlan level = smallLevel();
    level.towers = {{0, 0, "tower0"}};
    startAtZoomOne(level);
    h.tapMap(kPlace0);
    ASSERT_EQ(h.upgradeMenus.size(), 1u);
    // The menu is asked for with the tapped place, yet it is put at the middle of the 960 x 640
    // layer and not at the tower.
    EXPECT_EQ(h.upgradeMenus[0], h.layer->getTowerPlaceById(0));
    engine::Node* menu = h.layer->getChildByName(GameLayer::kSellAndUpName);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(480, 320));
    EXPECT_EQ(opened(), 0);
}

TEST_F(BattleTouchTest, GroundTheHeroCanReachGetsAYesSignalAndGroundOffTheRoadsANo) {
    startAtZoomOne();
    const engine::Vec2 start = h.hero()->getPosition();
    h.tapMap(kNoRoad);
    EXPECT_EQ(signalFrame(), "no-0.png");
    EXPECT_EQ(h.layer->getTouchSignal()->getAnchorPoint(), engine::Vec2(0.5f, 0.2f));
    // The signal appears at the tapped map point even when the hero cannot go there. The order
    // list still holds just its first "stand", so no walk was begun and then broken off.
    EXPECT_EQ(h.layer->getTouchSignal()->getPosition(), kNoRoad);
    h.frames(60);
    EXPECT_EQ(h.hero()->getPosition(), start);
    EXPECT_EQ(h.hero()->orders, (std::vector<std::string>{"stand"}));

    h.tapMap(kGround);
    EXPECT_EQ(signalFrame(), "yes-0.png");
    EXPECT_EQ(h.hero()->orders.back(), "go");
    // Two plays of two frames at 0.2 s each last 0.8 s, or 48 frames: the signal is there after 30
    // and gone after 60.
    h.frames(30);
    EXPECT_NE(h.layer->getTouchSignal(), nullptr);
    h.frames(30); // two plays of two 0.2 s frames
    EXPECT_EQ(h.layer->getTouchSignal(), nullptr);
}

TEST_F(BattleTouchTest, ATappedEnemyIsKilledByTheHeroASecondLater) {
    startAtZoomOne();
    FakeEnemy* e = addEnemy(kGround);
    h.tapMap(kGround + engine::Vec2(0, 10));
    EXPECT_EQ(h.layer->getSelectedTarget(), e);
    // The kill comes about 60 frames after the tap: the enemy still stands after 58 and is dead
    // after 62. The damage is booked to the hero's type, 4.
    h.frames(58);
    EXPECT_EQ(e->state, FakeEnemy::kOnField);
    h.frames(4);
    EXPECT_EQ(e->state, FakeEnemy::kDead);
    EXPECT_EQ(h.layer->getHeroDamage(4), 100);
}

TEST_F(BattleTouchTest, PointsSnapToTheMiddleLineOfTheirSegment) {
    startAtZoomOne();
    // The segment's position is its lower-left corner, so a 200 x 50 segment at the origin has its
    // middle line at y 25.
    auto segment = [](float x, float y, float w, float hgt) {
        WaySegment* s = WaySegment::create();
        s->setPosition(x, y);
        s->setContentSize(engine::Size(w, hgt));
        return s;
    };
    // A wide segment moves the point's y to the middle and a tall one its x. A square one counts
    // as tall: (10, 30) becomes (25, 30). With a null segment the layer looks up the road under
    // the point itself.
    const struct {
        WaySegment* segment;
        engine::Vec2 point, snapped;
    } table[] = {
        {segment(0, 0, 200, 50), {30, 10}, {30, 25}},
        {segment(0, 0, 50, 200), {10, 30}, {25, 30}},
        {segment(0, 0, 50, 50), {10, 30}, {25, 30}},
        {nullptr, {400, 570}, {400, 600}}, // the road under the point
        {nullptr, kNoRoad, kNoRoad},       // no road: unchanged
    };
    for (const auto& row : table)
        EXPECT_EQ(h.layer->getCenterOfSegmentWithPt(row.point, row.segment), row.snapped) << row.point.x;
    EXPECT_TRUE(h.layer->inWaySegment(engine::Vec2(800, 600)));
    EXPECT_EQ(h.layer->getTouchedWaySegment(engine::Vec2(800, 600)),
              h.layer->getWaySegments()->objectAtIndex(0));
    EXPECT_FALSE(h.layer->inWaySegment(kNoRoad));
}

TEST_F(BattleTouchTest, SelectingAnotherHeroReplacesTheControlledHeroWhereItStood) {
    startAtZoomOne();
    FakeEnemy* e = addEnemy(kGround);
    // The marker is put up first, so that its absence at the end shows that the swap took it down.
    h.layer->showSelectSprite(e);
    FakeHero* old = h.hero();
    engine::RefPtr<FakeHero> keepOld(old); // so that it can be looked at once replaced
    old->setPosition(1000, 610);
    h.layer->selectHeroWithType(4); // the same type: nothing
    EXPECT_EQ(h.hero(), old);
    // The new hero has to be made before the old one is removed, or a failure would leave the
    // battle without a controlled hero.
    h.factory.failingHeroes = {9};
    h.layer->selectHeroWithType(9); // cannot be made: the hero stays
    EXPECT_EQ(h.hero(), old);
    h.layer->selectHeroWithType(6);
    FakeHero* hero = h.hero();
    ASSERT_NE(hero, old);
    EXPECT_EQ(hero->heroType, 6);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(hero->getParent(), h.layer->getTiledMap());
    EXPECT_EQ(hero->getPosition(), engine::Vec2(1000, 610));
    // The stand point moves along with the position, so the new hero belongs where the old one
    // stood. The draw order of 10000 - 610 = 9390 is right at once, without a frame having run.
    EXPECT_EQ(hero->standPoint, engine::Vec2(1000, 610));
    EXPECT_EQ(hero->getLocalZOrder(), 9390);
    EXPECT_TRUE(hero->footCircle);
    EXPECT_EQ(markerParent(), nullptr);
}

} // namespace
