// HeroModel: a hero's stats: the hero table's values scaled by level plus the equipment sum,
// its level and skill level (capped by the table) and the level-up costs. A plain value; reads
// GameData only while loading. Level arguments of -1 mean the model's own level.
#pragma once

#include "foundation/BaseProperty.h"
#include "foundation/HeroPackageModel.h"

class HeroModel {
public:
    HeroModel() = default;
    explicit HeroModel(int hero) { load(hero); }
    void load(int hero);

    float baseAttack(int level = -1) const;
    float attack() const;
    float baseAttackSpeed(int level = -1) const;
    float attackSpeed() const;
    float baseAttackRange(int level = -1) const;
    float attackRange() const;
    float baseMoveSpeed(int level = -1) const;
    float moveSpeed() const;
    float findRange() const { return attackRange(); }

    float crip() const { return package.extenProperty.crip; }
    float deadlyAttack() const { return package.extenProperty.deadlyattack; }
    float ignoreDefence() const { return package.extenProperty.ignoredefence; }
    float towerAttack() const { return package.towerProperty.attack; }
    float towerAttackSpeed() const { return package.towerProperty.attackspeed; }

    // An element's strength: the strongest fixed element value of the items when their summed
    // value is above 0, otherwise the summed value.
    float jin() const { return element(package.wuxingProperty.jin); }
    float mu() const { return element(package.wuxingProperty.mu); }
    float shui() const { return element(package.wuxingProperty.shui); }
    float huo() const { return element(package.wuxingProperty.huo); }
    float tu() const { return element(package.wuxingProperty.tu); }

    // Honour for the next hero level / skill level.
    int upLvCost() const { return (lv / 10) * 200 + 100; }
    int upSlvCost() const { return slv * 100 + 400; }

    BaseProperty baseProperty;
    HeroPackageModel package;
    int heroTag = -1;
    float skillcd = 0;
    int lv = 0;
    int slv = 0;
    int maxlv = 100;
    int maxslv = 10;
    bool farAttack = false;

private:
    int levelOf(int level) const { return level == -1 ? lv : level; }
    float element(float summed) const { return summed > 0 ? package.constantValue.wuxing : summed; }
};
