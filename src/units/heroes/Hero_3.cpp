// Hero_3: the speed mode.
#include "units/heroes/Hero_3.h"

#include "actions/Actions.h"
#include "render/Sprite.h"
#include "units/heroes/HeroSkillTable.h"

// Raises the hero's speed for a limited time. The attack animation plays first and its callback,
// js, shows the aura, starts the looped sound and sets the new speed. The aura's own action
// sequence is the clock: when its delay ends it calls skillEnd and removes the aura.
void Hero_3::skillBegin() {
    stand();
    setMotionState(HeroControl::kSkillAnimation);
    playSkillAnimation(getAttackAnimate(), 0.0f, [this] { js(); });
}

void Hero_3::js() {
    putStateBack();
    setMotionState(HeroControl::kIdle);
    loopSound = playSkillSound("lzsSkill", true);
    engine::Sprite* aura = effectSprite("sj-s-0.png");
    aura->setAnchorPoint(engine::Vec2(0.508f, 0.231f));
    addChild(aura);
    aura->runAction(frameLoop("sj-s-", 9, 0.1f));
    aura->runAction(engine::Sequence::create(
        engine::DelayTime::create(HeroSkillTable::skillTime(3, skillLevel())),
        engine::CallFunc::create([this] { skillEnd(); }), engine::RemoveSelf::create(), nullptr));
    // The old speed must be read before setSpeed, or skillEnd would restore the raised one.
    keptSpeed = getSpeed();
    setSpeed(HeroSkillTable::skillValue(3, skillLevel()));
}

void Hero_3::skillEnd() {
    unschedule("follow_skill");
    setSpeed(keptSpeed);
    stopSkillSound(loopSound);
}

void Hero_3::skillFollowLohic(float) {
    if (!roleSprite) return;
    if (engine::Node* child = roleSprite->getChildByTag(13)) child->setPosition(roleCentre());
}

void Hero_3::onExit() {
    stopSkillSound(loopSound);
    Hero::onExit();
}
