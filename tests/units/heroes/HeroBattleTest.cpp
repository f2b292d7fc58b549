// Heroes in a real battle layer (the headless harness with the units' factory for heroes, towers
// and enemies): the equipment bonus every tower gets while a hero with it is on the map, the
// battle-wide bonus of type 15 ended by a scene pushed over the battle, and taps on the map while
// a touch-placed skill is armed or not, paused, and after its window has closed.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "UnitsFactory.h"
#include "battle/TowerBuffType.h"
#include "scene/Scene.h"
#include "units/Tower.h"
#include "units/heroes/Hero.h"
#include "units/heroes/Hero_24.h"
#include "units/heroes/Hero_6.h"
#include "units/heroes/SongJ_Light.h"

namespace {

class HeroBattleTest : public ::testing::Test {
  protected:
    void SetUp() override { BattleParts::setUnitFactory(&units); }
    // The small battle with two preset towers and the controlled hero of `type`, running.
    bool startWith(int type) {
        battletest::LevelPlan level;
        level.waves = {{"0", "30", "0"}};
        level.towers = {{0, 0, "tower1"}, {2, 1, "tower2"}};
        harness.useSmallBattle(level);
        harness.lineUp({type}, {11});
        if (!harness.start() || !harness.runToBattle()) return false;
        hero = dynamic_cast<Hero*>(harness.layer->currentHero());
        for (engine::Ref* r : *harness.layer->getTowers())
            if (auto* t = dynamic_cast<Tower*>(r)) towers.push_back(t);
        return hero && towers.size() == 2;
    }
    bool everyTowerHas(int bit) const {
        for (Tower* t : towers)
            if (!t->getBuffs().has(bit)) return false;
        return true;
    }
    bool noTowerHas(int bit) const {
        for (Tower* t : towers)
            if (t->getBuffs().has(bit)) return false;
        return true;
    }
    int lights() const {
        int n = 0;
        for (engine::Node* c : harness.layer->getTiledMap()->getChildren())
            n += dynamic_cast<SongJ_Light*>(c) != nullptr;
        return n;
    }

