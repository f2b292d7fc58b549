// The toolkit's less used operations: pausing and restarting the typewriter, re-aligning an alert box's message, the small self-removing
// alert label, turning a node along its path, editing a rich text's element list, the page dots
// left alone by an unchanged total, and the scene-factory table.
#include <gtest/gtest.h>

#include <cmath>

#include "ToolkitTestSupport.h"
#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "foundation/ui/CusAlertBox.h"
#include "foundation/ui/GameViewController.h"
#include "foundation/ui/HSLModelAction.h"
#include "foundation/ui/PageNumNode.h"
#include "foundation/ui/RQScrollLabel.h"
#include "foundation/ui/SubLabel.h"
#include "foundation/ui/vnRichText.h"
#include "render/Label.h"
#include "render/Sprite.h"

using namespace toolkittest;

namespace {
// Exercises operations that change a component after it was built and checks what is replaced,
// kept or released. Most tests create an object, hold on to a part of it, apply the operation,
// then compare parents, positions and reference counts. Timed behaviour is stepped through the
// director or by calling the action directly, so no test waits for real time. The plain nodes of a
// given size made here serve as rich text content whose layout can be added up by hand.
Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}
} // namespace

TEST_F(ToolkitTest, AlertBoxTextAlignmentRebuildsTheMessageOnTheBoxItself) {
    // Both pictures get fixed sizes before the box is created; the message's x of 240 below is
    // half of this 480 width.
    solidFrame("alertBg.png", 480, 320);
    solidFrame("alertBtn.png", 120, 50);
    CusAlertBox* alert = CusAlertBox::create("Title", "A message", "OK", nullptr);
    ASSERT_NE(alert, nullptr);
    // Keeps the replaced message box alive, so its lost parent can be checked and the new box
    // cannot turn up at the same address.
    RefPtr<RQScrollLabel> old(alert->getMessageBox());
    ASSERT_NE(old.get(), nullptr);
    EXPECT_EQ(old->getParent(), alert->getContentNode());

    alert->setTextAlignment(TextHAlignment::LEFT);
    RQScrollLabel* now = alert->getMessageBox();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old.get());
    EXPECT_EQ(old->getParent(), nullptr);
    // The rebuilt message hangs on the alert, not on the content node that held the first one, so
    // code that walks the content node will not find it.
    EXPECT_EQ(now->getParent(), alert);
    EXPECT_EQ(now->getPosition(), Vec2(240, 230));
    EXPECT_EQ(now->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_EQ(now->getContentSize(), Size(401, 108));
    ASSERT_NE(now->getLabel(), nullptr);
    EXPECT_EQ(now->getLabel()->getString(), "A message");
    EXPECT_EQ(now->getLabel()->getHorizontalAlignment(), TextHAlignment::LEFT);
    EXPECT_EQ(now->getLabel()->getTextColor(), Color4B(255, 233, 198, 255));
}

TEST_F(ToolkitTest, AlertLabelSizesToItsTextAndRemovesItself) {
    // The label removes itself from the scene, so the test needs its own reference to look at it
    // afterwards.
    RefPtr<CusAlertLabel> label(CusAlertLabel::createWithStr("abcd"));
    ASSERT_NE(label.get(), nullptr);
    const Size text = label->getLabel()->getContentSize();
    ASSERT_GT(text.width, 0);
    // The box is 100 wider than the text and twice as high, and the text sits in its middle: half
    // the width across and one text height up.
    EXPECT_EQ(label->getContentSize(), Size(text.width + 100, 2 * text.height));
    EXPECT_EQ(label->getLabel()->getPosition(), Vec2((text.width + 100) / 2, text.height));

    scene->addChild(label.get());
    label->showWithAnimate(nullptr); // nothing to run: it stays
    frames(3, 1.0f);
    EXPECT_EQ(label->getParent(), scene);
    // The wait totals 0.5 + 2 = 2.5 seconds. The 2.0 tick is still short of that and the 1.0 tick
    // passes it; the small tick after it gives the removal one more frame.
    label->showWithAnimate(DelayTime::create(0.5f)); // the action, then 2 s, then gone
    frames(1);
    director->tick(2.0f);
    EXPECT_EQ(label->getParent(), scene);
    director->tick(1.0f);
    director->tick(0.1f);
    EXPECT_EQ(label->getParent(), nullptr);

    RefPtr<CusAlertLabel> other(CusAlertLabel::createWithStr("x"));
    ASSERT_NE(other.get(), nullptr);
    scene->addChild(other.get());
    // With no action to play, hiding removes the label at once, unlike showing, which leaves it in
    // place.
    other->hideWithAnimate(nullptr);
    EXPECT_EQ(other->getParent(), nullptr);
}

