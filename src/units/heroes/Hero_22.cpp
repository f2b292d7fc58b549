// Hero_22: the homing shots.
#include "units/heroes/Hero_22.h"

#include "actions/Actions.h"
#include "units/Bullet.h"
#include "units/Enemy.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

bool Hero_22::init() {
    if (!initAsType(22)) return false;
    skillOn = false;
    return true;
}

float Hero_22::getDamage() {
    // Raises only the shots of privateAttack; the extra shots take their damage from
    // getSkillDamage, which starts from getAttack, so the two bonuses do not multiply.
    return skillOn ? Hero::getDamage() * HeroSkillTable::skillValue(22, skillLevel()) : Hero::getDamage();
}

float Hero_22::skillTime() {
    return HeroSkillTable::skillTime(22, skillLevel());
}

float Hero_22::getSkillDamage() {
    return HeroSkillTable::skillDamage(22, getAttack(), skillLevel());
}

void Hero_22::privateAttack() {
    playAttackSound();
    engine::Node* parent = getParent();
    Enemy* aim = attackTarget;
    // Without a target only the sound has played.
    if (!parent || !aim) return;
    Bullet* shot = Bullet::createWithSpriteFrameName(skillOn ? "emila_s1_bullet.png" : "emila_bullet.png");
    if (!shot) return;
    shot->setAnchorPoint(engine::Vec2(0.5f, 0.145f));
    shot->setRotationOff(-90.0f);
    // Negated because a positive rotation turns clockwise in the engine, while the heading counts
    // the other way.
    shot->setRotation(-HeroSkillGeometry::headingDegrees(aim->getCenter() - getPosition()));
    shot->setPosition(getPosition());
    shot->setScale(0.0f);
    shot->setHurtProperty(hurtProperty);
    shot->setHurtFrom(heroType);
    // Damage is fixed at launch, so a shot in flight when the skill ends keeps the raised value.
    shot->setHurtValue(getDamage());
    shot->setTrackedTarget(aim);
    shot->setTrackSpeed(1800.0f);
    parent->addChild(shot, 20);
    shot->runAction(engine::ScaleTo::create(0.1f, 1.0f));
}

void Hero_22::skillBegin() {
    putStateBack();
    stand();
    // The hero's own action counts down the skill; skillEnd then lowers the flag and stops the
    // extra shots together.
    runAction(engine::Sequence::create(engine::DelayTime::create(skillTime()),
                                       engine::CallFunc::create([this] { skillEnd(); }), nullptr));
    skillOn = true;
    // These shots come on a fixed period beside the normal attacks, whatever the attack speed; the
    // name is what skillEnd uses to stop them.
    schedule([this](float dt) { skillUpdate(dt); }, HeroSkillTable::row(22).period, "extra_shots");
}

void Hero_22::skillUpdate(float) {
    // The target is looked up anew at each tick and may differ from the attack target. A tick that
    // finds none is skipped, and its shot is not made up later.
    Enemy* aim = getClosedTarget();
    engine::Node* parent = getParent();
    if (!aim || !parent) return;
    Bullet* shot = Bullet::createWithSpriteFrameName("emila_s0_bullet.png");
    if (!shot) return;
    // A fresh record instead of the hero's hurtProperty, so his own bonuses do not carry over and
    // only the ignored defence is set.
    HurtProperty own;
    own.ignoreDefence = 1.0f;
    shot->setAnchorPoint(engine::Vec2(0.539f, 0.207f));
    shot->setRotationOff(-90.0f);
    shot->setRotation(-HeroSkillGeometry::headingDegrees(aim->getCenter() - getPosition()));
    shot->setPosition(getPosition());
    shot->setScale(0.0f);
    shot->setHurtProperty(own);
    shot->setHurtFrom(heroType);
    shot->setHurtValue(getSkillDamage());
    shot->setTrackedTarget(aim);
    // A third of the normal shot's 1800, so these arrive later: 600 points take about 1 s instead
    // of a third of one.
    shot->setTrackSpeed(600.0f);
    parent->addChild(shot, 20);
    shot->runAction(engine::ScaleTo::create(0.1f, 1.0f));
}

void Hero_22::skillEnd() {
    skillOn = false;
    unschedule("extra_shots");
}
