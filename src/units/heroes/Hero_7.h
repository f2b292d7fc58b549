// Hero_7: the archer (far attack). Its arrows home on their enemy; for 15 + L s its attack speed
// and range are 1.5 times as high.
#pragma once

#include "units/heroes/Hero.h"

class Hero_7 : public Hero {
  public:
    bool init() override;
    bool canAttack(Enemy* enemy) override;
    void attackEffect() override;
    void privateAttack() override;
    void skillBegin() override;
    void skillEnd(engine::Node* sender) override;
    void onExit() override;
    float attackSpeed() override;
    float getAttackRange() override;
    // The opening has played: the mode starts.
    void tx();
    bool isSkillOn() const { return skillOn; }

  private:
    bool skillOn = false;
    int loopSound = -1;
};
