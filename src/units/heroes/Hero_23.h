// Hero_23: a far-attack hero; within 10 s a tap on the path raises a storm there (radius 180,
// a hit at once and every second for 10 s). It stays in the skill state until the storm fires.
#pragma once

#include "units/heroes/SkillAnimateHero.h"

class Hero_23 : public SkillAnimateHero {
  public:
    bool init() override;
    void skillBegin() override;
    void skillEnd(engine::Node* sender) override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // attack x (0.8 + 0.05 L).
    virtual float skillDamage();
    void shoot();
    // The storm at the chosen point.
    void skill();
    bool isArmed() const { return armed; }

  private:
    bool armed = false;
    engine::Vec2 point;
};
