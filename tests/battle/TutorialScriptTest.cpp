// The scripted tutorial of the five tutorial battles, played on the harness with the game's own
// HUD, overlay and menus (the units are doubles, so the arrow and earth towers' own hooks are
// called where the towers would call them). Each run taps the blockers and fingers as a player
// would and checks the steps, the lines, the gold, the HUD and the battle along the way.
#include <gtest/gtest.h>

#include <functional>

#include "BattleHarness.h"
#include "base/Array.h"
#include "battle/TowerPlace.h"
#include "battle/WaySegment.h"
#include "battle/hud/GameLayerSkill.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/hud/PlayerSKill.h"
#include "battle/hud/QiaoGu.h"
#include "battle/hud/SkillButton.h"
#include "battle/menus/HeroHouse.h"
#include "battle/menus/SellAndUpLayer.h"
#include "battle/menus/TowerShowItem.h"
#include "battle/menus/TowerShowLayer.h"
#include "battle/screens/VictoryLayer.h"
#include "render/ClippingNode.h"
#include "render/Label.h"
#include "render/ProgressTimer.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeBarrier;
using battletest::FakeEnemy;
using battletest::FakeHero;
using battletest::FakeTower;

class TutorialRunTest : public ::testing::Test {
  protected:
    TutorialRunTest() : h(BattleHarness::withRealParts()) {}

    void start(int battle) {
        h.select(0, battle, 0);
        h.lineUp({25}, {5, 24});
        ASSERT_NE(h.start(), nullptr);
        tutorial = h.realTutorial();
        hud = h.realHud();
        ASSERT_NE(tutorial, nullptr);
        ASSERT_NE(hud, nullptr);
        // Past the count-down (a first step may already hold the battle).
        h.runToBattle();
        ASSERT_NE(h.layer->getGameState(), kGameStateReady);
    }
    int step() const { return h.layer->shouldShowTutorialIndex(); }
    // Frames until `done` holds; false after `seconds`.
    bool until(const std::function<bool()>& done, float seconds = 60) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            h.frames(1);
        }
        return done();
    }
    bool untilStep(int n, float seconds = 60) {
        return until([&] { return step() == n; }, seconds);
    }
    // The shown line's text, or "" without a box.
    std::string line() const {
        std::string out;
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (auto* l = dynamic_cast<engine::Label*>(n)) out += l->getString();
            for (engine::Node* c : n->getChildren())
                walk(c);
        };
        if (tutorial->getDialogRoot()) walk(tutorial->getDialogRoot());
        return out;
    }
    bool showsLine(int battle, int index) const {
        const std::string b = std::to_string(battle);
        const Json::Value& l = Config::jsonForKey(GameTutorialLayer::kLinesFile, b.c_str(), nullptr)[index];
        return line().find(l["text"].asString()) != std::string::npos;
    }
    // A tap on the blocker, once its line has been up for 0.7 s.
    void tapBlocker() {
        h.frames(45);
        h.tapScreen(engine::Vec2(480, 450));
        h.frames(1);
    }
    engine::Node* finger() const {
        for (engine::Node* child : tutorial->getChildren())
            if (dynamic_cast<engine::ui::Widget*>(child) && child->getChildByName("render")) return child;
        return nullptr;
    }
    void tapFinger() {
        engine::Node* f = finger();
        ASSERT_NE(f, nullptr) << "no finger at step " << step();
        h.frames(2);
        h.tapScreen(f->getParent()->convertToWorldSpace(f->getPosition()));
        h.frames(1);
    }
    std::vector<FakeEnemy*> enemies() const { return h.all<FakeEnemy>(h.layer->getEnemys()); }
    void killAll() {
        for (FakeEnemy* e : enemies())
            e->reduceHp(e->hp + 1, -1);
    }
    FakeTower* towerOn(int place) const {
        TowerPlace* p = h.layer->getTowerPlaceById(place);
        return p ? dynamic_cast<FakeTower*>(p->getTower()) : nullptr;
    }
    // Every row of every table of the save file but the collection pieces (a killed enemy's
    // piece is credited at once, tutorial or not).
    std::string saveRows() {
        std::string out;
        for (const auto& t : h.save.saveRows("select name from sqlite_master where type='table' and "
                                             "name <> 'CollectionTable' order by name"))
            for (const auto& row : h.save.saveRows("select * from " + t[0])) {
                out += t[0];
                for (const auto& cell : row)
                    out += "|" + cell;
                out += "\n";
            }
        return out;
    }
    // Kills what stands and calls waves until the battle's last frame hook fires `stepAtWin`.
    bool playToWin(int stepAtWin) {
        return until(
                   [&] {
                       if (h.layer->getGameState() == kGameStateOver) return true;
                       killAll();
                       if (hud->areCallButtonsShown() && h.layer->getGameState() == kGameStateRunning)
                           hud->addWaveBtnPressed(nullptr);
                       return false;
                   },
                   120) &&
               step() == stepAtWin;
    }

    BattleHarness h;
    GameTutorialLayer* tutorial = nullptr;
    GameHudLayer* hud = nullptr;
};

