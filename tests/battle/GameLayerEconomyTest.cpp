// Gold, kill rewards and collection drops, damage records, pickups, gain icons, castle
// pictures, the map effects on the towers, and the end of the player skill.
#include <gtest/gtest.h>

#include "RunningBattleTest.h"
#include "battle/EMapEffect.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/tmx/TMXLayer.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeEnemy;
using battletest::FakeTower;
using battletest::LevelPlan;
using battletest::MapPlan;
using battletest::smallLevel;
using battletest::smallMap;

// Raw draws that CommonUtiles::myRand_0_1 turns into 0, 0.5, 0.75 and (almost) 1.
constexpr uint32_t kDraw0 = 0;
constexpr uint32_t kDrawHalf = 0x40000000u;
constexpr uint32_t kDraw075 = 0x60000000u;
constexpr uint32_t kDraw1 = 0x7fffffffu;

// Builds on the running battle with helpers for the two things a kill can give. Gold is measured
// as the change in the layer's total, and a collection drop shows up both as a row in the save and
// as a sprite on the map.
class BattleEconomyTest : public RunningBattleTest {
  protected:
    // Puts the enemy at a fixed spot, since place does not matter for rewards. The boss flag is
    // set after the enemy is added, so it has to be in place before the kill, which is when the
    // drop chance is decided.
    FakeEnemy* addEnemy(int type, int gold, bool boss = false) {
        FakeEnemy* e = RunningBattleTest::addEnemy(engine::Vec2(900, 400), type, gold);
        e->boss = boss;
        return e;
    }
    // Kills an enemy worth `gold` with the given draws; returns the gold it paid.
    int killFor(FakeEnemy* e, const std::vector<uint32_t>& draws) {
        // The script has to be set before the lethal hit, because the draws are taken while the
        // enemy dies.
        engine::RandomSource::getInstance()->setScriptedSequence(draws);
        const int before = h.layer->getGold();
        // The damage equals the remaining health, so one hit kills. The source -1 is no hero type;
        // the damage record test shows that such sources count for no hero.
        e->reduceHp(e->hp, -1);
        return h.layer->getGold() - before;
    }
    // Rows come back as text pairs of tag and count. Ordering by tag makes the comparison
    // independent of the order in which pieces were won.
    std::vector<std::vector<std::string>> pieces() {
        return h.save.saveRows("select tag, count from CollectionTable where count > 0 order by tag");
    }
    // Sprites on the map showing the file of a collection piece.
    int dropsOnMap() const {
        int n = 0;
        // A collection sprite is recognised by elimination: it has neither a frame name nor a
        // placeholder name. Icons made from a frame, such as the coin icon, drop out this way, and
        // fake enemies are excluded by type. The gain icon of a piece still counts.
        for (engine::Node* child : h.layer->getTiledMap()->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child); s && s->getSpriteFrameName().empty() &&
                                                                s->getPlaceholderName().empty() &&
                                                                !dynamic_cast<FakeEnemy*>(child))
                ++n;
        return n;
    }
};

// The draw of almost 1 keeps collection drops out, so only the gold changes.
TEST_F(BattleEconomyTest, CoinRainRaisesKillGoldByItsValueTruncated) {
    startRunning();
    EXPECT_EQ(killFor(addEnemy(0, 15), {kDraw1}), 15);
    h.layer->sernEffectShow(0.5f, 30.0f);
    // The effect value is an added share: 15 + 15 * 0.5 = 22.5, and the fraction is cut off, not
    // rounded.
    EXPECT_EQ(killFor(addEnemy(0, 15), {kDraw1}), 22);
    // The HUD must be told the new total, not the amount gained.
    EXPECT_EQ(h.hud->calls.back(), "updateGold " + std::to_string(h.layer->getGold()));
    h.layer->sernEffectHide();
    EXPECT_EQ(killFor(addEnemy(0, 15), {kDraw1}), 15);
}

