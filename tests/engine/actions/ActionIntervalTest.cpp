// Interval and composite actions: timing, sequences across boundaries, repeats, speed,
// additive moves, end states of the concrete actions, and custom subclasses.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"

namespace actions_test {
namespace {

// Runs interval and composite actions on nodes and checks what they leave behind after known
// amounts of time. A test starts an action with runAction, advances time with step, and reads the
// node, a Probe's record or a counter set by CallFunc. The first step after runAction applies time
// zero and uses none of its length, so many tests open with one step(kFrame) and count time from
// there. Parameterised suites cover end states, rotation direction and blinking, and FollowMove
// shows how a subclass drives an inner action.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(ActionsTest, FirstStepAppliesZeroAndConsumesNoTime) {
    RecordingNode* node = runningNode();
    Probe* probe = Probe::create(1.0f);
    node->runAction(probe);
    // This quarter second is not counted: the probe sees 0, and the following steps bring it to
    // 0.25 and 0.75.
    step(0.25f);
    step(0.25f);
    step(0.5f);
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_FLOAT_EQ(probe->seen[0], 0.0f);
    EXPECT_FLOAT_EQ(probe->seen[1], 0.25f);
    EXPECT_FLOAT_EQ(probe->seen[2], 0.75f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(0.5f); // clamped
    EXPECT_FLOAT_EQ(probe->seen.back(), 1.0f);
    // The action gets exactly one stop call on finishing and is removed from the node in the same
    // step.
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ZeroDurationCompletesOnItsFirstStep) {
    RecordingNode* node = runningNode();
    Probe* probe = Probe::create(0.0f);
    node->runAction(probe);
    step(kFrame);
    // With no length there is no progress to divide, so the probe goes straight to 1 and never
    // sees 0.
    EXPECT_EQ(probe->seen, std::vector<float>{1.0f});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // 120 frames of 1/60 reach a 2 s delay.
    bool fired = false;
    node->runAction(
        Sequence::create(DelayTime::create(2.0f), CallFunc::create([&] { fired = true; }), nullptr));
    // One frame starts the delay and 119 count, about 1.983 s, so the callback is still waiting.
    step(kFrame, 120);
    EXPECT_FALSE(fired); // the first of them only started the delay
    // This makes 120 counted frames. Rounding in the summed frame times must not hold the finish
    // back by another frame.
    step(kFrame);
    EXPECT_TRUE(fired);
}

TEST_F(ActionsTest, SequenceCrossesSeveralBoundariesInOneStep) {
    RecordingNode* node = runningNode();
    std::vector<std::string> log;
    auto mark = [&](const char* name) {
        // The name is captured by value because the parameter is gone once mark returns, long
        // before the callback runs. The log outlives the action's steps and is captured by
        // reference.
        return CallFunc::create([&log, node, name] {
            // The entry records where the node stood at the moment of the call, rounded to whole
            // units so that float noise does not break the text comparison.
            log.push_back(std::string(name) + "@" + std::to_string(int(std::lround(node->getPositionX()))) +
                          "," + std::to_string(int(std::lround(node->getPositionY()))));
        });
    };
    Probe* first = Probe::create(0.1f);
    node->runAction(Sequence::create(first, MoveBy::create(0.1f, Vec2(10, 0)), mark("a"),
                                     MoveBy::create(0.1f, Vec2(0, 10)), mark("b"),
                                     MoveBy::create(0.5f, Vec2(100, 0)), mark("c"), nullptr));
    step(kFrame);
    EXPECT_EQ(first->seen, std::vector<float>{0.0f});
    step(0.35f); // ends at 0.35: through 0.1, 0.2, 0.3 into the last move
    EXPECT_EQ(first->seen.back(), 1.0f);
    EXPECT_EQ(first->stops, 1);
    // Each callback sees the move before it fully finished and the one after it not yet begun,
    // although all of this happens within one step.
    EXPECT_EQ(log, (std::vector<std::string>{"a@10,0", "b@10,10"}));
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3); // 0.05 of 0.5 s into the last move
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-3);
    step(1.0f);
    // The last move adds 100 to the x of 10 left by the first, and completes although the step
    // runs far past the end at 0.8 s.
    EXPECT_EQ(log.back(), "c@110,10");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceWithOnlyInstantsRunsThemAllAtOnce) {
    RecordingNode* node = runningNode();
    // The node starts hidden, so the first true in the list can only come from Show.
    node->setVisible(false);
    std::vector<bool> seenVisible;
    node->runAction(
        Sequence::create(Show::create(), CallFunc::create([&] { seenVisible.push_back(node->isVisible()); }),
                         Hide::create(), Place::create(Vec2(7, 8)),
                         CallFunc::create([&] { seenVisible.push_back(node->isVisible()); }), nullptr));
    step(kFrame);
    // The instants run in list order: the first callback sits between Show and Hide, the second
    // after both Hide and Place.
    EXPECT_EQ(seenVisible, (std::vector<bool>{true, false}));
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, AFailedFactoryInsideASequenceIsSkipped) {
    RecordingNode* node = runningNode();
    bool ran = false;
    // The cast gives the null the type of an action argument. It stands first, so taking it for
    // the end of the list would lose the callback; only the last nullptr ends the list.
    node->runAction(Sequence::create(static_cast<FiniteTimeAction*>(nullptr),
                                     CallFunc::create([&] { ran = true; }), nullptr));
    step(kFrame);
    EXPECT_TRUE(ran);

    int spawned = 0;
    // Here the null sits in the middle, so stopping at it would lose the second callback.
    std::vector<FiniteTimeAction*> list{CallFunc::create([&] { ++spawned; }), nullptr,
                                        CallFunc::create([&] { ++spawned; })};
    node->runAction(Spawn::create(list));
    node->runAction(Sequence::create(list));
    step(kFrame);
    // Spawn and Sequence each run both callbacks once, 2 + 2.
    EXPECT_EQ(spawned, 4);
}

