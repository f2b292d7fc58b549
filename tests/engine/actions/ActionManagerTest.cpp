// The action manager: ordering, safety of changes made from callbacks, pausing, tags.
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "sched/Scheduler.h"

namespace actions_test {
namespace {

// Drives the action manager step by step and checks what it does when actions finish, remove nodes
// or change the action lists while a pass is under way. Most tests take nodes from the fixture,
// put actions on them and call step(), which updates the manager directly; one test goes through
// director ticks to include time scale and timers. The first step after an action starts counts as
// zero elapsed time, so the frame counts below are one higher than the plain arithmetic suggests.
// Nodes made with create() also stay alive through the fixture's pool, which is why tests can
// still read them after they leave their parent.
TEST_F(ActionsTest, RemoveSelfThenCallFuncRunInTheSameStep) {
    RecordingNode* hero = runningNode();
    bool ended = false;
    bool parentGoneWhenCalled = false;
    // The callback samples the parent itself, because a check after the step could not tell
    // whether the removal came before or after the call.
    hero->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] {
                                         ended = true;
                                         parentGoneWhenCalled = hero->getParent() == nullptr;
                                     }),
                                     nullptr));

    step(1.0f / 60.0f, 6); // first step plus 5 frames: 0.083 s, still waiting
    EXPECT_FALSE(ended);
    EXPECT_EQ(hero->getParent(), root);

    // The seventh step brings the elapsed time to 6/60 = 0.1 s. The delay ends, and both instant
    // actions behind it run within this same update instead of taking one frame each.
    step(1.0f / 60.0f);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(parentGoneWhenCalled);
    EXPECT_EQ(hero->removeCalls, 1); // through the virtual removal
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(hero), 0u);
}

// The parent holds the only reference: RemoveSelf drops it in the middle of the step, yet the
// CallFunc after it still runs on a live node, and the node dies once the step is over.
class DyingNode : public Node {
  public:
    explicit DyingNode(bool* destroyed) : _destroyed(destroyed) {}
    ~DyingNode() override { *_destroyed = true; }

  private:
    // Points at a flag owned by the test. The flag must outlive the node, since the destructor
    // writes through this pointer.
    bool* _destroyed;
};

