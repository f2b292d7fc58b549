// Hero_23: a far-attack hero; within 10 s a tap on the path raises a storm there (radius 180,
// a hit at once and every second for 10 s). It stays in the skill state until the storm fires.
#pragma once

#include "units/heroes/Hero.h"

class Hero_23 : public Hero {
  public:
    ~Hero_23() override;
    bool init() override;
    void skillBegin() override;
    void skillEnd(engine::Node* sender) override;
    void onExit() override;
    virtual engine::Animate* getUpSAnimate() { return upS; }
    virtual void setUpSAnimate(engine::Animate* a) { keep(upS, a); }
    virtual engine::Animate* getDownSAnimate() { return downS; }
    virtual void setDownSAnimate(engine::Animate* a) { keep(downS, a); }
    virtual engine::Animate* getRightSAnimate() { return rightS; }
    virtual void setRightSAnimate(engine::Animate* a) { keep(rightS, a); }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // attack x (0.8 + 0.05 L).
    virtual float skillDamage();
    void shoot();
    // The storm at the chosen point.
    void skill();
    bool isArmed() const { return armed; }

  private:
    engine::Animate *upS = nullptr, *downS = nullptr, *rightS = nullptr;
    bool armed = false;
    engine::Vec2 point;
};
