// Enemy statuses on the node: freezes and dizziness slow the running walk and its animation, their
// ends take the frost and the stars away, ticks of burning and poison keep their rhythm and their
// damage meets defence or not, element hits start their statuses, damage numbers show for heroes.
#include <gtest/gtest.h>

#include "UnitFixture.h"
#include "actions/Actions.h"
#include "render/Label.h"
#include "render/particles/ParticleSystemQuad.h"
#include "units/EnemyStatus.h"

namespace {

using unittest::UnitTest;

float stepSpeed(Enemy* e) {
    auto* s = dynamic_cast<engine::Speed*>(e->getActionByTag(Enemy::kStepActionTag));
    return s ? s->getSpeed() : -1.0f;
}
float walkSpeed(Enemy* e) {
    auto* s = dynamic_cast<engine::Speed*>(e->getRoleSprite()->getActionByTag(Enemy::kWalkActionTag));
    return s ? s->getSpeed() : -1.0f;
}

TEST_F(UnitTest, FreezeAndDizzinessSlowTheWalkAndItsAnimationUntilTheyEnd) {
    Enemy* e = walker(0, route({{100, 100}, {1100, 100}}));
    frames(2);
    e->freezeShow(1.0f, 0.5f, kEnemyStatusFreeze, -1);
    e->vertigoShow(2.0f, 0.5f, kEnemyStatusDizzySlow, -1);
    EXPECT_FLOAT_EQ(stepSpeed(e), 0.25f);
    EXPECT_FLOAT_EQ(walkSpeed(e), 0.25f);
    EXPECT_NE(e->getRoleSprite()->getChildByTag(Enemy::kFrostTag), nullptr);
    EXPECT_NE(e->getRoleSprite()->getChildByTag(Enemy::kDizzyTag), nullptr);
    frames(61); // a frame of slack for the float sum of 60 frames
    EXPECT_EQ(e->getRoleSprite()->getChildByTag(Enemy::kFrostTag), nullptr);
    EXPECT_NE(e->getRoleSprite()->getChildByTag(Enemy::kDizzyTag), nullptr);
    EXPECT_FLOAT_EQ(stepSpeed(e), 0.5f);
    frames(60);
    EXPECT_EQ(e->getRoleSprite()->getChildByTag(Enemy::kDizzyTag), nullptr);
    EXPECT_FLOAT_EQ(stepSpeed(e), 1.0f);
    EXPECT_EQ(e->getStatus().word(), 0u);

    // A freeze of 1.0 stops both; the stop ends with the freeze.
    e->freezeShow(0.5f, 1.0f, kEnemyStatusFreeze, -1);
    const engine::Vec2 held = e->getPosition();
    const std::string frameBefore = static_cast<engine::Sprite*>(e->getRoleSprite())->getSpriteFrameName();
    frames(20);
    EXPECT_EQ(e->getPosition(), held);
    EXPECT_EQ(static_cast<engine::Sprite*>(e->getRoleSprite())->getSpriteFrameName(), frameBefore);
    frames(20);
    EXPECT_GT(e->getPositionX(), held.x);
}

TEST_F(UnitTest, ADizzinessOfValueZeroDuringAStopEndsTheStopWithItsTime) {
    Enemy* e = walker(0, route({{100, 100}, {1100, 100}}));
    frames(2);
    e->vertigoShow(3.0f, 1.0f, kEnemyStatusVertigo, 11);
    EXPECT_FLOAT_EQ(stepSpeed(e), 0.0f);
    e->vertigoShow(1.0f, 0.0f, kEnemyStatusVertigo, 14);
    EXPECT_FLOAT_EQ(stepSpeed(e), 1.0f);
    frames(61);
    EXPECT_FALSE(e->getStatus().has(kEnemyStatusVertigo));
    EXPECT_EQ(e->getRoleSprite()->getChildByTag(Enemy::kDizzyTag), nullptr);
}

TEST_F(UnitTest, TicksKeepTheirRhythmAndMeetDefenceUnlessTheyComeFromAnElement) {
    // Defence 20: the tower's burning loses a sixth, the fire element's burning nothing.
    Enemy* a = enemyAt(3, {300, 300});
    Enemy* b = enemyAt(3, {600, 300});
    ASSERT_FLOAT_EQ(a->getDefence(), 20);
    a->fireDamageShow(3.0f, 12.0f, kEnemyStatusBurn, -1);
    b->fireDamageShow(3.0f, 12.0f, kEnemyStatusFireBurn, -1);
    frames(30);
    // A second start half a second later refreshes the value but keeps the tick's rhythm.
    a->fireDamageShow(3.0f, 24.0f, kEnemyStatusBurn, -1);
    frames(29);
    EXPECT_FLOAT_EQ(a->getCurHp(), 400);
    frames(2);
    EXPECT_FLOAT_EQ(a->getCurHp(), 400 - 20);
    EXPECT_FLOAT_EQ(b->getCurHp(), 400 - 12);
    frames(60);
    EXPECT_FLOAT_EQ(a->getCurHp(), 400 - 40);
    EXPECT_FLOAT_EQ(b->getCurHp(), 400 - 24);
    // The burning runs out; its tick stops and the particle fades.
    frames(120);
    EXPECT_FALSE(a->getStatus().has(kEnemyStatusFireMask));
    const float after = a->getCurHp();
    frames(120);
    EXPECT_FLOAT_EQ(a->getCurHp(), after);
}

TEST_F(UnitTest, APoisonTickLeavesFreezeAndHidingAndASecondPoisoningShowsAgain) {
    Enemy* e = enemyAt(7, {300, 300}); // starts hidden
    e->freezeShow(10.0f, 0.5f, kEnemyStatusFreeze, -1);
    e->wdDamageShow(1.5f, 5.0f, kEnemyStatusPoison, 3);
    frames(62);
    EXPECT_FLOAT_EQ(e->getCurHp(), 150 - 5);
    EXPECT_EQ(battle->damageOf(3), 5);
    EXPECT_TRUE(e->getStatus().has(kEnemyStatusFreeze));
    EXPECT_TRUE(e->getStatus().has(kEnemyStatusHidden));
    frames(60);
    EXPECT_FALSE(e->getStatus().has(kEnemyStatusPoison));
    e->wdDamageShow(1.0f, 5.0f, kEnemyStatusPoison, 3);
    auto* poison = dynamic_cast<engine::ParticleSystemQuad*>(e->getRoleSprite()->getChildren().back());
    ASSERT_NE(poison, nullptr);
    EXPECT_TRUE(poison->isActive());
}

TEST_F(UnitTest, ElementHitsStartTheirStatusesAndArmourBreakLetsHitsThrough) {
    Enemy* e = enemyAt(6, {300, 300}); // defence 40
    HurtProperty linkedEarth;
    linkedEarth.wuXing.tu = 1.0f;
    unittest::scriptDraws({0.9, 0.5});
    EXPECT_FLOAT_EQ(e->beAttacked(140, -1, linkedEarth), 100);
    EXPECT_FLOAT_EQ(e->wuXingHurt(140, linkedEarth.wuXing, -1), 140);
    EXPECT_TRUE(e->getStatus().has(kEnemyStatusArmourBreak));
    EXPECT_FLOAT_EQ(e->getDefence(), 0);
    unittest::scriptDraws({0.9});
    EXPECT_FLOAT_EQ(e->beAttacked(140, -1, HurtProperty()), 140);
    // Without elements the roll draws nothing and gives 0.
    unittest::scriptDraws({});
    EXPECT_FLOAT_EQ(e->wuXingHurt(140, WuXingProperty(), -1), 0);
    EXPECT_EQ(unittest::drawsMade(), 0u);
    frames(182);
    EXPECT_FLOAT_EQ(e->getDefence(), 40);
}

TEST_F(UnitTest, HeroHitsShowTheirDamageAsANumber) {
    Enemy* e = enemyAt(0, {300, 300});
    auto labels = [this] {
        int n = 0;
        for (engine::Node* c : map()->getChildren())
            if (dynamic_cast<engine::LabelAtlas*>(c)) ++n;
        return n;
    };
    unittest::scriptDraws({0.9});
    e->beAttacked(10, -1, HurtProperty());
    EXPECT_EQ(labels(), 0);
    unittest::scriptDraws({0.0, 0.9});
    e->beAttacked(10, 4, HurtProperty());
    ASSERT_EQ(labels(), 1);
    EXPECT_EQ(battle->damageOf(4), 11);
    frames(45);
    EXPECT_EQ(labels(), 0);
}

} // namespace
