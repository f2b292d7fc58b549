// TowerModel: a tower kind's stats from the tower table at an upgrade level, and the honour cost
// of its upgrades. A plain value; reads GameData only while loading.
#pragma once

#include "foundation/BaseProperty.h"

class TowerModel {
public:
    TowerModel() = default;
    explicit TowerModel(int type) { load(type); }
    // Stats, cost and level 0, type -1.
    void reset();
    // reset, then the table's attack, attackspeed, attackrange and "cost" of the type.
    void load(int type);

    // x x (1 + level x 0.5) and x x (1 + level x 0.1).
    static float attack(float x, int level);
    static float attackRange(float x, int level);
    float attack() const { return attack(towerProperty.attack, level); }
    float attackRange() const { return attackRange(towerProperty.attackrange, level); }
    float attackSpeed() const { return towerProperty.attackspeed; }

    // Honour cost of the upgrade from `level`: cost x (1 + (level + 1) x 0.5).
    float upgradeValue(int fromLevel) const;
    float upgradeValue() const { return upgradeValue(level); }

    TowerProperty towerProperty;
    int cost = 0;
    int level = 0;
    int towerType = -1;
};
