// Hero_24: a far-attack hero; within 10 s a tap on an enemy sends a homing bolt at it that
// bursts on arrival, hitting every enemy within 100 points.
#pragma once

#include "units/heroes/Hero.h"

class Hero_24 : public Hero {
  public:
    ~Hero_24() override;
    bool init() override;
    void skillBegin() override;
    void skillEnd(engine::Node* sender) override;
    void onExit() override;
    virtual Enemy* getSkillTarget() { return skillTarget; }
    virtual void setSkillTarget(Enemy* enemy) { keep(skillTarget, enemy); }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // attack x (7 + 0.2 L).
    virtual float skillDamage();
    void shoot();
    // The bolt leaves.
    void skill();
    bool isArmed() const { return armed; }

  private:
    Enemy* skillTarget = nullptr; // retained
    bool armed = false;
};
