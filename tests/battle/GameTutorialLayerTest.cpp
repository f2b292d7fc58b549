// The in-battle tutorial overlay: first and last steps of the five battles, the dialogue box and
// its lines from the content, the blocker that ignores taps for 0.7 s, the finger, the freeze of
// the battle and its towers, and which battles get an overlay at all.
#include <gtest/gtest.h>

#include "RunningBattleTest.h"
#include "base/Array.h"
#include "battle/hud/GameTutorialLayer.h"
#include "render/ClippingNode.h"
#include "render/Label.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeTower;
using TouchType = engine::ui::Widget::TouchEventType;

// The five battles share one run of step numbers, starting at 0, 8, 15, 21 and 30. The holding
// steps 7, 14, 20 and 29 each lie just before the next battle's start, so one battle cannot run on
// into the lines of another. Battle numbers outside the table, such as 7 and -1, fall back to step
// 0.
TEST(TutorialSteps, EachBattleStartsAtItsFirstStepAndTheLastStepsOfBattlesZeroToThreeHold) {
    const int first[][2] = {{0, 0}, {1, 8}, {2, 15}, {3, 21}, {4, 30}, {7, 0}, {-1, 0}};
    for (const auto& row : first)
        EXPECT_EQ(GameTutorialLayer::firstStepOfBattle(row[0]), row[1]) << row[0];
    // Nothing holds after step 30, so battle 4 simply counts on: 33 leads to 34.
    for (int step = 0; step < 40; ++step) {
        const bool holds = step == 7 || step == 14 || step == 20 || step == 29;
        EXPECT_EQ(GameTutorialLayer::stepAfter(step), holds ? step : step + 1) << step;
    }
}

class TutorialLayerTest : public RunningBattleTest {
  protected:
    TutorialLayerTest() : RunningBattleTest(BattleHarness::withRealParts()) {}
    // Adds the overlay to the running scene, so startRunning() must have been called before.
    GameTutorialLayer* overlay(int battleLv) {
        GameTutorialLayer* t = GameTutorialLayer::createWithBattleLv(battleLv);
        h.director->getRunningScene()->addChild(t, GameLayer::kTopZOrder);
        return t;
    }
    // Joins the text of all labels below the overlay, depth first, each followed by a bar. The
    // speaker's name is in it as well as the line, so tests search the result instead of comparing
    // it whole.
    std::string shownLine(GameTutorialLayer* t) const {
        std::string out;
        // The lambda calls itself, which needs a std::function captured by reference.
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (auto* l = dynamic_cast<engine::Label*>(n)) out += l->getString() + "|";
            for (engine::Node* c : n->getChildren())
                walk(c);
        };
        walk(t);
        return out;
    }
};

TEST_F(TutorialLayerTest, LinesComeFromTheContentInOrderAndMissingOnesAreEmptyWithTheNarrator) {
    startRunning();
    GameTutorialLayer* t = overlay(4);
    EXPECT_EQ(t->getTutorialIndex(), 30);
    const Json::Value& lines = Config::jsonForKey(GameTutorialLayer::kLinesFile, "4", nullptr);
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t->getText(), lines[i]["text"].asString());
        EXPECT_EQ(t->getRoleTag(), lines[i]["roletag"].asInt());
        // updateTutorial() shows the current line and moves on to the next one. The getters are
        // therefore checked before the call and the labels after it.
        t->updateTutorial(i % 2 == 1);
        EXPECT_NE(shownLine(t).find(lines[i]["text"].asString()), std::string::npos) << i;
    }
    // Four calls have moved the index from 30 to 34, past the last line of battle 4.
    EXPECT_EQ(t->getText(), "");
    EXPECT_EQ(t->getRoleTag(), GameTutorialLayer::kNarrator);
    t->updateTutorial(false);
    // A missing line still opens the dialogue box, with the narrator's name on it.
    EXPECT_NE(t->getDialogRoot(), nullptr);
    EXPECT_NE(shownLine(t).find(Config::localString("hero_name_26")), std::string::npos);
}

TEST_F(TutorialLayerTest, ALineOnTheLeftSlidesInFromTheLeftWithAMirroredPortrait) {
    startRunning();
    GameTutorialLayer* t = overlay(0);
    for (bool left : {true, false}) {
        t->updateTutorial(left);
        engine::Node* holder = t->getDialogRoot()->getChildren()[0];
        engine::Node* container = holder->getChildren()[0];
        // Read before any frame runs, so this is the position the slide starts from.
        const float start = container->getPositionX();
        h.frames(30);
        if (left) {
            EXPECT_LT(start, 0);
            EXPECT_NEAR(container->getPositionX(), 0, 0.5f);
        } else {
            EXPECT_GT(start, 960);
            EXPECT_NEAR(container->getPositionX(), 960, 0.5f);
        }
        // One flipped sprite anywhere in the container sets this, so a line on the right must have
        // none.
        bool mirrored = false;
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (auto* s = dynamic_cast<engine::Sprite*>(n)) mirrored = mirrored || s->isFlippedX();
            for (engine::Node* c : n->getChildren())
                walk(c);
        };
        walk(container);
        EXPECT_EQ(mirrored, left);
    }
}

