// Hero_20: for 15 + L s a ranged mode (range 250, attack speed x (1.5 + 0.05 L)) whose strikes
// hit up to five enemies in a box ahead.
#pragma once

#include "units/heroes/SkillAnimateHero.h"

class Hero_20 : public SkillAnimateHero {
  public:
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
    bool isSkillOn() const { return skillOn; }

  private:
    bool skillOn = false;
};
