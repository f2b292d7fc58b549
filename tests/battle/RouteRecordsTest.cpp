// Waves (enemy lists, routes, cursor, scales, live enemies), tower places under every order of
// tower, hero-house and barrier changes, and the point/segment lists of the route graph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Ref.h"
#include "battle/TowerPlace.h"
#include "battle/Wave.h"
#include "battle/WayPoint.h"
#include "battle/WaySegment.h"

namespace {

// Four kinds of battle record are driven through their setters and read back, with no running
// battle behind them. Each test opens an autorelease pool first, because the objects from create()
// are owned by that pool until something else holds them; this is why the reference counts below
// start at one. Text lists go in as comma-separated strings and come out as vectors, and the other
// records are checked by the state left after a sequence of calls.
struct EnemyListCase {
    const char* text;
    std::vector<int> types;
    int firstType;
};

TEST(WaveTest, EnemyListsKeepKindsZeroToSixteenInOrder) {
    // A piece that is empty or outside 0 to 16 is dropped without ending the list: "1,17,2" gives
    // {1, 2}, and "16,-1,0" gives {16, 0}. Duplicates stay, and with nothing kept, curType() is
    // -1.
    const EnemyListCase cases[] = {
        {"3,3,5", {3, 3, 5}, 3},  {",,1", {1}, 1}, {"1,17,2", {1, 2}, 1},
        {"16,-1,0", {16, 0}, 16}, {"", {}, -1},    {nullptr, {}, -1},
    };
    engine::AutoreleasePool pool;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // A new wave for each row, since setEnemyTypes() adds to the list already there and rows
        // would otherwise mix.
        Wave* wave = Wave::create();
        wave->setEnemyTypes(c.text);
        EXPECT_EQ(wave->getEnemyTypes(), c.types);
        EXPECT_EQ(wave->curType(), c.firstType);
    }
}

TEST(WaveTest, EnemyListsAppendAndResetTheCursor) {
    engine::AutoreleasePool pool;
    Wave* wave = Wave::create();
    wave->setEnemyTypes("7,1");
    EXPECT_TRUE(wave->isHaveHideEnemy());
    EXPECT_FALSE(wave->isHaveFlyEnemy());
    // Two entries, so two moves put the cursor past the end, where curType() answers -1.
    wave->moveToNextPt();
    wave->moveToNextPt();
    EXPECT_EQ(wave->curType(), -1);
    // Adding to a used-up wave keeps the old entries and returns the cursor to 0, so the whole
    // list spawns again from 7, not just the new 14.
    wave->setEnemyTypes("14");
    EXPECT_EQ(wave->getCurPt(), 0);
    EXPECT_EQ(wave->getEnemyTypes(), (std::vector<int>{7, 1, 14}));
    EXPECT_TRUE(wave->isHaveFlyEnemy());
    std::vector<int> spawned;
    // -1 can end the loop because the parser never stores it as a kind.
    for (; wave->curType() != -1; wave->moveToNextPt())
        spawned.push_back(wave->curType());
    EXPECT_EQ(spawned, (std::vector<int>{7, 1, 14}));
}

TEST(WaveTest, RouteListsReplaceAndDefaultToRouteZero) {
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"", {0}}, {",,", {0}}, {"0,1", {0, 1}}, {"2", {2}}, {"1,,3", {1, 3}}};
    engine::AutoreleasePool pool;
    Wave* wave = Wave::create();
    // Starts from a list that is not the default, so the first row proves that an empty text
    // replaces it with {0} instead of leaving 4,5,6. The wave is shared by all rows for the same
    // reason.
    wave->setWay("4,5,6");
    for (const auto& [text, ways] : cases) {
        SCOPED_TRACE(text);
        wave->setWay(text);
        EXPECT_EQ(wave->getWays(), ways);
    }
}

TEST(WaveTest, DefaultsAndPropertyScaleFloor) {
    engine::AutoreleasePool pool;
    Wave* wave = Wave::create();
    EXPECT_EQ(wave->getCurPt(), 0);
    EXPECT_FLOAT_EQ(wave->getInterval(), 1000.0f);
    EXPECT_FLOAT_EQ(wave->getGoldScale(), 1.0f);
    EXPECT_FALSE(wave->getBossWave());
    // A negative scale reads back as 0, while zero and positive values come back unchanged.
    const std::pair<float, float> scales[] = {{0.0f, 0.0f}, {-1.0f, 0.0f}, {2.5f, 2.5f}};
    for (const auto& [stored, read] : scales) {
        wave->setPropertyScale(stored);
        EXPECT_FLOAT_EQ(wave->getPropertyScale(), read) << stored;
    }
}

