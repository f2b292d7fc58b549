// Typewriter label, table control button, pinch gesture, frame animations and custom actions.
#include <gtest/gtest.h>

#include "ToolkitTestSupport.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "foundation/ui/HSLModelAction.h"
#include "foundation/ui/ScaleGesture.h"
#include "foundation/ui/SubLabel.h"
#include "foundation/ui/TableControlBtn.h"
#include "render/Animation.h"
#include "render/Effects.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/ExtScrollView.h"

using namespace toolkittest;

namespace {
// A typewriter held only by the test (its owner retains it, as the dialogue screen does).
RefPtr<SubLabel> ownedSubLabel() {
    // The new object starts with one reference and the RefPtr takes its own, so the raw reference
    // has to be released before returning. Without that release the typewriter would outlive each
    // test.
    auto* raw = new SubLabel();
    raw->init();
    RefPtr<SubLabel> sub(raw);
    raw->release();
    return sub;
}

// Drives a typewriter over `text` and returns the label's string after each frame that passes
// the interval (0.1 s; frames of 0.11 s).
std::vector<std::string> typeOut(Node* parent, const std::string& text, RefPtr<SubLabel>& sub) {
    auto* label = Label::createWithSystemFont(text, "Helvetica", 20);
    parent->addChild(label);
    // The typewriter is handed out through `sub` because it leaves the label when it finishes. The
    // caller's RefPtr then keeps it alive for the checks on isDone() and getParent().
    sub = ownedSubLabel();
    sub->setLabel(label);
    sub->startShow();
    std::vector<std::string> shown;
    // The cap of 20 frames ends the loop even if the typewriter never reports that it is done; the
    // longest text here needs five. A string is recorded for every frame, so a typewriter that
    // finished one frame late would add a repeated last entry and fail the comparison.
    for (int i = 0; i < 20 && !sub->isDone(); ++i) {
        Director::getInstance()->tick(0.11f);
        shown.push_back(label->getString());
    }
    return shown;
}
} // namespace

TEST_F(ToolkitTest, TypewriterRevealsOneCharacterPerStepIncludingMultiByte) {
    struct Case {
        std::string text;
        std::vector<std::string> steps;
    };
    // Steps are counted in characters, not bytes. The second text has six bytes but two steps,
    // since each lead byte 0xE4 or 0xE5 opens a three-byte UTF-8 sequence. In the third, 0xC3
    // opens a two-byte one, so four bytes give three steps. In the last, 0xE4 announces three
    // bytes but two are left, and those two are shown together as the final step.
    const std::vector<Case> cases = {
        {"abcde", {"a", "ab", "abc", "abcd", "abcde"}},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", {"\xE4\xBD\xA0", "\xE4\xBD\xA0\xE5\xA5\xBD"}},
        {"a\xC3\xA9z", {"a", "a\xC3\xA9", "a\xC3\xA9z"}},
        // A text cut inside its last character still ends (the count is clamped).
        {"ab\xE4\xBD", {"a", "ab", "ab\xE4\xBD"}},
    };
    for (const Case& c : cases) {
        RefPtr<SubLabel> sub;
        EXPECT_EQ(typeOut(scene, c.text, sub), c.steps) << c.text;
        EXPECT_TRUE(sub->isDone());
        // Once done, the typewriter has detached itself from the label. It is still readable here
        // because `sub` holds a reference.
        EXPECT_EQ(sub->getParent(), nullptr);
    }
}

TEST_F(ToolkitTest, TypewriterNeverAddsMoreThanOneCharacterPerFrame) {
    auto* label = Label::createWithSystemFont("xyz", "Helvetica", 20);
    scene->addChild(label);
    RefPtr<SubLabel> owned = ownedSubLabel();
    SubLabel& sub = *owned;
    sub.setLabel(label);
    sub.startShow();
    // startShow() blanks the label at once, so the full text must have been kept by the typewriter
    // beforehand. That is why setLabel() is called while the label still has its text.
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(sub.getParent(), label);
    director->tick(0.05f);
    EXPECT_EQ(label->getString(), "");
    // One second covers ten intervals of 0.1 s, yet a single character appears. A long frame
    // therefore does not make the text jump ahead.
    director->tick(1.0f);
    EXPECT_EQ(label->getString(), "x");
    director->tick(1.0f);
    EXPECT_EQ(label->getString(), "xy");
    // showAll() works without another tick: it restores the whole text, marks the typewriter done
    // and detaches it in the same call.
    sub.showAll();
    EXPECT_TRUE(sub.isDone());
    EXPECT_EQ(label->getString(), "xyz");
    EXPECT_EQ(sub.getParent(), nullptr);
}

