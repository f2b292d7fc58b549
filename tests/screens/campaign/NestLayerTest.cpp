// City screen: walkers cast from the owned heroes, arrival stories, the interface tutorial by
// injected taps, house stories and their music, the interstitial flag, pop-ups and the touch
// gate, dragging with its clamp, the buttons' hooks, tap targets, and broken layouts.
#include <gtest/gtest.h>

#include "CampaignTestSupport.h"
#include "OnlineConfigSupport.h"
#include "base/Array.h"
#include "host/HostBridge.h"
#include "input/NotificationCenter.h"
#include "net/HttpClient.h"
#include "platform/KTPlayCache.h"
#include "platform/OnlineConfigManager.h"
#include "platform/PlatformHooks.h"
#include "platform/vnAdsManagerCC.h"
#include "platform/vnSDKDelegate.h"
#include "render/Sprite.h"
#include "screens/campaign/CampaignHooks.h"
#include "screens/campaign/CityRole.h"
#include "screens/campaign/MapSelectLayer.h"
#include "screens/campaign/NestLayer.h"
#include "screens/campaign/StoryDialog.h"
#include "screens/campaign/YaMenPopBox.h"
#include "ui/UIButton.h"
#include "ui/UIWidget.h"

using namespace campaigntest;

namespace {

// Host class under which the fake bridge scripts the interstitial call.
const char* kAds = "com/orvantis/vnads/vnAdsManager";

// Puts the platform singletons and the campaign hooks back to their initial state. It runs before
// and after each test, so a hook set by one test cannot be called in another.
void resetBridges() {
    vnSDKDelegate::resetForTests();
    OnlineConfigManager::resetForTests();
    vnAdsManagerCC::resetForTests();
    KTPlayCache::resetForTests();
    PlatformHooks::resetForTests();
    CampaignHooks::resetForTests();
}

} // namespace

// Fixture that enters a city on a fake host bridge and offers helpers to find and play stories,
// fingers and walkers. Most tests call pastArrival first, as an unseen arrival story would
// otherwise open over the city.
class NestLayerTest : public CampaignTest {
  protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here before going on.
        if (HasFatalFailure()) return;
        // Of the heroes written here, 4, 11 and 25 are the owned ones at the start; the walker
        // test unlocks 0, 1 and 2 later.
        writeWalkerContent({25, 4, 11, 0, 1, 2, 3});
        resetBridges();
        auto fake = std::make_unique<engine::FakeHostBridge>();
        // The raw pointer is taken before ownership moves to HostBridge. It stays usable until
        // TearDown resets the bridge.
        host = fake.get();
        host->script(kAds, "showInterstitial", "()V");
        engine::HostBridge::setInstance(std::move(fake));
        engine::HttpClient::destroyInstance();
    }
    void TearDown() override {
        resetBridges();
        CampaignTest::TearDown();
        engine::HttpClient::destroyInstance();
        engine::HostBridge::resetForTests();
    }

    // Replaces the running scene with the given city and returns its layer, the scene's first
    // child. The story of a first visit may already be open on return. Null means that no scene
    // was made or that the first child is no NestLayer.
    NestLayer* enterCity(int city) {
        engine::Scene* next = NestLayer::sceneWithCity(city);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and null is returned by hand.
        EXPECT_NE(next, nullptr);
        if (!next) return nullptr;
        director->replaceScene(next);
        frames(2);
        return dynamic_cast<NestLayer*>(next->getChildren().at(0));
    }
    // Looks at direct children only and returns the first story found, or null.
    static StoryDialog* storyOn(engine::Node* screen) {
        for (engine::Node* child : screen->getChildren())
            if (auto* story = dynamic_cast<StoryDialog*>(child)) return story;
        return nullptr;
    }
    // Taps through the story on the screen; its id, or -1 when none was shown.
    int playThrough(NestLayer* city) {
        StoryDialog* story = storyOn(city);
        if (!story) return -1;
        // Read before the taps, because the dialog may be gone once they have run.
        const int id = story->getStoryId();
        // Comparing with the original pointer ends the loop when a following story takes its
        // place, so that one is left for the next call. The limit of 60 taps keeps a story that
        // never closes from hanging the test.
        for (int i = 0; i < 60 && storyOn(city) == story; ++i) {
            tap({480, 600});
            frames(1);
        }
        return id;
    }
    // The tutorial finger on the screen, or null.
    static engine::Node* fingerOn(engine::Node* screen) {
        // A finger is recognised by its make-up: a widget with a child named "render".
        for (engine::Node* child : screen->getChildren())
            if (dynamic_cast<engine::ui::Widget*>(child) && child->getChildByName("render")) return child;
        return nullptr;
    }
    // The role array has a fixed length whatever the number of heroes owned, so only the visible
    // entries count as cast.
    std::vector<CityRole*> visibleWalkers(NestLayer* city) {
        std::vector<CityRole*> out;
        for (engine::Ref* r : *city->getRoles())
            if (static_cast<CityRole*>(r)->isVisible()) out.push_back(static_cast<CityRole*>(r));
        return out;
    }
    // Hands the helper a callback that runs single frames.
    void useConfig(const std::string& document) {
        testsupport::useOnlineConfig(document, [this] { frames(1); });
    }
    std::size_t adsShown() const {
        std::size_t n = 0;
        for (const auto& call : host->calls())
            n += call.method == "showInterstitial";
        return n;
    }
    // Ends the interface tutorial and plays the first-visit story of a city beforehand.
    void pastArrival(int city) {
        // Has to run before enterCity, since entering is what starts the arrival story and the
        // tutorial.
        TutorialManager::getInstance()->endTutorial(true);
        StoryDialogManager::getInstance()->storyPlayed(StoryDialogManager::getIdOfCity(city), 1);
    }
    engine::FakeHostBridge* host = nullptr;
};

