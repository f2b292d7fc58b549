// Extension controls: the control-event sequence of a touch, target-action registration,
// claiming rules, a replacement listener, the push button's looks and the slider.
#include "UiTestSupport.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/ControlButton.h"
#include "ui/ControlSlider.h"

namespace uitest {
namespace {

using extension::Control;
using extension::ControlButton;
using Ev = Control::EventType;

// Sends injected touches to buttons and sliders and checks which control events come out, in what
// order, and how the control looks meanwhile. The fixture registers two background frames and a
// catch-all listener, and its button writes what it reports into events and senders. The tests
// compare those lists with literal bit values, and read catchAllBegan to tell a claimed touch from
// one that passed through. The slider fixture builds on the first and also records the value at
// each change. The lists grow until a test clears them, so the expected contents depend on where
// the clears stand.
constexpr int kAllEvents = 0x1ff;

class ControlTest : public UiTest {
  protected:
    // The frames must be registered before a test builds a button, because the backgrounds are
    // looked up by frame name.
    void SetUp() override {
        UiTest::SetUp();
        solidFrame("bg.png", 40, 20);
        solidFrame("bg_hl.png", 40, 20, Color4B(0, 0, 255, 255));
        installCatchAll();
    }

    // A 120 x 60 push button centred at (240, 160): x 180..300, y 130..190.
    ControlButton* addButton() {
        auto* bg = Scale9Sprite::createWithSpriteFrameName("bg.png");
        // With false as the last argument the button takes the background's own size, 40 x 20
        // here, so the touch area the tests rely on comes from the setPreferredSize call that
        // follows.
        auto* button = ControlButton::create(Label::create("", "Arial", 12), bg, false);
        button->setPreferredSize(Size(120, 60));
        button->setPosition(Vec2(240, 160));
        // The mask has the nine lowest bits set, so it takes in each event value the cases expect,
        // from 1 to 128. A callback gets the single event that happened, not the mask it was
        // registered with.
        button->addTargetWithActionForControlEvents(
            this->scene,
            [this](Ref* sender, Ev e) {
                events.push_back(static_cast<int>(e));
                senders.push_back(sender);
            },
            kAllEvents);
        scene->addChild(button);
        return button;
    }

    std::vector<int> events;
    std::vector<Ref*> senders;
};

// One scripted touch: each step pairs a phase letter (b, m, e or c for began, moved, ended,
// cancelled) with a window position, and events holds the bit values expected in order.
struct SequenceCase {
    const char* label;
    std::vector<std::pair<char, Vec2>> steps;
    std::vector<int> events;
};

TEST_F(ControlTest, EventSequencePerTouch) {
    // The button covers x 180..300 and y 130..190, so in2 is still inside near the top right
    // corner. The point out lies above it, and out2 is outside on both axes.
    const Vec2 in(240, 160), in2(290, 185), out(240, 260), out2(400, 40);
    // A move that crosses the edge sends just the crossing event, not a drag event as well. In
    // "drag out and back" the moves give 2 (still inside), 16 (leaves), 4 (stays outside), 8
    // (returns) and 2 again, between the initial 1 and the final 32.
    const std::vector<SequenceCase> cases = {
        {"tap", {{'b', in}, {'e', in}}, {1, 32}},
        {"moves inside: one drag inside each",
         {{'b', in}, {'m', in2}, {'m', in}, {'m', in2}, {'e', in2}},
         {1, 2, 2, 2, 32}},
        {"drag out and back",
         {{'b', in}, {'m', in2}, {'m', out}, {'m', out2}, {'m', in}, {'m', in2}, {'e', in2}},
         {1, 2, 16, 4, 8, 2, 32}},
        {"release outside", {{'b', in}, {'m', out}, {'e', out}}, {1, 16, 64}},
        {"cancel", {{'b', in}, {'m', in2}, {'c', in2}}, {1, 2, 128}},
    };
    // All cases share one button, so each touch, including the cancelled one, must leave it ready
    // to take the next.
    ControlButton* button = addButton();
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.label);
        events.clear();
        senders.clear();
        play(c.steps);
        EXPECT_EQ(events, c.events);
        for (Ref* s : senders)
            EXPECT_EQ(s, button);
        EXPECT_FALSE(button->isHighlighted());
        // This count is not reset between cases. It stays at zero because the button claims and
        // swallows every one of these touches.
        EXPECT_EQ(catchAllBegan, 0);
    }
}