TEST_F(ToolkitTest, TypewriterOnEmptyTextEndsAtFirstUpdatePastTheInterval) {
    auto* label = Label::createWithSystemFont("", "Helvetica", 20);
    scene->addChild(label);
    RefPtr<SubLabel> sub = ownedSubLabel();
    sub->setLabel(label);
    // A null original text comes on top of an empty label. The typewriter must treat this as
    // nothing to show and leave the label empty.
    sub->setOriginStr(nullptr);
    sub->startShow();
    // Even with nothing to reveal, startShow() does not end the run. After 0.05 s the typewriter
    // is still attached; the next tick brings the total to 0.15 s, past the 0.1 s interval, and it
    // detaches.
    director->tick(0.05f);
    EXPECT_EQ(sub->getParent(), label);
    director->tick(0.1f);
    EXPECT_EQ(sub->getParent(), nullptr);
    EXPECT_EQ(label->getString(), "");
}

namespace {
// Receives the button's action. It keeps the count and the sender, so a test can tell a missing
// call from a repeated one and check that the button passes itself.
struct TapTarget : Ref {
    void pressed(Ref* sender) {
        ++taps;
        last = sender;
    }
    int taps = 0;
    Ref* last = nullptr;
};
} // namespace

TEST_F(ToolkitTest, TableButtonFiresOnATapButNotAfterADragAndLetsTheTouchThrough) {
    // Listens for touches that get past the button. Its counter shows below that the button reacts
    // to a touch without swallowing it.
    installCatchAll();
    TableControlBtn* btn = TableControlBtn::create();
    ASSERT_NE(btn, nullptr);
    btn->setPreferredSize(Size(100, 60));
    btn->setPosition(200, 200);
    scene->addChild(btn);
    TapTarget target;
    btn->setTargetWithAction(&target, &TapTarget::pressed);
    // The local point (50, 30) is the middle of the 100 x 60 button. Converting it to world space
    // keeps the touch in the middle whatever the anchor point is.
    const Vec2 centre = btn->convertToWorldSpace(Vec2(50, 30));

    tap(centre);
    EXPECT_EQ(target.taps, 1);
    EXPECT_EQ(target.last, btn);
    EXPECT_EQ(catchAllBegan, 1); // not swallowed
    EXPECT_EQ(recorder.sounds, std::vector<std::string>{"button"});

    struct Case {
        int moves;
        bool fires;
    };
    // Five moves still count as a tap and the sixth turns the touch into a drag. The x offset
    // alternates between 0 and 1, so each move differs from the one before while staying well
    // inside the button: the number of moves decides, not the distance.
    for (const Case& c : {Case{5, true}, Case{6, false}}) {
        const int before = target.taps;
        injector->touchBegan(1, centre);
        for (int i = 0; i < c.moves; ++i)
            injector->touchMoved(1, centre + Vec2(float(i % 2), 1));
        injector->touchEnded(1, centre);
        EXPECT_EQ(target.taps - before, c.fires ? 1 : 0) << c.moves << " moves";
        // The button has to be disarmed after either outcome, or the state of one touch would leak
        // into the next.
        EXPECT_FALSE(btn->isArmed());
    }

    // Out (a drag outside follows the exit) and back in does not re-arm.
    const int before = target.taps;
    // The button reaches 50 to the right of its centre, so offsets of 300 and 310 are outside.
    // There are three moves in all, below the limit of six, so it is leaving the button that
    // cancels the tap here and not the move count.
    injector->touchBegan(2, centre);
    injector->touchMoved(2, centre + Vec2(300, 0));
    injector->touchMoved(2, centre + Vec2(310, 0));
    injector->touchMoved(2, centre);
    injector->touchEnded(2, centre);
    EXPECT_EQ(target.taps, before);
}