TEST_F(NestLayerTest, WalkersAreTheOwnedHeroesAndOutsideTheFirstCitySomeEnemies) {
    pastArrival(0);
    NestLayer* city = enterCity(0);
    ASSERT_NE(city, nullptr);
    ASSERT_EQ(city->getRoles()->count(), NestLayer::kWalkers);
    std::vector<CityRole*> shown = visibleWalkers(city);
    EXPECT_EQ(shown.size(), 3u);
    std::vector<int> types;
    for (CityRole* r : shown) {
        EXPECT_EQ(r->getRoleType(), CityRole::kRoleHero);
        types.push_back(r->getType());
    }
    // Sorted because the order in which heroes are cast is not part of the check.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int>{4, 11, 25}));
    // The rows: y = row x 15, range inset by the margin and row.
    auto* sixth = static_cast<CityRole*>(city->getRoles()->getObjectAtIndex(5));
    EXPECT_FLOAT_EQ(sixth->getPointY(), 75);
    EXPECT_FLOAT_EQ(sixth->getMinX(), 175);
    EXPECT_FLOAT_EQ(sixth->getMaxX(), city->getRoot()->getContentSize().width - 175);

    // Constant draws of 0.25 make every walker of cities 1 and 2 an enemy, never in city 0.
    for (int hero : {0, 1, 2})
        data->updateHeroData(hero, "unlock", "1");
    struct Case {
        int city;
        double draw;
        int roleType;
    };
    // The same draw of 0.25 gives heroes in city 0 and enemies in cities 1 and 2, while 0.9 gives
    // heroes in city 2. Both the city and the draw therefore matter.
    for (const Case& c : {Case{0, 0.25, CityRole::kRoleHero}, Case{1, 0.25, CityRole::kRoleEnemy},
                          Case{2, 0.9, CityRole::kRoleHero}, Case{2, 0.25, CityRole::kRoleEnemy}}) {
        pastArrival(c.city);
        // A draw is scaled by 2^31, so 0.25 becomes 536870912. The sequence repeats one value 400
        // times, which makes the outcome independent of the order in which walkers use their
        // draws.
        engine::RandomSource::getInstance()->setScriptedSequence(
            std::vector<uint32_t>(400, static_cast<uint32_t>(c.draw * 2147483648.0)));
        NestLayer* next = enterCity(c.city);
        ASSERT_NE(next, nullptr);
        const auto roles = visibleWalkers(next);
        EXPECT_EQ(roles.size(), 6u) << c.city;
        for (CityRole* r : roles)
            EXPECT_EQ(r->getRoleType(), c.roleType) << c.city << " " << r->getType();
        // Dropped after each case so that unused draws do not carry over into the next city.
        engine::RandomSource::getInstance()->clearScriptedSequence();
    }
}

