// One visit through the reward screens on a fresh first-run save, driven by taps: six items
// bought at the market, one enhanced, one sold and five composed at the smith, a hero and an
// item drawn and a video watched at the shop, an achievement claimed and a collection exchanged.
// The save is checked after each step.
#include "RewardScreensTestSupport.h"

#include "foundation/AchievementData.h"
#include "foundation/GameData.h"
#include "foundation/GatherManager.h"
#include "foundation/ui/StuckView.h"
#include "screens/campaign/StoryDialog.h"
#include "screens/heroes/AchiveLayer.h"
#include "screens/heroes/ChangeUnit.h"
#include "screens/heroes/HeroUpLayer.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/ProChangeTableCell.h"
#include "screens/heroes/ProChangeView.h"
#include "screens/heroes/RaffleView.h"
#include "screens/heroes/ShopView.h"
#include "screens/heroes/SmithLayer.h"
#include "screens/heroes/Storehouse.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

using rewardtest::findNode;
using rewardtest::RewardScreenTest;

namespace {

class RewardJourneyTest : public RewardScreenTest {
  protected:
    int honour() { return std::atoi(one("select value from game_data where key='game_mer'").c_str()); }
    int count(const std::string& where) { return std::atoi(one("select count(*) from " + where).c_str()); }
    bool waitForGuard() {
        for (int f = 0; f < 12 * 60 && StuckView::getInstance()->getParent(); ++f)
            frames(1);
        return StuckView::getInstance()->getParent() == nullptr;
    }
    void finishStory() {
        for (int i = 0; i < 20 && findNode<StoryDialog>(scene, [](StoryDialog* d) { return !d->hasEnded(); });
             ++i) {
            tap(engine::Vec2(480, 320));
            frames(2);
        }
    }
};

TEST_F(RewardJourneyTest, BuyEnhanceSellComposeDrawWatchClaimAndExchange) {
    GameData* data = GameData::shareData();
    data->setMer(10000);
    data->setValueForKey("1", "raffle_free_hero_get");
    data->setValueForKey("1", "raffle_free_pro_get");

    // Market of city 0: two weapons, two adornments, two armours.
    ProChangeView* market = ProChangeView::createWithType(0);
    market->setPosition(480, 320);
    scene->addChild(market, 10000);
    frames(1);
    for (int tab : {0, 1, 2}) {
        tapNode(market->getTab(tab));
        auto* row = dynamic_cast<ProChangeTableCell*>(market->getTableView()->cellAtIndex(0));
        ASSERT_NE(row, nullptr);
        for (ChangeUnit* tile : {row->getLeft(), row->getRight()}) {
            tapNode(tile);
            answer(0);
        }
    }
    EXPECT_EQ(honour(), 10000 - 6 * 150);
    EXPECT_EQ(count("proStore where pslot <> -1"), 6);
    EXPECT_EQ(count("proTable where plv = 0 and exten not like '%base%'"), 6);
    tapNode(market->getChildByName("btn_close"));

    // Smith: the first item enhanced, the sixth sold, the other five composed.
    SmithLayer* smith = SmithLayer::create();
    scene->addChild(smith);
    frames(1);
    Storehouse* grid = smith->getStorehouse();
    const int enhanced = grid->getBtnByTag(0)->getSlotId();
    tapNode(grid->getBtnByTag(0));
    tapNode(smith->getEnhanceBtn());
    answer(0);
    seconds(2);
    EXPECT_EQ(one("select plv from proTable where tag=" + std::to_string(enhanced)), "1");
    EXPECT_EQ(honour(), 9100 - 25);

    tapNode(smith->getTab(kSmithShowSell));
    const int sold = grid->getBtnByTag(5)->getSlotId();
    tapNode(grid->getBtnByTag(5));
    tapNode(smith->getSellBtn());
    answer(0);
    EXPECT_EQ(honour(), 9075 + 15);
    EXPECT_EQ(count("proStore where pslot=" + std::to_string(sold)), 0);
    EXPECT_EQ(count("proTable where tag=" + std::to_string(sold)), 1);

    tapNode(smith->getTab(kSmithShowCompose));
    for (int i = 0; i < 5; ++i) {
        tapNode(grid->getBtnByTag(i));
        tapNode(smith->getLoadBtn());
    }
    tapNode(smith->getComposeBtn());
    seconds(7);
    EXPECT_EQ(count("proStore where pslot <> -1"), 1);
    const std::string composed = one("select p.ptype from proStore s join proTable p on p.tag = s.pslot");
    EXPECT_EQ(data->getProGradeByTag(std::atoi(composed.c_str())), 1);
    EXPECT_EQ(grid->getBtnByTag(0)->ptype, std::atoi(composed.c_str()));
    smith->removeFromParent();
    frames(1);

    // Shop: a hero and an item from the lottery, then a video on the honour tab.
    scriptAds(true, false, true);
    ShopView* shop = ShopView::create();
    shop->setPosition(480, 320);
    scene->addChild(shop, 10000);
    seconds(0.3f);
    tapNode(shop->getRaffleTab());
    RaffleView* lottery = shop->getRaffleView();
    const int heroesBefore = count("heroData where unlock=1");
    const int levelsBefore = std::atoi(one("select sum(lv) from heroData").c_str());
    tapNode(lottery->getHeroBtn());
    answer(0);
    ASSERT_TRUE(waitForGuard());
    finishStory();
    EXPECT_EQ(count("heroData where unlock=1") + std::atoi(one("select sum(lv) from heroData").c_str()),
              heroesBefore + levelsBefore + 1); // recruited or one level up
    EXPECT_EQ(honour(), 9090 - 1000);
    for (engine::Node* n : std::vector<engine::Node*>(scene->getChildren()))
        if (n != shop) n->removeFromParent(); // the recruit's popup or the level panel

    tapNode(lottery->getProBtn());
    answer(0);
    ASSERT_TRUE(waitForGuard());
    EXPECT_EQ(honour(), 8090 - 500);
    EXPECT_EQ(count("proStore where pslot <> -1"), 2);
    for (engine::Node* n : std::vector<engine::Node*>(scene->getChildren()))
        if (n != shop) n->removeFromParent(); // the item's card

    tapNode(shop->getHonourTab());
    tapNode(shop->getVideoBtn());
    vnAdsManagerCC::videoSuccessToComplete(true);
    frames(1);
    EXPECT_EQ(honour(), 7590 + 40);
    tapNode(shop->getChildByName("btn_close"));
    frames(1);

    // Achievements: a reached achievement claimed, a complete set exchanged.
    AchievementData::getInstance()->setAchieveState(AchievementData::kAchieveReached, 0);
    for (int piece : {0, 1, 1, 2, 3, 3})
        GatherManager::getInstance()->addGather(piece, 1);
    AchiveLayer* screen = AchiveLayer::create();
    scene->addChild(screen);
    frames(1);
    tapNode(screen->rowAt(0)->getButton());
    EXPECT_EQ(one("select get from achievementTable where tag=0"), "1");
    EXPECT_EQ(honour(), 7630 + 500);
    tapNode(screen->getContainer()->findChildByNameRecursive("btn_gather"));
    tapNode(screen->rowAt(0)->getButton());
    EXPECT_EQ(honour(), 8130 + 300);
    EXPECT_EQ(one("select sum(count) from CollectionTable"), "0");
}

} // namespace
