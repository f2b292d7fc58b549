// Hero_6: the light beams.
#include "units/heroes/Hero_6.h"

#include "actions/Actions.h"
#include "units/heroes/HeroSkillTable.h"
#include "units/heroes/SongJ_Light.h"

// Lets the player place several lights during a timed window. skillBegin arms the hero, and each
// accepted tap sends a light through shoot and raises shots. skillEnd closes the window when the
// timer runs out or the allowed number is reached, and resets the count.
bool Hero_6::init() {
    if (!initAsType(6)) return false;
    listenForTouches([this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); }, nullptr,
                     [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); });
    return true;
}

float Hero_6::skillDamage() {
    // Starts from getDamage: a damage of 200 at level 5 gives 200 x (0.1 + 0.05) = 30.
    return HeroSkillTable::skillDamage(6, getDamage(), skillLevel());
}

void Hero_6::skillBegin() {
    stand();
    armed = true;
    putStateBack();
    showLocationPrompt();
    scheduleOnce([this](float) { skillEnd(nullptr); }, HeroSkillTable::row(6).window, "skill_window");
}

void Hero_6::skillEnd(engine::Node*) {
    unschedule("skill_window");
    armed = false;
    shots = 0;
    hideSkillAlert();
}

bool Hero_6::onTouchBegan(engine::Touch*, engine::Event*) {
    return armed && !gameIsPaused();
}

void Hero_6::onTouchEnded(engine::Touch* touch, engine::Event*) {
    shoot(touchOnParent(touch));
    // The count is raised after the shot, so with a limit of three the third tap still fires and
    // then closes the window.
    if (++shots >= HeroSkillTable::row(6).count) skillEnd(nullptr);
}

void Hero_6::shoot(const engine::Vec2& point) {
    engine::Node* parent = getParent();
    SongJ_Light* light = SongJ_Light::create();
    if (!parent || !light) return;
    light->damage = skillDamage();
    light->hurtProperty = hurtProperty;
    // Set on the light's hurtProperty after the assignment, which would otherwise overwrite it.
    light->hurtProperty.ignoreDefence = 1.0f;
    light->length = HeroSkillTable::row(6).reach;
    light->showNode = parent;
    light->setPosition(getPosition());
    parent->addChild(light, 10000);
    // Flight time grows with distance to keep the speed at 1200 points per second: 600 points take
    // 0.5 s. The light calls start() only once it has arrived.
    const float flight = getPosition().distance(point) / 1200.0f;
    light->runAction(engine::Sequence::create(engine::MoveTo::create(flight, point),
                                              engine::CallFunc::create([light] { light->start(); }),
                                              nullptr));
}

void Hero_6::lt() {
    shoot(engine::Vec2::ZERO);
}

void Hero_6::onExit() {
    hideSkillAlert();
    Hero::onExit();
}
