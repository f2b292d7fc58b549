// The build menu and the upgrade-and-sell popup on a running battle of the harness: items usable
// by gold and cool-down, building towers and hero houses, the map effects a new tower gets,
// taps that close or do not close, prices and labels around upgrades and sales, drags that keep
// the popup, and the rows of the buff panel.
#include <gtest/gtest.h>

#include "RunningBattleTest.h"
#include "base/Array.h"
#include "battle/EMapEffect.h"
#include "battle/TowerPlace.h"
#include "battle/hud/HeroItem.h"
#include "battle/hud/HeroSelectMenu.h"
#include "battle/hud/PlayerSKill.h"
#include "battle/hud/SkillButton.h"
#include "battle/menus/HeroHouse.h"
#include "battle/menus/SellAndUpLayer.h"
#include "battle/menus/TowerShowItem.h"
#include "battle/menus/TowerShowLayer.h"
#include "foundation/GameTool.h"
#include "render/Label.h"
#include "render/ProgressTimer.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeTower;

// Player taps are played against a running battle with the real menus, and the results are read
// from the layer's gold, the tower place and the calls a fake tower records. Free places open the
// build menu and occupied ones the upgrade-and-sell popup, so most tests first build an arrow
// tower through the menu. Gold and taps act at once, but fades, item states and the house's fall
// need frames, which the tests advance by hand. The order is therefore set the gold, tap, run
// frames, then check.
class TowerMenuTest : public RunningBattleTest {
  protected:
    // The base builds the harness in its own constructor and defaults to inert parts, so the
    // options must be passed here; without the real ones realBuildMenu() would have no menu to
    // give.
    TowerMenuTest() : RunningBattleTest(BattleHarness::withRealParts()) {}
    // A failed assertion inside startRunning() counts as a fatal failure in SetUp(), so the test
    // body is then skipped and may rely on h.layer.
    void SetUp() override { startRunning(); }

    TowerPlace* place(int id) const { return h.layer->getTowerPlaceById(id); }
    // Gold is changed through the difference, which may be negative: going from 1000 to 70 adds
    // -930.
    void setGold(int gold) { h.layer->addGold(gold - h.layer->getGold()); }
    // Taps a free place and lets the menu fade in.
    TowerShowLayer* openBuildMenu(int id) {
        h.tapMap(place(id)->getPosition());
        h.frames(10);
        TowerShowLayer* menu = h.realBuildMenu();
        // A closed menu can still exist as an object, so having a parent is what counts as open.
        // Callers get null otherwise and must check it.
        return menu && menu->getParent() ? menu : nullptr;
    }
    bool buildMenuOpen() const { return h.realBuildMenu() && h.realBuildMenu()->getParent(); }
    // Looked up again by name on each call, so a popup that has been closed gives null instead of
    // an old pointer.
    SellAndUpLayer* popup() const {
        return dynamic_cast<SellAndUpLayer*>(h.layer->getChildByName(GameLayer::kSellAndUpName));
    }
    // Builds through the menu and returns null if the menu did not open or no tower was placed. It
    // overwrites the gold and leaves 930 after the cost of 70, so a test that needs an exact sum
    // must set it afterwards.
    FakeTower* buildArrowOn(int id) {
        setGold(1000);
        TowerShowLayer* menu = openBuildMenu(id);
        if (!menu) return nullptr;
        h.tapNode(menu->getTowerShowItemWithID(0));
        // Lets the menu finish closing, so that the next tap on the map does not meet it.
        h.frames(10);
        return dynamic_cast<FakeTower*>(place(id)->getTower());
    }
    // The flag, the picture and the button are separate states, and an item counts as usable only
    // when all three agree.
    bool usable(TowerShowItem* item) const {
        return item->getIsEnable() && item->isShownNormal() && item->getButton()->isEnabled();
    }
};

