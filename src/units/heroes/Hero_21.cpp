// Hero_21: the heavy form.
#include "units/heroes/Hero_21.h"

#include "render/Animation.h"
#include "render/Sprite.h"
#include "units/heroes/HeroSkillTable.h"

Hero_21::~Hero_21() {
    // Covers the six animations this class declares; the upS, downS and rightS used for walking
    // are inherited.
    for (engine::Animate** a : {&upSK, &downSK, &rightSK, &upSI, &downSI, &rightSI})
        releaseAnimate(*a);
}

bool Hero_21::init() {
    if (!initAsType(21)) return false;
    makeSkillAnimate("yz-%s-", 4, 0.15f);
    // Only the attack set follows the attack interval (0.8 s gives 0.2 s a frame); the other two
    // sets have fixed frame times.
    makeSkillAnimations("yz-%s-", 4, getAttackFre() * 0.25f, &upSK, &downSK, &rightSK, "sk");
    makeSkillAnimations("yz-%s-", 4, 0.2f, &upSI, &downSI, &rightSI, "si");
    return true;
}

float Hero_21::getSkillCD() {
    // At level 2 a base cool-down of 60 s becomes 42 s.
    return HeroSkillTable::skillCD(21, Hero::getSkillCD(), skillLevel());
}

void Hero_21::skillBegin() {
    stand();
    putStateBack();
    setMotionState(HeroControl::kSkillAnimation);
    // The form changes in the callback, after the effect has played. No timer is set, so only
    // another cast changes it back.
    playCastEffect(
        "yz-s-", 5, 0.1f, [this] { nh(); }, roleCentre(), 1);
    playSkillSound("bombSkill");
}

void Hero_21::nh() {
    putStateBack();
    // Has to come before getWalkAnimate below, which picks its set by this flag.
    heavy = !heavy;
    stopIdleAnimate();
    stand();
    showFirstFrame(getWalkAnimate());
    // The heavy frames need their own anchor. It is set last, because in the normal form
    // getWalkAnimate also writes the anchor.
    if (roleSprite) roleSprite->setAnchorPoint(heavy ? engine::Vec2(0.483f, 0.353f) : ownAnchor);
}

engine::Animate* Hero_21::heavyOf(engine::Animate* up, engine::Animate* down, engine::Animate* right) {
    // Directions 2 and 3 share one set; another value gives null, which callers have to expect.
    switch (direction) {
    case 0:
        return up;
    case 1:
        return down;
    case 2:
    case 3:
        return right;
    default:
        return nullptr;
    }
}

float Hero_21::getDamage() {
    // Damage of 40 becomes 80 while the attack speed halves, so damage over time stays about level
    // and each single blow is heavier.
    return heavy ? Hero::getDamage() * HeroSkillTable::factor(21, skillLevel()) : Hero::getDamage();
}

float Hero_21::moveSpeed() {
    return heavy ? Hero::moveSpeed() * HeroSkillTable::skillValue(21, skillLevel()) : Hero::moveSpeed();
}

float Hero_21::attackSpeed() {
    return heavy ? Hero::attackSpeed() * HeroSkillTable::skillValue(21, skillLevel()) : Hero::attackSpeed();
}

engine::Animate* Hero_21::getWalkAnimate() {
    if (heavy) return heavyOf(upS, downS, rightS);
    // Puts the normal anchor back whenever the normal walk is fetched, so the heavy one cannot
    // linger.
    if (roleSprite) roleSprite->setAnchorPoint(ownAnchor);
    return Hero::getWalkAnimate();
}

engine::Animate* Hero_21::getAttackAnimate() {
    return heavy ? heavyOf(upSK, downSK, rightSK) : Hero::getAttackAnimate();
}

engine::Animate* Hero_21::getIdleAnimate() {
    return heavy ? heavyOf(upSI, downSI, rightSI) : Hero::getIdleAnimate();
}
