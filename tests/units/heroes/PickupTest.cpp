// Pickups: their pictures, the distance at which the controlled hero takes one, the blink at the
// end of their time, the speed buffs they give (one per kind, restarted), the honour pickup's
// draw and its hand-over to the HUD, and the drop of a dying enemy.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "HeroFixture.h"
#include "battle/BattleParts.h"
#include "units/BuffPro.h"

namespace {

using herotest::HeroTest;

// These tests place pickups on a map near or away from the controlled hero, run whole frames or
// seconds, and then read the result from the pickup's parent, the hero's buffs and the battle's
// log. The fixture works with a battle object whose hero pointer each test sets itself, so a
// pickup has nobody to go to until that is done. The last test leaves the fixture and runs a
// started battle through its own harness, because it needs the shared game data and the HUD.
// Random outcomes are fixed by scripting the shared random source just before the step that draws
// from it.
class PickupTest : public HeroTest {
  protected:
    PickupTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/pickup_pro.plist");
    }
    // Returns null before touching the map when the kind cannot be made. The result is a plain
    // pointer, so a test that reads a pickup after it may have left the map must hold it in a
    // RefPtr.
    BuffPro* pickupAt(BuffType kind, engine::Vec2 at) {
        BuffPro* p = BuffPro::create(kind);
        if (!p) return nullptr;
        p->setPosition(at);
        map()->addChild(p, 10000);
        return p;
    }
    // The controlled hero, standing at `at`.
    Hero* controlled(engine::Vec2 at) {
        Hero* hero = heroAt(4, at);
        // The battle keeps a bare pointer here, so a test that removes the hero and goes on must
        // reset it, as the distance test does.
        battle->hero = hero;
        return hero;
    }
};

