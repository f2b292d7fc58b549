// Heroes on the map: creation by type and from broken content, frame counts, find ranges,
// facing and mirroring, running actions, the buff row, attack sounds, the equipment bonus on
// entering and leaving, and the sheets loaded and dropped without a battle.
#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"

namespace {

using herotest::HeroTest;

TEST_F(HeroTest, EveryTypeIsMadeAndOtherTypesAreNot) {
    for (int type = 0; type <= 25; ++type) {
        SCOPED_TRACE(type);
        // One pool per round, so a hero that got no parent is released at the end of its round.
        // `h` must not be used beyond it.
        engine::AutoreleasePool pool;
        Hero* h = Hero::create(type);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->getType(), type);
        ASSERT_NE(h->getRoleSprite(), nullptr);
        EXPECT_EQ(h->getDirection(), 1);
        EXPECT_EQ(h->getControlState(), 0);
        EXPECT_EQ(h->getMotionState(), 0);
        EXPECT_FLOAT_EQ(h->control().attackTimer, 10.0f);
        // Only these four types attack from afar, which also decides whether a hero can hit flying
        // enemies.
        EXPECT_EQ(h->isFarAttack(), type == 7 || type == 22 || type == 23 || type == 24);
        // The buff row sits at the top of the hit area, above the sprite's anchor.
        const engine::Rect c = h->getCollisionRect();
        // A rectangle that failed to parse would have height 0 and could still satisfy the
        // position formula, so the height is checked first. With a rectangle from y = -8 and 80
        // high, the top is at 72; an anchor 10 points up the sprite puts the row at 62.
        EXPECT_GT(c.size.height, 0);
        EXPECT_FLOAT_EQ(h->getBuffRow()->getPositionY(),
                        c.getMinY() + c.size.height - h->getRoleSprite()->getAnchorPointInPoints().y);
    }
    // The nearest values outside 0-25 on both sides give null rather than a default hero.
    EXPECT_EQ(Hero::create(-1), nullptr);
    EXPECT_EQ(Hero::create(26), nullptr);
}

