// Hero houses on a running battle of the harness: the distance to a path rectangle, where a new
// hero rallies, the drag of the rally point (limited to 350 px, green over a path), the idle
// wander, the picker with its heroes and its sell button, and a hero that cannot be made.
#include <gtest/gtest.h>

#include "RunningBattleTest.h"
#include "base/Array.h"
#include "battle/TowerPlace.h"
#include "battle/WaySegment.h"
#include "battle/menus/HeroHouse.h"
#include "battle/menus/HeroHouseLayer.h"
#include "battle/menus/TowerShowItem.h"
#include "render/DrawNode.h"
#include "ui/UIButton.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeHero;
using battletest::MapPlan;
using engine::Vec2;

TEST(DistanceToPathRectangle, EdgesFromAboveBelowAndInsideCornersBeyondTheDiagonal) {
    WaySegment* segment = WaySegment::create();
    segment->setPosition(100, 100);
    segment->setContentSize(engine::Size(200, 50));
    const struct {
        Vec2 p;
        float distance;
        Vec2 nearest;
    } table[] = {
        {{150, 50}, 50, {150, 100}},        // below: the bottom edge
        {{150, 200}, 50, {150, 150}},       // above: the top edge
        {{150, 110}, 10, {150, 100}},       // inside, nearest the bottom edge
        {{50, 50}, 70.7107f, {100, 100}},   // beyond the lower-left corner
        {{50, 125}, 55.9017f, {100, 100}},  // left: the first of two equal corners
        {{350, 125}, 55.9017f, {300, 100}}, // right: likewise
    };
    for (const auto& row : table) {
        Vec2 nearest(-1, -1);
        EXPECT_NEAR(disFromPointToSegment(row.p, segment, nearest), row.distance, 0.01f)
            << row.p.x << "," << row.p.y;
        EXPECT_NEAR(nearest.distance(row.nearest), 0, 0.01f) << row.p.x << "," << row.p.y;
    }
    Vec2 untouched(7, 7);
    EXPECT_FLOAT_EQ(disFromPointToSegment(Vec2(1, 1), nullptr, untouched), 10000);
    EXPECT_EQ(HeroHouse::limitedPoint(Vec2(0, 0), 350, Vec2(500, 0)), Vec2(350, 0));
    EXPECT_EQ(HeroHouse::limitedPoint(Vec2(0, 0), 350, Vec2(100, 100)), Vec2(100, 100));
}

// One road (y 560-640) and three places below it at 110, 330 and 460 px from it.
MapPlan houseMap() {
    MapPlan m = battletest::smallMap();
    m.segments = {{200, 560, 600, 80}};
    m.heroPoints = {{300, 600}, {600, 600}};
    m.places = {{360, 420, 80, 60}, {560, 200, 80, 60}, {160, 70, 80, 60}, {1400, 200, 80, 60}};
    return m;
}

class HeroHouseTest : public RunningBattleTest {
  protected:
    HeroHouseTest() : RunningBattleTest(BattleHarness::withRealParts()) {}
    void SetUp() override {
        h.lineUp({4}, {11, 5});
        h.select(1, 0, 1);
        h.writeLevel(battletest::smallLevel());
        h.writeMap(houseMap());
        ASSERT_NE(h.start(), nullptr);
        ASSERT_TRUE(h.runToBattle());
    }
    HeroHouse* houseOn(int id) {
        TowerPlace* place = h.layer->getTowerPlaceById(id);
        HeroHouse* house = HeroHouse::create();
        house->setTowerPlace(place);
        place->setHeroHouse(house);
        h.layer->getTiledMap()->addChild(house, static_cast<int>(10000 - place->getPositionY()));
        h.layer->getHeroHouses()->addObject(house);
        return house;
    }
    HeroHouseLayer* picker() const {
        for (engine::Node* child : h.layer->getChildren())
            if (auto* p = dynamic_cast<HeroHouseLayer*>(child)) return p;
        return nullptr;
    }
    FakeHero* heroOf(HeroHouse* house) const { return dynamic_cast<FakeHero*>(house->getHero()); }
};

TEST_F(HeroHouseTest, ANewHeroRalliesOnTheRoadWithinReachOrStaysHome) {
    const struct {
        int place;
        bool rallies;
        Vec2 target;
    } table[] = {
        {0, true, {400, 600}}, // the road's middle line is within 350 px
        {1, true, {600, 580}}, // only the road's edge is: 20 px onto the road
        {2, false, {0, 0}},    // beyond reach: the rally point stays unset
    };
    for (const auto& row : table) {
        HeroHouse* house = houseOn(row.place);
        house->addHero(11);
        FakeHero* hero = heroOf(house);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->behaver, 1);
        EXPECT_EQ(house->getRallyPoint(), row.target) << row.place;
        EXPECT_EQ(!hero->orders.empty() && hero->orders.back() == "force", row.rallies) << row.place;
        if (!row.rallies) {
            EXPECT_EQ(hero->getPosition(), h.layer->getTowerPlaceById(row.place)->getPosition());
        }
    }
}

