// The battle HUD on a running battle of the harness (standing enemies, the game's own HUD and
// menus): game speed, the pause box and its events, the call-next-wave buttons and their bonus,
// the enemy warnings, the sliding panels, the hero menu and skill button around pauses, the
// hero-skill alert, the end of the battle and the player skill's damage.
#include <gtest/gtest.h>

#include "RunningBattleTest.h"
#include "base/Array.h"
#include "battle/Wave.h"
#include "battle/hud/GameLayerSkill.h"
#include "battle/hud/HeroItem.h"
#include "battle/hud/HeroSelectMenu.h"
#include "battle/hud/PlayerSKill.h"
#include "battle/hud/SkillButton.h"
#include "battle/hud/SpriteWithText.h"
#include "battle/screens/BattleNeighbours.h"
#include "battle/screens/FailLayer.h"
#include "battle/screens/PauseBox.h"
#include "foundation/ui/CusTransitionFade.h"
#include "render/Label.h"
#include "render/ProgressTimer.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeEnemy;

class HudTest : public RunningBattleTest {
  protected:
    HudTest() : RunningBattleTest(BattleHarness::withRealParts()) {
        BattleNeighbours::setCityScene(
            [this](int city, bool interstitial, BattleNeighbours::CityOpening opening) {
                cities.push_back({city, interstitial ? 1 : 0, static_cast<int>(opening)});
                return marked("city");
            });
        // The flag is read at the time of the call, so a test can clear it in the middle of a
        // battle to get a help scene that cannot be made.
        BattleNeighbours::setHelpScene([this] { return helpWorks ? marked("help") : nullptr; });
    }
    // The hooks hold a pointer to this fixture and are static, so they must be gone before the
    // next test runs.
    ~HudTest() override { BattleNeighbours::reset(); }

    // ASSERT_NE returns without a value, so this function has to be void and hands the HUD over
    // through the field.
    void start(const battletest::LevelPlan& level = battletest::smallLevel()) {
        startRunning(level);
        hud = h.realHud();
        ASSERT_NE(hud, nullptr);
    }
    static engine::Scene* marked(const std::string& name) {
        engine::Scene* scene = engine::Scene::create();
        engine::Node* mark = engine::Node::create();
        mark->setName(name);
        scene->addChild(mark);
        return scene;
    }
    float timeScale() const { return h.director->getScheduler()->getTimeScale(); }
    void tapItem(engine::MenuItem* item) { h.tapNode(item); }
    // Gives a snapshot. Buttons leave the HUD's array when a wave is called, so ask again after
    // every step instead of keeping the vector.
    std::vector<engine::ui::Button*> callButtons() const {
        std::vector<engine::ui::Button*> out;
        for (engine::Ref* r : *hud->getCallButtons())
            out.push_back(static_cast<engine::ui::Button*>(r));
        return out;
    }
    CusTransitionFade* fade() const {
        for (engine::Node* child : h.director->getRunningScene()->getChildren())
            if (auto* f = dynamic_cast<CusTransitionFade*>(child)) return f;
        return nullptr;
    }
    int effects(const std::string& name) const {
        int n = 0;
        // The slash and the dot pin down the whole file name: horn1 matches a path ending in
        // /horn1.ext but not /horn10.ext. Calls are counted from the start of the recording, so
        // callers compare the counts before and after.
        for (const auto& call : h.audio->calls())
            n += call.op == "playEffect" && call.name.find("/" + name + ".") != std::string::npos;
        return n;
    }

    GameHudLayer* hud = nullptr;
    struct Visit {
        int city, interstitial, opening;
    };
    // Lasts as long as the fixture, so a test that leaves several battles in turn has to empty it
    // between them.
    std::vector<Visit> cities;
    bool helpWorks = true;
};

