// HeroModel: loading a hero from the hero table and its save row, and its stat formulas.
#include "foundation/HeroModel.h"

#include <algorithm>

#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/GameData.h"

namespace {

// A null table or a missing key reads as 0, so a hero without a save row loads with level 0 and
// skill level 0.
int intEntry(engine::Dictionary* dic, const char* key) {
    if (!dic) return 0;
    const engine::String* text = dic->valueForKey(key);
    return text ? text->intValue() : 0;
}

}  // namespace

void HeroModel::load(int hero) {
    heroTag = hero;
    package.load(hero);
    GameData* data = GameData::getInstance();
    engine::Dictionary* entry = data->getHeroInfoByTag(hero);
    baseProperty.load(entry);
    skillcd = static_cast<float>(intEntry(entry, "skillcd"));
    maxlv = intEntry(entry, "maxlv");
    maxslv = intEntry(entry, "maxslv");
    engine::Dictionary* row = data->getHeroDataByTag(hero);
    // The caps must be read before this point. A saved level of 120 with maxlv 100 loads as 100;
    // the save row itself is not changed.
    lv = std::min(intEntry(row, "lv"), maxlv);
    slv = std::min(intEntry(row, "slv"), maxslv);
    farAttack = intEntry(entry, "farattack") == 1;
}

// Growth is linear per level: with a table attack of 100, level 10 gives 150 for a far attacker
// and 175 for the others.
float HeroModel::baseAttack(int level) const {
    const int l = levelOf(level);
    return baseProperty.attack * (1.0f + l * (farAttack ? 0.05f : 0.075f));
}

// The percentage bonus scales only the levelled base; the flat bonus is added afterwards. A base
// of 150 with 0.2 and a flat 30 gives 210.
float HeroModel::attack() const {
    return baseAttack(-1) * (1.0f + package.extenProperty.attack) + package.baseProperty.attack;
}

// The level is ignored: attack speed doesn't grow with it.
float HeroModel::baseAttackSpeed(int) const { return baseProperty.attackspeed; }

float HeroModel::attackSpeed() const {
    return baseAttackSpeed(-1) * (1.0f + package.extenProperty.attackspeed) + package.baseProperty.attackspeed;
}

float HeroModel::baseAttackRange(int level) const {
    // The integer division makes range grow in steps of ten levels: level 9 adds nothing, level 25
    // adds 2%.
    return static_cast<float>(baseProperty.attackrange * (1.0 + (levelOf(level) / 10) * 0.01));
}

float HeroModel::attackRange() const {
    return baseAttackRange(-1) * (1.0f + package.extenProperty.attackrange) + package.baseProperty.attackrange;
}

float HeroModel::baseMoveSpeed(int level) const {
    return static_cast<float>(baseProperty.movespeed * (1.0 + (levelOf(level) / 10) * 0.05));
}

float HeroModel::moveSpeed() const {
    // A non-zero constant speed replaces the whole formula, so base, percentage and flat bonuses
    // no longer count.
    if (package.constantValue.movespeed != 0) return package.constantValue.movespeed;
    return baseMoveSpeed(-1) * (1.0f + package.extenProperty.movespeed) + package.baseProperty.movespeed;
}
