// Particle systems: emission counts over time, duration end and auto-removal, stop / reset,
// position types, colour and radius over life, definitions from files, seeded variances.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TmxFixture.h"
#include "base/Log.h"
#include "base/Random.h"
#include "files/FileUtils.h"
#include "render/particles/ParticleSystemQuad.h"
#include "scene/Director.h"
#include "sched/Scheduler.h"
#include "scene/Scene.h"

using engine::Node;
using engine::ParticleSystem;
using engine::ParticleSystemQuad;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Steps of 1/8 s are exact in binary, so emission times land exactly on frames.
constexpr float kDt = 0.125f;

// Each test starts with a reseeded random source, a file lookup rooted in its own temporary
// directory and a silent log. Most tests then build a system from a value map and advance it by
// hand with fixed frames, so expected counts can be worked out from rate, lifespan and elapsed
// time. The tests about scheduling go through the director instead.
class ParticleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Destroying the instance before asking for it drops whatever an earlier test left behind,
        // so results don't depend on test order. The same is done for the file utilities below.
        engine::RandomSource::destroyInstance();
        engine::RandomSource::getInstance()->seed(1234);
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setResourceRoot(dir.path());
        // The sink swallows messages, which keeps tests that load missing or broken files from
        // cluttering the output.
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    }
    // This runs before the members are destroyed, so the autorelease pool is still alive here and
    // is emptied after the singletons are gone.
    void TearDown() override {
        engine::setLogSink({});
        engine::FileUtils::destroyInstance();
        engine::RandomSource::destroyInstance();
    }
    // Calls update directly, so a system needs no parent, scene or scheduler to advance. A count
    // of zero or below does nothing.
    static void step(ParticleSystem* ps, int frames) {
        for (int i = 0; i < frames; ++i)
            ps->update(kDt);
    }
    // A still emitter: no motion, no variance; `total` particles over `life` seconds.
    static ValueMap definition(int total, float life, float duration) {
        ValueMap d;
        d["maxParticles"] = Value(total);
        // Together with the particle count this sets the emission rate: 8 particles over 2 seconds
        // gives 4 per second, one every second frame.
        d["particleLifespan"] = Value(life);
        d["duration"] = Value(duration);
        d["emitterType"] = Value(0);
        d["startParticleSize"] = Value(8.0f);
        d["finishParticleSize"] = Value(-1.0f);
        d["startColorRed"] = Value(1.0f);
        d["startColorGreen"] = Value(1.0f);
        d["startColorBlue"] = Value(1.0f);
        d["startColorAlpha"] = Value(1.0f);
        // The other finish colours are left out of the map; a test that checks colour over life
        // has to set them itself.
        d["finishColorAlpha"] = Value(1.0f);
        return d;
    }
    tmxtest::TempDir dir;
    // Declared after the directory, so it is destroyed first and its objects go while the files
    // still exist.
    engine::AutoreleasePool pool;
};

// With a rate of 4 per second the interval is 0.25 s: nothing is born at 0.125 s, one particle
// exists at 0.25 s, and at 1.875 s the count is floor(7.5) = 7.
TEST_F(ParticleTest, EmitsAtMaxParticlesOverLifespanUntilThePoolIsFull) {
    const int total = 8;
    const float life = 2.0f;
    ParticleSystemQuad* ps = ParticleSystemQuad::create(definition(total, life, -1));
    ASSERT_NE(ps, nullptr);
    const float rate = total / life;
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), rate);
    EXPECT_EQ(ps->getTotalParticles(), total);
    EXPECT_EQ(ps->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(ps->getParticleCount(), 0);

    // Before the first particle dies the count is the number of whole emission intervals.
    int frames = 0;
    for (float t : {0.125f, 0.25f, 0.5f, 1.0f, 1.5f, 1.875f}) {
        // The listed times are absolute, so just the difference to the frames already run is
        // stepped. Going from 0.25 s to 0.5 s means 4 - 2 = 2 more frames.
        step(ps, static_cast<int>(t / kDt) - frames);
        frames = static_cast<int>(t / kDt);
        EXPECT_EQ(ps->getParticleCount(), static_cast<int>(std::floor(t * rate))) << "t=" << t;
    }
    // From then on the pool stays near full and never exceeds its size, for ever (duration -1).
    for (int i = 0; i < 80; ++i) {
        ps->update(kDt);
        ASSERT_LE(ps->getParticleCount(), total);
        // Deaths and births need not fall in the same frame, so the count may dip a little below
        // full. The 80 frames cover 10 s, five lifespans, which is enough to show it doesn't run
        // dry.
        ASSERT_GE(ps->getParticleCount(), total - 2);
    }
    EXPECT_TRUE(ps->isActive());
}