// Counts references by hand: new gives one, addChild a second, release() takes the first back, and
// runAction adds the manager's. When RemoveSelf drops the parent's reference, only the manager's
// keeps the node alive for the rest of the sequence.
TEST_F(ActionsTest, RemoveSelfOfTheLastReferenceStillRunsTheCallFunc) {
    bool destroyed = false;
    bool aliveInCallback = false;
    // Built with new instead of create(), because an autoreleased node would be held by the pool
    // as well and would not die at the end of the step. That is also why init() is called by hand.
    auto* node = new DyingNode(&destroyed);
    node->init();
    root->addChild(node);
    node->release(); // the parent's reference is the last one
    node->runAction(Sequence::create(RemoveSelf::create(), CallFunc::create([&] {
                                         // The flag is tested first, so getParent() is not called
                                         // on a node that is already gone.
                                         aliveInCallback = !destroyed && node->getParent() == nullptr;
                                     }),
                                     nullptr));
    step(1.0f / 60.0f);
    EXPECT_TRUE(aliveInCallback);
    // The manager has let go of its reference by the time update() returns, not at some later
    // frame.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

// The first callback empties the action lists of two targets, one of them the target being
// stepped, and then adds a new action to it. The test pins down what the rest of that pass still
// runs.
TEST_F(ActionsTest, StopAllInsideCallbackKeepsThePassSafe) {
    RecordingNode* a = runningNode();
    RecordingNode* b = runningNode();
    std::vector<std::string> log;
    // Stopping takes this sequence off the manager, but its own update is still on the call stack
    // and goes on to its next part. So "same point" is logged although the sequence was removed
    // one callback earlier.
    a->runAction(Sequence::create(CallFunc::create([&] {
                                      log.push_back("stop");
                                      a->stopAllActions();
                                      b->stopAllActions();
                                      a->runAction(CallFunc::create([&] { log.push_back("new"); }));
                                  }),
                                  CallFunc::create([&] { log.push_back("same point"); }), nullptr));
    // Queued behind the sequence on the same target, so it is dropped before its turn comes. The
    // action on b is dropped the same way, before the pass reaches that target.
    a->runAction(CallFunc::create([&] { log.push_back("a second"); }));
    b->runAction(CallFunc::create([&] { log.push_back("b"); }));
    RecordingNode* c = runningNode();
    c->runAction(CallFunc::create([&] { log.push_back("c"); }));

    step(1.0f / 60.0f);
    // The removed actions never run; the one run from the callback is stepped when the walk
    // reaches it; later targets still step.
    EXPECT_EQ(log, (std::vector<std::string>{"stop", "same point", "new", "c"}));
    // A second step adds nothing: the four logged callbacks were one-shot, and none of the stopped
    // actions comes back.
    step(1.0f / 60.0f);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

// Order is by target first, then by action. "s2" is added after "f1" but runs before it, because
// its target took its slot with "s1".
TEST_F(ActionsTest, TargetsStepInOrderOfTheirFirstActionAndActionsInRunOrder) {
    RecordingNode* first = runningNode();
    RecordingNode* second = runningNode();
    std::vector<std::string> log;
    // The text pointer is captured by value, since the parameter s is gone by the time the
    // callback runs; the log is captured by reference and shared by all three actions.
    auto note = [&](const char* s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    second->runAction(RepeatForever::create(Sequence::create(note("s1"), DelayTime::create(1.0f), nullptr)));
    first->runAction(RepeatForever::create(Sequence::create(note("f1"), DelayTime::create(1.0f), nullptr)));
    second->runAction(RepeatForever::create(Sequence::create(note("s2"), DelayTime::create(1.0f), nullptr)));
    // One step of 0.5 s is shorter than the 1 s delay, so no loop comes round again and each note
    // is logged exactly once.
    step(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"s1", "s2", "f1"}));
}

TEST_F(ActionsTest, RemovingAnotherNodeFromACallbackIsSafe) {
    // The victim's target slot comes after the remover's: its action never runs.
    RecordingNode* killer = runningNode();
    RecordingNode* victim = runningNode();
    // Removal with cleanup also drops the victim's actions, and it happens before the pass reaches
    // the victim's slot.
    killer->runAction(CallFunc::create([&] { victim->removeFromParentAndCleanup(true); }));
    bool victimRan = false;
    victim->runAction(CallFunc::create([&] { victimRan = true; }));
    step(1.0f / 60.0f);
    EXPECT_FALSE(victimRan);
    EXPECT_EQ(victim->getParent(), nullptr);
    EXPECT_EQ(victim->getNumberOfRunningActions(), 0u);

    // A node released by its last owner inside the pass stays alive until its turn is over.
    RefPtr<RecordingNode> owned(RecordingNode::create());
    root->addChild(owned.get());
    // A plain pointer that owns nothing. After the reset the node is held by the root and the
    // pool, and runAction below adds the manager's reference.
    RecordingNode* raw = owned.get();
    owned.reset();
    bool sawParentless = false;
    raw->runAction(Sequence::create(
        RemoveSelf::create(),
        CallFuncN::create([&](Node* n) { sawParentless = n == raw && n->getParent() == nullptr; }), nullptr));
    // The drain also gives up the pool's hold on victim, which has no parent and no running action
    // left, so victim must not be used below this line.
    pool.drain(); // only the root and the manager hold it now
    step(1.0f / 60.0f);
    // Only the local flag is read here, because raw may already be destroyed once the step has
    // ended.
    EXPECT_TRUE(sawParentless);
}

// Time spent paused does not count towards an action, neither before the node enters nor between
// pause() and resume().
TEST_F(ActionsTest, ActionsOnANodeThatIsNotRunningStartPausedAndResumeOnEnter) {
    auto* node = RecordingNode::create();
    node->setPosition(Vec2(0, 0));
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // These 30 steps pass while the target is paused, so they do not use up the action's first
    // step either; that one comes after the node enters.
    step(1.0f / 60.0f, 30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    EXPECT_TRUE(manager()->isTargetPaused(node));

    root->addChild(node); // enters
    EXPECT_FALSE(manager()->isTargetPaused(node));
    step(1.0f / 60.0f); // first step: progress 0
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    // 30 frames of 1/60 s make 0.5 s of a 1 s move over 60 units, so x is 30. The tolerance
    // absorbs the rounding from adding 1/60 in floats.
    step(1.0f / 60.0f, 30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);

    node->pause();
    step(1.0f / 60.0f, 10);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);
    node->resume();
    // Had the ten paused frames counted, the move would have ended early. With 0.5 s left, these
    // 30 frames bring it exactly to its end, and the finished action is taken off the node.
    step(1.0f / 60.0f, 30);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, DirectorFramesStepActionsInScaledTimeBeforeTimers) {
    RecordingNode* node = runningNode();
    Director* director = Director::getInstance();
    director->getScheduler()->setTimeScale(2.0f);
    std::vector<float> seenByTimer;
    // Notes the position the timer sees in each call, for comparison with the position after the
    // last tick.
    node->schedule([&](float) { seenByTimer.push_back(node->getPositionX()); }, "watch");
    node->runAction(MoveBy::create(1.0f, Vec2(120, 0)));
    director->tick(1.0f / 60.0f); // the move's first step
    // Each tick hands the actions 2/60 s, so the node moves 4 units per frame. A timer run before
    // the actions would see a position 4 units behind and fail the last check.
    for (int i = 0; i < 15; ++i)
        director->tick(1.0f / 60.0f);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3); // 15 frames at double speed: 0.5 s
    ASSERT_FALSE(seenByTimer.empty());
    EXPECT_FLOAT_EQ(seenByTimer.back(), node->getPositionX()); // the timer saw this frame's step
}

