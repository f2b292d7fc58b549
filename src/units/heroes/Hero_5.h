// Hero_5: a blast that raises every tower's attack for 10 s.
#pragma once

#include "units/heroes/Hero.h"

class Hero_5 : public Hero {
  public:
    bool init() override;
    void skillBegin() override;
    // The bonus starts; a knife grows over the battle and a blast bursts under it.
    void blast();
};