TEST_F(ActionsTest, MovesAreAdditiveWithEachOtherAndDirectChanges) {
    RecordingNode* node = runningNode();
    node->setPosition(Vec2(10, 10));
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    node->runAction(MoveBy::create(1.0f, Vec2(0, 50)));
    step(kFrame);
    step(kFrame, 30);
    // Half a second is half of each move: x is 10 + 50 and y is 10 + 25.
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 35.0f, 1e-3);
    // The running moves must add to the position they find. If they wrote start plus progress
    // instead, this shift would be lost on the next frame.
    node->setPosition(node->getPosition() + Vec2(5, -5)); // a direct move mid-way
    step(kFrame, 30);
    // The ends include the shift: 10 + 100 + 5 = 115 and 10 + 50 - 5 = 55.
    EXPECT_NEAR(node->getPositionX(), 115.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 55.0f, 1e-3);
    EXPECT_GT(node->positionWrites, 60); // written through the virtual setter

    // MoveTo takes its delta from the position at start, then stacks like MoveBy.
    auto* moveTo = MoveTo::create(0.5f, Vec2(0, 0));
    // The position changes after MoveTo was created but before it runs, so the delta must be taken
    // at the start: (-40, -20). The MoveBy beside it then leaves the node at x 10 instead of 0.
    node->setPosition(Vec2(40, 20));
    node->runAction(moveTo);
    node->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    step(kFrame);
    step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3);
}

TEST_F(ActionsTest, SpeedFactorChangesWhileRunning) {
    RecordingNode* node = runningNode();
    Speed* speed = Speed::create(MoveBy::create(1.0f, Vec2(100, 0)), 1.0f);
    // Zero is a valid tag and has to be found by the lookup below.
    speed->setTag(0);
    node->runAction(speed);
    step(kFrame);
    step(kFrame, 30);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3);
    auto* found = dynamic_cast<Speed*>(node->getActionByTag(0));
    ASSERT_NE(found, nullptr);
    // The new factor affects only the frames still to come; the half already done stays as it is.
    found->setSpeed(2.0f);
    step(kFrame, 14);
    // Fourteen frames at double speed add 46.67, which leaves the node at 96.67, one frame short
    // of the end.
    EXPECT_NEAR(node->getPositionX(), 50.0f + 14 * 2 * 100.0f / 60.0f, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(kFrame);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatRunsInstantAndTimedInnerActions) {
    RecordingNode* node = runningNode();
    int instants = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++instants; }), 3));
    step(kFrame);
    // Rounds of an instant take no time, so all three happen in the first step.
    EXPECT_EQ(instants, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    int rounds = 0;
    node->setPosition(Vec2(0, 0));
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++rounds; }), nullptr),
        4));
    step(kFrame);
    step(0.25f); // two rounds done, half of the third
    EXPECT_EQ(rounds, 2);
    // Two rounds give 20, and 0.05 s of the third adds half of its 10. Each round starts from
    // where the last one left the node.
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3);
    step(1.0f);
    // The step is longer than the time left, but the count stops at four rounds.
    EXPECT_EQ(rounds, 4);
    EXPECT_NEAR(node->getPositionX(), 40.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverCarriesSurplusTimeIntoTheNextRound) {
    RecordingNode* node = runningNode();
    auto* forever = RepeatForever::create(MoveBy::create(1.0f, Vec2(10, 0)));
    node->runAction(forever);
    step(kFrame);
    step(0.75f);
    step(0.75f); // 1.5 s: one round and a half
    // The second 0.75 s step passes the round's end by 0.5 s. Dropping that surplus would leave
    // the node at 10.
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3);
    step(1.0f, 10);
    EXPECT_NEAR(node->getPositionX(), 115.0f, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // Rounds that take no time run once per frame.
    RecordingNode* ticker = runningNode();
    int calls = 0;
    // A round of zero length never uses up the step's time, so repeating until the time is gone
    // would not end. One round per step is the rule.
    ticker->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(0.0f), nullptr)));
    step(kFrame, 5);
    EXPECT_EQ(calls, 5);

    // A round starting with an instant runs it at every round's start.
    RecordingNode* pulse = runningNode();
    int starts = 0;
    pulse->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&] { ++starts; }), DelayTime::create(0.5f), nullptr)));
    step(kFrame);
    EXPECT_EQ(starts, 1);
    // The round ends after 0.5 s, so the callback of the next one runs within this step and 0.1 s
    // is carried over.
    step(0.6f);
    EXPECT_EQ(starts, 2);
    // The running total is 1.1 s, past the second boundary at 1.0, which starts the third round.
    step(0.5f);
    EXPECT_EQ(starts, 3);
}

