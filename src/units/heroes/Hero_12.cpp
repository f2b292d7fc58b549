// Hero_12: the five-bolt fans.
#include "units/heroes/Hero_12.h"

#include "actions/Actions.h"
#include "foundation/CommonUtiles.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "units/Bullet.h"
#include "units/Enemy.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

// Gives the hero a ranged mode for a limited time. The cast callback fd sets skillOn, adds an aura
// and starts the end timer. While the flag is set, the overrides for range, target check,
// animation and attack give the mode's answers, and privateAttack fires a fan of bolts; once
// skillEnd clears it, they pass on to Hero again.
bool Hero_12::init() {
    if (!initAsType(12)) return false;
    makeSkillAnimate("ly-%s-", 3, getAttackFre() / 3.0f);
    return true;
}

float Hero_12::skillDamage() {
    return HeroSkillTable::skillDamage(12, getDamage(), skillLevel());
}

void Hero_12::skillBegin() {
    stand();
    setMotionState(HeroControl::kSkillAnimation);
    playSkillAnimation(
        getAttackAnimate(), 0.0f, [this] { fd(); }, true);
}

void Hero_12::fd() {
    putStateBack();
    setMotionState(HeroControl::kIdle);
    stand();
    skillOn = true;
    if (roleSprite) {
        // An aura left from a cast still in force goes first, so two never lie on top of each
        // other.
        roleSprite->removeChildByName("sprite_skill");
        engine::Sprite* aura = effectSprite("ly-s0-0.png");
        const engine::Size size = roleSprite->getContentSize();
        aura->setPosition(size.width * 0.485f, size.height * 0.5f);
        roleSprite->addChild(aura, 0, "sprite_skill");
        aura->runAction(frameLoop("ly-s0-", 8, 0.1f));
    }
    // The timer starts with the mode and not with the cast animation: 15 + L seconds, so 20 s at L
    // = 5.
    scheduleOnce([this](float) { skillEnd(nullptr); }, HeroSkillTable::skillTime(12, skillLevel()),
                 "skill_end");
}

void Hero_12::skillEnd(engine::Node*) {
    if (roleSprite) roleSprite->removeChildByName("sprite_skill");
    skillOn = false;
}

bool Hero_12::canAttack(Enemy* enemy) {
    // The mode replaces the base check altogether: an enemy need only exist and be findable, so a
    // flying one is not refused for flying.
    if (skillOn) return enemy && enemy->canBeFind();
    return Hero::canAttack(enemy);
}

float Hero_12::getAttackRange() {
    return skillOn ? HeroSkillTable::row(12).radius : Hero::getAttackRange();
}

float Hero_12::getFindRange() {
    // The search widens with the mode's reach, so that targets out to 300 points can be picked.
    return skillOn ? getAttackRange() : Hero::getFindRange();
}

engine::Animate* Hero_12::getAttackAnimate() {
    if (skillOn) {
        // This getter also moves the sprite's anchor, since the skill frames stand on a different
        // point from the hero's own. Call it only when the frames are about to be shown.
        if (roleSprite) roleSprite->setAnchorPoint(skillAnchor);
        return getSkillAnimate();
    }
    if (roleSprite) roleSprite->setAnchorPoint(ownAnchor);
    return Hero::getAttackAnimate();
}

engine::Animate* Hero_12::getWalkAnimate() {
    if (roleSprite) roleSprite->setAnchorPoint(ownAnchor);
    return Hero::getWalkAnimate();
}

void Hero_12::privateAttack() {
    if (!skillOn) {
        Hero::privateAttack();
        return;
    }
    playAttackSound();
    engine::Node* parent = getParent();
    if (!parent) return;
    const float damage = skillDamage();
    for (const HeroSkillGeometry::Bolt& b : HeroSkillGeometry::fanBolts(getPosition(), direction)) {
        Bullet* bolt = Bullet::createWithSpriteFrameName("ly-s-0.png");
        if (!bolt) continue;
        bolt->setAnchorPoint(engine::Vec2(0.431f, 0.233f));
        bolt->setPosition(b.start);
        bolt->setThrough(true);
        bolt->setHurtFrom(heroType);
        bolt->setHurtValue(damage);
        bolt->setHurtProperty(hurtProperty);
        bolt->setRotation(b.rotation);
        bolt->setScale(0.0f);
        parent->addChild(bolt, 10000);
        // The bolt flies for 0.3 s, then plays its frames where it stopped and is removed. The
        // scaling runs beside this and reaches full size after 0.2 s, before the flight ends.
        bolt->runAction(engine::Sequence::create(engine::MoveBy::create(0.3f, b.move),
                                                 frameAnimate("ly-s-", 3, 0.1f), engine::RemoveSelf::create(),
                                                 nullptr));
        bolt->runAction(engine::ScaleTo::create(0.2f, 1.0f));
    }
}