TEST_F(ParticleTest, FiniteDurationStopsEmittingThenAutoRemoves) {
    const float duration = 1.0f, life = 0.5f;
    const int total = 10; // 20 per second, so the pool never fills
    Node* parent = Node::create();
    // The parent is still inspected after the system has removed itself, so the test holds its own
    // reference until the end.
    parent->retain();
    ParticleSystemQuad* ps = ParticleSystemQuad::create(definition(total, life, duration));
    ASSERT_NE(ps, nullptr);
    ps->setAutoRemoveOnFinish(true);
    parent->addChild(ps);

    // Seven frames reach 0.875 s. The eighth lands exactly on 1.0 s, which pins the stop to the
    // frame that reaches the duration rather than the one after it.
    step(ps, static_cast<int>(duration / kDt) - 1);
    EXPECT_TRUE(ps->isActive());
    ps->update(kDt);
    EXPECT_FALSE(ps->isActive()) << "active after " << ps->getElapsed() << " s";
    const int atStop = ps->getParticleCount();
    EXPECT_GT(atStop, 0);

    // No particle is born after the end; the last dies within one lifespan.
    ps->retain();
    // The reference taken just above keeps the system readable after its parent lets go of it,
    // which happens inside update.
    int previous = atStop, frames = 0;
    // The frame cap turns a system that never leaves its parent into a failed check instead of an
    // endless loop.
    while (ps->getParent() && frames < 100) {
        ps->update(kDt);
        ++frames;
        EXPECT_LE(ps->getParticleCount(), previous);
        previous = ps->getParticleCount();
    }
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(ps->getParticleCount(), 0);
    // One extra frame is allowed for removal after the last death: 0.5 s of life plus 0.125 s is
    // at most 5 frames.
    EXPECT_LE(frames * kDt, life + kDt);
    ps->release();
    parent->release();
}

TEST_F(ParticleTest, WithoutAutoRemoveAFinishedSystemStaysAndCanRestart) {
    Node* parent = Node::create();
    ParticleSystemQuad* ps = ParticleSystemQuad::create(definition(4, 0.5f, 0.5f));
    parent->addChild(ps);
    // 20 frames are 2.5 s, well past the 0.5 s duration plus the 0.5 s lifespan, so the last
    // particle is gone as well.
    step(ps, 20);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(ps->getParent(), parent);

    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    // Checked before any update, so the reset itself must clear the clock.
    EXPECT_EQ(ps->getElapsed(), 0.0);
    // At 4 / 0.5 = 8 particles per second one is due per frame, so two frames are enough to see
    // emission resume.
    step(ps, 2);
    EXPECT_GT(ps->getParticleCount(), 0);
}

TEST_F(ParticleTest, StopLetsParticlesDieAndResetKillsThem) {
    ParticleSystemQuad* ps = ParticleSystemQuad::create(definition(8, 2.0f, -1));
    // One second at 4 per second gives 4 particles. The oldest, born at 0.25 s, lives until 2.25
    // s, so the single step after the stop cannot kill any.
    step(ps, 8);
    const int live = ps->getParticleCount();
    ASSERT_GT(live, 0);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    step(ps, 1);
    EXPECT_EQ(ps->getParticleCount(), live); // still alive, none added
    ps->resetSystem();
    EXPECT_EQ(ps->getParticleCount(), live); // they go on the next frame
    ps->update(kDt);
    // The old particles go in this frame and no new one is due yet, since 0.125 s is half an
    // emission interval.
    EXPECT_EQ(ps->getParticleCount(), 0);
    step(ps, 2);
    // Three frames since the reset make 0.375 s, and floor(0.375 * 4) = 1.
    EXPECT_EQ(ps->getParticleCount(), 1);
}

