// Shared fixture for the input tests: a running root node whose draw walk orders scene-graph
// listeners, the director's dispatcher, an injector feeding it, and a call recorder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/EventDispatcher.h"
#include "input/InputInjector.h"
#include "input/NotificationCenter.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

namespace inputtest {

using namespace engine;

// A node that reports its own destruction.
class TrackedNode : public Node {
  public:
    TrackedNode() = default;
    ~TrackedNode() override {
        if (destroyed) *destroyed = true;
    }
    bool* destroyed = nullptr;
};

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dispatcher = Director::getInstance()->getEventDispatcher();
        root = Node::create();
        root->retain();
        root->onEnter();
        dispatcher->setSceneRootProvider([this] { return root; });
        injector = std::make_unique<InputInjector>(dispatcher);
    }

    void TearDown() override {
        injector.reset();
        dispatcher->setSceneRootProvider(nullptr);
        root->onExit();
        root->release();
        pool.drain();
        Director::destroyInstance();
    }

    // A child of `parent` (the root when null) with a name and local z; the parent keeps it.
    Node* addNode(const std::string& name, int z, Node* parent = nullptr) {
        Node* n = Node::create();
        n->setName(name);
        (parent ? parent : root)->addChild(n, z);
        return n;
    }

    // A one-by-one listener that records "name" on began and "name:moved"/"name:ended"/
    // "name:cancelled" on the later phases.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim = false, bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            calls.push_back(name);
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { calls.push_back(name + ":cancelled"); };
        return l;
    }

    void onNode(Node* node, EventListener* l) { dispatcher->addEventListenerWithSceneGraphPriority(l, node); }
    void fixed(int priority, EventListener* l) { dispatcher->addEventListenerWithFixedPriority(l, priority); }

    void tap(const Vec2& p = Vec2(10, 10), int id = 0) {
        injector->touchBegan(id, p);
        injector->touchEnded(id, p);
    }

    AutoreleasePool pool;
    EventDispatcher* dispatcher = nullptr;
    Node* root = nullptr;
    std::unique_ptr<InputInjector> injector;
    std::vector<std::string> calls;
};

} // namespace inputtest
