// Five-element links and tower buffs on the node: the link range bound, a sold source replaced by
// another in range, the element icon, flag towers of two levels, buffs that add, a flag's pulses
// and its buffed list, and what a flag takes away when it leaves.
#include <gtest/gtest.h>

#include "UnitFixture.h"
#include "units/Tower_5.h"
#include "battle/TowerBuffType.h"

namespace {

using unittest::UnitTest;

TEST_F(UnitTest, LinksReachExactly150AndNotBeyond) {
    const struct {
        float distance;
        bool linked;
    } cases[] = {{150.0f, true}, {151.0f, false}, {90.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        battle->towers->removeAllObjects();
        Tower* metal = towerAt(1, 0, {500, 500});
        Tower* water = towerAt(2, 0, {500 + c.distance, 500});
        water->updateWxEffect();
        EXPECT_EQ(water->getSrcWuxingTower() == metal, c.linked);
        EXPECT_EQ(water->isWxActived(), c.linked);
        EXPECT_EQ(water->getBuffNode()->getChildByName(Tower::kWxIconName) != nullptr, c.linked);
        metal->removeFromParent();
        water->removeFromParent();
    }
}

TEST_F(UnitTest, TowersLinkWhenTheyJoinTheMapAndASoldSourceIsReplaced) {
    Tower* water = towerAt(2, 0, {500, 500});
    EXPECT_FALSE(water->isWxActived()); // linked on entry only when a source stands near
    Tower* first = towerAt(1, 0, {600, 500});
    EXPECT_EQ(water->getSrcWuxingTower(), first); // the new metal tower linked it
    Tower* second = towerAt(1, 0, {400, 500});
    EXPECT_EQ(water->getSrcWuxingTower(), second); // the latest one replaces the link
    // The second is sold: the first, still in range, takes over at once.
    battle->towers->removeObject(second);
    second->removeFromParent();
    EXPECT_EQ(water->getSrcWuxingTower(), first);
    EXPECT_TRUE(water->isWxActived());
    EXPECT_NE(water->getBuffNode()->getChildByName(Tower::kWxIconName), nullptr);
    // The last source sold: the element and its icon go.
    battle->towers->removeObject(first);
    first->removeFromParent();
    EXPECT_EQ(water->getSrcWuxingTower(), nullptr);
    EXPECT_FALSE(water->isWxActived());
    EXPECT_EQ(water->getBuffNode()->getChildByName(Tower::kWxIconName), nullptr);
    // Kinds without an element neither link nor get linked.
    Tower* arrow = towerAt(0, 0, {520, 500});
    EXPECT_EQ(arrow->getSrcWuxingTower(), nullptr);
    EXPECT_EQ(Tower::getSrcWxTowerType(0), -1);
    EXPECT_EQ(Tower::getDstWxTowerType(5), -1);
}

TEST_F(UnitTest, BuffsAddUpAndAFlagOfTwoLevelsKeepsTheLargerValueAndItsTime) {
    Tower* t = towerAt(0, 0, {500, 500});
    const float base = t->getAttack();
    t->externAttackShow(0.3f, 3, kTowerBuffAuraAttack);
    t->extenQizhiEffectShow(0.15f, 0.1f, 3);
    EXPECT_FLOAT_EQ(t->getAttack(), base * 1.45f);
    EXPECT_FLOAT_EQ(t->attackInterval(), 1.0f / (t->attackSpeed() * 1.1f));
    EXPECT_NE(t->getBuffNode()->getChildByName(Tower::kQizhiIconName), nullptr);
    t->extenQizhiEffectHide();
    t->externAttackHide(kTowerBuffAuraAttack);
    EXPECT_FLOAT_EQ(t->getAttack(), base);
    EXPECT_EQ(t->getBuffNode()->getChildByName(Tower::kQizhiIconName), nullptr);

    // Two flag towers of levels 0 and 2 both reach the tower.
    auto* low = static_cast<Tower_5*>(towerAt(5, 0, {450, 500}));
    auto* high = static_cast<Tower_5*>(towerAt(5, 2, {550, 500}));
    high->attackAnimationDown();
    frames(30);
    low->attackAnimationDown();
    EXPECT_FLOAT_EQ(t->getQiZhiAttackValue(), 0.25f);
    EXPECT_NEAR(t->getBuffs().entry(kTowerBuffQizhiAttack).time, 2.5f, 0.02f);
    // Flag towers take no buffs themselves.
    EXPECT_EQ(low->getBuffs().bits(), 0);
    EXPECT_TRUE(low->getBuffNode()->getChildren().empty());
}

TEST_F(UnitTest, AFlagsPulsesListEachTowerOnceAndItsLeavingEndsTheFlagAttack) {
    Tower* a = towerAt(0, 0, {500, 500});
    Tower* b = towerAt(3, 0, {560, 500});
    Tower* c = towerAt(6, 0, {500, 560});
    Tower* far = towerAt(7, 0, {1500, 500});
    auto* flag = static_cast<Tower_5*>(towerAt(5, 1, {530, 530}));
    for (int i = 0; i < 100; ++i)
        flag->attackAnimationDown();
    EXPECT_EQ(flag->getBuffedTowers()->count(), 3);
    for (Tower* t : {a, b, c})
        EXPECT_FLOAT_EQ(t->getQiZhiAttackValue(), 0.2f);
    EXPECT_FLOAT_EQ(far->getQiZhiAttackValue(), 0.0f);
    // Pulses at the flag's own attack speed renew the buff; without them it runs out after 3 s.
    frames(400);
    EXPECT_TRUE(a->getBuffs().has(kTowerBuffQizhiAttack));
    flag->setActive(false);
    frames(200);
    EXPECT_FALSE(a->getBuffs().has(kTowerBuffQizhiAttack));
    flag->setActive(true);
    flag->attackAnimationDown();
    // Leaving the map: the attack part ends at once, the speed part runs out by its time.
    battle->towers->removeObject(flag);
    flag->removeFromParent();
    for (Tower* t : {a, b, c}) {
        EXPECT_FALSE(t->getBuffs().has(kTowerBuffQizhiAttack));
        EXPECT_TRUE(t->getBuffs().has(kTowerBuffQizhiAttackSpeed));
        EXPECT_FLOAT_EQ(t->getQiZhiAttackValue(), 0.0f);
    }
    frames(200);
    EXPECT_EQ(a->getBuffs().bits(), 0);
    EXPECT_EQ(a->getBuffNode()->getChildByName(Tower::kQizhiIconName), nullptr);
}

TEST_F(UnitTest, BattleWideBuffsAndTheCoinIcon) {
    Tower* t = towerAt(2, 1, {500, 500});
    t->extenAttackSpeedShow(0.5f, 99999, kTowerBuffAttackSpeed);
    t->extenAttackSpeedShow(0.25f, 10, kTowerBuffEquipAttackSpeed);
    EXPECT_FLOAT_EQ(t->attackInterval(), 1.0f / (t->attackSpeed() * 1.75f));
    frames(610);
    EXPECT_FLOAT_EQ(t->attackInterval(), 1.0f / (t->attackSpeed() * 1.5f));
    t->extenAttackSpeedHide(kTowerBuffAttackSpeed);
    EXPECT_FLOAT_EQ(t->attackInterval(), 1.0f / t->attackSpeed());
    t->moneySkillShow();
    t->moneySkillShow();
    EXPECT_EQ(t->getBuffNode()->getChildrenCount(), 1u);
    t->moneySkillHide();
    EXPECT_EQ(t->getBuffNode()->getChildrenCount(), 0u);
}

TEST_F(UnitTest, RangeRingsShowTheAttackRangeAndForElementKindsTheLinkRange) {
    Tower* water = towerAt(2, 2, {500, 500});
    Tower* arrow = towerAt(0, 0, {900, 500});
    water->showAvaliableRange(true);
    arrow->showAvaliableRange(true);
    ASSERT_NE(water->getAttackRangeRing(), nullptr);
    ASSERT_NE(water->getElementRangeRing(), nullptr);
    EXPECT_EQ(arrow->getElementRangeRing(), nullptr);
    const float ringWidth = water->getAttackRangeRing()->getContentSize().width;
    EXPECT_FLOAT_EQ(water->getAttackRangeRing()->getScale() * ringWidth, 2 * water->getAtkRange());
    EXPECT_FLOAT_EQ(water->getElementRangeRing()->getScale() * ringWidth, 300.0f);
    water->showAvaliableRange(false);
    EXPECT_FALSE(water->getAttackRangeRing()->isVisible());
    EXPECT_FALSE(water->getElementRangeRing()->isVisible());
    // Removing the tower takes its rings off the map.
    engine::Sprite* ring = water->getAttackRangeRing();
    EXPECT_EQ(ring->getParent(), map());
    battle->towers->removeObject(water);
    water->removeFromParent();
    const auto& children = map()->getChildren();
    EXPECT_EQ(std::find(children.begin(), children.end(), ring), children.end());
}

} // namespace