// Moving the emitter's parent, then the emitter, shifts already emitted particles by what
// their position type keeps them attached to.
TEST_F(ParticleTest, PositionTypesDecideWhatParticlesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        bool followsParent, followsEmitter;
    } cases[] = {
        {ParticleSystem::PositionType::FREE, false, false},
        {ParticleSystem::PositionType::RELATIVE, true, false},
        {ParticleSystem::PositionType::GROUPED, true, true},
    };
    // The two moves differ on both axes, so each outcome is distinct: (0, 0) for neither, (100,
    // 40) for the parent alone and (70, 65) for both.
    const Vec2 parentMove(100, 40), emitterMove(-30, 25);
    for (const Case& c : cases) {
        Node* root = Node::create();
        Node* parent = Node::create();
        root->addChild(parent);
        parent->setPosition(50, 60);
        // Two particles per second for 3 s yields about six, and the 10 s lifespan means none dies
        // during the test.
        ValueMap def = definition(20, 10.0f, -1);
        // Speed and angle spread the particles out, so the check covers several different
        // positions and not just the emitter's origin.
        def["speed"] = Value(40.0f);
        def["angle"] = Value(30.0f);
        ParticleSystemQuad* ps = ParticleSystemQuad::create(def);
        parent->addChild(ps);
        ps->setPosition(10, 20);
        // A scale other than 1 makes a mix-up between emitter space and world space show up as a
        // wrong shift.
        ps->setScale(2.0f);
        // Set before the first step, so every particle is born under the type being tested.
        ps->setPositionType(c.type);
        step(ps, 24);
        ASSERT_GT(ps->getParticleCount(), 1);

        std::vector<Vec2> before;
        for (int i = 0; i < ps->getParticleCount(); ++i)
            before.push_back(ps->convertToWorldSpace(ps->getParticle(i).position));
        // No update runs between the two readings. The particles' own motion therefore adds
        // nothing, and index i still means the same particle in both.
        parent->setPosition(parent->getPosition() + parentMove);
        ps->setPosition(ps->getPosition() + emitterMove);
        const Vec2 expected =
            (c.followsParent ? parentMove : Vec2()) + (c.followsEmitter ? emitterMove : Vec2());
        for (int i = 0; i < ps->getParticleCount(); ++i) {
            // The same conversion serves all three types because getParticle reports positions in
            // the emitter's own space, whatever the particles are attached to.
            Vec2 now = ps->convertToWorldSpace(ps->getParticle(i).position);
            EXPECT_NEAR(now.x - before[static_cast<std::size_t>(i)].x, expected.x, 1e-3) << int(c.type);
            EXPECT_NEAR(now.y - before[static_cast<std::size_t>(i)].y, expected.y, 1e-3) << int(c.type);
        }
    }
}

// In a running scene the director's frames drive the system through its update schedule.
TEST_F(ParticleTest, RunsFromTheDirectorsFramesAndRemovesItselfThere) {
    // A new director gives the test an empty scene stack and scheduler, and the test destroys it
    // again at its end.
    engine::Director::destroyInstance();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    // A frame of zero length runs before the system is added, so no emission time has passed when
    // counting starts.
    director->tick(0);
    ParticleSystemQuad* ps = ParticleSystemQuad::create(definition(8, 1.0f, 0.5f)); // 8 per second
    ps->setAutoRemoveOnFinish(true);
    ps->setName("burst");
    scene->addChild(ps);
    // The scene will drop the system during a tick, and the test reads it afterwards.
    ps->retain();
    for (int i = 0; i < 4; ++i)
        director->tick(kDt);
    // Four frames at 8 per second give one particle per frame. They also end exactly at the 0.5 s
    // duration, so the last birth and the stop share a frame.
    EXPECT_EQ(ps->getParticleCount(), 4);
    EXPECT_FALSE(ps->isActive());
    int frames = 0;
    while (ps->getParent() && frames < 40) {
        director->tick(kDt);
        ++frames;
    }
    EXPECT_EQ(scene->getChildByName("burst"), nullptr);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_LE(frames * kDt, 1.0f + kDt);
    // Removed and cleaned up: even restarted, further frames no longer reach it.
    ps->resetSystem();
    director->tick(kDt);
    // The reset has made the system active again, so an elapsed time of zero proves that the tick
    // did not call its update.
    EXPECT_EQ(ps->getElapsed(), 0.0);
    EXPECT_EQ(ps->getParticleCount(), 0);
    ps->release();
    engine::Director::destroyInstance();
}