TEST_F(HeroHouseTest, ADragDrawsToTheRangeCircleAndRalliesOnlyOverARoad) {
    HeroHouse* house = houseOn(0);
    house->addHero(11);
    h.frames(120);
    const Vec2 home = h.layer->getTowerPlaceById(0)->getPosition(); // (400, 450)
    // 500 px up and to the right: the line ends on the 350 px circle, over the road.
    const Vec2 far = home + Vec2(300, 400);
    h.injector->touchBegan(0, h.screenOf(home));
    h.injector->touchMoved(0, h.screenOf(home + Vec2(30, 40)));
    h.injector->touchMoved(0, h.screenOf(far));
    EXPECT_TRUE(house->isDragging());
    EXPECT_TRUE(house->getDragLine()->isVisible());
    engine::Rect bounds;
    ASSERT_TRUE(house->getDragLine()->getPrimitiveBounds(bounds));
    EXPECT_NEAR(bounds.getMaxX(), home.x + 210 + 4, 1.0f);
    EXPECT_NEAR(bounds.getMaxY(), home.y + 280 + 4, 1.0f);
    EXPECT_FALSE(house->isDragLineOnPath()); // (610, 730) is above the road
    h.injector->touchMoved(0, h.screenOf(home + Vec2(90, 120)));
    EXPECT_TRUE(house->isDragLineOnPath()); // (490, 570) is on it
    h.injector->touchEnded(0, h.screenOf(home + Vec2(90, 120)));
    EXPECT_FALSE(house->getDragLine()->isVisible());
    EXPECT_EQ(house->getRallyPoint(), home + Vec2(90, 120));
    // Ending off the road changes nothing.
    h.drag(h.screenOf(home), h.screenOf(home + Vec2(-200, -100)), 4);
    EXPECT_EQ(house->getRallyPoint(), home + Vec2(90, 120));
    EXPECT_EQ(picker(), nullptr);
    // A plain tap opens the picker instead of reaching the battle layer.
    h.tapMap(home);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->getHeroItems().size(), 0u);
}

TEST_F(HeroHouseTest, AnIdleHeroWandersFirstAfterFiveSecondsThenEveryFiveToNine) {
    HeroHouse* house = houseOn(0);
    house->addHero(11);
    FakeHero* hero = heroOf(house);
    // Frames until the hero's next order, in seconds (-1 after 20 s).
    auto secondsToOrder = [&] {
        const std::size_t before = hero->orders.size();
        for (int i = 1; i <= 20 * 60; ++i) {
            h.frames(1);
            if (hero->orders.size() > before) return i / 60.0f;
        }
        return -1.0f;
    };
    for (int i = 0; i < 300 && hero->getMotionState() != 0; ++i)
        h.frames(1); // the walk to the rally point
    // Draws of each wander: the next wait (3 -> 8 s), the radius (0 -> 15 px), the angle (0).
    engine::RandomSource::getInstance()->setScriptedSequence({3, 0, 0});
    EXPECT_NEAR(secondsToOrder(), 5.0f, 0.05f);
    EXPECT_EQ(hero->orders.back(), "free");
    EXPECT_EQ(hero->standPoint, house->getRallyPoint() + Vec2(15, 0));
    EXPECT_FLOAT_EQ(house->getIdleWait(), 8.0f);
    // The next one 8 s of idleness later (the 15 px step takes 0.075 s).
    EXPECT_NEAR(secondsToOrder(), 8.075f, 0.05f);
}

TEST_F(HeroHouseTest, ThePickerOffersTheFreeDefenceHeroesAndAGreyEmptySlot) {
    HeroHouse* first = houseOn(0);
    first->addHero(11);
    HeroHouse* second = houseOn(1);
    h.tapMap(h.layer->getTowerPlaceById(1)->getPosition());
    HeroHouseLayer* menu = picker();
    ASSERT_NE(menu, nullptr);
    const auto& items = menu->getHeroItems();
    ASSERT_EQ(items.size(), 3u);
    // In line-up order (by hero tag), padded with an empty slot.
    EXPECT_EQ(items[0]->getHeroType(), 5);
    EXPECT_EQ(items[1]->getHeroType(), 11);
    EXPECT_EQ(items[2]->getHeroType(), -1);
    EXPECT_TRUE(items[0]->getIsEnable());
    EXPECT_FALSE(items[1]->getIsEnable()); // already in the first house
    EXPECT_FALSE(items[2]->getIsEnable());
    EXPECT_EQ(menu->getContainer()->getChildrenCount(), 4u); // and the sell button
    // A tap on a disabled item only closes the picker, as any tap beside its items does.
    h.tapNode(items[1]->getButton());
    EXPECT_EQ(picker(), nullptr);
    EXPECT_FALSE(second->getIsBuild());
    h.tapMap(h.layer->getTowerPlaceById(1)->getPosition());
    ASSERT_NE(picker(), nullptr);
    h.tapNode(picker()->getHeroItems()[0]->getButton());
    EXPECT_EQ(picker(), nullptr);
    ASSERT_NE(heroOf(second), nullptr);
    EXPECT_EQ(heroOf(second)->getType(), 5);
}

TEST_F(HeroHouseTest, SellingPaysNothingFreesThePlaceAndKeepsTheCoolDown) {
    HeroHouse* house = houseOn(0);
    house->addHero(11);
    engine::RefPtr<engine::Node> hero(house->getHero());
    h.layer->setHeroHouseCurTime(40);
    const int gold = h.layer->getGold();
    h.tapMap(h.layer->getTowerPlaceById(0)->getPosition());
    ASSERT_NE(picker(), nullptr);
    h.tapNode(picker()->getSellButton());
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(h.layer->getGold(), gold);
    EXPECT_FALSE(h.layer->getTowerPlaceById(0)->getBuild());
    EXPECT_EQ(h.layer->getHeroHouses()->count(), 0);
    EXPECT_EQ(hero->getParent(), nullptr);
    EXPECT_FLOAT_EQ(h.layer->getHeroHouseCurTime(), 40);
}

TEST_F(HeroHouseTest, AHeroThatCannotBeMadeLeavesTheHouseEmpty) {
    h.factory.failingHeroes = {11};
    HeroHouse* house = houseOn(0);
    house->addHero(11);
    EXPECT_FALSE(house->getIsBuild());
    EXPECT_EQ(house->getHero(), nullptr);
}

} // namespace
