// Enemies: creation from the tables and bad input, walking and its step times, doors and
// teleports, castles, death and gold, pickups, and the role base's answers.
#include <gtest/gtest.h>

#include "UnitFixture.h"
#include "actions/Actions.h"
#include "battle/BattleParts.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"
#include "units/BaseRole.h"
#include "units/HealthBar.h"

namespace {

using unittest::UnitTest;

// The order of the checks matters. The loop needs a full table and a running battle, so erasing an
// entry comes after it, and dropping the active layer comes last because it makes every later
// creation give null.
TEST_F(UnitTest, EveryTypeLoadsItsTableAndLookAndOtherTypesGiveNone) {
    for (int type = 0; type <= 16; ++type) {
        SCOPED_TRACE(type);
        // One pool for each pass, so what a pass autoreleases goes at its end instead of piling up
        // over all seventeen types.
        engine::AutoreleasePool pool;
        Enemy* e = Enemy::creatWithType(type);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getType(), type);
        engine::Dictionary* entry = battle->enemyInfo[type].get();
        EXPECT_FLOAT_EQ(e->getMaxHp(), entry->valueForKey("hp")->floatValue());
        EXPECT_FLOAT_EQ(e->getCurHp(), e->getMaxHp());
        EXPECT_FLOAT_EQ(e->getMoveSpeed(), entry->valueForKey("movespeed")->floatValue());
        ASSERT_NE(e->getRoleSprite(), nullptr);
        EXPECT_EQ(static_cast<engine::Sprite*>(e->getRoleSprite())->getSpriteFrameName(),
                  CommonUtiles::formatString("e%d-d-0.png", type));
        EXPECT_NE(e->getHealthBar(), nullptr);
        EXPECT_GT(e->getLocalCollisionRect().size.width, 0);
        EXPECT_EQ(e->isFlying(), type == 14);
        EXPECT_EQ(e->canBeFind(), type != 7);
    }
    for (int type : {-1, 17})
        EXPECT_EQ(Enemy::creatWithType(type), nullptr) << type;
    // Without its table entry, or without a running battle to give it, no enemy is made.
    battle->enemyInfo.erase(3);
    // Type 3 was created in the loop above, so null here can only come from its erased entry. Type
    // 0 below still has its entry, so there the missing layer is the cause.
    EXPECT_EQ(Enemy::creatWithType(3), nullptr);
    GameLayer::setActiveGameLayer(nullptr);
    EXPECT_EQ(Enemy::creatWithType(0), nullptr);
}

// Three entries stand for three outcomes: an empty count and an unknown prefix fail, a single
// count works. Type 3 is left out of the table on purpose.
TEST_F(UnitTest, BrokenAnimationEntriesFailTheEnemy) {
    fixtures.write("ui_config/EnemyAnimationInfo.json", R"({
        "0": {"animation": {"pvrfile": "animation/enemy/e0-animation.plist", "prefix": "e0", "walkcount": "",
                            "movefre": 0.1, "anchorpoint": "{0.5,0.1}", "collisionrect": "{{0,0},{10,10}}"}},
        "1": {"animation": {"pvrfile": "animation/enemy/e1-animation.plist", "prefix": "nosuch", "walkcount": "4",
                            "movefre": 0.1, "anchorpoint": "{0.5,0.1}", "collisionrect": "{{0,0},{10,10}}"}},
        "2": {"animation": {"pvrfile": "animation/enemy/e2-animation.plist", "prefix": "e2", "walkcount": "1",
                            "movefre": 0.1, "anchorpoint": "{0.5,0.1}", "collisionrect": "{{0,0},{10,10}}"}}
    })");
    // Both caches have to go before the first creation: the file cache may hold the old text and
    // Config the values already parsed from it. Otherwise the rewritten JSON might not be read.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    Config::resetCachesForTests();
    EXPECT_EQ(Enemy::creatWithType(0), nullptr); // empty walk counts
    EXPECT_EQ(Enemy::creatWithType(1), nullptr); // no frames under the prefix
    EXPECT_EQ(Enemy::creatWithType(3), nullptr); // no entry
    // One walk count serves all four directions.
    Enemy* e = Enemy::creatWithType(2);
    ASSERT_NE(e, nullptr);
    // The count "1" must reach each direction's animation, so all four are checked for exactly one
    // frame.
    for (engine::Animate* walk : {e->getUpWalk(), e->getDownWalk(), e->getLeftWalk(), e->getRightWalk()})
        EXPECT_EQ(walk->getAnimation()->getFrames().size(), 1u);
}