// A finished system kept on its parent leaves the frame's schedule; a reset, or being added
// again, brings it back into the next frames.
TEST_F(ParticleTest, FinishedSystemRestsUntilResetThenStepsAgain) {
    engine::Director::destroyInstance();
    engine::Director* director = engine::Director::getInstance();
    engine::Scheduler* scheduler = director->getScheduler();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->tick(0);
    // 4 particles over 0.25 s is two per frame, and the whole run is over about half a second
    // after the start.
    ParticleSystemQuad* ps = ParticleSystemQuad::create(definition(4, 0.25f, 0.25f));
    scene->addChild(ps);
    // Nothing schedules the system explicitly: adding it to the running scene is enough.
    EXPECT_TRUE(scheduler->isUpdateScheduled(ps));
    int frames = 0;
    while (!ps->isFinished() && frames < 40) {
        director->tick(kDt);
        ++frames;
    }
    ASSERT_TRUE(ps->isFinished());
    // Finishing ends the scheduling although the node stays on its parent, so a resting system
    // costs no update calls.
    EXPECT_FALSE(scheduler->isUpdateScheduled(ps));
    EXPECT_EQ(ps->getParent(), scene);

    ps->resetSystem();
    // The reset schedules it at once, without waiting for a frame.
    EXPECT_TRUE(scheduler->isUpdateScheduled(ps));
    director->tick(kDt);
    director->tick(kDt);
    EXPECT_GT(ps->getParticleCount(), 0);
    EXPECT_GT(ps->getElapsed(), 0.0);

    // Taken off and put back while resting: entering schedules it again.
    while (!ps->isFinished() && frames < 80) {
        director->tick(kDt);
        ++frames;
    }
    ASSERT_FALSE(scheduler->isUpdateScheduled(ps));
    // This reference bridges the moment when the system has no parent. It is given back once the
    // scene holds the system again.
    ps->retain();
    ps->removeFromParentAndCleanup(false);
    scene->addChild(ps);
    ps->release();
    // Re-entering schedules even a finished system that was not reset.
    EXPECT_TRUE(scheduler->isUpdateScheduled(ps));
    engine::Director::destroyInstance();
}

TEST_F(ParticleTest, DefaultPositionTypeIsRelative) {
    // The map has no entry for the position type, so this is the value a system has when nobody
    // chooses one.
    ParticleSystemQuad* ps = ParticleSystemQuad::create(definition(1, 1, -1));
    EXPECT_EQ(ps->getPositionType(), ParticleSystem::PositionType::RELATIVE);
}