TEST_F(ToolkitTest, TableButtonOutlinesItsActiveNodeWhilePressed) {
    // The frame must be registered before the sprite is created from its name.
    solidFrame("unit.png", 40, 40);
    TableControlBtn* btn = TableControlBtn::create();
    btn->setPreferredSize(Size(100, 60));
    scene->addChild(btn);
    auto* highlight = Sprite::createWithSpriteFrameName("unit.png");
    btn->addChild(highlight);
    btn->setActiveNode(highlight);
    EXPECT_EQ(btn->getBtnTag(), -1);
    const Vec2 centre = btn->convertToWorldSpace(Vec2(50, 30));
    injector->touchBegan(0, centre);
    ASSERT_NE(highlight->getGLProgram(), nullptr);
    EXPECT_EQ(highlight->getGLProgram()->getName(), "kShaderType_OutlineForJpg");
    injector->touchEnded(0, centre);
    // After release the node may have no program at all or a different one. Both are accepted, as
    // long as the outline is gone.
    EXPECT_TRUE(highlight->getGLProgram() == nullptr ||
                highlight->getGLProgram()->getName() != "kShaderType_OutlineForJpg");
}

namespace {
// Copies the scale inside the callback, because the gesture sets it back to 1 when the touches
// end.
struct Zoomer : Ref {
    void zoom(ScaleGesture* g) { ratios.push_back(g->getScale()); }
    std::vector<float> ratios;
};
} // namespace

TEST_F(ToolkitTest, PinchReportsRatioOfFingerDistances) {
    Zoomer zoomer;
    ScaleGesture* gesture = ScaleGesture::create(&zoomer, &Zoomer::zoom);
    ASSERT_NE(gesture, nullptr);
    scene->addChild(gesture);
    gesture->setEnable(true);

    injector->touchesBegan({1, 2}, {Vec2(400, 300), Vec2(500, 300)});
    injector->touchesMoved({1, 2}, {Vec2(350, 300), Vec2(550, 300)}); // 100 -> 200
    ASSERT_EQ(zoomer.ratios.size(), 1u);
    EXPECT_FLOAT_EQ(zoomer.ratios[0], 2.0f);
    // Each ratio is taken against the previous distance, not the first one. Here 100 / 200 gives
    // 0.5, while measuring from the start of the pinch would give 100 / 100 = 1.
    injector->touchesMoved({1, 2}, {Vec2(400, 300), Vec2(500, 300)}); // 200 -> 100
    ASSERT_EQ(zoomer.ratios.size(), 2u);
    EXPECT_FLOAT_EQ(zoomer.ratios[1], 0.5f);
    injector->touchesEnded({1, 2}, {Vec2(400, 300), Vec2(500, 300)});
    EXPECT_FLOAT_EQ(gesture->getScale(), 1.0f);

    // A third finger is ignored: the first two of the event's list count.
    const std::size_t before = zoomer.ratios.size();
    injector->touchesBegan({5, 6, 7}, {Vec2(100, 300), Vec2(200, 300), Vec2(900, 100)});
    // The first two fingers go from 100 apart to 300 apart, which gives 3. The third finger jumps
    // far away to show that it has no influence.
    injector->touchesMoved({5, 6, 7}, {Vec2(100, 300), Vec2(400, 300), Vec2(10, 600)});
    ASSERT_EQ(zoomer.ratios.size(), before + 1);
    EXPECT_FLOAT_EQ(zoomer.ratios.back(), 3.0f);
    injector->touchesEnded({5, 6, 7}, {Vec2(100, 300), Vec2(400, 300), Vec2(10, 600)});

    // One finger never reports.
    const std::size_t reports = zoomer.ratios.size();
    injector->touchBegan(3, Vec2(100, 100));
    injector->touchMoved(3, Vec2(150, 100));
    injector->touchEnded(3, Vec2(150, 100));
    EXPECT_EQ(zoomer.ratios.size(), reports);
}