TEST_F(ControlTest, HighlightTracksDragExitAndEnter) {
    ControlButton* button = addButton();
    injector->touchBegan(0, Vec2(240, 160));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getState(), Control::State::HIGH_LIGHTED);
    // The finger is still down here. y 260 is above the button's top edge at 190, and the next
    // move to y 170 is back inside.
    injector->touchMoved(0, Vec2(240, 260));
    EXPECT_FALSE(button->isHighlighted());
    injector->touchMoved(0, Vec2(240, 170));
    EXPECT_TRUE(button->isHighlighted());
    injector->touchEnded(0, Vec2(240, 170));
    EXPECT_EQ(button->getState(), Control::State::NORMAL);
}

TEST_F(ControlTest, RegistrationsByBitsAndRemoval) {
    auto* button = ControlButton::create(Label::create("", "Arial", 12),
                                         Scale9Sprite::createWithSpriteFrameName("bg.png"));
    button->setPreferredSize(Size(120, 60));
    button->setPosition(Vec2(240, 160));
    scene->addChild(button);
    // The owner is never added to the scene. It serves as the key under which both actions are
    // registered and later removed.
    Node* owner = Node::create();
    std::vector<std::string> calls;
    button->addTargetWithActionForControlEvents(
        owner, [&](Ref*, Ev e) { calls.push_back("up" + std::to_string(int(e))); }, Ev::TOUCH_UP_INSIDE);
    button->addTargetWithActionForControlEvents(
        owner, [&](Ref*, Ev e) { calls.push_back("dn" + std::to_string(int(e))); },
        Ev::TOUCH_DOWN | Ev::TOUCH_UP_INSIDE);
    tap(Vec2(240, 160));
    // For an event that two registrations share, the calls follow the order of registration: "up"
    // was added first, so up32 comes before dn32.
    EXPECT_EQ(calls, (std::vector<std::string>{"dn1", "up32", "dn32"}));
    calls.clear();
    // Removal without an action applies to all of the owner's registrations, but takes away just
    // the given bits. The "up" entry has nothing left, while the "dn" entry keeps TOUCH_DOWN and
    // still answers the next tap with dn1.
    button->removeTargetWithActionForControlEvents(owner, Ev::TOUCH_UP_INSIDE);
    tap(Vec2(240, 160));
    EXPECT_EQ(calls, (std::vector<std::string>{"dn1"}));
    calls.clear();
    // Sending a mask delivers its events one at a time. Nothing is registered for VALUE_CHANGED,
    // so the single call is dn1.
    button->sendActionsForControlEvents(Ev::TOUCH_DOWN | Ev::VALUE_CHANGED);
    EXPECT_EQ(calls, (std::vector<std::string>{"dn1"}));
}

// Two separate methods with separate lists let the test remove one action and see that the other
// still runs. Deriving from Ref is what allows the member pointers to be cast to the base class's
// selector type.
struct MemberTarget : Ref {
    void onEvent(Ref*, Control::EventType e) { seen.push_back(int(e)); }
    void onOther(Ref*, Control::EventType e) { other.push_back(int(e)); }
    std::vector<int> seen, other;
};

TEST_F(ControlTest, MemberActionsCanBeRemovedOneByOne) {
    ControlButton* button = addButton();
    MemberTarget target;
    button->addTargetWithActionForControlEvents(&target, &MemberTarget::onEvent, int(Ev::TOUCH_UP_INSIDE));
    button->addTargetWithActionForControlEvents(&target, &MemberTarget::onOther, int(Ev::TOUCH_UP_INSIDE));
    // Naming the method narrows the removal to that one action, although onOther has the same
    // target and the same event.
    button->removeTargetWithActionForControlEvents(&target, &MemberTarget::onEvent, int(Ev::TOUCH_UP_INSIDE));
    tap(Vec2(240, 160));
    EXPECT_TRUE(target.seen.empty());
    EXPECT_EQ(target.other, std::vector<int>{32});
    // The same through a member pointer cast to the base class.
    button->addTargetWithActionForControlEvents(
        &target, static_cast<Control::Selector>(&MemberTarget::onEvent), Ev::TOUCH_DOWN);
    tap(Vec2(240, 160));
    // One entry shows two things: the new TOUCH_DOWN registration works, and the TOUCH_UP_INSIDE
    // one removed earlier has not come back.
    EXPECT_EQ(target.seen, std::vector<int>{1});
}

