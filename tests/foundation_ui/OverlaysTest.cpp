// Toast, busy guard, alert box and the fade scene change, driven through the real dispatcher and
// the manual clock.
#include <gtest/gtest.h>

#include "ToolkitTestSupport.h"
#include "foundation/ui/CusAlertBox.h"
#include "foundation/ui/CusTransitionFade.h"
#include "foundation/ui/RQScrollLabel.h"
#include "scene/Layer.h"
#include "scene/Transition.h"
#include "ui/ControlButton.h"
#include "ui/Menu.h"

using namespace toolkittest;

namespace {
// Drives the toast, the busy guard, the alert box, the scroll label and the fade scene change with
// simulated touches and a manual clock. Most tests create an overlay, step time with frames() or
// touch the screen with tap(), and then inspect the scene tree. A catch-all listener counts the
// touches that get past an overlay, and a recorder collects the sounds played. Frames are 1/60 s,
// so waits are chosen a little past the moment they check. Small helpers find overlays by type,
// since toasts, guards and fade covers add themselves to the running scene.
int countToasts(Node* root) {
    int n = 0;
    for (Node* child : root->getChildren())
        n += dynamic_cast<ToastView*>(child) ? 1 : 0;
    return n;
}
} // namespace

TEST_F(ToolkitTest, ToastCreatedTwiceInOneFrameLeavesOnlyTheSecondOnScreen) {
    ToastView* first = ToastView::createText("first", 2.0f);
    ToastView* second = ToastView::createText("second", 2.0f);
    ASSERT_NE(first, second);
    // No frame has run yet, so the first toast must leave the scene at the moment the second is
    // created.
    EXPECT_EQ(countToasts(scene), 1);
    EXPECT_EQ(second->getParent(), scene);
    // The first toast goes at the frame's pool drain; it must not forget its successor.
    frames(1);
    EXPECT_EQ(ToastView::current(), second);
    // A third one still replaces the second: the pointer was not cleared by the first's end.
    ToastView::createText("third", 2.0f);
    frames(1);
    EXPECT_EQ(countToasts(scene), 1);
}

TEST_F(ToolkitTest, ToastSitsAtTheBottomCentreAndGoesAfterItsTime) {
    ToastView* toast = ToastView::createText("hello", 1.0f);
    ASSERT_NE(toast, nullptr);
    // Half of the 960 wide view.
    EXPECT_FLOAT_EQ(toast->getPositionX(), 480.0f);
    // Plate = text + (40, 30): "hello" at size 24 measures 5 x 12 by 30 with the fixed measurer.
    // The toast is centred 30 above the bottom edge.
    EXPECT_EQ(toast->getContentSize(), Size(5 * 12 + 40, 30 + 30));
    // The position is the plate's centre: with a height of 60 it lies at y = 60, which leaves 30
    // free below the plate.
    EXPECT_FLOAT_EQ(toast->getPositionY(), toast->getContentSize().height / 2 + 30.0f);
    // About 0.5 s of the toast's 1 s. The 40 frames further down bring the total to about 1.17 s,
    // past its end.
    frames(30);
    EXPECT_EQ(countToasts(scene), 1);
    frames(40);
    EXPECT_EQ(countToasts(scene), 0);
    EXPECT_EQ(ToastView::current(), nullptr);
}

TEST_F(ToolkitTest, ToastWithEmptyTextShowsNothing) {
    ToastView* toast = ToastView::createText("", 1.0f);
    // The caller still gets an object and not null, but it has no parent and no content.
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getParent(), nullptr);
    EXPECT_TRUE(toast->getChildren().empty());
}

