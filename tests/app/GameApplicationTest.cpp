// The application start-up without the frame loop: the view, the static configuration, the
// services in their order, the first-run save, the offer-wall reward, the back key and the
// background and foreground hooks.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/AppSettings.h"
#include "app/GameApplication.h"
#include "audio/AudioEngine.h"
#include "battle/screens/BattleNeighbours.h"
#include "battle/screens/GameLoadingView.h"
#include "editor/Configuration.h"
#include "editor/Editor_Enter_Layer.h"
#include "foundation/CommonUtiles.h"
#include "foundation/GameTool.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/ToastView.h"
#include "host/TextureArchiveKey.h"
#include "platform/PlatformHooks.h"
#include "platform/PlatformSettings.h"
#include "platform/sdk/TalkingDataStandIn.h"
#include "platform/vnAdsManagerCC.h"
#include "render/Label.h"
#include "scene/Device.h"
#include "scene/GLView.h"
#include "screens/campaign/CampaignHooks.h"
#include "screens/campaign/LaunchLayer.h"
#include "screens/campaign/MenuLayer.h"
#include "screens/campaign/NestLayer.h"
#include "screens/heroes/AchiveLayer.h"
#include "screens/heroes/ProChangeView.h"
#include "screens/heroes/ProInfoView.h"
#include "screens/heroes/ShopView.h"
#include "screens/heroes/SmithLayer.h"

namespace {

using apptest::AppTest;
using Key = engine::EventKeyboard::KeyCode;

// Starts a GameApplication on the AppTest fixture and checks what the start-up leaves in the
// director, the save, the audio engine and the hooks. A test puts in place whatever the start-up
// must find, calls launch(), and then runs a tick or some frames if it needs a scene on screen.
// Much of the state is shared through singletons such as GameData and through static
// configuration, so the order of preparation, launch and check matters. Traffic to the outside is
// read from the fixture's recorders: host for channel calls, http for requests and audio for sound
// calls.
const char* const kChannel = "com/orvantis/sdkPlugin/vnSDKWrapper";

class LaunchTest : public AppTest {
  protected:
    // The application stays in the fixture so that later steps can call its hooks. A failed
    // ASSERT_TRUE here ends only this helper, not the test that called it.
    void launch() {
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->launch());
    }
    // The names the channel was asked to run with callVoidFunc.
    std::vector<std::string> channelRuns() const {
        std::vector<std::string> runs;
        // Calls without arguments are skipped before args[0] is read, and the names keep the order
        // in which they were called.
        for (const engine::HostCall& call : host->calls())
            if (call.method == "callVoidFunc" && !call.args.empty()) runs.push_back(call.args[0].stringValue);
        return runs;
    }
    // The channel answers isSupportFunc(name) with true for `name` only.
    void channelSupports(const std::string& name) {
        // The handler captures the name by value because it runs after this function has returned.
        // Passing an empty name makes every real feature name unsupported, which is how the back
        // key test switches "exit" off.
        host->registerStaticMethod(kChannel, "isSupportFunc", "(Ljava/lang/String;)Z",
                                   [name](const std::vector<engine::HostValue>& args) {
                                       return engine::HostValue::ofBool(!args.empty() && args[0].stringValue == name);
                                   });
    }
    // Searches depth first, testing the node itself before its children, so the result is the
    // first label in tree order, or null when there is none.
    static engine::Label* labelIn(engine::Node* node) {
        if (auto* label = dynamic_cast<engine::Label*>(node)) return label;
        for (engine::Node* child : node->getChildren())
            if (engine::Label* label = labelIn(child)) return label;
        return nullptr;
    }
    // An empty string can mean no toast, a toast without a label or an empty label. A test that
    // must prove there is no toast asks ToastView::current() itself.
    std::string toastText() const {
        ToastView* toast = ToastView::current();
        engine::Label* label = toast ? labelIn(toast) : nullptr;
        return label ? label->getString() : "";
    }

    // As a member of the derived fixture, it is destroyed before the members of AppTest.
    std::unique_ptr<GameApplication> app;
};

