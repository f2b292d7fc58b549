// HeroSkillTable: the rows of the 26 skills.
#include "units/heroes/HeroSkillTable.h"

namespace {

using Row = HeroSkillTable::Row;
constexpr HeroSkillTable::Kind kCast = HeroSkillTable::kCast;
constexpr HeroSkillTable::Kind kTimed = HeroSkillTable::kTimed;
constexpr HeroSkillTable::Kind kTouch = HeroSkillTable::kTouch;
constexpr HeroSkillTable::Base kAttack = HeroSkillTable::kAttack;

const Row kRows[HeroSkillTable::kTypes] = {
    // 0: a piercing bolt along the facing, 2000 points in 2.5 s.
    {.kind = kCast,
     .factorA = 1.5,
     .factorB = 0.1,
     .timeBase = 2.5f,
     .radius = 50,
     .count = 1,
     .reach = 2000},
    // 1: a ground slam in front that slows ground enemies for 5 s.
    {.kind = kCast,
     .factorA = 2.0,
     .factorB = 0.1,
     .valueBase = 0.5f,
     .valuePerLevel = 0.02f,
     .statusTime = 5.0f,
     .radius = 180},
    // 2: every normal hit critical.
    {.kind = kTimed, .timeBase = 15, .timePerLevel = 1, .valueBase = 1.0f},
    // 3: speed factor 1.5.
    {.kind = kTimed, .timeBase = 15, .timePerLevel = 1, .valueBase = 1.5f},
    // 4: the battle's coin rain.
    {.kind = kCast, .timeBase = 30, .timePerLevel = 3, .valueBase = 0.5f, .valuePerLevel = 0.05f, .count = 5},
    // 5: the battle-wide tower attack bonus.
    {.kind = kCast, .timeBase = 10, .valueBase = 0.5f},
    // 6: up to three rotating light beams, 36 degrees per 0.1 s for 1.3 s.
    {.kind = kTouch,
     .factorA = 0.1,
     .factorB = 0.01,
     .timeBase = 1.3f,
     .period = 0.1f,
     .count = 3,
     .reach = 200,
     .window = 10},
    // 7: attack speed and range x 1.5.
    {.kind = kTimed, .timeBase = 15, .timePerLevel = 1, .valueBase = 1.5f},
    // 8: ranged area strikes in a box ahead.
    {.kind = kTimed, .factorA = 1.0, .timeBase = 15, .timePerLevel = 1, .radius = 250},
    // 9: a damage aura; its kills drop their gold again.
    {.kind = kTimed,
     .factorA = 0.5,
     .factorB = 0.05,
     .timeBase = 20,
     .timePerLevel = 1,
     .radius = 50,
     .period = 0.3f},
    // 10: a slowing, damaging area on the path.
    {.kind = kTouch,
     .factorA = 0.2,
     .factorB = 0.02,
     .timeBase = 20,
     .timePerLevel = 1,
     .valueBase = 0.8f,
     .radius = 60,
     .period = 0.3f,
     .window = 10},
    // 11: three blasts in a line ahead, each stunning for 3 s at one chance in two.
    {.kind = kCast,
     .factorA = 1.0,
     .valueBase = 1.0f,
     .statusTime = 3.0f,
     .statusChance = 0.5f,
     .radius = 60,
     .period = 0.2f,
     .count = 3,
     .reach = 100,
     .cdPerLevel = 1},
    // 12: a ranged mode firing fans of five bolts.
    {.kind = kTimed,
     .factorA = 0.5,
     .factorB = 0.05,
     .timeBase = 15,
     .timePerLevel = 1,
     .radius = 300,
     .count = 5,
     .reach = 300},
    // 13: two turrets firing at the held finger every 0.1 s.
    {.kind = kTouch,
     .base = kAttack,
     .factorA = 0.05,
     .timeBase = 15,
     .timePerLevel = 1,
     .period = 0.1f,
     .count = 2,
     .reach = 1200},
    // 14: empowered attacks with a chance of a harmless dizziness (its own formula is unused).
    {.kind = kTimed,
     .factorA = 0.5,
     .factorB = 0.05,
     .timeBase = 10,
     .timePerLevel = 1,
     .valueBase = 1.2f,
     .statusTime = 1.0f,
     .statusChance = 0.5f},
    // 15: every tower's attack speed raised.
    {.kind = kTimed, .timeBase = 15, .timePerLevel = 1, .valueBase = 0.5f, .valuePerLevel = 0.05f},
    // 16: a ranged mode of piercing bolts 600 points long, attack range at least 200.
    {.kind = kTimed, .factorA = 1.0, .timeBase = 15, .timePerLevel = 1, .radius = 200, .reach = 600},
    // 17: a roadblock circle on the route.
    {.kind = kTouch, .timeBase = 5, .timePerLevel = 0.5f, .radius = 70, .window = 10},
    // 18: a certain-kill strike.
    {.kind = kTouch, .factorA = 3.0, .radius = 100, .window = 10, .cdPerLevel = 3},
    // 19: boomerang throws, the hit then a fifth of it per second for 5 s.
    {.kind = kTouch,
     .factorA = 0.25,
     .factorB = 0.01,
     .factorScale = 5.0,
     .timeBase = 5,
     .radius = 100,
     .window = 10},
    // 20: ranged strikes on up to five enemies in a box ahead, attack speed raised.
    {.kind = kTimed,
     .factorA = 1.0,
     .timeBase = 15,
     .timePerLevel = 1,
     .valueBase = 1.5f,
     .valuePerLevel = 0.05f,
     .radius = 250,
     .count = 5},
    // 21: the heavy form: damage x 2, walk and attack speed x 0.5; no duration.
    {.kind = kCast, .factorA = 2.0, .valueBase = 0.5f, .cdPerLevel = 9},
    // 22: stronger shots and an extra homing shot every 0.5 s.
    {.kind = kTimed,
     .base = kAttack,
     .factorA = 0.1,
     .factorB = 0.05,
     .timeBase = 15,
     .valueBase = 1.5f,
     .period = 0.5f},
    // 23: a storm on the path, hitting at once and every second for 10 s.
    {.kind = kTouch,
     .base = kAttack,
     .factorA = 0.8,
     .factorB = 0.05,
     .timeBase = 10,
     .radius = 180,
     .period = 1.0f,
     .window = 10},
    // 24: a homing splash bolt at a chosen enemy.
    {.kind = kTouch, .base = kAttack, .factorA = 7.0, .factorB = 0.2, .radius = 100, .window = 10},
    // 25: twelve piercing bolts all around, 2000 points in 2 s.
    {.kind = kCast,
     .base = kAttack,
     .factorA = 1.0,
     .factorB = 0.05,
     .timeBase = 2,
     .radius = 35,
     .count = 12,
     .reach = 2000},
};

const Row kNone{};

} // namespace

const HeroSkillTable::Row& HeroSkillTable::row(int type) {
    return valid(type) ? kRows[type] : kNone;
}

float HeroSkillTable::factor(int type, int level) {
    const Row& r = row(type);
    return static_cast<float>((r.factorA + r.factorB * level) * r.factorScale);
}

float HeroSkillTable::skillDamage(int type, float base, int level) {
    const Row& r = row(type);
    return static_cast<float>(static_cast<double>(base) * ((r.factorA + r.factorB * level) * r.factorScale));
}

float HeroSkillTable::skillTime(int type, int level) {
    const Row& r = row(type);
    return r.timeBase + r.timePerLevel * static_cast<float>(level);
}

float HeroSkillTable::skillValue(int type, int level) {
    const Row& r = row(type);
    return r.valueBase + r.valuePerLevel * static_cast<float>(level);
}

float HeroSkillTable::skillCD(int type, float baseCD, int level) {
    return baseCD - row(type).cdPerLevel * static_cast<float>(level);
}
