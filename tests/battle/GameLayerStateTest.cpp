// The battle layer's state machine, its intro and count-down, the end of a battle, background
// music, pushed screens over a paused battle, the current battle, and levels that do not load.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerCustom.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "sched/Scheduler.h"

namespace {

using battletest::BattleHarness;
using battletest::LevelPlan;
using battletest::smallLevel;
using battletest::smallMap;

// The harness is a member, so each test of this fixture gets a fresh one and starts its own
// battle.
class BattleStateTest : public ::testing::Test {
  protected:
    // The node showing the count-down digit, or null.
    engine::Node* digit() const { return h.layer->getChildByTag(GameLayer::kCountTag); }
    // An empty name stands for both no digit at all and a digit node that is not a sprite. Tests
    // that must tell the two apart look at digit() itself.
    std::string digitFrame() const {
        auto* s = dynamic_cast<engine::Sprite*>(digit());
        return s ? s->getSpriteFrameName() : std::string();
    }
    BattleHarness h;
};

TEST_F(BattleStateTest, PausingTwiceAndResumingOnceReturnsToTheStateBeforeTheFirstPause) {
    h.useSmallBattle();
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    h.callWave();
    h.frames(10);
    auto enemies = h.all<battletest::FakeEnemy>(h.layer->getEnemys());
    ASSERT_FALSE(enemies.empty());

    // The second pause must not store Paused as the state to go back to, or the single resume
    // below would leave the battle paused. Running therefore has to survive as the previous state.
    h.layer->pauseGame();
    h.layer->pauseGame();
    EXPECT_EQ(h.layer->getGameState(), kGameStatePaused);
    EXPECT_EQ(h.layer->getPreviousGameState(), kGameStateRunning);
    EXPECT_TRUE(h.hero()->paused);
    EXPECT_FALSE(h.layer->getScaleGesture()->isEnable());
    // The battle's timers and actions stand still: no enemy moves.
    const engine::Vec2 before = enemies[0]->getPosition();
    h.frames(30);
    EXPECT_EQ(enemies[0]->getPosition(), before);

    h.layer->resumeGame();
    EXPECT_EQ(h.layer->getGameState(), kGameStateRunning);
    EXPECT_FALSE(h.hero()->paused);
    EXPECT_TRUE(h.layer->getScaleGesture()->isEnable());
    h.frames(30);
    EXPECT_NE(enemies[0]->getPosition(), before);
}

TEST_F(BattleStateTest, StatesTwoToSevenCountAsStoppedAndOnlyChangesKeepThePreviousState) {
    h.useSmallBattle();
    ASSERT_NE(h.start(), nullptr);
    const struct {
        int state;
        bool stopped;
    } table[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}, {7, true}};
    // The rows cover both sides of the range: 1 is the last state that counts as going on and 2
    // the first that counts as stopped.
    for (const auto& row : table) {
        h.layer->setGameState(row.state);
        EXPECT_EQ(h.layer->gameIsStop(), row.stopped) << row.state;
    }
    // Setting 6 a second time is no change, so the previous state stays 1. If each call stored the
    // old state, it would now be 6 and the way back would be lost.
    h.layer->setGameState(1);
    h.layer->setGameState(6);
    h.layer->setGameState(6);
    EXPECT_EQ(h.layer->getPreviousGameState(), 1);
}

TEST_F(BattleStateTest, IntroZoomsOutThenCountsThreeTwoOneAndStartsAboutFourSecondsAfterEntry) {
    h.useSmallBattle();
    ASSERT_NE(h.start(), nullptr);
    EXPECT_EQ(h.layer->getGameState(), kGameStateReady);
    EXPECT_EQ(h.hud->count("playerSkillPause"), 1);
    EXPECT_NEAR(h.layer->getTiledMap()->getScale(), Config::maxinumScale, 0.02f);
    // The black cover over the HUD fades out in the first second.
    ASSERT_FALSE(h.hud->getChildren().empty());
    // The cover is the HUD's last child and sits at the top order, above the rest of the HUD. It
    // has to be gone by 1.1 s, when the HUD has no children left.
    EXPECT_EQ(h.hud->getChildren().back()->getLocalZOrder(), GameLayer::kTopZOrder);

    // The timeline at 60 frames a second: one second of zooming out, then the digits 3, 2 and 1
    // for a second each. The samples lie at 1.1, 2.1 and 3.1 s, a little after each change, so
    // rounding in the timers does not matter.
    h.frames(66); // 1.1 s
    EXPECT_NEAR(h.layer->getTiledMap()->getScale(), 0.5f, 1e-4f);
    EXPECT_EQ(digitFrame(), "count-3.png");
    EXPECT_TRUE(h.hud->getChildren().empty());
    h.frames(60);
    EXPECT_EQ(digitFrame(), "count-2.png");
    h.frames(60);
    EXPECT_EQ(digitFrame(), "count-1.png");
    // The two samples at 3.8 and 4.1 s enclose the moment the battle starts to run.
    h.frames(42); // 3.8 s
    EXPECT_EQ(h.layer->getGameState(), kGameStateReady);
    h.frames(18); // 4.1 s
    EXPECT_EQ(h.layer->getGameState(), kGameStateRunning);
    EXPECT_EQ(digit(), nullptr);
    // Index -1 means that no wave has started. Outside the tutorial the player gets a button for
    // the first wave, and the active list stays empty until it is called.
    EXPECT_EQ(h.layer->getWaveIndex(), -1);
    EXPECT_EQ(h.hud->count("showAddWaveBtn 15 0"), 1);
    EXPECT_EQ(h.hud->count("playerSkillResume"), 1);
    EXPECT_TRUE(h.layer->getScaleGesture()->isEnable());
    EXPECT_EQ(h.layer->getActiveWaves()->count(), 0);
}

