// Application start-up order, the exit hook, context attributes, the desktop loop on a
// headless view, and the device facts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "scene/Application.h"
#include "scene/Device.h"

using namespace engine;
using namespace scenetest;
using ::testing::ElementsAre;

namespace {

// Checks how launch and run drive an Application subclass, how process exit passes through a
// replaceable hook, and how device facts and headless views hold what they are given. TestApp
// writes its two callbacks into a vector owned by the test, then builds a view and a first scene
// on launch. The attributes, exit hook and device facts are static state shared by the tests, so
// the fixture resets them after each one.
class TestApp : public Application {
  public:
    explicit TestApp(std::vector<std::string>* calls, bool ok = true) : _calls(calls), _ok(ok) {}
    void initGLContextAttrs() override {
        _calls->push_back("attrs");
        GLContextAttrs attrs;
        attrs.depthBits = 16;
        setGLContextAttrs(attrs);
    }
    bool applicationDidFinishLaunching() override {
        _calls->push_back("launch");
        if (!_ok) return false;
        Director* d = Director::getInstance();
        // A view that is already installed is kept; a missing one is created, so the app works
        // with or without one set beforehand.
        if (!d->getOpenGLView())
            d->setOpenGLView(HeadlessGLView::createWithRect("game", Rect(0, 0, 960, 640)));
        d->runWithScene(Scene::create());
        return true;
    }

  private:
    std::vector<std::string>* _calls;
    bool _ok;
};

class ApplicationTest : public DirectorFixture {
  protected:
    // The static state is put back before the base fixture tears down, so no test starts with
    // another's attributes or language.
    void TearDown() override {
        Application::resetForTests();
        Device::resetForTests();
        DirectorFixture::TearDown();
    }
};

TEST_F(ApplicationTest, LaunchCallsTheContextHookFirstAndNeedsNoLoop) {
    // The defaults are read before the app exists: 24 here against 16 after launch shows that the
    // hook's value was taken.
    EXPECT_EQ(Application::getGLContextAttrs().depthBits, 24);
    EXPECT_EQ(Application::getGLContextAttrs().stencilBits, 8);
    EXPECT_EQ(Application::getGLContextAttrs().alphaBits, 8);
    std::vector<std::string> calls;
    TestApp app(&calls);
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_TRUE(app.launch());
    EXPECT_THAT(calls, ElementsAre("attrs", "launch"));
    EXPECT_EQ(Application::getGLContextAttrs().depthBits, 16);
    // Launch requests the first scene but runs no frame, so the counter stays at 0.
    EXPECT_EQ(director->getTotalFrames(), 0u);
}

TEST_F(ApplicationTest, RunStopsWhenTheDirectorEndsOrAtTheFrameLimit) {
    std::vector<std::string> calls;
    TestApp app(&calls);
    EXPECT_EQ(app.run(3), 0);
    EXPECT_EQ(director->getTotalFrames(), 3u);
    director->popScene(); // last scene: ends the loop
    // A limit of 1000 with fewer than 10 frames in total shows that the ended director stopped the
    // loop, not the limit.
    EXPECT_EQ(app.run(1000), 0);
    EXPECT_TRUE(director->isEnded());
    EXPECT_LT(director->getTotalFrames(), 10u);

    std::vector<std::string> failedCalls;
    TestApp failing(&failedCalls, false);
    // A false return from the launch callback makes run return 1 instead of 0.
    EXPECT_EQ(failing.run(5), 1);
}

TEST_F(ApplicationTest, ExitGoesThroughTheHook) {
    std::vector<int> codes;
    // The hook records the code and returns, so exitProcess returns too and the test can go on.
    Application::setExitHook([&](int code) { codes.push_back(code); });
    Application::exitProcess(0);
    Application::exitProcess(3);
    EXPECT_THAT(codes, ElementsAre(0, 3));
    // The reset puts back the real exit, which ends the process with the code.
    Application::resetForTests();
    // EXPECT_EXIT runs the call in a child process, so the real exit ends that child and not the
    // test run.
    EXPECT_EXIT(Application::exitProcess(3), ::testing::ExitedWithCode(3), "");
    EXPECT_THAT(codes, ElementsAre(0, 3));
}

TEST_F(ApplicationTest, DeviceFactsAreSettable) {
    EXPECT_EQ(Device::getDPI(), 160);
    Device::setDPI(480);
    EXPECT_EQ(Device::getDPI(), 480);
    Device::setCurrentLanguageCode("zh");
    EXPECT_EQ(Device::getCurrentLanguageCode(), "zh");
    Device::setAppVersion("2.3.1");
    EXPECT_EQ(Device::getAppVersion(), "2.3.1");
    Device::resetForTests();
    EXPECT_EQ(Device::getDPI(), 160);
    EXPECT_EQ(Device::getCurrentLanguageCode(), "en");
    EXPECT_EQ(Device::getAppVersion(), "1.0.0");
}

TEST_F(ApplicationTest, HeadlessViewKeepsTitleSizeAndZoom) {
    auto* view = HeadlessGLView::createWithRect("title", Rect(0, 0, 1024, 768), 0.5f);
    EXPECT_EQ(view->getViewName(), "title");
    EXPECT_EQ(view->getFrameSize(), Size(1024, 768));
    EXPECT_EQ(view->getFrameZoomFactor(), 0.5f);
    EXPECT_FALSE(view->isOpenGLReady());
    // A negative zoom reads back as 1, neither the -1 passed in nor the earlier 0.5.
    view->setFrameZoomFactor(-1);
    EXPECT_EQ(view->getFrameZoomFactor(), 1.0f);

    // The host's factory decides what kind of view the game gets.
    std::string asked;
    GLView::setFactory([&](const std::string& name, const Rect& rect, float zoom) -> GLView* {
        asked = name;
        // The added "!" tells a view made by the factory from one made by the default path.
        return HeadlessGLView::createWithRect(name + "!", rect, zoom);
    });
    GLView* made = GLView::createWithRect("game", Rect(0, 0, 960, 640));
    EXPECT_EQ(asked, "game");
    EXPECT_EQ(made->getViewName(), "game!");
    // An empty function removes the factory. It must go before the test returns, because the
    // lambda refers to the local string.
    GLView::setFactory({});
    EXPECT_EQ(GLView::createWithRect("plain", Rect(0, 0, 10, 10))->getViewName(), "plain");
}

} // namespace
