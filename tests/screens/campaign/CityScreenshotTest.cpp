// Draws the city of Liangshan with its walkers and then its challenge box, a story with a
// portrait and options, a help-book page and the leaderboard on a stand-in page with the
// software renderer, and writes PNGs a person can look at: into $QX_SCREENSHOT_DIR when set,
// else into "screenshots/" under the working folder.
#include <gtest/gtest.h>

#include <stdlib.h>


#include "CampaignTestSupport.h"
#include "ScreenshotSupport.h"
#include "base/Array.h"
#include "host/HostBridge.h"
#include "platform/KTPlayCache.h"
#include "platform/sdk/KTPlayStandIn.h"
#include "platform/vnSDKDelegate.h"
#include "render/RenderSetup.h"
#include "scene/Renderer.h"
#include "screens/campaign/CampaignHooks.h"
#include "screens/campaign/CityRole.h"
#include "screens/campaign/HelpLayer.h"
#include "screens/campaign/LbTableCellReader.h"
#include "screens/campaign/LeaderboarderLayer.h"
#include "screens/campaign/NestLayer.h"
#include "screens/campaign/StoryDialog.h"

using namespace campaigntest;

using testsupport::brightness;

class CityScreenshotTest : public CampaignTest {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        CampaignTest::SetUp();
        if (HasFatalFailure()) return;
        // Pictures are measured with the font they are drawn with.
        engine::TextMeasurer::set(std::make_unique<engine::TtfTextMeasurer>());
        ASSERT_EQ(engine::RenderSetup::install(engine::RenderMode::Offscreen, "campaign", 960, 640),
                  engine::RenderMode::Offscreen);
        CampaignHooks::resetForTests();
        KTPlayCache::resetForTests();
        vnSDKDelegate::resetForTests();
        ktplay_standin::reset();
        engine::HostBridge::setInstance(std::make_unique<engine::FakeHostBridge>());
    }
    void TearDown() override {
        KTPlayCache::resetForTests();
        ktplay_standin::reset();
        vnSDKDelegate::resetForTests();
        LbTableCellReader::destroyInstance();
        engine::RenderSetup::uninstall();
        CampaignTest::TearDown();
        engine::HostBridge::resetForTests();
    }
    // Draws a frame and writes it as <name>.png.
    engine::Image shoot(const std::string& name) {
        frames(1);
        return testsupport::writeScreenshot(director, name);
    }
};

TEST_F(CityScreenshotTest, LiangshanWithItsWalkersAndTheChallengeBox) {
    writeWalkerContent({25, 4, 11, 0, 1, 2, 3});
    for (int hero : {0, 1, 2, 3})
        data->updateHeroData(hero, "unlock", "1");
    TutorialManager::getInstance()->endTutorial(true);
    StoryDialogManager::getInstance()->storyPlayed(0, 1);
    data->getCMapData(0, 0);
    data->updateCMapData(0, 0, "score", "2");
    data->updateCMapData(0, 0, "reward", "1");
    engine::Scene* next = NestLayer::sceneWithCity(0);
    ASSERT_NE(next, nullptr);
    director->replaceScene(next);
    frames(60);
    auto* city = static_cast<NestLayer*>(next->getChildren().at(0));
    // One walker speaks.
    for (engine::Ref* r : *city->getRoles()) {
        auto* role = static_cast<CityRole*>(r);
        if (!role->isVisible()) continue;
        role->stopAllActions();
        role->setPositionX(760);
        role->updateDialog("Welcome to Liangshan!");
        break;
    }
    engine::Image street = shoot("city_liangshan");
    // The sky above the wall and the street below differ.
    EXPECT_NE(brightness(street.pixel(50, 60)), brightness(street.pixel(50, 610)));

    city->showYaMen();
    frames(30);
    engine::Image box = shoot("city_liangshan_challenges");
    EXPECT_NE(brightness(street.pixel(480, 320)), brightness(box.pixel(480, 320)));
}

TEST_F(CityScreenshotTest, AStoryWithAPortraitAndOptions) {
    // The first visit of Damingfu: a picture, a speaker with a portrait, then a choice.
    TutorialManager::getInstance()->endTutorial(true);
    engine::Scene* next = NestLayer::sceneWithCity(1);
    ASSERT_NE(next, nullptr);
    director->replaceScene(next);
    frames(2);
    StoryDialog* story = nullptr;
    for (engine::Node* child : next->getChildren().at(0)->getChildren())
        if (auto* s = dynamic_cast<StoryDialog*>(child)) story = s;
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->getStoryId(), 1);
    frames(40);
    for (int i = 0; i < 10 && !story->isChoosing(); ++i) {
        tap({480, 600});
        frames(40);
    }
    ASSERT_TRUE(story->isChoosing());
    ASSERT_NE(story->getPortrait(), nullptr);
    frames(120); // the question typed out
    engine::Image shot = shoot("story_dialogue");
    // The picture above the box and the dimmed city beside it differ.
    EXPECT_NE(brightness(shot.pixel(480, 180)), brightness(shot.pixel(20, 20)));
}

TEST_F(CityScreenshotTest, AHelpBookPage) {
    HelpLayer* book = HelpLayer::create();
    ASSERT_NE(book, nullptr);
    scene->addChild(book);
    engine::Image shot = shoot("help_book_towers");
    EXPECT_NE(brightness(shot.pixel(167, 320)), brightness(shot.pixel(960 - 2, 320)));
}

TEST_F(CityScreenshotTest, TheLeaderboardOnAStandInPage) {
    ktplay_standin::setEnabled(true);
    ktplay_standin::User me;
    me.userId = "me";
    me.nickname = "Song Jiang";
    me.rank = 4;
    me.score = "3150";
    me.scoreTag = "25";
    ktplay_standin::setCurrentAccount(me);
    ktplay_standin::Page page;
    page.total = 6;
    page.myRank = 4;
    page.myScore = "3150";
    page.myScoreTag = "25";
    const char* names[] = {"Wu Yong", "Lin Chong", "Lu Zhishen", "Song Jiang", "Wu Song", "Hua Rong"};
    const int heroes[] = {4, 11, 0, 25, 1, 2};
    for (int i = 0; i < 6; ++i) {
        ktplay_standin::User u;
        u.userId = std::to_string(i);
        u.nickname = names[i];
        u.rank = i + 1;
        u.score = std::to_string(4200 - 350 * i);
        u.scoreTag = std::to_string(heroes[i]);
        page.users.push_back(u);
    }
    ktplay_standin::setPage(LeaderboarderLayer::kBoard, false, page);
    LeaderboarderLayer* board = LeaderboarderLayer::createWithShowType(kLeaderboardWorld);
    ASSERT_NE(board, nullptr);
    scene->addChild(board);
    frames(3);
    ASSERT_EQ(board->getTableView()->getCellsUsed().size(), 4u);
    engine::Image shot = shoot("leaderboard_world");
    EXPECT_EQ(shot.getWidth(), 960);
}