    battletest::BattleHarness harness;
    battletest::UnitsFactory units;
    Hero* hero = nullptr;
    std::vector<Tower*> towers;
};

TEST_F(HeroBattleTest, ADefenceHeroLeavingEndsTheEquipmentBonusThoughTheControlledHeroStays) {
    ASSERT_TRUE(startWith(4));
    // The controlled hero's equipment gives towers attack and attack speed while it is on the map.
    engine::RefPtr<Hero> controlled(hero);
    controlled->heroModelForEdit().package.towerProperty.attack = 0.2f;
    controlled->heroModelForEdit().package.towerProperty.attackspeed = 0.1f;
    engine::Node* map = harness.layer->getTiledMap();
    controlled->removeFromParentAndCleanup(false);
    map->addChild(controlled.get());
    ASSERT_TRUE(everyTowerHas(kTowerBuffEquipAttack));
    ASSERT_TRUE(everyTowerHas(kTowerBuffEquipAttackSpeed));
    const float boosted = towers[0]->getAttack();
    // A defence hero with the same kind of equipment joins and leaves.
    engine::RefPtr<Hero> defender(Hero::create(11));
    ASSERT_NE(defender.get(), nullptr);
    defender->setBehaver(1);
    defender->heroModelForEdit().package.towerProperty.attack = 0.3f;
    defender->heroModelForEdit().package.towerProperty.attackspeed = 0.3f;
    defender->setPosition(800, 600);
    map->addChild(defender.get());
    harness.frames(30);
    EXPECT_TRUE(everyTowerHas(kTowerBuffEquipAttack));
    defender->removeFromParent();
    // The bonus ends for every tower, though the controlled hero is still on the map.
    EXPECT_TRUE(noTowerHas(kTowerBuffEquipAttack));
    EXPECT_TRUE(noTowerHas(kTowerBuffEquipAttackSpeed));
    EXPECT_LT(towers[0]->getAttack(), boosted);
    EXPECT_NE(controlled->getParent(), nullptr);
}

TEST_F(HeroBattleTest, AScenePushedOverTheBattleEndsTheTowerAttackSpeedBonus) {
    ASSERT_TRUE(startWith(15));
    hero->prepareSkill();
    for (int i = 0; i < 120 && !everyTowerHas(kTowerBuffAttackSpeed); ++i)
        harness.frames(1);
    ASSERT_TRUE(everyTowerHas(kTowerBuffAttackSpeed));
    // The help book is pushed over the battle and popped again.
    harness.director->pushScene(engine::Scene::create());
    harness.frames(2);
    EXPECT_TRUE(noTowerHas(kTowerBuffAttackSpeed));
    EXPECT_FALSE(harness.layer->getMapEffects().at(kMapEffectTowerAttackSpeed).isActive());
    harness.director->popScene();
    harness.frames(2);
    EXPECT_TRUE(noTowerHas(kTowerBuffAttackSpeed));
}

TEST_F(HeroBattleTest, AnArmedTapFiresTheSkillAndGivesNoMoveOrder) {
    ASSERT_TRUE(startWith(6));
    const engine::Vec2 ground(1000, 600);
    hero->prepareSkill();
    harness.frames(1);
    ASSERT_TRUE(static_cast<Hero_6*>(hero)->isArmed());
    EXPECT_EQ(harness.hud->count("showHeroSkillAlert"), 1);
    harness.tapMap(ground);
    harness.frames(1);
    EXPECT_EQ(lights(), 1);
    EXPECT_NE(hero->getControlState(), HeroControl::kMove);
    // Paused, the tap is neither the skill's nor the battle's.
    harness.layer->pauseGame();
    harness.tapMap(ground);
    harness.frames(1);
    harness.layer->resumeGame();
    EXPECT_EQ(lights(), 1);
    EXPECT_NE(hero->getControlState(), HeroControl::kMove);
    EXPECT_TRUE(static_cast<Hero_6*>(hero)->isArmed());
}

TEST_F(HeroBattleTest, AnUnarmedTapIsAMoveOrder) {
    ASSERT_TRUE(startWith(6));
    harness.tapMap({1000, 600});
    harness.frames(1);
    EXPECT_EQ(hero->getControlState(), HeroControl::kMove);
    EXPECT_EQ(lights(), 0);
}

TEST_F(HeroBattleTest, WindowsCloseAfterTenSeconds) {
    // Type 24 puts the state back as it arms: the move order goes on.
    ASSERT_TRUE(startWith(24));
    hero->goToPoint({1400, 600});
    harness.frames(2);
    hero->prepareSkill();
    harness.frames(2);
    auto* bolt = static_cast<Hero_24*>(hero);
    EXPECT_TRUE(bolt->isArmed());
    EXPECT_EQ(hero->getControlState(), HeroControl::kMove);
    for (int i = 0; i < 60 * 10 && bolt->isArmed(); ++i)
        harness.frames(1);
    EXPECT_FALSE(bolt->isArmed());
    EXPECT_NE(hero->getControlState(), HeroControl::kSkill);
    EXPECT_EQ(harness.hud->calls.back(), "hideHeroSkillAlert");
}

TEST_F(HeroBattleTest, TheStormWindowClosesWithTheHeroStandingInTheSkillState) {
    ASSERT_TRUE(startWith(23));
    const engine::Vec2 standing = hero->getPosition();
    hero->prepareSkill();
    harness.frames(60 * 10 + 5);
    EXPECT_EQ(hero->getControlState(), HeroControl::kSkill);
    EXPECT_EQ(hero->getPosition(), standing);
    EXPECT_EQ(harness.hud->calls.back(), "hideHeroSkillAlert");
    // The next tap is the battle's again.
    harness.tapMap({1000, 600});
    harness.frames(1);
    EXPECT_EQ(hero->getControlState(), HeroControl::kMove);
}

} // namespace