// The route is 80 units right, then 120 down. At speed 40 the steps take 2 s and 3 s, which is
// where the frame counts of 60 to the second come from.
TEST_F(UnitTest, WalkingStepsTakeDistanceOverSpeedAndFaceTheirHeading) {
    Enemy* e = walker(0, route({{100, 100}, {100 + 40 * 2, 100}, {180, 100 - 40 * 3}}));
    ASSERT_NE(e, nullptr);
    ASSERT_FLOAT_EQ(e->getMoveSpeed(), 40);
    EXPECT_EQ(e->getDirection(), 3);
    frames(60); // 1 s of a 2 s step
    // The tolerance of 1 covers the first frame that takes no time: one frame of walking is 40 /
    // 60, about 0.67 units, so the enemy may stand near 139.3.
    EXPECT_NEAR(e->getPositionX(), 140, 1.0);
    frames(61); // an action's first frame takes no time
    EXPECT_NEAR(e->getPositionX(), 180, 0.01);
    EXPECT_EQ(e->getWayIndex(), 1);
    frames(2);
    EXPECT_EQ(e->getDirection(), 1); // heading down
    EXPECT_NE(e->getRoleSprite()->getActionByTag(Enemy::kWalkActionTag), nullptr);
    // 180 frames are the 3 s of the second step; the two frames before them already started it and
    // give the slack.
    frames(180);
    // The route's end costs the battle one castle point.
    EXPECT_EQ(e->getState(), Enemy::kAtCastle);
    EXPECT_EQ(battle->castleHp, 19);
    EXPECT_TRUE(battle->deadEnemys->containsObject(e));
    EXPECT_EQ(e->getParent(), nullptr);
}

