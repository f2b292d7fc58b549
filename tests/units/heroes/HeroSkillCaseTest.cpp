// The hero skills of all 26 types as one table: each row places a hero at skill level L facing a
// direction among enemies, fires its skill (with taps where the skill asks for them), lets the
// battle run, and compares each enemy's lost hit points and the source's damage record with the
// number of hits times the skill's value, then the control state after, the cool-down and what
// the row checks besides (statuses, what the skill summoned, map effects, looped sounds, gold).
//
// Every draw of the random source is the row's value r, so a hero's hit lands at exactly
// (1.1 - 0.1 r) times its value; hit points are set so that nobody dies unless a row wants it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "HeroFixture.h"
#include "render/Sprite.h"
#include "scene/Layer.h"
#include "units/Baffle.h"
#include "units/Bullet.h"
#include "units/EnemyStatus.h"
#include "units/SqBullet.h"
#include "units/YqBullet.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/Hero_13.h"
#include "units/heroes/Hero_19.h"
#include "units/heroes/Hero_21.h"
#include "units/heroes/Hero_24.h"
#include "units/heroes/Skill_ch.h"
#include "units/heroes/SongJ_Light.h"
#include "units/heroes/ZQSkill.h"

namespace {

using herotest::HeroTest;

// Foe offsets and taps are relative to this point. Its y of 600 is also the line roadRoute() uses,
// so the hero stands on the walkers' path.
const engine::Vec2 kHero(500, 600);
// The values go straight into HeroSkillGeometry::directionDegrees(), so they have to match the
// numbering used there. A row with -1 leaves the hero's direction as it was created.
constexpr int kUp = 0, kDown = 1, kLeft = 2, kRight = 3;

// dx and dy are offsets from kHero, not map positions. Rows fill the fields by position, so a row
// that sets boss has to spell out hp as well.
struct Foe {
    int kind;
    float dx, dy;
    // Small enough for hit points to keep a thousandth of a point.
    float hp = 8000;
    // Applied before the row's hit points are set, so hp is the value that stands for a boss too.
    bool boss = false;
};

struct SkillRun;
using Check = std::function<void(SkillRun&)>;

// Rows are initialised by position, so a field added anywhere but at the end shifts the values of
// all rows below it. New optional fields belong after check.
struct SkillCase {
    const char* name;
    int type;
    int level;
    // A negative value means the direction doesn't matter to the row and isn't set.
    int facing;
    std::vector<Foe> foes;
    // Value of a hit before spread and defence (from the hero before its skill), and the hits
    // each foe takes.
    std::function<float(Hero*)> perHit;
    // Runs parallel to foes and needs an entry for each of them when perHit is set, because the
    // comparison indexes it by the foe's index. Rows with a null perHit leave it empty and make
    // their own comparisons.
    std::vector<int> hits;
    // Map offsets tapped after the skill started, 0.5 s apart.
    std::vector<engine::Vec2> taps;
    // Used only when check is null, as in the row of the storm window without a tap, which runs 11
    // s. Elsewhere the check advances the battle itself and this number has no effect.
    float seconds;
    // Compared once the whole run is over, so it has to fit the moment at which the check stops
    // and not the skill's start.
    int stateAfter = HeroControl::kStand;
    // Whether the hero may fight (otherwise its stand point is moved out of everyone's reach).
    bool fights = false;
    // Fixes both the spread and the outcome of chances: 0.6 gives hits of 1.04 times their value,
    // 0.4 gives 1.06 and 0.3 gives 1.07.
    double draw = 0.6;
    // Set-up before the skill, and what the row checks while or after the battle runs (it then
    // runs the battle itself).
    Check setup;
    // When set, it has to advance the battle far enough for the hits in the row to land, but not
    // so far that another one does, since the common comparison follows at once.
    Check check;
};

// What setup and check work on. damage and attack are read after setup but before the skill is
// fired, so a check can compare against the hero's unboosted values; within setup they are still
// 0.
struct SkillRun {
    HeroTest& t;
    Hero* hero;
    std::vector<Enemy*> foes;
    const SkillCase& row;
    float damage;
    float attack;
    float spread;

