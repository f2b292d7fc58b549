// Heroes fighting: attack rhythm and animation length, the stand point's search area, kill
// orders on enemies that hide or fly, targets that die mid-strike, move orders that ignore
// enemies, defence heroes, and the pickup buffs.
#include <gtest/gtest.h>

#include <vector>

#include "HeroFixture.h"

namespace {

using herotest::HeroTest;

// Frames (1/60 s) at which the hero started an attack and at which its enemy lost hit points.
struct Rhythm {
    std::vector<int> starts, hits;
};

Rhythm watchAttacks(HeroTest& t, Hero* h, Enemy* e, int frames) {
    Rhythm r;
    float hp = e->getCurHp();
    int motion = h->getMotionState();
    for (int f = 0; f < frames; ++f) {
        t.stepOne();
        if (h->getMotionState() == HeroControl::kAttacking && motion != HeroControl::kAttacking)
            r.starts.push_back(f);
        motion = h->getMotionState();
        if (e->getCurHp() < hp) r.hits.push_back(f);
        hp = e->getCurHp();
    }
    return r;
}

TEST_F(HeroTest, AttackSpeedSetsTheRhythmAndTheAnimationLength) {
    const struct {
        float speed;
        int interval;  // frames between strikes
        int animation; // frames from a strike's start to its hit
    } cases[] = {{2.0f, 30, 30}, {1.0f, 60, 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Hero* h = heroAt(0, {500, 600});
        h->heroModelForEdit().baseProperty.attackspeed = c.speed;
        Enemy* e = enemyAt(0, {530, 600});
        e->resetHp(100000);
        const Rhythm r = watchAttacks(*this, h, e, 300);
        ASSERT_GE(r.hits.size(), 3u);
        // A new hero strikes as soon as it has a target.
        EXPECT_LE(r.starts.front(), 3);
        EXPECT_NEAR(r.hits[0] - r.starts[0], c.animation, 1);
        for (std::size_t i = 1; i < r.hits.size(); ++i)
            EXPECT_NEAR(r.hits[i] - r.hits[i - 1], c.interval, 1) << i;
        h->removeFromParent();
        e->removeFromParent();
        battle->enemys->removeAllObjects();
    }
}

TEST_F(HeroTest, TheSearchAreaIsCentredOnTheStandPoint) {
    Hero* h = heroAt(0, {500, 600});
    Enemy* e = enemyAt(0, {510, 600});
    // The enemy lies 250 from the stand point, outside its 200 (the model's range is below it).
    h->control().standPoint = engine::Vec2(510, 850);
    seconds(2);
    EXPECT_EQ(h->getControlState(), HeroControl::kStand);
    EXPECT_EQ(h->getTarget(), nullptr);
    EXPECT_FLOAT_EQ(lost(e), 0);
    h->control().standPoint = engine::Vec2(510, 700);
    seconds(1);
    EXPECT_EQ(h->getTarget(), e);
    EXPECT_GT(lost(e), 0);
}

TEST_F(HeroTest, AKillOrderOnAnEnemyThatHidesStandsWhereTheHeroIs) {
    Hero* h = heroAt(0, {200, 600});
    Enemy* e = enemyAt(7, {700, 600});
    Tower* flag = towerAt(5, 0, {700, 520});
    seconds(1.5f);
    ASSERT_TRUE(e->canBeFind());
    battle->showSelectSprite(e);
    h->killTarget(e);
    seconds(0.5f);
    EXPECT_EQ(h->getControlState(), HeroControl::kKill);
    EXPECT_EQ(h->getMotionState(), HeroControl::kWalking);
    battle->towers->removeObject(flag);
    flag->removeFromParent();
    for (int i = 0; i < 120 && e->canBeFind(); ++i)
        frames(1);
    ASSERT_FALSE(e->canBeFind());
    frames(2);
    EXPECT_EQ(battle->marked, nullptr);
    EXPECT_EQ(h->getControlState(), HeroControl::kStand);
    const engine::Vec2 here = h->getPosition();
    EXPECT_GT(here.x, 200);
    EXPECT_EQ(h->getStandPoint(), here);
    seconds(1);
    EXPECT_EQ(h->getPosition(), here);
}

TEST_F(HeroTest, AFlyingEnemyOrderedToAMeleeHeroIsFollowedWithoutStrikes) {
    int searches = 0;
    battle->ways = [&searches](const engine::Vec2& from, const engine::Vec2& to) {
        ++searches;
        engine::Array* path = engine::Array::create();
        for (const engine::Vec2& p : {from, to}) {
            WayPoint* w = WayPoint::create();
            w->setPosition(p);
            path->addObject(w);
        }
        return path;
    };
    Hero* h = heroAt(0, {500, 600});
    Enemy* flyer = enemyAt(14, {520, 600});
    h->killTarget(flyer);
    seconds(2.05f);
    EXPECT_FLOAT_EQ(lost(flyer), 0);
    EXPECT_EQ(h->getControlState(), HeroControl::kKill);
    // A path search at once, then every 0.5 s.
    EXPECT_EQ(searches, 5);
}

TEST_F(HeroTest, ATargetThatDiesDuringTheStrikeIsNotHitAndTheHeroGoesBack) {
    Hero* h = heroAt(0, {500, 600});
    Enemy* e = enemyAt(0, {530, 600});
    for (int i = 0; i < 10 && h->getMotionState() != HeroControl::kAttacking; ++i)
        frames(1);
    ASSERT_EQ(h->getMotionState(), HeroControl::kAttacking);
    e->beAttacked(100000, -1, HurtProperty());
    seconds(1);
    EXPECT_EQ(battle->damageOf(0), 0);
    EXPECT_EQ(h->getTarget(), nullptr);
    EXPECT_EQ(h->getAttackTarget(), nullptr);
    EXPECT_EQ(h->getControlState(), HeroControl::kStand);
    EXPECT_EQ(h->getPreviousControlState(), HeroControl::kReturn);
}

TEST_F(HeroTest, AMoveOrderIgnoresEnemiesAndTheNewStandPointIsSearchedOnArrival) {
    Hero* h = heroAt(0, {300, 600});
    Enemy* onTheWay = enemyAt(0, {450, 600});
    Enemy* there = enemyAt(0, {760, 600});
    h->goToPoint({700, 600});
    for (int i = 0; i < 1200 && h->getControlState() == HeroControl::kMove; ++i)
        frames(1);
    EXPECT_EQ(h->getPosition(), engine::Vec2(700, 600));
    EXPECT_FLOAT_EQ(lost(onTheWay), 0);
    seconds(1);
    // From the new stand point the enemy near it is the nearest.
    EXPECT_EQ(h->getTarget(), there);
    EXPECT_GT(lost(there), 0);
}

TEST_F(HeroTest, ADefenceHeroTakesOnlyEnemiesWithinItsAttackRange) {
    Hero* h = heroAt(0, {150, 0});
    h->setBehaver(1);
    // A house that never sent its hero to a rally point leaves the stand point at the origin.
    h->control().standPoint = engine::Vec2::ZERO;
    const float range = h->getAttackRange();
    ASSERT_LT(range, 100);
    Enemy* outOfReach = enemyAt(0, {150, 95});
    Enemy* pastTheArea = enemyAt(0, {205, 0});
    EXPECT_EQ(h->getClosedTarget(), nullptr);
    Enemy* inReach = enemyAt(0, {190, 0});
    EXPECT_EQ(h->getClosedTarget(), inReach);
    h->setBehaver(0);
    // A controlled hero would take the enemy outside its attack range as well.
    battle->enemys->removeObject(inReach);
    EXPECT_EQ(h->getClosedTarget(), outOfReach);
    (void)pastTheArea;
}

TEST_F(HeroTest, BuffsKeepOneEntryPerKindWithTheirOwnTimeAndIcon) {
    Hero* h = heroAt(0, {500, 600});
    h->getBuff(kBuffTypeMoveSpeed, 0.3f, 40);
    EXPECT_FLOAT_EQ(h->moveSpeed(), 1.3f);
    EXPECT_NE(h->getChildByName("buff_pickup"), nullptr);
    seconds(10);
    h->getBuff(kBuffTypeAttackSpeed, 0.3f, 40);
    // A second move-speed pickup restarts its time at 40 s, still worth 0.3.
    h->getBuff(kBuffTypeMoveSpeed, 0.3f, 40);
    EXPECT_FLOAT_EQ(h->moveSpeed(), 1.3f);
    EXPECT_FLOAT_EQ(h->attackSpeed(), 1.3f);
    EXPECT_EQ(h->getBuffRow()->getChildrenCount(), 2u);
    seconds(39.9f);
    EXPECT_EQ(h->getBuffBits(), kBuffTypeMoveSpeed | kBuffTypeAttackSpeed);
    seconds(0.2f);
    EXPECT_EQ(h->getBuffBits(), 0);
    EXPECT_FLOAT_EQ(h->moveSpeed(), 1.0f);
    EXPECT_EQ(h->getBuffRow()->getChildrenCount(), 0u);

    // One buff ending leaves the other's bonus, icon and the pickup effect.
    h->getBuff(kBuffTypeMoveSpeed, 0.3f, 5);
    h->getBuff(kBuffTypeAttackSpeed, 0.3f, 10);
    seconds(5.1f);
    EXPECT_EQ(h->getBuffBits(), kBuffTypeAttackSpeed);
    EXPECT_FLOAT_EQ(h->attackSpeed(), 1.3f);
    ASSERT_EQ(h->getBuffRow()->getChildrenCount(), 1u);
    EXPECT_NE(h->getBuffRow()->getChildByTag(kBuffTypeAttackSpeed), nullptr);
    h->showGetBuffEffect(true);
    h->removeBuff(kBuffTypeMoveSpeed);
    EXPECT_NE(h->getChildByName("buff_pickup"), nullptr);
    h->removeBuff(kBuffTypeAttackSpeed);
    EXPECT_EQ(h->getChildByName("buff_pickup"), nullptr);
}

} // namespace
