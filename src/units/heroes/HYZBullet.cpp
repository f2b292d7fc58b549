// HYZBullet: the stunning blast.
#include "units/heroes/HYZBullet.h"

#include <vector>

#include "battle/BattleContext.h"
#include "battle/GameLayer.h"
#include "foundation/CommonUtiles.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"

// Creates the blast sprite with its default range and source, and leaves the moment of impact to
// the caller, who sets the damage and then calls takeEffect. That method does nothing without an
// active battle and does not remove the sprite.
HYZBullet* HYZBullet::createWithSpriteFrameName(const std::string& frame) {
    auto* blast = new HYZBullet();
    if (!blast->initWithSpriteFrameName(frame)) {
        delete blast;
        return nullptr;
    }
    blast->bulletInit();
    blast->autorelease();
    return blast;
}

void HYZBullet::bulletInit() {
    range = 60.0f;
    hurtFrom = 11;
}

void HYZBullet::takeEffect() {
    BattleContext* battle = GameLayer::activeGameLayer();
    if (!battle) return;
    const engine::Vec2 centre = getPosition();
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), centre, range, near);
    for (Enemy* enemy : near) {
        // The index supplies candidates and the exact distance decides: at range 60 the squared
        // limit is 3600, and an enemy exactly on the edge is hit.
        if (!enemy->isOnField() || enemy->isFlying() ||
            centre.distanceSquared(enemy->getPosition()) > range * range)
            continue;
        enemy->beAttacked(damage, hurtFrom, hurtProperty);
        enemy->hurtEffect();
        if (CommonUtiles::myRand_0_1() > 0.5f) enemy->vertigoShow(3.0f, 1.0f, 4, -1);
    }
}