TEST_F(TutorialRunTest, BattleZeroTeachesTowersUpgradesAnEarlyWaveTheSpeedAndThePlayerSkill) {
    start(0);
    const std::string rowsAtStart = saveRows();
    // Parts of the HUD wait for their steps; the first wave came without a call button.
    EXPECT_FALSE(hud->getControlMenu()->isVisible());
    EXPECT_FALSE(hud->getSpeedToggle()->isVisible());
    EXPECT_FALSE(hud->getPlayerSkill()->isVisible());
    EXPECT_FALSE(hud->getCurSkillBtn()->isEnable());
    EXPECT_EQ(h.layer->getWaveIndex(), 0);
    for (engine::Ref* r : *hud->getCallButtons())
        EXPECT_FALSE(static_cast<engine::Node*>(r)->isVisible()) << "call buttons stay hidden before step 4";

    ASSERT_TRUE(until([&] { return tutorial->isInTutorial(); }));
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(showsLine(0, 0));
    EXPECT_EQ(h.layer->getGameState(), kGameStatePaused);
    tapBlocker();
    EXPECT_TRUE(showsLine(0, 1));
    tapBlocker();
    EXPECT_EQ(step(), 1);
    EXPECT_TRUE(showsLine(0, 2));
    tapBlocker();
    tapFinger(); // place 47: the build menu opens, the arrow item unlocked for the finger
    ASSERT_TRUE(h.realBuildMenu()->getParent());
    TowerShowLayer* menu = h.realBuildMenu();
    EXPECT_TRUE(menu->getTowerShowItemWithID(0)->getIsUnlock());
    EXPECT_FALSE(menu->getTowerShowItemWithID(1)->getIsUnlock()); // the others wait for step 2
    EXPECT_FALSE(menu->getTowerShowItemWithID(TowerShowLayer::kHeroHouseId)->getIsUnlock());
    const int gold = h.layer->getGold();
    tapFinger();
    ASSERT_NE(towerOn(47), nullptr);
    EXPECT_EQ(h.layer->getGold(), gold - 70);
    EXPECT_TRUE(showsLine(0, 3));
    EXPECT_EQ(step(), 2);
    tapBlocker();
    EXPECT_FALSE(tutorial->isInTutorial());
    EXPECT_EQ(h.layer->getGameState(), kGameStateRunning);
    // The player's own tap on the tower at step 2: its popup cannot sell yet, and the next step
    // takes it away.
    h.tapMap(h.layer->getTowerPlaceById(47)->getPosition());
    auto* own = dynamic_cast<SellAndUpLayer*>(h.layer->getChildByName(GameLayer::kSellAndUpName));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->getSellButton()->isEnabled());

    // Step 2: the upgrade, paid from exactly 280 gold.
    ASSERT_TRUE(until([&] { return tutorial->isInTutorial(); }));
    EXPECT_TRUE(showsLine(0, 4));
    EXPECT_EQ(h.layer->getChildByName(GameLayer::kSellAndUpName), nullptr);
    EXPECT_EQ(step(), 3);
    tapBlocker();
    tapFinger();
    EXPECT_TRUE(showsLine(0, 5));
    EXPECT_EQ(h.layer->getGold(), 280);
    auto* popup = dynamic_cast<SellAndUpLayer*>(h.layer->getChildByName(GameLayer::kSellAndUpName));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getSellButton()->isEnabled()); // past step 2 the tower can be sold
    tapFinger();
    EXPECT_EQ(towerOn(47)->level, 1);
    tapFinger();
    EXPECT_EQ(towerOn(47)->level, 2);
    EXPECT_EQ(h.layer->getGold(), 280 - 105 - 140);
    EXPECT_EQ(h.layer->getChildByName(GameLayer::kSellAndUpName), nullptr);
    EXPECT_FALSE(tutorial->isInTutorial());

    // Step 3: the early wave pays exactly 100 whatever its timer shows. The towers' work is done
    // by hand: a wave whose enemies are gone offers the next one.
    ASSERT_TRUE(until([&] {
        if (h.layer->getWaveIndex() == 2) killAll();
        return tutorial->isInTutorial();
    }));
    EXPECT_TRUE(showsLine(0, 6));
    ASSERT_EQ(hud->getCallButtons()->count(), 1);
    auto* call = static_cast<engine::Node*>(hud->getCallButtons()->getLastObject());
    EXPECT_TRUE(call->isVisible());
    tapBlocker();
    EXPECT_TRUE(showsLine(0, 7));
    const int beforeCall = h.layer->getGold();
    const int wave = h.layer->getWaveIndex();
    tapFinger();
    EXPECT_EQ(h.layer->getGold(), beforeCall + 100);
    EXPECT_EQ(h.layer->getWaveIndex(), wave + 1);
    EXPECT_EQ(step(), 4);

    // Step 4: the speed toggle appears and goes to 1.5.
    ASSERT_TRUE(until([&] { return tutorial->isInTutorial(); }));
    EXPECT_TRUE(showsLine(0, 8));
    EXPECT_TRUE(hud->getSpeedToggle()->isVisible());
    tapFinger();
    EXPECT_FLOAT_EQ(h.director->getScheduler()->getTimeScale(), 1.5f);
    EXPECT_EQ(step(), 5);

    // Steps 5-6: the player skill, 99 beats whatever the drum got.
    ASSERT_TRUE(until([&] { return tutorial->isInTutorial(); }));
    EXPECT_TRUE(showsLine(0, 9));
    EXPECT_TRUE(hud->getPlayerSkill()->isVisible());
    tapFinger();
    EXPECT_EQ(h.layer->getGameState(), kGameStateTutorialSkill);
    EXPECT_EQ(step(), 6);
    auto* skill = dynamic_cast<GameLayerSkill*>(hud->getChildByName(GameHudLayer::kSkillLayerName));
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(skill->isTutorial());
    ASSERT_TRUE(until([&] { return skill->getDrum() != nullptr; }, 10));
    EXPECT_TRUE(showsLine(0, 10));
    // Kept alive past their deaths, which take them off the map.
    std::vector<engine::RefPtr<FakeEnemy>> standing;
    for (FakeEnemy* e : enemies())
        standing.emplace_back(e);
    ASSERT_FALSE(standing.empty());
    tapFinger();
    ASSERT_TRUE(until([&] { return !hud->getChildByName(GameHudLayer::kSkillLayerName); }, 30));
    for (const auto& e : standing)
        EXPECT_EQ(e->state, FakeEnemy::kDead);
    EXPECT_EQ(h.layer->getDamageRecords().at(-2), 19800 * static_cast<int>(standing.size()));
    EXPECT_TRUE(hud->getPlayerSkill()->isInPause()); // as the skill leaves it

    // Step 6 at the win: the last line, then the victory.
    ASSERT_TRUE(playToWin(7));
    EXPECT_TRUE(showsLine(0, 11));
    tapBlocker();
    EXPECT_EQ(saveRows(), rowsAtStart) << "the tutorial itself saves nothing";
    bool victory = false;
    ASSERT_TRUE(until(
        [&] {
            for (engine::Node* child : hud->getChildren())
                victory = victory || dynamic_cast<VictoryLayer*>(child);
            return victory;
        },
        3));
}

