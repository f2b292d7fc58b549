// Hero_8: for 15 + L s a ranged mode whose strikes hit every enemy in a box ahead.
#pragma once

#include "units/heroes/SkillAnimateHero.h"

class Hero_8 : public SkillAnimateHero {
  public:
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
    bool isSkillOn() const { return skillOn; }

  private:
    bool skillOn = false;
};
