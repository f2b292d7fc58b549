// Projectiles: which enemies and barriers each kind hits (list order, once each, range 0, the
// flying rules), homing targets that died or left on the way, the lingering and the homing splash
// bullets, the tracking's steps and arrival, and the lightning bolt's shape, redraws and life.
#include <gtest/gtest.h>

#include <cmath>

#include "UnitFixture.h"
#include "actions/Actions.h"
#include "units/BoomBullet.h"
#include "units/Bullet.h"
#include "units/DuBullet.h"
#include "units/EnemyStatus.h"
#include "units/FreezeBullet.h"
#include "units/Lighting.h"
#include "units/SqBullet.h"
#include "units/Tracking.h"
#include "units/YqBullet.h"

namespace {

using unittest::UnitTest;

// A bullet on the map at `at` that keeps flying (a long move) unless told to home.
Bullet* flyingBullet(engine::Node* map, engine::Vec2 at, float range, bool through = false) {
    Bullet* b = Bullet::createWithFileName("animation/array-0.png");
    b->setPosition(at);
    b->setRange(range);
    b->setThrough(through);
    b->setHurtValue(10);
    map->addChild(b, 10000);
    b->runAction(engine::MoveBy::create(100, engine::Vec2(0, 0)));
    return b;
}

TEST_F(UnitTest, ASingleHitBulletHitsTheFirstEnemyOfTheListAndNeverABarrier) {
    Enemy* later = enemyAt(0, {500, 500});
    Enemy* first = enemyAt(0, {510, 500});
    // The list order decides, not the places: move `first` ahead of `later`.
    battle->enemys->exchangeObjectAtIndex(0, 1);
    Enemy* barrier = enemyAt(1, {505, 500});
    battle->enemys->removeObject(barrier);
    battle->barriers->addObject(barrier);
    unittest::scriptDraws({0.9, 0.9, 0.9});
    Bullet* b = flyingBullet(map(), first->getCenter(), 30);
    engine::RefPtr<Bullet> keep(b);
    frames(1);
    EXPECT_FLOAT_EQ(first->getCurHp(), first->getMaxHp() - 10);
    EXPECT_TRUE(later->isFullHp());
    EXPECT_TRUE(barrier->isFullHp());
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(UnitTest, AThroughBulletHitsEachEnemyAndBarrierOnceAndFliesOn) {
    Enemy* a = enemyAt(0, {500, 500});
    Enemy* dead = enemyAt(0, {520, 500});
    dead->setState(Enemy::kDead);
    Enemy* barrier = enemyAt(0, {510, 500});
    battle->enemys->removeObject(barrier);
    battle->barriers->addObject(barrier);
    engine::RefPtr<Bullet> b(flyingBullet(map(), a->getCenter(), 40, true));
    frames(5);
    EXPECT_FLOAT_EQ(a->getMaxHp() - a->getCurHp(), 10);
    EXPECT_FLOAT_EQ(barrier->getMaxHp() - barrier->getCurHp(), 10);
    EXPECT_TRUE(dead->isFullHp());
    EXPECT_EQ(b->getHurtList()->count(), 2);
    EXPECT_EQ(b->getParent(), map());
    // Its flight ended, it goes.
    b->stopAllActions();
    frames(1);
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(UnitTest, ARangeZeroCircleHitsOnlyEnemiesWhoseHitAreaHoldsTheBullet) {
    Enemy* under = enemyAt(0, {500, 500});
    Enemy* beside = enemyAt(0, {500 + under->collisionRect().size.width + 2, 500});
    const engine::Rect r = under->collisionRect();
    Bullet* b = flyingBullet(map(), {r.getMaxX() - 1, r.getMidY()}, 0, true);
    frames(1);
    EXPECT_FALSE(under->isFullHp());
    EXPECT_TRUE(beside->isFullHp());
    b->removeFromParent();
}

TEST_F(UnitTest, AHomingBulletWhoseTargetLeftOnTheWayGoesWithoutHurtingAnyone) {
    for (int state : {Enemy::kDead, Enemy::kAtCastle}) {
        SCOPED_TRACE(state);
        battle->damage_.clear();
        Enemy* target = enemyAt(0, {800, 500});
        Enemy* bystander = enemyAt(0, {790, 500});
        Bullet* b = Bullet::createWithFileName("animation/array-0.png");
        engine::RefPtr<Bullet> keep(b);
        b->setPosition(200, 500);
        b->setHurtValue(10);
        b->setTrackedTarget(target);
        b->setTrackSpeed(1800);
        map()->addChild(b, 10000);
        frames(5);
        target->setState(state);
        frames(30);
        EXPECT_EQ(b->getParent(), nullptr);
        EXPECT_TRUE(target->isFullHp());
        EXPECT_TRUE(bystander->isFullHp());
        EXPECT_TRUE(battle->damage_.empty());
    }
    // A target still on the field is hit on arrival.
    Enemy* target = enemyAt(0, {800, 800});
    Bullet* b = Bullet::createWithFileName("animation/array-0.png");
    b->setPosition(200, 800);
    b->setHurtValue(10);
    b->setTrackedTarget(target);
    b->setTrackSpeed(1800);
    map()->addChild(b, 10000);
    unittest::scriptDraws({0.9, 0.9});
    frames(30);
    EXPECT_FLOAT_EQ(target->getMaxHp() - target->getCurHp(), 10);
}

TEST_F(UnitTest, SplashesAndTheFlyingRules) {
    Enemy* ground = enemyAt(0, {500, 500});
    Enemy* flyer = enemyAt(14, {520, 500});
    auto hits = [&](Enemy* e) { return !e->isFullHp(); };
    auto reset = [&] {
        for (Enemy* e : {ground, flyer}) {
            e->resetHp(1000);
            e->getStatus();
        }
    };
    // The shell never hurts flying enemies.
    BoomBullet* shell = BoomBullet::createWithLv(0);
    shell->setRange(100);
    shell->setHurtValue(10);
    shell->setPosition(510, 520);
    map()->addChild(shell);
    shell->boom();
    EXPECT_TRUE(hits(ground));
    EXPECT_FALSE(hits(flyer));
    // The poison shot hurts flyers only when it may.
    for (bool may : {false, true}) {
        SCOPED_TRACE(may);
        reset();
        DuBullet* shot = DuBullet::create();
        ASSERT_NE(shot, nullptr);
        shot->setRange(100);
        shot->setHurtValue(10);
        shot->setDuHurt(3);
        shot->setRemainTime(5);
        shot->setCanHurtFly(may);
        shot->setPosition(510, 520);
        map()->addChild(shot);
        shot->takeEffect();
        EXPECT_TRUE(hits(ground));
        EXPECT_EQ(hits(flyer), may);
        EXPECT_EQ(flyer->getStatus().has(kEnemyStatusPoison), may);
    }
    // The freeze shot freezes flyers too; barriers in range are hurt, not frozen.
    reset();
    Enemy* barrier = enemyAt(1, {480, 500});
    battle->enemys->removeObject(barrier);
    battle->barriers->addObject(barrier);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/tower/froze-animation.plist");
    engine::RefPtr<FreezeBullet> ice(FreezeBullet::createWithSpriteFrameName("frozen.png"));
    ASSERT_NE(ice.get(), nullptr);
    ice->setRange(100);
    ice->setHurtValue(10);
    ice->setRemainTime(3);
    ice->setFreezeValue(0.5f);
    ice->setPosition(510, 520);
    map()->addChild(ice.get());
    ice->collisioned();
    EXPECT_TRUE(ice->isCollided());
    for (Enemy* e : {ground, flyer}) {
        EXPECT_TRUE(hits(e));
        EXPECT_TRUE(e->getStatus().has(kEnemyStatusFreeze));
    }
    EXPECT_FALSE(barrier->isFullHp());
    EXPECT_FALSE(barrier->getStatus().has(kEnemyStatusFreeze));
    frames(40);
    EXPECT_EQ(ice->getParent(), nullptr);
}

TEST_F(UnitTest, ALingeringBulletHitsEachEnemyOnceThenPoisonsIt) {
    Enemy* a = enemyAt(6, {500, 500}); // defence 40
    Enemy* b = enemyAt(6, {530, 500});
    engine::RefPtr<SqBullet> s(SqBullet::createWithFileName("animation/array-1.png"));
    ASSERT_NE(s.get(), nullptr);
    s->setRange(60);
    s->setHurtValue(70);
    s->setRemainTime(5);
    s->setHurtFrom(19);
    s->setPosition(515, 520);
    map()->addChild(s.get());
    unittest::scriptDraws(std::vector<double>(20, 0.9));
    frames(3);
    // 70 x (1.1 - 0.09) after defence 40: the hero's spread, then h / 5 a second for 5 s.
    const float firstHit = 70 * (1.1f - 0.9f * 0.1f) * 100.0f / 140.0f;
    for (Enemy* e : {a, b}) {
        EXPECT_NEAR(e->getMaxHp() - e->getCurHp(), firstHit, 0.01);
        ASSERT_EQ(e->getStatus().entries(kEnemyStatusLingering).size(), 1u);
        EXPECT_FLOAT_EQ(e->getStatus().entries(kEnemyStatusLingering).front().value, 14);
        EXPECT_EQ(e->getStatus().entries(kEnemyStatusLingering).front().source, 19);
    }
    s->removeFromParent();
    // Ticks of 14 a second, 10 after defence; a tick that would fall on the frame the poison
    // runs out comes after its ageing, so four land in its five seconds.
    frames(62);
    EXPECT_NEAR(a->getMaxHp() - a->getCurHp(), firstHit + 10, 0.05);
    frames(60 * 5);
    EXPECT_NEAR(a->getMaxHp() - a->getCurHp(), firstHit + 4 * 10, 0.05);
    EXPECT_FALSE(a->getStatus().has(kEnemyStatusLingering));
}

TEST_F(UnitTest, AHomingSplashBulletExplodesOnceWhenItComesNearSeveralEnemies) {
    unittest::solidFrame("yq-s-bullet.png", 20, 20);
    for (int i = 0; i < 4; ++i)
        unittest::solidFrame(CommonUtiles::formatString("yq-s1-%d.png", i), 60, 60);
    Enemy* target = enemyAt(0, {900, 500});
    Enemy* a = enemyAt(0, {520, 500});
    Enemy* b = enemyAt(0, {530, 510});
    YqBullet* y = YqBullet::create();
    ASSERT_NE(y, nullptr);
    engine::RefPtr<YqBullet> keep(y);
    y->setHurtValue(30);
    y->setHurtRange(80);
    y->setTrackedTarget(target);
    y->setTrackSpeed(300);
    y->setPosition(a->getCenter() + engine::Vec2(-25, 0));
    map()->addChild(y);
    unittest::scriptDraws(std::vector<double>(20, 0.9));
    frames(2);
    EXPECT_TRUE(y->hasBoomed());
    EXPECT_FLOAT_EQ(a->getMaxHp() - a->getCurHp(), 30);
    EXPECT_FLOAT_EQ(b->getMaxHp() - b->getCurHp(), 30);
    EXPECT_TRUE(target->isFullHp());
    EXPECT_EQ(soundsNamed("yqSkill"), 1);
    frames(60);
    EXPECT_EQ(y->getParent(), nullptr);
}

TEST_F(UnitTest, TrackingLandsOnItsAimPointAndArrivesByTheTargetsOwnPosition) {
    engine::Node* mover = engine::Node::create();
    engine::Node* goal = engine::Node::create();
    map()->addChild(mover);
    map()->addChild(goal);
    mover->setPosition(0, 0);
    goal->setPosition(100, 0);
    Tracking* t = Tracking::create();
    mover->addChild(t);
    t->setTarget(goal);
    t->setTargetPointOff(engine::Vec2(0, 5));
    int arrivals = 0;
    t->arrivalCallback = [&](Tracking*) { ++arrivals; };
    t->beginTrack();
    EXPECT_EQ(t->getPosition(), mover->getPosition());
    t->update(0.1f); // 70 of 100
    EXPECT_NEAR(mover->getPositionX(), 70 * 100 / std::sqrt(100.0f * 100 + 25), 0.01);
    EXPECT_FLOAT_EQ(t->currentSpeed, 700); // no acceleration: the speed stays
    t->update(0.1f); // shorter than a step: lands on the aim point
    EXPECT_EQ(mover->getPosition(), engine::Vec2(100, 5));
    EXPECT_EQ(arrivals, 1); // 5 from the target's own position, inside the radius of 10
    // On the aim point a step is zero, never NaN, and the arrival fires every frame.
    t->update(0.1f);
    EXPECT_EQ(mover->getPosition(), engine::Vec2(100, 5));
    EXPECT_FALSE(std::isnan(mover->getRotation()));
    EXPECT_EQ(t->getTowardPosition(), engine::Vec2(100, 5));
    EXPECT_EQ(arrivals, 2);
    // Outside the radius of the target itself, no arrival even on the aim point.
    t->setTargetPointOff(engine::Vec2(0, 20));
    t->update(0.1f);
    EXPECT_EQ(mover->getPosition(), engine::Vec2(100, 20));
    EXPECT_EQ(arrivals, 2);
    // With acceleration the speed grows every step.
    t->acceleration = 100;
    goal->setPosition(1000, 20);
    t->update(0.5f);
    EXPECT_FLOAT_EQ(t->currentSpeed, 750);
}

TEST_F(UnitTest, ABoltIsThinWhenLongThickWhenShortFollowsItsNodesAndGoes) {
    Lighting* longBolt = Lighting::create({0, 0}, {0, 800});
    Lighting* shortBolt = Lighting::create({0, 0}, {0, 10});
    ASSERT_NE(longBolt, nullptr);
    ASSERT_NE(shortBolt, nullptr);
    EXPECT_FLOAT_EQ(longBolt->getBolt()->getScaleX(), 0.3f);
    EXPECT_FLOAT_EQ(shortBolt->getBolt()->getScaleX(), 0.5f);
    EXPECT_NEAR(longBolt->getBolt()->getScaleY() * longBolt->getBolt()->getContentSize().height, 800, 0.01);
    engine::Node* goal = engine::Node::create();
    map()->addChild(goal);
    goal->setPosition(300, 100);
    Lighting* bolt = Lighting::create({100, 100}, goal->getPosition());
    engine::RefPtr<Lighting> keep(bolt);
    bolt->setFollowPt(true);
    bolt->setTo(goal);
    bolt->setLifeTime(0.25f);
    map()->addChild(bolt);
    goal->setPosition(300, 300);
    frames(1);
    EXPECT_EQ(bolt->getToPoint()->getPosition(), engine::Vec2(300, 100)); // not yet 0.03 s
    frames(1);
    EXPECT_EQ(bolt->getToPoint()->getPosition(), engine::Vec2(300, 300));
    EXPECT_NEAR(bolt->getBolt()->getRotation(), 90 - 45, 0.01);
    frames(14);
    EXPECT_EQ(bolt->getParent(), nullptr);
}

} // namespace