TEST_F(LaunchTest, WithoutAHostViewMakesTheGameViewAndSetsTheStaticConfiguration) {
    engine::Device::setDPI(480);
    // Reading the scale before launch() proves that the value checked below was set by the
    // start-up and is not left over from another test.
    EXPECT_FLOAT_EQ(Config::maxinumScale, 1.0f);
    launch();
    engine::GLView* view = director()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "QuorMarkinth");
    EXPECT_EQ(view->getFrameSize().width, 960);
    EXPECT_EQ(view->getFrameSize().height, 640);
    EXPECT_FLOAT_EQ(Config::maxinumScale, 3.6363637f);
    EXPECT_EQ(Config::DesignSize.width, 960);
    EXPECT_EQ(Config::DesignSize.height, 640);
    // The interval is a float widened to double. Comparing with the double 1.0 / 60 would fail,
    // because the rounding error of the float is far larger than this check tolerates.
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), double(1.0f / 60));
    const engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    // Only the sum of the colour bits is fixed, so the split between the channels is left open.
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    // Frame and design size are both 960 by 640, so both axis scales are 1 and so is the smaller
    // one.
    EXPECT_FLOAT_EQ(jw::Configuration::get_minScale(), 1.0f);

    const talkingdata_standin::State analytics = talkingdata_standin::state();
    EXPECT_TRUE(analytics.started);
    EXPECT_EQ(analytics.appId, analyticsAppId());
    EXPECT_EQ(analytics.channelId, "desktop");
    // The exact count also catches a second request made by any other service during the start-up.
    EXPECT_EQ(http->requests().size(), 1u) << "one online-configuration request per start";
    EXPECT_TRUE(engine::TextureArchiveKey::isSet());
    EXPECT_EQ(engine::TextureArchiveKey::get(), textureArchiveKey());

    // The director needs a tick to take up the scene that launch() handed to it, so the screen is
    // looked up only afterwards.
    director()->tick(0);
    EXPECT_NE(screen<LaunchLayer>(), nullptr) << "the launch splash is the first scene";
}

TEST_F(LaunchTest, KeepsAViewTheHostMade) {
    // The view must be in the director before launch(), which makes its own only when it finds
    // none. The size gives unequal scales, 1280 / 960 = 1.333 and 720 / 640 = 1.125, so the check
    // on the minimum cannot pass with the x scale.
    director()->setOpenGLView(engine::HeadlessGLView::createWithRect("host view", engine::Rect(0, 0, 1280, 720)));
    launch();
    EXPECT_EQ(director()->getOpenGLView()->getViewName(), "host view");
    EXPECT_EQ(director()->getOpenGLView()->getFrameSize().width, 1280);
    EXPECT_FLOAT_EQ(jw::Configuration::get_xScale(), 1280.0f / 960);
    EXPECT_FLOAT_EQ(jw::Configuration::get_minScale(), 1.125f);
}

TEST_F(LaunchTest, FirstRunLeavesAnEncipheredSaveWithTheStartingHeroesAndStories) {
    launch();
    EXPECT_FALSE(savetest::startsWithSqliteHeader(savetest::readBytes(savePath())));
    const auto heroes = saveRows("select tag, unlock, isselect from heroData where unlock=1 order by tag");
    // Each row holds tag, unlock and isselect as text. The order 4, 11, 25 is numeric; sorted as
    // text, 11 would come before 4.
    const std::vector<std::vector<std::string>> expected = {{"4", "1", "2"}, {"11", "1", "2"}, {"25", "1", "1"}};
    EXPECT_EQ(heroes, expected);
    const auto record = saveRows("select info from record_table where tag='hero'");
    ASSERT_EQ(record.size(), 1u);
    // Each hero is only searched for as a substring, so the order and the separators in the record
    // stay free.
    for (const char* hero : {"25", "4", "11"}) EXPECT_NE(record[0][0].find(hero), std::string::npos) << hero;
    const auto stories = saveRows("select tag from story_dialog where need_to_play=1 order by tag");
    const std::vector<std::vector<std::string>> released = {{"0"}, {"1"}, {"2"}, {"401"}, {"500"},
                                                            {"501"}, {"502"}, {"503"}, {"504"}};
    EXPECT_EQ(stories, released);
}

TEST_F(LaunchTest, EngineVolumesComeFromTheStoredVolumes) {
    openFreshSave();
    // The two volumes differ, so a start-up that swapped music and effects would fail.
    GameData::shareData()->setValueForKey("0.50", "music_value");
    GameData::shareData()->setValueForKey("0.25", "sound_value");
    // Dropping the instance makes launch() work with a new GameData, so the volumes have to come
    // from the save and not from values still in memory.
    GameData::destroyInstance();
    launch();
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 0.25f);
}

