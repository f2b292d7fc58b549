// Shared fixture pieces for the action tests: a node that records what actions do to it
// through its virtual setters, a probe action that records the progress it is given, and a
// fixture that starts every test with a fresh director and its action manager.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Ref.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace actions_test {

using namespace engine;

class RecordingNode : public Node {
  public:
    static RecordingNode* create() {
        auto* n = new RecordingNode();
        n->init();
        n->autorelease();
        return n;
    }
    void setPosition(const Vec2& p) override {
        ++positionWrites;
        Node::setPosition(p);
    }
    void setOpacity(uint8_t o) override {
        ++opacityWrites;
        Node::setOpacity(o);
    }
    void setVisible(bool v) override {
        ++visibilityWrites;
        Node::setVisible(v);
    }
    void removeFromParentAndCleanup(bool cleanup) override {
        ++removeCalls;
        Node::removeFromParentAndCleanup(cleanup);
    }
    int positionWrites = 0;
    int opacityWrites = 0;
    int visibilityWrites = 0;
    int removeCalls = 0;
};

// Records each progress value it is updated with.
class Probe : public ActionInterval {
  public:
    static Probe* create(float duration) {
        auto* p = new Probe();
        p->initWithDuration(duration);
        p->autorelease();
        return p;
    }
    void update(float t) override { seen.push_back(t); }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    std::vector<float> seen;
    int stops = 0;
};

class ActionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::destroyInstance();
        root = Node::create();
        root->retain();
        root->onEnter();
    }
    void TearDown() override {
        root->onExit();
        root->cleanup();
        root->release();
        pool.drain();
        Director::destroyInstance();
    }
    ActionManager* manager() { return Director::getInstance()->getActionManager(); }
    // A running node under the running root.
    RecordingNode* runningNode() {
        auto* n = RecordingNode::create();
        root->addChild(n);
        return n;
    }
    void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            manager()->update(dt);
    }

    AutoreleasePool pool;
    Node* root = nullptr;
};

} // namespace actions_test