TEST_F(ActionsTest, TagsFindAndStopTheFirstMatch) {
    RecordingNode* node = runningNode();
    auto* one = DelayTime::create(5.0f);
    auto* two = DelayTime::create(5.0f);
    auto* other = DelayTime::create(5.0f);
    one->setTag(3);
    two->setTag(3);
    other->setTag(4);
    node->runAction(one);
    node->runAction(two);
    node->runAction(other);
    EXPECT_EQ(node->getActionByTag(3), one);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    // Stops one action, not each one with this tag, so the next lookup finds the second action
    // that carries tag 3.
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), two);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAction(other);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getActionByTag(3), nullptr);
}

TEST_F(ActionsTest, ManagerRetainsActionsAndTargetsWhileTheyRun) {
    RefPtr<RecordingNode> node(RecordingNode::create());
    auto* action = DelayTime::create(0.5f);
    // Baselines are read after creation because the pool and the RefPtr already hold references;
    // only the differences matter.
    const unsigned actionRefs = action->getReferenceCount();
    const unsigned nodeRefs = node->getReferenceCount();
    node->runAction(action);
    EXPECT_EQ(action->getReferenceCount(), actionRefs + 1);
    EXPECT_EQ(node->getReferenceCount(), nodeRefs + 1);
    // Stopping outside a pass gives both references back at once, with no step needed. The node's
    // reference goes too, as this was its last action.
    node->stopAction(action);
    EXPECT_EQ(action->getReferenceCount(), actionRefs);
    EXPECT_EQ(node->getReferenceCount(), nodeRefs);
}

TEST_F(ActionsTest, NullArgumentsAreIgnored) {
    RecordingNode* node = runningNode();
    manager()->addAction(nullptr, node, false);
    manager()->addAction(DelayTime::create(1.0f), nullptr, false);
    manager()->removeAction(nullptr);
    manager()->removeAllActionsFromTarget(nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The nullptr here is the end marker of the argument list, so this is a sequence with no
    // actions. It gives null, not an empty sequence.
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 1.0f), nullptr);
    EXPECT_EQ(EaseOut::create(nullptr, 2.0f), nullptr);
}

} // namespace
} // namespace actions_test