TEST_F(ParticleTest, ColourSizeAndSpinInterpolateOverLife) {
    ValueMap def = definition(1, 1.0f, -1); // one particle per second, life 1 s
    def["startColorRed"] = Value(1.0f);
    def["startColorGreen"] = Value(0.0f);
    def["startColorBlue"] = Value(0.0f);
    def["startColorAlpha"] = Value(1.0f);
    def["finishColorRed"] = Value(0.0f);
    def["finishColorGreen"] = Value(0.0f);
    def["finishColorBlue"] = Value(1.0f);
    def["finishColorAlpha"] = Value(0.0f);
    def["startParticleSize"] = Value(10.0f);
    def["finishParticleSize"] = Value(30.0f);
    def["rotationStart"] = Value(0.0f);
    def["rotationEnd"] = Value(180.0f);
    ParticleSystemQuad* ps = ParticleSystemQuad::create(def);
    step(ps, 8); // born at t = 1
    ASSERT_EQ(ps->getParticleCount(), 1);
    // At the frame of birth the particle has not aged, so its colour is still exactly the start
    // colour.
    EXPECT_FLOAT_EQ(ps->getParticle(0).color.r, 1.0f);
    // Four frames are 0.5 s of a 1 s life, so each value sits midway: size 10 to 30 gives 20,
    // rotation 0 to 180 gives 90.
    step(ps, 4); // half its life
    auto p = ps->getParticle(0);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-5);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-5);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5);
    EXPECT_NEAR(p.size, 20.0f, 1e-4);
    EXPECT_NEAR(p.rotation, 90.0f, 1e-3);
    EXPECT_NEAR(p.timeToLive, 0.5f, 1e-6);

    // Colours changed after creation apply to particles born afterwards.
    ps->setStartColor(engine::Color4F(0, 1, 0, 1));
    // Start and end are made equal so that the particle's age doesn't matter in the checks below.
    ps->setEndColor(engine::Color4F(0, 1, 0, 1));
    ps->resetSystem();
    // Nine frames exceed the one second between births, so the old particle is gone and its
    // replacement exists.
    step(ps, 9);
    ASSERT_EQ(ps->getParticleCount(), 1);
    EXPECT_FLOAT_EQ(ps->getParticle(0).color.g, 1.0f);
    EXPECT_FLOAT_EQ(ps->getParticle(0).color.r, 0.0f);
}

