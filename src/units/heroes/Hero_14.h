// Hero_14: for 10 + L s stronger attacks (damage x 1.2), each with a chance of one half of a
// harmless one-second dizziness on its enemy.
#pragma once

#include "units/heroes/Hero.h"

class Hero_14 : public Hero {
  public:
    ~Hero_14() override;
    bool init() override;
    void skillBegin() override;
    float getDamage() override;
    engine::Animate* getAttackAnimate() override;
    void privateAttack() override;
    void playAttackSound() override;
    // damage x (0.5 + 0.05 L); the skill does not use it.
    virtual float skillDamage();
    virtual engine::Animate* getUpSAnimate() { return upS; }
    virtual void setUpSAnimate(engine::Animate* a) { keep(upS, a); }
    virtual engine::Animate* getDownSAnimate() { return downS; }
    virtual void setDownSAnimate(engine::Animate* a) { keep(downS, a); }
    virtual engine::Animate* getRightSAnimate() { return rightS; }
    virtual void setRightSAnimate(engine::Animate* a) { keep(rightS, a); }
    void end();
    bool isActive() const { return active; }

  private:
    engine::Animate *upS = nullptr, *downS = nullptr, *rightS = nullptr;
    bool active = false;
};
