// Baffle: the blocking area.
#include "units/Baffle.h"

#include <vector>

#include "base/Array.h"
#include "battle/BattleContext.h"
#include "battle/GameLayer.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"

Baffle* Baffle::create() {
    auto* area = new Baffle();
    if (!area->init()) {
        delete area;
        return nullptr;
    }
    area->autorelease();
    return area;
}

Baffle::~Baffle() {
    if (held) held->release();
}

bool Baffle::init() {
    if (!engine::Node::init()) return false;
    if (!held) {
        held = engine::Array::create();
        held->retain();
    }
    age = 0.0f;
    radius = 0.0f;
    areaType = kRectangle;
    liveTime = 0.0f;
    schedule([this](float dt) { logic(dt); }, "baffle_logic");
    return true;
}

bool Baffle::contains(const engine::Vec2& point) {
    if (areaType == kRectangle) return rect.containsPoint(point);
    // Compares squares, which spares the root; a point exactly on the edge is inside.
    if (areaType == kCircle) return getPosition().distanceSquared(point) <= radius * radius;
    return false;
}

void Baffle::logic(float dt) {
    BattleContext* battle = GameLayer::activeGameLayer();
    if (!battle) return;
    age += dt;
    // The live time starts at 0, so unless it is set, the area goes on its first tick with time
    // passed.
    if (age > liveTime) {
        disappear();
        return;
    }
    std::vector<Enemy*> near;
    if (areaType == kRectangle)
        EnemySpatialIndex::getInstance()->query(battle->getEnemys(), rect, near);
    else
        EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), getPosition(), radius, near);
    for (Enemy* enemy : near) {
        const bool known = held->containsObject(enemy);
        // A held enemy with no step action is already standing. One that has started to walk again
        // is stopped anew, without joining the list twice.
        if (known && !enemy->getActionByTag(Enemy::kStepActionTag)) continue;
        if (!contains(enemy->getPosition())) continue;
        enemy->stopMove();
        if (!known) held->addObject(enemy);
    }
}

void Baffle::disappear() {
    // Leaving the parent may drop the last reference, so this one keeps the area alive until the
    // method ends.
    engine::RefPtr<Baffle> keep(this);
    unschedule("baffle_logic");
    for (engine::Ref* r : *held) {
        auto* enemy = static_cast<Enemy*>(r);
        // The list retains its enemies, so one that has left the field can still be asked, and is
        // not set walking again.
        if (enemy->isOnField()) enemy->run();
    }
    held->removeAllObjects();
    removeFromParent();
}