TEST_F(ParticleTest, GravityAndRadiusModesMoveAsDefined) {
    // One particle over 4 s is a rate of 0.25 per second, hence 32 frames until the first birth.
    ValueMap g = definition(1, 4.0f, -1); // born at t = 4
    g["speed"] = Value(80.0f);
    g["angle"] = Value(90.0f);
    ParticleSystemQuad* up = ParticleSystemQuad::create(g);
    step(up, 32);
    ASSERT_EQ(up->getParticleCount(), 1);
    step(up, 4);
    EXPECT_NEAR(up->getParticle(0).position.x, 0.0f, 1e-3);
    // Angle 90 points along positive y: 80 units per second for 0.5 s is 40 units, with no
    // sideways drift.
    EXPECT_NEAR(up->getParticle(0).position.y, 80.0f * 4 * kDt, 1e-3);

    ValueMap r = definition(1, 1.0f, -1);
    r["emitterType"] = Value(1);
    r["maxRadius"] = Value(100.0f);
    r["minRadius"] = Value(20.0f);
    r["rotatePerSecond"] = Value(90.0f);
    ParticleSystemQuad* ring = ParticleSystemQuad::create(r);
    EXPECT_EQ(ring->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    step(ring, 8);
    ASSERT_EQ(ring->getParticleCount(), 1);
    // A particle in radius mode is born at the maximum radius and moves towards the minimum over
    // its life.
    EXPECT_NEAR(ring->getParticle(0).position.length(), 100.0f, 1e-3);
    step(ring, 4);
    Vec2 pos = ring->getParticle(0).position;
    // Half the life brings the radius halfway from 100 to 20, which is 60.
    EXPECT_NEAR(pos.length(), 60.0f, 1e-3);
    // The position is the negated direction times the radius, so both signs are flipped before
    // taking the angle. After 0.5 s at 90 degrees per second it is 45 degrees, which puts the
    // particle near (-42.4, -42.4).
    EXPECT_NEAR(std::atan2(-pos.y, -pos.x), engine::degreesToRadians(45.0f), 1e-4);
}

TEST_F(ParticleTest, VariancesDrawFromTheEngineRandomSource) {
    ValueMap def = definition(50, 1.0f, -1);
    def["particleLifespanVariance"] = Value(0.5f);
    def["speed"] = Value(10.0f);
    def["speedVariance"] = Value(5.0f);
    // Builds a new system per call, so both creation and stepping draw from the source as it
    // stands after the latest seed.
    auto lives = [&]() {
        ParticleSystemQuad* ps = ParticleSystemQuad::create(def);
        // Four frames at 50 per second emit about 25 particles, enough for the size check below.
        step(ps, 4);
        std::vector<float> out;
        for (int i = 0; i < ps->getParticleCount(); ++i)
            out.push_back(ps->getParticle(i).timeToLive);
        return out;
    };
    engine::RandomSource* rnd = engine::RandomSource::getInstance();
    rnd->seed(42);
    std::vector<float> a = lives();
    EXPECT_GT(rnd->drawCount(), 0u);
    // Seeding again is needed before the second run, because the first has already advanced the
    // sequence.
    rnd->seed(42);
    std::vector<float> b = lives();
    rnd->seed(43);
    std::vector<float> c = lives();
    ASSERT_GT(a.size(), 10u);
    // Exact equality of floats is intended: the same draws in the same order go through the same
    // arithmetic.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Both starting values lie outside the possible range, so the first sample replaces them.
    float lo = 10, hi = -10;
    for (float t : a) {
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    // Born within the last 0.5 s with lives in [0.5, 1.5].
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.5f);
    EXPECT_GT(hi - lo, 0.1f);
}

TEST_F(ParticleTest, DefinitionFileIsReadWithItsTextureBesideIt) {
    // Whole numbers such as the particle count are written as reals here, and the count must still
    // come out as 12.
    const std::string plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>maxParticles</key><real>12</real>
 <key>duration</key><real>0.75</real>
 <key>particleLifespan</key><real>0.5</real>
 <key>emitterType</key><real>0</real>
 <key>blendFuncSource</key><integer>770</integer>
 <key>blendFuncDestination</key><integer>1</integer>
 <key>gravityx</key><real>3</real>
 <key>gravityy</key><real>-9</real>
 <key>radialAcceleration</key><real>2</real>
 <key>radialAccelVariance</key><real>1</real>
 <key>sourcePositionx</key><real>15</real>
 <key>sourcePositiony</key><real>25</real>
 <key>sourcePositionVariancex</key><real>4</real>
 <key>startColorVarianceRed</key><real>0.25</real>
 <key>finishColorBlueVariance</key><real>0.125</real>
 <key>textureFileName</key><string>spark.png</string>
</dict></plist>)";
    dir.write("default/particle/door.plist", plist);
    // The content is not an image, so the load must succeed with just the texture's path resolved.
    dir.write("default/particle/spark.png", "not really a picture");
    // Two roots make both names below lead to one file: the bare name through the second root, the
    // name with a folder through the first.
    engine::FileUtils::getInstance()->setSearchPaths({"default", "default/particle"});

    for (const char* name : {"door.plist", "particle/door.plist"}) {
        ParticleSystemQuad* ps = ParticleSystemQuad::create(name);
        ASSERT_NE(ps, nullptr) << name;
        EXPECT_EQ(ps->getResourceFile(), dir / "default/particle/door.plist");
        EXPECT_EQ(ps->getTotalParticles(), 12);
        EXPECT_FLOAT_EQ(ps->getDuration(), 0.75f);
        // 12 particles over a 0.5 s lifespan.
        EXPECT_FLOAT_EQ(ps->getEmissionRate(), 24.0f);
        EXPECT_TRUE(ps->isBlendAdditive());
        EXPECT_EQ(ps->getGravity(), Vec2(3, -9));
        EXPECT_FLOAT_EQ(ps->getRadialAccelVar(), 1.0f);
        EXPECT_EQ(ps->getPosition(), Vec2(15, 25));
        // The file gives a variance for x alone, so y stays at zero.
        EXPECT_EQ(ps->getPosVar(), Vec2(4, 0));
        // The two colour variance keys put the word "Variance" in different places, before the
        // channel here and after it for the finish colour. Both spellings must be read.
        EXPECT_FLOAT_EQ(ps->getStartColorVar().r, 0.25f);
        EXPECT_FLOAT_EQ(ps->getEndColorVar().b, 0.125f);
        // The definition names the texture without a folder, and it is found next to the
        // definition file.
        EXPECT_EQ(ps->getTextureFile(), dir / "default/particle/spark.png");
    }
    // A missing file and one that breaks off inside a key both give null rather than a system with
    // default values.
    EXPECT_EQ(ParticleSystemQuad::create("missing.plist"), nullptr);
    dir.write("default/particle/broken.plist", "<plist><dict><key>");
    EXPECT_EQ(ParticleSystemQuad::create("broken.plist"), nullptr);
}

