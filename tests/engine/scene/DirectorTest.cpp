// The director: scene stack hook order, the switch point, the frame order and its seams.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "SceneTestSupport.h"
#include "base/Log.h"
#include "scene/Renderer.h"

using namespace engine;
using namespace scenetest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Pins down when the director acts on requests: a scene change waits for a switch point inside the
// frame, after timers and queued engine-thread work and before drawing. Recorded scenes write
// their hooks into the fixture's journal, and a typical test ticks once to enter a first scene,
// requests a change, then compares journal and stack after the next tick. Renderers and input
// sources are test locals handed over by pointer, so the tests that set them clear them before
// returning.
class DirectorTest : public DirectorFixture {
  protected:
    RecScene* scene(const std::string& name) { return RecScene::make(name, &j); }
    // Lists the stack from bottom to top, so the running scene's name comes last.
    std::vector<std::string> stackNames() const {
        std::vector<std::string> out;
        for (Scene* s : director->getSceneStack())
            out.push_back(s->getName());
        return out;
    }
};

TEST_F(DirectorTest, FirstSceneEntersAtTheSwitchPoint) {
    RecScene* a = scene("A");
    director->runWithScene(a);
    // The request is only pending until a tick reaches the switch point; a tick with zero delta is
    // enough.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(director->hasPendingSceneChange());
    director->tick(0);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_THAT(j, ElementsAre("A:enter", "A:finish"));
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(a->isTransitionFinished());
    EXPECT_EQ(a->getContentSize(), Size(960, 640));
    // A second runWithScene is refused.
    director->runWithScene(scene("X"));
    director->tick(0);
    EXPECT_THAT(stackNames(), ElementsAre("A"));
}

// The refusal also covers a first scene that is still pending, so X never gets an enter and A
// stays the one scene.
TEST_F(DirectorTest, SecondRunWithSceneInTheSameFrameIsRefused) {
    director->runWithScene(scene("A"));
    director->runWithScene(scene("X"));
    director->tick(0);
    EXPECT_THAT(stackNames(), ElementsAre("A"));
    EXPECT_THAT(j, ElementsAre("A:enter", "A:finish"));
}

// One scene change scenario. The act runs while A is on screen with an empty journal; the expected
// hooks and stack are compared after one further tick.
struct StackCase {
    const char* label;
    // Builds on a running [A]; `make` creates recorded scenes.
    std::function<void(Director*, std::function<RecScene*(const char*)>)> act;
    std::vector<std::string> journal; // hooks from the final frame's switch point
    std::vector<std::string> stack;
};

