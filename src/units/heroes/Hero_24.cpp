// Hero_24: the homing splash bolt.
#include "units/heroes/Hero_24.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "render/Sprite.h"
#include "render/tmx/TMXTiledMap.h"
#include "units/Enemy.h"
#include "units/YqBullet.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

// Sends one homing bolt at an enemy the player taps. skillBegin arms a timed window, and
// onTouchEnded looks for an enemy under the finger, stores it in skillTarget and calls shoot. The
// cast effect then calls skill, which launches the bolt. skillTarget stays retained between the
// tap and the launch, and the destructor gives that reference back.
Hero_24::~Hero_24() {
    if (skillTarget) skillTarget->release();
}

bool Hero_24::init() {
    if (!initAsType(24)) return false;
    armed = false;
    listenForTouches([this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); }, nullptr,
                     [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); });
    return true;
}

float Hero_24::skillDamage() {
    return HeroSkillTable::skillDamage(24, getAttack(), skillLevel());
}

void Hero_24::skillBegin() {
    putStateBack();
    stand();
    armed = true;
    showLocationPrompt("hero_skill_alert_select_enemy");
    scheduleOnce([this](float) { skillEnd(nullptr); }, HeroSkillTable::row(24).window, "skill_window");
}

// Reached from the timer, from a successful tap and from onExit, so it has to work whether or not
// the window is still open.
void Hero_24::skillEnd(engine::Node*) {
    unschedule("skill_window");
    armed = false;
    hideSkillAlert();
}

bool Hero_24::onTouchBegan(engine::Touch*, engine::Event*) {
    return armed && !gameIsPaused();
}

void Hero_24::onTouchEnded(engine::Touch* touch, engine::Event*) {
    BattleContext* battle = activeGameLayer();
    engine::TMXTiledMap* map = battle ? battle->getTiledMap() : nullptr;
    if (!map) return;
    // boundingBox is in the space of the enemy's parent, so the finger is converted to map space
    // before the two are compared.
    const engine::Vec2 p = map->convertTouchToNodeSpace(touch);
    engine::Array* enemies = battle->getEnemys();
    Enemy* chosen = nullptr;
    // The topmost enemy under the finger: the list from its end.
    for (ssize_t i = enemies->count() - 1; i >= 0 && !chosen; --i) {
        auto* enemy = dynamic_cast<Enemy*>(enemies->objectAtIndex(i));
        if (enemy && canFindTarget(enemy) && enemy->boundingBox().containsPoint(p)) chosen = enemy;
    }
    // A tap beside every enemy is spent; the window stays open.
    if (!chosen) return;
    // The target has to be stored before shoot, because both the cast effect's rotation and the
    // later launch in skill read it.
    setSkillTarget(chosen);
    shoot();
    skillEnd(nullptr);
}

void Hero_24::shoot() {
    stand();
    setMotionState(HeroControl::kSkillAnimation);
    engine::Sprite* cast = playCastEffect(
        "yq-s-", 8, 0.15f, [this] { skill(); }, roleCentre(), 1);
    // A heading of 90 degrees gives rotation 0 and a heading of 0 gives 90, so the unrotated art
    // fits a heading of 90.
    if (cast && skillTarget)
        cast->setRotation(90.0f -
                          HeroSkillGeometry::headingDegrees(skillTarget->getCenter() - getPosition()));
}

void Hero_24::skill() {
    setMotionState(HeroControl::kIdle);
    BattleContext* battle = activeGameLayer();
    engine::TMXTiledMap* map = battle ? battle->getTiledMap() : nullptr;
    if (!map || !skillTarget) return;
    YqBullet* bolt = YqBullet::create();
    if (!bolt) return;
    bolt->setTrackedTarget(skillTarget);
    bolt->setTrackSpeed(1200.0f);
    bolt->setRotationOff(90.0f);
    bolt->setHurtValue(skillDamage());
    bolt->setHurtFrom(heroType);
    bolt->setHurtProperty(hurtProperty);
    bolt->setHurtRange(HeroSkillTable::row(24).radius);
    bolt->setPosition(getPosition());
    // The bolt starts invisible and grows to full size in 0.2 s once it is on the map.
    bolt->setScale(0.0f);
    bolt->setRotation(90.0f - HeroSkillGeometry::headingDegrees(skillTarget->getPosition() - getPosition()));
    map->addChild(bolt, 10000);
    bolt->runAction(engine::ScaleTo::create(0.2f, 1.0f));
}

void Hero_24::onExit() {
    // Closing the window first removes the timer and the prompt before the base class handles the
    // exit.
    skillEnd(nullptr);
    Hero::onExit();
}