// Follows the whole guided path: arrival story, finger on the house, two house stories, finger on
// the back button, world map. Each step is set off by the one before, so the order of the checks
// matters.
TEST_F(NestLayerTest, TutorialLeadsThroughItsStoriesAndFingersToTheWorldMap) {
    ASSERT_TRUE(TutorialManager::getInstance()->isTutorialEnable());
    NestLayer* city = enterCity(0);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(QXAudioManager::getInstance()->playingBackgroundMusic(), QXAudioManager::kMusicMain);
    EXPECT_EQ(playThrough(city), 0);
    // A finger on the house button, the picture scrolled to show it.
    EXPECT_FLOAT_EQ(city->getRoot()->getPositionX(), -100);
    engine::Node* house = city->getCityButton(NestLayer::kHouseTag);
    ASSERT_NE(house, nullptr);
    engine::Node* finger = fingerOn(city);
    ASSERT_NE(finger, nullptr);
    // The finger is a child of the city, while the button scrolls with the picture, hence the
    // conversion through the button's parent.
    EXPECT_EQ(finger->getPosition(), house->getParent()->convertToWorldSpace(house->getPosition()));
    tap(finger->getPosition());
    frames(1);
    EXPECT_EQ(fingerOn(city), nullptr);
    EXPECT_EQ(playThrough(city), 401);
    // The second call finds the story that opened when 401 closed.
    EXPECT_EQ(playThrough(city), 505);
    // The back-button finger replaces the city with the world map.
    finger = fingerOn(city);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->getPosition(), city->getExitBtn()->getPosition());
    tap(finger->getPosition());
    // Allows enough frames for the scene transition to finish before the running scene is
    // examined.
    frames(150);
    engine::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<MapSelectLayer*>(running->getChildren().at(0)), nullptr);
    // Each story of the path must be saved as played exactly once.
    EXPECT_EQ(saveRows("select tag, play_count from story_dialog where tag in (0, 401, 505) order by tag"),
              (std::vector<std::vector<std::string>>{{"0", "1"}, {"401", "1"}, {"505", "1"}}));
}

