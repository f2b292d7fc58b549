// The frame logic: spawning by spawn rate and route, failed enemy types, empty waves, the
// next-wave offer, dead units leaving the lists, draw order, victory and defeat, and the
// tutorial's frame hooks.
#include <gtest/gtest.h>

#include <type_traits>

#include "RunningBattleTest.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeEnemy;
using battletest::LevelPlan;
using battletest::MapPlan;
using battletest::smallMap;

// A battle layer that records which tutorial steps the frame logic runs.
class RecordingLayer : public GameLayer {
  public:
    // None of these overrides calls the base class, so the tutorial's own script does not run and
    // the record holds just which hook fired. A hook whose condition stays true can therefore be
    // recorded again in a later frame.
    void tutorialStart() override { steps.push_back("tutorialStart"); }
    void tutorialUpGrade() override { steps.push_back("tutorialUpGrade"); }
    void tutorialStaticEnemy0() override { steps.push_back("tutorialStaticEnemy0"); }
    void tutorialBuildHeroHouse0() override { steps.push_back("tutorialBuildHeroHouse0"); }
    void tutorialBuildTower3() override { steps.push_back("tutorialBuildTower3"); }
    void tutorialBuildTower2() override { steps.push_back("tutorialBuildTower2"); }
    void tutorial4FlyEnemy() override { steps.push_back("tutorial4FlyEnemy"); }
    void tutorial4HideEnemy() override { steps.push_back("tutorial4HideEnemy"); }
    void tutorialWuxingAlert() override { steps.push_back("tutorialWuxingAlert"); }
    void tutorialEnd() override { steps.push_back("tutorialEnd"); }
    void tutorial3End_0() override { steps.push_back("tutorial3End_0"); }
    void tutorial2End() override { steps.push_back("tutorial2End"); }
    std::vector<std::string> steps;
};

// Three short routes, each to its own castle point.
MapPlan threeRouteMap() {
    // The routes start at x 0 and run level at y 300, 600 and 900, so an enemy's y tells which
    // route it was put on, even after it has walked for a while.
    MapPlan m = smallMap();
    m.routes = {{{0, 300}, {1800, 300, -1, 0, 3}},
                {{0, 600}, {1800, 600, -1, 0, 3}},
                {{0, 900}, {1800, 900, -1, 0, 3}}};
    return m;
}

class BattleLogicTest : public RunningBattleTest {
  protected:
    // Two enemies out, one on each route, the first of a wave with time to spare.
    std::vector<FakeEnemy*> twoSpawned() {
        // The wave lists types 0 and 1 and routes 0 and 1. One tick serves each route once, so a
        // single frame brings out both enemies, and the returned list holds them in spawn order.
        LevelPlan level;
        level.waves = {{"0,1", "5", "0,1"}};
        startRunning(level);
        h.callWave();
        h.frames(1);
        return enemies();
    }
};

// The tutorial battle of chapter map 0 at a tutorial step, with enemies that stand, on a
// battle layer of type T.
template <class T = GameLayer> bool startTutorial(BattleHarness& h, int step, const LevelPlan& level) {
    // The selection comes first because writeLevel() and writeMap() are not told which battle they
    // write for. The tutorial step has to be in place before the start, so that the frame hooks
    // see it from the first frame.
    h.select(0, 0, 0);
    h.writeLevel(level, true);
    h.writeMap(smallMap());
    h.tutorialStep = step;
    // The plain layer goes through start() and other types through startWith<T>(). The branch not
    // taken is discarded at compile time. A failed start ends the expression before runToBattle()
    // is called, and the caller gets false.
    if constexpr (std::is_same_v<T, GameLayer>)
        return h.start() && h.runToBattle();
    else
        return h.startWith<T>() && h.runToBattle();
}