TEST_F(TowerMenuTest, AnItemIsUsableWithGoldEqualToItsCostAndGreyOneBelowUntilGoldArrives) {
    // Exactly the arrow tower's cost, which tests the boundary: 70 is enough, 69 is not.
    setGold(70);
    TowerShowLayer* menu = openBuildMenu(0);
    ASSERT_NE(menu, nullptr);
    TowerShowItem* arrow = menu->getTowerShowItemWithID(0);
    TowerShowItem* metal = menu->getTowerShowItemWithID(1);
    ASSERT_EQ(arrow->getCost(), 70);
    EXPECT_TRUE(usable(arrow));
    EXPECT_FALSE(usable(metal));
    EXPECT_EQ(arrow->getLabel()->getString(), "70");
    EXPECT_TRUE(arrow->getFlyMark()->isVisible());
    EXPECT_FALSE(menu->getTowerShowItemWithID(3)->getFlyMark()->isVisible());
    setGold(69);
    // Items follow the gold when a frame runs, not inside addGold(), so a frame is needed before
    // the check.
    h.frames(1);
    EXPECT_FALSE(usable(arrow));
    // Brings the gold from 69 to exactly the metal tower's cost, the same boundary for a second
    // item.
    h.layer->addGold(metal->getCost() - 69);
    h.frames(1);
    EXPECT_TRUE(usable(arrow));
    EXPECT_TRUE(usable(metal));
}

TEST_F(TowerMenuTest, BuildingATowerTakesItsCostPutsItOnThePlaceAndClosesTheMenu) {
    setGold(200);
    TowerShowLayer* menu = openBuildMenu(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPlaceMarker()->getPosition(), place(1)->getPosition());
    h.tapNode(menu->getTowerShowItemWithID(0));
    // 200 less the cost of 70, taken by the tap itself before any frame runs.
    EXPECT_EQ(h.layer->getGold(), 130);
    auto* tower = dynamic_cast<FakeTower*>(place(1)->getTower());
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->getPosition(), place(1)->getPosition());
    // The lower a place is on the map, the higher its order, so nearer towers are drawn over those
    // behind: a y of 200 would give 9800.
    EXPECT_EQ(tower->getLocalZOrder(), static_cast<int>(10000 - place(1)->getPositionY()));
    EXPECT_EQ(h.layer->getTowers()->count(), 1);
    EXPECT_NE(std::find(tower->calls.begin(), tower->calls.end(), "enterWithEffect"), tower->calls.end());
    h.frames(10);
    EXPECT_FALSE(buildMenuOpen());
    // The marker belongs to the open menu only and is dropped when it closes.
    EXPECT_EQ(menu->getPlaceMarker(), nullptr);
}

TEST_F(TowerMenuTest, AKindThatCannotBeMadeCostsNothingAndBuildsNothing) {
    // Makes the factory fail for kind 2, so the tap reaches the build step but gets no tower.
    // Gold, place and tower list must all stay as they were.
    h.factory.failingTowers = {2};
    setGold(500);
    TowerShowLayer* menu = openBuildMenu(0);
    ASSERT_NE(menu, nullptr);
    h.tapNode(menu->getTowerShowItemWithID(2));
    EXPECT_EQ(h.layer->getGold(), 500);
    EXPECT_FALSE(place(0)->getBuild());
    EXPECT_EQ(h.layer->getTowers()->count(), 0);
}

TEST_F(TowerMenuTest, TapsOnADisabledItemOrTheBackdropCloseButTheRimOfAnEnabledItemDoesNot) {
    // With 70 gold the arrow item is enabled and the metal item is not, which gives both kinds of
    // tap in one menu.
    setGold(70);
    TowerShowLayer* menu = openBuildMenu(0);
    ASSERT_NE(menu, nullptr);
    TowerShowItem* arrow = menu->getTowerShowItemWithID(0);
    // The item's rim, outside its button.
    h.tapScreen(arrow->convertToWorldSpace(engine::Vec2(4, 4)));
    // Ten frames are enough for a closing menu to go, so finding it open afterwards means that the
    // tap did not close it.
    h.frames(10);
    EXPECT_TRUE(buildMenuOpen());
    EXPECT_FALSE(place(0)->getBuild());
    h.tapNode(menu->getTowerShowItemWithID(1));
    h.frames(10);
    EXPECT_FALSE(buildMenuOpen());
    EXPECT_EQ(h.layer->getGold(), 70);
    // The menu has to be opened again, as the tap on the disabled item closed it.
    ASSERT_NE(openBuildMenu(0), nullptr);
    h.tapScreen(engine::Vec2(5, 635));
    h.frames(10);
    EXPECT_FALSE(buildMenuOpen());
}