    // Enemies are kept by the map and the list while a row runs.
    float lost(int i) const { return HeroTest::lost(foes[static_cast<std::size_t>(i)]); }
    // Expected loss of foe i for one hit of the given value. With draw 0.6 and a defence of 100, a
    // value of 50 gives 50 * 1.04 * 100 / 200 = 26.
    float hitOf(float value, int i) const {
        return value * spread * 100.0f / (foes[static_cast<std::size_t>(i)]->getDefence() + 100.0f);
    }
    // Looks at direct children only, and the cast also accepts classes derived from T.
    template <class T> int countOn(engine::Node* parent) const {
        int n = 0;
        for (engine::Node* child : parent->getChildren())
            if (dynamic_cast<T*>(child)) ++n;
        return n;
    }
    // Compares whole lines and covers the log from its beginning, so a call made before the skill
    // counts as well.
    int logged(const std::string& call) const {
        int n = 0;
        for (const std::string& line : t.battle->log)
            if (line == call) ++n;
        return n;
    }
};

// Serves as perHit for rows whose hit is worth the plain damage.
float ofDamage(Hero* h) {
    return h->getDamage();
}

engine::Vec2 at(float dx, float dy) {
    return kHero + engine::Vec2(dx, dy);
}

// A route along the road's middle line from x0 to x1.
engine::Array* roadRoute(float x0, float x1) {
    return unittest::UnitEnvironment::route({{x0, 600}, {x1, 600}});
}

const SkillCase kCases[] = {
    {"bolt_left_pierces_its_line",
     0,
     10,
     kLeft,
     {{0, -200, 0}, {5, -600, 0}, {0, 200, 0}, {0, -300, 90}},
     [](Hero* h) { return 2.5f * h->getDamage(); },
     {1, 1, 0, 0},
     {},
     4.0f,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         // Stops with the bolt in mid-flight to see its direction, then runs on until it has left
         // the map. The foes at -200 and -600 lie on its line; the one behind the hero and the one
         // 90 points to the side must stay unhurt.
         r.t.seconds(1.5f);
         bool flying = false;
         for (engine::Node* n : r.t.map()->getChildren())
             if (auto* b = dynamic_cast<Bullet*>(n))
                 flying = b->getRotation() == 90 && b->getPositionX() < kHero.x && b->getThrough();
         EXPECT_TRUE(flying);
         r.t.seconds(2.5f);
         EXPECT_EQ(r.countOn<Bullet>(r.t.map()), 0);
     }},
    {"slam_slows_ground_enemies_within_180",
     1,
     10,
     kDown,
     {{0, 0, 60}, {2, 150, -40}, {0, 0, -230}, {14, 0, -40}},
     [](Hero* h) { return 3.0f * h->getDamage(); },
     {1, 1, 0, 0},
     {},
     1.5f,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         r.t.seconds(1.0f);
         EXPECT_NE(r.t.map()->getChildByTag(101), nullptr);
         r.t.seconds(0.5f);
         // The first foe is 60 points away and the second about 155, both within 180; the third at
         // 230 is outside. A slow of 0.7 leaves a speed of 1 - 0.7 = 0.3.
         const std::vector<EffectData>& slow = r.foes[0]->getStatus().entries(kEnemyStatusDizzySlow);
         ASSERT_EQ(slow.size(), 1u);
         EXPECT_NEAR(slow[0].value, 0.7f, 1e-5);
         EXPECT_GT(slow[0].time, 3.5f);
         EXPECT_NEAR(r.foes[0]->getSpeed(), 0.3f, 1e-5);
         // This foe is only 40 points away, but it is of the flying kind, so neither the slow nor
         // the hit applies to it.
         EXPECT_FLOAT_EQ(r.foes[3]->getSpeed(), 1.0f);
         r.t.seconds(5);
         EXPECT_FLOAT_EQ(r.foes[0]->getSpeed(), 1.0f);
     }},
    {"every_normal_hit_critical_while_on",
     2,
     0,
     -1,
     {{0, 30, 0}},
     nullptr,
     {},
     {},
     0,
     HeroControl::kFight,
     true,
     0.6,
     nullptr,
     [](SkillRun& r) {
         // Waits up to 120 frames, which is 2 s, for the loss to change and stops in that frame,
         // so the difference is exactly one hit.
         float before = r.lost(0);
         for (int i = 0; i < 120 && r.lost(0) == before; ++i)
             r.t.frames(1);
         EXPECT_NEAR(r.lost(0) - before, r.hitOf(2 * r.damage, 0), 1e-2);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 1);
         r.t.seconds(15);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 0);
         // The same measurement after the skill has ended has to give the plain damage again.
         before = r.lost(0);
         for (int i = 0; i < 120 && r.lost(0) == before; ++i)
             r.t.frames(1);
         EXPECT_NEAR(r.lost(0) - before, r.hitOf(r.damage, 0), 1e-2);
     }},
    {"speed_factor_one_and_a_half_while_on",
     3,
     0,
     -1,
     {},
     nullptr,
     {},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     [](SkillRun& r) { r.hero->heroModelForEdit().baseProperty.movespeed = 100; },
     [](SkillRun& r) {
         r.t.seconds(1.5f);
         EXPECT_FLOAT_EQ(r.hero->getSpeed(), 1.5f);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 1);
         // A walk of 3 s at the model's speed takes 2 s.
         r.hero->goToPoint(at(300, 0));
         // The setup gave the model a speed of 100, so 300 points at 1.5 times that take 300 / 150
         // = 2 s. The limit of 600 frames keeps a hero that never arrives from hanging the test,
         // and the tolerance is three frames.
         int f = 0;
         while (f < 600 && r.hero->getPosition() != at(300, 0)) {
             r.t.frames(1);
             ++f;
         }
         EXPECT_NEAR(f / 60.0f, 2.0f, 3.0f / 60.0f);
         r.t.seconds(13);
         EXPECT_FLOAT_EQ(r.hero->getSpeed(), 1.0f);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 0);
     }},
    {"fired_again_while_on_keeps_one_and_a_half",
     3,
     0,
     -1,
     {},
     nullptr,
     {},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         r.t.seconds(3);
         r.t.fireSkill(r.hero);
         r.t.seconds(40);
         EXPECT_FLOAT_EQ(r.hero->getSpeed(), 1.5f);
     }},
    {"five_coins_and_a_42_s_coin_rain_at_level_4",
     4,
     4,
     -1,
     {},
     nullptr,
     {},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         engine::Layer* layer = r.t.battle->layer;
         // Counted after firing but before a frame has run, so the five extra children are the
         // coins that appear in the next 0.9 s. Two seconds later they must have removed
         // themselves.
         const std::size_t before = layer->getChildrenCount();
         r.t.seconds(0.9f);
         EXPECT_EQ(layer->getChildrenCount(), before + 5);
         EXPECT_EQ(r.logged("sernEffectShow"), 1);
         EXPECT_FLOAT_EQ(r.t.battle->mapEffects[kMapEffectCoinRain].time, 42);
         EXPECT_FLOAT_EQ(r.t.battle->mapEffects[kMapEffectCoinRain].value, 0.7f);
         r.t.seconds(2);
         EXPECT_EQ(layer->getChildrenCount(), before);
     }},
    {"ten_seconds_of_tower_attack_with_the_knife",
     5,
     10,
     -1,
     {},
     nullptr,
     {},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         engine::Layer* layer = r.t.battle->layer;
         // Taken before a frame runs, so that both the appearance of the effects and their
         // complete removal can be measured against it.
         const std::size_t before = layer->getChildrenCount();
         r.t.seconds(0.7f);
         EXPECT_EQ(r.logged("hsnEffectShow"), 1);
         EXPECT_FLOAT_EQ(r.t.battle->mapEffects[kMapEffectTowerAttack].time, 10);
         EXPECT_FLOAT_EQ(r.t.battle->mapEffects[kMapEffectTowerAttack].value, 0.5f);
         // The knife and the blast burst over the battle.
         EXPECT_GE(layer->getChildrenCount(), before + 2);
         r.t.seconds(3);
         EXPECT_EQ(layer->getChildrenCount(), before);
     }},
    {"three_taps_three_lights_each_enemy_hit_once",
     6,
     10,
     -1,
     {{0, 100, 150}, {5, 250, 0}, {0, -100, 300}},
     [](Hero* h) { return 0.2f * h->getDamage(); },
     {1, 1, 0},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         // The taps are 6 frames apart. The first two foes are each 150 points from the first
         // light, while the third is 300 from the nearest one and stays unhurt.
         for (const engine::Vec2& tap : {at(100, 0), at(-100, 0), at(0, -300)}) {
             r.t.tapMap(tap);
             r.t.frames(6);
         }
         EXPECT_EQ(r.countOn<SongJ_Light>(r.t.map()), 3);
         // The third tap closed the window: a fourth is not the hero's.
         EXPECT_EQ(r.t.battle->log.back(), "hideHeroSkillAlert");
         r.t.tapMap(at(0, 200));
         r.t.frames(1);
         EXPECT_EQ(r.countOn<SongJ_Light>(r.t.map()), 3);
         r.t.seconds(2.0f);
         EXPECT_EQ(r.countOn<SongJ_Light>(r.t.map()), 0);
     }},
    {"one_and_a_half_range_and_speed_and_arrows_home_on_a_flyer",
     7,
     0,
     -1,
     {{14, 100, 0}},
     nullptr,
     {},
     {},
     0,
     HeroControl::kFight,
     true,
     0.6,
     [](SkillRun& r) { r.hero->heroModelForEdit().baseProperty.attackrange = 120; },
     [](SkillRun& r) {
         // Read before a frame has run, while the bonus is not yet in effect, so it serves as the
         // base for the factor 1.5. The range goes from the setup's 120 to 180 in the same way.
         const float speed = r.hero->getAttackSpeed();
         r.t.seconds(1.0f);
         EXPECT_FLOAT_EQ(r.hero->getAttackRange(), 180);
         EXPECT_NEAR(r.hero->getAttackSpeed(), speed * 1.5f, 1e-4);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 1);
         r.t.seconds(2);
         // How many arrows land depends on the attack rhythm, so the row asks only for some loss
         // and leaves perHit null.
         EXPECT_GT(r.lost(0), 0);
         r.t.seconds(13);
         EXPECT_FLOAT_EQ(r.hero->getAttackRange(), 120);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 0);
     }},
    {"box_strike_right_30_behind_to_230_ahead",
     8,
     0,
     kRight,
     {{14, 120, 20}, {0, 200, 70}, {7, -25, 0}, {0, 235, 0}, {0, 100, 80}, {0, 150, -75}},
     [](Hero* h) { return std::trunc(h->getDamage()); },
     {1, 1, 1, 0, 0, 1},
     {},
     0,
     HeroControl::kFight,
     true,
     0.6,
     nullptr,
     [](SkillRun& r) {
         // Stops in the frame in which the strike lands, because the common comparison expects
         // exactly one hit and the hero goes on fighting. The foe 25 behind is inside the box; the
         // ones 235 ahead and 80 to the side are just outside.
         for (int i = 0; i < 240 && r.lost(1) == 0; ++i)
             r.t.frames(1);
         EXPECT_GT(r.t.soundsNamed("rxqSkill"), 0);
     }},
    {"an_aura_kill_pays_its_gold_twice",
     9,
     0,
     -1,
     {{0, 20, 0, 5}},
     nullptr,
     {},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         // The foe has 5 hit points, so the aura's first hit kills it. Gold and death reward are
         // read before that, and the difference has to be the reward counted twice.
         const int gold = r.t.battle->gold;
         const int deathGold = r.foes[0]->deathGold();
         r.t.seconds(0.5f);
         EXPECT_EQ(r.foes[0]->getState(), Enemy::kDead);
         EXPECT_EQ(r.t.battle->gold - gold, 2 * deathGold);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 1);
         r.t.seconds(20);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 0);
         EXPECT_EQ(r.hero->getChildByName("sprite_skill"), nullptr);
     }},
    {"a_tower_kill_in_a_pulse_frame_pays_once",
     9,
     0,
     -1,
     {{0, 20, 0}},
     nullptr,
     {},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         r.t.seconds(0.45f);
         // The aura has already hit by now, so the record is not zero and would show any pulse
         // that still counted the dead enemy.
         const int record = r.t.battle->damageOf(9);
         EXPECT_GT(record, 0);
         const int gold = r.t.battle->gold;
         // A tower's hit kills it; it is still on the battle's list at the next pulse.
         r.foes[0]->beAttacked(1e9f, -1, HurtProperty());
         r.t.seconds(0.5f);
         EXPECT_EQ(r.t.battle->gold - gold, r.foes[0]->deathGold());
         EXPECT_EQ(r.t.battle->damageOf(9), record);
     }},
    {"an_area_slows_and_hits_every_0_3_s_while_inside",
     10,
     0,
     -1,
     {{0, 100, 0}, {0, 100, 100}},
     nullptr,
     {},
     {{100, 0}},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         // One hit of the area is worth a fifth of the damage. The first does not come at the tap
         // itself: hits at 0, 0.3, 0.6 and 0.9 s would make four within 0.95 s instead of three.
         const float one = r.hitOf(0.2f * r.damage, 0);
         // The area came at the tap: three hits 0.3 s apart.
         r.t.seconds(0.95f);
         EXPECT_NEAR(r.lost(0), 3 * one, 1e-2);
         // The second foe stands 100 points from the area's centre, which is already outside.
         EXPECT_FLOAT_EQ(r.lost(1), 0);
         EXPECT_NEAR(r.foes[0]->getSpeed(), 0.2f, 1e-5);
         EXPECT_TRUE(r.foes[0]->getStatus().has(kEnemyStatusSlowArea));
         EXPECT_EQ(r.countOn<Skill_ch>(r.t.map()), 1);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 1);
         // Out of the area: its speed comes back and the hits stop.
         r.foes[0]->setPosition(at(100, 200));
         r.t.seconds(0.3f);
         EXPECT_FLOAT_EQ(r.foes[0]->getSpeed(), 1.0f);
         const float outside = r.lost(0);
         // Inside when the area ends: its speed comes back then.
         r.foes[1]->setPosition(at(110, 0));
         // About 18.25 s after the tap the area is still there, and 2 s later it is gone, so the
         // two checks bracket its end.
         r.t.seconds(17);
         EXPECT_NEAR(r.foes[1]->getSpeed(), 0.2f, 1e-5);
         r.t.seconds(2);
         EXPECT_FLOAT_EQ(r.lost(0), outside);
         EXPECT_FLOAT_EQ(r.foes[1]->getSpeed(), 1.0f);
         EXPECT_EQ(r.countOn<Skill_ch>(r.t.map()), 0);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 0);
         // The number of hits on the second foe isn't fixed by the row, so it is worked out from
         // the loss and must come out as a whole number.
         const float hits1 = std::round(r.lost(1) / one);
         EXPECT_NEAR(r.lost(1), hits1 * one, 1e-2 * hits1);
         // The record adds the integer part of each hit, so it may lag behind the real loss by up
         // to one point a hit; the tolerance allows for that.
         EXPECT_NEAR(r.t.battle->damageOf(10), static_cast<int>(one) * (3 + hits1), 3 + hits1);
     }},
    {"a_tower_kill_inside_the_area_stops_the_record",
     10,
     0,
     -1,
     {{0, 100, 0}},
     nullptr,
     {},
     {{100, 0}},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         r.t.seconds(1.5f);
         const int record = r.t.battle->damageOf(10);
         EXPECT_GT(record, 0);
         r.foes[0]->beAttacked(1e9f, -1, HurtProperty());
         // Takes the killed enemy off the battle's list, so the later pulses of the area must add
         // nothing to the record.
         r.t.sweepDead();
         r.t.seconds(3);
         EXPECT_EQ(r.t.battle->damageOf(10), record);
     }},
    {"three_blasts_left_stun_with_draw_0_6",
     11,
     10,
     kLeft,
     {{0, -55, 7}, {0, -255, 7}, {14, -155, 7}, {0, -400, 0}, {0, -155, 67}},
     ofDamage,
     {1, 1, 0, 0, 1},
     {},
     2.5f,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         r.t.seconds(2.5f);
         // These are the three foes the blasts reach. The flyer at -155 and the one at -400 take
         // no hit, so they are left out.
         for (int i : {0, 1, 4}) {
             const std::vector<EffectData>& stun =
                 r.foes[static_cast<std::size_t>(i)]->getStatus().entries(4);
             ASSERT_EQ(stun.size(), 1u) << i;
             EXPECT_FLOAT_EQ(stun[0].value, 1.0f);
         }
         // The common cool-down check skips this type, so the reduction of 10 s at level 10 is
         // checked here.
         EXPECT_FLOAT_EQ(r.hero->getSkillCD(), r.hero->getHeroModel().skillcd - 10);
     }},
    {"three_blasts_no_stun_with_draw_0_4",
     11,
     0,
     kUp,
     {{0, 0, 112}},
     ofDamage,
     {1},
     {},
     2.5f,
     HeroControl::kStand,
     false,
     0.4,
     nullptr,
     [](SkillRun& r) {
         // Same skill with a lower draw: the blast still hurts, as the row's one hit shows, but
         // the chance of a stun fails.
         r.t.seconds(2.5f);
         EXPECT_FALSE(r.foes[0]->getStatus().has(4));
     }},
    {"fan_up_five_bolts_60_to_120_degrees",
     12,
     0,
     kUp,
     {{0, 0, 250}},
     nullptr,
     {},
     {},
     0,
     HeroControl::kFight,
     true,
     0.6,
     nullptr,
     [](SkillRun& r) {
         std::vector<float> rotations;
         // The loop ends after the first frame that has bullets, and that frame must already hold
         // the whole fan.
         for (int i = 0; i < 300 && rotations.empty(); ++i) {
             r.t.frames(1);
             for (engine::Node* n : r.t.map()->getChildren())
                 if (auto* b = dynamic_cast<Bullet*>(n)) rotations.push_back(b->getRotation());
         }
         ASSERT_EQ(rotations.size(), 5u);
         // A sprite's rotation is -90 minus the flight angle, so the bolts run from -150 for 60
         // degrees through -180 for straight up to -210 for 120 degrees. They are expected in the
         // order they were added to the map.
         for (int i = 0; i < 5; ++i)
             EXPECT_NEAR(rotations[static_cast<std::size_t>(i)], -90 - (60 + 15 * i), 1e-3) << i;
         r.t.seconds(0.35f);
         // The foe is straight above, so a single bolt of the five meets it and the loss is one
         // hit of half the damage.
         EXPECT_NEAR(r.lost(0), r.hitOf(0.5f * r.damage, 0), 1e-2);
         EXPECT_FLOAT_EQ(r.hero->getAttackRange(), 300);
     }},
    {"turrets_fire_only_while_a_finger_is_held",
     13,
     0,
     -1,
     {{0, 300, 40}},
     nullptr,
     {},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         auto* h = static_cast<Hero_13*>(r.hero);
         // Bullets fired since the last call.
         auto fired = [&r] {
             // A counted bullet gets tag 77, so the next call skips it and returns new ones only.
             // Call it often enough that no bullet appears and vanishes between two calls.
             int n = 0;
             for (engine::Node* c : r.t.map()->getChildren())
                 if (dynamic_cast<Bullet*>(c) && c->getTag() != 77) {
                     c->setTag(77);
                     ++n;
                 }
             return n;
         };
         r.t.seconds(0.3f);
         EXPECT_EQ(fired(), 0);
         const engine::Vec2 aim = r.t.screenOf(at(300, 40));
         r.t.injector->touchBegan(0, aim);
         int held = 0;
         // 21 frames are 0.35 s. With two turrets firing together, 4 to 8 bullets mean two to four
         // volleys.
         for (int i = 0; i < 21; ++i) {
             r.t.frames(1);
             const int n = fired();
             // Both turrets fire together.
             EXPECT_TRUE(n == 0 || n == 2) << n;
             held += n;
         }
         EXPECT_GE(held, 4);
         EXPECT_LE(held, 8);
         r.t.injector->touchEnded(0, aim);
         // Long enough for the bullets already in the air to disappear, so the loss read below is
         // final.
         r.t.seconds(0.7f);
         EXPECT_EQ(fired(), 0);
         EXPECT_EQ(r.countOn<Bullet>(r.t.map()), 0);
         // The number of bullets that hit isn't known in advance, so the loss only has to be a
         // whole multiple of one hit.
         const float one = r.hitOf(0.05f * r.attack, 0);
         EXPECT_GT(r.lost(0), 0);
         EXPECT_NEAR(r.lost(0) / one, std::round(r.lost(0) / one), 1e-3);
         // A different finger id has to start the firing again, not just the first one.
         r.t.injector->touchBegan(1, aim);
         r.t.seconds(0.25f);
         EXPECT_GE(fired(), 2);
         r.t.injector->touchEnded(1, aim);
         EXPECT_TRUE(h->isActive());
         r.t.seconds(14);
         EXPECT_FALSE(h->isActive());
         r.t.seconds(0.3f);
         for (engine::Ref* t : *h->getTurrets())
             EXPECT_FALSE(static_cast<engine::Node*>(t)->isVisible());
     }},
    {"harmless_dizziness_ends_a_stun_and_the_enemy_walks",
     14,
     0,
     -1,
     {},
     nullptr,
     {},
     {},
     0,
     HeroControl::kFight,
     true,
     0.3,
     nullptr,
     [](SkillRun& r) {
         // The walker is made here and not in the row's foes, because it needs a route. It starts
         // with a full stun, value 1, which brings its speed to 0.
         Enemy* walker = r.t.walker(0, roadRoute(530, 1500));
         walker->resetHp(100000);
         walker->vertigoShow(3.0f, 1.0f, 4, -1);
         EXPECT_FLOAT_EQ(walker->getSpeed(), 0.0f);
         const float damage = r.damage;
         for (int i = 0; i < 120 && HeroTest::lost(walker) == 0; ++i)
             r.t.frames(1);
         // The value loses its fraction after the factor 1.2 and before the spread. A damage of
         // 50.5 gives 60.6, cut to 60, and with draw 0.3 a loss of 60 * 1.07 = 64.2.
         EXPECT_NEAR(HeroTest::lost(walker), std::trunc(damage * 1.2f) * r.spread, 1e-2);
         // The hit's own entry has taken the place of the stun instead of joining it. Its value is
         // 0, so it slows by nothing and the walker moves at once.
         const std::vector<EffectData>& dizzy = walker->getStatus().entries(4);
         ASSERT_EQ(dizzy.size(), 1u);
         EXPECT_FLOAT_EQ(dizzy[0].value, 0.0f);
         EXPECT_FLOAT_EQ(walker->getSpeed(), 1.0f);
         EXPECT_GT(r.t.soundsNamed("lkSkill"), 0);
     }},
    {"tower_attack_speed_for_25_s_at_level_10",
     15,
     10,
     -1,
     {},
     nullptr,
     {},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         r.t.seconds(1.5f);
         EXPECT_EQ(r.logged("qmEffectShow"), 1);
         EXPECT_FLOAT_EQ(r.t.battle->mapEffects[kMapEffectTowerAttackSpeed].time, 25);
         EXPECT_FLOAT_EQ(r.t.battle->mapEffects[kMapEffectTowerAttackSpeed].value, 1.0f);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 1);
         // Brings the total to 26 s, just past the 25 s of the bonus.
         r.t.seconds(24.5f);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 0);
         EXPECT_EQ(r.hero->getRoleSprite()->getChildByName("sprite_effect"), nullptr);
     }},
    {"a_scene_pushed_over_it_ends_the_bonus_and_its_sound",
     15,
     0,
     -1,
     {},
     nullptr,
     {},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         r.t.seconds(1.5f);
         ASSERT_EQ(r.t.loopsPlaying("lzsSkill"), 1);
         r.t.director->pushScene(engine::Scene::create());
         // The director changes scenes while running frames, so the hero leaves the stage only now
         // and has to end the bonus and its loop as it goes.
         r.t.frames(2);
         EXPECT_EQ(r.logged("qmEffectHide"), 1);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 0);
         r.t.director->popScene();
         r.t.frames(2);
         EXPECT_TRUE(r.hero->isRunning());
     }},
    {"ranged_bolts_hit_a_flyer_and_the_line_up_to_600",
     16,
     0,
     kUp,
     {{14, 0, 150}, {0, 0, 500}, {0, 100, 300}},
     ofDamage,
     {1, 1, 0},
     {},
     0,
     HeroControl::kFight,
     true,
     0.6,
     nullptr,
     [](SkillRun& r) {
         // Waits for the flyer at 150 to be hit, then gives the same bolt 0.3 s to reach the foe
         // at 500. That foe is beyond the attack range of 200 and the find range of 400, so only a
         // bolt that flies on can hit it.
         for (int i = 0; i < 300 && r.lost(0) == 0; ++i)
             r.t.frames(1);
         r.t.seconds(0.3f);
         EXPECT_GT(r.t.soundsNamed("sjSkill"), 0);
         EXPECT_FLOAT_EQ(r.hero->getAttackRange(), 200);
         EXPECT_FLOAT_EQ(r.hero->getFindRange(), 400);
         EXPECT_EQ(r.t.loopsPlaying("lzsSkill"), 1);
     }},
    {"a_roadblock_on_the_middle_line_holds_a_walker_for_5_s",
     17,
     0,
     -1,
     {},
     nullptr,
     {},
     {{100, 30}},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         Enemy* walker = r.t.walker(0, roadRoute(450, 1500));
         r.t.seconds(1.5f);
         Baffle* block = nullptr;
         for (engine::Node* n : r.t.map()->getChildren())
             if (auto* b = dynamic_cast<Baffle*>(n)) block = b;
         ASSERT_NE(block, nullptr);
         // The tap was 30 points above the middle line, and the block is moved onto the line while
         // keeping the tap's x.
         EXPECT_EQ(block->getPosition(), at(100, 0));
         EXPECT_FLOAT_EQ(block->getRadian(), 70);
         EXPECT_FLOAT_EQ(block->getLiveTime(), 5);
         EXPECT_EQ(r.t.loopsPlaying("rxwSkill"), 1);
         r.t.seconds(3);
         // The block stands at x 600 with a radius of 70, so its near edge is at 530, which is
         // kHero.x + 30. The walker must have got that far and then keep the same x for another
         // second.
         const float held = walker->getPositionX();
         EXPECT_GE(held, kHero.x + 30);
         r.t.seconds(1);
         EXPECT_FLOAT_EQ(walker->getPositionX(), held);
         r.t.seconds(1.5f);
         EXPECT_GT(walker->getPositionX(), held);
         EXPECT_EQ(r.countOn<Baffle>(r.t.map()), 0);
         EXPECT_EQ(r.t.loopsPlaying("rxwSkill"), 0);
     }},
    {"certain_kill_spares_only_the_boss",
     18,
     10,
     -1,
     {{0, 50, 0, 2000}, {4, 0, -90, 2000}, {3, 60, 0, 8000, true}, {0, 0, 120}},
     nullptr,
     {},
     {{0, 0}},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         // Read before the strike is carried out, so that the check at the end proves the hero's
         // own value is back and later normal hits are not affected.
         const float deadly = r.hero->getHurtProperty().deadlyAttack;
         r.t.seconds(1.0f);
         // The boss takes three times the damage as an ordinary hit, while the two others within
         // reach die whatever their hit points are. The foe 120 away is out of reach.
         const float boss = r.hitOf(3 * r.damage, 2);
         EXPECT_NEAR(r.lost(2), boss, 1e-2);
         EXPECT_FLOAT_EQ(r.lost(3), 0);
         // The kills count their whole hit points.
         EXPECT_NEAR(r.t.battle->damageOf(18), 2000 + 2000 + static_cast<int>(boss), 1);
         EXPECT_EQ(r.foes[0]->getState(), Enemy::kDead);
         EXPECT_EQ(r.foes[1]->getState(), Enemy::kDead);
         EXPECT_TRUE(r.foes[2]->isOnField());
         EXPECT_FLOAT_EQ(r.hero->getHurtProperty().deadlyAttack, deadly);
         EXPECT_FLOAT_EQ(r.hero->getSkillCD(), r.hero->getHeroModel().skillcd - 30);
         EXPECT_GT(r.t.soundsNamed("rxqSkill"), 0);
     }},
    {"attack_speed_1_9_allows_one_throw",
     19,
     0,
     -1,
     {{0, 300, 0}},
     nullptr,
     {},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     [](SkillRun& r) { r.hero->heroModelForEdit().baseProperty.attackspeed = 1.9f; },
     [](SkillRun& r) {
         auto* h = static_cast<Hero_19*>(r.hero);
         // The number of throws is the whole part of the attack speed: 1.9 gives 1, where rounding
         // would give 2.
         EXPECT_EQ(h->getThrowsAllowed(), 1u);
         r.t.tapMap(at(300, 0));
         r.t.frames(1);
         EXPECT_EQ(r.countOn<SqBullet>(r.t.map()), 1);
         EXPECT_EQ(h->getThrowsMade(), 1u);
         // With the one throw used up, this tap must not make a second bullet.
         r.t.tapMap(at(300, 0));
         r.t.frames(1);
         EXPECT_FALSE(h->isWaiting());
         EXPECT_EQ(r.countOn<SqBullet>(r.t.map()), 1);
         r.t.seconds(0.5f);
         // The lingering value is a fifth of the hit before spread and defence: a damage of 40
         // gives a hit of 50 and a lingering value of 10. The loss is read before any lingering
         // damage has been added.
         const float hit = 1.25f * r.damage;
         EXPECT_NEAR(r.lost(0), r.hitOf(hit, 0), 1e-2);
         const std::vector<EffectData>& poison = r.foes[0]->getStatus().entries(kEnemyStatusLingering);
         ASSERT_EQ(poison.size(), 1u);
         EXPECT_NEAR(poison[0].value, hit / 5.0f, 1e-3);
         r.t.seconds(0.4f);
         EXPECT_EQ(r.countOn<SqBullet>(r.t.map()), 0);
     }},
    {"without_taps_the_throws_end_after_10_s",
     19,
     0,
     -1,
     {},
     nullptr,
     {},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         auto* h = static_cast<Hero_19*>(r.hero);
         // The two checks lie 0.1 s on either side of the 10 s limit.
         r.t.seconds(9.9f);
         EXPECT_TRUE(h->isWaiting());
         r.t.seconds(0.2f);
         EXPECT_FALSE(h->isWaiting());
         EXPECT_EQ(r.t.battle->log.back(), "hideHeroSkillAlert");
     }},
    {"box_strike_down_hits_the_first_five_of_seven",
     20,
     0,
     kDown,
     {{0, 0, -50}, {0, 20, -80}, {0, -20, -100}, {0, 40, -120}, {0, -40, -140}, {0, 0, -160}, {0, 10, -180}},
     [](Hero* h) { return std::trunc(h->getDamage()); },
     {1, 1, 1, 1, 1, 0, 0},
     {},
     0,
     HeroControl::kFight,
     true,
     0.6,
     nullptr,
     [](SkillRun& r) {
         // No frame has run since the skill was fired, so this skill's bonus has to be in effect
         // at once.
         EXPECT_NEAR(r.hero->getAttackSpeed(), r.hero->getHeroModel().attackSpeed() * 1.5f, 1e-4);
         EXPECT_TRUE(r.hero->isFarAttack());
         // Stops at the first strike, before a second could reach the remaining two. The foes are
         // listed by growing distance, so list order and nearest first give the same five.
         for (int i = 0; i < 240 && r.lost(0) == 0; ++i)
             r.t.frames(1);
         EXPECT_GT(r.t.soundsNamed("wsSkill"), 0);
     }},
    {"heavy_form_then_normal_again",
     21,
     10,
     -1,
     {},
     nullptr,
     {},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     [](SkillRun& r) {
         // Level 0 and a base attack of 100 give a damage of exactly 100, so the doubling in the
         // heavy form reads as 200.
         r.hero->heroModelForEdit().lv = 0;
         r.hero->heroModelForEdit().baseProperty.attack = 100;
     },
     [](SkillRun& r) {
         auto* h = static_cast<Hero_21*>(r.hero);
         // Walking speed and anchor are noted before a frame runs, while the hero is still in its
         // normal form.
         const float walk = h->moveSpeed();
         const engine::Vec2 own = h->getRoleSprite()->getAnchorPoint();
         r.t.seconds(1);
         EXPECT_TRUE(h->isHeavy());
         EXPECT_FLOAT_EQ(h->getDamage(), 200);
         EXPECT_FLOAT_EQ(h->moveSpeed(), walk * 0.5f);
         EXPECT_EQ(h->getRoleSprite()->getAnchorPoint(), engine::Vec2(0.483f, 0.353f));
         EXPECT_EQ(h->getWalkAnimate(), h->getDownSAnimate());
         // Firing the same skill again is what ends the heavy form; it doesn't run out by itself
         // in this row.
         r.t.fireSkill(h);
         r.t.seconds(1);
         EXPECT_FALSE(h->isHeavy());
         EXPECT_FLOAT_EQ(h->getDamage(), 100);
         EXPECT_EQ(h->getRoleSprite()->getAnchorPoint(), own);
         EXPECT_EQ(h->getWalkAnimate(), h->getDownWalk());
         // At level 10 the cool-down is 90 s shorter. The common check leaves this type out.
         EXPECT_FLOAT_EQ(h->getSkillCD(), h->getHeroModel().skillcd - 90);
     }},
    {"stronger_shots_and_extra_shots_that_ignore_defence",
     22,
     2,
     -1,
     {{4, 100, 0}},
     nullptr,
     {},
     {},
     0,
     HeroControl::kFight,
     true,
     0.6,
     nullptr,
     [](SkillRun& r) {
         int extra = 0, strong = 0;
         for (int i = 0; i < 130; ++i) {
             r.t.frames(1);
             for (engine::Node* n : r.t.map()->getChildren()) {
                 auto* b = dynamic_cast<Bullet*>(n);
                 // Tag 77 marks bullets already looked at, so one that stays in the air for many
                 // frames is counted once.
                 if (!b || b->getTag() == 77) continue;
                 b->setTag(77);
                 // The sprite frame tells the two kinds apart: extra shots are worth a fifth of
                 // the attack and ignore all defence, strengthened ones one and a half times the
                 // damage.
                 if (b->getSpriteFrameName() == "emila_s0_bullet.png") {
                     ++extra;
                     EXPECT_NEAR(b->getHurtValue(), 0.2f * r.attack, 1e-3);
                     EXPECT_FLOAT_EQ(b->getHurtProperty().ignoreDefence, 1.0f);
                 } else if (b->getSpriteFrameName() == "emila_s1_bullet.png") {
                     ++strong;
                     EXPECT_NEAR(b->getHurtValue(), 1.5f * r.damage, 1e-3);
                 }
             }
         }
         EXPECT_EQ(extra, 4);
         EXPECT_GE(strong, 1);
         r.t.seconds(14);
         EXPECT_GT(r.lost(0), 0);
     }},
    {"a_storm_hits_at_once_and_every_second",
     23,
     0,
     -1,
     {{0, 100, 0}, {14, 100, 100}, {0, 100, -200}},
     [](Hero* h) { return 0.8f * h->getAttack(); },
     {4, 4, 0},
     {{100, 0}},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         // The first hit, then three more in the next 3.5 s.
         for (int i = 0; i < 120 && r.lost(0) == 0; ++i)
             r.t.frames(1);
         EXPECT_EQ(r.countOn<ZQSkill>(r.t.map()), 1);
         // Hits follow 1, 2 and 3 s after the first, and half a second is left before the next,
         // which makes the four in the row. The foe 200 points from the storm's centre takes none.
         r.t.seconds(3.5f);
     }},
    {"a_storm_window_without_a_tap_stays_in_state_5",
     23,
     0,
     -1,
     {},
     nullptr,
     {},
     {},
     11.0f,
     HeroControl::kSkill,
     false,
     0.6,
     nullptr,
     nullptr},
    {"a_bolt_of_8_times_the_attack_splashes_within_100",
     24,
     5,
     -1,
     {{0, 300, 0}, {0, 360, 0}, {0, 300, 150}},
     [](Hero* h) { return 8.0f * h->getAttack(); },
     {1, 1, 0},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         auto* h = static_cast<Hero_24*>(r.hero);
         // A tap beside every enemy is spent and the window stays open.
         r.t.tapMap(at(200, -200));
         r.t.frames(1);
         EXPECT_TRUE(h->isArmed());
         // Tapping the middle of the enemy's box makes sure that this enemy is the one chosen. The
         // second foe is 60 points from it and shares the blow; the third, at 150, does not.
         const engine::Rect box = r.foes[0]->boundingBox();
         r.t.tapMap(engine::Vec2(box.getMidX(), box.getMidY()));
         r.t.frames(1);
         EXPECT_FALSE(h->isArmed());
         EXPECT_EQ(h->getSkillTarget(), r.foes[0]);
         // Halfway through, the bolt must still be on the map; the rest of the time lets it arrive
         // and splash before the losses are compared.
         r.t.seconds(1.5f);
         EXPECT_EQ(r.countOn<YqBullet>(r.t.map()), 1);
         r.t.seconds(1.5f);
     }},
    {"twelve_bolts_each_through_its_line",
     25,
     10,
     -1,
     {{0, 300, 0}, {0, 600, 0}, {0, 0, 300}, {0, -300, 0}, {0, 386, 103}},
     [](Hero* h) { return 1.5f * h->getAttack(); },
     {1, 1, 1, 1, 0},
     {},
     0,
     HeroControl::kStand,
     false,
     0.6,
     nullptr,
     [](SkillRun& r) {
         // Stops in the first frame with bolts, before any of them can leave the map, so that all
         // twelve can be counted.
         for (int i = 0; i < 120 && r.countOn<Bullet>(r.t.map()) == 0; ++i)
             r.t.frames(1);
         EXPECT_EQ(r.countOn<Bullet>(r.t.map()), 12);
         // Enough for the bolts to pass the foe at 600 and vanish. The fifth foe is at about 15
         // degrees, roughly 103 points from the lines at 0 and 30 degrees, so it falls between two
         // bolts.
         r.t.seconds(2.2f);
         EXPECT_EQ(r.countOn<Bullet>(r.t.map()), 0);
     }},
};

