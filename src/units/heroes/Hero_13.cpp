// Hero_13: the turrets.
#include "units/heroes/Hero_13.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "foundation/CommonUtiles.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "units/Bullet.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

// Puts turrets beside the hero that fire at a held finger. init creates them once, hidden;
// skillBegin shows them and, after they unfold, starts the frame update and the end timer. The
// touch handlers only record aim and fingerDown, which shotUpdate reads to decide when to call
// fireAt. end folds the turrets, stops the update and clears active, so new touches are refused
// until the next cast.
Hero_13::~Hero_13() {
    // The array is still null when init stopped at initAsType.
    if (turrets) turrets->release();
}

bool Hero_13::init() {
    if (!initAsType(13)) return false;
    turrets = engine::Array::create();
    // create hands out an autoreleased array; this reference keeps it for the hero's lifetime and
    // is given back in the destructor.
    turrets->retain();
    for (int i = 0; i < HeroSkillTable::row(13).count; ++i) {
        engine::Sprite* turret = effectSprite("ljy-s-0.png");
        turret->setVisible(false);
        addChild(turret);
        turrets->addObject(turret);
    }
    listenForTouches([this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); },
                     [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); },
                     [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); },
                     [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); });
    return true;
}

void Hero_13::skillBegin() {
    putStateBack();
    setMotionState(HeroControl::kIdle);
    showIdleAnimate();
    active = true;
    showLocationPrompt();
    int i = 0;
    for (engine::Ref* r : *turrets) {
        auto* turret = static_cast<engine::Sprite*>(r);
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ljy-s-0.png"))
            turret->setSpriteFrame(frame);
        turret->setRotation(0.0f);
        turret->setVisible(true);
        // A fold begun by end may still be running, and its closing Hide would make the turret
        // vanish in the new cast.
        turret->stopAllActions();
        // The loop is started from a callback because the steps of a Sequence must have a finite
        // length.
        turret->runAction(engine::Sequence::create(
            frameAnimate("ljy-s-", 2, 0.1f),
            engine::CallFunc::create([turret] { turret->runAction(frameLoop("ljy-s-", 6, 0.1f, 2)); }),
            nullptr));
        // The first turret is mirrored and stands 50 points to the right, any other 50 to the
        // left, so a count above two would stack turrets on one spot.
        turret->setFlippedX(i == 0);
        turret->setPosition(i == 0 ? engine::Vec2(50, 39) : engine::Vec2(-50, 39));
        ++i;
    }
    // The 0.2 s covers the two unfolding frames of 0.1 s. The skill time is counted from then on,
    // so at L = 5 the turrets can fire for the full 20 s.
    scheduleOnce(
        [this](float) {
            schedule([this](float dt) { shotUpdate(dt); }, "turret_shots");
            scheduleOnce([this](float) { end(); }, HeroSkillTable::skillTime(13, skillLevel()), "skill_end");
        },
        0.2f, "turrets_out");
}

bool Hero_13::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Refusing the touch here also keeps its move and end events from arriving.
    if (!active || gameIsPaused()) return false;
    fingerDown = true;
    aim = touchOnParent(touch);
    return true;
}

void Hero_13::onTouchMoved(engine::Touch* touch, engine::Event*) {
    aim = touchOnParent(touch);
}

void Hero_13::onTouchEnded(engine::Touch* touch, engine::Event*) {
    aim = touchOnParent(touch);
    fingerDown = false;
}

void Hero_13::onTouchCancelled(engine::Touch*, engine::Event*) {
    fingerDown = false;
}

void Hero_13::shotUpdate(float dt) {
    shotTimer += dt;
    // Time adds up while no finger is down, so a touch after a pause fires on the next update. The
    // timer restarts from zero and drops the excess: with a period of 0.1 s and frames of 0.04 s,
    // shots come every 0.12 s.
    if (shotTimer > HeroSkillTable::row(13).period && fingerDown) {
        fireAt(aim);
        shotTimer = 0.0f;
    }
}

void Hero_13::fireAt(const engine::Vec2& point) {
    playSkillSound("heroAttack5");
    engine::Node* parent = getParent();
    if (!parent) return;
    // Ignoring defence is set on a copy, so the hero's ordinary attacks keep their own property.
    HurtProperty property = hurtProperty;
    property.ignoreDefence = 1.0f;
    // The base is the attack and not the damage: at a factor of 0.05, an attack of 200 gives 10 a
    // bullet.
    const float damage = HeroSkillTable::skillDamage(13, getAttack(), skillLevel());
    for (engine::Ref* r : *turrets) {
        auto* turret = static_cast<engine::Sprite*>(r);
        Bullet* bullet = Bullet::createWithSpriteFrameName("ljy-s-bullet.png");
        if (!bullet) continue;
        // Turret positions are relative to the hero, but the bullets and the aim live in the
        // parent's space, hence the way through world space.
        const engine::Vec2 from = parent->convertToNodeSpace(convertToWorldSpace(turret->getPosition()));
        const HeroSkillGeometry::Bolt b = HeroSkillGeometry::turretBolt(from, point, CommonUtiles::myRand());
        bullet->setHurtFrom(heroType);
        bullet->setHurtProperty(property);
        bullet->setHurtValue(damage);
        bullet->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        bullet->setThrough(true);
        bullet->setPosition(from);
        bullet->setRotation(b.rotation);
        bullet->setScale(0.0f);
        parent->addChild(bullet, 10000);
        bullet->runAction(engine::ScaleTo::create(0.1f, 1.0f));
        bullet->runAction(engine::MoveBy::create(0.6f, b.move));
    }
}

void Hero_13::end() {
    putStateBack();
    setMotionState(HeroControl::kIdle);
    active = false;
    for (engine::Ref* r : *turrets) {
        auto* turret = static_cast<engine::Sprite*>(r);
        // The firing loop has to stop first, or it would go on changing frames during the fold.
        turret->stopAllActions();
        turret->runAction(
            engine::Sequence::create(frameAnimate("ljy-s-", 2, 0.1f, 8), engine::Hide::create(), nullptr));
    }
    // Left scheduled, the update would keep firing hidden turrets at a held finger.
    unschedule("turret_shots");
    hideSkillAlert();
}

void Hero_13::onExit() {
    hideSkillAlert();
    Hero::onExit();
}