TEST_F(ToolkitTest, BusyGuardSwallowsTouchesUntilUnloaded) {
    installCatchAll();
    tap(Vec2(100, 100));
    EXPECT_EQ(catchAllBegan, 1);

    // Loading twice must neither stack two guards nor count the calls: one guard is found below,
    // and a single unload frees the touches.
    StuckView::getInstance()->load(true);
    StuckView::getInstance()->load(false);
    int guards = 0;
    for (Node* child : scene->getChildren())
        guards += dynamic_cast<StuckView*>(child) ? 1 : 0;
    EXPECT_EQ(guards, 1);
    tap(Vec2(100, 100));
    // Taps near opposite corners show that the guard covers the screen and not just one spot.
    tap(Vec2(900, 600));
    EXPECT_EQ(catchAllBegan, 1);

    StuckView::getInstance()->unload();
    tap(Vec2(100, 100));
    EXPECT_EQ(catchAllBegan, 2);
}

namespace {
// Records each call and whether the box was still in the tree at that moment, which cannot be seen
// afterwards because the box closes itself.
struct Receiver : CusAlertBoxProtocol {
    void alertBoxEventsCallBack(CusAlertBox* box, int index, const char* text) override {
        events.push_back("receiver " + std::to_string(index) + " " + text);
        stillOnParent = box->getParent() != nullptr;
    }
    std::vector<std::string> events;
    bool stillOnParent = false;
};
} // namespace

TEST_F(ToolkitTest, AlertBoxReportsPressedIndexToReceiverThenCallbackThenCloses) {
    solidFrame("alertBg.png", 480, 320);
    solidFrame("alertBtn.png", 120, 50);
    // The button labels are a variable argument list, and the null ends it.
    CusAlertBox* box = CusAlertBox::create("Title", "Message", "Yes", "No", nullptr);
    ASSERT_NE(box, nullptr);
    box->setPosition(480, 320);
    scene->addChild(box);
    Receiver receiver;
    box->setDelegate(&receiver);
    bool callbackSawReceiver = false;
    int callbackIndex = -1;
    box->setCallback([&](CusAlertBox*, int index, const std::string text) {
        // The receiver has logged exactly one event by now only if it was called before this
        // callback.
        callbackSawReceiver = receiver.events.size() == 1;
        callbackIndex = index;
        EXPECT_TRUE(text.empty());
    });
    ASSERT_EQ(box->getMenu()->getChildrenCount(), 2u);
    Node* second = box->getMenu()->getChildren()[1];
    // Box lower-left corner is (240, 160) on screen.
    const Vec2 at = box->convertToWorldSpace(second->getPosition());
    tap(at);
    ASSERT_EQ(receiver.events.size(), 1u);
    // The trailing space is the receiver's separator, with the empty text after it.
    EXPECT_EQ(receiver.events[0], "receiver 1 ");
    EXPECT_TRUE(receiver.stillOnParent);
    EXPECT_TRUE(callbackSawReceiver);
    EXPECT_EQ(callbackIndex, 1);
    EXPECT_EQ(recorder.sounds, std::vector<std::string>{"button"});
    // Read before another frames() call, since the box has left its parent and the pool drain may
    // free it.
    EXPECT_EQ(box->getParent(), nullptr);
}

TEST_F(ToolkitTest, AlertBoxButtonRowIsCentredWithGapsOf32) {
    solidFrame("alertBg.png", 480, 320);
    solidFrame("alertBtn.png", 120, 50);
    struct Case {
        std::vector<std::string> labels;
        std::vector<float> centres;
    };
    // Neighbouring centres are one button plus one gap apart, 120 + 32 = 152, and the row is
    // centred on 240, half the plate's width. Two buttons therefore sit 76 to each side, three at
    // 152 to each side and in the middle.
    const std::vector<Case> cases = {
        {{"OK"}, {240}},
        {{"A", "B"}, {240 - 76, 240 + 76}},
        {{"A", "B", "C"}, {240 - 152, 240, 240 + 152}},
    };
    for (const Case& c : cases) {
        CusAlertBox* box = CusAlertBox::createWithLabels("t", "m", c.labels);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->getMenu()->getChildrenCount(), c.centres.size());
        for (std::size_t i = 0; i < c.centres.size(); ++i) {
            Node* item = box->getMenu()->getChildren()[i];
            EXPECT_FLOAT_EQ(item->getPositionX(), c.centres[i]) << c.labels.size() << " buttons, #" << i;
            EXPECT_FLOAT_EQ(item->getPositionY(), 55.0f);
            // Tags count from 0 in the order of the labels.
            EXPECT_EQ(item->getTag(), int(i));
        }
    }
}

