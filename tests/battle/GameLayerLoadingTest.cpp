// The battle layer's side of loading a level: the map on screen, the route marks, the units of
// the start (barriers, preset towers, the controlled hero) made through the unit factory, the
// hero line-up and the tutorial's fixed one.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "render/Sprite.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeBarrier;
using battletest::FakeTower;
using battletest::LevelPlan;
using battletest::smallLevel;
using battletest::smallMap;

// The fixture starts nothing itself: plans, line-ups and failing factory types must be set on the
// harness before the layer is created, because loading reads them.
class BattleLoadingTest : public ::testing::Test {
  protected:
    // Frame names of the map's flags (sprites at z 20), in child order.
    std::vector<std::string> flagFrames() const {
        std::vector<std::string> out;
        // Goes through h.layer, so a test that creates the layer itself has to store it in the
        // harness first.
        for (engine::Node* child : h.layer->getTiledMap()->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child);
                s && child->getLocalZOrder() == GameLayer::kFlagZOrder)
                out.push_back(s->getSpriteFrameName());
        return out;
    }
    BattleHarness h;
};

// Looks at the state right after loading, before the layer enters a scene or a frame runs.
TEST_F(BattleLoadingTest, TheMapIsCentredAtZoomOneAndTheHeroStandsOnTheSecondHeroPoint) {
    h.useSmallBattle();
    GameLayer* layer = GameLayer::create(); // loaded, not yet on screen
    ASSERT_NE(layer, nullptr);
    h.layer = layer;
    engine::TMXTiledMap* map = layer->getTiledMap();
    EXPECT_EQ(map->getParent(), layer);
    EXPECT_EQ(map->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // With the anchor in its middle, the map's position is that of its centre, and scaling leaves
    // that centre in place.
    EXPECT_EQ(map->getPosition(), engine::Vec2(480, 320));
    EXPECT_FLOAT_EQ(map->getScale(), 1.0f);
    EXPECT_EQ(layer->getGold(), 500);
    EXPECT_EQ(layer->getCastleHp(), 20);
    EXPECT_EQ(layer->getMaxCastleHp(), 20);
    EXPECT_EQ(layer->getWaveCount(), 2);
    EXPECT_EQ(layer->getGameState(), kGameStateReady);

    auto* hero = h.hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->heroType, 4);
    EXPECT_EQ(hero->getPosition(), engine::Vec2(600, 600));
    // The stand point has to be set together with the position; both are the second hero point.
    EXPECT_EQ(hero->standPoint, engine::Vec2(600, 600));
    EXPECT_EQ(hero->getParent(), map);
    EXPECT_EQ(hero->getLocalZOrder(), GameLayer::kTopZOrder);
    EXPECT_TRUE(hero->footCircle);
    // Pictures are requested for the whole line-up, the controlled hero 4 first and then defence
    // hero 11.
    EXPECT_EQ(h.factory.heroImages, (std::vector<int>{4, 11}));
    EXPECT_EQ(layer->getDefenseHeroTypes(), (std::vector<int>{11}));
    // Two entrances far apart get two flags; both routes end at one castle point: one exit.
    EXPECT_EQ(flagFrames(), (std::vector<std::string>{"enterFlag.png", "enterFlag.png", "exitFlag.png"}));
    EXPECT_NE(layer->getSelSprite(), nullptr);
    EXPECT_NE(layer->getAStar(), nullptr);
    // A path with points in it shows that the search grid was filled during loading and not merely
    // allocated.
    EXPECT_GT(layer->findWay(engine::Vec2(300, 600), engine::Vec2(1400, 600))->count(), 0);
}