TEST_F(TutorialRunTest, BattleOneTeachesBarriersCommandingTheHeroAndItsSkill) {
    start(1);
    ASSERT_TRUE(until([&] { return tutorial->isInTutorial(); }));
    EXPECT_EQ(step(), 8);
    EXPECT_TRUE(showsLine(1, 0));
    tapBlocker();
    EXPECT_TRUE(showsLine(1, 1));
    tapBlocker();
    tapFinger(); // place 21
    tapFinger(); // the arrow item
    ASSERT_NE(towerOn(21), nullptr);
    EXPECT_TRUE(showsLine(1, 2));
    tapBlocker();
    tapFinger(); // place 21 again: the upgrade menu
    EXPECT_EQ(h.layer->getGold(), 280);
    auto* popup = dynamic_cast<SellAndUpLayer*>(h.layer->getChildByName(GameLayer::kSellAndUpName));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getSellButton()->isEnabled());
    tapFinger();
    tapFinger();
    EXPECT_EQ(towerOn(21)->level, 2);
    // The barrier of kind 6, twice as strong, becomes the towers' target.
    FakeBarrier* barrier = nullptr;
    for (FakeBarrier* b : h.all<FakeBarrier>(h.layer->getBarriers()))
        if (b->type == 6) barrier = b;
    ASSERT_NE(barrier, nullptr);
    EXPECT_FLOAT_EQ(barrier->maxHp, 2000);
    EXPECT_TRUE(showsLine(1, 3));
    tapFinger();
    EXPECT_EQ(h.layer->getSelectedTarget(), barrier);
    EXPECT_EQ(step(), 9);
    EXPECT_FALSE(tutorial->isInTutorial());

    // Step 9: the arrow tower finds an enemy (as the tower does at that step).
    ASSERT_TRUE(until([&] { return !enemies().empty(); }));
    FakeEnemy* enemy = enemies().front();
    h.layer->tutorialAttackEnemy(enemy);
    EXPECT_TRUE(tutorial->isInTutorial());
    EXPECT_TRUE(showsLine(1, 4));
    EXPECT_EQ(step(), 10);
    tapBlocker();
    EXPECT_TRUE(showsLine(1, 5));
    EXPECT_EQ(step(), 11);
    tapBlocker();
    EXPECT_EQ(step(), 12);
    tapFinger(); // the hero goes for the enemy
    FakeHero* hero = h.hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->orders.back(), "kill");
    EXPECT_EQ(h.layer->getSelectedTarget(), enemy);
    EXPECT_TRUE(showsLine(1, 6));
    EXPECT_EQ(step(), 13);
    SkillButton* skill = hud->getCurSkillBtn();
    EXPECT_TRUE(skill->isEnable());
    tapFinger();
    EXPECT_EQ(hero->orders.back(), "skill");
    EXPECT_TRUE(skill->getMask()->isVisible());
    EXPECT_EQ(step(), 14);
    EXPECT_FALSE(tutorial->isInTutorial());
    tutorial->prepareNextTutorial();
    EXPECT_EQ(step(), 14) << "the battle's last step holds";
}

