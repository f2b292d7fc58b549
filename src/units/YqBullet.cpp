// YqBullet: homing splash.
#include "units/YqBullet.h"

#include <vector>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "units/Enemy.h"
#include "units/Tracking.h"

// Steers by stepping its Tracking child from bulletLogic and ends in boom, which runs once. boomed
// guards both methods, and boom also unschedules the logic. The same node then plays the explosion
// and removes itself.
YqBullet* YqBullet::create() {
    auto* b = new YqBullet();
    if (!b->init()) {
        delete b;
        return nullptr;
    }
    // The content size is known only after init has set the frame.
    b->rect.size = b->getContentSize();
    b->autorelease();
    return b;
}

bool YqBullet::init() {
    if (insideSpriteInit()) return Bullet::init();
    if (!initFrameInsideInit("yq-s-bullet.png")) return false;
    setAnchorPoint(engine::Vec2(0.487f, 0.619f));
    Tracking* t = getTracking();
    // bulletLogic calls the tracking's update itself; its own scheduled update would move the
    // bullet twice a frame.
    t->stopTrack();
    return true;
}

void YqBullet::bulletLogic(float dt) {
    BattleContext* battle = activeGameLayer();
    if (!battle || boomed) return;
    Tracking* t = getTracking();
    t->update(dt);
    // The test covers the path to the next position, so a fast bullet does not jump over its
    // enemy.
    if (isPathCollision(t->getTowardPosition(), getPosition(), trackedTarget)) {
        boom();
        return;
    }
    std::vector<Enemy*> near;
    enemiesWithin(30.0f, near);
    if (!near.empty()) boom();
}

void YqBullet::boom() {
    BattleContext* battle = activeGameLayer();
    if (!battle || boomed) return;
    // Keeps the bullet alive to the end of this method, even if a hit or the removal below drops
    // its other references.
    engine::RefPtr<YqBullet> keep(this);
    boomed = true;
    getTracking()->stopTrack();
    unschedule(kLogicKey);
    std::vector<Enemy*> near;
    enemiesWithin(hurtRange, near);
    for (Enemy* e : near) {
        // The list was gathered beforehand, and an earlier hit may have taken this enemy off the
        // field.
        if (!e->isOnField()) continue;
        e->beAttacked(hurtValue, hurtFrom, hurtProperty);
        e->wuXingHurt(hurtValue, hurtProperty.wuXing, hurtFrom);
        e->hurtEffect();
    }
    QXAudioManager::getInstance()->playEffect("yqSkill");
    // The flight anchor is off centre; the explosion is centred on the bullet's position.
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (engine::Animate* a = engine::Animate::create(FrameAnimationHelper::animation("yq-s1-", 4, 0.2f)))
        runAction(engine::Sequence::create(a, engine::RemoveSelf::create()));
    else
        removeFromParent();
}
