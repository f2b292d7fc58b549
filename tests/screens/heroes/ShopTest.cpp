// The shop frame: its tabs (the selected one silent), the lottery opened from code with its
// tutorial, the rewarded video (watched, not watched, switched off, the offer wall), the honour
// display, the entering story and finger, closing, and the hero popup's unlock button leading to
// a hero drawn twice whose next level-up writes level 2.
#include "RewardScreensTestSupport.h"

#include "audio/AudioEngine.h"
#include "audio/SimulatedAudioBackend.h"
#include "foundation/GameData.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/ui/StuckView.h"
#include "render/Sprite.h"
#include "screens/campaign/StoryDialog.h"
#include "screens/heroes/HeroUpAlertView.h"
#include "screens/heroes/HeroUpLayer.h"
#include "screens/heroes/RaffleTemplate.h"
#include "screens/heroes/RaffleView.h"
#include "screens/heroes/ShopView.h"
#include "ui/UIButton.h"

using rewardtest::findNode;
using rewardtest::RewardScreenTest;

namespace {

// Fixture for the shop tests. It puts a recording audio backend into the engine, so that a test
// can read back which music operations the shop asked for, and it holds the shared steps: opening
// the shop, finding the pointing finger, tapping through a story and waiting out a draw.
class ShopTest : public RewardScreenTest {
  protected:
    void SetUp() override {
        RewardScreenTest::SetUp();
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The plain pointer is taken before the move, because afterwards the local unique_ptr is
        // empty and the engine holds the backend.
        audio = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
    }
    // The audio engine goes down before the base fixture, the reverse of SetUp. The audio pointer
    // must not be read after this.
    void TearDown() override {
        engine::AudioEngine::destroyInstance();
        RewardScreenTest::TearDown();
    }
    // Writes "1" under both free-draw keys, which makes the lottery's own steps count as given. It
    // has to run before the lottery tab is shown, or a finger appears there and the checks for no
    // finger fail.
    void tutorialGiven() {
        GameData::shareData()->setValueForKey("1", "raffle_free_hero_get");
        GameData::shareData()->setValueForKey("1", "raffle_free_pro_get");
    }
    // Without a parent the shop goes straight onto the scene. The 0.3 s also lets whatever starts
    // on entering happen, such as a story that is due, so a test that needs the state before that
    // builds the shop itself.
    ShopView* open(engine::Node* parent = nullptr) {
        ShopView* shop = ShopView::create();
        EXPECT_NE(shop, nullptr);
        shop->setPosition(480, 320);
        (parent ? parent : scene)->addChild(shop, 10000);
        seconds(0.3f); // faded in
        return shop;
    }
    // The finger is recognised by its child named "render", not by a class of its own. A null
    // result means that no finger is showing.
    engine::ui::Widget* finger() {
        return findNode<engine::ui::Widget>(
            scene, [](engine::ui::Widget* w) { return w->getChildByName("render"); });
    }
    // Keeps just the pause and resume entries in their recorded order, so other audio operations
    // cannot upset an exact comparison.
    std::vector<std::string> musicOps() const {
        std::vector<std::string> out;
        for (const std::string& op : audio->ops())
            if (op == "pauseMusic" || op == "resumeMusic") out.push_back(op);
        return out;
    }
    // Looks for a running story before each tap, so it returns at once when there is none and can
    // be called after a draw that may or may not open one. Because the check comes before the tap,
    // a story has to end within 19 taps; otherwise the helper fails the test.
    void finishStory() {
        for (int i = 0; i < 20; ++i) {
            if (!findNode<StoryDialog>(scene, [](StoryDialog* d) { return !d->hasEnded(); })) return;
            tap(engine::Vec2(480, 320));
            frames(2);
        }
        FAIL() << "the story did not end";
    }
    // A draw counts as running while the busy guard has a parent. The wait is capped at 720
    // frames, 12 seconds at 60 frames each, and the result is returned instead of asserted so that
    // the caller can stop its own test.
    bool drawEnds() {
        for (int f = 0; f < 12 * 60 && StuckView::getInstance()->getParent(); ++f)
            frames(1);
        return StuckView::getInstance()->getParent() == nullptr;
    }
    // Not owned: set in SetUp and valid while the engine keeps the backend installed there.
    engine::RecordingAudioBackend* audio = nullptr;
};

TEST_F(ShopTest, TabsSwitchTheContentAndTheSelectedTabIsSilent) {
    tutorialGiven();
    ShopView* shop = open();
    EXPECT_EQ(shop->getSelectedTab(), shop->getHonourTab());
    EXPECT_TRUE(shop->getHonourContainer()->isVisible());
    EXPECT_FALSE(shop->getRaffleView()->isVisible());
    // Cleared after opening, so that the list holds nothing but the sounds of the taps that
    // follow.
    recorder.sounds.clear();
    tapNode(shop->getHonourTab());
    EXPECT_TRUE(recorder.sounds.empty());
    EXPECT_TRUE(shop->getHonourContainer()->isVisible());

    tapNode(shop->getRaffleTab());
    EXPECT_EQ(recorder.sounds, std::vector<std::string>{"button"});
    EXPECT_EQ(shop->getSelectedTab(), shop->getRaffleTab());
    EXPECT_FALSE(shop->getHonourContainer()->isVisible());
    EXPECT_TRUE(shop->getRaffleView()->isVisible());
    EXPECT_EQ(shop->getTabMarker()->getPosition(), shop->getRaffleTab()->getPosition());
    EXPECT_EQ(finger(), nullptr); // the lottery tutorial was given

    // The display follows the event, from whoever sends it.
    GameData::shareData()->setMer(4321);
    // The test sends the event itself and calls no method of the shop, so the new text can only
    // come from the shop listening.
    director->getEventDispatcher()->dispatchCustomEvent("UpdateMerShowNotification");
    EXPECT_EQ(shop->getMerLabel()->getString(), "4321");
}

// The free draws are left unmarked here, so the tutorial is due. The shop is built by hand instead
// of through open(), which leaves no frame between adding it and calling showRaffleView.
TEST_F(ShopTest, ShowRaffleViewIsSilentAndStartsTheDueTutorial) {
    ShopView* shop = ShopView::create();
    ASSERT_NE(shop, nullptr);
    shop->setPosition(480, 320);
    scene->addChild(shop, 10000);
    recorder.sounds.clear();
    shop->showRaffleView();
    EXPECT_TRUE(recorder.sounds.empty());
    EXPECT_EQ(shop->getSelectedTab(), shop->getRaffleTab());
    // The key is already "1" although nothing has been drawn: starting the tutorial is what marks
    // it, not finishing it.
    EXPECT_EQ(GameData::shareData()->getValueForKey("raffle_free_hero_get"), "1");
    ASSERT_NE(finger(), nullptr);
    engine::ui::Button* heroBtn = shop->getRaffleView()->getHeroBtn();
    // A button's position is relative to its parent, so it goes through the parent's world
    // conversion before it is compared with the finger's.
    EXPECT_EQ(finger()->getPosition(), heroBtn->getParent()->convertToWorldSpace(heroBtn->getPosition()));
}

TEST_F(ShopTest, TheEnteringStoryLeadsTheFingerToTheLotteryTab) {
    tutorialGiven();
    // Story 504 has to be made playable before the shop opens, since entering is what starts it.
    StoryDialogManager::getInstance()->setStoryCanPlay(504, true);
    ShopView* shop = open();
    StoryDialog* story = findNode<StoryDialog>(scene, [](StoryDialog*) { return true; });
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->getStoryId(), 504);
    // The story hangs on the scene, not on the shop, and the shop is fully opaque by the time it
    // is looked at.
    EXPECT_EQ(story->getParent(), scene);
    EXPECT_EQ(shop->getOpacity(), 255);
    finishStory();
    ASSERT_NE(finger(), nullptr);
    EXPECT_EQ(finger()->getPosition(),
              shop->getRaffleTab()->getParent()->convertToWorldSpace(shop->getRaffleTab()->getPosition()));
    // Tapping the finger itself is enough to switch the tab, and the finger is gone afterwards.
    tapNode(finger());
    EXPECT_EQ(shop->getSelectedTab(), shop->getRaffleTab());
    EXPECT_EQ(finger(), nullptr); // the lottery's own steps were given
}

