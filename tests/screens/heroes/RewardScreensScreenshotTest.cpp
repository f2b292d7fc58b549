// Draws the market, the smith's three modes, the shop's two tabs and the achievements' two lists
// on a fresh save with the software renderer and writes PNGs a person can look at: into
// $QX_SCREENSHOT_DIR when set, else into "screenshots/" under the working folder.
#include "RewardScreensTestSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "foundation/AchievementData.h"
#include "foundation/GameData.h"
#include "foundation/GatherManager.h"
#include "render/Image.h"
#include "render/RenderSetup.h"
#include "screens/heroes/AchiveLayer.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/ProChangeView.h"
#include "screens/heroes/RaffleView.h"
#include "screens/heroes/ShopView.h"
#include "screens/heroes/SmithLayer.h"
#include "screens/heroes/Storehouse.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

using rewardtest::RewardScreenTest;

namespace {

class RewardScreensScreenshot : public RewardScreenTest {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        RewardScreenTest::SetUp();
        ASSERT_EQ(engine::RenderSetup::install(engine::RenderMode::Offscreen, "rewards", 960, 640),
                  engine::RenderMode::Offscreen);
        GameData::shareData()->setValueForKey("1", "raffle_free_hero_get");
        GameData::shareData()->setValueForKey("1", "raffle_free_pro_get");
    }
    void TearDown() override {
        engine::RenderSetup::uninstall();
        RewardScreenTest::TearDown();
    }
    // Draws a frame and writes it as <name>.png; the picture for the caller's checks.
    engine::Image shoot(const std::string& name) {
        frames(1);
        engine::Image shot;
        EXPECT_TRUE(director->getRenderer()->readPixels(shot));
        const char* env = getenv("QX_SCREENSHOT_DIR");
        const std::string dir =
            (env && *env) ? std::string(env) : (std::filesystem::current_path() / "screenshots").string();
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string path = dir + "/" + name + ".png";
        EXPECT_TRUE(shot.saveToFile(path));
        std::printf("screenshot: %s\n", path.c_str());
        return shot;
    }
    static int brightness(const engine::Color4B& c) { return int(c.r) + int(c.g) + int(c.b); }
};

TEST_F(RewardScreensScreenshot, MarketAndSmithModes) {
    ProChangeView* market = ProChangeView::createWithType(1);
    ASSERT_NE(market, nullptr);
    market->setPosition(480, 320);
    scene->addChild(market, 10000);
    frames(1);
    engine::Image shot = shoot("rewards_market");
    // The tiles stand on the dark panel, which differs from the backdrop at the screen's edge.
    EXPECT_NE(brightness(shot.pixel(300, 300)), brightness(shot.pixel(3, 3)));
    market->removeFromParent();

    for (int kind : {0, 1, 2, 4, 9, 17, 30, 44})
        storeItem(kind);
    SmithLayer* smith = SmithLayer::create();
    ASSERT_NE(smith, nullptr);
    scene->addChild(smith);
    frames(1);
    tapNode(smith->getStorehouse()->getBtnByTag(4));
    shoot("rewards_smith_enhance");
    tapNode(smith->getTab(kSmithShowCompose));
    for (int i = 0; i < 3; ++i) {
        tapNode(smith->getStorehouse()->getBtnByTag(i));
        tapNode(smith->getLoadBtn());
    }
    seconds(0.7f);
    shoot("rewards_smith_compose");
    tapNode(smith->getTab(kSmithShowSell));
    tapNode(smith->getStorehouse()->getBtnByTag(6));
    engine::Image sell = shoot("rewards_smith_sell");
    EXPECT_EQ(sell.getWidth(), 960);
}

TEST_F(RewardScreensScreenshot, ShopTabsAndAchievements) {
    scriptAds(true, false, true);
    ShopView* shop = ShopView::create();
    ASSERT_NE(shop, nullptr);
    shop->setPosition(480, 320);
    scene->addChild(shop, 10000);
    seconds(0.3f);
    engine::Image honour = shoot("rewards_shop_honour");
    tapNode(shop->getRaffleTab());
    GameData::shareData()->setFreeRaffleHeroCount(1);
    shop->getRaffleView()->updateGetBtn();
    tapNode(shop->getRaffleView()->getHeroBtn());
    seconds(1.0f); // the light on its way round
    engine::Image lottery = shoot("rewards_shop_lottery");
    // The boards cover the middle of the frame that the honour tab leaves empty.
    EXPECT_NE(brightness(honour.pixel(305, 330)), brightness(lottery.pixel(305, 330)));
    shop->removeFromParent();
    for (engine::Node* n : std::vector<engine::Node*>(scene->getChildren()))
        n->removeFromParent();

    AchievementData::getInstance()->setAchieveState(AchievementData::kAchieveReached, 0);
    AchievementData::getInstance()->setAchieveState(AchievementData::kAchieveRewardTaken, 2);
    GatherManager::getInstance()->addGather(1, 2);
    AchiveLayer* screen = AchiveLayer::create();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frames(1);
    shoot("rewards_achievements");
    tapNode(screen->getContainer()->findChildByNameRecursive("btn_gather"));
    engine::Image gathers = shoot("rewards_collections");
    EXPECT_EQ(gathers.getHeight(), 640);
}

} // namespace