TEST(WaveTest, LiveEnemiesAreHeldUntilRemoved) {
    engine::AutoreleasePool pool;
    Wave* wave = Wave::create();
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    wave->addEnemysRef(a);
    wave->addEnemysRef(b);
    // A null enemy is ignored, so the count stays at 2.
    wave->addEnemysRef(nullptr);
    EXPECT_EQ(wave->getCountOfSurvivalEnemys(), 2);
    // One reference belongs to the pool and one to the wave. After removal only the pool's is
    // left, which keeps the pointer valid for the last check.
    EXPECT_EQ(a->getReferenceCount(), 2u);
    wave->removeEnemysRef(a);
    EXPECT_EQ(wave->getCountOfSurvivalEnemys(), 1);
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

// Steps: T builds a tower, t clears it, E covers the place with a barrier, e clears it, H builds
// a hero house, h clears it.
struct PlaceCase {
    // buildType is what the place reports: -1 free, 0 tower, 1 hero house, 2 barrier. A barrier
    // wins over the other two while it is there.
    const char* steps;
    int buildType;
    bool build;
    bool towerVisible;
};

TEST(TowerPlaceTest, BuildStateFollowsTowersHousesAndBarriers) {
    // A tower is hidden under a barrier in either order, "TE" or "ET", and shows again once the
    // barrier goes. In "TEte" the tower is cleared while covered, so nothing shows it again and it
    // stays invisible. "HEe" ends free: unlike a tower, a house does not come back from under a
    // barrier.
    const PlaceCase cases[] = {
        {"", -1, false, true},      {"T", 0, true, true},     {"Tt", -1, false, true},
        {"TE", 2, true, false},     {"TEe", 0, true, true},   {"ET", 2, true, false},
        {"ETe", 0, true, true},     {"Et", 2, true, true},    {"Ete", -1, false, true},
        {"TEte", -1, false, false}, {"H", 1, true, true},     {"Hh", -1, false, true},
        {"HE", 2, true, true},      {"HEe", -1, false, true}, {"TEeE", 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        engine::AutoreleasePool pool;
        TowerPlace* place = TowerPlace::create();
        // Made anew for each row, so the visibility changed by one sequence cannot leak into the
        // next.
        engine::Node* tower = engine::Node::create();
        engine::Node* barrier = engine::Node::create();
        engine::Node* house = engine::Node::create();
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
            case 'T':
                place->setTower(tower);
                break;
            case 't':
                place->setTower(nullptr);
                break;
            case 'E':
                place->setEnemy(barrier);
                break;
            case 'e':
                place->setEnemy(nullptr);
                break;
            case 'H':
                place->setHeroHouse(house);
                break;
            case 'h':
                place->setHeroHouse(nullptr);
                break;
            }
        }
        EXPECT_EQ(place->getBuildType(), c.buildType);
        EXPECT_EQ(place->getBuild(), c.build);
        EXPECT_EQ(tower->isVisible(), c.towerVisible);
    }
}

TEST(RouteGraphRecordsTest, PointsAndSegmentsListEachOther) {
    engine::AutoreleasePool pool;
    WayPoint* p = WayPoint::create();
    EXPECT_EQ(p->getCastle(), -1);
    EXPECT_EQ(p->getCastleHp(), 0);
    EXPECT_EQ(p->getFlag(), -1);
    EXPECT_EQ(p->getTeleport(), -1);
    EXPECT_EQ(p->getType(), WPTypeNone);
    WaySegment* s = WaySegment::create();
    s->setPosition(10, 20);
    s->setContentSize(engine::Size(100, 50));
    // The segment covers x from 10 to 110 and y from 20 to 70, measured from its position, with
    // the edges included. Half a unit outside, as at 110.5 or 19.5, is already a miss.
    for (auto [pt, inside] : {std::pair{engine::Vec2(10, 20), true},
                              {engine::Vec2(110, 70), true},
                              {engine::Vec2(60, 45), true},
                              {engine::Vec2(110.5f, 45), false},
                              {engine::Vec2(60, 19.5f), false}})
        EXPECT_EQ(s->containsPoint(pt), inside) << pt.x << "," << pt.y;
    // The two lists are filled separately: adding the segment to the point does not add the point
    // to the segment.
    p->addSeg(s);
    s->addNode(p);
    EXPECT_EQ(p->getSegs()->count(), 1);
    EXPECT_EQ(s->getNodes()->count(), 1);
    EXPECT_EQ(p->getReferenceCount(), 2u);
    // Each side has to be emptied by its own call. Counts of one afterwards show that only the
    // pool still holds the point and the segment.
    p->removeSeg(s);
    s->releaseNodes();
    EXPECT_EQ(p->getSegs()->count(), 0);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    EXPECT_EQ(s->getReferenceCount(), 1u);
}

} // namespace