TEST_F(HeroTest, BrokenAnimationEntries) {
    // Each entry tries one thing: 1 has an empty walk count, 2 a prefix with no frames in its
    // sheet, 3 a count that is not a number, 4 unreadable anchor and rectangle texts, 5 a missing
    // sheet before a good one, and 6 count lists of different lengths. Type 0 is left out on
    // purpose to cover a missing entry.
    fixtures.write("ui_config/HeroAnimationInfo.json", R"({
        "1": {"animation": {"pvrfile": "animation/hero/lk-animation.plist", "prefix": "lk", "walkcount": "",
                            "attackcount": "4", "idlecount": "4", "movefre": 0.1, "anchorpoint": "{0.5,0.1}",
                            "collisionrect": "{{-20,-8},{40,80}}"}},
        "2": {"animation": {"pvrfile": "animation/hero/lzs-animation.plist", "prefix": "nosuch", "walkcount": "4",
                            "attackcount": "4", "idlecount": "4", "movefre": 0.1, "anchorpoint": "{0.5,0.1}",
                            "collisionrect": "{{-20,-8},{40,80}}"}},
        "3": {"animation": {"pvrfile": "animation/hero/sj-animation.plist", "prefix": "sj", "walkcount": "abc",
                            "attackcount": "4", "idlecount": "4", "movefre": 0.1, "anchorpoint": "{0.5,0.1}",
                            "collisionrect": "{{-20,-8},{40,80}}"}},
        "4": {"animation": {"pvrfile": "animation/hero/sern-animation.plist", "prefix": "sern", "walkcount": "4",
                            "attackcount": "4", "idlecount": "4", "movefre": 0.1, "anchorpoint": "junk",
                            "collisionrect": "{{junk"}},
        "5": {"animation": {"pvrfile": "animation/hero/missing.plist,animation/hero/hsn-animation.plist",
                            "prefix": "hsn", "walkcount": "4", "attackcount": "4", "idlecount": "4",
                            "movefre": 0.1, "anchorpoint": "{0.5,0.1}", "collisionrect": "{{-20,-8},{40,80}}"}},
        "6": {"animation": {"pvrfile": "animation/hero/lk-animation.plist", "prefix": "lk", "walkcount": "6",
                            "attackcount": "4,2", "idlecount": "4", "movefre": 0.1, "anchorpoint": "{0.5,0.1}",
                            "collisionrect": "{{-20,-8},{40,80}}"}}
    })");
    // Both caches have to be dropped after the write and before the first create, or file paths
    // and tables read earlier could still be used in place of this content.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    Config::resetCachesForTests();
    EXPECT_EQ(Hero::create(0), nullptr) << "no entry";
    EXPECT_EQ(Hero::create(1), nullptr) << "empty frame counts";
    EXPECT_EQ(Hero::create(2), nullptr) << "no role frame";
    // Bad counts read as no frames; the walk then lasts no time but the hero stands and walks.
    Hero* noWalk = heroAt(3, {500, 600});
    ASSERT_NE(noWalk, nullptr);
    ASSERT_NE(noWalk->getDownWalk(), nullptr);
    EXPECT_TRUE(noWalk->getDownWalk()->getAnimation()->getFrames().empty());
    // The target is 60 points to the right. With no walk frames the movement must still run and
    // end exactly on the target.
    noWalk->goToPoint({560, 600});
    frames(60);
    EXPECT_EQ(noWalk->getPosition(), engine::Vec2(560, 600));
    // Junk point and rectangle texts read as zero.
    Hero* junk = heroAt(4, {500, 600});
    ASSERT_NE(junk, nullptr);
    EXPECT_EQ(junk->getCollisionRect(), engine::Rect());
    // A missing sheet among the files: the others load.
    EXPECT_NE(heroAt(5, {500, 600}), nullptr);
    // One count serves all three directions; a shorter list repeats its last entry.
    Hero* counts = heroAt(6, {500, 600});
    ASSERT_NE(counts, nullptr);
    for (engine::Animate* walk : {counts->getUpWalk(), counts->getDownWalk(), counts->getRightWalk()})
        EXPECT_EQ(walk->getAnimation()->getFrames().size(), 6u);
    // From "4,2" up takes entry 0 (4 frames), down takes entry 1 (2 frames), and right, past the
    // end of the list, repeats the 2.
    EXPECT_EQ(counts->getUpAttack()->getAnimation()->getFrames().size(), 4u);
    EXPECT_EQ(counts->getDownAttack()->getAnimation()->getFrames().size(), 2u);
    EXPECT_EQ(counts->getRightAttack()->getAnimation()->getFrames().size(), 2u);
    // There is no left animation: a hero facing left plays the right one on a mirrored sprite.
    EXPECT_EQ(counts->getLeftWalk(), nullptr);
}

TEST_F(HeroTest, FindRangeFloorAndFarAttackOnFlyingEnemies) {
    Hero* h = heroAt(0, {500, 600});
    ASSERT_NE(h, nullptr);
    // The find range is the attack range with a floor under it, 200 while standing and 300 in a
    // fight. So 150 gives 200, then 300, while 320 exceeds both floors and is used as it is in
    // either state.
    h->heroModelForEdit().baseProperty.attackrange = 150;
    EXPECT_FLOAT_EQ(h->getFindRange(), 200);
    h->control().controlState = HeroControl::kFight;
    EXPECT_FLOAT_EQ(h->getFindRange(), 300);
    h->heroModelForEdit().baseProperty.attackrange = 320;
    EXPECT_FLOAT_EQ(h->getFindRange(), 320);
    h->control().controlState = HeroControl::kStand;
    EXPECT_FLOAT_EQ(h->getFindRange(), 320);
    Enemy* flyer = enemyAt(14, {520, 600});
    Hero* archer = heroAt(7, {500, 600});
    // The flyer is only 20 points away, so range is not what stops the attack. A hero that fights
    // close up may find a flying enemy as a target but cannot hit it; the far attacker can.
    EXPECT_FALSE(h->canAttack(flyer));
    EXPECT_TRUE(archer->canAttack(flyer));
    EXPECT_TRUE(h->canFindTarget(flyer));
}

