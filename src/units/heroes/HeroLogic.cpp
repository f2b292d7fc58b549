// Hero: the per-frame logic, the choice of target, the attack and the pickup buffs.
#include <cmath>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "battle/BattleHouse.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/heroes/Hero.h"
#include "units/heroes/HeroTargeting.h"

// ---- orders ---------------------------------------------------------------------------------------

void Hero::standCurrentPoint() {
    _control.standCurrentPoint();
}

void Hero::killTarget(engine::Node* enemy) {
    // A node that is not an Enemy gives a null target, and the first fight step then ends the
    // order by standing where the hero is.
    setTarget(dynamic_cast<Enemy*>(enemy));
    switchState(HeroControl::kKill);
}

void Hero::prepareSkill() {
    switchState(HeroControl::kSkill);
}

void Hero::switchStateToDeliver(const engine::Vec2& point) {
    // The point must be stored before the deliver step runs, since step() reads it from the
    // control.
    _control.deliverPoint = point;
    switchState(HeroControl::kDeliver);
}

// ---- the frame --------------------------------------------------------------------------------------

void Hero::logic(float dt) {
    if (!activeGameLayer()) return;
    // The ring gets the hero's position unconverted, so it has to live in the same parent space as
    // the hero.
    if (footCircle) footCircle->setPosition(getPosition());
    heroLogic(dt);
}

void Hero::heroLogic(float dt) {
    if (buffBits) {
        for (auto& [type, effect] : buffs) {
            effect.time -= dt;
            if (effect.time <= 0.0f) {
                // removeBuff() clears the bit and the icon but leaves the map entry; erasing it
                // there would invalidate this loop's iterator.
                removeBuff(static_cast<BuffType>(type));
                updateBuffShow();
            }
        }
    }
    _control.step(dt);
}

// ---- targets ------------------------------------------------------------------------------------------

bool Hero::canFindTarget(Enemy* enemy) {
    return enemy && enemy->canBeFind();
}

// Stricter than canFindTarget(): a flying enemy can be a valid target there and still fail here,
// in which case fightStep() chases instead of striking.
bool Hero::canAttack(Enemy* enemy) {
    if (!enemy) return false;
    if (enemy->isFlying() && !isFarAttack()) return false;
    return enemy->canBeFind();
}

bool Hero::inAttackRange(Enemy* enemy) {
    const float range = getAttackRange();
    // Squared distances avoid a root, and the limit itself is outside: with range 100, an enemy
    // offset by (60, 80) gives 10000 < 10000, which is false.
    return getPosition().distanceSquared(enemy->getPosition()) < range * range;
}

bool Hero::inStandRange(Enemy* enemy) {
    const float range = getFindRange();
    // Measured from the stand point, not from the hero, so a chase does not widen the area.
    return _control.standPoint.distanceSquared(enemy->getPosition()) < range * range;
}

bool Hero::inHouseRange(Enemy* enemy) {
    if (!house) return false;
    const float range = house->getRange();
    return house->asNode()->getPosition().distanceSquared(enemy->getPosition()) < range * range;
}

Enemy* Hero::getClosedTarget() {
    BattleContext* battle = activeGameLayer();
    if (!battle) return nullptr;
    HeroTargeting::Seeker seeker;
    seeker.position = getPosition();
    seeker.standPoint = _control.standPoint;
    seeker.findRange = getFindRange();
    seeker.attackRange = getAttackRange();
    seeker.defence = isDefence();
    if (house) {
        seeker.hasHouse = true;
        seeker.housePosition = house->asNode()->getPosition();
        seeker.houseRange = house->getRange();
    }
    // Only enemies near the stand point can be in reach; the index keeps the list's order.
    static std::vector<Enemy*> nearby;
    // Static buffers keep their capacity between calls and are shared by all heroes, so they are
    // cleared first and hold valid data only during this call.
    static std::vector<HeroTargeting::Enemy> views;
    nearby.clear();
    views.clear();
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), seeker.standPoint, seeker.findRange,
                                                  nearby);
    for (Enemy* e : nearby)
        views.push_back({e, e->getPosition(), e->isOnField(), e->canBeFind(), canAttack(e)});
    HeroTargeting::Enemy kept;
    // The current target is passed separately, so it is considered even when it has left the
    // searched circle.
    if (target) kept = {target, target->getPosition(), target->isOnField(), target->canBeFind(), true};
    const void* chosen = HeroTargeting::closest(seeker, target ? &kept : nullptr, views);
    // The views hold Enemy pointers as void pointers, so the cast back must name exactly that
    // type. Null means no enemy was chosen.
    return static_cast<Enemy*>(const_cast<void*>(chosen));
}

