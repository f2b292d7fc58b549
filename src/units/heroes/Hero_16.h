// Hero_16: for 15 + L s a ranged mode: piercing bolts 600 points long along the facing, an attack
// range of at least 200 and flying enemies in reach.
#pragma once

#include "units/heroes/SkillAnimateHero.h"

class Hero_16 : public SkillAnimateHero {
  public:
    bool init() override;
    void onExit() override;
    float getAttackRange() override;
    void skillBegin() override;
    // The mode ends.
    void skillEnd(engine::Node* sender) override;
    bool canAttack(Enemy* enemy) override;
    float getFindRange() override;
    engine::Animate* getAttackAnimate() override;
    void privateAttack() override;
    bool isFarAttack() override { return ranged || Hero::isFarAttack(); }
    void modeStart();
    bool isRanged() const { return ranged; }

  private:
    bool ranged = false;
    int loopSound = -1;
};
