// ProModel: the computed stats of one item of equipment: the item table's values scaled by the
// slot's random rolls, the enhance level's growth, and the grade-based costs and prices.
// A plain value; it reads GameData only while loading.
#pragma once

#include "foundation/BaseProperty.h"

namespace engine {
class Dictionary;
}

class ProModel {
public:
    // Largest enhance level, shared by all items: 20 after loading an owned item, the table's
    // "maxlv" after loading a fresh one. Readers take it right after loading.
    static int maxLv;

    ProModel() { init(); }
    explicit ProModel(int slot);

    // Kind -1, level 0, grade 0, owner -1; stats untouched.
    void init();
    // init and every stat 0.
    void reset();
    // An owned item from its slot (-1 empties the model; a slot without a row changes nothing).
    void loadData(int slot);
    // The records the dictionary holds ("base", "exten", "wuxing", "tower", "constant"),
    // without rolls; the others keep their values. Null changes nothing.
    void loadData(engine::Dictionary* dic);
    // A fresh item of the kind at level 0 without rolls.
    void loadDefaultData(int kind);

    bool isOwner() const { return owner != -1; }

    // A stat at an enhance level: positive values grow by 5 % per level, negative ones move
    // towards 0 by half of that.
    static float curValue(float x, int level);

    float attack() const { return curValue(baseProperty.attack, plv); }
    float attackSpeed() const { return curValue(baseProperty.attackspeed, plv); }
    float attackRange() const { return curValue(baseProperty.attackrange, plv); }
    float moveSpeed() const { return curValue(baseProperty.movespeed, plv); }
    float extenAttack() const { return curValue(extenProperty.attack, plv); }
    float extenAttackSpeed() const { return curValue(extenProperty.attackspeed, plv); }
    float extenAttackRange() const { return curValue(extenProperty.attackrange, plv); }
    float extenMoveSpeed() const { return curValue(extenProperty.movespeed, plv); }
    float deadlyAttack() const { return curValue(extenProperty.deadlyattack, plv); }
    float crip() const { return curValue(extenProperty.crip, plv); }
    float ignoreDefense() const { return curValue(extenProperty.ignoredefence, plv); }
    float jin() const { return curValue(wuxingProperty.jin, plv); }
    float mu() const { return curValue(wuxingProperty.mu, plv); }
    float shui() const { return curValue(wuxingProperty.shui, plv); }
    float huo() const { return curValue(wuxingProperty.huo, plv); }
    float tu() const { return curValue(wuxingProperty.tu, plv); }
    float towerAttack() const { return curValue(towerProperty.attack, plv); }
    float towerAttackSpeed() const { return curValue(towerProperty.attackspeed, plv); }
    float towerAttackRange() const { return curValue(towerProperty.attackrange, plv); }
    float constantWuXing() const { return curValue(constantValue.wuxing, plv); }
    float constantMoveSpeed() const { return curValue(constantValue.movespeed, plv); }

    // Honour cost of the next enhance level.
    float upCost() const;
    // Honour paid for selling the item: a tenth of the grade's buy price.
    int sellGet() const;

    BaseProperty baseProperty;
    ExtenProperty extenProperty;
    WuXingProperty wuxingProperty;
    TowerProperty towerProperty;
    ConstantValue constantValue;
    int ptype = -1;
    int plv = 0;
    int grade = 0;
    int owner = -1;
    int price = 100;

private:
    void setPriceFromGrade();
};
