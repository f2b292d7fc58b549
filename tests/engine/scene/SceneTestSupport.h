// Shared helpers for the scene tests: a clean director per test and nodes that record their
// lifecycle hooks into a shared journal.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectorTestSupport.h"
#include "actions/ActionManager.h"
#include "input/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "sched/EngineThread.h"
#include "sched/Scheduler.h"

namespace scenetest {

using Journal = std::vector<std::string>;

// Records enter/exit/transition/cleanup hooks as "<name>:<hook>".
template <class Base> class Recorder : public Base {
  public:
    static Recorder* make(const std::string& name, Journal* journal) {
        auto* r = new Recorder();
        r->init();
        r->setName(name);
        r->_journal = journal;
        r->autorelease();
        return r;
    }
    void onEnter() override {
        note("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }

  private:
    void note(const char* hook) {
        if (_journal) _journal->push_back(this->getName() + ":" + hook);
    }
    Journal* _journal = nullptr;
};

using RecNode = Recorder<engine::Node>;
using RecScene = Recorder<engine::Scene>;

// Fresh director with a 960 x 640 headless view; torn down after each test.
class DirectorFixture : public ::testing::Test {
  protected:
    void SetUp() override { director = testsupport::freshHeadlessDirector("test", 960, 640); }
    void TearDown() override { testsupport::dropDirector(); }
    void frames(int n, float dt = 1.0f / 60.0f) { testsupport::stepFrames(director, n, dt); }
    engine::Director* director = nullptr;
    // Outlives the scenes, which may still note hooks while the director is torn down.
    Journal j;
};

} // namespace scenetest
