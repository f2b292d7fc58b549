// Hero_20: the box strikes.
#include "units/heroes/Hero_20.h"

#include <cmath>
#include <vector>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

bool Hero_20::init() {
    if (!initAsType(20)) return false;
    // Four frames share one attack interval: 1 s gives 0.25 s a frame.
    makeSkillAnimate("ws-%s-", 4, getAttackFre() * 0.25f);
    return true;
}

void Hero_20::skillBegin() {
    putStateBack();
    stand();
    skillOn = true;
    // The mode is a flag that the overrides below read, and this timer clears it. The name lets
    // skillEnd cancel the timer when it is called earlier.
    scheduleOnce([this](float) { skillEnd(nullptr); }, HeroSkillTable::skillTime(20, skillLevel()),
                 "skill_end");
}

void Hero_20::skillEnd(engine::Node*) {
    unschedule("skill_end");
    skillOn = false;
}

bool Hero_20::canAttack(Enemy* enemy) {
    // Drops the base class's test while the mode lasts: a target needs only to exist and be
    // findable.
    if (skillOn) return enemy && enemy->canBeFind();
    return Hero::canAttack(enemy);
}

float Hero_20::attackSpeed() {
    // At level 2 the factor is 1.6, so a speed of 1 becomes 1.6; privateAttack uses the result for
    // its effect as well.
    return skillOn ? Hero::attackSpeed() * HeroSkillTable::skillValue(20, skillLevel()) : Hero::attackSpeed();
}

float Hero_20::getAttackRange() {
    return skillOn ? HeroSkillTable::row(20).radius : Hero::getAttackRange();
}

float Hero_20::getFindRange() {
    // Search and reach are equal in the mode, so the hero looks no farther than he can strike.
    return skillOn ? getAttackRange() : Hero::getFindRange();
}

engine::Animate* Hero_20::getAttackAnimate() {
    return skillOn ? getSkillAnimate() : Hero::getAttackAnimate();
}

void Hero_20::privateAttack() {
    if (!skillOn) {
        Hero::privateAttack();
        return;
    }
    playSkillSound("wsSkill");
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    const engine::Vec2 here = getPosition();
    if (engine::Node* parent = getParent()) {
        const HeroSkillGeometry::Placement place = HeroSkillGeometry::boxStrikeEffect(direction);
        engine::Sprite* strike = effectSprite("ws-s-0.png");
        strike->setPosition(here + place.offset);
        strike->setRotation(place.rotation);
        parent->addChild(strike, 10000);
        strike->runAction(
            engine::Sequence::create(frameAnimate("ws-s-", 4, getAttackFre() / attackSpeed() * 0.25f),
                                     engine::RemoveSelf::create(), nullptr));
    }
    // The box depends on position and facing alone; the attack target gets no hit of its own and
    // has to lie inside like the others.
    const engine::Rect box = HeroSkillGeometry::boxStrikeBox(here, direction);
    // Worked out once, so all enemies of a strike take the same whole number: 57.8 becomes 57.
    const float damage = std::trunc(getDamage());
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->query(battle->getEnemys(), box, near);
    int hits = 0;
    for (Enemy* enemy : near) {
        // Only real hits count, so skipped candidates use up no place. With seven enemies inside
        // and a limit of five, the first five in the query's order are hit, not the nearest.
        if (hits >= HeroSkillTable::row(20).count) break;
        // The query only supplies candidates; this decides by the enemy's own position.
        if (!enemy->isOnField() || !box.containsPoint(enemy->getPosition())) continue;
        enemy->beAttacked(damage, heroType, hurtProperty);
        enemy->hurtEffect();
        ++hits;
    }
}
