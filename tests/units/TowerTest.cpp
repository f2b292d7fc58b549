// Towers on the node: costs and sell values, targeting (ties, the range bound, the selected
// enemy, flying, hidden and dead enemies), the attack cycle, volleys, the kinds' numbers,
// upgrades and sales around a shot, pictures of the crossbow, and the stealthy enemy revealed by
// a flag tower.
#include <gtest/gtest.h>

#include <set>

#include "UnitFixture.h"
#include "actions/Actions.h"
#include "render/Sprite.h"
#include "units/Bullet.h"
#include "units/Enemy_7.h"
#include "units/Tower_0.h"
#include "units/Tower_1.h"
#include "units/Tower_2.h"
#include "units/Tower_4.h"
#include "units/Tower_7.h"

namespace {

using unittest::UnitTest;

// Bullets on the map.
std::vector<Bullet*> bulletsOn(engine::Node* map) {
    std::vector<Bullet*> out;
    for (engine::Node* c : map->getChildren())
        if (auto* b = dynamic_cast<Bullet*>(c)) out.push_back(b);
    return out;
}

TEST_F(UnitTest, CostsSellValuesAndLevels) {
    Tower* t = towerAt(0, 0, {500, 500});
    ASSERT_NE(t, nullptr);
    const float c = static_cast<float>(t->getModel().cost);
    ASSERT_GT(c, 0);
    const struct {
        float up, sell;
    } levels[] = {{1.5f * c, 0.7f * c}, {2.0f * c, 1.75f * c}, {2.5f * c, 3.15f * c}};
    for (int lv = 0; lv <= 2; ++lv) {
        SCOPED_TRACE(lv);
        EXPECT_EQ(t->getLevel(), lv);
        EXPECT_FLOAT_EQ(t->getUpCost(), levels[lv].up);
        EXPECT_NEAR(t->getSellValue(), levels[lv].sell, 1e-3);
        const float attack = t->getAttack();
        EXPECT_FLOAT_EQ(attack, t->getModel().towerProperty.attack * (1 + 0.5f * lv));
        EXPECT_FLOAT_EQ(t->getAtkRange(), t->getModel().towerProperty.attackrange * (1 + 0.1f * lv));
        t->upTower();
        if (lv < 2) {
            EXPECT_EQ(t->getDisplaySprite()->getChildrenCount(), 1u); // the flash
        }
        frames(60);
        EXPECT_TRUE(t->getDisplaySprite()->getChildren().empty());
    }
    // At level 2 an upgrade changes nothing and shows no flash.
    EXPECT_EQ(t->getLevel(), 2);
    for (int kind : {-1, 8})
        EXPECT_EQ(Tower::create(kind, 0), nullptr) << kind;
    // Every kind shows its level's picture.
    for (int kind = 0; kind <= 7; ++kind)
        for (int lv = 0; lv <= 2; ++lv) {
            engine::AutoreleasePool pool;
            Tower* k = Tower::create(kind, lv);
            ASSERT_NE(k, nullptr) << kind;
            EXPECT_EQ(k->getDisplaySprite()->getSpriteFrameName(),
                      kind == 7 ? CommonUtiles::formatString("t7-u-l%d-0.png", lv)
                                : CommonUtiles::formatString("t%d-l%d-0.png", kind, lv));
        }
}

TEST_F(UnitTest, TargetingTiesTheRangeBoundAndWhoIsSkipped) {
    Tower* t = towerAt(0, 0, {500, 500});
    const float r = t->getAtkRange();
    // Two at the same distance: the earlier in the list; one exactly at the range is taken.
    Enemy* first = enemyAt(0, {500 + r, 500});
    Enemy* second = enemyAt(0, {500, 500 + r});
    EXPECT_EQ(t->getClosedEnemy(), first);
    Enemy* nearer = enemyAt(0, {500, 500 - r / 2});
    EXPECT_EQ(t->getClosedEnemy(), nearer);
    // Dead, hidden and (for a tower that cannot hurt them) flying enemies are skipped.
    nearer->setCurHp(0);
    Enemy* hidden = enemyAt(7, {510, 500});
    EXPECT_EQ(t->getClosedEnemy(), first);
    Tower* earth = towerAt(3, 0, {1200, 500});
    Enemy* flyer = enemyAt(14, {1210, 500});
    Enemy* walkerFar = enemyAt(0, {1200 + earth->getAtkRange() - 1, 500});
    EXPECT_EQ(earth->getClosedEnemy(), walkerFar);
    Tower* arrow = towerAt(0, 0, {1200, 520});
    EXPECT_EQ(arrow->getClosedEnemy(), flyer);
    (void)second;
    (void)hidden;
}

TEST_F(UnitTest, TheSelectedEnemyGoesFirstFlyingOrNotButNotWhenHidden) {
    Tower* earth = towerAt(3, 0, {500, 500});
    Enemy* flyer = enemyAt(14, {560, 500});
    Enemy* ground = enemyAt(0, {520, 500});
    battle->setSelectedTarget(flyer);
    frames(120);
    EXPECT_EQ(earth->getTarget(), flyer);
    // Unselected, the flyer is never chosen by a tower that cannot hurt it.
    battle->setSelectedTarget(nullptr);
    frames(120);
    EXPECT_EQ(earth->getTarget(), ground);
    ground->setCurHp(0);
    sweepDead();
    frames(200);
    EXPECT_EQ(earth->getTarget(), ground); // nothing else to take: keeps the old target
    Tower* arrow = towerAt(0, 0, {900, 900});
    Enemy* hidden = enemyAt(7, {920, 900});
    battle->setSelectedTarget(hidden);
    frames(120);
    EXPECT_EQ(arrow->getTarget(), nullptr);
}

TEST_F(UnitTest, ADueTowerFiresTheFirstFrameATargetComesIntoRange) {
    Tower* arrow = towerAt(0, 0, {500, 500});
    frames(120); // long due, nothing in range
    EXPECT_GE(arrow->getAttackTime(), arrow->attackInterval());
    Enemy* e = enemyAt(0, {500, 500 + arrow->getAtkRange() + 50});
    frames(1);
    EXPECT_EQ(arrow->getTarget(), nullptr);
    e->setPosition(500, 520);
    frames(1);
    EXPECT_EQ(arrow->getTarget(), e);
    EXPECT_FLOAT_EQ(arrow->getAttackTime(), 0);
}

TEST_F(UnitTest, ArrowVolleysHoldTheTargetAndUpToLevelMore) {
    struct Case {
        int level;
        int enemies;
        std::size_t arrows;
    };
    for (const Case& c : {Case{0, 3, 1}, Case{2, 1, 1}, Case{2, 2, 2}, Case{2, 5, 3}}) {
        SCOPED_TRACE(c.level * 10 + c.enemies);
        battle->enemys->removeAllObjects();
        Tower* t = towerAt(0, c.level, {500, 500});
        std::vector<Enemy*> es;
        for (int i = 0; i < c.enemies; ++i)
            es.push_back(enemyAt(0, {500 + 20.0f * float(i + 1), 520}));
        t->setTarget(es.back());
        t->attackAnimationDown();
        const auto arrows = bulletsOn(map());
        ASSERT_EQ(arrows.size(), c.arrows);
        std::set<Enemy*> aimed;
        for (Bullet* b : arrows) {
            aimed.insert(b->getTrackedTarget());
            EXPECT_FLOAT_EQ(b->getHurtValue(), t->getDamage());
        }
        EXPECT_EQ(aimed.size(), c.arrows);
        EXPECT_TRUE(aimed.count(es.back()));
        EXPECT_EQ(t->getTarget(), nullptr);
        for (Bullet* b : arrows)
            b->removeFromParent();
        t->removeFromParent();
        battle->towers->removeAllObjects();
    }
}

TEST_F(UnitTest, FreezeStrengthAndTheLinkedCriticalOfTheLightningTower) {
    auto* water = static_cast<Tower_2*>(towerAt(2, 2, {500, 500}));
    water->wuxingPropertyBeEnabled(nullptr);
    EXPECT_NEAR(water->getFrozen(), 0.58f, 1e-6);
    towerAt(1, 0, {600, 500}); // metal links water
    water->updateWxEffect();
    EXPECT_NEAR(water->getFrozen(), 0.754f, 1e-6);

    auto* bolt = static_cast<Tower_1*>(towerAt(1, 1, {1200, 900}));
    bolt->wuxingPropertyBeEnabled(nullptr);
    EXPECT_FLOAT_EQ(bolt->getHurtProperty().crip, 0.4f);
    Enemy* e = enemyAt(0, {1220, 900});
    const float damage = bolt->getDamage();
    struct Case {
        bool linked;
        float factor;
    };
    for (const Case& c : {Case{false, 2}, Case{true, 4}, Case{false, 2}}) {
        SCOPED_TRACE(c.linked);
        e->resetHp(10000);
        if (c.linked) {
            towerAt(3, 0, {1250, 900});
            bolt->updateWxEffect();
        } else if (bolt->getSrcWuxingTower()) {
            Tower* src = bolt->getSrcWuxingTower();
            battle->towers->removeObject(src);
            src->removeFromParent();
        }
        EXPECT_EQ(bolt->isWxActived(), c.linked);
        unittest::scriptDraws({0.1, 0.9, 0.9, 0.9, 0.9});
        bolt->setTarget(e);
        bolt->attackAnimationDown();
        EXPECT_FLOAT_EQ(10000 - e->getCurHp(), damage * c.factor);
        EXPECT_FLOAT_EQ(bolt->getHurtProperty().cripMultiple, 2.0f);
    }
}

TEST_F(UnitTest, UpgradeOrSaleDuringTheAttackAnimationDropsThatShot) {
    Tower* t = towerAt(7, 0, {500, 500});
    Enemy* e = enemyAt(0, {500, 560});
    e->resetHp(1e6f);
    // Frames until the tower has just started an attack animation.
    auto untilAttackStarts = [&] {
        for (int i = 0; i < 400; ++i) {
            frames(1);
            if (t->getTarget() && t->getAttackTime() < 0.02f && t->getDisplaySprite()->getNumberOfRunningActions() > 0)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(untilAttackStarts());
    ASSERT_EQ(t->getTarget(), e);
    t->upTower(); // mid-animation
    frames(40);
    EXPECT_TRUE(bulletsOn(map()).empty());
    // The next shot comes at the new attack.
    frames(180);
    auto shots = bulletsOn(map());
    ASSERT_FALSE(shots.empty());
    EXPECT_FLOAT_EQ(shots.front()->getHurtValue(), t->getAttack());
    EXPECT_FLOAT_EQ(t->getAttack(), t->getModel().towerProperty.attack * 1.5f);
}

TEST_F(UnitTest, ASoldTowerNeverFiresTheShotItWasAnimatingWhileItsBoltInFlightStillHits) {
    // No scatter of the aim; a crossbow that starts an attack every 0.4 s, each shot 0.6 s later.
    engine::RandomSource::getInstance()->setScriptedSequence(std::vector<uint32_t>(5000, 30));
    engine::RefPtr<Tower> t(towerAt(7, 0, {500, 300}));
    t->extenAttackSpeedShow(4.0f, 99, 64);
    Enemy* near = enemyAt(0, {500, 380});
    Enemy* far = enemyAt(0, {500, 1000});
    for (Enemy* e : {near, far})
        e->resetHp(1e6f);
    frames(62); // the first attack (from 0.4 s) fired at 1.0 s, the second runs since 0.8 s
    ASSERT_EQ(bulletsOn(map()).size(), 1u);
    ASSERT_TRUE(t->getDisplaySprite()->getNumberOfRunningActions() > 0);
    // Sold at 1.27 s: the second shot (due at 1.4 s) would come before the fade ends at 1.47 s.
    frames(14);
    battle->towers->removeObject(t.get());
    t->exitWithEffect();
    frames(120);
    EXPECT_EQ(t->getParent(), nullptr);
    EXPECT_FLOAT_EQ(far->getCurHp(), 1e6f - t->getDamage()); // the first bolt, after the sale
    EXPECT_FLOAT_EQ(near->getCurHp(), 1e6f - t->getDamage()); // one bolt only
}

TEST_F(UnitTest, CrossbowTurnsItsPictureToTheAim) {
    auto* t = static_cast<Tower_7*>(towerAt(7, 1, {500, 500}));
    const struct {
        engine::Vec2 target;
        const char* direction;
        bool flip;
        float rotation;
    } cases[] = {{{200, 500}, "u", false, -90}, {{700, 700}, "lu", true, 0}, {{500, 800}, "u", false, 0},
                 {{300, 300}, "ld", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        Enemy* e = enemyAt(0, c.target);
        t->setTarget(e);
        engine::RandomSource::getInstance()->setScriptedSequence({30}); // no scatter: 30 % 60 - 30
        ASSERT_NE(t->getAnimation(), nullptr);
        EXPECT_EQ(t->getDirection(), c.direction);
        EXPECT_EQ(t->getDisplaySprite()->isFlippedX(), c.flip);
        EXPECT_FLOAT_EQ(t->getDisplaySprite()->getRotation(), c.rotation);
        EXPECT_EQ(t->getDisplaySprite()->getSpriteFrameName(), CommonUtiles::formatString("t7-%s-l1-0.png", c.direction));
    }
}

TEST_F(UnitTest, TheFireRingBurnsGroundEnemiesInsideAndKeepsCycling) {
    auto* t = static_cast<Tower_4*>(towerAt(4, 0, {500, 500}));
    ASSERT_NE(t->getRingA(), nullptr);
    const float r = t->getAtkRange();
    Enemy* inside = enemyAt(6, {500 + r - 1, 500});
    Enemy* edge = enemyAt(6, {500, 500 + r}); // not strictly inside
    Enemy* flyer = enemyAt(14, {510, 500});
    inside->resetHp(1e6f);
    edge->resetHp(1e6f);
    flyer->resetHp(1e6f);
    unittest::scriptDraws({});
    frames(2);
    EXPECT_TRUE(t->getRingA()->isVisible());
    EXPECT_FALSE(t->isRingIdle());
    frames(240);
    EXPECT_LT(inside->getCurHp(), 1e6f);
    EXPECT_TRUE(inside->getStatus().has(0x80));
    EXPECT_FLOAT_EQ(edge->getCurHp(), 1e6f);
    EXPECT_FLOAT_EQ(flyer->getCurHp(), 1e6f);
    // With no enemy inside the ring goes idle after its turn.
    inside->setPosition(2000, 2000);
    frames(60);
    EXPECT_TRUE(t->isRingIdle());
    EXPECT_FALSE(t->getRingA()->isVisible());
}

TEST_F(UnitTest, AFlagTowerRevealsAStealthyEnemyWhichHidesAgainWithoutIt) {
    Enemy* e = enemyAt(7, {500, 500});
    auto* stealthy = static_cast<Enemy_7*>(e);
    EXPECT_EQ(stealthy->getHideState(), Enemy_7::kHidden);
    EXPECT_EQ(e->getOpacity(), Enemy_7::kHiddenOpacity);
    // Towers that do not reveal leave it hidden.
    towerAt(0, 0, {520, 500});
    frames(130);
    EXPECT_FALSE(e->canBeFind());
    Tower* flag = towerAt(5, 0, {540, 500});
    frames(62); // the next check, a second after the last one
    EXPECT_EQ(stealthy->getHideState(), Enemy_7::kFading);
    frames(13);
    EXPECT_EQ(stealthy->getHideState(), Enemy_7::kShown);
    EXPECT_EQ(e->getOpacity(), 255);
    EXPECT_TRUE(e->canBeFind());
    battle->setSelectedTarget(e);
    battle->showSelectSprite(e);
    battle->towers->removeObject(flag);
    flag->removeFromParent();
    frames(62);
    EXPECT_EQ(battle->getSelectedTarget(), nullptr);
    EXPECT_EQ(battle->marked, nullptr);
    frames(13);
    EXPECT_EQ(stealthy->getHideState(), Enemy_7::kHidden);
    EXPECT_FALSE(e->canBeFind());
}

} // namespace