TEST_F(TutorialRunTest, BattleTwoTeachesHeroHousesAndRallyingTheirHeroes) {
    start(2);
    ASSERT_TRUE(until([&] { return tutorial->isInTutorial(); }));
    EXPECT_EQ(step(), 15);
    EXPECT_TRUE(showsLine(2, 0));
    tapBlocker();
    tapFinger(); // place 19: the build menu with the hero-house item unlocked and full
    tapFinger();
    auto* first = dynamic_cast<HeroHouse*>(h.layer->getTowerPlaceById(19)->getHeroHouse());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(step(), 16);
    EXPECT_TRUE(showsLine(2, 1));
    h.frames(20); // the house lands
    tapFinger();  // the house: its picker, the finger on its first hero
    EXPECT_EQ(step(), 17);
    tapFinger();
    ASSERT_NE(first->getHero(), nullptr);
    EXPECT_EQ(dynamic_cast<FakeHero*>(first->getHero())->getType(), 5);
    EXPECT_TRUE(showsLine(2, 2));
    tapBlocker();
    // Drag the rally point onto the road: first a drag that ends off it changes nothing.
    const engine::Vec2 home = first->getPosition();
    engine::Vec2 road = home;
    engine::Vec2 nearest;
    float best = 1e9f;
    for (engine::Ref* r : *h.layer->getWaySegments()) {
        const float d = disFromPointToSegment(home, static_cast<WaySegment*>(r), nearest);
        if (d < best) {
            best = d;
            road = h.layer->getCenterOfSegmentWithPt(nearest, nullptr);
        }
    }
    ASSERT_LT(best, 350);
    road = HeroHouse::limitedPoint(home, 340, road);
    h.drag(h.screenOf(home), h.screenOf(home + engine::Vec2(0, -300)), 6);
    EXPECT_EQ(step(), 17);
    h.drag(h.screenOf(home), h.screenOf(road), 6);
    EXPECT_EQ(step(), 18);
    EXPECT_EQ(first->getRallyPoint(), road);
    EXPECT_TRUE(showsLine(2, 3));
    tapBlocker();
    tapFinger(); // place 5
    EXPECT_EQ(step(), 19);
    tapFinger(); // the second house, then the battle goes on
    EXPECT_NE(h.layer->getTowerPlaceById(5)->getHeroHouse(), nullptr);
    EXPECT_EQ(h.layer->getHeroHouses()->count(), 2);
    EXPECT_FALSE(tutorial->isInTutorial());
    EXPECT_EQ(h.layer->getGameState(), kGameStateRunning);

    ASSERT_TRUE(playToWin(19));
    EXPECT_TRUE(showsLine(2, 4));
    tapBlocker();
    EXPECT_EQ(step(), 20);
}

