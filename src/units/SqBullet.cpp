// SqBullet: the lingering poison bullet.
#include "units/SqBullet.h"

#include <vector>

#include "base/Array.h"
#include "units/Enemy.h"
#include "units/EnemyStatus.h"

// Hits enemies along the way without ending its own flight. initWithFile() prepares the collision
// size, the hit list and the scheduled logic(), which gathers candidates at each tick and strikes
// those it touches that are not yet in hitList.
SqBullet* SqBullet::createWithFileName(const std::string& file) {
    auto* b = new SqBullet();
    if (!b->initWithFile(file)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

SqBullet::~SqBullet() {
    ENGINE_SAFE_RELEASE(hitList);
}

bool SqBullet::initWithFile(const std::string& file) {
    if (!BaseBullet::initWithFile(file)) return false;
    rect.size = getContentSize();
    // Made once, so a repeated initialisation keeps the enemies already hit and leaks no array.
    if (!hitList) {
        hitList = engine::Array::create();
        hitList->retain();
    }
    schedule([this](float dt) { logic(dt); }, "sq_bullet_logic");
    return true;
}

bool SqBullet::isEnemyHurt(Enemy* enemy) {
    return hitList && hitList->containsObject(enemy);
}

void SqBullet::logic(float) {
    if (!activeGameLayer()) return;
    std::vector<Enemy*> near;
    collisionCandidates(near);
    for (Enemy* e : near) {
        if (!e->isOnField() || isEnemyHurt(e) || !isCollision(e)) continue;
        // Listed before the damage, so the enemy already counts as hit whatever the calls below
        // set off.
        hitList->addObject(e);
        e->beAttacked(hurtValue, hurtFrom, hurtProperty);
        // A hurt value of 60 over a remain time of 3 gives 20 per second. The test also keeps a
        // time of 0 from dividing.
        if (remainTime > 0) e->wdDamageShow(remainTime, hurtValue / remainTime, kEnemyStatusLingering, hurtFrom);
        e->wuXingHurt(hurtValue, hurtProperty.wuXing, hurtFrom);
        e->hurtEffect();
    }
}