TEST_F(TowerMenuTest, ANewTowerGetsTheRunningMapEffectsAndTheRecordStaysAsItWas) {
    // Every effect is started with the same 0.2 and 30, and the text is what the tower should
    // record. The first row expects 99999 in place of the 30, and the second expects a call
    // without arguments.
    const struct {
        void (GameLayer::*show)(float, float);
        const char* call;
    } table[] = {
        {&GameLayer::hsnEffectShow, "externAttackShow 0.2 99999 1"},
        {&GameLayer::sernEffectShow, "moneySkillShow"},
        {&GameLayer::equipAttackEffect, "externAttackShow 0.2 30 16"},
        {&GameLayer::equipAttackSpeedEffect, "extenAttackSpeedShow 0.2 30 32"},
        {&GameLayer::qmEffectShow, "extenAttackSpeedShow 0.2 30 64"},
    };
    for (const auto& row : table) {
        (h.layer->*row.show)(0.2f, 30.0f);
        // A copy, as plain auto drops any reference, so building the tower cannot change the
        // values compared against.
        const auto before = h.layer->getMapEffects();
        FakeTower* tower = buildArrowOn(0);
        ASSERT_NE(tower, nullptr) << row.call;
        // Searches the calls instead of comparing the whole list, because effects from earlier
        // rows are still on and reach this tower too.
        EXPECT_NE(std::find(tower->calls.begin(), tower->calls.end(), row.call), tower->calls.end())
            << row.call;
        const auto after = h.layer->getMapEffects();
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [key, effect] : before) {
            EXPECT_FLOAT_EQ(after.at(key).time, effect.time) << key;
            EXPECT_FLOAT_EQ(after.at(key).value, effect.value) << key;
        }
        // The place is freed for the next row; the effects shown so far stay on.
        h.layer->getTowers()->removeObject(tower);
        // Without this the next row's tap would find an occupied place and open the popup instead
        // of the build menu.
        place(0)->setTower(nullptr);
        tower->removeFromParent();
    }
}

TEST_F(TowerMenuTest, TheHeroHouseItemWaitsForItsCoolDownAndAFreeDefenceHero) {
    // The item needs a timer of at least 180 and no house standing: 179 is just short, and at 200
    // the one house still blocks it.
    const struct {
        float timer;
        int houses;
        bool usable;
    } table[] = {{179.0f, 0, false}, {180.0f, 0, true}, {200.0f, 1, false}};
    for (const auto& row : table) {
        // Drops the houses added by the previous row, so each row counts only its own.
        h.layer->getHeroHouses()->removeAllObjects();
        for (int i = 0; i < row.houses; ++i)
            h.layer->getHeroHouses()->addObject(battletest::FakeHouse::create(nullptr));
        h.layer->setHeroHouseCurTime(row.timer);
        TowerShowLayer* menu = openBuildMenu(2);
        ASSERT_NE(menu, nullptr);
        h.frames(1);
        TowerShowItem* item = menu->getTowerShowItemWithID(TowerShowLayer::kHeroHouseId);
        EXPECT_EQ(usable(item), row.usable) << row.timer << " " << row.houses;
        // The ring fills to 100 at 180: 179 / 1.8 is about 99.4, and 200 / 1.8 is about 111,
        // capped at 100. The tolerance leaves room for the frames run since the timer was set.
        EXPECT_NEAR(item->getProgress()->getPercentage(), std::min(100.0f, row.timer / 1.8f), 0.6f);
        // Closes the menu on the backdrop, so the next row can open it with a new timer.
        h.tapScreen(engine::Vec2(5, 635));
        h.frames(10);
    }
    h.layer->getHeroHouses()->removeAllObjects();
    h.layer->setHeroHouseCurTime(180);
    TowerShowLayer* menu = openBuildMenu(2);
    ASSERT_NE(menu, nullptr);
    h.tapNode(menu->getTowerShowItemWithID(TowerShowLayer::kHeroHouseId));
    auto* house = dynamic_cast<HeroHouse*>(place(2)->getHeroHouse());
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(place(2)->getBuildType(), TowerPlace::kBuildHeroHouse);
    // The house starts 640 above its place and falls onto it within the 20 frames below. This must
    // be checked before any frame runs.
    EXPECT_EQ(house->getPosition(), place(2)->getPosition() + engine::Vec2(0, 640));
    h.frames(20);
    EXPECT_EQ(house->getPosition(), place(2)->getPosition());
    EXPECT_EQ(h.layer->getHeroHouses()->count(), 1);
    // Building restarts the cool-down; the value is just above zero, not equal to it, once frames
    // have passed.
    EXPECT_LT(h.layer->getHeroHouseCurTime(), 1.0f);
}