TEST_F(LaunchTest, FillsTheHooksByWhichLowerModulesReachHigherOnes) {
    launch();
    director()->tick(0);
    // One call through the hook has to reach two places: the audio manager keeps 0.3 as a number
    // and the save gets it as text with two decimals, "0.30".
    PlatformHooks::get().setMusicValue(0.3f);
    EXPECT_FLOAT_EQ(QXAudioManager::getInstance()->keptMusicVolume(), 0.3f);
    EXPECT_EQ(GameData::shareData()->getValueForKey("music_value"), "0.30");
    // The returned place serves as the tag by which the store slot is looked up for the card.
    const int place = GameTool::addNewProToStore(0, false);
    auto* card = dynamic_cast<ProInfoView*>(CampaignHooks::proInfoView(GameData::shareData()->getProSlotInStoreByTag(place)));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isTouchEnable()) << "the card closes on a touch";
    EXPECT_NE(CampaignHooks::call(CampaignHooks::get().createEquipScene), nullptr);
    EXPECT_NE(CampaignHooks::call(CampaignHooks::get().createHeroSelectScene), nullptr);
    // The reward screens: the shop, a city's market, the smith and the achievements.
    EXPECT_NE(dynamic_cast<ShopView*>(CampaignHooks::shopView()), nullptr);
    auto* market = dynamic_cast<ProChangeView*>(CampaignHooks::marketView(2));
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->getGrade(), 2);
    engine::Scene* smith = CampaignHooks::call(CampaignHooks::get().createSmithScene);
    engine::Scene* achievements = CampaignHooks::call(CampaignHooks::get().createAchiveScene);
    // The null checks come first in the condition, and the child count of one makes the
    // getChildren()[0] reads below valid.
    ASSERT_TRUE(smith && smith->getChildrenCount() == 1 && achievements && achievements->getChildrenCount() == 1);
    EXPECT_NE(dynamic_cast<SmithLayer*>(smith->getChildren()[0]), nullptr);
    EXPECT_NE(dynamic_cast<AchiveLayer*>(achievements->getChildren()[0]), nullptr);
    // The credits screen's editor code opens the first level editor on the view it names.
    ASSERT_TRUE(CampaignHooks::get().createEditorScene);
    engine::Scene* editor = CampaignHooks::get().createEditorScene(1);
    ASSERT_NE(editor, nullptr);
    // Calling front() on an empty list is undefined, so the test stops here if the scene has no
    // children.
    ASSERT_FALSE(editor->getChildren().empty());
    auto* layer = dynamic_cast<Editor_Enter_Layer*>(editor->getChildren().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getView(), Editor_Enter_Layer::kChoiceView);
}

TEST_F(LaunchTest, FillsTheBattlesWayOutToTheCityTheBattleSelectionTheHelpBookAndTheItemCard) {
    launch();
    director()->tick(0);
    // Looks only at the direct children of the scene. A null scene gives null, so the assertion
    // below reports it instead of the test crashing.
    auto cityOf = [](engine::Scene* scene) -> NestLayer* {
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* city = dynamic_cast<NestLayer*>(child)) return city;
        return nullptr;
    };
    // The interstitial is on both with and without the challenge box, which shows that the box
    // depends on the opening alone.
    const struct {
        bool interstitial;
        BattleNeighbours::CityOpening opening;
        bool challengeBox;
    } cases[] = {{true, BattleNeighbours::kCityChallengeBox, true},
                 {false, BattleNeighbours::kCityFlag, false},
                 {true, BattleNeighbours::kCityPlain, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opening);
        // The reference keeps the scene, and with it the city pointer, alive through the checks
        // and lets go at the end of each round.
        engine::RefPtr<engine::Scene> scene(BattleNeighbours::cityScene(0, c.interstitial, c.opening));
        NestLayer* city = cityOf(scene.get());
        ASSERT_NE(city, nullptr);
        EXPECT_EQ(city->getCity(), 0);
        EXPECT_EQ(city->showInterstitialOnEnter, c.interstitial);
        EXPECT_EQ(city->isPopBoxShowing(), c.challengeBox);
    }
    EXPECT_NE(BattleNeighbours::battleSelectScene(), nullptr);
    EXPECT_NE(BattleNeighbours::helpScene(), nullptr);
    const int place = GameTool::addNewProToStore(0, false);
    auto* card = dynamic_cast<ProInfoView*>(BattleNeighbours::itemCard(GameData::shareData()->getProSlotInStoreByTag(place)));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isTouchEnable());
    engine::Scene* loading = CampaignHooks::call(CampaignHooks::get().createBattleLoadingScene);
    ASSERT_NE(loading, nullptr);
    // The loading view may be any direct child, so all of them are looked through rather than just
    // the first.
    bool loadingView = false;
    for (engine::Node* child : loading->getChildren())
        loadingView = loadingView || dynamic_cast<GameLoadingView*>(child) != nullptr;
    EXPECT_TRUE(loadingView);
}

