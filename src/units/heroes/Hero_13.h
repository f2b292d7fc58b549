// Hero_13: for 15 + L s two turrets beside the hero fire at the held finger, each every 0.1 s
// a piercing bullet of 0.05 x attack that ignores defence.
#pragma once

#include "units/heroes/Hero.h"

namespace engine {
class Array;
}

class Hero_13 : public Hero {
  public:
    ~Hero_13() override;
    bool init() override;
    void onEnter() override { Hero::onEnter(); }
    void onExit() override;
    void skillBegin() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Per frame while the turrets are out.
    void shotUpdate(float dt);
    // One bullet from each turret toward the map point.
    void fireAt(const engine::Vec2& point);
    // The turrets fold away.
    void end();
    engine::Array* getTurrets() const { return turrets; }
    bool isActive() const { return active; }
    bool isFingerDown() const { return fingerDown; }

  private:
    engine::Array* turrets = nullptr; // retained
    float shotTimer = 0.0f;
    bool fingerDown = false;
    engine::Vec2 aim;
    bool active = false;
};
