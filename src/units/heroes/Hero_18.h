// Hero_18: within 10 s a tap strikes a point: every enemy closer than 100 points takes three
// times the hero's damage with a certain instant kill, which spares only bosses. Each skill
// level takes 3 s off the cool-down.
#pragma once

#include "units/heroes/Hero.h"

class Hero_18 : public Hero {
  public:
    bool init() override;
    void onEnter() override { Hero::onEnter(); }
    void onExit() override;
    float getSkillCD() override;
    void skillBegin() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void strike();
    void end();
    bool isWaiting() const { return waiting; }

  private:
    bool waiting = false;
    engine::Vec2 point;
};