TEST_F(TowerMenuTest, UpgradeAndSellPricesFollowTheTowersLevel) {
    FakeTower* tower = buildArrowOn(0);
    ASSERT_NE(tower, nullptr);
    // Building left less than 1000, so the gold is set again to make the sum after the upgrade
    // plain: 1000 - 105 = 895.
    setGold(1000);
    h.tapMap(place(0)->getPosition());
    SellAndUpLayer* menu = popup();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(tower->rangeShown);
    EXPECT_EQ(menu->getUpgradeLabel()->getString(), "105");
    // The sale prices match seven tenths of the gold spent so far, truncated: 70 gives 49, and 70
    // + 105 = 175 gives 122 from 122.5.
    EXPECT_EQ(menu->getSellLabel()->getString(), "49");
    h.tapNode(menu->getUpgradeButton());
    EXPECT_EQ(h.layer->getGold(), 895);
    EXPECT_EQ(tower->level, 1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(tower->rangeShown);

    // The upgrade closed the popup, so it is opened again, and the new one shows the prices of the
    // new level.
    h.tapMap(place(0)->getPosition());
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getUpgradeLabel()->getString(), "140");
    EXPECT_EQ(popup()->getSellLabel()->getString(), "122");
    h.tapNode(popup()->getUpgradeButton());
    h.tapMap(place(0)->getPosition());
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getUpgradeLabel()->getString(), Config::localString("max"));
    EXPECT_FALSE(popup()->getUpgradeButton()->isEnabled());
    // Read before the tap on the disabled button, so the sum after the sale also proves that this
    // tap cost nothing.
    const int gold = h.layer->getGold();
    h.tapNode(popup()->getUpgradeButton());
    EXPECT_EQ(tower->level, 2);
    h.tapMap(place(0)->getPosition());
    ASSERT_NE(popup(), nullptr);
    h.tapNode(popup()->getSellButton());
    EXPECT_EQ(h.layer->getGold(), gold + 220); // 3.15 x 70, truncated
    EXPECT_FALSE(place(0)->getBuild());
    EXPECT_EQ(h.layer->getTowers()->count(), 0);
}