TEST_F(ActionsTest, SpawnRunsChildrenTogetherForTheLongestDuration) {
    RecordingNode* node = runningNode();
    bool done = false;
    node->runAction(
        Sequence::create(Spawn::create(MoveBy::create(0.2f, Vec2(10, 0)), ScaleTo::create(0.4f, 3.0f),
                                       CallFunc::create([&] { node->setTag(42); }), nullptr),
                         CallFunc::create([&] { done = true; }), nullptr));
    step(kFrame);
    // An instant inside a Spawn already runs on the first step, together with the start of the
    // timed children.
    EXPECT_EQ(node->getTag(), 42);
    step(0.2f);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3);
    // ScaleTo is halfway from 1 to 3 while the shorter move has finished. The sequence waits for
    // the longest child, so done is still false.
    EXPECT_NEAR(node->getScale(), 2.0f, 1e-3);
    EXPECT_FALSE(done);
    step(0.2f);
    EXPECT_NEAR(node->getScale(), 3.0f, 1e-3);
    // The callback after the Spawn runs in the same step in which the 0.4 s end.
    EXPECT_TRUE(done);
}

TEST_F(ActionsTest, AStoredActionRestartsEachTimeItIsRun) {
    RecordingNode* node = runningNode();
    // The RefPtr holds its own reference, so the action survives being removed from the node after
    // each run.
    RefPtr<MoveBy> stored(MoveBy::create(0.5f, Vec2(10, 0)));
    for (int run = 1; run <= 3; ++run) {
        node->runAction(stored.get());
        step(kFrame);
        step(0.5f);
        // Each run must take a fresh start and clear its elapsed time; otherwise the later runs
        // would end at once or jump.
        EXPECT_NEAR(node->getPositionX(), 10.0f * run, 1e-3) << "run " << run;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
    // Wrapped anew each time in a Speed.
    node->runAction(Speed::create(stored.get(), 2.0f));
    step(kFrame);
    step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 40.0f, 1e-3);
}

// End states of the concrete interval actions, and one mid-way sample.
struct EndStateCase {
    const char* name;
    // A function and not a ready action, so the object is created inside the test that runs it.
    std::function<FiniteTimeAction*()> make; // 1 s long
    // Runs before the action starts, so it sets the values that relative actions build on.
    std::function<void(Node*)> prepare;
    std::function<float(const Node*)> read;
    float half;
    float end;
};

// ActionsTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class EndStates : public ActionsTest, public ::testing::WithParamInterface<EndStateCase> {};