TEST_F(PickupTest, EveryKindHasItsPictureAndOtherValuesNone) {
    const struct {
        BuffType kind;
        engine::Vec2 anchor;
        bool bobs;
    } cases[] = {{kBuffTypeMoveSpeed, {0.5f, 0.352f}, true},
                 {kBuffTypeAttackSpeed, {0.5f, 0.352f}, true},
                 {kBuffTypeHornor, {0.5f, 0.38f}, false},
                 {kBuffTypeGold, {0.5f, 0.5f}, false},
                 {kBuffTypeBlessingStone, {0.475f, 0.41f}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        BuffPro* p = pickupAt(c.kind, {500, 500});
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->getPicture(), nullptr);
        EXPECT_EQ(p->getContentSize(), p->getPicture()->getContentSize());
        EXPECT_EQ(p->getPicture()->getAnchorPoint(), c.anchor);
        EXPECT_EQ(p->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(p->getShowTime(), 30.0f);
        // Bobbing is recognised by the picture having exactly one child that runs exactly one
        // action. The count is tested first, so a picture without children gives false and is not
        // indexed.
        EXPECT_EQ(p->getPicture()->getChildrenCount() == 1 &&
                      p->getPicture()->getChildren()[0]->getNumberOfRunningActions() == 1,
                  c.bobs);
    }
    for (int kind : {0, 3, 5, 31})
        EXPECT_EQ(BuffPro::create(static_cast<BuffType>(kind)), nullptr) << kind;
    // The dropper makes nothing of a number that is no kind.
    const std::size_t children = map()->getChildrenCount();
    BuffPro::drop(64, map(), {500, 500}, 1);
    EXPECT_EQ(map()->getChildrenCount(), children);
    // A valid kind adds exactly one child, which shows that the unchanged count above came from
    // the number 64 and not from a dropper that never adds anything.
    BuffPro::drop(kBuffTypeGold, map(), {500, 500}, 1);
    EXPECT_EQ(map()->getChildrenCount(), children + 1);
    EXPECT_EQ(BuffPro::getDisappearAnimation(kBuffTypeHornor), nullptr);
    // Asserted, not just expected, because the next line dereferences the result.
    ASSERT_NE(BuffPro::getAnimation(kBuffTypeHornor), nullptr);
    EXPECT_EQ(BuffPro::getAnimation(kBuffTypeHornor)->getFrames().size(), 6u);
}

TEST_F(PickupTest, TheHeroTakesAPickupCloserThanFiftyPoints) {
    // The limit is strict: a hero at x 650 is 50 points from the pickup at 600 and leaves it,
    // while at 649.9 he takes it.
    const struct {
        float distance;
        bool taken;
    } cases[] = {{50.0f, false}, {49.9f, true}, {80.0f, false}, {0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        Hero* hero = controlled({600 + c.distance, 600});
        // The reference keeps the pickup alive after it is taken off the map, so its null parent
        // can still be read.
        engine::RefPtr<BuffPro> p(pickupAt(kBuffTypeMoveSpeed, {600, 600}));
        frames(2);
        EXPECT_EQ(p->getParent() == nullptr, c.taken);
        EXPECT_EQ((hero->getBuffBits() & kBuffTypeMoveSpeed) != 0, c.taken);
        // The cases share one map and one battle, so the log, the pickup and the hero are all
        // cleared, and a frame is run, before the next distance is tried.
        battle->log.clear();
        p->removeFromParent();
        hero->removeFromParent();
        battle->hero = nullptr;
        frames(1);
    }
}

TEST_F(PickupTest,
       APickupNobodyReachesBlinksAfterThirtySecondsAndGoesHalfASecondLaterYetCanBeTakenMeanwhile) {
    engine::RefPtr<BuffPro> alone(pickupAt(kBuffTypeAttackSpeed, {400, 300}));
    engine::RefPtr<BuffPro> reached(pickupAt(kBuffTypeAttackSpeed, {800, 300}));
    // Stops just short of the 30 second show time; the next 0.2 seconds carry both pickups past
    // it, to about 30.1.
    seconds(29.9f);
    EXPECT_FALSE(alone->isExpired());
    seconds(0.2f);
    EXPECT_TRUE(alone->isExpired());
    EXPECT_NE(alone->getParent(), nullptr);
    // The hero walks up to the blinking one and takes it, shown again.
    Hero* hero = controlled({810, 300});
    frames(1);
    EXPECT_EQ(reached->getParent(), nullptr);
    EXPECT_TRUE(reached->getPicture()->isVisible());
    EXPECT_NE(hero->getBuffBits() & kBuffTypeAttackSpeed, 0);
    // The untouched pickup is still there at about 30.4 seconds and gone after 0.15 more, which
    // brackets the half second of blinking.
    seconds(0.3f);
    EXPECT_NE(alone->getParent(), nullptr);
    seconds(0.15f);
    EXPECT_EQ(alone->getParent(), nullptr);
}

TEST_F(PickupTest, TwoSpeedPickupsOfAKindGiveOneBuffWhoseTimeRestarts) {
    Hero* hero = controlled({600, 600});
    // The pointer is not kept, since the hero is 10 points away and takes the pickup in the next
    // frame.
    pickupAt(kBuffTypeMoveSpeed, {610, 600});
    frames(1);
    ASSERT_EQ(hero->getBuffs().count(kBuffTypeMoveSpeed), 1u);
    EXPECT_FLOAT_EQ(hero->getBuffs().at(kBuffTypeMoveSpeed).value, 0.3f);
    EXPECT_NE(std::find(battle->log.begin(), battle->log.end(), "showBuffGainAt 1"), battle->log.end());
    // Lets the buff run down to about 30 seconds, so that the reading near 40 further down can
    // only come from a restart.
    seconds(10);
    EXPECT_LT(hero->getBuffs().at(kBuffTypeMoveSpeed).time, 31.0f);
    pickupAt(kBuffTypeMoveSpeed, {590, 600});
    frames(1);
    EXPECT_EQ(hero->getBuffBits(), kBuffTypeMoveSpeed);
    EXPECT_EQ(hero->getBuffs().size(), 1u);
    // Adding the times would give about 70 and adding the values 0.6; the tolerance covers the
    // frame that has already run.
    EXPECT_NEAR(hero->getBuffs().at(kBuffTypeMoveSpeed).time, 40.0f, 0.05f);
    EXPECT_FLOAT_EQ(hero->getBuffs().at(kBuffTypeMoveSpeed).value, 0.3f);
}

TEST_F(PickupTest, ADyingEnemyDropsAPickupThroughTheBattlesDropper) {
    // The dropper is held statically by BattleParts and outlives the fixture, so the end of the
    // test clears it again.
    BuffPro::install();
    Enemy* e = enemyAt(0, {300, 250});
    // A roll under 0.015 and an odd bit: a move-speed pickup.
    engine::RandomSource::getInstance()->setScriptedSequence({unittest::drawOf(0.01), 1u});
    // The drop happens inside this call: no frame runs before the search below, and the script
    // must already be in place.
    e->setCurHp(0);
    BuffPro* dropped = nullptr;
    for (engine::Node* child : map()->getChildren())
        if (auto* p = dynamic_cast<BuffPro*>(child)) dropped = p;
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->getType(), kBuffTypeMoveSpeed);
    EXPECT_EQ(dropped->getLocalZOrder(), 9750);
    // It jumps and lands where the enemy fell.
    frames(6);
    EXPECT_GT(dropped->getPositionY(), 250.0f);
    frames(8);
    // The comparison is exact, so the jump has to finish on the starting point itself and not
    // merely near it.
    EXPECT_EQ(dropped->getPosition(), engine::Vec2(300, 250));
    BattleParts::setPickupDropper(nullptr);
}

// The honour pickup in a running battle: the battle draws 5-10 honour and its HUD takes the
// pickup for its flight.
TEST(HonourPickupTest, HonourIsFiveToTenByTheDrawAndThePickupGoesToTheHud) {
    battletest::BattleHarness h(battletest::BattleHarness::inert());
    h.useSmallBattle();
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    // The expected values fit 5 plus 5 times the draw, cut to a whole number: 0.5 gives 7.5 and so
    // 7, 0.999 gives 9.995 and so 9.
    const struct {
        double draw;
        int honour;
    } cases[] = {{0.0, 5}, {0.5, 7}, {0.999, 9}};
    GameData* data = GameData::shareData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        // Honour and HUD calls add up over the cases, so each case compares with the values read
        // just before it.
        const int before = data->getMer();
        const int shows = h.hud->count("getHornorProShow");
        BuffPro* p = BuffPro::create(kBuffTypeHornor);
        ASSERT_NE(p, nullptr);
        // Twenty points is well inside the reach of fifty, so the single frame below is enough for
        // the hero to take it.
        p->setPosition(h.hero()->getPosition() + engine::Vec2(20, 0));
        h.layer->getTiledMap()->addChild(p, 10000);
        engine::RandomSource::getInstance()->setScriptedSequence({unittest::drawOf(c.draw)});
        h.frames(1);
        EXPECT_EQ(data->getMer(), before + c.honour);
        EXPECT_EQ(h.hud->count("getHornorProShow"), shows + 1);
        // The HUD's to take: the pickup stays where it was.
        EXPECT_EQ(p->getParent(), h.layer->getTiledMap());
        // Being taken did not remove this pickup from the map, so the test does it before the next
        // case adds another.
        p->removeFromParent();
    }
}

} // namespace
