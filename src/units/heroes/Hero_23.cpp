// Hero_23: the storm.
#include "units/heroes/Hero_23.h"

#include "battle/BattleContext.h"
#include "render/Animation.h"
#include "render/tmx/TMXTiledMap.h"
#include "units/heroes/HeroSkillTable.h"
#include "units/heroes/ZQSkill.h"

// Raises a damaging storm at a point the player taps. skillBegin opens a timed window and sets
// armed, which lets onTouchBegan accept a touch. On release, onTouchEnded stores the point, starts
// the skill animation through shoot and closes the window. The animation's callback, skill, then
// builds the storm at the stored point.
bool Hero_23::init() {
    if (!initAsType(23)) return false;
    makeSkillAnimate("zq-%s-", 4, 0.15f);
    listenForTouches([this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); }, nullptr,
                     [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); });
    return true;
}

float Hero_23::skillDamage() {
    return HeroSkillTable::skillDamage(23, getAttack(), skillLevel());
}

void Hero_23::skillBegin() {
    stand();
    armed = true;
    showLocationPrompt();
    scheduleOnce([this](float) { skillEnd(nullptr); }, HeroSkillTable::row(23).window, "skill_window");
}

void Hero_23::skillEnd(engine::Node*) {
    // Cancelling the timer matters after a tap, since a leftover one could close the window of a
    // later cast early.
    unschedule("skill_window");
    armed = false;
    hideSkillAlert();
}

bool Hero_23::onTouchBegan(engine::Touch*, engine::Event*) {
    return armed && !gameIsPaused();
}

void Hero_23::onTouchEnded(engine::Touch* touch, engine::Event*) {
    point = snappedTouch(touch);
    shoot();
    skillEnd(nullptr);
}

void Hero_23::shoot() {
    setMotionState(HeroControl::kSkillAnimation);
    playSkillAnimation(getSkillAnimate(), std::min(minAttackAnimationDuration(), 0.5f), [this] { skill(); });
}

void Hero_23::skill() {
    stand();
    putStateBack();
    BattleContext* battle = activeGameLayer();
    engine::TMXTiledMap* map = battle ? battle->getTiledMap() : nullptr;
    ZQSkill* storm = map ? ZQSkill::create() : nullptr;
    // One test covers a missing battle, a missing map and a failed create, because storm is null
    // in all three cases.
    if (!storm) return;
    const HeroSkillTable::Row& row = HeroSkillTable::row(23);
    // Damage, duration, radius and position are all set before fire() starts the storm.
    storm->setDamage(skillDamage());
    storm->setRemainTime(row.timeBase);
    storm->setHurtRange(row.radius);
    storm->setHurtProperty(hurtProperty);
    storm->setPosition(point);
    storm->fire();
    map->addChild(storm, 10000);
}

void Hero_23::onExit() {
    hideSkillAlert();
    Hero::onExit();
}
