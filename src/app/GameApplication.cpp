// GameApplication: launch order, service start-up, reward and back-key handlers.
#include "app/GameApplication.h"

#include "app/AppSettings.h"
#include "audio/AudioEngine.h"
#include "battle/BattleParts.h"
#include "battle/TowerPlace.h"
#include "battle/hud/GameHudLayer.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/menus/HeroHouse.h"
#include "battle/menus/HeroHouseLayer.h"
#include "battle/menus/SellAndUpLayer.h"
#include "battle/menus/TowerShowLayer.h"
#include "battle/screens/BattleNeighbours.h"
#include "battle/screens/GameLoadingView.h"
#include "editor/Configuration.h"
#include "editor/Editor_Enter_Layer.h"
#include "foundation/AchievementData.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/ui/ToastView.h"
#include "host/TextureArchiveKey.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerKeyboard.h"
#include "platform/PlatformHelper.h"
#include "platform/PlatformHooks.h"
#include "platform/PlatformSettings.h"
#include "platform/QXAnaylitics.h"
#include "platform/UmengManager.h"
#include "platform/sdk/TalkingData.h"
#include "platform/vnAdsManagerCC.h"
#include "platform/vnSDKDelegate.h"
#include "scene/Device.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "screens/campaign/BattleSelectLayer.h"
#include "screens/campaign/CampaignHooks.h"
#include "screens/campaign/HelpLayer.h"
#include "screens/campaign/LaunchLayer.h"
#include "screens/campaign/LeaderboarderLayer.h"
#include "screens/campaign/NestLayer.h"
#include "screens/heroes/AchiveLayer.h"
#include "screens/heroes/EquipLayer.h"
#include "screens/heroes/HeroSelectLayer.h"
#include "screens/heroes/ProChangeView.h"
#include "screens/heroes/ProInfoView.h"
#include "screens/heroes/ShopView.h"
#include "screens/heroes/SmithLayer.h"
#include "units/GameUnitFactory.h"

namespace {
constexpr int kBackKeyListenerPriority = 1;

// The item card of a slot that takes every touch and closes on one.
engine::Node* closingItemCard(int slot) {
    // A failed creation is passed on as null, so whoever opens the card must check for it. The
    // campaign and battle hooks share this one function.
    ProInfoView* card = ProInfoView::createWithSlotId(slot);
    if (card) card->setTouchEnable(true);
    return card;
}
} // namespace

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

// Must run before the rest of the launch. It mostly stores functions: the screens named in the
// lambdas are built only when a hook is called, so installing them needs no view, save data or
// running scene.
void GameApplication::installHooks() {
    // The save data reports through these while it is being set up, so they come first.
    AchievementData::installHook();
    StoryDialogManager::installHook();
    QXAudioManager::installHook();
    // Before the search paths are set: the language choice asks the bridges.
    PlatformHelper::installFoundationQueries();
    // Before the store channel exists: its mute event sets the stored volumes.
    PlatformHooks& platform = PlatformHooks::get();
    // The manager is looked up inside the lambda, at each call, so installing the hook does not
    // create it.
    platform.setMusicValue = [](float v) { QXAudioManager::getInstance()->setMusicValue(v); };
    platform.setSoundValue = [](float v) { QXAudioManager::getInstance()->setSoundValue(v); };
    // The hook takes a plain int, which keeps the screen's enum out of the platform code. The cast
    // does not check the range, so the caller must pass a valid LeaderboardType value.
    platform.createLeaderboardLayer = [](int type) -> engine::Node* {
        return LeaderboarderLayer::createWithShowType(static_cast<LeaderboardType>(type));
    };
    // The campaign screens open the hero, equipment and reward screens and the item card through
    // these.
    CampaignHooks& campaign = CampaignHooks::get();
    campaign.createProInfoView = &closingItemCard;
    campaign.createEquipScene = [] { return EquipLayer::scene(); };
    campaign.createHeroSelectScene = [] { return HeroSelectLayer::scene(); };
    campaign.createShopView = []() -> engine::Node* { return ShopView::create(); };
    campaign.createMarketView = [](int city) -> engine::Node* { return ProChangeView::createWithType(city); };
    campaign.createSmithScene = [] { return SmithLayer::scene(); };
    campaign.createAchiveScene = [] { return AchiveLayer::scene(); };
    // The credits screen's unreachable editor code opens the first level editor.
    campaign.createEditorScene = [](int viewId) {
        // myCreate() takes no argument, so the view id must be set before it is called.
        Editor_Enter_Layer::setViewId(viewId);
        return Editor_Enter_Layer::myCreate();
    };
    campaign.createBattleLoadingScene = [] { return GameLoadingView::scene(); };
    installBattleNeighbours();
    // The battle makes its units through the units' factory, which also gives it the pickups.
    GameUnitFactory::install();
    installBattleParts();
}

// Gives the battle its ways out to other screens as functions, so that the battle code need not
// include the campaign screens.
void GameApplication::installBattleNeighbours() {
    // The battle's way home: a city screen, its interstitial mark, then its challenge box or
    // its name plate.
    BattleNeighbours::setCityScene(
        [](int city, bool interstitial, BattleNeighbours::CityOpening opening) -> engine::Scene* {
            // The scene is made only if the screen was, so the one null test below covers both
            // failures.
            NestLayer* screen = NestLayer::createWithCity(city);
            engine::Scene* scene = screen ? engine::Scene::create() : nullptr;
            if (!scene) return nullptr;
            // Set before the screen joins the scene, and so before the scene can be entered and
            // the flag be needed.
            screen->showInterstitialOnEnter = interstitial;
            scene->addChild(screen);
            // Only these two openings add something; with any other value the plain city screen is
            // returned.
            if (opening == BattleNeighbours::kCityChallengeBox) screen->showYaMen();
            if (opening == BattleNeighbours::kCityFlag) screen->showCityFlag();
            return scene;
        });
    BattleNeighbours::setBattleSelectScene([] { return BattleSelectLayer::scene(); });
    BattleNeighbours::setHelpScene([] { return HelpLayer::scene(); });
    BattleNeighbours::setItemCard(&closingItemCard);
}

