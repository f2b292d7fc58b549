// Composes a screen base with an alert box, a toast and an item description node on the staged
// content, draws it with the software renderer and writes a PNG a person can look at: into
// $QX_SCREENSHOT_DIR when set, else into "screenshots/" under the working folder (the build
// tree's tests folder under ctest).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>

#include "GameDataFixture.h"
#include "ScreenshotSupport.h"
#include "foundation/GameTool.h"
#include "foundation/ProModel.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/BaseInterfaceLayer.h"
#include "foundation/ui/CusAlertBox.h"
#include "foundation/ui/ToastView.h"
#include "render/Image.h"
#include "render/RenderSetup.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"

namespace {

class ToolkitScreenshot : public savetest::SaveDataTest {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SaveDataTest::SetUp();
        engine::Director::destroyInstance();
        engine::Director::getInstance()->setOpenGLView(
            engine::HeadlessGLView::createWithRect("shot", engine::Rect(0, 0, 960, 640)));
    }
    void TearDown() override {
        ToastView::clear();
        engine::RenderSetup::uninstall();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::framePool()->drain();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        SaveDataTest::TearDown();
    }
};

int brightness(const engine::Color4B& c) {
    return int(c.r) + int(c.g) + int(c.b);
}

} // namespace

TEST_F(ToolkitScreenshot, ScreenBaseWithAlertToastAndItemPanel) {
    ASSERT_EQ(engine::RenderSetup::install(engine::RenderMode::Offscreen, "shot", 960, 640),
              engine::RenderMode::Offscreen);
    ASSERT_NE(openFreshSave()->getDb(), nullptr);
    QXAssetsManager::initialize();
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->tick(0);

    BaseInterfaceLayer* screen = BaseInterfaceLayer::create();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    auto* bg = dynamic_cast<engine::Sprite*>(screen->getBackground());
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->getPlaceholderName().empty());
    screen->setTitle("Storehouse");
    screen->showHelpBtn();
    screen->showExitBtn();
    screen->updateMerShow();

    ProModel item;
    item.loadDefaultData(0);
    item.plv = 3;
    engine::Node* panel = GameTool::generalProInfoNode(item, true, engine::Size(260, 300));
    ASSERT_NE(panel, nullptr);
    panel->setPosition(60, 120);
    screen->getContentNode()->addChild(panel);

    CusAlertBox* alert = CusAlertBox::create("Sell item?", "The item leaves the store for 72 honour.", "Sell",
                                             "Cancel", nullptr);
    ASSERT_NE(alert, nullptr);
    alert->setPosition(600, 330);
    scene->addChild(alert, 10000);
    ToastView::createText("Not enough honour", 3.0f);
    director->tick(1.0f / 60.0f);

    engine::Image shot;
    ASSERT_TRUE(director->getRenderer()->readPixels(shot));
    ASSERT_EQ(shot.getWidth(), 960);
    ASSERT_EQ(shot.getHeight(), 640);

    // The toast's dark plate sits over the lighter background near the bottom centre.
    const engine::Color4B toast = shot.pixel(480, 640 - 45);
    const engine::Color4B above = shot.pixel(480, 640 - 140);
    EXPECT_LT(brightness(toast), brightness(above));
    // The alert box covers its own rectangle with its picture, unlike the background left of it.
    const engine::Color4B inAlert = shot.pixel(600, 320 + 60);
    const engine::Color4B background = shot.pixel(20, 320);
    EXPECT_NE(brightness(inAlert), brightness(background));

    const std::string path = testsupport::screenshotDir() + "/toolkit_screen_base.png";
    ASSERT_TRUE(shot.saveToFile(path));
    engine::Image back;
    ASSERT_TRUE(back.initWithImageFile(path));
    EXPECT_EQ(back.getWidth(), 960);
    std::printf("screenshot: %s\n", path.c_str());
}
