// ui::Slider: the percentage follows a touch on the bar or the ball and is reported once per
// change; the progress picture and the ball show it; touches elsewhere pass through.
#include "UiTestSupport.h"
#include "ui/UISlider.h"

namespace uitest {
namespace {

using ui::Slider;

class SliderWidgetTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        solidFrame("track.png", 200, 20);
        solidFrame("fill.png", 200, 20, Color4B(0, 200, 0, 255));
        solidFrame("ball.png", 30, 30, Color4B(250, 250, 250, 255));
        solidFrame("ball_p.png", 30, 30, Color4B(90, 90, 250, 255));
        installCatchAll();
    }

    // A 200 x 20 slider centred at (240, 160): the bar spans x 140..340, y 150..170.
    Slider* addSlider() {
        Slider* slider = Slider::create("track.png", "ball.png", ui::TextureResType::PLIST);
        slider->loadProgressBarTexture("fill.png", ui::TextureResType::PLIST);
        slider->loadSlidBallTextures("ball.png", "ball_p.png", "", ui::TextureResType::PLIST);
        slider->setPosition(Vec2(240, 160));
        slider->addEventListener([this](Ref* sender, Slider::EventType) {
            EXPECT_EQ(sender, lastSlider);
            seen.push_back(lastSlider->getPercent());
        });
        scene->addChild(slider);
        lastSlider = slider;
        return slider;
    }

    Slider* lastSlider = nullptr;
    std::vector<int> seen;
};

TEST_F(SliderWidgetTest, TouchSetsThePercentAndDraggingFollowsOncePerChange) {
    Slider* slider = addSlider();
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));
    injector->touchBegan(0, Vec2(190, 160)); // a quarter along the bar
    EXPECT_EQ(slider->getPercent(), 25);
    EXPECT_EQ(slider->getSlidBallRenderer()->getSpriteFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("ball_p.png"));
    injector->touchMoved(0, Vec2(190, 165)); // same x: no change, no call
    injector->touchMoved(0, Vec2(290, 230)); // off the bar vertically still follows x
    injector->touchMoved(0, Vec2(500, 160)); // beyond the end: clamped
    injector->touchEnded(0, Vec2(500, 160));
    EXPECT_EQ(seen, (std::vector<int>{25, 75, 100}));
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(catchAllBegan, 0);
    EXPECT_EQ(slider->getSlidBallRenderer()->getSpriteFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("ball.png"));
}

TEST_F(SliderWidgetTest, ProgressAndBallShowThePercent) {
    Slider* slider = addSlider();
    slider->setPercent(40);
    EXPECT_TRUE(seen.empty()); // set from code: no call back
    EXPECT_FLOAT_EQ(slider->getProgressBarRenderer()->getTextureRect().size.width, 80.0f);
    EXPECT_FLOAT_EQ(slider->getSlidBallRenderer()->getPositionX(), 80.0f);
    slider->setPercent(-5);
    EXPECT_EQ(slider->getPercent(), 0);
    slider->setMaxPercent(50);
    slider->setPercent(80);
    EXPECT_EQ(slider->getPercent(), 50);
    EXPECT_FLOAT_EQ(slider->getSlidBallRenderer()->getPositionX(), 200.0f);
}

TEST_F(SliderWidgetTest, TouchesOffTheSliderOrOnADisabledOnePassThrough) {
    Slider* slider = addSlider();
    slider->setPercent(50);
    injector->touchBegan(0, Vec2(240, 200)); // above the bar and the ball
    injector->touchEnded(0, Vec2(240, 200));
    EXPECT_EQ(catchAllBegan, 1);
    // The ball (30 x 30) sticks out above the 20-high bar: touching there counts.
    injector->touchBegan(0, Vec2(250, 173));
    injector->touchEnded(0, Vec2(250, 173));
    EXPECT_EQ(catchAllBegan, 1);
    EXPECT_EQ(slider->getPercent(), 55);
    slider->setEnabled(false);
    injector->touchBegan(0, Vec2(150, 160));
    injector->touchEnded(0, Vec2(150, 160));
    EXPECT_EQ(catchAllBegan, 2);
    EXPECT_EQ(slider->getPercent(), 55);
    EXPECT_EQ(seen, std::vector<int>{55});
}

} // namespace
} // namespace uitest