TEST_F(BattleLogicTest, EachTickSpawnsOneEnemyPerRouteAndTheTimerRestartsFromZero) {
    LevelPlan level;
    // Six types over three routes at a spawn rate of 2 s make two ticks: types 0, 1, 2 at once,
    // then types 3, 4, 5.
    level.waves = {{"0,1,2,3,4,5", "2", "0,1,2"}};
    startRunning(level, threeRouteMap());
    h.callWave();
    h.frames(1);
    auto first = enemies();
    ASSERT_EQ(first.size(), 3u);
    // Types and routes are paired in list order. For i = 1 this expects type 1 at y 300 + 300 * 1
    // = 600, at the very start of its route and already a child of the map.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i]->type, i);
        EXPECT_EQ(first[i]->getPosition(), engine::Vec2(0, 300 + 300 * i));
        EXPECT_EQ(first[i]->getParent(), h.layer->getTiledMap());
        EXPECT_EQ(first[i]->enterEffects, 1);
    }
    // One arrow for each of the three routes.
    EXPECT_EQ(h.factory.arrows, 3);
    // At 60 frames a second the 2 s rate is 120 frames, counted from the first spawn in frame 1.
    // After 119 frames nothing more may be out; after 123 the second tick must have run.
    h.frames(118);
    EXPECT_EQ(enemies().size(), 3u);
    h.frames(4);
    auto all = enemies();
    // The second tick goes on in the type list where the first stopped but begins again at route
    // 0. So the sixth enemy has type 5 and walks the third route, at y 900.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[3]->type, 3);
    EXPECT_EQ(all[5]->type, 5);
    EXPECT_EQ(all[5]->getPositionY(), 900);
    // The arrows ran with the first spawn only.
    EXPECT_EQ(h.factory.arrows, 3);
}

TEST_F(BattleLogicTest, AWaveWithoutEnemiesShowsItsArrowsOnceSpawnsNothingAndIsDroppedAtOnce) {
    LevelPlan level;
    level.waves = {{"", "1", "0,1"}, {"0", "1", "0"}};
    startRunning(level);
    h.callWave();
    h.frames(1);
    // Two routes are listed, hence two arrows, although no enemy is ever asked of the factory. The
    // wave has left the active list by the end of the same frame.
    EXPECT_EQ(h.factory.arrows, 2);
    EXPECT_EQ(h.factory.enemyRequests, 0);
    EXPECT_EQ(h.layer->getActiveWaves()->count(), 0);
    // A further second shows that a dropped wave is not visited again, as that would add arrows.
    h.frames(60);
    EXPECT_EQ(h.factory.arrows, 2);
}

TEST_F(BattleLogicTest, ATypeThatCannotBeMadeIsTriedAgainAtTheNextTick) {
    LevelPlan level;
    level.waves = {{"1,2", "1", "0"}};
    startRunning(level);
    // The failure is set before the wave is called, because the first spawn is tried in the very
    // next frame.
    h.factory.failingEnemyTypes = {1};
    h.callWave();
    h.frames(1);
    auto* wave = h.layer->getCurWave();
    ASSERT_NE(wave, nullptr);
    // A failed attempt leaves the wave's position on the same type, so the enemy is delayed and
    // not lost. The one request shows that the type after it is not tried in its place.
    EXPECT_EQ(wave->getCurPt(), 0);
    EXPECT_EQ(h.factory.enemyRequests, 1);
    h.factory.failingEnemyTypes.clear();
    // The failed attempt restarts the timer too. After 31 frames there is still just one request,
    // with no retry in each frame. The 1 s rate comes round near frame 61, and by frame 63 type 1
    // is out and the position has moved to 1.
    h.frames(30);
    EXPECT_EQ(h.factory.enemyRequests, 1);
    h.frames(32);
    ASSERT_EQ(enemies().size(), 1u);
    EXPECT_EQ(enemies()[0]->type, 1);
    EXPECT_EQ(wave->getCurPt(), 1);
}