TEST_F(ToolkitTest, RotateWithTurnsTheNodeAlongItsMotionAndStopsTheInnerAction) {
    struct Case {
        Vec2 delta;
        float offset;
        float rotation;
    };
    // Rotation runs clockwise while the motion's angle runs counter-clockwise, so moving straight
    // up gives -90 and down to the right gives 45. The offset is added last: moving left gives
    // -180 + 10 = -170.
    for (const Case& c : {Case{Vec2(100, 0), 0, 0}, Case{Vec2(0, 100), 0, -90}, Case{Vec2(-100, 0), 10, -170},
                          Case{Vec2(50, -50), 0, 45}}) {
        Node* node = Node::create();
        node->setPosition(100, 100);
        scene->addChild(node);
        MoveBy* inner = MoveBy::create(1.0f, c.delta);
        RotateWithAction* turn = RotateWithAction::create(inner, c.offset);
        ASSERT_NE(turn, nullptr);
        EXPECT_FLOAT_EQ(turn->getDuration(), 1.0f);
        // The action is driven by hand, without the node running it; an update of 0.5 puts the
        // node halfway along the move.
        turn->startWithTarget(node);
        turn->update(0.5f);
        EXPECT_EQ(node->getPosition(), Vec2(100, 100) + c.delta * 0.5f);
        // Folds the difference into -180 to 180, so that equal directions such as 190 and -170
        // count as the same.
        EXPECT_NEAR(std::remainder(node->getRotation() - c.rotation, 360.0f), 0.0f, 0.01f) << c.delta.x;
        turn->stop();
        EXPECT_EQ(inner->getTarget(), nullptr);
    }

    // The extra reference keeps the first move alive after it is replaced, so the drop of one in
    // its count can be read.
    RefPtr<MoveBy> replaced(MoveBy::create(2.0f, Vec2(1, 1)));
    RotateWithAction* turn = RotateWithAction::create(replaced.get(), 0);
    const unsigned before = replaced->getReferenceCount();
    turn->SetInnerAction(MoveBy::create(3.0f, Vec2(1, 0)));
    EXPECT_EQ(replaced->getReferenceCount(), before - 1);
    EXPECT_EQ(RotateWithAction::create(nullptr, 0), nullptr);
}

TEST_F(ToolkitTest, RichTextElementListCanBeEditedAndSpacesItsLines) {
    vnRichText* text = vnRichText::create(vnRichText::LEFT);
    text->setContentSize(Size(300, 10));
    Node* a = box(40, 20);
    Node* b = box(60, 20);
    RefPtr<vnRichElementCustomNode> first(vnRichElementCustomNode::create(0, Color3B(), 255, a));
    text->pushBackElement(first.get());
    text->pushBackElement(vnRichElementCustomNode::create(0, Color3B(), 255, b));
    // Inserting at index 1 puts the break between the two boxes, giving one box per line.
    text->insertElement(vnRichElementNewLine::create(0, Color3B(), 255), 1);
    text->setVerticalSpace(5);
    text->formatText();
    // Two lines of 20, each followed by the space of 5.
    EXPECT_EQ(a->getPosition(), Vec2(0, 15));
    // Each line steps down by 20 + 5 from the content height of 40: the first lands at 15, the
    // second at -10.
    EXPECT_EQ(b->getPosition(), Vec2(0, -10));
    EXPECT_EQ(text->getContentSize(), Size(60, 40));

    // Counted while the list still holds the element, so removal must lower it by one.
    const unsigned held = first->getReferenceCount();
    text->removeElement(first.get());
    EXPECT_EQ(first->getReferenceCount(), held - 1);
    EXPECT_TRUE(text->isLayoutDirty());
    // Removing the element just marks the layout dirty; it is this call that takes its node out of
    // the text.
    text->formatText();
    EXPECT_EQ(a->getParent(), nullptr);
    text->removeElement(0); // the line break: b is alone on the first line
    // An index past the end and an element already removed are both ignored, leaving the one
    // element for b.
    text->removeElement(7); // no such element
    text->removeElement(first.get());
    EXPECT_EQ(text->getElementCount(), 1u);
    text->formatText();
    EXPECT_EQ(text->getContentSize(), Size(60, 20));
    EXPECT_EQ(b->getPosition(), Vec2(0, -5));
}

