// The battle loading screen: the change to the battle a second after it appeared (after the
// interstitial when one is shown), a one-scene stack, a level that does not load, and the
// walking hero.
#include "battle/screens/GameLoadingView.h"
#include "BattleFlowTest.h"
#include "base/Random.h"
#include "render/SpriteFrameCache.h"

namespace {

using flowtest::BattleFlowTest;

// The director fixture's solid sprite frames.
struct Frames : testsupport::RunningSceneTest {
    using RunningSceneTest::solidFrame;
};

// Battle tests that put a loading screen on the harness's director and then let frames run. The
// helpers ask the director for the running scene afresh at every call, because the loading scene
// is replaced by the battle in the middle of a test.
class GameLoadingViewTest : public BattleFlowTest {
  protected:
    // Shows a new loading screen (its first frame runs) for the small fixture battle.
    void showLoading(bool pushed = false) {
        // The battle has to be chosen before scene() is called below.
        h.useSmallBattle();
        // Builds a stack of three scenes: city, challenge, then the loading screen. Each tick(0)
        // gives the director a frame of zero length, so one scene change is carried out before the
        // next is asked for and no time is used up.
        if (pushed) {
            h.director->runWithScene(flowtest::namedScene("city"));
            h.director->tick(0);
            h.director->pushScene(flowtest::namedScene("challenge"));
            h.director->tick(0);
        }
        engine::Scene* loading = GameLoadingView::scene();
        ASSERT_NE(loading, nullptr);
        if (pushed) {
            h.director->pushScene(loading);
            h.director->tick(0);
        } else {
            present(loading);
        }
    }
    // Runs the scene as the only one (replacing what runs).
    void present(engine::Scene* scene) {
        // runWithScene() is for a director that has no scene yet. Later passes of a loop arrive
        // here with the previous scene still running and replace it, which leaves the stack depth
        // as it was.
        if (h.director->getRunningScene())
            h.director->replaceScene(scene);
        else
            h.director->runWithScene(scene);
        h.director->tick(0);
    }
    // A battle layer that exists is not enough: it must be a direct child of the running scene, so
    // a layer still waiting for its scene change does not count.
    bool onBattle() const {
        engine::Scene* running = h.director->getRunningScene();
        GameLayer* battle = GameLayer::currentLayer();
        return running && battle && battle->getParent() == running;
    }
    // Looks only at direct children of the running scene and gives null once another scene has
    // taken over.
    GameLoadingView* view() const {
        engine::Scene* running = h.director->getRunningScene();
        if (running)
            for (engine::Node* child : running->getChildren())
                if (auto* v = dynamic_cast<GameLoadingView*>(child)) return v;
        return nullptr;
    }
    // Makes the host answer that an advertisement is ready and accept the call that shows it.
    // Showing reports nothing back, so a test must dispatch the outcome itself.
    void scriptAdReady() {
        host->script(flowtest::kAds, "isInterstitialReady", "()Z", engine::HostValue::ofBool(true));
        host->script(flowtest::kAds, "showInterstitial", "()V");
    }
};

TEST_F(GameLoadingViewTest, TheBattleReplacesTheScreenOneSecondAfterItAppeared) {
    showLoading();
    ASSERT_NE(view(), nullptr);
    EXPECT_FALSE(onBattle());
    const float t = secondsUntil([&] { return onBattle(); });
    EXPECT_NEAR(t, 1.0f, 0.05f);
    // This test scripts no ready advertisement, so the host must not have been asked to show one.
    EXPECT_EQ(hostCalls("showInterstitial"), 0u);
    EXPECT_EQ(h.director->getSceneStackSize(), 1u);
}

TEST_F(GameLoadingViewTest, FromAPushedStackOnlyTheBattleIsLeft) {
    showLoading(true);
    ASSERT_EQ(h.director->getSceneStackSize(), 3u);
    // Only demands that the battle is reached, since a negative result fails; the exact delay is
    // checked in the test above.
    ASSERT_GE(secondsUntil([&] { return onBattle(); }), 0.0f);
    EXPECT_EQ(h.director->getSceneStackSize(), 1u);
    // The entry left must be the running scene itself, not the city or challenge scene from below
    // it.
    EXPECT_EQ(h.director->getSceneStack()[0], h.director->getRunningScene());
}

// The table amounts to: placement on, advertisement ready, and either not map 0 at difficulty 0 or
// the tutorial switch on. For example, map 0 at difficulty 1 shows one without the tutorial
// switch, while map 0 at difficulty 0 does not.
TEST_F(GameLoadingViewTest, AnInterstitialNeedsItsSwitchAReadyAdAndOnTheTutorialMapTheTutorialSwitch) {
    const struct {
        bool placeOn, ready;
        int map, difficulty;
        bool tutorialOn, shown;
    } cases[] = {
        {true, true, 1, 1, false, true},  {false, true, 1, 1, true, false},  {true, false, 1, 1, true, false},
        {true, true, 0, 0, false, false}, {true, true, 0, 0, true, true},    {true, true, 0, 1, false, true},
        {true, true, 1, 0, false, true},  {false, false, 0, 0, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            GameLoadingView::shouldShowInterstitial(c.placeOn, c.ready, c.map, c.difficulty, c.tutorialOn),
            c.shown)
            << c.placeOn << c.ready << " map " << c.map << " difficulty " << c.difficulty << " tutorial "
            << c.tutorialOn;
}

TEST_F(GameLoadingViewTest, WhateverTheInterstitialReportsTheBattleFollowsASecondLater) {
    useConfig(R"({"interstitial": {"loading": 1}})");
    scriptAdReady();
    for (auto outcome : {vnAdsManagerCC::kNotCompleted, vnAdsManagerCC::kCompleted}) {
        SCOPED_TRACE(outcome);
        showLoading();
        // The host's call count runs on across both passes, so the first outcome expects 1 and the
        // second 2.
        EXPECT_EQ(hostCalls("showInterstitial"), outcome == vnAdsManagerCC::kNotCompleted ? 1u : 2u);
        // Nothing happens while the advertisement is up.
        h.frames(180);
        EXPECT_FALSE(onBattle());
        // The second is counted from this event and not from the appearance of the screen: the 180
        // frames before it are already three seconds.
        vnAdsManagerCC::getInstance()->dispatchInterstitialEvent(outcome);
        EXPECT_NEAR(secondsUntil([&] { return onBattle(); }), 1.0f, 0.05f);
    }
}

TEST_F(GameLoadingViewTest, TheTutorialMapShowsAnInterstitialOnlyWithTheTutorialSwitch) {
    scriptAdReady();
    for (const char* document :
         {R"({"interstitial": {"loading": 1}})", R"({"interstitial": {"loading": 1, "tutorial": 1}})"}) {
        SCOPED_TRACE(document);
        useConfig(document);
        // Calls are counted from here, so each document is judged by its own pass alone.
        const std::size_t before = hostCalls("showInterstitial");
        // Map 0 at difficulty 0 is the tutorial map. The scene is made by hand because
        // showLoading() would select the small battle instead.
        h.select(0, 0, 0);
        engine::Scene* loading = GameLoadingView::scene();
        ASSERT_NE(loading, nullptr);
        present(loading);
        // The word appears only in the second document, so the expected result follows from the
        // text being tested.
        const bool tutorialSwitch = std::string(document).find("tutorial") != std::string::npos;
        EXPECT_EQ(hostCalls("showInterstitial") - before, tutorialSwitch ? 1u : 0u);
    }
}

TEST_F(GameLoadingViewTest, ALevelThatDoesNotLoadLeadsBackToTheBattleSelection) {
    h.useSmallBattle();
    // The map entry is a plain string, which gives the level nothing usable to load.
    h.save.tmp.write("levelData5.plist", "<plist><dict><key>map</key><string>broken</string></dict></plist>");
    engine::Scene* loading = GameLoadingView::scene();
    ASSERT_NE(loading, nullptr);
    present(loading);
    // 90 frames are 1.5 seconds, enough to pass the one-second wait and let the failed load lead
    // on to the next screen.
    h.frames(90);
    EXPECT_EQ(battleSelects, 1);
    EXPECT_EQ(runningScreen(), "battle select");
    // The failed attempt must not leave a current battle layer behind.
    EXPECT_EQ(GameLayer::currentLayer(), nullptr);
    EXPECT_EQ(h.director->getSceneStackSize(), 1u);
}

TEST_F(GameLoadingViewTest, TheWalkingHeroIsTheDrawModuloTheHeroTable) {
    // A hero table entry that walks on four frames of its own.
    h.fixtures.write(
        "ui_config/HeroAnimationInfo.json",
        R"({"9": {"animation": {"walkcount": "2,4", "prefix": "tw", "anchorpoint": "{0.5,0.1}"}}})");
    // Both the file entries and the parsed configuration are dropped, so that the table just
    // written is read and not an earlier copy.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    Config::resetCachesForTests();
    for (int i = 0; i < 4; ++i)
        Frames::solidFrame("tw-r-" + std::to_string(i) + ".png", 30, 40);
    const std::size_t heroes = GameData::shareData()->herosInfo()->count();
    // Type 9 is only a valid index, and 9 modulo the table size is only 9, when the table has more
    // than nine entries.
    ASSERT_GT(heroes, 9u);
    const struct {
        uint32_t draw;
        int type;
        bool walks;
    } cases[] = {{static_cast<uint32_t>(9 + 5 * heroes), 9, true},
                 {9, 9, true},
                 {0, 0, false},
                 {static_cast<uint32_t>(heroes + 3), 3, false}};
    // The draw is reduced by the number of heroes: 9 + 5 * heroes leaves 9, and heroes + 3 leaves
    // 3. Types 0 and 3 still ask the factory for their image but get no walking sprite.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        h.factory.heroImages.clear();
        // The draw has to be scripted before create(), which picks the hero.
        engine::RandomSource::getInstance()->setScriptedSequence({c.draw});
        GameLoadingView* v = GameLoadingView::create();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(h.factory.heroImages, std::vector<int>{c.type});
        auto* hero = dynamic_cast<engine::Sprite*>(v->getChildByName("hero"));
        EXPECT_EQ(hero != nullptr, c.walks);
        if (hero) {
            EXPECT_FLOAT_EQ(hero->getScale(), Config::ratio() * 1.2f);
            // The anchor comes from the anchorpoint text of the table entry written above.
            EXPECT_EQ(hero->getAnchorPoint(), engine::Vec2(0.5f, 0.1f));
        }
    }
}

TEST_F(GameLoadingViewTest, AnEmptyHeroTableShowsNoHero) {
    h.fixtures.write("data/heroInfo.plist", "<plist><array></array></plist>");
    engine::FileUtils::getInstance()->purgeCachedEntries();
    // The shared data keeps its hero table, so it is destroyed to make the next shareData() read
    // the empty file.
    GameData::destroyInstance();
    ASSERT_EQ(GameData::shareData()->herosInfo()->count(), 0u);
    const uint64_t draws = engine::RandomSource::getInstance()->drawCount();
    GameLoadingView* v = GameLoadingView::create();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getChildByName("hero"), nullptr);
    // With no heroes there is nothing to take a modulo by, so no random number may be drawn at
    // all.
    EXPECT_EQ(engine::RandomSource::getInstance()->drawCount(), draws);
    EXPECT_TRUE(h.factory.heroImages.empty());
}

} // namespace
