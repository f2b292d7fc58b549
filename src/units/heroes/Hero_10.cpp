// Hero_10: the slowing area.
#include "units/heroes/Hero_10.h"

#include "actions/Actions.h"
#include "units/heroes/HeroSkillTable.h"
#include "units/heroes/Skill_ch.h"

// Arms the hero for one tap and lays a slowing area where the finger is lifted. skillBegin sets
// armed and starts the window timer, the touch handlers accept a touch only while armed, and shoot
// places the area. Tap or timer, whichever comes first, ends in skillEnd.
bool Hero_10::init() {
    if (!initAsType(10)) return false;
    listenForTouches([this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); }, nullptr,
                     [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); });
    return true;
}

float Hero_10::skillDamage() {
    return HeroSkillTable::skillDamage(10, getDamage(), skillLevel());
}

float Hero_10::slowValue() {
    return HeroSkillTable::skillValue(10, skillLevel());
}

void Hero_10::skillBegin() {
    putStateBack();
    setMotionState(HeroControl::kIdle);
    showIdleAnimate();
    armed = true;
    scheduleOnce([this](float) { skillEnd(nullptr); }, HeroSkillTable::row(10).window, "skill_window");
    showLocationPrompt();
}

void Hero_10::skillEnd(engine::Node*) {
    // Without this, the timer of a cast already used by a tap could still run and disarm the next
    // one.
    unschedule("skill_window");
    armed = false;
    hideSkillAlert();
}

bool Hero_10::onTouchBegan(engine::Touch*, engine::Event*) {
    return armed && !gameIsPaused();
}

void Hero_10::onTouchEnded(engine::Touch* touch, engine::Event*) {
    point = snappedTouch(touch);
    shoot(point);
    skillEnd(nullptr);
}

Skill_ch* Hero_10::ch(const engine::Vec2& at) {
    engine::Node* parent = getParent();
    if (!parent) return nullptr;
    Skill_ch* area = Skill_ch::createWithShowNode(parent, at);
    if (!area) return nullptr;
    parent->addChild(area, 10000);
    // Damage and slow are handed over once, at the skill level the hero has on placing the area.
    area->setHurtProperty(hurtProperty);
    area->setDamage(skillDamage());
    area->setSlowValue(slowValue());
    // The area runs its own life timer, so it stays after the hero is disarmed; at L = 5 it waits
    // 25 s.
    area->runAction(
        engine::Sequence::create(engine::DelayTime::create(HeroSkillTable::skillTime(10, skillLevel())),
                                 engine::CallFunc::create([area] { area->endAnimate(); }), nullptr));
    return area;
}

void Hero_10::onExit() {
    hideSkillAlert();
    Hero::onExit();
}
