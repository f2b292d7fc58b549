// GameLoadingView: the screen's pieces, the clean-up and interstitial on entry, and the change
// to the battle.
#include "battle/screens/GameLoadingView.h"

#include <cstdlib>
#include <vector>

#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Log.h"
#include "base/StringForms.h"
#include "battle/BattleParts.h"
#include "battle/BattleUnitFactory.h"
#include "battle/GameLayer.h"
#include "battle/screens/BattleNeighbours.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/JsonHelpers.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "platform/PlatformHelper.h"
#include "platform/vnAdsManagerCC.h"
#include "render/Animation.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {
const char* const kInterstitialPlace = "loading";
constexpr float kDelayToBattle = 1.0f;

// The last number of a comma-separated list, read as atoi does; 0 for an empty list.
int lastListNumber(const std::string& list) {
    // For example "4,6,8" gives 8. A last part that does not start with a number gives 0, which
    // showHeroAnimation treats as no walk.
    std::vector<std::string> parts;
    CommonUtiles::splitString(list, ",", parts);
    return parts.empty() ? 0 : std::atoi(parts.back().c_str());
}
} // namespace

engine::Scene* GameLoadingView::scene() {
    engine::Scene* scene = engine::Scene::create();
    GameLoadingView* view = create();
    if (!scene || !view) return nullptr;
    scene->addChild(view);
    return scene;
}

GameLoadingView* GameLoadingView::create() {
    return engine::createAndInit<GameLoadingView>();
}

bool GameLoadingView::init() {
    if (!Layer::init()) return false;
    const engine::Size size = getContentSize();
    const engine::Size screen = Config::ScreenSize();
    const float ratio = Config::ratio();

    engine::Sprite* background = engine::Sprite::create("image/ml_bg.jpg");
    // The placeholder has the same 960 x 640 size as the scale below assumes, so it fills the
    // screen too.
    if (!background)
        background = engine::Sprite::createPlaceholder("image/ml_bg.jpg", engine::Size(960, 640));
    background->setColor(engine::Color3B(50, 50, 50));
    background->setPosition(size.width / 2, size.height / 2);
    // Each axis is scaled on its own, so the picture covers the screen at the cost of its
    // proportions: a 1920 x 1080 screen gives 2 and 1.6875.
    background->setScale(screen.width / 960.0f, screen.height / 640.0f);
    addChild(background);

    if (engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("pb_logo.png")) {
        logo->setScale(ratio * 0.8f);
        const engine::Size s = logo->getContentSize();
        // The centre is placed for a logo at full ratio, while it is drawn at 0.8 of that, so the
        // visible gap is wider than 20. At ratio 1 a logo 200 wide has its centre at 120 and its
        // left edge at 40.
        logo->setPosition(s.width / 2 * ratio + 20 * ratio, s.height / 2 * ratio + 20 * ratio);
        addChild(logo);
    }
    // The hero goes first, because showLoadingLabel looks it up by name to place the text.
    showHeroAnimation();
    showLoadingLabel();
    return true;
}

void GameLoadingView::showHeroAnimation() {
    engine::Array* heroes = GameData::shareData()->herosInfo();
    const std::size_t count = heroes ? heroes->count() : 0;
    // Without a hero table there is no hero to draw (and nothing to take a remainder by).
    if (count == 0) return;
    // The remainder keeps the index inside the table: with 5 heroes it runs from 0 to 4.
    const int type = static_cast<int>(CommonUtiles::myRand() % count);
    // The hero's images are asked for before the sprite frames are looked up by name further down.
    // Without a factory this step is skipped.
    if (BattleUnitFactory* factory = BattleParts::unitFactory()) factory->loadHeroImage(type);

    // The entry is keyed by the hero's index written as text, "3" for type 3.
    const Json::Value& info =
        Config::jsonForKey("ui_config/HeroAnimationInfo.json", CommonUtiles::formatString("%d", type).c_str(),
                           "animation", nullptr);
    const int walk = lastListNumber(jsonString(jsonMember(info, "walkcount")));
    const std::string prefix = jsonString(jsonMember(info, "prefix"));
    // A hero without a walk has nothing to show.
    if (walk <= 0) return;
    // With the prefix "abc" the standing frame is "abc-r-0.png", and the walk's frames share the
    // start "abc-r-".
    engine::Sprite* hero =
        engine::Sprite::createWithSpriteFrameName(CommonUtiles::formatString("%s-r-0.png", prefix.c_str()));
    if (!hero) return;
    engine::Animation* animation =
        FrameAnimationHelper::animation(CommonUtiles::formatString("%s-r-", prefix.c_str()), walk, 0.1f);
    // Without an animation the hero is still added and simply stands on its first frame.
    if (animation) hero->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    hero->setAnchorPoint(engine::PointFromString(jsonString(jsonMember(info, "anchorpoint"))));
    hero->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    hero->setScale(Config::ratio() * 1.2f);
    // This name is the link to showLoadingLabel; change both together.
    hero->setName("hero");
    addChild(hero);
}