// A kill takes up to two draws. The first decides whether anything drops, the second whose piece
// it is: 0 gives the map's and 0.75 the enemy's.
TEST_F(BattleEconomyTest, TheDrawsPickTheMapsOrTheEnemysPieceAndCountItOnce) {
    startRunning();
    const int enemyPiece = GatherManager::getGatherIdOfEnemy(3);
    const int mapPiece = GatherManager::getGatherIdOfMap(1);
    // An id of -1 means there is no piece. Both must exist and differ, or the rows below could not
    // tell which of the two was picked.
    ASSERT_GE(enemyPiece, 0);
    ASSERT_GE(mapPiece, 0);
    ASSERT_NE(enemyPiece, mapPiece);

    killFor(addEnemy(3, 10), {kDraw1}); // 1.0 is not below the 0.02 chance
    EXPECT_TRUE(pieces().empty());
    EXPECT_EQ(dropsOnMap(), 0);

    // 0 is below the chance, so a piece drops, and 0.75 then selects the enemy's.
    killFor(addEnemy(3, 10), {kDraw0, kDraw075});
    EXPECT_EQ(pieces(), (std::vector<std::vector<std::string>>{{std::to_string(enemyPiece), "1"}}));
    EXPECT_EQ(dropsOnMap(), 1);
    // The same enemy type again, but a second draw of 0 selects the map's piece, so a second row
    // appears and the first keeps its count of 1.
    killFor(addEnemy(3, 10), {kDraw0, kDraw0});
    auto rows = pieces();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(GatherManager::getInstance()->getGatherCount(mapPiece), 1);
    EXPECT_EQ(GatherManager::getInstance()->getGatherCount(enemyPiece), 1);

    // The dropped piece shows 2.5 s, then its "+1" gain rises and goes.
    h.frames(156);
    EXPECT_EQ(dropsOnMap(), 2); // the gain icons of the two pieces
    // At 60 frames a second this is two more seconds, enough for both gain icons to finish and be
    // removed.
    h.frames(120);
    EXPECT_EQ(dropsOnMap(), 0);
}

TEST_F(BattleEconomyTest, ABossDropsHalfTheTime) {
    startRunning();
    killFor(addEnemy(3, 10, true), {0x3f000000u, kDraw0}); // 0.49: below the boss chance
    EXPECT_EQ(pieces().size(), 1u);
    // One draw is enough here, because a failed chance asks for no second draw to pick a piece.
    killFor(addEnemy(3, 10, true), {0x41000000u}); // 0.51: above it
    EXPECT_EQ(pieces().size(), 1u);
}

// Has its own harness instead of the fixture, because the challenge must be chosen before the
// battle starts.
TEST(BattleChallengeEconomyTest, ABossKilledInAChallengePaysItsGoldAndDropsNothing) {
    BattleHarness h(BattleHarness::inert());
    h.useChallenge(0, 1);
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    FakeEnemy* boss = FakeEnemy::create(3, false);
    boss->boss = true;
    boss->gold = 40;
    // An enemy built by hand has to be entered twice: as a child of the map, and in the enemy list
    // that the layer works with.
    h.layer->getTiledMap()->addChild(boss);
    h.layer->getEnemys()->addObject(boss);
    // Outside a challenge two draws of 0 would give the map's piece, so an empty collection here
    // comes from the challenge alone.
    engine::RandomSource::getInstance()->setScriptedSequence({kDraw0, kDraw0});
    const int gold = h.layer->getGold();
    boss->reduceHp(boss->hp, -1);
    EXPECT_EQ(h.layer->getGold(), gold + 40);
    EXPECT_TRUE(h.save.saveRows("select tag from CollectionTable where count > 0").empty());
    // Both draws are still unused: in a challenge the chance is not even rolled, so kills do not
    // shift the random sequence.
    EXPECT_EQ(engine::RandomSource::getInstance()->scriptedRemaining(), 2u);
}

// The draws pass the chance and select the map's piece. As map 11 has none, the result is no drop
// at all; the enemy's piece does not take its place.
TEST_F(BattleEconomyTest, AMapWithoutACollectionPieceDropsNothing) {
    GameData::shareData()->getMapDataByTag(11);
    // The battle is put together step by step, because this test needs map 11. Selection, line-up,
    // level and map all have to be ready before the start.
    h.select(11, 0, 1);
    h.lineUp({4});
    h.writeLevel(smallLevel());
    h.writeMap(smallMap());
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    ASSERT_EQ(GatherManager::getGatherIdOfMap(11), -1);
    killFor(addEnemy(3, 10), {kDraw0, kDraw0});
    EXPECT_TRUE(pieces().empty());
    EXPECT_EQ(dropsOnMap(), 0);
}

