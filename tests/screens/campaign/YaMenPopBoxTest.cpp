// City challenge box: pages, snapping and arrows, the reward states and their collection, the
// challenge start, the exit notification, the preview's textures and broken map files.
#include <gtest/gtest.h>

#include "CampaignTestSupport.h"
#include "base/Array.h"
#include "foundation/CommonUtiles.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerCustom.h"
#include "input/NotificationCenter.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "render/tmx/TMXTiledMap.h"
#include "screens/campaign/CampaignHooks.h"
#include "screens/campaign/YaMenPage.h"
#include "screens/campaign/YaMenPopBox.h"
#include "ui/ExtScrollView.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

using namespace campaigntest;
using engine::Value;

// Every test starts from cities with three, one and two challenges, so the argument of open() also
// picks the number of pages: open(0) gives three, open(1) one and open(2) two.
class YaMenPopBoxTest : public CampaignTest {
  protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the rest would go on with a fixture that is not ready.
        if (HasFatalFailure()) return;
        // City 0 keeps its three staged challenges; city 1 gets one, city 2 two (the second on
        // a map file that does not exist).
        auto battle = [](int tag, const std::string& map) {
            return Value(dict({{"tag", std::to_string(tag)}, {"mapfile", map}}));
        };
        engine::ValueVector cities;
        cities.push_back(Value(
            dict({{"city", "0"},
                  {"battles", Value(engine::ValueVector{battle(0, "cmap_0_0.tmx"), battle(1, "cmap_0_1.tmx"),
                                                        battle(2, "cmap_0_2.tmx")})}})));
        cities.push_back(
            Value(dict({{"city", "1"}, {"battles", Value(engine::ValueVector{battle(0, "cmap_1_0.tmx")})}})));
        cities.push_back(Value(
            dict({{"city", "2"},
                  {"battles",
                   Value(engine::ValueVector{battle(0, "cmap_2_0.tmx"), battle(1, "no_such_map.tmx")})}})));
        writeOverlayArray("data/cityMapInfo.plist", cities);
        // The instance is destroyed after the city file is written, so the one created next cannot
        // hold cities read earlier. The pointer must be fetched again, since the previous one
        // belonged to the destroyed instance.
        GameData::destroyInstance();
        data = GameData::shareData();
        CampaignHooks::resetForTests();
    }
    void TearDown() override {
        // The challenge test installs a hook that captures one of its locals by reference.
        // Resetting here keeps that hook from being called after the test body has ended.
        CampaignHooks::resetForTests();
        CampaignTest::TearDown();
    }

    YaMenPopBox* open(int city) {
        // The check is an EXPECT with an explicit return because gtest's ASSERT macros cannot be
        // used in a function that returns a value.
        YaMenPopBox* box = YaMenPopBox::create(city);
        EXPECT_NE(box, nullptr);
        if (!box) return nullptr;
        box->setScale(Config::ratio());
        box->setPosition(Config::screenCenter());
        scene->addChild(box, 10000);
        frames(1);
        return box;
    }
    // A drag of dx design units across the box (its scale is 1 here).
    void dragBy(float dx) {
        drag({600, 400}, {600 + dx, 400});
        // The frames let the snap come to rest; the tests compare the offset with an exact page
        // position, which would not hold halfway through the movement.
        frames(30);
    }
    // The offset is 0 on page 0 and falls by 660 for each page, so page 2 lies at -1320.
    static float offsetX(YaMenPopBox* box) { return box->getPageView()->getContentOffset().x; }
};

TEST_F(YaMenPopBoxTest, DragsSnapToWholePagesAndArrowsFollowThePage) {
    YaMenPopBox* box = open(0);
    ASSERT_EQ(box->getChallenges()->count(), 3);
    EXPECT_EQ(box->getTitleLabel()->getString(), Config::localString("yamen_title_liangshan"));
    struct Step {
        float dx;
        int page;
    };
    // Each drag starts from the page the one before ended on. The limit is half of a 660 page:
    // -329 stays on 0, -330 turns to 1 and -400 to 2. From the last page -2000 goes no further,
    // 320 is too short to go back, 340 returns to 1, and 2000 ends on 0.
    for (const Step& s : {Step{-329, 0}, Step{-330, 1}, Step{-400, 2}, Step{-2000, 2}, Step{320, 2},
                          Step{340, 1}, Step{2000, 0}}) {
        dragBy(s.dx);
        EXPECT_EQ(box->getCurrentPage(), s.page) << s.dx;
        EXPECT_FLOAT_EQ(offsetX(box), -660.0f * s.page) << s.dx;
        // The left arrow is hidden on the first page and the right one on the last, index 2 of
        // three.
        EXPECT_EQ(box->getLeftArrow()->isVisible(), s.page > 0);
        EXPECT_EQ(box->getRightArrow()->isVisible(), s.page < 2);
    }
    // The last drag left the box on page 0, where the right arrow is visible. The two taps then go
    // to page 1 and back.
    tap(centreOf(box->getRightArrow()));
    frames(30);
    EXPECT_EQ(box->getCurrentPage(), 1);
    tap(centreOf(box->getLeftArrow()));
    frames(30);
    EXPECT_EQ(box->getCurrentPage(), 0);
}

