// The failure box: its two buttons, where they lead and through which fade, and the events it
// ignores.
#include "BattleFlowTest.h"
#include "battle/screens/GameLoadingView.h"
#include "input/InputInjector.h"
#include "ui/ControlButton.h"

namespace {

using engine::extension::Control;
using engine::extension::ControlButton;
using flowtest::BattleFlowTest;

// Each test starts a battle, puts the failure box over it with showFail() and then presses its
// buttons, either through btnPressed() or through injected touches. The result is read from what
// the fixture records: the sounds since the last newSounds() call, the fade now on the screen and
// the city scenes that were asked for. A frame is run after each press before the fade is looked
// up, and the fades are timed by running frames until the next scene is requested.
class FailLayerTest : public BattleFlowTest {
  protected:
    void SetUp() override { startBattle(); }
    // The result is null both when no child carries the tag and when that child is not a
    // ControlButton.
    static ControlButton* button(FailLayer* box, int tag) {
        return dynamic_cast<ControlButton*>(box->getChildByTag(tag));
    }
};

TEST_F(FailLayerTest, EnteringPlaysTheFailureSoundAndShowsTheTwoCaptionedButtons) {
    // Drops the sounds made by starting the battle, so that the comparison below sees just the
    // box's own.
    newSounds();
    FailLayer* box = showFail();
    ASSERT_NE(box, nullptr);
    h.frames(1);
    EXPECT_EQ(newSounds(), std::vector<std::string>{"battleFail"});
    const struct {
        int tag;
        engine::Vec2 at;
        const char* caption;
    } cases[] = {{FailLayer::kTagMain, {353, 105}, "game_over_main"},
                 {FailLayer::kTagRetry, {559, 105}, "game_over_retry"}};
    for (const auto& c : cases) {
        ControlButton* b = button(box, c.tag);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getPosition(), c.at);
        bool captioned = false;
        // One matching label among the button's children is enough. The expected text is looked up
        // by its key, so the check does not depend on the wording of the strings.
        for (engine::Node* child : b->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child))
                captioned = captioned || label->getString() == Config::localString(c.caption);
        EXPECT_TRUE(captioned) << c.caption;
    }
}

TEST_F(FailLayerTest, OnlyTouchUpInsideActs) {
    FailLayer* box = showFail();
    ASSERT_NE(box, nullptr);
    h.frames(1);
    newSounds();
    ControlButton* retry = button(box, FailLayer::kTagRetry);
    for (Control::EventType e :
         {Control::EventType::TOUCH_DOWN, Control::EventType::DRAG_INSIDE, Control::EventType::DRAG_OUTSIDE,
          Control::EventType::DRAG_ENTER, Control::EventType::DRAG_EXIT, Control::EventType::TOUCH_UP_OUTSIDE,
          Control::EventType::TOUCH_CANCEL, Control::EventType::VALUE_CHANGED}) {
        // Running a frame after each event gives a fade time to appear, so the two checks after
        // the loop cover all eight event types at once.
        box->btnPressed(retry, e);
        h.frames(1);
    }
    EXPECT_EQ(fadeOnScreen(), nullptr);
    EXPECT_TRUE(newSounds().empty());
    // A finger that leaves the button before it lifts does nothing either.
    const engine::Vec2 at = retry->convertToWorldSpace(
        engine::Vec2(retry->getContentSize().width / 2, retry->getContentSize().height / 2));
    h.injector->touchBegan(0, at);
    h.injector->touchMoved(0, at + engine::Vec2(0, 300));
    h.injector->touchEnded(0, at + engine::Vec2(0, 300));
    h.frames(1);
    EXPECT_EQ(fadeOnScreen(), nullptr);

    // The same button and the same call, now with the one event that counts: this shows that the
    // silence above came from the event types and not from a dead button.
    box->btnPressed(retry, Control::EventType::TOUCH_UP_INSIDE);
    h.frames(1);
    EXPECT_NE(fadeOnScreen(), nullptr);
    EXPECT_EQ(newSounds(), std::vector<std::string>{"button"});
}

TEST_F(FailLayerTest, MainFadesWhiteForHalfASecondToTheFirstCityWithItsNamePlate) {
    FailLayer* box = showFail();
    ASSERT_NE(box, nullptr);
    h.frames(1);
    tapNode(button(box, FailLayer::kTagMain));
    h.frames(1);
    CusTransitionFade* fade = fadeOnScreen();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getCoverLayer()->getColor(), engine::Color3B::WHITE);
    // The city is asked for once the screen is covered, so the time until the request measures the
    // fade out. The tolerance of 0.05 s is three frames at 60 a second.
    EXPECT_NEAR(secondsUntil([&] { return !cities.empty(); }), 0.5f, 0.05f);
    ASSERT_EQ(cities.size(), 1u);
    EXPECT_EQ(cities[0].city, 0);
    EXPECT_FALSE(cities[0].interstitial);
    EXPECT_EQ(cities[0].opening, BattleNeighbours::kCityFlag);
    // The request proves only that the scene was made; another second of frames lets the fade
    // finish and the city become the running screen.
    h.frames(60);
    EXPECT_EQ(runningScreen(), "city");
}

TEST_F(FailLayerTest, RetryFadesBlackForASecondToANewLoadingScreenOfTheSameBattle) {
    // The old battle loses three castle points, so the full 20 checked at the end can only belong
    // to a newly built one.
    h.layer->reduceHp(3);
    FailLayer* box = showFail();
    ASSERT_NE(box, nullptr);
    h.frames(1);
    tapNode(button(box, FailLayer::kTagRetry));
    h.frames(1);
    // The fade is held by a reference because frames run while it is still being read, and the
    // scene may let go of it meanwhile.
    engine::RefPtr<CusTransitionFade> fade(fadeOnScreen());
    ASSERT_NE(fade.get(), nullptr);
    EXPECT_EQ(fade->getCoverLayer()->getColor(), engine::Color3B::BLACK);
    EXPECT_NEAR(secondsUntil([&] { return fade->getOutScene() != nullptr; }), 1.0f, 0.05f);
    bool loading = false;
    for (engine::Node* child : fade->getOutScene()->getChildren())
        loading = loading || dynamic_cast<GameLoadingView*>(child) != nullptr;
    EXPECT_TRUE(loading);
    EXPECT_TRUE(cities.empty());
    // The loading screen builds the battle of the selection again.
    h.frames(200);
    GameLayer* again = GameLayer::currentLayer();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getCastleHp(), 20);
    EXPECT_EQ(again->getMapTag(), 1);
    EXPECT_EQ(again->getDifficulty(), 1);
    // A single scene on the stack shows that the retry replaced the lost battle instead of being
    // pushed on top of it.
    EXPECT_EQ(h.director->getSceneStackSize(), 1u);
}

} // namespace