TEST_F(BattleStateTest, AMissingDigitPictureStillCountsDownInOneSecondSteps) {
    h.useSmallBattle();
    ASSERT_NE(h.start(), nullptr);
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("count-2.png");
    // The step without a picture must still leave a node under the count tag, since the count-down
    // goes on from it. The node exists but is no sprite, and the battle starts on time at 4.1 s.
    h.frames(126); // 2.1 s: the second step runs on an empty node
    ASSERT_NE(digit(), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(digit()), nullptr);
    h.frames(120); // 4.1 s
    EXPECT_EQ(h.layer->getGameState(), kGameStateRunning);
}

TEST_F(BattleStateTest, TheTutorialStartsItsFirstWaveAtTheEndOfTheCountDown) {
    h.select(0, 0, 0);
    h.writeLevel(smallLevel(), true);
    h.writeMap(smallMap());
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    // Here the index is 0 and not -1 at the end of the count-down: the wave starts by itself and
    // no button is offered. The HUD counts from one and shows wave 1.
    EXPECT_EQ(h.layer->getWaveIndex(), 0);
    EXPECT_EQ(h.layer->getActiveWaves()->count(), 1);
    EXPECT_EQ(h.hud->count("showAddWaveBtn 15"), 0);
    EXPECT_EQ(h.hud->count("updateWave 1"), 1);
}

TEST_F(BattleStateTest, GameOverIsPostedToTheNotificationCentreAndOnTheLayersDispatcher) {
    h.useSmallBattle();
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    // Both listeners count separately, so a game over posted twice on one channel and not at all
    // on the other would be seen.
    int notes = 0, events = 0;
    engine::Node* observer = engine::Node::create();
    engine::NotificationCenter::getInstance()->addObserver(
        observer, [&](engine::Ref*) { ++notes; }, "gameOverNotification");
    h.layer->getEventDispatcher()->addCustomEventListener("gameOverNotification",
                                                          [&](engine::EventCustom*) { ++events; });
    h.layer->gameOver();
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(h.layer->getGameState(), kGameStateOver);
    // Ready is the state before Running. So gameOver() does not record Running as the previous
    // state, unlike setGameState() in the test of the states above.
    EXPECT_EQ(h.layer->getPreviousGameState(), kGameStateReady);
    EXPECT_FALSE(h.layer->getScaleGesture()->isEnable());
    // The notification centre is a singleton that outlives this test, and the observer's lambda
    // holds references to local variables. It has to be removed before they go out of scope.
    engine::NotificationCenter::getInstance()->removeObserver(observer, "gameOverNotification");
}

TEST_F(BattleStateTest, WinShowsTheVictoryHalfASecondLaterAndFailureAtOnce) {
    h.useSmallBattle();
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    // The failure is on the HUD without a frame having run. An earlier failure does not stop
    // gameWin() on the same layer, so one battle serves for both checks.
    h.layer->gameFailure();
    EXPECT_EQ(h.hud->count("gameFailWithAnimation"), 1);
    h.layer->gameWin();
    EXPECT_EQ(h.layer->getGameState(), kGameStateOver);
    // Half a second is 30 frames: after 28 the victory is not shown, after 32 it is.
    h.frames(28);
    EXPECT_EQ(h.hud->count("gameWin"), 0);
    h.frames(4);
    EXPECT_EQ(h.hud->count("gameWin"), 1);
}

TEST(BattleMusicTest, AnOddMapPlaysBattleMusicFiveAndAnEvenOneFour) {
    const struct {
        int mapTag;
        int track;
    } table[] = {{1, QXAudioManager::kMusicBattle2}, {2, QXAudioManager::kMusicBattle1}};
    for (const auto& row : table) {
        // A harness for each row gives each battle its own record of audio calls, so the count
        // below covers one start only.
        BattleHarness run;
        run.select(row.mapTag, 0, 1);
        run.lineUp({4});
        run.writeLevel(smallLevel());
        run.writeMap(smallMap());
        ASSERT_NE(run.start(), nullptr) << row.mapTag;
        EXPECT_EQ(QXAudioManager::getInstance()->playingBackgroundMusic(), row.track) << row.mapTag;
        int plays = 0;
        // The right track alone could also come from starting the music twice, so the looped plays
        // are counted as well.
        for (const engine::AudioCall& call : run.audio->calls())
            if (call.op == "playMusic" && call.loop) ++plays;
        EXPECT_EQ(plays, 1) << row.mapTag;
    }
}