TEST_F(ParticleTest, EmptyDefinitionGivesAnEmptySystemThatFinishes) {
    Node* parent = Node::create();
    // Without entries there are no particles and no duration, so the system finishes and leaves
    // its parent within two frames.
    ParticleSystemQuad* ps = ParticleSystemQuad::create(ValueMap());
    ASSERT_NE(ps, nullptr);
    ps->setAutoRemoveOnFinish(true);
    parent->addChild(ps);
    step(ps, 2);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, CreationsAreReportedToTheObserver) {
    dir.write("fx.plist",
              R"(<plist version="1.0"><dict><key>maxParticles</key><integer>5</integer></dict></plist>)");
    std::vector<std::pair<ParticleSystemQuad*, int>> seen;
    ParticleSystemQuad::setCreationObserver([&](ParticleSystemQuad* ps, const ValueMap& def) {
        // The lookup throws if the key is absent, so every definition reported here has to contain
        // it.
        seen.emplace_back(ps, def.at("maxParticles").asInt());
    });
    // Loading from a file also ends in one report, not one for the file and another for its map;
    // the final size of 2 checks this.
    ParticleSystemQuad* fromFile = ParticleSystemQuad::create("fx.plist");
    ParticleSystemQuad* fromMap = ParticleSystemQuad::create(definition(3, 1, -1));
    ParticleSystemQuad::createWithTotalParticles(9); // no definition, no report
    // The observer is shared by all systems and captures a local vector by reference, so it must
    // be cleared before this test returns. The creation after it confirms that reports have
    // stopped.
    ParticleSystemQuad::setCreationObserver({});
    ParticleSystemQuad::create(definition(4, 1, -1));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(fromFile, 5));
    EXPECT_EQ(seen[0].first->getResourceFile(), dir / "fx.plist");
    EXPECT_EQ(seen[1], std::make_pair(fromMap, 3));
}

// Numbers of any size in a definition: blend factors are clamped to their range, an emitter
// type out of range is the gravity mode.
TEST_F(ParticleTest, OutOfRangeNumbersAreClampedNotConverted) {
    struct Case {
        double value;
        uint32_t factor;
    } cases[] = {{770, 770}, {1, 1}, {0.5, 0}, {-1, 0}, {-1e10, 0}, {1e10, 4294967295u}, {4294967295.0, 4294967295u}};
    for (const Case& c : cases) {
        ValueMap d = definition(1, 1, -1);
        d["blendFuncSource"] = Value(c.value);
        d["blendFuncDestination"] = Value(c.value);
        // The same value also serves as the emitter type. Just the value 1 selects radius mode,
        // while 0.5, -1 and 770 all fall back to gravity.
        d["emitterType"] = Value(c.value);
        ParticleSystemQuad* ps = ParticleSystemQuad::create(d);
        ASSERT_NE(ps, nullptr) << c.value;
        EXPECT_EQ(ps->getBlendFunc().src, c.factor) << c.value;
        EXPECT_EQ(ps->getBlendFunc().dst, c.factor) << c.value;
        EXPECT_EQ(ps->getEmitterMode(), c.value == 1 ? ParticleSystem::Mode::RADIUS : ParticleSystem::Mode::GRAVITY)
            << c.value;
    }
}

TEST_F(ParticleTest, BlendCanBeSwitchedToAdditiveAndBack) {
    ParticleSystemQuad* ps = ParticleSystemQuad::create(definition(1, 1, -1));
    // The definition has no blend entries, so this checks the default before switching.
    EXPECT_FALSE(ps->isBlendAdditive());
    ps->setBlendAdditive(true);
    EXPECT_EQ(ps->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    ps->setBlendAdditive(false);
    // Switching off is checked by its effect alone, without fixing which blend function takes
    // over.
    EXPECT_FALSE(ps->isBlendAdditive());
}

} // namespace
