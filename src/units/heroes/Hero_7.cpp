// Hero_7: the archer.
#include "units/heroes/Hero_7.h"

#include "actions/Actions.h"
#include "render/Sprite.h"
#include "units/Bullet.h"
#include "units/Enemy.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

// Shoots homing arrows and has a timed mode with higher attack speed and range. skillBegin plays
// an opening whose callback, tx, sets skillOn and shows an aura, and the aura's action sequence
// calls skillEnd when the time is up. attackSpeed and getAttackRange read skillOn on each call, so
// the mode stores no changed values.
bool Hero_7::init() {
    if (!initAsType(7)) return false;
    addSheets({"animation/hero/hrAttackTx.plist", "animation/hero/hr-s-animaiton.plist"});
    return true;
}

bool Hero_7::canAttack(Enemy* enemy) {
    // Being findable is the whole test; the base class's canAttack isn't consulted.
    return enemy && enemy->canBeFind();
}

void Hero_7::attackEffect() {
    if (!roleSprite) return;
    engine::Sprite* flash = effectSprite("hrAttackTx0.png");
    flash->setPosition(roleCentre());
    roleSprite->addChild(flash);
    // Speed ties the flash to the attack rate: three frames of 0.13 s last 0.39 s at rate 1 and
    // 0.26 s at 1.5.
    flash->runAction(engine::Speed::create(
        engine::Sequence::create(frameAnimate("hrAttackTx", 3, 0.13f), engine::RemoveSelf::create(), nullptr),
        attackSpeed()));
}

void Hero_7::privateAttack() {
    playAttackSound();
    // The current attack target comes first, then target, and each counts only while on the field.
    // The closest enemy is the last resort, and if there is none either, no arrow is made.
    Enemy* aim = attackTarget && attackTarget->isOnField() ? attackTarget
                 : target && target->isOnField()           ? target
                                                           : getClosedTarget();
    engine::Node* parent = getParent();
    if (!aim || !parent) return;
    Bullet* arrow = Bullet::createWithFileName("animation/array-0.png");
    if (!arrow) return;
    arrow->setHurtFrom(heroType);
    arrow->setHurtProperty(hurtProperty);
    arrow->setRotationOff(180.0f);
    Enemy* facing = attackTarget ? attackTarget : aim;
    arrow->setRotation(-HeroSkillGeometry::headingDegrees(facing->getCenter() - getPosition()));
    arrow->setTrackedTarget(aim);
    arrow->setTrackSpeed(1800.0f);
    // The arrow leaves from 50 points above the hero's position and grows to full size in 0.1 s.
    arrow->setPosition(getPosition() + engine::Vec2(0.0f, 50.0f));
    arrow->setHurtValue(getDamage());
    arrow->setScale(0.0f);
    parent->addChild(arrow, 20);
    arrow->runAction(engine::ScaleTo::create(0.1f, 1.0f));
}

void Hero_7::skillBegin() {
    setMotionState(HeroControl::kSkillAnimation);
    // The sheet is added here, ahead of the cast effect that uses the opening's frames.
    addSheets({"animation/hero/hrSkillOpenAnimation.plist"});
    playCastEffect(
        "hrOpenSkill", 5, 0.15f, [this] { tx(); }, roleCentre());
}

void Hero_7::tx() {
    putStateBack();
    setMotionState(HeroControl::kIdle);
    skillOn = true;
    loopSound = playSkillSound("lzsSkill", true);
    if (!roleSprite) return;
    engine::Sprite* aura = effectSprite("hr-s-0.png");
    aura->setPosition(roleCentre());
    roleSprite->addChild(aura);
    aura->runAction(frameLoop("hr-s-", 4, 0.1f));
    // At level 5 the delay is 15 + 5 = 20 s. skillEnd runs before RemoveSelf in the same sequence,
    // so the aura and the bonus end together.
    aura->runAction(engine::Sequence::create(
        engine::DelayTime::create(HeroSkillTable::skillTime(7, skillLevel())),
        engine::CallFunc::create([this] { skillEnd(nullptr); }), engine::RemoveSelf::create(), nullptr));
}

void Hero_7::skillEnd(engine::Node*) {
    skillOn = false;
    stopSkillSound(loopSound);
}

void Hero_7::onExit() {
    // The looped sound would otherwise depend on skillEnd to stop it, and the hero can leave while
    // the mode is still on.
    stopSkillSound(loopSound);
    Hero::onExit();
}

float Hero_7::attackSpeed() {
    return skillOn ? Hero::attackSpeed() * HeroSkillTable::skillValue(7, skillLevel()) : Hero::attackSpeed();
}

float Hero_7::getAttackRange() {
    // A base range of 200 becomes 300 at the factor 1.5, and falls back by itself once skillOn is
    // false.
    return skillOn ? Hero::getAttackRange() * HeroSkillTable::skillValue(7, skillLevel())
                   : Hero::getAttackRange();
}
