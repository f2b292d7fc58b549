// BaseBullet: hit tests and shared fields of the projectiles.
#include "units/BaseBullet.h"

#include <algorithm>

#include "base/Array.h"
#include "battle/GameLayer.h"
#include "foundation/CommonUtiles.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"

// Finds the enemies a projectile touches, in two stages. collisionCandidates asks the enemy index
// for what lies in the bullet's collision rectangle, and the caller then applies isCollision to
// each candidate. collisionArea and isCollision must describe the same shape, or the first stage
// would drop enemies the second would accept. The two radius scans filter by centre distance
// themselves. Each list is cleared before the battle is looked up, so without an active battle the
// caller gets an empty list and no stale entries.
BattleContext* BaseBullet::activeGameLayer() {
    return GameLayer::activeGameLayer();
}

bool BaseBullet::initWithTexture(engine::Texture2D* texture, const engine::Rect& r, bool rotated) {
    return engine::Sprite::initWithTexture(texture, r, rotated);
}

bool BaseBullet::initFrameInsideInit(const std::string& frame) {
    // Raised just for the nested call, so an init override that is entered again can tell through
    // insideSpriteInit that it is already under way.
    _insideSpriteInit = true;
    const bool ok = initWithSpriteFrameName(frame);
    _insideSpriteInit = false;
    return ok;
}

bool BaseBullet::isCollision(Enemy* enemy) {
    if (!enemy) return false;
    switch (collisionType) {
    case kCollisionCircle:
        return CommonUtiles::rectIntersectsCircular(enemy->collisionRect(), getPosition(), range);
    case kCollisionBox: {
        const engine::Rect box = getBoundingBox();
        // rect is relative to the corner of the bounding box: a box at (100, 50) with rect origin
        // (10, 5) and size 20 x 20 tests the area from (110, 55) to (130, 75).
        return engine::Rect(box.origin + rect.origin, rect.size).intersectsRect(enemy->collisionRect());
    }
    default:
        return true;
    }
}

bool BaseBullet::isPathCollision(const engine::Vec2& a, const engine::Vec2& b, Enemy* enemy) {
    if (!enemy) return false;
    const engine::Rect hit = enemy->collisionRect();
    return hit.containsPoint(a) || hit.containsPoint(b);
}

bool BaseBullet::collisionArea(engine::Rect& area) {
    if (collisionType == kCollisionCircle) {
        const engine::Vec2 p = getPosition();
        // The square around the circle: range 30 at (100, 80) gives origin (70, 50) and size 60 x
        // 60. Its corners lie outside the circle, which isCollision sorts out later.
        area = engine::Rect(p.x - range, p.y - range, 2 * range, 2 * range);
        return true;
    }
    if (collisionType == kCollisionBox) {
        const engine::Rect box = getBoundingBox();
        area = engine::Rect(box.origin + rect.origin, rect.size);
        return true;
    }
    return false;
}

void BaseBullet::collisionCandidates(std::vector<Enemy*>& out) {
    out.clear();
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    engine::Rect area;
    if (collisionArea(area))
        EnemySpatialIndex::getInstance()->query(battle->getEnemys(), area, out);
    else
        EnemySpatialIndex::all(battle->getEnemys(), out);
}

void BaseBullet::enemiesWithin(float radius, std::vector<Enemy*>& out) {
    out.clear();
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    const engine::Vec2 here = getPosition();
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), here, radius, out);
    // The exact test on centres. Squares are compared to avoid a root, and the limit itself is
    // outside: with radius 50, a centre 30 across and 40 up gives 2500 >= 2500 and is dropped.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](Enemy* e) { return here.distanceSquared(e->getCenter()) >= radius * radius; }),
              out.end());
}

void BaseBullet::barriersWithin(float radius, std::vector<Enemy*>& out) {
    out.clear();
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    const engine::Vec2 here = getPosition();
    for (engine::Ref* r : *battle->getBarriers())
        if (auto* barrier = dynamic_cast<Enemy*>(r); barrier && here.distanceSquared(barrier->getCenter()) < radius * radius)
            out.push_back(barrier);
}
