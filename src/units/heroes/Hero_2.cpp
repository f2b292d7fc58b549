// Hero_2: sure criticals.
#include "units/heroes/Hero_2.h"

#include "actions/Actions.h"
#include "render/Sprite.h"
#include "units/Enemy.h"
#include "units/heroes/HeroSkillTable.h"

void Hero_2::skillBegin() {
    putStateBack();
    stand();
    bn();
}

void Hero_2::bn() {
    loopSound = playSkillSound("lzsSkill", true);
    skillOn = true;
    if (!roleSprite) return;
    engine::Sprite* aura = effectSprite("lzs-s-0.png");
    aura->setPosition(roleCentre());
    roleSprite->addChild(aura);
    aura->runAction(frameLoop("lzs-s-", 9, 0.1f));
    // The aura carries the countdown, so the mode has to end before RemoveSelf takes the sprite
    // away.
    aura->runAction(engine::Sequence::create(
        engine::DelayTime::create(HeroSkillTable::skillTime(2, skillLevel())),
        engine::CallFunc::create([this] { skillEnd(nullptr); }), engine::RemoveSelf::create(), nullptr));
}

void Hero_2::skillEnd(engine::Node*) {
    stopSkillSound(loopSound);
    skillOn = false;
}

void Hero_2::privateAttack() {
    playAttackSound();
    // The target may be missing or off the field by the time the blow lands; then only the sound
    // plays.
    if (!attackTarget || !attackTarget->isOnField()) return;
    Enemy* enemy = attackTarget;
    // The equipment's critical chance comes back right after the hit.
    const float crip = hurtProperty.crip;
    // The skill's value replaces the chance and is not added to it: 0.2 gives way to the table
    // value for this hit and is 0.2 again afterwards.
    if (skillOn) hurtProperty.crip = HeroSkillTable::skillValue(2, skillLevel());
    enemy->beAttacked(getDamage(), heroType, hurtProperty);
    hurtProperty.crip = crip;
    enemy->hurtEffect();
    enemy->showHeroAttackedEffect(-1);
}

void Hero_2::onExit() {
    // Stops the loop when the hero leaves before the aura's countdown has run out.
    stopSkillSound(loopSound);
    Hero::onExit();
}
