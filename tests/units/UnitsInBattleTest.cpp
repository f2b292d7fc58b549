// The units in a real battle layer (the headless harness with the units' factory for enemies and
// towers): enemies of the level's waves walk their routes to the castle, the preset towers shoot
// them and are paid for, flyers draw above the ground units after the battle's reorder, and the
// battle wide buffs reach every tower.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "units/Enemy.h"
#include "units/Enemy_14.h"
#include "units/GameUnitFactory.h"
#include "units/Tower.h"
#include "battle/TowerBuffType.h"

namespace {

// Enemies and towers from the units, the rest (heroes, arrows, barriers) from the doubles.
class UnitsFactory : public battletest::FakeUnitFactory {
  public:
    BattleEnemy* creatWithType(int type) override { return GameUnitFactory::getInstance()->creatWithType(type); }
    BattleTower* createTower(int id, int lv) override { return GameUnitFactory::getInstance()->createTower(id, lv); }
};

class UnitsInBattleTest : public ::testing::Test {
  protected:
    void SetUp() override { BattleParts::setUnitFactory(&units); }
    battletest::BattleHarness harness;
    UnitsFactory units;
};

TEST_F(UnitsInBattleTest, WavesOfRealEnemiesWalkToTheCastleWhileThePresetTowersShootThem) {
    battletest::LevelPlan level;
    level.hp = 20;
    level.waves = {{"2,14,0,5", "1", "0,1"}};
    level.towers = {{0, 2, "tower1"}, {1, 1, "tower2"}, {3, 0, "tower0"}};
    harness.useSmallBattle(level);
    ASSERT_NE(harness.start(), nullptr);
    ASSERT_TRUE(harness.runToBattle());
    GameLayer* layer = harness.layer;
    ASSERT_EQ(layer->getTowers()->count(), 3);
    harness.callWave();
    bool sawFlyerAbove = false;
    int shotsTaken = 0;
    for (int i = 0; i < 60 * 80 && layer->getGameState() == kGameStateRunning; ++i) {
        harness.frames(1);
        for (engine::Ref* r : *layer->getEnemys()) {
            auto* flyer = dynamic_cast<Enemy_14*>(r);
            if (!flyer || !flyer->isOnField()) continue;
            bool above = true;
            for (engine::Ref* o : *layer->getEnemys())
                if (o != r && static_cast<engine::Node*>(o)->getLocalZOrder() >= flyer->getLocalZOrder()) above = false;
            // Its shadow follows it below the ground units.
            if (above && flyer->getShadow() && flyer->getShadow()->getPosition() == flyer->getPosition() &&
                flyer->getShadow()->getLocalZOrder() == Enemy_14::kShadowZOrder)
                sawFlyerAbove = true;
        }
        for (engine::Ref* r : *layer->getEnemys())
            if (!static_cast<Enemy*>(r)->isFullHp()) ++shotsTaken;
    }
    EXPECT_TRUE(sawFlyerAbove);
    EXPECT_GT(shotsTaken, 0);
    EXPECT_NE(layer->getGameState(), kGameStateRunning); // won or lost: every enemy died or arrived
    EXPECT_GT(layer->getTotalDamage(), 0);
    EXPECT_LE(layer->getCastleHp(), 20);
}

TEST_F(UnitsInBattleTest, BattleWideEffectsBuffEveryTower) {
    battletest::LevelPlan level;
    level.waves = {{"0", "1", "0"}};
    level.towers = {{0, 0, "tower1"}, {2, 1, "tower2"}};
    harness.useSmallBattle(level);
    ASSERT_NE(harness.start(), nullptr);
    ASSERT_TRUE(harness.runToBattle());
    GameLayer* layer = harness.layer;
    std::vector<Tower*> towers;
    for (engine::Ref* r : *layer->getTowers())
        towers.push_back(dynamic_cast<Tower*>(r));
    ASSERT_EQ(towers.size(), 2u);
    const float before = towers[0]->getAttack();
    layer->hsnEffectShow(0.5f, 10);
    for (Tower* t : towers)
        EXPECT_TRUE(t->getBuffs().has(kTowerBuffAttack));
    EXPECT_FLOAT_EQ(towers[0]->getAttack(), before * 1.5f);
    layer->hsnEffectHide();
    EXPECT_FLOAT_EQ(towers[0]->getAttack(), before);
}

} // namespace
