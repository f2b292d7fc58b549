// Hero_11: three blasts in a line ahead, 0.2 s apart, each hitting the ground enemies within 60
// points and stunning them for 3 s with a chance of one half. Each skill level takes 1 s off the
// cool-down.
#pragma once

#include "units/heroes/Hero.h"

class Hero_11 : public Hero {
  public:
    bool init() override { return initAsType(11); }
    float getSkillCD() override;
    void skillBegin() override;
    // The cast frame: the blasts go off.
    void cb();
};