// The battle asks for its HUD, tutorial and menus through base types, and these makers choose the
// concrete classes. A maker that is not set here leaves the battle without that part.
void GameApplication::installBattleParts() {
    BattleParts::setHudMaker([]() -> BattleHud* { return GameHudLayer::create(); });
    BattleParts::setTutorialMaker(
        [](int battleLv) -> BattleTutorial* { return GameTutorialLayer::createWithBattleLv(battleLv); });
    BattleParts::setBuildMenuMaker([]() -> BattleBuildMenu* { return TowerShowLayer::create(); });
    BattleParts::setUpgradeMenuMaker(
        [](TowerPlace* place) -> engine::Node* { return SellAndUpLayer::createWithTowerPlace(place); });
    // Null is the answer for a null place, a place without a hero house, and a house of another
    // class, since dynamic_cast turns the last two into null. The caller gets a menu only for a
    // real HeroHouse.
    BattleParts::setHeroHouseMenuMaker([](TowerPlace* place) -> engine::Node* {
        auto* house = place ? dynamic_cast<HeroHouse*>(place->getHeroHouse()) : nullptr;
        return house ? HeroHouseLayer::createWithHeroHouse(house) : nullptr;
    });
}

// The order matters: hooks first, then the view and the scale, then the store channel, then the
// data, and only then the launch scene, which can rely on all of them.
bool GameApplication::applicationDidFinishLaunching() {
    installHooks();
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // A view that the host has already set is kept, and its size with it; this one is made only
    // when there is none.
    if (!view) {
        view = engine::GLView::createWithRect("QuorMarkinth", engine::Rect(0, 0, 960, 640), 1.0f);
        director->setOpenGLView(view);
    }
    Config::DesignSize = engine::Size(960, 640);
    // The cast keeps the fraction: 264 dpi gives 2.0 and 198 dpi gives 1.5, where whole-number
    // division would give 1.
    Config::maxinumScale = static_cast<float>(engine::Device::getDPI()) / 132.0f;
    director->setAnimationInterval(1.0f / 60);
    // Set before the launch scene is built, so that it already holds for the first PVR textures
    // drawn.
    setPVRImagesHavePremultipliedAlpha(true);
    // The result is dropped; the call is here to create the instance early in the launch.
    UmengManager::getInstance();
    // This may create the store channel, so it has to stay after installHooks(), which sets the
    // volume hooks the channel can call. The id is kept in a local so that its c_str() stays valid
    // for the call below.
    const std::string storeId = vnSDKDelegate::getInstance()->storeId();
    TDCCTalkingDataGA::onStart(analyticsAppId().c_str(), storeId.c_str());

    initData();

    // Read after initData() has set up the game data, then copied to the engine, which holds its
    // own volumes. Done before the launch scene so that its first sound plays at the player's
    // level.
    QXAudioManager* audio = QXAudioManager::getInstance();
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(audio->getMusicValue());
    engine::AudioEngine::getInstance()->setEffectsVolume(audio->getSoundValue());
    // Creating the view can fail, so the size falls back to the design size.
    jw::Configuration::initConfig(view ? view->getFrameSize() : engine::Size(960, 640));
    director->runWithScene(LaunchLayer::scene());

    // The listener is registered with a fixed priority and no node, so it is not tied to the
    // launch scene and still hears the back key after a scene change.
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = &GameApplication::backKeyReleased;
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, kBackKeyListenerPriority);
    return true;
}

// Paired with applicationWillEnterForeground(), which starts the frames again.
void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}

// Runs once per launch, after the hooks and before the first scene. The game data is set up before
// the reward callback is stored, because a reward is paid straight into it.
void GameApplication::initData() {
    QXAssetsManager::initialize();
    GameData::gameDataInit();
    PlatformHelper::initialize();
    QXAnaylitics::setAccount();
    // A static function, so the ads manager holds no pointer to this object.
    vnAdsManagerCC::getInstance()->rewardCallback = &GameApplication::offerWallReward;
    // The key has to be in place before an encrypted texture is loaded, hence before the launch
    // scene. Do not print these words when debugging.
    const auto& key = textureArchiveKey();
    engine::TextureArchiveKey::set(key[0], key[1], key[2], key[3]);
}

// A reply without "reward_point" is ignored and shows no toast, unlike one whose amount cannot be
// used.
void GameApplication::offerWallReward(const StringMap& reward) {
    if (reward.find("reward_point") == reward.end()) return;
    // The amount is read without overflow; text that is not a number, a negative amount or one
    // beyond the integer range grants nothing (the toast still tells the player).
    const int amount = vnAdsManagerCC::rewardPointAmount(reward);
    // The same number is credited and shown, so a reward of 50 adds 50 and the toast says 50.
    GameData::shareData()->earnMer(amount);
    ToastView::createText(CommonUtiles::formatString(Config::localString("get_honor_alert").c_str(), amount),
                          2.0f);
}

// Acts on release, so holding the key down does not repeat it. If the store channel has no exit of
// its own, the key does nothing here.
void GameApplication::backKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event*) {
    if (key != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    vnSDKDelegate* channel = vnSDKDelegate::getInstance();
    if (channel->isSupportExit()) channel->exit();
}
