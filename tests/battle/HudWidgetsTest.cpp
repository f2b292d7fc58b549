// The HUD's small widgets on a plain scene with the content pack: the counter plate, the
// equipment record, the hero portraits and their menu, the skill button and the player-skill
// button (charging, readiness at any game speed, the count-down mode, taps while not ready).
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "battle/hud/EquipProp.h"
#include "battle/hud/HeroItem.h"
#include "battle/hud/HeroSelectMenu.h"
#include "battle/hud/PlayerSKill.h"
#include "battle/hud/SkillButton.h"
#include "battle/hud/SpriteWithText.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/UIText.h"

namespace {

using battletest::BattleHarness;

// Builds one HUD widget at a time on an otherwise empty scene and drives it with simulated frames
// and taps. The fixture loads the asset groups and starts the scene before a test creates its
// widget, and the test then alternates taps with stretches of time and reads the widget's state
// back. Callbacks only append to a list or raise a counter, so a tap that should be refused shows
// up as an unchanged record. Time advances only when frames are run, which makes the cooling
// checks repeatable. The player-skill tests extend the fixture with a button factory and a press
// counter.
class HudWidgetTest : public ::testing::Test {
  protected:
    HudWidgetTest() {
        for (int group : {17, 28, 29})
            QXAssetsManager::loadAssets(group);
        scene = engine::Scene::create();
        h.director->runWithScene(scene);
        h.director->tick(0);
    }
    // Turns a time span into whole frames of dt seconds. Adding 0.5 rounds to the nearest count,
    // so 1.2 s at 0.1 s gives 12 frames even if the float division lands just under 12. The time
    // scale set by setSpeed comes on top of this, so these are real seconds, not game seconds.
    void seconds(float s, float dt = 0.1f) { h.frames(static_cast<int>(s / dt + 0.5f), dt); }
    void setSpeed(float scale) { h.director->getScheduler()->setTimeScale(scale); }