TEST_F(UnitTest, CastlesStopEnemiesOnlyWhileTheyHavePointsLeft) {
    struct Case {
        const char* name;
        int castleHp;
        // The way index tells where the walk ended: 1 is the castle in the middle of the route, 2
        // the route's last point.
        int wayIndexAtEnd;
        int castleHpAfter;
        std::size_t castleUpdates;
    };
    // With 2 points the castle ends the walk at index 1, drops to 1 and reports one update. With 0
    // points the enemy walks on to index 2 and the castle stays untouched. Either way the battle
    // pays one point, 20 to 19.
    const Case cases[] = {
        {"a castle with points ends the walk at it", 2, 1, 1, 1},
        {"a castle without points is passed", 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one battle, so the points and the recorded updates are reset before
        // each walk; otherwise the second case would start from 19.
        battle->castleHp = 20;
        battle->castleUpdates.clear();
        engine::Array* way = route({{100, 100}, {140, 100, WPTypeNone, 0, c.castleHp}, {180, 100}});
        Enemy* e = walker(0, way);
        // The whole route is 80 units, 2 s or 120 frames at speed 40, so 200 frames are enough
        // even when the castle is passed.
        frames(200);
        EXPECT_EQ(e->getState(), Enemy::kAtCastle);
        EXPECT_EQ(e->getWayIndex(), c.wayIndexAtEnd);
        EXPECT_EQ(static_cast<WayPoint*>(way->getObjectAtIndex(1))->getCastleHp(), c.castleHpAfter);
        EXPECT_EQ(battle->castleUpdates.size(), c.castleUpdates);
        EXPECT_EQ(battle->castleHp, 19);
    }
    // A route of one point has no next step: the enemy ends where it stands.
    battle->castleHp = 20;
    // No frames run between creation and the check: the end is reached while the walk is being set
    // up.
    Enemy* lone = walker(0, route({{300, 300}}));
    EXPECT_EQ(lone->getState(), Enemy::kAtCastle);
    EXPECT_EQ(battle->castleHp, 19);
}

TEST_F(UnitTest, DoorsShrinkAndTeleportsFadeTheEnemyToTheNextPoint) {
    Enemy* door = walker(0, route({{100, 100, WPTypeDoor}, {600, 600}, {600, 700}}));
    Enemy* tele = walker(0, route({{100, 200, WPTypeTeleport}, {800, 200}, {800, 300}}));
    // The first half of the passage: the enemy shrinks or fades but has not left its point yet.
    frames(9); // 0.15 s
    EXPECT_LT(door->getScale(), 1.0f);
    EXPECT_LT(tele->getOpacity(), 255);
    EXPECT_EQ(door->getPosition(), engine::Vec2(100, 100));
    frames(12); // 0.35 s: both jumped without walking
    // Walking there would take more than 17 s for either enemy (about 707 and 700 units at speed
    // 40), so standing on the target after 0.35 s proves the jump.
    EXPECT_EQ(door->getPosition(), engine::Vec2(600, 600));
    EXPECT_EQ(tele->getPosition(), engine::Vec2(800, 200));
    // Half a second more restores scale and opacity. The next step is 100 units, 2.5 s, so the way
    // index is still 1.
    frames(30);
    EXPECT_FLOAT_EQ(door->getScale(), 1.0f);
    EXPECT_EQ(tele->getOpacity(), 255);
    EXPECT_EQ(door->getWayIndex(), 1);
    EXPECT_EQ(tele->getWayIndex(), 1);
}

TEST_F(UnitTest, OneDeathUnderSeveralHitsWithTruncatedGold) {
    Enemy* e = enemyAt(0, {400, 400});
    e->setGoldScale(1.55f); // 8 x 1.55 = 12.4
    // One draw for each hit, with two to spare. A draw of 0.9 adds nothing to a default hit, so
    // each one counts as a plain 100 and the record ends at 300.
    unittest::scriptDraws({0.9, 0.9, 0.9, 0.9, 0.9});
    const int goldBefore = battle->gold;
    HurtProperty p;
    for (int i = 0; i < 3; ++i)
        e->beAttacked(100, -1, p);
    EXPECT_EQ(e->getState(), Enemy::kDead);
    EXPECT_EQ(battle->deaths.size(), 1u);
    EXPECT_EQ(battle->deadEnemys->count(), 1);
    EXPECT_EQ(battle->gold - goldBefore, 12);
    // Every hit counts in the damage record, also those after death.
    EXPECT_EQ(battle->damageOf(-1), 300);
    EXPECT_EQ(soundsNamed("enemy-death-1"), 1);
    frames(10);
    EXPECT_EQ(e->getParent(), nullptr); // faded and gone
}

TEST_F(UnitTest, DeathSoundsByType) {
    const struct {
        int type;
        const char* sound;
    } cases[] = {{2, "enemy-death-2"}, {16, "enemy-death-2"}, {7, "enemy-death-3"}, {10, "enemy-death-4"},
                 {11, "enemy-death-4"}, {5, "enemy-death-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Types 2 and 16, and 10 and 11, share a sound. Without clearing, the second of each pair
        // would count two plays.
        audio->clear();
        Enemy* e = enemyAt(c.type, {500, 500});
        // Setting the hit points to 0 is enough to start the death; no hit or direct call is
        // needed.
        e->setCurHp(0);
        EXPECT_EQ(soundsNamed(c.sound), 1);
    }
}

TEST_F(UnitTest, PickupRollsOnDeath) {
    struct Drop {
        int kind;
        engine::Vec2 at;
        int z;
    };
    std::vector<Drop> drops;
    // The dropper is replaced by a recorder, so a drop shows up as an entry in the list instead of
    // a pickup on the map.
    BattleParts::setPickupDropper([&](int kind, engine::Node* parent, const engine::Vec2& at, int z) {
        EXPECT_EQ(parent, map());
        drops.push_back({kind, at, z});
    });
    // A roll below 0.015 drops kind 1 or 2, chosen by the second draw: 0 gives 2, while 1 and 7
    // give 1. From 0.015 up to but not including 0.02 it is kind 4, and from 0.02 on nothing. The
    // bounds themselves are tested: 0.015 already gives 4, 0.02 already none.
    const struct {
        double roll;
        uint32_t bits;
        int kind;
    } cases[] = {{0.0149, 0, 2}, {0.0149, 1, 1}, {0.0, 7, 1}, {0.0199, 0, 4}, {0.015, 0, 4}, {0.02, 0, 0}, {0.9, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roll);
        drops.clear();
        // The half unit in y has to survive in the drop's position, while z is an int and cannot
        // carry it.
        Enemy* e = enemyAt(0, {300, 250.5f});
        unittest::scriptDraws({c.roll});
        // This sequence takes the place of the one just set: first the roll as a raw draw, then
        // the raw bits that decide between kinds 1 and 2.
        engine::RandomSource::getInstance()->setScriptedSequence({unittest::drawOf(c.roll), c.bits});
        e->setCurHp(0);
        if (c.kind == 0) {
            EXPECT_TRUE(drops.empty());
            continue;
        }
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].kind, c.kind);
        EXPECT_EQ(drops[0].at, engine::Vec2(300, 250.5f));
        EXPECT_EQ(drops[0].z, 9749);
    }
    // The recorder holds references to the local list, so it must be taken out before the test
    // returns.
    BattleParts::setPickupDropper(nullptr);
}