TEST_F(TowerMenuTest, TheUpgradeTurnsOnWithinAFrameOfTheGoldAndADragKeepsThePopup) {
    FakeTower* tower = buildArrowOn(0);
    ASSERT_NE(tower, nullptr);
    // One short of the upgrade price of 105, so a single piece of gold must switch the button on
    // in the popup already open.
    setGold(104);
    h.tapMap(place(0)->getPosition());
    SellAndUpLayer* menu = popup();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->getUpgradeButton()->isEnabled());
    h.layer->addGold(1);
    h.frames(1);
    EXPECT_TRUE(menu->getUpgradeButton()->isEnabled());
    // Eleven moves make a drag: the popup stays; ten do not.
    const engine::Vec2 at(100, 600);
    // Both drags cover the same 30 units, so only the number of moves tells them apart. The one
    // that keeps the popup comes first, as the other closes it.
    h.drag(at, at + engine::Vec2(30, 0), 11);
    EXPECT_EQ(popup(), menu);
    h.drag(at, at + engine::Vec2(30, 0), 10);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(TowerMenuTest, TheBuffPanelListsTheLinkAndTheFlagBonus) {
    FakeTower* tower = buildArrowOn(0);
    ASSERT_NE(tower, nullptr);
    tower->kind = 3; // an earth tower, whose link has a text
    // The link and the flag bonus add one row each, independently, so both together give two and
    // neither gives an empty panel.
    const struct {
        bool link;
        float flag;
        int rows;
    } table[] = {{false, 0, 0}, {true, 0, 1}, {false, 0.15f, 1}, {true, 0.15f, 2}};
    for (const auto& row : table) {
        tower->wxActive = row.link;
        tower->qizhiAttack = row.flag;
        tower->qizhiSpeed = row.flag > 0 ? 0.10f : 0;
        // Created directly, without a tap, after the tower's state is set, so each row gets a
        // panel built from its own values.
        SellAndUpLayer* menu = SellAndUpLayer::createWithTowerPlace(place(0));
        ASSERT_NE(menu, nullptr);
        engine::Node* panel = menu->getBuffPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(static_cast<int>(panel->getChildrenCount()), row.rows);
        // The labels sit two levels down, inside the panel's rows. Their texts are joined so that
        // a search need not know which label holds what.
        std::string texts;
        for (engine::Node* r : panel->getChildren())
            for (engine::Node* c : r->getChildren())
                if (auto* l = dynamic_cast<engine::Label*>(c)) texts += l->getString() + "|";
        // The bonuses are shown as whole percentages: 0.15 appears as 15 and 0.10 as 10.
        if (row.flag > 0) {
            EXPECT_NE(texts.find("15"), std::string::npos) << texts;
            EXPECT_NE(texts.find("10"), std::string::npos) << texts;
        }
        if (row.rows == 2) {
            // The second row is stacked above the first, so its y is greater.
            EXPECT_GT(panel->getChildren()[1]->getPositionY(), panel->getChildren()[0]->getPositionY());
            EXPECT_NE(texts.find(GameTool::getTowerWxDescription(3)), std::string::npos);
        }
    }
}

TEST_F(TowerMenuTest, TheItemsLieClearOfTheHudsControlsWhichStayAboveTheMenu) {
    TowerShowLayer* menu = openBuildMenu(0);
    ASSERT_NE(menu, nullptr);
    GameHudLayer* hud = h.realHud();
    // Converts two opposite corners to world space, so nodes with different parents can be
    // compared. The minimum and the absolute difference keep the box valid even if a negative
    // scale swaps the corners.
    auto worldBox = [](const engine::Node* n) {
        const engine::Size s = n->getContentSize();
        const engine::Vec2 a = n->convertToWorldSpace(engine::Vec2::ZERO);
        const engine::Vec2 b = n->convertToWorldSpace(engine::Vec2(s.width, s.height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                            std::fabs(b.y - a.y));
    };
    std::vector<const engine::Node*> controls = {hud->getBackItem(),    hud->getPauseToggle(),
                                                 hud->getSpeedToggle(), hud->getControlItem(),
                                                 hud->getPlayerSkill(), hud->getCurSkillBtn()};
    for (HeroItem* portrait : hud->getHeroMenu()->getItems())
        controls.push_back(portrait);
    // The bound is included because the hero house is the last item of the menu.
    for (int id = 0; id <= TowerShowLayer::kHeroHouseId; ++id) {
        const engine::Rect item = worldBox(menu->getTowerShowItemWithID(id));
        EXPECT_GE(item.getMinX(), 0);
        EXPECT_LE(item.getMaxX(), 960);
        for (const engine::Node* control : controls)
            EXPECT_FALSE(item.intersectsRect(worldBox(control))) << "item " << id;
    }
}

} // namespace