TEST_F(ToolkitTest, AlertBoxWidensOnlyTheButtonWhoseLabelIsTooLong) {
    solidFrame("alertBg.png", 480, 320);
    solidFrame("alertBtn.png", 120, 50);
    // Fixed measurer: 13 px per ASCII character at size 26; 20 characters = 260 > 120 - 30.
    CusAlertBox* box = CusAlertBox::create("t", "m", "OK", "a label that is long", nullptr);
    ASSERT_NE(box, nullptr);
    Node* first = box->getMenu()->getChildren()[0];
    Node* second = box->getMenu()->getChildren()[1];
    EXPECT_FLOAT_EQ(first->getContentSize().width, 120.0f);
    // A widened button is its label plus 30. "OK" needs 26 + 30 = 56 and so keeps the frame's 120.
    EXPECT_FLOAT_EQ(second->getContentSize().width, 30.0f + 260.0f);
    // The row is still centred as if both had the first's width.
    EXPECT_FLOAT_EQ(first->getPositionX(), 240.0f - 76.0f);
    // The step to the next centre is the gap plus that button's own full width: 164 + 32 + 290 =
    // 486. With equal widths this is the 152 of the plain row.
    EXPECT_FLOAT_EQ(second->getPositionX(), first->getPositionX() + 32.0f + 290.0f);
}

TEST_F(ToolkitTest, AlertBoxSwallowsTouchesBelowIt) {
    solidFrame("alertBg.png", 480, 320);
    installCatchAll();
    CusAlertBox* box = CusAlertBox::create("t", "m", nullptr);
    ASSERT_NE(box, nullptr);
    // Without buttons nothing in the box can react to the tap, so it is the box itself that must
    // stop it.
    EXPECT_EQ(box->getMenu()->getChildrenCount(), 0u);
    scene->addChild(box);
    tap(Vec2(10, 10));
    EXPECT_EQ(catchAllBegan, 0);
}

TEST_F(ToolkitTest, ScrollLabelOpensAtTheTopOfALongText) {
    RQScrollLabel* shortBox =
        RQScrollLabel::create("one line", "Helvetica", 22, TextHAlignment::CENTER, Size(401, 108));
    ASSERT_NE(shortBox, nullptr);
    // A text shorter than the view still gets content of the view's full size.
    EXPECT_EQ(shortBox->getScrollView()->getContentSize(), Size(401, 108));
    std::string longText;
    for (int i = 0; i < 12; ++i)
        longText += "line\n";
    RQScrollLabel* longBox =
        RQScrollLabel::create(longText, "Helvetica", 22, TextHAlignment::LEFT, Size(401, 108));
    ASSERT_NE(longBox, nullptr);
    const float h = longBox->getLabel()->getContentSize().height;
    // The offset checks below mean something only when the text is higher than the view.
    ASSERT_GT(h, 108.0f);
    EXPECT_FLOAT_EQ(longBox->getScrollView()->getContentSize().height, h);
    // Offset 0 would show the lower end of the content. With a text 300 high the offset is 108 -
    // 300 = -192, which brings its top to the top of the view.
    EXPECT_FLOAT_EQ(longBox->getScrollView()->getContentOffset().y, 108.0f - h);
    EXPECT_FLOAT_EQ(longBox->getLabel()->getPositionY(), h);
    EXPECT_EQ(longBox->getAnchorPoint(), Vec2(0, 1));
}

