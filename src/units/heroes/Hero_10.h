// Hero_10: for 10 s a tap places a slowing, damaging area on the path, which lasts 20 + L s.
#pragma once

#include "units/heroes/Hero.h"

class Skill_ch;

class Hero_10 : public Hero {
  public:
    bool init() override;
    void skillBegin() override;
    void skillEnd(engine::Node* sender) override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // damage x (0.2 + 0.02 L).
    virtual float skillDamage();
    virtual float slowValue();
    void shoot(const engine::Vec2& point) { ch(point); }
    // The area at the map point.
    Skill_ch* ch(const engine::Vec2& point);
    bool isArmed() const { return armed; }

  private:
    bool armed = false;
    engine::Vec2 point;
};