TEST_F(HeroTest, TurningMirrorsOnlyForLeftAndOnlyOnAChangeOfSector) {
    Hero* h = heroAt(0, {500, 600});
    ASSERT_NE(h, nullptr);
    auto* sprite = static_cast<engine::Sprite*>(h->getRoleSprite());
    const float deg = 3.14159265f / 180.0f;
    // The rows run in order on one hero, and `changed` depends on the row before, so they cannot
    // be reordered freely. Directions are 0 up, 1 down, 2 left and 3 right. Turning from 180 to
    // 170 degrees stays in the left sector and reports no change. The borders are covered too: -45
    // still counts as right, and 135 already counts as left.
    const struct {
        float degrees;
        bool changed;
        int direction;
        bool mirrored;
    } turns[] = {
        {90, true, 0, false},   {180, true, 2, true}, {170, false, 2, true},  {-90, true, 1, false},
        {-50, false, 1, false}, {44, true, 3, false}, {-45, false, 3, false}, {135, true, 2, true},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.degrees);
        EXPECT_EQ(h->setDirection(t.degrees * deg), t.changed);
        EXPECT_EQ(h->getDirection(), t.direction);
        EXPECT_EQ(sprite->isFlippedX(), t.mirrored);
    }
    // Left uses the right animations.
    EXPECT_EQ(h->getWalkAnimate(), h->getRightWalk());
    EXPECT_EQ(h->getAttackAnimate(), h->getRightAttack());
}

TEST_F(HeroTest, ShowWithActionLeavesARunningActionOfTheSameTagAlone) {
    Hero* h = heroAt(0, {500, 600});
    ASSERT_NE(h, nullptr);
    engine::Node* sprite = h->getRoleSprite();
    // Standing shows the idle loop.
    engine::Action* idle = sprite->getActionByTag(Hero::kIdleTag);
    ASSERT_NE(idle, nullptr);
    // A different action object with the idle tag. Comparing pointers afterwards shows that the
    // first one kept running and was not restarted or replaced.
    engine::Action* other = engine::RepeatForever::create(engine::DelayTime::create(1));
    other->setTag(Hero::kIdleTag);
    h->showWithAction(other);
    EXPECT_EQ(sprite->getActionByTag(Hero::kIdleTag), idle);
    // Another tag stops the walk, attack, idle and skill actions first.
    engine::Action* skill = engine::RepeatForever::create(engine::DelayTime::create(1));
    skill->setTag(Hero::kSkillTag);
    h->showWithAction(skill);
    EXPECT_EQ(sprite->getActionByTag(Hero::kIdleTag), nullptr);
    EXPECT_EQ(sprite->getActionByTag(Hero::kSkillTag), skill);
}

