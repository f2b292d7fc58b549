// Towers' hooks into the battle: the drop-in when built (inactive until it lands, the map's pulse
// for the heavy kinds, its particles and sound, active unless the tutorial holds it), the arrow
// tower's and the artillery's tutorial calls, a shooter whose projectile cannot be made, and
// units without a running battle.
#include <gtest/gtest.h>

#include <algorithm>

#include "UnitFixture.h"
#include "actions/Actions.h"
#include "render/particles/ParticleSystemQuad.h"
#include "units/BaseBullet.h"
#include "units/EnemyStatus.h"
#include "units/Tower_3.h"

namespace {

using unittest::UnitTest;

int particlesOn(engine::Node* map) {
    int n = 0;
    for (engine::Node* c : map->getChildren())
        if (dynamic_cast<engine::ParticleSystemQuad*>(c)) ++n;
    return n;
}

TEST_F(UnitTest, ABuiltTowerDropsInAndStartsWhenItLands) {
    const struct {
        int kind;
        bool tutorial;
        bool pulsesMap;
    } cases[] = {{1, false, true}, {0, false, false}, {5, false, false}, {6, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        battle->inTutorial = c.tutorial;
        audio->clear();
        Tower* t = towerAt(c.kind, 0, {500, 400});
        const int before = particlesOn(map());
        t->enterWithEffect();
        EXPECT_FALSE(t->isActive());
        frames(2);
        EXPECT_GT(t->getPositionY(), 400);
        frames(12);
        EXPECT_EQ(t->getPosition(), engine::Vec2(500, 400));
        EXPECT_EQ(t->isActive(), !c.tutorial);
        EXPECT_EQ(particlesOn(map()) - before, 2);
        EXPECT_EQ(soundsNamed("flag-drop"), 1);
        EXPECT_EQ(map()->getNumberOfRunningActions() > 0, c.pulsesMap);
        battle->towers->removeObject(t);
        t->removeFromParent();
        frames(150); // the bursts end and go
        EXPECT_EQ(particlesOn(map()), before);
    }
}

TEST_F(UnitTest, TheArrowTowerShowsTheTutorialItsEnemyAndTheArtilleryReportsItsShells) {
    battle->tutorialStep = 9;
    Tower* arrow = towerAt(0, 0, {500, 500});
    enemyAt(0, {520, 500});
    frames(3);
    EXPECT_EQ(std::count(battle->log.begin(), battle->log.end(), "tutorialAttackEnemy"), 3);
    EXPECT_EQ(arrow->getTarget(), nullptr); // it did not attack

    battle->log.clear();
    battle->tutorialStep = 22;
    auto* artillery = static_cast<Tower_3*>(towerAt(3, 0, {1000, 500}));
    Enemy* e = enemyAt(0, {1050, 500});
    e->resetHp(1e6f);
    for (int shells = 1; shells <= 3; ++shells) {
        while (artillery->getShellCount() < shells)
            frames(1);
        frames(60); // the shell lands
        EXPECT_EQ(std::count(battle->log.begin(), battle->log.end(), "tutorialBuildTower4"), shells - 1) << shells;
    }
}

TEST_F(UnitTest, AShooterWhoseProjectileCannotBeMadeFiresNothing) {
    Tower* poison = towerAt(6, 0, {500, 500});
    Enemy* e = enemyAt(0, {520, 500});
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("t6-k-0.png");
    poison->setTarget(e);
    poison->attackAnimationDown();
    for (engine::Node* c : map()->getChildren())
        EXPECT_EQ(dynamic_cast<BaseBullet*>(c), nullptr);
    frames(120);
    EXPECT_TRUE(e->isFullHp());
}

TEST_F(UnitTest, WithoutARunningBattleUnitsStandStill) {
    Enemy* e = walker(0, route({{100, 100}, {900, 100}}));
    Tower* t = towerAt(0, 0, {150, 150});
    e->fireDamageShow(3, 10, kEnemyStatusBurn, -1);
    t->extenAttackSpeedShow(0.5f, 1, 64);
    GameLayer::setActiveGameLayer(nullptr);
    frames(180);
    // No timer of theirs ran: no burning tick, no ageing, no shot, no buff ageing.
    EXPECT_TRUE(e->isFullHp());
    EXPECT_TRUE(e->getStatus().has(kEnemyStatusBurn));
    EXPECT_EQ(t->getTarget(), nullptr);
    EXPECT_TRUE(t->getBuffs().has(64));
    battle->install();
}

} // namespace
