// Hero_0: a piercing bolt flying 2000 points along the facing, hitting everything on its way.
#pragma once

#include "units/heroes/Hero.h"

class Hero_0 : public Hero {
  public:
    bool init() override { return initAsType(0); }
    void skillBegin() override;
    // damage x (1.5 + 0.1 L).
    virtual float skillDamage();
    // The cast frame: the bolt leaves.
    void tc();
};
