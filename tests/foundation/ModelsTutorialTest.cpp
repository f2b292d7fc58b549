// Tutorial flags in the save data, and the shared finger: one widget re-armed on every call,
// placed by its anchor and scale, whose callback is the last one given and which keeps touches
// away from the controls below it.
#include <gtest/gtest.h>

#include <vector>

#include "DirectorTestSupport.h"
#include "ModelsFixture.h"
#include "foundation/Config.h"
#include "foundation/GameTool.h"
#include "foundation/GameData.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/InputInjector.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "sched/EngineThread.h"

namespace {

using engine::ui::Widget;

// The flags are kept in the save data, so these tests need the save fixture but no running scene.
class TutorialFlagsTest : public modelstest::ModelsTest {};

TEST_F(TutorialFlagsTest, InterfaceTutorialRunsUntilEnded) {
    GameData* data = openFreshSave();
    ASSERT_NE(data->getDb(), nullptr);
    TutorialManager* tutorial = TutorialManager::getInstance();
    // A fresh save has no finished tutorial, so it counts as enabled until the flag is written.
    EXPECT_TRUE(tutorial->isTutorialEnable());
    // The argument is the finished state, not a request to run: true stores "1" and disables the
    // tutorial, false stores "0" and enables it again.
    tutorial->endTutorial(true);
    EXPECT_EQ(data->getValueForKey("interface_tutorial"), "1");
    EXPECT_FALSE(tutorial->isTutorialEnable());
    tutorial->endTutorial(false);
    EXPECT_EQ(data->getValueForKey("interface_tutorial"), "0");
    EXPECT_TRUE(tutorial->isTutorialEnable());
    // This platform answer outranks the saved flag: the interface tutorial is off although "0" is
    // stored. The game tutorial does not depend on it and still reports enabled on the next check.
    QXPlatformQueries::get().isSBVersion = [] { return true; };
    EXPECT_FALSE(tutorial->isTutorialEnable());

    EXPECT_TRUE(tutorial->isGameTutorialEnable());
    tutorial->endGameTutorial(true);
    EXPECT_FALSE(tutorial->isGameTutorialEnable());
    EXPECT_EQ(data->getValueForKey("gamelayer_tutorial"), "1");
    EXPECT_EQ(tutorial->getTutorialIdOfTutorial(static_cast<_CityTutorial>(3)), 3);
}

class FingerTest : public testsupport::RunningSceneTest {
protected:
    FingerTest() : RunningSceneTest("finger") {}
    void SetUp() override {
        // The manager keeps the finger widget between calls, so it is destroyed before each test
        // as well; otherwise a widget from an earlier test could turn up in this one.
        TutorialManager::destroyInstance();
        RunningSceneTest::SetUp();
        // The finger looks its images up by these names, so the frames must exist before the first
        // touchFingerNode() call. Their 40 by 60 size is what the widget size and touch area below
        // are computed from.
        ASSERT_NE(solidFrame("finger0.png", 40, 60, kFingerColour), nullptr);
        ASSERT_NE(solidFrame("finger1.png", 40, 60, kFingerColour), nullptr);
    }
    void TearDown() override {
        // Done before the base class takes the scene down, so the widget is let go while the
        // engine is still up.
        TutorialManager::destroyInstance();
        RunningSceneTest::TearDown();
    }
    // A press and a release at one point with the same touch id and no movement between them, then
    // one frame, so that the checks after a tap see its effects.
    void tap(const engine::Vec2& p) {
        injector->touchBegan(0, p);
        injector->touchEnded(0, p);
        director->tick(1.0f / 60);
    }

