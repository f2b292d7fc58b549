// Destructible barriers: numbers from the barrier table, hits of at least one point with doubled
// critical hits, smoke by the share of hit points lost, the collapse that pays, frees the places
// and shows a hidden tower, statuses that take nothing, the selection ring, and a level whose
// barrier kind is unknown.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "UnitFixture.h"
#include "battle/BattleParts.h"
#include "battle/TowerPlace.h"
#include "render/Label.h"
#include "render/particles/ParticleSystemQuad.h"
#include "units/EnemyStatus.h"
#include "units/HealthBar.h"
#include "units/StaticEnemy.h"

namespace {

using unittest::UnitTest;

// Kinds 0-13 hold one place, 28-41 three (data/barrierInfo.plist).
constexpr int kOnePlace = 3, kThreePlaces = 30;

// Barriers reach the battle through two holders, the map (for drawing and parentage) and
// battle->barriers (for the battle's own lists). The helpers read results back from the scene:
// damage numbers are labels on the map, smoke is a particle child of the barrier itself.
class BarrierTest : public UnitTest {
  protected:
    // Gives null for a kind that StaticEnemy::create refuses, before anything is added. The z
    // order falls as y rises, so y 300 gives 9700 and a barrier lower on the screen is drawn in
    // front.
    StaticEnemy* barrierAt(int kind, engine::Vec2 at, float goldScale = 1.0f) {
        StaticEnemy* b = StaticEnemy::create(kind);
        if (!b) return nullptr;
        b->setPosition(at);
        b->setGoldScale(goldScale);
        map()->addChild(b, static_cast<int>(10000 - at.y));
        battle->barriers->addObject(b);
        return b;
    }
    // The damage numbers on the map, in order.
    std::vector<std::string> numbers() {
        std::vector<std::string> out;
        for (engine::Node* child : map()->getChildren())
            if (auto* n = dynamic_cast<engine::LabelAtlas*>(child)) out.push_back(n->getString());
        return out;
    }
    // Walks a copy of the child list, because removeFromParent changes the list itself and would
    // invalidate the iterators of a direct loop.
    void clearNumbers() {
        for (engine::Node* child :
             std::vector<engine::Node*>(map()->getChildren().begin(), map()->getChildren().end()))
            if (dynamic_cast<engine::LabelAtlas*>(child)) child->removeFromParent();
    }
    // Looks at direct children only. The burn and poison particles hang on the role sprite, so
    // they are never counted as smoke.
    static std::vector<engine::ParticleSystemQuad*> smokes(StaticEnemy* b) {
        std::vector<engine::ParticleSystemQuad*> out;
        for (engine::Node* child : b->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystemQuad*>(child)) out.push_back(p);
        return out;
    }
};

TEST_F(BarrierTest, NumbersComeFromThePlaceHoldAndUnknownKindsGiveNone) {
    // Hit points and gold grow in step: 10000 and 200 for one place, three times both for kind 30,
    // five times both for kind 66.
    const struct {
        int kind;
        float hp;
        int gold;
    } cases[] = {{kOnePlace, 10000, 200}, {kThreePlaces, 30000, 600}, {66, 50000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        StaticEnemy* b = barrierAt(c.kind, {400, 300});
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getType(), c.kind);
        EXPECT_FLOAT_EQ(b->getMaxHp(), c.hp);
        EXPECT_FLOAT_EQ(b->getCurHp(), c.hp);
        EXPECT_EQ(b->deathGold(), c.gold);
        EXPECT_EQ(b->getRoleSprite()->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
        ASSERT_NE(b->getHealthBar(), nullptr);
        EXPECT_FALSE(b->getHealthBar()->isVisible());
        EXPECT_EQ(b->getSmokeState(), StaticEnemy::kSmokeNone);
        // The whole picture is the hit area.
        const engine::Size size = b->getRoleSprite()->getContentSize();
        // The sprite is anchored at the middle of its bottom edge, so the rectangle starts half a
        // width left of 400 and rises from 300. The centre below is relative to the picture and
        // holds no map position.
        EXPECT_EQ(b->collisionRect(), engine::Rect(400 - size.width / 2, 300, size.width, size.height));
        EXPECT_EQ(b->getCenterOfEnemy(), engine::Vec2(size.width / 2, size.height / 2));
        // The level's hit-point scale.
        b->setDiffcultDegree(1.5f);
        EXPECT_FLOAT_EQ(b->getMaxHp(), c.hp * 1.5f);
    }
    // One kind below the range, the first one after 66, and one far beyond it.
    for (int kind : {-1, 67, 99})
        EXPECT_EQ(StaticEnemy::create(kind), nullptr) << kind;
}

TEST_F(BarrierTest, AHitTakesAtLeastOnePointAndACriticalHitDoublesWhateverTheMultiplier) {
    // 0.4 is raised to 1, and its critical hit still takes 1, since twice 0.4 is below one point.
    // A critical hit shows its total twice. 250.7 is taken in full, and only the label drops the
    // fraction.
    const struct {
        float value, crip;
        float lost;
        std::vector<std::string> shown;
    } cases[] = {{0.4f, 0.0f, 1, {"1"}}, {0.4f, 1.0f, 1, {"1", "1"}},     {30, 1.0f, 60, {"60", "60"}},
                 {30, 0.3f, 30, {"30"}}, {250.7f, 0.0f, 250.7f, {"250"}}, {1.0f, 0.0f, 1, {"1"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " crip " << c.crip);
        StaticEnemy* b = barrierAt(kOnePlace, {400, 300});
        // The labels belong to the map, so those of the previous pass outlive its barrier and must
        // be cleared here.
        clearNumbers();
        HurtProperty property;
        property.crip = c.crip;
        // Applied as a factor, this would turn 30 into 150; the table expects 60.
        property.cripMultiple = 5.0f;
        property.deadlyAttack = 1.0f; // no instant kill for a barrier
        // A draw of 0.5 lies below a chance of 1.0 and above 0.3, so it makes the first critical
        // and not the second.
        unittest::scriptDraws({0.5});
        EXPECT_FLOAT_EQ(b->beAttacked(c.value, 4, property), c.lost);
        // Near 10000 a float moves in steps of about 0.001, so the difference cannot give 250.7
        // exactly.
        EXPECT_NEAR(b->getMaxHp() - b->getCurHp(), c.lost, 1e-2);
        EXPECT_EQ(numbers(), c.shown);
        EXPECT_TRUE(b->getHealthBar()->isVisible());
        // Each hit makes one draw, even with a critical chance of 0; another draw would shift
        // every scripted sequence after it.
        EXPECT_EQ(unittest::drawsMade(), 1u);
        battle->barriers->removeObject(b);
        b->removeFromParent();
    }
    // Every source shows its numbers, and counts in its damage record.
    StaticEnemy* b = barrierAt(kOnePlace, {400, 300});
    clearNumbers();
    battle->damage_.clear();
    b->beAttacked(12, -1, HurtProperty());
    b->beAttacked(7, -2, HurtProperty());
    EXPECT_EQ(numbers(), (std::vector<std::string>{"12", "7"}));
    EXPECT_EQ(battle->damageOf(-1), 12);
    EXPECT_EQ(battle->damageOf(-2), 7);
}

TEST_F(BarrierTest, BurningAndPoisonShowButTakeNothing) {
    StaticEnemy* b = barrierAt(kOnePlace, {400, 300});
    b->fireDamageShow(3.0f, 50.0f, kEnemyStatusBurn, 4);
    b->wdDamageShow(3.0f, 50.0f, kEnemyStatusPoison, 4);
    // A direct status hit of 500 must also leave both the hit points and the record of source 4
    // alone.
    b->beAttributeAttacked(500.0f, 4, kEnemyStatusBurn);
    int shown = 0;
    for (engine::Node* child : b->getRoleSprite()->getChildren())
        shown += dynamic_cast<engine::ParticleSystemQuad*>(child) != nullptr;
    EXPECT_EQ(shown, 2);
    // Four seconds at 60 frames each, longer than the 3 seconds given to both statuses.
    frames(4 * 60);
    EXPECT_FLOAT_EQ(b->getCurHp(), b->getMaxHp());
    EXPECT_EQ(battle->damageOf(4), 0);
    // The walk that never starts.
    b->setWay(route({{400, 300}, {900, 300}}));
    b->run();
    frames(60);
    EXPECT_EQ(b->getPosition(), engine::Vec2(400, 300));
}

TEST_F(BarrierTest, SmokeRisesSmallFromASixthLostAndBigFromHalfReplacingTheSmallOne) {
    StaticEnemy* b = barrierAt(kOnePlace, {400, 300}); // 10000 hit points
    // The hits add up on one barrier: 1000, 1600, 1700, 5000, 5010 and 8010 lost. A sixth is about
    // 1667, so the small smoke starts at 1700; 5000 is exactly half and keeps it, and 5010 brings
    // the big one.
    const struct {
        float hit;
        int state;
        const char* particle;
    } steps[] = {{1000, StaticEnemy::kSmokeNone, nullptr},
                 {600, StaticEnemy::kSmokeNone, nullptr}, // 16 % lost
                 {100, StaticEnemy::kSmokeSmall, "building-smoke-small"},
                 {3300, StaticEnemy::kSmokeSmall, "building-smoke-small"}, // exactly half
                 {10, StaticEnemy::kSmokeBig, "building-smoke-big"},
                 {3000, StaticEnemy::kSmokeBig, "building-smoke-big"}};
    engine::ParticleSystemQuad* small = nullptr;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.hit);
        b->beAttacked(s.hit, 4, HurtProperty());
        EXPECT_EQ(b->getSmokeState(), s.state);
        if (!s.particle) {
            EXPECT_TRUE(smokes(b).empty());
            continue;
        }
        ASSERT_NE(b->getSmoke(), nullptr);
        EXPECT_EQ(b->getSmoke()->getParent(), b);
        EXPECT_EQ(b->getSmoke()->getPosition(), engine::Vec2::ZERO);
        if (s.state == StaticEnemy::kSmokeSmall) small = b->getSmoke();
    }
    // The small smoke goes 0.2 s after the big one came.
    frames(15);
    EXPECT_EQ(smokes(b).size(), 1u);
    EXPECT_NE(b->getSmoke(), small);
    // 2000 lost gives the small smoke and 6000 the big one, so both are present at first. The 0.2
    // s are 12 frames, and the checks at 10 and 14 frames sit on either side of that.
    StaticEnemy* c = barrierAt(kOnePlace, {800, 300});
    c->beAttacked(2000, 4, HurtProperty());
    c->beAttacked(4000, 4, HurtProperty());
    EXPECT_EQ(smokes(c).size(), 2u);
    frames(10);
    EXPECT_EQ(smokes(c).size(), 2u);
    frames(4);
    EXPECT_EQ(smokes(c).size(), 1u);
}

TEST_F(BarrierTest, AFallenBarrierPaysFreesEveryPlaceAndShowsTheTowerItHid) {
    std::vector<int> drops;
    // The dropper is shared by the whole process and captures the local `drops` by reference, so
    // it has to be cleared before this test returns.
    BattleParts::setPickupDropper(
        [&](int kind, engine::Node*, const engine::Vec2&, int) { drops.push_back(kind); });
    StaticEnemy* b = barrierAt(kThreePlaces, {700, 400}, 0.55f);
    TowerPlace* first = TowerPlace::create();
    TowerPlace* second = TowerPlace::create();
    battletest::FakeTower* tower = battletest::FakeTower::create(0, 0);
    // The tower is set before the barrier takes the place, so that blocking has a tower to hide
    // and the collapse one to show again.
    first->setTower(tower);
    b->addTowerPlae(first);
    b->addTowerPlae(second);
    // A null place is ignored, which keeps the count at 2.
    b->addTowerPlae(nullptr);
    EXPECT_EQ(b->getTowerPlaces()->count(), 2u);
    EXPECT_EQ(first->getBuildType(), TowerPlace::kBuildBlocked);
    EXPECT_EQ(second->getBuildType(), TowerPlace::kBuildBlocked);
    EXPECT_FALSE(tower->isVisible());

    const int gold = battle->gold;
    // Five points more than the barrier has, so a single hit fells it. The pay follows the kind's
    // three places, although only two were added.
    b->beAttacked(b->getMaxHp() + 5, 4, HurtProperty());
    // 3 places x 200 x 0.55, truncated.
    EXPECT_EQ(battle->gold, gold + 330);
    EXPECT_EQ(b->getState(), Enemy::kDead);
    EXPECT_TRUE(battle->deadBarriers->containsObject(b));
    EXPECT_TRUE(battle->deaths.empty()) << "a barrier drops no collection piece";
    EXPECT_TRUE(drops.empty()) << "nor a pickup";
    EXPECT_NE(std::find(battle->log.begin(), battle->log.end(), "showCoinGainAt 330"), battle->log.end());
    EXPECT_EQ(soundsNamed("building-collapse"), 1);
    EXPECT_EQ(b->getSmokeState(), StaticEnemy::kSmokeDestroyed);
    EXPECT_EQ(first->getEnemy(), nullptr);
    EXPECT_EQ(first->getBuildType(), TowerPlace::kBuildTower);
    EXPECT_TRUE(tower->isVisible());
    // With no tower on it, the second place returns to unbuilt, whereas the first returns to
    // holding its tower.
    EXPECT_EQ(second->getBuildType(), TowerPlace::kBuildNone);
    EXPECT_FALSE(second->getBuild());
    // Falling again pays nothing more; the picture fades and the barrier leaves the map.
    b->setCurHp(0);
    EXPECT_EQ(battle->gold, gold + 330);
    // Holds a reference so that getParent can still be read once the map has let the barrier go.
    engine::RefPtr<StaticEnemy> keep(b);
    frames(12);
    EXPECT_EQ(b->getParent(), nullptr);
    BattleParts::setPickupDropper(nullptr);
}

TEST_F(BarrierTest, ASelectedBarrierKeepsItsRingUpToDate) {
    StaticEnemy* b = barrierAt(kOnePlace, {400, 300});
    StaticEnemy* other = barrierAt(kOnePlace, {900, 300});
    battle->setSelectedTarget(b);
    // A hit on a barrier that is not selected must leave the mark untouched, so this comes before
    // the first hit on `b`.
    other->beAttacked(10, 4, HurtProperty());
    EXPECT_EQ(battle->marked, nullptr);
    b->beAttacked(10, 4, HurtProperty());
    EXPECT_EQ(battle->marked, b);
    // Cleared so that the next check proves a fresh marking and cannot pass on the value left by
    // the hit before.
    battle->marked = nullptr;
    b->beAttacked(10, 4, HurtProperty());
    EXPECT_EQ(battle->marked, b);
}

// A unit factory that makes real barriers for the battle harness.
struct BarrierFactory : battletest::FakeUnitFactory {
    // Passes on the null that create gives for an unknown kind, so the level loading has to cope
    // with it.
    BattleBarrier* createBarrier(int id) override { return StaticEnemy::create(id); }
};

TEST(BarrierLevelTest, ABarrierKindWithoutATableEntryIsLeftOutOfTheLevel) {
    battletest::BattleHarness h(battletest::BattleHarness::inert());
    BarrierFactory factory;
    BattleParts::setUnitFactory(&factory);
    battletest::LevelPlan level = battletest::smallLevel();
    level.barrierGoldScale = "0.5";
    // The last text names the tower place each barrier stands on. Kind 99 has no table entry, so
    // its place 1 must stay free while place 0 is blocked.
    level.barriers = {{kOnePlace, 300, 260, "0"}, {99, 600, 260, "1"}};
    h.useSmallBattle(level);
    ASSERT_NE(h.start(), nullptr);
    ASSERT_EQ(h.layer->getBarriers()->count(), 1u);
    auto* b = dynamic_cast<StaticEnemy*>(h.layer->getBarriers()->getObjectAtIndex(0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getType(), kOnePlace);
    // 200 for a one-place kind, times the level's scale of 0.5.
    EXPECT_EQ(b->deathGold(), 100);
    EXPECT_EQ(h.layer->getTowerPlaceById(0)->getBuildType(), TowerPlace::kBuildBlocked);
    EXPECT_EQ(h.layer->getTowerPlaceById(1)->getBuildType(), TowerPlace::kBuildNone);
    EXPECT_EQ(b->getParent(), h.layer->getTiledMap());
}

} // namespace