void GameLoadingView::showLoadingLabel() {
    engine::Label* label = engine::Label::createWithSystemFont(Config::localString("game loading"),
                                                               "Helvetica", 26 * Config::ratio());
    if (!label) return;
    label->setColor(engine::Color3B(255, 251, 240));
    // One blink takes half a second, 0.25 s out and 0.25 s in, and repeats as long as the label
    // runs.
    label->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(0.25f), engine::FadeIn::create(0.25f))));
    engine::Node* hero = getChildByName("hero");
    // The fallback is the height the hero would stand at, so the text lands in the same spot
    // either way. In a view 640 high a label 30 high is placed at 290.
    const float heroY = hero ? hero->getPositionY() : getContentSize().height / 2;
    label->setPosition(getContentSize().width / 2, heroY - label->getContentSize().height);
    addChild(label);
}

bool GameLoadingView::shouldShowInterstitial(bool placeOn, bool adReady, int mapTag, int difficulty,
                                             bool tutorialOn) {
    if (!placeOn || !adReady) return false;
    // Only the pair of map 0 and difficulty 0 depends on the tutorial switch; map 0 at difficulty
    // 1 already falls through to true.
    if (mapTag == 0 && difficulty == 0) return tutorialOn;
    return true;
}

void GameLoadingView::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Frames go before textures: a cached frame holds a reference to its texture, so in the other
    // order the textures of unused frames would still count as used.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();

    GameData* data = GameData::shareData();
    const int difficulty = data->getCurDLv();
    const int mapTag = data->getSelectMapTag();
    vnAdsManagerCC* ads = vnAdsManagerCC::getInstance();
    const bool placeOn = PlatformHelper::isInterstitialAtPlaceEnable(kInterstitialPlace);
    // The ad manager is asked only when the place is switched on.
    const bool ready = placeOn && ads->isInterstitialAdsReady();
    const bool tutorialOn =
        mapTag == 0 && difficulty == 0 && PlatformHelper::isTutorialInterstitialAdsEnable();
    if (shouldShowInterstitial(placeOn, ready, mapTag, difficulty, tutorialOn)) {
        // The view outlives the advertisement: it is only replaced by the timer started here.
        engine::RefPtr<GameLoadingView> keep(this);
        // The callback's own copy of the reference keeps the view alive until the callback is
        // released. The battle timer starts from here or from the other branch, not from both.
        ads->showInterstitialAds([keep](vnAdsManagerCC::State) { keep->startBattleTimer(); });
    } else {
        startBattleTimer();
    }
}

void GameLoadingView::startBattleTimer() {
    // The raw pointer is enough here, because the view itself runs the action, and the action ends
    // when the view is cleaned up.
    layerFadeOut(engine::Sequence::create(engine::DelayTime::create(kDelayToBattle),
                                          engine::CallFunc::create([this] { loadGameLayer(); })));
}

void GameLoadingView::layerFadeOut(engine::FiniteTimeAction* action) {
    if (action) runAction(action);
}

void GameLoadingView::loadGameLayer() {
    engine::Director* director = engine::Director::getInstance();
    // The battle is built before the scene stack is touched, so a failure can still be answered
    // with another scene.
    engine::Scene* battle = GameLayer::scene();
    if (!battle) {
        engine::log(engine::LogLevel::Error, "battle",
                    "the selected battle does not load; back to the battle selection");
        battle = BattleNeighbours::battleSelectScene();
        // With neither scene to go to, the stack stays untouched and this view remains on screen.
        if (!battle) return;
    }
    // Replacing alone would swap only the top scene and leave those below it. From a stack of root
    // and loading screen, the pop leaves the root, and the replacement then leaves just the new
    // scene.
    director->popToRootScene();
    director->replaceScene(battle);
}
