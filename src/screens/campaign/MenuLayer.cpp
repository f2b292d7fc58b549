// MenuLayer: background, clouds, heroes, language button, the hanging menu and its reports.
#include "screens/campaign/MenuLayer.h"

#include "actions/ActionEase.h"
#include "actions/ActionInterval.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/TutorialManager.h"
#include "foundation/ui/CusTransitionFade.h"
#include "platform/KTPlayCache.h"
#include "platform/vnSDKDelegate.h"
#include "render/Sprite.h"
#include "scene/Scene.h"
#include "screens/campaign/AboutScene.h"
#include "screens/campaign/LanguageSelectView.h"
#include "screens/campaign/MapSelectLayer.h"
#include "screens/campaign/MenuList.h"
#include "screens/campaign/StartAnimationLayer.h"
#include "ui/UIButton.h"

namespace {
using TouchType = engine::ui::Widget::TouchEventType;

// Builds and runs the main menu screen. init loads two asset groups, then stacks background,
// clouds, hero group, language button and the hanging list, whose reports come back through one
// callback. Entering scatters the clouds and starts the music; the list unfolds once the
// transition is over, and update moves the clouds. Pressing start takes two steps: the item press
// folds the list, and the list's kHidden report then replaces the scene. The placeholder fallback
// here lets init go on when a frame is missing.
engine::Sprite* frameSprite(const char* frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::createPlaceholder(frame);
}
} // namespace

engine::Scene* MenuLayer::scene() {
    return engine::Scene::createHolding(create());
}

MenuLayer* MenuLayer::create() {
    return engine::createAndInit<MenuLayer>();
}

// The asset groups load before the first sprite frame is looked up, since the frames are found by
// name. Without the list init fails, so the later methods can use _menuList unchecked.
bool MenuLayer::init() {
    if (!Layer::init()) return false;
    QXAssetsManager::loadAssets(2);
    QXAssetsManager::loadAssets(31);
    const engine::Size size = getContentSize();
    const float ratio = Config::ratio();

    engine::Sprite* bg = engine::Sprite::create("image/ml_bg.jpg");
    if (!bg) bg = engine::Sprite::createPlaceholder("image/ml_bg.jpg", engine::Size(960, 640));
    bg->setScale(Config::ratio_X(), Config::ratio_y());
    bg->setPosition(size.width / 2, size.height / 2);
    addChild(bg);

    _cloud0 = frameSprite("cloud0.png");
    // With the anchor on the right edge, the cloud's x is where its right edge stands; update
    // relies on this when it compares x with 0.
    _cloud0->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    _cloud0->setScale(ratio);
    _cloud0->setOpacity(150);
    addChild(_cloud0);
    _cloud1 = frameSprite("cloud1.png");
    _cloud1->setOpacity(200);
    _cloud1->setScale(ratio);
    _cloud1->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    addChild(_cloud1);
    scheduleUpdate();

    engine::Sprite* herosBg = frameSprite("ml_herosBg.png");
    herosBg->setScale(ratio);
    herosBg->setName("heros_bg");
    herosBg->setPosition(0.338f * size.width, 0.5f * size.height);
    addChild(herosBg);
    engine::Sprite* heros = frameSprite("ml_heros.png");
    // The anchor near the bottom makes the 5 percent pulse grow upwards while the feet stay in
    // place; one round trip takes 2 + 2 = 4 seconds.
    heros->setAnchorPoint(engine::Vec2(0.5f, 0.005f));
    heros->setPosition(366, 83);
    herosBg->addChild(heros);
    heros->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseIn::create(engine::ScaleTo::create(2.0f, 1.05f), 0.7f),
        engine::EaseOut::create(engine::ScaleTo::create(2.0f, 1.0f), 0.7f), nullptr)));

    _languageBtn = engine::ui::Button::create("lang_btn_menu.png", "", "", engine::ui::TextureResType::PLIST);
    if (!_languageBtn) _languageBtn = engine::ui::Button::create();
    _languageBtn->setTitleText(Config::localString("language_menu_title"));
    _languageBtn->setTitleColor(engine::Color3B(255, 251, 240));
    _languageBtn->setTitleFontSize(26);
    _languageBtn->setScale(ratio);
    const engine::Size button = _languageBtn->getContentSize();
    // Half the scaled size puts a centre-anchored button flush into the lower left corner: 100 x
    // 40 at ratio 1.5 gives (75, 30).
    _languageBtn->setPosition(button.width * ratio / 2, button.height * ratio / 2);
    _languageBtn->addTouchEventListener([this](engine::Ref*, TouchType type) {
        if (type == TouchType::ENDED) openLanguageChoice();
    });
    addChild(_languageBtn);

    _menuList = MenuList::create();
    if (!_menuList) return false;
    _menuList->setScale(ratio);
    _menuList->setPosition(0.8f * size.width, 1.0f * size.height);
    _menuList->setCallback([this](int kind, int value) { menuListCallBack(kind, value); });
    addChild(_menuList);
    return true;
}

