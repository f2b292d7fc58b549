// Transitions: hook order around a fade, input blocking, the stack they leave behind, the
// subclass hooks of the fade, cross-fade and shrink-and-grow.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "actions/Actions.h"
#include "input/EventListenerTouch.h"
#include "input/InputInjector.h"
#include "scene/Transition.h"

using namespace engine;
using namespace scenetest;
using ::testing::ElementsAre;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TransitionTest : public DirectorFixture {
  protected:
    RecScene* scene(const std::string& name) { return RecScene::make(name, &j); }
    void start(Scene* first) {
        director->runWithScene(first);
        director->tick(0);
        j.clear();
    }
    // Ticks until `done` holds or `limit` frames passed; returns the frames ticked.
    int tickUntil(const std::function<bool()>& done, int limit = 600) {
        int n = 0;
        while (!done() && n < limit) {
            director->tick(kFrame);
            ++n;
        }
        return n;
    }
};

TEST_F(TransitionTest, ReplacingFadeHookOrderAndInputBlock) {
    RecScene* a = scene("A");
    start(a);
    RecScene* b = scene("B");
    auto* fade = TransitionFade::create(0.5f, b);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getOutScene(), a);
    director->replaceScene(fade);
    EXPECT_FALSE(director->getEventDispatcher()->isInputBlocked());
    director->tick(kFrame);
    // The incoming scene enters before the outgoing one exits.
    EXPECT_THAT(j, ElementsAre("A:exitStart", "B:enter"));
    EXPECT_EQ(director->getRunningScene(), fade);
    EXPECT_TRUE(director->getEventDispatcher()->isInputBlocked());
    Node* cover = fade->getChildByTag(TransitionFade::kSceneFade);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getLocalZOrder(), 2);
    EXPECT_FALSE(b->isVisible());

    j.clear();
    director->tick(kFrame); // the fade's first step applies progress 0
    director->tick(0.1f);
    EXPECT_TRUE(a->isVisible());
    EXPECT_GT(cover->getOpacity(), 0);
    int frames = tickUntil([&] { return b->isVisible(); });
    EXPECT_FALSE(a->isVisible());
    EXPECT_GE(frames, 1);
    EXPECT_TRUE(director->getEventDispatcher()->isInputBlocked());
    frames = tickUntil([&] { return director->getRunningScene() == b; });
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 17);
    EXPECT_THAT(j, ElementsAre("A:exit", "B:finish", "A:cleanup"));
    EXPECT_FALSE(director->getEventDispatcher()->isInputBlocked());
    ASSERT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(director->getSceneStack()[0], b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(b->isTransitionFinished());
}

TEST_F(TransitionTest, PushedFadeLeavesTheCoveredSceneOnTheStack) {
    RecScene* a = scene("A");
    start(a);
    RecScene* b = scene("B");
    director->pushScene(TransitionFade::create(0.2f, b, Color3B::WHITE));
    tickUntil([&] { return director->getRunningScene() == b; });
    EXPECT_THAT(j, ElementsAre("A:exitStart", "B:enter", "A:exit", "B:finish"));
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_EQ(director->getSceneStack()[0], a);
    // The covered scene is whole again when it comes back.
    j.clear();
    director->popScene();
    director->tick(kFrame);
    EXPECT_THAT(j, ElementsAre("B:exitStart", "B:exit", "B:cleanup", "A:enter", "A:finish"));
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(director->getRunningScene(), a);
}

// A fade that brings its own cover, entered straight from the generic transition step; its
// enter phase may be zero long.
class FreeDurationFade : public TransitionFade {
  public:
    static FreeDurationFade* create(float enter, float exit, Scene* scene) {
        auto* t = new FreeDurationFade();
        if (!t->initWithDuration(enter + exit, scene, Color3B::BLACK)) {
            delete t;
            return nullptr;
        }
        t->_enter = enter;
        t->_exit = exit;
        t->autorelease();
        return t;
    }
    void onEnter() override {
        TransitionScene::onEnter();
        auto* layer = LayerColor::create(Color4B(0, 0, 0, 255));
        _inScene->setVisible(false);
        addChild(layer, 2, kSceneFade);
        layer->runAction(
            Sequence::create(DelayTime::create(_enter), CallFunc::create([this] { hideOutShowIn(); }),
                             FadeOut::create(_exit), CallFunc::create([this] { finish(); }), nullptr));
    }