TEST_F(HudTest, CountersShowGoldWaveCastleAndHonourAsTheBattleChangesThem) {
    start();
    h.layer->addGold(25);
    EXPECT_EQ(hud->getGoldShow()->getText()->getString(), std::to_string(h.layer->getGold()));
    h.callWave();
    // The counter is one ahead of getWaveIndex(), which counts from 0: the first wave called has
    // index 0 and reads 1 of 2.
    EXPECT_EQ(hud->getWaveShow()->getText()->getString(), "1/2");
    h.callWave();
    EXPECT_EQ(hud->getWaveShow()->getText()->getString(), "2/2");
    h.layer->reduceHp(3);
    EXPECT_EQ(hud->getCastleShow()->getText()->getString(), std::to_string(h.layer->getCastleHp()));
    EXPECT_EQ(hud->getMerShow()->getText()->getString(), std::to_string(GameData::shareData()->getMer()));
    // The counters stand in a row at 90 % of the height, 200 px apart.
    EXPECT_FLOAT_EQ(hud->getWaveShow()->getPositionX() - hud->getGoldShow()->getPositionX(), 200);
    // 0.9 x 640 = 576.
    EXPECT_FLOAT_EQ(hud->getGoldShow()->getPositionY(), 576);
}

TEST_F(HudTest, ThreeSpeedTapsGoOneAndAHalfTwoAndBackToOne) {
    start();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    for (float expected : {1.5f, 2.0f, 1.0f}) {
        tapItem(hud->getSpeedToggle());
        EXPECT_FLOAT_EQ(hud->getSpeed(), expected);
        // Both values are checked because they can differ: while the pause box is open the time
        // scale is 1 and the HUD keeps the chosen speed.
        EXPECT_FLOAT_EQ(timeScale(), expected);
    }
}

TEST_F(HudTest, PauseBoxRunsAtNormalSpeedAndClosingItGivesTheSpeedBack) {
    start();
    // Two taps go from 1 over 1.5 to 2, so the drop to normal speed under the box can be told from
    // the chosen speed.
    tapItem(hud->getSpeedToggle());
    tapItem(hud->getSpeedToggle());
    ASSERT_FLOAT_EQ(timeScale(), 2.0f);
    tapItem(hud->getBackItem());
    PauseBox* box = hud->getPauseBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(hud->isPauseBoxOpen());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(h.layer->getGameState(), kGameStatePaused);
    EXPECT_FALSE(hud->getButtonMenu()->isEnabled());
    // While the box is open the buttons only sound.
    hud->hudBtnPressed(hud->getSpeedToggle());
    EXPECT_FLOAT_EQ(hud->getSpeed(), 2.0f);
    h.frames(40);
    EXPECT_EQ(hud->getDimCover()->getOpacity(), 125);

    hud->pauseBoxEvent(box, PauseBox::kEventResume);
    EXPECT_FALSE(hud->isPauseBoxOpen());
    // State and cover change at once on resume; just the speed waits until the box has finished
    // hiding.
    EXPECT_EQ(h.layer->getGameState(), kGameStateRunning);
    EXPECT_EQ(hud->getDimCover()->getOpacity(), 0);
    // The box's hide animation ends with its "hidden" event: the box leaves and the chosen
    // speed comes back.
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    h.frames(60);
    EXPECT_EQ(hud->getPauseBox(), nullptr);
    for (engine::Node* child : hud->getChildren())
        EXPECT_EQ(dynamic_cast<PauseBox*>(child), nullptr) << "the box has left the HUD";
    EXPECT_FLOAT_EQ(timeScale(), 2.0f);
}

TEST_F(HudTest, TheHelpBookIsPushedOverThePausedBattleAndLeavesTheBoxThere) {
    start();
    // With 1.5 chosen, the value after the return cannot be mistaken for the normal speed that the
    // box had set.
    tapItem(hud->getSpeedToggle());
    tapItem(hud->getBackItem());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    PauseBox* box = hud->getPauseBox();
    ASSERT_NE(box, nullptr);
    engine::Scene* battle = h.director->getRunningScene();
    hud->pauseBoxEvent(box, PauseBox::kEventHelp);
    // The director swaps scenes between frames, so a push or a pop shows in getRunningScene() only
    // after frames have run.
    h.frames(2);
    EXPECT_NE(h.director->getRunningScene(), battle);
    // Takes the place of the help screen's own way back.
    h.director->popScene();
    h.frames(2);
    EXPECT_EQ(h.director->getRunningScene(), battle);
    EXPECT_EQ(h.layer->getGameState(), kGameStatePaused);
    EXPECT_EQ(box->getParent(), hud);
    EXPECT_TRUE(hud->isPauseBoxOpen());
    // Coming back puts the chosen speed back, box or not.
    EXPECT_FLOAT_EQ(timeScale(), 1.5f);
    // A help book that cannot be made pushes nothing.
    helpWorks = false;
    hud->pauseBoxEvent(box, PauseBox::kEventHelp);
    h.frames(2);
    EXPECT_EQ(h.director->getRunningScene(), battle);
}