TEST_F(ShopTest, AWatchedVideoPaysItsRewardAndMusicAndInputComeBackEitherWay) {
    // The arguments are video ready, offer wall on and place switched on, so this shop has a video
    // and no offer wall.
    scriptAds(true, false, true);
    tutorialGiven();
    ShopView* shop = open();
    ASSERT_NE(shop->getVideoBtn(), nullptr);
    recordEvents({"UpdateMerShowNotification"});
    struct Case {
        bool watched;
        int gain;
    } cases[] = {{true, 40}, {false, 0}};
    // Both cases run on the same shop. The recorded audio, events and toast are cleared for each
    // round, while the count of Java calls runs on, which is why showVideo is expected once and
    // then twice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched);
        audio->clear();
        events.clear();
        ToastView::clear();
        const rewardtest::Dump before = dump();
        const int balance = GameData::shareData()->getMer();
        tapNode(shop->getVideoBtn());
        EXPECT_EQ(javaCalls("showVideo"), c.watched ? 1 : 2);
        // The music pauses on the tap, before any answer. The resume may only show up after the
        // bridge has reported.
        EXPECT_EQ(musicOps(), std::vector<std::string>{"pauseMusic"});
        EXPECT_NE(StuckView::getInstance()->getParent(), nullptr); // until the bridge answers
        frames(3);
        EXPECT_NE(StuckView::getInstance()->getParent(), nullptr);
        // The test plays the bridge's part here, passing whether the video was watched to the end.
        vnAdsManagerCC::videoSuccessToComplete(c.watched);
        frames(1);
        EXPECT_EQ(StuckView::getInstance()->getParent(), nullptr);
        EXPECT_EQ(musicOps(), (std::vector<std::string>{"pauseMusic", "resumeMusic"}));
        if (c.watched) {
            // A dump comparison lists the old row with a minus and the new one with a plus. A
            // balance of 100 would give "-game_mer|100" and "+game_mer|140", and no other table or
            // row may differ.
            EXPECT_EQ(changes(before, dump()),
                      (rewardtest::Changes{{"game_data",
                                            {"-game_mer|" + std::to_string(balance),
                                             "+game_mer|" + std::to_string(balance + 40)}}}));
            EXPECT_EQ(toastText(), "You got 40 honor!");
            EXPECT_EQ(events, std::vector<std::string>{"UpdateMerShowNotification"});
            EXPECT_EQ(recorder.count("buy"), 1);
            EXPECT_EQ(shop->getMerLabel()->getString(), std::to_string(balance + 40));
        } else {
            // An unwatched video leaves the whole save as it was, with no event and no toast, yet
            // the guard and the music were already checked as restored above.
            EXPECT_EQ(dump(), before);
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(toastText(), "");
        }
    }
}

