// BattleTower: what the battle layer calls on a tower: the battle-wide map effects reach every
// tower through these buff operations. The menus that build, upgrade and sell add theirs: the
// kind and level, the costs, the upgrade, the range rings, the drop-in and fade-out, the
// five-element link and flag rows of the upgrade menu, and the active flag the tutorial sets.
#pragma once

#include <string>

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

    // ---- the build, upgrade and sell menus ---------------------------------------------------
    // Tower kind 0-7 and upgrade level 0-2.
    virtual int getKind() const = 0;
    virtual int getLevel() const = 0;
    virtual int getMaxLevel() const = 0;
    // Gold of the next upgrade, and what selling pays back (the menus truncate both).
    virtual float getUpCost() = 0;
    virtual float getSellValue() = 0;
    // One level up.
    virtual void upTower() = 0;
    // The range rings while the tower's menu is open.
    virtual void showAvaliableRange(bool show) = 0;
    // Drops onto its place when built; fades out and leaves when sold.
    virtual void enterWithEffect() = 0;
    virtual void exitWithEffect() = 0;
    // The five-element link: whether it is on, and the element icon's frame.
    virtual bool isWxActived() const = 0;
    virtual std::string getWxFlagSpriteFrameName() = 0;
    // A flag tower's attack and attack-speed bonus on this tower (fractions).
    virtual float getQiZhiAttackValue() const = 0;
    virtual float getQizhiAttackSpeedValue() const = 0;
    // An inactive tower neither counts its attack time nor attacks.
    virtual bool isActive() const = 0;
    virtual void setActive(bool active) = 0;
};