TEST_F(LaunchTest, OfferWallRewardGrantsTheReadableAmount) {
    launch();
    director()->tick(0);
    struct Case {
        const char* text;
        int honour;
    };
    // Text that is no number, a negative amount and one beyond the int range, whose maximum is
    // 2147483647, all count as 0.
    const Case cases[] = {{"40", 40}, {"abc", 0}, {"-5", 0}, {"99999999999", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Read anew in each round because the honour granted earlier stays in the save data.
        const int before = GameData::shareData()->getMer();
        // Removes the toast of the previous round, so the text read below belongs to this reward.
        ToastView::clear();
        vnAdsManagerCC::getInstance()->dispatchReward({{"reward_point", c.text}});
        EXPECT_EQ(GameData::shareData()->getMer(), before + c.honour);
        // The toast appears even when nothing is granted and then names 0.
        EXPECT_EQ(toastText(), CommonUtiles::formatString(Config::localString("get_honor_alert").c_str(), c.honour));
    }
    const int before = GameData::shareData()->getMer();
    ToastView::clear();
    // Without a reward_point entry the reward is ignored altogether: no honour and, unlike for an
    // unreadable amount, no toast.
    vnAdsManagerCC::getInstance()->dispatchReward({{"other", "40"}});
    EXPECT_EQ(GameData::shareData()->getMer(), before);
    EXPECT_EQ(ToastView::current(), nullptr);
}

TEST_F(LaunchTest, BackKeyAsksTheChannelToExitOnlyWhereItCanAndSurvivesSceneChanges) {
    launch();
    // Enough frames for the menu to replace the splash, so the key below is pressed in a later
    // scene than the one the application started with.
    frames(125);
    ASSERT_NE(screen<MenuLayer>(), nullptr) << "the splash has been replaced";
    struct Case {
        bool exitSupported;
        Key key;
        bool exits;
    };
    // The last case has exit supported and still expects nothing, so backspace must not be treated
    // as the back key.
    const Case cases[] = {{false, Key::KEY_BACK, false}, {true, Key::KEY_BACK, true}, {true, Key::KEY_BACKSPACE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "exit " << c.exitSupported << " key " << int(c.key));
        channelSupports(c.exitSupported ? "exit" : "");
        // Cleared just before the key, so the list below holds only what this press caused.
        host->clearCalls();
        // Press and release are both sent, and the expected list has one entry, so the pair must
        // lead to a single exit request.
        input().keyPressed(c.key);
        input().keyReleased(c.key);
        EXPECT_EQ(channelRuns(), c.exits ? std::vector<std::string>{"exit"} : std::vector<std::string>{});
        EXPECT_FALSE(director()->isEnded()) << "the game never quits by itself";
    }
}

TEST_F(LaunchTest, BackgroundStopsOnlyTheFrameLoop) {
    launch();
    frames(130);
    QXAudioManager* audioManager = QXAudioManager::getInstance();
    const int track = audioManager->playingBackgroundMusic();
    ASSERT_EQ(track, QXAudioManager::kMusicMain) << "the menu plays the main theme";
    // Forgets the calls that started the theme, so the empty lists below speak only about the two
    // hooks.
    audio->clear();
    app->applicationDidEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(audioManager->playingBackgroundMusic(), track);
    EXPECT_TRUE(audio->calls().empty()) << "the background does not touch the sound";
    // Coming back must restart the frame loop without starting the track again, since it was never
    // stopped.
    app->applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_EQ(audioManager->playingBackgroundMusic(), track);
    EXPECT_TRUE(audio->calls().empty());
}

} // namespace
