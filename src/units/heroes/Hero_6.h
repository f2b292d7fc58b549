// Hero_6: for 10 s each tap (up to three) sends a light that sweeps a beam round where it lands.
#pragma once

#include "units/heroes/Hero.h"

class Hero_6 : public Hero {
  public:
    bool init() override;
    void skillBegin() override;
    void skillEnd(engine::Node* sender) override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // damage x (0.1 + 0.01 L).
    virtual float skillDamage();
    // A light from the hero to the map point.
    void shoot(const engine::Vec2& point);
    // A light toward the map origin; nothing calls it.
    void lt();
    bool isArmed() const { return armed; }
    int getShots() const { return shots; }

  private:
    bool armed = false;
    int shots = 0;
};
