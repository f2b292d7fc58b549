// BattleEnemy: what the battle layer calls on a walking enemy (and on the route arrow, which is
// an enemy that only walks). The battle names no unit class: the unit factory hands out enemies
// through this port and the enemy class overrides each operation. Units are nodes, so the port
// also gives the node; lists and arguments that carry units carry their nodes.
#pragma once

#include "base/Geometry.h"

namespace engine {
class Array;
class Node;
class Sprite;
} // namespace engine

class BattleEnemy {
  public:
    virtual ~BattleEnemy() = default;

    // The enemy's own node (what the lists and the map hold).
    virtual engine::Node* asNode() = 0;

    // Enemy type 0-16.
    virtual int getType() = 0;
    // The route: an array of WayPoints, retained by the enemy.
    virtual void setWay(engine::Array* way) = 0;
    // Puts the enemy on the first point of its route (nothing without a route).
    virtual void setPositionAtFirstWP() = 0;
    virtual void showEnterEffect() = 0;
    // Starts walking from the current way point to the next.
    virtual void run() = 0;
    // Multiplies the maximum hit points and refills the current ones.
    virtual void setDiffcultDegree(float factor) = 0;
    virtual void setGoldScale(float scale) = 0;
    virtual void setAsBoss(bool boss) = 0;
    virtual bool isBoss() = 0;
    // Death gold x gold scale, truncated.
    virtual int deathGold() = 0;
    // Sets current and maximum hit points.
    virtual void resetHp(float hp) = 0;
    virtual void setDefence(float defence) = 0;
    virtual bool isFullHp() = 0;
    // False while the enemy is hidden: nobody may pick it.
    virtual bool canBeFind() = 0;
    // The role sprite's outline in the coordinates of the enemy's parent (the tiled map).
    virtual engine::Rect boundingBox() = 0;
    // The sprite that draws the enemy; the selection marker hangs on it.
    virtual engine::Sprite* getRoleSprite() = 0;
    // A hit of `damage` from `source` (hero type, -1 towers and effects, -2 the player skill).
    virtual void reduceHp(float damage, int source) = 0;
    virtual void hurtEffect() = 0;
};