TEST_F(YaMenPopBoxTest, ArrowsWithOneAndTwoPagesAndTheSameTitleEverywhere) {
    // This local hides the helper one() that other tests use for a single save value, so that
    // helper cannot be called by its plain name here.
    YaMenPopBox* one = open(1);
    EXPECT_FALSE(one->getLeftArrow()->isVisible());
    EXPECT_FALSE(one->getRightArrow()->isVisible());
    // The drag is well past the 330 limit but there is no second page to turn to.
    dragBy(-500);
    EXPECT_EQ(one->getCurrentPage(), 0);
    EXPECT_EQ(one->getTitleLabel()->getString(), Config::localString("yamen_title_liangshan"));
    // The first box leaves the scene before the next one opens at the same position and order.
    one->removeFromParent();

    YaMenPopBox* two = open(2);
    EXPECT_FALSE(two->getLeftArrow()->isVisible());
    EXPECT_TRUE(two->getRightArrow()->isVisible());
    // The arrows are checked without running a frame, so their visibility has to change in the
    // call itself and not when the scroll ends.
    two->moveToNextPage(1);
    EXPECT_TRUE(two->getLeftArrow()->isVisible());
    EXPECT_FALSE(two->getRightArrow()->isVisible());
    EXPECT_EQ(two->getTitleLabel()->getString(), Config::localString("yamen_title_liangshan"));
    // The page whose map file is missing has no preview; the other one shows its map.
    auto& pages = two->getPageView()->getContainer()->getChildren();
    // The size is asserted first because the next lines index both children.
    ASSERT_EQ(pages.size(), 2u);
    auto* first = dynamic_cast<YaMenPage*>(pages[0]);
    auto* broken = dynamic_cast<YaMenPage*>(pages[1]);
    ASSERT_TRUE(first && broken);
    ASSERT_NE(first->getPreviewMap(), nullptr);
    // Scale times content width is compared, so the check is on the width shown, 300, and not on a
    // scale that depends on the map's size.
    EXPECT_FLOAT_EQ(first->getPreviewMap()->getScaleX() * first->getPreviewMap()->getContentSize().width,
                    300);
    EXPECT_EQ(broken->getPreviewMap(), nullptr);
    EXPECT_TRUE(broken->getTilesetImages().empty());
}