// First checks which story each city picks from the released and unplayed ones, then the music
// around playing one. With nothing due the answer is 400.
TEST_F(NestLayerTest, HouseStoriesPlayTheFirstDueOneWithTheMainTheme) {
    pastArrival(0);
    auto* stories = StoryDialogManager::getInstance();
    struct Case {
        int city;
        std::vector<int> released, played;
        int expected;
    };
    stories->setStoryCanPlay(401, false);
    // With 402 and 403 released, 402 comes first; once it has been played, 403 follows.
    for (const Case& c : {Case{0, {}, {}, 400}, Case{0, {402, 403}, {}, 402}, Case{0, {402, 403}, {402}, 403},
                          Case{1, {405, 406}, {}, 405}, Case{2, {409}, {}, 409}}) {
        // Only the releases are reset, not the play counts. The case that marks 402 as played must
        // therefore come after the one that expects 402.
        for (int id = 401; id <= 409; ++id)
            stories->setStoryCanPlay(id, false);
        for (int id : c.released)
            stories->setStoryCanPlay(id, true);
        for (int id : c.played)
            stories->storyPlayed(id, 1);
        pastArrival(c.city);
        NestLayer* city = enterCity(c.city);
        ASSERT_NE(city, nullptr);
        EXPECT_EQ(city->getShouldPlayedHouseStoryId(), c.expected) << c.city;
    }
    // A due house story switches to the main theme and back to the camp music at its end.
    for (int id = 401; id <= 409; ++id)
        stories->setStoryCanPlay(id, false);
    // 403 is released but was never played above, so it is the one due story of city 0.
    stories->setStoryCanPlay(403, true);
    pastArrival(0);
    NestLayer* city = enterCity(0);
    EXPECT_EQ(QXAudioManager::getInstance()->playingBackgroundMusic(), QXAudioManager::kMusicCamp);
    city->buttonPressed(city->getCityButton(NestLayer::kHouseTag));
    EXPECT_EQ(QXAudioManager::getInstance()->playingBackgroundMusic(), QXAudioManager::kMusicMain);
    EXPECT_EQ(playThrough(city), 403);
    EXPECT_EQ(QXAudioManager::getInstance()->playingBackgroundMusic(), QXAudioManager::kMusicCamp);
    // The "no house" story keeps the music.
    city->buttonPressed(city->getCityButton(NestLayer::kHouseTag));
    // 403 has just been played through, so nothing is due any more and the second press gives 400.
    EXPECT_EQ(playThrough(city), 400);
    EXPECT_EQ(QXAudioManager::getInstance()->playingBackgroundMusic(), QXAudioManager::kMusicCamp);
}

// The flag is a pending request: it survives an entry while the place is off and is used up by the
// first entry with the place on.
TEST_F(NestLayerTest, TheInterstitialFlagWaitsForThePlaceToBeOn) {
    pastArrival(0);
    useConfig(R"({"interstitial": {"liang_shan": 0}})");
    engine::Scene* next = NestLayer::sceneWithCity(0);
    ASSERT_NE(next, nullptr);
    auto* city = static_cast<NestLayer*>(next->getChildren().at(0));
    EXPECT_FALSE(city->showInterstitialOnEnter);
    // Set between building the scene and running it, because the flag is looked at when the city
    // is entered.
    city->showInterstitialOnEnter = true;
    director->replaceScene(next);
    frames(2);
    EXPECT_TRUE(city->showInterstitialOnEnter);
    EXPECT_EQ(adsShown(), 0u);

    // Back from a pushed screen with the place switched on: one ad, the flag cleared.
    useConfig(R"({"interstitial": {"liang_shan": 1}})");
    // Pushing and popping an empty scene makes the same city object enter again, with its flag
    // still set.
    director->pushScene(engine::Scene::create());
    frames(2);
    director->popScene();
    frames(2);
    EXPECT_FALSE(city->showInterstitialOnEnter);
    EXPECT_EQ(adsShown(), 1u);
    // A second round trip with the flag cleared must leave the count at one.
    director->pushScene(engine::Scene::create());
    frames(2);
    director->popScene();
    frames(2);
    EXPECT_EQ(adsShown(), 1u);
}