TEST_F(HudTest, RestartAndHomeEndTheBattleAndLeaveThroughAOneSecondFade) {
    const struct {
        int event;
        engine::Color3B colour;
        bool toCity;
    } table[] = {{PauseBox::kEventRestart, engine::Color3B::BLACK, false},
                 {PauseBox::kEventHome, engine::Color3B::WHITE, true}};
    for (const auto& row : table) {
        // Each event ends its battle, so every row gets a harness of its own and the fixture's h
        // is never started here. The scene hooks are shared, so the city requests still arrive in
        // cities.
        BattleHarness fresh(BattleHarness::withRealParts());
        fresh.useSmallBattle();
        ASSERT_NE(fresh.start(), nullptr);
        ASSERT_TRUE(fresh.runToBattle());
        GameHudLayer* shown = fresh.realHud();
        fresh.tapNode(shown->getBackItem());
        shown->pauseBoxEvent(shown->getPauseBox(), row.event);
        EXPECT_EQ(fresh.layer->getGameState(), kGameStateOver) << row.event;
        CusTransitionFade* cover = nullptr;
        for (engine::Node* child : fresh.director->getRunningScene()->getChildren())
            if (auto* f = dynamic_cast<CusTransitionFade*>(child)) cover = f;
        ASSERT_NE(cover, nullptr);
        fresh.frames(2);
        ASSERT_NE(cover->getCoverLayer(), nullptr);
        EXPECT_EQ(cover->getCoverLayer()->getColor(), row.colour);
        // 52 frames after the press, about 0.87 s, the fade is still covering the screen; the 15
        // frames that follow take it to 67, past the full second, and by then the home row has
        // asked for its city.
        fresh.frames(50);
        EXPECT_TRUE(cities.empty());
        fresh.frames(15);
        EXPECT_EQ(cities.size(), row.toCity ? 1u : 0u);
        if (row.toCity) {
            EXPECT_EQ(cities[0].city, 0);
            EXPECT_EQ(cities[0].interstitial, 1);
            EXPECT_EQ(cities[0].opening, BattleNeighbours::kCityPlain);
        }
        cities.clear();
    }
}

TEST_F(HudTest, CallButtonsPayTheRoundedUpShareOfTheirTimerAndTheFirstWavesPayNothing) {
    // The bonus is the reward times the percentage left, rounded up: 100 x 36.4 / 100 = 36.4 gives
    // 37, and 99.01 gives 100. An empty timer pays 0.
    EXPECT_EQ(GameHudLayer::callBonus(100, 36.4f), 37);
    EXPECT_EQ(GameHudLayer::callBonus(100, 0.0f), 0);
    EXPECT_EQ(GameHudLayer::callBonus(100, 99.01f), 100);
    start();
    // The count-down offered the first wave on its two routes, without a reward.
    ASSERT_EQ(callButtons().size(), 2u);
    int gold = h.layer->getGold();
    // Both buttons offer the same wave on different routes, so tapping either one takes both away
    // and starts wave 0 once.
    h.tapNode(callButtons()[1]);
    EXPECT_EQ(h.layer->getGold(), gold);
    EXPECT_TRUE(callButtons().empty());
    EXPECT_FALSE(hud->areCallButtonsShown());
    EXPECT_EQ(h.layer->getWaveIndex(), 0);

    // Makes the next offer by hand, 25 seconds with a reward, instead of waiting for the battle to
    // do it.
    hud->showAddWaveBtn(25, true);
    ASSERT_EQ(callButtons().size(), 1u);
    auto* timer =
        dynamic_cast<engine::ProgressTimer*>(callButtons()[0]->getChildByName(GameHudLayer::kCallTimerName));
    ASSERT_NE(timer, nullptr);
    h.frames(1);
    // The running action would go on changing the percentage. Stopped and set to 36.4, the timer
    // must pay the same 37 as the first callBonus() check.
    timer->stopAllActions();
    timer->setPercentage(36.4f);
    gold = h.layer->getGold();
    h.tapNode(callButtons()[0]);
    EXPECT_EQ(h.layer->getGold(), gold + 37);
    EXPECT_EQ(h.layer->getWaveIndex(), 1);
}