namespace {
// Returns -1 when there is no cover, or a cover without its layer. A real opacity is never
// negative, so the two cannot be confused.
float coverOpacity(Node* root) {
    for (Node* child : root->getChildren())
        if (auto* t = dynamic_cast<CusTransitionFade*>(child))
            return t->getCoverLayer() ? float(t->getCoverLayer()->getOpacity()) : -1.0f;
    return -1.0f;
}
} // namespace

TEST_F(ToolkitTest, FadeChangeCoversBuildsAtMidpointAndEndsOnTheNewScene) {
    installCatchAll();
    Scene* next = nullptr;
    int built = 0;
    auto* change = CusTransitionFade::create(
        0.5f,
        [&]() {
            ++built;
            next = Scene::create();
            return next;
        },
        Color3B(0, 0, 0), kTransSceneReplace);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getParent(), scene);
    EXPECT_EQ(change->getLocalZOrder(), 10);
    frames(15); // 0.25 s: half covered, touches blocked, factory not yet run
    // Halfway through 0.5 s the opacity is near 255 / 2 = 127; the range leaves room for a frame
    // more or less.
    EXPECT_GT(coverOpacity(scene), 100.0f);
    EXPECT_LT(coverOpacity(scene), 150.0f);
    EXPECT_EQ(built, 0);
    tap(Vec2(100, 100));
    EXPECT_EQ(catchAllBegan, 0);
    frames(16); // past 0.5 s: fully covered, next scene built once
    EXPECT_EQ(built, 1);
    frames(2);
    // At the midpoint the cover hands over to a transition scene, which uncovers the new scene
    // during the second half.
    EXPECT_NE(dynamic_cast<TransitionScene*>(director->getRunningScene()), nullptr);
    frames(35); // past 1.0 s
    EXPECT_EQ(director->getRunningScene(), next);
    // Replace mode leaves no trace of the old scene on the stack.
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(built, 1);
}

TEST_F(ToolkitTest, FadeChangeInPushModeKeepsTheOldSceneWithoutItsCover) {
    // Keeps the old scene alive for the checks, whatever the change does with it.
    RefPtr<Scene> old(scene);
    CusTransitionFade::create(
        0.2f, []() { return Scene::create(); }, Color3B(255, 255, 255), kTransScenePush);
    // About 0.67 s, enough for covering and uncovering at 0.2 s each.
    frames(40);
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_EQ(director->getSceneStack()[0], old.get());
    EXPECT_EQ(coverOpacity(old.get()), -1.0f);
    // The -1 above could also come from a cover that has lost its layer, so this loop checks that
    // no cover node is left at all.
    for (Node* child : old->getChildren())
        EXPECT_EQ(dynamic_cast<CusTransitionFade*>(child), nullptr);
}

TEST_F(ToolkitTest, FreeDurationFadeWithZeroEnterStartsFullyCovered) {
    Scene* next = Scene::create();
    auto* t = FadeTransitionFreeDuration::create(0.4f, next, Color3B(255, 0, 0));
    ASSERT_NE(t, nullptr);
    // Set before the scene is handed to the director, because the transition starts with the
    // durations it has then.
    t->setEnterDuration(0);
    director->replaceScene(t);
    frames(2);
    auto* layer = dynamic_cast<LayerColor*>(t->getChildByTag(TransitionFade::kSceneFade));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getColor(), Color3B(255, 0, 0));
    EXPECT_GT(layer->getOpacity(), 240);
    EXPECT_TRUE(next->isVisible());
    frames(12); // 0.23 s of the 0.4 s fade-out
    // Some 0.23 s into 0.4 s the opacity is near 255 x (1 - 0.23 / 0.4) = 108, well under the
    // limit.
    EXPECT_LT(layer->getOpacity(), 160);
    frames(20);
    EXPECT_EQ(director->getRunningScene(), next);
}