TEST_F(BattleLogicTest, TheNextWaveIsOfferedOncePerWaveWhileItsLastEnemyIsToCome) {
    LevelPlan level;
    level.waves = {{"0,1", "1", "0"}, {"2,2", "1", "0"}, {"3", "1", "0"}};
    startRunning(level);
    // The count before the first wave is the baseline, so the checks below measure only the offers
    // that the waves add. The warning is held against the same number, as it comes together with
    // the offer.
    const int before = h.hud->count("showAddWaveBtn 25 1");
    h.callWave();
    h.frames(1); // one of two spawned: the last is still to come
    EXPECT_EQ(h.hud->count("showAddWaveBtn 25 1"), before + 1);
    EXPECT_EQ(h.hud->count("showEnemyWarning"), before + 1);
    EXPECT_TRUE(h.layer->isWaitingNextWave());
    // In these three seconds the second enemy comes out as well, and the offer must not be made
    // again for the same wave.
    h.frames(180);
    EXPECT_EQ(h.hud->count("showAddWaveBtn 25 1"), before + 1);
    // Starting the wave takes the offer back at once, before a frame has run. The HUD counts waves
    // from one, so the second wave is shown as 2. That wave then makes its own offer.
    h.callWave();
    EXPECT_FALSE(h.layer->isWaitingNextWave());
    EXPECT_EQ(h.hud->count("updateWave 2"), 1);
    h.frames(2);
    EXPECT_EQ(h.hud->count("showAddWaveBtn 25 1"), before + 2);
    // No offer beyond the last wave.
    h.callWave();
    // The third wave has a single enemy, so its last enemy is to come from the start. It still
    // makes no offer, because no wave follows it.
    h.frames(120);
    EXPECT_EQ(h.hud->count("showAddWaveBtn 25 1"), before + 2);
}

TEST_F(BattleLogicTest, AUnitThatDiesWhileTheListsAreWalkedIsGoneNextFrame) {
    auto list = twoSpawned();
    ASSERT_EQ(list.size(), 2u);
    Wave* wave = h.layer->getCurWave();
    // Death changes the state at once, but the unit stays in the enemy list and is also entered in
    // the dead list. The next frame takes it out of both, so a loop walking the enemies while one
    // dies does not have its list changed under it.
    list[0]->reduceHp(1000, 4);
    EXPECT_EQ(list[0]->state, FakeEnemy::kDead);
    EXPECT_TRUE(h.layer->getEnemys()->containsObject(list[0]));
    EXPECT_TRUE(h.layer->getDeadEnemys()->containsObject(list[0]));
    h.frames(1);
    EXPECT_FALSE(h.layer->getEnemys()->containsObject(list[0]));
    EXPECT_EQ(h.layer->getDeadEnemys()->count(), 0);
    // The wave keeps its own count of survivors, which has to fall with the list: two spawned, one
    // dead, one left.
    EXPECT_EQ(wave->getCountOfSurvivalEnemys(), 1);
}

TEST_F(BattleLogicTest, WalkingUnitsDrawInFrontOfThoseAboveThem) {
    auto list = twoSpawned();
    ASSERT_EQ(list.size(), 2u);
    // The draw order is 10000 minus y, cut to a whole number: 10000 - 400.7 = 9599.3 gives 9599.
    // Cutting y first would give 9600, which is why the test uses a fraction. The other two values
    // match y 900 and y 600.
    list[0]->setPosition(100, 400.7f);
    h.frames(1);
    EXPECT_EQ(list[0]->getLocalZOrder(), 9599);
    EXPECT_EQ(list[1]->getLocalZOrder(), 9100);
    EXPECT_EQ(h.hero()->getLocalZOrder(), 9400);
}

TEST_F(BattleLogicTest, KillingTheLastEnemyOfTheLastWaveWinsInTheNextFrame) {
    LevelPlan level;
    level.waves = {{"0", "1", "0"}};
    startRunning(level);
    h.callWave();
    h.frames(1);
    ASSERT_EQ(enemies().size(), 1u);
    // All enemies of the last wave are out, but one is alive, so half a second passes without a
    // victory.
    h.frames(30);
    EXPECT_EQ(h.layer->getGameState(), kGameStateRunning);
    enemies()[0]->reduceHp(1000, -1);
    h.frames(1);
    EXPECT_EQ(h.layer->getGameState(), kGameStateOver);
    // The state changes in the frame after the kill, but the victory reaches the HUD about half a
    // second, or 30 frames, later.
    h.frames(31);
    EXPECT_EQ(h.hud->count("gameWin"), 1);
    EXPECT_EQ(h.hud->count("gameFailWithAnimation"), 0);
}