// GoogleTest finds this by argument lookup and prints it for a failing row instead of the raw
// bytes of the struct, so it has to stay in the namespace of SkillCase.
void PrintTo(const SkillCase& c, std::ostream* os) {
    *os << "type " << c.type << " " << c.name;
}

// The fixture is already a test class, so the parameter comes in through WithParamInterface and
// not through TestWithParam, which would bring in a second test base.
class HeroSkillCase : public HeroTest, public ::testing::WithParamInterface<SkillCase> {};

// Runs one row: script the draws, place hero and foes, apply the setup, note the values before the
// skill, fire, tap, let the check or the given time run, then compare losses, record, state and
// cool-down. The order matters, since expected values must be taken after the setup and before the
// skill changes the hero.
TEST_P(HeroSkillCase, Fires) {
    const SkillCase& c = GetParam();
    // Plenty of draws of the row's value for every hit, particle and chance of the run.
    unittest::scriptDraws(std::vector<double>(400000, c.draw));
    Hero* h = heroAt(c.type, kHero, c.level);
    ASSERT_NE(h, nullptr);
    // Damage and attack are filled in below, once the setup has had its chance to change the
    // model. The spread comes from the draw: 0.6 gives 1.1 - 0.06 = 1.04.
    SkillRun run{*this, h, {}, c, 0, 0, static_cast<float>(1.1 - 0.1 * c.draw)};
    for (const Foe& f : c.foes) {
        Enemy* e = enemyAt(f.kind, at(f.dx, f.dy));
        ASSERT_NE(e, nullptr);
        if (f.boss) e->setAsBoss(true);
        e->resetHp(f.hp);
        run.foes.push_back(e);
    }
    if (c.setup) c.setup(run);
    // directionDegrees() gives degrees, while the hero's direction is in radians.
    if (c.facing >= 0) h->setDirection(HeroSkillGeometry::directionDegrees(c.facing) * 3.14159265f / 180.0f);
    if (!c.fights) h->control().standPoint = engine::Vec2(-100000, -100000);
    run.damage = h->getDamage();
    run.attack = h->getAttack();
    // Worked out before firing, because some skills change the very damage or attack it is based
    // on.
    const float perHit = c.perHit ? c.perHit(h) : 0.0f;
    const float baseCD = h->getHeroModel().skillcd;
    fireSkill(h);
    // The wait comes before each tap, so the first one falls half a second into the skill. No
    // frame follows the last tap here; the check runs from there.
    for (const engine::Vec2& tap : c.taps) {
        seconds(0.5f);
        tapMap(kHero + tap);
    }
    if (c.check)
        c.check(run);
    else
        seconds(c.seconds);

    if (c.perHit) {
        int record = 0;
        int hits = 0;
        for (std::size_t i = 0; i < run.foes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "enemy " << i);
            const float one = run.hitOf(perHit, static_cast<int>(i));
            EXPECT_NEAR(run.lost(static_cast<int>(i)), c.hits[i] * one, 1e-2 + 1e-4 * one * c.hits[i]);
            // The battle's record counts whole points for each hit, so the fraction is cut before
            // multiplying: four hits of 62.4 count as 248, not 249.
            record += c.hits[i] * static_cast<int>(one);
            hits += c.hits[i];
        }
        // Rounding may shift the record by one point for each hit, which is why the number of hits
        // is the tolerance.
        EXPECT_NEAR(battle->damageOf(c.type), record, hits);
    }
    EXPECT_EQ(h->getControlState(), c.stateAfter);
    // Types 11, 18 and 21 take seconds off by level (their rows check it); the others keep the model's.
    if (c.type != 11 && c.type != 18 && c.type != 21) {
        EXPECT_FLOAT_EQ(h->getSkillCD(), baseCD);
    }
    // If the scripted draws had run out, the later ones would no longer be the row's value and the
    // numbers above would mean nothing.
    EXPECT_GT(engine::RandomSource::getInstance()->scriptedRemaining(), 0u);
}

// GoogleTest wants unique names made of letters, digits and underscores, so row names must keep to
// these. The prefix keeps rows of one type together and can be used in a filter, as in type03_.
std::string caseName(const testing::TestParamInfo<SkillCase>& info) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "type%02d_", info.param.type);
    return prefix + std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Table, HeroSkillCase, ::testing::ValuesIn(kCases), caseName);

} // namespace
