// Hero_1: a ground slam in front that damages and slows the ground enemies around it.
#pragma once

#include "units/heroes/Hero.h"

class Hero_1 : public Hero {
  public:
    ~Hero_1() override;
    bool init() override;
    void skillBegin() override;
    // damage x (2.0 + 0.1 L).
    virtual float skillDamage();
    virtual engine::Animate* getUpSAnimate() { return upS; }
    virtual void setUpSAnimate(engine::Animate* a) { keep(upS, a); }
    virtual engine::Animate* getDownSAnimate() { return downS; }
    virtual void setDownSAnimate(engine::Animate* a) { keep(downS, a); }
    virtual engine::Animate* getRightSAnimate() { return rightS; }
    virtual void setRightSAnimate(engine::Animate* a) { keep(rightS, a); }
    // The slam's damage and slow, 0.2 s after it lands.
    using Hero::skillEnd;
    virtual void skillEnd(engine::Ref* sender);
    engine::Animate* getSkillAnimate() { return directionAnimate(upS, downS, rightS); }
    // The cast frame: the slam lands.
    void dl();
    const engine::Vec2& getSlamPoint() const { return slamPoint; }

  private:
    engine::Animate *upS = nullptr, *downS = nullptr, *rightS = nullptr;
    engine::Vec2 slamPoint;
};