  private:
    float _enter = 0, _exit = 0;
};

TEST_F(TransitionTest, CoverThenFreeDurationFadeTiming) {
    // The cover fades in over d on the old scene, a factory builds the new one, then a fade of
    // enter 0 / exit d replaces the scene.
    const float d = 0.5f;
    RecScene* a = scene("A");
    start(a);
    float t = 0;
    float factoryAt = -1, shownAt = -1;
    bool blockedBetween = true;
    auto* cover = LayerColor::create(Color4B(0, 0, 0, 0));
    a->addChild(cover, 10);
    FreeDurationFade* fade = nullptr;
    cover->runAction(Sequence::create(FadeIn::create(d), CallFunc::create([&] {
                                          factoryAt = t;
                                          fade = FreeDurationFade::create(0.0f, d, scene("B"));
                                          director->replaceScene(fade);
                                      }),
                                      nullptr));
    // A real touch is tapped on the old scene every frame: it arrives before the factory runs
    // and never while the fade is the running scene.
    int tapsBefore = 0, tapsDuringFade = 0;
    auto* tap = EventListenerTouchOneByOne::create();
    tap->onTouchBegan = [&](Touch*, Event*) {
        if (director->getRunningScene() == fade && fade)
            ++tapsDuringFade;
        else
            ++tapsBefore;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(tap, a);
    InputInjector injector(director->getEventDispatcher());
    int fadeFrames = 0;
    for (int i = 0; i < 120 && shownAt < 0; ++i) {
        injector.touchBegan(0, Vec2(10, 10));
        injector.touchEnded(0, Vec2(10, 10));
        director->tick(kFrame);
        t += kFrame;
        Scene* running = director->getRunningScene();
        if (factoryAt >= 0 && running == fade) {
            ++fadeFrames;
            if (!director->getEventDispatcher()->isInputBlocked()) blockedBetween = false;
        }
        if (running && running->getName() == "B") shownAt = t;
    }
    EXPECT_NEAR(factoryAt, d, 2.5f * kFrame);
    EXPECT_NEAR(shownAt, 2 * d, 3.5f * kFrame);
    EXPECT_GE(fadeFrames, 25);
    EXPECT_TRUE(blockedBetween);
    EXPECT_GE(tapsBefore, 25);
    EXPECT_EQ(tapsDuringFade, 0);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_THAT(j, ElementsAre("A:exitStart", "B:enter", "A:exit", "B:finish", "A:cleanup"));
}

TEST_F(TransitionTest, FadeExitRemovesItsLayer) {
    start(scene("A"));
    auto* fade = TransitionFade::create(0.1f, scene("B"));
    fade->retain();
    director->replaceScene(fade);
    tickUntil([&] {
        return director->getRunningScene() != fade && director->getRunningScene() != nullptr &&
               director->getRunningScene()->getName() == "B";
    });
    EXPECT_EQ(fade->getChildByTag(TransitionFade::kSceneFade), nullptr);
    EXPECT_FALSE(fade->isRunning());
    fade->release();
}

TEST_F(TransitionTest, CrossFadeFadesTheOutgoingTreeAndRestoresIt) {
    Scene* a = Scene::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    a->addChild(mid);
    mid->addChild(leaf);
    RefPtr<Scene> keep(a); // replaced scenes are released
    start(a);
    Scene* b = Scene::create();
    director->replaceScene(TransitionCrossFade::create(0.5f, b));
    director->tick(kFrame);
    director->tick(kFrame);
    director->tick(0.25f);
    EXPECT_LT(leaf->getDisplayedOpacity(), 200);
    EXPECT_GT(leaf->getDisplayedOpacity(), 50);
    tickUntil([&] { return director->getRunningScene() == b; });
    EXPECT_FALSE(mid->isCascadeOpacityEnabled());
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    EXPECT_EQ(a->getOpacity(), 255);
}

TEST_F(TransitionTest, ShrinkGrowScalesAboutItsAnchorsAndRestores) {
    Scene* a = Scene::create();
    start(a);
    Scene* b = Scene::create();
    director->pushScene(TransitionShrinkGrow::create(0.5f, b));
    director->tick(kFrame);
    EXPECT_NEAR(a->getAnchorPoint().x, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(b->getAnchorPoint().x, 2.0f / 3.0f, 1e-5f);
    director->tick(kFrame);
    director->tick(0.25f);
    EXPECT_GT(b->getScale(), 0.5f); // eased out: past half way at half time
    EXPECT_LT(b->getScale(), 1.0f);
    EXPECT_LT(a->getScale(), 0.5f);
    // Scaling pivots about the anchor: that point of the incoming scene stays put.
    Vec2 pivot = b->convertToWorldSpace(Vec2(640, 320));
    EXPECT_NEAR(pivot.x, 640, 1e-2f);
    EXPECT_NEAR(pivot.y, 320, 1e-2f);
    tickUntil([&] { return director->getRunningScene() == b; });
    EXPECT_EQ(b->getScale(), 1.0f);
    EXPECT_EQ(a->getScale(), 1.0f);
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(director->getSceneStackSize(), 2u);
}

TEST_F(TransitionTest, PopToRootThenFadeReplaceLeavesOneScene) {
    RecScene* a = scene("A");
    start(a);
    director->pushScene(scene("B"));
    director->tick(kFrame);
    j.clear();
    director->popToRootScene();
    RecScene* c = scene("C");
    director->replaceScene(TransitionFade::create(0.2f, c));
    tickUntil([&] { return director->getRunningScene() == c; });
    // A was covered (its exit came with the push): it only gets its cleanup.
    EXPECT_THAT(j, ElementsAre("B:exitStart", "C:enter", "A:cleanup", "B:exit", "C:finish", "B:cleanup"));
    ASSERT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(director->getSceneStack()[0], c);
}

TEST_F(TransitionTest, ChildrenAddedDuringATransition) {
    start(scene("A"));
    RecScene* b = scene("B");
    director->replaceScene(TransitionFade::create(0.2f, b));
    director->tick(kFrame);
    j.clear();
    // On the incoming scene: entered at once, finished only when the transition is over.
    b->addChild(RecNode::make("x", &j));
    // On the running scene, which is the transition: lives and goes with it.
    director->getRunningScene()->addChild(RecNode::make("toast", &j));
    EXPECT_THAT(j, ElementsAre("x:enter", "toast:enter", "toast:finish"));
    j.clear();
    tickUntil([&] { return director->getRunningScene() == b; });
    EXPECT_THAT(j, ElementsAre("toast:exitStart", "toast:exit", "A:exit", "B:finish", "x:finish",
                               "toast:cleanup", "A:cleanup"));
}

// A fade replaced half way: both held scenes leave, and the fade's cover layer is let go with
// its unfinished actions instead of staying behind in the action manager.
TEST_F(TransitionTest, FadeCutShortLeavesNothingBehind) {
    start(scene("A"));
    RecScene* b = scene("B");
    director->replaceScene(TransitionFade::create(1.0f, b));
    director->tick(kFrame);
    director->tick(0.2f);
    RefPtr<Node> cover(director->getRunningScene()->getChildByTag(TransitionFade::kSceneFade));
    ASSERT_TRUE(cover);
    ASSERT_EQ(cover->getNumberOfRunningActions(), 1u);
    j.clear();
    RecScene* c = scene("C");
    director->replaceScene(c);
    director->tick(kFrame);
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_THAT(j, ::testing::IsSupersetOf({"A:exit", "B:exit", "A:cleanup", "B:cleanup", "C:enter", "C:finish"}));
    EXPECT_EQ(cover->getParent(), nullptr);
    EXPECT_EQ(cover->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(cover->getReferenceCount(), 1u); // only this test holds it now
}

TEST_F(TransitionTest, BadArgumentsGiveNull) {
    Scene* a = Scene::create();
    start(a);
    EXPECT_EQ(TransitionFade::create(0.5f, nullptr), nullptr);
    EXPECT_EQ(TransitionFade::create(0.5f, a), nullptr);
}

} // namespace