// A screen pushed over a paused battle (the help book) and popped again: the battle stays
// paused, and the boss music that a boss wave set off does not start.
TEST_F(BattleStateTest, AScreenPushedOverAPausedBattleLeavesItPausedWithTheBossMusicHeld) {
    LevelPlan level;
    // The only wave is also the last one, so calling it once sets off the boss wave.
    level.waves = {{"0,0", "5", "0"}};
    h.useSmallBattle(level);
    h.select(1, 4, 1); // the fifth battle: its last wave is the boss wave
    // useSmallBattle() wrote its files before the selection changed, so level and map are written
    // again for the battle now selected.
    h.writeLevel(level);
    h.writeMap(smallMap());
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    h.callWave();
    h.frames(1);
    int horns = 0;
    for (const engine::AudioCall& call : h.audio->calls())
        if (call.op == "playEffect" && call.name.find("horn1") != std::string::npos) ++horns;
    EXPECT_EQ(horns, 1);
    // The horn sounds at once, while the music waits on a timer of the layer. Being a layer timer,
    // it stands still while the battle is paused.
    EXPECT_TRUE(h.layer->isScheduled(GameLayer::kBossMusicKey));
    h.frames(60);

    h.layer->pauseGame();
    h.director->pushScene(engine::Scene::create());
    h.frames(30);
    h.director->popScene();
    // These four seconds are longer than the music's delay. If coming back from the pushed screen
    // had restarted the layer's timers, the boss music would be playing by now. The scheduler is
    // asked as well, because the state alone would not show running timers.
    h.frames(240);
    EXPECT_EQ(h.layer->getGameState(), kGameStatePaused);
    EXPECT_TRUE(h.director->getScheduler()->isTargetPaused(h.layer));
    EXPECT_NE(QXAudioManager::getInstance()->playingBackgroundMusic(), QXAudioManager::kMusicBoss);

    h.layer->resumeGame();
    // Only running time counts: 1 + 60 + 120 frames are about 3 s, just short of the music. The 40
    // frames after that take it past the delay. The 270 paused frames add nothing.
    h.frames(120); // 1 + 2 s of battle time since the horn
    EXPECT_NE(QXAudioManager::getInstance()->playingBackgroundMusic(), QXAudioManager::kMusicBoss);
    h.frames(40);
    EXPECT_EQ(QXAudioManager::getInstance()->playingBackgroundMusic(), QXAudioManager::kMusicBoss);
}

TEST_F(BattleStateTest, TheCurrentBattleIsNullOnceItsSceneIsGone) {
    h.useSmallBattle();
    ASSERT_NE(h.start(), nullptr);
    // One accessor returns the BattleContext interface and the other the layer itself, so the
    // pointer is cast for the first comparison.
    EXPECT_EQ(GameLayer::activeGameLayer(), static_cast<BattleContext*>(h.layer));
    EXPECT_EQ(GameLayer::currentLayer(), h.layer);
    h.director->replaceScene(engine::Scene::create());
    // The old scene goes in the frames after the replacement. From here on only the static
    // accessors are asked, because the layer goes with its scene.
    h.frames(2);
    EXPECT_EQ(GameLayer::activeGameLayer(), nullptr);
    EXPECT_EQ(GameLayer::currentLayer(), nullptr);
}

// What cannot start a battle leaves no layer behind: no scene, no current battle, no listener.
TEST(BattleStartTest, ALevelThatDoesNotLoadGivesNoSceneAndLeavesNothingBehind) {
    // Each row breaks one condition. In the second row only hero 4 fails while hero 11 could be
    // made, so a failing first hero is enough to stop the start.
    const struct {
        const char* what;
        int mapTag;
        std::vector<int> attack;
        std::set<int> failingHeroes;
    } table[] = {
        {"no level file anywhere", 11, {4}, {}},
        {"the first attacking hero cannot be made", 1, {4, 11}, {4}},
        {"no attacking hero lined up", 1, {}, {}},
    };
    for (const auto& row : table) {
        BattleHarness run;
        GameData::shareData()->getMapDataByTag(row.mapTag);
        run.select(row.mapTag, 0, 1);
        run.lineUp(row.attack);
        // Only map 1 gets its files, which leaves map 11 without a level.
        if (row.mapTag == 1) {
            run.writeLevel(smallLevel());
            run.writeMap(smallMap());
        }
        run.factory.failingHeroes = row.failingHeroes;
        // The listeners are counted after the set-up and just before scene(), so a difference can
        // only come from the failed start. The second count waits for a frame, to let clean-up due
        // at the end of a frame take place.
        const std::size_t listeners = run.director->getEventDispatcher()->getListenerCount();
        EXPECT_EQ(GameLayer::scene(), nullptr) << row.what;
        EXPECT_EQ(GameLayer::activeGameLayer(), nullptr) << row.what;
        run.frames(1);
        EXPECT_EQ(run.director->getEventDispatcher()->getListenerCount(), listeners) << row.what;
    }
}

} // namespace