TEST(BattleCastleTest, AnEnemyReachingTheCastleAtItsLastPointLosesTheBattle) {
    BattleHarness h;
    LevelPlan level;
    // With one castle point a single enemy is enough to lose. The route is 100 px long, so at 100
    // px a second the enemy arrives about 60 frames after it spawns: not yet at frame 58, surely
    // by frame 64.
    level.hp = 1;
    level.waves = {{"0", "1", "0"}, {"0", "1", "0"}};
    MapPlan map = smallMap();
    map.routes = {{{0, 400}, {100, 400, -1, 0, 3}}};
    h.useSmallBattle(level, map);
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    h.callWave();
    h.frames(58);
    EXPECT_EQ(h.layer->getCastleHp(), 1);
    h.frames(6); // one second of walking at 100 px per second
    EXPECT_EQ(h.layer->getCastleHp(), 0);
    EXPECT_EQ(h.layer->getGameState(), kGameStateOver);
    EXPECT_EQ(h.hud->count("gameFailWithAnimation"), 1);
    EXPECT_EQ(h.hud->count("updateCastle 0"), 1);
    EXPECT_EQ(h.hud->count("showCastleHpReduceEffect"), 1);
    EXPECT_EQ(h.hud->count("gameWin"), 0);
}

// The tutorial's frame hooks: each row starts the tutorial battle at a step, starts waves,
// runs frames and names the one step that runs (HUD steps are seen on the HUD).
TEST(BattleTutorialHooksTest, EachHookRunsAtItsStepAndConditionOnly) {
    // Rows sharing a step differ in one condition only. Step 2 does nothing in the first wave and
    // runs tutorialUpGrade in the second; step 5 does nothing after one frame of the fifth wave
    // and shows tutorialGameSkill within 120 frames.
    const struct {
        int step;
        int waves;    // waves started (the first starts with the count-down)
        int frames;   // frames run after the last start
        bool killAll; // then every enemy is killed (the win test runs)
        const char* layerStep;
        const char* hudStep;
    } table[] = {
        {0, 1, 1, false, "tutorialStart", nullptr},
        {2, 1, 1, false, nullptr, nullptr},
        {2, 2, 1, false, "tutorialUpGrade", nullptr},
        {4, 4, 1, false, nullptr, "tutorialQuickGame"},
        {8, 1, 1, false, "tutorialStaticEnemy0", nullptr},
        {15, 1, 1, false, "tutorialBuildHeroHouse0", nullptr},
        {21, 1, 1, false, "tutorialBuildTower3", nullptr},
        {24, 2, 1, false, "tutorialBuildTower2", nullptr},
        {30, 1, 1, false, "tutorial4FlyEnemy", nullptr},
        {31, 2, 1, false, "tutorial4HideEnemy", nullptr},
        {3, 3, 1, false, nullptr, "tutorialQuickSpawnEnemy"},
        {23, 2, 1, false, "tutorialWuxingAlert", nullptr},
        {5, 5, 1, false, nullptr, nullptr},
        {5, 5, 120, false, nullptr, "tutorialGameSkill"},
        {6, 5, 240, true, "tutorialEnd", nullptr},
        {19, 5, 240, true, "tutorial2End", nullptr},
        {27, 5, 240, true, "tutorial3End_0", nullptr},
        {12, 5, 240, true, nullptr, nullptr},
    };
    for (const auto& row : table) {
        BattleHarness h(BattleHarness::inert());
        LevelPlan level;
        // Two routes and a rate of 1 s bring out two enemies a tick, so each wave is complete
        // after two ticks, about 61 frames. The 240 frames of the kill rows are thus enough for
        // the fifth and last wave, which the win test needs.
        level.waves = {{"0,0,0,0", "1", "0,1"},
                       {"0,0,0", "1", "0,1"},
                       {"0,0,0", "1", "0,1"},
                       {"0,0,0", "1", "0,1"},
                       {"0,0,0", "1", "0,1"}};
        ASSERT_TRUE(startTutorial<RecordingLayer>(h, row.step, level)) << row.step;
        auto* layer = static_cast<RecordingLayer*>(h.layer);
        // The count-down has started wave one, so the loop adds row.waves - 1 more. Each pass runs
        // a frame for the wave before and then clears both records, so only what follows the last
        // start is judged. With one wave nothing is cleared and the whole start counts.
        for (int i = 1; i < row.waves; ++i) {
            h.frames(1);
            layer->steps.clear();
            h.hud->calls.clear();
            layer->addWave();
        }
        h.frames(row.frames);
        if (row.killAll) {
            // Killing every enemy after the last wave is fully out is what makes the win test run.
            // The records are cleared after the kills, so only the two frames that follow are
            // judged.
            for (FakeEnemy* e : h.all<FakeEnemy>(layer->getEnemys()))
                e->reduceHp(1000, -1);
            layer->steps.clear();
            h.hud->calls.clear();
            h.frames(2);
        }
        if (row.layerStep) {
            // The step may be recorded several times, as the recording layer does not move the
            // script on. So the test asks for at least one entry and for no other name, not for an
            // exact count.
            ASSERT_FALSE(layer->steps.empty()) << row.step;
            for (const std::string& s : layer->steps)
                EXPECT_EQ(s, row.layerStep) << row.step;
        } else {
            // The streamed text is evaluated only when the expectation fails, that is when the
            // list has an entry, so front() is not called on an empty list.
            EXPECT_TRUE(layer->steps.empty()) << row.step << " " << layer->steps.front();
        }
        // All three HUD steps are checked in each row, so a wrong one shows up as well as a
        // missing one. The test for a null hudStep comes first, because a std::string must not be
        // built from null.
        const char* hudSteps[] = {"tutorialQuickGame", "tutorialQuickSpawnEnemy", "tutorialGameSkill"};
        for (const char* s : hudSteps)
            EXPECT_EQ(h.hud->count(s) > 0, row.hudStep && std::string(s) == row.hudStep)
                << row.step << " " << s;
        // The win test ran a script step instead of the victory.
        if (row.killAll && row.layerStep) {
            EXPECT_EQ(layer->getGameState(), kGameStateRunning) << row.step;
        }
    }
}