TEST_F(ToolkitTest, PinchFromFingersOnOnePointReportsNothingAndDisabledReportsNothing) {
    Zoomer zoomer;
    ScaleGesture* gesture = ScaleGesture::create(&zoomer, &Zoomer::zoom);
    scene->addChild(gesture);
    gesture->setEnable(true);
    // Both fingers start on the same point, so the starting distance is 0 and no ratio can be
    // formed. Moving 40 apart must then report nothing and leave the scale at 1, not divide by
    // zero.
    injector->touchesBegan({1, 2}, {Vec2(400, 300), Vec2(400, 300)});
    injector->touchesMoved({1, 2}, {Vec2(380, 300), Vec2(420, 300)});
    EXPECT_TRUE(zoomer.ratios.empty());
    EXPECT_FLOAT_EQ(gesture->getScale(), 1.0f);
    // Ends the first pinch, so that no fingers are left over when the disabled case begins.
    injector->touchesCancelled({1, 2}, {Vec2(380, 300), Vec2(420, 300)});

    gesture->setEnable(false);
    injector->touchesBegan({4, 5}, {Vec2(400, 300), Vec2(500, 300)});
    injector->touchesMoved({4, 5}, {Vec2(300, 300), Vec2(600, 300)});
    injector->touchesEnded({4, 5}, {Vec2(300, 300), Vec2(600, 300)});
    EXPECT_TRUE(zoomer.ratios.empty());
}

TEST_F(ToolkitTest, FrameAnimationUsesNumberedFramesAndSkipsMissingOnes) {
    EXPECT_EQ(FrameAnimationHelper::frameNames("hit", 3, 6, "png"),
              (std::vector<std::string>{"hit6.png", "hit7.png", "hit8.png"}));
    SpriteFrame* f6 = solidFrame("hit6.png", 8, 8);
    SpriteFrame* f8 = solidFrame("hit8.png", 8, 8);
    // Asks for three frames from number 6, but hit7.png was not registered. The gap is closed and
    // takes no time: two frames of 0.1 s give a duration of 0.2 s, not 0.3 s.
    Animation* anim = FrameAnimationHelper::animation("hit", 3, 0.1f, 6, 0, "png");
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->getFrames().size(), 2u);
    EXPECT_EQ(anim->getFrames()[0]->getSpriteFrame(), f6);
    EXPECT_EQ(anim->getFrames()[1]->getSpriteFrame(), f8);
    EXPECT_EQ(anim->getLoops(), 1u);
    EXPECT_FLOAT_EQ(anim->getDelayPerUnit(), 0.1f);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.2f);
}

TEST_F(ToolkitTest, HslActionInterpolatesTheEffectUniforms) {
    solidFrame("body.png", 8, 8);
    auto* sprite = Sprite::createWithSpriteFrameName("body.png");
    scene->addChild(sprite);
    // Over one second hsl_s runs from 0 to 1 while hsl_h starts and ends at 1. Halfway through,
    // the first must be near 0.5 and the second unchanged, which also shows that the values are
    // not mixed up.
    sprite->runAction(HSLModelAction::create(1.0f, 1, 0, 1, 1, 1, 1));
    // A first short frame starts the action, so the 0.5 s tick lands near its middle. The
    // tolerance of 0.02 leaves room for that frame.
    frames(1);
    director->tick(0.5f);
    ASSERT_NE(sprite->getGLProgramState(), nullptr);
    EXPECT_EQ(sprite->getGLProgram()->getName(), "kShader_HSLModel");
    EXPECT_NEAR(sprite->getGLProgramState()->uniformFloat("hsl_s", -1), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(sprite->getGLProgramState()->uniformFloat("hsl_h", -1), 1.0f);
}

TEST_F(ToolkitTest, CircleMoveTurnsAndWidensAroundItsCentre) {
    auto* node = Node::create();
    node->setPosition(110, 100);
    scene->addChild(node);
    // The node starts 10 to the right of the centre (100, 100). A turn of 90 degrees moves that
    // offset straight up, and the radius grows from 10 to 20 on the way, so the node ends at (100,
    // 120).
    node->runAction(CircleMoveAction::create(1.0f, Vec2(100, 100), 90, 1));
    frames(1);
    director->tick(1.0f);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 0.01f);
    EXPECT_NEAR(node->getPositionY(), 120.0f, 0.01f);
}
