// BattleBarrier: what the battle layer calls on a destructible barrier beyond its enemy side.
// A barrier is an enemy that never walks: its class implements BattleEnemy too, and the battle
// reaches that side from the same object (selection, bounding box, hit points, scales).
#pragma once

namespace engine {
class Node;
}

class TowerPlace;

class BattleBarrier {
  public:
    virtual ~BattleBarrier() = default;

    virtual engine::Node* asNode() = 0;
    // Covers the place: nothing can be built there while the barrier stands (null does nothing).
    virtual void addTowerPlae(TowerPlace* place) = 0;
};
