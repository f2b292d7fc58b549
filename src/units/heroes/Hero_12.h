// Hero_12: for 15 + L s a ranged mode (range 300) whose attacks fire fans of five piercing bolts.
#pragma once

#include "units/heroes/SkillAnimateHero.h"

class Hero_12 : public SkillAnimateHero {
  public:
    bool init() override;
    void skillBegin() override;
    void skillEnd(engine::Node* sender) override;
    bool isFarAttack() override { return skillOn || Hero::isFarAttack(); }
    bool canAttack(Enemy* enemy) override;
    float getAttackRange() override;
    float getFindRange() override;
    engine::Animate* getAttackAnimate() override;
    engine::Animate* getWalkAnimate() override;
    void privateAttack() override;
    // damage x (0.5 + 0.05 L).
    virtual float skillDamage();
    // The cast frame: the mode starts.
    void fd();
    bool isSkillOn() const { return skillOn; }

  private:
    bool skillOn = false;
    engine::Vec2 skillAnchor{0.5f, 0.238f};
};