TEST_F(ShopTest, WithoutAVideoTheOfferWallOrAToast) {
    tutorialGiven();
    // Switched off for the place, or nothing to show: the honour tab stays empty.
    const struct {
        // The button needs the place switched on and at least one of video and offer wall. The
        // first row has both but no place, the second has the place but neither, and so both stay
        // without a button.
        bool ready, wall, place, button;
    } builds[] = {{true, true, false, false},
                  {false, false, true, false},
                  {false, true, true, true},
                  {true, false, true, true}};
    for (const auto& b : builds) {
        scriptAds(b.ready, b.wall, b.place);
        ShopView* shop = open();
        EXPECT_EQ(shop->getVideoBtn() != nullptr, b.button) << b.ready << b.wall << b.place;
        EXPECT_EQ(shop->getHonourContainer()->getChildrenCount(), b.button ? 1u : 0u);
        shop->removeFromParent();
    }
    // Built with the offer wall only: the press opens it.
    scriptAds(false, true, true);
    // The button is decided when the shop is built, but each press asks again what is available.
    // That is how the same button can open the wall first and give a toast once the wall is
    // switched off.
    ShopView* shop = open();
    tapNode(shop->getVideoBtn());
    EXPECT_EQ(javaCalls("showIntegralWall"), 1);
    EXPECT_EQ(StuckView::getInstance()->getParent(), nullptr);
    // Neither any longer: a toast.
    host->script("com/orvantis/vnads/vnAdsManager", "isIntegralWallEnable", "()Z",
                 engine::HostValue::ofBool(false));
    tapNode(shop->getVideoBtn());
    EXPECT_EQ(toastText(), "No video available now");
    EXPECT_EQ(javaCalls("showVideo"), 0);
}