// Sources below zero add to the total damage but belong to no hero. Heroes are compared by their
// summed damage, not by their largest single record.
TEST_F(BattleEconomyTest, DamageRecordsNameTheBestHeroWithTiesToTheLowestType) {
    startRunning();
    GameLayer* l = h.layer;
    EXPECT_EQ(l->getBestDamageHero(), 4); // no hero damage yet: the controlled hero
    // The hero total reads 1 instead of 0 while no hero has done damage; the overall total does
    // start at 0.
    EXPECT_EQ(l->getTotalHeroDamage(), 1);
    EXPECT_EQ(l->getTotalDamage(), 0);
    l->addDamageRecord(900, -2);
    l->addDamageRecord(50, -1);
    // 950 points of damage from sources -2 and -1 leave the hero figures as they were.
    EXPECT_EQ(l->getBestDamageHero(), 4);
    EXPECT_EQ(l->getTotalHeroDamage(), 1);
    l->addDamageRecord(40, 7);
    l->addDamageRecord(30, 3);
    l->addDamageRecord(10, 7);
    l->addDamageRecord(20, 3);
    EXPECT_EQ(l->getHeroDamage(7), 50);
    EXPECT_EQ(l->getHeroDamage(3), 50);
    EXPECT_EQ(l->getHeroDamage(5), 0);
    // Both heroes stand at 50 (40 + 10 and 30 + 20). Type 3 wins the tie although type 7 was
    // recorded first.
    EXPECT_EQ(l->getBestDamageHero(), 3);
    // 50 + 50: once there is real hero damage, the placeholder 1 is not added to it.
    EXPECT_EQ(l->getTotalHeroDamage(), 100);
    // 900 + 50 from the other sources plus 100 from the heroes.
    EXPECT_EQ(l->getTotalDamage(), 1050);
    // One point breaks the tie, 51 against 50, so the lowest type matters only when the sums are
    // equal.
    l->addDamageRecord(1, 7);
    EXPECT_EQ(l->getBestDamageHero(), 7);
}