// Mixes units that can be made with ones that cannot, and checks that a failed one leaves neither
// a list entry nor a taken place behind.
TEST_F(BattleLoadingTest, BarriersAndPresetTowersTheFactoryCannotMakeAreLeftOutAndTheirPlacesStayFree) {
    LevelPlan level = smallLevel();
    level.barrierHpScale = "2";
    level.barrierGoldScale = "0.5";
    // The last field lists the tower places under the barrier: the first covers 1 and 2, the
    // second covers 3 but will fail.
    level.barriers = {{3, 700, 300, "1,2"}, {9, 1000, 300, "3"}};
    // Each entry is kind, level and place. The first stands free, the second lies under the
    // barrier, the third fails in the factory, and the one for tower9 is not built either.
    level.towers = {{0, 1, "tower0"}, {2, 0, "tower1"}, {7, 0, "tower3"}, {1, 0, "tower9"}};
    h.useSmallBattle(level);
    h.factory.failingBarriers = {9};
    h.factory.failingTowers = {7};
    ASSERT_NE(h.start(), nullptr);
    GameLayer* layer = h.layer;

    auto barriers = h.all<FakeBarrier>(layer->getBarriers());
    ASSERT_EQ(barriers.size(), 1u);
    EXPECT_EQ(barriers[0]->type, 3);
    EXPECT_EQ(barriers[0]->getPosition(), engine::Vec2(700, 300));
    // 10000 - 300: units lower on the map are drawn in front.
    EXPECT_EQ(barriers[0]->getLocalZOrder(), 9700);
    // The level's scale of 2 is already applied, so the unscaled health is 1000.
    EXPECT_FLOAT_EQ(barriers[0]->maxHp, 2000.0f);
    EXPECT_FLOAT_EQ(barriers[0]->goldScale, 0.5f);
    // Both covered places are closed, even place 1, where a tower already stands.
    EXPECT_EQ(layer->getTowerPlaceById(1)->getBuildType(), TowerPlace::kBuildBlocked);
    EXPECT_EQ(layer->getTowerPlaceById(2)->getEnemy(), barriers[0]);
    // Barrier 9 and tower 7 were both meant for this place. As neither was made, the player can
    // still build here.
    EXPECT_EQ(layer->getTowerPlaceById(3)->getBuildType(), TowerPlace::kBuildNone);
    EXPECT_FALSE(layer->getTowerPlaceById(3)->getBuild());

    auto towers = h.all<FakeTower>(layer->getTowers());
    ASSERT_EQ(towers.size(), 2u);
    EXPECT_EQ(towers[0]->kind, 0);
    EXPECT_EQ(towers[0]->level, 1);
    EXPECT_EQ(towers[0]->getPosition(), layer->getTowerPlaceById(0)->getPosition());
    EXPECT_EQ(towers[0]->getLocalZOrder(), static_cast<int>(10000 - towers[0]->getPositionY()));
    EXPECT_TRUE(towers[0]->isVisible());
    EXPECT_EQ(layer->getTowerPlaceById(0)->getBuildType(), TowerPlace::kBuildTower);
    // The tower under the barrier stands hidden until the barrier falls.
    EXPECT_FALSE(towers[1]->isVisible());
    EXPECT_EQ(layer->getTowerPlaceById(1)->getTower(), towers[1]);
    // 5000 is more than the barrier's 2000 health, so it falls at once and frees both places.
    barriers[0]->reduceHp(5000, 4);
    EXPECT_TRUE(towers[1]->isVisible());
    // The two places part ways: place 1 passes to the tower that was waiting there, place 2
    // becomes empty.
    EXPECT_EQ(layer->getTowerPlaceById(1)->getBuildType(), TowerPlace::kBuildTower);
    EXPECT_EQ(layer->getTowerPlaceById(2)->getBuildType(), TowerPlace::kBuildNone);
}

// Only the failing defence hero 13 is dropped; the attack heroes stay as chosen.
TEST_F(BattleLoadingTest, DefenceHeroesTheFactoryCannotMakeAreLeftOutOfTheLineUp) {
    h.useSmallBattle();
    h.lineUp({4, 6}, {11, 13, 2});
    h.factory.failingHeroes = {13};
    ASSERT_NE(h.start(), nullptr);
    EXPECT_EQ(h.layer->getAttackHeroTypes(), (std::vector<int>{4, 6}));
    // The types come out in ascending order, not in the 11, 13, 2 of the line-up.
    EXPECT_EQ(h.layer->getDefenseHeroTypes(), (std::vector<int>{2, 11}));
}

// Map 0 is the tutorial map.
TEST_F(BattleLoadingTest, TutorialBattlesUseTheFixedLineUpWithoutPinchZoom) {
    h.select(0, 0, 0);
    // Deliberately different from the tutorial's heroes, so the checks below show that the chosen
    // line-up is replaced.
    h.lineUp({4}, {11});
    h.writeLevel(smallLevel(), true);
    h.writeMap(smallMap());
    ASSERT_NE(h.start(), nullptr);
    ASSERT_NE(h.tutorial, nullptr);
    EXPECT_EQ(h.tutorial->battleLevel, 0);
    // The tutorial hangs on the scene beside the layer, so moving or scaling the map does not
    // touch it.
    EXPECT_EQ(h.tutorial->getParent(), h.scene);
    EXPECT_EQ(h.tutorial->getLocalZOrder(), GameLayer::kTopZOrder);
    EXPECT_EQ(h.hud->count("tutorialInit"), 1);
    ASSERT_NE(h.buildMenu, nullptr);
    EXPECT_EQ(h.buildMenu->tutorialInits, 1);
    EXPECT_EQ(h.hero()->heroType, 25);
    EXPECT_EQ(h.layer->getAttackHeroTypes(), (std::vector<int>{25}));
    EXPECT_EQ(h.layer->getDefenseHeroTypes(), (std::vector<int>{5, 24}));
    ASSERT_TRUE(h.runToBattle());
    // Read after the battle has begun, so the comparison covers the pinch alone. Spreading the
    // fingers from 100 to 300 must leave the scale as it is.
    const float scale = h.layer->getTiledMap()->getScale();
    h.pinch(engine::Vec2(480, 320), 100, 300);
    EXPECT_FLOAT_EQ(h.layer->getTiledMap()->getScale(), scale);
}

// A step of -1 means no tutorial is present, so callers can ask for the step without checking for
// one first.
TEST_F(BattleLoadingTest, OutsideTheTutorialMapThereIsNoTutorialAndItsStepIsMinusOne) {
    h.useSmallBattle();
    ASSERT_NE(h.start(), nullptr);
    EXPECT_EQ(h.tutorial, nullptr);
    EXPECT_EQ(h.layer->shouldShowTutorialIndex(), -1);
    EXPECT_FALSE(h.layer->isInTutorial());
    EXPECT_EQ(h.hud->count("tutorialInit"), 0);
}

} // namespace
