// BattleTower: what the battle layer calls on a tower: the battle-wide map effects reach every
// tower through these buff operations. The menus that build, upgrade and sell add theirs.
#pragma once

namespace engine {
class Node;
}

class BattleTower {
  public:
    virtual ~BattleTower() = default;

    virtual engine::Node* asNode() = 0;

    // The coin-rain icon.
    virtual void moneySkillShow() = 0;
    virtual void moneySkillHide() = 0;
    // Attack buff of the given tower-buff bit: a show keeps the larger of the old and new value.
    virtual void externAttackShow(float value, float time, int type) = 0;
    virtual void externAttackHide(int type) = 0;
    // Attack-speed buff of the given tower-buff bit.
    virtual void extenAttackSpeedShow(float value, float time, int type) = 0;
    virtual void extenAttackSpeedHide(int type) = 0;
};