// Follows each effect on both sides: the entry the layer keeps with its time and value, and the
// call that arrives at both towers.
TEST_F(BattleEconomyTest, TheMapEffectsReachEveryTowerAndEndAsTheyShould) {
    LevelPlan level = smallLevel();
    level.towers = {{0, 0, "tower0"}, {3, 1, "tower2"}};
    startRunning(level);
    GameLayer* l = h.layer;
    auto towers = h.all<FakeTower>(l->getTowers());
    ASSERT_EQ(towers.size(), 2u);
    // Joins the last n logged calls of each tower, in tower order. A failed EXPECT does not stop
    // the test, so std::min keeps the start iterator inside a log that is too short.
    auto lastCalls = [&](std::size_t n) {
        std::vector<std::string> out;
        for (FakeTower* t : towers) {
            EXPECT_EQ(t->calls.size() >= n, true);
            out.insert(out.end(), t->calls.end() - std::min(n, t->calls.size()), t->calls.end());
        }
        return out;
    };
    // An effect that was not shown yet has no entry, and at() would throw, so a default EffectData
    // stands in for it.
    auto effect = [&](int key) {
        return l->getMapEffects().count(key) ? l->getMapEffects().at(key) : EffectData();
    };
    // The last number of a tower call is the bit that keeps bonuses of different origin apart: 1
    // and 16 for attack, 64 and 32 for speed. The timed attack and speed effects give the towers
    // 99999 as time, since the layer itself ends them; the equipment effects pass on their own
    // time.
    const struct {
        const char* what;
        std::function<void()> call;
        int key;
        float time, value;
        std::string towerCall;
    } table[] = {
        {"coin rain", [&] { l->sernEffectShow(0.5f, 2.0f); }, kMapEffectCoinRain, 2.0f, 0.5f,
         "moneySkillShow"},
        {"attack", [&] { l->hsnEffectShow(0.3f, 1.0f); }, kMapEffectTowerAttack, 1.0f, 0.3f,
         "externAttackShow 0.3 99999 1"},
        {"attack speed", [&] { l->qmEffectShow(0.2f, 1.5f); }, kMapEffectTowerAttackSpeed, 1.5f, 0.2f,
         "extenAttackSpeedShow 0.2 99999 64"},
        {"equipment attack", [&] { l->equipAttackEffect(0.1f, 5.0f); }, kMapEffectEquipAttack, 5.0f, 0.1f,
         "externAttackShow 0.1 5 16"},
        {"equipment speed", [&] { l->equipAttackSpeedEffect(0.4f, 6.0f); }, kMapEffectEquipAttackSpeed, 6.0f,
         0.4f, "extenAttackSpeedShow 0.4 6 32"},
    };
    // No frame runs between the rows, so all five effects start at the same moment and the frame
    // counts below hold for each of them.
    for (const auto& row : table) {
        row.call();
        EXPECT_FLOAT_EQ(effect(row.key).time, row.time) << row.what;
        EXPECT_FLOAT_EQ(effect(row.key).value, row.value) << row.what;
        EXPECT_EQ(lastCalls(1), (std::vector<std::string>{row.towerCall, row.towerCall})) << row.what;
    }
    // The timed three end by themselves; the equipment pair stays until the hero leaves.
    h.frames(62);
    // 62 frames are just over one second: the 1.0 s attack effect has ended, while the 1.5 s speed
    // effect still runs.
    EXPECT_FALSE(effect(kMapEffectTowerAttack).isActive());
    EXPECT_TRUE(effect(kMapEffectTowerAttackSpeed).isActive());
    h.frames(60);
    // After 122 frames, a little over two seconds, the 2.0 s coin rain is over as well.
    EXPECT_FALSE(effect(kMapEffectCoinRain).isActive());
    EXPECT_FALSE(effect(kMapEffectTowerAttackSpeed).isActive());
    EXPECT_TRUE(effect(kMapEffectEquipAttack).isActive());
    EXPECT_TRUE(effect(kMapEffectEquipAttackSpeed).isActive());
    // The fake towers store bonuses by bit. Ending a timed effect resets its own slot to 0, while
    // the equipment's slot 16 keeps its 0.1.
    EXPECT_EQ(towers[0]->attack[1].value, 0.0f);
    EXPECT_EQ(towers[0]->speed[64].value, 0.0f);
    EXPECT_FALSE(towers[1]->moneyShown);
    EXPECT_FLOAT_EQ(towers[1]->attack[16].value, 0.1f);

    // Ending the equipment speed bonus clears bit 32 only.
    l->equipAttackSpeedHide();
    EXPECT_EQ(lastCalls(1),
              (std::vector<std::string>{"extenAttackSpeedHide 0 0 32", "extenAttackSpeedHide 0 0 32"}));
    EXPECT_FLOAT_EQ(towers[0]->attack[16].value, 0.1f);
    l->equipAttackHide();
    EXPECT_FALSE(effect(kMapEffectEquipAttack).isActive());
    EXPECT_EQ(towers[0]->attack[16].value, 0.0f);

    // A second hide of an ended attack effect changes nothing.
    const std::size_t calls = towers[0]->calls.size();
    // An effect that is no longer active must not send the towers another hide, so the logs keep
    // their length.
    l->hsnEffectHide();
    l->qmEffectHide();
    EXPECT_EQ(towers[0]->calls.size(), calls);
}

// Showing an effect again replaces its value and time but does not cancel the end already
// scheduled by the first show.
TEST_F(BattleEconomyTest, AShowOverwritesItsEffectAndTheEarlierTimerStillEndsIt) {
    LevelPlan level = smallLevel();
    level.towers = {{0, 0, "tower0"}};
    startRunning(level);
    GameLayer* l = h.layer;
    l->hsnEffectShow(0.3f, 1.0f);
    h.frames(30);
    l->hsnEffectShow(0.6f, 2.0f);
    EXPECT_FLOAT_EQ(l->getMapEffects().at(kMapEffectTowerAttack).value, 0.6f);
    EXPECT_FLOAT_EQ(l->getMapEffects().at(kMapEffectTowerAttack).time, 2.0f);
    // 30 + 32 = 62 frames after the first show, its one-second timer has fired and ended the
    // second show too, only about half a second into its two.
    h.frames(32);
    EXPECT_FALSE(l->getMapEffects().at(kMapEffectTowerAttack).isActive());
    auto* tower = h.all<FakeTower>(l->getTowers()).at(0);
    const std::size_t calls = tower->calls.size();
    // This runs past the end of the second show's own timer, 30 + 120 = 150 frames after the
    // start. It finds the effect inactive and calls no tower.
    h.frames(120);
    EXPECT_EQ(tower->calls.size(), calls);
}