TEST_F(YaMenPopBoxTest, RewardStatesAnswerAndACollectedRewardPaysOnce) {
    // The three pages get three different states: tag 0 stores 1 (reached), tag 1 stores 2
    // (received), and tag 2 stores nothing and shows as not reached.
    data->getCMapData(0, 0);
    data->updateCMapData(0, 0, "reward", "1");
    data->getCMapData(0, 1);
    data->updateCMapData(0, 1, "reward", "2");
    int refreshes = 0;
    director->getEventDispatcher()->addCustomEventListener(
        "UpdateMerShowNotification", [&refreshes](engine::EventCustom*) { ++refreshes; });
    const int before = data->getMer();
    YaMenPopBox* box = open(0);
    // The label is looked up once and read again after each step, so the box has to change its
    // text in place rather than replace it.
    auto* label = dynamic_cast<engine::Label*>(box->getRewardButton()->getChildByTag(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), Config::localString("reached"));
    EXPECT_EQ(box->getRewardState(), 1);

    tap(centreOf(box->getRewardButton()));
    // The same 200 appears in the balance and in the toast, and the saved state moves from 1 to 2,
    // which is what blocks a second payment.
    EXPECT_EQ(data->getMer(), before + 200);
    EXPECT_EQ(one("select reward from cMapData where city=0 and tag=0"), "2");
    EXPECT_EQ(toastText(), CommonUtiles::fillTemplate(Config::localString("get_honor_alert"), {"200"}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(effects(), (std::vector<std::string>{"button", "buy"}));
    EXPECT_EQ(label->getString(), Config::localString("received"));

    // The second tap meets state 2: it answers with a toast, while the balance and the number of
    // refresh notices stay as they were.
    tap(centreOf(box->getRewardButton()));
    EXPECT_EQ(data->getMer(), before + 200);
    EXPECT_EQ(toastText(), Config::localString("yamen_alert_claimed"));
    EXPECT_EQ(refreshes, 1);
    box->moveToPage(2);
    EXPECT_EQ(label->getString(), Config::localString("not reached"));
    tap(centreOf(box->getRewardButton()));
    EXPECT_EQ(toastText(), Config::localString("yamen_alert_can_not_claim"));
}

TEST_F(YaMenPopBoxTest, ARewardEntryWithoutHonourPaysNothing) {
    // The entry for city 0, tag 0 exists but is empty, so this covers a missing amount and not a
    // missing entry.
    writeOverlayText("data/challenge_reward.json", R"({"0": {"0": {}}})");
    data->getCMapData(0, 0);
    data->updateCMapData(0, 0, "reward", "1");
    const int before = data->getMer();
    YaMenPopBox* box = open(0);
    tap(centreOf(box->getRewardButton()));
    EXPECT_EQ(data->getMer(), before);
    // The state stays at 1, so a reward that paid nothing is not marked as received.
    EXPECT_EQ(one("select reward from cMapData where city=0 and tag=0"), "1");
    EXPECT_EQ(toastText(), "");
}

TEST_F(YaMenPopBoxTest, ChallengeStartsTheSelectedMapInChallengeMode) {
    engine::Scene* loading = nullptr;
    // The hook supplies the loading scene and keeps its pointer, so that the test can compare it
    // with the running scene.
    CampaignHooks::get().createBattleLoadingScene = [&loading] {
        loading = engine::Scene::create();
        return loading;
    };
    YaMenPopBox* box = open(0);
    box->moveToPage(1);
    frames(30);
    tap(centreOf(box->getChallengeButton()));
    // Frames run before the checks, so a scene change asked for during the tap has taken effect.
    frames(5);
    EXPECT_EQ(data->getGameMode(), 1);
    // The whole result is compared, so tag 1 must be selected and no other challenge may be.
    EXPECT_EQ(saveRows("select city, tag from cMapData where isselect=1"),
              (std::vector<std::vector<std::string>>{{"0", "1"}}));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(director->getRunningScene(), loading);
    // Two scenes on the stack, with the box still a child of the first, show that the loading
    // scene was pushed over the campaign and did not replace it.
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_EQ(box->getParent(), scene);
}

TEST_F(YaMenPopBoxTest, LeavingPostsTheExitNoticeAndThePagesDropTheirTileSets) {
    struct Observer : engine::Ref {
        int seen = 0;
        void popBoxExit(engine::Ref*) { ++seen; }
    } observer;
    engine::NotificationCenter::getInstance()->addObserver(&observer, &Observer::popBoxExit,
                                                           YaMenPopBox::kExitNotification);
    data->getCMapData(0, 0);
    data->updateCMapData(0, 0, "score", "2");
    std::vector<std::string> images;
    {
        // The inner pool releases what was autoreleased in this block when it closes, so the box
        // and its pages can be gone before the texture check that follows.
        engine::AutoreleasePool boxes;
        YaMenPopBox* box = open(0);
        auto* page = dynamic_cast<YaMenPage*>(box->getPageView()->getContainer()->getChildren().at(0));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(YaMenPage::scoreString(2), "pb_score_a.png");
        bool graded = false;
        // The saved score of 2 has to appear as a sprite with this frame somewhere among the
        // background's children, in no fixed place.
        for (engine::Node* child : page->getBackground()->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child))
                graded |= s->getSpriteFrameName() == "pb_score_a.png";
        EXPECT_TRUE(graded);
        // The names are copied out because they are needed after the page is gone.
        images = page->getTilesetImages();
        ASSERT_FALSE(images.empty());
        EXPECT_EQ(images[0], "cmap_0_0_tiles.png");
        // Drawing the preview loads its tile sets (no renderer draws here).
        EXPECT_NE(engine::TextureCache::getInstance()->addImage(images[0]), nullptr);
        auto* exitBtn = dynamic_cast<engine::ui::Button*>(box->findChildByNameRecursive("btn_exit"));
        ASSERT_NE(exitBtn, nullptr);
        tap(centreOf(exitBtn));
        EXPECT_EQ(box->getParent(), nullptr);
        EXPECT_EQ(observer.seen, 1);
        frames(1);
    }
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(images[0]), nullptr);
    // The observer lives on the stack, so it has to be removed before this function returns.
    engine::NotificationCenter::getInstance()->removeObserver(&observer, YaMenPopBox::kExitNotification);
    // Scores just outside the graded range give an empty name instead of a frame.
    EXPECT_EQ(YaMenPage::scoreString(-1), "");
    EXPECT_EQ(YaMenPage::scoreString(4), "");
}
