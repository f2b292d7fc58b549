// The scripted tutorial of the five tutorial battles, played on the harness with the game's own
// HUD, overlay and menus (the units are doubles, so the arrow and earth towers' own hooks are
// called where the towers would call them). Each run taps the blockers and fingers as a player
// would and checks the steps, the lines, the gold, the HUD and the battle along the way.
#include <gtest/gtest.h>

#include <functional>

#include "BattleHarness.h"
#include "base/Array.h"
#include "battle/TowerPlace.h"
#include "render/ClippingNode.h"
#include "render/Label.h"
#include "battle/hud/GameLayerSkill.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/hud/PlayerSKill.h"
#include "battle/hud/QiaoGu.h"
#include "battle/hud/SkillButton.h"
#include "battle/menus/HeroHouse.h"
#include "battle/menus/SellAndUpLayer.h"
#include "battle/screens/VictoryLayer.h"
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
        ASSERT_TRUE(h.runToBattle());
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
    const int gold = h.layer->getGold();
    tapFinger();
    ASSERT_NE(towerOn(47), nullptr);
    EXPECT_EQ(h.layer->getGold(), gold - 70);
    EXPECT_TRUE(showsLine(0, 3));
    EXPECT_EQ(step(), 2);
    tapBlocker();
    EXPECT_FALSE(tutorial->isInTutorial());
    EXPECT_EQ(h.layer->getGameState(), kGameStateRunning);

    // Step 2: the upgrade, paid from exactly 280 gold.
    ASSERT_TRUE(until([&] { return tutorial->isInTutorial(); }));
    EXPECT_TRUE(showsLine(0, 4));
    EXPECT_EQ(step(), 3);
    tapBlocker();
    tapFinger();
    EXPECT_TRUE(showsLine(0, 5));
    EXPECT_EQ(h.layer->getGold(), 280);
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
    const auto standing = enemies();
    ASSERT_FALSE(standing.empty());
    tapFinger();
    ASSERT_TRUE(until([&] { return !hud->getChildByName(GameHudLayer::kSkillLayerName); }, 30));
    for (FakeEnemy* e : standing)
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

} // namespace
