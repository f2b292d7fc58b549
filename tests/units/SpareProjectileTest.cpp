// The chain bomb and the ripple ring, which no tower or hero fires: hops, their limit, the stun by
// chance, and the ring's one hit per enemy.
#include <gtest/gtest.h>

#include "UnitFixture.h"
#include "units/ClainBomb.h"
#include "units/EnemyStatus.h"
#include "units/RippleBomb.h"

namespace {

using unittest::UnitTest;

TEST_F(UnitTest, AChainBombWithNoEnemyInRangeGoesAtOnce) {
    enemyAt(0, {900, 900});
    ClainBomb* bomb = ClainBomb::create();
    engine::RefPtr<ClainBomb> keep(bomb);
    bomb->setPosition(100, 100);
    map()->addChild(bomb);
    bomb->beginClain();
    EXPECT_EQ(bomb->getParent(), nullptr);
}

TEST_F(UnitTest, AChainBombHopsAtMostFourTimesAndStunsByChance) {
    std::vector<Enemy*> row;
    for (int i = 0; i < 6; ++i)
        row.push_back(enemyAt(0, {200.0f + 200.0f * float(i), 500}));
    ClainBomb* bomb = ClainBomb::create();
    engine::RefPtr<ClainBomb> keep(bomb);
    bomb->setPosition(150, 500);
    bomb->setStun(0.5f);
    map()->addChild(bomb);
    unittest::scriptDraws(std::vector<double>(200, 0.2)); // every stun roll succeeds
    bomb->beginClain();
    EXPECT_EQ(bomb->getCurTarget(), row[0]);
    // Reaching the first enemy stuns it (0.5 s) and turns the bomb to the next.
    int guard = 0;
    while (bomb->getCurTarget() == row[0] && guard++ < 120)
        frames(1);
    EXPECT_EQ(bomb->getCurTarget(), row[1]);
    EXPECT_TRUE(row[0]->getStatus().has(kEnemyStatusVertigo));
    EXPECT_FALSE(row[1]->getStatus().has(kEnemyStatusVertigo));
    frames(600);
    EXPECT_EQ(bomb->getParent(), nullptr);
    EXPECT_EQ(bomb->getHopCount(), 4);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bomb->getHitList()->containsObject(row[static_cast<std::size_t>(i)]), i < 4) << i;
}

TEST_F(UnitTest, TheRippleHitsEachEnemyOnceAsItsRingReachesIt) {
    Enemy* nearE = enemyAt(0, {550, 500});
    Enemy* farE = enemyAt(0, {850, 500});
    Enemy* outside = enemyAt(0, {1000, 500});
    RippleBomb* ripple = RippleBomb::create();
    engine::RefPtr<RippleBomb> keep(ripple);
    ripple->setPosition(500, 500);
    map()->addChild(ripple);
    ripple->start();
    unittest::scriptDraws(std::vector<double>(50, 0.9));
    frames(6); // radius 100
    EXPECT_FLOAT_EQ(nearE->getMaxHp() - nearE->getCurHp(), RippleBomb::kDamage);
    EXPECT_TRUE(farE->isFullHp());
    frames(30);
    EXPECT_FLOAT_EQ(nearE->getMaxHp() - nearE->getCurHp(), RippleBomb::kDamage);
    EXPECT_FLOAT_EQ(farE->getMaxHp() - farE->getCurHp(), RippleBomb::kDamage);
    EXPECT_TRUE(outside->isFullHp());
    EXPECT_EQ(battle->damageOf(-2), 2 * static_cast<int>(RippleBomb::kDamage));
    frames(10);
    EXPECT_EQ(ripple->getParent(), nullptr); // past 400 + 250
}

} // namespace
