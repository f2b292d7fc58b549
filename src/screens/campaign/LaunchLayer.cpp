// LaunchLayer: splash picture and the timed hand-over to the main menu.
#include "screens/campaign/LaunchLayer.h"

#include <algorithm>

#include "foundation/Config.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "screens/campaign/MenuLayer.h"

// Shows the splash and hands over to the main menu. scene() wraps a layer from create(), init()
// places the picture and starts a timer, and when it fires startGame() replaces the running scene.
// No other input drives the change.
engine::Scene* LaunchLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (LaunchLayer* layer = create()) scene->addChild(layer);
    return scene;
}

LaunchLayer* LaunchLayer::create() {
    return engine::createAndInit<LaunchLayer>();
}

bool LaunchLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size screen = Config::ScreenSize();
    // A zero design width would make the scale a division by zero, so 960 x 640 stands in. A 1136
    // x 640 screen then gives ratios 1.18 and 1, and 1.18 is used.
    const engine::Size design = Config::DesignSize.width > 0 ? Config::DesignSize : engine::Size(960, 640);
    engine::Sprite* splash = engine::Sprite::create("image/splash.jpg");
    if (!splash) splash = engine::Sprite::createPlaceholder("image/splash.jpg", design);
    // Uniformly by the larger ratio, so the picture covers the whole screen.
    splash->setScale(std::max(screen.width / design.width, screen.height / design.height));
    splash->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(splash);
    scheduleOnce([this](float dt) { startGame(dt); }, kSplashSeconds, "start_game");
    return true;
}

void LaunchLayer::startGame(float) {
    if (engine::Scene* menu = MenuLayer::scene()) engine::Director::getInstance()->replaceScene(menu);
}