TEST_F(ToolkitTest, PageDotsKeepAnUnchangedTotalAsItIs) {
    solidFrame("dot.png", 20, 20);
    solidFrame("mark.png", 20, 20);
    PageNumNode* dots = PageNumNode::create("dot.png", "mark.png", 3);
    ASSERT_NE(dots, nullptr);
    dots->setSelectPage(1);
    // Comparing this pointer later shows that the dots were left alone and not rebuilt with the
    // same count.
    Sprite* kept = dots->getDot(2);
    dots->setTotal(3);
    EXPECT_EQ(dots->getTotal(), 3);
    EXPECT_EQ(dots->getDot(2), kept);
    EXPECT_EQ(dots->getSelectPage(), 1);
    EXPECT_EQ(dots->getChildrenCount(), 2u); // the container and the marker, no extra dot
    // An empty row keeps its marker but hides it, as there is no dot to place it on.
    dots->setTotal(0);
    EXPECT_EQ(dots->getTotal(), 0);
    EXPECT_FALSE(dots->getMarker()->isVisible());
}

TEST_F(ToolkitTest, SceneFactoryTableGivesTheHeroLineUpWhateverIsAsked) {
    // Start from an empty table, so the check for a missing handler does not depend on what ran
    // before.
    GameViewController::destroyInstance();
    GameViewController* table = GameViewController::getInstance();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->getSceneHandler(kGameSceneMainMenu));
    Scene* lineUp = Scene::create();
    // This handler returns a new scene each time, so getting lineUp for the main menu proves it
    // was not the one used. The world map has no handler of its own at all and still gets lineUp.
    table->setSceneHandler(kGameSceneMainMenu, [] { return Scene::create(); });
    table->setSceneHandler(kGameSceneHeroSelect, [lineUp] { return lineUp; });
    for (GameScene asked : {kGameSceneMainMenu, kGameSceneWorldMap, kGameSceneHeroSelect}) {
        auto handler = table->getSceneHandler(asked);
        ASSERT_TRUE(handler);
        EXPECT_EQ(handler(), lineUp);
    }
    ASSERT_NE(table->getArray(), nullptr);
    EXPECT_EQ(table->getArray()->count(), 0u);
    // Drop the table with its handlers, one of which holds a raw pointer to this test's scene.
    GameViewController::destroyInstance();
}

TEST_F(ToolkitTest, TypewriterPausesResumesAndRestartsFromTheFirstCharacter) {
    auto* label = Label::createWithSystemFont("abc", "Helvetica", 20);
    scene->addChild(label);
    auto* raw = new SubLabel();
    ASSERT_TRUE(raw->init());
    RefPtr<SubLabel> sub(raw);
    // The object starts with one reference from new and RefPtr adds its own; releasing the first
    // leaves sub as the holder.
    raw->release();
    EXPECT_FLOAT_EQ(sub->interval, 0.1f);
    sub->setLabel(label); // takes the label's text
    EXPECT_EQ(sub->getOriginStr(), "abc");
    sub->startShow();
    // Although 0.2 is twice the interval of 0.1, one tick shows one character.
    director->tick(0.2f);
    EXPECT_EQ(label->getString(), "a");
    EXPECT_EQ(sub->getCurStr(), "a");
    sub->pauseShow();
    director->tick(0.2f);
    director->tick(0.2f);
    EXPECT_EQ(label->getString(), "a");
    sub->resumeShow();
    director->tick(0.2f);
    EXPECT_EQ(label->getString(), "ab");
    // Starting again clears the label at once and goes back to the first character, whereas
    // resuming went on from "a" to "ab".
    sub->startShow();
    EXPECT_EQ(label->getString(), "");
    EXPECT_FALSE(sub->isDone());
    director->tick(0.2f);
    EXPECT_EQ(label->getString(), "a");

    struct Width {
        unsigned char lead;
        int bytes;
    };
    // The lead byte gives the length of a UTF-8 character. 0x80 cannot start one and counts as a
    // single byte, so a walk over broken text still moves forward.
    for (const Width& w : {Width{'a', 1}, Width{0x80, 1}, Width{0xC3, 2}, Width{0xE4, 3}, Width{0xF0, 4}})
        EXPECT_EQ(SubLabel::wideOfWord(static_cast<char>(w.lead)), w.bytes) << int(w.lead);
}
