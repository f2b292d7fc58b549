// Hero_14: for 10 + L s stronger attacks (damage x 1.2), each with a chance of one half of a
// harmless one-second dizziness on its enemy.
#pragma once

#include "units/heroes/SkillAnimateHero.h"

class Hero_14 : public SkillAnimateHero {
  public:
    bool init() override;
    void skillBegin() override;
    float getDamage() override;
    engine::Animate* getAttackAnimate() override;
    void privateAttack() override;
    void playAttackSound() override;
    // damage x (0.5 + 0.05 L); the skill does not use it.
    virtual float skillDamage();
    void end();
    bool isActive() const { return active; }

  private:
    bool active = false;
};