    // As a member it is complete before the fixture's constructor body runs, and that body already
    // needs its director.
    BattleHarness h;
    engine::Scene* scene = nullptr;
};

TEST_F(HudWidgetTest, CounterPlateSwapsTheLayoutsIconForANewOneAtItsOrigin) {
    SpriteWithText* counter = SpriteWithText::csbCreate();
    ASSERT_NE(counter, nullptr);
    auto* bg = dynamic_cast<engine::Sprite*>(counter->findChildByNameRecursive("bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getSpriteFrameName(), "hud_bg.png");
    engine::Sprite* layoutIcon = counter->getFlag();
    ASSERT_NE(layoutIcon, nullptr);
    ASSERT_NE(counter->getText(), nullptr);

    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("hud_wave.png");
    // Placed off the origin on purpose: the zero position checked below then proves that setFlag
    // moved the icon.
    icon->setPosition(40, 40);
    counter->setFlag(icon);
    EXPECT_EQ(layoutIcon->getParent(), nullptr);
    EXPECT_EQ(icon->getParent(), counter);
    EXPECT_EQ(icon->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(icon->getAnchorPoint(), engine::Vec2::ZERO);
    counter->updateText("3/7");
    EXPECT_EQ(counter->getText()->getString(), "3/7");

    // Passing null is the way to clear the plate: the old icon is detached and no flag remains.
    counter->setFlag(nullptr);
    EXPECT_EQ(icon->getParent(), nullptr);
    EXPECT_EQ(counter->getFlag(), nullptr);
}

TEST_F(HudWidgetTest, EquipmentRecordReadsOnlyTheKeysThatArePresent) {
    // The first row has each key, the second an empty owner, the third nothing at all. Numbers
    // that are absent read as 0, while the owner reads as -1 both when absent and when empty. The
    // level loses its fraction: "3.9" gives 3.
    const struct {
        std::vector<std::pair<std::string, std::string>> keys;
        float attack, speed, move, crit, level;
        int owner;
    } table[] = {
        {{{"attack", "12.5"},
          {"attackspeed", "0.3"},
          {"movespeed", "40"},
          {"crip", "0.1"},
          {"lv", "3.9"},
          {"owner", "7"}},
         12.5f,
         0.3f,
         40,
         0.1f,
         3,
         7},
        {{{"attack", "5"}, {"owner", ""}}, 5, 0, 0, 0, 0, -1},
        {{}, 0, 0, 0, 0, 0, -1},
    };
    for (const auto& row : table) {
        engine::Dictionary* dic = engine::Dictionary::create();
        for (const auto& [k, v] : row.keys)
            dic->setObject(engine::String::create(v), k);
        const EquipProp prop(dic);
        EXPECT_FLOAT_EQ(prop.attack(), row.attack);
        EXPECT_FLOAT_EQ(prop.attackSpeed(), row.speed);
        EXPECT_FLOAT_EQ(prop.moveSpeed(), row.move);
        EXPECT_FLOAT_EQ(prop.crip(), row.crit);
        EXPECT_FLOAT_EQ(prop.level(), row.level);
        EXPECT_EQ(prop.owner(), row.owner);
    }
}

TEST_F(HudWidgetTest, ChoosingAPortraitHandsOverAndCoolsEveryPortraitForTenSeconds) {
    // The -1 makes an empty slot. It still takes a place in the list, so three items are expected,
    // and the first hero starts out selected.
    HeroSelectMenu* menu = HeroSelectMenu::createWithHeros({25, 4, -1});
    ASSERT_NE(menu, nullptr);
    menu->setPosition(480, 320);
    scene->addChild(menu);
    std::vector<int> chosen;
    menu->setCallback([&](int type) { chosen.push_back(type); });
    const auto& items = menu->getItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(menu->getSelectedItem(), items[0]);
    EXPECT_EQ(menu->getRing()->getPosition(), items[0]->getPosition());
    // Stacked from the top, 15 px apart.
    EXPECT_NEAR(items[0]->getPositionY() - items[1]->getPositionY(), items[0]->getContentSize().height + 15,
                0.01f);

    // This tap must neither call back nor start the cooling. If it did start it, the tap on the
    // second portrait right after would be refused and the list would not hold 4.
    h.tapNode(items[0]); // the hero already under command
    h.tapNode(items[1]);
    EXPECT_EQ(chosen, std::vector<int>{4});
    EXPECT_EQ(menu->getSelectedItem(), items[1]);
    EXPECT_EQ(menu->getRing()->getPosition(), items[1]->getPosition());
    for (HeroItem* item : items)
        EXPECT_FLOAT_EQ(item->getMask()->getPercentage(), 100) << item->getType();

    // Halfway through the ten seconds, so the next tap comes too early. The tolerance of 0.2
    // leaves room for the frames spent on taps.
    seconds(5);
    EXPECT_NEAR(items[0]->getCoolTime(), 5, 0.2f);
    h.tapNode(items[0]);
    menu->setInPause(true); // pause blocks touches but the cooling goes on
    // 5 s and 5.2 s add up to more than ten, so the portrait is enabled again by now. The tap that
    // follows can therefore be refused only because of the pause.
    seconds(5.2f);
    h.tapNode(items[0]);
    EXPECT_EQ(chosen, std::vector<int>{4});
    EXPECT_TRUE(items[0]->isEnable());
    menu->setInPause(false);
    // Tapped before the real hero so that a wrongly accepted tap would show twice: as -1 in the
    // list, and as a new cooling that blocks the next tap.
    h.tapNode(items[2]); // the empty slot never calls
    h.tapNode(items[0]);
    EXPECT_EQ(chosen, (std::vector<int>{4, 25}));
}

TEST_F(HudWidgetTest, SkillButtonCoolsOverItsCoolDownAndIgnoresTapsWhileMaskedDisabledOrPaused) {
    int shots = 0;
    SkillButton* button = SkillButton::create(engine::Sprite::createWithSpriteFrameName("skill_4.png"),
                                              engine::Sprite::createWithSpriteFrameName("skillMask.png"),
                                              8.0f, [&](SkillButton*) { ++shots; });
    ASSERT_NE(button, nullptr);
    button->setPosition(480, 320);
    scene->addChild(button);
    h.tapNode(button);
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(button->getMask()->isVisible());
    // 4 s of the 8 s cool-down leave the mask at half. The tolerance of 2 points is worth 0.16 s,
    // enough for the frames of the tap.
    seconds(4);
    EXPECT_NEAR(button->getMask()->getPercentage(), 50, 2);
    h.tapNode(button);
    EXPECT_EQ(shots, 1);

    // Unlike the portraits, this button stops cooling during a pause: the 3 s that follow must not
    // move the mask.
    button->inPause(true);
    const float frozen = button->getMask()->getPercentage();
    seconds(3);
    EXPECT_FLOAT_EQ(button->getMask()->getPercentage(), frozen);
    EXPECT_FALSE(button->getMenu()->isEnabled());
    button->inPause(false);
    // Only unpaused time counts: 4 s before the pause and 4.2 s after it make 8.2 s, just past the
    // 8 s needed.
    seconds(4.2f);
    EXPECT_FALSE(button->getMask()->isVisible());
    h.tapNode(button);
    EXPECT_EQ(shots, 2);

    // Disabling shows the full mask, as at the start of a cooling, although no shot was fired.
    button->setEnable(false);
    EXPECT_FLOAT_EQ(button->getMask()->getPercentage(), 100);
    h.tapNode(button);
    EXPECT_EQ(shots, 2);
    button->inPause(false); // a disabled button stays off when a pause ends
    EXPECT_FALSE(button->getMenu()->isEnabled());
}

class PlayerSkillButtonTest : public HudWidgetTest {
  protected:
    // The button reports to the fixture itself, so presses adds up over all buttons a test makes.
    PlayerSKill* make(float coolDown) {
        PlayerSKill* b = PlayerSKill::create();
        b->setCoolDown(coolDown);
        b->setPosition(200, 200);
        b->setTarget(this, &PlayerSkillButtonTest::pressed);
        scene->addChild(b);
        return b;
    }
    void pressed(PlayerSKill*) { ++presses; }
    int presses = 0;
};

TEST_F(PlayerSkillButtonTest, ChargesInThreeHundredSixtyGameSecondsAtAnyGameSpeed) {
    const struct { float speed, readyAfterRealSeconds; } table[] = {{1.0f, 360.0f}, {2.0f, 180.0f}};
    for (const auto& row : table) {
        PlayerSKill* b = make(360);
        setSpeed(row.speed);
        // The two checks bracket the moment of readiness. At speed 1 they fall at 359 s and 360.2
        // s, and at speed 2 the 179 s and 180.2 s of real time are 358 s and 360.4 s of game time.
        seconds(row.readyAfterRealSeconds - 1);
        EXPECT_FALSE(b->isEnable()) << row.speed;
        EXPECT_TRUE(b->getPointer()->isVisible());
        seconds(1.2f);
        EXPECT_TRUE(b->isEnable()) << row.speed;
        // The next row puts its button at the same spot, so the old one has to leave the scene
        // first.
        b->removeFromParent();
    }
}

TEST_F(PlayerSkillButtonTest, ATapWhileChargingOrPausedOnlyWobblesAndAReadyOneCallsItsTarget) {
    PlayerSKill* b = make(2);
    h.tapNode(b);
    EXPECT_EQ(presses, 0);
    EXPECT_GT(b->getNumberOfRunningActions(), 0u); // the wobble
    seconds(3);
    ASSERT_TRUE(b->isEnable());
    // Ready: it jitters within 5 px of its home position.
    EXPECT_LE(b->getPosition().distance(b->getHomePosition()), 7.1f);
    b->setInPause(true);
    // The ready button is moving, so the tap goes to its fixed home position and not to wherever
    // the node is in this frame.
    h.tapScreen(b->getHomePosition());
    EXPECT_EQ(presses, 0);
    b->setInPause(false);
    h.tapScreen(b->getHomePosition());
    EXPECT_EQ(presses, 1);
    // Cooling has to undo the jitter as well as the charge: the button returns exactly home and
    // its time starts again at 0.
    b->intoCooling();
    EXPECT_FALSE(b->isEnable());
    EXPECT_EQ(b->getPosition(), b->getHomePosition());
    EXPECT_FLOAT_EQ(b->getCurTime(), 0);
}

TEST_F(PlayerSkillButtonTest, FillAndPointerFollowTheTimeForwardsOrInReverse) {
    PlayerSKill* b = make(100);
    // Without its update the button's time changes only through setCurTime, so each row tests one
    // exact moment.
    b->unscheduleUpdate();
    // The charge time is 100, so the time reads directly as a percentage, capped at 100 (150 gives
    // 100) and subtracted from 100 in reverse (25 gives 75). The rotation is 90 degrees plus 3.6
    // per point: 25 gives 180, 75 gives 360 and 100 gives 450. The pointer shows only between the
    // two ends and is hidden at 0 and at 100.
    const struct {
        float time;
        bool reverse;
        float percentage, rotation;
        bool pointer;
    } table[] = {
        {0, false, 0, 90, false},      {25, false, 25, 180, true}, {100, false, 100, 450, false},
        {150, false, 100, 450, false}, {25, true, 75, 360, true},  {100, true, 0, 90, false},
    };
    for (const auto& row : table) {
        b->setReverseMode(row.reverse);
        b->setCurTime(row.time);
        b->updateTimerSet();
        EXPECT_FLOAT_EQ(b->getProgress()->getPercentage(), row.percentage) << row.time << " " << row.reverse;
        EXPECT_FLOAT_EQ(b->getPointer()->getRotation(), row.rotation) << row.time;
        EXPECT_EQ(b->getPointer()->isVisible(), row.pointer) << row.time;
    }
    // The last row left the time at 100, so the zero below comes from this reset.
    b->resetWithReverseMode(true);
    EXPECT_TRUE(b->isReverseMode());
    EXPECT_FLOAT_EQ(b->getCurTime(), 0);
}

} // namespace
