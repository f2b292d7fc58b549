// Scheduler timing (phase, catch-up, delays, repeats, time scale), ordering, pausing, changes
// made from inside callbacks, and the engine-thread queue's next-turn rule.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "scene/Director.h"
#include "scene/Scene.h"
#include "sched/EngineThread.h"
#include "sched/Scheduler.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr unsigned kForever = Scheduler::REPEAT_FOREVER;

// Fixture with a scheduler of its own, driven by hand through update, so time moves by exactly the
// dt a test passes in. Targets are plain addresses: the scheduler uses them to group timers and
// never needs a node behind them.
struct SchedulerTest : ::testing::Test {
    Scheduler s;
    int targetA = 0, targetB = 0; // addresses serve as targets
    std::vector<std::string> log;
    std::vector<float> dts;
    // Builds a callback that logs its name and the dt it received. The name is captured by value
    // because the argument is usually a temporary that is gone when the timer fires. Callbacks
    // made here fill log and dts in step; lambdas that push to log directly leave dts alone.
    Scheduler::Callback note(const std::string& name) {
        return [this, name](float dt) {
            log.push_back(name);
            dts.push_back(dt);
        };
    }
};

// With interval 0 and repeat 0 the delay alone decides the firing time: 2.0 s at 60 frames per
// second is frame 120. Frame 119 must stay silent, and the second run of 120 frames shows that the
// timer removed itself after firing.
TEST_F(SchedulerTest, TwoSecondOneShotFiresOnFrame120) {
    s.schedule(note("once"), &targetA, 0.0f, 0, 2.0f, false, "start_game");
    for (int i = 0; i < 119; ++i)
        s.update(kFrame);
    EXPECT_TRUE(log.empty());
    s.update(kFrame);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(s.isScheduled("start_game", &targetA));
    for (int i = 0; i < 120; ++i)
        s.update(kFrame);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SchedulerTest, AccumulatedFrameTimesReachTheirInterval) {
    // Frame rates whose float frame time sums fall just short of the interval.
    struct Case {
        int fps;
        float seconds;
    };
    for (const Case& c : {Case{60, 2.0f}, Case{50, 2.0f}, Case{100, 1.0f}, Case{25, 3.0f}}) {
        SCOPED_TRACE(std::to_string(c.fps) + " fps");
        Scheduler local;
        int firedAt = -1;
        int frame = 0;
        // The callback reads frame by reference, so firedAt gets the number of the frame being
        // updated.
        local.schedule([&](float) { firedAt = frame; }, &targetA, c.seconds, false, "interval");
        // Adding 0.5 before the cast rounds to the nearest frame, for example 25 fps * 3 s = 75.
        // The loop ends at that frame, so a timer that fires one frame late leaves firedAt at -1,
        // and an early one gives a smaller number.
        const int expected = static_cast<int>(c.fps * c.seconds + 0.5f);
        for (frame = 1; frame <= expected && firedAt < 0; ++frame)
            local.update(1.0f / static_cast<float>(c.fps));
        EXPECT_EQ(firedAt, expected);
    }
}

// One long frame is split into whole intervals: 0.35 s holds three of 0.1 s and leaves 0.05 s for
// later. Each call gets the interval as its dt, not the 0.35 s of the frame.
TEST_F(SchedulerTest, CatchUpFiresOncePerIntervalWithIntervalDt) {
    s.schedule(note("t"), &targetA, 0.1f, false, "t");
    s.update(0.35f);
    ASSERT_EQ(log.size(), 3u);
    for (float dt : dts)
        EXPECT_FLOAT_EQ(dt, 0.1f);
    s.update(0.04f);
    EXPECT_EQ(log.size(), 3u);
    s.update(0.02f); // 0.05 + 0.04 + 0.02 crosses the fourth interval
    EXPECT_EQ(log.size(), 4u);
}

