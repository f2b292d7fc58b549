// Hero_16: for 15 + L s a ranged mode: piercing bolts 600 points long along the facing, an attack
// range of at least 200 and flying enemies in reach.
#pragma once

#include "units/heroes/Hero.h"

class Hero_16 : public Hero {
  public:
    ~Hero_16() override;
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
    virtual engine::Animate* getUpSAnimate() { return upS; }
    virtual void setUpSAnimate(engine::Animate* a) { keep(upS, a); }
    virtual engine::Animate* getDownSAnimate() { return downS; }
    virtual void setDownSAnimate(engine::Animate* a) { keep(downS, a); }
    virtual engine::Animate* getRightSAnimate() { return rightS; }
    virtual void setRightSAnimate(engine::Animate* a) { keep(rightS, a); }
    void modeStart();
    bool isRanged() const { return ranged; }

  private:
    engine::Animate *upS = nullptr, *downS = nullptr, *rightS = nullptr;
    bool ranged = false;
    int loopSound = -1;
};
