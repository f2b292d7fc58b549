// Hero_19: within 10 s each tap throws a boomerang at the point and back, up to the hero's attack
// speed (truncated) throws; each enemy it touches takes its hit and then a fifth of it per second
// for 5 s.
#pragma once

#include "units/heroes/Hero.h"

class Hero_19 : public Hero {
  public:
    bool init() override;
    void onEnter() override { Hero::onEnter(); }
    void onExit() override;
    void skillBegin() override;
    void privateAttack() override { Hero::privateAttack(); }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void throwAt(const engine::Vec2& point);
    void end();
    bool isWaiting() const { return waiting; }
    unsigned getThrowsAllowed() const { return throwsAllowed; }
    unsigned getThrowsMade() const { return throwsMade; }

  private:
    bool waiting = false;
    unsigned throwsAllowed = 0;
    unsigned throwsMade = 0;
};