TEST(BattleTutorialHooksTest, EnemiesSpawnedAtStepsTwentyOneAndTwentyTwoAreHardlyHurtable) {
    // Steps 21 and 22 are the special range and 23 is the first step past it. All rows use the
    // same wave, so the differing hp and defence come from the step alone.
    const struct {
        int step;
        float hp, defence;
        const char* callButton; // 5 s up to step 5, 25 s after
    } table[] = {{21, 100, 10000, "showAddWaveBtn 25 1"},
                 {22, 100, 10000, "showAddWaveBtn 25 1"},
                 {23, 300, 0, "showAddWaveBtn 25 1"},
                 {4, 300, 0, "showAddWaveBtn 5 1"}};
    for (const auto& row : table) {
        BattleHarness h(BattleHarness::inert());
        LevelPlan level;
        // Two enemies on one route leave one still to come after the first frame, and a second
        // wave exists. Both are needed for the call button to be offered.
        level.waves = {{"0,0", "1", "0", "3"}, {"0", "1", "0"}};
        // Without a type argument this runs on a plain GameLayer, so the real tutorial steps run
        // here and not the recording ones.
        ASSERT_TRUE(startTutorial(h, row.step, level)) << row.step;
        h.frames(1);
        auto list = h.all<FakeEnemy>(h.layer->getEnemys());
        ASSERT_FALSE(list.empty()) << row.step;
        EXPECT_FLOAT_EQ(list[0]->maxHp, row.hp) << row.step;
        EXPECT_FLOAT_EQ(list[0]->defence, row.defence) << row.step;
        EXPECT_EQ(h.hud->count(row.callButton), 1) << row.step;
    }
}

} // namespace