TEST_F(ShopTest, ClosingPostsTheNotificationThenTheCustomEventAfterLeaving) {
    tutorialGiven();
    ShopView* shop = open();
    // Closing takes the shop off its parent, which could free it. The extra reference keeps it
    // alive for the observer, which reads its parent, until the release at the end.
    shop->retain();
    std::vector<std::string> heard;
    // This node never joins the scene; it is just the key under which the observer is registered
    // and later removed.
    engine::Node* observer = engine::Node::create();
    engine::NotificationCenter::getInstance()->addObserver(
        observer,
        [&](engine::Ref*) { heard.push_back(shop->getParent() ? "notification on stage" : "notification"); },
        "PopBoxViewExitNotification");
    director->getEventDispatcher()->addEventListenerWithFixedPriority(
        engine::EventListenerCustom::create("shop_view_exit_notification",
                                            [&](engine::EventCustom*) { heard.push_back("event"); }),
        1);
    recorder.sounds.clear();
    tapNode(shop->getChildByName("btn_close"));
    // Had the shop still been on its parent, the first entry would read "notification on stage".
    // The plain text therefore proves that it left before the notification went out.
    EXPECT_EQ(heard, (std::vector<std::string>{"notification", "event"}));
    EXPECT_EQ(recorder.sounds, std::vector<std::string>{"button"});
    // The callback refers to local variables, so it has to be unregistered before the test
    // returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(observer);
    shop->release();
}

TEST_F(ShopTest, TheUnlockButtonLeadsToAHeroDrawnTwiceWhoseNextLevelUpWritesLevel2) {
    tutorialGiven();
    GameData* data = GameData::shareData();
    data->setMer(10000);
    const int hero = 7;
    // The pool is fixed before any screen is created and must contain hero 7, or the search below
    // finds no index.
    engine::UserDefault::getInstance()->setStringForKey(RaffleView::kHeroPoolKey,
                                                        "0,1,2,3,5,6,7,8,9,10,12,13");
    HeroUpLayer* popup = HeroUpLayer::create(hero);
    ASSERT_NE(popup, nullptr);
    popup->setPosition(480, 320);
    scene->addChild(popup, 10000);
    frames(1);
    tapNode(popup->getUnlockBtn());
    // The search starts at the popup, so the shop must have been opened beneath it and not
    // directly on the scene.
    ShopView* shop = findNode<ShopView>(popup, [](ShopView*) { return true; });
    ASSERT_NE(shop, nullptr);
    seconds(0.3f);
    EXPECT_EQ(shop->getSelectedTab(), shop->getRaffleTab());
    RaffleView* lottery = shop->getRaffleView();

    for (int draw = 0; draw < 2; ++draw) {
        SCOPED_TRACE(draw);
        tapNode(lottery->getHeroBtn());
        // The pool is read afresh for each draw and the hero's index is looked up in it, so the
        // test does not depend on the order of the stored list.
        const std::vector<engine::Ref*> pool(lottery->getHeroInfos()->begin(),
                                             lottery->getHeroInfos()->end());
        int at = -1;
        for (std::size_t i = 0; i < pool.size(); ++i)
            if (static_cast<engine::Dictionary*>(pool[i])->valueForKey("tag")->intValue() == hero)
                at = static_cast<int>(i);
        ASSERT_NE(at, -1);
        // Scripting the next random value to the hero's index makes the draw land on hero 7. It
        // has to be set before the box is confirmed, because confirming starts the draw.
        engine::RandomSource::getInstance()->setScriptedSequence({static_cast<uint32_t>(at)});
        answer(0);
        ASSERT_TRUE(drawEnds());
        finishStory();
        // The recruit's own popup opens over the scene; the result panel after the second draw.
        for (engine::Node* n : std::vector<engine::Node*>(scene->getChildren()))
            if (n != popup && (dynamic_cast<HeroUpLayer*>(n) || dynamic_cast<HeroUpAlertView*>(n)))
                n->removeFromParent();
    }
    // The first draw unlocks the hero at level 1, and the second leaves that level alone. The
    // popup underneath has picked up the unlock without being reopened.
    EXPECT_EQ(one("select unlock || '|' || lv from heroData where tag=7"), "1|1");
    EXPECT_FALSE(popup->getUnlockBtn()->isVisible());
    EXPECT_EQ(popup->getModel().lv, 1);

    // The shop lies over the popup, so it has to go before the level-up button can be tapped.
    shop->removeFromParent();
    tapNode(popup->getLvUpBtn());
    ASSERT_EQ(boxes().size(), 1u);
    answer(0);
    EXPECT_EQ(one("select lv from heroData where tag=7"), "2");
}

} // namespace