void MenuLayer::openLanguageChoice() {
    Config::playBtnSound();
    LanguageSelectView* view = LanguageSelectView::create();
    if (!view) return;
    view->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    view->setScale(Config::ratio());
    addChild(view, 10000);
}

void MenuLayer::onEnter() {
    Layer::onEnter();
    const engine::Size size = getContentSize();
    _cloud0->setPosition(CommonUtiles::myRand_0_1() * size.width, 0.755f * size.height);
    _cloud1->setPosition(CommonUtiles::myRand_0_1() * size.width, 0.75f * size.height);
    Config::playBackgroundMusic0();
}

// Unfolding starts here and not in onEnter, so the drop plays after the transition and is not lost
// behind it.
void MenuLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    _menuList->moveShow();
    KTPlayCache::getInstance()->showIntersitialNotification("menuad");
}

void MenuLayer::update(float dt) {
    const float screenWidth = Config::ScreenSize().width;
    struct Drift {
        engine::Sprite* cloud;
        float speed, spread, from, to, seconds;
    };
    const Drift drifts[] = {{_cloud0, 30.0f, 0.1f, 50, 150, 10.0f}, {_cloud1, 60.0f, 0.3f, 50, 200, 5.0f}};
    for (const Drift& d : drifts) {
        d.cloud->setPositionX(d.cloud->getPositionX() - d.speed * dt);
        if (d.cloud->getPositionX() >= 0) continue;
        const float r = CommonUtiles::myRand_0_1();
        // x is the right edge, so adding at least the cloud's own width brings it back from beyond
        // the right side. Cloud 0, if 200 wide on a 960 screen with r = 0.5, lands at 200 * 1.05 +
        // 960 = 1170; the random part varies the gap between passes.
        d.cloud->setPositionX(d.cloud->getContentSize().width * (1 + d.spread * r) + screenWidth);
        d.cloud->setOpacity(static_cast<uint8_t>(d.from));
        d.cloud->runAction(engine::FadeTo::create(d.seconds, static_cast<uint8_t>(d.to)));
    }
}

// A folding report is handled first, as its value of -1 says nothing. The other kinds are switched
// on value, so kShown, also sent with -1, ends in the default branch and does nothing.
void MenuLayer::menuListCallBack(int kind, int value) {
    if (kind == MenuList::kHidden) {
        if (TutorialManager::getInstance()->isTutorialEnable())
            CusTransitionFade::create(0.5f, [] { return StartAnimationLayer::scene(); }, engine::Color3B::BLACK,
                                      kTransSceneReplace);
        else
            CusTransitionFade::create(0.5f, [] { return MapSelectLayer::scene(); }, engine::Color3B::BLACK,
                                      kTransSceneReplace);
        return;
    }
    switch (value) {
        // Start merely folds the list here; the scene changes when the list reports kHidden, about
        // 0.21 seconds later.
        case 0: _menuList->moveHide(); break;
        case 1:
            CusTransitionFade::create(0.2f, [] { return AboutScene::scene(); }, engine::Color3B::BLACK,
                                      kTransSceneReplace);
            break;
        case 2:
            if (vnSDKDelegate::getInstance()->isSupportMoreGame()) vnSDKDelegate::getInstance()->moreGame();
            break;
        default: break;
    }
}

void MenuLayer::daliyBtnCallback(engine::Ref*) {
    Config::playBtnSound();
    KTPlayCache::shareInstance()->showRedemptionView();
}
