// The battle selection: roads and flags by progress, the entry animation once per progress,
// choosing a flag and the info panel, the start, the difficulty change, the chapter chest and
// its reward, and a map without configuration.
#include <gtest/gtest.h>

#include "CampaignScreenSupport.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "base/StringForms.h"
#include "files/UserDefault.h"
#include "foundation/CommonUtiles.h"
#include "foundation/GameTool.h"
#include "render/ProgressTimer.h"
#include "screens/campaign/BattleInfoNode.h"
#include "screens/campaign/BattlePopBox.h"
#include "screens/campaign/BattleSelBtn.h"
#include "screens/campaign/BattleSelectLayer.h"
#include "screens/campaign/CampaignHooks.h"
#include "ui/ControlButton.h"
#include "ui/UIButton.h"

namespace {

using campaigntest::CampaignScreenTest;
using Plan = BattleSelectLayer::WayPlan;

// With 3 battles won there are 3 roads, the last drawn as a bar that fills, 3 won flags, a fight
// flag with tag 3, and the newest won flag has tag 2. At 5 the chapter is complete: five flags
// have only four roads between them, the bar and the fight flag are gone, and nextTag stops at 4
// instead of running on to 5.
TEST(BattleWay, RoadsAndFlagsByProgress) {
    struct Case {
        int progress;
        int roads;
        bool bar;
        int won;
        bool fight;
        int nextTag;
        // One less than the progress, because flag tags count from 0; -1 means that no battle has
        // been won yet.
        int newest;
    };
    const Case cases[] = {
        {0, 0, false, 0, true, 0, -1},
        {3, 3, true, 3, true, 3, 2},
        {5, 4, false, 5, false, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        const Plan plan = BattleSelectLayer::wayPlan(c.progress);
        EXPECT_EQ(plan.roads, c.roads);
        EXPECT_EQ(plan.lastRoadIsBar, c.bar);
        EXPECT_EQ(plan.wonFlags, c.won);
        EXPECT_EQ(plan.fightFlag, c.fight);
        EXPECT_EQ(plan.nextTag, c.nextTag);
        EXPECT_EQ(plan.newestFlag, c.newest);
    }
    // The second argument is the stored reward mark. It separates claimable from opened once all
    // five battles are won; at 3 wins the chest is locked.
    EXPECT_EQ(BattleSelectLayer::chestState(3, 0), BattleSelectLayer::kChestLocked);
    EXPECT_EQ(BattleSelectLayer::chestState(5, 0), BattleSelectLayer::kChestClaimable);
    EXPECT_EQ(BattleSelectLayer::chestState(5, 1), BattleSelectLayer::kChestOpened);
}

class BattleSelectionTest : public CampaignScreenTest {
  protected:
    void SetUp() override {
        CampaignScreenTest::SetUp();
        TutorialManager::getInstance()->endTutorial(true);
    }
    void TearDown() override {
        // Tests install hooks that capture their own local variables by reference. Resetting here
        // keeps such a hook from being called after its test has returned.
        CampaignHooks::resetForTests();
        CampaignScreenTest::TearDown();
    }
    // Stores the selection and the won count before the layer is created, since the layer builds
    // its flags and roads from them. A test that calls this twice for one screen removes the
    // earlier layer first, so that only one takes touches. The scene owns the layer; the returned
    // pointer is borrowed.
    BattleSelectLayer* show(int map, int difficulty, int won) {
        data->setSelectMap(map);
        data->setCurDLv(difficulty);
        // The difficulty picks the column and the count is passed as text: difficulty 1 with 5
        // wins writes "5" to dlv1. The reward column is separate, so showing a map again leaves a
        // claimed chest claimed.
        data->updateMapData(map, CommonUtiles::formatString("dlv%d", difficulty),
                            CommonUtiles::formatString("%d", won));
        auto* layer = BattleSelectLayer::create();
        if (layer) scene->addChild(layer);
        return layer;
    }
    static std::vector<engine::extension::ControlButton*> wonFlags(BattleSelectLayer* layer) {
        std::vector<engine::extension::ControlButton*> flags;
        for (engine::Node* child : layer->getMapImage()->getChildren()) {
            auto* flag = dynamic_cast<engine::extension::ControlButton*>(child);
            // The fight flag is the same kind of control as the won flags, so it can only be told
            // apart by its pointer. At progress 5 that pointer is null and nothing is left out.
            if (flag && flag != layer->getFightFlag()) flags.push_back(flag);
        }
        return flags;
    }
    // Counts the whole roads by their lack of a name, so a sprite added to the map image needs a
    // name or it is taken for a road. The road drawn as a bar is not counted: 3 wins give 2 here.
    static int roadImages(BattleSelectLayer* layer) {
        int n = 0;
        for (engine::Node* child : layer->getMapImage()->getChildren())
            if (dynamic_cast<engine::Sprite*>(child) && child->getName().empty()) ++n;
        return n;
    }
};

TEST_F(BattleSelectionTest, TheNewestFlagDropsAndTheRoadFillsOncePerProgress) {
    BattleSelectLayer* layer = show(0, 0, 3);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getMapImage(), nullptr);
    EXPECT_EQ(wonFlags(layer).size(), 3u);
    EXPECT_EQ(roadImages(layer), 2) << "roads 0 and 1 whole, road 2 a bar";
    ASSERT_NE(layer->getRoadBar(), nullptr);
    EXPECT_EQ(layer->getFightFlag()->getTag(), 3);
    engine::extension::ControlButton* newest = layer->getNewestFlag();
    ASSERT_EQ(newest->getTag(), 2);
    // The expected place comes from the map's configuration, where the positions are listed by
    // flag tag, so index 2 belongs to the newest flag.
    const engine::Vec2 place = engine::PointFromString(layer->getMapConfig()["position"][2].asString());
    // A single frame starts the animation but hardly moves it, so the flag is still far above its
    // place and the bar is almost empty.
    frames(1);
    EXPECT_GT(newest->getPositionY(), place.y + 300) << "it starts a screen height above its place";
    EXPECT_LT(layer->getRoadBar()->getPercentage(), 1);
    // 120 frames outlast the drop, the filling of the road and the arrival of the fight flag, so
    // the end values can be compared exactly.
    frames(60 * 2);
    EXPECT_EQ(newest->getPosition(), place);
    EXPECT_FLOAT_EQ(layer->getRoadBar()->getPercentage(), 100);
    EXPECT_TRUE(layer->getFightFlag()->isVisible());
    // The key carries the won count, here 3, so the mark belongs to this progress. It is what lets
    // the second entry below skip the drop.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("battle_0_0_3_unlock", false));
    const std::vector<std::string> played = effects();
    for (const char* effect : {"flag-drop", "arms"})
        EXPECT_NE(std::find(played.begin(), played.end(), effect), played.end()) << effect;

    layer->removeFromParent();
    // No frame runs between this entry and the next checks, so the full bar and the visible flag
    // must come from building the layer and not from a quick animation.
    layer = show(0, 0, 3);
    EXPECT_TRUE(layer->getNewestFlag()->isVisible()) << "the drop does not repeat";
    EXPECT_FLOAT_EQ(layer->getRoadBar()->getPercentage(), 100);
    EXPECT_LT(layer->getFightFlag()->getScale(), 0.5f);
    frames(30);
    EXPECT_GT(layer->getFightFlag()->getScale(), 0.8f) << "the fight flag pops in on every entry";
}

TEST_F(BattleSelectionTest, ProgressZeroAndFive) {
    BattleSelectLayer* none = show(1, 0, 0);
    EXPECT_TRUE(wonFlags(none).empty());
    EXPECT_EQ(none->getRoadBar(), nullptr);
    EXPECT_EQ(none->getFightFlag()->getTag(), 0);
    EXPECT_EQ(none->getChestState(), BattleSelectLayer::kChestLocked);
    none->removeFromParent();

    BattleSelectLayer* all = show(1, 0, 5);
    EXPECT_EQ(wonFlags(all).size(), 5u);
    EXPECT_EQ(roadImages(all), 4);
    // A finished chapter has no next battle, so code that uses the fight flag has to expect null
    // here.
    EXPECT_EQ(all->getFightFlag(), nullptr);
    EXPECT_EQ(all->getNewestFlag()->getTag(), 4);
    EXPECT_EQ(all->getChestState(), BattleSelectLayer::kChestClaimable);
}

TEST_F(BattleSelectionTest, AFlagSlidesInItsPanelAndTheStartStoresTheCampaignMode) {
    BattleSelectLayer* layer = show(0, 0, 2);
    // Lets the entry animation finish, so that the flags stand at their final places before one is
    // tapped.
    frames(120);
    // Any mode other than 0 will do: the later check for 0 then proves that the start itself
    // stored the campaign mode.
    data->setGameMode(1);
    std::vector<engine::extension::ControlButton*> flags = wonFlags(layer);
    engine::extension::ControlButton* second = flags[1];
    tap(centreOf(second));
    EXPECT_EQ(data->getCurLv(), 1);
    EXPECT_EQ(layer->getWavingFlag(), second);
    frames(30);
    BattleInfoNode* panel = layer->getInfoNode();
    ASSERT_NE(panel, nullptr);
    tap(centreOf(second));
    frames(30);
    EXPECT_EQ(layer->getInfoNode(), panel) << "the chosen flag again changes nothing";
    // The point lies away from the flag and the panel. The next check runs without a frame in
    // between, so getInfoNode must become null at once, even if the panel still has to slide out.
    tap(engine::Vec2(700, 600));
    EXPECT_EQ(layer->getInfoNode(), nullptr) << "a touch elsewhere hides the panel";
    frames(30);
    tap(centreOf(second));
    frames(30);
    ASSERT_NE(layer->getInfoNode(), nullptr) << "the same flag slides a new panel in";

    engine::Scene* loading = nullptr;
    CampaignHooks::get().createBattleLoadingScene = [&loading] {
        loading = engine::Scene::create();
        return loading;
    };
    // Calls the panel's callback directly instead of tapping its button. Mode and battle are
    // checked before any frame, so they must be stored by the call and not at the end of the
    // fade-out.
    layer->battleInfoCall(layer->getInfoNode(), BattleInfoNode::kStart);
    EXPECT_EQ(data->getGameMode(), 0);
    EXPECT_EQ(data->getCurLv(), 1);
    frames(150);
    EXPECT_NE(loading, nullptr);
    EXPECT_EQ(director->getRunningScene(), loading) << "the loading screen follows the fade-out";
    EXPECT_EQ(effects().back(), "battle-start");
}

TEST_F(BattleSelectionTest, ADifficultyFromTheBoxRebuildsTheScreenAndTheBoxBlocksTheStart) {
    BattleSelectLayer* layer = show(0, 0, 5);
    data->setCurLv(2);
    data->setGameMode(1);
    tap(centreOf(layer->getDifficultyButton()));
    ASSERT_TRUE(layer->isPopUpOpen());
    // No panel exists here, so null is passed; the open box has to stop the start before the mode
    // is written.
    layer->battleInfoCall(nullptr, BattleInfoNode::kStart);
    EXPECT_EQ(data->getGameMode(), 1) << "no start while the box is open";
    BattlePopBox* box = nullptr;
    for (engine::Node* child : layer->getChildren())
        box = box ? box : dynamic_cast<BattlePopBox*>(child);
    ASSERT_NE(box, nullptr);
    layer->battleBoxEventsCallBack(box, BattlePopBox::kNormal);
    EXPECT_EQ(data->getCurDLv(), 1);
    BattleSelectLayer* rebuilt = nullptr;
    // The rebuild takes an unknown number of frames, so this polls for up to 120. The running
    // scene is fetched anew each time because it may be replaced, and the old layer is only
    // compared by address, since it may already be gone.
    for (int i = 0; i < 120 && !rebuilt; ++i) {
        frames(1);
        for (engine::Node* child : director->getRunningScene()->getChildren())
            if (auto* s = dynamic_cast<BattleSelectLayer*>(child); s && s != layer) rebuilt = s;
    }
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(data->getCurLv(), 2) << "the chosen battle stays";
    EXPECT_EQ(rebuilt->getDifficultyButton()->getLabel()->getString(), Config::localString("normal"));
}

TEST_F(BattleSelectionTest, ChestRewardsAndTheirFormula) {
    struct Case {
        int map, difficulty;
        int kind, value;
    };
    // Each row is map, difficulty, kind and amount. At difficulty 2, map 1 pays 220 and map 3 pays
    // 260, which is 20 more for each map. The won count of 0 shows that the reward can be worked
    // out while the chest is still locked.
    const Case honour[] = {{0, 0, 0, 100}, {1, 1, 0, 165}, {3, 2, 0, 260}, {1, 2, 0, 220}};
    for (const Case& c : honour) {
        SCOPED_TRACE(testing::Message() << "map " << c.map << " difficulty " << c.difficulty);
        BattleSelectLayer* layer = show(c.map, c.difficulty, 0);
        EXPECT_EQ(layer->getBattleRewardData(), std::make_pair(c.kind, c.value));
        layer->removeFromParent();
    }

    // Difficulty 1 beyond map 1: a grade-4 item, drawn again when the first draw is held.
    BattleSelectLayer* layer = show(2, 1, 0);
    // Rebuilds the list of possible items: grade 4, type 0, without tags 24 and 25. Its order has
    // to match the order the draw uses, because the results are compared by index.
    std::vector<int> kinds;
    for (engine::Ref* entry : *data->getGradePros(4)) {
        auto* d = static_cast<engine::Dictionary*>(entry);
        const int tag = d->valueForKey("tag")->intValue();
        if (d->valueForKey("type")->intValue() == 0 && tag != 24 && tag != 25) kinds.push_back(tag);
    }
    ASSERT_GE(kinds.size(), 2u);
    // Gives a 32-bit random value in the middle of the slot for an index, away from the edges
    // where rounding could pick a neighbour. With 4 items, index 1 gives 4294967295 * 1.5 / 4, cut
    // to 1610612735.
    auto drawFor = [&](std::size_t index) {
        return static_cast<uint32_t>(4294967295.0 * (double(index) + 0.5) / double(kinds.size()));
    };
    engine::RandomSource::getInstance()->setScriptedSequence({drawFor(0), drawFor(1)});
    EXPECT_EQ(layer->getBattleRewardData(), std::make_pair(int(BattleSelectLayer::kRewardItem), kinds[0]));
    GameTool::addNewProToStore(kinds[0], false);
    // The same script again, but the first item is now in the store, so its draw is rejected and
    // the second value decides.
    engine::RandomSource::getInstance()->setScriptedSequence({drawFor(0), drawFor(1)});
    EXPECT_EQ(layer->getBattleRewardData(), std::make_pair(int(BattleSelectLayer::kRewardItem), kinds[1]));
}

TEST_F(BattleSelectionTest, TheChestPaysOnceAndStaysOpen) {
    BattleSelectLayer* layer = show(3, 2, 5);
    const int before = data->getMer();
    ASSERT_EQ(layer->getChestState(), BattleSelectLayer::kChestClaimable);
    tap(centreOf(layer->getMapImage()->getChildByName("btn_chest")));
    frames(60);
    EXPECT_EQ(data->getMer(), before + 260);
    EXPECT_EQ(layer->getChestState(), BattleSelectLayer::kChestOpened);
    EXPECT_EQ(one("select dlv2_reward from mapData where tag=3"), "1");
    EXPECT_NE(ToastView::current(), nullptr);
    tap(centreOf(layer->getMapImage()->getChildByName("btn_chest")));
    frames(60);
    EXPECT_EQ(data->getMer(), before + 260) << "paid once";
    layer->removeFromParent();

    layer = show(3, 2, 5);
    EXPECT_EQ(layer->getChestState(), BattleSelectLayer::kChestOpened);
    EXPECT_EQ(layer->getChest()->getSpriteFrameName(), "bs_box5.png");
    EXPECT_NE(layer->getChest()->getChildByName("particle_effect"), nullptr);
    layer->removeFromParent();

    // Two wins leave this chest locked, so the tap must end in the refusal sound.
    layer = show(4, 0, 2);
    tap(centreOf(layer->getMapImage()->getChildByName("btn_chest")));
    EXPECT_EQ(effects().back(), "chest-locked") << "a locked chest refuses";
}

TEST_F(BattleSelectionTest, AnItemChestShowsTheItemCard) {
    // A start value that is no slot, so the check for 0 or more passes only if the hook was called
    // with a real one.
    int shownSlot = -2;
    CampaignHooks::get().createProInfoView = [&shownSlot](int slot) {
        shownSlot = slot;
        return engine::Node::create();
    };
    BattleSelectLayer* layer = show(2, 1, 5);
    layer->showRewardsAnimation();
    frames(40);
    EXPECT_EQ(layer->getChestState(), BattleSelectLayer::kChestOpened);
    EXPECT_GE(shownSlot, 0) << "the card shows the slot of the new item";
    EXPECT_EQ(one("select dlv1_reward from mapData where tag=2"), "1");
}

TEST_F(BattleSelectionTest, AChestWithNothingToDrawGrantsNothingAndStaysClaimable) {
    // An item table without any grade-4 weapon.
    engine::ValueVector items;
    items.push_back(engine::Value(campaigntest::dict(
        {{"tag", 0}, {"name", "pro_0"}, {"type", 1}, {"grade", 0}, {"maxlv", 15}, {"owner", -1}})));
    writeOverlayArray("data/proInfo.plist", items);
    // The game data must be created again after the overlay is written, or it would keep the item
    // table it already had. The fixture's pointer has to be renewed too, because the old instance
    // is destroyed.
    GameData::destroyInstance();
    data = GameData::shareData();
    BattleSelectLayer* layer = show(2, 1, 5);
    const int before = data->getMer();
    // An item tag of -1 stands for an empty draw. The claim below must then leave the money, the
    // stored mark and the closed chest picture as they were.
    EXPECT_EQ(layer->getBattleRewardData().second, -1);
    layer->showRewardsAnimation();
    frames(40);
    EXPECT_EQ(layer->getChestState(), BattleSelectLayer::kChestClaimable);
    EXPECT_EQ(data->getMer(), before);
    EXPECT_EQ(one("select dlv1_reward from mapData where tag=2"), "0");
    EXPECT_EQ(layer->getChest()->getSpriteFrameName(), "bs_box0.png");
}

TEST_F(BattleSelectionTest, AMapWithoutConfigurationGivesTheScreenWithoutItsMap) {
    // Only chapter 0 has an entry, so opening map 1 finds no configuration.
    writeOverlayText("ui_config/battle.json", "{\"0\": {\"prefix\": \"ch0\"}}");
    BattleSelectLayer* layer = show(1, 0, 2);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getMapImage(), nullptr);
    EXPECT_NE(layer->getDifficultyButton(), nullptr);
    // No check follows: running the frames and touching the place where a map would be must simply
    // work without a map image.
    frames(90);
    tap(engine::Vec2(600, 300));
    frames(10);
}

} // namespace