TEST_F(TutorialRunTest, BattleThreeTeachesTheFiveElements) {
    start(3);
    ASSERT_TRUE(until([&] { return tutorial->isInTutorial(); }));
    EXPECT_EQ(step(), 22);
    EXPECT_TRUE(showsLine(3, 0));
    for (FakeEnemy* e : enemies())
        EXPECT_FLOAT_EQ(e->defence, 10000);
    tapFinger(); // place 21
    tapFinger(); // the earth tower, gold topped up to its cost
    ASSERT_NE(towerOn(21), nullptr);
    EXPECT_EQ(towerOn(21)->kind, 3);
    EXPECT_FALSE(tutorial->isInTutorial());
    ASSERT_TRUE(until([&] { return enemies().size() >= 2; }));
    for (FakeEnemy* e : enemies()) {
        EXPECT_FLOAT_EQ(e->hp, 100);
        EXPECT_FLOAT_EQ(e->defence, 10000);
    }
    // The earth tower's second shell lands (as the tower does at that step).
    h.layer->tutorialBuildTower4();
    EXPECT_EQ(step(), 23);
    EXPECT_TRUE(showsLine(3, 1));
    tapFinger(); // place 24
    tapFinger(); // the fire tower
    ASSERT_NE(towerOn(24), nullptr);
    EXPECT_EQ(towerOn(24)->kind, 4);

    // Step 23 when wave 1 offers the next one; step 24 while the newest wave starts.
    ASSERT_TRUE(until([&] {
        killAll();
        if (h.layer->getGameState() == kGameStateRunning && hud->areCallButtonsShown() &&
            h.layer->getWaveIndex() == 0)
            hud->addWaveBtnPressed(nullptr);
        return tutorial->isInTutorial();
    }));
    EXPECT_TRUE(showsLine(3, 2));
    EXPECT_EQ(step(), 24);
    tapBlocker();
    ASSERT_TRUE(until([&] {
        if (h.layer->getGameState() == kGameStateRunning && hud->areCallButtonsShown())
            hud->addWaveBtnPressed(nullptr);
        return tutorial->isInTutorial();
    }));
    EXPECT_TRUE(showsLine(3, 3));
    EXPECT_EQ(step(), 25);
    tapFinger(); // place 19
    tapFinger(); // the water tower, then the finger at place 20
    EXPECT_EQ(towerOn(19)->kind, 2);
    EXPECT_EQ(step(), 26);
    tapFinger();
    tapFinger(); // the metal tower, then the five-element table
    EXPECT_EQ(towerOn(20)->kind, 1);
    EXPECT_TRUE(showsLine(3, 4));
    EXPECT_EQ(step(), 27);
    tapBlocker();
    EXPECT_FALSE(tutorial->isInTutorial());
    // Enemies spawned after step 22 are ordinary again.
    for (FakeEnemy* e : enemies())
        e->reduceHp(e->hp + 1, -1);
    ASSERT_TRUE(until([&] { return !enemies().empty(); }));
    for (FakeEnemy* e : enemies())
        EXPECT_FLOAT_EQ(e->defence, 0);

    ASSERT_TRUE(playToWin(28));
    EXPECT_TRUE(showsLine(3, 5));
    tapBlocker();
    EXPECT_TRUE(showsLine(3, 6));
    EXPECT_EQ(step(), 29);
    tapBlocker();
    EXPECT_EQ(step(), 29);
}

