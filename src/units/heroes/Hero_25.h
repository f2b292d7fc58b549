// Hero_25: twelve piercing bolts all around, 30 degrees apart, 2000 points each. The type also
// carries operations nothing in the battle reaches (a direction picker, the way segments it stands
// on and the routes split there, touch handlers without a listener).
#pragma once

#include "units/heroes/SkillAnimateHero.h"

namespace engine {
class Array;
}

class Hero_25 : public SkillAnimateHero {
  public:
    ~Hero_25() override;
    bool init() override;
    void skillBegin() override;
    // Reports the flag nothing sets.
    virtual bool onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch*, engine::Event*) {}
    // attack x (1 + 0.05 L).
    virtual float skillDamage();
    void shoot();
    // The bolts leave.
    void skill();
    // Removes the hero's child tagged 5555 and shoots.
    void selectBtnPressed(engine::Ref* sender);
    // The way segments whose box holds the hero (new array).
    engine::Array* getStandWaySegs();
    // For each of those segments and each enemy route, the route split where two points in a
    // row lie in the segment: the part before (reversed) and the part after (new array of
    // arrays of WayPoints).
    engine::Array* getSkillMoveWays();
    void skillEnd(float) {}

  private:
    bool moving = false;
    engine::Array* moveWays = nullptr; // retained, unused in play
};

// A new array of `count` elements of `array` from `start` on.
engine::Array* arrayFromOtherRange(engine::Array* array, int start, int count);