TEST_F(UnitTest, BossesAreLargerAndDeadEnemiesIgnoreHitPoints) {
    Enemy* boss = enemyAt(1, {500, 500});
    boss->setAsBoss(true);
    EXPECT_FLOAT_EQ(boss->getScale(), 1.5f);
    EXPECT_TRUE(boss->isBoss());
    // Raising the maximum lifts the current hit points with it, so the boss still counts as full.
    // 100 of 400 then shows as 25 percent on the bar.
    boss->setDiffcultDegree(2.0f);
    EXPECT_FLOAT_EQ(boss->getMaxHp(), 400);
    EXPECT_TRUE(boss->isFullHp());
    boss->setCurHp(100);
    EXPECT_TRUE(boss->getHealthBar()->isVisible());
    EXPECT_FLOAT_EQ(boss->getHealthBar()->getBar()->getPercentage(), 25.0f);
    // A value below zero kills and is kept as it is, not clamped to 0. The later 50 is ignored
    // because the enemy is already dead, and calling death again records no second death.
    boss->setCurHp(-5);
    EXPECT_FALSE(boss->getHealthBar()->isVisible());
    boss->setCurHp(50);
    EXPECT_FLOAT_EQ(boss->getCurHp(), -5);
    boss->death();
    EXPECT_EQ(battle->deaths.size(), 1u);
}

// A role with a sprite the test gives it.
class TestRole : public BaseRole {
  public:
    static TestRole* create() { return engine::createAndInit<TestRole>(); }
    // The base answers from roleSprite, so setting the field is what switches it over. Adding the
    // sprite as a child puts it under the role's own transform, which the bounding box depends on.
    void giveSprite(engine::Sprite* s) {
        roleSprite = s;
        addChild(s);
    }
};

TEST_F(UnitTest, RoleBaseAnswersFromItsSprite) {
    TestRole* role = TestRole::create();
    EXPECT_FLOAT_EQ(role->getSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(role->getMoveSpeed(), 100.0f);
    EXPECT_FLOAT_EQ(role->getMaxHp(), 10.0f);
    EXPECT_FLOAT_EQ(role->getCurHp(), 0.0f);
    EXPECT_FLOAT_EQ(role->getDefence(), 0.0f);
    EXPECT_FLOAT_EQ(role->getAttack(), 0.0f);
    EXPECT_EQ(role->getDirection(), 1);
    // Without a sprite: the node's own answers; opacity stays.
    role->setContentSize(engine::Size(10, 20));
    role->setPosition(5, 5);
    EXPECT_EQ(role->getContentSize(), engine::Size(10, 20));
    EXPECT_TRUE(role->boundingBox().equals(engine::Rect(5, 5, 10, 20)));
    // Without a sprite there is nothing to pass the opacity to, so the role goes on answering 255
    // instead of 10.
    role->setOpacity(10);
    EXPECT_EQ(role->getOpacity(), 255);
    // With one: its size, anchor, opacity, and its outline carried through both transforms.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/enemy/e0-animation.plist");
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("e0-d-0.png");
    ASSERT_NE(s, nullptr);
    role->giveSprite(s);
    s->setAnchorPoint(engine::Vec2(0.5f, 0));
    EXPECT_EQ(role->getContentSize(), s->getContentSize());
    EXPECT_EQ(role->getAnchorPointInPoints(), s->getAnchorPointInPoints());
    role->setOpacity(90);
    EXPECT_EQ(s->getOpacity(), 90);
    EXPECT_EQ(role->getOpacity(), 90);
    const float w = s->getContentSize().width, h = s->getContentSize().height;
    // Scale sits on the role and rotation on the sprite, so the box is right only if both are
    // applied. A quarter turn swaps the sides and the scale doubles them: w by h becomes 2h by 2w.
    // The anchor at the bottom centre becomes the middle of the left edge, so the box starts at
    // the role's x of 5.
    role->setScale(2.0f);
    s->setRotation(90);
    const engine::Rect box = role->boundingBox();
    EXPECT_NEAR(box.size.width, 2 * h, 0.01);
    EXPECT_NEAR(box.size.height, 2 * w, 0.01);
    EXPECT_NEAR(box.getMinX(), 5, 0.01);
    // Facing: the sprite flips for left only, and only when the sector changes.
    EXPECT_FALSE(role->faceHeading(-1.5707963f)); // down: already
    // The result tells whether the direction changed. Pi turns the role left; 3.0 is about 172
    // degrees, still left, so it reports no change; 0.1 is about 6 degrees, which is right, and
    // takes the flip away.
    EXPECT_TRUE(role->faceHeading(3.14159f));
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_FALSE(role->faceHeading(3.0f));
    EXPECT_TRUE(role->faceHeading(0.1f));
    EXPECT_FALSE(s->isFlippedX());
}

} // namespace
