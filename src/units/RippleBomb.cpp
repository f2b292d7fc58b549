// RippleBomb: the growing ring.
#include "units/RippleBomb.h"

#include <cmath>
#include <vector>

#include "base/Array.h"
#include "battle/BattleContext.h"
#include "render/Sprite.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"

// Grows a radius over time and turns it into both the picture and the hits. init() sets the sizes
// and sprites, start() fixes the centre and begins the updates, and update() scales the rings each
// frame but looks for enemies just at intervals. hitList carries the enemies already struck from
// one check to the next. Without an active game layer the ripple stands still.
RippleBomb* RippleBomb::create() {
    return engine::createAndInit<RippleBomb>();
}

RippleBomb::~RippleBomb() {
    ENGINE_SAFE_RELEASE(hitList);
}

bool RippleBomb::init() {
    if (!engine::Node::init()) return false;
    hitList = engine::Array::create();
    hitList->retain();
    radius = 0.0f;
    checkTime = 0.0f;
    speed = 1000.0f;
    maxRadius = 400.0f;
    gap = 250.0f;
    // setSprite() derives its scale from maxRadius, so the sizes above must be set first.
    if (engine::Sprite* picture = engine::Sprite::create("image/idefenseFlag.png")) setSprite(picture);
    return true;
}

void RippleBomb::setSprite(engine::Sprite* sprite) {
    if (!sprite) return;
    ring = sprite;
    ring->setOpacity(200);
    addChild(ring);
    echo = engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
    if (echo) {
        echo->setOpacity(100);
        echo->setScale(0);
        addChild(echo);
    }
    const engine::Size s = sprite->getContentSize();
    const float diagonal = std::sqrt(s.width * s.width + s.height * s.height);
    // The scale at which the picture's diagonal equals maxRadius. A diagonal of 200 gives 2, and
    // at radius 100 update() then shows 100 / 400 x 2 = 0.5.
    ringScale = diagonal > 0 ? maxRadius / diagonal : 1.0f;
    ring->setScale(0);
}

void RippleBomb::start() {
    // Hits are measured from this copy, so moving the node afterwards shifts the picture but not
    // the damage.
    startPoint = getPosition();
    scheduleUpdate();
}

void RippleBomb::update(float dt) {
    BattleContext* battle = Enemy::activeGameLayer();
    if (!battle) return;
    engine::RefPtr<RippleBomb> keep(this);
    checkTime += dt;
    radius += dt * speed;
    if (ring) ring->setScale(radius / maxRadius * ringScale);
    // The second ring stays at scale 0 until the first is gap ahead; at radius 350 it is drawn for
    // 100.
    if (echo && radius > gap) echo->setScale((radius - gap) / maxRadius * ringScale);
    if (checkTime > checkInterval) {
        checkTime = 0.0f;
        // Hit once each, when the growing ring has reached the enemy.
        const float reach = std::fmin(radius, maxRadius);
        std::vector<Enemy*> near;
        // The reach stops at maxRadius although radius runs on for the second ring, so no enemy
        // beyond 400 is hit.
        EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), startPoint, reach, near);
        for (Enemy* e : near) {
            // The query's results are checked again against the exact distance, squared to spare a
            // root.
            if (hitList->containsObject(e) || startPoint.distanceSquared(e->getPosition()) > reach * reach) continue;
            e->beAttacked(damage, -2, hurtProperty);
            hitList->addObject(e);
        }
    }
    if (radius > maxRadius && ring) ring->setVisible(false);
    // The second ring finishes at radius 650, about 0.65 seconds after the start.
    if (radius - gap > maxRadius) removeFromParent();
}