bool Hero::chooseClosestTarget() {
    // The result replaces the old target even when it is null, so a failed search also lets go of
    // the enemy held before.
    setTarget(getClosedTarget());
    return target != nullptr;
}

bool Hero::targetOnField() {
    return target && target->isOnField();
}

engine::Vec2 Hero::targetPosition() {
    return target ? target->getPosition() : getPosition();
}

void Hero::hideSelectSprite() {
    if (BattleContext* battle = activeGameLayer()) battle->hideSelectSprite();
}

// ---- the attack -----------------------------------------------------------------------------------------

void Hero::attack() {
    if (!target) return;
    setDirection((target->getPosition() - getPosition()).getAngle());
    // The animation never outlasts the attack interval, or the closed gate would delay the next
    // strike: at 2 attacks per second it takes 0.5 s, at 1 per second 0.6 s.
    const float duration = std::min(minAttackAnimationDuration(), getAttackFre());
    std::vector<engine::FiniteTimeAction*> steps;
    if (engine::Animate* animation = getAttackAnimate()) {
        animation->setDuration(duration);
        steps.push_back(animation);
    }
    // Added even without an animation, because this call-back ends kAttacking; otherwise the gate
    // would stay closed.
    steps.push_back(engine::CallFunc::create([this] { attackCallBack(); }));
    engine::Speed* action = engine::Speed::create(engine::Sequence::create(steps), 1.0f);
    action->setTag(kAttackTag);
    showWithAction(action);
    // Kept apart from target, so an order that changes or clears the target during the animation
    // does not redirect this hit.
    setAttackTarget(target);
    attackEffect();
    _control.motionState = HeroControl::kAttacking;
}

void Hero::dealAttack() {
    if (!attackTarget) return;
    privateAttack();
    if (attackTarget && !attackTarget->isOnField()) {
        // Only the enemy just struck is dropped; a target ordered meanwhile stays. The emptied
        // target is what attackCallBack() then checks to leave the fight.
        if (target == attackTarget) setTarget(nullptr);
        setAttackTarget(nullptr);
    }
}

void Hero::privateAttack() {
    playAttackSound();
    // The enemy may have left the field since the attack began; the sound has played by then, but
    // no damage is dealt.
    if (!attackTarget || !attackTarget->isOnField()) return;
    // Fractions are cut, not rounded: 37.8 deals 37.
    const float damage = std::trunc(getDamage());
    Enemy* enemy = attackTarget;
    enemy->beAttacked(damage, heroType, hurtProperty);
    enemy->hurtEffect();
    enemy->showHeroAttackedEffect(-1);
}

// ---- buffs -------------------------------------------------------------------------------------------

void Hero::getBuff(BuffType type, float value, float seconds) {
    // Each BuffType has to be its own bit, as it is set and cleared by mask; the same value serves
    // as map key and icon tag.
    buffBits |= type;
    showGetBuffEffect(true);
    EffectData& effect = buffs[type];
    effect.time = seconds;
    effect.value = value;
    // A second pickup of the same kind finds its icon here and only renews the time and value set
    // above.
    if (buffRow && !buffRow->getChildByTag(type)) {
        engine::Sprite* icon = buffSprite(type);
        // Starts transparent so that the first fade-in is complete; the icon then blinks in a
        // one-second cycle.
        icon->setOpacity(0);
        icon->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f), nullptr)));
        buffRow->addChild(icon, 0, static_cast<int>(type));
        updateBuffShow();
    }
}

void Hero::removeBuff(BuffType type) {
    buffBits &= ~static_cast<int>(type);
    if (buffRow) {
        buffRow->removeChildByTag(type);
        updateBuffShow();
    }
    // The effect is shared by all buffs, so it ends only with the last one.
    if (!buffBits) showGetBuffEffect(false);
}
