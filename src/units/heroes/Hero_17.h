// Hero_17: within 10 s a tap puts a roadblock on the route: a circle of radius 70 that holds
// every enemy entering it for 5 + 0.5 L s.
#pragma once

#include "units/heroes/Hero.h"

class Hero_17 : public Hero {
  public:
    ~Hero_17() override;
    bool init() override;
    void onEnter() override { Hero::onEnter(); }
    void onExit() override;
    void skillBegin() override;
    virtual engine::Animate* getUpSAnimate() { return upS; }
    virtual void setUpSAnimate(engine::Animate* a) { keep(upS, a); }
    virtual engine::Animate* getDownSAnimate() { return downS; }
    virtual void setDownSAnimate(engine::Animate* a) { keep(downS, a); }
    virtual engine::Animate* getRightSAnimate() { return rightS; }
    virtual void setRightSAnimate(engine::Animate* a) { keep(rightS, a); }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void cast();
    void roadblock();
    void end();
    bool isWaiting() const { return waiting; }
    const engine::Vec2& getChosenPoint() const { return point; }

  private:
    engine::Animate *upS = nullptr, *downS = nullptr, *rightS = nullptr;
    bool waiting = false;
    engine::Vec2 point;
};
