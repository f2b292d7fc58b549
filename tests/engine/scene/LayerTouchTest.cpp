// Layers' own touch handling through the real dispatcher: claim, swallow, the claimed
// touch's later phases, and silence while a transition runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "input/InputInjector.h"
#include "scene/Transition.h"

using namespace engine;
using namespace scenetest;
using ::testing::ElementsAre;

namespace {

// Sends a tap through the director's event dispatcher to two stacked layers of a running scene and
// checks which phases each one gets. Each TouchLayer logs its name and phase to a shared journal
// and answers the began phase with a fixed claim. The fixture places "top" over "bottom" with both
// claiming, and ticks once so that the scene has entered before a touch is sent.
class TouchLayer : public Layer {
  public:
    static TouchLayer* make(const std::string& name, Journal* j, bool claim) {
        auto* l = new TouchLayer();
        l->init();
        l->setName(name);
        l->_j = j;
        l->_claim = claim;
        l->autorelease();
        return l;
    }
    bool onTouchBegan(Touch*, Event*) override {
        _j->push_back(getName() + ":began");
        return _claim;
    }
    void onTouchMoved(Touch*, Event*) override { _j->push_back(getName() + ":moved"); }
    void onTouchEnded(Touch*, Event*) override { _j->push_back(getName() + ":ended"); }
    void onTouchCancelled(Touch*, Event*) override { _j->push_back(getName() + ":cancelled"); }

  private:
    Journal* _j = nullptr;
    bool _claim = true;
};

class LayerTouchTest : public DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        scene = Scene::create();
        bottom = TouchLayer::make("bottom", &j, true);
        top = TouchLayer::make("top", &j, true);
        scene->addChild(bottom, 0);
        // The higher z puts this layer in front, so it is asked first.
        scene->addChild(top, 1);
        bottom->setTouchEnabled(true);
        top->setTouchEnabled(true);
        director->runWithScene(scene);
        director->tick(0);
    }
    // One finger, id 0, goes through began, moved and ended. The small offset gives the move a new
    // position.
    void tap(const Vec2& p) {
        InputInjector input(director->getEventDispatcher());
        input.touchBegan(0, p);
        input.touchMoved(0, p + Vec2(1, 1));
        input.touchEnded(0, p + Vec2(1, 1));
    }
    Scene* scene = nullptr;
    TouchLayer* bottom = nullptr;
    TouchLayer* top = nullptr;
};

TEST_F(LayerTouchTest, SwallowingTopLayerHidesTheTouch) {
    EXPECT_TRUE(top->isSwallowsTouches());
    tap(Vec2(10, 10));
    EXPECT_THAT(j, ElementsAre("top:began", "top:moved", "top:ended"));
}

TEST_F(LayerTouchTest, NonSwallowingClaimLetsLowerLayersSeeIt) {
    // With swallowing off, each phase goes to the top layer and then to the bottom one.
    top->setSwallowsTouches(false);
    tap(Vec2(10, 10));
    EXPECT_THAT(j, ElementsAre("top:began", "bottom:began", "top:moved", "bottom:moved", "top:ended",
                               "bottom:ended"));
}

TEST_F(LayerTouchTest, DisablingRemovesTheListener) {
    top->setTouchEnabled(false);
    EXPECT_FALSE(top->isTouchEnabled());
    tap(Vec2(10, 10));
    EXPECT_THAT(j, ElementsAre("bottom:began", "bottom:moved", "bottom:ended"));
}

TEST_F(LayerTouchTest, NoTouchesWhileATransitionRuns) {
    director->replaceScene(TransitionFade::create(0.5f, Scene::create()));
    // One frame enters the half-second fade and leaves it running, so the tap lands in the middle
    // of it. Not even a cancelled phase may be logged.
    director->tick(1.0f / 60);
    tap(Vec2(10, 10));
    EXPECT_TRUE(j.empty());
}

} // namespace
