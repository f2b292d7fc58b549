// Hero_17: within 10 s a tap puts a roadblock on the route: a circle of radius 70 that holds
// every enemy entering it for 5 + 0.5 L s.
#pragma once

#include "units/heroes/SkillAnimateHero.h"

class Hero_17 : public SkillAnimateHero {
  public:
    bool init() override;
    void onEnter() override { Hero::onEnter(); }
    void onExit() override;
    void skillBegin() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void cast();
    void roadblock();
    void end();
    bool isWaiting() const { return waiting; }
    const engine::Vec2& getChosenPoint() const { return point; }

  private:
    bool waiting = false;
    engine::Vec2 point;
};