TEST_P(EndStates, ReachHalfAndEnd) {
    const EndStateCase& c = GetParam();
    RecordingNode* node = runningNode();
    c.prepare(node);
    node->runAction(c.make());
    step(kFrame);
    step(0.5f);
    EXPECT_NEAR(c.read(node), c.half, 1e-3);
    step(0.5f);
    EXPECT_NEAR(c.read(node), c.end, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

auto posX = [](const Node* n) { return n->getPositionX(); };
auto posY = [](const Node* n) { return n->getPositionY(); };
// Returns a function that outlives this call, so x and y are captured by value.
auto at = [](float x, float y) { return [x, y](Node* n) { n->setPosition(Vec2(x, y)); }; };
auto none = [](Node*) {};

// Relative actions count from the prepared value: ScaleBy 3 on 2 ends at 6, and RotateBy 400 on 10
// ends at 410 without wrapping. FadeIn starts from the opacity it finds, so 55 passes 155 halfway.
// FadeOut is halfway at 127.5, stored as 127. The single jump peaks at half time, 30 above its
// start.
INSTANTIATE_TEST_SUITE_P(
    Actions, EndStates,
    ::testing::Values(
        EndStateCase{"JumpByHeight", [] { return JumpBy::create(1.0f, Vec2(20, 0), 30.0f, 1); }, at(0, 5),
                     posY, 5.0f + 30.0f, 5.0f},
        EndStateCase{"JumpByX", [] { return JumpBy::create(1.0f, Vec2(20, 0), 30.0f, 2); }, at(0, 0), posX,
                     10.0f, 20.0f},
        EndStateCase{"BezierTo",
                     [] {
                         // The end point comes first, then the two control points. At half time
                         // each control weighs 3/8, so y is 15 + 15 = 30, and it returns to the
                         // end point's 0.
                         return BezierTo::create(1.0f, BezierConfig{Vec2(40, 0), Vec2(0, 40), Vec2(40, 40)});
                     },
                     at(0, 0), posY, 30.0f, 0.0f},
        EndStateCase{"BezierBy",
                     [] {
                         // The points are relative to the start at x 10. Halfway the second
                         // control gives 15 and the end point 5, so x is 10 + 20 = 30.
                         return BezierBy::create(1.0f, BezierConfig{Vec2(40, 0), Vec2(0, 40), Vec2(40, 40)});
                     },
                     at(10, 0), posX, 30.0f, 50.0f},
        EndStateCase{"ScaleToX", [] { return ScaleTo::create(1.0f, 3.0f, 0.5f); }, none,
                     [](const Node* n) { return n->getScaleX(); }, 2.0f, 3.0f},
        EndStateCase{"ScaleToY", [] { return ScaleTo::create(1.0f, 3.0f, 0.5f); }, none,
                     [](const Node* n) { return n->getScaleY(); }, 0.75f, 0.5f},
        EndStateCase{"ScaleBy", [] { return ScaleBy::create(1.0f, 3.0f); },
                     [](Node* n) { n->setScale(2.0f); }, [](const Node* n) { return n->getScale(); }, 4.0f,
                     6.0f},
        EndStateCase{"RotateBy", [] { return RotateBy::create(1.0f, 400.0f); },
                     [](Node* n) { n->setRotation(10.0f); }, [](const Node* n) { return n->getRotation(); },
                     210.0f, 410.0f},
        EndStateCase{"FadeTo", [] { return FadeTo::create(1.0f, 100); }, [](Node* n) { n->setOpacity(200); },
                     [](const Node* n) { return float(n->getOpacity()); }, 150.0f, 100.0f},
        EndStateCase{"FadeIn", [] { return FadeIn::create(1.0f); }, [](Node* n) { n->setOpacity(55); },
                     [](const Node* n) { return float(n->getOpacity()); }, 155.0f, 255.0f},
        EndStateCase{"FadeOut", [] { return FadeOut::create(1.0f); }, none,
                     [](const Node* n) { return float(n->getOpacity()); }, 127.0f, 0.0f},
        EndStateCase{"EasedMove", [] { return EaseIn::create(MoveBy::create(1.0f, Vec2(100, 0)), 2.0f); },
                     at(0, 0), posX, 25.0f, 100.0f}),
    [](const ::testing::TestParamInfo<EndStateCase>& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, FadeWritesThroughTheVirtualOpacitySetter) {
    RecordingNode* node = runningNode();
    node->runAction(FadeOut::create(0.1f));
    step(kFrame, 7); // the first step, then six frames make 0.1 s
    EXPECT_EQ(node->getOpacity(), 0);
    // One write per step, including the first at time zero. A finished fade writes nothing more,
    // as the next step shows.
    EXPECT_EQ(node->opacityWrites, 7);
    step(kFrame);
    EXPECT_EQ(node->opacityWrites, 7);
}

struct RotateCase {
    // The end is the angle the node is left with, which may differ from the target by a full turn:
    // from 0 to 270 it ends at -90.
    float from, to, half, end;
};

class RotateToShorterWay : public ActionsTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateToShorterWay, TurnsAtMostHalfAround) {
    const RotateCase& c = GetParam();
    RecordingNode* node = runningNode();
    node->setRotation(c.from);
    node->runAction(RotateTo::create(1.0f, c.to));
    step(kFrame);
    step(0.5f);
    EXPECT_NEAR(node->getRotation(), c.half, 1e-3);
    step(0.5f);
    EXPECT_NEAR(node->getRotation(), c.end, 1e-3);
    // The end angle names the same direction as the one asked for.
    EXPECT_NEAR(std::remainder(node->getRotation() - c.to, 360.0f), 0.0f, 1e-3);
}

// From 350 to 10 the turn is +20 across 360, and from 10 to 350 it is -20. A start of 720 is first
// reduced to 0, while -170 keeps its sign and goes down to -190. At exactly 180 the turn stays
// positive.
INSTANTIATE_TEST_SUITE_P(Actions, RotateToShorterWay,
                         ::testing::Values(RotateCase{0, 90, 45, 90}, RotateCase{0, 270, -45, -90},
                                           RotateCase{350, 10, 360, 370}, RotateCase{10, 350, 0, -10},
                                           RotateCase{-170, 170, -180, -190}, RotateCase{720, 90, 45, 90},
                                           RotateCase{0, 180, 90, 180}));

struct BlinkCase {
    bool startVisible;
};

class BlinkRestore : public ActionsTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(BlinkRestore, RestoresTheVisibilityItFound) {
    RecordingNode* node = runningNode();
    node->setVisible(GetParam().startVisible);
    node->runAction(Blink::create(1.0f, 2));
    step(kFrame);
    std::vector<bool> seen;
    // Stops one frame before the end, so the samples show the blinking itself and not the restored
    // state.
    for (int i = 0; i < 59; ++i) {
        step(kFrame);
        seen.push_back(node->isVisible());
    }
    // Two blinks: hidden, shown, hidden, shown, a quarter second each.
    EXPECT_FALSE(seen[10]);
    // Entry i is taken at (i + 1) / 60 s, so this one is at 0.35 s, between the changes at 0.25
    // and 0.5. The chosen entries keep clear of the changes, where rounding could decide.
    EXPECT_TRUE(seen[20]);
    EXPECT_FALSE(seen[40]);
    EXPECT_TRUE(seen[50]);
    step(kFrame);
    EXPECT_EQ(node->isVisible(), GetParam().startVisible);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The hidden start is the telling case: the last phase shows the node, so it must be hidden again
// at the end.
INSTANTIATE_TEST_SUITE_P(Actions, BlinkRestore, ::testing::Values(BlinkCase{true}, BlinkCase{false}));

// A custom timed action that drives an inner action by hand and reads what it did.
class FollowMove : public ActionInterval {
  public:
    // Needs a non-null inner action, whose duration it copies. The retain keeps the inner action
    // alive as long as this one, and the destructor gives that reference back.
    static FollowMove* create(ActionInterval* inner) {
        auto* a = new FollowMove();
        a->initWithDuration(inner->getDuration());
        a->_inner = inner;
        inner->retain();
        a->autorelease();
        return a;
    }
    ~FollowMove() override { _inner->release(); }
    // The inner action is never run on the node itself, so its start, updates and stop are all
    // passed on by hand. Both get the same target, which update relies on.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        _inner->startWithTarget(target);
    }
    void update(float t) override {
        // The position is read before and after the inner update, so the difference is what this
        // one step moved.
        const Vec2 before = _target->getPosition();
        _inner->update(t);
        const Vec2 moved = _target->getPosition() - before;
        // Without movement the angle is left alone, as on the first update at time zero, where
        // atan2(0, 0) would turn the node to 0. The sign is flipped because rotation counts
        // clockwise and atan2 counter-clockwise.
        if (moved.lengthSquared() > 0) _target->setRotation(-radiansToDegrees(std::atan2(moved.y, moved.x)));
    }
    void stop() override {
        _inner->stop();
        ActionInterval::stop();
    }

  private:
    // A counted reference, taken in create and released in the destructor.
    ActionInterval* _inner = nullptr;
};

TEST_F(ActionsTest, CustomActionDrivesAnInnerActionByHand) {
    RecordingNode* node = runningNode();
    node->runAction(FollowMove::create(MoveBy::create(1.0f, Vec2(0, 30))));
    step(kFrame);
    step(0.5f);
    EXPECT_NEAR(node->getPositionY(), 15.0f, 1e-3);
    // The node moved straight up by 15, which atan2 gives as 90 degrees, so the rotation is -90.
    EXPECT_NEAR(node->getRotation(), -90.0f, 1e-3);
    step(0.5f);
    EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace actions_test