TEST_F(ControlTest, DisabledOrHiddenControlsLetTouchesThrough) {
    ControlButton* button = addButton();
    button->setEnabled(false);
    tap(Vec2(240, 160));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(catchAllBegan, 1);
    button->setEnabled(true);
    Node* holder = Node::create();
    scene->addChild(holder);
    // Removing the button from the scene gives up the parent's reference, so this extra one keeps
    // it alive until the holder has taken it.
    button->retain();
    button->removeFromParentAndCleanup(false);
    holder->addChild(button);
    button->release();
    // The button's own visible flag stays on. The touch passes through because an ancestor is
    // hidden.
    holder->setVisible(false);
    tap(Vec2(240, 160));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(catchAllBegan, 2);
    holder->setVisible(true);
    tap(Vec2(240, 160));
    // The events list was never cleared, so exactly one tap was reported over the whole test: the
    // one made while the button was enabled and its holder visible.
    EXPECT_EQ(events, (std::vector<int>{1, 32}));
}

TEST_F(ControlTest, ReplacementListenerForwardsToTheHandlers) {
    ControlButton* button = addButton();
    // The built-in listener has to go first, or the button would handle each touch twice.
    director->getEventDispatcher()->removeEventListener(button->getTouchListener());
    auto* forward = EventListenerTouchOneByOne::create();
    forward->setSwallowTouches(false);
    // The returned bool must be passed on, because the dispatcher sends the later moves and the
    // end just to a listener that claimed the began event.
    forward->onTouchBegan = [button](Touch* t, Event* e) { return button->onTouchBegan(t, e); };
    forward->onTouchMoved = [button](Touch* t, Event* e) { button->onTouchMoved(t, e); };
    forward->onTouchEnded = [button](Touch* t, Event* e) { button->onTouchEnded(t, e); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(forward, button);
    play({{'b', {240, 160}}, {'m', {250, 165}}, {'e', {250, 165}}});
    EXPECT_EQ(events, (std::vector<int>{1, 2, 32}));
    EXPECT_EQ(catchAllBegan, 1); // not swallowed any more
}

TEST_F(ControlTest, PushButtonZoomsWhileHighlighted) {
    ControlButton* button = addButton();
    EXPECT_TRUE(button->getZoomOnTouchDown());
    injector->touchBegan(0, Vec2(240, 160));
    // The zoom is an animation. After two steps of 0.02 the scale is still between 1.0 and 1.1,
    // and after two more it has reached 1.1, so changing the zoom's duration can break these
    // checks.
    frames(2, 0.02f);
    EXPECT_GT(button->getScale(), 1.0f);
    EXPECT_LT(button->getScale(), 1.1f);
    frames(2, 0.02f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
    injector->touchEnded(0, Vec2(240, 160));
    frames(5, 0.02f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
}

TEST_F(ControlTest, PushButtonBackgroundsAndTitlesPerState) {
    ControlButton* button = addButton();
    Scale9Sprite* normal = button->getBackgroundSprite();
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(button->getBackgroundSpriteForState(Control::State::HIGH_LIGHTED), normal); // falls back
    button->setBackgroundSpriteForState(Scale9Sprite::createWithSpriteFrameName("bg_hl.png"),
                                        Control::State::HIGH_LIGHTED);
    button->setTitleForState("Go", Control::State::NORMAL);
    button->setTitleForState("Going", Control::State::HIGH_LIGHTED);
    // No title was set for DISABLED, so the lookup falls back to the one for NORMAL.
    EXPECT_EQ(button->getTitleForState(Control::State::DISABLED), "Go");
    injector->touchBegan(0, Vec2(240, 160));
    EXPECT_NE(button->getBackgroundSprite(), normal);
    EXPECT_TRUE(button->getBackgroundSprite()->isVisible());
    // The normal sprite is hidden during the touch, not discarded: the same pointer is the current
    // background again after the release.
    EXPECT_FALSE(normal->isVisible());
    EXPECT_EQ(button->getCurrentTitle(), "Going");
    injector->touchEnded(0, Vec2(240, 160));
    EXPECT_EQ(button->getBackgroundSprite(), normal);
    EXPECT_EQ(button->getCurrentTitle(), "Go");
    button->setBackgroundOpacity(100);
    EXPECT_EQ(normal->getOpacity(), 100);
}

TEST_F(ControlTest, PushButtonSizeFollowsTitleOrPreferredSize) {
    auto* label = Label::create("A fairly long title", "Arial", 20);
    auto* button = ControlButton::create(label, Scale9Sprite::createWithSpriteFrameName("bg.png"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->doesAdjustBackgroundImage());
    // The expected size is built from the measured label, since text dimensions depend on the
    // font. The margins are 24 on each side and 12 above and below, so a title of 150 x 20 would
    // give a button of 198 x 44.
    const Size title = label->getContentSize();
    EXPECT_FLOAT_EQ(button->getContentSize().width, title.width + 2 * 24);
    EXPECT_FLOAT_EQ(button->getContentSize().height, title.height + 2 * 12);
    // A preferred size takes over from the title and switches the automatic adjustment off.
    button->setPreferredSize(Size(300, 80));
    EXPECT_FALSE(button->doesAdjustBackgroundImage());
    EXPECT_EQ(button->getContentSize(), Size(300, 80));
    auto* plain = ControlButton::create(Label::create("", "Arial", 12),
                                        Scale9Sprite::createWithSpriteFrameName("bg.png"), false);
    EXPECT_EQ(plain->getContentSize(), Size(40, 20));
}

class SliderTest : public ControlTest {
  protected:
    // Track 200 x 20 centred at (240, 160): x 140..340.
    extension::ControlSlider* addSlider() {
        // The track and progress pictures have the same width, so a progress width can be compared
        // directly with a thumb position.
        auto* slider = extension::ControlSlider::create(Sprite::createPlaceholder("track", Size(200, 20)),
                                                        Sprite::createPlaceholder("progress", Size(200, 20)),
                                                        Sprite::createPlaceholder("thumb", Size(24, 24)));
        slider->setPosition(Vec2(240, 160));
        // Registration comes after creation, so values starts with the first change a test makes.
        slider->addTargetWithActionForControlEvents(
            scene,
            [this, slider](Ref*, Ev e) {
                events.push_back(int(e));
                values.push_back(slider->getValue());
            },
            int(Ev::VALUE_CHANGED));
        scene->addChild(slider);
        return slider;
    }
    std::vector<float> values;
};

TEST_F(SliderTest, ValueIsClampedAndShownByThumbAndProgress) {
    auto* slider = addSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->getMaximumValue(), 1.0f);
    slider->setValue(0.25f);
    // The thumb position is measured from the track's left end: 0.25 of 200 is 50.
    EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionX(), 50.0f);
    EXPECT_FLOAT_EQ(slider->getProgressSprite()->getContentSize().width, 50.0f);
    slider->setValue(3.0f);
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
    slider->setValue(-1.0f);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.0f);
    slider->setMaximumValue(10.0f);
    slider->setValue(5.0f);
    // The thumb shows the value's share of the range: 5 of 10 is half of 200, so 100.
    EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionX(), 100.0f);
    // Four setValue calls account for four reports. The fifth comes from setMaximumValue, which
    // reports even though the value stays at 0.
    EXPECT_EQ(values.size(), 5u);
    EXPECT_NE(slider->getBackgroundSprite(), nullptr);
}

TEST_F(SliderTest, TouchMovesTheThumbAndDraggingFollows) {
    auto* slider = addSlider();
    values.clear();
    injector->touchBegan(0, Vec2(190, 160)); // a quarter along the track
    EXPECT_NEAR(slider->getValue(), 0.25f, 1e-5);
    // x 290 is 150 along the track, and 150 / 200 is 0.75. y 200 is well above the track, but a
    // claimed touch keeps steering by x.
    injector->touchMoved(0, Vec2(290, 200)); // drags need not stay on the track
    EXPECT_NEAR(slider->getValue(), 0.75f, 1e-5);
    injector->touchMoved(0, Vec2(500, 160));
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
    injector->touchEnded(0, Vec2(500, 160));
    // One report each for the touch down and the two moves; lifting the finger adds none.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 0.25f, 1e-5);
    EXPECT_EQ(catchAllBegan, 0);
    // y 250 is clear of both track and thumb, so this touch is not claimed and reaches the
    // catch-all.
    tap(Vec2(240, 250));
    EXPECT_EQ(catchAllBegan, 1);
}

} // namespace
} // namespace uitest