TEST_F(NestLayerTest, DragsScrollPastTenPixelsWithinThePictureAndGlideAfterwards) {
    pastArrival(0);
    NestLayer* city = enterCity(0);
    engine::Node* root = city->getRoot();
    const float width = root->getContentSize().width;
    EXPECT_FLOAT_EQ(root->getPositionX(), -328);
    // Vertical motion, and horizontal motion of 10 pixels or less, never scroll.
    drag({500, 220}, {500, 20});
    // Exactly 10 pixels is still not a drag; the threshold has to be exceeded.
    drag({500, 220}, {510, 220});
    EXPECT_FLOAT_EQ(root->getPositionX(), -328);
    EXPECT_FLOAT_EQ(root->getPositionY(), 0);
    // Past 10 pixels every further step moves the picture.
    injector->touchBegan(0, {500, 220});
    // These 12 pixels only start the drag and are not applied to the picture. Later steps count
    // from here: 512 to 532 gives -328 + 20 = -308.
    injector->touchMoved(0, {512, 220});
    EXPECT_FLOAT_EQ(root->getPositionX(), -328);
    injector->touchMoved(0, {532, 220});
    EXPECT_FLOAT_EQ(root->getPositionX(), -308);
    // The release point counts as a step too: another 20 pixels, to -288.
    injector->touchEnded(0, {552, 220});
    EXPECT_FLOAT_EQ(root->getPositionX(), -288);
    frames(1);
    // The glide goes on in the same direction, but its first frame covers less than the last step
    // of 20.
    EXPECT_LT(root->getPositionX(), -288 + 20);
    EXPECT_GT(root->getPositionX(), -288);
    frames(120);
    // Ten further frames without movement show that the glide has really stopped and is not merely
    // slow.
    const float settled = root->getPositionX();
    frames(10);
    EXPECT_FLOAT_EQ(root->getPositionX(), settled);
    // Far drags stop at the picture's edges.
    drag({100, 220}, {900, 120}, 8);
    frames(120);
    EXPECT_FLOAT_EQ(root->getPositionX(), 0);
    // The second drag makes sure the far edge is reached. There the picture's right side meets the
    // right side of the 960 wide screen, so x is 960 - width.
    drag({900, 220}, {100, 220}, 8);
    drag({900, 220}, {100, 220}, 8);
    frames(120);
    EXPECT_FLOAT_EQ(root->getPositionX(), 960 - width);
    EXPECT_FLOAT_EQ(root->getPositionY(), 0);
}

// While a pop-up is showing, drags, tap targets, the exit and the challenge box must all do
// nothing; the exit notification lifts the block.
TEST_F(NestLayerTest, APopUpStopsTheCityUntilItsExitNotice) {
    pastArrival(0);
    engine::Node* market = nullptr;
    CampaignHooks::get().createMarketView = [&market](int cityType) {
        market = engine::Node::create();
        // The tag records the argument the hook was given: city 0 makes it 100.
        market->setTag(100 + cityType);
        return market;
    };
    NestLayer* city = enterCity(0);
    city->buttonPressed(city->getCityButton(NestLayer::kMarketTag));
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->getTag(), 100);
    EXPECT_EQ(market->getParent(), city);
    EXPECT_TRUE(city->isPopBoxShowing());
    frames(20);
    // The first market visit opens its tutorial story.
    StoryDialog* story = storyOn(city);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->getStoryId(), 500);
    // Taken away so that the drag and tap below are stopped by the pop-up and not by a story lying
    // over the city.
    story->removeFromParent();

    const float x = city->getRoot()->getPositionX();
    drag({600, 220}, {300, 220});
    tap(city->getTapTarget(0)->getParent()->convertToWorldSpace(city->getTapTarget(0)->getPosition()));
    frames(60);
    EXPECT_FLOAT_EQ(city->getRoot()->getPositionX(), x);
    const auto played = effects();
    EXPECT_EQ(std::count(played.begin(), played.end(), std::string("iron")), 0);
    // Both calls would lead on from an open city. With the flag set, the running scene must still
    // be the city after 40 frames.
    city->exit(nullptr, 32);
    city->showYaMen();
    frames(40);
    EXPECT_EQ(director->getRunningScene(), city->getParent());

    engine::NotificationCenter::getInstance()->postNotification("PopBoxViewExitNotification");
    EXPECT_FALSE(city->isPopBoxShowing());
    // The same drag that had no effect before now moves the picture to the left.
    drag({600, 220}, {300, 220});
    EXPECT_LT(city->getRoot()->getPositionX(), x);
}

