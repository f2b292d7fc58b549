// Hero_22: a far-attack hero whose shots home on their enemy. For 15 s its shots are worth 1.5
// times as much and every 0.5 s an extra homing shot that ignores defence flies at the nearest
// enemy.
#pragma once

#include "units/heroes/Hero.h"

class Hero_22 : public Hero {
  public:
    bool init() override;
    float getDamage() override;
    void privateAttack() override;
    void skillBegin() override;
    virtual float skillTime();
    // attack x (0.1 + 0.05 L).
    virtual float getSkillDamage();
    using Hero::skillEnd;
    virtual void skillEnd();
    // One extra shot (none without an enemy in reach).
    void skillUpdate(float dt);
    bool isSkillOn() const { return skillOn; }

  private:
    bool skillOn = false;
};
