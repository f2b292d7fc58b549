// Bullet: homing, single-hit and through projectiles.
#include "units/Bullet.h"

#include <vector>

#include "base/Array.h"
#include "battle/BattleContext.h"
#include "units/Enemy.h"
#include "units/Tracking.h"

// Moves and resolves a projectile from one scheduled step, bulletLogic, which takes one of three
// courses. A tracked target comes first: the bullet homes until it reaches that enemy and ignores
// others. Otherwise it lives as long as its flight action runs, and either hits what it passes
// once each or ends at its first hit. The target and the hit list are retained until the
// destructor. The sprite must be set up before finish, which reads its size for the hit box.
Bullet* Bullet::finish(Bullet* bullet, bool ok) {
    if (!ok) {
        delete bullet;
        return nullptr;
    }
    bullet->rect.size = bullet->getContentSize();
    bullet->autorelease();
    return bullet;
}

Bullet* Bullet::createWithSpriteFrameName(const std::string& frame) {
    auto* b = new Bullet();
    return finish(b, b->initWithSpriteFrameName(frame));
}

Bullet* Bullet::createWithFileName(const std::string& file) {
    auto* b = new Bullet();
    return finish(b, b->initWithFile(file));
}

Bullet::~Bullet() {
    ENGINE_SAFE_RELEASE(trackedTarget);
    ENGINE_SAFE_RELEASE(hurtList);
}

bool Bullet::init() {
    if (!BaseBullet::init()) return false;
    // Sprite set-up may call init again, and a second list would leak the first.
    if (!hurtList) {
        hurtList = engine::Array::createWithCapacity(4);
        hurtList->retain();
    }
    schedule([this](float dt) { bulletLogic(dt); }, kLogicKey);
    return true;
}

Tracking* Bullet::getTracking() {
    if (!tracking) {
        tracking = Tracking::create();
        tracking->faceHeading = true;
        addChild(tracking);
        // Begun and stopped at once, which leaves the tracking ready while bulletLogic moves it
        // through update.
        tracking->beginTrack();
        tracking->stopTrack();
    }
    return tracking;
}

void Bullet::setTrackedTarget(Enemy* enemy) {
    if (!enemy) return;
    if (enemy != trackedTarget) {
        // The new enemy is retained before the old one is released. The same enemy again skips
        // this but is still aimed at afresh below.
        enemy->retain();
        ENGINE_SAFE_RELEASE(trackedTarget);
        trackedTarget = enemy;
    }
    Tracking* t = getTracking();
    t->setTarget(enemy);
    // Positions are foot points, so the aim is shifted to the centre: a foot at (200, 100) and a
    // centre at (200, 140) give an offset of (0, 40).
    t->setTargetPointOff(enemy->getCenter() - enemy->getPosition());
}

void Bullet::setRotationOff(float degrees) {
    getTracking()->rotationOffset = degrees;
}

void Bullet::setTrackSpeed(float speed) {
    getTracking()->currentSpeed = speed;
}

bool Bullet::isEnemyHurt(Enemy* enemy) {
    return hurtList && hurtList->containsObject(enemy);
}

void Bullet::hit(Enemy* enemy) {
    enemy->beAttacked(hurtValue, hurtFrom, hurtProperty);
    enemy->wuXingHurt(hurtValue, hurtProperty.wuXing, hurtFrom);
    enemy->hurtEffect();
}

void Bullet::bulletLogic(float dt) {
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    // The removals below may release the last reference while this method is still running.
    engine::RefPtr<Bullet> keep(this);
    if (trackedTarget) {
        Tracking* t = getTracking();
        t->update(dt);
        // Checks the bullet's place after this step and the point the tracking heads for; until
        // one lies in the target's hit area, the bullet flies on.
        if (!isPathCollision(getPosition(), t->getTowardPosition(), trackedTarget)) return;
        // A target that died or reached a castle on the way is not hurt; the bullet goes all the same.
        if (trackedTarget->isOnField()) hit(trackedTarget);
        removeFromParent();
        return;
    }
    // A bullet with no target and no action is removed on its first step, so the shooter must
    // start the flight before then.
    if (getNumberOfRunningActions() == 0) {
        removeFromParent();
        return;
    }
    std::vector<Enemy*> near;
    collisionCandidates(near);
    if (through) {
        for (Enemy* e : near) {
            if (hurtList->count() > maxHurtCount) break;
            if (!e->isOnField() || isEnemyHurt(e) || !isCollision(e)) continue;
            // Recorded because the bullet usually overlaps an enemy for several frames, and each
            // of them would hurt it again.
            hurtList->addObject(e);
            hit(e);
        }
        // Barriers are not among the candidates, so they are scanned here; they share the hit list
        // and its limit with the enemies.
        for (engine::Ref* r : *battle->getBarriers()) {
            if (hurtList->count() > maxHurtCount) break;
            auto* barrier = dynamic_cast<Enemy*>(r);
            if (!barrier || !barrier->isOnField() || isEnemyHurt(barrier) || !isCollision(barrier)) continue;
            hurtList->addObject(barrier);
            hit(barrier);
        }
        return;
    }
    for (Enemy* e : near) {
        if (!e->isOnField() || !isCollision(e)) continue;
        e->hurtEffect();
        e->beAttacked(hurtValue, hurtFrom, hurtProperty);
        e->wuXingHurt(hurtValue, hurtProperty.wuXing, hurtFrom);
        removeFromParent();
        // Ends the scan, so two overlapping enemies cost the bullet one hit: the first in list
        // order takes it, not the nearest.
        return;
    }
}