// The point is made by hand and passed straight to updateCastle, so no enemy has to walk.
TEST_F(BattleEconomyTest, ACastleShowsItsRuinWhenItsPointHasTakenItsNumberOfEnemies) {
    MapPlan map = smallMap();
    // The order matters. Only the first layer that names the castle's number is changed, and here
    // castle_old1 comes before castle1. The plain "castle" has no number and is passed over.
    map.layers = {"ground", "castle", "castle_old1", "castle1"};
    startRunning(smallLevel(), map);
    engine::TMXTiledMap* tiled = h.layer->getTiledMap();
    auto* ruin = tiled->getLayer("castle_old1");
    auto* intact = tiled->getLayer("castle");
    auto* other = tiled->getLayer("castle1");
    ASSERT_NE(ruin, nullptr);
    // Ruin layers are hidden from loading on, until their castle falls.
    EXPECT_FALSE(ruin->isVisible());
    WayPoint* point = WayPoint::create();
    point->setCastle(1);
    point->setCastleHp(1);
    h.layer->updateCastle(point);
    // One castle point is left, so the picture stays as it was.
    EXPECT_FALSE(ruin->isVisible());
    point->setCastleHp(0);
    h.layer->updateCastle(point);
    EXPECT_TRUE(ruin->isVisible());
    EXPECT_TRUE(intact->isVisible());
    // castle1 names the same castle, but the search ended at the ruin before it.
    EXPECT_TRUE(other->isVisible());
}

// The counterpart with the intact picture first: castle_0 is the first match and not a ruin, so it
// is hidden, and castle_old0 behind it is not revealed.
TEST(BattleCastleZeroTest, TheFirstLayerNamingTheCastleHidesWhenItIsNoRuin) {
    BattleHarness h;
    MapPlan zero = smallMap();
    zero.layers = {"castle_0", "castle_old0"};
    h.useSmallBattle(smallLevel(), zero);
    ASSERT_NE(h.start(), nullptr);
    WayPoint* point = WayPoint::create();
    point->setCastle(0);
    point->setCastleHp(0);
    h.layer->updateCastle(point);
    EXPECT_FALSE(h.layer->getTiledMap()->getLayer("castle_0")->isVisible());
    EXPECT_FALSE(h.layer->getTiledMap()->getLayer("castle_old0")->isVisible());
}

// Checks the same picture change through real walking, with castle points being used up along the
// route.
TEST(BattleCastleWalkTest, TheSecondEnemyAtAPointWithTwoCastlePointsRevealsTheRuin) {
    BattleHarness h;
    MapPlan map = smallMap();
    map.layers = {"ground", "castle", "castle_old1"};
    // The middle point belongs to castle 1 and takes two enemies; the last point ends the route.
    map.routes = {{{0, 400}, {100, 400, -1, 1, 2}, {200, 400}}};
    LevelPlan level;
    // Three enemies of type 0, half a second apart, which is why the checks below step by 31
    // frames.
    level.waves = {{"0,0,0", "0.5", "0"}};
    h.useSmallBattle(level, map);
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    engine::Node* ruin = h.layer->getTiledMap()->getLayer("castle_old1");
    h.callWave();
    h.frames(64);
    // The first enemy has reached the middle point and cost one of the 20 castle points; the point
    // can take one more.
    EXPECT_EQ(h.layer->getCastleHp(), 19);
    EXPECT_FALSE(ruin->isVisible());
    h.frames(31);
    EXPECT_EQ(h.layer->getCastleHp(), 18);
    EXPECT_TRUE(ruin->isVisible());
    // The point has no castle points left: the third enemy walks on to the route's end.
    h.frames(31);
    EXPECT_EQ(h.layer->getCastleHp(), 18);
    // The third enemy needs these frames for the last 100 units and costs a castle point at the
    // route's end instead.
    h.frames(60);
    EXPECT_EQ(h.layer->getCastleHp(), 17);
}