TEST_F(TutorialLayerTest, TheBlockerIgnoresTapsForSevenTenthsOfASecondAfterANewLine) {
    startRunning();
    GameTutorialLayer* t = overlay(0);
    int taps = 0;
    t->updateTutorial(false);
    // Only the end of a touch counts, so one complete tap adds exactly 1.
    t->setAsStuckWithCallback([&](engine::Ref*, TouchType type) { taps += type == TouchType::ENDED; });
    EXPECT_TRUE(t->getTapLabel()->isVisible());
    h.frames(36); // 0.6 s
    h.tapScreen(engine::Vec2(480, 400));
    EXPECT_EQ(taps, 0);
    // Nine more frames make 45, or 0.75 seconds, just past the limit of 0.7.
    h.frames(9);
    h.tapScreen(engine::Vec2(480, 400));
    EXPECT_EQ(taps, 1);
    // A new line blocks again, and clearing takes the blocker away.
    t->updateTutorial(false);
    // No frame runs between the new line and this tap, so the wait must have started over.
    h.tapScreen(engine::Vec2(480, 400));
    EXPECT_EQ(taps, 1);
    t->clear();
    EXPECT_EQ(t->getDialogRoot(), nullptr);
    EXPECT_FALSE(t->isCallbackSet());
    // Waits a full second, so the tap that follows cannot be missed merely because of the 0.7
    // seconds.
    h.frames(60);
    h.tapScreen(engine::Vec2(480, 400));
    EXPECT_EQ(taps, 1);
}

TEST_F(TutorialLayerTest, TheFingerCallsItsActionOnlyWhileOneIsSet) {
    startRunning();
    GameTutorialLayer* t = overlay(0);
    int ended = 0;
    t->showAtFocusPt(engine::Vec2(300, 300), true);
    // No action is set yet, so this tap must pass without effect; the count of 1 at the end
    // belongs to the second tap.
    h.tapScreen(engine::Vec2(300, 290));
    t->setCallback([&](engine::Ref*, TouchType type) { ended += type == TouchType::ENDED; });
    t->showAtFocusPt(engine::Vec2(300, 300), true);
    h.tapScreen(engine::Vec2(300, 290));
    EXPECT_EQ(ended, 1);
    t->showAtFocusPt(engine::Vec2(600, 300), false);
    // Showing the finger again replaces the earlier one instead of adding another child.
    EXPECT_EQ(t->getChildrenCount(), 1u);
}

TEST_F(TutorialLayerTest, PauseAndResumeFreezeTheBattleAndItsTowersAndRestoreTheState) {
    startRunning();
    FakeTower* tower = FakeTower::create(0, 0);
    // The freeze reaches towers through the layer's list, so the fake one has to be in it.
    h.layer->getTowers()->addObject(tower);
    GameTutorialLayer* t = overlay(0);
    // Switched on first, so that the check after pauseGame() sees a real change.
    h.layer->setTouchActive(true);
    t->pauseGame();
    EXPECT_TRUE(t->isInTutorial());
    EXPECT_FALSE(tower->active);
    EXPECT_FALSE(h.layer->isTouchActive());
    EXPECT_EQ(h.layer->getGameState(), kGameStatePaused);
    t->pauseGame(); // found paused: still back to running afterwards
    t->resumeGame();
    EXPECT_FALSE(t->isInTutorial());
    EXPECT_TRUE(tower->active);
    // One resume undoes both pauses. The second pause must not record the paused state as the one
    // to return to, or the battle would stay frozen here.
    EXPECT_EQ(h.layer->getGameState(), kGameStateRunning);
}

TEST_F(TutorialLayerTest, OnlyTheFirstChapterAtDifficultyZeroInTheCampaignHasATutorial) {
    const struct {
        int map, difficulty, mode;
        bool tutorial;
    } table[] = {{0, 0, 0, true}, {0, 1, 0, false}, {1, 0, 0, false}};
    for (const auto& row : table) {
        // Each row gets a harness of its own, so no overlay or layer is carried over from the row
        // before.
        BattleHarness run(BattleHarness::withRealParts());
        run.select(row.map, 0, row.difficulty, row.mode);
        run.lineUp({25}, {5, 24});
        ASSERT_NE(run.start(), nullptr) << row.map << " " << row.difficulty;
        EXPECT_EQ(run.realTutorial() != nullptr, row.tutorial);
        // -1 stands for no tutorial; the first battle of the tutorial chapter gives index 0.
        EXPECT_EQ(run.layer->shouldShowTutorialIndex(), row.tutorial ? 0 : -1);
    }
}

} // namespace