TEST_F(DirectorTest, SceneChangesWithoutTransition) {
    const std::vector<StackCase> cases = {
        {"replace",
         [](Director* d, auto make) { d->replaceScene(make("B")); },
         {"A:exitStart", "A:exit", "A:cleanup", "B:enter", "B:finish"},
         {"B"}},
        {"push",
         [](Director* d, auto make) { d->pushScene(make("B")); },
         {"A:exitStart", "A:exit", "B:enter", "B:finish"},
         {"A", "B"}},
        {"push then pop in a later frame",
         [](Director* d, auto make) {
             d->pushScene(make("B"));
             // This tick really enters B, so the pop below belongs to a later frame. Its hooks
             // fall outside the compared part of the journal.
             d->tick(0);
             d->popScene();
         },
         {"B:exitStart", "B:exit", "B:cleanup", "A:enter", "A:finish"},
         {"A"}},
        {"push and pop in one frame",
         [](Director* d, auto make) {
             d->pushScene(make("B"));
             // B was never shown, so it gets cleanup without enter or exit, and A runs on with no
             // hooks at all.
             d->popScene();
         },
         {"B:cleanup"},
         {"A"}},
        {"pop to root then replace",
         [](Director* d, auto make) {
             d->pushScene(make("B"));
             d->tick(0);
             d->pushScene(make("C"));
             d->tick(0);
             // Both requests fall in one frame, so A is not entered again on the way to D. B and A
             // already exited when they were covered, so they get cleanup alone.
             d->popToRootScene();
             d->replaceScene(make("D"));
         },
         {"C:exitStart", "C:exit", "C:cleanup", "D:enter", "D:finish", "B:cleanup", "A:cleanup"},
         {"D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs a fresh director, or the stack of the case before would leak in. The new
        // instance then needs its own view.
        Director::destroyInstance();
        director = Director::getInstance();
        director->setOpenGLView(HeadlessGLView::create("t"));
        director->runWithScene(scene("A"));
        director->tick(0);
        Journal all;
        auto make = [this](const char* n) { return scene(n); };
        // Drops the hooks of A's first entry, which the enter count below has to add back.
        j.clear();
        c.act(director, make);
        all = j;
        // Marks where the final frame's hooks begin. In "push then pop in a later frame" the act
        // has already written four entries, so the comparison starts at index 4.
        std::size_t before = j.size();
        director->tick(0);
        std::vector<std::string> last(j.begin() + static_cast<long>(before), j.end());
        EXPECT_THAT(last, ElementsAreArray(c.journal));
        EXPECT_THAT(stackNames(), ElementsAreArray(c.stack));
        EXPECT_EQ(director->getRunningScene()->getName(), c.stack.back());
        // Every scene exits at most once per time it was shown.
        for (const char* n : {"A", "B", "C", "D"}) {
            std::string name = n;
            // The added 1 is A's cleared first entry. With a push and a later pop, A has one
            // recorded enter plus that one, against a single exit.
            long enters = std::count(j.begin(), j.end(), name + ":enter") + (name == "A" ? 1 : 0);
            long exits = std::count(j.begin(), j.end(), name + ":exit");
            EXPECT_LE(exits, enters) << name;
            EXPECT_LE(std::count(j.begin(), j.end(), name + ":cleanup"), 1) << name;
        }
        j.clear();
    }
}

TEST_F(DirectorTest, RequestsWaitForTheSwitchPoint) {
    RecScene* a = scene("A");
    director->runWithScene(a);
    director->tick(0);
    Scene* b = nullptr;
    Scene* seenInCallback = nullptr;
    Scene* seenLater = nullptr;
    a->scheduleOnce(
        [&](float) {
            b = scene("B");
            director->replaceScene(b);
            seenInCallback = director->getRunningScene();
        },
        0.0f, "swap");
    // A second timer reads the running scene in the same frame. It must also see A, since the
    // replacement waits until the timers are done.
    a->schedule([&](float) { seenLater = director->getRunningScene(); }, "watch");
    director->tick(1.0f / 60);
    EXPECT_EQ(seenInCallback, a);
    EXPECT_EQ(seenLater, a);
    EXPECT_EQ(director->getRunningScene(), b);
}

TEST_F(DirectorTest, PopOfTheLastSceneEndsTheLoop) {
    director->runWithScene(scene("A"));
    director->tick(0);
    j.clear();
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it is taken off again below, before that vector goes
    // away.
    setLogSink([&](LogLevel, const std::string& tag, const std::string& message) {
        lines.push_back(tag + ": " + message);
    });
    director->popScene();
    director->tick(0);
    setLogSink({});
    // The end of the loop is logged, not silent.
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("director: popScene on the last scene")));
    EXPECT_TRUE(director->isEnded());
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getSceneStackSize(), 0u);
    // Ending the loop does not skip the hooks: the last scene gets its full exit and cleanup
    // before the stack is empty.
    EXPECT_THAT(j, ElementsAre("A:exitStart", "A:exit", "A:cleanup"));
}

TEST_F(DirectorTest, PauseStopsTimeButNotTheQueueOrSceneSwitches) {
    RecScene* a = scene("A");
    director->runWithScene(a);
    director->tick(0);
    int fired = 0;
    a->schedule([&](float) { ++fired; }, "t");
    director->pause();
    int queued = 0;
    // Queued work must run in a paused frame, while the timer above must not.
    runOnEngineThread([&] { ++queued; });
    director->replaceScene(scene("B"));
    director->tick(1.0f / 60);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(director->getRunningScene()->getName(), "B");
    director->resume();
    // A time scale of 0 is another way to stop time. It must not hold back the queue either, so
    // the count goes from 1 to 2.
    director->getScheduler()->setTimeScale(0.0f);
    runOnEngineThread([&] { ++queued; });
    director->tick(1.0f / 60);
    EXPECT_EQ(queued, 2);
}

// An object whose death is observable.
class Witness : public Ref {
  public:
    // The flag belongs to the test and must outlive the object, as the destructor still writes to
    // it.
    explicit Witness(bool* alive) : _alive(alive) { *_alive = true; }
    ~Witness() override { *_alive = false; }

  private:
    bool* _alive;
};

// A renderer that counts rectangles and calls back at the end of each drawn frame, giving tests a
// point to look at state after drawing but before the tick returns.
class ProbeRenderer : public Renderer {
  public:
    void beginFrame(const Color4B&) override {}
    void endFrame() override { onEnd(); }
    void drawSolidRect(const AffineTransform&, const Rect&, const Color4B&, const BlendFunc&) override {
        ++rects;
    }
    // Starts as a lambda that does nothing, because calling an empty std::function would throw.
    std::function<void()> onEnd = [] {};
    int rects = 0;
};

