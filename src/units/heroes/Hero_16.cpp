// Hero_16: the ranged mode.
#include "units/heroes/Hero_16.h"

#include "actions/Actions.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "units/Bullet.h"
#include "units/Enemy.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

namespace {
// Tells the expiry apart from the frame loop on the same sprite, so that stopping one leaves the
// other running.
constexpr int kExpiryTag = 555;
}

bool Hero_16::init() {
    if (!initAsType(16)) return false;
    // Five frames share one attack interval: 1 s gives 0.2 s a frame.
    makeSkillAnimate("rxr-%s-", 5, getAttackFre() / 5.0f);
    return true;
}

void Hero_16::skillBegin() {
    stand();
    setMotionState(HeroControl::kSkillAnimation);
    // The mode begins only when the cast effect has played; until then the normal ranges and
    // attack still apply.
    playCastEffect(
        "rxr-s0-", 6, 0.1f, [this] { modeStart(); }, roleCentre());
}

void Hero_16::modeStart() {
    putStateBack();
    setMotionState(HeroControl::kIdle);
    stand();
    ranged = true;
    loopSound = playSkillSound("lzsSkill", true);
    if (!roleSprite) return;
    // An aura found here means that the mode is still running, so a new cast extends it instead of
    // adding a second sprite.
    auto* aura = dynamic_cast<engine::Sprite*>(roleSprite->getChildByName("sprite_effect"));
    if (!aura) {
        aura = effectSprite("rxr-s1-0.png");
        aura->setPosition(roleCentre());
        roleSprite->addChild(aura, 0, "sprite_effect");
        aura->runAction(frameLoop("rxr-s1-", 6, 0.1f));
    } else {
        // The old expiry would otherwise end the renewed mode early: with a 16 s mode recast after
        // 10 s, it would fire 6 s later and remove the aura too.
        aura->stopActionByTag(kExpiryTag);
    }
    // The countdown runs on the aura, so skillEnd has to come before RemoveSelf, which takes away
    // the node that carries the sequence.
    engine::Action* expiry = engine::Sequence::create(
        engine::DelayTime::create(HeroSkillTable::skillTime(16, skillLevel())),
        engine::CallFunc::create([this] { skillEnd(nullptr); }), engine::RemoveSelf::create(), nullptr);
    expiry->setTag(kExpiryTag);
    aura->runAction(expiry);
}

void Hero_16::skillEnd(engine::Node*) {
    stopSkillSound(loopSound);
    ranged = false;
}

void Hero_16::onExit() {
    stopSkillSound(loopSound);
    Hero::onExit();
}

float Hero_16::getAttackRange() {
    if (!ranged) return Hero::getAttackRange();
    const float base = Hero::getAttackRange();
    const float least = HeroSkillTable::row(16).radius;
    // The table radius is a floor, not a replacement: with 200, an own range of 120 becomes 200
    // and one of 260 stays.
    return base <= least ? least : base;
}

float Hero_16::getFindRange() {
    // Uses the overridden attack range, floor included, so a reach of 200 searches 400 points.
    return ranged ? 2.0f * getAttackRange() : Hero::getFindRange();
}

bool Hero_16::canAttack(Enemy* enemy) {
    // Replaces the base class's test, so its limits on targets do not apply in the ranged mode.
    if (ranged) return enemy && enemy->canBeFind();
    return Hero::canAttack(enemy);
}

engine::Animate* Hero_16::getAttackAnimate() {
    return ranged ? getSkillAnimate() : Hero::getAttackAnimate();
}

void Hero_16::privateAttack() {
    if (!ranged) {
        Hero::privateAttack();
        return;
    }
    playSkillSound("sjSkill");
    engine::Node* parent = getParent();
    Bullet* bolt = Bullet::createWithSpriteFrameName("rxr-s-0.png");
    if (!parent || !bolt) return;
    // The bolt follows the facing, not the attack target; its damage is fixed at launch, so a mode
    // that ends in flight does not change it.
    const HeroSkillGeometry::Bolt b = HeroSkillGeometry::rangedBolt(getPosition(), direction);
    bolt->setThrough(true);
    bolt->setHurtValue(getDamage());
    bolt->setHurtFrom(heroType);
    bolt->setAnchorPoint(engine::Vec2(0.5f, 0.85f));
    bolt->setHurtProperty(hurtProperty);
    bolt->setRange(36.0f);
    bolt->setScale(0.0f);
    bolt->setPosition(b.start);
    bolt->setRotation(b.rotation);
    parent->addChild(bolt, 10000);
    bolt->runAction(engine::ScaleTo::create(0.1f, 1.0f));
    bolt->runAction(frameLoop("rxr-s-", 3, 0.1f));
    // Runs beside the scaling and the frame loop. A move of 600 points in 0.3 s is 2000 points a
    // second, after which the bolt removes itself.
    bolt->runAction(engine::Sequence::create(engine::MoveBy::create(0.3f, b.move),
                                             engine::RemoveSelf::create(), nullptr));
}