// showYaMen refuses a second box while its flag is set, and closing the box clears the flag. The
// challenge button goes another way and leaves the flag alone.
TEST_F(NestLayerTest, OneChallengeBoxAtATimeAndTheCityMovesAgainWhenItCloses) {
    pastArrival(0);
    NestLayer* city = enterCity(0);
    city->showYaMen();
    city->showYaMen();
    int boxes = 0;
    YaMenPopBox* box = nullptr;
    for (engine::Node* child : city->getChildren())
        if (auto* b = dynamic_cast<YaMenPopBox*>(child)) {
            ++boxes;
            box = b;
        }
    ASSERT_EQ(boxes, 1);
    EXPECT_TRUE(city->isPopBoxShowing());
    EXPECT_FLOAT_EQ(box->getScale(), Config::ratio());
    box->viewExit(nullptr, engine::extension::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_FALSE(city->isPopBoxShowing());
    // The challenge button opens a box of its own without the flag.
    city->buttonPressed(city->getCityButton(NestLayer::kChallengeTag));
    EXPECT_FALSE(city->isPopBoxShowing());
    boxes = 0;
    for (engine::Node* child : city->getChildren())
        boxes += dynamic_cast<YaMenPopBox*>(child) != nullptr;
    // One box in total means that the closed one has left the city and only the button's box is
    // there.
    EXPECT_EQ(boxes, 1);
}

TEST_F(NestLayerTest, ButtonsReachTheirScreensThroughTheHooks) {
    pastArrival(0);
    std::vector<std::string> made;
    // Builds hook functions that note their name and return an empty scene. They hold a reference
    // to made, so they may be called only while this test body runs.
    auto scene = [&made](const char* what) {
        return [&made, what] {
            made.push_back(what);
            return engine::Scene::create();
        };
    };
    CampaignHooks& hooks = CampaignHooks::get();
    struct Case {
        int tag;
        const char* what;
        // Points at the slot inside the shared hooks object, which lets the first loop run with
        // the slots empty and the later one fill them one at a time.
        std::function<engine::Scene*()>* hook;
    };
    const std::vector<Case> pushed = {{NestLayer::kAchieveTag, "achievements", &hooks.createAchiveScene},
                                      {NestLayer::kSmithTag, "smith", &hooks.createSmithScene},
                                      {NestLayer::kEquipTag, "equipment", &hooks.createEquipScene},
                                      {NestLayer::kHeroSelectTag, "heroes", &hooks.createHeroSelectScene}};
    NestLayer* city = enterCity(0);
    // Empty hooks: the door sound of a real tap and nothing else.
    for (const Case& c : pushed)
        city->buttonPressed(city->getCityButton(c.tag));
    city->buttonPressed(city->getCityButton(NestLayer::kShopTag));
    city->buttonPressed(city->getCityButton(NestLayer::kMarketTag));
    // Gives a transition time to show itself, so that an unchanged running scene proves none was
    // started.
    frames(90);
    EXPECT_EQ(director->getRunningScene(), city->getParent());
    EXPECT_FALSE(city->isPopBoxShowing());
    engine::Node* shopButton = city->getCityButton(NestLayer::kShopTag);
    tap(shopButton->getParent()->convertToWorldSpace(shopButton->getPosition()));
    EXPECT_EQ(effects().back(), "door-open");

    for (const Case& c : pushed) {
        *c.hook = scene(c.what);
        city->buttonPressed(city->getCityButton(c.tag));
        frames(80);
        EXPECT_EQ(director->getSceneStackSize(), 2u) << c.what;
        EXPECT_NE(director->getRunningScene(), city->getParent()) << c.what;
        // The city has to be on top again before the next case; otherwise the stack would grow
        // beyond the expected size of 2.
        director->popScene();
        frames(2);
        EXPECT_EQ(director->getRunningScene(), city->getParent()) << c.what;
    }
    // Each hook was called once and in the order of the presses.
    EXPECT_EQ(made, (std::vector<std::string>{"achievements", "smith", "equipment", "heroes"}));
    engine::Node* shop = nullptr;
    hooks.createShopView = [&shop] {
        shop = engine::Node::create();
        return shop;
    };
    // Unlike the four screens above, the shop is a node placed on the city itself, so it sets the
    // pop-up flag and pushes no scene.
    city->buttonPressed(city->getCityButton(NestLayer::kShopTag));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), city);
    EXPECT_EQ(shop->getPosition(), Config::screenCenter());
    EXPECT_TRUE(city->isPopBoxShowing());

    // Outside the first city the challenge button tells the "no house" story.
    pastArrival(1);
    NestLayer* other = enterCity(1);
    other->buttonPressed(other->getCityButton(NestLayer::kChallengeTag));
    ASSERT_NE(storyOn(other), nullptr);
    EXPECT_EQ(storyOn(other)->getStoryId(), 400);
}

