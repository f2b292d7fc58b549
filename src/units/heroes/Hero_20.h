// Hero_20: for 15 + L s a ranged mode (range 250, attack speed x (1.5 + 0.05 L)) whose strikes
// hit up to five enemies in a box ahead.
#pragma once

#include "units/heroes/Hero.h"

class Hero_20 : public Hero {
  public:
    ~Hero_20() override;
    bool init() override;
    void skillBegin() override;
    void skillEnd(engine::Node* sender) override;
    bool isFarAttack() override { return skillOn || Hero::isFarAttack(); }
    bool canAttack(Enemy* enemy) override;
    float attackSpeed() override;
    float getAttackRange() override;
    float getFindRange() override;
    engine::Animate* getAttackAnimate() override;
    void privateAttack() override;
    virtual engine::Animate* getUpSAnimate() { return upS; }
    virtual void setUpSAnimate(engine::Animate* a) { keep(upS, a); }
    virtual engine::Animate* getDownSAnimate() { return downS; }
    virtual void setDownSAnimate(engine::Animate* a) { keep(downS, a); }
    virtual engine::Animate* getRightSAnimate() { return rightS; }
    virtual void setRightSAnimate(engine::Animate* a) { keep(rightS, a); }
    bool isSkillOn() const { return skillOn; }

  private:
    engine::Animate *upS = nullptr, *downS = nullptr, *rightS = nullptr;
    bool skillOn = false;
};
