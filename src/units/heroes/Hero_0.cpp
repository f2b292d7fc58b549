// Hero_0: the piercing bolt.
#include "units/heroes/Hero_0.h"

#include "actions/Actions.h"
#include "units/Bullet.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

// Fires one piercing bolt along the hero's facing. skillBegin stands the hero, marks the skill
// animation and plays the attack frames; their callback tc then builds the bolt, gives it this
// damage and sends it off.
float Hero_0::skillDamage() {
    return HeroSkillTable::skillDamage(0, getDamage(), skillLevel());
}

void Hero_0::skillBegin() {
    stand();
    setMotionState(HeroControl::kSkillAnimation);
    playSkillAnimation(getAttackAnimate(), 0.0f, [this] { tc(); });
}

void Hero_0::tc() {
    putStateBack();
    stand();
    playSkillSound("lcSkill");
    engine::Node* parent = getParent();
    Bullet* bolt = Bullet::createWithSpriteFrameName("lc-s-0.png");
    // The hero's state is already put back here, so a cast that yields no bolt still ends.
    if (!parent || !bolt) return;
    const HeroSkillTable::Row& row = HeroSkillTable::row(0);
    bolt->setHurtFrom(heroType);
    bolt->setHurtValue(skillDamage());
    bolt->setHurtProperty(hurtProperty);
    bolt->setThrough(true);
    bolt->setRange(row.radius);
    const HeroSkillGeometry::Bolt flight = HeroSkillGeometry::piercingBolt(getPosition(), direction);
    bolt->setPosition(flight.start);
    bolt->setRotation(flight.rotation);
    bolt->setFlippedX(flight.flipped);
    parent->addChild(bolt, 20);
    // The move and the frames start together, and the flight time does not change with the skill
    // level.
    bolt->runAction(engine::Spawn::create(engine::MoveBy::create(row.timeBase, flight.move),
                                          frameAnimate("lc-s-", 5, 0.1f), nullptr));
}