// Scheduling again with the same target and key changes the existing timer instead of adding a
// second one. The 0.6 s already gathered stays, so 0.5 s more reaches 1.1 s and fires the new
// callback; the first callback never runs.
TEST_F(SchedulerTest, RescheduleKeepsPhaseAndTakesNewSettings) {
    s.schedule(note("a"), &targetA, 1.0f, false, "poison");
    s.update(0.6f);
    s.schedule(note("b"), &targetA, 1.0f, false, "poison");
    EXPECT_EQ(s.getScheduledKeys(&targetA).size(), 1u);
    s.update(0.5f);
    EXPECT_THAT(log, ElementsAre("b"));
    // A shorter interval applies from the kept elapsed time (0.1 now).
    s.schedule(note("c"), &targetA, 0.25f, false, "poison");
    // 0.1 s kept plus 0.15 s makes 0.25 s, just enough for the new interval.
    s.update(0.15f);
    EXPECT_THAT(log, ElementsAre("b", "c"));
}

// One row of the repeat and delay table. The repeat value counts the firings after the first, so
// repeat 2 means three calls.
struct RepeatCase {
    float interval;
    unsigned repeat;
    float delay;
    std::vector<int> fireFrames; // frame numbers (1-based) at 0.25 s per frame
};

TEST_F(SchedulerTest, RepeatAndDelayTable) {
    // A delay above zero takes the place of the first interval rather than adding to it: interval
    // 1.0 with delay 0.5 fires at 0.5 s, 1.5 s and 2.5 s, which are frames 2, 6 and 10. With no
    // delay the first call waits one interval, so 0.5 s gives frame 2.
    const std::vector<RepeatCase> cases = {
        {0.5f, 2, 0.0f, {2, 4, 6}}, {1.0f, kForever, 0.5f, {2, 6, 10}},
        {0.0f, 0, 0.75f, {3}},      {0.0f, 2, 0.0f, {1, 2, 3}},
        {0.5f, 0, 0.0f, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("interval " + std::to_string(c.interval) + " repeat " + std::to_string(c.repeat));
        Scheduler local;
        std::vector<int> frames;
        int frame = 0;
        local.schedule([&](float) { frames.push_back(frame); }, &targetA, c.interval, c.repeat, c.delay,
                       false, "k");
        // Eleven frames leave room after the last expected firing, so an extra repeat of a finite
        // timer would show up. The endless one would next fire on frame 14.
        for (frame = 1; frame <= 11; ++frame)
            local.update(0.25f);
        EXPECT_EQ(frames, c.fireFrames);
    }
}

// A zero interval means once per frame, so there is no fixed step to report and the callback gets
// the real frame time.
TEST_F(SchedulerTest, IntervalZeroGetsTheFramesDt) {
    s.schedule(note("f"), &targetA, 0.0f, false, "f");
    s.update(0.01f);
    s.update(0.03f);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_FLOAT_EQ(dts[0], 0.01f);
    EXPECT_FLOAT_EQ(dts[1], 0.03f);
}

TEST_F(SchedulerTest, TimeScaleScalesEverything) {
    s.setTimeScale(2.0f);
    float stepped = 0;
    s.setFrameStepper([&](float dt) { stepped += dt; });
    s.scheduleUpdate(&targetB, 0, false, note("u"));
    s.schedule(note("t"), &targetA, 1.0f, false, "t");
    // At scale 2 each frame counts as 2/60 s, so 29 frames give about 0.967 s, still short of the
    // 1 s interval; the 30th completes it.
    for (int i = 0; i < 29; ++i)
        s.update(kFrame);
    EXPECT_EQ(std::count(log.begin(), log.end(), "t"), 0);
    s.update(kFrame); // half a real second
    EXPECT_EQ(std::count(log.begin(), log.end(), "t"), 1);
    // The first recorded dt belongs to the per-frame update "u", which runs before the timers and
    // also sees scaled time.
    EXPECT_FLOAT_EQ(dts[0], 2 * kFrame);
    EXPECT_NEAR(stepped, 1.0f, 1e-4f);
}

// The timer is registered before the updates and still runs last. Updates go from the lowest
// priority number to the highest, and equal priorities keep the order in which they were
// registered.
TEST_F(SchedulerTest, StepperThenUpdatesByPriorityThenTimers) {
    s.setFrameStepper([&](float) { log.push_back("actions"); });
    s.schedule(note("timer"), &targetA, 0.0f, false, "t");
    int c = 0, d = 0;
    s.scheduleUpdate(&targetA, 0, false, note("u0-first"));
    s.scheduleUpdate(&targetB, 5, false, note("u5"));
    s.scheduleUpdate(&c, -1, false, note("u-1"));
    s.scheduleUpdate(&d, 0, false, note("u0-second"));
    s.update(kFrame);
    EXPECT_THAT(log, ElementsAre("actions", "u-1", "u0-first", "u0-second", "u5", "timer"));
}

TEST_F(SchedulerTest, UpdateOfAnObjectAndPostingToTheEngineThread) {
    struct Ticker {
        float total = 0;
        void update(float dt) { total += dt; }
    } ticker;
    // Without a callback argument, the scheduler calls the object's own update(float).
    s.scheduleUpdate(&ticker, 0, false);
    s.update(0.25f);
    s.update(0.5f);
    EXPECT_FLOAT_EQ(ticker.total, 0.75f);
    s.unscheduleUpdate(&ticker);
    s.update(0.5f);
    EXPECT_FLOAT_EQ(ticker.total, 0.75f);

    // The queue is shared by the whole process, so tasks left by an earlier test are dropped
    // before counting. A posted function does not run inside the posting call; it waits for
    // runOneTurn.
    EngineThreadQueue::resetForTests();
    int ran = 0;
    Scheduler::performFunctionInEngineThread([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    EngineThreadQueue::getInstance()->runOneTurn();
    EXPECT_EQ(ran, 1);
}

// Timers are grouped by target, so A2 runs right after A1 although B1 was scheduled between them.
TEST_F(SchedulerTest, TargetsRunInOrderOfTheirFirstTimer) {
    s.schedule(note("A1"), &targetA, 0.0f, false, "1");
    s.schedule(note("B1"), &targetB, 0.0f, false, "1");
    s.schedule(note("A2"), &targetA, 0.0f, false, "2");
    s.update(kFrame);
    EXPECT_THAT(log, ElementsAre("A1", "A2", "B1"));
}

TEST_F(SchedulerTest, ChangesInsideCallbacksAreSafe) {
    int other = 0;
    // A's timer unschedules B's timer (later in order), schedules a new one, and removes its
    // own target's other timer.
    s.schedule(
        [&](float) {
            log.push_back("A");
            s.unschedule("b", &targetB);
            s.unschedule("a2", &targetA);
            // A timer added for a new target during the pass waits for the next frame, which is
            // why "new" is missing from the first check.
            s.schedule(note("new"), &other, 0.0f, false, "n");
        },
        &targetA, 0.0f, 0, 0.0f, false, "a");
    s.schedule(note("a2"), &targetA, 0.0f, false, "a2");
    s.schedule(note("b"), &targetB, 0.0f, false, "b");
    s.update(kFrame);
    EXPECT_THAT(log, ElementsAre("A"));
    s.update(kFrame);
    EXPECT_THAT(log, ElementsAre("A", "new"));

    // A timer that unschedules itself during catch-up stops at once; one that unschedules its
    // whole target too.
    log.clear();
    s.schedule(
        [&](float) {
            log.push_back("self");
            s.unschedule("self", &targetB);
        },
        &targetB, 0.1f, false, "self");
    s.schedule(
        [&](float) {
            log.push_back("all");
            s.unscheduleAllForTarget(&targetA);
        },
        &targetA, 0.1f, false, "all");
    s.schedule(note("never"), &targetA, 0.1f, false, "never");
    // 0.5 s holds about five intervals of 0.1 s, yet "self" and "all" each log once because
    // removal ends their catch-up. "never" is due in the same pass but is removed before its turn.
    s.update(0.5f);
    // Both targets had lost all their timers, so they re-registered after `other`.
    EXPECT_THAT(log, ElementsAre("new", "self", "all"));
    EXPECT_FALSE(s.isScheduled("never", &targetA));
}

TEST_F(SchedulerTest, OneShotReArmedFromItsOwnCallbackStartsOver) {
    int frame = 0;
    std::vector<int> fired;
    // The function schedules itself under the same key while its one-shot is still firing. That
    // must count as a fresh timer with a full 0.5 s delay, two frames of 0.25 s, giving frames 2,
    // 4 and 6. The third call does not re-arm, so the key ends up free.
    std::function<void(float)> again = [&](float) {
        fired.push_back(frame);
        if (fired.size() < 3) s.schedule(again, &targetA, 0.0f, 0, 0.5f, false, "again");
    };
    s.schedule(again, &targetA, 0.0f, 0, 0.5f, false, "again");
    for (frame = 1; frame <= 12; ++frame)
        s.update(0.25f);
    EXPECT_EQ(fired, (std::vector<int>{2, 4, 6}));
    EXPECT_FALSE(s.isScheduled("again", &targetA));
}

TEST_F(SchedulerTest, CallbacksReplacedOrRemovedFromInsideThemselvesFinishTheirCall) {
    // Each running call goes on with its own captured state after it replaced or removed its
    // timer or update; a replacing callback runs from the next frame on.
    const std::string a(40, 'a'), b(40, 'b'), c(40, 'c'); // long enough to live on the heap
    s.schedule(
        [this, a](float) {
            s.schedule(note("a2"), &targetA, 0.0f, false, "a");
            // This reads the captured string after the timer's callback was replaced, so the
            // scheduler has to keep the running closure alive until the call returns.
            log.push_back(a.substr(0, 2));
        },
        &targetA, 0.0f, false, "a");
    s.schedule(
        [this, b](float) {
            s.unscheduleAllForTarget(&targetB);
            log.push_back(b.substr(0, 2));
        },
        &targetB, 0.0f, false, "b");
    int other = 0;
    s.scheduleUpdate(&other, 0, false, [this, c, &other](float) {
        s.scheduleUpdate(&other, 0, false, note("c2"));
        log.push_back(c.substr(0, 2));
    });
    for (int i = 0; i < 3; ++i)
        s.update(kFrame);
    // Frame 1 logs the three originals, the update before the timers. Frames 2 and 3 log the
    // replacements "c2" and "a2"; nothing replaces "bb" because its target was unscheduled.
    EXPECT_THAT(log, ElementsAre("cc", "aa", "bb", "c2", "a2", "c2", "a2"));
}

TEST_F(SchedulerTest, UpdateRegisteredInsideAnUpdateStartsNextFrame) {
    s.scheduleUpdate(&targetA, 0, false, [&](float) {
        log.push_back("a");
        // Priority -10 would put b ahead of a, but a's pass is already under way, so b first runs
        // on the next frame and then comes before a. The check keeps a from registering b again
        // each frame.
        if (!s.isUpdateScheduled(&targetB)) s.scheduleUpdate(&targetB, -10, false, note("b"));
    });
    s.update(kFrame);
    EXPECT_THAT(log, ElementsAre("a"));
    s.update(kFrame);
    EXPECT_THAT(log, ElementsAre("a", "b", "a"));
}

TEST_F(SchedulerTest, PausedTargetIsFrozenAndResumesWithItsPhase) {
    s.schedule(note("t"), &targetA, 1.0f, false, "t");
    s.scheduleUpdate(&targetA, 0, false, note("u"));
    s.update(0.6f);
    s.pauseTarget(&targetA);
    EXPECT_TRUE(s.isTargetPaused(&targetA));
    // These 5 s must not count towards the timer. It holds 0.6 s from before the pause, so 0.5 s
    // after the resume brings it to 1.1 s and it fires once.
    for (int i = 0; i < 10; ++i)
        s.update(0.5f);
    EXPECT_THAT(log, ElementsAre("u"));
    s.resumeTarget(&targetA);
    s.update(0.5f);
    EXPECT_THAT(log, ElementsAre("u", "u", "t"));
}

// Nodes: timers made while a node is not running wait for its enter; exit freezes them.
class NodeTimerTest : public ::testing::Test {
  protected:
    void SetUp() override { Director::destroyInstance(); }
    void TearDown() override {
        Director::destroyInstance();
        AutoreleasePool::framePool()->drain();
    }
};

TEST_F(NodeTimerTest, NotRunningNodeTimersStartPausedAndResumeOnEnter) {
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    d->tick(0);
    Node* n = Node::create();
    n->retain(); // kept across frames before it joins the scene
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 0.5f, "t");
    for (int i = 0; i < 60; ++i)
        d->tick(kFrame);
    EXPECT_EQ(fired, 0);
    scene->addChild(n);
    // 30 frames make one 0.5 s interval counted from the enter; the 60 frames before it added
    // nothing.
    for (int i = 0; i < 30; ++i)
        d->tick(kFrame);
    EXPECT_EQ(fired, 1);
    // Passing false skips the cleanup, so the timer stays registered but frozen while the node is
    // outside the scene. The extra retain keeps the node alive meanwhile.
    n->removeFromParentAndCleanup(false);
    for (int i = 0; i < 60; ++i)
        d->tick(kFrame);
    EXPECT_EQ(fired, 1);
    scene->addChild(n);
    for (int i = 0; i < 30; ++i)
        d->tick(kFrame);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(n->isScheduled("t"));
    n->release();
}

TEST_F(NodeTimerTest, MemberFunctionTimersAndTimeScaleThroughTheDirector) {
    struct Unit : Node {
        static Unit* make() {
            auto* u = new Unit();
            u->init();
            u->autorelease();
            return u;
        }
        void logic(float dt) { ticks.push_back(dt); }
        void other(float) {}
        std::vector<float> ticks;
    };
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    Unit* u = Unit::make();
    scene->addChild(u);
    d->runWithScene(scene);
    d->tick(0);
    // A member function timer is identified by its function pointer, which is how logic and other
    // are told apart although their signatures match.
    u->schedule(&Unit::logic, 0.1f);
    EXPECT_TRUE(u->isScheduled(&Unit::logic));
    EXPECT_FALSE(u->isScheduled(&Unit::other));
    d->getScheduler()->setTimeScale(2.0f);
    for (int i = 0; i < 30; ++i)
        d->tick(kFrame);
    // 30 frames at scale 2 give 1 s of scaled time, which is ten intervals of 0.1 s.
    EXPECT_EQ(u->ticks.size(), 10u);
    u->unschedule(&Unit::logic);
    d->tick(kFrame);
    EXPECT_EQ(u->ticks.size(), 10u);
}

TEST(EngineThreadQueueTest, PostsFromOtherThreadsAndNextTurnRule) {
    EngineThreadQueue::resetForTests();
    auto* q = EngineThreadQueue::getInstance();
    std::vector<std::string> order;
    std::atomic<int> fromWorker{0};
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            runOnEngineThread([&] { ++fromWorker; });
    });
    // Joining first makes the queue size exact. The worker only posts; the increments happen when
    // the queue is drained.
    worker.join();
    EXPECT_EQ(q->size(), 100u);
    runOnEngineThread([&] {
        order.push_back("turn1");
        // Posted while the queue drains: waits for the next turn.
        runOnEngineThread([&] { order.push_back("turn2"); });
    });
    // runOneTurn returns how many tasks it ran: the 100 from the worker and the one posted here,
    // but not the nested one.
    EXPECT_EQ(q->runOneTurn(), 101u);
    EXPECT_EQ(fromWorker.load(), 100);
    EXPECT_THAT(order, ElementsAre("turn1"));
    EXPECT_EQ(q->size(), 1u);
    EXPECT_EQ(q->runOneTurn(), 1u);
    EXPECT_THAT(order, ElementsAre("turn1", "turn2"));
    EXPECT_EQ(q->runOneTurn(), 0u);
}

TEST(EngineThreadQueueTest, DirectorRunsOneTurnPerFrame) {
    Director::destroyInstance();
    EngineThreadQueue::resetForTests();
    Director* d = Director::getInstance();
    int turns = 0;
    // The task posts itself again each time it runs. As such a post waits for the next turn, each
    // tick runs it once; otherwise the first tick would never end.
    std::function<void()> again = [&] {
        ++turns;
        runOnEngineThread(again);
    };
    std::thread([&] { runOnEngineThread(again); }).join();
    d->tick(kFrame);
    d->tick(kFrame);
    d->tick(kFrame);
    EXPECT_EQ(turns, 3);
    Director::destroyInstance();
    // The queue still holds a copy of the task that refers to this test's local variables, so it
    // must be emptied before they go out of scope.
    EngineThreadQueue::resetForTests();
}

} // namespace
