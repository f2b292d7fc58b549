// Hero_14: the empowered attacks.
#include "units/heroes/Hero_14.h"

#include "foundation/CommonUtiles.h"
#include "render/Animation.h"
#include "units/Enemy.h"
#include "units/heroes/HeroSkillTable.h"

// Strengthens the hero's ordinary attacks for a time. skillBegin sets active and a timer whose
// callback end clears it; in between, the damage, attack frames and sound are switched, and
// privateAttack may add a stun after the normal hit.
bool Hero_14::init() {
    if (!initAsType(14)) return false;
    makeSkillAnimate("mdc-%s-", 8, getAttackFre() * 0.125f);
    return true;
}

float Hero_14::skillDamage() {
    // Takes the base class's damage, so the bonus of the active mode is not multiplied in.
    return HeroSkillTable::skillDamage(14, Hero::getDamage(), skillLevel());
}

void Hero_14::skillBegin() {
    setMotionState(HeroControl::kSkillAnimation);
    putStateBack();
    setMotionState(HeroControl::kIdle);
    stand();
    active = true;
    scheduleOnce([this](float) { end(); }, HeroSkillTable::skillTime(14, skillLevel()), "skill_end");
}

void Hero_14::end() {
    removeChildByTag(555);
    active = false;
}

float Hero_14::getDamage() {
    return active ? Hero::getDamage() * HeroSkillTable::skillValue(14, skillLevel()) : Hero::getDamage();
}

engine::Animate* Hero_14::getAttackAnimate() {
    return active ? getSkillAnimate() : Hero::getAttackAnimate();
}

void Hero_14::playAttackSound() {
    if (active)
        playSkillSound("lkSkill");
    else
        Hero::playAttackSound();
}

void Hero_14::privateAttack() {
    Hero::privateAttack();
    // Tested after the base attack, which may have cost the hero its target.
    if (!active || !attackTarget || !attackTarget->isOnField()) return;
    const HeroSkillTable::Row& row = HeroSkillTable::row(14);
    // The comparison is strict, so a chance of 0 never stuns.
    if (CommonUtiles::myRand_0_1() < row.statusChance)
        attackTarget->vertigoShow(row.statusTime, 0.0f, 0x4, -1);
}