TEST_F(TutorialRunTest, BattleFourTeachesFlyingAndHiddenEnemies) {
    start(4);
    ASSERT_TRUE(until([&] { return tutorial->isInTutorial(); }));
    EXPECT_EQ(step(), 30);
    EXPECT_TRUE(showsLine(4, 0));
    tapBlocker();
    tapFinger(); // place 21
    tapFinger(); // the arrow tower
    ASSERT_NE(towerOn(21), nullptr);
    tapFinger(); // place 21: the upgrade menu
    EXPECT_EQ(step(), 31);
    EXPECT_EQ(h.layer->getGold(), 280);
    tapFinger();
    tapFinger();
    EXPECT_EQ(towerOn(21)->level, 2);
    EXPECT_FALSE(tutorial->isInTutorial());

    // The hidden enemies' wave, called at once.
    ASSERT_TRUE(until([&] {
        if (h.layer->getGameState() == kGameStateRunning && hud->areCallButtonsShown() &&
            h.layer->getWaveIndex() == 0)
            hud->addWaveBtnPressed(nullptr);
        return tutorial->isInTutorial();
    }));
    EXPECT_EQ(h.layer->getWaveIndex(), 1);
    EXPECT_TRUE(showsLine(4, 1));
    tapBlocker();
    EXPECT_TRUE(showsLine(4, 2));
    tapBlocker();
    tapFinger(); // place 11
    tapFinger(); // the flag tower
    ASSERT_NE(towerOn(11), nullptr);
    EXPECT_EQ(towerOn(11)->kind, 5);
    EXPECT_TRUE(showsLine(4, 3));
    const int gold = h.layer->getGold();
    tapBlocker();
    EXPECT_EQ(h.layer->getGold(), gold + 3000);
    EXPECT_EQ(step(), 32);
    EXPECT_FALSE(tutorial->isInTutorial());
}

TEST_F(TutorialRunTest, AStepWhosePlaceIsMissingLetsTheBattleGoOn) {
    // A tutorial level on a small map without place 47.
    h.select(0, 0, 0);
    h.lineUp({25}, {5, 24});
    battletest::LevelPlan level = battletest::smallLevel();
    level.waves = {{"0,0", "1", "0"}, {"0,0", "1", "0"}};
    h.writeLevel(level, true);
    h.writeMap(battletest::smallMap());
    ASSERT_NE(h.start(), nullptr);
    tutorial = h.realTutorial();
    hud = h.realHud();
    ASSERT_NE(tutorial, nullptr);
    h.runToBattle();
    ASSERT_TRUE(until([&] { return tutorial->isInTutorial(); }));
    tapBlocker();
    tapBlocker();
    EXPECT_EQ(step(), 1);
    tapBlocker(); // the finger would point at place 47: there is none
    EXPECT_FALSE(tutorial->isInTutorial());
    EXPECT_EQ(h.layer->getGameState(), kGameStateRunning);
    EXPECT_EQ(tutorial->getChildrenCount(), 0u);
}

TEST_F(TutorialRunTest, TheRallyDragListenerLeavesWithItsHouse) {
    start(2);
    ASSERT_TRUE(until([&] { return tutorial->isInTutorial(); }));
    tapBlocker();
    tapFinger();
    tapFinger();
    h.frames(20);
    tapFinger();
    tapFinger();
    auto* house = dynamic_cast<HeroHouse*>(h.layer->getTowerPlaceById(19)->getHeroHouse());
    ASSERT_NE(house, nullptr);
    tapBlocker(); // the drag step: its listener is up
    EXPECT_EQ(step(), 17);
    const engine::Vec2 home = house->getPosition();
    const std::size_t listeners = h.director->getEventDispatcher()->getListenerCount();
    house->sell();
    house->removeFromParent();
    EXPECT_LT(h.director->getEventDispatcher()->getListenerCount(), listeners);
    h.drag(h.screenOf(home), h.screenOf(home + engine::Vec2(0, 120)), 6);
    EXPECT_EQ(step(), 17);
}

} // namespace
