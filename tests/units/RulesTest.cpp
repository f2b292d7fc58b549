// The unit rules apart from nodes: hits and their draws, element rolls, status refreshes,
// expiry and speed factors, tower buffs and their timing, target ties and the facing and
// crossbow sectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "units/EnemyStatus.h"
#include "units/EnemyStatusTable.h"
#include "units/HitRules.h"
#include "units/TargetChoice.h"
#include "units/TowerBuffTable.h"
#include "battle/TowerBuffType.h"
#include "UnitsTestSupport.h"

namespace {

using unittest::drawsMade;
using unittest::scriptDraws;

// The defaults switch off every special effect, so a case names only what it tests. The multiple
// of 2 matters only once a critical chance is given.
HurtProperty property(float crip = 0, float ignore = 0, float deadly = 0, float multiple = 2.0f) {
    HurtProperty p;
    p.crip = crip;
    p.ignoreDefence = ignore;
    p.deadlyAttack = deadly;
    p.cripMultiple = multiple;
    return p;
}

// The default of 500 hit points differs from the 100 of the test hits, so an instant kill cannot
// pass for an ordinary hit.
HitRules::Target target(float defence = 0, bool armourBroken = false, bool boss = false, float hp = 500) {
    HitRules::Target t;
    t.defence = defence;
    t.armourBroken = armourBroken;
    t.boss = boss;
    t.curHp = hp;
    return t;
}

struct HitCase {
    const char* name;
    // Sources from 0 up are heroes, who get the spread and the number; -1 is a tower and -2 a
    // player skill, which get neither.
    int source;
    HurtProperty property;
    HitRules::Target target;
    std::vector<double> draws;
    float damage;
    bool showNumber;
    bool instantKill;
    // The count is checked as well as the damage: a roll that draws once too often or too seldom
    // would shift every later draw in a battle.
    uint64_t drawsUsed;
};

TEST(HitRulesTest, OrdinaryHitsAndTheirDraws) {
    // The critical roll is drawn even at chance 0, which is why a plain tower hit uses one draw.
    // The others are drawn only when they can matter: spread for heroes, instant kill with a
    // chance above 0 and no boss, ignore-defence with a chance and some defence. A roll succeeds
    // when its draw is below the chance. Instant kill and ignore-defence come before the critical,
    // and an instant kill ends the rolls. With defence 100 a critical makes 100 x 2 / 2 = 100.
    const HitCase cases[] = {
        {"hero spread at draw 0", 0, property(), target(), {0.0, 0.9}, 110.0f, true, false, 2},
        {"hero spread at draw 1", 3, property(), target(), {1.0, 0.9}, 100.0f, true, false, 2},
        {"tower: no spread, no number", -1, property(), target(), {0.0}, 100.0f, false, false, 1},
        {"player skill: no spread", -2, property(), target(), {0.0}, 100.0f, false, false, 1},
        {"defence 100 halves", -1, property(), target(100), {0.9}, 50.0f, false, false, 1},
        {"armour break ignores defence", -1, property(), target(100, true), {0.9}, 100.0f, false, false, 1},
        {"ignore-defence taken", -1, property(0, 0.6f), target(100), {0.5, 0.9}, 100.0f, false, false, 2},
        {"ignore-defence missed", -1, property(0, 0.4f), target(100), {0.5, 0.9}, 50.0f, false, false, 2},
        {"ignore-defence not drawn without defence", -1, property(0, 0.6f), target(0), {0.9}, 100.0f, false, false, 1},
        {"critical doubles before defence", -1, property(0.5f), target(100), {0.4}, 100.0f, false, false, 1},
        {"critical missed", -1, property(0.5f), target(), {0.6}, 100.0f, false, false, 1},
        {"critical multiplier 4", -1, property(0.5f, 0, 0, 4.0f), target(), {0.1}, 400.0f, false, false, 1},
        {"instant kill takes the hit points", -1, property(0, 0, 0.5f), target(0, false, false, 321), {0.2}, 321.0f,
         false, true, 1},
        {"instant kill missed", -1, property(0, 0, 0.5f), target(), {0.7, 0.9}, 100.0f, false, false, 2},
        {"no instant kill on a boss", -1, property(0, 0, 1.0f), target(0, false, true), {0.0}, 100.0f, false, false, 1},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own script, which also starts the count of draws again.
        scriptDraws(c.draws);
        const HitRules::Hit hit = HitRules::ordinaryHit(100.0f, c.source, c.property, c.target);
        EXPECT_FLOAT_EQ(hit.damage, c.damage);
        EXPECT_EQ(hit.showNumber, c.showNumber);
        EXPECT_EQ(hit.instantKill, c.instantKill);
        EXPECT_EQ(drawsMade(), c.drawsUsed);
    }
}

// Defence divides the damage by 1 + defence / 100: 40 against 100 gives 20, and 30 against 50
// gives 30 / 1.5 = 20. The wood and fire bits skip this and keep the full 40.
TEST(HitRulesTest, StatusDamageMeetsDefenceExceptTheElementTicks) {
    EXPECT_FLOAT_EQ(HitRules::statusDamage(40, 100, kEnemyStatusPoison), 20);
    EXPECT_FLOAT_EQ(HitRules::statusDamage(40, 100, kEnemyStatusBurn), 20);
    EXPECT_FLOAT_EQ(HitRules::statusDamage(40, 100, kEnemyStatusLingering), 20);
    EXPECT_FLOAT_EQ(HitRules::statusDamage(40, 100, kEnemyStatusWoodPoison), 40);
    EXPECT_FLOAT_EQ(HitRules::statusDamage(40, 100, kEnemyStatusFireBurn), 40);
    EXPECT_FLOAT_EQ(HitRules::afterDefence(30, 50), 20);
}

// The arguments stand in the order in which the elements are rolled, so a row of the table below
// can be read against its draws from left to right.
WuXingProperty elements(float jin, float mu, float shui, float huo, float tu) {
    WuXingProperty w;
    w.jin = jin;
    w.mu = mu;
    w.shui = shui;
    w.huo = huo;
    w.tu = tu;
    return w;
}

TEST(HitRulesTest, ElementRolls) {
    using E = HitRules::ElementEffect;
    struct Case {
        const char* name;
        WuXingProperty w;
        std::vector<double> draws;
        std::vector<E::Kind> kinds;
        uint64_t drawsUsed;
    };
    // Each element above 0 takes one draw, and its effect comes when the draw is below its value:
    // at 0.5, a draw of 0.4 poisons and 0.6 does not. A value of 1 passes even at 0.99. Metal and
    // water use up their draws without an effect, so they still move the draws of the elements
    // after them.
    const Case cases[] = {
        {"no element: no draw", elements(0, 0, 0, 0, 0), {}, {}, 0},
        {"linked fire burns", elements(0, 0, 0, 1, 0), {0.99}, {E::kBurn}, 1},
        {"linked earth breaks armour", elements(0, 0, 0, 0, 1), {0.99}, {E::kArmourBreak}, 1},
        {"wood below its draw", elements(0, 0.5f, 0, 0, 0), {0.6}, {}, 1},
        {"wood above its draw", elements(0, 0.5f, 0, 0, 0), {0.4}, {E::kPoison}, 1},
        {"metal and water draw and do nothing", elements(1, 0, 1, 0, 0), {0.0, 0.0}, {}, 2},
        {"order metal, wood, water, fire, earth", elements(1, 1, 1, 1, 1), {0, 0, 0, 0, 0},
         {E::kPoison, E::kBurn, E::kArmourBreak}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptDraws(c.draws);
        bool any = false;
        const auto effects = HitRules::elementRolls(80, c.w, 4, &any);
        // The flag says that the hit carried an element, not that an effect came of it: metal and
        // water alone set it with an empty list.
        EXPECT_EQ(any, c.w.getWuxing() != 0);
        ASSERT_EQ(effects.size(), c.kinds.size());
        for (std::size_t i = 0; i < effects.size(); ++i)
            EXPECT_EQ(effects[i].kind, c.kinds[i]);
        EXPECT_EQ(drawsMade(), c.drawsUsed);
    }
    // Three elements are above 0, so three draws are made, and 0 is below each chance. With v =
    // 0.5 wood ticks for 80 x 0.3 x 0.5 = 12 and fire for 80 x 0.5 x 0.5 = 20.
    scriptDraws({0, 0, 0});
    const auto effects = HitRules::elementRolls(80, elements(0, 0.5f, 0, 0.5f, 1), 4);
    ASSERT_EQ(effects.size(), 3u);
    // Wood: 5 s of 80 x 0.3 x v a tick, credited to the hit's source.
    EXPECT_FLOAT_EQ(effects[0].time, 5.0f);
    EXPECT_FLOAT_EQ(effects[0].value, 12.0f);
    EXPECT_EQ(effects[0].bit, kEnemyStatusWoodPoison);
    EXPECT_EQ(effects[0].source, 4);
    // Fire: 3 s of 80 x 0.5 x v, credited to no source.
    EXPECT_FLOAT_EQ(effects[1].time, 3.0f);
    EXPECT_FLOAT_EQ(effects[1].value, 20.0f);
    EXPECT_EQ(effects[1].bit, kEnemyStatusFireBurn);
    EXPECT_EQ(effects[1].source, -1);
    // Earth: armour break at full strength for 3 s.
    EXPECT_FLOAT_EQ(effects[2].time, 3.0f);
    EXPECT_FLOAT_EQ(effects[2].value, 1.0f);
    EXPECT_EQ(effects[2].bit, kEnemyStatusArmourBreak);
}

// ---- statuses ---------------------------------------------------------------------------------

TEST(EnemyStatusTableTest, EachShowOperationsRefreshRule) {
    using S = EnemyStatusTable::Show;
    struct Case {
        const char* name;
        S show;
        int bit;
        // Each entry is time, value, source. The first is shown, then the second on the same bit,
        // and the one that must remain is the expected one.
        EffectData first, second, expected;
        // True for the operations that can change the walking speed: dizziness, freeze and slowing
        // area. The caller learns from it that the speed has to be set again.
        bool refreshesSpeed;
    };
    // A status is replaced as a whole or not at all. A freeze of 0.4 for 9 s does not lengthen one
    // of 0.5 with 3 s left, while an equal freeze of 1 s cuts those 3 s down to 1. Dizziness,
    // armour break and the metal mark let lower values win, the reverse of freeze and burning.
    // Only burning, poison and the slowing area keep their source; the rest store -1.
    const Case cases[] = {
        {"dizziness replaced by a lower value", S::kVertigo, 0x4, {3, 1.0f, 1}, {1, 0.0f, 2}, {1, 0.0f, -1}, true},
        {"dizziness kept against a higher value", S::kVertigo, 0x10, {3, 0.5f, 1}, {9, 0.6f, 2}, {3, 0.5f, -1}, true},
        {"dizziness kept against an equal value", S::kVertigo, 0x4, {3, 0.5f, 1}, {9, 0.5f, 2}, {3, 0.5f, -1}, true},
        {"freeze restarted by an equal value", S::kFreeze, 0x1, {3, 0.5f, 1}, {1, 0.5f, 2}, {1, 0.5f, -1}, true},
        {"freeze kept against a weaker one", S::kFreeze, 0x1, {3, 0.5f, 1}, {9, 0.4f, 2}, {3, 0.5f, -1}, true},
        {"burning replaced by a stronger one with its source", S::kFire, 0x80, {3, 5, 1}, {2, 6, 2}, {2, 6, 2}, false},
        {"burning kept against a weaker one", S::kFire, 0x1000, {3, 5, 1}, {9, 4, 2}, {3, 5, 1}, false},
        {"poison replaced by an equal one", S::kPoison, 0x40, {3, 5, 1}, {4, 5, 2}, {4, 5, 2}, false},
        {"slowing area always replaced", S::kSlowArea, 0x100, {3, 0.8f, 10}, {9, 0.2f, 11}, {9, 0.2f, 11}, true},
        {"armour break replaced by an equal one", S::kEarth, 0x2000, {3, 1, 1}, {2, 1, 2}, {2, 1, -1}, false},
        {"armour break kept against a higher one", S::kEarth, 0x2000, {3, 0.5f, 1}, {2, 1, 2}, {3, 0.5f, -1}, false},
        {"metal mark replaced by a lower one", S::kMetal, 0x4000, {3, 1, 1}, {2, 0.5f, 2}, {2, 0.5f, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyStatusTable table;
        EXPECT_EQ(table.show(c.show, c.first.time, c.first.value, c.bit, c.first.source), c.refreshesSpeed);
        table.show(c.show, c.second.time, c.second.value, c.bit, c.second.source);
        EXPECT_TRUE(table.has(c.bit));
        // Showing a bit twice must not stack: one entry stays, whichever of the two won.
        ASSERT_EQ(table.entries(c.bit).size(), 1u);
        const EffectData& e = table.entries(c.bit).front();
        EXPECT_FLOAT_EQ(e.time, c.expected.time);
        EXPECT_FLOAT_EQ(e.value, c.expected.value);
        EXPECT_EQ(e.source, c.expected.source);
    }
}

TEST(EnemyStatusTableTest, ExpiryExactlyAtItsTimeRunsTheEndOfTheFirstMatchingMask) {
    using End = EnemyStatusTable::End;
    struct Case {
        int bit;
        bool hasEnd;
        End end;
    };
    // Two bits, 0x100 and 0x200, run out without an end, so the end given in their rows is a
    // filler that is never compared. Armour break, 0x2000, reports the end of dizziness.
    const Case cases[] = {
        {0x1, true, End::kFreeze},   {0x2, true, End::kFreeze},    {0x4, true, End::kVertigo},
        {0x10, true, End::kVertigo}, {0x40, true, End::kPoison},   {0x80, true, End::kFire},
        {0x100, false, End::kFire},  {0x200, false, End::kFire},   {0x400, true, End::kPoison},
        {0x800, true, End::kFreeze}, {0x1000, true, End::kFire},   {0x2000, true, End::kVertigo},
        {0x4000, true, End::kMetal}, {0x8000, true, End::kPoison},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        EnemyStatusTable table;
        // Every bit goes in through the freeze operation, which shows that the end is picked by
        // the bit and not by the operation that started the status.
        table.show(EnemyStatusTable::Show::kFreeze, 1.0f, 0.5f, c.bit, -1);
        // 1.0 and 0.5 are exact as floats, so the second step lands on 0 exactly and tests the
        // bound itself: no time left means expired.
        EXPECT_TRUE(table.age(0.5f).empty());
        EXPECT_TRUE(table.has(c.bit));
        EXPECT_FLOAT_EQ(table.entries(c.bit).front().time, 0.5f);
        const auto ends = table.age(0.5f);
        EXPECT_FALSE(table.has(c.bit));
        EXPECT_TRUE(table.entries(c.bit).empty());
        ASSERT_EQ(ends.size(), c.hasEnd ? 1u : 0u);
        if (c.hasEnd) {
            EXPECT_EQ(ends.front(), c.end);
        }
        // An emptied list reports no second end.
        EXPECT_TRUE(table.age(0.5f).empty());
    }
    // Several bits running out together report their ends in bit order.
    EnemyStatusTable table;
    // Fire is shown first but reported last, since 0x1 and 0x40 come before 0x1000. The poison on
    // 0x400 has 4.75 s left and is the only bit still in the word.
    table.show(EnemyStatusTable::Show::kFire, 0.25f, 3, 0x1000, -1);
    table.show(EnemyStatusTable::Show::kFreeze, 0.25f, 0.5f, 0x1, -1);
    table.show(EnemyStatusTable::Show::kPoison, 0.25f, 3, 0x40, -1);
    table.show(EnemyStatusTable::Show::kPoison, 5.0f, 3, 0x400, -1);
    EXPECT_EQ(table.age(0.25f), (std::vector<End>{End::kFreeze, End::kPoison, End::kFire}));
    EXPECT_EQ(table.word(), 0x400u);
}

TEST(EnemyStatusTableTest, SpeedFactorAndDefence) {
    using S = EnemyStatusTable::Show;
    EnemyStatusTable table;
    EXPECT_FLOAT_EQ(table.speedFactor(), 1.0f);
    // Each status leaves 1 - value of the speed, and the parts are multiplied: 0.5 x 0.5 = 0.25.
    table.show(S::kFreeze, 3, 0.5f, kEnemyStatusFreeze, -1);
    table.show(S::kVertigo, 3, 0.5f, kEnemyStatusDizzySlow, -1);
    EXPECT_FLOAT_EQ(table.speedFactor(), 0.25f);
    // A value of 0 leaves the speed alone, 1.0 stops the enemy.
    table.show(S::kVertigo, 3, 0.0f, kEnemyStatusVertigo, -1);
    EXPECT_FLOAT_EQ(table.speedFactor(), 0.25f);
    // The stronger freeze replaces the one of 0.5, and its factor of 0 brings the whole product to
    // 0.
    table.show(S::kFreeze, 3, 1.0f, kEnemyStatusFreeze, -1);
    EXPECT_FLOAT_EQ(table.speedFactor(), 0.0f);

    // The slowing area caps the factor while its bit is on, whatever the other statuses do.
    EnemyStatusTable area;
    // The area allows at most 1 - 0.8 = 0.2. It is a cap and not one more factor: with a freeze of
    // 0.5 the result stays 0.2 instead of 0.1. Only a freeze of 0.9, which leaves 0.1, goes below
    // it.
    area.show(S::kSlowArea, 99, 0.8f, kEnemyStatusSlowArea, 10);
    EXPECT_FLOAT_EQ(area.speedFactor(), 0.2f);
    area.show(S::kFreeze, 3, 0.5f, kEnemyStatusFreeze, -1);
    EXPECT_FLOAT_EQ(area.speedFactor(), 0.2f);
    area.show(S::kFreeze, 3, 0.9f, kEnemyStatusFreeze, -1);
    EXPECT_NEAR(area.speedFactor(), 0.1f, 1e-6);
    // The freeze was already the lower of the two, so taking the cap away changes nothing. The
    // speed returns when the freeze itself runs out.
    area.clearBit(kEnemyStatusSlowArea);
    EXPECT_NEAR(area.speedFactor(), 0.1f, 1e-6);
    area.age(3);
    EXPECT_FLOAT_EQ(area.speedFactor(), 1.0f);

    EnemyStatusTable armour;
    EXPECT_FLOAT_EQ(armour.defence(80), 80);
    // Armour break takes its value as a share of the defence: 80 x (1 - 0.25) = 60.
    armour.show(S::kEarth, 3, 0.25f, kEnemyStatusArmourBreak, -1);
    EXPECT_FLOAT_EQ(armour.defence(80), 60);
    armour.show(S::kEarth, 3, 0.0f, kEnemyStatusArmourBreak, -1);
    EXPECT_FLOAT_EQ(armour.defence(80), 80);
    armour.show(S::kEarth, 2, 1.0f, kEnemyStatusArmourBreak, -1);
    EXPECT_FLOAT_EQ(armour.defence(80), 80); // a higher value does not replace a lower one
    // The entry of value 0 takes nothing from the defence but still blocks the higher one until
    // its 3 s are over. Only then can a break of 1.0 start and bring the defence to 0.
    armour.age(3);
    armour.show(S::kEarth, 2, 1.0f, kEnemyStatusArmourBreak, -1);
    EXPECT_FLOAT_EQ(armour.defence(80), 0);
}

// ---- tower buffs ------------------------------------------------------------------------------

TEST(TowerBuffTableTest, ShowHideAndSums) {
    TowerBuffTable t;
    EXPECT_FLOAT_EQ(t.attackSum(), 0);
    t.show(0.3f, 3, kTowerBuffAuraAttack);
    // The flag buff takes attack, speed and time, and fills two entries at once. Attack then sums
    // to 0.3 + 0.15 = 0.45, and with the two buffs below speed sums to 0.1 + 0.2 + 0.5 = 0.8.
    t.qizhiShow(0.15f, 0.1f, 3);
    EXPECT_FLOAT_EQ(t.attackSum(), 0.45f);
    EXPECT_FLOAT_EQ(t.speedSum(), 0.1f);
    t.show(0.2f, 5, kTowerBuffEquipAttackSpeed);
    t.show(0.5f, 5, kTowerBuffAttackSpeed);
    EXPECT_FLOAT_EQ(t.speedSum(), 0.8f);
    EXPECT_FLOAT_EQ(t.qizhiAttack(), 0.15f);
    // An equal value changes nothing, not even the time; a smaller one neither.
    t.show(0.3f, 9, kTowerBuffAuraAttack);
    t.show(0.1f, 9, kTowerBuffAuraAttack);
    EXPECT_FLOAT_EQ(t.entry(kTowerBuffAuraAttack).time, 3);
    // A hide keeps the entry with value 0 and its time.
    t.hide(kTowerBuffAuraAttack);
    EXPECT_FALSE(t.has(kTowerBuffAuraAttack));
    EXPECT_FLOAT_EQ(t.entry(kTowerBuffAuraAttack).value, 0);
    EXPECT_FLOAT_EQ(t.entry(kTowerBuffAuraAttack).time, 3);
    EXPECT_FLOAT_EQ(t.attackSum(), 0.15f);
    // Hides both flag entries. All five entries are still in the table afterwards, so its size
    // says nothing about how many buffs are on.
    t.qizhiHide();
    EXPECT_FLOAT_EQ(t.attackSum(), 0);
    EXPECT_FLOAT_EQ(t.qizhiAttack(), 0);
    EXPECT_EQ(t.entries().size(), 5u);
}

TEST(TowerBuffTableTest, FlagPulsesOfTwoLevelsKeepTheLargerValueAndItsTime) {
    TowerBuffTable t;
    t.qizhiShow(0.25f, 0.1f, 3); // level-2 flag
    t.age(1.0f);
    // The smaller attack value changes nothing, so the first pulse's 3 s go on running and have 2
    // s left.
    t.qizhiShow(0.15f, 0.1f, 3); // level-0 flag
    EXPECT_FLOAT_EQ(t.qizhiAttack(), 0.25f);
    EXPECT_FLOAT_EQ(t.entry(kTowerBuffQizhiAttack).time, 2.0f);
    // The speed value is equal at both levels, so the later pulse refreshes its time.
    EXPECT_FLOAT_EQ(t.entry(kTowerBuffQizhiAttackSpeed).time, 3.0f);
    // The attack key runs out first and ends the flag buff as a whole.
    const auto out = t.age(2.0f);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, TowerBuffTable::Expiry::kQizhi);
    EXPECT_EQ(t.bits(), 0);
    EXPECT_FLOAT_EQ(t.entry(kTowerBuffQizhiAttackSpeed).time, 3.0f); // not aged once the buff ended
}

TEST(TowerBuffTableTest, AnAuraRenewedEveryFrameLapsesAfterItsTimeAndReturnsNextFrame) {
    TowerBuffTable t;
    const float dt = 0.25f;
    int lapsedAt = -1;
    for (int frame = 0; frame < 20; ++frame) {
        // Renewing with an equal value does not restart the time, so the aura still runs down: 3 s
        // in steps of 0.25 s end in the twelfth frame, index 11. In frame 12 the bit is off and
        // the same call starts it anew.
        t.show(0.3f, 3, kTowerBuffAuraAttack);
        // Ageing comes after the renewal, so the lapse leaves the tower without the aura until the
        // next frame's renewal.
        for (const auto& e : t.age(dt))
            if (e.kind == TowerBuffTable::Expiry::kAttack && lapsedAt < 0) lapsedAt = frame;
        if (lapsedAt >= 0 && frame == lapsedAt) {
            EXPECT_FLOAT_EQ(t.attackSum(), 0);
        }
    }
    EXPECT_EQ(lapsedAt, 11); // 12 frames of 0.25 s
    // The second run began in frame 12 and has used 8 x 0.25 = 2 s of its 3 by the end of the
    // loop.
    EXPECT_FLOAT_EQ(t.attackSum(), 0.3f);
}

TEST(TowerBuffTableTest, AgeingReportsEachKindAndLeavesAnIdleTableAlone) {
    TowerBuffTable t;
    t.show(0.2f, 1, kTowerBuffAttack);
    t.show(0.2f, 1, kTowerBuffAttackSpeed);
    // Switched off before any ageing, this buff must neither lose time nor report an expiry later,
    // although its 1 s would end together with the attack buff's.
    t.hide(kTowerBuffAttackSpeed);
    EXPECT_TRUE(t.age(0.5f).empty());
    EXPECT_FLOAT_EQ(t.entry(kTowerBuffAttackSpeed).time, 1); // off: not aged
    const auto out = t.age(0.5f);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, TowerBuffTable::Expiry::kAttack);
    EXPECT_EQ(out[0].type, kTowerBuffAttack);
    t.show(0.2f, 1, kTowerBuffEquipAttackSpeed);
    const auto speed = t.age(1);
    ASSERT_EQ(speed.size(), 1u);
    EXPECT_EQ(speed[0].kind, TowerBuffTable::Expiry::kSpeed);
    EXPECT_EQ(t.bits(), 0);
    // With no bit on, ageing does nothing, so the time of the expired attack buff stays at 0 and
    // does not run below it.
    EXPECT_TRUE(t.age(5).empty());
    EXPECT_FLOAT_EQ(t.entry(kTowerBuffAttack).time, 0);
}

// ---- targets and sectors ----------------------------------------------------------------------

TEST(TargetChoiceTest, NearestKeepsTheEarlierEntryOnATieAndTakesOneExactlyAtRange) {
    // The range is the first distance to beat. While nothing is chosen an equal distance is
    // enough; after that an offer has to be strictly nearer, so 100 does not replace 100 but 60
    // does.
    TargetChoice a(100);
    a.offer(0, 100); // exactly at the range: taken while nothing is chosen
    EXPECT_EQ(a.chosen(), 0);
    a.offer(1, 100);
    EXPECT_EQ(a.chosen(), 0);
    a.offer(2, 60);
    a.offer(3, 60);
    EXPECT_EQ(a.chosen(), 2);
    TargetChoice none(100);
    none.offer(0, 100.01f);
    EXPECT_EQ(none.chosen(), -1);
    // The offset 60, 80 has a length of exactly 100, which separates the two tests: inRange
    // includes the bound, inside leaves it out.
    EXPECT_TRUE(TargetChoice::inRange({0, 0}, {60, 80}, 100));
    EXPECT_FALSE(TargetChoice::inside({0, 0}, {60, 80}, 100));
}

TEST(TargetChoiceTest, FacingSectorBounds) {
    // Each sector owns its lower bound: 3 is right from -45 up to 45, 0 is up from 45 to 135, 1 is
    // down from -135 to -45. 2 is left and joins the two ends, so 180 and -180 agree.
    const struct {
        float degrees;
        int direction;
    } cases[] = {{0, 3},   {-45, 3},  {44.99f, 3}, {45, 0},      {134.99f, 0}, {135, 2}, {180, 2},
                 {-180, 2}, {-135.01f, 2}, {-135, 1}, {-45.01f, 1}, {-90, 1},    {90, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(TargetChoice::facingOfDegrees(c.degrees), c.direction);
    }
}

TEST(TargetChoiceTest, CrossbowSectorBounds) {
    // Eight sectors of 45 degrees, each owning its upper bound, the reverse of the facing sectors:
    // 22.5 still aims right, 22.6 already up and right. The straight aims turn the "u" picture by
    // 90, 180 or -90. The diagonals use "lu" and "ld" unturned and flip them for the right side.
    const struct {
        float degrees;
        const char* direction;
        bool flip;
        float rotation;
    } cases[] = {
        {-180, "u", false, -90},    {-157.5f, "u", false, -90}, {-157.4f, "ld", false, 0}, {-112.5f, "ld", false, 0},
        {-112.4f, "u", false, 180}, {-67.5f, "u", false, 180},  {-67.4f, "ld", true, 0},   {-22.5f, "ld", true, 0},
        {-22.4f, "u", false, 90},   {0, "u", false, 90},        {22.5f, "u", false, 90},   {22.6f, "lu", true, 0},
        {67.5f, "lu", true, 0},     {67.6f, "u", false, 0},     {112.5f, "u", false, 0},   {112.6f, "lu", false, 0},
        {157.5f, "lu", false, 0},   {157.6f, "u", false, -90},  {180, "u", false, -90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const auto aim = TargetChoice::crossbowAimOfDegrees(c.degrees);
        EXPECT_EQ(aim.direction, c.direction);
        EXPECT_EQ(aim.flipX, c.flip);
        EXPECT_FLOAT_EQ(aim.rotation, c.rotation);
    }
}

} // namespace