TEST_F(DirectorTest, AutoreleasedObjectDiesAtItsFramesDrain) {
    Scene* a = Scene::create();
    a->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    director->runWithScene(a);
    director->tick(0);
    bool alive = false;
    bool aliveAtDraw = false;
    ProbeRenderer renderer;
    renderer.onEnd = [&] { aliveAtDraw = alive; };
    director->setRenderer(&renderer);
    // The frame pool holds the sole reference to the object, so its lifetime shows when the pool
    // drains: after drawing, yet before the tick returns.
    a->scheduleOnce([&](float) { (new Witness(&alive))->autorelease(); }, 0.0f, "make");
    director->tick(1.0f / 60);
    EXPECT_TRUE(aliveAtDraw);
    EXPECT_FALSE(alive);
    EXPECT_EQ(renderer.rects, 1);
    director->setRenderer(nullptr);
    director->tick(1.0f / 60);
    // The frame without a renderer still ticks but draws nothing, so the count stays at 1.
    EXPECT_EQ(renderer.rects, 1);
}

// Writes "input" at each poll into a log the test may share with other steps, which places polling
// in the frame's order.
class ListInput : public Director::InputSource {
  public:
    explicit ListInput(std::vector<std::string>* log) : _log(log) {}
    void pollEvents() override { _log->push_back("input"); }

  private:
    std::vector<std::string>* _log;
};

TEST_F(DirectorTest, MainLoopStartsWithZeroDeltaAndIdlesWhenStopped) {
    Scene* a = Scene::create();
    director->runWithScene(a);
    std::vector<float> dts;
    a->scheduleUpdate();
    // The first loop enters the scene after its timers had their turn, so three loops give two
    // deltas.
    a->schedule([&](float dt) { dts.push_back(dt); }, "dt");
    director->mainLoop(); // enters the scene
    director->mainLoop();
    // Makes sure real time passes between two loops, so the second delta has to be above 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    director->mainLoop();
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_EQ(director->getTotalFrames(), 3u);
    std::vector<std::string> polled;
    ListInput input(&polled);
    director->setInputSource(&input);
    director->stopAnimation();
    // While stopped, the loop still polls input but counts no frame, so the total stays at 3.
    director->mainLoop();
    EXPECT_EQ(director->getTotalFrames(), 3u);
    EXPECT_THAT(polled, ElementsAre("input")); // a restore event can still arrive
    director->setInputSource(nullptr);
    director->startAnimation();
    director->mainLoop();
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_GT(dts[1], 0.0f);
    EXPECT_LE(dts[1], 0.2f);
    // Starting again resets the clock: the first delta afterwards is 0 and the stopped time is not
    // counted.
    EXPECT_EQ(dts[2], 0.0f);
}

TEST_F(DirectorTest, FrameStepsRunInOrder) {
    std::vector<std::string> order;
    ListInput input(&order);
    director->setInputSource(&input);
    RecScene* a = scene("A");
    director->runWithScene(a);
    director->tick(0);
    // Drops the "input" entry of the frame that entered the scene.
    order.clear();
    ProbeRenderer renderer;
    renderer.onEnd = [&] { order.push_back("draw"); };
    director->setRenderer(&renderer);
    a->schedule(
        [&](float) {
            order.push_back("timer");
            // Queued from inside the timer, yet logged in the same frame, which shows that the
            // queue is emptied after the timers.
            runOnEngineThread([&] { order.push_back("queue"); });
        },
        "t");
    // The old scene's exit start marks the switch point. It shows up in the second of the two
    // frames only, between "queue" and "draw".
    a->setOnExitTransitionDidStartCallback([&] { order.push_back("switch"); });
    director->tick(0);
    director->replaceScene(Scene::create());
    director->tick(1.0f / 60);
    EXPECT_THAT(order,
                ElementsAre("input", "timer", "queue", "draw", "input", "timer", "queue", "switch", "draw"));
    director->setInputSource(nullptr);
    director->setRenderer(nullptr);
}

TEST_F(DirectorTest, SizesComeFromTheView) {
    EXPECT_EQ(director->getWinSize(), Size(960, 640));
    director->getOpenGLView()->setFrameSize(1920, 1080);
    // The size follows the view after a resize, with no need to set the view again.
    EXPECT_EQ(director->getWinSize(), Size(1920, 1080));
    EXPECT_EQ(director->getVisibleSize(), Size(1920, 1080));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 0));
    director->setOpenGLView(nullptr);
    // Without a view the size is zero, so callers must be ready for an empty window.
    EXPECT_EQ(director->getWinSize(), Size(0, 0));
}

} // namespace