TEST_F(NestLayerTest, TapTargetsAnswerWithTheirSoundsAndTheKTButtonHidesWithoutKTPlay) {
    pastArrival(0);
    NestLayer* city = enterCity(0);
    EXPECT_FALSE(city->getKTButton()->isVisible());
    struct Case {
        int target;
        const char* effect;
        long times;
    };
    // Each sound is heard several times per tap, so the count is taken after 150 frames and not
    // straight after the touch.
    for (const Case& c : {Case{0, "iron", 2}, Case{1, "heroAttack8", 2}, Case{2, "drum", 4}}) {
        engine::Node* target = city->getTapTarget(c.target);
        ASSERT_NE(target, nullptr);
        // Scroll the target onto the screen first.
        city->boundBgPosition(engine::Vec2(480 - target->getPositionX(), 0));
        // Empties the sound log so that only this target's tap is counted.
        audio->clear();
        tap(target->getParent()->convertToWorldSpace(target->getPosition()));
        frames(150);
        const auto played = effects();
        EXPECT_EQ(std::count(played.begin(), played.end(), std::string(c.effect)), c.times) << c.effect;
    }
    // The name plate fades in over 1 s, stays 3 s and fades out.
    engine::Node* flag = city->getCityFlag();
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getAnchorPoint(), engine::Vec2(1, 0));
}

// A layout that cannot be parsed gives null from both factories. One that parses but has no
// children gives a city that still scrolls, with null for its buttons and tap targets.
TEST_F(NestLayerTest, BrokenLayoutsGiveNoScreenOrAScreenWithoutButtons) {
    writeOverlayText("csb/qx_dmfLayer_bg.csb", "{ not json");
    EXPECT_EQ(NestLayer::createWithCity(1), nullptr);
    EXPECT_EQ(NestLayer::sceneWithCity(1), nullptr);
    // Valid JSON with a size and nothing else, used by city 2. The width of 1400 sets the scroll
    // limit checked below.
    writeOverlayText("csb/qx_xyLayer_bg.csb",
                     R"({"version": 1, "root": {"type": "node", "size": [1400, 640]}})");
    pastArrival(2);
    NestLayer* bare = enterCity(2);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getCityButton(NestLayer::kHouseTag), nullptr);
    EXPECT_EQ(bare->getTapTarget(0), nullptr);
    tap({400, 300});
    // The drag of 600 pixels is longer than the whole scroll range of 1400 - 960 = 440, so it ends
    // at the edge, -440, wherever the picture started.
    drag({800, 300}, {200, 300});
    frames(30);
    EXPECT_FLOAT_EQ(bare->getRoot()->getPositionX(), 960 - 1400);
    // The tutorial steps find no house button to point at here and must leave the screen without a
    // finger.
    bare->showTutorial(0);
    bare->showTutorial(3);
    EXPECT_EQ(fingerOn(bare), nullptr);
}
