// A widget, control or scroll view taken off the screen while a finger holds it (a dialog
// closed from a timer, a page swapped mid-touch) never hears that touch end, and must take
// touches again when it comes back. One only moved to another parent keeps its touch.
// (The stale touch is noticed when the next one begins.)
#include "UiTestSupport.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "ui/ControlButton.h"
#include "ui/ControlSlider.h"
#include "ui/ExtScrollView.h"
#include "ui/UIButton.h"

namespace uitest {
namespace {

// Interrupts a held touch by detaching the node, then checks that the next touch is handled from a
// clean start. The shared helper begins a touch, removes the node, ends the touch while the node
// is off the scene, and adds it back. Each such test then makes a fresh gesture and checks its
// events or values and that no pressed state is left over. One test instead changes the parent in
// the middle of a touch and expects the gesture to carry on.
class ReentryTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        solidFrame("re_btn.png", 100, 40);
    }

    // Holds a touch on `node`, takes it off the scene and puts it back.
    void holdThenRemoveAndReadd(Node* node, const Vec2& at) {
        // The held finger has its own id, 7, so it stays distinct from the gestures with id 0 that
        // follow in some tests.
        injector->touchBegan(7, at);
        // Keeps the node alive while it has no parent. Without it, removal could destroy the node
        // before it is added back.
        node->retain();
        node->removeFromParentAndCleanup(false);
        // The order matters: the end must arrive while the node is detached, so that the node is
        // left with a touch it never saw finish.
        injector->touchEnded(7, at);
        scene->addChild(node);
        node->release();
    }
};

TEST_F(ReentryTest, ButtonTakesTouchesAgainAfterComingBack) {
    auto* button = ui::Button::create("re_btn.png", "", "", ui::TextureResType::PLIST);
    button->setPosition(Vec2(240, 160));
    std::vector<int> events;
    button->addTouchEventListener(
        [&](Ref*, ui::Widget::TouchEventType t) { events.push_back(static_cast<int>(t)); });
    scene->addChild(button);
    holdThenRemoveAndReadd(button, Vec2(240, 160));
    // Drops what the interrupted touch reported, so the list below holds the new tap alone.
    events.clear();
    tap(Vec2(240, 160));
    // 0 is began and 2 is ended; a tap has no move, so 1 is absent.
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ReentryTest, ButtonMovedToAnotherParentMidTouchKeepsItsTouch) {
    auto* button = ui::Button::create("re_btn.png", "", "", ui::TextureResType::PLIST);
    button->setPosition(Vec2(240, 160));
    Node* first = Node::create();
    Node* second = Node::create();
    scene->addChild(first);
    scene->addChild(second);
    first->addChild(button);
    std::vector<int> events;
    button->addTouchEventListener([&](Ref*, ui::Widget::TouchEventType t) {
        events.push_back(static_cast<int>(t));
        // The parent changes from inside the button's own began callback, while that touch is
        // still being dispatched. The retain keeps the button alive until its new parent holds it.
        if (t == ui::Widget::TouchEventType::BEGAN) {
            button->retain();
            button->removeFromParentAndCleanup(false);
            second->addChild(button);
            button->release();
        }
    });
    injector->touchBegan(0, Vec2(240, 160));
    injector->touchMoved(0, Vec2(245, 162));
    injector->touchEnded(0, Vec2(245, 162));
    EXPECT_EQ(button->getParent(), second);
    // The move and the end still reach the button under its new parent, so the gesture is
    // complete.
    EXPECT_EQ(events, (std::vector<int>{0, 1, 2}));
}

TEST_F(ReentryTest, ControlTakesTouchesAgainAfterComingBack) {
    auto* bg = Scale9Sprite::createWithSpriteFrameName("re_btn.png");
    auto* button = extension::ControlButton::create(Label::create("", "Arial", 12), bg, false);
    button->setPreferredSize(Size(100, 40));
    button->setPosition(Vec2(240, 160));
    std::vector<int> events;
    button->addTargetWithActionForControlEvents(
        scene, [&](Ref*, extension::Control::EventType e) { events.push_back(static_cast<int>(e)); }, 0x1ff);
    scene->addChild(button);
    holdThenRemoveAndReadd(button, Vec2(240, 160));
    events.clear();
    tap(Vec2(240, 160));
    EXPECT_EQ(events, (std::vector<int>{1, 32}));
    EXPECT_FALSE(button->isHighlighted());
    // Neither the highlight nor the pushed flag may survive from the interrupted touch.
    EXPECT_FALSE(button->isPushed());
}

TEST_F(ReentryTest, SliderTakesTouchesAgainAfterComingBack) {
    auto* slider = extension::ControlSlider::create(Sprite::createPlaceholder("track", Size(200, 20)),
                                                    Sprite::createPlaceholder("progress", Size(200, 20)),
                                                    Sprite::createPlaceholder("thumb", Size(24, 24)));
    slider->setPosition(Vec2(240, 160)); // track x 140..340
    scene->addChild(slider);
    holdThenRemoveAndReadd(slider, Vec2(240, 160));
    // The interrupted touch was at the middle of the track. This one is at (190 - 140) / 200, so a
    // value of 0.25 shows that the new touch moved the thumb.
    injector->touchBegan(0, Vec2(190, 160));
    EXPECT_NEAR(slider->getValue(), 0.25f, 1e-5);
    injector->touchEnded(0, Vec2(190, 160));
    EXPECT_FALSE(slider->isSelected());
    EXPECT_EQ(slider->getThumbSprite()->getColor(), Color3B::WHITE);
}

TEST_F(ReentryTest, ScrollViewDragsAgainAfterComingBack) {
    auto* view = extension::ScrollView::create(Size(200, 100));
    view->setContentSize(Size(200, 500));
    view->setDirection(extension::ScrollView::Direction::VERTICAL);
    view->setPosition(Vec2(100, 100)); // spans x 100..300, y 100..200
    // The content is 400 taller than the view. Starting at the minimum offset leaves room for the
    // upward drag below.
    view->setContentOffset(view->minContainerOffset());
    scene->addChild(view);
    holdThenRemoveAndReadd(view, Vec2(200, 150));
    // Read after the interruption, so the check measures the new drag alone.
    const Vec2 start = view->getContentOffset();
    injector->touchBegan(0, Vec2(200, 120));
    injector->touchMoved(0, Vec2(200, 130)); // arms the drag
    injector->touchMoved(0, Vec2(200, 160));
    // The first move of 10 arms the drag without scrolling. The content then follows the second
    // move, from y 130 to 160, which gives 30 and not 40.
    EXPECT_EQ(view->getContentOffset(), start + Vec2(0, 30));
    // Exactly one held touch means the interrupted one was dropped when this one began. Had it
    // stayed, there would be two.
    EXPECT_EQ(view->getHeldTouches().size(), 1u);
    injector->touchEnded(0, Vec2(200, 160));
    EXPECT_TRUE(view->getHeldTouches().empty());
}

} // namespace
} // namespace uitest
