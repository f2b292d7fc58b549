// Hero_8: the area strikes.
#include "units/heroes/Hero_8.h"

#include <cmath>
#include <vector>

#include "battle/BattleContext.h"
#include "render/Animation.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

// Switches the hero for a while into a mode where one strike hits a whole area. skillBegin sets
// skillOn and a timer clears it through skillEnd. Target choice, range, animation and
// privateAttack each check that flag and otherwise use the base class.
bool Hero_8::init() {
    if (!initAsType(8)) return false;
    addSheets({"animation/hero/gs-s-animation.plist"});
    // Each of the four frames gets a quarter of getAttackFre(): 1.2 gives 0.3 per frame.
    makeSkillAnimate("gs-%s-", 4, getAttackFre() * 0.25f);
    return true;
}

void Hero_8::skillBegin() {
    putStateBack();
    setMotionState(HeroControl::kIdle);
    skillOn = true;
    scheduleOnce([this](float) { skillEnd(nullptr); }, HeroSkillTable::skillTime(8, skillLevel()),
                 "skill_end");
}

void Hero_8::skillEnd(engine::Node*) {
    skillOn = false;
}

bool Hero_8::canAttack(Enemy* enemy) {
    if (skillOn) return enemy && enemy->canBeFind();
    return Hero::canAttack(enemy);
}

float Hero_8::getAttackRange() {
    return skillOn ? HeroSkillTable::row(8).radius : Hero::getAttackRange();
}

engine::Animate* Hero_8::getAttackAnimate() {
    return skillOn ? getSkillAnimate() : Hero::getAttackAnimate();
}

void Hero_8::privateAttack() {
    if (!skillOn) {
        Hero::privateAttack();
        return;
    }
    playSkillSound("rxqSkill");
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    const engine::Rect box = HeroSkillGeometry::areaStrikeBox(getPosition(), direction);
    // The fraction is dropped, so 45.7 hits for 45.
    const float damage = std::trunc(getDamage());
    Enemy* first = attackTarget && attackTarget->isOnField() ? attackTarget : nullptr;
    // The attack target is hit even if it stands outside the box. The loop below skips it so that
    // it isn't hit twice.
    if (first) first->beAttacked(damage, heroType, hurtProperty);
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->query(battle->getEnemys(), box, near);
    for (Enemy* enemy : near) {
        // The index result is checked again, for the field and for the exact box.
        if (enemy == first || !enemy->isOnField() || !box.containsPoint(enemy->getPosition())) continue;
        enemy->beAttacked(damage, heroType, hurtProperty);
        enemy->hurtEffect();
    }
}
