// The player skill over a running battle: where meteors fall from and how far, the drum's five
// real seconds at any game speed, the damage of the beats whatever the enemies' defence, and the
// touches it keeps from the battle and the HUD below.
#include <gtest/gtest.h>

#include "RunningBattleTest.h"
#include "battle/hud/GameLayerSkill.h"
#include "battle/hud/PlayerSKill.h"
#include "battle/hud/QiaoGu.h"
#include "ui/MenuItem.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeEnemy;

TEST(MeteorPlacement, ColumnsStayInsideTheMiddleEightyPercentAndFallsAreNeverShort) {
    // A draw between 0.1 and 0.9 passes unchanged and others are held to the nearer limit: 0.05
    // gives 0.1 and 0.95 gives 0.9.
    const struct {
        float draw, column;
    } columns[] = {{0.05f, 0.1f}, {0.1f, 0.1f}, {0.5f, 0.5f}, {0.9f, 0.9f}, {0.95f, 0.9f}};
    for (const auto& row : columns)
        EXPECT_FLOAT_EQ(GameLayerSkill::meteorColumn(row.draw), row.column) << row.draw;
    // A first draw under 0.2 is replaced by a second one, and that is raised to 0.2 if it is too
    // small as well: 0.1 then 0.1 gives 0.2, 0.1 then 0.6 gives 0.6. Exactly 0.2 is kept.
    const struct {
        float first, second, fall;
        bool redrawn;
    } falls[] = {{0.1f, 0.1f, 0.2f, true},
                 {0.1f, 0.6f, 0.6f, true},
                 {0.2f, 0.9f, 0.2f, false},
                 {0.7f, 0.1f, 0.7f, false}};
    for (const auto& row : falls) {
        // Set by the callback, which shows that the second draw is made only when the first was
        // too short.
        bool redrawn = false;
        const float fall = GameLayerSkill::meteorFall(row.first, [&] {
            redrawn = true;
            return row.second;
        });
        EXPECT_FLOAT_EQ(fall, row.fall) << row.first;
        EXPECT_EQ(redrawn, row.redrawn) << row.first;
    }
}

class PlayerSkillTest : public RunningBattleTest {
  protected:
    PlayerSkillTest() : RunningBattleTest(BattleHarness::withRealParts()) {}
    GameLayerSkill* skillLayer() const {
        for (engine::Node* child : h.realHud()->getChildren())
            if (auto* s = dynamic_cast<GameLayerSkill*>(child)) return s;
        return nullptr;
    }
};

TEST_F(PlayerSkillTest, BeatsHitEveryEnemyForTwoHundredWhateverItsDefenceAndTheDrumLastsFiveRealSeconds) {
    // The first row plays no beat and must do no damage; the second drums at another speed, to
    // tell real seconds from game seconds.
    const struct {
        float speed;
        int beats;
    } table[] = {{1.0f, 0}, {1.5f, 12}};
    for (const auto& row : table) {
        // Each row runs a battle of its own, so speed, charge and damage records start afresh.
        BattleHarness run(BattleHarness::withRealParts());
        run.useSmallBattle();
        ASSERT_NE(run.start(), nullptr);
        ASSERT_TRUE(run.runToBattle());
        GameHudLayer* hud = run.realHud();
        std::vector<FakeEnemy*> enemies;
        for (float x : {500.0f, 900.0f}) {
            FakeEnemy* e = FakeEnemy::create(0, false);
            // Twelve beats of 200 take 2400 of the 5000, so the enemies live to be checked. The
            // defence is far above the 200 of a beat, and a beat reduced by it would show.
            e->hp = e->maxHp = 5000;
            e->defence = 10000;
            e->setPosition(x, 400);
            run.layer->getTiledMap()->addChild(e);
            run.layer->getEnemys()->addObject(e);
            enemies.push_back(e);
        }
        // The speed in the table must be one the toggle steps through, or this loop does not end.
        while (hud->getSpeed() != row.speed)
            run.tapNode(hud->getSpeedToggle());
        PlayerSKill* button = hud->getPlayerSkill();
        // Fills the charge at once instead of waiting for it; the button takes notice in the next
        // frame.
        button->setCurTime(button->getCoolDown());
        run.frames(1);
        ASSERT_TRUE(button->isEnable());
        run.tapScreen(button->getHomePosition());
        EXPECT_EQ(run.layer->getGameState(), kGameStatePlayerSkill);
        GameLayerSkill* skill = nullptr;
        for (engine::Node* child : hud->getChildren())
            if (auto* s = dynamic_cast<GameLayerSkill*>(child)) skill = s;
        ASSERT_NE(skill, nullptr);
        // Touches below are swallowed: the speed toggle does not answer.
        run.tapNode(hud->getSpeedToggle());
        EXPECT_FLOAT_EQ(hud->getSpeed(), row.speed);

        // The deity's sweep (1.6 game seconds), then the drum.
        for (int i = 0; i < 300 && !skill->getDrum(); ++i)
            run.frames(1);
        ASSERT_NE(skill->getDrum(), nullptr);
        // The duration counts game time: at speed 1.5 it is 7.5 game seconds, which pass in 5 real
        // ones.
        EXPECT_FLOAT_EQ(skill->getSkillDuration(), 5.0f * row.speed);
        EXPECT_TRUE(button->isReverseMode());
        for (int i = 0; i < row.beats; ++i)
            run.tapNode(skill->getDrum()->getButton());
        // Counts frames of 1/60 s until the drum is gone. The limit of 600 keeps a drum that stays
        // from hanging the test, and the tolerance of 0.1 s is six frames.
        int drumFrames = 0;
        while (skill->getDrum() && drumFrames < 600) {
            run.frames(1);
            ++drumFrames;
        }
        EXPECT_NEAR(drumFrames / 60.0f, 5.0f, 0.1f) << "real seconds of drumming at " << row.speed;
        EXPECT_EQ(skill->getTaps(), row.beats);
        for (int i = 0; i < 600 && run.layer->getGameState() != kGameStateRunning; ++i)
            run.frames(1);
        EXPECT_EQ(run.layer->getGameState(), kGameStateRunning);
        for (FakeEnemy* e : enemies)
            EXPECT_FLOAT_EQ(e->hp, 5000.0f - 200.0f * row.beats) << row.beats;
        // The skill's damage is recorded under -2, summed over both enemies: 2 x 200 x 12 = 4800.
        // Without beats the entry may be missing, which counts as 0.
        EXPECT_EQ(run.layer->getDamageRecords().count(-2) ? run.layer->getDamageRecords().at(-2) : 0,
                  2 * 200 * row.beats);
        // The button charges again from nothing; the layer has gone.
        EXPECT_FALSE(button->isEnable());
        EXPECT_FALSE(button->isReverseMode());
        // One second of charging from zero must bring the button past 0.5.
        run.frames(60);
        EXPECT_GT(button->getCurTime(), 0.5f);
        bool left = true;
        for (engine::Node* child : hud->getChildren())
            left = left && !dynamic_cast<GameLayerSkill*>(child);
        EXPECT_TRUE(left);
    }
}

} // namespace