TEST_F(HeroTest, BuffIconsSitSideBySideInARowCentredOverTheHead) {
    Hero* h = heroAt(0, {500, 600});
    ASSERT_NE(h, nullptr);
    engine::Node* row = h->getBuffRow();
    // Positions are icon centres, laid out from x = 0: the first at 30 / 2 = 15, the second at 30
    // + 40 / 2 = 50, and the row is 70 wide. The row's anchor at half its width is what centres
    // it.
    for (float w : {30.0f, 40.0f}) {
        engine::Node* icon = engine::Node::create();
        icon->setContentSize({w, 20});
        row->addChild(icon);
    }
    h->updateBuffShow();
    EXPECT_FLOAT_EQ(row->getChildren()[0]->getPositionX(), 15);
    EXPECT_FLOAT_EQ(row->getChildren()[1]->getPositionX(), 50);
    EXPECT_EQ(row->getContentSize(), engine::Size(70, 0));
    EXPECT_EQ(row->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
}

TEST_F(HeroTest, AttackSoundsByType) {
    // Indexed by hero type. The null entry, type 20, stands for a hero whose attack makes no
    // sound.
    const char* expected[26] = {"heroAttack9", "heroAttack4", "heroAttack7",  "heroAttack3", "heroAttack1",
                                "heroAttack6", "heroAttack2", "heroAttack5",  "heroAttack7", "heroAttack2",
                                "heroAttack1", "heroAttack2", "heroAttack9",  "heroAttack2", "heroAttack2",
                                "heroAttack2", "heroAttack3", "heroAttack1",  "heroAttack3", "heroAttack8",
                                nullptr,       "heroAttack1", "heroAttack10", "heroAttack8", "heroAttack5",
                                "heroAttack4"};
    for (int type = 0; type <= 25; ++type) {
        SCOPED_TRACE(type);
        Hero* h = heroAt(type, {500, 600});
        ASSERT_NE(h, nullptr);
        // Drops everything recorded before, so that only this hero's attack is counted.
        audio->clear();
        h->playAttackSound();
        frames(3);
        EXPECT_EQ(audio->calls().size(), expected[type] ? 1u : 0u);
        // Type 22 sounds twice: one call within the first 3 frames and the second within the 6
        // that follow.
        if (type == 22) {
            frames(6);
            EXPECT_EQ(soundsNamed("heroAttack10"), 2);
        } else if (expected[type]) {
            EXPECT_EQ(soundsNamed(expected[type]), 1);
        }
        // Taken off the map so that heroes of earlier rounds cannot add sounds to later ones.
        h->removeFromParent();
    }
}

TEST_F(HeroTest, EquipmentTowerBonusLastsWhileTheHeroIsOnTheMap) {
    // Held by a reference, so the hero outlives its removal from the map. The bonuses are set
    // before it is added, because entering the map is what hands them to the battle.
    engine::RefPtr<Hero> h(Hero::create(3));
    ASSERT_NE(h.get(), nullptr);
    h->heroModelForEdit().package.towerProperty.attack = 0.2f;
    h->heroModelForEdit().package.towerProperty.attackspeed = 0.1f;
    map()->addChild(h.get());
    ASSERT_EQ(battle->mapEffects.count(kMapEffectEquipAttack), 1u);
    EXPECT_FLOAT_EQ(battle->mapEffects[kMapEffectEquipAttack].value, 0.2f);
    // 2147483648 is 2 to the power of 31, which in practice means no end: the bonus goes when the
    // hero leaves, not when time runs out.
    EXPECT_FLOAT_EQ(battle->mapEffects[kMapEffectEquipAttack].time, 2147483648.0f);
    EXPECT_FLOAT_EQ(battle->mapEffects[kMapEffectEquipAttackSpeed].value, 0.1f);
    h->removeFromParent();
    EXPECT_FALSE(battle->mapEffects[kMapEffectEquipAttack].isActive());
    EXPECT_FALSE(battle->mapEffects[kMapEffectEquipAttackSpeed].isActive());
    // Without equipment nothing is shown or hidden.
    battle->log.clear();
    Hero* plain = heroAt(4, {500, 600});
    plain->removeFromParent();
    EXPECT_TRUE(battle->log.empty());
}

TEST_F(HeroTest, SheetsLoadAndGoWithoutABattle) {
    GameLayer::setActiveGameLayer(nullptr);
    auto* cache = engine::SpriteFrameCache::getInstance();
    // The frame must be absent at first, or finding it after the load would prove nothing.
    EXPECT_EQ(cache->getSpriteFrameByName("gss-di-0.png"), nullptr);
    EXPECT_EQ(Hero::heroImageSheets(10), std::vector<std::string>{"animation/hero/gss-animation.plist"});
    Hero::loadHeroImage(10);
    EXPECT_NE(cache->getSpriteFrameByName("gss-di-0.png"), nullptr);
    Hero::unloadHeroImage(10);
    EXPECT_EQ(cache->getSpriteFrameByName("gss-di-0.png"), nullptr);
    // A hero is made without a battle; it does nothing until one runs.
    Hero* h = Hero::create(10);
    ASSERT_NE(h, nullptr);
    h->prepareSkill();
    map()->addChild(h);
    frames(30);
    // After 30 frames the prepared skill is still pending: the state and the flag stay as
    // prepareSkill left them.
    EXPECT_EQ(h->getControlState(), HeroControl::kSkill);
    EXPECT_TRUE(h->control().skillFlag);
    // Makes the fake battle the running one again before the fixture is torn down, so it has to
    // stay the last step.
    battle->install();
}

} // namespace
