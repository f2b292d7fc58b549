// Hero_8: for 15 + L s a ranged mode whose strikes hit every enemy in a box ahead.
#pragma once

#include "units/heroes/Hero.h"

class Hero_8 : public Hero {
  public:
    ~Hero_8() override;
    bool init() override;
    void skillBegin() override;
    void skillEnd(engine::Node* sender) override;
    bool isFarAttack() override { return skillOn || Hero::isFarAttack(); }
    bool canAttack(Enemy* enemy) override;
    float getAttackRange() override;
    engine::Animate* getAttackAnimate() override;
    void heroLogic(float dt) override { Hero::heroLogic(dt); }
    void privateAttack() override;
    float minAttackAnimationDuration() override { return 0.5f; }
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