    static constexpr engine::Color4B kFingerColour{200, 200, 200, 200};
};

TEST_F(FingerTest, OneWidgetSizedAndPlacedByItsFrame) {
    Widget* first = TutorialManager::touchFingerNode(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getContentSize().width, 40.0f);
    EXPECT_FLOAT_EQ(first->getContentSize().height, 60.0f);
    EXPECT_FLOAT_EQ(first->getAnchorPoint().x, 0.315f);
    EXPECT_FLOAT_EQ(first->getAnchorPoint().y, 0.816f);
    EXPECT_FLOAT_EQ(first->getScale(), Config::ratio());
    EXPECT_FLOAT_EQ(Config::ratio(), 0.5f);
    engine::Node* render = first->getChildByName("render");
    ASSERT_NE(render, nullptr);
    // The picture sits at the centre of the widget, half of 40 and half of 60. These are the
    // widget's own coordinates, so its scale of 0.5 does not enter.
    EXPECT_FLOAT_EQ(render->getPosition().x, 20.0f);
    EXPECT_FLOAT_EQ(render->getPosition().y, 30.0f);
    EXPECT_GT(render->getNumberOfRunningActions(), 0);
    // Gives the widget a parent, so that the next call has something to detach it from.
    scene->addChild(first, 10);
    Widget* second = TutorialManager::touchFingerNode(nullptr);
    // The same widget comes back without a parent, so a caller has to add it to its scene again
    // after every call.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(FingerTest, LastCallbackWinsAndControlsBelowGetNothing) {
    int belowTouches = 0;
    engine::Layer* below = engine::Layer::create();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, so the count rises once for each tap that gets through to
    // this layer.
    listener->onTouchBegan = [&belowTouches](engine::Touch*, engine::Event*) {
        ++belowTouches;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    scene->addChild(below, 0);

    std::vector<int> firstPhases, secondPhases;
    // This callback is replaced by the next call before any touch arrives, so it must never run.
    TutorialManager::touchFingerNode([&](engine::Ref*, Widget::TouchEventType t) { firstPhases.push_back(int(t)); });
    Widget* finger =
        TutorialManager::touchFingerNode([&](engine::Ref*, Widget::TouchEventType t) { secondPhases.push_back(int(t)); });
    // The area follows from the anchor and the scaled size: the left edge is 240 - 0.315 x 40 x
    // 0.5 = 233.7 and the lower edge 160 - 0.816 x 60 x 0.5 = 135.5.
    finger->setPosition(240, 160);
    scene->addChild(finger, 10);
    director->tick(1.0f / 60);

    // The finger covers x 233.7..253.7, y 135.5..165.5 at scale 0.5.
    tap(engine::Vec2(243, 150));
    EXPECT_TRUE(firstPhases.empty());
    // The numbers are the touch phases as integers. A tap without movement reports began, 0, and
    // ended, 2, and nothing between.
    EXPECT_EQ(secondPhases, (std::vector<int>{0, 2}));
    // A tap beside the finger does not reach the layer below and does not call the callback
    // either: the finger blocks the whole screen, not only its own area.
    tap(engine::Vec2(50, 50));
    EXPECT_EQ(belowTouches, 0);
    EXPECT_EQ(secondPhases.size(), 2u);

    // Hidden with an empty callback: detached, and the controls below react again.
    TutorialManager::touchFingerNode(nullptr);
    // The widget is only detached, not destroyed, since the manager still holds it, so the pointer
    // can be used here.
    EXPECT_EQ(finger->getParent(), nullptr);
    director->tick(1.0f / 60);
    tap(engine::Vec2(50, 50));
    EXPECT_EQ(belowTouches, 1);
}

TEST_F(FingerTest, SwallowLayerKeepsTouchesFromLowerLayers) {
    int belowTouches = 0;
    engine::Layer* below = engine::Layer::create();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&belowTouches](engine::Touch*, engine::Event*) {
        ++belowTouches;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    scene->addChild(below, 0);
    director->tick(1.0f / 60);
    // This first tap proves that the listener works, so the unchanged count later can only be due
    // to the guard layer.
    tap(engine::Vec2(100, 100));
    EXPECT_EQ(belowTouches, 1);
    engine::Layer* guard = GameTool::createSwallowTouchLayer();
    // Its order 5 puts the guard above the listening layer at 0. The listeners are ranked by the
    // scene graph, so this order decides who gets the touch first.
    scene->addChild(guard, 5);
    director->tick(1.0f / 60);
    tap(engine::Vec2(100, 100));
    EXPECT_EQ(belowTouches, 1);
    // The blocking lasts only as long as the layer is in the scene; the same tap then counts
    // again.
    guard->removeFromParent();
    director->tick(1.0f / 60);
    tap(engine::Vec2(100, 100));
    EXPECT_EQ(belowTouches, 2);
}

}  // namespace