TEST_F(HudTest, ACallButtonThatRunsOutStartsTheWaveOnce) {
    start();
    ASSERT_EQ(callButtons().size(), 2u);
    // After 14 seconds the index is still -1, no wave called; 90 more frames make it 15.5 seconds,
    // and by then the timers have run out.
    h.frames(14 * 60);
    EXPECT_EQ(h.layer->getWaveIndex(), -1);
    h.frames(90);
    EXPECT_EQ(h.layer->getWaveIndex(), 0);
    // Only the next wave's offer is left: one route, 25 s, with a reward.
    ASSERT_EQ(callButtons().size(), 1u);
    // Two buttons ran out together and each could have called a wave. Two further seconds, far
    // short of the new offer's 25, would show a second start as index 1.
    h.frames(120);
    EXPECT_EQ(h.layer->getWaveIndex(), 0);
}

TEST_F(HudTest, WarningsStackOneRowPerKindAndOneHornBlowsByTheDrawsLowBit) {
    start();
    // Type 14 brings the flying warning, type 7 one of another kind, and 0 and 1 none. An even
    // draw picks horn1 and an odd one horn2: 2 gives horn1, 3 and 1 give horn2.
    const struct {
        const char* enemies;
        int rows;
        uint32_t draw;
        const char* horn;
    } table[] = {
        {"0,1", 0, 0, nullptr}, {"0,14", 1, 2, "horn1"}, {"7,0", 1, 3, "horn2"}, {"7,14", 2, 1, "horn2"}};
    for (const auto& row : table) {
        // Clears what the previous row left behind, as its warnings would still be standing and
        // would be counted again.
        hud->getWarningColumn()->removeAllChildren();
        Wave* wave = Wave::create();
        wave->setEnemyTypes(row.enemies);
        // Fixes the next random number, which makes the choice of horn predictable.
        engine::RandomSource::getInstance()->setScriptedSequence({row.draw});
        const int horn1 = effects("horn1"), horn2 = effects("horn2");
        hud->showEnemyWarning(wave);
        // Refers to the column's live child list, not to a copy. It can be read again after the 30
        // frames below because half a second is far less than the time a warning stays.
        const auto& warnings = hud->getWarningColumn()->getChildren();
        EXPECT_EQ(static_cast<int>(warnings.size()), row.rows) << row.enemies;
        // Two warnings at once still blow a single horn, and a wave without a warning blows none.
        EXPECT_EQ(effects("horn1") - horn1 + effects("horn2") - horn2, row.rows ? 1 : 0) << row.enemies;
        if (row.horn) {
            EXPECT_EQ(effects(row.horn), (row.horn == std::string("horn1") ? horn1 : horn2) + 1);
        }
        if (warnings.size() == 2) {
            EXPECT_GT(warnings[1]->getPositionY(), warnings[0]->getPositionY());
        }
        // Each slides in to the column's left edge and leaves after five seconds.
        h.frames(30);
        for (engine::Node* w : warnings)
            EXPECT_FLOAT_EQ(w->getPositionX(), 0);
    }
    h.frames(6 * 60);
    EXPECT_TRUE(hud->getWarningColumn()->getChildren().empty());

    // A missing icon leaves an empty picture; the text still shows.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("hud_enemy_fly_flag.png");
    Wave* flying = Wave::create();
    flying->setEnemyTypes("14");
    hud->showEnemyWarning(flying);
    ASSERT_EQ(hud->getWarningColumn()->getChildren().size(), 1u);
    engine::Label* text = nullptr;
    for (engine::Node* child : hud->getWarningColumn()->getChildren()[0]->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(child)) text = l;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), Config::localString("flying enemy approaching"));
}