// Three taps make 3 * 200 = 600 damage for each enemy, recorded under source -2.
TEST_F(BattleEconomyTest, ThePlayerSkillHitsEveryEnemyWithTwoHundredPerTap) {
    startRunning();
    FakeEnemy* weak = addEnemy(0, 10);
    FakeEnemy* strong = addEnemy(1, 10);
    // Enough health to outlive the hit, so the exact damage can be read off: 5000 - 600 = 4400.
    strong->hp = strong->maxHp = 5000;
    // The weak enemy dies, which rolls for a drop; this draw makes the roll fail.
    engine::RandomSource::getInstance()->setScriptedSequence({kDraw1});
    h.layer->gameSkillEnd(nullptr, 3);
    // 600 for each of the two enemies; the weak one counts in full although it dies.
    EXPECT_EQ(h.layer->getDamageRecords().at(-2), 1200);
    EXPECT_EQ(weak->state, FakeEnemy::kDead);
    EXPECT_FLOAT_EQ(strong->hp, 4400);
    // The damage comes as one hit, so there is one hurt effect and not one per tap.
    EXPECT_EQ(weak->hurtEffects, 1);
    EXPECT_EQ(strong->hurtEffects, 1);
    h.layer->gameSkillEnd(nullptr, 0);
    EXPECT_EQ(h.layer->getDamageRecords().at(-2), 1200);
}

TEST_F(BattleEconomyTest, PickupsAndGainIcons) {
    startRunning();
    GameData* data = GameData::shareData();
    const int mer = data->getMer();
    engine::Node* pickup = engine::Node::create();
    pickup->setPosition(500, 500);
    // Fixes the random amount of the pickup: a draw of one half gives 7, which the icon's label
    // must show as well.
    engine::RandomSource::getInstance()->setScriptedSequence({kDrawHalf});
    h.layer->getHornorPro(pickup);
    EXPECT_EQ(data->getMer(), mer + 7);
    EXPECT_EQ(h.hud->count("getHornorProShow"), 1);
    h.layer->getGoldPro(pickup);
    EXPECT_EQ(h.hud->count("getGoldProShow"), 1);

    h.layer->showBuffGainAt(engine::Vec2(300, 300), 2, 0.5f);
    h.layer->showBuffGainAt(engine::Vec2(300, 300), 3, 0.5f); // no icon for other kinds
    // The half unit in y brings the truncation of the z order into play: for a sprite at 700.5,
    // 10000 - 700.5 = 9299.5 becomes 9299.
    h.layer->showCoinGainAt(engine::Vec2(200, 700.5f), 35);
    std::vector<std::pair<std::string, std::string>> icons;
    // Gain icons are found by their build, a sprite whose first child is a label. Empty child
    // lists are skipped before index 0 is read.
    for (engine::Node* child : h.layer->getTiledMap()->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(child);
        if (!s || s->getChildren().empty()) continue;
        auto* label = dynamic_cast<engine::Label*>(s->getChildren()[0]);
        if (!label) continue;
        icons.emplace_back(s->getSpriteFrameName(), label->getString());
        // Anchored at its left middle and placed on the sprite's right edge, the label begins
        // where the icon ends.
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 0.5f));
        EXPECT_EQ(label->getPosition(),
                  engine::Vec2(s->getContentSize().width, s->getContentSize().height / 2));
        // Without cascading, fading the sprite would leave its label fully opaque.
        EXPECT_TRUE(s->isCascadeOpacityEnabled());
        EXPECT_EQ(s->getLocalZOrder(), static_cast<int>(10000 - s->getPositionY()));
    }
    // Sorting removes the dependence on child order. Exactly three entries also prove that kind 3
    // added none.
    std::sort(icons.begin(), icons.end());
    EXPECT_EQ(icons,
              (std::vector<std::pair<std::string, std::string>>{
                  {"hud_coin.png", "35"}, {"hud_honor.png", "7"}, {"pb_flag_attackspeed.png", "+50%"}}));
    h.frames(105); // 0.4 s + 1 s + 0.3 s, then removed
    for (engine::Node* child : h.layer->getTiledMap()->getChildren())
        EXPECT_EQ(
            dynamic_cast<engine::Label*>(child->getChildren().empty() ? nullptr : child->getChildren()[0]),
            nullptr);
}

} // namespace