TEST_F(HudTest, TheControlSlidesThePanelsAQuarterOfTheHeightAwayAndBack) {
    start();
    const float d = 160; // int(640 x 0.25)
    engine::Node* counters = hud->getChildByTag(GameHudLayer::kTagCounters);
    engine::Node* buttons = hud->getChildByTag(GameHudLayer::kTagButtons);
    engine::Node* skills = hud->getChildByTag(GameHudLayer::kTagSkillButtons);
    // The home positions are noted before the slide, since the panels are checked by their
    // distance from them.
    const engine::Vec2 menuHome = hud->getHeroMenu()->getPosition();
    const engine::Vec2 skillHome = hud->getPlayerSkill()->getHomePosition();
    h.tapNode(hud->getControlItem());
    EXPECT_FALSE(hud->getButtonMenu()->isEnabled());
    h.frames(40);
    // Each panel leaves towards its own side: the counters up, the buttons down, the skill buttons
    // and the hero menu to the right, the player skill to the left.
    EXPECT_EQ(counters->getPosition(), engine::Vec2(0, d));
    EXPECT_EQ(buttons->getPosition(), engine::Vec2(0, -d));
    EXPECT_EQ(skills->getPosition(), engine::Vec2(d, 0));
    EXPECT_EQ(hud->getHeroMenu()->getPosition(), menuHome + engine::Vec2(d, 0));
    EXPECT_EQ(hud->getPlayerSkill()->getHomePosition(), skillHome - engine::Vec2(d, 0));
    EXPECT_FLOAT_EQ(hud->getControlItem()->getRotation(), 180);
    hud->hudBtnPressed(hud->getSpeedToggle()); // the items still answer when called, not when tapped
    // Read after the direct call, which has just moved the speed on by one step; the tap that
    // follows must leave this value as it is.
    const float speed = hud->getSpeed();
    h.tapNode(hud->getSpeedToggle());
    EXPECT_FLOAT_EQ(hud->getSpeed(), speed);

    // The control item still takes taps while the button menu is disabled; otherwise the panels
    // could not be brought back.
    h.tapNode(hud->getControlItem());
    EXPECT_TRUE(hud->getButtonMenu()->isEnabled());
    h.frames(40);
    EXPECT_EQ(counters->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(hud->getHeroMenu()->getPosition(), menuHome);
    EXPECT_EQ(hud->getPlayerSkill()->getHomePosition(), skillHome);
}

TEST_F(HudTest, PausedTheSkillButtonIsOffAndFrozenThePlayerSkillStopsAndPortraitsKeepCooling) {
    // Line-up, selection, level and map have to be in place before h.start(), so this test sets up
    // its battle itself instead of using start().
    h.lineUp({4, 11});
    h.select(1, 0, 1);
    h.writeLevel(battletest::smallLevel());
    h.writeMap(battletest::smallMap());
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    hud = h.realHud();
    const auto& items = hud->getHeroMenu()->getItems();
    ASSERT_EQ(items.size(), 3u);
    ASSERT_EQ(hud->getSkillButtons()->count(), 2);
    h.hero()->skillCD = 12;
    // Changing to the second portrait's hero also leaves items[0] with a cool-down running, which
    // the pause check below relies on.
    h.tapNode(items[1]);
    const int second = items[1]->getType();
    ASSERT_EQ(h.hero()->getType(), second);
    SkillButton* skill = hud->getCurSkillBtn();
    EXPECT_EQ(skill->getHeroType(), second);
    EXPECT_TRUE(skill->isVisible());
    EXPECT_FLOAT_EQ(skill->getCoolDown(), h.hero()->getSkillCD());
    // Just the button of the hero in play may be seen; the buttons of the others stay hidden.
    for (engine::Ref* r : *hud->getSkillButtons()) {
        if (r == skill) continue;
        EXPECT_FALSE(static_cast<SkillButton*>(r)->isVisible());
    }

    // The tap reaches the hero as an order and sets the button's mask running, so there is
    // something to freeze.
    h.tapNode(skill);
    EXPECT_EQ(h.hero()->orders.back(), "skill");
    h.frames(1);
    hud->pauseGame();
    // These readings are taken after the pause, so that a difference after the next 120 frames can
    // only have arisen during it.
    const float mask = skill->getMask()->getPercentage();
    const float charge = hud->getPlayerSkill()->getCurTime();
    const float cooling = items[0]->getCoolTime();
    h.frames(120);
    EXPECT_FALSE(skill->getMenu()->isEnabled());
    EXPECT_FLOAT_EQ(skill->getMask()->getPercentage(), mask);
    EXPECT_FLOAT_EQ(hud->getPlayerSkill()->getCurTime(), charge);
    // Two seconds go by in the pause and the portrait must lose more than 1.5 of them, which
    // leaves half a second of tolerance.
    EXPECT_LT(items[0]->getCoolTime(), cooling - 1.5f);
    hud->resumeGame();
    h.frames(60);
    // The mask moves again after the resume, so it stood still because of the pause and not
    // because it had already run out.
    EXPECT_LT(skill->getMask()->getPercentage(), mask);
}

TEST_F(HudTest, AnAlertShownWhileTheOldOneLeavesIsTheOneTheNextHideRemoves) {
    start();
    // Counts the labels instead of looking for one, because an alert that is leaving and its
    // successor can both be children of the HUD.
    auto alerts = [this](const std::string& text) {
        int n = 0;
        for (engine::Node* child : hud->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(child)) n += l->getString() == text;
        return n;
    };
    hud->showHeroSkillAlert("pick a place");
    h.frames(40);
    hud->hideHeroSkillAlert();
    // No frame runs between these three calls, so the first alert is still leaving when the second
    // is shown. If the HUD went on remembering the first, the last hide would go to it and the
    // second would stay on the screen.
    hud->showHeroSkillAlert("pick an enemy");
    hud->hideHeroSkillAlert();
    h.frames(12);
    EXPECT_EQ(alerts("pick a place"), 0);
    EXPECT_EQ(alerts("pick an enemy"), 0);
}

TEST_F(HudTest, ALostBattleGreysOutPausedOverItsEndAndThenShowsTheFailureBox) {
    start();
    // Takes exactly the points that are left, which brings the castle to 0.
    h.layer->reduceHp(h.layer->getCastleHp());
    h.frames(1);
    EXPECT_TRUE(h.layer->gameIsStop());
    // A lost battle reads as paused, with the end kept as the previous state, so code that wants
    // to know whether it is over has to ask gameIsStop() or look at the previous state.
    EXPECT_EQ(h.layer->getGameState(), kGameStatePaused);
    EXPECT_EQ(h.layer->getPreviousGameState(), kGameStateOver);
    EXPECT_FALSE(hud->getButtonMenu()->isEnabled());
    auto failBox = [this] {
        for (engine::Node* child : hud->getChildren())
            if (dynamic_cast<FailLayer*>(child)) return true;
        return false;
    };
    // After 61 frames the box is not there yet, after 81 it is, so it comes between about 1.0 and
    // 1.35 seconds. The wait runs on although the battle is paused.
    h.frames(60);
    EXPECT_FALSE(failBox());
    h.frames(20);
    EXPECT_TRUE(failBox());
}

TEST_F(HudTest, DrumTapsBecomeTwoHundredPointsEachForEveryEnemy) {
    start();
    FakeEnemy* a = addEnemy(engine::Vec2(900, 400));
    FakeEnemy* b = addEnemy(engine::Vec2(600, 400));
    a->hp = a->maxHp = 5000;
    b->hp = b->maxHp = 5000;
    // A defence far above the damage: the equal result for both enemies shows that the skill takes
    // no account of it.
    b->defence = 10000;
    // Reports four drum taps directly, without playing the skill: 4 x 200 = 800, and 5000 - 800 =
    // 4200.
    hud->gameSkillEnd(nullptr, 4);
    EXPECT_FLOAT_EQ(a->hp, 4200);
    EXPECT_FLOAT_EQ(b->hp, 4200);
    EXPECT_EQ(h.layer->getGameState(), kGameStateRunning);
}

} // namespace
